#pragma once
// A one-line counter of an event's friends near the top left corner of the screen. No
// server message opens it: the game screen makes it with its window set, and the chat
// line "$EventFriendCountWin" shows it.

#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinText;

class EventFriendCountWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin02.nif";
    static constexpr std::uint32_t kCountText = 0xE2E5D02C;

    // Registered and built from its layout; null without it or its panel node.
    static EventFriendCountWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetCount(std::uint16_t usCount);
    const char* GetText() const;

private:
    RkWinText* m_pkText = nullptr;
};

#pragma once
// The system message panel of the game screen ("Game\SystemMessage.nif"): a chat display
// without an input line whose four boards keep 100 lines each. The game adds every system
// text to it (mask 4) and the battle lines (mask 256); a filter menu of two check entries
// switches those two channels on and off (entries 25 and 26). The lock pins the panel, the
// scroll buttons page its board; it fades in under the mouse as the chat window does.

#include "game/SocialWinViews.h"
#include "windows/social/chat/ChatDisplayWin.h"

#include <cstdint>

class IDirectMessenger;

class SysMsgDisplayWin : public ChatDisplayWin, public ISysMsgView {
public:
    static constexpr const char* kLayoutFile = "Game\\SystemMessage.nif";
    static constexpr std::int32_t kLinesPerBoard = 100;
    static constexpr std::int32_t kSystemEntry = 25;
    static constexpr std::int32_t kBattleEntry = 26;
    static constexpr float kPlaceX = 1.0f;
    static constexpr float kPlaceY = 0.8f;

    static SysMsgDisplayWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The panel takes no typing.
    bool IsInputAllowed() const { return false; }
    // Menu entries 25 and 26 switch the system (4) and battle (256) channels; anything else
    // is the chat display's.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The channels the panel shows, with the menu's marks to match.
    void SetChannelMask(std::uint32_t uiMask) override;
    std::uint32_t GetChannelMask() const;
    // A line of a channel the panel shows goes to the current board; others are dropped.
    void AddLineOfKind(const GameChatLine& kLine) override;

private:
    bool CreateBoards();
    void CreateFilterMenu();
    void MarkEntry(std::int32_t iEntry, bool bOn);
};

NiSmartPointer(SysMsgDisplayWin);

#pragma once
// The wedding page of the community panel (page 3): the partner, the wedding's details
// (a count, the date or a flag, the place), the wedding status and the wedding date, from
// the wedding task's state (4/129) and the details message (4/148). While shown with a
// wedding status it asks for the details (4/147) on opening and every five seconds. A
// deleted partner resets the state; a renamed one keeps it under the new name.

#include "app/IntervalTimer.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstddef>
#include <cstdint>

class IDirectMessenger;
class RkWinText;

class WeddingInfoWin : public RkWinFrame, public INameListView {
public:
    enum Command : std::int32_t {
        CMD_OWN_TAB = 10,
        CMD_CLOSE = 11,
        CMD_FRIEND_TAB = 12,
        CMD_GUILD_TAB = 13,
        CMD_PARTY_MATCH_TAB = 14,
        CMD_HOLY_PROMISE_TAB = 15,
        CMD_ACADEMY_TAB = 16,
        CMD_HELP = 17,
    };
    enum Line : int { LINE_PARTNER, LINE_COUNT, LINE_DATE, LINE_PLACE, LINE_STATUS, LINE_WEDDING_DATE, kLineCount };
    static constexpr std::uint32_t kPostPage = 40;
    static constexpr float kPollSeconds = 5.0f;
    static constexpr std::uint32_t kDateFormat2 = 0x49121793;

    // Registered and built from "Game\WeddingInfo.nif"; null without the layout, "Frame"
    // or "WinTitle".
    static WeddingInfoWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // 4/147 when the character has a wedding status.
    void OnOpen() override;
    // 4/147 every five seconds while shown with a wedding status.
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The status line from the wedding state; without status 2 the details and the date
    // empty.
    void ShowStatus();
    // 4/148: count at 6, flag at 7, packed time at 8, map id at 12.
    void ShowDetails(const std::uint8_t* pucBody, std::size_t uiLength);
    // A deleted partner resets the wedding state and empties the page.
    void OnCharDeleted(const char* pcName);
    // A renamed partner keeps the state under the new name.
    void OnCharRenamed(const char* pcOld, const char* pcNew);
    // The page posts message 40 with the community page.
    void SelectTab(std::int32_t iPage);

    void RemoveName(const CharName& kName) override;
    void RenameName(const CharName& kOld, const CharName& kNew) override;

    RkWinText* GetLine(int iLine) const { return iLine >= 0 && iLine < kLineCount ? m_apkLine[iLine] : nullptr; }
    const char* GetLineText(int iLine) const;

private:
    void SetLine(int iLine, const char* pcText);
    void EmptyDetails();
    void RequestDetails();

    IntervalTimer m_kPollTimer;
    RkWinText* m_apkLine[kLineCount] = {};
    std::int32_t m_iPostPage = 0;
};

#pragma once
// The prompt shown when the own character dies ("Common\RevivalMenu.nif"): back to the
// save point, the item mall, a revival item or a revival skill cast by someone else. A
// countdown sends the player back to the save point by itself when it runs out. The death
// message starts it; the revive message of the own character closes it.

#include "game/CharacterWinViews.h"
#include "game/SystemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class RkWinBut;
class RkWinText;

class ReviveMenuWin : public RkWinFrame, public IReviveMenuView, public IReviveRankView {
public:
    static constexpr const char* kLayoutFile = "Common\\RevivalMenu.nif";
    static constexpr int kButtonCount = 4;
    // The buttons' commands, and the help button's.
    static constexpr std::int32_t CMD_SAVE_POINT = 0;
    static_assert(CMD_SAVE_POINT == IReviveMenuView::kSavePointButton);
    static constexpr std::int32_t CMD_ITEM_MALL = 1;
    static constexpr std::int32_t CMD_REVIVE_ITEM = 2;
    static constexpr std::int32_t CMD_REVIVE_SKILL = 3;
    static constexpr std::int32_t CMD_HELP = 4;
    // SetButtonEnabled's index for all four buttons.
    static constexpr int kAllButtons = 4;
    // Captions: save point, revival item (with the count), revival skill (second text
    // table); item mall (first table). The countdown in minutes and seconds, in seconds.
    static constexpr std::uint32_t kSavePointText = 0xE8FACDDB;
    static constexpr std::uint32_t kItemMallText = 0x7C9CDAE8;
    static constexpr std::uint32_t kReviveItemText = 0x475B8382;
    static constexpr std::uint32_t kReviveSkillText = 0xFD07302D;
    static constexpr std::uint32_t kMinutesText = 0x82998E9C;
    static constexpr std::uint32_t kSecondsText = 0x7795949C;
    // The requests (empty bodies): 4/78 on the zone, 2/110 on the world manager, 12/57 and
    // 18/42 on the zone.
    static constexpr std::uint32_t kSavePointReq[2] = {4, 78};
    static constexpr std::uint32_t kItemMallReq[2] = {2, 110};
    static constexpr std::uint32_t kReviveItemReq[2] = {12, 57};
    static constexpr std::uint32_t kReviveSkillReq[2] = {18, 42};

    // Registered and built; null without interface texture 4, the layout, "Frame",
    // "TextBox" or one of the four buttons.
    static ReviveMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    // Opens at its place on the screen, moved clear of the other prompts shown.
    void OnOpen() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnClose() override;

    void SetCountdownSeconds(std::uint8_t ucSeconds) override { m_fLength = ucSeconds; }
    // A new countdown: the save-point request may go again.
    void SetStartTime(float fTime) override {
        m_fStart = fTime;
        m_bReturnSent = false;
    }
    void SetMenuPriority(std::uint8_t ucPriority) override { m_ucMenuPriority = ucPriority; }
    std::uint8_t GetMenuPriority() const override { return m_ucMenuPriority; }
    void SetItemReviveAllowed(std::uint8_t ucAllowed) override { m_ucItemReviveAllowed = ucAllowed; }
    bool IsItemReviveAllowed() const { return m_ucItemReviveAllowed != 0; }
    // Index 0-3: that button (and always the item mall's); kAllButtons: all four.
    void SetButtonEnabled(int iIndex, bool bEnabled) override;
    // The revival item caption shows the count; the button follows it while item revival
    // is allowed.
    void SetRevivalItemCount(std::int32_t iCount) override;
    bool IsButtonEnabled(int iIndex) const;
    RkWinText* GetCaption(int iIndex) const;
    // The countdown's two lines.
    RkWinText* GetLine(int iIndex) const { return iIndex >= 0 && iIndex < 2 ? m_apkLines[iIndex] : nullptr; }
    float GetLength() const { return m_fLength; }

private:
    // Its own place: the middle (the revive menu) or the upper middle (the rebirth prompt).
    void PlaceOnScreen();
    void Send(const std::uint32_t (&kReq)[2], bool bWorld = false) const;
    void CloseSelf();

    RkWinBut* m_apkButtons[kButtonCount] = {};
    RkWinText* m_apkCaptions[kButtonCount] = {};
    RkWinText* m_apkLines[2] = {};
    float m_fLength = 300.0f;
    float m_fStart = 0.0f;
    std::uint8_t m_ucItemReviveAllowed = 1;
    std::uint8_t m_ucMenuPriority = 0;
    // The save-point request goes once per death: the countdown and the button.
    bool m_bReturnSent = false;
};

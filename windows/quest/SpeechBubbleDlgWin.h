#pragma once
// The NPC dialogue's speech bubble: a text body (AutoSizingDialogWin) with its reply
// buttons, a row of up to seven menu buttons under it, a blinking "more quests" button and
// the NPC's quest list window. Every button carries its meaning as dialogue button data;
// a click is answered by the "action" text: "close", "questlist", "PetSetName",
// "PetSetNameCancel", or a quest reply or NPC action that goes up to the game framework
// (message 37, the game framework's NPC action).
//
// A quest page marked [SHOW_REWARD] shows the quest's rewards in the bubble's own reward
// panel under the text; when one of them is to choose, a quest reply needs the choice and
// carries it up with the action, and any reply needs room in the bag for the item rewards.
//
// Messages sent up the parent chain: 25 (a system text), 36 (close the dialogue), 37 (a
// dialogue action), 80 and 81 (pet naming confirmed or cancelled).

#include "windows/quest/AutoSizingDialogWin.h"
#include "windows/social/SpeechBubbleWin.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DlgQuestListWin;
class FlexDlgBtn;
class RewardWin;
class RkSprData;

class SpeechBubbleDlgWin : public SpeechBubbleWin {
public:
    static constexpr std::int32_t kCommandId = 77777;
    static constexpr int kMenuButtonCount = 7;
    static constexpr std::int32_t kMenuStep = 141;
    static constexpr std::int32_t kMenuButtonWidth = 140;
    static constexpr std::int32_t kBodyInset = 5;
    static constexpr std::int32_t kGap = 10;
    static constexpr int kBodyFont = 1;
    static constexpr std::uint32_t kNoNpc = 0xFFFF;
    // The dialogue that offers its NPC's menu without a quest list or rewards.
    static constexpr std::uint32_t kMenuOnlyDialog = 119;
    // Texts of the first table: the close button; of the second: the more-quests button.
    static constexpr std::uint32_t kCloseText = 0x9AE7FBE7;
    static constexpr std::uint32_t kMoreQuestsText2 = 0x9F8E7BA9;
    // Texts of the first table: a reward is still to choose; the bag has no room for the
    // rewards.
    static constexpr std::uint32_t kChooseRewardText = 0x90FCD9C7;
    static constexpr std::uint32_t kBagFullText = 0x6C7C4F96;
    // Messages up the parent chain.
    static constexpr std::uint32_t kSystemTextMessage = 25;
    static constexpr std::uint32_t kCloseMessage = 36;
    static constexpr std::uint32_t kActionMessage = 37;
    static constexpr std::uint32_t kPetNameMessage = 80;
    static constexpr std::uint32_t kPetNameCancelMessage = 81;

    // A menu button for ShowTextWithButtons.
    struct MenuButton {
        std::string m_kCaption;
        std::int32_t m_iType = 0;
        std::string m_kAction;
        bool m_bRelayout = true;
    };
    static SpeechBubbleDlgWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // False when seven buttons are in use; otherwise the next button takes the caption and
    // the data and shows.
    bool AddMenuButton(const char* pcCaption, bool bRelayout, std::int32_t iType, const char* pcAction);
    // A plain text, with the close button when asked.
    void ShowText(const char* pcText, bool bCloseButton, std::int32_t iWidth);
    // A plain text with the given menu buttons.
    void ShowTextWithButtons(const char* pcText, const std::vector<MenuButton>& kButtons, std::int32_t iWidth);
    // The NPC's greeting of the event block with its menu buttons and the close button.
    // False (nothing changed) when the NPC has no dialogue row.
    bool ShowNpcMenu(std::uint16_t usNpcId, std::int32_t iWidth, std::int32_t iEventBlock);
    // A quest dialogue page. False when the NPC has no dialogue row.
    bool ShowQuestDialog(std::uint32_t uiNpcId, std::uint32_t uiDialogId, std::int32_t iQuestId, std::uint8_t ucValue,
                         std::int32_t iWidth, bool bMenu);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // A click anywhere inside a bubble whose one reply is a "quest_ack" answers it (but on
    // the reward panel, where it picks a reward).
    void ProcessInput(bool& bTook) override;

    AutoSizingDialogWin* GetBody() const { return m_pkBody; }
    std::int32_t GetMenuButtonCount() const { return m_iMenuCount; }
    FlexDlgBtn* GetMenuButton(int i) const { return i >= 0 && i < kMenuButtonCount ? m_apkMenu[i] : nullptr; }
    FlexDlgBtn* GetMoreQuestsButton() const { return m_pkMoreQuests; }
    bool HasMoreQuests() const { return m_bMoreQuests; }
    void SetMoreQuests(bool bOn);
    DlgQuestListWin* GetQuestList() const { return m_pkQuestList; }
    bool IsTownPortalMode() const { return m_bTownPortal; }
    void SetTownPortalMode(bool bOn) { m_bTownPortal = bOn; }
    std::int32_t GetQuestId() const { return m_iQuestId; }
    // The reward panel (null when its layout is missing) and whether the shown page has it.
    RewardWin* GetRewardWin() const { return m_pkReward; }
    bool IsRewardShown() const;
    std::uint8_t GetValue() const { return m_ucValue; }

    // The NPC's dialogue row in the NPC dialogue table (its internal name from MobInfo);
    // empty when the NPC or its row is missing.
    struct NpcDialogRow {
        std::string m_kName;
        std::string m_kFace;
        std::string m_kGreeting;
        bool m_bFound = false;
    };
    static NpcDialogRow FindNpcDialogRow(std::uint16_t usNpcId);

private:
    void HideMenu();
    void HideReward();
    // Fills and shows the panel for the quest; its rectangle (the full width when a reward
    // is to choose, half of it otherwise) joins the menu row's.
    void ShowReward(std::int32_t iQuestId, AutoSizingDialogWin::VirtualRect& kRow, bool& bRow);
    // The reward index a quest reply carries (-1 without a choice to make); false, with the
    // player told why, when the reply may not go yet.
    bool TakeRewardChoice(std::int32_t& iIndex);
    // The menu buttons' row as the body measures it (none without buttons).
    bool MenuRow(AutoSizingDialogWin::VirtualRect& kRow) const;
    // The bubble around the body, the menu row under it.
    void SizeAndPlace();
    // The greeting block's text and its BUTTON_NPC buttons (the text only when asked).
    std::string ReadGreeting(std::string_view kScript, std::int32_t iEventBlock, bool bButtons);
    void AddCloseButton();
    void Answer(const char* pcAction);
    void SendUp(std::uint32_t uiId, void* pvData) { ForwardToParents(uiId, pvData, this); }

    AutoSizingDialogWin* m_pkBody = nullptr;
    std::array<FlexDlgBtn*, kMenuButtonCount> m_apkMenu{};
    FlexDlgBtn* m_pkMoreQuests = nullptr;
    DlgQuestListWin* m_pkQuestList = nullptr;
    RewardWin* m_pkReward = nullptr;
    std::int32_t m_iRewardWidth = 0;
    bool m_bRewardSelectable = false;
    std::int32_t m_iMenuCount = 0;
    std::int32_t m_iButtonHeight = 0;
    bool m_bMoreQuests = false;
    bool m_bTownPortal = false;
    std::int32_t m_iQuestId = -1;
    std::uint8_t m_ucValue = 0;
};

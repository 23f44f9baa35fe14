#pragma once
// The party's loot rules: the gain method (how dropped items are shared), the item grade
// from which it applies and the loot master. Everyone in the party can read them; only
// the party master's buttons open the menus that ask the server for a change (14/75,
// 14/90). The window shows only what the party messages tell its setters.

#include "engine/core/NiPointer.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class PopupMenuWin;
class RkWinBut;
class RkWinText;

class PartyLootSetupWin : public RkWinFrame, public IPartyLootSetupView {
public:
    static constexpr const char* kLayoutFile = "Game\\PartyRootOption.nif";
    static constexpr std::int32_t CMD_CLOSE = 0;
    static constexpr std::int32_t CMD_GAIN_METHOD = 1;
    static constexpr std::int32_t CMD_ITEM_GRADE = 2;
    static constexpr std::int32_t CMD_LOOT_MASTER = 3;
    static constexpr std::int32_t CMD_HELP = 5;
    static constexpr std::uint32_t kRuleCount = 4;
    // Menu entries: the gain methods 0-3, the item grades 0-3, the party master and the
    // party records 0-3 as loot master.
    static constexpr std::int32_t kGainEntries[kRuleCount] = {1028, 1029, 1030, 1032};
    static constexpr std::int32_t kFirstGradeEntry = 1038;
    static constexpr std::int32_t kMasterEntry = 1042;
    static constexpr std::int32_t kFirstMemberEntry = 1043;
    // Titles and labels (TextData2, TextData3).
    static constexpr std::uint32_t kTitleText2 = 0xBC907078;
    static constexpr std::uint32_t kGainLabelText3 = 0x949172F1;
    static constexpr std::uint32_t kGradeLabelText3 = 0xCF47F72D;
    static constexpr std::uint32_t kMasterLabelText2 = 0x64462634;

    static PartyLootSetupWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The text of a gain method or item grade (0-3; "" otherwise).
    static const char* GainMethodText(std::uint32_t uiValue);
    static const char* ItemGradeText(std::uint32_t uiValue);
    // A hidden menu reporting to the window: the four gain methods, or the four grades
    // (entries kGainEntries, or kFirstGradeEntry on), or empty (`bFill` false).
    static PopupMenuWin* NewRuleMenu(RkWin* pkTarget, bool bGainMethods, bool bFill = true);
    // The menu of a choice button: closed when it is open, else opened directly under the
    // button, 22 pixels narrower than it.
    static void ToggleMenuUnder(PopupMenuWin* pkMenu, RkWinBut* pkButton, const RkWin& kWindow);

    // Values 0-3 show their text; any value is kept.
    void SetGainMethod(std::uint32_t uiValue) override;
    void SetItemGrade(std::uint32_t uiValue) override;
    // The loot master's name (up to 20 bytes, need not be terminated); null changes nothing.
    void SetLootMasterText(const std::uint8_t* pucName) override;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void OnDestroy() override;

    std::uint32_t GetGainMethod() const { return m_uiGainMethod; }
    std::uint32_t GetItemGrade() const { return m_uiItemGrade; }
    RkWinText* GetGainMethodText() const { return m_pGainMethodText; }
    RkWinText* GetItemGradeText() const { return m_pItemGradeText; }
    RkWinText* GetLootMasterText() const { return m_pLootMasterText; }
    PopupMenuWin* GetGainMenu() const { return m_spGainMenu; }
    PopupMenuWin* GetItemGradeMenu() const { return m_spItemGradeMenu; }
    PopupMenuWin* GetLootMasterMenu() const { return m_spLootMasterMenu; }

private:
    void ToggleMenu(PopupMenuWin* pkMenu, RkWinBut* pkButton);
    void RebuildLootMasterMenu();

    NiPointer<PopupMenuWin> m_spGainMenu;
    RkWinBut* m_pGainMethodBut = nullptr;
    RkWinBut* m_pItemGradeBut = nullptr;
    RkWinBut* m_pLootMasterBut = nullptr;
    RkWinText* m_pGainMethodText = nullptr;
    RkWinText* m_pItemGradeText = nullptr;
    RkWinText* m_pLootMasterText = nullptr;
    std::uint32_t m_uiGainMethod = 0;
    std::uint32_t m_uiItemGrade = 0;
    NiPointer<PopupMenuWin> m_spItemGradeMenu;
    NiPointer<PopupMenuWin> m_spLootMasterMenu;
};

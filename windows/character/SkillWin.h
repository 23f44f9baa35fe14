#pragma once
// The skill book: the main character's learned skills, eight rows to a page, on three
// tabs (active, passive, production). Each skill group shows once, at its highest learned
// level, and the row's level buttons browse back through the lower levels. A row icon is
// the drag source of skill shortcuts for the quick-slot bars; a right click on a trade on
// the production tab asks the production task (game-wide message 33) to open production.
//
// The book sends nothing to the server but the empty NC_SKILL 18/10 of command 18; the
// handlers of skills learned and forgotten call RefreshSkillList.

#include "ui/DropContents.h"
#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class IDirectMessenger;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class CSkillInitWin;
class ProductSkillSelectWin;
class SkillInvWin;
class SkillPowerWin;

// One row of the book: a skill group (the display name without its level tag), its
// highest learned level and that level's skill id.
struct SkillGroup {
    std::string m_kKey;
    std::uint8_t m_ucLevel = 0;
    std::uint16_t m_usSkillId = 0xFFFF;
};

class SkillWin : public RkWinFrame, public DropContents, public ISkillView {
public:
    static constexpr int kRows = 8;
    enum Tab : std::int32_t { TAB_ACTIVE = 0, TAB_PASSIVE = 1, TAB_POINTS = 2, TAB_PRODUCTION = 3 };
    enum Command : std::int32_t {
        CMD_ICON = 9,
        CMD_ICON_RIGHT = 10,
        CMD_ACTIVE_TAB = 11,
        CMD_PASSIVE_TAB = 12,
        CMD_POINTS_VIEW = 13,
        CMD_PRODUCTION_TAB = 14,
        CMD_PREV_PAGE = 15,
        CMD_NEXT_PAGE = 16,
        CMD_SKILL_POWER = 17,
        CMD_SKILL10 = 18,
        CMD_NEXT_LEVEL = 19,
        CMD_PREV_LEVEL = 20,
        CMD_POWER_ROW = 21,
        CMD_HELP = 22,
    };
    // Drag record of a skill icon.
    static constexpr std::int32_t kDragSourceKind = 2;
    // Game-wide message that opens production for a trade.
    static constexpr std::int32_t kProductionMessage = 33;

    ~SkillWin() override;

    // Registered and built from "Game\ChrSkill.nif"; null without the layout, its frame or
    // one of its row templates.
    static SkillWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The groups of a tab, as the rows show them (empty for any other tab).
    static std::vector<SkillGroup> BuildGroups(std::int32_t iTab);
    // The number of groups of a tab: -1 for a tab without groups.
    static std::int32_t CountSkillGroups(std::int32_t iTab);
    // A display name's group key and level: the last four characters are a level tag whose
    // middle two are the level. False for a name too short to carry one.
    static bool SplitLevelTag(const std::string& kName, std::string& kKey, std::uint8_t& ucLevel);

    // The current page of the current tab drawn again from the learned-skill lists.
    void RefreshSkillList() override;
    // The empower marks changed: the rows are drawn again.
    void RefreshEmpowerPage() override { RefreshSkillList(); }
    // A forgotten summoning skill leaves the list.
    void RemoveSummonSkill(std::uint16_t) override { RefreshSkillList(); }
    // The book keeps the page the player turned to.
    void SelectPage(std::int32_t) override {}
    void OpenProductSkillSelect() override;
    void CloseProductSkillSelect() override;
    void OpenSkillInitWin(std::uint8_t ucValue) override;
    void NotifySkillPower(std::uint8_t ucResult) override;
    // The power-up window (null before its first use), the trade choice and reset windows.
    SkillPowerWin* GetSkillPowerWin() const { return m_pkSkillPower; }
    ProductSkillSelectWin* GetProductSkillSelectWin() const { return m_pkSelect; }
    CSkillInitWin* GetSkillInitWin() const { return m_pkInit; }
    // 1 passive, 2 points view, 3 production, anything else active.
    void SelectTab(std::int32_t iKind);
    void ResetView();
    void ShowActiveTab();
    void ShowPassiveTab();
    void ShowProductionTab();
    void ShowPointsView();
    void ShowNextLevel(int iRow);
    void ShowPrevLevel(int iRow);
    // A right click on a row: on the production tab a trade opens production.
    void UseProductionSkill(int iRow);
    // A press on a row icon: a skill the bars take becomes the drag.
    void BeginSkillDrag(int iRow);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;

    std::int32_t GetTab() const { return m_iTab; }
    std::uint32_t GetPage() const { return m_uiPage; }
    SkillInvWin* GetRowIcon(int i) const { return InRow(i) ? m_apIcons[static_cast<std::size_t>(i)] : nullptr; }
    RkWinText* GetRowName(int i) const { return InRow(i) ? m_apNames[static_cast<std::size_t>(i)] : nullptr; }
    RkWinText* GetRowLevel(int i) const { return InRow(i) ? m_apLevels[static_cast<std::size_t>(i)] : nullptr; }
    RkWinBut* GetNextLevelButton(int i) const { return InRow(i) ? m_apNextLevel[static_cast<std::size_t>(i)] : nullptr; }
    RkWinBut* GetPowerButton(int i) const { return InRow(i) ? m_apPower[static_cast<std::size_t>(i)] : nullptr; }
    RkWinText* GetPageText() const { return m_pkPageText; }
    RkWinText* GetPointBox(int i) const { return i == 0 ? m_pkPointBox : i == 1 ? m_pkResetBox : nullptr; }
    RkWinText* GetHintText() const { return m_pkHint; }
    RkWinSpr* GetPointButtonSprite() const { return m_pkPBtn; }
    // The drag record as a source window fills it.
    RkWinDrop* GetDrag() { return &m_kDrag; }

private:
    static bool InRow(int i) { return i >= 0 && i < kRows; }
    void UpdatePageText();
    void ShowRowLevel(int iRow, std::uint8_t ucLevel);
    // The level the row's level text shows; false without one.
    bool ShownLevel(int iRow, std::uint8_t& ucLevel) const;
    void ShowPointTexts(bool bShow);
    // A tab from its first page, with or without the point texts.
    void SwitchTab(std::int32_t iTab, bool bPoints);
    void ShowPowerButtons(bool bShow);
    void CloseSkillPower();
    void OpenSkillPowerForRow(int iRow);
    // The power-up window, made on first use with the game's empower sender.
    SkillPowerWin* SkillPower();

    std::int32_t m_iTab = TAB_ACTIVE;
    std::uint32_t m_uiPage = 0;
    std::array<SkillInvWin*, kRows> m_apIcons{};
    std::array<RkWinText*, kRows> m_apNames{};
    std::array<RkWinText*, kRows> m_apLevels{};
    std::array<RkWinBut*, kRows> m_apNextLevel{};
    std::array<RkWinBut*, kRows> m_apPrevLevel{};
    std::array<RkWinBut*, kRows> m_apPower{};
    // The highest learned level of each row's group (0: no level browsing).
    std::array<std::uint8_t, kRows> m_aucHighest{};
    SkillPowerWin* m_pkSkillPower = nullptr;
    ProductSkillSelectWin* m_pkSelect = nullptr;
    CSkillInitWin* m_pkInit = nullptr;
    std::array<RkWinText*, 2> m_apPointLabels{};
    RkWinText* m_pkPointBox = nullptr;
    RkWinText* m_pkResetBox = nullptr;
    RkWinSpr* m_pkPBtn = nullptr;
    RkWinText* m_pkHint = nullptr;
    RkWinText* m_pkPageText = nullptr;
    RkWinDrop m_kDrag;
};

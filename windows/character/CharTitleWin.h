#pragma once
// The character title window ("Game\CharTitle.nif"): the titles the own character holds,
// each a title of "CharacterTitleData.zrn" at a level 0-3, listed grouped by title in the
// colour of their state (black listed only, white owned, magenta worn). The upper panel
// shows the worn title with its stat lines, the lower one the title picked in the list;
// OK asks the server to wear the picked title (NC_CHARTITLE 24/1). The character sheet
// makes it on first use and keeps it.

#include "ui/RkWinFrame.h"
#include "windows/character/SkillListParts.h"

#include <cstdint>
#include <string>
#include <vector>

class RkWinText;
struct TitleEntry;

class CharTitleWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\CharTitle.nif";
    static constexpr std::int32_t CMD_OK = 10;
    static constexpr std::int32_t CMD_SCROLL = 11;
    static constexpr std::int32_t CMD_SELECT = 12;
    static constexpr std::int32_t CMD_PREV_PAGE = 13;
    static constexpr std::int32_t CMD_NEXT_PAGE = 14;
    static constexpr std::int32_t CMD_HELP = 15;
    static constexpr int kPanelLines = 7;
    // The stat lines a panel shows below its title line.
    static constexpr int kStatLines = 6;
    // Title 10 is the weapon title: no stat lines of its own.
    static constexpr std::uint8_t kWeaponTitle = 10;
    static constexpr std::uint8_t kStateOwned = 2;

    // One list row's title: id, level with the state in the two high bits, value.
    struct RowRecord {
        std::uint8_t m_ucId = 0;
        std::uint8_t m_ucLevelState = 0;
        std::uint16_t m_usValue = 0;

        std::uint8_t GetLevel() const { return m_ucLevelState & 0x3F; }
        std::uint8_t GetState() const { return static_cast<std::uint8_t>(m_ucLevelState >> 6); }
    };

    // Registered and built; null without interface texture 4, the layout, "Plane01",
    // "WinTitle" or "OkNor".
    static CharTitleWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Groups the main character's titles, then one row per title not in state 0.
    void RefreshTitles();
    // The upper panel: the worn title's line and, unless it is no title or the weapon
    // title, its stat lines.
    void ShowCurrentTitle(std::uint8_t ucId, std::uint8_t ucLevel);
    // The lower panel: the row's title unless it is the one worn.
    void ShowSelected(std::int32_t iRow);
    // OK: only an owned title that is not worn is asked for.
    void RequestSelected();

    void Update(float fTime) override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnChildMouse(std::int32_t, std::intptr_t) override {}

    // In place: the entries of one title are brought next to each other, each pair put in
    // rising level order as it is joined.
    static void GroupTitles(TitleEntry* pkEntries, int iCount);
    // The stat texts of the title at the level ("CharacterTitleStateView.zrn", table order).
    static std::vector<std::string> StatLines(std::uint32_t uiId, std::uint8_t ucLevel);

    SlideListWin* GetList() const { return m_kList.m_pkList; }
    std::int32_t GetRowCount() const { return static_cast<std::int32_t>(m_kRows.size()); }
    const RowRecord* GetRowRecord(std::int32_t iRow) const;
    std::int32_t GetSelectedRow() const { return m_iSelected; }
    // Panel 0 the worn title, 1 the picked one; "" for an empty or missing line.
    std::string GetPanelLine(int iPanel, int iLine) const;
    std::int32_t GetPage() const { return m_iPage; }

private:
    void MakePanel(UIUtil& kBuilder, const char* pcNode, int iPanel, const NiColorA& kFirst);
    void ClearPanel(int iPanel);
    void FillPanel(int iPanel, const std::string& kHead, std::uint8_t ucId, std::uint8_t ucLevel);

    IDirectMessenger* m_pkOwner = nullptr;
    SkillListView m_kList;
    std::vector<RowRecord> m_kRows;
    RkWinText* m_apkPanels[2][kPanelLines] = {};
    std::int32_t m_iSelected = -1;
    std::int32_t m_iPage = 0;
};

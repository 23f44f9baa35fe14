#pragma once
// The market search: the player picks an item grade and may type part of an item name;
// the offers of the players' stores that the server sends (filtered by the name) stand in
// a scrolling list with icon, name in the grade's colour, required level and price in
// gem, gold, silver and copper. The three headers sort the list, each alternating between
// descending and ascending. For a selected offer the player asks where its seller stands.
// One search each 3 seconds.
//
// The rows themselves are the game's (GameFrameWork::GetMarketSearch), which the search
// answers fill; the window draws them and sends the player's requests.

#include "game/ItemWinViews.h"
#include "game/MapChangeWinView.h"
#include "ui/RkWinFrame.h"

#include "game/MarketSearchList.h"

#include <array>
#include <cstdint>

class EditWin;
class GameFrameWork;
class IDirectMessenger;
class ItemIcon;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SlideBar;
class SlideListWin;

class MarketSearchWin : public RkWinFrame, public IMarketSearchView, public IMapChangeResetView {
public:
    static constexpr std::size_t kGradeCount = 8;
    static constexpr std::size_t kVisibleRows = 15;
    static constexpr std::int32_t kNameChars = 33;
    static constexpr float kSearchSeconds = 3.0f;
    enum Command : std::int32_t {
        CMD_GRADE = 0,
        CMD_GRADE_FIRST = 1, // .. 8: the grade entries
        CMD_SEARCH = 9,
        CMD_LOCATE = 10,
        CMD_SORT_NAME = 11,
        CMD_SORT_LEVEL = 12,
        CMD_SORT_PRICE = 13,
        CMD_NAME_CHECK = 14,
        CMD_SLIDE = 15,
        CMD_HELP = 16,
        CMD_CLOSE = 17,
    };
    // Sort states: none, then each header's first (descending) and second (ascending).
    enum SortState : std::int32_t {
        kSortNone = 0,
        kSortNameDown = 1,
        kSortNameUp = 2,
        kSortLevelDown = 3,
        kSortLevelUp = 4,
        kSortPriceDown = 5,
        kSortPriceUp = 6,
    };
    // TextData3.
    static constexpr std::uint32_t kTitleText3 = 0x6865A7BC;
    static constexpr std::uint32_t kNameHeaderText3 = 0x7278A2C2;
    static constexpr std::uint32_t kLevelHeaderText3 = 0xBACB90B9;
    static constexpr std::uint32_t kNameLabelText3 = 0x0638636E;
    static constexpr std::uint32_t kCheckLabelText3 = 0x0F1BE820;
    static constexpr std::uint32_t kSearchLabelText3 = 0x0E37156C;
    static constexpr std::uint32_t kLocateTipText3 = 0x738AA08F;
    static constexpr std::uint32_t kLocateLabelText3 = 0x60C4ABE4;
    static constexpr std::uint32_t kGradeLabelText3 = 0x1E3E6371;
    static constexpr std::uint32_t kTooSoonText3 = 0xE9DFDC12;
    static constexpr std::uint32_t kNothingSelectedText3 = 0x0F915577;
    static constexpr std::array<std::uint32_t, kGradeCount> kGradeTexts3 = {
        0xA912160D, 0xA913160D, 0xA914160D, 0xA915160D, 0xA916160D, 0xA917160D, 0xA918160D, 0xA919160D};

    ~MarketSearchWin() override;

    // Registered and built from "Game\MarketSearch.nif"; null without the layout, its
    // frame, "WinTitle" or the list's nodes.
    static MarketSearchWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The name cell's colour of an item grade (0-8; above 8 as 0), RGB.
    static std::array<std::uint8_t, 3> GradeColour(std::uint32_t uiGrade);
    // The sort state and row order a header click leads to from the current state: the
    // header's first state (descending) unless it is the current one, then its second.
    static SortState NextSortState(SortState eCurrent, std::int32_t iHeaderCommand);
    static MarketSearchList::Order OrderOf(SortState eState);

    // The list drawn again from the game's rows (and the row icons).
    void RebuildList() override;
    // The window keeps no locate box of its own: nothing to close.
    void CloseLocateBox() override {}
    // The name filter, grade and check flag back to their start.
    void ResetSearchArea();
    // A map change starts the search over.
    void ResetForMapChange() override { ResetSearchArea(); }

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnEditNotify(std::int32_t, std::intptr_t) override {}
    void OnOpen() override;
    void OnClose() override;

    GameFrameWork* Game() const;
    SlideListWin* GetList() const { return m_pkList; }
    SlideBar* GetSlideBar() const { return m_pkBar; }
    ItemIcon* GetRowIcon(std::size_t i) const { return i < kVisibleRows ? m_apRowIcons[i] : nullptr; }
    EditWin* GetNameBox() const { return m_pkNameBox; }
    RkWinBut* GetSearchButton() const { return m_pkSearchBut; }
    RkWinText* GetGradeCaption() const { return m_pkGradeCaption; }
    RkWinBut* GetGradeEntry(std::size_t i) const { return i < kGradeCount ? m_apGradeEntries[i] : nullptr; }
    std::uint32_t GetGrade() const { return m_uiGrade; }
    bool IsNameChecked() const { return m_bNameCheck; }
    bool IsPulldownOpen() const { return m_bPulldownOpen; }
    SortState GetSortState() const { return m_eSort; }

private:
    void ShowPulldown(bool bOpen);
    void Search();
    void Locate();
    void SortBy(std::int32_t iHeaderCommand);
    void RefreshRowIcons();

    SlideListWin* m_pkList = nullptr;
    SlideBar* m_pkBar = nullptr;
    std::array<ItemIcon*, kVisibleRows> m_apRowIcons{};
    EditWin* m_pkNameBox = nullptr;
    RkWinBut* m_pkNameCheckBut = nullptr;
    RkWinBut* m_pkSearchBut = nullptr;
    RkWinBut* m_pkLocateBut = nullptr;
    RkWinBut* m_pkGradeBut = nullptr;
    RkWinText* m_pkGradeCaption = nullptr;
    RkWinSpr* m_pkPulldown = nullptr;
    std::array<RkWinBut*, kGradeCount> m_apGradeEntries{};
    std::uint32_t m_uiGrade = 0;
    bool m_bNameCheck = true;
    bool m_bPulldownOpen = false;
    SortState m_eSort = kSortNone;
};

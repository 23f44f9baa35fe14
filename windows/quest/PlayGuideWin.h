#pragma once
// The play guide ("Game\PlayGuideWin.nif"), the in-game handbook. Its list shows the guide's
// categories (or the pages a search found); choosing an entry slides the rows apart to the
// first and last row, which then offer the entries before and after it, and the page view
// between them shows the entry's page: title, explanation, picture, "k/n" and the buttons to
// the category's previous and next pages. The search box finds pages by their words. All of
// it comes from the play-guide tables; the window sends nothing. The game screen makes it
// once; it opens at a page the first time a feature is met and on a window's topic when the
// player asks that window for help.

#include "data/PlayGuideTables.h"
#include "game/CharacterWinViews.h"
#include "ui/RkFont.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class EditWin;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SlideBar;
class GameFrameWork;

class PlayGuideWin : public RkWinFrame, public IPlayGuideView {
public:
    static constexpr const char* kLayoutFile = "Game\\PlayGuideWin.nif";
    static constexpr std::int32_t CMD_ROW = 0;
    static constexpr std::int32_t CMD_SCROLL = 1;
    static constexpr std::int32_t CMD_CLOSE = 2;
    static constexpr std::int32_t CMD_PREV_PAGE = 3;
    static constexpr std::int32_t CMD_NEXT_PAGE = 4;
    static constexpr std::int32_t CMD_SEARCH = 5;
    // The list scrolls as if the guide had this many categories.
    static constexpr std::int32_t kListedEntries = PlayGuideTables::kMaxCategories;
    // The last category that offers a next one in the page view.
    static constexpr std::int32_t kLastNextCategory = 36;
    static constexpr std::int32_t kSearchLength = 16;
    // Search texts of this many bytes or fewer are too short.
    static constexpr std::size_t kShortestSearch = 2;

    // Registered and built; null without the layout, its "Frame" or "Panel01".
    static PlayGuideWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // IPlayGuideView
    void OpenAtPage(std::int32_t iPage) override;
    void OpenByName(const char* pcName) override;
    void RefreshPageView() override { ShowPageView(); }

    // Every row back at its place, the categories listed from the top.
    void ReturnToList();
    // The entry becomes the current one (a category, or a search result) and the rows
    // slide apart to show its page.
    void SelectEntry(std::int32_t iIndex);
    // The search box's text looked up (or the categories back for an empty box).
    void Search();
    void ShowPageView();

    void AlignInParentOffset(std::uint32_t uiAreaW, std::uint32_t uiAreaH, float fx, float fy) override {
        RkWinFrame::AlignInParentOffset(uiAreaW, uiAreaH, fx, fy);
    }
    void OnOpen() override;
    void Update(float fTime) override;
    void OnClose() override;
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // What the tests and the captures look at.
    const PlayGuideTables& GetTables() const { return m_kTables; }
    std::int32_t GetRowCount() const { return static_cast<std::int32_t>(m_kRows.size()); }
    RkWinBut* GetRowButton(std::int32_t iRow) const;
    // The row's caption ("" without one).
    std::string GetRowText(std::int32_t iRow) const;
    std::int32_t GetRowHomeY(std::int32_t iRow) const;
    bool IsListMode() const { return m_bListMode; }
    bool IsResultMode() const { return m_bResultMode; }
    bool IsAnimating() const { return m_bCollapse || m_bExpand; }
    const std::vector<std::int32_t>& GetResults() const { return m_kResults; }
    std::int32_t GetCurrent() const { return m_iCurrent; }
    std::int32_t GetCategory() const { return m_iCategory; }
    std::int32_t GetPage() const { return m_iPage; }
    std::int32_t GetScroll() const { return m_iScroll; }
    std::int32_t GetRange() const { return m_iRange; }
    const std::string& GetLastSearch() const { return m_kLastSearch; }
    // How often the results were rebuilt (a repeated search rebuilds nothing).
    std::uint32_t GetSearchBuilds() const { return m_uiSearchBuilds; }
    EditWin* GetSearchBox() const { return m_pkSearch; }
    SlideBar* GetSlideBar() const { return m_pkBar; }
    RkWinText* GetTitleText() const { return m_pkTitle; }
    RkWinText* GetExplanationText() const { return m_pkExplanation; }
    RkWinText* GetPageNumberText() const { return m_pkPageNumber; }
    RkWinSpr* GetImage() const { return m_pkImage; }
    RkWinBut* GetPrevButton() const { return m_pkPrev; }
    RkWinBut* GetNextButton() const { return m_pkNext; }
    RkWinSpr* GetTheme() const { return m_pkTheme; }

private:
    struct Row {
        RkWinBut* m_pkButton = nullptr;
        RkWinText* m_pkCaption = nullptr;
        std::int32_t m_iHomeY = 0;
    };

    GameFrameWork* Game() const;
    void MakeRows(class UIUtil& kBuilder);
    void MakeSlideBar(class UIUtil& kBuilder);
    void RefreshList();
    // The row shows the entry (a category or a result) or, without one, nothing.
    void ShowEntryInRow(Row& kRow, std::int32_t iIndex);
    // The caption of a list entry; null when there is none.
    const std::string* EntryCaption(std::int32_t iIndex) const;
    void ShowPage(std::int32_t iId);
    void ShowPageWidgets(bool bShow);
    void ApplyScroll();
    // Moves every row a step toward its goal; true when all have arrived.
    bool StepRows(bool bCollapse);
    void StartCollapse();
    void StartExpand();
    void ScrollByWheel();
    void ShowMessage(std::uint32_t uiText3) const;
    std::string SearchBoxText() const;
    void SetSearchBoxText(const char* pcText);

    PlayGuideTables m_kTables;
    std::vector<Row> m_kRows;
    SlideBar* m_pkBar = nullptr;
    EditWin* m_pkSearch = nullptr;
    RkWinSpr* m_pkTheme = nullptr;
    RkWinText* m_pkTitle = nullptr;
    RkWinText* m_pkExplanation = nullptr;
    RkWinSpr* m_pkImage = nullptr;
    RkWinText* m_pkPageNumber = nullptr;
    RkWinBut* m_pkPrev = nullptr;
    RkWinBut* m_pkNext = nullptr;
    RkFontPtr m_spPageFont;
    std::string m_kPlaceholder;

    std::int32_t m_iScroll = 0;
    std::int32_t m_iRange = 0;
    std::int32_t m_iSavedScroll = 0;
    std::int32_t m_iCurrent = 0;
    std::int32_t m_iBefore = -1;
    std::int32_t m_iAfter = 1;
    std::int32_t m_iCategory = 0;
    std::int32_t m_iPage = -1;
    bool m_bListMode = true;
    bool m_bResultMode = false;
    std::vector<std::int32_t> m_kResults;
    std::string m_kLastSearch;
    bool m_bCollapse = false;
    bool m_bExpand = false;
    std::uint32_t m_uiSearchBuilds = 0;
};

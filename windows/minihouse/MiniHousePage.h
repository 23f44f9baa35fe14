#pragma once
// What the five pages of the mini house (info, guest book, edit, portal list, settings)
// share: one layout head (frame, theme, panels, title, close and help buttons), the strip of
// six tab buttons whose choice goes to the game framework as messenger message 62, the
// close button and Escape that fold the pages away (framework message 218), and the
// embedded web view that the edit and guest book pages carry over a panel.

#include "engine/core/NiNode.h"

#include <array>
#include <cstdint>
#include <initializer_list>

class GameFrameWork;
class IDirectMessenger;
class RkWin;
class RkWinBut;
class RkWinFrame;
class SlideBar;
class SlideListWin;
class UIUtil;

struct MiniHousePageSpec {
    const char* m_pcLayoutFile;
    const char* m_pcWindowName;
    std::array<const char*, 4> m_apcPanels; // null: none
    std::uint32_t m_uiTitleText; // second text table
    std::int32_t m_iCloseCommand;
    std::int32_t m_iHelpCommand;
    const char* m_pcGuide;
    std::int32_t m_iOwnTab;      // the tab shown pressed while the page is on show; -1 none
    bool m_bPlainTabs = false;   // plain buttons, all enabled, with click frames (guest book)
};

class MiniHousePage {
public:
    static constexpr int kTabCount = 6;
    static constexpr std::int32_t kGuestBookTab = 1;
    static constexpr std::uint32_t kPageMessage = 62;
    static constexpr std::int32_t kFoldMessage = 218;
    static constexpr std::uint32_t kTabTips[kTabCount] = {0x9BA8F7E2, 0x4C494A23, 0xE6EC4424,
                                                          0xD7F24143, 0xDEE82F0D, 0xFA4A423F};

    // Loads the layout (a missing file is reported through the engine's message box as
    // "<layout> load fail", caption "LoadFail"), makes the frame, theme, panels, title,
    // close and help buttons and the tab strip, and leaves the builder on the frame for the
    // page's own controls. False without the file, "Frame" or "WinTitle".
    bool Build(RkWinFrame& kWin, IDirectMessenger* pkOwner, const MiniHousePageSpec& kSpec, NiNodePtr& spLayout,
               UIUtil& kBuilder);

    // The six tabs alone (a page whose head is built elsewhere); `fx`, `fy` the frame's
    // layout corner.
    void BuildTabs(RkWinFrame& kWin, NiNode* pkLayout, std::int32_t fx, std::int32_t fy, std::int32_t iOwnTab,
                   bool bPlain);
    // The rectangle of the layout's "Panel02" relative to the frame (read before the
    // panels are made); false without the node.
    bool GetPanelRect(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const;
    // The page's own tab shown pressed or released.
    void PressOwnTab(bool bPressed);
    bool IsOwnTabPressed() const { return m_bOwnTabPressed; }
    RkWinBut* GetTab(std::int32_t iTab) const;
    // Each frame: a pressed tab keeps its pressed look after the mouse leaves it.
    void KeepTabLook();

    // Tab n chosen: messenger message 62 {n} to the parent target, up its parents and up the
    // page's own parents (the game framework shows page n).
    static void SendPageTab(RkWinFrame& kWin, std::int32_t iTab);
    // Framework message 218: the pages fold into the minimised button.
    static void Fold(RkWinFrame& kWin);
    // Escape went down while the page and its parents are shown: the framework's Escape
    // flag is cleared (the framework does not also act on it) and the pages fold; true then.
    static bool TakeEscape(RkWinFrame& kWin);
    static void ShowGuide(RkWinFrame& kWin, const char* pcGuide);
    static GameFrameWork* Game(const RkWinFrame& kWin);

    // The page's list on "ColumnBox" (header "ColumnBarNor" / "Click" / "Over", the
    // columns given), its right click sending `iPickCommand`; null when a node is missing.
    static SlideListWin* MakeList(UIUtil& kBuilder, std::initializer_list<const char*> kColumns,
                                  std::int32_t iRowGap, std::int32_t iPickCommand);
    // The scroll bar "SlideBar" with its buttons and slider, sending `iCommand`.
    static SlideBar* MakeBar(UIUtil& kBuilder, std::int32_t iCommand);
    // The bar's range set to the list's scroll range, the list shown from the bar's place.
    static void FollowBar(SlideListWin* pkList, SlideBar* pkBar);

private:
    std::array<RkWinBut*, kTabCount> m_apTabs{};
    std::int32_t m_iOwnTab = -1;
    bool m_bOwnTabPressed = false;
    bool m_bPanel = false;
    std::array<std::int32_t, 4> m_aiPanel{};
};

// The web view a page carries over its panel "Panel02". The page gives the web control no
// address, so no browser is started: the view is the empty panel, and what is kept is
// where it would stand (relative to the main window's client corner) and whether it is
// marked shown.
class MiniHouseWebView {
public:
    static constexpr std::int32_t kOffScreen = -1000;
    static constexpr std::int32_t kOffScreenSize = -999;

    // The panel's rectangle relative to the page; `bInset` takes 8 from the width and 10
    // from the height (the edit page).
    void SetPanel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, bool bInset);
    void CalcRect(const RkWin& kPage);
    // A key opens the view (marked shown); none leaves the panel empty. A view marked shown
    // is replaced (`bReplace`) or kept.
    void Open(const void* pvKey, const RkWin& kPage, bool bReplace);
    // Off screen, no longer marked shown (the close button, Escape).
    void MoveOff();
    // Marked shown again at the page's place (the pages restored).
    void Restore(const RkWin& kPage);
    // Each frame: a view marked shown follows the page.
    void Place(const RkWin& kPage);
    // The view is gone (the page closed).
    void Destroy();

    bool Exists() const { return m_bExists; }
    bool IsShown() const { return m_bShown; }
    std::int32_t GetX() const { return m_iX; }
    std::int32_t GetY() const { return m_iY; }
    std::int32_t GetWidth() const { return m_iW; }
    std::int32_t GetHeight() const { return m_iH; }
    std::int32_t GetOpenCount() const { return m_iOpenCount; }

private:
    std::int32_t m_iPanelX = 0, m_iPanelY = 0, m_iPanelW = 0, m_iPanelH = 0;
    bool m_bInset = false;
    std::int32_t m_iX = 0, m_iY = 0, m_iW = 0, m_iH = 0;
    bool m_bExists = false;
    bool m_bShown = false;
    std::int32_t m_iOpenCount = 0;
};

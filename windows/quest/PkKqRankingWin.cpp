/*
 * Builds the ranking window from its layout and fills a six-column list one row at a time. New
 * runs Create, which gives up as soon as a part it tests for is missing. After that the caller
 * clears the list, adds rows and sets the large name, and AddRow keeps the scroll bar's range in
 * step with the list. The bar reports back through OnCommand, which turns its position into the
 * list's first visible row.
 */
#include "windows/quest/PkKqRankingWin.h"

#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/quest/QuestWinParts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr std::uint32_t kPkSkinTexture = 19;
constexpr std::uint32_t kPkHelpTexture = 4;
constexpr int kPkCentred = 5;
constexpr std::uint32_t kPkSubtitleText = 0xE0F43441;
constexpr std::uint32_t kPkCloseText = 0x88B298A0;
constexpr std::uint32_t kPkColumnTitles[PkKqRankingWin::kColumns] = {0x91B1F3ED, 0xE4023F31, 0xE84E4234,
                                                                     0xEE47443F, 0x2D48512F, 0x9FFFE9F3};
constexpr int kPkSubtitleFont = 1;
constexpr int kPkTopNameFont = 5;
// Whole numbers as SetRowColor takes them; the NiColorA colours below use fractions from 0 to 1
// instead.
constexpr std::int32_t kPkOwnRowColour[3] = {128, 245, 122};

const NiColorA kPkWhite(1.0f, 1.0f, 1.0f, 1.0f);
const NiColorA kPkTopNameColour(1.0f, 1.0f, 128.0f / 255.0f, 1.0f);

// A missing text becomes an empty string, so the result can go straight into SetText.
const char* PkText(std::uint32_t uiId) {
    const char* pcText = TextData::GetText(uiId);
    return pcText ? pcText : "";
}

// A disabled text of the font over the node's rectangle moved by (dx, dy).
RkWinText* PkTextOver(NiNode* pkLayout, RkWin* pkParent, std::int32_t fx, std::int32_t fy, const char* pcNode,
                      std::int32_t dx, std::int32_t dy, int iFont, const char* pcText, const NiColorA& kColour) {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (!GetLayoutNodeRect(pkLayout, pcNode, x, y, w, h)) {
        return nullptr;
    }
    // The node's rectangle is in layout coordinates, so the frame's corner is taken off: a node at
    // x 300 in a frame at 250 with dx 20 lands at 70. Width and height are raised to at least 1
    // before the cast, as a negative size would turn into a huge unsigned one.
    RkWinText* pkText = RkWinText::New(x - fx + dx, y - fy + dy, static_cast<std::uint32_t>(std::max(w, 1)),
                                       static_cast<std::uint32_t>(std::max(h, 1)), GetFontByIndex(iFont), pkParent,
                                       nullptr, 0);
    if (pkText) {
        pkText->SetAlign(kPkCentred);
        pkText->SetColor(kColour);
        pkText->SetText(pcText);
        pkText->Enable(false);
    }
    return pkText;
}

// A caption of the button's size over it.
void PkCaption(RkWinBut* pkButton, const char* pcText) {
    // The button is the parent, so (0, 0) with the button's own size covers it exactly. The
    // caption is disabled so that it takes no click meant for the button.
    RkWinText* pkCaption = RkWinText::New(0, 0, static_cast<std::uint32_t>(pkButton->GetWidth()),
                                          static_cast<std::uint32_t>(pkButton->GetHeight()), GetFontByIndex(0),
                                          pkButton, nullptr, 0);
    if (pkCaption) {
        pkCaption->Enable(false);
        pkCaption->SetAlign(kPkCentred);
        pkCaption->SetColor(kPkWhite);
        pkCaption->SetText(pcText);
    }
}

} // namespace

PkKqRankingWin* PkKqRankingWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<PkKqRankingWin>(pkOwner);
}

bool PkKqRankingWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The order matters: the layout must be loaded before the frame's rectangle can be read from
    // it, and the frame must exist before anything is made inside it.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", pkOwner, "PkKqRankingWin", nullptr)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    // The same corner that PkTextOver takes off by hand, so both ways of placing parts agree.
    kBuilder.SetOrigin(fx, fy);
    // Only "Theme" is given a shared interface texture; the other two are passed none. A sprite
    // that cannot be made fails the whole window.
    for (const auto& [pcNode, pkTheme] :
         {std::pair<const char*, NiSourceTexture*>{"Panel01", nullptr},
          {"Theme", GetInterfaceTexture(kPkSkinTexture)},
          {"IconSlot", nullptr}}) {
        RkWinSpr* pkSprite = kBuilder.CreateSpr(pcNode, pkTheme);
        if (!pkSprite) {
            return false;
        }
        pkSprite->Enable(false);
    }
    RkWinText* pkSubtitle =
        PkTextOver(spLayout, this, fx, fy, "Txt02", 20, -13, kPkSubtitleFont, PkText(kPkSubtitleText), kPkWhite);
    // Starts empty; SetTitle fills it once the ranking is known.
    m_pkTopName = PkTextOver(spLayout, this, fx, fy, "Txt01", 20, -10, kPkTopNameFont, "", kPkTopNameColour);
    // The window title is made inside the test, and the two texts above are checked with it, so
    // pkSubtitle can be used below without another test.
    if (!kBuilder.CreateTextAtNode("WinTitle", "RANKING", kPkWhite, kPkCentred) || !pkSubtitle || !m_pkTopName) {
        return false;
    }
    if (RkTextGeometry* pkText = pkSubtitle->GetTextGeometry()) {
        pkText->SetShadow(1);
    }
    RkWinBut* pkClose = kBuilder.CreateBut(CMD_CLOSE, "Btn01Nor", "Btn01Click", "Btn01Over", nullptr, nullptr);
    // CreateCloseBut takes its nodes as normal, over, click, while CreateBut takes normal, click,
    // over; swapping them would mix up the two looks.
    if (!pkClose || !kBuilder.CreateCloseBut("ClsNor", "ClsOver", "ClsClick")) {
        return false;
    }
    PkCaption(pkClose, PkText(kPkCloseText));
    // The help link is optional: a layout without its node still gives a window, but a node that
    // is there must yield a button.
    if (spLayout->GetObjectByName("HelpLinkNor") &&
        !kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                            GetInterfaceTexture(kPkHelpTexture))) {
        return false;
    }
    // The six column nodes must match kColumns, since AddRow writes that many cells.
    m_pkList = MakeLayoutSlideList(kBuilder, nullptr, "Text01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                   {"Column01", "Column02", "Column03", "Column04", "Column05", "Column06"}, 0);
    m_pkScrollBar = MakeQuestBar(spLayout, this, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", CMD_SCROLL);
    if (!m_pkList || !m_pkScrollBar) {
        return false;
    }
    // The bar is built in layout coordinates, so it is moved back by the frame's corner and 20
    // further left: with a frame at x 250 it is set to -270. The qualified call runs RkWin's own
    // SetPos even if SlideBar has an override.
    m_pkScrollBar->RkWin::SetPos(-fx - 20, -fy);
    // The column titles: the over node serves as the pressed look too; they do not sort.
    for (std::uint32_t i = 0; i < kColumns; ++i) {
        char acNormal[24];
        char acOver[24];
        std::snprintf(acNormal, sizeof(acNormal), "Title%02uNor", i + 1);
        std::snprintf(acOver, sizeof(acOver), "Title%02uOver", i + 1);
        // The nodes count from 1 and the commands from CMD_FIRST_TITLE, so the titles use 5 to 10.
        // CMD_HELP is 11, right behind them; a seventh column would need it moved.
        RkWinBut* pkTitle =
            kBuilder.CreateBut(CMD_FIRST_TITLE + static_cast<std::int32_t>(i), acNormal, acOver, acOver, nullptr, nullptr);
        if (!pkTitle) {
            return false;
        }
        PkCaption(pkTitle, PkText(kPkColumnTitles[i]));
    }
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// Only the rows go; the bar gets its new range with the next AddRow.
void PkKqRankingWin::ClearRows() {
    if (m_pkList) {
        m_pkList->RemoveAllRows();
    }
}

void PkKqRankingWin::AddRow(const char* pcColumns, bool bOwn) {
    if (!m_pkList) {
        return;
    }
    // Worked through for "1\tAB\t7", six characters long: the cells start at 0, 2 and 5 and give
    // "1", "AB" and "7". The next start is 7, past the end, so the other three cells are empty.
    // Text after a sixth tab is dropped, and a null pointer gives a row of empty cells.
    const std::string kText = pcColumns ? pcColumns : "";
    std::int32_t iRow = -1;
    std::uint32_t uiColumn = 0;
    // The cells between the tabs; missing ones stay empty.
    for (std::size_t uiStart = 0; uiColumn < kColumns; ++uiColumn) {
        const std::size_t uiEnd = std::min(kText.find('\t', uiStart), kText.size());
        // substr throws when the start lies past the end, hence the test. A start equal to the
        // size is allowed and gives the empty cell after a trailing tab.
        const std::string kCell = uiStart <= kText.size() ? kText.substr(uiStart, uiEnd - uiStart) : "";
        // The first cell creates the row and yields the index that the later cells, the alignment
        // and the colour need.
        if (uiColumn == 0) {
            iRow = m_pkList->AddRow(kCell.c_str());
        } else {
            m_pkList->SetCellText(iRow, uiColumn, kCell.c_str());
        }
        uiStart = uiEnd + 1;
    }
    if (SlideListWin::ListItem* pkRow = m_pkList->GetRow(iRow)) {
        pkRow->SetAllAligns(kPkCentred);
    }
    if (bOwn) {
        m_pkList->SetRowColor(iRow, kPkOwnRowColour[0], kPkOwnRowColour[1], kPkOwnRowColour[2]);
    }
    m_pkList->Refresh();
    // Read after the row is in, so the range counts it. Create fails unless both list and bar
    // exist, so the list test at the top covers the bar too.
    m_pkScrollBar->SetRange(m_pkList->GetScrollRange());
}

void PkKqRankingWin::SetTitle(const char* pcTitle) {
    if (m_pkTopName) {
        m_pkTopName->SetText(pcTitle ? pcTitle : "");
    }
}

// Ids without a case, the column titles among them, end here and are not passed on to RkWinFrame.
void PkKqRankingWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_CLOSE:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(this);
        }
        break;
    case CMD_SCROLL:
        if (m_pkList && m_pkScrollBar) {
            // A negative position is raised to 0 before the cast; -1 would otherwise become
            // 4294967295.
            m_pkList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pkScrollBar->GetScrollPos())));
            m_pkList->Refresh();
        }
        break;
    case CMD_HELP:
        if (auto* pkGame = dynamic_cast<GameFrameWork*>(m_pkOwnerFrameWork)) {
            pkGame->ShowPlayGuide("RankingWin");
        }
        break;
    default:
        break;
    }
}

// Never null: without the text window or without a text in it the answer is an empty string.
const char* PkKqRankingWin::GetTopName() const {
    return m_pkTopName && m_pkTopName->GetText() ? m_pkTopName->GetText() : "";
}

/*
 * Builds the guild list window from its layout and turns clicks, wheel turns, menu choices and
 * submitted text into changes of the shown rows. The rows come from m_pkEntries: commands change
 * its sort or search state, then Rebuild asks it for text rows and ShowRows replaces the list's
 * content, the count and the slide bar's range. Pieces the layout lacks stay null, so the methods
 * test each child pointer before use. Until SetEntries hands over the entries, sorting and
 * searching leave the rows as they are.
 */
#include "windows/guild/GuildListWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/InterfaceTexture.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildListParts.h"

#include <algorithm>

namespace {

const NiColorA kGuildListWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kGuildListCentred = 5;
constexpr std::uint32_t kGuildListHelpTexture = 4;
constexpr std::uint32_t kGuildListMenuTexture = 1;
constexpr std::int32_t kGuildListSearchLength = 16;
constexpr std::int32_t kGuildListFieldInset = 2;
constexpr std::int32_t kGuildListSearchFont = 0;
constexpr std::int32_t kGuildListSubmitEnter = 1;

// The headers from the left: the running number, then the five sortable columns, and the
// table of each label.
struct GuildListHeader {
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
    bool m_bSecondTable;
};
constexpr GuildListHeader kGuildListHeaders[] = {
    {"Title01", GuildListWin::CMD_SORT_NUMBER, 0x26B17C8F, true},
    {"Title02", GuildListWin::CMD_SORT_GUILD, GuildListWin::kGuildNameText2, true},
    {"Title03", GuildListWin::CMD_SORT_MASTER, GuildListWin::kMasterNameText2, true},
    {"Title04", GuildListWin::CMD_SORT_KIND, 0x29633D92, true},
    {"Title05", GuildListWin::CMD_SORT_NUMBER_A, 0x88C9DFD4, false},
    {"Title06", GuildListWin::CMD_SORT_NUMBER_B, 0xBFFAD625, true},
};

// A missing text becomes an empty string, so callers can pass the result on to captions and
// FormatChecked without a null test.
const char* GuildListText(std::uint32_t uiId, bool bSecondTable) {
    const char* pcText = bSecondTable ? TextData2::GetText(uiId) : TextData::GetText(uiId);
    return pcText ? pcText : "";
}


// Builds the menu hidden, since CMD_SEARCH_KIND places and opens it later. The window becomes its
// parent target, which is how a choice arrives in OnMessage, with tag 74 for the guild name or 75
// for the master name.
PopupMenuWin* GuildListKindMenu(RkWin* pkTarget) {
    PopupMenuWin* pkMenu = PopupMenuWin::New(GetInterfaceTexture(kGuildListMenuTexture), 4, 4, nullptr);
    if (!pkMenu) {
        return nullptr;
    }
    pkMenu->SetParentTarget(pkTarget);
    const std::pair<std::uint32_t, std::int32_t> kEntries[] = {
        {GuildListWin::kGuildNameText2, GuildListWin::kMenuGuildName},
        {GuildListWin::kMasterNameText2, GuildListWin::kMenuMasterName},
    };
    for (const auto& [uiText, iTag] : kEntries) {
        if (PopupMenuText* pkItem = PopupMenuText::New(GuildListText(uiText, true), iTag, nullptr, nullptr, 0)) {
            pkItem->SetTag(iTag);
            pkMenu->AddItem(pkItem);
        }
    }
    pkMenu->FitToItems(0);
    pkMenu->Show(false);
    return pkMenu;
}

} // namespace

GuildListWin::~GuildListWin() = default;

GuildListWin* GuildListWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildListWin>(pkOwner);
}

// The range test guards the two-element table: kind 1 reads kKindTexts[1], while 2 or -1 gives an
// empty cell instead of an index outside it.
const char* GuildListWin::KindText(std::int32_t iKind) {
    return iKind == 0 || iKind == 1 ? GuildListText(kKindTexts[iKind], false) : "";
}

bool GuildListWin::Create(IDirectMessenger* pkOwner) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // These requirements are tested before any child is made; most pieces built below may be
    // missing without failing the window.
    if (!GetInterfaceTexture(kGuildListHelpTexture) || !LoadLayout("Game\\GuildList.nif", spLayout) ||
        !spLayout->GetObjectByName("WinTitle") || !GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh) ||
        !CreateFrameFromLayout(spLayout, "Frame", nullptr, "GuildListWin")) {
        return false;
    }
    // The owner hears what the window posts once, as its parent target (a frame owner
    // would hear it a second time).
    SetParentTarget(pkOwner);
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (const char* pcPanel : {"Theme", "Panel01", "IconSlot"}) {
        if (RkWinSpr* pkPanel = kBuilder.CreateSpr(pcPanel, nullptr)) {
            pkPanel->Enable(false);
        }
    }
    kBuilder.CreateCloseBut("ClsNor", "ClsClick", "ClsOver");
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr, nullptr);
    }
    MakeGuildText(kBuilder, "WinTitle", GuildListText(kTitleText2, true), kGuildTitleFont, kGuildListCentred, 0, 2);
    m_pList = MakeGuildList(spLayout, this, fx, fy, "SubText01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                            {{"Column01", true}, {"Column02", true}, {"Column03", true}, "Column04", "Column05",
                             "Column06"},
                            true);
    if (m_pList) {
        m_pList->SetAlignAll(kGuildListCentred);
    }
    m_pSlideBar = MakeGuildBar(spLayout, this, fx, fy, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn", CMD_SCROLL);
    for (const GuildListHeader& kHeader : kGuildListHeaders) {
        MakeGuildButton(kBuilder, kHeader.m_iCommand, kHeader.m_pcPrefix,
                        GuildListText(kHeader.m_uiText, kHeader.m_bSecondTable), kGuildTitleFont);
    }
    m_pCountText = kBuilder.CreateSprWithText("Count_total", "", 0, kGuildListWhite, kGuildListCentred, nullptr, 0, 0);
    SetGuildTextFont(m_pCountText, kGuildTitleFont);
    if (RkWinBut* pkKind = MakeGuildButton(kBuilder, CMD_SEARCH_KIND, "SearchChoice", nullptr)) {
        m_pSearchKindText = MakeGuildCaption(kBuilder, pkKind, GuildListText(kGuildNameText2, true), kGuildCaptionFont,
                                             kGuildListCentred);
    }
    std::int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    if (GetLayoutNodeRect(spLayout, "Search_Input", sx, sy, sw, sh)) {
        if (RkWinSpr* pkBack = kBuilder.CreateSpr("Search_Input", nullptr)) {
            pkBack->Enable(false);
        }
        // The box is made without the builder, so the frame's corner is subtracted by hand. It is
        // inset by 2 at the left, right and top: a field of 100 by 18 gives an edit box of 96 by
        // 16. The lower bound of 1 keeps the size positive for a tiny field.
        m_pSearchEdit = EditWin::New(sx - fx + kGuildListFieldInset, sy - fy + kGuildListFieldInset,
                                     std::max(1, sw - 2 * kGuildListFieldInset), std::max(1, sh - kGuildListFieldInset),
                                     this, EditWin::STYLE_PLAIN, kGuildListSearchLength, kGuildListSubmitEnter, false,
                                     kGuildListSearchFont, true);
    }
    MakeGuildButton(kBuilder, CMD_SEARCH, "Search", nullptr);
    MakeGuildButton(kBuilder, CMD_SHOW_ALL, "Btn01", GuildListText(kShowAllText2, true), kGuildTitleFont);
    m_spSearchKindMenu = GuildListKindMenu(this);
    ShowCount(0);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

const char* GuildListWin::GetCountText() const {
    return m_pCountText ? m_pCountText->GetText() : nullptr;
}

const char* GuildListWin::GetSearchKindText() const {
    return m_pSearchKindText ? m_pSearchKindText->GetText() : nullptr;
}

// ShowTotal and ShowRows both write through here, so the later call decides which number is shown.
void GuildListWin::ShowCount(std::uint32_t uiCount) {
    if (m_pCountText) {
        m_pCountText->SetText(FormatChecked(GuildListText(kCountText2, true), {FormatArg(uiCount)}).c_str());
    }
}

void GuildListWin::ShowTotal(std::uint32_t uiTotal) {
    if (uiTotal != 0) {
        ShowCount(uiTotal);
    }
}

// Replaces the whole list with the given rows, in their order. An empty vector leaves an empty
// list and a count of 0; without a list only the stored count is reset.
void GuildListWin::ShowRows(const std::vector<GuildListEntries::Row>& kRows) {
    m_iShownCount = 0;
    if (!m_pList) {
        return;
    }
    m_pList->RemoveAllRows();
    for (const GuildListEntries::Row& kRow : kRows) {
        const std::int32_t iRow = m_pList->AddRow(kRow[0].c_str());
        m_pList->SetCellText(iRow, 1, kRow[1].c_str());
        m_pList->SetCellText(iRow, 2, kRow[2].c_str());
        // The entries deliver the kind as digits, and the text is chosen here: "1" shows the text
        // of kKindTexts[1]. A string without a leading number gives 0 from atoi and so shows as
        // kind 0.
        m_pList->SetCellText(iRow, 3, KindText(std::atoi(kRow[3].c_str())));
        m_pList->SetCellText(iRow, 4, kRow[4].c_str());
        m_pList->SetCellText(iRow, 5, kRow[5].c_str());
        ++m_iShownCount;
    }
    ShowCount(static_cast<std::uint32_t>(m_iShownCount));
    m_pList->Refresh();
    if (m_pSlideBar) {
        // The range depends on the rows just added, so it is read last. The position is not set
        // here, which is why Search and ShowAll scroll to the top beforehand.
        m_pSlideBar->SetRange(m_pList->GetScrollRange());
    }
}

void GuildListWin::Rebuild(bool bFilter) {
    if (m_pkEntries) {
        ShowRows(m_pkEntries->BuildRows(bFilter));
    }
}

// Puts the bar and the list back to the first row together. The bar's range drops to 0 and gets
// its real value again from ShowRows, or from the next scroll command or wheel turn.
void GuildListWin::ScrollToTop() {
    if (m_pSlideBar) {
        m_pSlideBar->SetRange(0);
        m_pSlideBar->SetPos(0);
    }
    if (m_pList) {
        m_pList->SetFirstVisible(0);
        m_pList->Refresh();
    }
}

// A search the entries turn down leaves the rows and the scroll position untouched. Otherwise the
// entries have taken the text by the time Rebuild(true) asks for the filtered rows.
void GuildListWin::Search() {
    const char* pcText = m_pSearchEdit ? m_pSearchEdit->GetText() : nullptr;
    if (!m_pkEntries || !m_pkEntries->Search(pcText)) {
        return;
    }
    ScrollToTop();
    Rebuild(true);
}

void GuildListWin::ShowAll() {
    ScrollToTop();
    if (m_pkEntries) {
        // Finish has to come before Rebuild(false), because there are no unfiltered rows while a
        // search is in force.
        m_pkEntries->Finish();
    }
    Rebuild(false);
}

// Keeps the entries' search kind and the caption in step. The listed rows stay as they are until
// the next search.
void GuildListWin::SetSearchKind(std::int32_t iKind) {
    if (m_pkEntries) {
        m_pkEntries->SetSearchKind(iKind);
    }
    if (m_pSearchKindText) {
        m_pSearchKindText->SetText(
            GuildListText(iKind == GuildListEntries::kSearchMaster ? kMasterNameText2 : kGuildNameText2, true));
    }
}

void GuildListWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!m_pList || !m_pSlideBar || RkWin::ms_iWheel == 0 || !m_pList->IsShownWithParents() ||
        !m_pList->IsInside(RkWin::ms_iMouseX, RkWin::ms_iMouseY)) {
        return;
    }
    m_pSlideBar->SetRange(m_pList->GetScrollRange());
    // The step is one row per update however large the wheel value is: from position 4, a positive
    // value asks for 3 and a negative one for 5. The position is then read back, so the list
    // follows what the bar holds.
    m_pSlideBar->SetPos(m_pSlideBar->GetScrollPos() + (RkWin::ms_iWheel > 0 ? -1 : 1));
    // A negative position would become a huge row number when cast to unsigned, so it is raised to
    // 0 first.
    m_pList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pSlideBar->GetScrollPos())));
    m_pList->Refresh();
    if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
        pkManager->SetWheelUsed(true);
    }
}

void GuildListWin::OnCommand(std::int32_t iId, std::intptr_t) {
    switch (iId) {
    case CMD_SCROLL:
        if (m_pList && m_pSlideBar) {
            m_pSlideBar->SetRange(m_pList->GetScrollRange());
            m_pList->SetFirstVisible(static_cast<std::uint32_t>(std::max(0, m_pSlideBar->GetScrollPos())));
            m_pList->Refresh();
        }
        break;
    case CMD_SORT_GUILD:
    case CMD_SORT_MASTER:
    case CMD_SORT_KIND:
    case CMD_SORT_NUMBER_A:
    case CMD_SORT_NUMBER_B:
        if (m_pkEntries) {
            // The sort commands run in the order of the entries' columns, so the difference is the
            // column: 15 gives 0, 17 gives 2 and 19 gives 4. Renumbering the commands or
            // reordering the columns breaks this mapping.
            m_pkEntries->ToggleSort(static_cast<GuildListEntries::Column>(iId - CMD_SORT_GUILD));
            // Passing the search state on keeps a filtered list filtered when its order changes.
            Rebuild(m_pkEntries->IsSearching());
        }
        break;
    case CMD_SEARCH_KIND:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && m_spSearchKindMenu) {
            pkManager->ClosePopups(nullptr);
            m_spSearchKindMenu->SetPos(RkWin::ms_iMouseX, RkWin::ms_iMouseY);
            pkManager->OpenPopup(nullptr, m_spSearchKindMenu);
            m_spSearchKindMenu->Enable(true);
        }
        break;
    case CMD_SEARCH:
        Search();
        break;
    case CMD_SHOW_ALL:
        ShowAll();
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("GuildList");
        }
        break;
    default:
        break;
    }
}

void GuildListWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    if (uiId != PopupMenu::MSG_CHOSEN || !pvData) {
        return;
    }
    const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
    if (pkChoice->m_iTag == kMenuGuildName) {
        SetSearchKind(GuildListEntries::kSearchGuild);
    } else if (pkChoice->m_iTag == kMenuMasterName) {
        SetSearchKind(GuildListEntries::kSearchMaster);
    }
}

// The submitted text is put back into the box and the focus kept there. This has to happen before
// Search, which reads the box through GetText and not the submitted text.
void GuildListWin::OnEditNotify(std::int32_t, std::intptr_t) {
    if (m_pSearchEdit) {
        const char* pcSubmitted = m_pSearchEdit->GetSubmittedText();
        // Copied into a separate string, since the pointer comes from the same box whose text
        // SetText replaces.
        const std::string kText(pcSubmitted ? pcSubmitted : "");
        m_pSearchEdit->SetText(kText.c_str());
        m_pSearchEdit->TakeFocus();
    }
    Search();
}

// Resets the search kind, the scroll position and the search text for the next opening. The base
// class closes last, after the window's own state is back at its start.
void GuildListWin::OnClose() {
    if (m_pkEntries) {
        m_pkEntries->OnClose();
    }
    SetSearchKind(GuildListEntries::kSearchGuild);
    ScrollToTop();
    if (m_pSearchEdit) {
        m_pSearchEdit->SetText("");
    }
    RkWinFrame::OnClose();
}

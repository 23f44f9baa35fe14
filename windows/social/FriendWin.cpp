/*
 * Runs the friend window's two pages: the friend list, with two sets of columns, and the finder
 * with its proposed characters. The records belong to the game's social lists; the window reads
 * them at each rebuild and keeps only a record index with each row. Clicks and menu choices arrive
 * in OnCommand and OnMessage, go through SelectedName or ConfirmAddCandidate to reach a
 * character's name, and leave as requests to the game. The page, the view and the popup source
 * decide which widgets show and which list a selection refers to, so they must be set before a
 * rebuild or a lookup.
 */
#include "windows/social/FriendWin.h"

#include "app/FriendPartyList.h"
#include "data/FriendList.h"
#include "data/LoginStamp.h"
#include "data/RowScanTables.h"
#include "data/SingleDataTable.h"
#include "data/CheckedFormat.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/social/FriendPointTipMsg.h"
#include "windows/social/SocialWinParts.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kFriendHelpTexture = 4;
constexpr std::int32_t kFriendConfirmStyle = 2;
constexpr std::uint32_t kFriendButtonPressed = 9;
constexpr std::uint32_t kFriendRightPressed = 12;
// Start and size of the map name field that FriendMapName reads from a map table row.
constexpr std::size_t kFriendMapNameAt = 14;
constexpr std::size_t kFriendMapNameSize = 32;
// Distance of an add button from the corner of its row's fourth cell, used by AddFinderRow.
constexpr std::int32_t kFriendAddButtonDx = 33;
constexpr std::int32_t kFriendAddButtonDy = 1;
const NiColorA kFriendYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kFriendWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Header buttons: node, command, caption; view group (-1 the list page group).
struct FriendHeader {
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    // A caption of 0 means the header is made without text.
    std::uint32_t m_uiCaption;
    std::int32_t m_iGroup;
};
// The name header has no view group because both views of the list page show it; the others change
// with the view.
constexpr FriendHeader kFriendHeaders[] = {
    {"Title01", FriendWin::CMD_SORT_NAME, 0x4EA49695, -1},
    {"Title02", FriendWin::CMD_SORT_CLASS, 0x4A5F8BA3, 0},
    {"Title03", FriendWin::CMD_SORT_LEVEL, 0x8BF7ED01, 0},
    {"Title04", FriendWin::CMD_SORT_MARK, 0x34329AB0, 0},
    {"MoreInfoTitle01", FriendWin::CMD_SORT_MAP, 0xDE033F4D, 1},
    {"MoreInfoTitle02", FriendWin::CMD_SORT_LOGIN, 0xE7495037, 1},
};
// The finder's headers reuse the list page's sort commands; SortBy tells the pages apart by the
// current page.
constexpr FriendHeader kFinderHeaders[] = {
    {"FindTitle00", FriendWin::CMD_SORT_NAME, 0x4EA49695, 2},
    {"FindTitle01", FriendWin::CMD_SORT_CLASS, 0x96B28AA0, 2},
    {"FindTitle02", FriendWin::CMD_SORT_LEVEL, 0x98A49F99, 2},
    {"FindTitle03", 0, 0, 2},
};

// Community tabs: node, command, text, label node.
struct FriendTab {
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
    const char* m_pcLabel;
};
constexpr FriendTab kFriendTabs[] = {
    {"Friend", FriendWin::CMD_FRIEND_TAB, 0xDCF3EDF4, "Friend"},
    {"Master", 28, 0xF44C3A3C, "HolyPromise"},
    {"Guild", FriendWin::CMD_GUILD_TAB, 0x9BEAF4F4, "Guild"},
    {"Wedding", 27, 0xC8F53F44, "Wedding"},
    {"PartyMatch", 26, 0x1C4B503E, "PartyMatch"},
    {"GuildAcademy", FriendWin::CMD_ACADEMY_TAB, 0x253B184C, "GuildAcademy"},
};

// The shown name of a map (its map table row's text); empty when the table has no row.
std::string FriendMapName(const FriendRecord& kRecord) {
    // The location field may fill its whole size without a closing zero, so the length is bounded
    // by strnlen.
    const auto* pcMap = reinterpret_cast<const char*>(kRecord.Bytes() + FriendRecord::kLocationOffset);
    const std::string kMap(pcMap, strnlen(pcMap, FriendRecord::kLocationSize));
    const DataRow kRow = FindMapInfoRow(kMap);
    return kRow ? std::string(kRow.Text(kFriendMapNameAt, kFriendMapNameSize)) : std::string();
}

// The last-login cell: online, month-day of the last logout, or no date known.
std::string FriendLoginText(std::uint32_t uiStamp) {
    // The online mark is tested before the date, so a marked stamp is never shown as a logout
    // date.
    if (uiStamp & kLoginStampMark) {
        return SocialText(FriendWin::kOnlineText);
    }
    // A year of 0 stands for no known date. Otherwise month and day are joined without padding: 7
    // March gives "3-7".
    if (LoginStampYear(uiStamp) != 0) {
        return std::to_string(LoginStampMonth(uiStamp)) + "-" + std::to_string(LoginStampDay(uiStamp));
    }
    return SocialText(FriendWin::kNoDateText);
}

// A sprite with its picture from two layout nodes (off and on) as a selectable tab.
ColumnBut* FriendPageTab(UIUtil& kBuilder, const char* pcOff, const char* pcOn, std::int32_t iCommand) {
    NiNode* pkLayout = kBuilder.GetLayout();
    std::int32_t x = 0, y = 0, ox = 0, oy = 0;
    // Both pictures are needed; if either node is missing there is no tab, and the callers accept
    // null.
    RkSprDataPtr spTab = CreateSprDataFromLayout(pkLayout, pcOff, x, y);
    if (!spTab || !spTab->AddFrame(pkLayout, pcOn)) {
        return nullptr;
    }
    // Layout positions are turned into positions relative to the builder's origin: a node at x 120
    // with an origin of 100 is placed at 20.
    kBuilder.GetOrigin(ox, oy);
    return ColumnBut::New(x - ox, y - oy, spTab, kBuilder.GetParent(), iCommand, iCommand);
}

// Selection and picture state are set together so that they can't disagree; a tab that wasn't made
// is skipped.
void SelectFriendTab(ColumnBut* pkTab, bool bSelected) {
    if (pkTab) {
        pkTab->SetSelected(bSelected);
        pkTab->SetState(bSelected ? 1 : 0);
    }
}

} // namespace

FriendWin::FriendWin() = default;
FriendWin::~FriendWin() = default;

FriendWin* FriendWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<FriendWin>(pkOwner);
}

// Builds both pages at once and then hides what the first page doesn't use. The frame, the title,
// the finder plane and the point explanation are required; most other parts may be missing, and
// the code that uses them checks for null.
bool FriendWin::Create(IDirectMessenger* pkOwner) {
    // Read before the controls are made, because CreateFinderControls writes this cost into the
    // use button's tooltip.
    m_usFriendUsePoint = SingleDataTable::GetValue("FriendUsePoint");
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSocialFrame(*this, kLayoutFile, "Frame", "FriendWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    if (RkWinSpr* pkSlot = kBuilder.CreateSpr("IconSlot", nullptr)) {
        pkSlot->Enable(false);
    }
    if (!MakeSocialText(kBuilder, "WinTitle", SocialText(kTitleText), kFriendYellow, 1)) {
        return false;
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kFriendHelpTexture));
    }
    // This plane joins no group, so it stays visible on both pages; the second one made from the
    // same node is hidden with the list page.
    if (RkWinSpr* pkPlane = kBuilder.CreateSpr("Plane", nullptr)) {
        pkPlane->Enable(false);
    }
    if (RkWinSpr* pkPlane = kBuilder.CreateSpr("Plane", nullptr)) {
        pkPlane->Enable(false);
        m_akPageGroup[0].push_back(pkPlane);
    }
    RkWinSpr* pkFindPlane = kBuilder.CreateSpr("FindPlane", nullptr);
    if (!pkFindPlane) {
        return false;
    }
    pkFindPlane->Enable(false);
    pkFindPlane->Show(false);
    m_akPageGroup[1].push_back(pkFindPlane);
    MakeSocialText(kBuilder, "Text01", SocialText(0xDCF3EDF4), kFriendWhite, 5);
    MakeSocialText(kBuilder, "Category", SocialText(0x2E4A1B0B, 3), kFriendWhite, 5);

    // The six columns are the cells 0 to 5 that RebuildList fills: the name, then class, level and
    // mark for view 0, then map and login for view 1.
    m_pFriendListWin = MakeSocialList(kBuilder, nullptr, "Plane01", {"ColumnBarNor", "ColumnBarClick", "ColumnBarOver"},
                                      {"Column01", "Column02", "Column03", "Column04", "MoreInfoTitleColumn01",
                                       "MoreInfoTitleColumn02"},
                                      CMD_ROW_LEFT, CMD_ROW_RIGHT);
    m_pFriendSlideBar = MakeSocialSlideBar(kBuilder, "SlideBar", "SlideBar_SlideBtnMiddle", CMD_SCROLL);
    m_akPageGroup[0].push_back(m_pFriendListWin);
    m_akPageGroup[0].push_back(m_pFriendSlideBar);

    for (const FriendHeader& kHeader : kFriendHeaders) {
        RkWinText* pkCaption = nullptr;
        RkWinBut* pkBut = MakeSocialButton(kBuilder, nullptr, kHeader.m_iCommand, kHeader.m_pcPrefix,
                                           SocialText(kHeader.m_uiCaption), 5, &pkCaption);
        // The group of -1 has to be caught here, before it is turned into an array index. The name
        // header is kept in its own members, and the page switches show or hide it directly.
        if (kHeader.m_iGroup < 0) {
            m_pNameTitleBut = pkBut;
            m_pNameTitleCaption = pkCaption;
            continue;
        }
        m_akViewGroup[static_cast<std::size_t>(kHeader.m_iGroup)].push_back(pkBut);
    }

    RkWinBut* pkAdd = MakeSocialButton(kBuilder, nullptr, CMD_ADD_FRIEND, "AddFrnd", SocialText(0x1B50368C));
    if (pkAdd) {
        pkAdd->SetTooltipWin(GetSharedTooltipWin());
        pkAdd->SetTooltipText(SocialText(0x042C080D, 2));
    }
    // Null results are put into the groups as well; ShowGroup skips them.
    m_akPageGroup[1].push_back(pkAdd);
    RkWinBut* pkView = MakeSocialButton(kBuilder, nullptr, CMD_VIEW, "AddInfoBtn", SocialText(kViewTextA), 5,
                                        &m_pViewCaption);
    if (pkView) {
        pkView->SetTooltipWin(GetSharedTooltipWin());
        pkView->SetTooltipText(SocialText(0x45322451, 2));
    }
    m_akPageGroup[0].push_back(pkView);
    m_akPageGroup[0].push_back(
        MakeSocialButton(kBuilder, nullptr, CMD_ONLINE_ONLY, "ShowAllFrnd", SocialText(0x39428786), 5, &m_pOnlineCaption));
    // The button starts with the accepting texts; ApplyAcceptCaption replaces them once the
    // setting changes or the login record differs.
    m_pAcceptBut = MakeSocialButton(kBuilder, nullptr, CMD_ACCEPT, "Btn01", SocialText(kAcceptOnText2, 2), 5,
                                    &m_pAcceptCaption);
    if (m_pAcceptBut) {
        m_pAcceptBut->SetTooltipWin(GetSharedTooltipWin());
        m_pAcceptBut->SetTooltipText(SocialText(kAcceptOnTip2, 2));
    }
    m_akPageGroup[0].push_back(m_pAcceptBut);

    if (RkWinSpr* pkBase = kBuilder.CreateSpr("Base", nullptr)) {
        pkBase->Enable(false);
    }
    for (const FriendTab& kTab : kFriendTabs) {
        if (RkWinBut* pkTab = kBuilder.CreateButByPrefix(kTab.m_iCommand, kTab.m_pcPrefix, nullptr, 3)) {
            pkTab->SetTooltipWin(GetSharedTooltipWin());
            pkTab->SetTooltipText(SocialText(kTab.m_uiText));
        }
        MakeSocialText(kBuilder, kTab.m_pcLabel, SocialText(kTab.m_uiText), kFriendWhite, 1);
    }
    // The finder's parts must exist before the groups are hidden below, since this call fills page
    // group 1 and view group 2; parts added later would show on the list page.
    if (!CreateFinderControls(kBuilder, nullptr)) {
        return false;
    }
    // The MSG_ tags come back in the PopupMenuChoice that OnMessage receives. Only the list page's
    // menu offers deletion.
    m_pListPopup = MakeSocialPopup(this, {{SocialText(0x2B3D9AB4), MSG_PARTY},
                                          {SocialText(0xBEEF0012), MSG_WHISPER},
                                          {SocialText(0x98E9FBEC), MSG_DELETE}});
    m_pFinderPopup = MakeSocialPopup(this, {{SocialText(0x2B3D9AB4), MSG_PARTY}, {SocialText(0xBEEF0012), MSG_WHISPER}});
    // The explanation is made once with this window and opened on demand by CMD_POINT_HELP.
    m_pPointTipWin = FriendPointTipMsg::New(nullptr);
    if (!m_pPointTipWin) {
        return false;
    }
    // The view is 0 or 1, so this also hides group 2, the finder's headers.
    for (std::size_t i = 0; i < m_akViewGroup.size(); ++i) {
        ShowGroup(m_akViewGroup[i], static_cast<std::int32_t>(i) == m_iView);
    }
    ShowGroup(m_akPageGroup[1], false);
    // Scrolling goes through these two pointers, which each page switch sets to its own list and
    // bar.
    m_pCurList = m_pFriendListWin;
    m_pCurSlideBar = m_pFriendSlideBar;
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

// Makes the page tabs, the friend-point controls, the finder and invite lists and the add buttons.
// Most parts join page group 1 or view group 2, so that a page switch shows them together.
bool FriendWin::CreateFinderControls(UIUtil& kBuilder, NiSourceTexture* pkTheme) {
    m_pListTab = FriendPageTab(kBuilder, "List_Tab_Off", "List_Tab_On", CMD_LIST_TAB);
    m_pFinderTab = FriendPageTab(kBuilder, "Find_Tab_Off", "Find_Tab_On", CMD_FINDER_TAB);
    if (m_pListTab) {
        kBuilder.CreateCaption(m_pListTab, SocialText(0x73938387, 3), kFriendWhite, 5);
    }
    if (m_pFinderTab) {
        kBuilder.CreateCaption(m_pFinderTab, SocialText(0x738D7382, 3), kFriendWhite, 5);
    }
    SelectFriendTab(m_pListTab, true);
    SelectFriendTab(m_pFinderTab, false);
    m_pUseBut = MakeSocialButton(kBuilder, pkTheme, CMD_USE_POINTS, "UseBtn", SocialText(0xC8E5EF29, 3));
    if (m_pUseBut) {
        const std::string kTip = FormatChecked(SocialText(kUsePointsTip3, 3), {static_cast<int>(m_usFriendUsePoint)});
        m_pUseBut->SetTooltipWin(GetSharedTooltipWin());
        m_pUseBut->SetTooltipText(kTip.c_str());
        // Stays disabled until SetPoints reports enough points.
        m_pUseBut->Enable(false);
    }
    MakeSocialButton(kBuilder, pkTheme, CMD_POINT_HELP, "FriendHelp", nullptr);
    // The row commands are the same as the friend list's, so OnCommand and SelectedName depend on
    // the current page to know which list was clicked.
    m_pFinderListWin = MakeSocialList(kBuilder, pkTheme, "FindPlane01",
                                      {"FindColumnBarNor", "FindColumnBarClick", "FindColumnBarOver"},
                                      {"FindColumn00", "FindColumn01", "FindColumn02", "FindColumn03"},
                                      CMD_ROW_LEFT, CMD_ROW_RIGHT);
    // The invite list has commands of its own because it shares a page with the finder list; they
    // set the popup source to 1.
    m_pInviteListWin = MakeSocialList(kBuilder, pkTheme, "InvitePlane",
                                      {"InviteColumnBarNor", "InviteColumnBarClick", "InviteColumnBarOver"},
                                      {"InviteColumn00", "InviteColumn01", "InviteColumn02", "InviteColumn03"},
                                      CMD_INVITE_LEFT, CMD_INVITE_RIGHT);
    m_pFinderSlideBar = MakeSocialSlideBar(kBuilder, "FindSlideBar", "SlideBar_SlideBtnMiddle", CMD_SCROLL);
    for (RkWin* pkPart : std::initializer_list<RkWin*>{m_pFinderListWin, m_pInviteListWin, m_pFinderSlideBar}) {
        m_akPageGroup[1].push_back(pkPart);
    }
    for (const FriendHeader& kHeader : kFinderHeaders) {
        m_akViewGroup[2].push_back(MakeSocialButton(kBuilder, pkTheme, kHeader.m_iCommand, kHeader.m_pcPrefix,
                                                    kHeader.m_uiCaption ? SocialText(kHeader.m_uiCaption) : nullptr));
    }
    const std::string kPoints = FormatChecked(SocialText(kPointsText3, 3), {m_iFriendPoints});
    m_pPointText = MakeSocialText(kBuilder, "Frind_Point_Text", kPoints.c_str(), kFriendWhite, 5);
    // One turn more than there are candidate buttons: the last one makes the invite list's button.
    // All come from the same layout nodes, so when one can't be made the loop ends.
    for (std::int32_t i = 0; i <= kAddButtons; ++i) {
        RkWinBut* pkAdd = kBuilder.CreateBut(i < kAddButtons ? CMD_ADD_CANDIDATE : CMD_ADD_INVITEE, "FirendAddNor",
                                             "FirendAddOver", "FirendAddClick", nullptr, pkTheme);
        if (!pkAdd) {
            break;
        }
        // The button's number comes back as the data of CMD_ADD_CANDIDATE, where
        // ConfirmAddCandidate takes it as the visible row.
        pkAdd->SetCommandData(i);
        // The add buttons belong to no group. They start hidden, and AddFinderRow shows just those
        // that have a row beside them.
        pkAdd->Enable(false);
        pkAdd->Show(false);
        if (i < kAddButtons) {
            m_apAddBut[static_cast<std::size_t>(i)] = pkAdd;
        } else {
            m_pInviteAddBut = pkAdd;
        }
    }
    if (RkWinSpr* pkTip = kBuilder.CreateSpr("ToolTip", pkTheme)) {
        pkTip->SetTooltipWin(GetSharedTooltipWin());
        pkTip->SetTooltipText(SocialText(0x94A1E2CD, 3));
        m_akViewGroup[2].push_back(pkTip);
    }
    return true;
}

// Null without a game. The list belongs to the game, so callers fetch the pointer again for each
// use and don't keep it.
const FriendList* FriendWin::Friends() const {
    const GameFrameWork* pkGame = SocialGame(this);
    return pkGame ? &pkGame->GetSocialLists().m_kFriends : nullptr;
}

// The proposed characters are the game's second friend list; finder rows carry indices into this
// list, not into Friends.
const FriendList* FriendWin::Candidates() const {
    const GameFrameWork* pkGame = SocialGame(this);
    return pkGame ? &pkGame->GetSocialLists().m_kSecondFriends : nullptr;
}

// Null outside 0 to kAddButtons - 1, so a row beyond the last button simply gets none.
RkWinBut* FriendWin::GetAddButton(std::int32_t iIndex) const {
    return iIndex >= 0 && iIndex < kAddButtons ? m_apAddBut[static_cast<std::size_t>(iIndex)] : nullptr;
}

// Visibility and input change together, so a hidden control can't be clicked either.
void FriendWin::ShowGroup(std::vector<RkWin*>& kGroup, bool bShow) {
    for (RkWin* pkWin : kGroup) {
        if (pkWin) {
            pkWin->Show(bShow);
            pkWin->Enable(bShow);
        }
    }
}

void FriendWin::HideOwnTooltip() {
    HideSocialTooltipOf(this);
}

// Opening starts on the list page, whichever page was showing when the window was closed.
void FriendWin::OnOpen() {
    RkWinFrame::OnOpen();
    ShowListPage();
}

// Raises the add-friend window together with this one.
void FriendWin::OnBringToFront() {
    if (GameFrameWork* pkGame = SocialGame(this)) {
        pkGame->RaiseFriendAddWin();
    }
}

void FriendWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    // The current list is the one of the shown page, so the wheel moves nothing on the hidden
    // page.
    SocialList{m_pCurList, m_pCurSlideBar}.ScrollByWheel();
}

// Turns button and row commands into page changes, sorting or requests to the game. The data
// argument matters only for CMD_ADD_CANDIDATE, which reads the button's number from it.
void FriendWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    GameFrameWork* pkGame = SocialGame(this);
    switch (iId) {
    case CMD_CLOSE:
        HideOwnTooltip();
        if (pkGame) {
            pkGame->CloseCommunityTab();
        }
        break;
    case CMD_ADD_FRIEND:
        if (pkGame) {
            pkGame->OpenFriendAddWin();
        }
        break;
    case CMD_VIEW:
        ToggleView();
        break;
    case CMD_ONLINE_ONLY:
        ToggleOnlineOnly();
        break;
    case CMD_SCROLL:
        SocialList{m_pCurList, m_pCurSlideBar}.FollowBar();
        break;
    case CMD_SORT_NAME:
    case CMD_SORT_CLASS:
    case CMD_SORT_LEVEL:
    case CMD_SORT_MARK:
        // The command's distance from CMD_SORT_NAME is the column, so these four commands must
        // keep consecutive values in column order.
        SortBy(iId - CMD_SORT_NAME);
        break;
    case CMD_SORT_MAP:
    case CMD_SORT_LOGIN:
        // Map and login are columns 4 and 5, so their distance from CMD_SORT_MAP is raised by 4.
        SortBy(iId - CMD_SORT_MAP + 4);
        break;
    case CMD_ROW_RIGHT:
        HideOwnTooltip();
        // Source 0 means the finder list, source 1 the invite list. It is set before the menu
        // opens because SelectedName needs it when the choice arrives; on the list page it has no
        // effect.
        m_iPopupSource = 0;
        OpenSocialPopup(m_iPage == 0 ? m_pListPopup : m_pFinderPopup);
        break;
    case CMD_ROW_LEFT:
        HideOwnTooltip();
        m_iPopupSource = 0;
        break;
    case CMD_GUILD_TAB:
    case 26:
    case 27:
    case 28:
    case CMD_ACADEMY_TAB:
        if (pkGame) {
            // The tab number is counted from the guild tab, which gives 1, so the values in this
            // case group must follow the game's tab order.
            pkGame->OpenCommunityTab(iId - CMD_GUILD_TAB + 1);
        }
        break;
    case CMD_ACCEPT:
        ToggleAcceptRequests();
        break;
    case CMD_LIST_TAB:
        ShowListPage();
        break;
    case CMD_FINDER_TAB:
        // The page changes when the proposed characters arrive.
        if (pkGame) {
            pkGame->SendFriend31();
        }
        break;
    case CMD_USE_POINTS:
        // The same condition that enables the button in SetPoints is tested again before the
        // request is sent.
        if (pkGame && m_iFriendPoints >= m_usFriendUsePoint) {
            pkGame->SendFriendPointUseReq();
        }
        break;
    case CMD_POINT_HELP:
        // An explanation that is already shown isn't opened a second time.
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance(); pkManager && m_pPointTipWin && !m_pPointTipWin->IsShown()) {
            pkManager->Open(m_pPointTipWin);
            m_pPointTipWin->Show(true);
        }
        break;
    case CMD_ADD_CANDIDATE:
        ConfirmAddCandidate(static_cast<std::int32_t>(data));
        break;
    case CMD_INVITE_LEFT:
        HideOwnTooltip();
        m_iPopupSource = 1;
        break;
    case CMD_INVITE_RIGHT:
        HideOwnTooltip();
        m_iPopupSource = 1;
        OpenSocialPopup(m_pFinderPopup);
        break;
    case CMD_HELP:
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->ShowPlayGuide("FriendList");
        }
        break;
    default:
        // CMD_FRIEND_TAB: this window; CMD_ADD_INVITEE: the invite list stays empty.
        break;
    }
}

// Finds the name behind the selected row of the list the user last worked in. Rows can be filtered
// and sorted, so the row number isn't the record number: with friends 0 and 1 filtered out, a row
// may carry index 2. The list and the model must therefore be chosen by the same page. On failure
// kName is left unchanged.
bool FriendWin::SelectedName(CharName& kName) const {
    SlideListWin* pkList = m_iPage == 0 ? m_pFriendListWin : (m_iPopupSource == 0 ? m_pFinderListWin : m_pInviteListWin);
    const FriendList* pkModel = m_iPage == 0 ? Friends() : Candidates();
    std::int32_t iIndex = -1;
    if (!pkList || !pkModel || !pkList->GetRowData(pkList->GetSelectedRow(), iIndex) || iIndex < 0) {
        return false;
    }
    // The model may have changed since the rows were built, so the index is checked against it
    // again through the null result.
    const FriendRecord* pkRecord = pkModel->GetRecord(static_cast<std::uint32_t>(iIndex));
    if (!pkRecord) {
        return false;
    }
    kName = pkRecord->GetName();
    return true;
}

// Handles tooltips, popup menu choices and the answer to the add question. The messages carry no
// name, so it is taken from the selection at the moment they arrive.
void FriendWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    GameFrameWork* pkGame = SocialGame(this);
    CharName kName{};
    switch (uiId) {
    case kFriendButtonPressed:
    case kFriendRightPressed:
        HideOwnTooltip();
        break;
    case PopupMenu::MSG_CHOSEN: {
        const auto* pkChoice = static_cast<const PopupMenuChoice*>(pvData);
        if (!pkChoice || !pkGame || !SelectedName(kName)) {
            break;
        }
        // Deletion is accepted on the list page alone, where the selected name comes from the
        // friends and not from the candidates.
        if (pkChoice->m_iTag == MSG_DELETE && m_iPage == 0) {
            pkGame->AskFriendDelete(kName);
        } else if (pkChoice->m_iTag == MSG_PARTY) {
            pkGame->SendPartyInviteReq(kName);
        } else if (pkChoice->m_iTag == MSG_WHISPER) {
            pkGame->StartWhisper(CharNameText(kName));
        }
        break;
    }
    case kAnswerMessage:
        // The add confirmation: the first button befriends the selected candidate.
        if (pvData && *static_cast<const int*>(pvData) == 0 && pkGame && m_iPage == 1 && SelectedName(kName)) {
            pkGame->SendFriendAddReq(kName);
        }
        break;
    default:
        break;
    }
}

// Works in three steps: choose the friends to show and make a sort key for each, order the keys,
// then add the rows in that order. It does nothing while the finder is shown, so ShowListPage has
// to set the page first.
void FriendWin::RebuildList() {
    const FriendList* pkFriends = Friends();
    if (m_iPage != 0 || !m_pFriendListWin || !pkFriends) {
        return;
    }
    m_pFriendListWin->RemoveAllRows();
    std::vector<std::uint32_t> kShown;
    std::vector<std::string> kKeys;
    for (std::uint32_t i = 0; i < pkFriends->GetCount(); ++i) {
        const FriendRecord& kRecord = *pkFriends->GetRecord(i);
        if (m_bOnlineOnly && !IsFriendOnline(kRecord)) {
            continue;
        }
        // kShown and kKeys grow together, so a position in one fits the other. With friend 1 of
        // four filtered out, kShown is {0, 2, 3}, and sorted position 1 leads back to friend 2.
        kShown.push_back(i);
        std::string kKey;
        switch (m_iSortColumn) {
        case 1: kKey = SocialClassName(kRecord.GetByte(FriendRecord::kClassOffset)); break;
        case 2: kKey = std::to_string(kRecord.GetByte(FriendRecord::kLevelOffset)); break;
        case 3:
            // The letters serve for ordering: 'o' comes before 'x', so in ascending order present
            // friends stand first.
            kKey = std::string(1, kRecord.GetByte(FriendRecord::kPresenceOffset) != 0 ? 'o' : 'x');
            break;
        case 4: kKey = FriendMapName(kRecord); break;
        case 5: kKey = FriendLoginText(kRecord.GetLoginStamp()); break;
        default: kKey = std::string(CharNameText(kRecord.GetName())); break;
        }
        // A key follows what its cell shows. After sorting by map and switching to view 0, each
        // key is empty and the map no longer affects the order; an unknown map sorts under the
        // "..." that its cell displays.
        if (m_iView == 0 && m_iSortColumn >= 4) {
            kKey.clear(); // cells the view leaves empty
        } else if (m_iView == 1 && m_iSortColumn >= 1 && m_iSortColumn <= 3) {
            kKey.clear();
        } else if (m_iSortColumn == 4 && kKey.empty()) {
            kKey = "...";
        }
        kKeys.push_back(std::move(kKey));
    }
    for (std::size_t uiAt : SortedSocialRows(kKeys, m_bSortNumeric)) {
        const std::uint32_t uiIndex = kShown[uiAt];
        const FriendRecord& kRecord = *pkFriends->GetRecord(uiIndex);
        // The row gets the friend's index in the model, not its sorted position.
        const std::int32_t iRow = AddFriendRow(*m_pFriendListWin, kRecord, static_cast<std::int32_t>(uiIndex));
        // View 0 needs only the cells AddFriendRow fills; view 1 goes on to blank columns 1 to 3
        // and write the map and login cells.
        if (iRow < 0 || m_iView == 0) {
            continue;
        }
        for (std::uint32_t uiColumn = 1; uiColumn <= 3; ++uiColumn) {
            m_pFriendListWin->SetCellText(iRow, uiColumn, "");
        }
        const std::string kMap = FriendMapName(kRecord);
        m_pFriendListWin->SetCellText(iRow, 4, kMap.empty() ? "..." : kMap.c_str());
        m_pFriendListWin->SetCellText(iRow, 5, FriendLoginText(kRecord.GetLoginStamp()).c_str());
    }
    // The numeric order lasts for one rebuild. After it levels are compared as text, where "10"
    // comes before "9".
    m_bSortNumeric = false;
    SocialList{m_pFriendListWin, m_pFriendSlideBar}.Finish();
}

// Remembers the column and orders the shown page by it. The list page is rebuilt from its records,
// while the finder's list sorts the rows it already has, with the level column as numbers.
void FriendWin::SortBy(std::int32_t iColumn) {
    if (iColumn < 0 || iColumn >= kColumns) {
        return;
    }
    m_iSortColumn = iColumn;
    if (m_iPage == 0) {
        // Only a header click orders the level as a number; later rebuilds order it as text.
        m_bSortNumeric = iColumn == 2;
        RebuildList();
    } else if (m_pFinderListWin) {
        m_pFinderListWin->SortByColumn(static_cast<std::uint32_t>(iColumn), false, iColumn == 2);
        m_pFinderListWin->Refresh();
    }
}

// Both views share one list, so swapping the headers isn't enough: the rows are rebuilt with the
// other cells. Group 2 isn't touched, as it belongs to the finder.
void FriendWin::ToggleView() {
    m_iView = m_iView == 0 ? 1 : 0;
    if (m_pViewCaption) {
        m_pViewCaption->SetText(SocialText(m_iView == 1 ? kViewTextA : kViewTextB));
    }
    for (std::size_t i = 0; i < 2; ++i) {
        ShowGroup(m_akViewGroup[i], static_cast<std::int32_t>(i) == m_iView);
    }
    RebuildList();
}

// Nothing is requested from the game; RebuildList applies the filter to the friends already held.
void FriendWin::ToggleOnlineOnly() {
    m_bOnlineOnly = !m_bOnlineOnly;
    if (m_pOnlineCaption) {
        m_pOnlineCaption->SetText(SocialText(m_bOnlineOnly ? kOnlineOnlyText : kShowAllText));
    }
    RebuildList();
}

// Sets the caption and the tooltip from the flag, for a click as well as for a change found in the
// record.
void FriendWin::ApplyAcceptCaption() {
    if (m_pAcceptCaption) {
        m_pAcceptCaption->SetText(SocialText(m_bAcceptRequests ? kAcceptOnText2 : kAcceptOffText2, 2));
    }
    if (m_pAcceptBut) {
        m_pAcceptBut->SetTooltipText(SocialText(m_bAcceptRequests ? kAcceptOnTip2 : kAcceptOffTip2, 2));
    }
}

void FriendWin::ToggleAcceptRequests() {
    m_bAcceptRequests = !m_bAcceptRequests;
    // The record must change together with the flag; otherwise the next IsAcceptingRequests would
    // switch the window back.
    GetFriendPartyRecord().m_ucFriendWindow = m_bAcceptRequests ? 1 : 0;
    ApplyAcceptCaption();
    if (GameFrameWork* pkGame = SocialGame(this)) {
        pkGame->ShowSystemMessage(SocialText(m_bAcceptRequests ? kAcceptOnMessage2 : kAcceptOffMessage2, 2));
    }
}

// More than a query: it first takes over the record's value and, only when that differs, refreshes
// the button.
bool FriendWin::IsAcceptingRequests() {
    // The record read at login decides; the window follows it quietly.
    const bool bRecord = GetFriendPartyRecord().m_ucFriendWindow != 0;
    if (bRecord != m_bAcceptRequests) {
        m_bAcceptRequests = bRecord;
        ApplyAcceptCaption();
    }
    return m_bAcceptRequests;
}

// Switches to the friend list, asks the game for fresh data and meanwhile shows the friends
// already held.
void FriendWin::ShowListPage() {
    // The add buttons are in no group, so hiding the finder's groups wouldn't remove them.
    HideAddButtons();
    GameFrameWork* pkGame = SocialGame(this);
    if (pkGame) {
        pkGame->SendFriend29();
    }
    // Called for its effect on the accept button; the result isn't needed here.
    IsAcceptingRequests();
    // Has to come before RebuildList, which returns at once on any other page.
    m_iPage = 0;
    for (RkWin* pkWin : std::initializer_list<RkWin*>{m_pNameTitleBut, m_pNameTitleCaption}) {
        if (pkWin) {
            pkWin->Show(true);
            pkWin->Enable(true);
        }
    }
    m_pCurList = m_pFriendListWin;
    m_pCurSlideBar = m_pFriendSlideBar;
    for (std::size_t i = 0; i < m_akViewGroup.size(); ++i) {
        ShowGroup(m_akViewGroup[i], static_cast<std::int32_t>(i) == m_iView);
    }
    ShowGroup(m_akPageGroup[0], true);
    ShowGroup(m_akPageGroup[1], false);
    RebuildList();
    SelectFriendTab(m_pListTab, true);
    SelectFriendTab(m_pFinderTab, false);
}

// Shows the finder's headers, lists and bar in place of the list page's. The page and the current
// list are set before RebuildFinder, which refuses to run unless the page is 1.
void FriendWin::ShowFinderPage() {
    m_iPage = 1;
    for (RkWin* pkWin : std::initializer_list<RkWin*>{m_pNameTitleBut, m_pNameTitleCaption}) {
        if (pkWin) {
            pkWin->Show(false);
        }
    }
    for (std::size_t i = 0; i < m_akViewGroup.size(); ++i) {
        ShowGroup(m_akViewGroup[i], i == 2);
    }
    ShowGroup(m_akPageGroup[0], false);
    ShowGroup(m_akPageGroup[1], true);
    m_pCurList = m_pFinderListWin;
    m_pCurSlideBar = m_pFinderSlideBar;
    SelectFriendTab(m_pListTab, false);
    SelectFriendTab(m_pFinderTab, true);
    RebuildFinder();
}

// Clears the add buttons of both lists; used when leaving the finder and before its rows are
// rebuilt.
void FriendWin::HideAddButtons() {
    for (RkWinBut* pkAdd : m_apAddBut) {
        if (pkAdd) {
            pkAdd->Enable(false);
            pkAdd->Show(false);
        }
    }
    if (m_pInviteAddBut) {
        m_pInviteAddBut->Show(false);
        m_pInviteAddBut->Enable(false);
    }
}

// Refills the finder from the candidates and puts an add button beside each visible row that has
// one. It runs only while the finder is shown.
void FriendWin::RebuildFinder() {
    const FriendList* pkCandidates = Candidates();
    const FriendList* pkFriends = Friends();
    if (m_iPage != 1 || !m_pFinderListWin || !m_pFinderSlideBar || !pkCandidates) {
        return;
    }
    // A shorter list must not leave old buttons behind: going from five rows to three, buttons 3
    // and 4 would otherwise stay visible beside empty rows.
    HideAddButtons();
    m_pFinderListWin->RemoveAllRows();
    for (std::uint32_t i = 0; i < pkCandidates->GetCount(); ++i) {
        const FriendRecord& kRecord = *pkCandidates->GetRecord(i);
        // A candidate who became a friend leaves the page.
        if (pkFriends && pkFriends->Find(kRecord.GetName())) {
            continue;
        }
        const std::int32_t iRow = m_pFinderListWin->AddRow("");
        const std::string kName(CharNameText(kRecord.GetName()));
        const std::string kClass = SocialClassName(kRecord.GetByte(FriendRecord::kClassOffset));
        const std::string kLevel = std::to_string(kRecord.GetByte(FriendRecord::kLevelOffset));
        m_pFinderListWin->SetCellText(iRow, 0, kName.c_str());
        m_pFinderListWin->SetCellText(iRow, 1, kClass.c_str());
        m_pFinderListWin->SetCellText(iRow, 2, kLevel.c_str());
        // The candidate's index is stored because skipped friends shift the rows: if candidate 0
        // is already a friend, candidate 1 stands in row 0 with data 1.
        m_pFinderListWin->SetRowData(iRow, static_cast<std::int32_t>(i));
        m_pFinderListWin->SetRowCellValue(iRow, 1);
        m_pFinderListWin->SetRowColor(iRow, 255, 255, 0);
        AddFinderRow(iRow);
    }
    SocialList{m_pFinderListWin, m_pFinderSlideBar}.Finish();
}

void FriendWin::AddFinderRow(std::int32_t iRow) {
    RkWinBut* pkAdd = GetAddButton(iRow);
    // A negative row has no button, so the cast sees only values from 0 up. Rows beyond the
    // visible ones get no button either; they are reached by scrolling, while the buttons stay in
    // place.
    if (!pkAdd || !m_pFinderListWin || static_cast<std::uint32_t>(iRow) >= m_pFinderListWin->GetRowControlCount()) {
        return;
    }
    // The button stands in the fourth column of the visible row of its number.
    const std::int32_t x = m_pFinderListWin->GetCellX(iRow, 3) + kFriendAddButtonDx;
    const std::int32_t y = m_pFinderListWin->GetCellY(iRow, 3) + kFriendAddButtonDy;
    std::int32_t px = 0, py = 0;
    if (const RkWin* pkParent = pkAdd->GetParentWin()) {
        pkParent->GetScreenPos(px, py);
    }
    // The cell's position is on the screen and the button's is relative to its parent. A cell at
    // (400, 250) gives (433, 251), and with the parent at (300, 100) the button goes to (133,
    // 151).
    pkAdd->SetPos(x - px, y - py);
    pkAdd->Show(true);
    pkAdd->Enable(true);
}

// A negative count is ignored and the old one kept, as it is when there is no use button.
void FriendWin::SetPoints(std::int32_t iPoints) {
    if (iPoints < 0 || !m_pUseBut) {
        return;
    }
    m_iFriendPoints = iPoints;
    if (m_pPointText) {
        m_pPointText->SetText(FormatChecked(SocialText(kPointsText3, 3), {iPoints}).c_str());
    }
    // Exactly the cost is enough: at a cost of 100, 99 points leave the button disabled and 100
    // enable it.
    m_pUseBut->Enable(iPoints >= m_usFriendUsePoint);
}

// Asks whether to befriend the candidate beside the clicked button. The request itself is sent
// from OnMessage when the first button is chosen.
void FriendWin::ConfirmAddCandidate(std::int32_t iIndex) {
    if (!m_pFinderListWin || !m_pCurSlideBar || iIndex < 0) {
        return;
    }
    // The buttons don't move with the list, so the scroll position is added: button 2 with the
    // list scrolled by 5 means row 7.
    const std::int32_t iRow = iIndex + m_pCurSlideBar->GetScrollPos();
    std::int32_t iRecord = -1;
    const FriendList* pkCandidates = Candidates();
    if (!pkCandidates || !m_pFinderListWin->GetRowData(iRow, iRecord) || iRecord < 0) {
        return;
    }
    const FriendRecord* pkRecord = pkCandidates->GetRecord(static_cast<std::uint32_t>(iRecord));
    if (!pkRecord) {
        return;
    }
    const std::string kName(CharNameText(pkRecord->GetName()));
    // The finished question is passed as an argument of "%s", so a percent sign in it isn't taken
    // as a format.
    if (MsgBox* pkBox = ShowMsgBoxModal(kFriendConfirmStyle, "%s",
                                        {FormatChecked(SocialText(kAddCandidateQuestion3, 3), {kName.c_str()}).c_str()})) {
        // Directs the answer to this window, where it arrives as kAnswerMessage.
        pkBox->SetParentTarget(this);
    }
    // The answer will bring no name, so the source and the selected row are set to this candidate
    // for SelectedName to find.
    m_iPopupSource = 0;
    m_pFinderListWin->SelectRow(iRow);
}

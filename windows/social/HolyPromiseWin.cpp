/*
 * Shows the player's holy-promise partner in one list and the members in a second, sortable one,
 * and lets the player ask for, whisper to or end a promise. The window keeps no copy of the
 * records: both lists are redrawn from the game framework's model, and each row stores only a
 * model index, through which a selection is resolved later. Buttons and the popup end in the same
 * two actions, which work on the list clicked last. Ending a promise may first ask; the pending
 * flags then carry the choice until the box answers. Incoming requests wait by number in a
 * separate map.
 */
#include "windows/social/HolyPromiseWin.h"

#include "data/CheckedFormat.h"
#include "data/HolyPromiseList.h"
#include "data/LoginStamp.h"
#include "game/GameFrameWork.h"
#include "ui/InterfaceTexture.h"
#include "ui/MsgBox.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/social/SocialWinParts.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kHolyHelpTexture = 4;
constexpr std::int32_t kHolyConfirmStyle = 2;
constexpr std::int32_t kHolyColumns = 4;
const NiColorA kHolyYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kHolyWhite(1.0f, 1.0f, 1.0f, 1.0f);

struct HolyButton {
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    std::uint32_t m_uiCaption;
    std::uint32_t m_uiTip2; // 0: none
};
constexpr HolyButton kHolyButtons[] = {
    {"Title01", 5, 0xD6F6DEDF, 0},          {"Title02", 6, HolyPromiseWin::kOnlineText, 0},
    {"Title03", 7, 0x8BF7ED01, 0},          {"Title04", 8, 0x86B47191, 0},
    {"Btn01", HolyPromiseWin::CMD_ASK, 0xD937143F, 0xEEE7C3EB},
    {"Btn02", HolyPromiseWin::CMD_WHISPER, 0x32648786, 0},
    {"Btn03", HolyPromiseWin::CMD_END, 0x85B0B3E0, 0xF0F3FF34},
};

// Tabs: node, command, text; the community page each opens.
struct HolyTab {
    // Prefix of the layout nodes that make up the tab button.
    const char* m_pcPrefix;
    std::int32_t m_iCommand;
    std::uint32_t m_uiText;
    // A negative page marks a tab whose click opens nothing; OnCommand skips it.
    std::int32_t m_iPage;
};
// Command 11, for example, finds the Guild entry and opens community page 1, while command 15
// finds page -1 and does nothing.
constexpr HolyTab kHolyTabs[] = {
    {"Friend", 10, 0xDCF3EDF4, 0},     {"Master", 15, 0xF44C3A3C, -1}, {"Guild", 11, 0x9BEAF4F4, 1},
    {"Wedding", 13, 0xC8F53F44, 3},    {"PartyMatch", 14, 0x1C4B503E, 2},
    {"GuildAcademy", 12, 0x253B184C, 5},
};
// The captions have their own table because a label's node can differ from its button's prefix:
// the button "Master" and the label "HolyPromise" share one text.
constexpr std::pair<const char*, std::uint32_t> kHolyTabLabels[] = {
    {"Friend", 0xDCF3EDF4}, {"HolyPromise", 0xF44C3A3C}, {"Guild", 0x9BEAF4F4},
    {"GuildAcademy", 0x253B184C}, {"Wedding", 0xC8F53F44}, {"PartyMatch", 0x1C4B503E},
};

// The cells of a partner's row: name, online state, level, last login.
std::array<std::string, kHolyColumns> HolyCells(const HolyPromiseRecord& kRecord) {
    // One stamp carries both facts: the mark bit says the partner is online, the rest gives the
    // date of the last login.
    const std::uint32_t uiStamp = kRecord.GetLoginStamp();
    const bool bOnline = (uiStamp & kLoginStampMark) != 0;
    std::string kLogin;
    // An online partner keeps an empty login cell.
    if (!bOnline) {
        // A date counts as missing only when year, month and day are all zero. The parts are
        // joined without padding, so 2009, 3 and 7 give "2009-3-7".
        kLogin = LoginStampYear(uiStamp) != 0 || LoginStampMonth(uiStamp) != 0 || LoginStampDay(uiStamp) != 0
                     ? std::to_string(LoginStampYear(uiStamp)) + "-" + std::to_string(LoginStampMonth(uiStamp)) +
                           "-" + std::to_string(LoginStampDay(uiStamp))
                     : std::string(SocialText(HolyPromiseWin::kNoDateText));
    }
    // The order here fixes the column numbers: SortBy and RebuildLists rely on the level being
    // cell 2.
    return {std::string(CharNameText(kRecord.GetName())),
            SocialText(bOnline ? HolyPromiseWin::kOnlineText : HolyPromiseWin::kOfflineText),
            std::to_string(kRecord.GetStatus()), kLogin};
}

void AddHolyRow(SlideListWin& kList, const HolyPromiseRecord& kRecord, std::int32_t iIndex) {
    const auto kCells = HolyCells(kRecord);
    // The row starts empty and its cells are filled one by one below; a negative result means no
    // row was added, so there is nothing to fill.
    const std::int32_t iRow = kList.AddRow("");
    if (iRow < 0) {
        return;
    }
    for (std::uint32_t i = 0; i < kCells.size(); ++i) {
        kList.SetCellText(iRow, i, kCells[i].c_str());
    }
    // The model index travels with the row, so sorting or skipped records can't make a selected
    // row point at the wrong partner.
    kList.SetRowData(iRow, iIndex);
    kList.SetRowCellValue(iRow, 1);
    ColourSocialRow(kList, iRow, (kRecord.GetLoginStamp() & kLoginStampMark) != 0);
}

} // namespace

HolyPromiseWin* HolyPromiseWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<HolyPromiseWin>(pkOwner);
}

// Only the frame and the title are required; when either fails, creation stops and reports false.
// The later controls may be absent, which is why the lists are tested for null before they are
// filled or read.
bool HolyPromiseWin::Create(IDirectMessenger* pkOwner) {
    UIUtil kBuilder;
    NiNodePtr spLayout;
    if (!BeginSocialFrame(*this, kLayoutFile, "Frame", "HolyPromisWin", pkOwner, kBuilder, spLayout)) {
        return false;
    }
    if (RkWinSpr* pkSlot = kBuilder.CreateSpr("IconSlot", nullptr)) {
        pkSlot->Enable(false);
    }
    if (!MakeSocialText(kBuilder, "WinTitle", SocialText(0xE3504941), kHolyYellow, 1)) {
        return false;
    }
    kBuilder.CreateBut(CMD_CLOSE, "ClsNor", "ClsClick", "ClsOver", nullptr, nullptr);
    // The help button is built only for a layout that has its node.
    if (spLayout->GetObjectByName("HelpLinkNor")) {
        kBuilder.CreateBut(CMD_HELP, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", nullptr,
                           GetInterfaceTexture(kHolyHelpTexture));
    }
    if (RkWinSpr* pkPlane = kBuilder.CreateSpr("Plane", nullptr)) {
        pkPlane->Enable(false);
    }
    kBuilder.CreateSprWithText("Promis01", SocialText(0x83A47797), 0, kHolyYellow, 1, nullptr, 0, 0);
    MakeSocialText(kBuilder, "Text01", SocialText(0xF44C3A3C), kHolyWhite, 5);
    MakeSocialText(kBuilder, "Category", SocialText(0x2E4A1B0B, 3), kHolyWhite, 5);
    // The master list gets no slide bar, since RebuildLists puts at most one row in it.
    m_pMasterListWin = MakeSocialList(kBuilder, nullptr, "TextBox01", {"ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over"},
                                      {"Column01", "Column02", "Column03", "Column04"}, CMD_MASTER_LEFT, CMD_MASTER_RIGHT);
    kBuilder.CreateSprWithText("Promis02", SocialText(0x53A38988), 0, kHolyYellow, 1, nullptr, 0, 0);
    m_pDiscipleListWin = MakeSocialList(kBuilder, nullptr, "TextBox02", {"ColumnBar02Nor", "ColumnBar02Click", "ColumnBar02Over"},
                                        {"Column05", "Column06", "Column07", "Column08"}, CMD_DISCIPLE_LEFT,
                                        CMD_DISCIPLE_RIGHT);
    // This bar belongs to the disciple list alone; wheel, bar and rebuild all pair it with that
    // list.
    m_pSlideBar = MakeSocialSlideBar(kBuilder, "SlideBar", "SlideBar_SlideBtnMiddle", CMD_SCROLL);
    for (const HolyButton& kButton : kHolyButtons) {
        RkWinBut* pkBut = MakeSocialButton(kBuilder, nullptr, kButton.m_iCommand, kButton.m_pcPrefix,
                                           SocialText(kButton.m_uiCaption));
        if (pkBut && kButton.m_uiTip2) {
            pkBut->SetTooltipWin(GetSharedTooltipWin());
            pkBut->SetTooltipText(SocialText(kButton.m_uiTip2, 2));
        }
    }
    if (RkWinSpr* pkBase = kBuilder.CreateSpr("Base", nullptr)) {
        pkBase->Enable(false);
    }
    for (const HolyTab& kTab : kHolyTabs) {
        if (RkWinBut* pkTab = kBuilder.CreateButByPrefix(kTab.m_iCommand, kTab.m_pcPrefix, nullptr, 3)) {
            pkTab->SetTooltipWin(GetSharedTooltipWin());
            pkTab->SetTooltipText(SocialText(kTab.m_uiText));
        }
    }
    for (const auto& [pcNode, uiText] : kHolyTabLabels) {
        MakeSocialText(kBuilder, pcNode, SocialText(uiText), kHolyWhite, 1);
    }
    // One popup serves both lists. Its entries carry the tags OnMessage compares, and
    // m_iSelectedList tells which list it was opened for.
    m_pPopup = MakeSocialPopup(this, {{SocialText(0xBEEF0012), MSG_WHISPER}, {SocialText(0x85B0B3E0), MSG_END}});
    AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

// Asks the game framework anew on each call and gives null without one, so callers must test the
// result.
const HolyPromiseList* HolyPromiseWin::Model() const {
    const GameFrameWork* pkGame = SocialGame(this);
    return pkGame ? &pkGame->GetSocialLists().m_kHolyPromise : nullptr;
}

// The name-request window is raised along with this one, so that it isn't left behind it.
void HolyPromiseWin::OnBringToFront() {
    if (GameFrameWork* pkGame = SocialGame(this)) {
        pkGame->RaiseHolyPromiseAddWin();
    }
}

void HolyPromiseWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    SocialList{m_pDiscipleListWin, m_pSlideBar}.ScrollByWheel();
}

void HolyPromiseWin::OnCommand(std::int32_t iId, std::intptr_t) {
    GameFrameWork* pkGame = SocialGame(this);
    switch (iId) {
    case CMD_DISCIPLE_LEFT:
    case CMD_MASTER_LEFT:
        // 1 stands for the master list and 0 for the disciple list; SelectedPartner reads the same
        // values.
        m_iSelectedList = iId == CMD_MASTER_LEFT ? 1 : 0;
        break;
    case CMD_DISCIPLE_RIGHT:
    case CMD_MASTER_RIGHT:
        // The list must be noted before the popup opens, because the chosen entry acts on whatever
        // list is recorded here.
        m_iSelectedList = iId == CMD_MASTER_RIGHT ? 1 : 0;
        OpenSocialPopup(m_pPopup);
        break;
    case CMD_CLOSE:
        if (pkGame) {
            pkGame->CloseCommunityTab();
        }
        break;
    case CMD_SCROLL:
        SocialList{m_pDiscipleListWin, m_pSlideBar}.FollowBar();
        break;
    case CMD_ASK:
        if (pkGame) {
            pkGame->OpenHolyPromiseAddWin();
        }
        break;
    case CMD_WHISPER:
        WhisperSelected();
        break;
    case CMD_END:
        EndSelected();
        break;
    case CMD_HELP:
        if (pkGame) {
            pkGame->ShowPlayGuide("HolyPromis");
        }
        break;
    default:
        // The sort commands are consecutive, so the distance from the first one is the column
        // number: the third header gives column 2, the level.
        if (iId >= CMD_SORT_FIRST && iId <= CMD_SORT_LAST) {
            SortBy(iId - CMD_SORT_FIRST);
            break;
        }
        for (const HolyTab& kTab : kHolyTabs) {
            // Commands found in no entry fall through the loop without effect.
            if (kTab.m_iCommand == iId && kTab.m_iPage >= 0 && pkGame) {
                pkGame->OpenCommunityTab(kTab.m_iPage);
            }
        }
        break;
    }
}

// Takes two kinds of message whose data differ: a popup choice brings a PopupMenuChoice, a
// confirmation answer brings an int. The id must be checked before the pointer is cast.
void HolyPromiseWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) {
    GameFrameWork* pkGame = SocialGame(this);
    if (uiId == PopupMenu::MSG_CHOSEN && pvData) {
        const std::int32_t iTag = static_cast<const PopupMenuChoice*>(pvData)->m_iTag;
        if (iTag == static_cast<std::int32_t>(MSG_WHISPER)) {
            WhisperSelected();
        } else if (iTag == static_cast<std::int32_t>(MSG_END)) {
            EndSelected();
        }
        return;
    }
    if (uiId != kAnswerMessage || !pvData) {
        return;
    }
    // The answer of a leave or removal confirmation (the request boxes answer by event).
    const int iResult = *static_cast<const int*>(pvData);
    // Result 0 is the yes. The flags set by EndSelected decide which request goes out, and a
    // removal uses the name saved when the question was asked.
    if (iResult == 0 && pkGame) {
        if (m_bLeavePending) {
            pkGame->SendHolyPromiseLeaveReq();
        } else if (m_bRemovalPending) {
            pkGame->SendHolyPromiseRemoveReq(m_kPendingRemoval);
        }
    }
    // Yes and no both settle the question, so the flags are dropped to keep a later answer from
    // sending the request again. Other results leave it pending.
    if (iResult == 0 || iResult == 1) {
        m_bLeavePending = false;
        m_bRemovalPending = false;
    }
}

void HolyPromiseWin::OnEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b) {
    // For a request box, `a` is the request number and `b` the result, where 0 means yes; other
    // events go to the base frame.
    if (iKind == kRequestAnswerEvent) {
        AnswerRequest(static_cast<std::uint32_t>(a), b == 0);
        return;
    }
    RkWinFrame::OnEvent(iKind, a, b);
}

void HolyPromiseWin::RebuildLists() {
    const HolyPromiseList* pkModel = Model();
    if (!pkModel || !m_pMasterListWin || !m_pDiscipleListWin) {
        return;
    }
    m_pMasterListWin->RemoveAllRows();
    m_pDiscipleListWin->RemoveAllRows();
    const HolyPromiseRecord& kMaster = pkModel->GetPartner();
    // An empty name marks an unused record, here a player without a master; the list then stays
    // empty.
    if (kMaster.GetName()[0] != 0) {
        AddHolyRow(*m_pMasterListWin, kMaster, HolyPromiseList::kPartnerIndex);
    }
    m_pMasterListWin->Refresh();
    // Both vectors grow together: position n in the keys belongs to the member index at position n
    // in kShown. With members "B", unused, "A", kShown is {0, 2}; if the sort returns positions 1,
    // 0, the rows come from members 2 and 0.
    std::vector<std::uint32_t> kShown;
    std::vector<std::string> kKeys;
    for (std::uint32_t i = 0; i < pkModel->GetMemberCount(); ++i) {
        const HolyPromiseRecord& kRecord = *pkModel->GetMember(i);
        if (kRecord.GetName()[0] == 0) {
            continue;
        }
        kShown.push_back(i);
        // The column indexes a four-cell array directly, so it must stay within 0 to 3; SortBy
        // refuses other values.
        kKeys.push_back(HolyCells(kRecord)[static_cast<std::size_t>(m_iSortColumn)]);
    }
    for (std::size_t uiAt : SortedSocialRows(kKeys, m_bSortNumeric)) {
        AddHolyRow(*m_pDiscipleListWin, *pkModel->GetMember(kShown[uiAt]), static_cast<std::int32_t>(kShown[uiAt]));
    }
    // Numeric order holds for one rebuild only. The column is kept, so later rebuilds sort by it
    // again, but as text.
    m_bSortNumeric = false;
    SocialList{m_pDiscipleListWin, m_pSlideBar}.Finish();
}

void HolyPromiseWin::SortBy(std::int32_t iColumn) {
    if (iColumn < 0 || iColumn >= kHolyColumns) {
        return;
    }
    m_iSortColumn = iColumn;
    // Only a header click orders the level as a number.
    m_bSortNumeric = iColumn == 2;
    RebuildLists();
}

// Resolves the selected row of the list clicked last to its current record. The three outputs are
// written only when it returns true.
bool HolyPromiseWin::SelectedPartner(CharName& kName, std::uint32_t& uiStamp, bool& bMaster) const {
    const HolyPromiseList* pkModel = Model();
    SlideListWin* pkList = m_iSelectedList == 1 ? m_pMasterListWin : m_pDiscipleListWin;
    std::int32_t iIndex = 0;
    if (!pkModel || !pkList || !pkList->GetRowData(pkList->GetSelectedRow(), iIndex)) {
        return false;
    }
    // The partner's special index is not a member number, so it has to be told apart before
    // GetMember is called.
    const HolyPromiseRecord* pkRecord = iIndex == HolyPromiseList::kPartnerIndex
                                            ? &pkModel->GetPartner()
                                            : pkModel->GetMember(static_cast<std::uint32_t>(iIndex));
    // The model may have changed since the row was drawn, so a record that is gone or has been
    // emptied counts as no selection.
    if (!pkRecord || pkRecord->GetName()[0] == 0) {
        return false;
    }
    kName = pkRecord->GetName();
    uiStamp = pkRecord->GetLoginStamp();
    bMaster = iIndex == HolyPromiseList::kPartnerIndex;
    return true;
}

void HolyPromiseWin::WhisperSelected() {
    CharName kName{};
    std::uint32_t uiStamp = 0;
    bool bMaster = false;
    if (GameFrameWork* pkGame = SocialGame(this); pkGame && SelectedPartner(kName, uiStamp, bMaster)) {
        pkGame->StartWhisper(CharNameText(kName));
    }
}

// Ends the promise with the selected partner. A master is left, which needs no name; a disciple is
// removed by name.
void HolyPromiseWin::EndSelected() {
    CharName kName{};
    std::uint32_t uiStamp = 0;
    bool bMaster = false;
    GameFrameWork* pkGame = SocialGame(this);
    if (!pkGame || !SelectedPartner(kName, uiStamp, bMaster)) {
        return;
    }
    if (!HolyPromiseList::IsWithinFiveDays(uiStamp)) {
        // A partner away for five days or more is let go at once.
        if (bMaster) {
            pkGame->SendHolyPromiseLeaveReq();
        } else {
            pkGame->SendHolyPromiseRemoveReq(kName);
        }
        return;
    }
    const std::string kShown(CharNameText(kName));
    // The question is formatted with the name first and then passed as the argument of "%s", so a
    // percent sign in the finished text is not read as a format.
    MsgBox* pkBox = ShowMsgBox(kHolyConfirmStyle, "%s",
                               {FormatChecked(SocialText(bMaster ? kLeaveQuestion : kRemoveQuestion), {kShown.c_str()}).c_str()});
    // Without a box no answer can come, so no flag may be set.
    if (!pkBox) {
        return;
    }
    // Directs the box's answer to this window, where OnMessage picks it up.
    pkBox->SetParentTarget(this);
    if (bMaster) {
        m_bLeavePending = true;
    } else {
        // The name is saved because the selection can change while the question is open.
        m_kPendingRemoval = kName;
        m_bRemovalPending = true;
    }
}

// Stores a request under its number until it is answered; a repeated number replaces the earlier
// entry. The latest requester and target are also kept apart from the map, and ClearRequests
// leaves them as they are.
void HolyPromiseWin::AddRequest(const CharName& kRequester, const CharName& kTarget, std::uint32_t uiNumber) {
    m_kLastRequester = kRequester;
    m_kLastRequestTarget = kTarget;
    m_kRequests[uiNumber] = Request{uiNumber, kRequester, kTarget};
}

void HolyPromiseWin::ClearRequests() {
    m_kRequests.clear();
}

void HolyPromiseWin::AnswerRequest(std::uint32_t uiNumber, bool bYes) {
    const auto it = m_kRequests.find(uiNumber);
    // An unknown number, such as one already answered or cleared, is ignored, so each stored
    // request is answered at most once.
    if (it == m_kRequests.end()) {
        return;
    }
    if (GameFrameWork* pkGame = SocialGame(this)) {
        pkGame->SendHolyPromiseAnswerReq(it->second.m_kRequester, it->second.m_kTarget, bYes ? 1 : 0);
    }
    // Erased last because the send above still reads both names through the iterator. The entry
    // goes even when there is no game framework to send through.
    m_kRequests.erase(it);
}

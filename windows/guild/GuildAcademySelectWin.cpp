/*
 * Shows received guild academies as rows, searches them by name and sends the requests for
 * joining, the hall of fame, the ranking and a fresh list. TakeList sends a message body two ways:
 * its entries are stored in m_kAllRows and also shown as rows of m_pkList. Search reads the stored
 * rows and replaces the shown ones with the matches, leaving the stored rows as they are. The join
 * and hall of fame requests take the academy name from the selected row, and a join leaves only
 * after its question is answered through OnMessage. RequestList empties the window before it sends
 * and is then held back by a cool-down that ends in Update, so Update must run before a second
 * refresh is accepted.
 */
#include "windows/guild/GuildAcademySelectWin.h"

#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/SingleDataTable.h"
#include "game/GameFrameWork.h"
#include "platform/Cp949.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"
#include "windows/guild/GuildAcademyButtons.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildAcademyTask.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kSelectDepartment = 38;
constexpr std::uint16_t kSelectListCommand = 11;
constexpr std::uint16_t kJoinRequest = 17;
constexpr std::uint16_t kHallOfFameRequest = 73;
constexpr std::uint16_t kRankingRequest = 77;
constexpr std::uint32_t kAnswerMessage = 27;
constexpr std::int32_t kQuestionStyle = 2;
const NiColorA kSelectWhite(1.0f, 1.0f, 1.0f, 1.0f);
constexpr int kSelectCentred = 5;
constexpr std::int32_t kSearchFont = 0;
constexpr std::int32_t kSearchSubmitEnter = 1;

constexpr std::uint32_t kTitleText = 0x369271A4;
constexpr std::uint32_t kLevelText = 0x6E82B0C0;
constexpr std::uint32_t kInAcademyText = 0xFA2A187F;
constexpr std::uint32_t kNoRowText = 0x919486CC;
constexpr std::uint32_t kSelectJoinAskText = 0x7398D1CB;
// The ids marked TextData3 are passed to AcademyWinText with true as its second argument, the
// unmarked ones without it. A new text has to be asked for in the way that fits its table.
constexpr std::uint32_t kHintText = 0x0B306566;       // TextData3
constexpr std::uint32_t kSearchText = 0x67775F79;     // TextData3
constexpr std::uint32_t kRefreshText = 0x7272A2ED;    // TextData3
constexpr std::uint32_t kCoolDownText = 0x032D6F69;   // TextData3
constexpr std::uint32_t kShortSearchText = 0x96D0CDB6; // TextData3
constexpr std::uint32_t kNotFoundText = 0xB5D1D1A8;   // TextData3

// Works on plain char values with no locale: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. Bytes above
// the ASCII range fail both comparisons and come back unchanged, whereas std::tolower must not be
// given a negative char.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), AsciiLower);
    return text;
}

} // namespace

GuildAcademySelectWin::GuildAcademySelectWin() = default;
GuildAcademySelectWin::~GuildAcademySelectWin() = default;

GuildAcademySelectWin* GuildAcademySelectWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<GuildAcademySelectWin>(pkOwner);
}

bool GuildAcademySelectWin::Create(IDirectMessenger* pkOwner) {
    // The builder and the layout are filled by BuildList and used by the steps after it, so
    // BuildList has to come first. The column list {2, 3, 4} names the cells that AddListRow fills
    // with the three figures.
    UIUtil kBuilder;
    NiNodePtr spLayout;
    const ListLayout kLayout{"Game\\GuildAcademySelect.nif",
                             "GuildAcademySelect",
                             kTitleText,
                             CMD_CLOSE,
                             CMD_HELP,
                             "Plane01",
                             {"Column01", "Column02", "Column03", "Column04", "Column05"},
                             CMD_SCROLL,
                             CMD_FIRST_HEADER,
                             {0x4EA49695, 0x92B39CE7, 0x75867FA9, 0x86A3E3E4, 0xEA472B3C},
                             {2, 3, 4}};
    if (!BuildList(kLayout, pkOwner, kBuilder, spLayout)) {
        return false;
    }
    MakeAcademyButton(kBuilder, CMD_JOIN, "Btn01", AcademyWinText(0xD0502C33));
    MakeAcademyButton(kBuilder, CMD_HALL_OF_FAME, "Btn02", AcademyWinText(0x73F2C2B5));
    MakeAcademyButton(kBuilder, CMD_RANKING, "Btn03", AcademyWinText(0x23312946));
    if (RkWinText* pkHint = kBuilder.CreateTextAtNode("Text01", AcademyWinText(kHintText, true), kSelectWhite,
                                                      kSelectCentred)) {
        pkHint->Enable(false);
    }
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    std::int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    GetLayoutNodeRect(spLayout, "Frame", fx, fy, fw, fh);
    // Both rectangles come from the layout, so subtracting the frame's corner gives a position
    // inside the window. The box starts 2 lower and is 2 shorter, which keeps its bottom edge:
    // with the frame at y 100 and the input at y 140 and 20 high, the box is at 42 with height 18
    // and still ends at 60. Without the node there is no search box, and the other methods test
    // for that.
    if (GetLayoutNodeRect(spLayout, "Search_Input", sx, sy, sw, sh)) {
        if (RkWinSpr* pkBack = kBuilder.CreateSpr("Search_Input", nullptr)) {
            pkBack->Enable(false);
        }
        m_pkSearchBox = EditWin::New(sx - fx, sy - fy + 2, sw, std::max(1, sh - 2), this, EditWin::STYLE_PLAIN,
                                     static_cast<std::int32_t>(kSearchLength), kSearchSubmitEnter, false, kSearchFont,
                                     true);
        if (m_pkSearchBox) {
            m_pkSearchBox->SetImeNative(1);
        }
    }
    MakeAcademyButton(kBuilder, CMD_SEARCH, "SearchBtn", AcademyWinText(kSearchText, true));
    MakeAcademyButton(kBuilder, CMD_REFRESH, "Btn04", AcademyWinText(kRefreshText, true));
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.4f, 0.5f);
    return true;
}

// A later figure counts only when the earlier ones are equal: a second figure of 9 comes before
// one of 7 whatever the other figures are. Two equal rows give false both ways round, which
// std::sort requires of its comparison.
bool GuildAcademySelectWin::AcademyRowOrder(const AcademyListRow& a, const AcademyListRow& b) {
    if (a.m_uiFigure2 != b.m_uiFigure2) {
        return a.m_uiFigure2 > b.m_uiFigure2;
    }
    if (a.m_uiFigure1 != b.m_uiFigure1) {
        return a.m_uiFigure1 > b.m_uiFigure1;
    }
    if (a.m_uiFigure3 != b.m_uiFigure3) {
        return a.m_uiFigure3 > b.m_uiFigure3;
    }
    return a.m_kName < b.m_kName;
}

// An empty text matches every name. The sum in the loop condition ends the search once the rest of
// the name is too short, and does so without the unsigned subtraction that would wrap for a text
// longer than the name. With "ABCD" and "cd" the comparison fails at 0 and 1 and succeeds at 2,
// where 2 + 2 <= 4 still holds.
bool GuildAcademySelectWin::NameHolds(const std::string& kName, const std::string& kText) {
    if (kText.empty()) {
        return true;
    }
    const std::string name = AsciiLowered(kName);
    const std::string text = AsciiLowered(kText);
    for (std::size_t i = 0; i + text.size() <= name.size();) {
        if (name.compare(i, text.size(), text) == 0) {
            return true;
        }
        // Steps over both bytes of a double-byte character, so that its second byte is not taken
        // for the start of a match. A lead byte at the very end of the name counts as one byte.
        i += platform::IsCp949Lead(name[i]) && i + 1 < name.size() ? 2 : 1;
    }
    return false;
}

void GuildAcademySelectWin::PostText(const std::string& kText) {
    PostAcademyWinText(this, kText);
}

// Entries are stored even when there is no list control, because FillFromList makes that test for
// itself. A body too short to hold the count changes nothing.
void GuildAcademySelectWin::TakeList(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t count = 0;
    if (!reader.U32(kCountAt, count)) {
        return;
    }
    // The count comes from the message, so each entry is also checked against the body's length.
    // Entry i starts at 11 + 42 * i: a body of 95 bytes holds two entries, and a count of 5 still
    // reads just those two.
    for (std::size_t i = 0; i < count && reader.Has(kEntriesAt + kEntrySize * i, kEntrySize); ++i) {
        StoreRow(pucBody + kEntriesAt + kEntrySize * i);
    }
    FillFromList(pucBody, uiLength);
}

// The caller must have checked that 42 bytes are there. The name takes bytes 0 to 15, the master's
// field 16 to 35, and the three 16-bit figures start at 36, 38 and 40. Rows are appended without a
// test for duplicates and stay until Clear.
void GuildAcademySelectWin::StoreRow(const std::uint8_t* pucEntry) {
    AcademyListRow row;
    row.m_kName = AcademyField(pucEntry, kNameSize);
    row.m_kMaster = AcademyField(pucEntry + kNameSize, kNameSize);
    row.m_uiFigure1 = GetU16(pucEntry + 36);
    row.m_uiFigure2 = GetU16(pucEntry + 38);
    row.m_uiFigure3 = GetU16(pucEntry + 40);
    m_kAllRows.push_back(std::move(row));
}

// Needs m_pkList, which both callers test beforehand. The name must stay in column 0, because
// SelectedName reads it back from there for the requests.
void GuildAcademySelectWin::AddListRow(const std::string& kName, const std::string& kMaster, std::uint32_t uiFigure1,
                                       std::uint32_t uiFigure2, std::uint32_t uiFigure3) {
    const std::int32_t row = m_pkList->AddRow(kName.c_str());
    m_pkList->SetCellText(row, 1, kMaster.c_str());
    m_pkList->SetCellText(row, 2, std::to_string(uiFigure1).c_str());
    m_pkList->SetCellText(row, 3, std::to_string(uiFigure2).c_str());
    m_pkList->SetCellText(row, 4, std::to_string(uiFigure3).c_str());
}

void GuildAcademySelectWin::FillFromList(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint8_t flags = 0;
    std::uint32_t count = 0;
    if (!m_pkList || !reader.U8(2, flags) || !reader.U32(kCountAt, count)) {
        return;
    }
    // Without this bit the new entries are added to the rows already shown. The bit concerns the
    // shown rows, not m_kAllRows.
    if (flags & 1) {
        m_pkList->RemoveAllRows();
    }
    // Keeps the count the message announces, which can be larger than the number of entries the
    // body holds.
    m_iLastRowCount = static_cast<std::int32_t>(count);
    for (std::size_t i = 0; i < count && reader.Has(kEntriesAt + kEntrySize * i, kEntrySize); ++i) {
        const std::uint8_t* entry = pucBody + kEntriesAt + kEntrySize * i;
        AddListRow(AcademyField(entry, kNameSize), AcademyField(entry + kNameSize, kMasterSize), GetU16(entry + 36),
                   GetU16(entry + 38), GetU16(entry + 40));
        // Takes the row just added to be the last one. That holds because the sorting waits until
        // the loop is done.
        const std::int32_t row = m_pkList->GetRowCount() - 1;
        m_pkList->SetRowCellValue(row, 1);
        m_pkList->SetRowColor(row, 200, 200, 255);
    }
    // A new list sorts by the second figure, larger first, without touching the headers'
    // directions.
    m_pkList->SortByColumn(3, true, true);
    FinishRows();
}

// An empty result is how the callers learn that nothing is chosen; a missing list gives the same
// answer as a missing selection.
std::string GuildAcademySelectWin::SelectedName() const {
    const std::int32_t row = m_pkList ? m_pkList->GetSelectedRow() : -1;
    return row >= 0 ? CellText(row, 0) : std::string();
}

// The checks run in a fixed order and the first that fails decides the text: level, membership,
// then selection. Level 59 passes the first and level 60 does not. Nothing is sent here; the box
// is kept in m_spConfirmBox so that OnMessage can recognise its answer.
void GuildAcademySelectWin::RequestJoin() {
    const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
    if (AccountCharData::Instance().GetLevel() >= kMaxJoinLevel) {
        PostText(FormatChecked(AcademyWinText(kLevelText), {FormatArg(int{kMaxJoinLevel})}));
    } else if (academy && academy->IsAcademyMember()) {
        PostText(AcademyWinText(kInAcademyText));
    } else if (SelectedName().empty()) {
        PostText(AcademyWinText(kNoRowText));
    } else if (MsgBox* box = ShowMsgBoxModal(kQuestionStyle, AcademyWinText(kSelectJoinAskText),
                                             {FormatArg(SelectedName())})) {
        m_spConfirmBox = box;
        box->SetParentTarget(this);
    }
}

void GuildAcademySelectWin::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // Accepts an answer only from the box RequestJoin last opened. The box is cast to
    // IDirectMessenger so that both sides of the comparison are pointers to the same base class.
    if (uiId != kAnswerMessage || !pvData || !m_spConfirmBox ||
        pkFrom != static_cast<IDirectMessenger*>(static_cast<RkWin*>(m_spConfirmBox))) {
        return;
    }
    // Let go before the answer is looked at, so either answer ends the question and a second
    // message from the same box is ignored.
    m_spConfirmBox = nullptr;
    if (*static_cast<const std::int32_t*>(pvData) != 0) {
        return;
    }
    const std::string name = SelectedName();
    // The field is always 16 bytes: a shorter name is filled up with zeros, so "Oak" is followed
    // by 13 of them. A name of 16 bytes fills it with no terminator.
    std::uint8_t body[kNameSize] = {};
    std::memcpy(body, name.data(), std::min(name.size(), kNameSize));
    m_bJoinRequested = true;
    ISingletonTask<GuildAcademyJoinReqTask>::GetInstance();
    NetMgr::Instance().SendToWorld(kSelectDepartment, kJoinRequest, body, kNameSize);
}

// Sends at once, without a question, using the same 16-byte name field as the join.
void GuildAcademySelectWin::RequestHallOfFame() {
    const std::string name = SelectedName();
    if (name.empty()) {
        PostText(AcademyWinText(kNoRowText));
        return;
    }
    std::uint8_t body[kNameSize] = {};
    std::memcpy(body, name.data(), std::min(name.size(), kNameSize));
    NetMgr::Instance().SendToWorld(kSelectDepartment, kHallOfFameRequest, body, kNameSize);
}

// Needs no chosen row; the body is four zero bytes.
void GuildAcademySelectWin::RequestRanking() {
    std::uint8_t body[4] = {};
    NetMgr::Instance().SendToWorld(kSelectDepartment, kRankingRequest, body, sizeof(body));
}

// A refused refresh leaves the rows and the search text as they are. An accepted one clears them
// before sending, since TakeList appends and the reply would otherwise be added to the old stored
// rows.
void GuildAcademySelectWin::RequestList() {
    if (!m_bListRequestReady) {
        PostText(AcademyWinText(kCoolDownText, true));
        return;
    }
    m_bListRequestReady = false;
    // m_fNow is the time of the latest Update, so the cool-down is counted from that frame.
    m_fLastListRequestTime = m_fNow;
    Clear();
    NetMgr::Instance().SendToWorld(kSelectDepartment, kSelectListCommand, nullptr, 0);
}

void GuildAcademySelectWin::Update(float fTime) {
    GuildAcademyListWin::Update(fTime);
    m_fNow = fTime;
    // The cool-down is read from the data table on each frame that waits for it. If the table gave
    // 10, a request made at 100.0 would allow the next one from 110.0 on.
    if (!m_bListRequestReady &&
        m_fNow - m_fLastListRequestTime >= static_cast<float>(SingleDataTable::GetValue("SearchAcademy_ListCoolTime"))) {
        m_bListRequestReady = true;
    }
}

void GuildAcademySelectWin::ProcessInput(bool& bTook) {
    AcademyFrameInput(*this, bTook);
}

void GuildAcademySelectWin::Search() {
    const char* box = m_pkSearchBox ? m_pkSearchBox->GetText() : nullptr;
    const std::string text(box ? box : "");
    // A text that starts with the first byte of a double-byte character needs both bytes.
    const std::size_t needed = !text.empty() && platform::IsCp949Lead(text[0]) ? 2 : 1;
    if (text.size() < needed) {
        PostText(AcademyWinText(kShortSearchText, true));
        return;
    }
    m_kFoundRows.clear();
    // At most 20 bytes go into the zeroed 32-byte array, so a terminator always follows them and
    // the string built from it below ends in time.
    m_acSearchText.fill(0);
    std::memcpy(m_acSearchText.data(), text.data(), std::min(text.size(), kSearchLength));
    // Bar and list both go back to the top before the rows change, because a position from a long
    // list could lie past the end of a short result. This happens even when nothing is found.
    if (m_pkScrollBar) {
        m_pkScrollBar->SetRange(0);
    }
    if (m_pkList) {
        m_pkList->SetFirstVisible(0);
    }
    const std::string wanted(m_acSearchText.data());
    for (const AcademyListRow& row : m_kAllRows) {
        if (NameHolds(row.m_kName, wanted)) {
            m_kFoundRows.push_back(row);
        }
    }
    std::sort(m_kFoundRows.begin(), m_kFoundRows.end(), AcademyRowOrder);
    // With no match the text is posted and the rows shown before stay in the list; they are
    // removed only when there are matches to put in their place.
    if (m_kFoundRows.empty()) {
        PostText(AcademyWinText(kNotFoundText, true));
    } else if (m_pkList) {
        m_pkList->RemoveAllRows();
        for (const AcademyListRow& row : m_kFoundRows) {
            AddListRow(row.m_kName, row.m_kMaster, row.m_uiFigure1, row.m_uiFigure2, row.m_uiFigure3);
        }
    }
    // The received rows stay: a second search (another text) looks through all of them
    // again, not through nothing.
    FinishRows();
}

// Leaves the cool-down fields alone, so closing the window does not allow an earlier refresh. The
// join flag is also kept; it has its own ClearJoinRequested.
void GuildAcademySelectWin::Clear() {
    m_kFoundRows.clear();
    m_kAllRows.clear();
    if (m_pkList) {
        m_pkList->RemoveAllRows();
        m_pkList->SetFirstVisible(0);
        m_pkList->Refresh();
    }
    if (m_pkScrollBar) {
        m_pkScrollBar->SetRange(0);
    }
    m_acSearchText.fill(0);
    if (m_pkSearchBox) {
        m_pkSearchBox->SetText("");
    }
}

void GuildAcademySelectWin::Close() {
    // A row's tooltip must not stay on the screen without its list.
    HideAcademyTooltip(this);
    Clear();
    CloseWin();
}

// Both arguments are ignored, so every notification counts as a submitted search. The submitted
// text is written back into the box because Search reads the box's current text, and it is copied
// first because SetText changes the box the pointer came from.
void GuildAcademySelectWin::OnEditNotify(std::int32_t, std::intptr_t) {
    if (m_pkSearchBox) {
        const char* submitted = m_pkSearchBox->GetSubmittedText();
        const std::string text(submitted ? submitted : "");
        m_pkSearchBox->SetText(text.c_str());
        m_pkSearchBox->TakeFocus();
    }
    Search();
}

void GuildAcademySelectWin::OnCommand(std::int32_t iId, std::intptr_t) {
    // The header commands must stay consecutive and in column order, since the column is the
    // distance from the first one: 18 is column 0, 20 is column 2 and 22 is column 4.
    if (iId >= CMD_FIRST_HEADER && iId <= CMD_LAST_HEADER) {
        SortByHeader(iId - CMD_FIRST_HEADER);
        return;
    }
    switch (iId) {
    case CMD_CLOSE:
        Close();
        break;
    case CMD_JOIN:
        RequestJoin();
        break;
    case CMD_HALL_OF_FAME:
        RequestHallOfFame();
        break;
    case CMD_RANKING:
        RequestRanking();
        break;
    case CMD_SCROLL:
        FollowScrollBar();
        break;
    case CMD_HELP:
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowPlayGuide("GuildAcademySelect");
        }
        break;
    case CMD_SEARCH:
        Search();
        break;
    case CMD_REFRESH:
        RequestList();
        break;
    default:
        break;
    }
}

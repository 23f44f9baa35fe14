/*
 * Receives the wedding messages of departments 4 and 8, keeps the character's wedding state and
 * drives the wedding dialogs. OnPacket sorts the messages: the state goes into m_kInfo and the
 * info page is told to redraw, while the flow messages fill and open a dialog, show a box or post
 * a text. OnStart must have made the dialogs before a flow message can open one. Texts from the
 * dialogs and the task itself leave through ShowText to the parent target. The date and text
 * helpers at the top are shared with the wedding windows.
 */
#include "windows/guild/WeddingTask.h"

#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/AcademyCalendar.h"
#include "windows/guild/WeddingDialogWins.h"
#include "windows/guild/WeddingInfoWin.h"

#include <algorithm>
#include <cstring>
#include <ctime>

NiPointer<WeddingTask> WeddingTask::ms_spInstance;

namespace {

constexpr std::int32_t kWeddingStateDepartment = 4;
constexpr std::int32_t kWeddingStateCommand = 129;
constexpr std::int32_t kWeddingDetailsCommand = 148;
constexpr std::int32_t kWeddingFlowDepartment = 8;
constexpr std::uint32_t kConfirmRequest = 94;
constexpr std::int32_t kWeddingInfoBox = 1;
constexpr std::int32_t kWeddingQuestionBox = 5;
// 4/129: status (low four bits) at 8, date at 9, partner at 17, value at 37.
constexpr std::size_t kStateStatusAt = 8;
constexpr std::size_t kStateDateAt = 9;
constexpr std::size_t kStatePartnerAt = 17;
constexpr std::size_t kStateValueAt = 37;
// 8/84: result at 0, time at 10. 8/87: result, two names, three times from 66.
constexpr std::size_t kDateNoticeTimeAt = 10;
constexpr std::size_t kEntryFirstTimeAt = 66;
constexpr std::size_t kEntryTimes = 3;
constexpr std::uint16_t kDateNoticeFirst = 4864;
constexpr std::uint16_t kDateNoticeSecond = 4870;
constexpr std::uint16_t kEntryRefused = 4930;
constexpr std::uint32_t kTimeFormat2 = 0xD8DB2709;
constexpr std::size_t kTimeLimit = 32;
constexpr std::uint32_t kBadTimeText3 = 0x80703D5D;

// The notices of 8/93: a system text, or a box (style, text, table 2, answers to the task).
struct WeddingNotice {
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
    std::int32_t m_iBoxStyle; // 0: a system text
    bool m_bSecondTable;
    bool m_bAnswersToTask;
};
// A result not listed here is shown as an error text by OnNotice. Two boxes report to the task,
// but only the answer to kConfirmNotice leads to a request.
constexpr WeddingNotice kWeddingNotices[] = {
    {4992, 0x69B4ABA3, 0, false, false},
    {WeddingTask::kConfirmNotice, 0xCAEDDB1D, kWeddingQuestionBox, false, true},
    {4997, 0x0A6E6E51, kWeddingInfoBox, false, true},
    {4998, 0x7CBCC7B9, 0, false, false},
    {4999, 0x1030E51D, 0, false, false},
    {5001, 0x89C0CDB9, kWeddingInfoBox, true, false},
};

const char* WeddingTaskText(std::uint32_t uiId, bool bSecond = false) {
    const char* text = bSecond ? TextData2::GetText(uiId) : TextData::GetText(uiId);
    return text ? text : "";
}

// Looked up on each use rather than kept, since the framework holds the page. The dynamic_cast
// gives null if the slot holds some other window, and callers then skip the redraw.
WeddingInfoWin* FindWeddingInfoWin() {
    GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? dynamic_cast<WeddingInfoWin*>(pkGame->GetWin(GameWinSlot::WeddingInfoWin)) : nullptr;
}

// A window that is already open is left alone, so a repeated message refreshes its content without
// opening it again.
void OpenWeddingWin(RkWin* pkWin) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (pkWin && pkMgr && !pkMgr->IsOpen(pkWin)) {
        pkMgr->Open(pkWin);
    }
}

// The cast is unchecked. It holds because OnStart fills each pointer from the matching class's
// New; storing another window type there would break the getters.
template <class W> W* WeddingWin(const RkWinPtr& spWin) {
    return static_cast<W*>(static_cast<RkWin*>(spWin));
}

} // namespace

// ---- the shared routines ------------------------------------------------------------------

std::string WEDDING_INFO::PartnerName() const {
    // The name may fill the whole field without a terminator, so the length is bounded by
    // kNameSize.
    const auto* pcName = reinterpret_cast<const char*>(m_aucPartner);
    return std::string(pcName, strnlen(pcName, kNameSize));
}

// Unpacks a date from 32 bits, lowest first: 8 for the year since 2000, 5 for the month, 6 for the
// day, 6 for the hour and 7 for the minute. For example 0x3CA22518 gives tm_year 24 + 100 = 124,
// tm_mon 5 - 1 = 4, day 17, hour 20 and minute 30.
std::string FormatWeddingDate(std::uint32_t uiPacked, const char* pcFormat, std::size_t uiLimit) {
    std::tm kTime{};
    kTime.tm_year = static_cast<int>(uiPacked & 0xFF) + 100;
    kTime.tm_mon = static_cast<int>((uiPacked >> 8) & 0x1F) - 1;
    kTime.tm_mday = static_cast<int>((uiPacked >> 13) & 0x3F);
    kTime.tm_hour = static_cast<int>((uiPacked >> 19) & 0x3F);
    kTime.tm_min = static_cast<int>((uiPacked >> 25) & 0x7F);
    // The bit fields can hold values no calendar has: month 0 becomes -1 and the minute can reach
    // 127. What the check refuses gives an empty string, which the page shows as an empty line.
    if (!IsValidCalendarTime(kTime)) {
        return std::string();
    }
    // The week and year days, for formats that show them.
    std::tm kFull = kTime;
    // The -1 lets mktime work out daylight saving itself. It runs on a copy because it may
    // normalise the other fields, for instance moving an hour skipped by a clock change; only the
    // two derived days are taken over.
    kFull.tm_isdst = -1;
    if (std::mktime(&kFull) != static_cast<std::time_t>(-1)) {
        kTime.tm_wday = kFull.tm_wday;
        kTime.tm_yday = kFull.tm_yday;
    }
    return FormatCalendarTime(kTime, pcFormat, uiLimit);
}

// On failure the text is emptied as well, so a caller never goes on with a text from an earlier
// call.
bool FormatWeddingTime(const std::uint8_t* pucTime, std::string& kText) {
    std::tm kTime{};
    if (!ReadCalendarTime(pucTime, kTime)) {
        kText.clear();
        return false;
    }
    kText = FormatCalendarTime(kTime, WeddingTaskText(kTimeFormat2, true), kTimeLimit);
    return true;
}

std::string WeddingCharName(std::uint16_t usHandle) {
    // A character out of view has no name to show.
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    const Char* pkChar = pkChars ? pkChars->FindByHandle(usHandle) : nullptr;
    return pkChar ? std::string(pkChar->GetName()) : std::string();
}

// The field must have room for kTextSize bytes, all of which are written. A longer text is cut,
// and one that fills the field has no terminator, so it must be read back with a bound, as
// ReadWeddingText does.
void PutWeddingText(std::uint8_t* pucField, const char* pcText) {
    std::memset(pucField, 0, WeddingTask::kTextSize);
    if (pcText) {
        std::memcpy(pucField, pcText, strnlen(pcText, WeddingTask::kTextSize));
    }
}

// Stops at the first zero, at the end of the field or at the end of the available bytes, whichever
// comes first, so neither a missing terminator nor a cut message reads too far.
std::string ReadWeddingText(const std::uint8_t* pucField, std::size_t uiAvailable) {
    if (!pucField) {
        return std::string();
    }
    const auto* pcField = reinterpret_cast<const char*>(pucField);
    return std::string(pcField, strnlen(pcField, std::min(uiAvailable, WeddingTask::kTextSize)));
}

// ---- WeddingTask --------------------------------------------------------------------------

WeddingTask::WeddingTask() = default;
WeddingTask::~WeddingTask() = default;

// There is one task at a time: a second call keeps the existing one with its state and only
// changes the parent target.
WeddingTask* WeddingTask::New(IDirectMessenger* pkFrameWork) {
    if (!ms_spInstance) {
        ms_spInstance = new WeddingTask();
    }
    ms_spInstance->SetParentTarget(pkFrameWork);
    return ms_spInstance;
}

// The task is finished while the static pointer still holds it, so code run by FinishTree can
// still find the state. The parent target is cleared because others may hold references to the
// task after this.
void WeddingTask::Release() {
    if (ms_spInstance) {
        ITask::FinishTree(ms_spInstance);
        ms_spInstance->SetParentTarget(nullptr);
    }
    ms_spInstance = nullptr;
}

// The pointer leads into the task itself, so callers fetch it anew for each use instead of keeping
// it past Release.
WEDDING_INFO* WeddingTask::FindWeddingInfo() {
    return ms_spInstance ? &ms_spInstance->m_kInfo : nullptr;
}

void WeddingTask::PostText(const char* pcText) {
    if (ms_spInstance) {
        ms_spInstance->ShowText(pcText);
    }
}

// Names the task as the sender, which is what lets OnMessage recognise and drop its own messages.
void WeddingTask::Post(std::uint32_t uiMessage, void* pvData) {
    Dispatch(uiMessage, pvData, this);
}

// The text is copied into a member so that the posted pointer does not depend on the caller's
// buffer; it stays valid until the next ShowText.
void WeddingTask::ShowText(const char* pcText) {
    m_kPostText = pcText ? pcText : "";
    Post(kPostText, m_kPostText.data());
}

void WeddingTask::ShowErrorText(std::uint16_t usResult) {
    ShowText(GetErrorCodeText(usResult));
}

void WeddingTask::OnStart() {
    m_spProposeInputWin = WeddingProposeInputWin::New(nullptr);
    m_spProposeOutputWin = WeddingProposeOutputWin::New(nullptr);
    m_spProposeResultWin = WeddingProposeResultWin::New(nullptr);
    m_spEntryWin = WeddingEntryWin::New(nullptr);
    // Their system texts come to the task, which passes them on.
    for (const RkWinPtr* pspWin : {&m_spProposeInputWin, &m_spProposeOutputWin, &m_spProposeResultWin, &m_spEntryWin}) {
        if (*pspWin) {
            (*pspWin)->SetParentTarget(this);
        }
    }
}

// Without the sender check, a text posted by the task and delivered back to it would be posted
// again without end.
void WeddingTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // What the task posts itself reaches it too.
    if (pkFrom == this || !pvData) {
        return;
    }
    if (uiId == kPostText) {
        ShowText(static_cast<const char*>(pvData));
        return;
    }
    // The pending mark set by OnNotice must be present, so an answer of 0 with no confirm notice
    // before it sends nothing. Clearing it after sending keeps a second answer from repeating the
    // request.
    if (uiId == kMsgBoxAnswer && m_uiConfirmPending != 0 && *static_cast<const std::int32_t*>(pvData) == 0) {
        NetMgr::Instance().SendToZone(kWeddingFlowDepartment, kConfirmRequest, nullptr, 0);
        m_uiConfirmPending = 0;
    }
}

WeddingProposeInputWin* WeddingTask::GetProposeInputWin() const {
    return WeddingWin<WeddingProposeInputWin>(m_spProposeInputWin);
}

WeddingProposeOutputWin* WeddingTask::GetProposeOutputWin() const {
    return WeddingWin<WeddingProposeOutputWin>(m_spProposeOutputWin);
}

WeddingProposeResultWin* WeddingTask::GetProposeResultWin() const {
    return WeddingWin<WeddingProposeResultWin>(m_spProposeResultWin);
}

WeddingEntryWin* WeddingTask::GetEntryWin() const {
    return WeddingWin<WeddingEntryWin>(m_spEntryWin);
}

// Returns true for both commands it knows, even when the body is too short to use; false tells the
// caller that the command belongs to someone else.
bool WeddingTask::OnStateMessage(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader kReader(pucBody, uiLength);
    if (iCommand == kWeddingDetailsCommand) {
        if (WeddingInfoWin* pkTab = FindWeddingInfoWin()) {
            pkTab->ShowDetails(pucBody, uiLength);
        }
        return true;
    }
    if (iCommand != kWeddingStateCommand) {
        return false;
    }
    std::uint8_t ucStatus = 0;
    std::uint32_t uiDate = 0;
    std::uint32_t uiValue = 0;
    const std::uint8_t* pucPartner = kReader.At(kStatePartnerAt, WEDDING_INFO::kNameSize);
    // Every field is read before any is stored, so a body shorter than 41 bytes (value at 37, four
    // bytes long) leaves the old state whole.
    if (!kReader.U8(kStateStatusAt, ucStatus) || !kReader.U32(kStateDateAt, uiDate) || !pucPartner ||
        !kReader.U32(kStateValueAt, uiValue)) {
        return true;
    }
    // The upper four bits are dropped, so 0x32 is stored as 2 and the page's comparisons with
    // whole status values hold.
    m_kInfo.m_ucStatus = ucStatus & 0x0F;
    m_kInfo.m_uiDate = uiDate;
    std::memcpy(m_kInfo.m_aucPartner, pucPartner, WEDDING_INFO::kNameSize);
    m_kInfo.m_iValue = static_cast<std::int32_t>(uiValue);
    // Must follow the assignments above, because ShowStatus reads the state back through
    // FindWeddingInfo.
    if (WeddingInfoWin* pkTab = FindWeddingInfoWin()) {
        pkTab->ShowStatus();
    }
    return true;
}

// Two results carry a time and differ only in the box's text; any other is an error code and is
// shown before the time is looked at.
void WeddingTask::OnDateNotice(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader kReader(pucBody, uiLength);
    std::uint16_t usResult = 0;
    if (!kReader.U16(0, usResult)) {
        return;
    }
    if (usResult != kDateNoticeFirst && usResult != kDateNoticeSecond) {
        ShowErrorText(usResult);
        return;
    }
    // A time out of its ranges is refused as the entry's are, rather than formatted.
    std::string kTime;
    const std::uint8_t* pucTime = kReader.At(kDateNoticeTimeAt, kCalendarTimeSize);
    if (!pucTime || !FormatWeddingTime(pucTime, kTime)) {
        ShowText(TextData3::GetText(kBadTimeText3));
        return;
    }
    const std::uint32_t uiText = usResult == kDateNoticeFirst ? 0x7AFED2CE : 0x8908C0D3;
    ShowMsgBox(kWeddingInfoBox, WeddingTaskText(uiText), {FormatArg(kTime)});
}

void WeddingTask::OnEntry(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader kReader(pucBody, uiLength);
    std::uint16_t usResult = 0;
    if (!kReader.U16(0, usResult)) {
        return;
    }
    if (usResult == kEntryRefused) {
        ShowMsgBox(kWeddingInfoBox, WeddingTaskText(0xEE1DE136));
        return;
    }
    if (usResult != kEntryOffered) {
        ShowErrorText(usResult);
        return;
    }
    if (!GameFrameWork::Find()) {
        return;
    }
    // One missing or invalid time refuses the whole offer before the dialog is touched. All three
    // are checked, at 66 plus 0, 1 and 2 times kCalendarTimeSize, although the dialog shows only
    // the first two.
    for (std::size_t i = 0; i < kEntryTimes; ++i) {
        std::tm kTime{};
        const std::uint8_t* pucTime = kReader.At(kEntryFirstTimeAt + i * kCalendarTimeSize, kCalendarTimeSize);
        if (!pucTime || !ReadCalendarTime(pucTime, kTime)) {
            ShowText(TextData3::GetText(kBadTimeText3));
            return;
        }
    }
    if (WeddingEntryWin* pkEntry = GetEntryWin()) {
        // Filled before it is opened, so the dialog does not appear with the names and times of an
        // earlier offer.
        pkEntry->SetEntry(pucBody, uiLength);
        OpenWeddingWin(pkEntry);
    }
}

void WeddingTask::OnNotice(std::uint16_t usResult) {
    const auto* pkNotice = std::find_if(std::begin(kWeddingNotices), std::end(kWeddingNotices),
                                        [usResult](const WeddingNotice& kNotice) { return kNotice.m_usResult == usResult; });
    if (pkNotice == std::end(kWeddingNotices)) {
        ShowErrorText(usResult);
        return;
    }
    const char* pcText = WeddingTaskText(pkNotice->m_uiText, pkNotice->m_bSecondTable);
    if (pkNotice->m_iBoxStyle == 0) {
        ShowText(pcText);
        return;
    }
    MsgBox* pkBox = ShowMsgBox(pkNotice->m_iBoxStyle, pcText);
    if (pkBox && pkNotice->m_bAnswersToTask) {
        pkBox->SetParentTarget(this);
    }
    // Set for this notice alone: the box of 4997 answers to the task too, but does not itself arm
    // the request.
    if (usResult == kConfirmNotice) {
        m_uiConfirmPending = 1;
    }
}

// Returns true when the message is taken, including those whose body is too short to act on, and
// false for other departments and unknown commands.
bool WeddingTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                           const void* pvPayload) {
    const auto* pucBody = static_cast<const std::uint8_t*>(pvPayload);
    // A negative length or a missing payload counts as an empty body. Cast directly, -1 would
    // become the largest size and defeat the reader's bounds checks.
    const std::size_t uiLength = iLength > 0 && pucBody ? static_cast<std::size_t>(iLength) : 0;
    if (iDepartment == kWeddingStateDepartment) {
        return OnStateMessage(iCommand, pucBody, uiLength);
    }
    if (iDepartment != kWeddingFlowDepartment) {
        return false;
    }
    const MessageReader kReader(pucBody, uiLength);
    std::uint16_t usResult = 0;
    switch (iCommand) {
    case 78:
        OpenWeddingWin(GetProposeInputWin());
        return true;
    case 80:
        // At least the first two bytes must be there before the dialog is filled; a shorter
        // message is taken but opens nothing.
        if (WeddingProposeOutputWin* pkOutput = GetProposeOutputWin(); pkOutput && kReader.Has(0, 2)) {
            pkOutput->SetProposal(pucBody, uiLength);
            OpenWeddingWin(pkOutput);
        }
        return true;
    case 82:
        // The result stands at offset 2 here, not at 0 as in 84, 87, 89 and 93. Acceptance and
        // refusal both open the result dialog; other values are error codes.
        if (!kReader.U16(2, usResult)) {
            return true;
        }
        if (usResult != kAnswerAccepted && usResult != kAnswerDeclined) {
            ShowErrorText(usResult);
        } else if (WeddingProposeResultWin* pkResult = GetProposeResultWin()) {
            pkResult->SetResult(pucBody, uiLength);
            OpenWeddingWin(pkResult);
        }
        return true;
    case 84:
        OnDateNotice(pucBody, uiLength);
        return true;
    case 87:
        OnEntry(pucBody, uiLength);
        return true;
    case 89:
        // kEntryOffered here means there is no error to report, so only other results show a text.
        if (kReader.U16(0, usResult) && usResult != kEntryOffered) {
            ShowErrorText(usResult);
        }
        return true;
    // Nothing is done with this command, but it still counts as handled.
    case 90:
        return true;
    case 93:
        if (kReader.U16(0, usResult)) {
            OnNotice(usResult);
        }
        return true;
    default:
        return false;
    }
}

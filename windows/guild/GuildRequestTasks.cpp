/*
 * Carries out guild requests to the server as tasks that ask the player where needed, send one
 * message and wait for its reply. The grade, removal and academy master tasks share
 * GuildConfirmTask, whose box answer leads either to Finish or to the task's own Confirm. Leaving
 * and the notice send as soon as they start, while dismissing first takes a password from an input
 * box and may ask again. Each OnPacket reads a result code through GuildReplyResult, turns it into
 * a text or a change of the guild data, and returns false so that the message goes on to other
 * listeners.
 */
#include "windows/guild/GuildRequestTasks.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/EditWin.h"
#include "ui/InputBox.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildAcademyRequestTasks.h"
#include "windows/guild/GuildTask.h"

#include <cstring>

namespace {

constexpr std::uint16_t kGuildRequestDepartment = 29;
constexpr std::uint16_t kAcademyDepartment = 38;
constexpr std::uint16_t kAcademyMasterRequest = 89;
constexpr std::uint16_t kAcademyMasterReply = 90;
constexpr std::uint16_t kGuildRequestSuccess = 3137;
constexpr std::uint32_t kGuildRequestSystemText = 25;
constexpr std::int32_t kGuildRequestInfoStyle = 1;
constexpr std::int32_t kGuildRequestAskStyle = 2;

// Grade texts (TextData) of grades 0 to 4 and 6.
constexpr std::uint32_t kGradeTexts[] = {0x0E152929, 0x6368886B, 0x0D08FF05, 0x12251E24, 0x1D161C1F};
// Kept out of the array because the array is indexed by the grade itself and grade 5 has no text.
constexpr std::uint32_t kGrade6Text = 0x63A9B4C9;

// Grade change.
constexpr std::uint32_t kGradeAskText = 0x84F1C5F1;
constexpr std::uint32_t kGradeAskExpelText = 0x728B3FA8;
constexpr std::uint32_t kGradeLevelText = 0x407D757A; // TextData2
constexpr std::uint32_t kGradeRefusedText = 0x4A02B0B7; // TextData2
constexpr std::uint32_t kGradeNoRightText = 0xBDDE1046;
constexpr std::uint32_t kGradeSystemText = 0x9DB4B64F;
constexpr std::uint32_t kGradeSystemText3 = 0xDF8C517B; // TextData3
// In the grade reply the result stands 21 bytes in. The removal reply has it behind the name, and
// the other replies handled here begin with it.
constexpr std::size_t kGradeReplyResultAt = 21;
// Member removal.
constexpr std::uint32_t kVanishAskText = 0x103CFDA7;
constexpr std::uint32_t kVanishDoneText = 0xC4D5ADF3;
constexpr std::uint32_t kVanishMasterText = 0x55E8A6E0; // TextData2
constexpr std::uint32_t kVanishTimeText = 0x37804387; // TextData3
constexpr std::uint32_t kVanishFailedText = 0x736A5B7E;
// Academy master: the questions (the appointment names the member) and the texts of the
// reply's results.
constexpr std::uint32_t kAcademyAppointAskText = 0x5F4D8E83;
constexpr std::uint32_t kAcademyReleaseAskText = 0x044A2A5E;
// Ties a result code of the academy master reply to its text; m_bThird picks TextData3, otherwise
// TextData is read.
struct AcademyMasterResult {
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
    bool m_bThird;
};
constexpr AcademyMasterResult kAcademyMasterResults[] = {
    {6128, 0xC2B79E50, true}, {6129, 0x0720E346, true}, {6130, 0xB2A194D6, true},
    {6131, 0x5A93B0E4, true}, {6132, 0xB0B875DC, true}, {6133, 0xDD65138E, true},
    {6134, 0x8FD08DE7, true}, {6143, 0x66B58AC6, false},
};
// Leaving.
constexpr std::uint32_t kLeaveDoneText = 0x5ED0E9E9;
constexpr std::uint32_t kLeaveMasterText = 0x6D72B4D4; // TextData2
constexpr std::uint32_t kLeaveTimeText = 0xFD4F187E; // TextData2
constexpr std::uint32_t kLeaveFailedText = 0x0D3A3898;
// Notice.
constexpr std::uint32_t kNoticeFailedText = 0x237746A2;
// Dismissing.
constexpr std::uint32_t kDismissAskText = 0x82EFD4ED;
constexpr std::uint32_t kDismissWrongText = 0x33431998;
constexpr std::uint32_t kDismissRefusedText = 0x22748095;
constexpr std::uint32_t kDismissMembersText = 0x747245E1;
constexpr std::uint32_t kDismissWarText = 0xAFEB9E38; // TextData2
constexpr std::uint32_t kDismissAcademyText = 0x4AF28600; // TextData2

// The 16-bit result at the offset of a reply of the task's command; none for any other
// message or a reply too short to hold it.
std::optional<std::uint16_t> GuildReplyResult(std::int32_t iDepartment, std::int32_t iCommand,
                                              std::int32_t iLength, const void* pvPayload,
                                              std::int32_t iWantDepartment, std::int32_t iWantCommand,
                                              std::size_t uiAt) {
    // The length is tested while it is still signed: a negative value cast to std::size_t would
    // become a huge size and defeat the reader's bounds check.
    if (iDepartment != iWantDepartment || iCommand != iWantCommand || iLength <= 0 || !pvPayload) {
        return std::nullopt;
    }
    const MessageReader reader(static_cast<const std::uint8_t*>(pvPayload), static_cast<std::size_t>(iLength));
    std::uint16_t result = 0;
    // The reader fails when the two bytes do not fit. With the result at offset 21 the payload
    // needs at least 23 bytes.
    if (!reader.U16(uiAt, result)) {
        return std::nullopt;
    }
    return result;
}

// A system text up the task's messenger chain (the game framework shows it).
void GuildRequestPost(ITask* pkTask, const std::string& kText) {
    // The messenger interface takes a void pointer, hence the cast. The text belongs to the
    // caller's string, often a temporary, so the pointer is good only during these two calls.
    void* data = const_cast<char*>(kText.c_str());
    pkTask->Dispatch(kGuildRequestSystemText, data, pkTask);
    pkTask->ForwardToParents(kGuildRequestSystemText, data, pkTask);
}

void GuildRequestInfo(const char* pcFormat, std::initializer_list<FormatArg> kArgs = {}) {
    ShowMsgBoxModal(kGuildRequestInfoStyle, pcFormat, kArgs);
}

// These requests go to the world server, while the NPC menu sends its own messages to the zone.
void GuildRequestSend(std::uint16_t usDepartment, std::uint16_t usCommand, const void* pvBody,
                      std::size_t uiLength) {
    NetMgr::Instance().SendToWorld(usDepartment, usCommand, pvBody, static_cast<std::uint32_t>(uiLength));
}

// Without a guild the name is empty. The field's size is passed along because the name is read
// from a fixed field of the raw record.
std::string OwnGuildName() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    return guild ? GuildFieldText(guild->GetRecord() + CGuild::kNameOffset, CGuild::kNameSize) : std::string();
}

} // namespace

// Grades 0 to 4 index the array directly, so grade 3 takes its fourth entry. Grade 6 has a
// separate text, and 5 or anything above 6 gives the literal "default".
const char* GetGuildGradeText(std::uint8_t ucGrade) {
    if (ucGrade < std::size(kGradeTexts)) {
        return TextData::GetText(kGradeTexts[ucGrade]);
    }
    return ucGrade == 6 ? TextData::GetText(kGrade6Text) : "default";
}

// ---- the confirmation pattern ---------------------------------------------------------------

template <class T> void GuildConfirmTask<T>::OnStart() {
    // The derived task words the question, so it must have its name and other data set before it
    // starts. The box gets this task as its parent target, which sends the answer to OnMessage.
    const std::string question = Question();
    m_spBox = ShowMsgBoxModal(kGuildRequestAskStyle, question);
    if (m_spBox) {
        m_spBox->SetParentTarget(this);
    }
}

// Accepts an answer only from the box this task opened; messages from other senders, and those
// without data, are ignored.
template <class T>
void GuildConfirmTask<T>::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != kAnswerMessage || !pvData || !m_spBox ||
        pkFrom != static_cast<IDirectMessenger*>(static_cast<RkWin*>(m_spBox))) {
        return;
    }
    // Letting go of the box first makes the task deaf to a second answer, so one question cannot
    // send the request twice.
    m_spBox = nullptr;
    if (*static_cast<const std::int32_t*>(pvData) != 0) {
        Finish();
        return;
    }
    // Confirming does not end the task. It stays alive after sending, and the matching reply in
    // OnPacket finishes it.
    Confirm();
}

// The size bounds the read because a name that fills the field has no closing zero.
template <class T> std::string GuildConfirmTask<T>::GetName() const {
    return GuildFieldText(m_aucName.data(), kNameSize);
}

// The field is cleared first, so a short name leaves nothing of a longer one behind it. Names
// longer than kNameSize are cut, and a null name gives an empty field. The zero padding matters
// because the whole field is sent.
template <class T> void GuildConfirmTask<T>::SetName(const char* pcName) {
    m_aucName.fill(0);
    if (pcName) {
        std::memcpy(m_aucName.data(), pcName, strnlen(pcName, kNameSize));
    }
}

// The template's bodies stand in this source file, so each task built on it needs its
// instantiation here; a new one without such a line would fail to link.
template class GuildConfirmTask<GuildMemberGradeSetupTask>;
template class GuildConfirmTask<GuildMemberVanishTask>;
template class GuildConfirmTask<GuildAcademyMasterAppointTask>;
template class GuildConfirmTask<GuildAcademyMasterInitializeTask>;
template class GuildConfirmTask<GuildAcademyMemberVanishTask>;
template class GuildConfirmTask<GuildAcademyLeaveTask>;

// ---- grade -----------------------------------------------------------------------------------

void GuildMemberGradeSetupTask::SetTarget(const char* pcName, std::uint8_t ucGrade, std::uint8_t ucLevel) {
    SetName(pcName);
    m_ucGrade = ucGrade;
    m_ucLevel = ucLevel;
}

std::string GuildMemberGradeSetupTask::Question() const {
    const std::string name = GetName();
    // Grade 6 has a question of its own that names only the member; for other grades the text also
    // names the grade.
    if (m_ucGrade == 6) {
        return FormatChecked(TextData::GetText(kGradeAskExpelText), {FormatArg(std::string_view(name))});
    }
    return FormatChecked(TextData::GetText(kGradeAskText),
                         {FormatArg(std::string_view(name)), FormatArg(GetGuildGradeText(m_ucGrade))});
}

void GuildMemberGradeSetupTask::Confirm() {
    // A member below the minimum level is refused before anything is sent. The server can refuse
    // for the same reason with result 3323, and OnPacket then shows the same text.
    if (m_ucGrade == kMasterGrade && m_ucLevel < kMasterMinLevel) {
        GuildRequestInfo(TextData2::GetText(kGradeLevelText), {FormatArg(int{kMasterMinLevel})});
        Finish();
        return;
    }
    // The body is the zero-padded name field followed by one byte for the grade, kNameSize + 1
    // bytes in all.
    std::uint8_t body[kNameSize + 1] = {};
    std::memcpy(body, m_aucName.data(), kNameSize);
    body[kNameSize] = m_ucGrade;
    GuildRequestSend(kGuildRequestDepartment, kRequest, body, sizeof(body));
}

bool GuildMemberGradeSetupTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                                         std::int32_t iLength, const void* pvPayload) {
    const std::optional<std::uint16_t> result = GuildReplyResult(
        iDepartment, iCommand, iLength, pvPayload, kGuildRequestDepartment, kReply, kGradeReplyResultAt);
    if (!result) {
        return false;
    }
    // A result without a branch here, such as 3309 or the general success code, shows nothing but
    // still ends the task.
    if (*result == 3210) {
        GuildRequestInfo(TextData2::GetText(kGradeRefusedText));
    } else if (*result >= 3304 && *result <= 3308) {
        GuildRequestInfo(TextData::GetText(kGradeNoRightText));
    } else if (*result == 3310) {
        GuildRequestPost(this, TextData::GetText(kGradeSystemText));
    } else if (*result == 3311) {
        GuildRequestPost(this, TextData3::GetText(kGradeSystemText3));
    } else if (*result == 3323) {
        GuildRequestInfo(TextData2::GetText(kGradeLevelText), {FormatArg(int{kMasterMinLevel})});
    }
    Finish();
    return false;
}

// ---- member removal --------------------------------------------------------------------------

std::string GuildMemberVanishTask::Question() const {
    const std::string name = GetName();
    return FormatChecked(TextData::GetText(kVanishAskText), {FormatArg(std::string_view(name))});
}

// The full fixed field is sent whatever the length of the name.
void GuildMemberVanishTask::Confirm() {
    GuildRequestSend(kGuildRequestDepartment, kRequest, m_aucName.data(), kNameSize);
}

bool GuildMemberVanishTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                                     std::int32_t iLength, const void* pvPayload) {
    // The result follows the name field. Finding it therefore also proves that the payload holds
    // the whole name, which the success branch reads from its start.
    const std::optional<std::uint16_t> result =
        GuildReplyResult(iDepartment, iCommand, iLength, pvPayload, kGuildRequestDepartment, kReply, kNameSize);
    if (!result) {
        return false;
    }
    if (*result == kGuildRequestSuccess) {
        // The guild's history is cleared before the change is announced, so listeners do not meet
        // the old one. Without a guild task only the text is posted.
        if (GuildTask* guild = GuildTask::GetInstance()) {
            guild->ClearHistory();
            GuildTask::NotifyGuildChanged();
        }
        const std::string name = GuildFieldText(static_cast<const std::uint8_t*>(pvPayload), kNameSize);
        GuildRequestPost(this, FormatChecked(TextData::GetText(kVanishDoneText), {FormatArg(std::string_view(name))}));
    } else if (*result == 3321) {
        GuildRequestInfo(TextData2::GetText(kVanishMasterText));
    } else if (*result == 12695) {
        // The number in the text comes from the data table, so a change of the limit there needs
        // no change here.
        GuildRequestInfo(TextData3::GetText(kVanishTimeText),
                         {FormatArg(int{SingleDataTable::GetValue("Guild_CannotLeaveTime")})});
    } else {
        // Unlike in the grade task, an unlisted result is reported as a failure.
        GuildRequestInfo(TextData::GetText(kVanishFailedText));
    }
    Finish();
    return false;
}

// ---- academy master --------------------------------------------------------------------------

std::string GuildAcademyMasterAppointTask::Question() const {
    const std::string name = GetName();
    return FormatChecked(TextData::GetText(kAcademyAppointAskText), {FormatArg(std::string_view(name))});
}

void GuildAcademyMasterAppointTask::Confirm() {
    GuildRequestSend(kAcademyDepartment, kAcademyMasterRequest, m_aucName.data(), kNameSize);
}

// Both master tasks send 38/89 and hear 38/90: one reply ends each of them that waits (the
// reply is never taken, so the other one hears it too). Their texts are the game's system
// messages: without the game framework the reply is left alone and the task keeps waiting.
static bool AcademyMasterReply(ITask* pkTask, std::int32_t iDepartment, std::int32_t iCommand,
                               std::int32_t iLength, const void* pvPayload) {
    const std::optional<std::uint16_t> result =
        GuildReplyResult(iDepartment, iCommand, iLength, pvPayload, kAcademyDepartment, kAcademyMasterReply, 0);
    GameFrameWork* game = result ? GameFrameWork::Find() : nullptr;
    if (!game) {
        return false;
    }
    // The codes in the table are distinct, so at most one row matches. A code that is not listed
    // shows no text, but the task still ends below.
    for (const AcademyMasterResult& row : kAcademyMasterResults) {
        if (row.m_usResult == *result) {
            const char* text = row.m_bThird ? TextData3::GetText(row.m_uiText) : TextData::GetText(row.m_uiText);
            game->ShowSystemMessage(text ? text : "");
        }
    }
    pkTask->SetState(ITask::STATE_DONE);
    return false;
}

bool GuildAcademyMasterAppointTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                                             std::int32_t iLength, const void* pvPayload) {
    return AcademyMasterReply(this, iDepartment, iCommand, iLength, pvPayload);
}

std::string GuildAcademyMasterInitializeTask::Question() const {
    // The release question names no member, so the text needs no formatting.
    return TextData::GetText(kAcademyReleaseAskText);
}

// Command and body layout are the same as for the appointment; only the content of the name field
// can tell the two requests apart.
void GuildAcademyMasterInitializeTask::Confirm() {
    GuildRequestSend(kAcademyDepartment, kAcademyMasterRequest, m_aucName.data(), kNameSize);
}

bool GuildAcademyMasterInitializeTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                                                std::int32_t iLength, const void* pvPayload) {
    return AcademyMasterReply(this, iDepartment, iCommand, iLength, pvPayload);
}

// ---- leaving ---------------------------------------------------------------------------------

void GuildLeaveTask::OnStart() {
    // Nothing is asked here and the body is empty; any confirmation has to come before the task is
    // started.
    GuildRequestSend(kGuildRequestDepartment, kRequest, nullptr, 0);
}

bool GuildLeaveTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                              const void* pvPayload) {
    const std::optional<std::uint16_t> result =
        GuildReplyResult(iDepartment, iCommand, iLength, pvPayload, kGuildRequestDepartment, kReply, 0);
    if (!result) {
        return false;
    }
    if (*result == kGuildRequestSuccess) {
        // The name is read before LeaveGuild runs, because it comes from the record of the very
        // guild that is being left.
        const std::string name = OwnGuildName();
        GuildRequestPost(this, FormatChecked(TextData::GetText(kLeaveDoneText), {FormatArg(std::string_view(name))}));
        if (GuildTask* guild = GuildTask::GetInstance()) {
            guild->LeaveGuild();
            GuildTask::NotifyGuildChanged();
        }
    } else if (*result == 3302) {
        GuildRequestInfo(TextData2::GetText(kLeaveMasterText));
    } else if (*result == 12688) {
        GuildRequestInfo(TextData2::GetText(kLeaveTimeText),
                         {FormatArg(int{SingleDataTable::GetValue("Guild_CannotLeaveTime")})});
    } else {
        // Any other result counts as a failure. The task ends in every case, so another attempt
        // needs a new start.
        GuildRequestInfo(TextData::GetText(kLeaveFailedText));
    }
    SetState(STATE_DONE);
    return false;
}

// ---- notice ----------------------------------------------------------------------------------

void GuildNotifyTask::OnStart() {
    // The notice field of the guild record holds 512 bytes with the zero.
    const std::size_t length = std::min<std::size_t>(m_kText.size(), CGuild::kNoticeTextSize - 1);
    // Two bytes of length, the text and a closing zero make up the three extra bytes. The length
    // counts the zero: "hello" gives an 8-byte body whose prefix is 6. An empty text still gives 3
    // bytes with a prefix of 1.
    std::vector<std::uint8_t> body(length + 3, 0);
    PutU16(body.data(), static_cast<std::uint16_t>(length + 1));
    // The closing zero is not copied; it is the last byte of the zero-filled vector, which the
    // text does not reach.
    std::memcpy(body.data() + 2, m_kText.data(), length);
    GuildRequestSend(kGuildRequestDepartment, kRequest, body.data(), body.size());
}

bool GuildNotifyTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                               const void* pvPayload) {
    const std::optional<std::uint16_t> result =
        GuildReplyResult(iDepartment, iCommand, iLength, pvPayload, kGuildRequestDepartment, kReply, 0);
    if (!result) {
        return false;
    }
    // Success is silent here; only a failure brings up a box.
    if (*result != kGuildRequestSuccess) {
        GuildRequestInfo(TextData::GetText(kNoticeFailedText));
    }
    SetState(STATE_DONE);
    return false;
}

// ---- dismissing ------------------------------------------------------------------------------

void GuildDismissTask::SetGuildName(const std::uint8_t* pucName) {
    // Copies a fixed number of bytes and does not stop at a zero, so the source must be a full
    // name field, such as the one in the guild record. Null leaves the field empty.
    m_aucGuildName.fill(0);
    if (pucName) {
        std::memcpy(m_aucGuildName.data(), pucName, kGuildNameSize);
    }
}

// A password that is too long gives an all-zero field instead of a shortened one, which would be a
// different password.
std::array<std::uint8_t, GuildDismissTask::kPasswordSize> GuildDismissTask::CopyGuildPassword(const char* pcText) {
    std::array<std::uint8_t, kPasswordSize> field{};
    if (pcText) {
        // Counting one past the limit separates a password of exactly the greatest length, which
        // is copied, from a longer one.
        const std::size_t length = strnlen(pcText, kPasswordMaxLength + 1);
        if (length <= kPasswordMaxLength) {
            std::memcpy(field.data(), pcText, length);
        }
    }
    return field;
}

InputBox* GuildDismissTask::GetInputBox() const {
    return static_cast<InputBox*>(static_cast<RkWin*>(m_spBox));
}

// The box serves for all attempts, so the task keeps it in m_spBox after an answer. It is closed
// on cancelling and destroyed in OnFinish.
void GuildDismissTask::OnStart() {
    InputBox* box = InputBox::New();
    m_spBox = box;
    if (!box) {
        return;
    }
    box->SetText(TextData::GetText(kDismissAskText));
    box->SetCloseMode(0);
    box->SetParentTarget(this);
    // The factor 0.5 in both directions puts the box in the middle of the screen.
    box->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
        manager->Open(box);
    }
}

// The box must not outlive the task that is its parent target. Clearing the pointer makes a second
// call do nothing.
void GuildDismissTask::OnFinish() {
    if (m_spBox) {
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Destroy(m_spBox);
        }
        m_spBox = nullptr;
    }
}

// As in the confirmation tasks, only the task's own box is heard. Here m_spBox is kept after an
// answer, because a wrong password leads to another one from the same box.
void GuildDismissTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != InputBox::MSG_INPUT_ANSWER || !pvData || !m_spBox ||
        pkFrom != static_cast<IDirectMessenger*>(static_cast<RkWin*>(m_spBox))) {
        return;
    }
    const auto* answer = static_cast<const InputBoxAnswer*>(pvData);
    // Any result other than 0 is a refusal: the box closes and the task ends with nothing sent.
    if (answer->m_iResult != 0) {
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Close(m_spBox);
        }
        SetState(STATE_DONE);
        return;
    }
    // A password longer than the field holds would go out as an empty field: the box asks
    // again, as for a wrong password, and nothing is sent.
    if (answer->m_pcText && strnlen(answer->m_pcText, kPasswordMaxLength + 1) > kPasswordMaxLength) {
        AskPasswordAgain();
        return;
    }
    // The guild name field comes first and the password field directly behind it, both at full
    // size and padded with zeros. The task then waits with the box still there until the reply
    // decides.
    std::uint8_t body[kGuildNameSize + kPasswordSize] = {};
    std::memcpy(body, m_aucGuildName.data(), kGuildNameSize);
    const auto password = CopyGuildPassword(answer->m_pcText);
    std::memcpy(body + kGuildNameSize, password.data(), kPasswordSize);
    GuildRequestSend(kGuildRequestDepartment, kRequest, body, sizeof(body));
}

// Changes the text of the existing box and returns the focus to its field. It serves both a
// password that is too long and the server's refusal of a wrong one.
void GuildDismissTask::AskPasswordAgain() {
    if (InputBox* box = GetInputBox()) {
        box->SetText(TextData::GetText(kDismissWrongText));
        box->FocusEdit();
    }
}

bool GuildDismissTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                const void* pvPayload) {
    const std::optional<std::uint16_t> result =
        GuildReplyResult(iDepartment, iCommand, iLength, pvPayload, kGuildRequestDepartment, kReply, 0);
    if (!result) {
        return false;
    }
    const char* text = nullptr;
    switch (*result) {
    // Success needs no text here: the null pointer skips the box below and the task ends.
    case kGuildRequestSuccess:
        break;
    case 3328: case 3329: case 3330: case 3332: case 3334: case 3335:
        text = TextData::GetText(kDismissRefusedText);
        break;
    case kWrongPassword:
        // Returning before the state changes keeps both the task and its box alive for the next
        // attempt.
        AskPasswordAgain();
        return false;
    case 3333:
        text = TextData::GetText(kDismissMembersText);
        break;
    case 3337:
        text = TextData2::GetText(kDismissWarText);
        break;
    case 3338:
        text = TextData2::GetText(kDismissAcademyText);
        break;
    default:
        // Another answer: the task keeps waiting.
        return false;
    }
    if (text) {
        ShowMsgBox(kGuildRequestInfoStyle, text);
    }
    // Reached on success and on the refusals listed above, all of which are final; a new attempt
    // starts with a new question from the NPC menu.
    SetState(STATE_DONE);
    return false;
}

/*
 * Runs four academy requests as tasks: expelling, leaving, sending the notice and joining. A task
 * sends its request either after a confirmed question or input, or directly on start, and then
 * waits in OnPacket for its own reply command. The shared helpers check the reply, read its result
 * and turn the result into a system text through a table for that request. Any reply that
 * AcademyReply accepts ends the task, whether it reports success or refusal. Successful leaving
 * and joining also bring local data or the server's summary up to date.
 */
#include "windows/guild/GuildAcademyRequestTasks.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/InputBox.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildAcademySelectWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildTask.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr std::uint16_t kRequestDepartment = 38;
constexpr std::uint16_t kSummaryRequest = 7;
constexpr std::uint16_t kRequestListCommand = 11;
constexpr std::uint32_t kSystemText = 25;
constexpr std::int32_t kInfoStyle = 1;

// Expelling.
constexpr std::uint32_t kVanishAskText = 0xC1E4B8E3;
// Leaving.
constexpr std::uint32_t kLeaveAskText = 0x86D6CFB9;
constexpr std::uint32_t kLeftText = 0x629B6588;
constexpr std::uint32_t kLeaveTimeText = 0xFD4F187E; // TextData2
// Joining.
constexpr std::uint32_t kJoinInputText = 0x381C213C;
constexpr std::uint32_t kJoinedText = 0x2F9B6F74;
constexpr std::uint32_t kJoinTimeText = 0x4EFCD1AC; // TextData3

// A result's text: the table (1 TextData, 2 TextData2, 3 TextData3) and whether it takes
// the name of the reply.
struct AcademyReplyText {
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
    int m_iTable = 1;
    bool m_bNamed = false;
};
// Results are looked up only in the table of their own request, so the same number may stand in
// several places: 6016 has a text here, while the leave task handles it in code as kLeft.
constexpr AcademyReplyText kVanishTexts[] = {
    {6016, 0xCCEDD5FF, 1, true}, {6040, 0xC34FF660}, {6041, 0x76816B99}, {6042, 0x0F0C3E24},
    {6043, 0x84B2CBE5},          {6044, 0x889B9BBA}, {6045, 0xD4D93C40}, {6046, 0xD4D93C40},
    {6047, 0xCEF8D8D4},          {12729, 0xAED5B21E, 3},
};
constexpr AcademyReplyText kLeaveTexts[] = {
    {6036, 0x6BBB00C3}, {6050, 0x6BBB00C3}, {6048, 0x026A937C}, {6049, 0x8AE7DEB7}, {6051, 0xCEF8D8D4},
};
constexpr AcademyReplyText kNoticeTexts[] = {
    {6072, 0xC34FF660}, {6073, 0x76816B99}, {6074, 0x043C1E7A}, {6075, 0xD4D93C40}, {6076, 0xCEF8D8D4},
};
constexpr AcademyReplyText kJoinTexts[] = {
    {6025, 0x6E784590}, {6026, 0x6E784590}, {6027, 0x66C0CFEF, 1, true}, {6028, 0x516E736F, 1, true},
    {6030, 0x516E736F, 1, true}, {6029, 0x7574F8CB},
};

// Table numbers other than 2 and 3 fall back to TextData. An unknown text becomes an empty string,
// so callers can format it without a null check.
const char* ReplyTableText(int iTable, std::uint32_t uiId) {
    const char* text = iTable == 3 ? TextData3::GetText(uiId)
                       : iTable == 2 ? TextData2::GetText(uiId)
                                     : TextData::GetText(uiId);
    return text ? text : "";
}

// The 16-bit result at the offset of the wanted reply; none for another message or a
// reply too short.
std::optional<std::uint16_t> AcademyReply(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                          const void* pvPayload, std::int32_t iWant, std::size_t uiAt) {
    // The length is signed, so zero and negative values are turned away before the cast to size_t,
    // which would make a negative one huge.
    if (iDepartment != kRequestDepartment || iCommand != iWant || iLength <= 0 || !pvPayload) {
        return std::nullopt;
    }
    const MessageReader reader(static_cast<const std::uint8_t*>(pvPayload), static_cast<std::size_t>(iLength));
    std::uint16_t result = 0;
    // Reading the result also proves that the bytes before it exist. For joining, the offset 16
    // needs a body of at least 18 bytes, so the 16-byte name in front can be read without another
    // check.
    if (!reader.U16(uiAt, result)) {
        return std::nullopt;
    }
    return result;
}

// A system text up the task's messenger chain; a task made by a window without a target
// hands it to the game framework itself.
void AcademyPost(ITask* pkTask, const std::string& kText) {
    if (!pkTask->GetParentTarget()) {
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->ShowSystemMessage(kText.c_str());
            return;
        }
    }
    // The message carries a plain pointer into kText, which is often a temporary string. A
    // receiver must copy the text if it needs it after the call.
    void* data = const_cast<char*>(kText.c_str());
    pkTask->Dispatch(kSystemText, data, pkTask);
    pkTask->ForwardToParents(kSystemText, data, pkTask);
}

// The row's text as a system text (formatted with the name where it takes one); false
// when the result has no row.
template <std::size_t N>
bool PostReplyText(ITask* pkTask, const AcademyReplyText (&kRows)[N], std::uint16_t usResult,
                   const std::string& kName = std::string()) {
    for (const AcademyReplyText& row : kRows) {
        if (row.m_usResult == usResult) {
            const char* format = ReplyTableText(row.m_iTable, row.m_uiText);
            // Only rows marked as named go through the formatter; the others are posted exactly as
            // they stand in the table.
            AcademyPost(pkTask, row.m_bNamed ? FormatChecked(format, {FormatArg(kName)}) : std::string(format));
            return true;
        }
    }
    return false;
}

void AcademySend(std::uint16_t usCommand, const void* pvBody, std::size_t uiLength) {
    NetMgr::Instance().SendToWorld(kRequestDepartment, usCommand, pvBody, static_cast<std::uint32_t>(uiLength));
}

// The name of the main character's guild in the name cache; empty while unknown.
std::string MainCharGuildName() {
    // Without a main character, or with guild id 0, the cache is not asked and the name is empty.
    const std::uint32_t guild = g_pkMainChar ? g_pkMainChar->GetGuildId() : 0;
    return guild != 0 ? GuildTask::GetGuildName(guild).value_or(std::string()) : std::string();
}

// Reads the name from the client's own guild record rather than the name cache; the text after
// leaving uses this one, the question before it uses the cache.
std::string OwnGuildRecordName() {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    return guild ? GuildFieldText(guild->GetRecord() + CGuild::kNameOffset, CGuild::kNameSize) : std::string();
}

} // namespace

// ---- expelling -----------------------------------------------------------------------------

std::string GuildAcademyMemberVanishTask::Question() const {
    return FormatChecked(TextData::GetText(kVanishAskText), {FormatArg(GetName())});
}

void GuildAcademyMemberVanishTask::Confirm() {
    // Sends the whole fixed-width field, not just the used characters, since the request has no
    // length of its own.
    AcademySend(kRequest, m_aucName.data(), kNameSize);
}

bool GuildAcademyMemberVanishTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                            const void* pvPayload) {
    const std::optional<std::uint16_t> result =
        AcademyReply(iDepartment, iCommand, iLength, pvPayload, kReply, kNameSize);
    if (!result) {
        return false;
    }
    // The reply repeats the name in front of the result, so the text names the member the server
    // answered about. A result without a row shows nothing, and the task still finishes.
    PostReplyText(this, kVanishTexts, *result, GuildFieldText(static_cast<const std::uint8_t*>(pvPayload), kNameSize));
    Finish();
    return true;
}

// ---- leaving -------------------------------------------------------------------------------

std::string GuildAcademyLeaveTask::Question() const {
    return FormatChecked(TextData::GetText(kLeaveAskText), {FormatArg(MainCharGuildName())});
}

void GuildAcademyLeaveTask::Confirm() {
    AcademySend(kRequest, nullptr, 0);
}

bool GuildAcademyLeaveTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                     const void* pvPayload) {
    const std::optional<std::uint16_t> result = AcademyReply(iDepartment, iCommand, iLength, pvPayload, kReply, 0);
    if (!result) {
        return false;
    }
    // On success the client's own copies are emptied here: the academy first, then the member
    // count. Either object may be absent, so each is checked.
    if (*result == kLeft) {
        CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
        if (academy) {
            academy->LeaveAcademy();
        }
        if (CGuildAcademyMember* members = GuildAcademyMemberTask::GetClientGuildAcademyMember()) {
            members->ClearCount();
        }
        // The academy list is asked for again only while the selection window is on screen to show
        // it.
        if (GuildAcademySelectTask::IsSelectWinShown()) {
            AcademySend(kRequestListCommand, nullptr, 0);
        }
        ShowMsgBox(kInfoStyle, TextData::GetText(kLeftText), {FormatArg(OwnGuildRecordName())});
        if (academy) {
            academy->ClearHistory();
        }
        // Told last, after the academy, the member count and the history have been cleared, so
        // that the window is not notified while old data is still there.
        GuildAcademyTask::NotifyAcademyWin();
    } else if (*result == 6052) {
        // This refusal takes a number from the single data table, which the result tables cannot
        // express, so it is formatted on its own.
        AcademyPost(this, FormatChecked(ReplyTableText(2, kLeaveTimeText),
                                        {FormatArg(int{SingleDataTable::GetValue("Guild_CannotLeaveTime")})}));
    } else {
        PostReplyText(this, kLeaveTexts, *result);
    }
    Finish();
    return true;
}

// ---- the notice ----------------------------------------------------------------------------

void GuildAcademyNotifyTask::OnStart() {
    // The body starts as zeros, and the last byte is never written, which gives the text its
    // closing zero. The text "abc" makes 6 bytes: the length 4, three letters and the zero.
    std::vector<std::uint8_t> body(2 + m_kText.size() + 1, 0);
    PutU16(body.data(), static_cast<std::uint16_t>(m_kText.size() + 1));
    std::memcpy(body.data() + 2, m_kText.data(), m_kText.size());
    AcademySend(kRequest, body.data(), body.size());
}

bool GuildAcademyNotifyTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                      const void* pvPayload) {
    const std::optional<std::uint16_t> result = AcademyReply(iDepartment, iCommand, iLength, pvPayload, kReply, 0);
    if (!result) {
        return false;
    }
    PostReplyText(this, kNoticeTexts, *result);
    SetState(STATE_DONE);
    return true;
}

// ---- joining -------------------------------------------------------------------------------

void GuildAcademyJoinReqTask::OnStart() {
    const GuildAcademySelectWin* select = GuildAcademySelectTask::GetSelectWin();
    // The selection window has already sent the join request for its chosen row. The task then
    // opens no box and only waits for the reply in OnPacket.
    if (select && select->IsJoinRequested()) {
        return;
    }
    InputBox* box = InputBox::New();
    m_spBox = box;
    if (!box) {
        return;
    }
    box->SetText(TextData::GetText(kJoinInputText));
    // Makes this task the receiver of the box's answer, which comes in through OnMessage. It is
    // set before the box opens.
    box->SetParentTarget(this);
    box->AlignInParentOffset(RkWin::ms_uiScreenWidth, RkWin::ms_uiScreenHeight, 0.5f, 0.5f);
    if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
        manager->Open(box);
    }
}

// Takes the input box down when the task ends. Where the selection window sent the request there
// is no box and nothing happens.
void GuildAcademyJoinReqTask::OnFinish() {
    if (m_spBox) {
        if (RkWinMgr* manager = RkWinMgr::GetInstance()) {
            manager->Destroy(m_spBox);
        }
        m_spBox = nullptr;
    }
}

void GuildAcademyJoinReqTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // Only the answer of this task's own box counts. The box is cast to IDirectMessenger first, so
    // that both sides of the comparison point to the same base.
    if (uiId != InputBox::MSG_INPUT_ANSWER || !pvData || !m_spBox ||
        pkFrom != static_cast<IDirectMessenger*>(static_cast<RkWin*>(m_spBox))) {
        return;
    }
    const auto* answer = static_cast<const InputBoxAnswer*>(pvData);
    // Any result but 0 means the player backed out, so the task ends without sending a request.
    if (answer->m_iResult != 0) {
        SetState(STATE_DONE);
        return;
    }
    // Cleared first, so that no letters of an earlier, longer answer remain behind a shorter one.
    m_aucName.fill(0);
    if (answer->m_pcText) {
        // Copies at most 16 bytes and cuts a longer name there. A name of exactly 16 fills the
        // field, so it travels without a closing zero.
        std::memcpy(m_aucName.data(), answer->m_pcText, strnlen(answer->m_pcText, kNameSize));
    }
    AcademySend(kRequest, m_aucName.data(), kNameSize);
}

bool GuildAcademyJoinReqTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                                       const void* pvPayload) {
    const std::optional<std::uint16_t> result =
        AcademyReply(iDepartment, iCommand, iLength, pvPayload, kReply, kNameSize);
    if (!result) {
        return false;
    }
    // The flag is cleared on any result, success or refusal; otherwise the next join task would
    // wait in OnStart for a request nobody sent. The list is asked for again at the same time.
    if (GuildAcademySelectWin* select = GuildAcademySelectTask::GetSelectWin(); select && select->IsJoinRequested()) {
        select->ClearJoinRequested();
        AcademySend(kRequestListCommand, nullptr, 0);
    }
    const std::string name = GuildFieldText(static_cast<const std::uint8_t*>(pvPayload), kNameSize);
    if (*result == kJoined) {
        // The reply holds only the name and the result, so the academy's summary is requested
        // separately.
        AcademySend(kSummaryRequest, nullptr, 0);
        ShowMsgBox(kInfoStyle, TextData::GetText(kJoinedText), {FormatArg(name)});
    } else if (*result == 12728) {
        // Like the leave time refusal, this text needs a number from the single data table and so
        // stands outside kJoinTexts.
        AcademyPost(this, FormatChecked(ReplyTableText(3, kJoinTimeText),
                                        {FormatArg(int{SingleDataTable::GetValue("Academy_CannotJoinNotTime")})}));
    } else {
        PostReplyText(this, kJoinTexts, *result, name);
    }
    SetState(STATE_DONE);
    return true;
}

/*
 * Keeps the client's picture of the player's guild and turns server messages into model changes,
 * notices and window updates. GuildTask::OnPacket passes a message through fixed cases, the
 * tournament, the name cache, the result texts and a reader table before its switch;
 * GuildMemberTask::OnPacket does the like for members and invitations. Changes are announced
 * through the guild task's messenger with the task as sender, which is how its OnMessage tells its
 * own posts from window messages. Static accessors depend on the one instance, so New comes first;
 * OnStart then makes the windows and the member task.
 */
#include "windows/guild/GuildTask.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/ResourcePaths.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/Money.h"
#include "data/TextData.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameWindowSet.h"
#include "game/GuildIdMap.h"
#include "game/MHDiceGameTask.h"
#include "game/Party.h"
#include "ui/MsgBox.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildMenuLayout.h"
#include "windows/guild/GuildMenuWin.h"
#include "windows/guild/GuildEmblemWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildSelectWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/guild/GuildTournamentWins.h"
#include "windows/guild/GuildWin.h"
#include "world/WdSceneSearch.h"

#include <cstring>
#include <ctime>

// Holds the task between New and Release; the static accessors read through it and give null, zero
// or no value without it.
NiPointer<GuildTask> GuildTask::ms_spInstance;

namespace {

// Offsets of a guild list entry.
constexpr std::size_t kEntryNameAt = 4;
// An entry starts with the u32 guild number at 0 to 3, so the name fills 4 to 19 and the single
// bytes follow at 20, 21 and 22.
constexpr std::size_t kEntryNameSize = 16;
constexpr std::size_t kEntryPropensityAt = 20;
constexpr std::size_t kEntryFirstByteAt = 21;
constexpr std::size_t kEntrySecondByteAt = 22;
// A u16 on bytes 23 and 24, packed without padding, which is why it is read with GetU16 and the
// last byte sits at 25.
constexpr std::size_t kEntryValueAt = 23;
constexpr std::size_t kEntryLastByteAt = 25;

// The guild list message: result, flags, u16 count, entries.
constexpr std::size_t kListFlagsAt = 2;
// The result takes bytes 0 and 1 and the flags byte 2, so the count lies unaligned on 3 and 4 and
// the entries start at 5.
constexpr std::size_t kListCountAt = 3;
constexpr std::size_t kListEntriesAt = 5;
// 4/18: u32 in-guild flag, then the record.
constexpr std::size_t kGuildDataRecordAt = 4;
// 29/174: u32 guild, the new name.
constexpr std::size_t kRenamedNameAt = 4;
// 29/182: u32 guild, the propensity.
constexpr std::size_t kPropensityAt = 4;
// 29/266: i16 emblem, remove flag.
constexpr std::size_t kOwnEmblemRemoveAt = 2;
// 29/267: u32 guild, i16 emblem.
constexpr std::size_t kEmblemAt = 4;
constexpr std::uint16_t kWarListRequest = 38;
// The guild window of the game screen, or null.
GuildWin* FrameworkGuildWin();
constexpr std::uint32_t kWarStartedSound = 7;
constexpr std::uint32_t kWarEndedSound = 8;
// 29/50's second text: the war's remaining time.
constexpr std::uint32_t kWarTimeNoticeText = 0x0D52147A;
// Offset of a u32 in the body of 29/50, counted from the start of the war entry.
constexpr std::size_t kWarSecondsAt = 22;
// The units of the war-time text (TextData): hours, minutes, seconds.
constexpr std::uint32_t kHourText = 0x48B19EA3;
constexpr std::uint32_t kMinuteText = 0xA1B497E2;
constexpr std::uint32_t kSecondText = 0x535F8C99;
// The money units (TextData): gem, gold, silver, copper.
constexpr std::uint32_t kMoneyUnitTexts[4] = {0x475F9699, 0x47A395A3, 0x98B595EF, 0x88AF99F5};
constexpr std::uint32_t kMoneyNoticeText = 0xD0FFFDEE; // TextData2, 29/248
constexpr std::uint32_t kAnnounceText = 0xC8F15C18;    // TextData3, 29/265
constexpr std::uint32_t kAnnounceColorRow = 50;
// 29/47: the scheduled event's box and its time format (TextData2).
constexpr std::uint32_t kScheduledEventText = 0x03311999;
constexpr std::uint32_t kScheduledEventFormat = 0x53404A7A;
constexpr std::size_t kScheduledEventTimeMax = 31;
// 29/6: the founding answer.
constexpr std::uint16_t kFoundNameTaken = 3272;
constexpr std::uint32_t kFoundNameTakenText = 0xFA2A187F;
constexpr std::uint32_t kFoundedText = 0x243F1C56;
constexpr std::int32_t kFoundedGuideStep = 99;
// 29/196: the status line's result and texts (TextData2).
constexpr std::uint16_t kStatusLineResult = 7016;
constexpr std::uint32_t kStatusLineTimeFormat = 0x7AA78EA3;
constexpr std::size_t kStatusLineTimeMax = 63;

// The base readers that only change the model, by command.
using GuildReader = int (CGuild::*)(const std::uint8_t*, std::size_t);
// Ties a command to the CGuild function that reads its body. OnPacket stops at the first row that
// matches, so a command belongs in here once, and a command listed here does not reach the switch
// below the table.
struct GuildReaderRow {
    std::int32_t m_iCommand;
    GuildReader m_pfnRead;
    // What the framework hears after the reader (0 nothing).
    std::uint32_t m_uiPost;
    // A war change: the war list is asked for again at once while the war window is open.
    bool m_bWarChange;
};
constexpr GuildReaderRow kGuildReaders[] = {
    {8, &CGuild::OnReply8, 0, false},
    {17, &CGuild::OnReply17, 0, false},
    {19, &CGuild::OnReply19, 0, false},
    {21, &CGuild::OnReply21, 0, false},
    {39, &CGuild::SetWarList, GuildTask::kPostWarList, false},
    {43, &CGuild::SetValuesA, 0, false},
    {44, &CGuild::SetValuesB, 0, false},
    {45, &CGuild::SetNotice, GuildTask::kPostGuildChanged, false},
    {46, &CGuild::SetSecondPropensity, 0, false},
    {47, &CGuild::SetScheduledEvent, 0, false},
    {50, &CGuild::OnWarDeclared, GuildTask::kPostWarList, true},
    {51, &CGuild::OnWarStarted, GuildTask::kPostWarList, false},
    {52, &CGuild::OnWarEnded, GuildTask::kPostWarList, true},
    {53, &CGuild::OnOwnWarCancelled, GuildTask::kPostWarList, true},
};

// Member messages that change one field of the named member (the name at 0).
using MemberReader = int (CGuildMember::*)(const std::uint8_t*, std::size_t);
// The readers are CGuildMember functions called on the member task itself, which is the member
// list.
struct MemberReaderRow {
    std::int32_t m_iCommand;
    MemberReader m_pfnRead;
};
// 55 is left out on purpose: a member leaving may end the player's own membership, so
// GuildMemberTask::OnPacket handles it apart from the table.
constexpr MemberReaderRow kMemberReaders[] = {
    {27, &CGuildMember::SetRange},     {54, &CGuildMember::Add},
    {56, &CGuildMember::RemoveByName}, {57, &CGuildMember::SetGrade},
    {58, &CGuildMember::SetValueA},    {59, &CGuildMember::SetValueB},
    {60, &CGuildMember::SetText},      {61, &CGuildMember::SetLoggedIn},
    {62, &CGuildMember::SetLoggedOut}, {63, &CGuildMember::SetByteE},
    {64, &CGuildMember::SetByteD},     {65, &CGuildMember::SetValuesFGH},
    {66, &CGuildMember::SetByteC},
};
// Member messages taken without an effect.
constexpr std::int32_t kMemberIgnored[] = {15, 23, 29, 33};

} // namespace

// Name fields have a fixed size and need no closing zero, so the scan stops at the first zero or
// at uiSize. A 16-byte field with "Wolf" and twelve zeros gives 4 characters; one with 16 non-zero
// bytes gives all 16. The caller must make sure the field's bytes are there.
std::string GuildFieldText(const std::uint8_t* pucField, std::size_t uiSize) {
    std::size_t length = 0;
    while (length < uiSize && pucField[length] != 0) {
        ++length;
    }
    return std::string(reinterpret_cast<const char*>(pucField), length);
}

// ---- CClientGuild ---------------------------------------------------------------------------

bool CClientGuild::IsWarGuild(std::uint32_t uiGuild) const {
    for (const GuildWarEntry& war : GetWarList()) {
        if (war.GetOtherGuild() == uiGuild) {
            return true;
        }
    }
    return false;
}

// Both conditions must hold in the same entry: a running war with another guild does not count.
bool CClientGuild::IsWarActiveWith(std::uint32_t uiGuild) const {
    for (const GuildWarEntry& war : GetWarList()) {
        if (war.GetOtherGuild() == uiGuild && war.GetState() == kWarRunning) {
            return true;
        }
    }
    return false;
}

bool CClientGuild::HasActiveWar() const {
    for (const GuildWarEntry& war : GetWarList()) {
        if (war.GetState() == kWarRunning) {
            return true;
        }
    }
    return false;
}

// Asks the guild record, not the war list, so it answers for the one war that the record carries.
// Guild 0 is refused first, since an empty opponent field would otherwise match it.
bool CClientGuild::IsCurrentWarOpponent(std::uint32_t uiGuild) const {
    return IsGuildActive() && uiGuild != 0 && GetRecord()[kOwnWarStateOffset] == kWarRunning &&
           GetU32(GetRecord() + kOwnWarGuildOffset) == uiGuild;
}

// Finds the player by the main character's name. Null has three causes: no guild, no member task
// yet, or a name missing from the list; the grade checks below treat them alike.
const std::uint8_t* CClientGuild::FindOwnMember() const {
    const CGuildMember* members = GuildMemberTask::GetMemberList();
    return IsGuildActive() && members ? members->FindMember(Party::MainCharName()) : nullptr;
}

// Grade 0 is the master and grades are unsigned, so "below 1" fits that grade alone.
bool CClientGuild::IsMaster() const {
    return OwnGradeBelow(1);
}

// A smaller number is a higher rank: OwnGradeBelow(3) holds for grades 0, 1 and 2 and fails for 3.
// While the own record cannot be found the answer is false, so a right is not granted before the
// list has come.
bool CClientGuild::OwnGradeBelow(std::uint8_t ucGrade) const {
    const std::uint8_t* own = FindOwnMember();
    return own && CGuildMember::GetGrade(own) < ucGrade;
}

// The request has no body and is skipped without a guild. OnHistory takes the records from the
// server's reply.
void CClientGuild::RequestHistory() const {
    if (IsGuildActive()) {
        NetMgr::Instance().SendToWorld(GuildTask::kDepartment, kHistoryRequest, nullptr, 0);
    }
}

// Searches the entries that OnGuildList stored, by the u32 at their start. The result points into
// that stored list, so do not keep it across the next list message, which may clear it.
const std::uint8_t* CClientGuild::FindListEntry(std::uint32_t uiGuild) const {
    for (const auto& entry : GetWarRecords()) {
        if (GetU32(entry.data()) == uiGuild) {
            return entry.data();
        }
    }
    return nullptr;
}

// ---- GuildNameCache -------------------------------------------------------------------------

GuildNameCache::Entry& GuildNameCache::Ask(std::uint32_t uiGuild) {
    // Indexing creates the entry before the request goes out. The waiting entry is what stops
    // later lookups from sending the same request again.
    Entry& entry = m_kEntries[uiGuild];
    std::uint8_t body[4];
    PutU32(body, uiGuild);
    NetMgr::Instance().SendToWorld(kDepartment, kRequestCommand, body, sizeof(body));
    return entry;
}

// An entry is absent, waiting or known. An absent one is asked for, a waiting one gives no value
// without a new request, and a known one gives a copy of its name. A caller can therefore repeat
// the call while it waits.
std::optional<std::string> GuildNameCache::GetName(std::uint32_t uiGuild) {
    const auto it = m_kEntries.find(uiGuild);
    if (it == m_kEntries.end()) {
        Ask(uiGuild);
        return std::nullopt;
    }
    if (!it->second.m_bKnown) {
        return std::nullopt;
    }
    return it->second.m_kName;
}

void GuildNameCache::SetName(std::uint32_t uiGuild, const char* pcName, std::size_t uiSize) {
    // A new entry is known at once; one still waiting for the server's answer keeps
    // waiting (the answer, not the name learned here, makes it known).
    const auto [it, added] = m_kEntries.try_emplace(uiGuild);
    Entry& entry = it->second;
    // The size is capped at kNameSize, and a null name is stored as empty text.
    entry.m_kName = pcName ? GuildFieldText(reinterpret_cast<const std::uint8_t*>(pcName),
                                       uiSize < kNameSize ? uiSize : kNameSize)
                           : std::string();
    if (added) {
        entry.m_bKnown = true;
    }
    // The revision grows with each stored change, also when the new name equals the old one.
    // Whoever keeps a name can compare GetNameCacheRevision to learn that it may be stale.
    ++m_uiRevision;
}

// Null means "not known yet", not "no emblem": a removed emblem is a known entry that holds
// kNoEmblem. The pointer leads into the cache entry, so a later SetEmblem shows through it.
const std::int16_t* GuildNameCache::GetEmblem(std::uint32_t uiGuild) {
    const auto it = m_kEntries.find(uiGuild);
    if (it == m_kEntries.end()) {
        Ask(uiGuild);
        return nullptr;
    }
    return it->second.m_bKnown ? &it->second.m_sEmblem : nullptr;
}

// For a guild without an entry the value is dropped and the server asked, whose answer brings name
// and emblem together. A waiting entry stores the value, but GetEmblem hides it until the answer,
// which then overwrites it.
void GuildNameCache::SetEmblem(std::uint32_t uiGuild, std::int16_t sEmblem) {
    const auto it = m_kEntries.find(uiGuild);
    if (it == m_kEntries.end()) {
        Ask(uiGuild);
        return;
    }
    it->second.m_sEmblem = sEmblem;
    ++m_uiRevision;
}

// An answer is a u32 guild number, the name from byte 4 and an i16 emblem at byte 20. Returns true
// for its own command even if the body is too short or unwanted, so no later handler sees it.
bool GuildNameCache::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                              const std::uint8_t* pucBody, std::size_t uiLength) {
    if (iDepartment != kDepartment || iCommand != kAnswerCommand) {
        return false;
    }
    if (!pucBody || uiLength < kAnswerSize) {
        return true;
    }
    const auto it = m_kEntries.find(GetU32(pucBody));
    // Only a waiting entry is filled. An answer nobody asked for adds nothing, and a known entry
    // keeps its name, for example one taken from a rename.
    if (it == m_kEntries.end() || it->second.m_bKnown) {
        return true;
    }
    it->second.m_kName = GuildFieldText(pucBody + 4, kNameSize);
    it->second.m_bKnown = true;
    // The bits are read unsigned and reinterpreted, so 0xFFFF becomes -1.
    it->second.m_sEmblem = static_cast<std::int16_t>(GetU16(pucBody + 20));
    ++m_uiRevision;
    return true;
}

// ---- GuildMemberTask --------------------------------------------------------------------

namespace {

// Member and invitation outcomes by result code (TextData unless the table says 2).
struct ResultText {
    std::uint16_t m_usResult;
    int m_iTable;
    std::uint32_t m_uiText;
    // 0 a system text, 1 an information box, 2 the same formatted with the name too.
    int m_iForm;
};
// Tables 2 and 3 lead to TextData2 and TextData3; any other number falls to TextData.
const char* TableText(int iTable, std::uint32_t uiText) {
    return iTable == 2 ? TextData2::GetText(uiText) : iTable == 3 ? TextData3::GetText(uiText) : TextData::GetText(uiText);
}
// 29/13: the invitation's outcome; the name at 0 fills the first form.
constexpr ResultText kInviteOutcomes[] = {
    {3288, 1, 0x31824D8E, 2}, {3289, 1, 0x31824D8E, 2}, {3290, 1, 0x31824D8E, 2},
    {3291, 1, 0x31824D8E, 2}, {3292, 1, 0x31824D8E, 2}, {3293, 2, 0x0821F67A, 1},
    {3294, 2, 0xB6D4B72D, 0}, {7121, 2, 0x718555DF, 1},  {7123, 2, 0x08597E70, 0},
};
// 38/42: the academy invitation's outcome (each a system text; the name formats the
// first of 6089's two).
constexpr ResultText kAcademyInviteOutcomes[] = {
    {6080, 1, 0xB1DBBE52, 0}, {6081, 1, 0x7DDDB5F7, 0}, {6082, 1, 0x7DDDB5F7, 0}, {6083, 1, 0xBBAFBBE5, 0},
    {6084, 1, 0x80D5CBDB, 0}, {6085, 1, 0xC4C9EA1F, 0}, {6086, 1, 0x23542449, 0}, {6087, 1, 0x7DDDB5F7, 0},
    {6088, 1, 0x96E2E7DD, 0}, {6089, 1, 0xBDBBBE16, 2}, {6090, 2, 0x55F0B0D4, 0}, {6091, 2, 0x4CAC797D, 0},
    {6092, 2, 0xF68B4770, 0},
};
// 38/45: the academy join's outcome, each a system text (form 2 with the name).
constexpr ResultText kAcademyJoinOutcomes[] = {
    {6096, 1, 0xBDBBBE16, 2}, {6097, 1, 0x66C0CFEF, 2}, {6098, 1, 0xC4C9EA1F, 0}, {6099, 1, 0x66C0CFEF, 0},
    {6100, 1, 0xC4C9EA1F, 0}, {6101, 2, 0x718555DF, 0}, {6102, 2, 0x08597E70, 0}, {6103, 2, 0x0821F67A, 0},
};
constexpr std::uint32_t kAcademyJoinedGuildText = 0x55F0B0D4; // TextData2, after 6089's
constexpr std::uint32_t kMemberRefusedText = 0xBBAFBBE5;      // 29/10 result 3287
constexpr std::uint16_t kMemberRefusedResult = 3287;
constexpr std::uint32_t kOwnLeftText = 0x89E6C3E3; // the own name left the member list

// Returns null for a result the table does not list, and the callers then show nothing.
const ResultText* FindResultText(const ResultText* pkBegin, const ResultText* pkEnd, std::uint16_t usResult) {
    for (const ResultText* it = pkBegin; it != pkEnd; ++it) {
        if (it->m_usResult == usResult) {
            return it;
        }
    }
    return nullptr;
}

// A message from the guild task's messenger to the framework (nothing without the task).
void PostFromGuild(std::uint32_t uiMessage, const std::string* pkText = nullptr) {
    if (GuildTask* guild = GuildTask::GetInstance()) {
        // The guild task is passed as the sender, so its own OnMessage drops the message instead
        // of handling it. Callers pass local strings, so a receiver that wants to keep the text
        // must copy it.
        guild->Dispatch(uiMessage, pkText ? const_cast<char*>(pkText->c_str()) : nullptr, guild);
    }
}

// The text of a row: formatted with the name for form 2.
std::string ResultRowText(const ResultText& kRow, const std::string& kName) {
    // Forms 0 and 1 take the text as it stands, so a percent sign in it is not read as a format
    // there. A missing text becomes an empty string.
    const char* format = TableText(kRow.m_iTable, kRow.m_uiText);
    return kRow.m_iForm == 2 ? FormatChecked(format, {FormatArg(std::string_view(kName))})
                             : std::string(format ? format : "");
}

// Invitations are declined for the player when the option byte is set or while the dice game runs.
// If the option byte cannot be reached, it counts as not set.
bool InviteRefusedByOption() {
    const std::uint8_t* flag = GetGameOptions().FlagAt(GuildMemberTask::kRefuseInviteOptionByte);
    if (flag && *flag != 0) {
        return true;
    }
    const MHDiceGameTask* dice = MHDiceGameTask::Find();
    return dice && dice->IsInGame();
}

} // namespace

GuildMemberTask::~GuildMemberTask() = default;

// The first record with grade 0 wins; an empty list or one without a master gives null.
const std::uint8_t* GuildMemberTask::FindMaster() const {
    for (std::uint16_t i = 0; i < GetCount(); ++i) {
        if (GetGrade(GetRecord(i)) == 0) {
            return GetRecord(i);
        }
    }
    return nullptr;
}

// Bit 0 of the state marks a member as online and is added as 0 or 1; the other bits are masked
// off. States 1, 0 and 3 therefore count as 2.
std::uint16_t GuildMemberTask::CountOnline() const {
    std::uint16_t online = 0;
    for (std::uint16_t i = 0; i < GetCount(); ++i) {
        online = static_cast<std::uint16_t>(online + (CGuildMember::GetState(GetRecord(i)) & 1));
    }
    return online;
}

// Builds both answers from the names OnInvitation stored, so those must be set first. The guild
// answer is the guild name followed by the answer byte; the academy answer has the inviter's name
// in between and the answer in its last byte. The buffer has the academy's size, the longer of the
// two. An answer of 1 accepts and 0 declines.
void GuildMemberTask::SendInviteAnswer(bool bAcademy, std::uint8_t ucAnswer) const {
    std::uint8_t body[kAcademyInviteAnswerSize] = {};
    std::memcpy(body, m_aucInviteGuildName.data(), m_aucInviteGuildName.size());
    if (!bAcademy) {
        body[m_aucInviteGuildName.size()] = ucAnswer;
        NetMgr::Instance().SendToWorld(GuildTask::kDepartment, kGuildInviteAnswer, body, kGuildInviteAnswerSize);
        return;
    }
    std::memcpy(body + m_aucInviteGuildName.size(), m_aucInviterName.data(), m_aucInviterName.size());
    body[kAcademyInviteAnswerSize - 1] = ucAnswer;
    NetMgr::Instance().SendToWorld(kAcademyDepartment, kAcademyInviteAnswer, body, kAcademyInviteAnswerSize);
}

// Both names must be present before anything is stored, so a message that is too short leaves the
// previous invitation as it was.
void GuildMemberTask::OnInvitation(bool bAcademy, const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    const std::uint8_t* guild = reader.At(0, m_aucInviteGuildName.size());
    const std::uint8_t* inviter = reader.At(m_aucInviteGuildName.size(), m_aucInviterName.size());
    if (!guild || !inviter) {
        return;
    }
    // Stored ahead of the option check because SendInviteAnswer reads the guild name from this
    // field, also for a refusal.
    std::memcpy(m_aucInviteGuildName.data(), guild, m_aucInviteGuildName.size());
    if (InviteRefusedByOption()) {
        // The refusal names no inviter.
        m_aucInviterName.fill(0);
        // Answered at once with 0; no box opens and the player is not asked.
        SendInviteAnswer(bAcademy, 0);
        return;
    }
    std::memcpy(m_aucInviterName.data(), inviter, m_aucInviterName.size());
    MsgBox* box = ShowMsgBox(2, TextData::GetText(kInviteText),
                             {FormatArg(GuildFieldText(inviter, m_aucInviterName.size())),
                              FormatArg(GuildFieldText(guild, m_aucInviteGuildName.size()))});
    // As parent target of the box, this task hears the button in OnMessage.
    if (box) {
        box->SetParentTarget(this);
    }
    // A second invitation replaces the first: the first box's answer is no longer heard.
    (bAcademy ? m_spAcademyInviteBox : m_spGuildInviteBox) = box;
}

// Serves both invitation boxes and finds out from the sender which one was answered. A sender that
// is neither, such as a box already replaced by a newer invitation, changes nothing.
void GuildMemberTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    if (uiId != GuildTask::kMsgBoxAnswer || !pvData || !pkFrom) {
        return;
    }
    const std::int32_t answer = *static_cast<const std::int32_t*>(pvData);
    for (const bool academy : {false, true}) {
        RkWinPtr& box = academy ? m_spAcademyInviteBox : m_spGuildInviteBox;
        // The held window is turned into its IDirectMessenger base before the comparison, because
        // a base pointer can have another address than the window pointer.
        if (!box || pkFrom != static_cast<IDirectMessenger*>(static_cast<RkWin*>(box))) {
            continue;
        }
        // The box numbers its buttons and the server wants a flag, so the value is turned round:
        // button 0 is sent as 1 and button 1 as 0. Another value sends nothing.
        if (answer == 0 || answer == 1) {
            SendInviteAnswer(academy, answer == 0 ? 1 : 0);
        }
        // Letting go of the box means that a second message from it matches no entry and sends no
        // second answer.
        box = nullptr;
    }
}

void GuildMemberTask::OnAcademyMemberJoined(const std::uint8_t* pucBody, std::size_t uiLength) {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    if (guild && guild->IsGuildActive()) {
        AddFromMessage(pucBody, uiLength);
    }
    // The academy's own member list is not kept by the client yet: no academy member is
    // removed, so the handling ends here, as for a member missing from that list.
}

// True means the command is taken, even if its body is too short to use; unknown commands give
// false. The two outcome messages differ in layout: 42 has a 20-byte name with the result at 20,
// 45 a 16-byte name with the result at 16.
bool GuildMemberTask::OnAcademyPacket(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    switch (iCommand) {
    case 42: {
        if (!reader.U16(20, result)) {
            return true;
        }
        if (const ResultText* row = FindResultText(std::begin(kAcademyInviteOutcomes), std::end(kAcademyInviteOutcomes), result)) {
            // The result at 20 was read, so the 20 name bytes before it are known to be there.
            const std::string text = ResultRowText(*row, GuildFieldText(pucBody, 20));
            PostFromGuild(GuildTask::kPostText, &text);
            // Form 2 occurs once in this table, for 6089, and that outcome is told in two lines:
            // the text with the name, then a fixed one.
            if (row->m_iForm == 2) {
                const std::string joined = TextData2::GetText(kAcademyJoinedGuildText);
                PostFromGuild(GuildTask::kPostText, &joined);
            }
        }
        return true;
    }
    case 43:
        OnInvitation(true, pucBody, uiLength);
        return true;
    case 45: {
        if (!reader.U16(16, result)) {
            return true;
        }
        if (const ResultText* row = FindResultText(std::begin(kAcademyJoinOutcomes), std::end(kAcademyJoinOutcomes), result)) {
            const std::string text = ResultRowText(*row, GuildFieldText(pucBody, 16));
            PostFromGuild(GuildTask::kPostText, &text);
        }
        return true;
    }
    case 46:
        OnAcademyMemberJoined(pucBody, uiLength);
        return true;
    default:
        return false;
    }
}

// Commands are tried in order: the academy's department, the ignored list, the switch, leaving,
// and last the reader table. False leaves the message to other handlers.
bool GuildMemberTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                               std::int32_t iLength, const void* pvPayload) {
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    // A null payload or a length of zero or less becomes length 0, so that the readers below
    // refuse the body rather than touch it.
    const std::size_t length = iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0;
    if (iDepartment == kAcademyDepartment) {
        return OnAcademyPacket(iCommand, body, length);
    }
    if (iDepartment != GuildTask::kDepartment) {
        return false;
    }
    // 15, 23 and 29 are the replies that the vanish, grade and leave request tasks wait for and
    // show. Here they are just marked as taken.
    for (const std::int32_t ignored : kMemberIgnored) {
        if (iCommand == ignored) {
            return true;
        }
    }
    const MessageReader reader(body, length);
    std::uint16_t result = 0;
    switch (iCommand) {
    case 10:
        // Other results of this command are taken in silence.
        if (reader.U16(20, result) && result == kMemberRefusedResult) {
            const std::string text = TextData::GetText(kMemberRefusedText);
            PostFromGuild(GuildTask::kPostText, &text);
        }
        return true;
    case 11:
        OnInvitation(false, body, length);
        return true;
    case 13:
        if (reader.U16(16, result)) {
            if (const ResultText* row = FindResultText(std::begin(kInviteOutcomes), std::end(kInviteOutcomes), result)) {
                const std::string text = ResultRowText(*row, GuildFieldText(body, 16));
                // Form 0 goes out as a system text; forms 1 and 2 open an information box.
                if (row->m_iForm == 0) {
                    PostFromGuild(GuildTask::kPostText, &text);
                } else {
                    // The finished text is passed as an argument and not as the format, so a
                    // percent sign in a name is not read as a placeholder.
                    ShowMsgBox(1, "%s", {FormatArg(text)});
                }
            }
        }
        return true;
    default:
        break;
    }
    // 29/55: a member left; the own name leaving ends the membership.
    if (iCommand == 55) {
        // If nothing was removed, the list is unchanged and no window needs to hear of it.
        if (!Remove(body, length)) {
            return true;
        }
        // The whole fixed-size field is compared, including the zeros behind the name.
        if (std::memcmp(body, Party::MainCharName().data(), CharName().size()) == 0) {
            ClearCount();
            if (GuildTask* guild = GuildTask::GetInstance()) {
                guild->Leave(nullptr, 0);
                // The guild's name is read from the record after Leave, so this text depends on
                // Leave keeping the name bytes in place.
                const std::string text =
                    FormatChecked(TextData::GetText(kOwnLeftText),
                                  {FormatArg(GuildFieldText(guild->GetRecord() + CGuild::kNameOffset, CGuild::kNameSize))});
                PostFromGuild(GuildTask::kPostText, &text);
            }
        }
        // Posted for another member's departure as well as for the player's own, and after the
        // list has changed, so that listeners read the new state.
        PostFromGuild(GuildTask::kPostGuildChanged);
        PostFromGuild(GuildTask::kPostAcademyChanged);
        return true;
    }
    // The reader runs before the post, for the same reason.
    for (const MemberReaderRow& row : kMemberReaders) {
        if (row.m_iCommand == iCommand) {
            (this->*row.m_pfnRead)(body, length);
            PostFromGuild(GuildTask::kPostGuildChanged);
            return true;
        }
    }
    return false;
}

// ---- GuildTask --------------------------------------------------------------------------

GuildTask::GuildTask() = default;

GuildTask::~GuildTask() = default;

// A second call makes no second task: it returns the existing one, which then reports to the new
// parent target.
GuildTask* GuildTask::New(IDirectMessenger* pkParentTarget) {
    if (!ms_spInstance) {
        ms_spInstance = new GuildTask();
    }
    ms_spInstance->SetParentTarget(pkParentTarget);
    return ms_spInstance;
}

// Built on the first call and shared from then on. The hooks do not belong to the instance, so
// they can be set before New and outlast Release.
GuildTask::Hooks& GuildTask::GetHooks() {
    static Hooks hooks;
    return hooks;
}

// Windows created with this task as owner send their messages to OnMessage; the tournament's dice,
// skill, status and flag windows are given no owner.
void GuildTask::MakeWindows() {
    m_spNpcMenuWin = MakeTaskWindow(GameWinClass::GuildNpcMenuWin, this);
    m_spTournamentBaseWin = MakeTaskWindow(GameWinClass::GuildTournamentBaseWin, this);
    m_spTournamentScheduleWin = MakeTaskWindow(GameWinClass::GuildTournamentScheduleWin, this);
    m_spTournamentStorageWin = MakeTaskWindow(GameWinClass::GuildTournamentStorageWin, this);
    m_spTournamentDiceWin = MakeTaskWindow(GameWinClass::GTTDiceWin, nullptr);
    m_spTournamentSkillWin = MakeTaskWindow(GameWinClass::GTTSkillWin, nullptr);
    m_spTournamentMiniSkillWin = MakeTaskWindow(GameWinClass::GTTMiniSkillWin, nullptr);
    m_spTournamentStatusWin = MakeTaskWindow(GameWinClass::GTStatusWin, nullptr);
    m_spTournamentStatusMiniWin = MakeTaskWindow(GameWinClass::GTStatusMiniWin, nullptr);
    // One window class serves all the flags; the index passed along tells them apart.
    // GetFirstFlagWin reads slot 0 and GetSecondFlagWin slot 1.
    for (std::size_t i = 0; i < m_aspFlagWins.size(); ++i) {
        m_aspFlagWins[i] = MakeTaskWindow(GameWinClass::GTIFlagWin, nullptr, static_cast<std::int32_t>(i));
    }
    m_spGuildMenuWin = MakeTaskWindow(GameWinClass::GuildMenuWin, this);
    m_spGuildSelectWin = MakeTaskWindow(GameWinClass::GuildSelectWin, this);
}

namespace {

// The cast is not checked at run time: W must be the class that MakeWindows put into this pointer.
// An empty pointer gives null.
template <class W> W* HeldWin(const RkWinPtr& spWin) {
    return static_cast<W*>(static_cast<RkWin*>(spWin));
}

} // namespace

GuildNpcMenuWin* GuildTask::GetNpcMenuWin() const {
    return HeldWin<GuildNpcMenuWin>(m_spNpcMenuWin);
}

GuildMenuWin* GuildTask::GetGuildMenuWin() const {
    return HeldWin<GuildMenuWin>(m_spGuildMenuWin);
}

GuildMasterMenuWin* GuildTask::GetGuildMenuChildWin() const {
    const GuildMenuWin* menu = GetGuildMenuWin();
    return menu ? menu->GetMasterMenuWin() : nullptr;
}

GuildSelectWin* GuildTask::GetGuildSelectWin() const {
    return HeldWin<GuildSelectWin>(m_spGuildSelectWin);
}

GuildTournamentBaseWin* GuildTask::GetTournamentBaseWin() {
    return ms_spInstance ? HeldWin<GuildTournamentBaseWin>(ms_spInstance->m_spTournamentBaseWin) : nullptr;
}

GuildTournamentScheduleWin* GuildTask::GetTournamentScheduleWin() const {
    return HeldWin<GuildTournamentScheduleWin>(m_spTournamentScheduleWin);
}

GTTDiceWin* GuildTask::GetTournamentDiceWin() const {
    return HeldWin<GTTDiceWin>(m_spTournamentDiceWin);
}

GTTSkillWin* GuildTask::GetTournamentSkillWin() const {
    return HeldWin<GTTSkillWin>(m_spTournamentSkillWin);
}

GTTMiniSkillWin* GuildTask::GetTournamentMiniSkillWin() const {
    return HeldWin<GTTMiniSkillWin>(m_spTournamentMiniSkillWin);
}

GTStatusWin* GuildTask::GetTournamentStatusWin() const {
    return HeldWin<GTStatusWin>(m_spTournamentStatusWin);
}

GTStatusMiniWin* GuildTask::GetTournamentStatusMiniWin() const {
    return HeldWin<GTStatusMiniWin>(m_spTournamentStatusMiniWin);
}

GuildTournamentStorageWin* GuildTask::GetTournamentStorageWin() const {
    return HeldWin<GuildTournamentStorageWin>(m_spTournamentStorageWin);
}

GTIFlagWin* GuildTask::GetFirstFlagWin() {
    return ms_spInstance ? HeldWin<GTIFlagWin>(ms_spInstance->m_aspFlagWins[0]) : nullptr;
}

GTIFlagWin* GuildTask::GetSecondFlagWin() {
    return ms_spInstance ? HeldWin<GTIFlagWin>(ms_spInstance->m_aspFlagWins[1]) : nullptr;
}

// The enum value is the array index, so the order of Banner must match the order of kBannerFiles,
// from which OnStart fills the array.
NiNode* GuildTask::GetBanner(Banner eBanner) const {
    return m_aspBanners[static_cast<std::size_t>(eBanner)];
}

// fNow must come from the same clock as the time given to Update. After a war change the stored
// time is 0, so the age then equals fNow itself.
float GuildTask::GetWarListAge(float fNow) {
    return ms_spInstance ? fNow - ms_spInstance->m_fWarListTime : 0.0f;
}

// The object can outlive this call, since the task tree still holds it. Clearing the static
// pointer makes the accessors answer as if it were already gone, and lets New create a fresh task.
void GuildTask::Release() {
    if (ms_spInstance) {
        // The tree lets go of a finished task (and its member task) on its next tick.
        ITask::FinishTree(ms_spInstance);
        // From here on, whatever the finishing task still posts no longer reaches the old parent.
        ms_spInstance->SetParentTarget(nullptr);
    }
    ms_spInstance = nullptr;
}

void GuildTask::OnStart() {
    MakeWindows();
    // Has to come before the effect folder is read, as the banner paths are built from it.
    InitResourcePaths();
    const std::string folder(GetEffectResourcePath());
    for (std::size_t i = 0; i < m_aspBanners.size(); ++i) {
        m_aspBanners[i] = LoadNifAsNode((folder + kBannerFiles[i]).c_str(), nullptr);
    }
    m_bFoundPending = false;
    // There is one member task at a time. Its pointer is not kept here: it is created under this
    // task and lives in the task tree.
    if (!GuildMemberTask::FindInstance()) {
        new GuildMemberTask(this);
    }
}

// Handles three things: answers of message boxes, requests of the guild windows to open something,
// and texts or requests to pass on. Unknown messages are dropped.
void GuildTask::OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) {
    // What the task posts itself reaches it too: only the windows' messages are handled
    // here (re-posting its own would loop).
    if (pkFrom == this) {
        return;
    }
    switch (uiId) {
    case kMsgBoxAnswer: {
        if (!pvData) {
            return;
        }
        const std::int32_t answer = *static_cast<const std::int32_t*>(pvData);
        // The two await flags tell which question the answer belongs to. Button 0 is sent as 1 and
        // button 1 as 0, and clearing the flag keeps a later answer from being sent as well.
        if (m_bAwaitServerQuestion && (answer == 0 || answer == 1)) {
            const std::uint8_t body = answer == 0 ? 1 : 0;
            NetMgr::Instance().SendToZone(kDepartment, kServerQuestionAnswer, &body, 1);
            m_bAwaitServerQuestion = false;
        }
        // Here just button 0 sends something; the request itself is the consent, so it has no
        // body.
        if (m_bAwaitFinishAnswer && answer == 0) {
            NetMgr::Instance().SendToZone(4, 185, nullptr, 0);
            m_bAwaitFinishAnswer = false;
        }
        return;
    }
    case kMsgOpenGuildMenu:
        OpenGameWin(m_spGuildMenuWin);
        return;
    case kMsgOpenMasterMenu:
        if (GuildMenuWin* menu = GetGuildMenuWin()) {
            menu->OpenMasterMenu();
        }
        return;
    case kMsgSendRequest: {
        const auto* request = static_cast<const GuildRequest*>(pvData);
        // Only the founding request is accepted this way. The pending flag blocks a second one,
        // for example from a double click, until OnFounded clears it on the server's answer.
        if (request && request->m_usDepartment == kDepartment && request->m_usCommand == kFoundRequest &&
            !m_bFoundPending) {
            NetMgr::Instance().SendToWorld(kDepartment, kFoundRequest, request->m_pvBody, request->m_uiLength);
            m_bFoundPending = true;
        }
        return;
    }
    case kMsgOpenWarWin:
        Post(kPostOpenWarWin);
        return;
    case kMsgOpenSelectWin:
        OpenGameWin(m_spGuildSelectWin);
        return;
    case kPostText:
        // A window's text for the system messages goes on to the game.
        Post(kPostText, pvData);
        return;
    default:
        return;
    }
}

// The time of the latest Update, so it stays the same between two updates; 0 without a task.
float GuildTask::GetNow() {
    return ms_spInstance ? ms_spInstance->m_fNow : 0.0f;
}

// Asks for the war list again while the player is in a guild and m_bWarRefresh is set, at most
// once per kWarListInterval. The time is noted on sending, not on the reply, so a slow server is
// not asked again in each update.
void GuildTask::Update(float fTime) {
    m_fNow = fTime;
    if (IsGuildActive() && m_bWarRefresh && fTime - m_fWarListTime > kWarListInterval) {
        NetMgr::Instance().SendToWorld(kDepartment, kWarListRequest, nullptr, 0);
        m_fWarListTime = fTime;
    }
}

// Passing this task as sender is what makes OnMessage ignore the message when it comes back here.
void GuildTask::Post(std::uint32_t uiMessage, void* pvData) {
    Dispatch(uiMessage, pvData, this);
}

// Carries a new own record to the two places that copy from it: the main character's guild number
// and the name cache. Call it after the record has been written. The guild kind is kept, and
// without a main character the cache is still updated.
void GuildTask::AdoptOwnGuild() {
    if (MainChar* main = g_pkMainChar) {
        main->SetGuild(GetGuildNumber(), main->GetGuildKind());
    }
    m_kNameCache.SetName(GetGuildNumber(), reinterpret_cast<const char*>(GetRecord() + kNameOffset),
                         kNameSize);
}

// The leading u32 tells whether the player has a guild. With 0 only the joined state is cleared
// and the rest of the body is not looked at.
void GuildTask::OnGuildData(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t inGuild = 0;
    if (!reader.U32(0, inGuild)) {
        return;
    }
    if (inGuild == 0) {
        m_uiJoined = 0;
        return;
    }
    // The complete record must be there before the copy, so a cut-off message leaves the old
    // record whole.
    const std::uint8_t* record = reader.At(kGuildDataRecordAt, kRecordSize);
    if (!record) {
        return;
    }
    std::memcpy(m_aucRecord.data(), record, kRecordSize);
    m_uiJoined = 1;
    AdoptOwnGuild();
    Post(kPostGuildChanged);
}

// The list can arrive in several messages that are added together. A result other than the two
// good ones is reported as text, with a second line for kListRefusedResult, but the entries that
// came with it are still read.
void GuildTask::OnGuildList(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    std::uint8_t flags = 0;
    std::uint16_t count = 0;
    if (!reader.U16(0, result) || !reader.U8(kListFlagsAt, flags) || !reader.U16(kListCountAt, count)) {
        return;
    }
    if (result != kListMoreResult && result != kSuccess) {
        Post(kPostText, const_cast<char*>(GetErrorCodeText(result)));
        if (result == kListRefusedResult) {
            Post(kPostText, const_cast<char*>(TextData3::GetText(kListRefusedText)));
        }
    }
    // Bit 0 marks the first part of a new list. A part with the bit and 20 entries sets the total
    // to 20; a following part without it and with 5 entries brings it to 25.
    if (flags & 1) {
        m_uiGuildListTotal = 0;
        ClearWarRecords();
    }
    // Only the entries the message holds are taken.
    const std::size_t held = reader.Has(kListEntriesAt, 0) ? (uiLength - kListEntriesAt) / kListEntrySize : 0;
    // The smaller of the announced and the held number counts: with a count of 10 and bytes for 3
    // whole entries, 3 are taken and the total grows by 3.
    const std::size_t taken = count < held ? count : held;
    m_uiGuildListTotal += static_cast<std::uint32_t>(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        AppendWarRecord(pucBody + kListEntriesAt + i * kListEntrySize, kListEntrySize);
    }
    Post(kPostGuildList);
}

// The cache learns the new name for whichever guild was renamed; the own record is changed as well
// when the number is the player's guild. The text posted at the end is the same in both cases and
// names no guild.
void GuildTask::OnGuildRenamed(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t guild = 0;
    const std::uint8_t* name = reader.At(kRenamedNameAt, kNameSize);
    if (!reader.U32(0, guild) || !name) {
        return;
    }
    m_kNameCache.SetName(guild, reinterpret_cast<const char*>(name), kNameSize);
    if (IsGuildActive() && guild == GetGuildNumber()) {
        std::memcpy(m_aucRecord.data() + kNameOffset, name, kNameSize);
    }
    Post(kPostText, const_cast<char*>(TextData2::GetText(kRenamedText)));
}

// The result stands at 0, the count at 4 and the records from 8 on. A refusal with a known code
// posts its text and then ends at the result check below.
void GuildTask::OnHistory(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::uint16_t kHistoryResult = 12672;
    constexpr std::size_t kHistoryCountAt = 4;
    constexpr std::size_t kHistoryRecordsAt = 8;
    // The refusals and the tables that hold their texts.
    constexpr struct {
        std::uint16_t m_usResult;
        int m_iTable;
        std::uint32_t m_uiText;
    } kHistoryRefusals[] = {{12674, 2, 0x2F777071}, {12675, 2, 0xE76F7C79}, {12676, 3, 0x03716797}};
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    std::uint16_t count = 0;
    if (!reader.U16(0, result)) {
        return;
    }
    for (const auto& refusal : kHistoryRefusals) {
        if (refusal.m_usResult == result) {
            Post(kPostText, const_cast<char*>(refusal.m_iTable == 2 ? TextData2::GetText(refusal.m_uiText)
                                                                    : TextData3::GetText(refusal.m_uiText)));
        }
    }
    // A list whose records the message does not hold is refused whole.
    if (result != kHistoryResult || !reader.U16(kHistoryCountAt, count) ||
        !reader.HasEntries(kHistoryRecordsAt, count, kHistorySize)) {
        return;
    }
    // Cleared only once the whole message has been checked, so a refusal or a cut-off message
    // leaves the shown history as it was. Records replace the old ones; they are not added to
    // them.
    m_kHistory.clear();
    for (std::size_t i = 0; i < count; ++i) {
        HistoryRecord record{};
        std::memcpy(record.data(), pucBody + kHistoryRecordsAt + i * kHistorySize, kHistorySize);
        m_kHistory.push_back(record);
    }
    Post(kPostGuildChanged);
}

// Called for every command of the reader table, but just 50, 51 and 52 with a long enough body
// choose a text and a name. For the rest the name stays null and nothing is posted.
void GuildTask::PostWarNotice(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::uint32_t kOwnDeclared = 0xACDCC82E;
    constexpr std::uint32_t kOtherDeclared = 0xACDC0C2E;
    constexpr std::uint32_t kStarted = 0x69FECEE7;
    constexpr std::uint32_t kOutcomes[] = {0xF83D2489, 0xB802C148, 0xBE422730};
    constexpr std::size_t kDeclaredNameAt = 4;
    constexpr std::size_t kEndedOutcomeAt = 32;
    const MessageReader reader(pucBody, uiLength);
    std::uint32_t text = 0;
    const std::uint8_t* name = nullptr;
    if (iCommand == 50 && reader.Has(0, GuildWarEntry::kSize)) {
        // Who declared the war decides the wording: the guild number in the entry is compared with
        // the own one, which counts only while the player is in a guild.
        const bool own = GetU32(pucBody + GuildWarEntry::kDeclaringGuildOffset) == GetGuildNumber() && IsGuildActive();
        text = own ? kOwnDeclared : kOtherDeclared;
        name = pucBody + kDeclaredNameAt;
    } else if (iCommand == 51 && reader.Has(0, kNameSize)) {
        text = kStarted;
        name = pucBody;
    } else if (iCommand == 52 && reader.Has(0, kEndedOutcomeAt + 1) && pucBody[kEndedOutcomeAt] < std::size(kOutcomes)) {
        // The outcome byte is an index into three texts, so 0, 1 and 2 are valid; a larger value
        // was turned away by the condition and gives no notice.
        text = kOutcomes[pucBody[kEndedOutcomeAt]];
        name = pucBody;
    }
    if (!name) {
        return;
    }
    const std::string guild = GuildFieldText(name, kNameSize);
    // Kept in a member and not in a local, so the pointer handed out in the two posts stays good
    // until the next notice replaces the text.
    m_kNoticeText = FormatChecked(TextData::GetText(text), {FormatArg(std::string_view(guild))});
    Post(kPostText, m_kNoticeText.data());
    Post(kPostWarNotice, m_kNoticeText.data());
    // A declaration gets a second line with the time. Command 50 comes this far only after its
    // body passed the entry's size check.
    if (iCommand == 50) {
        PostText(FormatChecked(TextData::GetText(kWarTimeNoticeText),
                               {FormatArg(WarTimeText(GetU32(pucBody + kWarSecondsAt)))}));
    }
}

// Lets code outside the task announce a change it made to the guild data; without a task it does
// nothing.
void GuildTask::NotifyGuildChanged() {
    if (ms_spInstance) {
        ms_spInstance->Post(kPostGuildChanged);
    }
}

// Clears the joined state, the member list and the history, but posts nothing. Call
// NotifyGuildChanged afterwards if the windows should follow.
void GuildTask::LeaveGuild() {
    m_uiJoined = 0;
    if (CGuildMember* members = GuildMemberTask::GetMemberList()) {
        members->ClearCount();
    }
    ClearHistory();
}

// True means the message is taken and goes no further, also when its body was too short to use.
// The steps run in a fixed order, and a command claimed by an earlier one does not reach the later
// ones, so check them all before adding a case to the switch.
bool GuildTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                         const void* pvPayload) {
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    const std::size_t length = iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0;
    const MessageReader reader(body, length);
    if (iDepartment == 4 && iCommand == 18) {
        OnGuildData(body, length);
        return true;
    }
    if (iDepartment == 15 && iCommand == 12) {
        OnNpcFunction();
        return true;
    }
    // Stands before the department check because it is given the department too and decides by
    // itself what belongs to the tournament.
    if (OnTournamentPacket(iDepartment, iCommand, body, length)) {
        return true;
    }
    if (iDepartment != kDepartment) {
        return false;
    }
    if (m_kNameCache.OnPacket(iDepartment, iCommand, body, length)) {
        return true;
    }
    // Takes the commands of the result table completely, so a case for one of them in the switch
    // below would not run.
    if (OnResultText(iCommand, body, length)) {
        return true;
    }
    for (const GuildReaderRow& row : kGuildReaders) {
        if (row.m_iCommand != iCommand) {
            continue;
        }
        (this->*row.m_pfnRead)(body, length);
        // Runs after the reader, so the notice is built when the model already holds the new
        // state.
        PostWarNotice(iCommand, body, length);
        if (iCommand == 47) {
            OnScheduledEvent(body, length);
        }
        if (iCommand == 51 || iCommand == 52) {
            if (SoundMgr* sound = SoundMgr::GetInstance()) {
                sound->PlayInterfaceSound(iCommand == 51 ? kWarStartedSound : kWarEndedSound);
            }
        }
        if (row.m_bWarChange) {
            // Sets the last request back to time 0, so the interval in Update counts as over and
            // the list is fetched on its next run, provided m_bWarRefresh is set.
            m_fWarListTime = 0.0f;
        }
        if (row.m_uiPost != 0) {
            Post(row.m_uiPost);
        }
        return true;
    }
    switch (iCommand) {
    case 6:
        OnFounded(body, length);
        return true;
    case 25:
        // The new record is passed on only if it was accepted; a refused body leaves the character
        // and the name cache alone.
        if (SetGuildRecord(body, length)) {
            AdoptOwnGuild();
        }
        return true;
    case 141: {
        std::uint16_t key = 0;
        std::uint32_t guild = 0;
        if (reader.U16(0, key) && reader.U32(2, guild)) {
            // Fills the map from handles to guild numbers that OpenGuildMarkBox searches.
            GetGuildIdMap().Set(key, guild);
        }
        return true;
    }
    case 155:
        // The answer comes back to OnMessage as kMsgBoxAnswer, and the flag set below tells that
        // it belongs to this question.
        if (MsgBox* box = ShowMsgBox(2, TextData::GetText(kServerQuestionText))) {
            box->SetParentTarget(this);
        }
        m_bAwaitServerQuestion = true;
        return true;
    case 191: {
        std::uint16_t result = 0;
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        // The two values follow the u16 result directly, at 2 and 6, so 10 bytes are needed.
        // Nothing is stored unless they are all there.
        if (!reader.U16(0, result) || !reader.U32(2, a) || !reader.U32(6, b)) {
            return true;
        }
        if (result != kSuccess) {
            PostText(GetErrorCodeText(result));
            return true;
        }
        // Kept in the task as well as shown, so the values are not lost when the storage window
        // does not exist.
        m_iStorageValueA = static_cast<std::int32_t>(a);
        m_iStorageValueB = static_cast<std::int32_t>(b);
        if (GuildTournamentStorageWin* storage = GetTournamentStorageWin()) {
            storage->SetValues(m_iStorageValueA, m_iStorageValueB);
        }
        return true;
    }
    case 194: {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        // The same pair as in 191, but at 8 and 12 and without a result to check.
        if (reader.U32(8, a) && reader.U32(12, b)) {
            m_iStorageValueA = static_cast<std::int32_t>(a);
            m_iStorageValueB = static_cast<std::int32_t>(b);
            Post(kPostGuildChanged);
            if (GuildTournamentStorageWin* storage = GetTournamentStorageWin()) {
                storage->SetValues(m_iStorageValueA, m_iStorageValueB);
            }
        }
        return true;
    }
    case 196:
        OnStatusLine(body, length);
        return true;
    case 248: {
        std::int64_t amount = 0;
        if (reader.I64(0, amount)) {
            ShowMsgBox(1, TextData2::GetText(kMoneyNoticeText),
                       {FormatArg(MoneyText(static_cast<std::uint64_t>(amount)))});
        }
        return true;
    }
    case 265: {
        std::uint8_t first = 0;
        std::uint8_t second = 0;
        GameFrameWork* game = GameFrameWork::Find();
        // Nothing is formatted without a game screen, as the announcement has no other place to
        // appear.
        if (game && reader.U8(0, first) && reader.U8(1, second)) {
            const std::string text = FormatChecked(TextData3::GetText(kAnnounceText),
                                                   {FormatArg(static_cast<int>(first)), FormatArg(static_cast<int>(second))});
            game->ShowAnnounce(text.c_str(), GetColorInfo(kAnnounceColorRow));
        }
        return true;
    }
    case 31:
        return true;
    case 37:
        OnGuildList(body, length);
        return true;
    case 48:
        // What follows runs only if the model reports that the membership ended; otherwise the
        // command is simply taken.
        if (Leave(body, length)) {
            // The own name board shows the guild the main character carries.
            if (MainChar* main = g_pkMainChar) {
                main->SetGuild(0, main->GetGuildKind());
            }
            if (CGuildMember* members = GuildMemberTask::GetMemberList()) {
                members->ClearCount();
            }
            Post(kPostGuildChanged);
            if (GuildWin* win = FrameworkGuildWin()) {
                // Status line and emblem are set straight on the window by OnStatusLine and
                // 29/266, so they are cleared there too.
                win->ClearStatusLines();
                win->ClearGuildEmblem();
            }
        }
        return true;
    case 174:
        OnGuildRenamed(body, length);
        return true;
    case 254:
        OnHistory(body, length);
        return true;
    case 182: {
        std::uint32_t guild = 0;
        std::uint8_t propensity = 0;
        // Applies to the own guild alone; a message about another guild is taken without effect.
        // The byte is written straight into the record, and the post lets the windows read it
        // again.
        if (reader.U32(0, guild) && reader.U8(kPropensityAt, propensity) && IsGuildActive() &&
            guild == GetGuildNumber()) {
            m_aucRecord[kPropensityOffset] = propensity;
            Post(kPostGuildChanged);
        }
        return true;
    }
    case 266: {
        std::uint16_t emblem = 0;
        std::uint8_t remove = 0;
        if (reader.U16(0, emblem) && reader.U8(kOwnEmblemRemoveAt, remove) && IsGuildActive()) {
            // A remove flag of 1 stores kNoEmblem in place of the number, so the guild stays known
            // but without an emblem.
            m_kNameCache.SetEmblem(GetGuildNumber(), remove == 1 ? GuildNameCache::kNoEmblem
                                                                 : static_cast<std::int16_t>(emblem));
            // The byte after the emblem is the state the guild window shows the master.
            if (GuildWin* win = FrameworkGuildWin()) {
                // The u16 is split into its low and high byte: 0x0305 is passed as 5 and 3.
                win->SetGuildEmblem(static_cast<std::uint8_t>(emblem & 0xFF), static_cast<std::uint8_t>(emblem >> 8),
                                    remove);
            }
        }
        return true;
    }
    case GuildEmblemWin::kPermissionAnswer:
    case GuildEmblemWin::kChangeAnswer: {
        std::uint16_t result = 0;
        if (reader.U16(0, result)) {
            // The answer handling lives with the emblem window; the callback gives it a way to
            // post its text through this task.
            ApplyGuildEmblemAnswer(iCommand, result, [this](const char* pcText) {
                Post(kPostText, const_cast<char*>(pcText));
            });
        }
        return true;
    }
    case 267: {
        std::uint32_t guild = 0;
        std::uint16_t emblem = 0;
        // Concerns whichever guild the message names. If the cache has no entry for it, SetEmblem
        // asks the server instead of storing the value.
        if (reader.U32(0, guild) && reader.U16(kEmblemAt, emblem)) {
            m_kNameCache.SetEmblem(guild, static_cast<std::int16_t>(emblem));
        }
        return true;
    }
    default:
        return false;
    }
}

// The first question about a guild sends a request and gives no value; the name is there once the
// answer has arrived.
std::optional<std::string> GuildTask::GetGuildName(std::uint32_t uiGuild) {
    return ms_spInstance ? ms_spInstance->m_kNameCache.GetName(uiGuild) : std::nullopt;
}

std::uint32_t GuildTask::GetNameCacheRevision() {
    return ms_spInstance ? ms_spInstance->m_kNameCache.GetRevision() : 0;
}

const std::int16_t* GuildTask::GetGuildEmblem(std::uint32_t uiGuild) {
    return ms_spInstance ? ms_spInstance->m_kNameCache.GetEmblem(uiGuild) : nullptr;
}

// A null emblem is ignored and does not remove the stored one; for that, pass a pointer to the
// cache's no-emblem value.
void GuildTask::SetGuildEmblem(std::uint32_t uiGuild, const std::int16_t* psEmblem) {
    if (ms_spInstance && psEmblem) {
        ms_spInstance->m_kNameCache.SetEmblem(uiGuild, *psEmblem);
    }
}

// Goes from the handle to the guild number through the map filled by 29/141, then to the entry
// stored by the guild list. If either step finds nothing, no box opens and null is returned, so
// the list must have been loaded before.
MsgBox* GuildTask::OpenGuildMarkBox(std::uint16_t usHandle, RkFrameWork* pkOwner) {
    const std::optional<std::uint32_t> guild = GetGuildIdMap().Find(usHandle);
    const std::uint8_t* entry = guild ? FindListEntry(*guild) : nullptr;
    if (!entry) {
        return nullptr;
    }
    const std::string name = GuildFieldText(entry + kEntryNameAt, kEntryNameSize);
    MsgBox* box = ShowMsgBox(kGuildMarkBoxStyle, TextData2::GetText(kGuildMarkText),
                             {FormatArg(std::string_view(name)),
                              FormatArg(static_cast<unsigned int>(entry[kEntryPropensityAt])),
                              FormatArg(static_cast<unsigned int>(entry[kEntryFirstByteAt])),
                              FormatArg(static_cast<unsigned int>(entry[kEntrySecondByteAt])),
                              FormatArg(static_cast<unsigned int>(GetU16(entry + kEntryValueAt))),
                              FormatArg(static_cast<unsigned int>(entry[kEntryLastByteAt]))});
    if (!box) {
        return nullptr;
    }
    // The two commands are what pkOwner receives for the box's buttons; this task does not hear
    // the answer.
    const MsgBoxMessage first{kGuildMarkFirstCommand, 0, 0};
    const MsgBoxMessage second{kGuildMarkSecondCommand, 0, 0};
    box->SetTargets(pkOwner, &first, &second);
    return box;
}

// ---- GuildTask: texts and answers -----------------------------------------------------------

namespace {

// The founding refusals: each a modal box (TextData).
constexpr struct {
    std::uint16_t m_usResult;
    std::uint32_t m_uiText;
} kFoundRefusals[] = {
    {3224, 0x06324CA2}, {3227, 0x06324CA2}, {3229, 0x06324CA2}, {3230, 0x06324CA2}, {3269, 0x06324CA2},
    {3270, 0x06324CA2}, {6696, 0x06324CA2}, {12677, 0x06324CA2}, {12678, 0x06324CA2}, {3225, 0x114EFB5E},
    {3226, 0xA300ED5C}, {3268, 0xA300ED5C}, {3228, 0x012CED64}, {3267, 0x012CED64}, {3266, 0xD5C0CC3A},
};

// The texts of the results of 29/35, 29/157 and 29/181 (0 nothing; the table 1-3; form 1
// "%s(%d)" with the code, form 2 "Error : %d\n", form 3 the error text).
struct CommandResultText {
    // The command comes first because the same table serves several commands, and a result code
    // has its meaning only together with its command.
    std::int32_t m_iCommand;
    std::uint16_t m_usResult; // 0: any result the command lists nowhere else
    int m_iTable;
    std::uint32_t m_uiText;
    int m_iForm;
};
constexpr std::uint32_t kWarDeclareText = 0xF0452044;
// A row with text 0 and form 0 takes its result in silence. A row with result 0 catches the rest:
// command 157 with result 9 has no row of its own and gives "Error : 9". Command 35 has no such
// row, so its unlisted results show nothing.
constexpr CommandResultText kCommandResults[] = {
    {35, 3360, 1, kWarDeclareText, 1}, {35, 3361, 1, kWarDeclareText, 1}, {35, 3365, 1, kWarDeclareText, 1},
    {35, 3366, 1, kWarDeclareText, 1}, {35, 3367, 1, kWarDeclareText, 1}, {35, 3362, 1, 0x6B8371C7, 0},
    {35, 3363, 1, 0xACE3043B, 0},      {35, 3364, 1, 0xE19E6689, 0},      {35, 3368, 1, 0xED4AFF87, 0},
    {35, 3369, 1, kWarDeclareText, 0}, {35, 7104, 2, 0x031C0DAC, 0},      {35, 7105, 2, 0x59635D90, 0},
    {157, 5184, 0, 0, 0},              {157, 5188, 1, 0x80CAB5D5, 0},     {157, 0, 0, 0, 2},
    {173, 6720, 0, 0, 0},              {173, 0, 0, 0, 3},                 {181, 6744, 2, 0xC7401B23, 0},
    {181, 0, 0, 0, 3},
};

const char* GuildTableText(int iTable, std::uint32_t uiText) {
    return iTable == 2 ? TextData2::GetText(uiText) : iTable == 3 ? TextData3::GetText(uiText) : TextData::GetText(uiText);
}

// Null without a game screen, with an empty slot, or if the slot holds a window of another class.
GuildWin* FrameworkGuildWin() {
    GameFrameWork* game = GameFrameWork::Find();
    return game ? dynamic_cast<GuildWin*>(game->GetWin(GameWinSlot::GuildWin)) : nullptr;
}

} // namespace

// The pointer is good only for the duration of the call, as callers pass temporaries; a receiver
// has to copy the text.
void GuildTask::PostText(const std::string& kText) {
    Post(kPostText, const_cast<char*>(kText.c_str()));
}

// Uses the same message as the war notices, so the text appears wherever those are shown.
void GuildTask::PostInform(const std::string& kText) {
    Post(kPostWarNotice, const_cast<char*>(kText.c_str()));
}

// Hours and minutes are left out when they are 0, while the seconds are always written, so the
// text is not empty. 3725 seconds give the parts 1, 2 and 5; 3600 give 1 hour and 0 seconds; 0
// gives 0 seconds.
std::string GuildTask::WarTimeText(std::uint32_t uiSeconds) {
    const auto part = [](std::uint32_t value, std::uint32_t unit, const char* format) {
        return FormatChecked(format, {FormatArg(static_cast<unsigned int>(value)), FormatArg(TextData::GetText(unit))});
    };
    std::string text;
    if (uiSeconds / 3600 != 0) {
        text += part(uiSeconds / 3600, kHourText, "%d %s ");
    }
    if (uiSeconds / 60 % 60 != 0) {
        text += part(uiSeconds / 60 % 60, kMinuteText, "%d %s");
    }
    return text + part(uiSeconds % 60, kSecondText, "%d %s");
}

// Joins number and unit for each part that is not 0, from gem down to copper. With 2 gold and 5
// copper the result is "2", the gold unit, "5" and the copper unit. An amount of 0 gives an empty
// text.
std::string GuildTask::MoneyText(std::uint64_t ulAmount) {
    const std::uint64_t parts[4] = {GetMoneyGem(ulAmount), GetMoneyGold(ulAmount), GetMoneySilver(ulAmount),
                                    GetMoneyCopper(ulAmount)};
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        if (parts[i] != 0) {
            const char* unit = TextData::GetText(kMoneyUnitTexts[i]);
            text += std::to_string(parts[i]) + (unit ? unit : "");
        }
    }
    return text;
}

// Formats a time that the server sends as nine 32-bit numbers in the order of the tm fields.
// pucBreakdown must hold those 36 bytes. Null input, a field out of range or a result longer than
// uiMax gives an empty text.
std::string GuildTask::BreakdownText(const std::uint8_t* pucBreakdown, const char* pcFormat, std::size_t uiMax) {
    if (!pucBreakdown || !pcFormat) {
        return std::string();
    }
    std::int32_t fields[9];
    for (std::size_t i = 0; i < 9; ++i) {
        fields[i] = static_cast<std::int32_t>(GetU32(pucBreakdown + 4 * i));
    }
    // The calendar fields as strftime takes them: a field past its range (from the server)
    // gives no text rather than reaching the C library.
    constexpr std::int32_t kLow[9] = {0, 0, 0, 1, 0, -1900, 0, 0, -1};
    // Both bounds are inclusive. tm_year counts from 1900, so -1900 to 8099 means the years 0 to
    // 9999; months run from 0 to 11, and 60 seconds leaves room for a leap second.
    constexpr std::int32_t kHigh[9] = {60, 59, 23, 31, 11, 8099, 6, 365, 1};
    for (std::size_t i = 0; i < 9; ++i) {
        if (fields[i] < kLow[i] || fields[i] > kHigh[i]) {
            return std::string();
        }
    }
    std::tm time{};
    time.tm_sec = fields[0];
    time.tm_min = fields[1];
    time.tm_hour = fields[2];
    time.tm_mday = fields[3];
    time.tm_mon = fields[4];
    time.tm_year = fields[5];
    time.tm_wday = fields[6];
    time.tm_yday = fields[7];
    time.tm_isdst = fields[8];
    char buffer[256] = {};
    // strftime counts the closing zero, hence uiMax + 1: a limit of 31 characters passes 32. The
    // buffer size caps larger limits. If the text does not fit, strftime returns 0 and the string
    // stays empty.
    const std::size_t written = std::strftime(buffer, uiMax + 1 < sizeof(buffer) ? uiMax + 1 : sizeof(buffer), pcFormat, &time);
    return std::string(buffer, written);
}

// Finishes what kMsgSendRequest began. A taken name becomes a system text, success sets up the
// guild and its academy before the windows are told, and a listed refusal opens a box.
void GuildTask::OnFounded(const std::uint8_t* pucBody, std::size_t uiLength) {
    // Cleared before the body is looked at, so even an unreadable answer lets the player try
    // again.
    m_bFoundPending = false;
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    if (!reader.U16(0, result)) {
        return;
    }
    if (result == kFoundNameTaken) {
        PostText(TextData::GetText(kFoundNameTakenText));
    } else if (result == kSuccess) {
        if (InitFromCreation(pucBody, uiLength)) {
            AdoptOwnGuild();
            // The founder is the master of the new guild's academy.
            if (GuildAcademyTask* academy = GuildAcademyTask::GetInstance()) {
                const CharName own = Party::MainCharName();
                // An empty character name is passed on as null rather than as a blank master.
                academy->SetUpAcademy(own[0] != 0 ? &own : nullptr);
            }
            Post(kPostAcademyChanged);
            PlayGuildAcademyBuffEffect(g_pkMainChar);
            ShowMsgBoxModal(1, TextData::GetText(kFoundedText),
                            {FormatArg(GuildFieldText(GetRecord() + kNameOffset, kNameSize))});
            if (GameFrameWork* game = GameFrameWork::Find()) {
                game->ShowPlayGuideStep(kFoundedGuideStep);
            }
        }
    } else {
        // Several codes share one text; a code that is not listed here opens no box.
        for (const auto& refusal : kFoundRefusals) {
            if (refusal.m_usResult == result) {
                ShowMsgBoxModal(1, TextData::GetText(refusal.m_uiText));
            }
        }
    }
    // The founding window closes after success and refusal alike, but stays open if the answer was
    // too short to hold a result.
    if (GuildNpcMenuWin* menu = GetNpcMenuWin()) {
        menu->CloseFoundWin();
    }
}

// The first loop checks whether the command has rows at all; if not, false lets OnPacket go on to
// its table and switch. After that the command counts as taken, whatever its result.
bool GuildTask::OnResultText(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength) {
    bool listed = false;
    for (const CommandResultText& row : kCommandResults) {
        listed = listed || row.m_iCommand == iCommand;
    }
    if (!listed) {
        return false;
    }
    std::uint16_t result = 0;
    if (!MessageReader(pucBody, uiLength).U16(0, result)) {
        return true;
    }
    const CommandResultText* found = nullptr;
    for (const CommandResultText& row : kCommandResults) {
        // An exact result beats the catch-all row wherever that row stands: the catch-all is
        // remembered only while nothing is found, and the search goes on until an exact row
        // replaces it. For command 181, result 6744 finds its own text and result 9 ends at the
        // catch-all.
        if (row.m_iCommand == iCommand && (row.m_usResult == result || (row.m_usResult == 0 && !found))) {
            found = &row;
            if (row.m_usResult == result) {
                break;
            }
        }
    }
    if (!found) {
        return true;
    }
    switch (found->m_iForm) {
    case 0:
        if (found->m_uiText != 0) {
            PostText(GuildTableText(found->m_iTable, found->m_uiText));
        }
        break;
    case 1:
        // The code is added behind the text because several results share it; 3360 and 3361 differ
        // just in the number in brackets.
        PostText(FormatChecked("%s(%d)", {FormatArg(GuildTableText(found->m_iTable, found->m_uiText)),
                                          FormatArg(static_cast<int>(result))}));
        break;
    case 2:
        PostText(FormatChecked("Error : %d\n", {FormatArg(static_cast<int>(result))}));
        break;
    default:
        PostText(GetErrorCodeText(result));
        break;
    }
    return true;
}

// Runs after the reader has stored the event and shows it to guild members in a modal box. The
// name stands at 0 and the time breakdown at 21.
void GuildTask::OnScheduledEvent(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::size_t kBreakdownAt = 21;
    const MessageReader reader(pucBody, uiLength);
    const std::uint8_t* breakdown = reader.At(kBreakdownAt, kBreakdownSize);
    if (!IsGuildActive() || !breakdown) {
        return;
    }
    const std::string when = BreakdownText(breakdown, TextData2::GetText(kScheduledEventFormat), kScheduledEventTimeMax);
    ShowMsgBoxModal(1, TextData::GetText(kScheduledEventText),
                    {FormatArg(GuildFieldText(pucBody, kNameSize)), FormatArg(when)});
}

// The result stands at 0, the kind at 2, the nine-number breakdown from 7 to 42, the value at 43
// and the sub-kind at 44. The kind decides which of the other fields is used.
void GuildTask::OnStatusLine(const std::uint8_t* pucBody, std::size_t uiLength) {
    constexpr std::size_t kKindAt = 2;
    constexpr std::size_t kBreakdownAt = 7;
    constexpr std::size_t kValueAt = 43;
    constexpr std::size_t kSubKindAt = 44;
    // Indexed by the kind; the zeros for 1 and 2 only fill the gap, since those kinds build their
    // text in branches of their own.
    constexpr std::uint32_t kKindTexts[] = {0x2E449190, 0, 0, 0xEAFAF63D};
    constexpr std::uint32_t kSubKindTexts[] = {0x8A899284, 0x96A9F6F1};
    constexpr std::uint32_t kValueText = 0xE0FDFDFB;
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t result = 0;
    std::uint8_t kind = 0;
    std::uint8_t value = 0;
    std::uint8_t subKind = 0;
    if (!reader.U16(0, result)) {
        return;
    }
    if (result != kStatusLineResult) {
        PostText(GetErrorCodeText(result));
        return;
    }
    // The last of these fields is the final byte of the layout, so a message that passes also
    // holds the breakdown.
    if (!GameFrameWork::Find() || !reader.U8(kKindAt, kind) || !reader.U8(kValueAt, value) ||
        !reader.U8(kSubKindAt, subKind)) {
        return;
    }
    std::string text;
    bool shown = true;
    if (kind == 0 || kind == 3) {
        text = TextData2::GetText(kKindTexts[kind]);
    } else if (kind == 1 && subKind < std::size(kSubKindTexts)) {
        text = TextData2::GetText(kSubKindTexts[subKind]);
    } else if (kind == 2) {
        // An out-of-range breakdown gives an empty text, which is still shown and so blanks the
        // line.
        text = BreakdownText(reader.At(kBreakdownAt, kBreakdownSize), TextData2::GetText(kStatusLineTimeFormat),
                             kStatusLineTimeMax);
    } else if (kind == 4 && value != 0) {
        text = FormatChecked(TextData2::GetText(kValueText), {FormatArg(static_cast<int>(value))});
    } else {
        // Leaves the present line standing for kinds without a text: kind 1 with a sub-kind of 2
        // or more, kind 4 with value 0, and kinds above 4.
        shown = false;
    }
    if (GuildWin* win = FrameworkGuildWin(); win && shown) {
        win->SetStatusLine(text.c_str());
    }
}

void GuildTask::OnNpcFunction() {
    // The NPC conversation ends once: a shown NPC menu tells the server as it closes.
    if (GuildNpcMenuWin* menu = GetNpcMenuWin(); IsGuildWinShown(menu)) {
        // Closing this way sends the end of the conversation itself, so the direct message in the
        // other branch must not follow.
        menu->CloseByButton();
    } else {
        NetMgr::Instance().SendToZone(8, 11, nullptr, 0);
    }
    // Opened after the old menu has been closed, so the player starts again from the choice.
    OpenGameWin(m_spGuildSelectWin);
}

#include "windows/guild/GuildTask.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/TextData.h"
#include "game/GuildIdMap.h"
#include "game/Party.h"
#include "ui/MsgBox.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildEmblemWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"

#include <cstring>

NiPointer<GuildTask> GuildTask::ms_spInstance;

namespace {

// Offsets of a guild list entry.
constexpr std::size_t kEntryNameAt = 4;
constexpr std::size_t kEntryNameSize = 16;
constexpr std::size_t kEntryPropensityAt = 20;
constexpr std::size_t kEntryFirstByteAt = 21;
constexpr std::size_t kEntrySecondByteAt = 22;
constexpr std::size_t kEntryValueAt = 23;
constexpr std::size_t kEntryLastByteAt = 25;

// The guild list message: result, flags, u16 count, entries.
constexpr std::size_t kListFlagsAt = 2;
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

// The base readers that only change the model, by command.
using GuildReader = int (CGuild::*)(const std::uint8_t*, std::size_t);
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
struct MemberReaderRow {
    std::int32_t m_iCommand;
    MemberReader m_pfnRead;
};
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

bool CClientGuild::IsWarActiveWith(std::uint32_t uiGuild) const {
    for (const GuildWarEntry& war : GetWarList()) {
        if (war.GetOtherGuild() == uiGuild && war.GetState() == kWarRunning) {
            return true;
        }
    }
    return false;
}

bool CClientGuild::IsCurrentWarOpponent(std::uint32_t uiGuild) const {
    return IsGuildActive() && uiGuild != 0 && GetRecord()[kOwnWarStateOffset] == kWarRunning &&
           GetU32(GetRecord() + kOwnWarGuildOffset) == uiGuild;
}

const std::uint8_t* CClientGuild::FindOwnMember() const {
    const CGuildMember* members = GuildMemberTask::GetMemberList();
    return IsGuildActive() && members ? members->FindMember(Party::MainCharName()) : nullptr;
}

bool CClientGuild::IsMaster() const {
    return OwnGradeBelow(1);
}

bool CClientGuild::OwnGradeBelow(std::uint8_t ucGrade) const {
    const std::uint8_t* own = FindOwnMember();
    return own && CGuildMember::GetGrade(own) < ucGrade;
}

void CClientGuild::RequestHistory() const {
    if (IsGuildActive()) {
        NetMgr::Instance().SendToWorld(GuildTask::kDepartment, kHistoryRequest, nullptr, 0);
    }
}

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
    Entry& entry = m_kEntries[uiGuild];
    std::uint8_t body[4];
    PutU32(body, uiGuild);
    NetMgr::Instance().SendToWorld(kDepartment, kRequestCommand, body, sizeof(body));
    return entry;
}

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
    Entry& entry = m_kEntries[uiGuild];
    entry.m_kName = pcName ? GuildFieldText(reinterpret_cast<const std::uint8_t*>(pcName),
                                       uiSize < kNameSize ? uiSize : kNameSize)
                           : std::string();
    entry.m_bKnown = true;
    ++m_uiRevision;
}

const std::int16_t* GuildNameCache::GetEmblem(std::uint32_t uiGuild) {
    const auto it = m_kEntries.find(uiGuild);
    if (it == m_kEntries.end()) {
        Ask(uiGuild);
        return nullptr;
    }
    return it->second.m_bKnown ? &it->second.m_sEmblem : nullptr;
}

void GuildNameCache::SetEmblem(std::uint32_t uiGuild, std::int16_t sEmblem) {
    const auto it = m_kEntries.find(uiGuild);
    if (it == m_kEntries.end()) {
        Ask(uiGuild);
        return;
    }
    it->second.m_sEmblem = sEmblem;
    ++m_uiRevision;
}

bool GuildNameCache::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                              const std::uint8_t* pucBody, std::size_t uiLength) {
    if (iDepartment != kDepartment || iCommand != kAnswerCommand) {
        return false;
    }
    if (!pucBody || uiLength < kAnswerSize) {
        return true;
    }
    const auto it = m_kEntries.find(GetU32(pucBody));
    if (it == m_kEntries.end() || it->second.m_bKnown) {
        return true;
    }
    it->second.m_kName = GuildFieldText(pucBody + 4, kNameSize);
    it->second.m_bKnown = true;
    it->second.m_sEmblem = static_cast<std::int16_t>(GetU16(pucBody + 20));
    ++m_uiRevision;
    return true;
}

// ---- GuildMemberTask --------------------------------------------------------------------

bool GuildMemberTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand,
                               std::int32_t iLength, const void* pvPayload) {
    if (iDepartment != GuildTask::kDepartment) {
        return false;
    }
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    const std::size_t length = iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0;
    for (const std::int32_t ignored : kMemberIgnored) {
        if (iCommand == ignored) {
            return true;
        }
    }
    // 29/55: a member left; the own name leaving ends the membership.
    if (iCommand == 55) {
        if (!Remove(body, length)) {
            return true;
        }
        if (std::memcmp(body, Party::MainCharName().data(), CharName().size()) == 0) {
            ClearCount();
            if (GuildTask* guild = GuildTask::GetInstance()) {
                guild->Leave(nullptr, 0);
            }
        }
        if (GuildTask* guild = GuildTask::GetInstance()) {
            guild->Dispatch(GuildTask::kPostGuildChanged, nullptr, guild);
        }
        return true;
    }
    for (const MemberReaderRow& row : kMemberReaders) {
        if (row.m_iCommand == iCommand) {
            (this->*row.m_pfnRead)(body, length);
            if (GuildTask* guild = GuildTask::GetInstance()) {
                guild->Dispatch(GuildTask::kPostGuildChanged, nullptr, guild);
            }
            return true;
        }
    }
    return false;
}

// ---- GuildTask --------------------------------------------------------------------------

GuildTask::GuildTask() = default;

GuildTask::~GuildTask() = default;

GuildTask* GuildTask::New(IDirectMessenger* pkParentTarget) {
    if (!ms_spInstance) {
        ms_spInstance = new GuildTask();
        ms_spInstance->MakeWindows();
    }
    ms_spInstance->SetParentTarget(pkParentTarget);
    return ms_spInstance;
}

void GuildTask::MakeWindows() {
    m_spNpcMenuWin = GuildNpcMenuWin::New(nullptr);
    m_spTournamentSkillWin = GTTSkillWin::New(nullptr);
    m_spTournamentMiniSkillWin = GTTMiniSkillWin::New(nullptr);
    m_spTournamentStorageWin = GuildTournamentStorageWin::New(nullptr);
}

GuildNpcMenuWin* GuildTask::GetNpcMenuWin() const {
    return static_cast<GuildNpcMenuWin*>(static_cast<RkWin*>(m_spNpcMenuWin));
}

GTTSkillWin* GuildTask::GetTournamentSkillWin() const {
    return static_cast<GTTSkillWin*>(static_cast<RkWin*>(m_spTournamentSkillWin));
}

GTTMiniSkillWin* GuildTask::GetTournamentMiniSkillWin() const {
    return static_cast<GTTMiniSkillWin*>(static_cast<RkWin*>(m_spTournamentMiniSkillWin));
}

GuildTournamentStorageWin* GuildTask::GetTournamentStorageWin() const {
    return static_cast<GuildTournamentStorageWin*>(static_cast<RkWin*>(m_spTournamentStorageWin));
}

void GuildTask::Release() {
    if (ms_spInstance) {
        // The tree lets go of a finished task (and its member task) on its next tick.
        ITask::FinishTree(ms_spInstance);
        ms_spInstance->SetParentTarget(nullptr);
    }
    ms_spInstance = nullptr;
}

void GuildTask::OnStart() {
    if (!GuildMemberTask::FindInstance()) {
        new GuildMemberTask(this);
    }
}

void GuildTask::Update(float fTime) {
    if (IsGuildActive() && m_bWarRefresh && fTime - m_fWarListTime > kWarListInterval) {
        NetMgr::Instance().SendToWorld(kDepartment, kWarListRequest, nullptr, 0);
        m_fWarListTime = fTime;
    }
}

void GuildTask::Post(std::uint32_t uiMessage, void* pvData) {
    Dispatch(uiMessage, pvData, this);
}

void GuildTask::AdoptOwnGuild() {
    if (MainChar* main = g_pkMainChar) {
        main->SetGuild(GetGuildNumber(), main->GetGuildKind());
    }
    m_kNameCache.SetName(GetGuildNumber(), reinterpret_cast<const char*>(GetRecord() + kNameOffset),
                         kNameSize);
}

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
    const std::uint8_t* record = reader.At(kGuildDataRecordAt, kRecordSize);
    if (!record) {
        return;
    }
    std::memcpy(m_aucRecord.data(), record, kRecordSize);
    m_uiJoined = 1;
    AdoptOwnGuild();
    Post(kPostGuildChanged);
}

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
    if (flags & 1) {
        m_uiGuildListTotal = 0;
        ClearWarRecords();
    }
    // Only the entries the message holds are taken.
    const std::size_t held = reader.Has(kListEntriesAt, 0) ? (uiLength - kListEntriesAt) / kListEntrySize : 0;
    const std::size_t taken = count < held ? count : held;
    m_uiGuildListTotal += static_cast<std::uint32_t>(taken);
    for (std::size_t i = 0; i < taken; ++i) {
        AppendWarRecord(pucBody + kListEntriesAt + i * kListEntrySize, kListEntrySize);
    }
    Post(kPostGuildList);
}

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
    m_kHistory.clear();
    for (std::size_t i = 0; i < count; ++i) {
        HistoryRecord record{};
        std::memcpy(record.data(), pucBody + kHistoryRecordsAt + i * kHistorySize, kHistorySize);
        m_kHistory.push_back(record);
    }
    Post(kPostGuildChanged);
}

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
        const bool own = GetU32(pucBody + GuildWarEntry::kDeclaringGuildOffset) == GetGuildNumber() && IsGuildActive();
        text = own ? kOwnDeclared : kOtherDeclared;
        name = pucBody + kDeclaredNameAt;
    } else if (iCommand == 51 && reader.Has(0, kNameSize)) {
        text = kStarted;
        name = pucBody;
    } else if (iCommand == 52 && reader.Has(0, kEndedOutcomeAt + 1) && pucBody[kEndedOutcomeAt] < std::size(kOutcomes)) {
        text = kOutcomes[pucBody[kEndedOutcomeAt]];
        name = pucBody;
    }
    if (!name) {
        return;
    }
    const std::string guild = GuildFieldText(name, kNameSize);
    m_kNoticeText = FormatChecked(TextData::GetText(text), {FormatArg(std::string_view(guild))});
    Post(kPostText, m_kNoticeText.data());
    Post(kPostWarNotice, m_kNoticeText.data());
}

void GuildTask::NotifyGuildChanged() {
    if (ms_spInstance) {
        ms_spInstance->Post(kPostGuildChanged);
    }
}

void GuildTask::LeaveGuild() {
    m_uiJoined = 0;
    if (CGuildMember* members = GuildMemberTask::GetMemberList()) {
        members->ClearCount();
    }
    ClearHistory();
}

bool GuildTask::OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                         const void* pvPayload) {
    const auto* body = static_cast<const std::uint8_t*>(pvPayload);
    const std::size_t length = iLength > 0 && body ? static_cast<std::size_t>(iLength) : 0;
    const MessageReader reader(body, length);
    if (iDepartment == 4 && iCommand == 18) {
        OnGuildData(body, length);
        return true;
    }
    if (iDepartment != kDepartment) {
        return false;
    }
    if (m_kNameCache.OnPacket(iDepartment, iCommand, body, length)) {
        return true;
    }
    for (const GuildReaderRow& row : kGuildReaders) {
        if (row.m_iCommand != iCommand) {
            continue;
        }
        (this->*row.m_pfnRead)(body, length);
        PostWarNotice(iCommand, body, length);
        if (row.m_bWarChange) {
            m_fWarListTime = 0.0f;
        }
        if (row.m_uiPost != 0) {
            Post(row.m_uiPost);
        }
        return true;
    }
    switch (iCommand) {
    case 25:
        if (SetGuildRecord(body, length)) {
            AdoptOwnGuild();
        }
        return true;
    case 31:
        return true;
    case 37:
        OnGuildList(body, length);
        return true;
    case 48:
        if (Leave(body, length)) {
            if (CGuildMember* members = GuildMemberTask::GetMemberList()) {
                members->ClearCount();
            }
            Post(kPostGuildChanged);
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
            m_kNameCache.SetEmblem(GetGuildNumber(), remove == 1 ? GuildNameCache::kNoEmblem
                                                                 : static_cast<std::int16_t>(emblem));
        }
        return true;
    }
    case GuildEmblemWin::kPermissionAnswer:
    case GuildEmblemWin::kChangeAnswer: {
        std::uint16_t result = 0;
        if (reader.U16(0, result)) {
            ApplyGuildEmblemAnswer(iCommand, result, [this](const char* pcText) {
                Post(kPostText, const_cast<char*>(pcText));
            });
        }
        return true;
    }
    case 267: {
        std::uint32_t guild = 0;
        std::uint16_t emblem = 0;
        if (reader.U32(0, guild) && reader.U16(kEmblemAt, emblem)) {
            m_kNameCache.SetEmblem(guild, static_cast<std::int16_t>(emblem));
        }
        return true;
    }
    default:
        return false;
    }
}

std::optional<std::string> GuildTask::GetGuildName(std::uint32_t uiGuild) {
    return ms_spInstance ? ms_spInstance->m_kNameCache.GetName(uiGuild) : std::nullopt;
}

std::uint32_t GuildTask::GetNameCacheRevision() {
    return ms_spInstance ? ms_spInstance->m_kNameCache.GetRevision() : 0;
}

const std::int16_t* GuildTask::GetGuildEmblem(std::uint32_t uiGuild) {
    return ms_spInstance ? ms_spInstance->m_kNameCache.GetEmblem(uiGuild) : nullptr;
}

void GuildTask::SetGuildEmblem(std::uint32_t uiGuild, const std::int16_t* psEmblem) {
    if (ms_spInstance && psEmblem) {
        ms_spInstance->m_kNameCache.SetEmblem(uiGuild, *psEmblem);
    }
}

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
    const MsgBoxMessage first{kGuildMarkFirstCommand, 0, 0};
    const MsgBoxMessage second{kGuildMarkSecondCommand, 0, 0};
    box->SetTargets(pkOwner, &first, &second);
    return box;
}

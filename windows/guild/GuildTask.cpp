#include "windows/guild/GuildTask.h"

#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "data/TextData.h"
#include "game/GuildIdMap.h"
#include "ui/MsgBox.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"

#include <cstring>

std::unique_ptr<GuildTask> GuildTask::ms_spInstance;

namespace {

// Offsets of a guild list entry.
constexpr std::size_t kEntryNameAt = 4;
constexpr std::size_t kEntryNameSize = 16;
constexpr std::size_t kEntryPropensityAt = 20;
constexpr std::size_t kEntryFirstByteAt = 21;
constexpr std::size_t kEntrySecondByteAt = 22;
constexpr std::size_t kEntryValueAt = 23;
constexpr std::size_t kEntryLastByteAt = 25;

// A name field that need not be terminated.
std::string FieldText(const std::uint8_t* pucField, std::size_t uiSize) {
    std::size_t length = 0;
    while (length < uiSize && pucField[length] != 0) {
        ++length;
    }
    return std::string(reinterpret_cast<const char*>(pucField), length);
}

} // namespace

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
    entry.m_kName = pcName ? FieldText(reinterpret_cast<const std::uint8_t*>(pcName),
                                       uiSize < kNameSize ? uiSize : kNameSize)
                           : std::string();
    entry.m_bKnown = true;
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
    it->second.m_kName = FieldText(pucBody + 4, kNameSize);
    it->second.m_bKnown = true;
    it->second.m_sEmblem = static_cast<std::int16_t>(GetU16(pucBody + 20));
    return true;
}

// ---- GuildTask --------------------------------------------------------------------------

GuildTask* GuildTask::New() {
    if (!ms_spInstance) {
        ms_spInstance = std::make_unique<GuildTask>();
        ms_spInstance->MakeWindows();
    }
    return ms_spInstance.get();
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
    ms_spInstance.reset();
}

std::optional<std::string> GuildTask::GetGuildName(std::uint32_t uiGuild) {
    return ms_spInstance ? ms_spInstance->m_kNameCache.GetName(uiGuild) : std::nullopt;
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
    const std::string name = FieldText(entry + kEntryNameAt, kEntryNameSize);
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

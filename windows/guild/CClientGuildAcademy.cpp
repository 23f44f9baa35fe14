/*
 * Keeps the own character's academy data up to date from message bodies and answers questions
 * about it. Master, values and notice are read and written in place in the raw academy section at
 * fixed offsets, while the war guilds and the history have containers of their own. Bodies that
 * come with a length are checked through MessageReader before their bytes are used; methods that
 * take a bare pointer rely on the caller for its size.
 */
#include "windows/guild/CClientGuildAcademy.h"

#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "data/ByteFields.h"
#include "game/Party.h"
#include "windows/guild/GuildTask.h"

#include <algorithm>
#include <cstring>

namespace {

// 38/38: the notice time at 4, the writer at 40, the text at 62.
constexpr std::size_t kNoticeTimeAt = 4;
constexpr std::size_t kNoticeWriterAt = 40;
// The writer ends at byte 60; the two bytes between it and the text are not read.
constexpr std::size_t kNoticeTextAt = 62;
constexpr std::size_t kNoticeWriterSize = 20;
constexpr std::size_t kNoticeTextSize = CGuild::kAcademySectionSize - CGuild::kAcademyTextOffset;
// 38/124 entries: u32 guild, state byte.
constexpr std::size_t kWarEntriesAt = 2;
constexpr std::size_t kWarEntrySize = 5;

} // namespace

bool CClientGuildAcademy::IsWarActiveWith(std::uint32_t uiGuild) const {
    const auto it = m_kWarGuilds.find(uiGuild);
    return it != m_kWarGuilds.end() && it->second == kWarRunning;
}

bool CClientGuildAcademy::IsMaster(const std::uint8_t* pucName) const {
    // All 20 bytes are compared, so the padding after the name counts too: both names must be
    // zero-padded the same way to match.
    return pucName && std::memcmp(pucName, m_aucAcademy.data() + kAcademyMasterOffset, kMasterNameSize) == 0;
}

bool CClientGuildAcademy::IsMasterSelf() const {
    const CharName own = Party::MainCharName();
    return IsMaster(own.data());
}

std::string CClientGuildAcademy::GetMasterName() const {
    return GuildFieldText(m_aucAcademy.data() + kAcademyMasterOffset, kMasterNameSize);
}

void CClientGuildAcademy::SetMasterName(const std::uint8_t* pucName) {
    std::uint8_t* field = m_aucAcademy.data() + kAcademyMasterOffset;
    // The field is cleared first, so a null name leaves the academy without a master name.
    std::memset(field, 0, kMasterNameSize);
    if (pucName) {
        std::memcpy(field, pucName, kMasterNameSize);
    }
}

std::uint32_t CClientGuildAcademy::GetValue(std::size_t uiIndex) const {
    return uiIndex < 3 ? GetU32(m_aucAcademy.data() + kAcademyValuesOffset + 4 * uiIndex) : 0;
}

void CClientGuildAcademy::SetValues(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC) {
    PutU32(m_aucAcademy.data() + kAcademyValuesOffset, uiA);
    PutU32(m_aucAcademy.data() + kAcademyValuesOffset + 4, uiB);
    PutU32(m_aucAcademy.data() + kAcademyValuesOffset + 8, uiC);
}

bool CClientGuildAcademy::SetNoticeFromMessage(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    // The 62 bytes before the text must be present; the test comes before the first copy, so a
    // short body leaves the old notice whole. A body of exactly 62 bytes is accepted and gives an
    // empty text.
    if (!reader.Has(0, kNoticeTextAt)) {
        return false;
    }
    std::memcpy(m_aucAcademy.data() + kAcademyNoticeTimeOffset, pucBody + kNoticeTimeAt, kBreakdownSize);
    std::memcpy(m_aucAcademy.data() + kAcademyWriterOffset, pucBody + kNoticeWriterAt, kNoticeWriterSize);
    // The text up to its terminator, cut to the field and always terminated.
    std::uint8_t* text = m_aucAcademy.data() + kAcademyTextOffset;
    std::memset(text, 0, kNoticeTextSize);
    const std::size_t available = uiLength - kNoticeTextAt;
    // The scan stops at the terminator, the end of the body or one byte short of the field,
    // whichever comes first. That last byte stays 0 from the memset above and terminates a cut
    // text.
    const std::size_t length =
        strnlen(reinterpret_cast<const char*>(pucBody + kNoticeTextAt), std::min(available, kNoticeTextSize - 1));
    std::memcpy(text, pucBody + kNoticeTextAt, length);
    return true;
}

std::string CClientGuildAcademy::GetNoticeText() const {
    return GuildFieldText(m_aucAcademy.data() + kAcademyTextOffset, kNoticeTextSize);
}

std::string CClientGuildAcademy::GetNoticeWriter() const {
    return GuildFieldText(m_aucAcademy.data() + kAcademyWriterOffset, kNoticeWriterSize);
}

void CClientGuildAcademy::AddWarGuilds(const std::uint8_t* pucBody, std::size_t uiLength) {
    const MessageReader reader(pucBody, uiLength);
    std::uint16_t count = 0;
    if (!reader.U16(0, count)) {
        return;
    }
    // A count beyond the body stops at its end.
    for (std::size_t i = 0; i < count && reader.Has(kWarEntriesAt + kWarEntrySize * i, kWarEntrySize); ++i) {
        const std::uint8_t* entry = pucBody + kWarEntriesAt + kWarEntrySize * i;
        const std::uint8_t state = entry[4];
        // emplace does not overwrite, so a guild that is already listed keeps its old state;
        // SetWarGuild is the call that replaces it.
        m_kWarGuilds.emplace(GetU32(entry), state);
        // The flag follows the state in the message, even when emplace kept an older entry. Other
        // states leave the flag as it was.
        if (state == kWarRunning) {
            m_bWarListActive = true;
        }
    }
}

void CClientGuildAcademy::SetWarGuild(std::uint32_t uiGuild, std::uint8_t ucState) {
    m_bWarListActive = true;
    m_kWarGuilds[uiGuild] = ucState;
}

void CClientGuildAcademy::ChangeWarGuild(std::uint32_t uiGuild, std::uint8_t ucState) {
    m_bWarListActive = false;
    // A guild that is not listed is not added here, unlike in SetWarGuild.
    if (const auto it = m_kWarGuilds.find(uiGuild); it != m_kWarGuilds.end()) {
        it->second = ucState;
    }
}

void CClientGuildAcademy::RequestHistory() const {
    const CClientGuild* guild = GuildTask::GetClientGuild();
    // Any one of the three grounds is enough; without one no request is sent. The request has no
    // body.
    if ((guild && guild->IsGuildActive()) || IsMasterSelf() || IsAcademyMember()) {
        NetMgr::Instance().SendToWorld(kDepartment, kHistoryRequest, nullptr, 0);
    }
}

void CClientGuildAcademy::AppendHistory(const std::uint8_t* pucRecord) {
    HistoryRecord record{};
    // The record is copied whole, so the caller must supply 32 readable bytes.
    std::memcpy(record.data(), pucRecord, kHistorySize);
    m_kHistory.push_back(record);
}

void CClientGuildAcademy::LeaveAcademy() {
    SetAcademyMember(false);
    // The member flag is kept twice, here and on the character; the character may not exist yet or
    // any more.
    if (MainChar* main = g_pkMainChar) {
        main->SetAcademyMember(false);
    }
}

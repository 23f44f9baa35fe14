#pragma once
// The own character's guild academy as the academy task keeps it: the academy section of
// the guild record (master, values, notice), whether the character is an academy member,
// the guilds the academy is at war with and the academy's history.

#include "data/CGuild.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <string>

class CClientGuildAcademy : public CGuild {
public:
    static constexpr std::size_t kMasterNameSize = 20;
    // One history record as received: u32 (not read), u16 year (4), month (6), day (7),
    // the name concerned (8, 20 bytes), u32 kind (28).
    static constexpr std::size_t kHistorySize = 32;
    using HistoryRecord = std::array<std::uint8_t, kHistorySize>;
    // The war state of an opposing guild whose war runs.
    static constexpr std::uint8_t kWarRunning = 2;
    static constexpr std::uint16_t kDepartment = 38;
    static constexpr std::uint16_t kHistoryRequest = 143;

    bool IsAcademyMember() const { return m_uiAcademyMember != 0; }
    void SetAcademyMember(bool bOn) { m_uiAcademyMember = bOn ? 1 : 0; }
    // The own character left the academy (or it closed): no longer a member, and the
    // character's name board loses the academy mark the login gave it.
    void LeaveAcademy();
    bool IsWarListActive() const { return m_bWarListActive; }
    // The guild is in the war map with state 2.
    bool IsWarActiveWith(std::uint32_t uiGuild) const;
    // The master's 20-byte name is the own character's.
    bool IsMasterSelf() const;
    // The 20-byte name is the master's.
    bool IsMaster(const std::uint8_t* pucName) const;
    std::string GetMasterName() const;
    // The master's 20-byte name field takes the name (zero-padded).
    void SetMasterName(const std::uint8_t* pucName);

    // Values A, B and C of the academy section (38/8).
    std::uint32_t GetValue(std::size_t uiIndex) const;
    void SetValues(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC);
    // 38/38: the notice time (36 bytes at 4), writer (40, 20 bytes) and text (62,
    // terminated); false, and nothing copied, for a body too short for its head.
    bool SetNoticeFromMessage(const std::uint8_t* pucBody, std::size_t uiLength);
    std::string GetNoticeText() const;
    std::string GetNoticeWriter() const;

    // 38/124: u16 count, then entries {u32 guild, state}; a guild already listed keeps its
    // entry; entries past the body are not read.
    void AddWarGuilds(const std::uint8_t* pucBody, std::size_t uiLength);
    // 38/125: the list is in force, the guild's state set (or the guild added).
    void SetWarGuild(std::uint32_t uiGuild, std::uint8_t ucState);
    // 38/126: the list is no longer in force; a listed guild takes the state.
    void ChangeWarGuild(std::uint32_t uiGuild, std::uint8_t ucState);
    std::size_t GetWarGuildCount() const { return m_kWarGuilds.size(); }

    // 38/143 when the character is in a guild, is the master or an academy member.
    void RequestHistory() const;
    void ClearHistory() { m_kHistory.clear(); }
    void AppendHistory(const std::uint8_t* pucRecord);
    const std::list<HistoryRecord>& GetHistory() const { return m_kHistory; }

protected:
    void ClearWarGuilds() { m_kWarGuilds.clear(); }

private:
    bool m_bWarListActive = false;
    std::map<std::uint32_t, std::uint8_t> m_kWarGuilds;
    std::uint32_t m_uiAcademyMember = 0;
    std::list<HistoryRecord> m_kHistory;
};

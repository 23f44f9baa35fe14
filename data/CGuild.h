#pragma once
// The client's copy of the player's guild: the guild record (1067 bytes as the guild
// messages carry it), the opposing guilds of its wars, the war records of the guild list
// and the academy part. Every operation takes the body of one message of the guild
// department (29) and answers 1 when it changed the model, 0 when it refused: a wrong
// result code, a guild that is not joined, a message too short for its fields.
//
// Guild record (offsets):
//     0 u32 guild number            4 name (16)             20 u32 value A   24 u32 value B
//    28 propensity                 29 second propensity     30 u32 war points
//    44 u32 founding time          48 its local-time breakdown (36 bytes)
//    88 state of the war this guild declared; 89 three u32 times of it; 101 their
//       breakdowns; 209 u32 opposing guild; 213 its name (16); 229 byte; 230 84 bytes
//   314 three u32 war-result counters (outcomes 0, 1, 2)
//   326 scheduled-event flag; 327 u32 its time; 331 the breakdown
//   495 u32 notice time; 499 the breakdown; 535 notice writer (20); 555 notice text (512)
// A breakdown is the nine i32 calendar fields of the local time: seconds, minutes, hours,
// day of month, month 0-11, years since 1900, weekday, day of year, daylight flag.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

// One entry of the opposing-guild list: the 234-byte war record of messages 29/39 and
// 29/50. 0 u32 the other guild, 4 its name (16), 20 byte, 21 war state (2 running,
// 3 over), 22 u32 seconds to the next step, 26 three u32 times, 38 their breakdowns,
// 146 u32 the guild that declared the war (the key of the list), 150 84 further bytes.
class GuildWarEntry {
public:
    static constexpr std::size_t kSize = 234;
    static constexpr std::size_t kStateOffset = 21;
    static constexpr std::size_t kTimesOffset = 26;
    static constexpr std::size_t kBreakdownsOffset = 38;
    static constexpr std::size_t kDeclaringGuildOffset = 146;

    GuildWarEntry() { m_aucBytes.fill(0); }
    static GuildWarEntry FromBytes(const std::uint8_t* bytes);

    const std::uint8_t* Bytes() const { return m_aucBytes.data(); }
    std::uint8_t* Bytes() { return m_aucBytes.data(); }
    std::uint32_t GetOtherGuild() const;
    std::uint8_t GetState() const { return m_aucBytes[kStateOffset]; }
    void SetState(std::uint8_t state) { m_aucBytes[kStateOffset] = state; }
    std::uint32_t GetTime(std::size_t index) const;
    std::uint32_t GetDeclaringGuild() const;

private:
    std::array<std::uint8_t, kSize> m_aucBytes;
};

class CGuild {
public:
    static constexpr std::size_t kRecordSize = 1067;
    static constexpr std::size_t kBreakdownSize = 36;
    static constexpr std::size_t kListEntrySize = 42;
    static constexpr std::size_t kAcademySectionSize = 736;
    static constexpr std::uint16_t kSuccess = 3137;
    // Offsets of the guild record.
    static constexpr std::size_t kNumberOffset = 0;
    static constexpr std::size_t kNameOffset = 4;
    static constexpr std::size_t kNameSize = 16;
    static constexpr std::size_t kValueAOffset = 20;
    static constexpr std::size_t kValueBOffset = 24;
    static constexpr std::size_t kPropensityOffset = 28;
    static constexpr std::size_t kSecondPropensityOffset = 29;
    static constexpr std::size_t kWarPointsOffset = 30;
    static constexpr std::size_t kFoundingTimeOffset = 44;
    static constexpr std::size_t kOwnWarStateOffset = 88;
    static constexpr std::size_t kOwnWarTimesOffset = 89;
    static constexpr std::size_t kOwnWarBreakdownsOffset = 101;
    static constexpr std::size_t kOwnWarGuildOffset = 209;
    static constexpr std::size_t kOwnWarNameOffset = 213;
    static constexpr std::size_t kOwnWarByteOffset = 229;
    static constexpr std::size_t kOwnWarRestOffset = 230;
    static constexpr std::size_t kWarResultsOffset = 314;
    static constexpr std::size_t kEventFlagOffset = 326;
    static constexpr std::size_t kEventTimeOffset = 327;
    static constexpr std::size_t kNoticeTimeOffset = 495;
    static constexpr std::size_t kNoticeWriterOffset = 535;
    static constexpr std::size_t kNoticeTextOffset = 555;
    static constexpr std::size_t kNoticeTextSize = 512;
    // Offsets of the academy section (from its master name on).
    static constexpr std::size_t kAcademyMasterOffset = 0;
    static constexpr std::size_t kAcademyFirstU16Offset = 20;
    static constexpr std::size_t kAcademySecondU16Offset = 22;
    static constexpr std::size_t kAcademyValuesOffset = 24;
    static constexpr std::size_t kAcademyBlockOffset = 36;
    static constexpr std::size_t kAcademyNoticeTimeOffset = 168;
    static constexpr std::size_t kAcademyWriterOffset = 204;
    static constexpr std::size_t kAcademyTextOffset = 224;

    CGuild();
    virtual ~CGuild();
    CGuild(const CGuild&) = delete;
    CGuild& operator=(const CGuild&) = delete;

    // --- Message readers, in slot order ---
    // 29/6, the founding answer: result (0), u32 guild number (2), name (6, 16 bytes),
    // propensity (22), u32 founding time (23). With result 3137 the record is reset to
    // those values, every time field set to the founding time, the opposing-guild list
    // emptied and the guild joined.
    virtual int InitFromCreation(const std::uint8_t* message, std::size_t size);
    // 29/8, 29/17, 29/19, 29/21: answer 1, change nothing.
    virtual int OnReply8(const std::uint8_t* message, std::size_t size);
    virtual int OnReply17(const std::uint8_t* message, std::size_t size);
    virtual int OnReply19(const std::uint8_t* message, std::size_t size);
    virtual int OnReply21(const std::uint8_t* message, std::size_t size);
    // 29/25: result (0), the guild record (2); result 3137 copies it and joins.
    virtual int SetGuildRecord(const std::uint8_t* message, std::size_t size);
    // 1 when the message's result code is 3137.
    virtual int CheckResult(const std::uint8_t* message, std::size_t size);
    // 29/47: name (0, 16), flag (16), u32 time (17), breakdown (21).
    virtual int SetScheduledEvent(const std::uint8_t* message, std::size_t size);
    // 29/48: leaves the guild (the opposing guilds and war records go with it).
    virtual int Leave(const std::uint8_t* message, std::size_t size);
    // 29/43 and 29/44: u32 at 28 and 32 into values A and B.
    virtual int SetValuesA(const std::uint8_t* message, std::size_t size);
    virtual int SetValuesB(const std::uint8_t* message, std::size_t size);
    // 29/45: u32 time (0), breakdown (4), writer (40, 20 bytes), text (62, at most 511).
    virtual int SetNotice(const std::uint8_t* message, std::size_t size);
    // 29/46: the second propensity (0).
    virtual int SetSecondPropensity(const std::uint8_t* message, std::size_t size);
    // 29/35: 1 when the result code is 3137.
    virtual int CheckWarDeclareResult(const std::uint8_t* message, std::size_t size);
    // 29/39: result (0), flags (2; bit 0 empties the list), u16 count (3), war records
    // from 5; each replaces the entry of the same declaring guild or joins at the tail.
    virtual int SetWarList(const std::uint8_t* message, std::size_t size);
    // 29/50: one war record; one declared by this guild also fills the own-war fields.
    virtual int OnWarDeclared(const std::uint8_t* message, std::size_t size);
    // 29/51: name (0, 16), u32 declaring guild (16), u32 start time (20), breakdown (24):
    // that war runs (state 2) from the start time.
    virtual int OnWarStarted(const std::uint8_t* message, std::size_t size);
    // 29/52: name (0, 16), u32 declaring guild (16), u32 war points (28), outcome (32).
    virtual int OnWarEnded(const std::uint8_t* message, std::size_t size);
    // 29/53: the war this guild declared is cancelled.
    virtual int OnOwnWarCancelled(const std::uint8_t* message, std::size_t size);
    // The academy notice: breakdown (4), writer (40, 20 bytes), text (62); nothing while
    // the academy part is inactive.
    virtual int SetAcademyNotice(const std::uint8_t* message, std::size_t size);

    // --- War records of the guild list (29/37 entries of 42 bytes) ---
    void AppendWarRecord(const std::uint8_t* entry, std::size_t size);
    void ClearWarRecords() { m_kWarRecords.clear(); }
    // The opposing-guild list emptied (the war window asks for it anew).
    void ClearWarList() { m_kWarList.clear(); }
    const std::list<std::array<std::uint8_t, kListEntrySize>>& GetWarRecords() const {
        return m_kWarRecords;
    }

    // --- Academy part ---
    // Marks it active with the master's name ("Unknown" for null), values cleared, the
    // notice text emptied and the two u16 values 0 and 50.
    void SetUpAcademy(const CharName* masterName);
    // Copies the 736-byte section (master name to notice text) of the academy message.
    bool LoadAcademySection(const std::uint8_t* section, std::size_t size);
    bool IsAcademyActive() const { return m_uiAcademyActive != 0; }
    void SetAcademyActive(bool active) { m_uiAcademyActive = active ? 1 : 0; }
    const std::uint8_t* GetAcademySection() const { return m_aucAcademy.data(); }

    // --- Queries ---
    bool IsJoined() const { return m_uiJoined != 0; }
    const std::uint8_t* GetRecord() const { return m_aucRecord.data(); }
    std::uint32_t GetGuildNumber() const;
    std::uint32_t GetWarResult(std::size_t outcome) const;
    const std::list<GuildWarEntry>& GetWarList() const { return m_kWarList; }
    // The entry of the war the guild declared; null when none.
    GuildWarEntry* FindWar(std::uint32_t declaringGuild);

protected:
    // Replaces the entry of the same declaring guild, else appends at the tail.
    void AddOrUpdateWar(const GuildWarEntry& entry);
    void RemoveWar(std::uint32_t declaringGuild);
    // Stores a 32-bit time and its local-time breakdown at the two record offsets.
    void SetTimeField(std::size_t timeOffset, std::size_t breakdownOffset, std::uint32_t time);

    std::uint32_t m_uiJoined = 0;
    std::array<std::uint8_t, kRecordSize> m_aucRecord;
    std::list<GuildWarEntry> m_kWarList;
    std::list<std::array<std::uint8_t, kListEntrySize>> m_kWarRecords;
    std::uint32_t m_uiAcademyActive = 0;
    std::array<std::uint8_t, kAcademySectionSize> m_aucAcademy;
};

// Writes the nine calendar fields of the local time of `time` (36 bytes).
void WriteTimeBreakdown(std::uint8_t* out, std::uint32_t time);

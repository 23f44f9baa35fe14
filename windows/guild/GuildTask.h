#pragma once
// The own guild as the client knows it, and the small stores beside it that every window
// reads: the guild records (the own guild's record and the entries of the guild list),
// the war list, the member list, the tournament match state, and the cache of other
// guilds' names and emblems. One task of the task tree lives while the game screen runs
// and takes the guild messages; every caller accepts that there is none.

#include "data/CGuild.h"
#include "data/CGuildMember.h"
#include "engine/core/NiPointer.h"
#include "game/ITask.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

class GTTMiniSkillWin;
class GTTSkillWin;
class GuildNpcMenuWin;
class GuildTournamentStorageWin;
class MsgBox;
class RkFrameWork;

// A zero-padded name field of a guild message or record (terminated or filling its size).
std::string GuildFieldText(const std::uint8_t* pucField, std::size_t uiSize);

// The own guild's model over the guild record and the lists the guild messages fill.
class CClientGuild : public CGuild {
public:
    static constexpr std::int32_t kNoMatch = 1;
    static constexpr std::int32_t kMatched = 2;
    static constexpr std::uint8_t kWarRunning = 2;

    // One record of the guild history (29/254): u32 (not read), u16 year (4), month (6),
    // day (7), character name (8, 20 bytes), u32 event kind (28).
    static constexpr std::size_t kHistorySize = 32;
    using HistoryRecord = std::array<std::uint8_t, kHistorySize>;
    static constexpr std::uint16_t kHistoryRequest = 253;

    bool IsGuildActive() const { return IsJoined(); }
    // The own member record's grade is 0 (the guild master): false outside a guild, while
    // there is no member list or the own name is missing from it.
    bool IsMaster() const;
    // The rights of the own grade, on the same terms as IsMaster.
    bool MayUseMemberCommands() const { return OwnGradeBelow(2); }
    bool MaySetGrades() const { return OwnGradeBelow(1); }
    bool MayInvite() const { return OwnGradeBelow(2); }
    bool MayEditNotice() const { return OwnGradeBelow(3); }
    bool MayUseMasterMenu() const { return OwnGradeBelow(1); }
    bool MayDeclareWar() const { return OwnGradeBelow(2); }
    bool MayUseGuildStorage() const { return OwnGradeBelow(1); }
    bool MayUseAcademyMenu() const { return OwnGradeBelow(4); }

    // The guild history, oldest first.
    const std::list<HistoryRecord>& GetHistory() const { return m_kHistory; }
    void ClearHistory() { m_kHistory.clear(); }
    // Asks the world manager for the history (29/253) while in a guild.
    void RequestHistory() const;
    // The own member record (the account's character name), or null on the same terms.
    const std::uint8_t* FindOwnMember() const;
    // Some war of the list is with that guild / runs (state 2) with it.
    bool IsWarGuild(std::uint32_t uiGuild) const;
    bool IsWarActiveWith(std::uint32_t uiGuild) const;
    // The war the own guild declared runs (state 2) against that guild.
    bool IsCurrentWarOpponent(std::uint32_t uiGuild) const;
    bool IsInTournamentMatch() const { return m_iMatchState == kMatched; }
    void SetMatchState(std::int32_t iState) { m_iMatchState = iState; }

    // The guild list's entry (42 bytes: u32 number, name 16, propensity, two bytes, u16,
    // byte, a second name 16) of a guild; null when the list holds none.
    const std::uint8_t* FindListEntry(std::uint32_t uiGuild) const;

protected:
    std::list<HistoryRecord> m_kHistory;

private:
    bool OwnGradeBelow(std::uint8_t ucGrade) const;

    std::int32_t m_iMatchState = kNoMatch;
};

// Other guilds' names and emblems by guild number. An unknown guild is asked of the world
// manager once (29/118); its answer (29/119) fills the entry.
class GuildNameCache {
public:
    static constexpr std::int16_t kNoEmblem = -1;
    static constexpr std::uint16_t kDepartment = 29;
    static constexpr std::uint16_t kRequestCommand = 118;
    static constexpr std::uint16_t kAnswerCommand = 119;
    static constexpr std::size_t kNameSize = 16;
    // The answer: u32 guild (0), name (4, 16 bytes), i16 emblem (20).
    static constexpr std::size_t kAnswerSize = 22;

    // The known name (terminated, at most 16 bytes); none while it is unknown, asking for
    // it when the guild has no entry yet.
    std::optional<std::string> GetName(std::uint32_t uiGuild);
    void SetName(std::uint32_t uiGuild, const char* pcName, std::size_t uiSize);
    // The known emblem (low byte number, high byte frame; -1 none); null while unknown.
    const std::int16_t* GetEmblem(std::uint32_t uiGuild);
    // Stored only for a guild the cache holds; an unknown one is asked for instead.
    void SetEmblem(std::uint32_t uiGuild, std::int16_t sEmblem);
    // 29/119; false for any other message (not taken). A short answer is taken and ignored.
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, const std::uint8_t* pucBody,
                  std::size_t uiLength);
    std::size_t GetCount() const { return m_kEntries.size(); }
    // Raised by every name or emblem that arrives: what waits for one looks again.
    std::uint32_t GetRevision() const { return m_uiRevision; }

private:
    struct Entry {
        std::string m_kName;
        bool m_bKnown = false;
        std::int16_t m_sEmblem = kNoEmblem;
    };
    Entry& Ask(std::uint32_t uiGuild);

    std::map<std::uint32_t, Entry> m_kEntries;
    std::uint32_t m_uiRevision = 0;
};

// The member list of the own guild: a child task of the guild task that takes the member
// messages (29/27 pages, joins, leaves, grades, presence and the member values).
class GuildMemberTask : public ISingletonTask<GuildMemberTask>, public CGuildMember {
public:
    explicit GuildMemberTask(ITask* pkParent = nullptr) : ISingletonTask(pkParent) {}
    // The list of the living member task, or null.
    static CGuildMember* GetMemberList() { return FindInstance(); }

    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
};

class GuildTask : public ITask, public CClientGuild {
public:
    static constexpr std::uint16_t kDepartment = 29;
    // The guild list entries: result (0), flags (2; bit 0 empties the list), u16 count (3),
    // 42-byte entries from 5. Both success codes keep the entries.
    static constexpr std::uint16_t kListMoreResult = 12696;
    // A refused list also tells why (TextData3).
    static constexpr std::uint16_t kListRefusedResult = 3356;
    static constexpr std::uint32_t kListRefusedText = 0x032D6F69;
    // While the guild war window is open the war list is asked for again after this long.
    static constexpr float kWarListInterval = 10.0f;
    // The name of a guild changed (TextData2).
    static constexpr std::uint32_t kRenamedText = 0x80DCC5C0;
    // The messenger messages the task posts to the framework: a system text, the guild
    // window's refresh, the guild war window's war list and guild list.
    static constexpr std::uint32_t kPostText = 25;
    static constexpr std::uint32_t kPostGuildChanged = 41;
    static constexpr std::uint32_t kPostWarList = 50;
    // The war notice line (declared, started, over).
    static constexpr std::uint32_t kPostWarNotice = 46;
    static constexpr std::uint32_t kPostGuildList = 51;

    // The guild-mark box: TextData2 with the six values of the guild's list entry (name,
    // propensity, the two bytes, the 16-bit value, the last byte), buttons that queue 236
    // and 237 in the game framework.
    static constexpr std::uint32_t kGuildMarkText = 0x7E97E3DF; // TextData2
    static constexpr std::int32_t kGuildMarkBoxStyle = 2;
    static constexpr std::int32_t kGuildMarkFirstCommand = 236;
    static constexpr std::int32_t kGuildMarkSecondCommand = 237;

    // Makes the one task when there is none (under the root task when there is one) and
    // makes `pkParentTarget` its messenger's target; the task.
    static GuildTask* New(IDirectMessenger* pkParentTarget = nullptr);
    // Drops the task: it and its member task finish and leave the tree.
    static void Release();
    static GuildTask* GetInstance() { return ms_spInstance; }
    static CClientGuild* GetClientGuild() { return ms_spInstance; }
    // Message 41 (the guild's data changed) from the task's messenger; nothing without a
    // task.
    static void NotifyGuildChanged();
    // Out of the guild: not joined, the member list emptied and the history forgotten.
    void LeaveGuild();

    GuildTask();
    ~GuildTask() override;

    // The member task joins as a child.
    void OnStart() override;
    // While the war window wants it, the war list is asked for every ten seconds.
    void Update(float fTime) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    void SetWarRefresh(bool bOn) { m_bWarRefresh = bOn; }
    std::uint32_t GetGuildListTotal() const { return m_uiGuildListTotal; }

    // The name cache through the task; none / null without a task.
    static std::optional<std::string> GetGuildName(std::uint32_t uiGuild);
    static const std::int16_t* GetGuildEmblem(std::uint32_t uiGuild);
    // The name cache's revision; 0 without the task.
    static std::uint32_t GetNameCacheRevision();
    static void SetGuildEmblem(std::uint32_t uiGuild, const std::int16_t* psEmblem);

    GuildNameCache& GetNameCache() { return m_kNameCache; }

    // Opens the box of the guild that the character of the handle belongs to (the guild
    // id map); null, and nothing shown, when the handle has no guild, the guild list holds
    // no entry of it or the box cannot be made. The framework hears the buttons.
    MsgBox* OpenGuildMarkBox(std::uint16_t usHandle, RkFrameWork* pkOwner);

    // The windows the task holds, made with the task (null while a class makes none).
    GuildNpcMenuWin* GetNpcMenuWin() const;
    GTTSkillWin* GetTournamentSkillWin() const;
    GTTMiniSkillWin* GetTournamentMiniSkillWin() const;
    GuildTournamentStorageWin* GetTournamentStorageWin() const;

private:
    void MakeWindows();
    // 4/18 at zone entry: u32 in-guild flag (0), the record (4) when it is set.
    void OnGuildData(const std::uint8_t* pucBody, std::size_t uiLength);
    // 29/37: the guild list entries.
    void OnGuildList(const std::uint8_t* pucBody, std::size_t uiLength);
    // The notice of a war declared (29/50), started (29/51) or over (29/52), as a system
    // text and on the war notice line.
    void PostWarNotice(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength);
    // 29/254: result (0), u16 count (4), 32-byte history records from 8.
    void OnHistory(const std::uint8_t* pucBody, std::size_t uiLength);
    // 29/174: u32 guild (0), its new name (4, 16 bytes).
    void OnGuildRenamed(const std::uint8_t* pucBody, std::size_t uiLength);
    // The joined guild's number becomes the main character's and its name the cache's.
    void AdoptOwnGuild();
    void Post(std::uint32_t uiMessage, void* pvData = nullptr);

    static NiPointer<GuildTask> ms_spInstance;
    GuildNameCache m_kNameCache;
    RkWinPtr m_spNpcMenuWin;
    RkWinPtr m_spTournamentSkillWin;
    RkWinPtr m_spTournamentMiniSkillWin;
    RkWinPtr m_spTournamentStorageWin;
    std::string m_kNoticeText;
    float m_fWarListTime = 0.0f;
    bool m_bWarRefresh = false;
    std::uint32_t m_uiGuildListTotal = 0;
};

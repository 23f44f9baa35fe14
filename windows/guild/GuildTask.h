#pragma once
// The own guild as the client knows it, and the small stores beside it that every window
// reads: the guild records (the own guild's record and the entries of the guild list),
// the war list, the tournament match state, and the cache of other guilds' names and
// emblems. One task lives while the game screen runs; every caller accepts that there is
// none.

#include "data/CGuild.h"
#include "ui/RkWin.h"

#include <array>
#include <cstdint>
#include <functional>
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

// The own guild's model over the guild record and the lists the guild messages fill.
class CClientGuild : public CGuild {
public:
    static constexpr std::int32_t kNoMatch = 1;
    static constexpr std::int32_t kMatched = 2;
    static constexpr std::uint8_t kWarRunning = 2;

    bool IsGuildActive() const { return IsJoined(); }
    // Some war of the list is with that guild / runs (state 2) with it.
    bool IsWarGuild(std::uint32_t uiGuild) const;
    bool IsWarActiveWith(std::uint32_t uiGuild) const;
    bool IsInTournamentMatch() const { return m_iMatchState == kMatched; }
    void SetMatchState(std::int32_t iState) { m_iMatchState = iState; }

    // The guild list's entry (42 bytes: u32 number, name 16, propensity, two bytes, u16,
    // byte, a second name 16) of a guild; null when the list holds none.
    const std::uint8_t* FindListEntry(std::uint32_t uiGuild) const;

private:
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

private:
    struct Entry {
        std::string m_kName;
        bool m_bKnown = false;
        std::int16_t m_sEmblem = kNoEmblem;
    };
    Entry& Ask(std::uint32_t uiGuild);

    std::map<std::uint32_t, Entry> m_kEntries;
};

class GuildTask : public CClientGuild {
public:
    // The guild-mark box: TextData2 with the six values of the guild's list entry (name,
    // propensity, the two bytes, the 16-bit value, the last byte), buttons that queue 236
    // and 237 in the game framework.
    static constexpr std::uint32_t kGuildMarkText = 0x7E97E3DF; // TextData2
    static constexpr std::int32_t kGuildMarkBoxStyle = 2;
    static constexpr std::int32_t kGuildMarkFirstCommand = 236;
    static constexpr std::int32_t kGuildMarkSecondCommand = 237;

    // Makes the one task when there is none; the task.
    static GuildTask* New();
    static void Release();
    static GuildTask* GetInstance() { return ms_spInstance.get(); }
    static CClientGuild* GetClientGuild() { return ms_spInstance.get(); }

    // The name cache through the task; none / null without a task.
    static std::optional<std::string> GetGuildName(std::uint32_t uiGuild);
    static const std::int16_t* GetGuildEmblem(std::uint32_t uiGuild);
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

    static std::unique_ptr<GuildTask> ms_spInstance;
    GuildNameCache m_kNameCache;
    RkWinPtr m_spNpcMenuWin;
    RkWinPtr m_spTournamentSkillWin;
    RkWinPtr m_spTournamentMiniSkillWin;
    RkWinPtr m_spTournamentStorageWin;
};

#pragma once
// The own guild as the client knows it, and the small stores beside it that every window
// reads: the guild records (the own guild's record and the entries of the guild list),
// the war list, the member list, the tournament match state, and the cache of other
// guilds' names and emblems. One task of the task tree lives while the game screen runs
// and takes the guild messages; every caller accepts that there is none.

#include "data/CGuild.h"
#include "data/CGuildMember.h"
#include "data/DataRow.h"
#include "engine/core/NiNode.h"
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

class GTIFlagWin;
class GTStatusMiniWin;
class GTStatusWin;
class GTTDiceWin;
class GTTMiniSkillWin;
class GTTSkillWin;
class GuildMasterMenuWin;
class GuildMenuWin;
class GuildNpcMenuWin;
class GuildSelectWin;
class GuildTournamentBaseWin;
class GuildTournamentScheduleWin;
class GuildTournamentStorageWin;
class MsgBox;
class NiNode;
class RkFrameWork;

// A zero-padded name field of a guild message or record (terminated or filling its size).
std::string GuildFieldText(const std::uint8_t* pucField, std::size_t uiSize);

// The first "GTIView.zrn" row (in table order) whose first byte is the code (name at 34,
// 32 bytes; kind at 66), or an empty row; the table's row count (0 when not loaded).
DataRow FindGTIViewRow(std::uint8_t ucCode);
std::uint32_t GetGTIViewRowCount();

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
    // The guild is the opponent of the running match (and the match runs).
    bool IsTournamentOpponent(std::uint32_t uiGuild) const { return uiGuild == m_uiOpponent; }
    bool IsTournamentOpponentInMatch(std::uint32_t uiGuild) const {
        return IsTournamentOpponent(uiGuild) && IsInTournamentMatch();
    }
    std::uint32_t GetTournamentOpponent() const { return m_uiOpponent; }
    const std::string& GetTournamentOpponentName() const { return m_kOpponentName; }
    // Some war of the list runs (state 2).
    bool HasActiveWar() const;

    // The tournament schedule (29/127): nine values, the state, and 31 slots of
    // {byte, u32 guild, name 16}.
    static constexpr std::size_t kScheduleSlots = 31;
    static constexpr std::size_t kScheduleSlotSize = 21;
    static constexpr std::size_t kScheduleValues = 9;
    // The name of the guild in the schedule (at most 16 characters); null for guild 0 or a
    // guild the schedule does not hold.
    const char* FindScheduleName(std::uint32_t uiGuild);
    // FindScheduleName as a text: empty where it finds none.
    std::string ScheduleName(std::uint32_t uiGuild);
    void ResetSchedule();

    // The match record the tournament windows read (29/131, 29/210, 29/213, 29/216).
    struct TournamentMatch {
        std::int32_t m_iMatchValue = -1;
        std::int32_t m_iSideAGuild = 0;
        std::int32_t m_iSideAScore = 0;
        std::int32_t m_iSideBGuild = 0;
        std::int32_t m_iSideBScore = 0;
        std::int32_t m_iSideANumber = 0;
        std::int16_t m_sSideAIndex = -1;
        std::string m_kSideAName;
        std::int32_t m_iSideBNumber = 0;
        std::int16_t m_sSideBIndex = -1;
        std::string m_kSideBName;
        std::uint32_t m_uiFirstGuild = 0;
        std::uint32_t m_uiSecondGuild = 0;
    };
    const TournamentMatch& GetMatch() const { return m_kMatch; }

    // The guild storage values (29/191, 29/194, and the halves of the tournament storage
    // contents' second amount, 29/146) and the quit panel (29/216).
    std::int32_t GetStorageValueA() const { return m_iStorageValueA; }
    std::int32_t GetStorageValueB() const { return m_iStorageValueB; }
    void SetStorageValues(std::int32_t iA, std::int32_t iB) {
        m_iStorageValueA = iA;
        m_iStorageValueB = iB;
    }
    bool IsQuitPanelShown() const { return m_bQuitPanel; }
    std::int32_t GetQuitPanelValue() const { return m_iQuitPanelValue; }
    // The quit-panel state of the main character (a held state): the flag follows it.
    void SetQuitPanelShown(bool bShown) { m_bQuitPanel = bShown; }

    // The guild list's entry (42 bytes: u32 number, name 16, propensity, two bytes, u16,
    // byte, a second name 16) of a guild; null when the list holds none.
    const std::uint8_t* FindListEntry(std::uint32_t uiGuild) const;

protected:
    std::list<HistoryRecord> m_kHistory;
    std::array<std::uint8_t, kScheduleSlots * kScheduleSlotSize> m_aucSchedule{};
    std::array<std::uint32_t, kScheduleValues> m_auiScheduleValues{};
    TournamentMatch m_kMatch;
    std::uint32_t m_uiOpponent = 0;
    std::string m_kOpponentName;
    std::int32_t m_iStorageValueA = 0;
    std::int32_t m_iStorageValueB = 0;
    std::int32_t m_iQuitPanelValue = -1;
    bool m_bQuitPanel = false;
    std::int32_t m_iMatchState = kNoMatch;

private:
    bool OwnGradeBelow(std::uint8_t ucGrade) const;

    char m_acNameBuf[kNameSize + 1] = {};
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
// messages (29/27 pages, joins, leaves, grades, presence and the member values), the guild
// and academy invitations (29/11, 38/43) with their yes/no boxes and the outcomes.
class GuildMemberTask : public ISingletonTask<GuildMemberTask>, public CGuildMember {
public:
    static constexpr std::uint16_t kAcademyDepartment = 38;
    // The answers of the invitations: {guild name 16, byte} and {guild name 16, inviter
    // name 20, byte}; byte 1 accepts.
    static constexpr std::uint16_t kGuildInviteAnswer = 12;
    static constexpr std::uint16_t kAcademyInviteAnswer = 44;
    static constexpr std::size_t kGuildInviteAnswerSize = 17;
    static constexpr std::size_t kAcademyInviteAnswerSize = 37;
    // The game option byte that refuses guild and academy invitations.
    static constexpr std::size_t kRefuseInviteOptionByte = 19;
    // The question of both invitations (TextData, inviter and guild).
    static constexpr std::uint32_t kInviteText = 0x210BFF34;

    explicit GuildMemberTask(ITask* pkParent = nullptr) : ISingletonTask(pkParent) {}
    ~GuildMemberTask() override;
    // The list of the living member task, or null.
    static CGuildMember* GetMemberList() { return FindInstance(); }

    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    // 27: an invitation box answered (0 accepts, 1 declines, anything else sends nothing).
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The first member with grade 0 among the listed, or null.
    const std::uint8_t* FindMaster() const;
    // The listed members whose online bit is set.
    std::uint16_t CountOnline() const;
    RkWin* GetGuildInviteBox() const { return m_spGuildInviteBox; }
    RkWin* GetAcademyInviteBox() const { return m_spAcademyInviteBox; }

private:
    bool OnAcademyPacket(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength);
    // 29/11 and 38/43: name (16), inviter (20); declined at once under the refusing option
    // or in a dice game.
    void OnInvitation(bool bAcademy, const std::uint8_t* pucBody, std::size_t uiLength);
    void SendInviteAnswer(bool bAcademy, std::uint8_t ucAnswer) const;
    // 38/46: an academy member joins the guild.
    void OnAcademyMemberJoined(const std::uint8_t* pucBody, std::size_t uiLength);

    RkWinPtr m_spGuildInviteBox;
    RkWinPtr m_spAcademyInviteBox;
    std::array<std::uint8_t, 20> m_aucInviterName{};
    std::array<std::uint8_t, 16> m_aucInviteGuildName{};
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
    // The guild war window opened; the academy window's refresh.
    static constexpr std::uint32_t kPostOpenWarWin = 45;
    static constexpr std::uint32_t kPostAcademyChanged = 71;

    // What the windows ask of the task (OnMessage): a box answered, the guild menu, the
    // master's menu, a guild request to send (GuildRequest), the war window, the select
    // window.
    static constexpr std::uint32_t kMsgBoxAnswer = 27;
    static constexpr std::uint32_t kMsgOpenGuildMenu = 42;
    static constexpr std::uint32_t kMsgOpenMasterMenu = 43;
    static constexpr std::uint32_t kMsgSendRequest = 44;
    static constexpr std::uint32_t kMsgOpenWarWin = 45;
    static constexpr std::uint32_t kMsgOpenSelectWin = 47;
    // The founding request (29/5): sent once until its answer (29/6) comes.
    static constexpr std::uint16_t kFoundRequest = 5;
    struct GuildRequest {
        std::uint16_t m_usDepartment;
        std::uint16_t m_usCommand;
        const void* m_pvBody;
        std::uint32_t m_uiLength;
    };
    // The server's question (29/155) and its answer (29/156, zone), the tournament's end
    // box and its answer (4/185, zone).
    static constexpr std::uint16_t kServerQuestionAnswer = 156;
    static constexpr std::uint32_t kServerQuestionText = 0xCDD2133D;
    static constexpr std::uint32_t kFinishBoxText = 0x8495E9CD; // TextData2
    // The tournament banners and their sounds.
    static constexpr const char* kBannerFiles[3] = {"GuildTStart.nif", "GuildTWin.nif", "GuildTLose.nif"};
    static constexpr const char* kBannerSounds[3] = {"GuildTStart", "GuildTWin", "GuildTSLose"};
    enum class Banner { Start, Win, Lose };

    // What the task asks of the minimap (installed by the client): its guild quit panel,
    // and its tournament markers cleared and added.
    struct Hooks {
        std::function<void(bool bShown)> m_kShowQuitPanel;
        std::function<void()> m_kClearMarkers;
        std::function<void(std::uint32_t uiX, std::uint32_t uiY)> m_kAddMarker;
    };
    static Hooks& GetHooks();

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

    // The windows (through the window factory), the banners and the member task.
    void OnStart() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    // While the war window wants it, the war list is asked for every ten seconds.
    void Update(float fTime) override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    void SetWarRefresh(bool bOn) { m_bWarRefresh = bOn; }
    void SetOpenScheduleOnReply(bool bOn) { m_bOpenScheduleOnReply = bOn; }
    // Seconds since the war list was last asked for; 0 without a task.
    static float GetWarListAge(float fNow);
    // The time of the task's last update: the clock the guild windows time their requests
    // by, running while they are closed; 0 without a task.
    static float GetNow();
    std::uint32_t GetGuildListTotal() const { return m_uiGuildListTotal; }
    bool IsFoundPending() const { return m_bFoundPending; }
    bool IsAwaitingServerQuestion() const { return m_bAwaitServerQuestion; }
    bool IsAwaitingFinishAnswer() const { return m_bAwaitFinishAnswer; }

    // "<h> <hours> <m> <minutes> <s> <seconds>" of a war's remaining time (hours and
    // minutes only when not 0).
    static std::string WarTimeText(std::uint32_t uiSeconds);
    // The money's gem, gold, silver and copper parts that are not 0, each with its unit.
    static std::string MoneyText(std::uint64_t ulAmount);
    // A time breakdown of a message (nine i32 calendar fields) through strftime with the
    // format, at most `uiMax` characters; empty when a field is out of its range.
    static std::string BreakdownText(const std::uint8_t* pucBreakdown, const char* pcFormat, std::size_t uiMax);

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

    // The windows the task holds, made when it starts (null while a class makes none).
    GuildNpcMenuWin* GetNpcMenuWin() const;
    GuildMenuWin* GetGuildMenuWin() const;
    GuildMasterMenuWin* GetGuildMenuChildWin() const;
    GuildSelectWin* GetGuildSelectWin() const;
    static GuildTournamentBaseWin* GetTournamentBaseWin();
    GuildTournamentScheduleWin* GetTournamentScheduleWin() const;
    GTTDiceWin* GetTournamentDiceWin() const;
    GTTSkillWin* GetTournamentSkillWin() const;
    GTTMiniSkillWin* GetTournamentMiniSkillWin() const;
    GTStatusWin* GetTournamentStatusWin() const;
    GTStatusMiniWin* GetTournamentStatusMiniWin() const;
    GuildTournamentStorageWin* GetTournamentStorageWin() const;
    static GTIFlagWin* GetFirstFlagWin();
    static GTIFlagWin* GetSecondFlagWin();
    const TournamentMatch* GetTournamentMatch() const { return &m_kMatch; }
    NiNode* GetBanner(Banner eBanner) const;

private:
    void MakeWindows();
    // 29/6: the founding answer.
    void OnFounded(const std::uint8_t* pucBody, std::size_t uiLength);
    // 29/35, 29/157, 29/173, 29/181, 29/258, 29/262: texts by result.
    bool OnResultText(std::int32_t iCommand, const std::uint8_t* pucBody, std::size_t uiLength);
    // 29/47: the scheduled event's box.
    void OnScheduledEvent(const std::uint8_t* pucBody, std::size_t uiLength);
    // 29/196: the guild window's second status line.
    void OnStatusLine(const std::uint8_t* pucBody, std::size_t uiLength);
    // 15/12: a guild NPC function chosen.
    void OnNpcFunction();
    // The tournament messages (12/39 and the tournament commands of 29); false when not one.
    bool OnTournamentPacket(std::int32_t iDepartment, std::int32_t iCommand, const std::uint8_t* pucBody,
                            std::size_t uiLength);
    void OnMatchSetUp(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnMatchReset();
    void OnMatchOutcome(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnStorageNotice(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnBattleStatus(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnTournamentEnd(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnFlagCapture(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnMarkers(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnSchedule(const std::uint8_t* pucBody, std::size_t uiLength);
    void OnEntryAnswer(const std::uint8_t* pucBody, std::size_t uiLength);
    void ShowBanner(Banner eBanner);
    // A text as Post(25) / on the war information line (Post(46)).
    void PostText(const std::string& kText);
    void PostText(const char* pcText) { PostText(std::string(pcText ? pcText : "")); }
    void PostInform(const std::string& kText);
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
    RkWinPtr m_spGuildMenuWin;
    RkWinPtr m_spGuildSelectWin;
    RkWinPtr m_spTournamentBaseWin;
    RkWinPtr m_spTournamentScheduleWin;
    RkWinPtr m_spTournamentStorageWin;
    RkWinPtr m_spTournamentDiceWin;
    RkWinPtr m_spTournamentSkillWin;
    RkWinPtr m_spTournamentMiniSkillWin;
    RkWinPtr m_spTournamentStatusWin;
    RkWinPtr m_spTournamentStatusMiniWin;
    std::array<RkWinPtr, 2> m_aspFlagWins;
    std::array<NiPointer<NiNode>, 3> m_aspBanners;
    std::string m_kNoticeText;
    float m_fWarListTime = 0.0f;
    float m_fNow = 0.0f;
    bool m_bWarRefresh = false;
    bool m_bOpenScheduleOnReply = false;
    bool m_bAwaitServerQuestion = false;
    bool m_bAwaitFinishAnswer = false;
    bool m_bFoundPending = false;
    std::uint32_t m_uiGuildListTotal = 0;
};

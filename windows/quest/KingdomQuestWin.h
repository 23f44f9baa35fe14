#pragma once
// The kingdom-quest window ("Game\NPCKDQuest.nif"): the quests the world manager
// announced (name, value, time, state), sorted by a column and filtered to the player's
// level on its first tab; one quest's details (name, end time, level range, the
// participants the server named, the description); joining a quest and withdrawing the
// request. Inside a running kingdom quest the list is grey and disabled and the window
// shows that quest's details.
//
// The quest records and the joined (marked) quest live in the game screen's kingdom-quest
// state, which the department-22 messages keep; the window reads them and redraws when the
// game screen tells it to. Every request goes to the world manager through the game screen.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include "app/IntervalTimer.h"
#include "game/KingdomQuestWinViews.h"

#include <array>
#include <cstdint>
#include <string>

class GameFrameWork;
class IDirectMessenger;
class KingdomQuestPlayerListWin;
class KingdomQuestTeamList;
class RkWinBut;
class RkWinText;
class SlideBar;
class SlideListWin;
struct KingdomQuestState;

class KingdomQuestWin : public RkWinFrame,
                        public IKingdomQuestListView,
                        public IKingdomQuestPlayersView {
public:
    static constexpr const char* kLayoutFile = "Game\\NPCKDQuest.nif";
    // Commands of the controls.
    static constexpr std::int32_t CMD_CLOSE = 1;
    static constexpr std::int32_t CMD_SORT_FIRST = 2; // 2-5: the four column titles
    static constexpr std::int32_t CMD_JOIN = 6;
    static constexpr std::int32_t CMD_CANCEL = 7;
    static constexpr std::int32_t CMD_ROW_ALT = 8;
    static constexpr std::int32_t CMD_ROW = 9;
    static constexpr std::int32_t CMD_LIST_BAR = 10;
    static constexpr std::int32_t CMD_DETAIL_BAR = 11;
    static constexpr std::int32_t CMD_LEVEL_TAB = 12;
    static constexpr std::int32_t CMD_ALL_TAB = 13;
    static constexpr std::int32_t CMD_HELP = 14;
    static constexpr std::int32_t CMD_PLAYER_LIST = 15;

    static constexpr std::int32_t kNoQuest = -1;
    static constexpr float kRefreshSeconds = 6.0f;
    static constexpr float kJoinLockSeconds = 5.0f;
    // Record fields read here.
    static constexpr std::size_t kStateAt = 4;
    static constexpr std::size_t kValueAt = 5;
    static constexpr std::size_t kDataIndexAt = 7;
    static constexpr std::size_t kNameAt = 9;
    static constexpr std::size_t kNameBytes = 64;
    static constexpr std::size_t kEndValueAt = 73;
    static constexpr std::size_t kStartMarkAt = 75;
    static constexpr std::size_t kStartTimeAt = 79;
    static constexpr std::size_t kDurationAt = 115;
    static constexpr std::size_t kLowestAt = 117;
    static constexpr std::size_t kHighestAt = 118;
    static constexpr std::size_t kLevelValueAt = 119;
    // Texts.
    static constexpr std::uint32_t kTitleText = 0x94abfcf8;
    static constexpr std::uint32_t kColumnTexts[4] = {0x94f8f4f9, 0xce1d3a35, 0x75948ef3, 0xf207fce6};
    static constexpr std::uint32_t kJoinText = 0x8b779780;
    static constexpr std::uint32_t kLevelTabText = 0xf7f5f458;
    static constexpr std::uint32_t kAllTabText = 0xe0ec5b44;
    static constexpr std::uint32_t kCancelText = 0x213635a0;
    static constexpr std::uint32_t kFirstStateText = 0x9fb2a8d5; // states 0-9
    static constexpr std::uint32_t kLastStateText = 0x9fb2d8d6;  // state 10
    static constexpr std::uint32_t kDetailNameText = 0x9a9a9181;
    static constexpr std::uint32_t kDetailEndText2 = 0x5a55283c; // TextData2
    static constexpr std::uint32_t kDetailEndValueText = 0x3841364f;
    static constexpr std::uint32_t kDetailLevelText = 0xe608f644;
    static constexpr std::uint32_t kDetailLevelValueText = 0x2d4a4395;
    static constexpr std::uint32_t kDetailMembersText = 0xc2eadb35;
    static constexpr std::uint32_t kDetailDescText = 0xa6a69872;
    static constexpr std::uint32_t kClockText = 0x34489f8b;
    static constexpr std::uint32_t kPlayerListText = 0xb444334e; // TextData2

    // Registered and built from its layout; null when a node it needs is missing.
    static KingdomQuestWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnOpen() override;
    void Update(float fTime) override;

    // The quest list again from the game screen's records (the active tab's filter, the
    // active column's order), then the shown quest's details.
    void RefreshList();
    // The list again with the shown quest's details (the game's records changed).
    void RefreshQuests() override;
    // A participant list answer came: the list request's cooldown runs.
    void TakeMemberListAnswer() override;
    // The details of the quest of a list row; nothing for a row without a record.
    void ShowSelectedDetails(std::int32_t iRow);
    void ShowDetails(std::int32_t iQuestId);
    void OnQuestSelected(std::int32_t iRow);
    // The participant list or the team list, by the shown quest's team mode.
    void OnPlayerListButton();
    // Mode 0 or 1 the participant list, 2 the team list: the other hides, the chosen one
    // shows or hides; just shown, it asks for the participants when the cooldown allows.
    void TogglePlayerLists(std::int32_t iMode);
    // The team mode of a quest ("KQTeam.zrn" by its data index); 0 without a row.
    std::int32_t TeamModeOf(std::int32_t iQuestId) const;
    // A list answer takes the list request's cooldown; it is ready again after the game
    // constant's seconds.
    void SetListCooldownReady(bool bReady);
    bool IsListCooldownReady() const { return m_bListCooldownReady; }
    void RequestJoin();
    void RequestCancel();
    void ToggleSort(std::int32_t iColumn);
    void ShowLevelTab();
    void ShowAllTab();
    void CloseWindow();
    // Join and cancel switched off on kingdom-quest and similar maps (kinds 1 and 2).
    void UpdateJoinButtons();
    void EnableJoinButtons(bool bEnable);

    // The quest the player asked to join, else the one the own character's record names;
    // -1 when neither.
    std::int32_t GetCurrentQuestId() const;
    // Whether the current quest allows a vote.
    bool CurrentQuestAllowsVote() const override;
    // Whether the player list holds the name (false without the list or a name).
    bool HasQuestPlayer(const char* pcName) const override;
    std::int32_t GetShownQuestId() const { return m_iShownQuest; }
    std::int32_t GetSortColumn() const { return m_iSortColumn; }
    bool IsJoinLocked() const { return m_bJoinLocked; }
    bool IsLevelTab() const { return m_bLevelTab; }

    SlideListWin* GetQuestList() const { return m_pkQuestList; }
    KingdomQuestPlayerListWin* GetPlayerList() const { return m_pkPlayerList; }
    KingdomQuestTeamList* GetTeamList() const { return m_pkTeamList; }
    SlideListWin* GetDetailList() const { return m_pkDetailList; }
    RkWinBut* GetJoinBut() const { return m_pkJoinBut; }
    RkWinBut* GetCancelBut() const { return m_pkCancelBut; }
    RkWinText* GetClockText() const { return m_pkClockText; }

    // "hh:mm" of the start, or "hh:mm ~ hh:mm" to the end; "02:05" without a start time.
    static std::string TimeText(const std::uint8_t* pucRecord);
    // The end's hours and minutes: one carry of the hour at 60 minutes or more, hour 25
    // shown as 1.
    static void EndTime(const std::uint8_t* pucRecord, int& iHours, int& iMinutes);
    // The state's text: states 0-9 and 10, none for others.
    static const char* StateText(std::uint8_t ucState);
    // The column directions are kept for the program's life; tests start them again.
    static void ResetSortDirections();

private:
    GameFrameWork* Game() const;
    const KingdomQuestState* Quests() const;
    bool InsideKingdomQuest() const;
    // The record of a list row; null without one.
    const std::uint8_t* RowRecord(std::int32_t iRow) const;
    void ColourVisibleRows();
    void AddDetailLine(const char* pcFirst, const char* pcSecond = nullptr);
    void AddMemberLines(const std::uint8_t* pucRecord);
    void AddDescriptionLines(const std::uint8_t* pucRecord);
    void SetTabColours();

    SlideListWin* m_pkQuestList = nullptr;
    SlideListWin* m_pkDetailList = nullptr;
    SlideBar* m_pkQuestBar = nullptr;
    SlideBar* m_pkDetailBar = nullptr;
    RkWinBut* m_pkJoinBut = nullptr;
    RkWinBut* m_pkCancelBut = nullptr;
    RkWinText* m_pkJoinText = nullptr;
    RkWinText* m_pkCancelText = nullptr;
    RkWinText* m_pkLevelTabText = nullptr;
    RkWinText* m_pkAllTabText = nullptr;
    RkWinText* m_pkClockText = nullptr;
    std::int32_t m_iSortColumn = 3;
    std::int32_t m_iMarkedRow = 0;
    bool m_bLevelTab = true;
    bool m_bKeepScroll = true;
    bool m_bMarked = false;
    std::int32_t m_iShownQuest = kNoQuest;
    IntervalTimer m_kRefreshTimer;
    IntervalTimer m_kJoinLockTimer;
    bool m_bJoinLocked = false;
    float m_fNow = 0.0f;
    KingdomQuestPlayerListWin* m_pkPlayerList = nullptr;
    KingdomQuestTeamList* m_pkTeamList = nullptr;
    bool m_bListCooldownReady = true;
    float m_fListCooldownStamp = 0.0f;
};

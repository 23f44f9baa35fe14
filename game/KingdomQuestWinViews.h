#pragma once
// What the game tells the kingdom-quest windows (the quest list and its two participant
// lists, the life and count window, the score boards, the ranking and the vote) and asks of
// them. The game keeps the state these windows draw (GameTrade.h); a window whose class is
// not built yet has no view (game/GameWinView.h) and the message is still taken.

#include "data/CharName.h"
#include "game/GameWinView.h"

#include <cstddef>
#include <cstdint>

// KingdomQuestWin: its quest list redrawn from the game's (with the shown quest's details
// again); a participant list answer came, so the list request's cooldown runs.
class IKingdomQuestListView : public virtual IGameWinView {
public:
    virtual void RefreshQuests() = 0;
    virtual void TakeMemberListAnswer() = 0;
};

// KingdomQuestPlayerList and KingdomQuestTeamList: the rows emptied (both lists of the
// team list); the header and the rows redrawn; a list answer came (the cooldown runs); a
// participant record of a list answer (23 bytes: level, class, 20-byte name, team; a
// shorter record is skipped) added, the own character first.
class IKingdomQuestMemberView : public virtual IGameWinView {
public:
    virtual void ClearMembers() = 0;
    virtual void RefreshMembers() = 0;
    virtual void TakeMemberListAnswer() = 0;
    virtual void AddMember(const std::uint8_t* pucRecord, std::size_t uiSize) = 0;
};

// KingdomQuestTeamList: the named participant moved to the team's list (a name in neither
// list changes nothing); the team marked as the own (0 red, 1 blue, others neither).
class IKingdomQuestTeamView : public virtual IGameWinView {
public:
    virtual void MoveMember(const CharName& kName, std::uint8_t ucTeam) = 0;
    virtual void ShowTeamMark(std::int32_t iTeam) = 0;
};

// KQuestTimeWin: the first `iLives` of its five life icons; the participants still
// missing with the hint line (the number hidden when `bShown` is false).
class IKingdomQuestTimeView : public virtual IGameWinView {
public:
    virtual void SetLives(int iLives) = 0;
    virtual void SetRemaining(int iCount, bool bShown, const char* pcHint) = 0;
};

// KQScoreWin: the two sides' scores.
class IKingdomQuestScoreView : public virtual IGameWinView {
public:
    virtual void SetScores(std::int32_t iOwn, std::int32_t iOther) = 0;
};

// What the red-against-blue board shows of a score message.
struct KingdomQuestTeamScore {
    static constexpr int kNoRound = -1;
    // The round flags are shown only while the round mark is on.
    bool m_bRoundMark = false;
    // Red (0) and blue (1): the score (0-99) and the round flags (0-5).
    int m_aiScores[2] = {0, 0};
    int m_aiFlags[2] = {0, 0};
    // The round shown (kNoRound: the round text kept).
    int m_iRound = kNoRound;
    // The result line (null: kept).
    const char* m_pcResult = nullptr;
};

// KDTeamScoreWin: a score message shown.
class IKingdomQuestTeamScoreView : public virtual IGameWinView {
public:
    virtual void ShowTeamScore(const KingdomQuestTeamScore& kScore) = 0;
};

// PkKqRankingWin: the rows emptied; the ranking's value; a row (the columns joined by
// '\t'; the main character's own row is coloured); the title line.
class IKingdomQuestRankingView : public virtual IGameWinView {
public:
    virtual void ClearRows() = 0;
    virtual void SetRankingValue(std::uint32_t uiValue) = 0;
    virtual void AddRow(const char* pcColumns, bool bOwn) = 0;
    virtual void SetTitle(const char* pcTitle) = 0;
};

// VoteWin: a vote notice (who asks, against whom, the reason's index, its text (empty: the
// box keeps its text) and the vote's end as nine 32-bit calendar fields: 36 bytes, fewer
// start no count-down); request mode for the player who asks or voting mode for the
// others; the answer the player sent (0 none, 1 agreed, 2 refused) and the name voted on;
// the vote ended (the count-down stops and the window closes).
class IKingdomQuestVoteView : public virtual IGameWinView {
public:
    virtual void ShowVote(const CharName& kProposer, const CharName& kTarget, std::int32_t iReason,
                          const char* pcReason, const std::uint8_t* pucEnd, std::size_t uiEndSize) = 0;
    virtual void SetRequestMode(bool bRequest) = 0;
    virtual std::int32_t GetAnswerSent() const = 0;
    virtual CharName GetVoteTarget() const = 0;
    virtual void EndVote() = 0;
};

#pragma once
// The kingdom-quest views of the game tests' stand-in window (GameViewRecorder.h): each
// call handed on as a record named as the tests expect it.

#include "game/KingdomQuestWinViews.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class RecordingKingdomQuestViews : public IKingdomQuestListView,
                                   public IKingdomQuestMemberView,
                                   public IKingdomQuestTeamView,
                                   public IKingdomQuestTimeView,
                                   public IKingdomQuestScoreView,
                                   public IKingdomQuestTeamScoreView,
                                   public IKingdomQuestRankingView,
                                   public IKingdomQuestVoteView {
public:
    void RefreshQuests() override;
    void TakeMemberListAnswer() override;
    void ClearMembers() override;
    void RefreshMembers() override;
    // Recorded with the record's level and team and its name as the text.
    void AddMember(const std::uint8_t* pucRecord, std::size_t uiSize) override;
    void MoveMember(const CharName& kName, std::uint8_t ucTeam) override;
    void ShowTeamMark(std::int32_t iTeam) override;
    void SetLives(int iLives) override;
    void SetRemaining(int iCount, bool bShown, const char* pcHint) override;
    void SetScores(std::int32_t iOwn, std::int32_t iOther) override;
    // Recorded as {mark, red score, blue score, red flags, blue flags, round}.
    void ShowTeamScore(const KingdomQuestTeamScore& kScore) override;
    void ClearRows() override;
    void SetRankingValue(std::uint32_t uiValue) override;
    void AddRow(const char* pcColumns, bool bOwn) override;
    void SetTitle(const char* pcTitle) override;
    // Recorded as {reason, end bytes} with "<proposer>/<target>/<reason text>".
    void ShowVote(const CharName& kProposer, const CharName& kTarget, std::int32_t iReason, const char* pcReason,
                  const std::uint8_t* pucEnd, std::size_t uiEndSize) override;
    void SetRequestMode(bool bRequest) override;
    std::int32_t GetAnswerSent() const override;
    // The test's answer text is the name.
    CharName GetVoteTarget() const override;
    void EndVote() override;

protected:
    // The call handed to the test; its answer.
    virtual std::int64_t RecordView(const char* pcCall, std::initializer_list<std::int64_t> aiValues,
                                    const char* pcText, std::string* pkAnswerText) const = 0;
};

#pragma once
// The red-against-blue round board of kingdom quests: each team's score as two digit
// pictures (0-99), up to five round flags per team while the round mark is on, the round
// text and a result line. The game screen makes it with its window set (and cannot start
// without it) and opens it when the score messages arrive.

#include "game/KingdomQuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinSpr;
class RkWinText;

class KDTeamScoreWin : public RkWinFrame, public IKingdomQuestTeamScoreView {
public:
    static constexpr const char* kLayoutFile = "Game\\KDTeamScoreWin.nif";
    static constexpr int kDigitCount = 10;
    static constexpr int kFlagCount = 5;
    static constexpr int kMaxScore = 99;
    static constexpr int kMaxRound = 9;
    static constexpr std::uint32_t kRoundText = 0x3e5b283c;
    static constexpr std::uint32_t kResultText = 0x405f2230;

    // Registered and built from its layout; null when any of its nodes is missing.
    static KDTeamScoreWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Team 0 (red) or 1 (blue); a score above 99 shows 99.
    void SetScore(int iTeam, int iScore);
    // Flags 0..count-1 of the team shown, only while the round mark is on.
    void SetFlags(int iTeam, int iCount);
    void SetRoundMark(bool bMark);
    void SetRound(int iRound);
    void SetResultText(const char* pcText);
    // A score message: the round mark, both teams' scores and flags, the round and the
    // result line when given.
    void ShowTeamScore(const KingdomQuestTeamScore& kScore) override;
    virtual void Reset();

    bool IsOnesShown(int iTeam, int iDigit) const;
    bool IsTensShown(int iTeam, int iDigit) const;
    bool IsFlagShown(int iTeam, int iFlag) const;
    bool IsRoundMarked() const { return m_bRoundMark; }
    const char* GetRoundText() const;

private:
    static bool ValidTeam(int iTeam) { return iTeam == 0 || iTeam == 1; }

    RkWinText* m_pkRoundText = nullptr;
    RkWinText* m_pkResultText = nullptr;
    std::array<std::array<RkWinSpr*, kDigitCount>, 2> m_aapOnes{};
    std::array<std::array<RkWinSpr*, kDigitCount>, 2> m_aapTens{};
    std::array<std::array<RkWinSpr*, kFlagCount>, 2> m_aapFlags{};
    bool m_bRoundMark = false;
};

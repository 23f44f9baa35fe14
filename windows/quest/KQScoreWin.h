#pragma once
// The two-sided score of a kingdom quest: the headers "Team" and "Score" over one numeric
// score per side (side 0 red, side 1 light blue). The score message opens it; a map
// change closes it.

#include "game/KingdomQuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinText;

class KQScoreWin : public RkWinFrame, public IKingdomQuestScoreView {
public:
    static constexpr const char* kLayoutFile = "Game\\KQScoreWin.nif";
    static constexpr int kSides = 2;

    // Registered and built from its layout; null when a node it needs is missing.
    static KQScoreWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    // Leaves the window without its score texts: SetScore does nothing after it.
    virtual void ReleaseScoreTexts();

    // Side 0 or 1 shows the value; other sides are ignored.
    void SetScore(int iSide, std::int32_t iValue);
    void SetScores(std::int32_t iSide0, std::int32_t iSide1) override;
    // The side's score text ("" for another side or once released).
    const char* GetScoreText(int iSide) const;

private:
    std::array<RkWinText*, kSides> m_apScores{};
};

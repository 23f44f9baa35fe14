#pragma once
// A resizable speech bubble drawn from nine pieces (four corners, four edges, a centre)
// with a text inside, and an arrow from the bubble towards the speaker: each corner has
// two arrow variants, and the bubble shows the one that faces the target point. The NPC
// dialogue bubble derives from it; the game screen also keeps one plain instance.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinSpr;
class RkWinText;

class SpeechBubbleWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\SpeechBubbleWin.nif";
    static constexpr std::uint32_t kThemeTexture = 4;
    // Pixels the target must lie beyond the bubble's side for an arrow to turn.
    static constexpr double kArrowMargin = 50.0;
    // Target modes.
    static constexpr std::int32_t kFollowActor = 0;
    static constexpr std::int32_t kFixedPoint = 1;

    // The pieces in their creation order.
    enum Piece : int {
        kCorner01,
        kCorner01Up,
        kCorner01Left,
        kMiddleUp,
        kCorner02,
        kCorner02Up,
        kCorner02Right,
        kMiddleLeft,
        kCorner03,
        kCorner03Down,
        kCorner03Left,
        kMiddleDown,
        kCorner04,
        kCorner04Down,
        kCorner04Right,
        kMiddleRight,
        kCenter,
        kPieceCount
    };

    static SpeechBubbleWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The frame's width (height) becomes at least its layout size; the right (bottom)
    // corners follow and the edges and centre stretch between them.
    void SetBubbleWidth(std::int32_t w);
    void SetBubbleHeight(std::int32_t h);
    std::int32_t GetBubbleHeight() const { return GetHeight(); }
    void SetTargetPoint(float x, float y) {
        m_fTargetX = x;
        m_fTargetY = y;
    }
    void SetTargetMode(std::int32_t iMode) { m_iTargetMode = iMode; }
    std::int32_t GetTargetMode() const { return m_iTargetMode; }
    // Per frame: the arrow aims at the fixed point in fixed-point mode; following the
    // speaking actor waits for the actor's name-board projection and does nothing yet.
    void UpdateArrow();
    // Shows the arrow variant facing the screen point (a, b); none turns while the point
    // lies within 50 pixels of the bubble's horizontal span.
    void PointArrowAt(float a, float b);

    RkWinSpr* GetPiece(Piece e) const { return m_apkPieces[e]; }
    RkWinText* GetText() const { return m_pkText; }
    std::int32_t GetMinWidth() const { return m_iMinWidth; }
    std::int32_t GetMinHeight() const { return m_iMinHeight; }

protected:
    std::array<RkWinSpr*, kPieceCount> m_apkPieces{};
    RkWinText* m_pkText = nullptr;
    std::int32_t m_iRightX = 0;
    std::int32_t m_iBottomY = 0;
    std::int32_t m_iMinWidth = 0;
    std::int32_t m_iMinHeight = 0;
    float m_fTargetX = 0.0f;
    float m_fTargetY = 0.0f;
    std::int32_t m_iTargetMode = kFollowActor;

private:
    void ResetArrows();
    void ShowArrow(Piece eCorner, Piece eArrow);
};

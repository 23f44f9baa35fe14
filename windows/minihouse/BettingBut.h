#pragma once
// A bet kind's button on the dice board. A left click places a chip (command data 1), a
// right click takes one back (data 0). After a roll it shows the kind's result: a won kind
// blinks its highlight (the fourth frame, drawn over the button) every 0.8 s, a lost one
// fades down to alpha 0.1, turns to its third frame and fades back in, and a kind the
// player did not stake on stays frozen. Modes 2-4 take no input.

#include "ui/RkWinBut.h"
#include "windows/minihouse/FrameClock.h"

#include <cstdint>

class RkWinSpr;

class BettingBut : public RkWinBut {
public:
    enum Mode : std::int32_t { MODE_NORMAL = 0, MODE_STAKED = 1, MODE_WON = 2, MODE_LOST = 3, MODE_FROZEN = 4 };
    // The board's look of a button that the mouse left: the normal frame, no highlight.
    static constexpr std::uint32_t STATE_PLAIN = 4;
    static constexpr float kBlinkSeconds = 0.8f;
    static constexpr float kFadeFloor = 0.1f;

    static BettingBut* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                           std::int32_t iCommandId);
    bool Create(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent, std::int32_t iCommandId);

    void ProcessInput(bool& bTook) override;
    void Update(float fTime) override;
    // (id, 1) to the parent window.
    void FireCommand() override;
    // (id, 0) to the parent window.
    virtual void FireRightCommand();
    void SetState(std::uint32_t uiState) override;

    // Shows the frame, with the highlight over it while the highlight flag is set.
    void SetFace(std::uint32_t uiFrame);
    // Mode 3 starts the fade toward the third frame, mode 2 the fade in of the first.
    void SetMode(std::int32_t iMode);
    std::int32_t GetMode() const { return m_iMode; }
    void SetHighlight(bool bOn) { m_bHighlight = bOn; }
    bool GetHighlight() const { return m_bHighlight; }
    // Back to the board's start: mode 0, no highlight, frame 0, alpha 1.
    void ResetLook();
    bool IsOverlayShown() const;
    float GetButAlpha() const { return m_fAlpha; }
    // The board's own alpha (its fade-in): the button's own material would otherwise hold
    // it at its own alpha while the board around it fades.
    void SetBoardAlpha(float fAlpha);

private:
    void ShowOverlay(bool bShow);
    // The button's alpha times the board's, on its material.
    void ApplyAlpha();

    RkWinSpr* m_pkOverlay = nullptr;
    std::int32_t m_iMode = MODE_NORMAL;
    bool m_bHighlight = false;
    float m_fAlpha = 1.0f;
    float m_fBoardAlpha = 1.0f;
    bool m_bFadingIn = true;
    std::uint32_t m_uiAfterFade = 0;
    float m_fBlink = 0.0f;
    bool m_bBlinkOn = false;
    FrameClock m_kClock;
};

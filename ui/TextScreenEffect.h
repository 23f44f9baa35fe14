#pragma once
// The screen text effect that scripts use like closing credits: the screen fades to
// black, a text scrolls up between two black bars, and the screen fades back. It runs as
// a queue of steps (1 fade to black, 2 scroll, 3 fade back, 4 finish) that scripts add
// and the game screen advances every frame.
//
// And the blink effect: a coloured rectangle over a window whose alpha pulses between 0
// and 1 (the tutorial puts it on the control the player should use).

#include "engine/geometry/NiScreenElements.h"
#include "ui/RkWin.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"

#include <cstdint>
#include <deque>

class NiRenderer;

// One scroll step: the text's top rises by half a pixel while its bottom edge is still
// below the screen's top; true (and no move) once it has passed.
bool StepTextScroll(float& fScrollY, std::int32_t iTextHeight);

class TextScreenWin : public RkWin {
public:
    TextScreenWin() = default;
    ~TextScreenWin() override;

    static TextScreenWin* New();
    // A 1 x 1 window holding the screen-sized text (font slot 6, centred across) and two
    // black bars over the top and bottom quarters of the screen.
    virtual bool Create();

    void SetText(const char* pcText);
    void Update(float fTime) override;

    bool IsFinished() const { return m_bFinished; }
    float GetScrollY() const { return m_fScrollY; }
    RkWinText* GetTextWin() const { return m_spText; }

protected:
    NiPointer<RkWinText> m_spText;
    float m_fScrollY = 0.0f;
    bool m_bFinished = false;
};

NiSmartPointer(TextScreenWin);

class TextScreenEffect {
public:
    static constexpr std::int32_t STEP_NONE = 0;
    static constexpr std::int32_t STEP_FADE_OUT = 1;
    static constexpr std::int32_t STEP_SCROLL = 2;
    static constexpr std::int32_t STEP_FADE_IN = 3;
    static constexpr std::int32_t STEP_FINISH = 4;

    // The effect, made on first use.
    static TextScreenEffect& Instance();
    // Drops the effect (at exit).
    static void ReleaseInstance();

    // Sets the text, the start and fade time, clears the waiting steps and abandons the
    // running one. Nothing when the window or the fade quad cannot be made.
    void Start(const char* pcText, float fTime, float fFadeTime);
    void AddStep(std::int32_t iStep) { m_kSteps.push_back(iStep); }
    void Update(float fTime);
    void Render(NiRenderer* pkRenderer);
    bool IsFinished() const { return m_spWin && m_spWin->IsFinished(); }
    // Everything released; the window destroyed.
    void Stop();

    std::int32_t GetStep() const { return m_iStep; }
    std::size_t GetWaitingSteps() const { return m_kSteps.size(); }
    float GetStepStart() const { return m_fStepStart; }
    float GetFadeTime() const { return m_fFadeTime; }
    NiScreenElements* GetFade() const { return m_spFade; }
    TextScreenWin* GetWin() const { return m_spWin; }
    // The fade quad's alpha (0 without it).
    float GetFadeAlpha() const;

private:
    TextScreenEffect() = default;
    bool MakeFade();

    std::int32_t m_iStep = STEP_NONE;
    std::deque<std::int32_t> m_kSteps;
    float m_fStepStart = 0.0f;
    float m_fFadeTime = 0.0f;
    NiScreenElementsPtr m_spFade;
    TextScreenWinPtr m_spWin;
};

class UIBlinkEffect : public RkWinSpr {
public:
    UIBlinkEffect() = default;
    ~UIBlinkEffect() override;

    // Over the whole target as its child; colour components 0..255.
    static UIBlinkEffect* New(RkWin* pkTarget, const NiColorA& kColor);
    static UIBlinkEffect* NewAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                NiNode* pkParent, const NiColorA& kColor);
    virtual bool CreateAt(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                          NiNode* pkParent, const NiColorA& kColor);
    virtual bool CreateOver(RkWin* pkTarget, const NiColorA& kColor);

    // The alpha falls and rises by the frame time, about one pulse in two seconds.
    void Update(float fTime) override;
    bool IsFadingOut() const { return m_bFadingOut; }

protected:
    bool m_bFadingOut = false;
};

NiSmartPointer(UIBlinkEffect);

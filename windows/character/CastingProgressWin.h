#pragma once
// The progress bar of timed actions at the lower middle of the screen: the casting bar of
// skills and of the server's cast message ("Game\CastingBar.nif"), and from the production
// layout ("Game\ProductBar.nif") the bar of production and of items that take time to use.
// The gauge is full from 95 % of the time; a bar that stops fades out over half a second.

#include "game/CastingBarViews.h"
#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cfloat>
#include <cstdint>

class IDirectMessenger;
class RkWinBar;

class CastingProgressWin : public RkWinFrame, public ICastingBarView, public ICastingTimerView {
public:
    static constexpr const char* kCastingLayout = "Game\\CastingBar.nif";
    static constexpr const char* kProductLayout = "Game\\ProductBar.nif";
    // The main character's death action: a cast breaks off.
    static constexpr std::int32_t kDeathAction = 500000;

    // Product flag 0: the casting layout; 1: the production layout. Null when the layout
    // or one of its nodes is missing.
    static CastingProgressWin* New(IDirectMessenger* pkOwner, std::int32_t iProduct);
    bool Create(IDirectMessenger* pkOwner, std::int32_t iProduct);

    // Runs the bar for `uiMs`; with `bStopAtEnd` it fades out by itself when the time is
    // up, else it waits full for Finish or ClearTimer.
    void Start(std::uint32_t uiMs, bool bStopAtEnd = false);
    void StartBar(std::uint32_t uiMs) override { Start(uiMs); }
    // Shows the full gauge with both caps, then fades out.
    void Finish() override;
    // Fades out as it stands.
    void ClearTimer() override;
    bool IsRunning() const override { return m_fDuration > 0.0f; }
    bool IsInterrupted() const { return m_bInterrupted; }
    float GetFade() const { return m_fFade; }
    RkWinBar* GetGauge() const { return m_pkGauge; }
    RkWinBar* GetStartCap() const { return m_pkStartCap; }
    RkWinBar* GetEndCap() const { return m_pkEndCap; }

    void Update(float fTime) override;
    // Opened with the game screen, it stays hidden until a bar runs.
    void OnOpen() override;

private:
    float m_fStartTime = FLT_MAX;
    float m_fDuration = 0.0f;
    float m_fFade = 0.0f;
    RkWinBar* m_pkGauge = nullptr;
    RkWinBar* m_pkStartCap = nullptr;
    RkWinBar* m_pkEndCap = nullptr;
    bool m_bStopAtEnd = false;
    bool m_bInterrupted = false;
};

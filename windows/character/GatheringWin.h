#pragma once
// The gathering bar: its fill sweeps back and forth while the player clicks once per sweep
// when the fill stands inside a randomly placed pick zone. A hit goes up the messenger
// chain as message 31 to the gathering task, which tells the server. The gauge is full
// from 95 % of a sweep; the bar fades out over half a second when it stops.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cfloat>
#include <cstdint>
#include <memory>
#include <random>

class IDirectMessenger;
class RkWinBar;
class RkWinSpr;
class WindowEffect;

class GatheringWin : public RkWinFrame, public IGatheringView {
public:
    static constexpr const char* kLayoutFile = "Game\\ProductBar.nif";
    // The message a hit sends up the chain.
    static constexpr std::uint32_t kHitMessage = 31;
    static constexpr std::int32_t kDeathAction = 500000;
    static constexpr int kHitSound = 64;
    static constexpr int kMissSound = 65;

    static GatheringWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    ~GatheringWin() override;

    // Sweeps of `uiPeriodMs` each, `uiCount` of them; the grade changes nothing.
    void Start(std::uint32_t uiPeriodMs, std::uint32_t uiCount, std::int32_t iGrade) override;
    // Fades out.
    void Stop() override;
    bool IsRunning() const { return m_fRunTime > 0.0f; }

    void Update(float fTime) override;
    // A left press anywhere (message 9) while running is the player's attempt.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The attempt at time `fTime` with the cursor at the screen point; true for a hit.
    bool Click(float fTime, std::int32_t iScreenX, std::int32_t iScreenY);

    void SetRandomSeed(std::uint32_t uiSeed) { m_kRandom.seed(uiSeed); }
    std::int32_t GetZoneStart() const { return m_iZoneStart; }
    std::int32_t GetZoneEnd() const { return m_iZoneEnd; }
    std::int32_t GetSweepCount() const { return m_iSweep; }
    float GetFade() const { return m_fFade; }
    RkWinBar* GetGauge() const { return m_pkGauge; }
    // The gauge's place and full width in the window.
    std::int32_t GetGaugeX() const { return m_iGaugeX; }
    std::int32_t GetGaugeWidth() const { return m_iGaugeWidth; }
    RkWinSpr* GetPickPoint() const { return m_pkPickPoint; }

private:
    // The sweep number and the fill share (0..1, back on odd sweeps) at the time.
    void SweepAt(float fTime, std::int32_t& iSweep, float& fFill) const;

    float m_fStartTime = FLT_MAX;
    float m_fRunTime = 0.0f;
    float m_fFade = 0.0f;
    float m_fPeriod = 1.0f;
    RkWinBar* m_pkGauge = nullptr;
    RkWinBar* m_pkStartCap = nullptr;
    RkWinBar* m_pkEndCap = nullptr;
    std::int32_t m_iGaugeX = 0;
    std::int32_t m_iGaugeWidth = 0;
    std::int32_t m_iZoneStart = 0;
    std::int32_t m_iZoneEnd = 0;
    std::int32_t m_iSweep = 0;
    RkWinSpr* m_pkPickPoint = nullptr;
    std::unique_ptr<WindowEffect> m_pkHitEffect;
    std::unique_ptr<WindowEffect> m_pkMissEffect;
    std::minstd_rand m_kRandom{std::random_device{}()};
};

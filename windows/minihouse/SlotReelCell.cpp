/*
 * Drives one reel by sliding the texture window of the sprite's first frame along the symbol
 * strip; the sprite itself does not move. StartSpin and StopAt only set the phase and arm the
 * shared speed ramp, and Step turns each frame's ramp output into a shift through SetTop. After
 * StopAt the phases run out, settle and stop in that order, driven by Step alone. Bind has to come
 * first, since it supplies the sprite and the speeds that the ramp uses.
 */
#include "windows/minihouse/SlotReelCell.h"

#include "effects/SoundMgr.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiScreenElements.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkSpr.h"
#include "ui/RkSprData.h"
#include "ui/UIUtil.h"

#include <random>

namespace {

constexpr std::uint32_t kReelLoopSound = 56;
constexpr float kReelLoopSeconds = 5.0f;
constexpr float kRunOutSymbols = 13.0f;
constexpr float kRunOutSeconds = 3.0f;
constexpr float kSettleSeconds = 0.2f;
constexpr float kSettleSpeed = 50.0f;

// One generator serves every cell without a source of its own; it is seeded once, on the first
// call.
std::uint32_t ReelRandom() {
    static std::minstd_rand engine(std::random_device{}());
    return static_cast<std::uint32_t>(engine());
}

} // namespace

bool SlotReelCell::Bind(UIUtil& kBuilder, const char* pcNode, float fTopSpeed, float fSpinUpTime) {
    if (m_spSprite) {
        // A cell bound again lets its old sprite go out of sight.
        m_spSprite->Show(false);
        m_spSprite = nullptr;
    }
    m_spSprite = kBuilder.CreateSpr(pcNode, GetInterfaceTexture(kStripTexture));
    if (RkSpr* pkSet = m_spSprite ? m_spSprite->GetSprSet() : nullptr) {
        for (std::uint32_t i = 0; i < pkSet->GetFrameCount(); ++i) {
            NiScreenElements* pkFrame = pkSet->GetFrame(i);
            auto* pkTexturing =
                pkFrame ? NiDynamicCast<NiTexturingProperty>(pkFrame->GetProperty(NiProperty::TEXTURING)) : nullptr;
            if (pkTexturing) {
                // The top coordinate leaves the range 0 to 1: it falls without limit during a spin
                // and starts a run-out above 1. Wrapping makes the strip repeat there.
                pkTexturing->SetBaseClampMode(NiTexturingProperty::WRAP_S_WRAP_T);
                pkFrame->UpdateProperties();
            }
        }
    }
    m_fTopSpeed = fTopSpeed;
    m_fSpinUpTime = fSpinUpTime;
    // Reset reads the two speed fields, so they must be stored before it.
    Reset();
    return m_spSprite != nullptr;
}

void SlotReelCell::Reset() {
    m_kSpeed.StartEase(0.0f, m_fTopSpeed, m_fSpinUpTime);
    m_fOvershoot = 0.0f;
    m_ePhase = kStopped;
    m_kClock.Restart();
    SetTop(0.0f);
}

void SlotReelCell::StartSpin() {
    m_fLoopTimer = 0.0f;
    m_ePhase = kSpinning;
    m_kClock.Restart();
    m_kSpeed.StartEase(0.0f, m_fTopSpeed, m_fSpinUpTime);
}

// The strip jumps to thirteen symbols past the target, wherever it was, so the run-out length
// never depends on the spin. For s = 4 the top starts at 17/9, the decay covers 13/9 (about 740
// pixels) plus the overshoot, and the top ends that overshoot below 4/9.
void SlotReelCell::StopAt(std::uint32_t s) {
    m_ePhase = kRunningOut;
    m_kClock.Restart();
    SetTop((static_cast<float>(s % 9) + kRunOutSymbols) / 9.0f);
    // The division is on integers: a remainder of 30 gives 7 pixels, and only a remainder of 56
    // gives 14.
    const std::uint32_t uiRandom = m_kRandom ? m_kRandom() : ReelRandom();
    // Whole pixels, 0 to 14.
    m_fOvershoot = static_cast<float>((uiRandom % 57) / 4);
    m_kSpeed.StartDecay(m_fOvershoot + kPixelsPerUnit * kRunOutSymbols / 9.0f, kRunOutSeconds, m_fTopSpeed);
    if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
        pkSound->PlayInterfaceSoundByName("GB_SM_ReelEnd");
    }
}

void SlotReelCell::Step(float fTime) {
    if (m_ePhase == kStopped) {
        return;
    }
    // The first step only starts the clock.
    const bool bStarted = m_kClock.m_bStarted;
    m_kClock.Tick(fTime);
    if (!bStarted) {
        return;
    }
    const float fDelta = m_kClock.m_fDelta;
    float fMove = 0.0f;
    switch (m_ePhase) {
    case kSpinning: {
        const bool bDone = m_kSpeed.StepEase(fDelta);
        const float fSpeed = bDone ? m_fTopSpeed : m_kSpeed.GetValue();
        // The timer starts at zero with the spin, so the loop sound is first heard after a little
        // more than five seconds.
        if (m_fLoopTimer > kReelLoopSeconds) {
            if (SoundMgr* pkSound = SoundMgr::GetInstance()) {
                pkSound->PlayInterfaceSound(kReelLoopSound);
            }
            m_fLoopTimer = 0.0f;
        } else {
            m_fLoopTimer += fDelta;
        }
        fMove = fDelta * fSpeed;
        break;
    }
    case kRunningOut:
        if (m_kSpeed.StepDecay(fDelta)) {
            m_ePhase = kSettling;
            // The same ramp is armed again with just the overshoot as its distance; the settling
            // moves below are negated, which brings the top back up to the symbol.
            m_kSpeed.StartDecay(m_fOvershoot, kSettleSeconds, kSettleSpeed);
            return;
        }
        fMove = m_kSpeed.GetStep();
        break;
    case kSettling:
        if (m_kSpeed.StepDecay(fDelta)) {
            m_ePhase = kStopped;
            return;
        }
        fMove = -m_kSpeed.GetStep();
        break;
    default:
        return;
    }
    if (fMove != 0.0f) {
        // Moves are in pixels and the top in texture units: at 550 pixels a second the strip
        // passes about 9.7 symbols a second.
        SetTop(m_fTop - fMove / kPixelsPerUnit);
    }
}

void SlotReelCell::SetTop(float fTop) {
    m_fTop = fTop;
    RkSpr* pkSet = m_spSprite ? m_spSprite->GetSprSet() : nullptr;
    NiScreenElements* pkFrame = pkSet && pkSet->GetFrameCount() ? pkSet->GetFrame(0) : nullptr;
    NiScreenElementsData* pkData = pkFrame ? pkFrame->GetScreenData() : nullptr;
    if (pkData) {
        pkData->SetTextureQuad(0, 0, NiPoint2(0.0f, fTop), NiPoint2(0.0f, fTop + kSymbolHeight),
                               NiPoint2(1.0f, fTop + kSymbolHeight), NiPoint2(1.0f, fTop));
        pkData->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    }
}

#pragma once
// The camera overlay: covers the screen with a colour and fades it in and out in a queue
// of steps; between fades it can move the scene camera (the field scene's camera override)
// or drop the characters beyond the player's view, so that a camera jump happens behind a
// black screen.
//
// Steps: 2 fades the colour out (the scene reappears), 3 fades it in (the screen is
// covered), 4 applies the camera override, 5 applies it, drops the far characters and
// clears it again, 6 resets (the overlay goes). A step is taken from the queue on the
// first update without a running step and starts at that update's time.

#include "engine/core/NiColor.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/geometry/NiScreenElements.h"

#include <cstdint>
#include <list>

class NiRenderer;

class CameraEffect : public NiRefObject {
public:
    enum Step : std::uint32_t {
        STEP_NONE = 0,
        STEP_FADE_OUT = 2,
        STEP_FADE_IN = 3,
        STEP_CAMERA = 4,
        STEP_CAMERA_DROP = 5,
        STEP_RESET = 6,
    };
    // An angle of the override left free.
    static constexpr float kFreeAngle = -1.0f;

    CameraEffect();
    ~CameraEffect() override;

    // Steps of `fStepDuration` seconds from `fStepStart`, queued by the sequence kind
    // (SetSequence). True.
    bool Start(float fStepStart, float fStepDuration, std::uint32_t uiKind, std::uint32_t uiCount);
    // Kind 1: fade in. 2: fade out, reset. 3: fade in, camera. 4: fade in, camera and drop.
    // 5: (fade in, fade out) `uiCount` times, reset. 6: fade in, fade out, again until
    // stopped. Another kind queues nothing.
    void SetSequence(std::uint32_t uiKind, std::uint32_t uiCount);
    void Update(float fTime);
    void Render(NiRenderer* pkRenderer);
    // The first angle wrapped into 0..360 and the second into 0..90.
    void SetTargetAngles(float fFirst, float fSecond);
    // Reset, and the field scene's camera override cleared.
    void Stop();
    // The overlay goes and the steps with it (the camera parameter stays).
    void Reset();

    // Written by the caller before Start.
    NiPoint3 m_kCameraOffset{0.0f, 0.0f, 0.0f};
    float m_fCameraParam = 0.0f;
    float m_fMaxAlpha = 1.0f;

    float GetFirstAngle() const { return m_fFirstAngle; }
    float GetSecondAngle() const { return m_fSecondAngle; }
    std::uint32_t GetCurrentStep() const { return m_uiCurrentStep; }
    const std::list<std::uint32_t>& GetQueue() const { return m_kQueue; }
    bool IsLooping() const { return m_bLoop; }
    const NiColorA& GetColor() const { return m_kColor; }
    NiScreenElements* GetQuad() const { return m_spQuad; }

    // A value within 0..limit stays; below, the limit is added until it is not negative;
    // above, the limit is taken off until it is not above (720 in 0..360 gives 360).
    static float WrapAngle(float fValue, float fLimit);

private:
    void ApplyCameraOverride();

    NiPointer<NiScreenElements> m_spQuad;
    float m_fStepStart = 0.0f;
    float m_fStepDuration = 0.0f;
    NiColorA m_kColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_bLoop = false;
    float m_fFirstAngle = kFreeAngle;
    float m_fSecondAngle = kFreeAngle;
    std::uint32_t m_uiCurrentStep = STEP_NONE;
    std::list<std::uint32_t> m_kQueue;
};

using CameraEffectPtr = NiPointer<CameraEffect>;

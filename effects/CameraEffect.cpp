/*
 * Runs a queue of timed fades and camera actions on a full-screen overlay quad. Start fills the
 * queue and makes the quad, Update takes and advances one step at a time, and Render draws the
 * quad with its latest colour. Camera values are only stored by the setters and public fields;
 * they reach the field scene when a camera step runs. Reset ends everything by dropping both quad
 * and queue.
 */
#include "effects/CameraEffect.h"

#include "actors/CharacterManager.h"
#include "effects/ScreenOverlayQuad.h"
#include "engine/geometry/NiScreenElements.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Blending on, source alpha over one minus source alpha.
constexpr std::uint16_t kCameraAlphaFlags = 0x00ED;

void CameraClearOverride() {
    FieldScene::Instance().SetCameraEffect(0.0f, 0.0f, 0.0f, CameraEffect::kFreeAngle,
                                           CameraEffect::kFreeAngle, 0.0f);
}

} // namespace

CameraEffect::CameraEffect() = default;

CameraEffect::~CameraEffect() = default;

bool CameraEffect::Start(float fStepStart, float fStepDuration, std::uint32_t uiKind,
                         std::uint32_t uiCount) {
    m_fStepStart = fStepStart;
    m_fStepDuration = fStepDuration;
    SetSequence(uiKind, uiCount);
    // A restart while the overlay exists reuses its quad, with the colour it last had.
    if (!m_spQuad) {
        m_spQuad = BuildOverlayQuad(0, kCameraAlphaFlags);
        SetOverlayQuadColor(*m_spQuad, m_kColor);
        m_spQuad->Update(0.0f);
    }
    return true;
}

void CameraEffect::SetSequence(std::uint32_t uiKind, std::uint32_t uiCount) {
    m_bLoop = false;
    m_kQueue.clear();
    m_uiCurrentStep = STEP_NONE;
    switch (uiKind) {
    case 1:
        m_kQueue = {STEP_FADE_IN};
        break;
    case 2:
        m_kQueue = {STEP_FADE_OUT, STEP_RESET};
        break;
    case 3:
        m_kQueue = {STEP_FADE_IN, STEP_CAMERA};
        break;
    case 4:
        m_kQueue = {STEP_FADE_IN, STEP_CAMERA_DROP};
        break;
    case 5:
        // A count of 2 queues 3, 2, 3, 2, 6; a count of 0 queues only the reset.
        for (std::uint32_t i = 0; i < uiCount; ++i) {
            m_kQueue.push_back(STEP_FADE_IN);
            m_kQueue.push_back(STEP_FADE_OUT);
        }
        m_kQueue.push_back(STEP_RESET);
        break;
    case 6:
        m_kQueue = {STEP_FADE_IN, STEP_FADE_OUT};
        m_bLoop = true;
        break;
    default:
        break;
    }
}

void CameraEffect::ApplyCameraOverride() {
    FieldScene::Instance().SetCameraEffect(m_kCameraOffset.x, m_kCameraOffset.y,
                                           m_kCameraOffset.z, m_fFirstAngle, m_fSecondAngle,
                                           m_fCameraParam);
}

void CameraEffect::Update(float fTime) {
    if (!m_kQueue.empty() && m_uiCurrentStep == STEP_NONE) {
        m_uiCurrentStep = m_kQueue.front();
        m_kQueue.pop_front();
        // The step is timed from this update, not from the value given to Start, so a late update
        // does not shorten a fade.
        m_fStepStart = fTime;
        if (m_bLoop) {
            // The step taken goes back to the end of the queue, so 3, 2 becomes 2, 3 and the queue
            // never runs dry.
            m_kQueue.push_back(m_uiCurrentStep);
        }
    }
    // A step without length is over as soon as it starts.
    const float fProgress =
        m_fStepDuration > 0.0f ? (fTime - m_fStepStart) / m_fStepDuration : 1.0f;
    switch (m_uiCurrentStep) {
    case STEP_FADE_OUT:
    case STEP_FADE_IN: {
        if (fProgress >= 1.0f) {
            m_uiCurrentStep = STEP_NONE; // the colour keeps its last value
            break;
        }
        const float fShare = std::clamp(fProgress, 0.0f, 1.0f);
        // With a maximum alpha of 0.8 and a 2 second step, 0.5 seconds in gives a share of 0.25:
        // alpha 0.2 when fading in, 0.6 when fading out.
        m_kColor.a =
            m_fMaxAlpha * (m_uiCurrentStep == STEP_FADE_OUT ? 1.0f - fShare : fShare);
        if (m_spQuad) {
            SetOverlayQuadColor(*m_spQuad, m_kColor);
            m_spQuad->Update(fTime);
        }
        break;
    }
    case STEP_CAMERA:
        ApplyCameraOverride();
        m_uiCurrentStep = STEP_NONE;
        break;
    case STEP_CAMERA_DROP:
        // The override is in force only while the far characters are removed; it is cleared within
        // the same update.
        ApplyCameraOverride();
        if (CharacterManager* pkChars = CharacterManager::GetInstance()) {
            pkChars->RemoveFarChars();
        }
        CameraClearOverride();
        m_uiCurrentStep = STEP_NONE;
        break;
    case STEP_RESET:
        // Reset also empties the queue, so a step queued behind this one would never run;
        // sequences must put it last.
        Reset();
        break;
    default:
        break;
    }
}

void CameraEffect::Render(NiRenderer* pkRenderer) {
    if (m_spQuad && pkRenderer) {
        DrawOverlayQuad(*m_spQuad, pkRenderer);
    }
}

float CameraEffect::WrapAngle(float fValue, float fLimit) {
    // Written as a negated comparison so that a NaN limit is caught too.
    if (!std::isfinite(fValue) || !(fLimit > 0.0f)) {
        return kFreeAngle;
    }
    if (fValue >= 0.0f && fValue <= fLimit) {
        return fValue;
    }
    // The same as adding or taking off the limit one step at a time, without the steps
    // (a huge value would never get there in floats).
    float fWrapped = std::fmod(fValue, fLimit);
    // fmod keeps the sign of the value: -370 with limit 360 leaves -10 and gives 350, while -720
    // leaves zero and gives 0.
    if (fValue < 0.0f) {
        return fWrapped < 0.0f ? fWrapped + fLimit : 0.0f;
    }
    return fWrapped == 0.0f ? fLimit : fWrapped;
}

void CameraEffect::SetTargetAngles(float fFirst, float fSecond) {
    // A -1 passed in is wrapped like other angles, to 359 here and 89 below; a non-finite value
    // yields kFreeAngle.
    m_fFirstAngle = WrapAngle(fFirst, 360.0f);
    m_fSecondAngle = WrapAngle(fSecond, 90.0f);
}

void CameraEffect::Reset() {
    m_spQuad = nullptr;
    m_bLoop = false;
    m_fStepStart = 0.0f;
    m_uiCurrentStep = STEP_NONE;
    m_fStepDuration = 0.0f;
    m_kColor = NiColorA(0.0f, 0.0f, 0.0f, 1.0f);
    // Maximum alpha and camera offset return to their defaults, so a caller must write them again
    // before the next Start.
    m_fMaxAlpha = 1.0f;
    m_kCameraOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    m_fFirstAngle = kFreeAngle;
    m_fSecondAngle = kFreeAngle;
    m_kQueue.clear();
}

void CameraEffect::Stop() {
    Reset();
    CameraClearOverride();
}

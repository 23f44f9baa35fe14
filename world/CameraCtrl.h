#pragma once
// The mathematical core of the third-person orbit camera: the distance to a focus point
// (a current distance that glides toward a target distance), pitch and yaw in degrees,
// per-frame rotation speeds fed by the mouse and a queue of yaw steps for scripted turns.
// Once per frame it returns the camera position on the orbit; it draws nothing and knows
// no scene. Frame order: Smooth, SetFocus, ComputePosition; input arrives between frames.

#include "engine/core/NiPoint3.h"

#include <cstdint>
#include <deque>

class CameraCtrl {
public:
    CameraCtrl() = default;
    virtual ~CameraCtrl() = default;
    CameraCtrl(const CameraCtrl&) = default;
    CameraCtrl& operator=(const CameraCtrl&) = default;

    void SetAxes(const NiPoint3& kYawAxis, const NiPoint3& kPitchAxis, const NiPoint3& kForward);
    // Store only: neither distance is held again.
    void SetDistanceRange(float fMin, float fMax) {
        m_fMinDistance = fMin;
        m_fMaxDistance = fMax;
    }
    void SetMinDistance(float fMin) { m_fMinDistance = fMin; }
    void SetMaxDistance(float fMax) { m_fMaxDistance = fMax; }
    void SetZoomFactor(float fFactor) { m_fZoomFactor = fFactor; }
    float GetZoomFactor() const { return m_fZoomFactor; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    // Held within the range (the minimum first); both distances; the zoom level.
    void SetDistance(float fDistance);
    // Both distances as given, nothing else.
    void SetDistanceNow(float fDistance) { m_fDistance = m_fTargetDistance = fDistance; }
    float GetDistance() const { return m_fDistance; }
    float GetTargetDistance() const { return m_fTargetDistance; }
    void SetFocus(const NiPoint3& kFocus) { m_kFocus = kFocus; }
    const NiPoint3& GetFocus() const { return m_kFocus; }

    // A positive wheel delta moves in: the target changes by current x (-delta) x factor.
    void Zoom(int iWheelDelta);
    // Mouse rotation; both speeds stay 0 while a queued turn runs.
    void RotateByMouse(int iDx, int iDy);
    void SetRotationSpeeds(float fYawSpeed, float fPitchSpeed);
    // The swing behind the player: the yaw speed only, whatever is queued.
    void SetAutoYawSpeed(int iTurn, float fSpeed) { m_fYawSpeed = iTurn == 0 ? 0.0f : fSpeed; }
    // A scripted turn of amount x 0.35 degrees spread over 15 frames (14 for a negative
    // amount, whose remainder is dropped).
    void QueueRotation(int iAmount);
    // The current distance closes 80 % of its gap per tenth of a second (at most).
    void Smooth(float fTime);
    // The camera position for this frame; a pitch step stops at the limit of the allowed
    // ranges, the speeds are used up.
    NiPoint3 ComputePosition();
    // The position on the orbit for the present distance, pitch and yaw, nothing changed.
    NiPoint3 GetOrbitPosition() const;
    // The pitch a step of the given size leads to from the given pitch, within the limits.
    float StepPitch(float fPitch, float fStep) const;
    // The zoom level from the target distance, without the rule's floor at 360.
    void UpdateZoomLevel();

    unsigned int GetQueuedSteps() const { return static_cast<unsigned int>(m_kYawSteps.size()); }
    const std::deque<float>& GetYawSteps() const { return m_kYawSteps; }
    float GetYawSpeed() const { return m_fYawSpeed; }
    float GetPitchSpeed() const { return m_fPitchSpeed; }

    // The character-follow flags. Bit 0: the keyboard walk goes along the main character's
    // heading instead of the view, while the server moves the character (a push, a
    // scripted move); the game clears it when that move ends, so one push does not
    // steer every later walk.
    static constexpr std::uint8_t kFollowHeading = 0x01;
    void SetFollowFlag(std::uint8_t ucFlag) { m_ucFollowFlags |= ucFlag; }
    void ClearFollowFlag(std::uint8_t ucFlag) { m_ucFollowFlags &= static_cast<std::uint8_t>(~ucFlag); }
    bool IsFollowingHeading() const { return (m_ucFollowFlags & kFollowHeading) != 0; }

    // Read and written directly by the owner and the script functions.
    float m_fPitch = 0.0f;
    float m_fPitchLowerLimit = 271.0f; // start of the upper allowed range
    float m_fPitchUpperLimit = 89.0f;  // end of the lower allowed range
    float m_fYaw = 0.0f;
    int m_iZoomLevel = 8;

    // Degrees to radians as the camera has always turned them: 3.14, not pi.
    static float DegreesToRadians(float fDegrees);

private:
    static int ZoomLevelFor(float fTargetDistance);

    float m_fDistance = 100.0f;
    float m_fMaxDistance = 9000.0f;
    float m_fMinDistance = 40.0f;
    float m_fYawSpeed = 0.0f;
    float m_fPitchSpeed = 0.0f;
    std::deque<float> m_kYawSteps;
    NiPoint3 m_kFocus{0.0f, 1.0f, 0.0f};
    NiPoint3 m_kYawAxis{0.0f, 1.0f, 0.0f};
    NiPoint3 m_kPitchAxis{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kForwardAxis{0.0f, 1.0f, 0.0f};
    float m_fZoomFactor = 0.001f;
    float m_fLastSmoothTime = 0.0f;
    float m_fTargetDistance = 100.0f;
    std::uint8_t m_ucFollowFlags = 0;
};

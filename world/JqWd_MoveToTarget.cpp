/*
 * Moves a point in a straight line at constant speed: Start fixes the line and the start time,
 * Update places the point by elapsed time until the distance is covered, and Warp stops and jumps.
 */
#include "world/JqWd_MoveToTarget.h"

#include <cmath>

void JqWd_MoveToTarget::Start(float fTime, const NiPoint3& kFrom, const NiPoint3& kTarget) {
    m_fStartTime = fTime;
    m_kStart = kFrom;
    m_kPosition = kFrom;
    m_kTarget = kTarget;
    m_kDirection = kTarget - kFrom;
    m_fDistance = std::sqrt(m_kDirection.SqrLength());
    // Shorter moves skip the division, which a zero length would break.
    if (std::fabs(m_fDistance) > 0.01f) {
        m_kDirection = m_kDirection * (1.0f / m_fDistance);
        m_bMoving = true;
    } else {
        m_kDirection = NiPoint3(0.0f, 0.0f, 0.0f);
    }
}

bool JqWd_MoveToTarget::Update(float fTime) {
    m_fCurrentTime = fTime;
    m_kPreviousPosition = m_kPosition;
    if (!m_bMoving) {
        return false;
    }
    const float fElapsed = fTime - m_fStartTime;
    // Computed from the start, so frame steps add no drift.
    m_kPosition = m_kStart + (m_kDirection * m_fSpeed) * fElapsed;
    ApplyPosition(m_kPosition);
    if (m_fDistance <= std::sqrt((m_kPosition - m_kStart).SqrLength())) {
        m_kPosition = m_kTarget;
        m_bMoving = false;
    }
    return m_bMoving;
}

void JqWd_MoveToTarget::Warp(const NiPoint3& kPoint) {
    Stop();
    ApplyPosition(kPoint);
    m_kPosition = kPoint;
}

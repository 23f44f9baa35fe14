/*
 * Steps a value or a distance by the frame time: after a Start call the matching Step is repeated
 * until it returns true, and both kinds share the time and speed fields, so one object runs one
 * ramp at a time.
 */
#include "windows/minihouse/EaseRamp.h"

void EaseRamp::StartEase(float a, float b, float c) {
    if (c <= 0.0f) {
        return;
    }
    m_fValue = a;
    m_fTarget = b;
    m_fSpeed = 0.0f;
    // Chosen so that both halves together cover b - a: 0 to 8 in 4 s gives 8 / (16 / 4) = 2, a top
    // speed of 4.
    m_fAcceleration = (b - a) / (c * c / 4.0f);
    m_fRemaining = c;
    m_fDuration = c;
}

bool EaseRamp::StepEase(float dt) {
    m_fRemaining -= dt;
    if (m_fRemaining < m_fDuration / 2.0f) {
        m_fSpeed -= dt * m_fAcceleration;
    } else {
        m_fSpeed += dt * m_fAcceleration;
    }
    m_fValue += dt * m_fSpeed;
    return m_fRemaining <= 0.0f;
}

void EaseRamp::StartDecay(float distance, float time, float speed) {
    if (distance <= 0.0f) {
        return;
    }
    m_fDistanceLeft = distance;
    m_fDistance = distance;
    m_fRemaining = time;
    m_fDuration = time;
    m_fSpeed = speed;
}

bool EaseRamp::StepDecay(float dt) {
    m_fStep = 0.0f;
    if (m_fDistanceLeft == 0.0f) {
        return true;
    }
    m_fRemaining -= dt;
    if (m_fRemaining < m_fDuration) {
        m_fSpeed *= 1.0f - dt / 2.0f;
    }
    m_fStep = dt * m_fSpeed;
    // The cut last step still returns false, so the caller can use it; the next call returns true
    // with a step of 0.
    if (m_fStep > m_fDistanceLeft) {
        m_fStep = m_fDistanceLeft;
        m_fDistanceLeft = 0.0f;
        return false;
    }
    m_fDistanceLeft -= m_fStep;
    return m_fDistanceLeft <= 0.0f;
}

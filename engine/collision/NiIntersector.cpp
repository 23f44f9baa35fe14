#include "engine/collision/NiIntersector.h"

#include "engine/collision/NiBoxBV.h"

#include <cfloat>
#include <cmath>

NiIntersector::NiIntersector(float maxTime, float derivativeStep, float tolerance,
                             int maxIterations)
    : m_fMaxTime(maxTime), m_fDerivativeStep(derivativeStep),
      m_fInvDerivativeStep(1.0f / derivativeStep), m_fTolerance(tolerance),
      m_iMaxIterations(maxIterations) {}

void NiIntersector::Test(const NiPoint3& velocity0, const NiPoint3& velocity1) {
    Find(velocity0, velocity1);
}

void NiIntersector::SetContact(int state, float time, const NiPoint3& velocity0,
                               const NiPoint3& velocity1) {
    m_eState = state;
    m_fContactTime = time;
    ComputeContact(velocity0, velocity1);
}

// The comparisons are written so that a separation that is not a number (from shapes
// with infinite or undefined sizes) ends the search without a contact.
void NiIntersector::Find(const NiPoint3& velocity0, const NiPoint3& velocity1) {
    m_eState = NO_CONTACT;
    m_fContactTime = kUnset;
    const float f0 = Separation(velocity0, velocity1, 0.0f);
    if (f0 <= -m_fTolerance) {
        SetContact(OVERLAP, 0.0f, velocity0, velocity1);
        return;
    }
    if (f0 <= FLT_EPSILON) {
        SetContact(CONTACT, 0.0f, velocity0, velocity1);
        return;
    }
    if (velocity0 == velocity1) {
        return; // no relative motion: they stay apart
    }
    float slope =
        (f0 - Separation(velocity0, velocity1, -m_fDerivativeStep)) * m_fInvDerivativeStep;
    if (!(slope < 0.0f)) {
        return; // not approaching
    }
    const float fEnd = Separation(velocity0, velocity1, m_fMaxTime);
    if (fEnd > 0.0f && (fEnd - Separation(velocity0, velocity1, m_fMaxTime - m_fDerivativeStep)) *
                               m_fInvDerivativeStep <
                           0.0f) {
        return; // still approaching at the end of the step without touching
    }
    float t = 0.0f;
    float f = f0;
    for (int i = 0; i < m_iMaxIterations; ++i) {
        t -= f / slope;
        if (!(t <= m_fMaxTime)) {
            return;
        }
        f = Separation(velocity0, velocity1, t);
        if (f <= m_fTolerance) {
            SetContact(CONTACT, t, velocity0, velocity1);
            return;
        }
        slope =
            (f - Separation(velocity0, velocity1, t - m_fDerivativeStep)) * m_fInvDerivativeStep;
        if (!(slope < 0.0f)) {
            return;
        }
    }
    SettleUndecided(velocity0, velocity1, t);
}

// Newton steps with backward-difference slopes crawl when F is shallow near its minimum
// (a fast graze): the rounds can run out with F still above the tolerance. A contact is
// reported only when F really reaches the tolerance later in the step, at its first
// crossing; otherwise the shapes pass each other.
void NiIntersector::SettleUndecided(const NiPoint3& velocity0, const NiPoint3& velocity1,
                                    float time) {
    float apart = time; // F above the tolerance here
    float touching = m_fMaxTime;
    if (!(Separation(velocity0, velocity1, m_fMaxTime) <= m_fTolerance)) {
        // F is convex: narrow down its minimum on [time, T] until a point reaches the
        // tolerance, or the minimum is found above it.
        float low = time;
        float high = m_fMaxTime;
        bool found = false;
        for (int i = 0; i < 64 && !found; ++i) {
            const float third = (high - low) / 3.0f;
            const float m1 = low + third;
            const float m2 = high - third;
            const float f1 = Separation(velocity0, velocity1, m1);
            const float f2 = Separation(velocity0, velocity1, m2);
            if (f1 <= m_fTolerance) {
                touching = m1;
                found = true;
            } else if (f2 <= m_fTolerance) {
                touching = m2;
                found = true;
            } else if (f1 < f2) {
                high = m2;
            } else if (f1 >= f2) {
                low = m1;
            } else {
                return; // not a number
            }
        }
        if (!found) {
            return;
        }
    }
    for (int i = 0; i < 32; ++i) {
        const float middle = 0.5f * (apart + touching);
        if (Separation(velocity0, velocity1, middle) <= m_fTolerance) {
            touching = middle;
        } else {
            apart = middle;
        }
    }
    Separation(velocity0, velocity1, touching); // the closest pair at the contact time
    SetContact(CONTACT, touching, velocity0, velocity1);
}

NiPoint3 GetBoxFeatureNormal(const NiBoxBV& box, int flag0, int flag1, int flag2,
                             const NiPoint3& relativeVelocity) {
    const int flags[3] = {flag0, flag1, flag2};
    const bool still = relativeVelocity == NiPoint3::ZERO;
    NiPoint3 sum;
    int added = 0;
    for (unsigned int k = 0; k < 3; ++k) {
        if (flags[k] == 0) {
            continue;
        }
        const NiPoint3& axis = box.GetAxis(k);
        if (still || std::fabs(axis.Dot(relativeVelocity)) > FLT_EPSILON) {
            sum += flags[k] > 0 ? axis : -axis;
            ++added;
        }
    }
    if (added != 1) {
        sum.Normalize();
    }
    return sum;
}

NiPoint3 GetTriangleNormal(const NiTrigon& triangle) {
    NiPoint3 normal = triangle.m_kEdge0.Cross(triangle.m_kEdge1);
    normal.Normalize();
    return normal;
}

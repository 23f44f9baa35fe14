#pragma once
// Intersectors find when, within one time step, two shapes moving at constant velocities
// first touch, for shape pairs without a closed form. Each kind measures a normalised
// separation F(t) = (squared distance at t) / R² - 1, where R is the sum of the radii
// (F <= 0 means touching or overlapping), and searches its first root on [0, T] by a
// bounded Newton iteration with backward-difference slopes. F is convex in t (both
// shapes are convex and move linearly), which the search relies on.
//
// Intersectors live on the stack of one pair test; the shapes they are given must
// outlive them.

#include "engine/collision/NiSqrDistance.h"
#include "engine/core/NiPoint3.h"

class NiBoxBV;
class NiCapsuleBV;
class NiSphereBV;

class NiIntersector {
public:
    enum State : int {
        NOT_RUN = 0,
        NO_CONTACT = 1, // no contact within the step
        CONTACT = 2,    // first contact within the step
        OVERLAP = 3,    // already overlapping at the start
    };

    virtual ~NiIntersector() = default;
    NiIntersector(const NiIntersector&) = delete;
    NiIntersector& operator=(const NiIntersector&) = delete;

    // Runs Find.
    virtual void Test(const NiPoint3& velocity0, const NiPoint3& velocity1);
    // The root search: sets the state, the contact time and, on a contact, the contact
    // point and the first shape's normal (pointing away from it).
    virtual void Find(const NiPoint3& velocity0, const NiPoint3& velocity1);
    // F at `time`, both shapes moved by velocity × time. Keeps the parameters of the
    // closest pair, which ComputeContact uses.
    virtual float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) = 0;
    // Point and normal from the parameters of the last Separation.
    virtual void ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) = 0;

    int GetState() const { return m_eState; }
    // The largest float until a contact is found.
    float GetContactTime() const { return m_fContactTime; }
    const NiPoint3& GetContactPoint() const { return m_kContactPoint; }
    const NiPoint3& GetContactNormal() const { return m_kContactNormal; }

    static constexpr float kUnset = 3.4028235e38f;

protected:
    NiIntersector(float maxTime, float derivativeStep, float tolerance, int maxIterations);

    void SetContact(int state, float time, const NiPoint3& velocity0, const NiPoint3& velocity1);
    // The Newton rounds ran out at `time` (F there above the tolerance, still falling):
    // decides from the rest of the step whether F reaches the tolerance at all.
    void SettleUndecided(const NiPoint3& velocity0, const NiPoint3& velocity1, float time);

    float m_fMaxTime;
    float m_fDerivativeStep;
    float m_fInvDerivativeStep;
    float m_fTolerance;
    int m_iMaxIterations;
    int m_eState = NOT_RUN;
    float m_fContactTime = kUnset;
    NiPoint3 m_kContactPoint{kUnset, kUnset, kUnset};
    NiPoint3 m_kContactNormal{kUnset, kUnset, kUnset};
};

// The unit normal of a box feature: the sum of the signed axes whose flag (-1, 0, +1:
// the closest point's coordinate at -extent, inside, at +extent) is set and that the
// relative velocity moves along (every flagged axis when the velocity is zero); a sum
// of more than one axis is normalised.
NiPoint3 GetBoxFeatureNormal(const NiBoxBV& box, int flag0, int flag1, int flag2,
                             const NiPoint3& relativeVelocity);
// unit(edge0 × edge1).
NiPoint3 GetTriangleNormal(const NiTrigon& triangle);

// A sphere (first) against a triangle (second).
class NiSphereTriIntersector : public NiIntersector {
public:
    NiSphereTriIntersector(const NiSphereBV& sphere, const NiPoint3& p0, const NiPoint3& p1,
                           const NiPoint3& p2, float maxTime, float derivativeStep, float tolerance,
                           int maxIterations);
    float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) override;
    // Point on the triangle; normal = -unit(E0 × E1) on whichever side the sphere is.
    void ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) override;

private:
    const NiSphereBV& m_kSphere;
    NiTrigon m_kTriangle;
    float m_fInvSqrRadius;
    float m_fS = kUnset;
    float m_fT = kUnset;
};

// A capsule (first) against a sphere (second).
class NiCapsuleSphereIntersector : public NiIntersector {
public:
    NiCapsuleSphereIntersector(const NiCapsuleBV& capsule, const NiSphereBV& sphere, float maxTime,
                               float derivativeStep, float tolerance, int maxIterations);
    float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) override;
    void ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) override;

private:
    const NiCapsuleBV& m_kCapsule;
    const NiSphereBV& m_kSphere;
    float m_fInvSqrRadius;
    float m_fS = kUnset;
};

// Two capsules.
class NiCapsuleCapsuleIntersector : public NiIntersector {
public:
    NiCapsuleCapsuleIntersector(const NiCapsuleBV& capsule0, const NiCapsuleBV& capsule1,
                                float maxTime, float derivativeStep, float tolerance,
                                int maxIterations);
    float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) override;
    void ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) override;

private:
    const NiCapsuleBV& m_kCapsule0;
    const NiCapsuleBV& m_kCapsule1;
    float m_fInvSqrRadius;
    float m_fS0 = kUnset;
    float m_fS1 = kUnset;
};

// A capsule (first) against a triangle (second).
class NiCapsuleTriIntersector : public NiIntersector {
public:
    NiCapsuleTriIntersector(const NiCapsuleBV& capsule, const NiPoint3& p0, const NiPoint3& p1,
                            const NiPoint3& p2, float maxTime, float derivativeStep,
                            float tolerance, int maxIterations);
    float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) override;
    // As for the sphere and triangle.
    void ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) override;

private:
    const NiCapsuleBV& m_kCapsule;
    NiTrigon m_kTriangle;
    float m_fInvSqrRadius;
    float m_fS = kUnset;
    float m_fT = kUnset;
};

// A box (first) against a capsule (second).
class NiBoxCapsuleIntersector : public NiIntersector {
public:
    NiBoxCapsuleIntersector(const NiBoxBV& box, const NiCapsuleBV& capsule, float maxTime,
                            float derivativeStep, float tolerance, int maxIterations);
    float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) override;
    // Point on the box; normal of the box feature it lies on.
    void ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) override;

private:
    const NiBoxBV& m_kBox;
    const NiCapsuleBV& m_kCapsule;
    float m_fInvSqrRadius;
    float m_afCoordinate[3] = {kUnset, kUnset, kUnset};
};

// A box (first) against a sphere (second).
class NiBoxSphereIntersector : public NiIntersector {
public:
    NiBoxSphereIntersector(const NiBoxBV& box, const NiSphereBV& sphere, float maxTime,
                           float derivativeStep, float tolerance, int maxIterations);
    float Separation(const NiPoint3& velocity0, const NiPoint3& velocity1, float time) override;
    void ComputeContact(const NiPoint3& velocity0, const NiPoint3& velocity1) override;

private:
    const NiBoxBV& m_kBox;
    const NiSphereBV& m_kSphere;
    float m_fInvSqrRadius;
    float m_afCoordinate[3] = {kUnset, kUnset, kUnset};
};

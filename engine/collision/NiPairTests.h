#pragma once
// The pair tests behind the dispatch of NiBoundingVolume: for two volumes (or a volume
// and a triangle), each moving at a constant velocity over the step [0, dt], whether
// they meet (Test...) and, for the find forms (Find...), the first contact: its time
// (0 when they already overlap), a contact point and, when calcNormals is set, the unit
// normal of each side pointing away from its own shape (normal0 belongs to the first
// operand). Touching counts as meeting. Outputs are not meaningful after a miss.
//
// A half-space's solid side is n·p >= c, so its own normal is -n. Triangle operands are
// three world points and one velocity; their normal is unit((p1 - p0) × (p2 - p0)).
// Union tests try the children in order through the dispatch; the first child that
// meets the other operand decides and becomes the union's hit child.

#include "engine/core/NiPoint3.h"

class NiBoundingVolume;
class NiBoxBV;
class NiCapsuleBV;
class NiHalfSpaceBV;
class NiSphereBV;
class NiUnionBV;

namespace NiPairTests {

// --- spheres and capsules ---------------------------------------------------------------
bool TestSphereSphere(float dt, const NiSphereBV& sphere0, const NiPoint3& v0,
                      const NiSphereBV& sphere1, const NiPoint3& v1);
bool FindSphereSphere(float dt, const NiSphereBV& sphere0, const NiPoint3& v0,
                      const NiSphereBV& sphere1, const NiPoint3& v1, float& time, NiPoint3& point,
                      bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);
bool TestCapsuleSphere(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0,
                       const NiSphereBV& sphere, const NiPoint3& v1);
bool FindCapsuleSphere(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0,
                       const NiSphereBV& sphere, const NiPoint3& v1, float& time, NiPoint3& point,
                       bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);
bool TestCapsuleCapsule(float dt, const NiCapsuleBV& capsule0, const NiPoint3& v0,
                        const NiCapsuleBV& capsule1, const NiPoint3& v1);
bool FindCapsuleCapsule(float dt, const NiCapsuleBV& capsule0, const NiPoint3& v0,
                        const NiCapsuleBV& capsule1, const NiPoint3& v1, float& time,
                        NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);
bool FindBoxCapsule(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiCapsuleBV& capsule,
                    const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                    NiPoint3& normal0, NiPoint3& normal1);

// --- spheres and capsules against a triangle ---------------------------------------------
bool TestSphereTri(float dt, const NiSphereBV& sphere, const NiPoint3& v0, const NiPoint3& p0,
                   const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1);
bool FindSphereTri(float dt, const NiSphereBV& sphere, const NiPoint3& v0, const NiPoint3& p0,
                   const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                   NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);
bool TestCapsuleTri(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0, const NiPoint3& p0,
                    const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1);
bool FindCapsuleTri(float dt, const NiCapsuleBV& capsule, const NiPoint3& v0, const NiPoint3& p0,
                    const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                    NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);

// --- half-spaces (first operand) ------------------------------------------------------------
bool TestHalfSpaceSphere(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                         const NiSphereBV& sphere, const NiPoint3& v1);
bool TestHalfSpaceBox(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiBoxBV& box,
                      const NiPoint3& v1);
bool TestHalfSpaceCapsule(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                          const NiCapsuleBV& capsule, const NiPoint3& v1);
bool TestHalfSpaceHalfSpace(float dt, const NiHalfSpaceBV& half0, const NiPoint3& v0,
                            const NiHalfSpaceBV& half1, const NiPoint3& v1);
bool TestHalfSpaceTri(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiPoint3& p0,
                      const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1);
bool FindHalfSpaceSphere(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                         const NiSphereBV& sphere, const NiPoint3& v1, float& time, NiPoint3& point,
                         bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);
bool FindHalfSpaceBox(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiBoxBV& box,
                      const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                      NiPoint3& normal0, NiPoint3& normal1);
bool FindHalfSpaceCapsule(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0,
                          const NiCapsuleBV& capsule, const NiPoint3& v1, float& time,
                          NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);
bool FindHalfSpaceHalfSpace(float dt, const NiHalfSpaceBV& half0, const NiPoint3& v0,
                            const NiHalfSpaceBV& half1, const NiPoint3& v1, float& time,
                            NiPoint3& point, bool calcNormals, NiPoint3& normal0,
                            NiPoint3& normal1);
bool FindHalfSpaceTri(float dt, const NiHalfSpaceBV& half, const NiPoint3& v0, const NiPoint3& p0,
                      const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                      NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);

// --- unions (first operand) ----------------------------------------------------------------
bool TestUnionAny(float dt, const NiUnionBV& group, const NiPoint3& v0,
                  const NiBoundingVolume& other, const NiPoint3& v1);
bool FindUnionAny(float dt, const NiUnionBV& group, const NiPoint3& v0,
                  const NiBoundingVolume& other, const NiPoint3& v1, float& time, NiPoint3& point,
                  bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);
bool TestUnionUnion(float dt, const NiUnionBV& group0, const NiPoint3& v0, const NiUnionBV& group1,
                    const NiPoint3& v1);
bool FindUnionUnion(float dt, const NiUnionBV& group0, const NiPoint3& v0, const NiUnionBV& group1,
                    const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                    NiPoint3& normal0, NiPoint3& normal1);
bool TestUnionTri(float dt, const NiUnionBV& group, const NiPoint3& v0, const NiPoint3& p0,
                  const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1);
bool FindUnionTri(float dt, const NiUnionBV& group, const NiPoint3& v0, const NiPoint3& p0,
                  const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                  NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);

// --- boxes (first operand) -----------------------------------------------------------------
bool TestBoxSphere(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiSphereBV& sphere,
                   const NiPoint3& v1);
bool FindBoxSphere(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiSphereBV& sphere,
                   const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                   NiPoint3& normal0, NiPoint3& normal1);
bool TestBoxCapsule(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiCapsuleBV& capsule,
                    const NiPoint3& v1);
// Separating axes: the three axes of each box, their nine cross products, and the six
// cross products of the relative velocity with the boxes' axes.
bool TestBoxBox(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                const NiPoint3& v1);
// The latest first-contact time over the fifteen axes (an earlier axis keeps an equal
// time); the contact is where that axis' features meet, moved onto both boxes.
bool FindBoxBox(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                const NiPoint3& v1, float& time, NiPoint3& point, bool calcNormals,
                NiPoint3& normal0, NiPoint3& normal1);
// FindBoxBox's time and point as the axes give them: the point is not moved onto the
// boxes and no normals are made (the box contacts of oriented-box trees).
bool FindBoxBoxContact(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                       const NiPoint3& v1, float& time, NiPoint3& point);
// Moves a computed contact point onto both boxes at `time` where it lies off them.
void RefineBoxBoxContact(float dt, const NiBoxBV& box0, const NiPoint3& v0, const NiBoxBV& box1,
                         const NiPoint3& v1, float time, NiPoint3& point);
bool TestBoxTri(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiPoint3& p0,
                const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1);
bool FindBoxTri(float dt, const NiBoxBV& box, const NiPoint3& v0, const NiPoint3& p0,
                const NiPoint3& p1, const NiPoint3& p2, const NiPoint3& v1, float& time,
                NiPoint3& point, bool calcNormals, NiPoint3& normal0, NiPoint3& normal1);

// The constants every intersector-based find form runs with.
inline constexpr float kDerivativeStep = 0.001f;
inline constexpr float kTolerance = 0.0001f;
inline constexpr int kMaxIterations = 32;

} // namespace NiPairTests

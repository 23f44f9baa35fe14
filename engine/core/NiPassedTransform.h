#pragma once
// What ApplyTransform hands down a subtree: the rotation and translation an object
// passes on to its children (or applies to its own model-space data), and planes
// re-expressed under such a change. Nodes with model-space planes or vertices of their
// own (BSP nodes, rooms, portals) use the same transform their children receive.

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPlane.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiTransform.h"

struct NiPassedTransform {
    NiMatrix3 m_kRotate;
    NiPoint3 m_kTranslate;
};

// With `applyHere` false the change passes unchanged; otherwise it is expressed in the
// object's own frame: (Rᵀ M R, Rᵀ (M T + t - T) / s) for the local R, T, s.
inline NiPassedTransform NiComputePassedTransform(const NiTransform& local,
                                                  const NiMatrix3& rotation,
                                                  const NiPoint3& translation, bool applyHere) {
    if (!applyHere) {
        return {rotation, translation};
    }
    const NiMatrix3& r = local.m_kRotate;
    const NiPoint3& t = local.m_kTranslate;
    return {r.TransposeTimes(rotation * r),
            r.MultiplyVectorTransposed(rotation * t + translation - t) / local.m_fScale};
}

// The plane that the points of `plane` lie on after p -> M p + t: normal (M⁻¹)ᵀ n,
// constant c + normal · t.
inline NiPlane NiTransformPlane(const NiPlane& plane, const NiMatrix3& rotation,
                                const NiPoint3& translation) {
    const NiPoint3 normal = rotation.InverseOrZero().Transpose() * plane.m_kNormal;
    return NiPlane(normal, plane.m_fConstant + normal.Dot(translation));
}

// A model-space plane carried into world space: normal R n, constant (normal · T) + s c.
inline NiPlane NiWorldPlane(const NiPlane& model, const NiTransform& world) {
    const NiPoint3 normal = world.m_kRotate * model.m_kNormal;
    return NiPlane(normal, normal.Dot(world.m_kTranslate) + model.m_fConstant * world.m_fScale);
}

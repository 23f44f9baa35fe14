// Turning a billboard toward the camera, by mode.

#include "engine/core/NiBillboardNode.h"

#include "engine/core/NiCamera.h"

#include <cmath>

namespace {

// The axes a billboard takes when it faces the camera's position rather than its view
// direction: toward the camera, up and right.
struct FacingAxes {
    NiPoint3 m_kToward;
    NiPoint3 m_kUp;
    NiPoint3 m_kRight;
};

// False when the camera stands at the billboard's origin (no direction to face).
bool FaceCenterAxes(const NiCamera& camera, const NiPoint3& origin, FacingAxes& axes) {
    NiPoint3 toCamera = camera.GetWorldLocation() - origin;
    if (toCamera.SqrLength() < 0.001f) {
        return false;
    }
    toCamera.Normalize();
    const NiPoint3 back = -camera.GetWorldDirection();
    axes = {back, camera.GetWorldUpVector(), camera.GetWorldRightVector()};
    const float cosine = back.Dot(toCamera);
    if (cosine >= 0.999999f) {
        return true; // the camera looks straight at the origin
    }
    const float angle = cosine <= -1.0f ? 3.14159265358979f : std::acos(cosine);
    NiPoint3 axis = toCamera.Cross(back);
    if (axis.Normalize() == 0.0f) {
        // The origin lies straight behind the camera: any axis across the view line
        // turns `back` onto `toCamera`; the up axis keeps the frame right-handed.
        axis = camera.GetWorldUpVector();
    }
    NiMatrix3 turn;
    turn.MakeRotation(angle, axis);
    axes = {toCamera, turn * axes.m_kUp, turn * axes.m_kRight};
    return true;
}

// Columns right, up, toward, with the right axis kept level in the node's frame and the
// up axis leaning up (the billboard's y axis).
NiMatrix3 LevelFacing(const NiPoint3& toward, const NiPoint3& up, const NiPoint3& right) {
    const float length = std::sqrt(right.y * right.y + up.y * up.y);
    if (length <= 1e-6f) {
        return NiMatrix3(-right, -up, toward);
    }
    const float s = up.y / length;
    const float t = -right.y / length;
    return NiMatrix3(s * right + t * up, s * up - t * right, toward);
}

} // namespace

void NiBillboardNode::RotateToCamera(const NiCamera& camera) {
    m_kWorld = m_pkParent ? m_pkParent->GetWorldTransform() * m_kLocal : m_kLocal;
    const NiMatrix3& rotation = m_kWorld.m_kRotate;
    // A world vector in the node's frame.
    auto local = [&rotation](const NiPoint3& v) { return rotation.MultiplyVectorTransposed(v); };

    NiMatrix3 turn = NiMatrix3::IDENTITY;
    FacingAxes axes;
    switch (GetMode()) {
    case ALWAYS_FACE_CAMERA:
        turn = LevelFacing(local(-camera.GetWorldDirection()), local(camera.GetWorldUpVector()),
                           local(camera.GetWorldRightVector()));
        break;
    case ALWAYS_FACE_CENTER:
        if (FaceCenterAxes(camera, m_kWorld.m_kTranslate, axes)) {
            turn = LevelFacing(local(axes.m_kToward), local(axes.m_kUp), local(axes.m_kRight));
        }
        break;
    case ROTATE_ABOUT_UP: {
        if (m_kWorld.m_fScale == 0.0f) {
            break;
        }
        const NiPoint3 v =
            local(camera.GetWorldLocation() - m_kWorld.m_kTranslate) / m_kWorld.m_fScale;
        const float length = std::sqrt(v.x * v.x + v.z * v.z);
        if (length >= 1e-12f) {
            const float x = v.x / length;
            const float z = v.z / length;
            turn = NiMatrix3(z, 0.0f, x, 0.0f, 1.0f, 0.0f, -x, 0.0f, z);
        }
        break;
    }
    case RIGID_FACE_CAMERA:
        turn = NiMatrix3(local(camera.GetWorldRightVector()), local(camera.GetWorldUpVector()),
                         local(-camera.GetWorldDirection()));
        break;
    case RIGID_FACE_CENTER:
        if (FaceCenterAxes(camera, m_kWorld.m_kTranslate, axes)) {
            turn = NiMatrix3(local(axes.m_kRight), local(axes.m_kUp), local(axes.m_kToward));
        }
        break;
    }
    m_kWorld.m_kRotate = rotation * turn;

    for (unsigned int i = 0; i < GetArrayCount(); ++i) {
        if (NiAVObject* child = GetAt(i)) {
            child->UpdateDownPass(m_fSavedTime, m_ucSavedFlags != 0);
        }
    }
}

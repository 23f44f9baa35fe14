// The field scene's camera: the field of view and the two frusta, the orbit around the
// main character with its scripted overrides, the pull-in in front of obstacles, the
// fading of placed objects between camera and character, and the shake.

#include "world/FieldScene.h"

#include "app/GameFrameClock.h"
#include "data/DataRow.h"
#include "engine/core/NiCamera.h"
#include "world/WdABVPicking.h"
#include "world/WdFadeNode.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Caps the base view distance only; a locked view distance is taken as given.
constexpr float kFieldMaxViewDistance = 20000.0f;
constexpr float kFieldOccluderAlpha = 0.2f;

// Rotations counter-clockwise by the right-hand rule, in degrees.
NiPoint3 FieldRotateX(const NiPoint3& v, float fDegrees) {
    const double a = static_cast<double>(fDegrees) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    return NiPoint3(v.x, c * v.y - s * v.z, s * v.y + c * v.z);
}

// Turns about the vertical axis and leaves z alone: (0, -1, 0) turned by 90 degrees becomes (1, 0,
// 0).
NiPoint3 FieldRotateZ(const NiPoint3& v, float fDegrees) {
    const double a = static_cast<double>(fDegrees) * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    return NiPoint3(c * v.x - s * v.y, s * v.x + c * v.y, v.z);
}

} // namespace

// Brings an override angle into 0 to 360, with -1 passed through as the mark for "no override". So
// 725 becomes 5, -90 becomes 270, and -361 becomes 359 rather than the mark.
float WrapCameraOverride(float fDegrees) {
    if (fDegrees == -1.0f) {
        return -1.0f;
    }
    // NaN would fail both range tests below and reach the camera position, so a non-finite angle
    // becomes 0, which still counts as an active override.
    if (!std::isfinite(fDegrees)) {
        return 0.0f;
    }
    // Whole turns at once, so that a huge value does not loop for long; as turn by turn,
    // a value above 360 stops at 360 and one below 0 at 0.
    if (fDegrees > 360.0f) {
        fDegrees = std::fmod(fDegrees, 360.0f);
        if (fDegrees == 0.0f) {
            fDegrees = 360.0f;
        }
    } else if (fDegrees < 0.0f) {
        fDegrees = std::fmod(fDegrees, 360.0f);
        if (fDegrees < 0.0f) {
            fDegrees += 360.0f;
        }
    }
    return fDegrees;
}

NiCamera* FieldScene::GetCamera() const {
    return m_spCamera;
}

// The angle spans the shorter side of the window and the longer side widens by the aspect ratio.
// At 90 degrees and 1600 by 900 the tangent is 1, giving v = 1 and h = 1.78.
void FieldScene::SetFieldOfView(float fDegrees, float width, float height) {
    m_fFieldOfView = fDegrees;
    const double pi = 4.0 * std::atan(1.0);
    const float t = static_cast<float>(std::tan(static_cast<double>(fDegrees) / 2.0 * pi / 180.0));
    float h = t;
    float v = t;
    if (height < width) {
        h = t * width / height;
    } else if (width > 0.0f) {
        v = t * height / width;
    }
    // Both frusta share the same window; their near and far planes stay as they are. Only the main
    // one is handed to the camera.
    for (NiFrustum* frustum : {&m_kSkyFrustum, &m_kMainFrustum}) {
        frustum->m_fLeft = -h;
        frustum->m_fRight = h;
        frustum->m_fTop = v;
        frustum->m_fBottom = -v;
    }
    if (m_spCamera) {
        m_spCamera->SetViewFrustum(m_kMainFrustum);
    }
}

bool FieldScene::InitCamera(float width, float height) {
    // Runs before the camera exists, so it only fills the frusta; the new camera is given the main
    // one explicitly below.
    SetFieldOfView(m_fFieldOfView, width, height);
    m_spCamera = new NiCamera;
    m_spCamera->SetViewFrustum(m_kMainFrustum);
    m_spCamera->SetViewPort(NiViewport{0.0f, 1.0f, 1.0f, 0.0f});
    // The parent node carries the shake displacement, which keeps it apart from the camera's own
    // translation.
    m_spCameraParent = new NiNode;
    m_spCameraParent->AttachChild(m_spCamera);

    m_kCameraCtrl.SetAxes(NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(1.0f, 0.0f, 0.0f),
                          NiPoint3(0.0f, 1.0f, 0.0f));
    m_kCameraCtrl.SetDistanceRange(40.0f, 600.0f);
    m_kCameraCtrl.m_fPitchLowerLimit = 295.0f;
    m_kCameraCtrl.m_fPitchUpperLimit = 89.0f;
    m_kCameraCtrl.SetDistance(300.0f);
    // The first update tilts the orbit to 35 degrees.
    m_kCameraCtrl.SetRotationSpeeds(0.0f, 35.0f);

    m_kCameraShake.Reset();
    m_kTargetOffset = NiPoint3(0.0f, 0.0f, 0.0f);
    m_fPitchOverride = -1.0f;
    m_fYawOverride = -1.0f;
    m_fOverrideDistance = 0.0f;
    m_kViewCenter = NiPoint3(0.0f, 0.0f, 0.0f);
    return true;
}

// Changes the main frustum's far plane and leaves the sky's alone. Callers check the lock first,
// since this would overwrite a locked distance.
void FieldScene::ApplyViewDistance() {
    m_kMainFrustum.m_fFar = m_fBaseViewDistance * m_fViewDistanceScale;
    if (m_spCamera) {
        m_spCamera->SetViewFrustum(m_kMainFrustum);
    }
}

void FieldScene::SetBaseViewDistance(float fDistance) {
    // The cap applies before the scale: a base of 30000 at scale 0.6 gives a far plane of 12000,
    // not 18000. While locked, the value is only stored.
    m_fBaseViewDistance = std::min(fDistance, kFieldMaxViewDistance);
    if (!m_bViewDistanceLocked) {
        ApplyViewDistance();
    }
}

// Levels outside 0 to 4 take the nearest end, so -3 gives 0.6 and 9 gives 1.0.
void FieldScene::SetViewDistanceLevel(int iLevel) {
    static constexpr float kScales[] = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    SetViewDistanceScale(kScales[std::clamp(iLevel, 0, 4)]);
}

void FieldScene::SetViewDistanceScale(float fScale) {
    // An option file's stray value must not leave the world without a far plane.
    m_fViewDistanceScale = std::isfinite(fScale) ? std::clamp(fScale, 0.6f, 1.0f) : 1.0f;
    if (!m_bViewDistanceLocked) {
        ApplyViewDistance();
    }
}

// Bypasses both cap and scale. Once the lock is set, the base and scale setters store their values
// without touching the far plane.
void FieldScene::SetLockedViewDistance(float fDistance) {
    m_bViewDistanceLocked = true;
    m_kMainFrustum.m_fFar = fDistance;
    if (m_spCamera) {
        m_spCamera->SetViewFrustum(m_kMainFrustum);
    }
}

void FieldScene::SetCameraMaxDistance(float distance) {
    m_kCameraCtrl.SetMaxDistance(distance);
    if (m_kCameraCtrl.GetDistance() > distance) {
        m_kCameraCtrl.SetDistance(distance);
    }
}

// The offset applies even when both angles are -1, but the distance is used only while at least
// one angle is overridden.
void FieldScene::SetCameraEffect(float x, float y, float z, float fYaw, float fPitch,
                                 float fDistance) {
    m_kTargetOffset = NiPoint3(x, y, z);
    m_fYawOverride = WrapCameraOverride(fYaw);
    m_fPitchOverride = WrapCameraOverride(fPitch);
    m_fOverrideDistance = fDistance;
}

void FieldScene::StartCameraShake(const DataRow& kRow) {
    if (kRow) {
        m_kCameraShake.StartFromRecord(kRow, WorldGameTime(g_fAppTime));
    }
}

// Climbs from the hit geometry and searches each level's subtree for the placed object's root. The
// "[PN]" test comes before the search, so neither that node nor anything above it is searched.
NiAVObject* FieldScene::FindPlacedObject(NiAVObject* pkHit) {
    for (NiAVObject* level = pkHit; level; level = level->GetParent()) {
        const char* name = level->GetName();
        if (name && std::strcmp(name, "[PN]") == 0) {
            return nullptr;
        }
        if (NiAVObject* placed = level->GetObjectByName("Scene Root")) {
            return placed;
        }
    }
    return nullptr;
}

// Compares this frame's hits with last frame's set. With A and B in the set and hits on B and C, B
// is struck from the old set, C starts fading out, and the leftover A fades back in, leaving B and
// C. Returns true only when a new fade-out began.
bool FieldScene::FadeCameraOccluders(const NiPoint3& kFocus, const NiPoint3& kDirection) {
    if (!m_pkPicker || !m_spObjectRoot) {
        return false;
    }
    bool started = false;
    m_pkPicker->SetTarget(m_spObjectRoot);
    m_kOccludersNow = m_kOccluders;
    const float now = g_fAppTime;
    if (m_pkPicker->PickByCollisionData(kFocus, kDirection)) {
        for (unsigned int i = 0; i < m_pkPicker->GetResultCount(); ++i) {
            NiAVObject* hit = m_pkPicker->GetResultObject(i);
            // Ends the loop instead of skipping the hit, so it relies on results ordered nearest
            // first.
            if (!hit || !(m_pkPicker->GetResultDistance(i) < m_kCameraCtrl.GetDistance())) {
                break;
            }
            NiAVObject* placed = FindPlacedObject(hit);
            if (!placed) {
                continue;
            }
            // UpdateCamera advances the fades in this set; an entry that is no fade node is
            // dropped there.
            m_kFading.insert(placed);
            if (m_kOccluders.count(placed) == 0) {
                if (auto* fade = NiDynamicCast<WdFadeNode>(placed)) {
                    fade->SetHideWhenFaded(false);
                    fade->StartFade(now, true);
                    fade->SetAlphaTarget(kFieldOccluderAlpha);
                    m_kOccludersNow.insert(placed);
                    started = true;
                }
            } else {
                m_kOccluders.erase(placed);
            }
        }
    }
    // What occluded last frame and no longer does fades back in.
    for (NiAVObject* object : m_kOccluders) {
        if (auto* fade = NiDynamicCast<WdFadeNode>(object)) {
            fade->SetHideWhenFaded(true);
            // Fades back to the object's own material alpha, which need not be fully opaque.
            fade->SetAlphaTarget(fade->GetMaterialAlpha());
            fade->StartFade(now, false);
            m_kFading.insert(object);
        }
        m_kOccludersNow.erase(object);
    }
    m_kOccluders.swap(m_kOccludersNow);
    m_kOccludersNow.clear();
    return started;
}

// The order matters: focus, orbit or override position, pull-in, fades, camera placement, then
// shake. Each step uses results of the earlier ones.
void FieldScene::UpdateCamera(float fTime) {
    m_kCameraCtrl.Smooth(fTime);
    NiPoint3 focus = m_kCameraCtrl.GetFocus();
    // Without a look-at callback, or when it returns false, the controller's previous focus stays
    // in use.
    if (const auto& lookAt = GetWorldServices().m_kMainCharLookAt) {
        NiPoint3 point;
        if (lookAt(point)) {
            focus = point;
        }
    }
    m_kCameraCtrl.SetFocus(focus);
    NiPoint3 position = m_kCameraCtrl.ComputePosition();
    // The orbit position is computed from the plain focus, so without an angle override the offset
    // moves the point looked at, not the orbit.
    const NiPoint3 f = focus + m_kTargetOffset;
    if (m_fPitchOverride != -1.0f || m_fYawOverride != -1.0f) {
        // v is the view direction, so the camera sits at f minus v times the distance. Pitch must
        // come before yaw, which then swings the tilted vector around without changing its height.
        // A yaw of 90 alone at distance 100 puts the camera at f - (100, 0, 0).
        NiPoint3 v(0.0f, -1.0f, 0.0f);
        if (m_fPitchOverride != -1.0f) {
            v = FieldRotateX(v, m_fPitchOverride);
        }
        if (m_fYawOverride != -1.0f) {
            v = FieldRotateZ(v, m_fYawOverride);
        }
        position = f - v * m_fOverrideDistance;
    }
    m_kViewCenter = f;

    // Pull-in: the camera stops in front of what stands between it and the focus.
    const NiPoint3 offset = position - f;
    const float offsetLength = offset.Length();
    // A camera exactly on the focus has no direction; the zero vector avoids dividing by zero.
    const NiPoint3 d = offsetLength > 0.0f ? offset / offsetLength : NiPoint3(0.0f, 0.0f, 0.0f);
    const float nearPlane = m_kMainFrustum.m_fNear;
    // The distance to the camera less the near plane: an offset of 300 with a near plane of 10
    // gives 290, and hits closer than 435 are accepted.
    const float reach = (offset - d * nearPlane).Length();
    NiPoint3 hit;
    NiPoint3 normal;
    if (offsetLength > 0.0f && PickCameraRay(f, position, hit, normal) &&
        (hit - f).Length() < 1.5f * reach) {
        const float normalLength = normal.Length();
        if (normalLength > 0.1f) {
            // Near plane times half diagonal is the distance from the near plane's centre to its
            // corner. The hit is pushed off the surface by 1.5 times that, so the corners are less
            // likely to cut into it.
            const float halfDiagonal = std::sqrt(m_kMainFrustum.m_fRight * m_kMainFrustum.m_fRight +
                                                 m_kMainFrustum.m_fTop * m_kMainFrustum.m_fTop);
            hit = hit + (normal / normalLength) * (nearPlane * halfDiagonal * 1.5f);
        }
        const NiPoint3 toHit = hit - f;
        const float hitDistance = toHit.Length();
        // Measured after the push: a hit beyond the reach is drawn back along its line to the
        // reach, and a nearer one becomes the position itself.
        position = hitDistance >= reach && hitDistance > 0.0f ? f + toHit * (reach / hitDistance) : hit;
    }

    FadeCameraOccluders(f, d);
    // Finished fades leave the set here; erase returns the next iterator, so only the other branch
    // advances.
    for (auto it = m_kFading.begin(); it != m_kFading.end();) {
        auto* fade = NiDynamicCast<WdFadeNode>(*it);
        if (fade && fade->GetFadeState() != WdFadeNode::FADE_NONE) {
            // A fade changes colours, not bounds: the parents' bounds are left alone,
            // which a map of thousands of objects would otherwise pay for every frame.
            fade->UpdateDownPass(g_fAppTime, true);
            ++it;
        } else {
            it = m_kFading.erase(it);
        }
    }

    if (!m_spCamera) {
        return;
    }
    m_spCamera->SetTranslate(position);
    // The first update gives the camera its new world position before it turns; the second makes
    // the world rotation current for the shake axis read below.
    m_spCamera->Update(0.0f);
    m_spCamera->LookAt(f, NiPoint3(0.0f, 0.0f, 1.0f));
    m_spCamera->Update(0.0f);

    m_kCameraShake.Update(fTime);
    const NiMatrix3& rotation = m_spCamera->GetWorldRotate();
    // The axis comes from the camera's own rotation, so the shake follows the view.
    const NiPoint3 axis = m_kCameraShake.GetAxisSelector() == 1 ? rotation.GetCol(1) : rotation.GetCol(2);
    if (m_spCameraParent) {
        // Set afresh each frame rather than added up, so a displacement of zero returns the parent
        // to the origin.
        m_spCameraParent->SetTranslate(axis * m_kCameraShake.GetDisplacement());
        m_spCameraParent->Update(fTime, true);
    }
    // Read after the parent's update, so the stored position includes the shake, while the view
    // centre does not.
    m_kCameraPosition = m_spCamera->GetWorldTranslate();
    m_kCameraRotation = m_spCamera->GetWorldRotate();
}

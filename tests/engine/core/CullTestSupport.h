#pragma once
// Support for culling tests: a leaf with a bounding sphere that enters a culling pass as
// geometry does (into the visible array, or through the process's virtual append), and
// cameras placed and turned by the test.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiVisibleArray.h"

#include <vector>

class GeometryLeaf : public NiAVObject {
public:
    explicit GeometryLeaf(float radius = 1.0f) : m_fRadius(radius) {}

    void ComputeWorldBound() override {
        m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, m_fRadius * m_kWorld.m_fScale);
    }
    void OnVisible(NiCullingProcess& culler) override {
        ++m_iVisible;
        if (culler.GetUseVirtualAppend()) {
            culler.AppendVirtual(AsGeometry());
        } else if (NiVisibleArray* visible = culler.GetVisibleSet()) {
            visible->Add(AsGeometry());
        }
    }
    // The arrays only store addresses; the leaf stands in for geometry there.
    NiGeometry& AsGeometry() { return reinterpret_cast<NiGeometry&>(*this); }

    float m_fRadius;
    int m_iVisible = 0;
};

// The leaves of a visible array, in array order.
inline std::vector<const GeometryLeaf*> VisibleLeaves(const NiVisibleArray& visible) {
    std::vector<const GeometryLeaf*> leaves;
    for (unsigned int i = 0; i < visible.GetCount(); ++i) {
        leaves.push_back(reinterpret_cast<const GeometryLeaf*>(&visible.GetAt(i)));
    }
    return leaves;
}

// A camera at `position` looking at `target` (up +y unless the view is vertical), with
// a square perspective window of half-size `halfWindow` and far plane `farPlane`.
inline NiPointer<NiCamera> MakeCamera(const NiPoint3& position, const NiPoint3& target,
                                      float halfWindow = 0.5f, float farPlane = 10000.0f,
                                      bool ortho = false) {
    NiPointer<NiCamera> camera = new NiCamera;
    camera->SetViewFrustum(
        NiFrustum(-halfWindow, halfWindow, halfWindow, -halfWindow, 1.0f, farPlane, ortho));
    camera->SetTranslate(position);
    camera->Update(0.0f);
    NiPoint3 up = NiPoint3::UNIT_Y;
    NiPoint3 line = target - position;
    line.Normalize();
    if (line.Cross(up).SqrLength() < 0.5f) {
        up = NiPoint3::UNIT_Z;
    }
    camera->LookAt(target, up);
    camera->Update(0.0f);
    return camera;
}

// One culling pass of `scene` through `camera` into a fresh array; the leaves seen.
inline std::vector<const GeometryLeaf*> CullLeaves(const NiCamera& camera, NiAVObject& scene) {
    NiVisibleArray visible(16, 16);
    NiCullingProcess culler(&visible);
    culler.Process(&camera, &scene, nullptr);
    return VisibleLeaves(visible);
}

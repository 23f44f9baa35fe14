/*
 * Keeps the shape of a bounded plane, a size and two axes, beside the plane values and transforms
 * that go with it. The setters store the caller's value and nothing else, so a new size or axis
 * leaves the normal, the constant and the two half-size squares as they were at that moment.
 * Finding and resolving a collision each work on one particle slot of the data passed in, while
 * the transform update takes no arguments and has only the collider's own state to start from.
 */
#pragma once
// A rectangle in a plane, placed and turned by a scene object (the collider object;
// without one, the system's frame). Particles that cross it between two updates bounce
// off (the velocity mirrored and scaled by the bounce); one lying on it slides.

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiTransform.h"
#include "engine/particles/NiPSysCollider.h"

class NiPSysPlanarCollider : public NiPSysCollider {
    NiDeclareRTTI;

public:
    NiPSysPlanarCollider() = default;
    static NiObject* CreateObject();

    NiAVObject* GetColliderObject() const { return m_pkColliderObject; }
    // Stores the bare pointer and leaves the last transforms and the plane values untouched.
    void SetColliderObject(NiAVObject* object) { m_pkColliderObject = object; }
    float GetWidth() const { return m_fWidth; }
    void SetWidth(float width) { m_fWidth = width; }
    float GetHeight() const { return m_fHeight; }
    void SetHeight(float height) { m_fHeight = height; }
    const NiPoint3& GetXAxis() const { return m_kXAxis; }
    void SetXAxis(const NiPoint3& axis) { m_kXAxis = axis; }
    const NiPoint3& GetYAxis() const { return m_kYAxis; }
    void SetYAxis(const NiPoint3& axis) { m_kYAxis = axis; }
    // Callers can read the normal and the constant but have no way to set them directly.
    const NiPoint3& GetPlaneNormal() const { return m_kPlaneNormal; }
    float GetPlaneConstant() const { return m_fPlaneConstant; }

    // `best` is a reference, so the override can hand a time back to the caller beside the
    // collider it returns.
    NiPSysCollider* FindCollision(float start, float& best, NiPSysData* data,
                                  std::uint16_t slot) override;
    void ResolveCollision(float time, NiPSysData* data, std::uint16_t slot) override;
    void UpdateColliderTransforms() override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    bool InsideRectangle(const NiPoint3& point) const;

    // A plain pointer: holding it here does not keep the object alive. Null is a valid state and
    // the default.
    NiAVObject* m_pkColliderObject = nullptr;
    float m_fWidth = 1.0f;
    float m_fHeight = 1.0f;
    // The default axes have unit length and stand at right angles. The setters neither normalise
    // nor check what they are given.
    NiPoint3 m_kXAxis{1.0f, 0.0f, 0.0f};
    NiPoint3 m_kYAxis{0.0f, 1.0f, 0.0f};
    float m_fHalfWidthSqr = 0.5f;
    float m_fHalfHeightSqr = 0.5f;
    NiPoint3 m_kPlaneNormal;
    float m_fPlaneConstant = 0.0f;
    NiPoint3 m_kPlaneOrigin;
    NiMatrix3 m_kPlaneRotation = NiMatrix3::IDENTITY;
    NiTransform m_kLastObjectTransform{NiMatrix3::IDENTITY, NiPoint3::ZERO, 1.0f};
    NiTransform m_kLastSystemTransform{NiMatrix3::IDENTITY, NiPoint3::ZERO, 1.0f};
};

NiSmartPointer(NiPSysPlanarCollider);

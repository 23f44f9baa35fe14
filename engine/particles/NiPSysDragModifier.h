#pragma once
// Slows particles along an axis of a scene object (the drag object): a share of the
// velocity along the axis goes every thirtieth of a second, fully up to a range from the
// object and fading out to nothing at the falloff distance.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

#include <cfloat>

class NiPSysDragModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysDragModifier() = default;
    static NiObject* CreateObject();

    NiAVObject* GetDragObject() const { return m_pkDragObject; }
    void SetDragObject(NiAVObject* object) { m_pkDragObject = object; }
    const NiPoint3& GetDragAxis() const { return m_kDragAxis; }
    void SetDragAxis(const NiPoint3& axis) { m_kDragAxis = axis; }
    float GetPercentage() const { return m_fPercentage; }
    void SetPercentage(float share) { m_fPercentage = share; }
    float GetRange() const { return m_fRange; }
    void SetRange(float range) { m_fRange = range; }
    float GetRangeFalloff() const { return m_fRangeFalloff; }
    void SetRangeFalloff(float falloff) { m_fRangeFalloff = falloff; }

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    NiAVObject* m_pkDragObject = nullptr;
    NiPoint3 m_kDragAxis{1.0f, 0.0f, 0.0f};
    float m_fPercentage = 0.05f;
    float m_fRange = FLT_MAX;
    float m_fRangeFalloff = FLT_MAX;
};

NiSmartPointer(NiPSysDragModifier);

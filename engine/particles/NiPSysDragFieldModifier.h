#pragma once
// Slows particles near the field object: a share of the velocity goes per second, all of
// it when the share reaches 1. With a direction set, only as far as a particle moves
// along it (one moving against it is sped up); a zero direction drags every way.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysFieldModifier.h"

class NiPSysDragFieldModifier : public NiPSysFieldModifier {
    NiDeclareRTTI;

public:
    NiPSysDragFieldModifier() = default;
    static NiObject* CreateObject();

    bool GetUseDirection() const { return m_bUseDirection; }
    void SetUseDirection(bool use) { m_bUseDirection = use; }
    const NiPoint3& GetDirection() const { return m_kDirection; }
    void SetDirection(const NiPoint3& direction) { m_kDirection = direction; }

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    bool m_bUseDirection = false;
    NiPoint3 m_kDirection;
};

NiSmartPointer(NiPSysDragFieldModifier);

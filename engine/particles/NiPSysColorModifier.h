#pragma once
// Sets each particle's colour from colour keys over its life: key time 0 is its birth,
// 1 the end of its life span. Without keys colours stay as they are.

#include "engine/animation/NiFloatData.h"
#include "engine/particles/NiPSysModifier.h"

class NiPSysColorModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysColorModifier() = default;
    static NiObject* CreateObject();

    NiColorData* GetColorData() const { return m_spColorData; }
    // Takes the data and caches the times of its first and last key.
    void SetColorData(NiColorData* data);

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiColorDataPtr m_spColorData;
    float m_fFirstKeyTime = 0.0f;
    float m_fLastKeyTime = 0.0f;
};

NiSmartPointer(NiPSysColorModifier);

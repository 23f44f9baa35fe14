#pragma once
// A blast from a scene object (the bomb object; without one the system's origin): it
// pushes particles away from a point, an axis or a plane through the object, weaker with
// distance by the decay type and not at all beyond the decay distance.

#include "engine/core/NiPoint3.h"
#include "engine/particles/NiPSysModifier.h"

#include <cstdint>

class NiPSysBombModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    enum DecayType : std::uint32_t { DECAY_NONE = 0, DECAY_LINEAR = 1, DECAY_EXPONENTIAL = 2 };
    enum SymmType : std::uint32_t { SPHERICAL = 0, CYLINDRICAL = 1, PLANAR = 2 };

    NiPSysBombModifier() = default;
    static NiObject* CreateObject();

    NiAVObject* GetBombObject() const { return m_pkBombObject; }
    void SetBombObject(NiAVObject* object) { m_pkBombObject = object; }
    const NiPoint3& GetBombAxis() const { return m_kBombAxis; }
    void SetBombAxis(const NiPoint3& axis) { m_kBombAxis = axis; }
    float GetDecay() const { return m_fDecay; }
    void SetDecay(float decay) { m_fDecay = decay; }
    float GetDeltaV() const { return m_fDeltaV; }
    void SetDeltaV(float deltaV) { m_fDeltaV = deltaV; }
    std::uint32_t GetDecayType() const { return m_eDecayType; }
    void SetDecayType(std::uint32_t type) { m_eDecayType = type; }
    std::uint32_t GetSymmType() const { return m_eSymmType; }
    void SetSymmType(std::uint32_t type) { m_eSymmType = type; }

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
    NiAVObject* m_pkBombObject = nullptr;
    NiPoint3 m_kBombAxis{1.0f, 0.0f, 0.0f};
    float m_fDecay = 0.0f;
    float m_fDeltaV = 0.0f;
    std::uint32_t m_eDecayType = DECAY_NONE;
    std::uint32_t m_eSymmType = SPHERICAL;
};

NiSmartPointer(NiPSysBombModifier);

#pragma once
// Ages every live particle and removes those that have outlived their life span, letting
// a spawn modifier make children of each one at its moment of death when asked to.

#include "engine/particles/NiPSysModifier.h"

class NiPSysSpawnModifier;

class NiPSysAgeDeathModifier : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysAgeDeathModifier() = default;
    static NiObject* CreateObject();

    bool GetSpawnOnDeath() const { return m_bSpawnOnDeath; }
    void SetSpawnOnDeath(bool spawn) { m_bSpawnOnDeath = spawn; }
    NiPSysSpawnModifier* GetSpawnModifier() const { return m_pkSpawnModifier; }
    // Not counted: a system's list holds the spawn modifier.
    void SetSpawnModifier(NiPSysSpawnModifier* modifier) { m_pkSpawnModifier = modifier; }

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
    bool m_bSpawnOnDeath = false;
    NiPSysSpawnModifier* m_pkSpawnModifier = nullptr;
};

NiSmartPointer(NiPSysAgeDeathModifier);

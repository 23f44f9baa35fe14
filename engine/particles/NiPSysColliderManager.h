#pragma once
// Runs a chain of colliders once per update: every live particle is tested from the
// previous system update to now, the earliest hit is resolved, and the particle's last
// update time is set so that the position modifier finishes its step from there. It runs
// after the velocity modifiers and before the position modifier.

#include "engine/particles/NiPSysCollider.h"
#include "engine/particles/NiPSysModifier.h"

class NiPSysColliderManager : public NiPSysModifier {
    NiDeclareRTTI;

public:
    NiPSysColliderManager() = default;
    ~NiPSysColliderManager() override;
    static NiObject* CreateObject();

    NiPSysCollider* GetColliders() const { return m_spColliders; }
    // Takes the chain and points every collider of it at this manager.
    void SetColliders(NiPSysCollider* first);

    void Update(float time, NiPSysData* data) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

private:
    NiPSysColliderPtr m_spColliders;
};

NiSmartPointer(NiPSysColliderManager);

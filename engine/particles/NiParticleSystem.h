#pragma once
// A particle effect in a scene: a particle geometry whose data is an NiPSysData and whose
// ordered list of modifiers (emitters, forces, colliders, ageing, colour, size) acts on
// the particles once per update. The update controller (NiPSysUpdateCtlr) calls
// UpdateSystem with its scaled time during the scene-graph update, after every other
// controller of the system has run.
//
// The system simulates in world space (particles stay where they were born while the
// node moves; the world transform keeps only the scale) or in its own frame.

#include "engine/core/NiTPointerList.h"
#include "engine/core/NiTStringMap.h"
#include "engine/geometry/NiParticles.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysModifier.h"

#include <cfloat>

using NiPSysModifierList = NiTPointerList<NiPSysModifierPtr>;

class NiParticleSystem : public NiParticles {
    NiDeclareRTTI;

public:
    // The last update time that stands for none.
    static constexpr float NO_UPDATE = -FLT_MAX;

    NiParticleSystem() = default;
    // A system over the data, simulating in world space or not.
    NiParticleSystem(NiPSysData* data, bool worldSpace);
    ~NiParticleSystem() override;

    static NiObject* CreateObject();

    NiPSysData* GetPSysData() const;
    bool GetWorldSpace() const { return m_bWorldSpace; }
    void SetWorldSpace(bool worldSpace) { m_bWorldSpace = worldSpace; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }
    bool GetResetSystem() const { return m_bResetSystem; }
    // Asks for a reset at the next update.
    void SetResetSystem(bool reset) { m_bResetSystem = reset; }

    // The modifiers in run order.
    const NiPSysModifierList& GetModifiers() const { return m_kModifierList; }
    unsigned int GetModifierCount() const { return m_kModifierList.GetSize(); }
    // Inserts by order value (in front of the first with a greater one, so equal values
    // keep the order they came in), files it under its name and points it at this
    // system. A modifier that belongs to another system is refused (false).
    bool AddModifier(NiPSysModifier* modifier);
    // The modifier filed under the name (case counts); null for none or a null name.
    NiPSysModifier* GetModifierByName(const char* name) const;

    // One update at `time` (see the class comment); a time before the last update
    // resets the system first.
    virtual void UpdateSystem(float time);
    // Empties the system: no particles, no time base, every modifier and modifier
    // controller told.
    void ResetSystem();
    // Every modifier, active or not, sets its values of the particle just filled.
    void PrepareNewParticle(std::uint16_t slot);

    bool AcceptsModelData(const NiGeometryData* data) const override;
    void SetPartialUpdateFlags(bool& selective, bool transforms, bool& rigid) override;
    void UpdateDownPass(float time, bool runControllers) override;
    void UpdateSelectedPass(float time) override;
    void UpdateRigidPass(float time) override;
    void ComputeWorldTransform() override;
    void ComputeWorldBound() override;

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    // The system part of a clone: geometry, world-space flag, clones of the modifiers, the
    // last update time and a clone of the data.
    void CopyFieldsInto(NiParticleSystem* clone, NiCloneContext& context) const;
    // The list is kept sorted without the name map.
    void InsertByOrder(NiPSysModifier* modifier);

    bool m_bWorldSpace = true;
    NiPSysModifierList m_kModifierList;
    NiTStringPointerMap<NiPSysModifier*> m_kModifierMap{37, true};
    float m_fLastUpdateTime = NO_UPDATE;
    bool m_bResetSystem = false;
};

NiSmartPointer(NiParticleSystem);

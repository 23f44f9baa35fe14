#pragma once
// Controllers that animate one parameter of one modifier of their target particle system.
// The modifier is named in the controller (the name is also the controller's ID, through
// which controller sequences find it) and looked up in the system when the controller is
// linked or given its target, so it survives cloning and re-linking.
//
// NiPSysModifierBoolCtlr and NiPSysModifierFloatCtlr (NiPSysModifierFloatCtlr.h) write a
// bool or a float through GetTargetValue and SetTargetValue; the emitter controller
// (NiPSysEmitterCtlr.h) derives from the base too.

#include "engine/animation/NiSingleInterpController.h"
#include "engine/core/NiHeapString.h"

class NiParticleSystem;
class NiPSysModifier;

class NiPSysModifierCtlr : public NiSingleInterpController {
    NiDeclareRTTI;

public:
    ~NiPSysModifierCtlr() override;

    const char* GetModifierName() const { return m_kModifierName.Get(); }
    // Names another modifier and looks it up in the target.
    void SetModifierName(const char* name);
    // The modifier found by the name, or null (none of that name, or of the wrong kind).
    NiPSysModifier* GetModifier() const { return m_pkModifier; }

    // Called by the system's reset; nothing to do in any of the classes here.
    virtual void OnSystemReset();

    const char* GetControllerID() const override { return m_kModifierName.Get(); }
    // The old target's chain lets go, the new one takes the controller, then the lookup.
    void SetTarget(NiObjectNET* target) override;
    void OnTargetDestroyed() override;
    // A particle system with a modifier of the controller's name and kind.
    bool InterpTargetIsCorrectType(NiObjectNET* target) const override;

    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
    void FinishClone(NiCloneContext& context) override;

protected:
    NiPSysModifierCtlr() = default;
    explicit NiPSysModifierCtlr(const char* modifierName) : m_kModifierName(modifierName) {}

    // Whether the modifier is of the kind this controller animates (any, in the base).
    virtual bool ModifierIsCorrectType(const NiPSysModifier* modifier) const;
    // The target's modifier of the controller's name when it is of the right kind.
    NiPSysModifier* FindModifier(const NiObjectNET* target) const;
    void CopyFieldsInto(NiPSysModifierCtlr* clone, NiCloneContext& context) const;

    NiHeapString m_kModifierName;
    NiPSysModifier* m_pkModifier = nullptr;
};

NiSmartPointer(NiPSysModifierCtlr);

class NiPSysModifierBoolCtlr : public NiPSysModifierCtlr {
    NiDeclareRTTI;

public:
    // Writes the interpolator's value for the scaled time (see NiSingleInterpController's
    // update gate) through SetTargetValue; nothing without a modifier.
    void Update(float time) override;

    virtual void GetTargetValue(bool& value) const = 0;
    virtual void SetTargetValue(bool value) = 0;

    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    // Older files follow with the link of bool key data, made a timeline interpolator
    // when linking.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    using NiPSysModifierCtlr::NiPSysModifierCtlr;
};

// Turns its modifier on and off.
class NiPSysModifierActiveCtlr : public NiPSysModifierBoolCtlr {
    NiDeclareRTTI;

public:
    NiPSysModifierActiveCtlr() = default;
    explicit NiPSysModifierActiveCtlr(const char* modifierName)
        : NiPSysModifierBoolCtlr(modifierName) {}
    static NiObject* CreateObject();

    void GetTargetValue(bool& value) const override;
    // The modifier's SetActive, only when the value changes.
    void SetTargetValue(bool value) override;

    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;
};

NiSmartPointer(NiPSysModifierActiveCtlr);

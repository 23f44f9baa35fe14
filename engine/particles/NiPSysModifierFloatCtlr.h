#pragma once
// The float modifier controllers: each writes one float parameter of one kind of
// modifier (an emitter's speed or life span, a field's magnitude, a rotation's start
// values, a gravity's strength, an air field's friction).

#include "engine/particles/NiPSysModifierCtlr.h"

class NiPSysModifierFloatCtlr : public NiPSysModifierCtlr {
    NiDeclareRTTI;

public:
    // Writes the interpolator's value for the scaled time (see NiSingleInterpController's
    // update gate) through SetTargetValue; nothing without a modifier.
    void Update(float time) override;

    virtual void GetTargetValue(float& value) const = 0;
    virtual void SetTargetValue(float value) = 0;

    NiInterpolatorPtr CreatePoseInterpolator(unsigned short index) override;
    void SynchronizePoseInterpolator(NiInterpolator* interpolator, unsigned short index) override;
    NiBlendInterpolatorPtr CreateBlendInterpolator(unsigned short index, bool managerControlled,
                                                   bool accumulate, float weightThreshold,
                                                   unsigned char arraySize) const override;
    bool InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                   unsigned short index) const override;

    // Older files follow with the link of float key data, made an interpolator when
    // linking.
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    using NiPSysModifierCtlr::NiPSysModifierCtlr;
};

NiSmartPointer(NiPSysModifierFloatCtlr);

// One concrete float controller: its loader, copy and debug header, the kind of modifier
// it needs and the parameter it reads and writes.
#define NI_PSYS_FLOAT_CTLR(Name)                                                                   \
    class Name : public NiPSysModifierFloatCtlr {                                                  \
        NiDeclareRTTI;                                                                             \
                                                                                                   \
    public:                                                                                        \
        Name() = default;                                                                          \
        explicit Name(const char* modifierName) : NiPSysModifierFloatCtlr(modifierName) {}         \
        static NiObject* CreateObject();                                                           \
        void GetTargetValue(float& value) const override;                                          \
        void SetTargetValue(float value) override;                                                 \
        NiObject* MakeClone(NiCloneContext& context) override;                                     \
        void GetDebugStrings(NiDebugStringArray& strings) const override;                          \
                                                                                                   \
    protected:                                                                                     \
        bool ModifierIsCorrectType(const NiPSysModifier* modifier) const override;                 \
    };                                                                                             \
    NiSmartPointer(Name)

// An emitter's parameters.
NI_PSYS_FLOAT_CTLR(NiPSysEmitterSpeedCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysEmitterDeclinationCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysEmitterDeclinationVarCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysEmitterPlanarAngleCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysEmitterPlanarAngleVarCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysEmitterInitialRadiusCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysEmitterLifeSpanCtlr);
// The start values a rotation modifier gives new particles.
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotSpeedCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotSpeedVarCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotAngleCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysInitialRotAngleVarCtlr);
// A gravity modifier's strength.
NI_PSYS_FLOAT_CTLR(NiPSysGravityStrengthCtlr);
// Any field's magnitude, attenuation and distance limit (its square follows).
NI_PSYS_FLOAT_CTLR(NiPSysFieldMagnitudeCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysFieldAttenuationCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysFieldMaxDistanceCtlr);
// An air field's friction, inherited velocity and spread, each held to 0..1.
NI_PSYS_FLOAT_CTLR(NiPSysAirFieldAirFrictionCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysAirFieldInheritVelocityCtlr);
NI_PSYS_FLOAT_CTLR(NiPSysAirFieldSpreadCtlr);

#undef NI_PSYS_FLOAT_CTLR

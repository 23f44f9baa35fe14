// The float modifier controllers: the shared update and interpolator handling, and the
// parameter each concrete class binds.

#include "engine/particles/NiPSysModifierFloatCtlr.h"

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysRotationModifier.h"

#include <algorithm>

// Writes animated float values into modifiers, using the name lookup and cached pointer of the
// base controller. The shared class holds the update, the making of interpolators and the loading
// of older key data, and it reaches the parameter through GetTargetValue and SetTargetValue alone.
// A macro then generates the concrete classes, each bound to one kind of modifier, one pair of
// accessors and one filter. A value thus goes from the interpolator through Update and
// SetTargetValue to the filter, and from there to the modifier's setter.
NiImplementRTTI(NiPSysModifierFloatCtlr, NiPSysModifierCtlr);

void NiPSysModifierFloatCtlr::Update(float time) {
    // The gate comes first in the test, so it sees the time even while no modifier is found. The
    // interpolator is used below without a check of its own, which leaves that to the gate.
    if (!ShouldAskInterpolator(time) || !m_pkModifier) {
        return;
    }
    float value = 0.0f;
    // A failed request leaves the parameter alone. The 0.0 above is a starting value for the call
    // and does not reach the modifier by this path.
    if (m_spInterpolator->UpdateFloat(m_fLastScaledTime, GetTarget(), value)) {
        SetTargetValue(value);
    }
}

NiInterpolatorPtr NiPSysModifierFloatCtlr::CreatePoseInterpolator(unsigned short) {
    float value = 0.0f;
    // The pose starts at the parameter's present value, so applying it changes nothing. With no
    // modifier found it starts at 0.
    if (m_pkModifier) {
        GetTargetValue(value);
    }
    return new NiFloatInterpolator(value);
}

void NiPSysModifierFloatCtlr::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                          unsigned short) {
    // Only a NiFloatInterpolator can take a pose value here; for another kind, or with no
    // modifier, the call does nothing and the old pose stays.
    auto* pose = NiDynamicCast<NiFloatInterpolator>(interpolator);
    if (pose && m_pkModifier) {
        float value = 0.0f;
        GetTargetValue(value);
        pose->SetPoseValue(value);
    }
}

NiBlendInterpolatorPtr
NiPSysModifierFloatCtlr::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                 float weightThreshold,
                                                 unsigned char arraySize) const {
    // The index and the accumulate flag have no effect: the blend interpolator is built the same
    // way for either setting.
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiPSysModifierFloatCtlr::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                        unsigned short) const {
    // Asks whether the interpolator can supply floats instead of testing for a class, so different
    // kinds can be attached. Null is refused.
    return interpolator && interpolator->IsFloatValueSupported();
}

bool NiPSysModifierFloatCtlr::LoadBinary(NiStream& stream) {
    // The older link comes after the modifier's name, so the base class has to read first. A
    // failure there stops the load before the link is touched.
    return NiPSysModifierCtlr::LoadBinary(stream) && NiLoadLegacyDataLink(stream);
}

void NiPSysModifierFloatCtlr::ResolveLinks(NiStream& stream) {
    // The base class takes its links first, matching the order in which LoadBinary read them.
    NiPSysModifierCtlr::ResolveLinks(stream);
    if (!NiIsLegacyDataFile(stream)) {
        return;
    }
    NiFloatData* data = nullptr;
    // The key data becomes the source of an ordinary float interpolator, which replaces the one
    // held so far. If no data is taken, the interpolator stays as the base class left it.
    if (NiTakeLegacyData(stream, data)) {
        SetInterpolator(new NiFloatInterpolator(data));
    }
}

void NiPSysModifierFloatCtlr::GetDebugStrings(NiDebugStringArray& strings) const {
    // The base strings go first, so the list runs from the most general class to the concrete one,
    // whose header the macro adds last.
    NiPSysModifierCtlr::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysModifierFloatCtlr"));
}

// --- the concrete controllers -------------------------------------------------------------

namespace {

// Passes the value through, which lets the macro wrap its setter argument in a filter for
// parameters that have no limits here.
float StoredAsGiven(float value) {
    return value;
}

// The air field's shares are fractions.
float HeldToUnitRange(float value) {
    // Values outside the range move to the nearer end: -0.2 becomes 0, 1.7 becomes 1, and 0.35
    // stays. The filter works on writes alone, so GetTargetValue returns whatever the modifier
    // holds.
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

// Name: the class; Modifier: the kind of modifier it needs; Get and Set: the modifier's
// accessors of the parameter; Filter: what the value goes through before it is stored.
#define NI_IMPLEMENT_PSYS_FLOAT_CTLR(Name, Modifier, Get, Set, Filter)                             \
    NiImplementRTTI(Name, NiPSysModifierFloatCtlr);                                                \
    NiObject* Name::CreateObject() {                                                               \
        return new Name;                                                                           \
    }                                                                                              \
    bool Name::ModifierIsCorrectType(const NiPSysModifier* modifier) const {                       \
        return NiDynamicCast<const Modifier>(modifier) != nullptr;                                 \
    }                                                                                              \
    void Name::GetTargetValue(float& value) const {                                                \
        if (const auto* modifier = NiDynamicCast<const Modifier>(m_pkModifier)) {                  \
            value = modifier->Get();                                                               \
        }                                                                                          \
    }                                                                                              \
    void Name::SetTargetValue(float value) {                                                       \
        if (auto* modifier = NiDynamicCast<Modifier>(m_pkModifier)) {                              \
            modifier->Set(Filter(value));                                                          \
        }                                                                                          \
    }                                                                                              \
    NiObject* Name::MakeClone(NiCloneContext& context) {                                           \
        auto* clone = new Name;                                                                    \
        CopyFieldsInto(clone, context);                                                            \
        return clone;                                                                              \
    }                                                                                              \
    void Name::GetDebugStrings(NiDebugStringArray& strings) const {                                \
        NiPSysModifierFloatCtlr::GetDebugStrings(strings);                                         \
        strings.push_back(NiMakeDebugHeader(#Name));                                               \
    }

// Each use needs a matching NI_PSYS_FLOAT_CTLR line in the header, which declares the members
// defined here. The modifier kind decides what FindModifier accepts and is checked again by the
// cast in the getter and setter, so with a null pointer a read leaves its argument untouched and a
// write is dropped. The magnitude, attenuation and distance controllers name the general field
// class and fit any field, while the last three need an air field. For example, 12.5 from the
// interpolator reaches SetSpeed unchanged, but 1.7 reaches SetSpread as 1.
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysEmitterSpeedCtlr, NiPSysEmitter, GetSpeed, SetSpeed,
                             StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysEmitterDeclinationCtlr, NiPSysEmitter, GetDeclination,
                             SetDeclination, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysEmitterDeclinationVarCtlr, NiPSysEmitter, GetDeclinationVar,
                             SetDeclinationVar, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysEmitterPlanarAngleCtlr, NiPSysEmitter, GetPlanarAngle,
                             SetPlanarAngle, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysEmitterPlanarAngleVarCtlr, NiPSysEmitter, GetPlanarAngleVar,
                             SetPlanarAngleVar, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysEmitterInitialRadiusCtlr, NiPSysEmitter, GetInitialRadius,
                             SetInitialRadius, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysEmitterLifeSpanCtlr, NiPSysEmitter, GetLifeSpan, SetLifeSpan,
                             StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysInitialRotSpeedCtlr, NiPSysRotationModifier, GetInitialRotSpeed,
                             SetInitialRotSpeed, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysInitialRotSpeedVarCtlr, NiPSysRotationModifier,
                             GetInitialRotSpeedVar, SetInitialRotSpeedVar, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysInitialRotAngleCtlr, NiPSysRotationModifier, GetInitialRotAngle,
                             SetInitialRotAngle, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysInitialRotAngleVarCtlr, NiPSysRotationModifier,
                             GetInitialRotAngleVar, SetInitialRotAngleVar, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysGravityStrengthCtlr, NiPSysGravityModifier, GetStrength,
                             SetStrength, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysFieldMagnitudeCtlr, NiPSysFieldModifier, GetMagnitude,
                             SetMagnitude, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysFieldAttenuationCtlr, NiPSysFieldModifier, GetAttenuation,
                             SetAttenuation, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysFieldMaxDistanceCtlr, NiPSysFieldModifier, GetMaxDistance,
                             SetMaxDistance, StoredAsGiven)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysAirFieldAirFrictionCtlr, NiPSysAirFieldModifier, GetAirFriction,
                             SetAirFriction, HeldToUnitRange)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysAirFieldInheritVelocityCtlr, NiPSysAirFieldModifier,
                             GetInheritVelocity, SetInheritVelocity, HeldToUnitRange)
NI_IMPLEMENT_PSYS_FLOAT_CTLR(NiPSysAirFieldSpreadCtlr, NiPSysAirFieldModifier, GetSpread, SetSpread,
                             HeldToUnitRange)

#undef NI_IMPLEMENT_PSYS_FLOAT_CTLR

/*
 * Drives a single value from one interpolator, with variants for float, 3-vector and bool targets.
 * The base class owns the link to the interpolator and carries it through loading, saving,
 * comparing and cloning, and it decides whether an update should ask the interpolator at all. The
 * variants supply what depends on the value type: a pose interpolator holding the target's current
 * value, a matching blend interpolator, and the test for which interpolators are acceptable. A
 * controller under a manager behaves differently: its time range is left alone and its
 * interpolator is asked with an invalid time.
 */
#include "engine/animation/NiSingleInterpController.h"

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiSingleInterpController, NiInterpController);
NiImplementRTTI(NiFloatInterpController, NiSingleInterpController);
NiImplementRTTI(NiPoint3InterpController, NiSingleInterpController);
NiImplementRTTI(NiBoolInterpController, NiSingleInterpController);

namespace {

// From this file version on, the interpolator link is part of the controller's own record.
constexpr std::uint32_t kSingleInterpLinkVersion = NiStream::GetVersion(10, 1, 0, 104);

} // namespace

NiSingleInterpController::~NiSingleInterpController() = default;

void NiSingleInterpController::ResetTimeExtrema() {
    // Under a manager the key times are left exactly as they are; not even the base class resets
    // them.
    if (GetManagerControlled()) {
        return;
    }
    NiInterpController::ResetTimeExtrema();
    // Without an interpolator the range set by the base class stands.
    if (m_spInterpolator) {
        float start = 0.0f;
        float end = 0.0f;
        m_spInterpolator->GetActiveTimeRange(start, end);
        SetBeginKeyTime(start);
        SetEndKeyTime(end);
    }
}

// Decides whether the interpolator is evaluated, and with which time. Callers must read
// m_fLastScaledTime only after this call, and a true result also guarantees that m_spInterpolator
// is not null.
bool NiSingleInterpController::ShouldAskInterpolator(float time) {
    if (GetManagerControlled()) {
        // The manager case ignores `time` and never reaches ShouldSkipUpdate; the interpolator
        // gets the invalid time instead of a scaled one.
        m_fLastScaledTime = NI_INVALID_FLOAT;
    } else if (ShouldSkipUpdate(time) &&
               !(m_spInterpolator && m_spInterpolator->NeedsConstantUpdate())) {
        return false;
    }
    return m_spInterpolator != nullptr;
}

void NiSingleInterpController::GuaranteeTimeRange(float start, float end) {
    if (m_spInterpolator) {
        m_spInterpolator->GuaranteeTimeRange(start, end);
    }
}

bool NiSingleInterpController::LoadBinary(NiStream& stream) {
    if (!NiInterpController::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= kSingleInterpLinkVersion) {
        // The link is resolved on the spot, so this class needs no later step to fetch it. Older
        // files skip this block and leave m_spInterpolator as it was.
        NiObject* linked = stream.ReadLinkAndResolve();
        m_spInterpolator = NiDynamicCast<NiInterpolator>(linked);
        // A null link is accepted and leaves the controller without an interpolator. An object of
        // another kind fails the load.
        if (linked && !m_spInterpolator) {
            stream.MarkDamaged("controller's interpolator link names another kind of object");
            return false;
        }
    }
    return true;
}

bool NiSingleInterpController::RegisterForSaving(NiStream& stream) {
    if (!NiInterpController::RegisterForSaving(stream)) {
        return false;
    }
    // The interpolator's own result is not looked at; only the base class decides what is
    // returned.
    if (m_spInterpolator) {
        m_spInterpolator->RegisterForSaving(stream);
    }
    return true;
}

bool NiSingleInterpController::SaveBinary(NiStream& stream) {
    // The link follows the base data, the order in which LoadBinary reads them, and is written
    // without a version test. It is not written if the base class fails.
    return NiInterpController::SaveBinary(stream) && stream.SaveLinkID(m_spInterpolator);
}

bool NiSingleInterpController::EqualsObject(const NiObject* other) const {
    if (!NiInterpController::EqualsObject(other)) {
        return false;
    }
    // The cast is unchecked and relies on the base comparison having turned away null and objects
    // of other kinds.
    const NiInterpolator* theirs =
        static_cast<const NiSingleInterpController*>(other)->m_spInterpolator;
    // Two controllers without interpolators are equal, one with and one without are not. Past this
    // point both pointers can be used.
    if (!m_spInterpolator || !theirs) {
        return !m_spInterpolator && !theirs;
    }
    return m_spInterpolator->EqualsObject(theirs);
}

// Each level lets its parent append first, so the headers run from the general class to the most
// derived one.
void NiSingleInterpController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSingleInterpController"));
}

void NiSingleInterpController::CopyFieldsInto(NiSingleInterpController* clone,
                                              NiCloneContext& context) const {
    NiInterpController::CopyFieldsInto(clone, context);
    // The clone gets its own copy of the interpolator through the shared context instead of
    // pointing at this one. Without an interpolator the clone's pointer is not touched.
    if (m_spInterpolator) {
        clone->m_spInterpolator = static_cast<NiInterpolator*>(m_spInterpolator->GetClone(context));
    }
}

// Second phase of cloning, run after the copies exist. It has to be passed on, since the
// interpolator is reached through this controller.
void NiSingleInterpController::FinishClone(NiCloneContext& context) {
    NiInterpController::FinishClone(context);
    if (m_spInterpolator) {
        m_spInterpolator->FinishClone(context);
    }
}

// --- float ------------------------------------------------------------------------------

NiInterpolatorPtr NiFloatInterpController::CreatePoseInterpolator(unsigned short) {
    // The 0 remains as the pose if the target does not supply a value.
    float value = 0.0f;
    GetTargetFloatValue(value);
    return new NiFloatInterpolator(value);
}

void NiFloatInterpController::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                          unsigned short) {
    // Refreshes an existing pose interpolator from the target's present value. One of another
    // class is left unchanged.
    if (auto* pose = NiDynamicCast<NiFloatInterpolator>(interpolator)) {
        float value = 0.0f;
        GetTargetFloatValue(value);
        pose->SetPoseValue(value);
    }
}

NiBlendInterpolatorPtr
NiFloatInterpController::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                 float weightThreshold,
                                                 unsigned char arraySize) const {
    // The unnamed bool parameter has no effect on the blend interpolator made here; the same holds
    // for the 3-vector and bool variants.
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiFloatInterpController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                        unsigned short) const {
    // Asks what the interpolator can deliver and not which class it is, so any kind that supports
    // floats passes. Null is refused.
    return interpolator && interpolator->IsFloatValueSupported();
}

// The order matters: ShouldAskInterpolator settles m_fLastScaledTime and rules out a null
// interpolator before either is used. When it returns false, `value` keeps what the caller put
// there, so the caller must check the result before applying it.
bool NiFloatInterpController::UpdateFloatValue(float time, float& value) {
    return ShouldAskInterpolator(time) &&
           m_spInterpolator->UpdateFloat(m_fLastScaledTime, GetTarget(), value);
}

void NiFloatInterpController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSingleInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFloatInterpController"));
}

// --- 3-vector ---------------------------------------------------------------------------

NiInterpolatorPtr NiPoint3InterpController::CreatePoseInterpolator(unsigned short) {
    NiPoint3 value;
    GetTargetPoint3Value(value);
    return new NiPoint3Interpolator(value);
}

void NiPoint3InterpController::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                           unsigned short) {
    // As with floats, only the matching pose class is updated, here with the target's current
    // vector.
    if (auto* pose = NiDynamicCast<NiPoint3Interpolator>(interpolator)) {
        NiPoint3 value;
        GetTargetPoint3Value(value);
        pose->SetPoseValue(value);
    }
}

NiBlendInterpolatorPtr
NiPoint3InterpController::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                  float weightThreshold,
                                                  unsigned char arraySize) const {
    return new NiBlendPoint3Interpolator(managerControlled, weightThreshold, arraySize);
}

bool NiPoint3InterpController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                         unsigned short) const {
    // Accepts by supported value type; an interpolator that delivers only floats is refused here.
    return interpolator && interpolator->IsPoint3ValueSupported();
}

void NiPoint3InterpController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSingleInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPoint3InterpController"));
}

// --- bool -------------------------------------------------------------------------------

NiInterpolatorPtr NiBoolInterpController::CreatePoseInterpolator(unsigned short) {
    // The pose starts as false and stays so unless the target writes its own state.
    bool value = false;
    GetTargetBoolValue(value);
    return new NiBoolInterpolator(value);
}

void NiBoolInterpController::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                         unsigned short) {
    // Overwrites the stored pose with the target's state at the time of the call; later changes of
    // the target need another call.
    if (auto* pose = NiDynamicCast<NiBoolInterpolator>(interpolator)) {
        bool value = false;
        GetTargetBoolValue(value);
        pose->SetPoseValue(value);
    }
}

NiBlendInterpolatorPtr
NiBoolInterpController::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                float weightThreshold,
                                                unsigned char arraySize) const {
    return new NiBlendBoolInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiBoolInterpController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                       unsigned short) const {
    // Bool support must be reported by the interpolator itself; supporting floats or vectors is
    // not enough.
    return interpolator && interpolator->IsBoolValueSupported();
}

void NiBoolInterpController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSingleInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBoolInterpController"));
}

// Modifier controllers: the modifier's lookup by name, the bool family and the active flag.

#include "engine/particles/NiPSysModifierCtlr.h"

#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiParticleSystem.h"

// Drives one setting of a named modifier in a particle system from an interpolator. The base class
// keeps the modifier's name as the lasting reference, and beside it a raw pointer that is looked
// up again after a change of name or target, after loading and after cloning. The bool class asks
// the interpolator for a value in Update and hands it to SetTargetValue, which the active
// controller passes on to the modifier. A null pointer is a normal state: Update writes nothing
// until a lookup has succeeded.
NiImplementRTTI(NiPSysModifierCtlr, NiSingleInterpController);
NiImplementRTTI(NiPSysModifierBoolCtlr, NiPSysModifierCtlr);
NiImplementRTTI(NiPSysModifierActiveCtlr, NiPSysModifierBoolCtlr);

NiPSysModifierCtlr::~NiPSysModifierCtlr() = default;

void NiPSysModifierCtlr::OnSystemReset() {}

// FindModifier calls this with a non-null pointer. The active controller keeps this answer, since
// it works through the modifier base class alone.
bool NiPSysModifierCtlr::ModifierIsCorrectType(const NiPSysModifier*) const {
    return true;
}

// The name is matched first and the kind second, so a modifier of the right name but the wrong
// kind gives null and the search does not go on to another. A target that is not a particle system
// gives null too.
NiPSysModifier* NiPSysModifierCtlr::FindModifier(const NiObjectNET* target) const {
    const auto* system = NiDynamicCast<const NiParticleSystem>(target);
    NiPSysModifier* modifier = system ? system->GetModifierByName(m_kModifierName.Get()) : nullptr;
    // A modifier of another kind has none of the parameters this controller writes.
    return modifier && ModifierIsCorrectType(modifier) ? modifier : nullptr;
}

void NiPSysModifierCtlr::SetModifierName(const char* name) {
    // Stored before the lookup, because FindModifier reads the name from the member. A name the
    // target does not have leaves the pointer null and the controller idle.
    m_kModifierName.Set(name);
    m_pkModifier = FindModifier(GetTarget());
}

void NiPSysModifierCtlr::SetTarget(NiObjectNET* target) {
    // Cleared first, so that nothing the base class runs while changing targets can reach a
    // modifier of the old system. The later lookup uses GetTarget() rather than the argument and
    // so follows what the base class has stored.
    m_pkModifier = nullptr;
    NiSingleInterpController::SetTarget(target);
    m_pkModifier = FindModifier(GetTarget());
}

void NiPSysModifierCtlr::OnTargetDestroyed() {
    // The modifier goes with its system.
    m_pkModifier = nullptr;
    NiSingleInterpController::OnTargetDestroyed();
}

// The answer depends on the name held at the time of the call, so the name has to be set before a
// target can pass.
bool NiPSysModifierCtlr::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return FindModifier(target) != nullptr;
}

// --- stream ---------------------------------------------------------------------------

bool NiPSysModifierCtlr::LoadBinary(NiStream& stream) {
    return NiSingleInterpController::LoadBinary(stream) && stream.ReadCString(m_kModifierName);
}

bool NiPSysModifierCtlr::SaveBinary(NiStream& stream) {
    // The name follows the base fields, in the order LoadBinary reads them. The modifier pointer
    // is not saved; AfterResolveLinks finds it again.
    return NiSingleInterpController::SaveBinary(stream) && stream.WriteCString(m_kModifierName);
}

void NiPSysModifierCtlr::AfterResolveLinks(NiStream& stream) {
    NiSingleInterpController::AfterResolveLinks(stream);
    // The lookup goes through the target to its modifiers, so it waits for the pass after links
    // have become pointers.
    m_pkModifier = FindModifier(GetTarget());
}

// --- cloning, equality, debug strings ----------------------------------------------------

void NiPSysModifierCtlr::CopyFieldsInto(NiPSysModifierCtlr* clone, NiCloneContext& context) const {
    NiSingleInterpController::CopyFieldsInto(clone, context);
    // The modifier pointer is not copied, because it belongs to the original's system. FinishClone
    // sets it.
    clone->m_kModifierName = m_kModifierName;
}

void NiPSysModifierCtlr::FinishClone(NiCloneContext& context) {
    NiSingleInterpController::FinishClone(context);
    NiObject* found = nullptr;
    // The map leads from an original to its clone. Without an entry for this controller there is
    // nothing to finish.
    if (!context.m_kCloneMap.Lookup(this, found) || !found) {
        return;
    }
    auto* clone = static_cast<NiPSysModifierCtlr*>(found);
    if (!GetTarget() || !clone->GetTarget()) {
        return;
    }
    NiObject* modifierClone = nullptr;
    // A modifier cloned in the same operation is taken straight from the map. Otherwise, as when
    // the clone's target is a system that was not cloned, the name is looked up in that target.
    if (m_pkModifier && context.m_kCloneMap.Lookup(m_pkModifier, modifierClone) && modifierClone) {
        clone->m_pkModifier = static_cast<NiPSysModifier*>(modifierClone);
    } else {
        clone->m_pkModifier = clone->FindModifier(clone->GetTarget());
    }
}

bool NiPSysModifierCtlr::EqualsObject(const NiObject* other) const {
    if (!NiSingleInterpController::EqualsObject(other)) {
        return false;
    }
    const auto* controller = static_cast<const NiPSysModifierCtlr*>(other);
    // Both pointers must be null or both set; two set ones are then compared by content, so
    // controllers in separate but equal systems can match.
    if ((m_pkModifier == nullptr) != (controller->m_pkModifier == nullptr) ||
        (m_pkModifier && !m_pkModifier->EqualsObject(controller->m_pkModifier))) {
        return false;
    }
    return m_kModifierName == controller->m_kModifierName;
}

void NiPSysModifierCtlr::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSingleInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysModifierCtlr"));
    strings.push_back(NiMakeDebugString("Modifier Name", m_kModifierName.Get()));
}

// --- bool controllers -------------------------------------------------------------------

void NiPSysModifierBoolCtlr::Update(float time) {
    // The gate is asked before the modifier test, so it runs even when there is no modifier. The
    // code below relies on it for a non-null interpolator.
    if (!ShouldAskInterpolator(time) || !m_pkModifier) {
        return;
    }
    bool value = false;
    // When the interpolator has no value to give, the modifier keeps its present one; the initial
    // false is not written.
    if (m_spInterpolator->UpdateBool(m_fLastScaledTime, GetTarget(), value)) {
        SetTargetValue(value);
    }
}

NiInterpolatorPtr NiPSysModifierBoolCtlr::CreatePoseInterpolator(unsigned short) {
    bool value = false;
    if (m_pkModifier) {
        // Starting from the modifier's present value means that the new pose does not change it.
        // Without a modifier the pose is false.
        GetTargetValue(value);
    }
    return new NiBoolInterpolator(value);
}

void NiPSysModifierBoolCtlr::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                         unsigned short) {
    auto* pose = NiDynamicCast<NiBoolInterpolator>(interpolator);
    if (pose && m_pkModifier) {
        bool value = false;
        GetTargetValue(value);
        pose->SetPoseValue(value);
    }
}

NiBlendInterpolatorPtr
NiPSysModifierBoolCtlr::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                float weightThreshold,
                                                unsigned char arraySize) const {
    return new NiBlendBoolInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiPSysModifierBoolCtlr::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                       unsigned short) const {
    // Goes by what the interpolator reports it can supply, not by its class. Null is refused.
    return interpolator && interpolator->IsBoolValueSupported();
}

bool NiPSysModifierBoolCtlr::LoadBinary(NiStream& stream) {
    return NiPSysModifierCtlr::LoadBinary(stream) && NiLoadLegacyDataLink(stream);
}

void NiPSysModifierBoolCtlr::ResolveLinks(NiStream& stream) {
    NiPSysModifierCtlr::ResolveLinks(stream);
    if (!NiIsLegacyDataFile(stream)) {
        return;
    }
    NiBoolData* data = nullptr;
    // The interpolator is replaced only when key data was really taken, so an older file without
    // it keeps what the base class set up.
    if (NiTakeLegacyData(stream, data)) {
        SetInterpolator(new NiBoolTimelineInterpolator(data));
    }
}

void NiPSysModifierBoolCtlr::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifierCtlr::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysModifierBoolCtlr"));
}

// --- the active flag --------------------------------------------------------------------

NiObject* NiPSysModifierActiveCtlr::CreateObject() {
    return new NiPSysModifierActiveCtlr;
}

void NiPSysModifierActiveCtlr::GetTargetValue(bool& value) const {
    // Without a modifier the argument is left as it was, so callers give it a value first.
    if (m_pkModifier) {
        value = m_pkModifier->GetActive();
    }
}

void NiPSysModifierActiveCtlr::SetTargetValue(bool value) {
    if (m_pkModifier && m_pkModifier->GetActive() != value) {
        m_pkModifier->SetActive(value);
    }
}

NiObject* NiPSysModifierActiveCtlr::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysModifierActiveCtlr;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiPSysModifierActiveCtlr::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifierBoolCtlr::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysModifierActiveCtlr"));
}

/*
 * Holds what modifiers have in common: do-nothing hooks for subclasses to override, random and
 * frame helpers, and the streaming, cloning and comparison of name, order and active flag. The
 * system is a plain pointer that loading does not set and CopyFieldsInto leaves out; FinishClone
 * fills it in for clones. The scene object helpers let subclasses treat their own uncounted
 * pointers alike when loading, cloning and comparing.
 */
#include "engine/particles/NiPSysModifier.h"

#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"
#include "engine/core/RandomMath.h"
#include "engine/particles/NiParticleSystem.h"

#include <cstring>

NiImplementRTTI(NiPSysModifier, NiObject);

NiPSysModifier::~NiPSysModifier() = default;

void NiPSysModifier::PrepareNewParticle(NiPSysData*, std::uint16_t) {}

void NiPSysModifier::OnSystemReset() {}

void NiPSysModifier::SetActive(bool active) {
    m_bActive = active;
}

void NiPSysModifier::ReleaseRendererData(NiRenderer*) {}

// Divides in double and rounds once to float: a draw of 0 gives 0, 32767 gives exactly 1, and
// 16384 gives about 0.500015.
float NiPSysModifier::UnitRandom() {
    return static_cast<float>(static_cast<double>(ProjectRand()) / 32767.0);
}

float NiPSysModifier::SymmetricRandom() {
    return RandomSigned();
}

bool NiPSysModifier::ComputeFieldFrame(const NiAVObject* object, NiTransform& frame) const {
    if (!object) {
        return false;
    }
    // With no system to be relative to, the object's world transform is used as it is.
    if (!m_pkSystem) {
        frame = object->GetWorldTransform();
        return true;
    }
    NiTransform inverse;
    m_pkSystem->GetWorldTransform().Invert(inverse);
    // Read right to left: the object's frame goes to world space, then into the system's. With no
    // rotation or scale, an object at x = 10 and a system at x = 4 give a translation of 6.
    frame = inverse * object->GetWorldTransform();
    return true;
}

// --- stream ----------------------------------------------------------------------------

bool NiPSysModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return NiObject::LoadBinary(stream) && stream.ReadCString(m_kName) &&
           in.ReadUInt32(m_uiOrder) && stream.ReadLinkId() && stream.ReadBool(m_bActive);
}

void NiPSysModifier::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    // The system binds its modifiers itself; the link is only taken off the stream.
    stream.TakeNextLinkedObject();
}

bool NiPSysModifier::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && stream.WriteCString(m_kName) &&
           stream.GetOutputStream()->WriteUInt32(m_uiOrder) && stream.SaveLinkID(m_pkSystem) &&
           stream.WriteBool(m_bActive);
}

// A null link is accepted quietly; only an object that is not a scene object marks the file
// damaged, and the result is then null.
NiAVObject* NiPSysModifier::TakeLinkedSceneObject(NiStream& stream, const char* what) {
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* object = NiDynamicCast<NiAVObject>(linked);
    if (linked && !object) {
        stream.MarkDamaged(what);
    }
    return object;
}

// Meant for a pointer already resolved: it returns null when the object is null or not held after
// the load.
NiAVObject* NiPSysModifier::KeepHeldSceneObject(NiStream& stream, NiAVObject* object) {
    return object && NiLookAtInterpolator::IsHeldAfterLoad(stream, object) ? object : nullptr;
}

// --- cloning, equality, debug strings ----------------------------------------------------

void NiPSysModifier::CopyFieldsInto(NiPSysModifier* clone, NiCloneContext& context) const {
    NiObject::CopyFieldsInto(clone, context);
    clone->m_kName = m_kName;
    clone->m_uiOrder = m_uiOrder;
    clone->m_bActive = m_bActive;
}

// Finds a clone only if this modifier was entered in the context's map; the cast relies on a
// modifier's clone being a modifier.
NiPSysModifier* NiPSysModifier::FindClone(NiCloneContext& context) const {
    NiObject* clone = nullptr;
    return context.m_kCloneMap.Lookup(this, clone) ? static_cast<NiPSysModifier*>(clone) : nullptr;
}

// An object outside the cloned part of the scene has no map entry, so original and clone then
// refer to the same one.
NiAVObject* NiPSysModifier::ClonedSceneObject(NiCloneContext& context, NiAVObject* object) {
    NiObject* clone = nullptr;
    if (object && context.m_kCloneMap.Lookup(object, clone) && clone) {
        return static_cast<NiAVObject*>(clone);
    }
    return object;
}

bool NiPSysModifier::SameSceneObject(const NiAVObject* a, const NiAVObject* b) {
    if (!a || !b) {
        return a == b;
    }
    const char* nameA = a->GetName();
    const char* nameB = b->GetName();
    return a->GetTypeObject() == b->GetTypeObject() &&
           (nameA && nameB ? std::strcmp(nameA, nameB) == 0 : nameA == nameB);
}

// Links are set in this second phase, when the system's clone can be looked up in the map.
void NiPSysModifier::FinishClone(NiCloneContext& context) {
    NiObject::FinishClone(context);
    NiPSysModifier* clone = FindClone(context);
    if (!clone) {
        return;
    }
    NiObject* systemClone = nullptr;
    if (m_pkSystem && context.m_kCloneMap.Lookup(m_pkSystem, systemClone) && systemClone) {
        clone->m_pkSystem = static_cast<NiParticleSystem*>(systemClone);
    } else {
        // The system itself was not cloned, so the clone points at the original's system.
        clone->m_pkSystem = m_pkSystem;
    }
}

bool NiPSysModifier::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    // The system is left out of the comparison, so equal modifiers may belong to different
    // systems.
    const auto* modifier = static_cast<const NiPSysModifier*>(other);
    // Two modifiers without names are never the same modifier.
    return m_kName.IsPresent() && modifier->m_kName.IsPresent() && m_kName == modifier->m_kName &&
           m_uiOrder == modifier->m_uiOrder && m_bActive == modifier->m_bActive;
}

void NiPSysModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    // The header uses the runtime type's name, so a subclass's name appears here even though the
    // base class writes it.
    strings.push_back(NiMakeDebugHeader(GetTypeObject()->GetName()));
    strings.push_back(NiMakeDebugString("Name", m_kName.Get()));
    strings.push_back(NiMakeDebugUInt("Order", m_uiOrder));
    strings.push_back(NiMakeDebugBool("Active", m_bActive));
}

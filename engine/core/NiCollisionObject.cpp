/*
 * Ties a collision object to its scene object and carries that tie through files. SetSceneObject
 * binds both sides, while loading reads a link id in LoadBinary and sets just this side's pointer
 * in ResolveLinks.
 */
#include "engine/core/NiCollisionObject.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiCollisionObject, NiObject);

// During construction this runs the version in this class, even if a derived class overrides it.
NiCollisionObject::NiCollisionObject(NiAVObject* sceneObject) { SetSceneObject(sceneObject); }

void NiCollisionObject::SetSceneObject(NiAVObject* sceneObject) {
    m_pkSceneObject = sceneObject;
    // Skipped when the scene object already holds this one, so a binding made from the other side
    // is not made again. Passing null clears this side only.
    if (sceneObject && sceneObject->GetCollisionObject() != this) {
        sceneObject->SetCollisionObject(this);
    }
}

bool NiCollisionObject::InitializeFromRecord(const Record&) { return true; }

void NiCollisionObject::ConvertOldData(std::uint32_t, void*) {}

bool NiCollisionObject::LoadBinary(NiStream& stream) {
    return NiObject::LoadBinary(stream) && stream.ReadLinkId();
}

void NiCollisionObject::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    m_pkSceneObject = NiDynamicCast<NiAVObject>(linked);
    // A null link is allowed and leaves the object unbound; a link to something of another type
    // marks the file as damaged.
    if (linked && !m_pkSceneObject) {
        stream.MarkDamaged("collision object bound to a non-scene object");
    }
}

bool NiCollisionObject::RegisterForSaving(NiStream& stream) {
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    if (m_pkSceneObject) {
        m_pkSceneObject->RegisterForSaving(stream);
    }
    return true;
}

bool NiCollisionObject::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && stream.SaveLinkID(m_pkSceneObject);
}

bool NiCollisionObject::EqualsObject(const NiObject* other) const {
    // Compares only whether both are bound, since equal objects in two separate graphs have
    // different scene objects.
    return NiObject::EqualsObject(other) &&
           (m_pkSceneObject == nullptr) ==
               (static_cast<const NiCollisionObject*>(other)->m_pkSceneObject == nullptr);
}

void NiCollisionObject::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader(GetTypeObject()->GetName()));
    AddDebugStrings(strings);
}

void NiCollisionObject::AddDebugStrings(NiDebugStringArray& strings) const {
    strings.push_back(NiMakeDebugHeader(GetTypeObject()->GetName()));
    strings.push_back(NiMakeDebugPointer("m_pkSceneObject", m_pkSceneObject));
}

void NiCollisionObject::CopyFieldsInto(NiCollisionObject* clone, NiCloneContext& context) const {
    // The scene pointer is not copied, so the clone does not point at the original's scene object.
    NiObject::CopyFieldsInto(clone, context);
}

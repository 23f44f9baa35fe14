/*
 * Turns a scene object towards another one by computing a fresh rotation on each active update.
 * The looked-at object is kept as a plain pointer without a reference, so cloning, linking and the
 * step after linking each have to settle what it points to. Loading reads the flags and the link,
 * ResolveLinks turns the link into the pointer, and AfterResolveLinks drops it if nothing holds
 * the object.
 */
#include "engine/animation/NiLookAtController.h"

#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiLookAtController, NiTimeController);

NiLookAtController::NiLookAtController() {
    // Update ignores its time argument, so no scaled time is needed.
    SetComputeScaledTime(false);
}

NiLookAtController::~NiLookAtController() = default;

void NiLookAtController::Update(float) {
    auto* target = NiDynamicCast<NiAVObject>(GetTarget());
    // If the controller is inactive or either object is absent, the target keeps its last
    // rotation.
    if (!GetActive() || !m_pkLookAt || !target) {
        return;
    }
    NiMatrix3 rotation;
    // The looked-at position is in world space, the target's is relative to its parent; the parent
    // is passed so that the two can be related.
    NiLookAtInterpolator::ComputeRotation(m_pkLookAt->GetWorldTranslate(), target->GetTranslate(),
                                          target->GetParent(), GetAxis(), GetFlip(), rotation);
    target->SetRotate(rotation);
}

bool NiLookAtController::TargetIsRequiredType() const {
    return NiDynamicCast<NiAVObject>(GetTarget()) != nullptr;
}

NiObject* NiLookAtController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiLookAtController;
    CopyFieldsInto(clone, context);
    clone->m_usLookAtFlags = m_usLookAtFlags;
    // For now the clone looks at the original's object, whose own clone may not exist yet;
    // FinishClone settles the pointer.
    clone->m_pkLookAt = m_pkLookAt;
    return clone;
}

void NiLookAtController::FinishClone(NiCloneContext& context) {
    NiTimeController::FinishClone(context);
    NiObject* found = nullptr;
    // This runs on the original, which is the key in the clone map; the entry found is the clone
    // that MakeClone made.
    if (context.m_kCloneMap.Lookup(this, found) && found) {
        static_cast<NiLookAtController*>(found)->m_pkLookAt =
            NiLookAtInterpolator::ClonedLookAt(context, m_pkLookAt);
    }
}

bool NiLookAtController::LoadBinary(NiStream& stream) {
    if (!NiTimeController::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 2)) {
        if (!stream.GetInputStream()->ReadUInt16(m_usLookAtFlags)) {
            return false;
        }
    } else {
        // A flag word of 0x00A8 shifted by 5 gives 5, binary 101: flip is set and the axis is 2.
        m_usLookAtFlags = static_cast<std::uint16_t>((stream.GetLastObjectFlags() >> 5) & 0xFFu);
    }
    return stream.ReadLinkId();
}

void NiLookAtController::ResolveLinks(NiStream& stream) {
    NiTimeController::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    m_pkLookAt = NiDynamicCast<NiAVObject>(linked);
    // A null link is valid and leaves nothing to look at; only an object of the wrong kind marks
    // the file damaged.
    if (linked && !m_pkLookAt) {
        stream.MarkDamaged("look-at controller's link names an object that is not a scene object");
    }
}

void NiLookAtController::AfterResolveLinks(NiStream& stream) {
    NiTimeController::AfterResolveLinks(stream);
    // The pointer keeps nothing alive, so it would dangle if the object went away with the end of
    // the load.
    if (m_pkLookAt && !NiLookAtInterpolator::IsHeldAfterLoad(stream, m_pkLookAt)) {
        m_pkLookAt = nullptr;
    }
}

bool NiLookAtController::RegisterForSaving(NiStream& stream) {
    if (!NiTimeController::RegisterForSaving(stream)) {
        return false;
    }
    // The object must be registered so that the link written by SaveBinary has something in the
    // file to refer to.
    if (m_pkLookAt) {
        m_pkLookAt->RegisterForSaving(stream);
    }
    return true;
}

bool NiLookAtController::SaveBinary(NiStream& stream) {
    // The flags are written as their own field, followed by the link, which is the order
    // LoadBinary reads for versions from 10.0.1.2.
    return NiTimeController::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt16(m_usLookAtFlags) && stream.SaveLinkID(m_pkLookAt);
}

bool NiLookAtController::EqualsObject(const NiObject* other) const {
    // This test has to come first, because the cast below relies on `other` being of the same
    // type.
    if (!NiTimeController::EqualsObject(other)) {
        return false;
    }
    return NiLookAtInterpolator::SameLookAt(
        m_pkLookAt, static_cast<const NiLookAtController*>(other)->m_pkLookAt);
}

void NiLookAtController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLookAtController"));
}

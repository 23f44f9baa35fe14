/*
 * Holds the state that the force fields share and takes it through loading, link resolving,
 * cloning, comparing and saving. A load runs in three steps: LoadBinary reads the link ID and the
 * plain values, ResolveLinks turns the link into a pointer, and AfterResolveLinks passes that
 * pointer through KeepHeldSceneObject. A clone takes two steps: CopyFieldsInto copies the fields,
 * then FinishClone replaces the pointer in the copy. Each of these steps runs the base class
 * version first, so that base data and links keep their place.
 */
#include "engine/particles/NiPSysFieldModifier.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiPSysFieldModifier, NiPSysModifier);

void NiPSysFieldModifier::SetMaxDistance(float distance) {
    m_fMaxDistance = distance;
    // The square lets a field compare squared lengths without taking a root: a limit of 10 is kept
    // as 100.
    m_fMaxDistanceSqr = distance * distance;
}

bool NiPSysFieldModifier::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    float maxDistance = 0.0f;
    // The order of the reads is the file layout and has to match SaveBinary. The distance goes
    // into a local first, because the square is not in the file and SetMaxDistance has to derive
    // it.
    if (!NiPSysModifier::LoadBinary(stream) || !stream.ReadLinkId() ||
        !in.ReadFloat(m_fMagnitude) || !in.ReadFloat(m_fAttenuation) ||
        !stream.ReadBool(m_bUseMaxDistance) || !in.ReadFloat(maxDistance)) {
        return false;
    }
    SetMaxDistance(maxDistance);
    return true;
}

void NiPSysFieldModifier::ResolveLinks(NiStream& stream) {
    NiPSysModifier::ResolveLinks(stream);
    m_pkFieldObject =
        TakeLinkedSceneObject(stream, "field modifier links a field object of another kind");
}

void NiPSysFieldModifier::AfterResolveLinks(NiStream& stream) {
    NiPSysModifier::AfterResolveLinks(stream);
    m_pkFieldObject = KeepHeldSceneObject(stream, m_pkFieldObject);
}

bool NiPSysFieldModifier::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiPSysModifier::SaveBinary(stream) && stream.SaveLinkID(m_pkFieldObject) &&
           out.WriteFloat(m_fMagnitude) && out.WriteFloat(m_fAttenuation) &&
           stream.WriteBool(m_bUseMaxDistance) && out.WriteFloat(m_fMaxDistance);
}

void NiPSysFieldModifier::CopyFieldsInto(NiPSysFieldModifier* clone,
                                         NiCloneContext& context) const {
    NiPSysModifier::CopyFieldsInto(clone, context);
    // Until FinishClone runs on the source, the copy points at the source's own field object.
    clone->m_pkFieldObject = m_pkFieldObject;
    clone->m_fMagnitude = m_fMagnitude;
    clone->m_fAttenuation = m_fAttenuation;
    clone->m_bUseMaxDistance = m_bUseMaxDistance;
    clone->m_fMaxDistance = m_fMaxDistance;
    clone->m_fMaxDistanceSqr = m_fMaxDistanceSqr;
}

void NiPSysFieldModifier::FinishClone(NiCloneContext& context) {
    NiPSysModifier::FinishClone(context);
    if (auto* clone = static_cast<NiPSysFieldModifier*>(FindClone(context))) {
        clone->m_pkFieldObject = ClonedSceneObject(context, m_pkFieldObject);
    }
}

bool NiPSysFieldModifier::EqualsObject(const NiObject* other) const {
    if (!NiPSysModifier::EqualsObject(other)) {
        return false;
    }
    // The cast needs the base comparison above to have refused null and other classes.
    const auto* field = static_cast<const NiPSysFieldModifier*>(other);
    if (!SameSceneObject(m_pkFieldObject, field->m_pkFieldObject)) {
        return false;
    }
    // The square is left out because it follows from the distance.
    return m_fMagnitude == field->m_fMagnitude && m_fAttenuation == field->m_fAttenuation &&
           m_bUseMaxDistance == field->m_bUseMaxDistance && m_fMaxDistance == field->m_fMaxDistance;
}

void NiPSysFieldModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysFieldModifier"));
    const char* objectName = m_pkFieldObject ? m_pkFieldObject->GetName() : nullptr;
    strings.push_back(NiMakeDebugString("Field Object", m_pkFieldObject ? objectName : "None"));
    strings.push_back(NiMakeDebugFloat("Magnitude", m_fMagnitude));
    strings.push_back(NiMakeDebugFloat("Attenuation", m_fAttenuation));
    strings.push_back(NiMakeDebugBool("Use Max Distance", m_bUseMaxDistance));
    strings.push_back(NiMakeDebugFloat("Max Distance", m_fMaxDistance));
}

/*
 * Clones, loads, saves, compares and prints three kinds of extra data that differ in the type of
 * the one value they hold. Loading starts from an object made by CreateObject and fills it with
 * LoadBinary, which has to read what SaveBinary wrote in the same order: the NiExtraData part,
 * then the value. Cloning skips the stream and hands the value to the constructor. The three
 * sections are parallel, so a change to one usually belongs in the others too.
 */
#include "engine/core/NiIntegerExtraData.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiIntegerExtraData, NiExtraData);
NiImplementRTTI(NiFloatExtraData, NiExtraData);
NiImplementRTTI(NiBooleanExtraData, NiExtraData);

// Every kind compares its value only: two extra data with different names but the same
// value are equal.

// --- NiIntegerExtraData ---------------------------------------------------------------

NiObject* NiIntegerExtraData::CreateObject() {
    return new NiIntegerExtraData;
}

// The value travels through the constructor and CopyFieldsInto adds the inherited fields, so a
// field added to this class has to be copied here by hand.
NiObject* NiIntegerExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiIntegerExtraData(m_iValue);
    CopyFieldsInto(clone, context);
    return clone;
}

// The && stops at a failed base read, which leaves m_iValue as it was.
bool NiIntegerExtraData::LoadBinary(NiStream& stream) {
    return NiExtraData::LoadBinary(stream) && stream.GetInputStream()->ReadValue(m_iValue);
}

bool NiIntegerExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && stream.GetOutputStream()->WriteValue(m_iValue);
}

// NiObject::EqualsObject is called directly, past NiExtraData, to keep the name out of the result.
// The static_cast relies on it having checked the class, so it must come first.
bool NiIntegerExtraData::EqualsObject(const NiObject* other) const {
    return other && NiObject::EqualsObject(other) &&
           m_iValue == static_cast<const NiIntegerExtraData*>(other)->m_iValue;
}

void NiIntegerExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiIntegerExtraData"));
    strings.push_back(NiMakeDebugInt("m_iValue", m_iValue));
}

// --- NiFloatExtraData -----------------------------------------------------------------

NiObject* NiFloatExtraData::CreateObject() {
    return new NiFloatExtraData;
}

NiObject* NiFloatExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFloatExtraData(m_fValue);
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiFloatExtraData::LoadBinary(NiStream& stream) {
    return NiExtraData::LoadBinary(stream) && stream.GetInputStream()->ReadFloat(m_fValue);
}

bool NiFloatExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && stream.GetOutputStream()->WriteFloat(m_fValue);
}

// The comparison is exact: 0.0f equals -0.0f, but a NaN value makes the object unequal even to
// itself.
bool NiFloatExtraData::EqualsObject(const NiObject* other) const {
    return other && NiObject::EqualsObject(other) &&
           m_fValue == static_cast<const NiFloatExtraData*>(other)->m_fValue;
}

void NiFloatExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFloatExtraData"));
    strings.push_back(NiMakeDebugFloat("m_fValue", m_fValue));
}

// --- NiBooleanExtraData ---------------------------------------------------------------

NiObject* NiBooleanExtraData::CreateObject() {
    return new NiBooleanExtraData;
}

NiObject* NiBooleanExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiBooleanExtraData(m_bValue);
    CopyFieldsInto(clone, context);
    return clone;
}

// Flags go through the stream's own ReadBool, not the input stream as the numbers do; SaveBinary
// uses the matching WriteBool, and the two must change together.
bool NiBooleanExtraData::LoadBinary(NiStream& stream) {
    return NiExtraData::LoadBinary(stream) && stream.ReadBool(m_bValue);
}

bool NiBooleanExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && stream.WriteBool(m_bValue);
}

bool NiBooleanExtraData::EqualsObject(const NiObject* other) const {
    return other && NiObject::EqualsObject(other) &&
           m_bValue == static_cast<const NiBooleanExtraData*>(other)->m_bValue;
}

void NiBooleanExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiBooleanExtraData"));
    strings.push_back(NiMakeDebugBool("m_bValue", m_bValue));
}

/*
 * Stores a float array and an int32 array as extra data, both built on the same three template
 * helpers for assigning, loading and saving. SetArray sets the length along with the values;
 * SetValue only replaces an existing entry. A stream holds the base class data first, then a
 * count, then the values, and load and save must keep that order. Equality covers the values but
 * not the name.
 */
#include "engine/core/NiFloatsExtraData.h"

#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

NiImplementRTTI(NiFloatsExtraData, NiExtraData);
NiImplementRTTI(NiIntegersExtraData, NiExtraData);

namespace {

// A null pointer or a size of 0 empties the array. The values must not lie inside target itself,
// which vector::assign does not allow.
template <class T> void AssignArray(std::vector<T>& target, std::uint32_t size, const T* values) {
    if (values && size != 0) {
        target.assign(values, values + size);
    } else {
        target.clear();
    }
}

// A uint32 count, then that many values. The count is checked against the data as it
// is read: a damaged count fails without reserving memory the file does not hold.
template <class T> bool LoadArray(NiStream& stream, std::vector<T>& values) {
    std::uint32_t count = 0;
    return stream.GetInputStream()->ReadUInt32(count) &&
           stream.GetInputStream()->ReadArray(values, count);
}

template <class T> bool SaveArray(NiStream& stream, const std::vector<T>& values) {
    NiBinaryStream& out = *stream.GetOutputStream();
    const auto count = static_cast<std::uint32_t>(values.size());
    // An empty vector may give a null data pointer, so only the count 0 is written for it.
    return out.WriteUInt32(count) && (count == 0 || out.WriteValues(values.data(), count));
}

} // namespace

// --- NiFloatsExtraData ----------------------------------------------------------------

NiObject* NiFloatsExtraData::CreateObject() {
    return new NiFloatsExtraData;
}

void NiFloatsExtraData::SetArray(std::uint32_t size, const float* values) {
    AssignArray(m_kValues, size, values);
}

bool NiFloatsExtraData::SetValue(std::uint32_t index, float value) {
    // An array of 3 accepts indexes 0 to 2; index 3 changes nothing and answers false.
    if (index >= m_kValues.size()) {
        return false;
    }
    m_kValues[index] = value;
    return true;
}

float NiFloatsExtraData::GetValue(std::uint32_t index) const {
    // An index past the end gives the same 0 as a stored zero; compare with GetSize to tell them
    // apart.
    return index < m_kValues.size() ? m_kValues[index] : 0.0f;
}

NiObject* NiFloatsExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFloatsExtraData;
    clone->m_kValues = m_kValues;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiFloatsExtraData::LoadBinary(NiStream& stream) {
    return NiExtraData::LoadBinary(stream) && LoadArray(stream, m_kValues);
}

bool NiFloatsExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && SaveArray(stream, m_kValues);
}

bool NiFloatsExtraData::EqualsObject(const NiObject* other) const {
    // Floats compare by ==: 0.0 equals -0.0, and an array holding a NaN is not equal even to
    // itself.
    return other && NiObject::EqualsObject(other) &&
           m_kValues == static_cast<const NiFloatsExtraData*>(other)->m_kValues;
}

void NiFloatsExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFloatsExtraData"));
    strings.push_back(NiMakeDebugUInt("m_uiSize", GetSize()));
    for (std::uint32_t i = 0; i < GetSize(); ++i) {
        // The formatted label is a temporary that lives until the whole call ends, so its c_str
        // pointer stays valid.
        strings.push_back(
            NiMakeDebugFloat(NiFormatString("m_pfValue[%u]", i).c_str(), m_kValues[i]));
    }
}

// --- NiIntegersExtraData --------------------------------------------------------------

NiObject* NiIntegersExtraData::CreateObject() {
    return new NiIntegersExtraData;
}

void NiIntegersExtraData::SetArray(std::uint32_t size, const std::int32_t* values) {
    AssignArray(m_kValues, size, values);
}

bool NiIntegersExtraData::SetValue(std::uint32_t index, std::int32_t value) {
    if (index >= m_kValues.size()) {
        return false;
    }
    m_kValues[index] = value;
    return true;
}

std::int32_t NiIntegersExtraData::GetValue(std::uint32_t index) const {
    return index < m_kValues.size() ? m_kValues[index] : 0;
}

NiObject* NiIntegersExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiIntegersExtraData;
    clone->m_kValues = m_kValues;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiIntegersExtraData::LoadBinary(NiStream& stream) {
    // The base class data is read before the values, so a failure in that step leaves m_kValues
    // untouched.
    return NiExtraData::LoadBinary(stream) && LoadArray(stream, m_kValues);
}

bool NiIntegersExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && SaveArray(stream, m_kValues);
}

bool NiIntegersExtraData::EqualsObject(const NiObject* other) const {
    // The null test and the base comparison must come first, as the static_cast itself checks
    // nothing.
    return other && NiObject::EqualsObject(other) &&
           m_kValues == static_cast<const NiIntegersExtraData*>(other)->m_kValues;
}

void NiIntegersExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiIntegersExtraData"));
    strings.push_back(NiMakeDebugUInt("m_uiSize", GetSize()));
    for (std::uint32_t i = 0; i < GetSize(); ++i) {
        strings.push_back(NiMakeDebugInt(NiFormatString("m_piValue[%u]", i).c_str(), m_kValues[i]));
    }
}

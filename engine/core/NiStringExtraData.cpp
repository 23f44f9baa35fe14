/*
 * Keeps text as extra data in three shapes: one string, an array of strings, and an array of
 * labels with a selected index. The two array classes differ only in that index, so both hand
 * their array work to the same free functions, which fill, change, read, load, save and list a
 * vector of strings. Loading and saving handle the NiExtraData part first, then the strings, then
 * the index, and stop at the first failure. Both sides must keep the same order, because the
 * fields are read back by position.
 */
#include "engine/core/NiStringExtraData.h"

#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

NiImplementRTTI(NiStringExtraData, NiExtraData);
NiImplementRTTI(NiStringsExtraData, NiExtraData);
NiImplementRTTI(NiSwitchStringExtraData, NiExtraData);

namespace {

using StringArray = std::vector<NiHeapString>;

// Clearing comes first, so a null array empties the target whatever the size says. It also
// destroys the old strings before the new ones are copied, so the values must not point into the
// target's own strings. A null entry still takes a slot, which keeps the later indexes in step.
void AssignStrings(StringArray& target, std::uint32_t size, const char* const* values) {
    target.clear();
    if (!values) {
        return;
    }
    target.reserve(size);
    for (std::uint32_t i = 0; i < size; ++i) {
        target.emplace_back(values[i]);
    }
}

// Replaces an existing slot and never grows the array: with three strings, index 2 is stored and
// index 3 is refused. Setting null keeps the slot, so the count does not change.
bool SetString(StringArray& strings, std::uint32_t index, const char* value) {
    if (index >= strings.size()) {
        return false;
    }
    strings[index].Set(value);
    return true;
}

const char* GetString(const StringArray& strings, std::uint32_t index) {
    return index < strings.size() ? strings[index].Get() : nullptr;
}

// A uint32 count, then that many strings. The strings are added as they are read, so a
// damaged count fails at the end of the data without reserving memory for it.
bool LoadStrings(NiStream& stream, StringArray& strings) {
    std::uint32_t count = 0;
    strings.clear();
    if (!stream.GetInputStream()->ReadUInt32(count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        NiHeapString text;
        if (!stream.ReadCString(text)) {
            // Drops the strings read so far, so a failure leaves no partial array: if the third of
            // five cannot be read, the count ends up as 0.
            strings.clear();
            return false;
        }
        strings.push_back(std::move(text));
    }
    return true;
}

// The count goes out first because LoadStrings needs it to know how many strings follow; an empty
// array is a lone 0. A failure part way does not take back what was already written.
bool SaveStrings(NiStream& stream, const StringArray& strings) {
    if (!stream.GetOutputStream()->WriteUInt32(static_cast<std::uint32_t>(strings.size()))) {
        return false;
    }
    for (const NiHeapString& text : strings) {
        if (!stream.WriteCString(text)) {
            return false;
        }
    }
    return true;
}

// Two strings give three lines: m_uiSize, m_ppcValue[0] and m_ppcValue[1].
void AddStringLines(NiDebugStringArray& lines, const StringArray& strings) {
    lines.push_back(NiMakeDebugUInt("m_uiSize", static_cast<unsigned int>(strings.size())));
    for (std::size_t i = 0; i < strings.size(); ++i) {
        lines.push_back(
            NiMakeDebugString(NiFormatString("m_ppcValue[%zu]", i).c_str(), strings[i].Get()));
    }
}

} // namespace

// --- NiStringExtraData ----------------------------------------------------------------

NiObject* NiStringExtraData::CreateObject() {
    return new NiStringExtraData;
}

// The inherited CopyFieldsInto knows nothing of m_kString, so the text travels through the
// constructor; a null value gives a clone without a string.
NiObject* NiStringExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiStringExtraData(GetValue());
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiStringExtraData::LoadBinary(NiStream& stream) {
    return NiExtraData::LoadBinary(stream) && stream.ReadCString(m_kString);
}

bool NiStringExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && stream.WriteCString(m_kString);
}

// The static_cast checks nothing itself, so the null test and the base comparison have to come
// before it.
bool NiStringExtraData::EqualsObject(const NiObject* other) const {
    return other && NiObject::EqualsObject(other) &&
           m_kString == static_cast<const NiStringExtraData*>(other)->m_kString;
}

void NiStringExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiStringExtraData"));
    strings.push_back(NiMakeDebugString("m_pString", GetValue()));
}

// --- NiStringsExtraData ---------------------------------------------------------------

NiObject* NiStringsExtraData::CreateObject() {
    return new NiStringsExtraData;
}

void NiStringsExtraData::SetArray(std::uint32_t size, const char* const* values) {
    AssignStrings(m_kValues, size, values);
}

bool NiStringsExtraData::SetValue(std::uint32_t index, const char* value) {
    return SetString(m_kValues, index, value);
}

const char* NiStringsExtraData::GetValue(std::uint32_t index) const {
    return GetString(m_kValues, index);
}

NiObject* NiStringsExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiStringsExtraData;
    clone->m_kValues = m_kValues;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiStringsExtraData::LoadBinary(NiStream& stream) {
    return NiExtraData::LoadBinary(stream) && LoadStrings(stream, m_kValues);
}

bool NiStringsExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && SaveStrings(stream, m_kValues);
}

// Arrays match when they have the same count and equal strings in the same order.
bool NiStringsExtraData::EqualsObject(const NiObject* other) const {
    return other && NiObject::EqualsObject(other) &&
           m_kValues == static_cast<const NiStringsExtraData*>(other)->m_kValues;
}

void NiStringsExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiStringsExtraData"));
    AddStringLines(strings, m_kValues);
}

// --- NiSwitchStringExtraData ----------------------------------------------------------

NiObject* NiSwitchStringExtraData::CreateObject() {
    return new NiSwitchStringExtraData;
}

// Leaves m_iIndex alone: after going from five labels to two, an index of 4 selects nothing until
// SetIndex changes it.
void NiSwitchStringExtraData::SetArray(std::uint32_t size, const char* const* values) {
    AssignStrings(m_kValues, size, values);
}

bool NiSwitchStringExtraData::SetValue(std::uint32_t index, const char* value) {
    return SetString(m_kValues, index, value);
}

const char* NiSwitchStringExtraData::GetValue(std::uint32_t index) const {
    return GetString(m_kValues, index);
}

NiObject* NiSwitchStringExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiSwitchStringExtraData;
    clone->m_kValues = m_kValues;
    // With three labels, index 2 is kept while 3 or -7 becomes -1 in the clone. The source keeps
    // its own value, so in that case EqualsObject tells the two apart.
    const bool selects = m_iIndex >= 0 && static_cast<std::uint32_t>(m_iIndex) < GetSize();
    clone->m_iIndex = selects ? m_iIndex : -1;
    CopyFieldsInto(clone, context);
    return clone;
}

// The index is taken as read, without a check against the label count. If only the index fails to
// load, the result is false although the labels are already in place.
bool NiSwitchStringExtraData::LoadBinary(NiStream& stream) {
    return NiExtraData::LoadBinary(stream) && LoadStrings(stream, m_kValues) &&
           stream.GetInputStream()->ReadValue(m_iIndex);
}

bool NiSwitchStringExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && SaveStrings(stream, m_kValues) &&
           stream.GetOutputStream()->WriteValue(m_iIndex);
}

bool NiSwitchStringExtraData::EqualsObject(const NiObject* other) const {
    if (!other || !NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* theirs = static_cast<const NiSwitchStringExtraData*>(other);
    return m_kValues == theirs->m_kValues && m_iIndex == theirs->m_iIndex;
}

void NiSwitchStringExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSwitchStringExtraData"));
    AddStringLines(strings, m_kValues);
    strings.push_back(NiMakeDebugInt("m_iIndex", m_iIndex));
}

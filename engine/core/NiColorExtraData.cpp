/*
 * Loads, saves, clones, compares and prints two kinds of extra data that each hold four floats,
 * one as a colour and one as a plain array. Every override except cloning first runs a base-class
 * step, so in a stream the base data comes before the floats, and a failed base step ends the load
 * or save. Both loaders gather the floats in a local array preset with defaults and assign the
 * member last.
 */
#include "engine/core/NiColorExtraData.h"

#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

NiImplementRTTI(NiColorExtraData, NiExtraData);
NiImplementRTTI(NiVectorExtraData, NiExtraData);

namespace {
// From this version on the fourth component is stored.
constexpr std::uint32_t kFourComponentVersion = NiStream::GetVersion(5, 0, 0, 14);
} // namespace

// --- NiColorExtraData -----------------------------------------------------------------

NiObject* NiColorExtraData::CreateObject() {
    return new NiColorExtraData;
}

NiObject* NiColorExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiColorExtraData(m_kColor);
    // The constructor carries the colour over; the rest of the clone's state is left to
    // CopyFieldsInto.
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiColorExtraData::LoadBinary(NiStream& stream) {
    if (!NiExtraData::LoadBinary(stream)) {
        return false;
    }
    // The fourth entry is what a three-float file ends up with: reading 0.2, 0.4, 0.6 gives the
    // colour (0.2, 0.4, 0.6, 1).
    float values[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const unsigned int count = stream.GetFileVersion() >= kFourComponentVersion ? 4 : 3;
    if (!stream.GetInputStream()->ReadValues(values, count)) {
        return false;
    }
    // Assigned only after the whole read succeeded, so a short file leaves the old colour in
    // place.
    m_kColor = NiColorA(values[0], values[1], values[2], values[3]);
    return true;
}

bool NiColorExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && m_kColor.SaveBinary(*stream.GetOutputStream());
}

bool NiColorExtraData::EqualsObject(const NiObject* other) const {
    return other && NiObject::EqualsObject(other) &&
           m_kColor == static_cast<const NiColorExtraData*>(other)->m_kColor;
}

void NiColorExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiColorExtraData"));
    // The label carries its own " = " and the colour form adds another; debugging
    // tools have always shown the line this way.
    strings.push_back(m_kColor.GetDebugString("Color = "));
}

// --- NiVectorExtraData ----------------------------------------------------------------

NiObject* NiVectorExtraData::CreateObject() {
    return new NiVectorExtraData;
}

NiObject* NiVectorExtraData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiVectorExtraData(m_afVector[0], m_afVector[1], m_afVector[2], m_afVector[3]);
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiVectorExtraData::LoadBinary(NiStream& stream) {
    if (!NiExtraData::LoadBinary(stream)) {
        return false;
    }
    // A vector's missing fourth component becomes 0, where a colour's becomes 1.
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const unsigned int count = stream.GetFileVersion() >= kFourComponentVersion ? 4 : 3;
    if (!stream.GetInputStream()->ReadValues(values, count)) {
        return false;
    }
    SetValue(values[0], values[1], values[2], values[3]);
    return true;
}

bool NiVectorExtraData::SaveBinary(NiStream& stream) {
    return NiExtraData::SaveBinary(stream) && stream.GetOutputStream()->WriteValues(m_afVector, 4);
}

bool NiVectorExtraData::EqualsObject(const NiObject* other) const {
    if (!other || !NiObject::EqualsObject(other)) {
        return false;
    }
    const float* theirs = static_cast<const NiVectorExtraData*>(other)->m_afVector;
    for (int i = 0; i < 4; ++i) {
        // Exact float comparison: 0.0 equals -0.0, and a NaN in either array makes the objects
        // unequal, even an object compared with itself.
        if (m_afVector[i] != theirs[i]) {
            return false;
        }
    }
    return true;
}

void NiVectorExtraData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiVectorExtraData"));
    strings.push_back(NiFormatString("Vector = (%5.3f,%5.3f,%5.3f,%5.3f)", m_afVector[0],
                                     m_afVector[1], m_afVector[2], m_afVector[3]));
}

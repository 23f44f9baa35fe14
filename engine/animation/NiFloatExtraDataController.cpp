/*
 * Writes interpolated values into extra data: a float, one element of a float array, three
 * neighbouring elements, or a colour. The Update methods share one path: the gate decides, the
 * interpolator gives a value for m_fLastScaledTime, and the result is stored if m_spExtraData is
 * of the wanted kind. The pose methods go the other way and read the extra data into an
 * interpolator. The array controllers also keep a starting index, which follows the name in the
 * file and is part of the controller id. All but the three-element controller read a legacy data
 * link after their other fields.
 */
#include "engine/animation/NiFloatExtraDataController.h"

#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"

#include <cstdio>
#include <string>

NiImplementRTTI(NiFloatExtraDataController, NiExtraDataController);
// The float-array controllers share the float controller's code, but in the type tree all
// four extra-data controllers are direct children of NiExtraDataController: a kind test
// for one of them never answers for another.
NiImplementRTTI(NiFloatsExtraDataController, NiExtraDataController);
NiImplementRTTI(NiFloatsExtraDataPoint3Controller, NiExtraDataController);
NiImplementRTTI(NiColorExtraDataController, NiExtraDataController);

// --- float --------------------------------------------------------------------------------

void NiFloatExtraDataController::Update(float time) {
    // The gate has to come first: the interpolator is used, and m_fLastScaledTime read, only after
    // it agrees. When either the gate or the interpolator says no, the extra data keeps its last
    // value.
    float value = 0.0f;
    if (!ShouldAskInterpolator(time) ||
        !m_spInterpolator->UpdateFloat(m_fLastScaledTime, GetTarget(), value)) {
        return;
    }
    // The lookup goes by name alone, so the object found may be of another kind; it is then passed
    // over.
    if (auto* extra = NiDynamicCast<NiFloatExtraData>(m_spExtraData.Get())) {
        extra->SetValue(value);
    }
}

bool NiFloatExtraDataController::GetExtraDataFloat(float& value) const {
    const auto* extra = NiDynamicCast<NiFloatExtraData>(m_spExtraData.Get());
    if (!extra) {
        return false;
    }
    value = extra->GetValue();
    return true;
}

// The pose is whatever the extra data holds at the moment of the call: a stored 0.75 gives an
// interpolator made with 0.75. Without a float to read the result is null, which callers have to
// expect.
NiInterpolatorPtr NiFloatExtraDataController::CreatePoseInterpolator(unsigned short) {
    float value = 0.0f;
    return GetExtraDataFloat(value) ? new NiFloatInterpolator(value) : nullptr;
}

// Refreshes an existing pose in place. An interpolator of another kind fails the cast and is not
// touched, and a pose without readable extra data keeps its old value.
void NiFloatExtraDataController::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                             unsigned short) {
    float value = 0.0f;
    auto* pose = NiDynamicCast<NiFloatInterpolator>(interpolator);
    if (pose && GetExtraDataFloat(value)) {
        pose->SetPoseValue(value);
    }
}

NiBlendInterpolatorPtr
NiFloatExtraDataController::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                    float weightThreshold,
                                                    unsigned char arraySize) const {
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

// Asks what the interpolator can deliver rather than what class it is, so the choice is not
// limited to NiFloatInterpolator. A null interpolator is refused.
bool NiFloatExtraDataController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                           unsigned short) const {
    return interpolator && interpolator->IsFloatValueSupported();
}

NiObject* NiFloatExtraDataController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFloatExtraDataController;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiFloatExtraDataController::LoadBinary(NiStream& stream) {
    // The legacy link lies behind the name, so it can be read only after the base has read its
    // part in full.
    return NiExtraDataController::LoadBinary(stream) && NiLoadLegacyDataLink(stream);
}

void NiFloatExtraDataController::ResolveLinks(NiStream& stream) {
    NiExtraDataController::ResolveLinks(stream);
    // Pairs with NiLoadLegacyDataLink in LoadBinary. It has to follow the base call, since links
    // come back in the order in which their ids were read.
    NiResolveLegacyInterpolator<NiFloatInterpolator, NiFloatData>(stream, this);
}

void NiFloatExtraDataController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraDataController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFloatExtraDataController"));
}

// --- one element of a float array ----------------------------------------------------------

NiFloatsExtraDataController::~NiFloatsExtraDataController() = default;

void NiFloatsExtraDataController::Update(float time) {
    float value = 0.0f;
    if (!ShouldAskInterpolator(time) ||
        !m_spInterpolator->UpdateFloat(m_fLastScaledTime, GetTarget(), value)) {
        return;
    }
    auto* extra = NiDynamicCast<NiFloatsExtraData>(m_spExtraData.Get());
    // With a negative index nothing is written; without this test the cast would turn -1 into
    // 4294967295.
    if (extra && m_iFloatsExtraDataIndex >= 0) {
        extra->SetValue(static_cast<std::uint32_t>(m_iFloatsExtraDataIndex), value);
    }
}

// Stands in for the single-float reader, so the pose methods shared with the float controller work
// on one array element.
bool NiFloatsExtraDataController::GetExtraDataFloat(float& value) const {
    const auto* extra = NiDynamicCast<NiFloatsExtraData>(m_spExtraData.Get());
    if (!extra) {
        return false;
    }
    value = extra->GetValue(static_cast<std::uint32_t>(m_iFloatsExtraDataIndex));
    return true;
}

// The index belongs in the id because several controllers may drive elements of the same array,
// and the name alone would not tell them apart. The name "Weights" with index 2 gives
// "Weights[2]". Without a name there is no id.
const char* NiFloatsExtraDataController::GetControllerID() const {
    const char* name = GetExtraDataName();
    if (!name) {
        return nullptr;
    }
    // The text is built on the first call that finds a name and is kept for later calls.
    if (!m_kControllerID.Get()) {
        m_kControllerID.Set(std::string(name) + "[" + std::to_string(m_iFloatsExtraDataIndex) + "]");
    }
    return m_kControllerID.Get();
}

NiObject* NiFloatsExtraDataController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFloatsExtraDataController;
    CopyFieldsInto(clone, context);
    // The id text is not copied; the clone builds its own from this index when first asked.
    clone->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return clone;
}

bool NiFloatsExtraDataController::LoadBinary(NiStream& stream) {
    std::uint32_t index = 0;
    if (!NiExtraDataController::LoadBinary(stream) ||
        !stream.GetInputStream()->ReadUInt32(index)) {
        return false;
    }
    // The file holds the index as an unsigned number and the cast restores the sign: -1 is saved
    // as 4294967295 and comes back as -1. It must be read before the legacy link, which lies
    // behind it.
    SetFloatsExtraDataIndex(static_cast<std::int32_t>(index));
    return NiLoadLegacyDataLink(stream);
}

// Name first, then index, as LoadBinary expects them. No legacy link is written.
bool NiFloatsExtraDataController::SaveBinary(NiStream& stream) {
    return NiExtraDataController::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt32(static_cast<std::uint32_t>(m_iFloatsExtraDataIndex));
}

bool NiFloatsExtraDataController::EqualsObject(const NiObject* other) const {
    // The base comparison has to run first and refuse other types, because the cast after it
    // checks nothing.
    return NiExtraDataController::EqualsObject(other) &&
           m_iFloatsExtraDataIndex ==
               static_cast<const NiFloatsExtraDataController*>(other)->m_iFloatsExtraDataIndex;
}

void NiFloatsExtraDataController::GetDebugStrings(NiDebugStringArray& strings) const {
    // Goes straight to NiExtraDataController, so the float controller's heading is left out. The
    // heading used instead comes from the object's own type record, which lets the three-element
    // controller reuse this method under its own name.
    NiExtraDataController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader(GetTypeObject()->GetName()));
    strings.push_back(NiMakeDebugInt("m_iFloatsExtraDataIndex", m_iFloatsExtraDataIndex));
}

// --- three elements of a float array -------------------------------------------------------

namespace {

// The three elements from `index` on; false without the extra data.
bool FloatsPoint3Value(NiExtraData* data, std::int32_t index, NiPoint3& value) {
    const auto* extra = NiDynamicCast<NiFloatsExtraData>(data);
    if (!extra) {
        return false;
    }
    // An index of 4 reads elements 4, 5 and 6 as x, y and z, the same layout that Update writes.
    const auto first = static_cast<std::uint32_t>(index);
    value = NiPoint3(extra->GetValue(first), extra->GetValue(first + 1), extra->GetValue(first + 2));
    return true;
}

} // namespace

// One interpolator feeds all three elements, so they change together or, when it gives no value,
// not at all.
void NiFloatsExtraDataPoint3Controller::Update(float time) {
    NiPoint3 value;
    if (!ShouldAskInterpolator(time) ||
        !m_spInterpolator->UpdatePoint3(m_fLastScaledTime, GetTarget(), value)) {
        return;
    }
    auto* extra = NiDynamicCast<NiFloatsExtraData>(m_spExtraData.Get());
    // An index of 3 puts x, y and z into elements 3, 4 and 5. A negative index is stopped here,
    // before the cast could wrap it to a large unsigned number.
    if (extra && m_iFloatsExtraDataIndex >= 0) {
        const auto first = static_cast<std::uint32_t>(m_iFloatsExtraDataIndex);
        extra->SetValue(first, value.x);
        extra->SetValue(first + 1, value.y);
        extra->SetValue(first + 2, value.z);
    }
}

// Needed in place of the inherited float version, which would read a single element and make a
// NiFloatInterpolator.
NiInterpolatorPtr NiFloatsExtraDataPoint3Controller::CreatePoseInterpolator(unsigned short) {
    NiPoint3 value;
    return FloatsPoint3Value(m_spExtraData, m_iFloatsExtraDataIndex, value)
               ? new NiPoint3Interpolator(value)
               : nullptr;
}

void NiFloatsExtraDataPoint3Controller::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                                    unsigned short) {
    NiPoint3 value;
    auto* pose = NiDynamicCast<NiPoint3Interpolator>(interpolator);
    // The interpolator must be a point pose and the extra data a float array; if either does not
    // fit, the pose stays as it was.
    if (pose && FloatsPoint3Value(m_spExtraData, m_iFloatsExtraDataIndex, value)) {
        pose->SetPoseValue(value);
    }
}

NiBlendInterpolatorPtr NiFloatsExtraDataPoint3Controller::CreateBlendInterpolator(
    unsigned short, bool managerControlled, bool, float weightThreshold,
    unsigned char arraySize) const {
    // The blend has to deliver points, because Update asks its interpolator through UpdatePoint3.
    return new NiBlendPoint3Interpolator(managerControlled, weightThreshold, arraySize);
}

bool NiFloatsExtraDataPoint3Controller::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                                  unsigned short) const {
    return interpolator && interpolator->IsPoint3ValueSupported();
}

NiObject* NiFloatsExtraDataPoint3Controller::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFloatsExtraDataPoint3Controller;
    CopyFieldsInto(clone, context);
    clone->m_iFloatsExtraDataIndex = m_iFloatsExtraDataIndex;
    return clone;
}

// Calls NiExtraDataController directly, not the single-element version, because that one goes on
// to read a legacy data link and this controller has none.
bool NiFloatsExtraDataPoint3Controller::LoadBinary(NiStream& stream) {
    std::uint32_t index = 0;
    if (!NiExtraDataController::LoadBinary(stream) ||
        !stream.GetInputStream()->ReadUInt32(index)) {
        return false;
    }
    SetFloatsExtraDataIndex(static_cast<std::int32_t>(index));
    return true;
}

// Bypasses the inherited version, which would look for a legacy float link. LoadBinary reads no
// such link here, so the links taken could no longer match the ids read.
void NiFloatsExtraDataPoint3Controller::ResolveLinks(NiStream& stream) {
    NiExtraDataController::ResolveLinks(stream);
}

void NiFloatsExtraDataPoint3Controller::GetDebugStrings(NiDebugStringArray& strings) const {
    NiFloatsExtraDataController::GetDebugStrings(strings);
}

// --- colour --------------------------------------------------------------------------------

void NiColorExtraDataController::Update(float time) {
    // A colour the interpolator fails to deliver is not stored, so the initial contents of value
    // do not reach the extra data.
    NiColorA value;
    if (!ShouldAskInterpolator(time) ||
        !m_spInterpolator->UpdateColor(m_fLastScaledTime, GetTarget(), value)) {
        return;
    }
    if (auto* extra = NiDynamicCast<NiColorExtraData>(m_spExtraData.Get())) {
        extra->SetValue(value);
    }
}

NiInterpolatorPtr NiColorExtraDataController::CreatePoseInterpolator(unsigned short) {
    // The cast covers both missing extra data and extra data of another kind; in either case the
    // result is null.
    const auto* extra = NiDynamicCast<NiColorExtraData>(m_spExtraData.Get());
    return extra ? new NiColorInterpolator(extra->GetValue()) : nullptr;
}

void NiColorExtraDataController::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                             unsigned short) {
    const auto* extra = NiDynamicCast<NiColorExtraData>(m_spExtraData.Get());
    auto* pose = NiDynamicCast<NiColorInterpolator>(interpolator);
    // Both casts must succeed. With no colour to read, the existing pose is kept rather than
    // reset.
    if (pose && extra) {
        pose->SetPoseValue(extra->GetValue());
    }
}

NiBlendInterpolatorPtr
NiColorExtraDataController::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                    float weightThreshold,
                                                    unsigned char arraySize) const {
    return new NiBlendColorInterpolator(managerControlled, weightThreshold, arraySize);
}

bool NiColorExtraDataController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                           unsigned short) const {
    // Update relies on UpdateColor, so support for colour values is the one thing asked of the
    // interpolator.
    return interpolator && interpolator->IsColorValueSupported();
}

NiObject* NiColorExtraDataController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiColorExtraDataController;
    CopyFieldsInto(clone, context);
    return clone;
}

bool NiColorExtraDataController::LoadBinary(NiStream& stream) {
    // Same layout as the float controller: everything the base reads, then the legacy link.
    return NiExtraDataController::LoadBinary(stream) && NiLoadLegacyDataLink(stream);
}

void NiColorExtraDataController::ResolveLinks(NiStream& stream) {
    NiExtraDataController::ResolveLinks(stream);
    // The template arguments name the two sides of the conversion: a legacy link to NiColorData
    // and the NiColorInterpolator that stands in for it. The base must have taken its links by
    // then.
    NiResolveLegacyInterpolator<NiColorInterpolator, NiColorData>(stream, this);
}

void NiColorExtraDataController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiExtraDataController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiColorExtraDataController"));
}

/*
 * Gives interpolators their default behaviour: typed updates that refuse, a search through held
 * interpolators, and a clone prepared for use in a sequence. The key-based part finds keys through
 * the virtual channel accessors of its subclasses, so key lookup and time range work without
 * knowing the key type.
 */
#include "engine/animation/NiInterpolator.h"

#include "engine/core/NiStream.h"

#include <algorithm>
#include <unordered_set>

NiImplementRTTI(NiInterpolator, NiObject);
NiImplementRTTI(NiKeyBasedInterpolator, NiInterpolator);

bool NiInterpolator::Reaches(const NiInterpolator* other) const {
    // Held interpolators may be shared: each is visited once.
    std::vector<NiInterpolator*> pending;
    // Starting with this interpolator in the set keeps a loop back to it from being walked again.
    std::unordered_set<const NiInterpolator*> seen{this};
    const NiInterpolator* walk = this;
    for (;;) {
        if (walk == other) {
            return true;
        }
        walk->AppendHeldInterpolators(pending);
        // Takes the last appended entry first and skips nulls and interpolators already seen. The
        // null test must come before the insert, because a null walk would be dereferenced on the
        // next round.
        do {
            if (pending.empty()) {
                return false;
            }
            walk = pending.back();
            pending.pop_back();
        } while (!walk || !seen.insert(walk).second);
    }
}

bool NiInterpolator::UpdateTransform(float, NiObjectNET*, NiQuatTransform&) {
    return false;
}

bool NiInterpolator::UpdateColor(float, NiObjectNET*, NiColorA&) {
    return false;
}

bool NiInterpolator::UpdatePoint3(float, NiObjectNET*, NiPoint3&) {
    return false;
}

bool NiInterpolator::UpdateQuaternion(float, NiObjectNET*, NiQuaternion&) {
    return false;
}

bool NiInterpolator::UpdateFloat(float, NiObjectNET*, float&) {
    return false;
}

bool NiInterpolator::UpdateBool(float, NiObjectNET*, bool&) {
    return false;
}

void NiInterpolator::GetActiveTimeRange(float& start, float& end) const {
    start = 0.0f;
    end = 0.0f;
}

NiPointer<NiInterpolator> NiInterpolator::GetSequenceInterpolator(float, float) {
    // The base copies everything and ignores the range; references are prepared on the copy, not
    // on this object.
    NiPointer<NiInterpolator> copy = static_cast<NiInterpolator*>(Clone());
    if (copy) {
        copy->PrepareObjectReferences();
    }
    return copy;
}

bool NiInterpolator::LoadBinary(NiStream& stream) {
    return NiObject::LoadBinary(stream);
}

bool NiInterpolator::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream);
}

bool NiInterpolator::EqualsObject(const NiObject* other) const {
    return NiObject::EqualsObject(other);
}

void NiInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiInterpolator"));
}

NiAnimKey* NiKeyBasedInterpolator::GetKeyAt(unsigned int index, unsigned short channel) const {
    NiAnimKey* keys = GetKeyArray(channel);
    // The stride steps over keys of the channel's real type, which may be larger than NiAnimKey.
    if (!keys || index >= GetKeyCount(channel)) {
        return nullptr;
    }
    return NiAnimKey::GetKeyAt(keys, index, GetKeyStride(channel));
}

void NiKeyBasedInterpolator::GetActiveTimeRange(float& start, float& end) const {
    // Inverted limits let the first channel with keys set both ends. Channels covering 0.5 to 2
    // and 1 to 3 give 0.5 to 3. Only the first and last keys are read, so keys must be in time
    // order.
    start = FLT_MAX;
    end = -FLT_MAX;
    for (unsigned short channel = 0; channel < GetChannelCount(); ++channel) {
        const unsigned int count = GetKeyCount(channel);
        if (!GetKeyArray(channel) || count == 0) {
            continue;
        }
        start = std::min(start, GetKeyAt(0, channel)->m_fTime);
        end = std::max(end, GetKeyAt(count - 1, channel)->m_fTime);
    }
    // Still inverted means that no channel had keys.
    if (start == FLT_MAX && end == -FLT_MAX) {
        start = end = 0.0f;
    }
}

void NiKeyBasedInterpolator::GetDebugStrings(NiDebugStringArray& strings) const {
    NiInterpolator::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiKeyBasedInterpolator"));
}

#pragma once
// The steps shared by the interpolators that evaluate one key channel into a value of
// their kind (float, colour, point, quaternion): the update with its same-time shortcut,
// and the collapse of constant keys into a pose value. Each interpolator keeps its value
// (the pose, and the last computed value), its key data and its cached key index; these
// helpers are handed references to them.

#include "engine/animation/NiKeyChannel.h"
#include "engine/animation/NiKeyOps.h"
#include "engine/animation/NiRotKey.h"
#include "engine/core/NiPointer.h"

#include <algorithm>
#include <cfloat>

namespace NiInterpolatorOps {

// The value of a channel's keys at `time`, through the key search with the cached index.
template <class Key>
typename Key::ValueType Evaluate(float time, const NiKeyChannel& channel, unsigned int& lastIndex) {
    return Key::InterpolateAt(time, channel.GetKeys(), channel.GetType(), channel.GetNumKeys(),
                              lastIndex, channel.GetKeySize());
}

// One update: at the time of the last update the stored value answers without looking at
// the keys; otherwise keys, when there are any, give the new value (without them the
// pose stands). An invalid value answers false and leaves `out` and the last time alone.
template <class Key, class Data, class IsValid>
bool Update(float time, float& lastTime, typename Key::ValueType& value, const Data* data,
            unsigned int& lastIndex, IsValid isValid, typename Key::ValueType& out) {
    if (time == lastTime) {
        out = value;
        return isValid(value);
    }
    if (data && !data->GetChannel().IsEmpty()) {
        value = Evaluate<Key>(time, data->GetChannel(), lastIndex);
    }
    if (!isValid(value)) {
        return false;
    }
    out = value;
    lastTime = time;
    return true;
}

// Collapse of one channel: data without keys is dropped and the value made invalid;
// constant keys (see NiKeyOps::ConstantValue) become the pose value and the data is
// dropped; other keys stay.
template <class Key, class Data>
void Collapse(NiPointer<Data>& data, typename Key::ValueType& value,
              const typename Key::ValueType& invalid) {
    if (!data) {
        return;
    }
    const NiKeyChannel& channel = data->GetChannel();
    if (channel.IsEmpty()) {
        data = nullptr;
        value = invalid;
        return;
    }
    typename Key::ValueType constant = value;
    if (NiKeyOps::ConstantValue<Key>(channel.GetKeys(), channel.GetNumKeys(), channel.GetType(),
                                     channel.GetKeySize(), constant)) {
        value = constant;
        data = nullptr;
    }
}

// Widens [start, end] to the first and last key times of a channel; an Euler rotation
// curve widens it over each of its axes that has keys.
inline void ExtendTimeRange(const NiKeyChannel& channel, float& start, float& end) {
    const NiAnimKey* keys = channel.GetKeys();
    const unsigned int count = channel.GetNumKeys();
    if (!keys || count == 0) {
        return;
    }
    if (channel.GetContent() == KC_ROT && channel.GetType() == EULERKEY) {
        const auto* euler = static_cast<const NiRotKeyEuler*>(keys);
        for (unsigned int axis = 0; axis < 3; ++axis) {
            const unsigned int axisCount = euler->GetNumKeys(axis);
            const NiAnimKey* axisKeys = euler->GetKeys(axis);
            if (axisKeys && axisCount != 0) {
                const unsigned char size = euler->GetKeySize(axis);
                start = std::min(start, axisKeys->m_fTime);
                end = std::max(end, NiAnimKey::GetKeyAt(axisKeys, axisCount - 1, size)->m_fTime);
            }
        }
        return;
    }
    start = std::min(start, keys->m_fTime);
    end = std::max(end, NiAnimKey::GetKeyAt(keys, count - 1, channel.GetKeySize())->m_fTime);
}

// A range that nothing widened from (FLT_MAX, -FLT_MAX) is reported as (0, 0).
inline void FinishTimeRange(float& start, float& end) {
    if (start == FLT_MAX && end == -FLT_MAX) {
        start = 0.0f;
        end = 0.0f;
    }
}

} // namespace NiInterpolatorOps

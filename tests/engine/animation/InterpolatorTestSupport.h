#pragma once
// Support for the interpolator tests: key arrays made from records, object bodies of any
// file version, and loading several hand-made objects that link to each other.

#include "engine/animation/NiKeyChannel.h"
#include "tests/engine/animation/AnimationTestSupport.h"

#include <initializer_list>
#include <vector>

// A new[] array of the records (the key data object that takes it frees it).
template <class K> NiAnimKey* KeyArrayOf(std::initializer_list<K> keys) {
    K* array = new K[keys.size()];
    unsigned int i = 0;
    for (const K& key : keys) {
        array[i++] = key;
    }
    return array;
}

// The start of an object body in a file of `version`: the object-group index where the
// version has one.
inline NifBytes ObjectBody(std::uint32_t version) {
    NifBytes body;
    if (version >= NiStream::GetVersion(5, 0, 0, 6) &&
        version <= NiStream::GetVersion(10, 1, 0, 113)) {
        body.U32(0);
    }
    return body;
}

// Loads the objects from bodies of `version`; the first object, or null when the load
// fails.
inline NiObjectPtr LoadObjects(std::uint32_t version, const std::vector<HandObject>& objects) {
    VersionedStream stream(version);
    if (!stream.LoadBody(BuildFileBody(version, objects, {0})) || stream.GetObjectCount() != 1) {
        return nullptr;
    }
    return stream.GetObjectAt(0);
}

inline std::vector<float> KeyTimes(const NiKeyChannel& channel) {
    std::vector<float> times;
    for (unsigned int i = 0; i < channel.GetNumKeys(); ++i) {
        times.push_back(NiAnimKey::GetKeyAt(channel.GetKeys(), i, channel.GetKeySize())->m_fTime);
    }
    return times;
}

#pragma once
// Animation keys: records sorted by time in packed arrays, one array per animated value.
// Records carry no virtual functions; every generic operation on an array (load, save,
// copy, compare, insert, evaluate) goes through the key-type table (NiKeyTypeTable.h),
// found by what the keys animate (NiKeyContent) and how they interpolate (NiKeyType).
// The stride of an array is the key size the table gives for its kind; generic code
// never assumes a record size.

#include <cstddef>
#include <cstdint>

// What a key array animates. Value 4 has no kinds.
enum NiKeyContent : unsigned int {
    KC_FLOAT = 0,
    KC_POS = 1,
    KC_ROT = 2,
    KC_COLOR = 3,
    KC_BOOL = 5,
    KC_NUMCONTENTS = 6,
};

// How a key array interpolates; the value the key data objects stream.
enum NiKeyType : unsigned int {
    NOINTERPKEY = 0,
    LINKEY = 1,
    BEZKEY = 2,
    TCBKEY = 3,
    EULERKEY = 4,
    STEPKEY = 5,
    NUMKEYTYPES = 6,
};

class NiAnimKey {
public:
    float GetTime() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }

    // The record `index` of an array with the given stride.
    static NiAnimKey* GetKeyAt(NiAnimKey* keys, unsigned int index, unsigned char size) {
        return reinterpret_cast<NiAnimKey*>(reinterpret_cast<unsigned char*>(keys) +
                                            static_cast<std::size_t>(index) * size);
    }
    static const NiAnimKey* GetKeyAt(const NiAnimKey* keys, unsigned int index,
                                     unsigned char size) {
        return reinterpret_cast<const NiAnimKey*>(reinterpret_cast<const unsigned char*>(keys) +
                                                  static_cast<std::size_t>(index) * size);
    }

    // (1 - u) a + u b.
    static float Lerp(float u, float a, float b) { return (1.0f - u) * a + u * b; }
    // The cubic through y0 (u = 0) and y1 (u = 1) with the tangents out0 and in1,
    // tangents measured per segment.
    static float Hermite(float u, float y0, float out0, float y1, float in1) {
        const float d = y1 - y0;
        return y0 +
               u * (out0 + u * ((3.0f * d - (in1 + 2.0f * out0)) + u * (out0 + in1 - 2.0f * d)));
    }

    // The index of the first key later than `time` (count when none is). False, with
    // the position unchanged, when a key has exactly that time.
    static bool FindInsertPosition(float time, const NiAnimKey* keys, unsigned int count,
                                   unsigned int& position, unsigned char size);

    // Finds the keys around `time` for evaluation. `lastIndex` is the caller's cache of
    // the key found last; it is used as the start of the search when it lies at or
    // before `time` and is updated. True with key0 = lastIndex, key1 and the normalised
    // segment time u; false when the value is key `lastIndex` alone (a single key, or
    // `time` past the last key). `count` must be at least 1.
    static bool FindSegment(float time, const NiAnimKey* keys, unsigned int count,
                            unsigned int& lastIndex, unsigned char size, unsigned int& key1,
                            float& u);

    // The keys with start <= time <= end, as a new array of the same kind with their
    // times made relative to start; null and count 0 when no key lies in the range.
    static void CopyKeyRange(NiKeyContent content, NiKeyType type, const NiAnimKey* keys,
                             unsigned int count, float start, float end, NiAnimKey*& outKeys,
                             unsigned int& outCount);

    // Makes keys exist at start and end (the curve keeps its shape). An array that is a
    // single key at start is left alone. The array may be replaced and the count grow.
    static void InsertBoundaryKeys(NiKeyContent content, NiKeyType type, NiAnimKey*& keys,
                                   unsigned int& count, float start, float end);

    float m_fTime = 0.0f;
};

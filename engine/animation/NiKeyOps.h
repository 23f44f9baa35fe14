#pragma once
// The array operations shared by the key kinds, written once over the record type K.
// A record type provides:
//   TYPE                  its NiKeyType; its content base provides CONTENT, ValueType,
//                         GetValue/SetValue and ValueAt (the clamped evaluation);
//   Equals(other)         every field, derived ones included, compared exactly;
//   STREAMED_FLOATS, FromStream(const float*), ToStream(float*)
//                         its streamed layout when that is all 4-byte floats;
//   optional Inserted(keys, count, position)
//                         what the kind does after a key was inserted at `position`
//                         (tangent split, refill of derived values).

#include "engine/animation/NiAnimKey.h"
#include "engine/animation/NiKeyTypeTable.h"
#include "engine/core/NiStream.h"

#include <cstdint>
#include <vector>

namespace NiKeyOps {

template <class K> NiAnimKey* Create(unsigned int count) {
    return count ? new K[count] : nullptr;
}

template <class K> void Delete(NiAnimKey* keys) {
    delete[] static_cast<K*>(keys);
}

template <class K> void Copy(NiAnimKey* destination, const NiAnimKey* source) {
    *static_cast<K*>(destination) = *static_cast<const K*>(source);
}

template <class K> bool Equal(const NiAnimKey& a, const NiAnimKey& b) {
    return static_cast<const K&>(a).Equals(static_cast<const K&>(b));
}

// The records are read into a buffer that grows with the data actually present, so a
// damaged count fails at the end of the data instead of reserving memory for it.
template <class K> bool LoadFloats(NiStream& stream, unsigned int count, NiAnimKey*& keys) {
    keys = nullptr;
    constexpr unsigned int n = K::STREAMED_FLOATS;
    if (count == 0) {
        return true;
    }
    if (count > UINT32_MAX / n) {
        return false;
    }
    std::vector<float> values;
    if (!stream.GetInputStream()->ReadArray(values, count * n)) {
        return false;
    }
    K* array = new K[count];
    for (unsigned int i = 0; i < count; ++i) {
        array[i].FromStream(&values[static_cast<std::size_t>(i) * n]);
    }
    keys = array;
    return true;
}

template <class K> bool SaveFloats(NiStream& stream, const NiAnimKey* keys, unsigned int count) {
    const K* array = static_cast<const K*>(keys);
    float values[K::STREAMED_FLOATS];
    for (unsigned int i = 0; i < count; ++i) {
        array[i].ToStream(values);
        if (!stream.GetOutputStream()->WriteValues(values, K::STREAMED_FLOATS)) {
            return false;
        }
    }
    return true;
}

// A new array of count + 1 records with the new key at its time position; its value is
// the curve's value there, so the curve keeps its shape. Derived fields start at their
// defaults; the kind's Inserted step then adjusts tangents or refills.
template <class K> bool Insert(float time, NiAnimKey*& keys, unsigned int& count) {
    if (!keys) {
        count = 0;
    }
    unsigned int position = 0;
    if (!NiAnimKey::FindInsertPosition(time, keys, count, position, sizeof(K))) {
        return false;
    }
    K* old = static_cast<K*>(keys);
    K* fresh = new K[count + 1];
    for (unsigned int i = 0; i < position; ++i) {
        fresh[i] = old[i];
    }
    for (unsigned int i = position; i < count; ++i) {
        fresh[i + 1] = old[i];
    }
    fresh[position].m_fTime = time;
    fresh[position].SetValue(K::ValueAt(time, keys, K::TYPE, count, sizeof(K)));
    const unsigned int newCount = count + 1;
    if constexpr (requires { K::Inserted(fresh, newCount, position); }) {
        K::Inserted(fresh, newCount, position);
    }
    delete[] old;
    keys = fresh;
    count = newCount;
    return true;
}

} // namespace NiKeyOps

namespace NiKeyOps {

// The cached evaluation shared by the contents: `none` for no keys, a single key's or
// the last key's value alone, else the kind's interpolation of the segment found.
template <class Base>
typename Base::ValueType InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type,
                                       unsigned int count, unsigned int& lastIndex,
                                       unsigned char size, const typename Base::ValueType& none) {
    if (!keys || count == 0) {
        return none;
    }
    unsigned int key1 = 0;
    float u = 0.0f;
    if (!NiAnimKey::FindSegment(time, keys, count, lastIndex, size, key1, u)) {
        return static_cast<const Base*>(NiAnimKey::GetKeyAt(keys, lastIndex, size))->GetValue();
    }
    typename Base::ValueType value = none;
    const NiKeyKind& kind = NiKeyTypeTable::Get(Base::CONTENT, type);
    if (kind.m_pfnInterpolate) {
        kind.m_pfnInterpolate(u, NiAnimKey::GetKeyAt(keys, lastIndex, size),
                              NiAnimKey::GetKeyAt(keys, key1, size), &value);
    }
    return value;
}

// The evaluation clamped to the key range, without a cache.
template <class Base>
typename Base::ValueType ValueAt(float time, const NiAnimKey* keys, NiKeyType type,
                                 unsigned int count, unsigned char size,
                                 const typename Base::ValueType& none) {
    if (!keys || count == 0) {
        return none;
    }
    if (time < keys->m_fTime) {
        return static_cast<const Base*>(keys)->GetValue();
    }
    const auto* last = static_cast<const Base*>(NiAnimKey::GetKeyAt(keys, count - 1, size));
    if (time > last->m_fTime) {
        return last->GetValue();
    }
    unsigned int lastIndex = 0;
    return InterpolateAt<Base>(time, keys, type, count, lastIndex, size, none);
}

} // namespace NiKeyOps

// The kinds of each content, indexed by NiKeyType (defined with the content's keys).
extern const NiKeyKind g_akFloatKeyKinds[NUMKEYTYPES];
extern const NiKeyKind g_akPosKeyKinds[NUMKEYTYPES];
extern const NiKeyKind g_akRotKeyKinds[NUMKEYTYPES];
extern const NiKeyKind g_akColorKeyKinds[NUMKEYTYPES];
extern const NiKeyKind g_akBoolKeyKinds[NUMKEYTYPES];

namespace NiKeyOps {

// The entries of kinds that keep no array (the no-interpolation kinds).
inline void FillNothing(NiAnimKey*, unsigned int, unsigned char) {}
inline NiAnimKey* CreateNothing(unsigned int) {
    return nullptr;
}
inline void CopyNothing(NiAnimKey*, const NiAnimKey*) {}
inline bool SaveNothing(NiStream&, const NiAnimKey*, unsigned int) {
    return true;
}
inline bool LoadNothing(NiStream&, unsigned int, NiAnimKey*& keys) {
    keys = nullptr;
    return true;
}

// The array entries of a record type: create, delete, copy, equal, load and save.
template <class K> constexpr NiKeyKind ArrayKind() {
    NiKeyKind kind;
    kind.m_ucSize = sizeof(K);
    kind.m_pfnFill = &FillNothing;
    kind.m_pfnInsert = &Insert<K>;
    kind.m_pfnDelete = &Delete<K>;
    kind.m_pfnCreate = &Create<K>;
    kind.m_pfnCopy = &Copy<K>;
    kind.m_pfnEqual = &Equal<K>;
    if constexpr (requires { K::STREAMED_FLOATS; }) {
        kind.m_pfnSave = &SaveFloats<K>;
        kind.m_pfnLoad = &LoadFloats<K>;
    }
    return kind;
}

// The entries of a no-interpolation kind: no array is ever made or streamed.
template <class K> constexpr NiKeyKind NoInterpKind() {
    NiKeyKind kind;
    kind.m_ucSize = sizeof(K);
    kind.m_pfnFill = &FillNothing;
    // No array of these kinds is made from a file, but code may hand one (made with
    // new[] of the record type) to a key data object, which then frees it.
    kind.m_pfnDelete = &Delete<K>;
    kind.m_pfnCreate = &CreateNothing;
    kind.m_pfnCopy = &CopyNothing;
    kind.m_pfnSave = &SaveNothing;
    kind.m_pfnEqual = &Equal<K>;
    kind.m_pfnLoad = &LoadNothing;
    return kind;
}

} // namespace NiKeyOps

namespace NiKeyOps {

// True, with the value, when the keys of a channel hold one constant value: a single key
// (of any kind but Euler, whose own quaternion is unused), or linear or step keys whose
// values all equal the first key's exactly. Bezier and TCB curves never count as
// constant: their tangents may bend them between equal values.
template <class Base>
bool ConstantValue(const NiAnimKey* keys, unsigned int count, NiKeyType type, unsigned char size,
                   typename Base::ValueType& value) {
    if (!keys || count == 0 || type == EULERKEY) {
        return false;
    }
    const auto& first = static_cast<const Base*>(keys)->GetValue();
    if (count > 1) {
        if (type != LINKEY && type != STEPKEY) {
            return false;
        }
        for (unsigned int i = 1; i < count; ++i) {
            if (!(static_cast<const Base*>(NiAnimKey::GetKeyAt(keys, i, size))->GetValue() ==
                  first)) {
                return false;
            }
        }
    }
    value = first;
    return true;
}

} // namespace NiKeyOps

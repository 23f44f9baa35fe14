#pragma once
// Reading and writing the packed arrays of model data (points, colours, indices) and the
// presence fields in front of them. Array sizes come from the file, so the storage grows
// only with the data actually read: a damaged count cannot reserve memory the file does
// not hold.

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStream.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// `count` elements of T, each made of sizeof(T) / sizeof(C) components of type C, into a
// new T[count] that the caller owns. A count of 0 gives null and true; a short read gives
// null and false.
template <class T, class C> bool NiReadArray(NiBinaryStream& in, std::uint64_t count, T*& out) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(C) == 0);
    out = nullptr;
    if (count == 0) {
        return true;
    }
    const std::uint64_t components = count * (sizeof(T) / sizeof(C));
    if (components > 0xFFFFFFFFu) {
        return false;
    }
    if (components * sizeof(C) <= in.GetReadWindowSize()) {
        // The bytes are known to be there: straight into the array, one copy.
        out = new T[count];
        in.ReadValues(reinterpret_cast<C*>(out), static_cast<std::uint32_t>(components));
        return true;
    }
    std::vector<C> values;
    if (!in.ReadArray(values, static_cast<std::uint32_t>(components))) {
        return false;
    }
    out = new T[count];
    std::memcpy(static_cast<void*>(out), values.data(), components * sizeof(C));
    return true;
}

template <class T, class C>
bool NiWriteArray(NiBinaryStream& out, const T* values, std::uint64_t count) {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(C) == 0);
    if (count == 0) {
        return true;
    }
    const std::uint64_t components = count * (sizeof(T) / sizeof(C));
    return values && components <= 0xFFFFFFFFu &&
           out.WriteValues(reinterpret_cast<const C*>(values),
                           static_cast<unsigned int>(components));
}

// A presence field: one byte in files later than `byteAfter`, a uint32 before (non-zero
// is present in both).
inline bool NiReadPresence(NiStream& stream, bool& present,
                           std::uint32_t byteAfter = NiStream::GetVersion(4, 0, 255, 255)) {
    if (stream.GetFileVersion() > byteAfter) {
        return stream.ReadBool(present);
    }
    std::uint32_t value = 0;
    const bool ok = stream.GetInputStream()->ReadUInt32(value);
    present = value != 0;
    return ok;
}

// Arrays of model data are plain new[] blocks owned by their object.
template <class T> void NiDeleteArray(T*& array) {
    delete[] array;
    array = nullptr;
}

template <class T> T* NiCopyArray(const T* source, std::uint64_t count) {
    if (!source || count == 0) {
        return nullptr;
    }
    T* copy = new T[count];
    for (std::uint64_t i = 0; i < count; ++i) {
        copy[i] = source[i];
    }
    return copy;
}

template <class T> bool NiArraysEqual(const T* a, const T* b, std::uint64_t count) {
    if ((a == nullptr) != (b == nullptr)) {
        return false;
    }
    for (std::uint64_t i = 0; a && i < count; ++i) {
        if (!(a[i] == b[i])) {
            return false;
        }
    }
    return true;
}

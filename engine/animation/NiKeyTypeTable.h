#pragma once
// The key-type table: for every (content, type) slot the key size and the operations on
// a key array of that kind. Slot = content * 6 + type; 21 of the 36 slots hold a kind,
// the others are empty (size 0, every operation null). The table is constant data,
// complete before any code runs.

#include "engine/animation/NiAnimKey.h"

class NiStream;

struct NiKeyKind {
    // Recomputes the derived fields of every key (tangents, coefficients, controls).
    using FillFunction = void (*)(NiAnimKey* keys, unsigned int count, unsigned char size);
    // Adds a key at `time` with the curve's value there; false when a key has that time.
    using InsertFunction = bool (*)(float time, NiAnimKey*& keys, unsigned int& count);
    using DeleteFunction = void (*)(NiAnimKey* keys);
    // `count` default records (null for 0).
    using CreateFunction = NiAnimKey* (*)(unsigned int count);
    using CopyFunction = void (*)(NiAnimKey* destination, const NiAnimKey* source);
    using SaveFunction = bool (*)(NiStream& stream, const NiAnimKey* keys, unsigned int count);
    using EqualFunction = bool (*)(const NiAnimKey& a, const NiAnimKey& b);
    // Evaluates the segment from key0 to key1 at u into `out` (the content's value type).
    using CurveFunction = void (*)(float u, const NiAnimKey* key0, const NiAnimKey* key1,
                                   void* out);
    using CurvatureFunction = float (*)(const NiAnimKey* keys, unsigned int count);
    // Reads `count` records. False when the data ends early or is malformed; nothing
    // is allocated beyond what the data holds. `keys` may come back null for kinds that
    // stream no records.
    using LoadFunction = bool (*)(NiStream& stream, unsigned int count, NiAnimKey*& keys);

    unsigned char m_ucSize = 0;
    FillFunction m_pfnFill = nullptr;
    InsertFunction m_pfnInsert = nullptr;
    DeleteFunction m_pfnDelete = nullptr;
    CreateFunction m_pfnCreate = nullptr;
    CopyFunction m_pfnCopy = nullptr;
    SaveFunction m_pfnSave = nullptr;
    EqualFunction m_pfnEqual = nullptr;
    CurveFunction m_pfnSecondDerivative = nullptr;
    CurveFunction m_pfnFirstDerivative = nullptr;
    CurveFunction m_pfnInterpolate = nullptr;
    CurvatureFunction m_pfnCurvature = nullptr;
    LoadFunction m_pfnLoad = nullptr;

    bool IsRegistered() const { return m_ucSize != 0; }
};

class NiKeyTypeTable {
public:
    static constexpr unsigned int NUM_SLOTS =
        static_cast<unsigned int>(KC_NUMCONTENTS) * static_cast<unsigned int>(NUMKEYTYPES);

    // The kind of a slot; the empty kind for a slot without one or out of range.
    static const NiKeyKind& Get(NiKeyContent content, NiKeyType type);
    static unsigned char GetKeySize(NiKeyContent content, NiKeyType type) {
        return Get(content, type).m_ucSize;
    }
    static bool IsRegistered(NiKeyContent content, NiKeyType type) {
        return Get(content, type).IsRegistered();
    }
};

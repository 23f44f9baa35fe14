#pragma once
// One key array of a key data object: count, packed keys, key type and key size (the
// stride the key-type table gives for the channel's content and type). The channel owns
// its keys and does every operation on them through the table slot of its kind.

#include "engine/animation/NiKeyTypeTable.h"

class NiStream;

class NiKeyChannel {
public:
    explicit NiKeyChannel(NiKeyContent content) : m_eContent(content) {}
    NiKeyChannel(const NiKeyChannel&) = delete;
    NiKeyChannel& operator=(const NiKeyChannel&) = delete;
    ~NiKeyChannel() { Release(); }

    NiKeyContent GetContent() const { return m_eContent; }
    unsigned int GetNumKeys() const { return m_uiNumKeys; }
    NiAnimKey* GetKeys() const { return m_pkKeys; }
    NiKeyType GetType() const { return m_eType; }
    unsigned char GetKeySize() const { return m_ucKeySize; }
    bool IsEmpty() const { return m_uiNumKeys == 0; }

    // Frees the current keys, then takes the new ones when they are non-null, the count
    // is non-zero, the type is a kind of this content and, with `typeRequired`, non-zero;
    // otherwise the channel stays empty and the array passed in is not taken.
    void Replace(NiAnimKey* keys, unsigned int count, NiKeyType type, bool typeRequired = false);
    // As Replace, but the current keys are not freed: their new owner took them.
    void Set(NiAnimKey* keys, unsigned int count, NiKeyType type, bool typeRequired = false);
    // Frees the keys; the channel becomes empty (count 0, no keys, type 0, size 0).
    void Release();

    void InsertBoundaryKeys(float start, float end);
    // The keys within [start, end] as a new array of this kind (null when none).
    void CopyRange(float start, float end, NiAnimKey*& keys, unsigned int& count) const;

    // Reads the count and, when it is non-zero, the type and the records, fills their
    // derived values (with `fill`) and takes them; a count of 0 leaves the channel as it
    // is. False for data that ends early, a type that is no kind of this content, or
    // malformed records.
    bool LoadBinary(NiStream& stream, bool fill = true);
    // The records alone, for layouts that stream the count and type otherwise: `count`
    // records of `type` as LoadBinary reads them after the type.
    bool LoadRecords(NiStream& stream, unsigned int count, NiKeyType type, bool fill = true);
    // The count and, when non-zero, the type and the records.
    bool SaveBinary(NiStream& stream) const;
    // Same count, type and key size.
    bool SameLayout(const NiKeyChannel& other) const;
    // Every key equal (call after SameLayout).
    bool KeysEqual(const NiKeyChannel& other) const;

private:
    bool Accepts(NiAnimKey* keys, unsigned int count, NiKeyType type, bool typeRequired) const;

    NiKeyContent m_eContent;
    unsigned int m_uiNumKeys = 0;
    NiAnimKey* m_pkKeys = nullptr;
    NiKeyType m_eType = NOINTERPKEY;
    unsigned char m_ucKeySize = 0;
};

#pragma once
// Hash maps keyed by strings (const char*), compared byte for byte, case-sensitively.
//
//   NiTStringMap<V>         heap entries
//   NiTStringPointerMap<V>  entries from the shared node pool
//
// With copy-keys on (the default) a map stores its own heap copy of each key and frees
// it with the entry; with it off the map keeps the caller's pointer, which must outlive
// the entry, and sees any later change to the text behind it. A null key is a key of
// its own (bucket 0), never dereferenced.

#include "engine/core/NiTMap.h"

#include <cstring>

// h = h * 33 + c over the bytes, each taken as a signed 8-bit value, in unsigned 32-bit
// arithmetic; the bucket is h mod the bucket count.
inline unsigned int NiTStringHash(const char* key) {
    unsigned int h = 0;
    for (; key && *key; ++key) {
        h = h * 33u + static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(*key)));
    }
    return h;
}

template <class TParent, class V> class NiTStringTemplateMap : public TParent {
public:
    using typename TParent::Item;

    explicit NiTStringTemplateMap(unsigned int hashSize = 37, bool copyKeys = true)
        : TParent(hashSize), m_bCopy(copyKeys) {}
    ~NiTStringTemplateMap() override { this->RemoveAll(); }

    bool GetCopyKeys() const { return m_bCopy; }

protected:
    unsigned int BucketOf(const char* const& key) const override {
        return NiTStringHash(key) % this->m_uiHashSize;
    }
    bool KeysMatch(const char* const& a, const char* const& b) const override {
        return a == b || (a && b && std::strcmp(a, b) == 0);
    }
    // The new copy is made before the old one is freed, so a key that is the entry's own
    // copy (handed out by GetNext) may be set again.
    void StoreEntry(Item* item, const char* const& key, const V& val) override {
        const char* old = item->m_key;
        TParent::StoreEntry(item, m_bCopy ? Copy(key) : key, val);
        if (m_bCopy) {
            delete[] old;
        }
    }
    void ReleaseEntry(Item* item) override {
        if (m_bCopy) {
            delete[] item->m_key;
        }
        item->m_key = nullptr;
        TParent::ReleaseEntry(item);
    }

private:
    static const char* Copy(const char* key) {
        if (!key) {
            return nullptr;
        }
        const std::size_t size = std::strlen(key) + 1;
        char* copy = new char[size];
        std::memcpy(copy, key, size);
        return copy;
    }

    bool m_bCopy;
};

template <class V> class NiTStringMap : public NiTStringTemplateMap<NiTMap<const char*, V>, V> {
public:
    using NiTStringTemplateMap<NiTMap<const char*, V>, V>::NiTStringTemplateMap;
};

template <class V>
class NiTStringPointerMap : public NiTStringTemplateMap<NiTPointerMap<const char*, V>, V> {
public:
    using NiTStringTemplateMap<NiTPointerMap<const char*, V>, V>::NiTStringTemplateMap;
};

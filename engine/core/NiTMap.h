#pragma once
// The engine's hash maps: a bucket count fixed at construction (never rehashed), each
// bucket a singly linked chain with the newest entry first.
//
//   NiTMap<K, V>         entries from the heap, one block each
//   NiTPointerMap<K, V>  entries from the shared node pool (key and value one word each)
//
// Every operation is written once here and reaches the kind-specific parts through the
// virtual entry operations: BucketOf, KeysMatch, StoreEntry, ReleaseEntry, AllocEntry,
// FreeEntry. The defaults serve integer, enum and pointer keys (bucket = the key's
// unsigned value mod the bucket count; 16- and 8-bit keys thereby use only their own
// bits) through NiTMapKeyTraits; the string maps (NiTStringMap.h) override them. A class
// that overrides an entry operation empties the map in its own destructor, since the
// base destructor no longer reaches the override.
//
// NiPointer values hold one reference per entry.

#include "engine/core/NiTListPool.h"

#include <cstdint>
#include <type_traits>

template <class K, class V> struct NiTMapItem {
    NiTMapItem* m_pkNext = nullptr;
    K m_key{};
    V m_val{};
};

// The value a key hashes by and how two keys match; specialise for other key types.
template <class K> struct NiTMapKeyTraits {
    static std::uint64_t Hash(const K& key) {
        if constexpr (std::is_pointer_v<K>) {
            return reinterpret_cast<std::uintptr_t>(key);
        } else if constexpr (std::is_same_v<K, bool>) {
            return key ? 1u : 0u;
        } else if constexpr (std::is_enum_v<K>) {
            return static_cast<std::make_unsigned_t<std::underlying_type_t<K>>>(key);
        } else {
            return static_cast<std::make_unsigned_t<K>>(key);
        }
    }
    static bool Equal(const K& a, const K& b) { return a == b; }
};

template <class TAlloc, class K, class V> class NiTMapBase {
public:
    using Item = NiTMapItem<K, V>;

    // A position: the entry GetNext returns next and the bucket it lies in; false after
    // the last entry. Keeping the bucket lets a walk go on even when the text behind a
    // non-copied string key has changed since it was stored.
    struct Iterator {
        Item* m_pkItem = nullptr;
        unsigned int m_uiBucket = 0;
        explicit operator bool() const { return m_pkItem != nullptr; }
    };

    explicit NiTMapBase(unsigned int hashSize = 37)
        : m_uiHashSize(hashSize ? hashSize : 1), m_ppkHashTable(new Item*[m_uiHashSize]()) {}
    NiTMapBase(const NiTMapBase&) = delete;
    NiTMapBase& operator=(const NiTMapBase&) = delete;
    virtual ~NiTMapBase() {
        RemoveAll();
        delete[] m_ppkHashTable;
    }

    unsigned int GetCount() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }
    unsigned int GetHashSize() const { return m_uiHashSize; }

    // Replaces the value of an entry with a matching key in place (its position in the
    // walk and the count unchanged); otherwise a new entry goes to the head of its bucket.
    void SetAt(const K& key, const V& val) {
        const unsigned int bucket = BucketOf(key);
        for (Item* item = m_ppkHashTable[bucket]; item; item = item->m_pkNext) {
            if (KeysMatch(key, item->m_key)) {
                StoreEntry(item, key, val);
                return;
            }
        }
        Item* item = AllocEntry();
        StoreEntry(item, key, val);
        item->m_pkNext = m_ppkHashTable[bucket];
        m_ppkHashTable[bucket] = item;
        ++m_uiCount;
    }
    void SetAtRef(const K& key, const V& val) { SetAt(key, val); }

    // On a hit stores the value into `val`; a miss leaves `val` untouched.
    bool Lookup(const K& key, V& val) const {
        for (Item* item = m_ppkHashTable[BucketOf(key)]; item; item = item->m_pkNext) {
            if (KeysMatch(key, item->m_key)) {
                val = item->m_val;
                return true;
            }
        }
        return false;
    }
    bool LookupRef(const K& key, V& val) const { return Lookup(key, val); }

    bool RemoveAt(const K& key) {
        for (Item** link = &m_ppkHashTable[BucketOf(key)]; *link; link = &(*link)->m_pkNext) {
            Item* item = *link;
            if (KeysMatch(key, item->m_key)) {
                *link = item->m_pkNext;
                --m_uiCount;
                Discard(item);
                return true;
            }
        }
        return false;
    }

    // Each bucket's chain is detached before its entries are released.
    void RemoveAll() {
        for (unsigned int bucket = 0; bucket < m_uiHashSize; ++bucket) {
            Item* item = m_ppkHashTable[bucket];
            m_ppkHashTable[bucket] = nullptr;
            while (item) {
                Item* next = item->m_pkNext;
                --m_uiCount;
                Discard(item);
                item = next;
            }
        }
    }

    // Walk in bucket order, newest first within a bucket:
    //   for (auto pos = map.GetFirstPos(); pos;) { map.GetNext(pos, key, val); ... }
    // The entry just returned may be removed.
    Iterator GetFirstPos() const { return FirstFrom(0); }
    void GetNext(Iterator& pos, K& key, V& val) const {
        if (!pos) {
            return;
        }
        key = pos.m_pkItem->m_key;
        val = pos.m_pkItem->m_val;
        pos = pos.m_pkItem->m_pkNext ? Iterator{pos.m_pkItem->m_pkNext, pos.m_uiBucket}
                                     : FirstFrom(pos.m_uiBucket + 1);
    }
    void GetNextRef(Iterator& pos, K& key, V& val) const { GetNext(pos, key, val); }

protected:
    virtual unsigned int BucketOf(const K& key) const {
        return static_cast<unsigned int>(NiTMapKeyTraits<K>::Hash(key) % m_uiHashSize);
    }
    virtual bool KeysMatch(const K& a, const K& b) const { return NiTMapKeyTraits<K>::Equal(a, b); }
    // Stores key and value, replacing (and releasing) what the entry held.
    virtual void StoreEntry(Item* item, const K& key, const V& val) {
        item->m_key = key;
        item->m_val = val;
    }
    // Drops what StoreEntry stored.
    virtual void ReleaseEntry(Item* item) { item->m_val = V{}; }
    virtual Item* AllocEntry() { return TAlloc::template Allocate<Item>(); }
    virtual void FreeEntry(Item* item) { TAlloc::template Deallocate<Item>(item); }

    unsigned int m_uiHashSize;
    Item** m_ppkHashTable;
    unsigned int m_uiCount = 0;

private:
    void Discard(Item* item) {
        ReleaseEntry(item);
        FreeEntry(item);
    }

    Iterator FirstFrom(unsigned int bucket) const {
        for (; bucket < m_uiHashSize; ++bucket) {
            if (m_ppkHashTable[bucket]) {
                return Iterator{m_ppkHashTable[bucket], bucket};
            }
        }
        return Iterator{};
    }
};

template <class K, class V> class NiTMap : public NiTMapBase<DFALL, K, V> {
public:
    using NiTMapBase<DFALL, K, V>::NiTMapBase;
};

template <class K, class V> class NiTPointerMap : public NiTMapBase<NiTPointerAllocator, K, V> {
public:
    using NiTMapBase<NiTPointerAllocator, K, V>::NiTMapBase;
};

#pragma once
// Support for the key tests: key arrays that free themselves through the key-type table,
// and a NIF stream over a byte vector so the record readers and writers run without a
// whole file.

#include "engine/animation/NiKeyTypeTable.h"
#include "engine/core/NiStream.h"
#include "tests/engine/core/ByteVectorStream.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// An owned key array of one kind.
struct KeyArray {
    KeyArray(NiKeyContent content, NiKeyType type) : m_eContent(content), m_eType(type) {}
    template <class K>
    KeyArray(NiKeyContent content, NiKeyType type, std::initializer_list<K> keys)
        : m_eContent(content), m_eType(type) {
        K* array = new K[keys.size()];
        unsigned int i = 0;
        for (const K& key : keys) {
            array[i++] = key;
        }
        m_pkKeys = array;
        m_uiCount = static_cast<unsigned int>(keys.size());
        Fill();
    }
    KeyArray(const KeyArray&) = delete;
    KeyArray& operator=(const KeyArray&) = delete;
    ~KeyArray() { Reset(); }

    const NiKeyKind& Kind() const { return NiKeyTypeTable::Get(m_eContent, m_eType); }
    unsigned char Size() const { return Kind().m_ucSize; }
    void Fill() {
        if (m_pkKeys && Kind().m_pfnFill) {
            Kind().m_pfnFill(m_pkKeys, m_uiCount, Size());
        }
    }
    void Reset() {
        if (m_pkKeys) {
            Kind().m_pfnDelete(m_pkKeys);
        }
        m_pkKeys = nullptr;
        m_uiCount = 0;
    }
    NiAnimKey* At(unsigned int i) const { return NiAnimKey::GetKeyAt(m_pkKeys, i, Size()); }
    template <class K> K& As(unsigned int i) const { return *static_cast<K*>(At(i)); }
    bool Insert(float time) { return Kind().m_pfnInsert(time, m_pkKeys, m_uiCount); }

    NiKeyContent m_eContent;
    NiKeyType m_eType;
    NiAnimKey* m_pkKeys = nullptr;
    unsigned int m_uiCount = 0;
};

// A stream of a given file version whose input and output are byte vectors.
class KeyStream : public NiStream {
public:
    explicit KeyStream(std::uint32_t version = NiStream::GetCurrentVersion(),
                       std::vector<unsigned char> input = {})
        : m_kIn(std::move(input)) {
        m_uiNifFileVersion = version;
        m_pkIstr = &m_kIn;
        m_pkOstr = &m_kOut;
    }
    ~KeyStream() override {
        m_pkIstr = nullptr;
        m_pkOstr = nullptr;
    }
    std::vector<unsigned char>& Written() { return m_kOut.m_bytes; }
    std::size_t Unread() const { return m_kIn.m_bytes.size() - m_kIn.m_position; }

private:
    ByteVectorStream m_kIn;
    ByteVectorStream m_kOut;
};

// Little-endian floats and integers for hand-made record bytes.
class KeyBytes {
public:
    KeyBytes& F(float v) { return Raw(&v, 4); }
    KeyBytes& U32(std::uint32_t v) { return Raw(&v, 4); }
    KeyBytes& U8(std::uint8_t v) { return Raw(&v, 1); }
    // Grown, then copied into: g++ 12 reports a null source in the range insert it makes
    // of an empty range.
    KeyBytes& Raw(const void* data, std::size_t size) {
        if (size == 0) {
            return *this;
        }
        const std::size_t at = m_kBytes.size();
        m_kBytes.resize(at + size);
        std::memcpy(m_kBytes.data() + at, data, size);
        return *this;
    }
    std::vector<unsigned char> m_kBytes;
};

inline std::vector<float> FloatsOf(const std::vector<unsigned char>& bytes) {
    std::vector<float> floats(bytes.size() / 4);
    std::memcpy(floats.data(), bytes.data(), floats.size() * 4);
    return floats;
}

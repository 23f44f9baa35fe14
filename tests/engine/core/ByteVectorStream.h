#pragma once
// A stream over a byte vector: the shared stream logic and the value types' layouts
// are tested on it without files.

#include "engine/core/NiBinaryStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

class ByteVectorStream : public NiBinaryStream {
public:
    explicit ByteVectorStream(std::vector<unsigned char> bytes = {}) : m_bytes(std::move(bytes)) {}
    bool IsGood() const override { return true; }

    std::vector<unsigned char> m_bytes;
    size_t m_position = 0;

protected:
    unsigned int RawRead(void* destination, unsigned int bytes) override {
        const size_t n = std::min<size_t>(bytes, m_bytes.size() - m_position);
        if (n > 0) {
            std::memcpy(destination, m_bytes.data() + m_position, n);
        }
        m_position += n;
        return static_cast<unsigned int>(n);
    }
    unsigned int RawWrite(const void* source, unsigned int bytes) override {
        const auto* data = static_cast<const unsigned char*>(source);
        m_bytes.insert(m_bytes.end(), data, data + bytes);
        return bytes;
    }
};

#include "world/AreaInfoData.h"

#include "platform/PathResolver.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Reads the file's fields in order; every read fails once the bytes run out.
class FieldCursor {
public:
    FieldCursor(const std::uint8_t* data, std::size_t size) : m_pucData(data), m_uiSize(size) {}
    bool Bytes(void* out, std::size_t length) {
        if (length > m_uiSize - m_uiOffset) {
            return false;
        }
        std::memcpy(out, m_pucData + m_uiOffset, length);
        m_uiOffset += length;
        return true;
    }
    bool I32(std::int32_t& value) {
        std::uint8_t bytes[4];
        if (!Bytes(bytes, 4)) {
            return false;
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                          static_cast<std::uint32_t>(bytes[1]) << 8 |
                                          static_cast<std::uint32_t>(bytes[2]) << 16 |
                                          static_cast<std::uint32_t>(bytes[3]) << 24);
        return true;
    }
    bool F32(float& value) {
        std::int32_t bits;
        if (!I32(bits)) {
            return false;
        }
        std::memcpy(&value, &bits, sizeof(value));
        return true;
    }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_uiSize;
    std::size_t m_uiOffset = 0;
};

} // namespace

bool AreaInfoData::AE_Circle::Contains(float x, float y) const {
    const float dx = x - m_fX;
    const float dy = y - m_fY;
    return dx * dx + dy * dy < m_fRadius * m_fRadius;
}

bool AreaInfoData::AE_Square::Contains(float x, float y) const {
    const float dx = x - m_fX;
    const float dy = y - m_fY;
    const float c = std::cos(m_fAngle);
    const float s = std::sin(m_fAngle);
    const float u = c * dx - s * dy;
    const float v = s * dx + c * dy;
    return -m_fHalfWidth <= u && u <= m_fHalfWidth && -m_fHalfDepth <= v && v <= m_fHalfDepth;
}

bool AreaInfoData::Load(std::string_view path) {
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return false;
    }
    std::FILE* file = std::fopen(resolved.path.c_str(), "rb");
    if (!file) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(file);
    LoadFromMemory(bytes.data(), bytes.size());
    return true;
}

void AreaInfoData::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    Clear();
    FieldCursor cursor(data, data ? size : 0);
    std::int32_t count = 0;
    if (!cursor.I32(count)) {
        return;
    }
    const float degrees = 4.0f * std::atan(1.0f) / 180.0f;
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(kSlotCount); ++i) {
        std::array<char, kNameSize> name;
        std::int32_t kind;
        if (!cursor.Bytes(name.data(), kNameSize) || !cursor.I32(kind)) {
            return;
        }
        float values[5];
        if (kind == kCircle) {
            if (!cursor.F32(values[0]) || !cursor.F32(values[1]) || !cursor.F32(values[2])) {
                return;
            }
            m_akShapes[i] = std::make_unique<AE_Circle>(name, values[0], values[1], values[2]);
        } else if (kind == kSquare) {
            for (float& value : values) {
                if (!cursor.F32(value)) {
                    return;
                }
            }
            m_akShapes[i] = std::make_unique<AE_Square>(name, values[0], values[1], values[2],
                                                        values[3], values[4] * degrees);
        }
        m_iCount = i + 1;
    }
}

void AreaInfoData::Clear() {
    for (auto& shape : m_akShapes) {
        shape.reset();
    }
    m_iCount = 0;
}

const AreaInfoData::AE_Shape* AreaInfoData::Find(std::string_view name) const {
    std::array<char, kNameSize> key{};
    std::memcpy(key.data(), name.data(), name.size() < kNameSize ? name.size() : kNameSize);
    for (const auto& shape : m_akShapes) {
        if (!shape) {
            return nullptr;
        }
        if (shape->GetName() == key) {
            return shape.get();
        }
    }
    return nullptr;
}

const AreaInfoData::AE_Shape* AreaInfoData::GetShape(std::size_t slot) const {
    return slot < kSlotCount ? m_akShapes[slot].get() : nullptr;
}

/*
 * Reads named ground areas from a file or from memory into a fixed table of slots and answers
 * whether a point lies in one. Load only fetches the bytes; LoadFromMemory empties the table and
 * decodes them record by record. The table owns its shapes, so a pointer from Find or GetShape is
 * dead after the next load or Clear.
 */
#include "world/AreaInfoData.h"

#include "app/LittleEndian.h"
#include "platform/PathResolver.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

bool AreaInfoData::AE_Circle::Contains(float x, float y) const {
    const float dx = x - m_fX;
    const float dy = y - m_fY;
    // Comparing squares avoids a square root. With radius 5, an offset of (3, 4) gives 25 < 25, so
    // the point is outside.
    return dx * dx + dy * dy < m_fRadius * m_fRadius;
}

bool AreaInfoData::AE_Square::Contains(float x, float y) const {
    const float dx = x - m_fX;
    const float dy = y - m_fY;
    const float c = std::cos(m_fAngle);
    const float s = std::sin(m_fAngle);
    // Turns the offset into the rectangle's own axes, so that plain range tests suffice. With an
    // angle of 90 degrees, half width 4 and half depth 1, the offset (0, 3) becomes about (-3, 0)
    // and is inside.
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
    // Only the first 256 records are read: a longer file is not read past them.
    std::vector<std::uint8_t> bytes(4 + kSlotCount * (kNameSize + 4 + 5 * 4));
    // Shrinks the buffer to what was read; otherwise the zero bytes left in it would be decoded as
    // circles.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    LoadFromMemory(bytes.data(), bytes.size());
    return true;
}

void AreaInfoData::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    Clear();
    LittleEndian::Reader cursor(data, data ? size : 0);
    std::uint32_t count = 0;
    if (!cursor.U32(count)) {
        return;
    }
    // Radians per degree: 4 * atan(1) is pi, so 90 degrees become about 1.571.
    const float degrees = 4.0f * std::atan(1.0f) / 180.0f;
    const auto records = static_cast<std::int32_t>(count);
    // The count is taken as signed, so a negative one reads no records.
    for (std::int32_t i = 0; i < records && i < static_cast<std::int32_t>(kSlotCount); ++i) {
        std::array<char, kNameSize> name;
        const std::uint8_t* nameBytes = cursor.Bytes(kNameSize);
        std::uint32_t kind = 0;
        if (!nameBytes || !cursor.U32(kind)) {
            return;
        }
        std::memcpy(name.data(), nameBytes, kNameSize);
        float values[5];
        if (static_cast<std::int32_t>(kind) == kCircle) {
            if (!cursor.F32(values[0]) || !cursor.F32(values[1]) || !cursor.F32(values[2])) {
                return;
            }
            m_akShapes[i] = std::make_unique<AE_Circle>(name, values[0], values[1], values[2]);
        } else if (static_cast<std::int32_t>(kind) == kSquare) {
            for (float& value : values) {
                if (!cursor.F32(value)) {
                    return;
                }
            }
            m_akShapes[i] = std::make_unique<AE_Square>(name, values[0], values[1], values[2],
                                                        values[3], values[4] * degrees);
        }
        // Counts slots passed, including one left empty by an unknown kind, so GetShape can return
        // null below the count.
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
        // All 32 bytes are compared, so bytes after a terminating zero in the file's name also
        // count.
        if (shape->GetName() == key) {
            return shape.get();
        }
    }
    return nullptr;
}

const AreaInfoData::AE_Shape* AreaInfoData::GetShape(std::size_t slot) const {
    return slot < kSlotCount ? m_akShapes[slot].get() : nullptr;
}

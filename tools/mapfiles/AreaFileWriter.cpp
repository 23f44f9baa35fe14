/*
 * Collects area records as finished bytes and counts them, so that building a file only puts a
 * count in front. All kinds go through one routine that lays out the record, and areas appear in
 * the file in the order they were added.
 */
#include "tools/mapfiles/AreaFileWriter.h"

#include "tools/mapfiles/MapFileBytes.h"

// A record takes 36 bytes plus 4 for each value: 48 for a circle, 56 for a rectangle.
void AreaFileWriter::AddRecord(const std::string& name, std::int32_t kind,
                               std::initializer_list<float> values) {
    map_file_bytes::PutName(m_kRecords, name, 32);
    map_file_bytes::PutU32(m_kRecords, static_cast<std::uint32_t>(kind));
    for (const float value : values) {
        map_file_bytes::PutF32(m_kRecords, value);
    }
    ++m_iCount;
}

void AreaFileWriter::AddCircle(const std::string& name, float x, float y, float radius) {
    AddRecord(name, 0, {x, y, radius});
}

void AreaFileWriter::AddRectangle(const std::string& name, float x, float y, float halfWidth,
                                  float halfDepth, float angleDegrees) {
    AddRecord(name, 1, {x, y, halfWidth, halfDepth, angleDegrees});
}

void AreaFileWriter::AddOtherKind(const std::string& name, std::int32_t kind) {
    AddRecord(name, kind, {});
}

std::vector<std::uint8_t> AreaFileWriter::BuildWithCount(std::int32_t count) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(4 + m_kRecords.size());
    map_file_bytes::PutI32(bytes, count);
    bytes.insert(bytes.end(), m_kRecords.begin(), m_kRecords.end());
    return bytes;
}

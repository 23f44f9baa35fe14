#pragma once
// A map's ambience table ("ResSystem\AmbienceSound\<map>.zrn"): sound areas placed on the
// ground. Unlike the start-up tables it has no process-wide instance: the ambience group
// loads one when a map is entered and drops it once its areas are built.

#include "data/CDataReader.h"

#include <cstdint>
#include <string>
#include <string_view>

// One row, decoded. A row too short for a field reads that field as empty or 0.
struct MapAmbienceSoundInfo {
    std::string m_kSoundName;
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fRadius = 0.0f;
    float m_fShape = 0.0f; // only rows with 0 are circles
    std::int32_t m_iVolumePercent = 0;
    std::int32_t m_iKind = 0; // 0 2D loop, 1 positional loop
};

class MapAmbienceSoundInfoTab {
public:
    static constexpr std::uint32_t kTableId = 1054;
    static constexpr std::size_t kSoundNameOffset = 32;
    static constexpr std::size_t kSoundNameSize = 96;
    static constexpr std::size_t kCentreXOffset = 128;
    static constexpr std::size_t kCentreYOffset = 132;
    static constexpr std::size_t kRadiusOffset = 136;
    static constexpr std::size_t kShapeOffset = 140;
    static constexpr std::size_t kVolumeOffset = 148;
    static constexpr std::size_t kKindOffset = 152;
    static constexpr std::size_t kRowSize = 156;

    // False when the file is missing, damaged or of another table.
    bool Load(std::string_view path);
    bool LoadFromMemory(const void* data, std::size_t size);
    std::uint32_t GetRowCount() const { return m_kReader.GetRowCount(); }
    MapAmbienceSoundInfo GetRow(std::uint32_t index) const;

private:
    bool CheckTable();

    CDataReader m_kReader;
};

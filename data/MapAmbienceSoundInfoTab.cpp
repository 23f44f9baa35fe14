/*
 * Loads one map's sound-area table and decodes its rows on request. Either load drops the old
 * table first and keeps the new one only if its id matches.
 */
#include "data/MapAmbienceSoundInfoTab.h"

bool MapAmbienceSoundInfoTab::Load(std::string_view path) {
    m_kReader.FreeData();
    return m_kReader.Load(path) && CheckTable();
}

bool MapAmbienceSoundInfoTab::LoadFromMemory(const void* data, std::size_t size) {
    m_kReader.FreeData();
    return m_kReader.LoadFromMemory(data, size, "") && CheckTable();
}

bool MapAmbienceSoundInfoTab::CheckTable() {
    if (m_kReader.HasHeader() && m_kReader.GetTableId() == kTableId) {
        return true;
    }
    // Dropped at once, so the rows of a wrong table are not left behind for GetRow.
    m_kReader.FreeData();
    return false;
}

MapAmbienceSoundInfo MapAmbienceSoundInfoTab::GetRow(std::uint32_t index) const {
    const DataRow row = m_kReader.GetRow(index);
    MapAmbienceSoundInfo info;
    // Copied into a string, so the result does not depend on the reader's data.
    info.m_kSoundName = std::string(row.Text(kSoundNameOffset, kSoundNameSize));
    info.m_fCentreX = row.F32(kCentreXOffset);
    info.m_fCentreY = row.F32(kCentreYOffset);
    info.m_fRadius = row.F32(kRadiusOffset);
    info.m_fShape = row.F32(kShapeOffset);
    info.m_iVolumePercent = row.I32(kVolumeOffset);
    info.m_iKind = row.I32(kKindOffset);
    return info;
}

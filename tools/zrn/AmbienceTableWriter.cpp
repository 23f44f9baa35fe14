/*
 * Turns a list of sound areas into a table file with one fixed-size row per area, numbered from 0
 * in list order.
 */
#include "tools/zrn/AmbienceTableWriter.h"

#include "data/MapAmbienceSoundInfoTab.h"
#include "tools/zrn/ZrnWriter.h"

std::vector<std::uint8_t> WriteAmbienceTable(const std::vector<AmbienceAreaSpec>& areas) {
    using Tab = MapAmbienceSoundInfoTab;
    ZrnWriter writer(Tab::kTableId);
    // The row size is given here as well as to each row, so the writer has it even when there are
    // no areas.
    writer.SetRowSize(Tab::kRowSize);
    std::uint16_t id = 0;
    for (const AmbienceAreaSpec& area : areas) {
        ZrnRowBuilder row(Tab::kRowSize);
        row.U16(0, id++)
            .Text(Tab::kSoundNameOffset, Tab::kSoundNameSize, area.m_kSoundName)
            .F32(Tab::kCentreXOffset, area.m_fCentreX)
            .F32(Tab::kCentreYOffset, area.m_fCentreY)
            .F32(Tab::kRadiusOffset, area.m_fRadius)
            .F32(Tab::kShapeOffset, area.m_fShape)
            .I32(Tab::kVolumeOffset, area.m_iVolumePercent)
            .I32(Tab::kKindOffset, area.m_iKind);
        writer.AddRow(row);
    }
    return writer.Build();
}

#pragma once
// Writer of a map's ambience table (".zrn", table id 1054): one row per sound area, in
// the layout MapAmbienceSoundInfoTab reads. The demo data, the tests and the fuzz seeds
// make their ambience tables with it.

#include <cstdint>
#include <string>
#include <vector>

struct AmbienceAreaSpec {
    std::string m_kSoundName; // relative to the sound folder
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fRadius = 0.0f;
    float m_fShape = 0.0f; // 0: a circle; other values make no area
    std::int32_t m_iVolumePercent = 100;
    std::int32_t m_iKind = 0; // 0 2D loop, 1 positional loop
};

std::vector<std::uint8_t> WriteAmbienceTable(const std::vector<AmbienceAreaSpec>& areas);

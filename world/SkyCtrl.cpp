/*
 * Keeps one sky object with the whole-second length of its animations and turns the world's game
 * time into a time on them; Attach sets the cycle that Update later scales by.
 */
#include "world/SkyCtrl.h"

#include "data/DataRow.h"
#include "data/RowScanTables.h"
#include "engine/core/NiNode.h"
#include "world/LightFogCtrl.h"
#include "world/WdEffect.h"

#include <algorithm>
#include <cstring>

SkyCtrl::~SkyCtrl() {
    Clear();
}

void SkyCtrl::Clear() {
    m_iCycleLength = 0;
    m_spSky = nullptr;
}

bool SkyCtrl::Attach(NiAVObject* pkSky) {
    m_iCycleLength = 0;
    m_spSky = pkSky;
    if (auto* node = NiDynamicCast<NiNode>(pkSky)) {
        WdEffect effect;
        effect.Attach(node);
        effect.UpdateAll(0.0f);
        // The fraction is cut: 59.9 gives 59, and an end below 1 second gives 0, which SkyTime
        // treats as no animation.
        m_iCycleLength = static_cast<std::int32_t>(effect.GetEndTime());
    }
    return true;
}

float SkyCtrl::SkyTime(float fGameTime, float fDayLength, std::int32_t iCycle,
                       std::string_view mapName) {
    // The map name is compared as its whole 12-byte field.
    char field[12] = {};
    std::memcpy(field, mapName.data(), std::min<std::size_t>(mapName.size(), sizeof(field)));
    static constexpr char kUnscaled[12] = {'K', 'D', 'V', 'i', 'c', 't', 'o', 'r'};
    if (std::memcmp(field, kUnscaled, sizeof(field)) == 0) {
        return fGameTime;
    }
    if (iCycle <= 0) {
        return 0.0f; // a sky without animations stands at its first keys
    }
    // With a day of 1200 and a cycle of 60, game time 600 gives 600 / 20 = 30, half the cycle.
    return fGameTime / (fDayLength / static_cast<float>(iCycle));
}

void SkyCtrl::Update(float fTime, std::string_view mapName) {
    const float gameTime = WorldGameTime(fTime);
    if (!m_spSky || !FindMapInfoRow(mapName)) {
        return;
    }
    m_spSky->Update(SkyTime(gameTime, WorldGameDayLength(), m_iCycleLength, mapName));
}

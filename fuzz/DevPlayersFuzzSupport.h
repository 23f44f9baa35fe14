// The development server's players 1003 and 1004 (handles 1000 + index) in sight, as the
// targets of the movement and battle messages have them for every input (their records
// as the server writes them).

#pragma once

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "tools/devserver/DevSight.h"

#include <vector>

namespace fuzzing {

// One of them (index 3: handle 1003).
inline void AddDevPlayer(CharacterManager& kManager, int iIndex) {
    const std::vector<std::uint8_t> kBytes = devserver::DevSight::PlayerRecord(iIndex, 300, 300);
    PlayerRecord kRecord;
    if (kRecord.Decode(kBytes.data(), kBytes.size())) {
        kManager.CreatePlayerChar(kRecord);
    }
}

inline void AddDevPlayers(CharacterManager& kManager) {
    for (int iIndex : {3, 4}) {
        AddDevPlayer(kManager, iIndex);
    }
}

} // namespace fuzzing

// What the targets that run the client's screens share: the engine's libraries, the demo
// data with its tables and texts, the game face, a window manager, the actor caches and
// the network manager, made once for the process; the connections call 127.0.0.1 port 1,
// which refuses at once.

#pragma once

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "data/TextData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoData.h"
#include "ui/FontSlots.h"
#include "ui/RkWinMgr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fuzzing {

// Every connection of the network manager calls where a connect is refused at once.
inline void PointConnectionsAtNothing() {
    NetMgr& net = NetMgr::Instance();
    std::vector<Net*> connections = {net.GetLogin(), net.GetWorld()};
    for (std::int32_t i = 0; i < NetMgr::kZoneCount; ++i) {
        connections.push_back(net.GetZoneConnection(i));
    }
    for (Net* connection : connections) {
        if (connection) {
            connection->SetAddress("127.0.0.1");
            connection->SetPort(1);
        }
    }
}

struct ScreenFixtures {
    std::unique_ptr<RkWinMgr> m_pkWindows;
    std::unique_ptr<ActorModelCache> m_pkModels;
    std::unique_ptr<CharacterManager> m_pkCharacters;
};

// The demo data, its tables and texts, the window manager, the actor caches and the
// network manager, as the client has them before its first screen.
inline void MakeScreenFixtures(ScreenFixtures& fixtures) {
    NiMainInit();
    NiGeometryInit();
    NiAnimationInit();
    NiCollisionInit();
    NiImageConverter::SetImageConverter(new NiDevImageConverter);
    bool loaded = false;
    UseDemoData(true, loaded);
    Check(loaded);
    Check(TextData::Load("ResSystem\\TextData.zrn") && TextData2::Load("ResSystem\\TextData2.zrn") &&
          TextData3::Load("ResSystem\\TextData3.zrn"));
    SetGameFace("verdana");
    fixtures.m_pkWindows = std::make_unique<RkWinMgr>();
    Check(fixtures.m_pkWindows->Init());
    fixtures.m_pkModels = std::make_unique<ActorModelCache>();
    fixtures.m_pkCharacters = std::make_unique<CharacterManager>();
    Check(NetMgr::Instance().Initialize());
    PointConnectionsAtNothing();
}

} // namespace fuzzing

// The game screen's movement, action and mount messages (department 8) with a character
// manager, its main character and two other players on a flat ground: whatever command and
// body arrive, no handler reads outside the body, every message is taken whole (the result
// is its length) and the main character stays the first actor. Each input's other actors
// are made again and removed afterwards.
//
// Input: byte 0 picks the command (mod the count of the movement commands), the rest is
// the body.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/DevPlayersFuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "platform/PathResolver.h"
#include "tools/mapgen/TerrainWriter.h"
#include "world/CRkTerrain.h"
#include "world/FieldScene.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace act_messages_target {

namespace {

// A path of 255 points is the longest body.
constexpr std::size_t kActLongest = 1 + 6 + 255 * 8;

constexpr std::uint32_t kActCommands[] = {9,  19,  24,  26,  27,  33,  35,  37,  38,  40,  41, 43,
                                          44, 61,  62,  63,  64,  66,  67,  70,  71,  72,  73, 74,
                                          77, 104, 105, 106, 113, 114, 116, 117, 118, 123, 124};

struct ActFuzzState {
    CharacterManager* m_pkManager = nullptr;
    GameFrameWork* m_pkGame = nullptr;
    RkWdTerrain::CRkTerrain* m_pkGround = nullptr;
};

void WriteFile(const std::filesystem::path& kPath, const std::vector<std::uint8_t>& kBytes) {
    std::filesystem::create_directories(kPath.parent_path());
    std::ofstream kOut(kPath, std::ios::binary);
    kOut.write(reinterpret_cast<const char*>(kBytes.data()),
               static_cast<std::streamsize>(kBytes.size()));
}

// Ground of 17 x 17 points 100 apart: points beyond 1600 have none.
RkWdTerrain::CRkTerrain* MakeGround() {
    const std::filesystem::path& kRoot = fuzzing::PrivateFolder();
    mapgen::TerrainSpec kSpec;
    kSpec.m_kHeightFile = "Ground\\Act.HTD";
    kSpec.m_iWidth = 17;
    kSpec.m_iHeight = 17;
    kSpec.m_fCellWidth = 100.0f;
    kSpec.m_fCellHeight = 100.0f;
    const std::string kDescription = mapgen::WriteTerrainDescription(kSpec);
    WriteFile(kRoot / "Ground" / "Act.ini",
              std::vector<std::uint8_t>(kDescription.begin(), kDescription.end()));
    WriteFile(kRoot / "Ground" / "Act.HTD",
              mapgen::WriteHeightFile(std::vector<float>(17 * 17, 0.0f)));
    platform::PathResolver::Instance().SetDataRoot(kRoot.string());
    auto* pkGround = new RkWdTerrain::CRkTerrain;
    pkGround->Load("Ground\\Act.ini");
    return pkGround;
}

ActFuzzState& ActFuzz() {
    static ActFuzzState s_kState = [] {
        const fuzzing::GameFuzzActors& kActors = fuzzing::MakeFuzzActors();
        ActFuzzState kState;
        kState.m_pkManager = kActors.m_pkManager;
        kState.m_pkGame = kActors.m_pkGame;
        kState.m_pkGround = MakeGround();
        FieldScene::Instance().SetTerrain(kState.m_pkGround);
        return kState;
    }();
    return s_kState;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kActLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    ActFuzzState& kState = ActFuzz();
    MainChar* pkMain = g_pkMainChar;
    fuzzing::AddDevPlayers(*kState.m_pkManager);
    const std::uint32_t uiCommand = kActCommands[data[0] % std::size(kActCommands)];
    fuzzing::HandMessage(*kState.m_pkGame, 8, uiCommand, data + 1, size - 1);
    fuzzing::Check(g_pkMainChar == pkMain && kState.m_pkManager->GetCharList().front() == pkMain);

    kState.m_pkManager->Update(0.0f);
    kState.m_pkManager->RemoveAll();
    pkMain->ClearPathPoints();
    pkMain->GetMover().Stop();
    kState.m_pkGame->PruneRecentRequests(1.0e9f);
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace act_messages_target

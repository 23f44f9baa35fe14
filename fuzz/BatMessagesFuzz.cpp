// The game screen's battle messages of department 9 (targets, hits, death, damage over
// time, HP, SP and LP, experience and levels) with a character manager, its main character
// and two other players: whatever command and body arrive, no handler reads outside the
// body, every message is taken whole (the result is its length) and the main character
// stays the first actor. Each input's other actors are made again and removed afterwards,
// and the main character stands alive again.
//
// Input: byte 0 picks the command (mod the count of the commands), the rest is the body.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/DevPlayersFuzzSupport.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace bat_messages_target {

namespace {

// 9/90 with 255 entries is the longest body.
constexpr std::size_t kBatLongest = 1 + 5 + 255 * 12;

constexpr std::uint32_t kBatCommands[] = {2,  11, 12, 13, 14, 15, 16, 17, 60, 61, 63, 70,
                                          71, 72, 73, 74, 75, 77, 83, 89, 90, 91, 95};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kBatLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    MainChar* pkMain = g_pkMainChar;
    fuzzing::AddDevPlayers(*kState.m_pkManager);
    const std::uint32_t uiCommand = kBatCommands[data[0] % std::size(kBatCommands)];
    fuzzing::HandMessage(*kState.m_pkGame, 9, uiCommand, data + 1, size - 1);
    fuzzing::Check(g_pkMainChar == pkMain && kState.m_pkManager->GetCharList().front() == pkMain);

    kState.m_pkManager->Update(0.0f);
    kState.m_pkManager->RemoveAll();
    pkMain->StopAndClear();
    pkMain->SetTarget(nullptr);
    pkMain->SetState(1);
    pkMain->ResetSyncCounter();
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace bat_messages_target

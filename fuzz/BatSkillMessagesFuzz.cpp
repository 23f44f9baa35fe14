// The game screen's skill and abnormal-state messages (department 9) with a character
// manager, its main character and two other players: whatever command and body arrive, no
// handler reads outside the body, every message is taken whole (the result is its length)
// and the main character stays the first actor. Each input's other actors are made again
// and removed afterwards.
//
// Input: byte 0 picks the command (mod the count of the skill commands), the rest is the
// body.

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

namespace bat_skill_messages_target {

namespace {

// A 9/57 of 255 entries is the longest body.
constexpr std::size_t kBatLongest = 1 + 11 + 255 * 14;

constexpr std::uint32_t kBatCommands[] = {39, 40, 41, 42, 52, 53, 54, 56, 57, 58, 59, 66,
                                          67, 69, 78, 79, 80, 81, 82, 85, 86, 87, 92, 93};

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
    pkMain->EndSkill();
    pkMain->RemoveAll(true);
    kState.m_pkGame->SetSkillCastState(0);
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace bat_skill_messages_target

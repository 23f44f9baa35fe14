// The game screen's skill messages of department 18 (learning, forgetting, empower points,
// cool times, revival, skill use by others) with a character manager, its main character
// and two other players: whatever command and body arrive, no handler reads outside the
// body, every message is taken whole (the result is its length), the learned lists stay
// within their capacity and the main character stays the first actor. Each input's other
// actors, skills and cooldowns are removed afterwards.
//
// Input: byte 0 picks the command (mod the count of the commands), the rest is the body.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/LearnedSkills.h"
#include "data/SkillCooldown.h"
#include "data/SkillEmpower.h"
#include "fuzz/DevPlayersFuzzSupport.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace skill_learn_messages_target {

namespace {

// 18/44 with 2000 entries is the longest body the target tries.
constexpr std::size_t kSkillLongest = 1 + 2 + 2000 * 8;

constexpr std::uint32_t kSkillCommands[] = {4, 5, 14, 15, 16, 20, 30, 31, 33, 35, 39, 40, 41, 43, 44, 45};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kSkillLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    MainChar* pkMain = g_pkMainChar;
    fuzzing::AddDevPlayers(*kState.m_pkManager);
    const std::uint32_t uiCommand = kSkillCommands[data[0] % std::size(kSkillCommands)];
    fuzzing::HandMessage(*kState.m_pkGame, 18, uiCommand, data + 1, size - 1);
    fuzzing::Check(g_pkMainChar == pkMain && kState.m_pkManager->GetCharList().front() == pkMain);
    fuzzing::Check(GetActiveSkillCount() <= kLearnedSkillCapacity &&
                   GetPassiveSkillCount() <= kLearnedSkillCapacity);

    kState.m_pkManager->RemoveAll();
    ClearSkillLists();
    ClearEmpowerRequests();
    SetSkillPowerPoint(0);
    pkMain->SetState(1);
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace skill_learn_messages_target

// The game screen's collection, mover and pet messages of departments 49, 51 and 53 with
// a character manager, its main character and one other player: whatever command and body
// arrive, no handler reads outside the body (counts and slot numbers included) and every
// message is taken whole (the result is its length).
//
// Input: byte 0 picks the message (mod the count of the messages), the rest is the body.

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "fuzz/DevPlayersFuzzSupport.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "tools/devserver/DevSight.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace summon_messages_target {

namespace {

// The longest body: a view list of 65535 card entries is far more than a message holds;
// 2048 bytes cover counts that overrun the body.
constexpr std::size_t kSummonLongest = 1 + 2048;

struct SummonMessage {
    std::uint32_t m_uiDepartment;
    std::uint32_t m_uiCommand;
};

constexpr SummonMessage kSummonMessages[] = {
    {49, 5},  {49, 6},  {49, 7},  {49, 11}, {49, 15}, {49, 19}, {51, 2},
    {51, 3},  {51, 4},  {51, 6},  {51, 7},  {51, 8},  {51, 9},  {51, 10},
    {51, 13}, {53, 5},  {53, 8},  {53, 10}, {53, 17}, {53, 19}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kSummonLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    // The development server's player of handle 1003 is in sight.
    fuzzing::AddDevPlayer(*kState.m_pkManager, 3);
    const SummonMessage& kMessage = kSummonMessages[data[0] % std::size(kSummonMessages)];
    fuzzing::HandMessage(*kState.m_pkGame, kMessage.m_uiDepartment, kMessage.m_uiCommand, data + 1,
                         size - 1);

    kState.m_pkManager->RemoveAll();
    kState.m_pkGame->PruneRecentRequests(1.0e9f);
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace summon_messages_target

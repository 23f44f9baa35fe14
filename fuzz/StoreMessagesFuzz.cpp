// The game screen's store, market search, scenario, option, guild, prison and report
// messages of departments 26-29, 31 and 32 with a character manager, its main character and
// one other player: whatever command and body arrive, no handler reads outside the body
// (counts, lengths and slot numbers included) and every message is taken whole (the result
// is its length).
//
// Input: byte 0 picks the message (mod the count of the messages), the rest is the body.

#include "actors/ActorRecords.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ScenarioAreaTriggers.h"
#include "fuzz/DevPlayersFuzzSupport.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "game/GuildIdMap.h"
#include "tools/devserver/DevSight.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace store_messages_target {

namespace {

// The longest body: the event ranking's 1000 bytes; 2048 bytes also cover counts and
// lengths that overrun the body.
constexpr std::size_t kStoreLongest = 1 + 2048;

struct StoreMessage {
    std::uint32_t m_uiDepartment;
    std::uint32_t m_uiCommand;
};

constexpr StoreMessage kStoreMessages[] = {
    {26, 2},  {26, 3},  {26, 5},  {26, 6},  {26, 8},  {26, 9},  {26, 11}, {26, 12}, {26, 14},
    {26, 15}, {26, 17}, {26, 18}, {26, 20}, {26, 22}, {26, 23}, {27, 1},  {27, 4},  {27, 5},
    {27, 7},  {27, 9},  {27, 10}, {27, 11}, {27, 12}, {27, 13}, {27, 14}, {27, 15}, {27, 16},
    {27, 17}, {27, 18}, {27, 20}, {27, 21}, {27, 22}, {27, 23}, {27, 24}, {27, 25}, {27, 26},
    {27, 27}, {27, 28}, {27, 29}, {27, 30}, {27, 31}, {27, 32}, {27, 33}, {27, 34}, {28, 68},
    {28, 70}, {29, 116}, {29, 117}, {29, 141}, {29, 146}, {31, 2}, {31, 3}, {31, 5}, {31, 8},
    {31, 10}, {32, 2}, {32, 4}, {32, 6}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kStoreLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    // The development server's player of handle 1003 is in sight.
    fuzzing::AddDevPlayer(*kState.m_pkManager, 3);
    const StoreMessage& kMessage = kStoreMessages[data[0] % std::size(kStoreMessages)];
    fuzzing::HandMessage(*kState.m_pkGame, kMessage.m_uiDepartment, kMessage.m_uiCommand, data + 1,
                         size - 1);

    // What the messages keep for later, undone so inputs do not pile up.
    kState.m_pkGame->GetMarketSearch().Clear();
    kState.m_pkGame->GetScenarioMapMarks().Clear();
    if (ScenarioAreaTriggers* pkTriggers = kState.m_pkGame->GetAreaTriggers()) {
        pkTriggers->Clear();
    }
    GetGuildIdMap().Clear();
    kState.m_pkManager->RemoveAll();
    kState.m_pkGame->PruneRecentRequests(1.0e9f);
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace store_messages_target

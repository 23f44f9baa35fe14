// The game screen's item, NPC-menu and quest messages (departments 12, 15 and 17) and the
// messages the item tasks take (gathering and production in 8, stat points in 4, the
// passive value 18/29, the guild join answer 29/10, the drop's answer 12/8), with a
// character manager, its main character and the feature tasks: whatever command and body
// arrive, no handler or task reads outside the body, every routed message is taken whole
// (the result is its length) and the items it stores lie inside their containers. The
// drop task is made after the others started: the fuzzed bag is empty, and a started
// drop of nothing ends at once, while one waiting for its answer is what 12/8 meets.
//
// Input: byte 0 picks the message (mod the count of the listed ones), the rest is the body.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/ItemContainer.h"
#include "data/ItemStorage.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"
#include "game/GatheringTask.h"
#include "game/GuildJoinReqTask.h"
#include "game/ItemUseTask.h"
#include "game/ProductTask.h"
#include "game/StatPointReqTask.h"
#include "windows/system/ItemDropTask.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace item_messages_target {

namespace {

// A 12/45 page of 255 full slot records is the longest body.
constexpr std::size_t kItemLongest = 1 + 255 * 108;

struct ItemMessage {
    std::uint8_t m_ucDepartment;
    std::uint16_t m_usCommand;
    bool m_bRouted; // in the message table (else only a task takes it)
};

constexpr ItemMessage kItemMessages[] = {
    {12, 1, true},   {12, 2, true},   {12, 4, true},   {12, 5, true},   {12, 8, true},
    {12, 10, true},  {12, 12, true},  {12, 14, true},  {12, 17, true},  {12, 19, true},
    {12, 20, true},  {12, 22, true},  {12, 24, true},  {12, 26, false}, {12, 27, true},
    {12, 29, true},  {12, 31, true},  {12, 33, true},  {12, 41, true},  {12, 43, true},
    {12, 45, true},  {12, 46, true},  {12, 52, true},  {12, 56, true},  {12, 59, true},
    {12, 61, true},  {12, 62, true},  {12, 63, true},  {12, 65, true},  {12, 67, true},
    {12, 69, true},  {12, 70, true},  {12, 73, true},  {12, 75, true},  {12, 79, true},
    {12, 82, true},  {12, 84, true},  {12, 86, true},  {12, 88, true},  {12, 90, true},
    {12, 91, true},  {12, 92, true},  {12, 93, true},  {12, 95, true},  {12, 96, true},
    {12, 98, true},  {12, 104, true}, {12, 106, true}, {12, 108, true}, {12, 110, true},
    {12, 112, true}, {15, 1, true},   {15, 3, true},   {15, 4, true},   {15, 5, true},
    {15, 8, true},   {15, 9, true},   {15, 10, true},  {15, 11, true},  {15, 14, true},
    {15, 15, true},  {17, 1, true},   {17, 8, true},   {17, 12, true},  {17, 13, true},
    {17, 19, true},  {17, 21, true},  {17, 23, true},  {17, 30, true},  {17, 32, true},
    {8, 46, false},  {8, 47, false},  {8, 49, false},  {8, 51, false},  {8, 52, false},
    {8, 54, false},  {8, 56, false},  {8, 58, false},  {8, 59, false},  {8, 60, false},
    {4, 95, false},  {4, 97, false},  {4, 101, false}, {4, 103, false}, {18, 29, false},
    {29, 10, false}, {12, 8, true},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kItemLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    ItemUseTask::SetFrameWork(kState.m_pkGame);
    // The feature tasks of one stay, made again for each input.
    new GatheringTask();
    new ProductTask();
    new StatPointReqTask();
    GuildJoinReqTask::GetInstance()->SetGuildName("Guild");
    ItemUseTask::GetInstance()->SetItemSlot(0);
    TickTasks(0.0f);
    new ItemDropTask(kState.m_pkGame, 0, 1, 100, 200);

    const ItemMessage& kMessage = kItemMessages[data[0] % std::size(kItemMessages)];
    // The body in a buffer of its own size, so a read past it is caught.
    const std::vector<std::uint8_t> kBody(data + 1, data + size);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    const std::int32_t iResult = kState.m_pkGame->OnPacket(kMessage.m_ucDepartment, kMessage.m_usCommand,
                                                           iLength, kBody.empty() ? nullptr : kBody.data());
    if (kMessage.m_bRouted) {
        fuzzing::Check(iResult == iLength);
    }
    fuzzing::Check(kState.m_pkGame->GetInvSwapState() >= 0 && kState.m_pkGame->GetInvSwapState() <= 3);

    FinishAllTasks();
    TickTasks(0.0f);
    StatPointReqTask::ReleaseCurrent();
    ItemUseTask::ResetInventoryState();
    ItemUseTask::SetFrameWork(nullptr);
    ItemContainer::Instance().ClearAll();
    ItemContainer::Instance().ClearItemUsePending();
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace item_messages_target

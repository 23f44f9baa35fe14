// The dice table's messages (department 43) through the dice task's OnPacket: whatever
// commands and bodies arrive, no handler reads outside its body, a command is taken
// exactly when the task routes it, the phase stays one the board knows (0-3), the table
// holds at most the seated players a join and the joins after it can name, and every
// input ends with the exit answer, which empties the table.
//
// Input: a run of messages, each {command u8, length u8, body}; a length of 255 (or one
// past the input's end) takes the rest of the input. A seed is named by its commands'
// numbers.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/MHDiceGameTask.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace dice_messages_target {

namespace {

constexpr std::size_t kDiceFuzzLongest = 4096;
constexpr std::uint8_t kDiceFuzzRouted[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 14, 18, 25, 27, 28,
                                            30, 31, 33, 34, 38, 39, 42, 43, 44};

MHDiceGameTask& DiceFuzzTask() {
    static MHDiceGameTask* s_pkTask = [] {
        GameFrameWork* pkGame = fuzzing::MakeFuzzActors().m_pkGame;
        MHDiceGameTask::Create(pkGame);
        MHDiceGameTask* pkTask = MHDiceGameTask::Find();
        pkTask->OnStart();
        return pkTask;
    }();
    return *s_pkTask;
}

bool DiceFuzzRoutes(std::uint8_t ucCommand) {
    return std::find(std::begin(kDiceFuzzRouted), std::end(kDiceFuzzRouted), ucCommand) != std::end(kDiceFuzzRouted);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kDiceFuzzLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MHDiceGameTask& kTask = DiceFuzzTask();
    std::size_t at = 0;
    std::size_t uiJoined = 0;
    while (at + 2 <= size) {
        const std::uint8_t ucCommand = data[at];
        const std::size_t uiLeft = size - at - 2;
        const std::size_t uiLength = data[at + 1] == 0xFF ? uiLeft : std::min<std::size_t>(data[at + 1], uiLeft);
        at += 2;
        // The body in a buffer of its own size, so a read past it is caught.
        const std::vector<std::uint8_t> kBody(data + at, data + at + uiLength);
        at += uiLength;
        const bool bTaken = kTask.OnPacket(MHDiceGameTask::kDepartment, ucCommand, static_cast<std::int32_t>(kBody.size()),
                                           kBody.empty() ? nullptr : kBody.data());
        fuzzing::Check(bTaken == DiceFuzzRoutes(ucCommand));
        uiJoined += ucCommand == 3 ? 1 : 0;
        fuzzing::Check(kTask.GetPhase() >= MHDiceGameTask::kWaiting && kTask.GetPhase() <= MHDiceGameTask::kResult);
        fuzzing::Check(kTask.GetPlayers().size() <= 256 + uiJoined);
        fuzzing::Check(kTask.GetPending().empty());
    }
    const std::uint8_t kLeft[2] = {0x90, 0x1C}; // 7312: the player leaves the table
    kTask.OnPacket(MHDiceGameTask::kDepartment, 6, sizeof(kLeft), kLeft);
    fuzzing::Check(kTask.GetPlayers().empty() && !kTask.IsInGame());
    fuzzing::EndGameInput(*fuzzing::MakeFuzzActors().m_pkGame);
    return 0;
}

} // namespace dice_messages_target

// The death events of the kill messages (9/11, 9/12, 9/13, 9/58, 7/10) and the item
// removal that takes a queued drop back (6/5), with a character manager, its main
// character and two other players: whatever body arrives, no event reads outside it, a
// body shorter than its event's payload queues nothing, and once every actor is gone the
// next sweep runs and empties the whole queue.
//
// Input: byte 0 picks the message (mod the count of the messages), the rest is the body.

#include "actors/CharacterManager.h"
#include "actors/ICharDeadEvent.h"
#include "actors/MainChar.h"
#include "fuzz/DevPlayersFuzzSupport.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/GameFrameWork.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace dead_events_target {

namespace {

constexpr std::size_t kDeadLongest = 1 + 400;

struct DeadMessage {
    std::uint32_t m_uiDepartment;
    std::uint32_t m_uiCommand;
    std::size_t m_uiPayload; // what an event keeps; 0 for a message that queues none
};
constexpr DeadMessage kDeadMessages[] = {
    {9, 11, 6}, {9, 12, 235}, {9, 13, 4}, {9, 58, 0}, {7, 10, 15}, {6, 5, 0},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kDeadLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    MainChar* pkMain = g_pkMainChar;
    fuzzing::AddDevPlayers(*kState.m_pkManager);
    const DeadMessage& kMessage = kDeadMessages[data[0] % std::size(kDeadMessages)];
    // The body in a buffer of its own size, so a read past it is caught.
    const std::vector<std::uint8_t> kBody(data + 1, data + size);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    const std::size_t uiBefore = ICharDeadEvent::GetQueuedCount();
    const std::int32_t iResult = kState.m_pkGame->OnPacket(kMessage.m_uiDepartment, kMessage.m_uiCommand,
                                                           iLength, kBody.empty() ? nullptr : kBody.data());
    fuzzing::Check(iResult == iLength);
    if (kMessage.m_uiPayload != 0 && kBody.size() < kMessage.m_uiPayload) {
        fuzzing::Check(ICharDeadEvent::GetQueuedCount() == uiBefore);
    }
    ICharDeadEvent::ProcessQueue();
    // Every actor but the main character gone: every event runs.
    kState.m_pkManager->RemoveAll();
    ICharDeadEvent::ProcessQueue();
    fuzzing::Check(ICharDeadEvent::GetQueuedCount() == 0);
    fuzzing::Check(g_pkMainChar == pkMain);
    pkMain->StopAndClear();
    pkMain->SetKilled(false);
    pkMain->SetState(1);
    fuzzing::EndGameInput(*kState.m_pkGame);
    return 0;
}

} // namespace dead_events_target

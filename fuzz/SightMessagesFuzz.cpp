// The game screen's character, map and sight messages (departments 4, 6 and 7) with a
// character manager and its main character: whatever command and body arrive, no handler
// reads outside the body, every message is taken whole (the result is its length), and
// the main character stays the first actor. Each input's actors and effect objects are
// undone before the next.
//
// Input: byte 0 picks the department (mod 3: 4, 6, 7), bytes 1-2 the command
// (little-endian, its low ten bits), the rest is the body.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/EffectObjectMgr.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"

#include <cstdint>
#include <vector>

namespace sight_messages_target {

namespace {

// The longest body: a mob list of 219 records fills one frame.
constexpr std::size_t kSightLongest = 3 + 32765;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kSightLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    static constexpr std::uint32_t kDepartments[] = {4, 6, 7};
    fuzzing::GameFuzzActors& kState = fuzzing::MakeFuzzActors();
    MainChar* pkMain = g_pkMainChar;
    const std::uint32_t uiDepartment = kDepartments[data[0] % 3];
    const std::uint32_t uiCommand = static_cast<std::uint32_t>(data[1] | data[2] << 8) & 0x3FF;
    // The body in a buffer of its own size, so a read past it is caught.
    const std::vector<std::uint8_t> kBody(data + 3, data + size);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    const std::int32_t iResult = kState.m_pkGame->OnPacket(
        uiDepartment, uiCommand, iLength, kBody.empty() ? nullptr : kBody.data());
    fuzzing::Check(iResult == 0 || iResult == iLength);
    fuzzing::Check(g_pkMainChar == pkMain && kState.m_pkManager->GetCharList().front() == pkMain);

    kState.m_pkManager->Update(0.0f);
    kState.m_pkManager->RemoveAll();
    if (EffectObjectMgr* pkObjects = EffectObjectMgr::GetInstance()) {
        pkObjects->RemoveAll();
    }
    kState.m_pkGame->PruneRecentRequests(1.0e9f);
    fuzzing::EndGameInput(*kState.m_pkGame); // the link framework a map change pushed
    return 0;
}

} // namespace sight_messages_target

// Server messages on the game screen: whatever department, command and body arrive, the
// task tree and the message table route them without reading outside the body, and the
// result is the body's length when something took the message, else 0.
//
// Input: the 16-bit opcode (department << 10 | command, little-endian), then the body.

#include "fuzz/FuzzCheck.h"
#include "fuzz/GameFuzzSupport.h"
#include "game/ITask.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace game_dispatch_target {

namespace {

constexpr std::size_t kGameDispatchLongest = 1 + 32768;

// A stand-in, not a task of the game: it takes every message of departments 43 and 47,
// so runs see both answers of the task tree (a message a task took, whose table row
// still runs, and one no task took).
class GameDispatchFuzzTask : public ITask {
public:
    bool OnPacket(std::int32_t iDepartment, std::int32_t, std::int32_t, const void*) override {
        return iDepartment == 43 || iDepartment == 47;
    }
};

GameFrameWork& GameDispatchFuzzGame() {
    static GameFrameWork* s_pkGame = [] {
        ITask* pkRoot = new ITask;
        pkRoot->IncRefCount(); // lives for the process, as the start-up list's root does
        ITask::SetRootTask(pkRoot);
        new GameDispatchFuzzTask;
        return &fuzzing::MakeFuzzGame();
    }();
    return *s_pkGame;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kGameDispatchLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint16_t usOpcode = static_cast<std::uint16_t>(data[0] | data[1] << 8);
    // The body in a buffer of its own size, so a read past it is caught.
    const std::vector<std::uint8_t> kBody(data + 2, data + size);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    const std::int32_t iResult = GameDispatchFuzzGame().OnPacket(
        usOpcode >> 10, usOpcode & 0x3FF, iLength, kBody.empty() ? nullptr : kBody.data());
    fuzzing::Check(iResult == 0 || iResult == iLength);
    // A switch of screens a message asked for (back to select, to the login screen) goes
    // with the input.
    fuzzing::EndGameInput(GameDispatchFuzzGame());
    return 0;
}

} // namespace game_dispatch_target

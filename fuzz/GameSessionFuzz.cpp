// The game screen's connection upkeep and session messages (departments 2 and 3): whatever
// command and body arrive, the handlers read only inside the body, take the message (the
// result is its length), and a return to character select or to the login screen leaves
// nothing behind for the next input.
//
// Input: byte 0 selects the department (even 2, odd 3), byte 1 is the command, then the
// body.

#include "fuzz/FuzzCheck.h"
#include "fuzz/GameFuzzSupport.h"
#include "login/AccountFrameWork.h"

#include <cstdint>
#include <vector>

namespace game_session_target {

namespace {

constexpr std::size_t kGameSessionLongest = 2 + 1024;

GameFrameWork& GameSessionGame() {
    static GameFrameWork& s_kGame = fuzzing::MakeFuzzGame();
    return s_kGame;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kGameSessionLongest);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    GameFrameWork& kGame = GameSessionGame();
    // The login screen is there for half the inputs, so the back-to-login answer runs whole.
    if (data[0] & 2) {
        RkFrameMgr::Instance().Register(new AccountFrameWork);
    }
    const std::uint32_t uiDepartment = (data[0] & 1) ? 3 : 2;
    const std::vector<std::uint8_t> kBody(data + 2, data + size);
    const auto iLength = static_cast<std::int32_t>(kBody.size());
    const std::int32_t iResult =
        kGame.OnPacket(uiDepartment, data[1], iLength, kBody.empty() ? nullptr : kBody.data());
    fuzzing::Check(iResult == 0 || iResult == iLength);
    // The switches the messages asked for, and the login screen, go with the input.
    fuzzing::EndGameInput(kGame);
    return 0;
}

} // namespace game_session_target

// The gamble house's messages reach the dice task: department 47 (the balances, the
// exchange answers, the card, the seats, the slot machine's start, spin, symbols, outcome,
// amounts, notice and end, and the dice table's join, players, stakes, round and hall of
// fame) and 4/222 (both balances). Whatever the bytes, the commands the house knows are
// taken and others are not, no body is read past its end, the dice table's state stays one
// the board knows (0-3), no answer leaves a request pending, the table holds at most the
// players a join and the arrivals after it can name, and the task enters the dice table's
// mode only through its join and leaves it (and the slot machine's) only through their
// ends or the house's leave. The input is a run of framed messages, each a selector byte
// (the command of department 47; 222 is 4/222), a 16-bit length and that many bytes.

#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoWindows.h"
#include "fuzz/FuzzTarget.h"
#include "game/GambleHouseMessages.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "game/MHDiceGameTask.h"
#include "ui/RkWinMgr.h"

#include <cstdint>
#include <vector>

namespace gamble_messages_target {

using fuzzing::Check;

namespace {

GameFrameWork& GambleGame() {
    static GameFrameWork* game = [] {
        fuzzing::MakeDemoWindowManager(); // lives for the process
        auto* made = new GameFrameWork;
        RkFrameMgr::Instance().Register(made);
        return made;
    }();
    return *game;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    GameFrameWork& game = GambleGame();
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    MHDiceGameTask::Create(&game);
    NiPointer<MHDiceGameTask> task = GetDiceGameTask();
    Check(task != nullptr);
    InstallGambleHouse(*task);
    float time = 0.0f;
    std::size_t arrived = 0;
    fuzzing::ForEachFramedMessage(data, size, [&](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const std::int32_t department = selector == 222 ? 4 : 47;
        const auto length = static_cast<std::int32_t>(body.size());
        const std::int32_t mode = task->GetGameState();
        const bool taken = task->OnPacket(department, selector, length, body.empty() ? nullptr : body.data());
        Check(taken == (selector == 222 || MHDiceGameTask::IsGambleCommand(selector)));
        const std::int32_t after = task->GetGameState();
        Check(after == mode || after == MHDiceGameTask::kStateSlotMachine || after == MHDiceGameTask::kStateNone ||
              (after == MHDiceGameTask::kStateGambleDice && selector == 101));
        Check(after != MHDiceGameTask::kStateNone || mode != MHDiceGameTask::kStateSlotMachine || selector == 203 ||
              selector == 3);
        Check(after != MHDiceGameTask::kStateNone || mode != MHDiceGameTask::kStateGambleDice || selector == 105 ||
              selector == 3);
        Check(task->GetPhase() >= MHDiceGameTask::kWaiting && task->GetPhase() <= MHDiceGameTask::kResult);
        Check(task->GetPending().empty());
        arrived += selector == 102 ? 1 : 0;
        Check(task->GetPlayers().size() <= 256 + arrived);
        task->Update(time += 0.25f);
    });
    EndSlotGame(*task);
    task->LeaveGambleGame();
    Check(task->GetGameState() == MHDiceGameTask::kStateNone && !task->IsInGame());
    task = nullptr;
    MHDiceGameTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    return 0;
}

} // namespace gamble_messages_target

// The gamble house's messages reach the dice task: department 47 (the balances, the
// exchange answers, the card, the slot machine's start, spin, symbols, outcome, amounts,
// notice and end) and 4/222 (both balances). Whatever the bytes, the commands the house
// knows are taken and others are not, no body is read past its end, and the task leaves
// the slot machine's mode only through its end. The input is a run of framed messages,
// each a selector byte (the command of department 47; 222 is 4/222), a 16-bit length and
// that many bytes.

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

bool IsGambleCommand(std::uint8_t command) {
    switch (command) {
    case 3:
    case 4:
    case 5:
    case 12:
    case 14:
    case 16:
    case 20:
    case 24:
    case 27:
    case 201:
    case 203:
    case 205:
    case 207:
    case 209:
    case 210:
    case 216:
    case 218:
    case 220:
    case 221:
    case 222:
        return true;
    default:
        return false;
    }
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
    float time = 0.0f;
    fuzzing::ForEachFramedMessage(data, size, [&](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const std::int32_t department = selector == 222 ? 4 : 47;
        const auto length = static_cast<std::int32_t>(body.size());
        const std::int32_t mode = task->GetGamble().m_iMode;
        const bool taken = task->OnPacket(department, selector, length, body.empty() ? nullptr : body.data());
        Check(taken == IsGambleCommand(selector));
        const std::int32_t after = task->GetGamble().m_iMode;
        Check(after == mode || after == GambleHouseState::kSlotMachine || after == GambleHouseState::kNone);
        Check(after != GambleHouseState::kNone || mode != GambleHouseState::kSlotMachine || selector == 203 ||
              selector == 3);
        task->Update(time += 0.25f);
    });
    EndSlotGame(*task);
    Check(task->GetGamble().m_iMode == GambleHouseState::kNone && !task->IsInGame());
    task = nullptr;
    MHDiceGameTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    return 0;
}

} // namespace gamble_messages_target

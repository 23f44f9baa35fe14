// The costume repair's messages (12/54 and 12/101 replies, 12/55 and 12/102 durability
// updates) reach the repair task, with the repair dialog on the demo layout given the
// location each body names: whatever the bytes, the four commands are taken and any other
// is not, no body is read past its end, a location out of its container gives no item, and
// a failure reply leaves the dialog idle. The input is a run of framed messages, each a
// selector byte (the command number), a 16-bit length and that many bytes.

#include "app/RkFrameMgr.h"
#include "data/ByteFields.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoWindows.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "ui/RkWinMgr.h"
#include "windows/minihouse/ItemRepairTask.h"
#include "windows/minihouse/ItemRepairWin.h"

#include <cstdint>
#include <vector>

namespace item_repair_target {

using fuzzing::Check;

namespace {

RkWinMgr& RepairWindows() {
    static RkWinMgr* mgr = [] {
        RkWinMgr* made = fuzzing::MakeDemoWindowManager(); // lives for the process
        RkFrameMgr::Instance().Register(new GameFrameWork);
        return made;
    }();
    return *mgr;
}

bool IsRepairCommand(std::uint8_t command) {
    return command == ItemRepairTask::kWeaponReply || command == ItemRepairTask::kWeaponUpdate ||
           command == ItemRepairTask::kShieldReply || command == ItemRepairTask::kShieldUpdate;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    RkWinMgr& mgr = RepairWindows();
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    ItemRepairTask* task = ItemRepairTask::New(nullptr);
    TickTasks(0.0f);
    ItemRepairWin* dialog = ItemRepairWin::New(nullptr);
    Check(dialog != nullptr);
    float time = 0.0f;
    fuzzing::ForEachFramedMessage(data, size, [&](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        if (body.size() >= 6) {
            const std::uint16_t location = GetU16(body.data() + 4);
            dialog->SetTarget(location);
            Check(!dialog->GetTarget() || ItemRepairWin::ItemAt(location) == dialog->GetTarget());
        }
        const auto length = static_cast<std::int32_t>(body.size());
        const bool taken = task->OnPacket(12, selector, length, body.empty() ? nullptr : body.data());
        Check(taken == IsRepairCommand(selector));
        task->Update(time += 1.0f);
    });
    dialog->Cancel();
    Check(!dialog->GetKit() && !dialog->GetTarget() && !dialog->IsSent());
    mgr.CloseAll();
    ItemRepairTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    mgr.DestroyAll();
    return 0;
}

} // namespace item_repair_target

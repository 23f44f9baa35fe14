// The wedding's messages (department 8's 8/78 to 8/93 and the state and details 4/129,
// 4/148) reach the wedding task, its four dialogs and the wedding page (on the demo
// layouts, a game framework standing by): whatever the bytes, the status keeps four bits,
// the received texts stay within their 37-byte fields, the page's lines within their
// formats' limits, and no message is read past its end. Between messages the page is
// filled again from the state and the answer window answers. The input is a run of framed
// messages, each a selector byte, a 16-bit length and that many bytes; the selector is the
// command number (129 and 148 of department 4, any other of department 8).

#include "app/RkFrameMgr.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoWindows.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameFrameWork.h"
#include "game/ITask.h"
#include "ui/EditWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/guild/WeddingDialogWins.h"
#include "windows/guild/WeddingInfoWin.h"
#include "windows/guild/WeddingTask.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wedding_target {

using fuzzing::Check;

namespace {

// The window manager over the demo data and a game framework; once for the process.
RkWinMgr& WeddingWindows() {
    static RkWinMgr* mgr = [] {
        RkWinMgr* made = fuzzing::MakeDemoWindowManager(); // lives for the process
        RkFrameMgr::Instance().Register(new GameFrameWork);
        return made;
    }();
    return *mgr;
}

std::size_t TextLength(const char* text) { return text ? std::strlen(text) : 0; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    RkWinMgr& mgr = WeddingWindows();
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    WeddingTask* task = WeddingTask::New(nullptr);
    TickTasks(0.0f);
    WeddingInfoWin* page = WeddingInfoWin::New(nullptr);
    WeddingProposeOutputWin* output = task->GetProposeOutputWin();
    WeddingProposeResultWin* result = task->GetProposeResultWin();
    Check(page && output && result && task->GetProposeInputWin() && task->GetEntryWin());
    mgr.Open(page);
    fuzzing::ForEachFramedMessage(data, size, [&](std::uint8_t selector, const std::vector<std::uint8_t>& body) {
        const std::int32_t department = selector == 129 || selector == 148 ? 4 : 8;
        const auto length = static_cast<std::int32_t>(body.size());
        DispatchPacketToTasks(department, selector, length, body.empty() ? nullptr : body.data());
        if (selector == 148) {
            page->ShowDetails(body.empty() ? nullptr : body.data(), body.size());
        } else {
            page->ShowStatus();
        }
        const WEDDING_INFO& info = task->GetWeddingInfo();
        Check(info.m_ucStatus <= 0x0F);
        Check(info.PartnerName().size() <= WEDDING_INFO::kNameSize);
        Check(TextLength(output->GetProposalEdit()->GetText()) <= WeddingTask::kTextSize);
        Check(TextLength(result->GetAnswerText()->GetText()) <= WeddingTask::kTextSize);
        for (int line = 0; line < WeddingInfoWin::kLineCount; ++line) {
            Check(TextLength(page->GetLineText(line)) < 512);
        }
        // The answer window answers with a part of the body now and then.
        if (!body.empty() && (body[0] & 1) != 0 && mgr.IsOpen(output)) {
            const std::string answer(body.begin(), body.begin() + std::min<std::size_t>(body.size(), 24));
            output->GetAnswerEdit()->SetText(answer.c_str());
            (body[0] & 2) != 0 ? output->Accept() : output->Decline();
        }
    });
    mgr.CloseAll();
    WeddingTask::Release();
    ITask::FinishTree(root);
    TickTasks(0.0f);
    ITask::SetRootTask(nullptr);
    mgr.DestroyAll();
    return 0;
}

} // namespace wedding_target

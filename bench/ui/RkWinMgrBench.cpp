// The window manager's hot paths: the per-frame steps (input, requests, update) over a
// few hundred open windows with child controls, messages through a deep window tree, and
// window events posted and delivered in one frame.

#include "effects/SoundMgr.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr std::uint32_t kChildrenPerWindow = 8;

// A manager with `count` open windows in a grid, each with a row of child controls and,
// when asked, `geometry` plain nodes before each control (the quads and texts a real
// window holds beside its child windows).
struct OpenWindows {
    explicit OpenWindows(std::int64_t count, std::int64_t geometry = 0) {
        kMgr.Init();
        for (std::int64_t i = 0; i < count; ++i) {
            const auto x = static_cast<std::int32_t>((i % 16) * 60);
            const auto y = static_cast<std::int32_t>((i / 16) % 12 * 60);
            RkWin* pkWin = RkWin::New(x, y, 56, 56, nullptr, "win", static_cast<std::int32_t>(i));
            for (std::uint32_t c = 0; c < kChildrenPerWindow; ++c) {
                for (std::int64_t g = 0; g < geometry; ++g) {
                    pkWin->AttachChild(new NiNode());
                }
                RkWin::New(static_cast<std::int32_t>(c * 7), 4, 6, 6, pkWin, "control",
                           static_cast<std::int32_t>(c));
            }
            kMgr.Open(pkWin);
            kWindows.push_back(pkWin);
        }
    }
    ~OpenWindows() { kMgr.Shutdown(); }
    SoundMgr kSound;
    RkWinMgr kMgr;
    std::vector<RkWin*> kWindows;
};

// Goal: the window walks cost per child window, not per child object, so that geometry
// beside the controls (second argument: nodes before each control) adds little.
void BM_FrameStep(benchmark::State& state) {
    OpenWindows kSetup(state.range(0), state.range(1));
    float fTime = 0.0f;
    for (auto _ : state) {
        // The cursor wanders over the grid; a click every eighth frame.
        RkWin::ms_iMouseX = static_cast<std::int32_t>(fTime * 977.0f) % 1024;
        RkWin::ms_iMouseY = static_cast<std::int32_t>(fTime * 613.0f) % 768;
        const bool bClick = static_cast<std::int32_t>(fTime * 60.0f) % 8 == 0;
        RkWin::ms_kLButtonPressed.Reset(bClick);
        RkWin::ms_kLButtonDown.Reset(bClick);
        RkWin::ms_kLButtonReleased.Reset(false);
        kSetup.kMgr.ProcessInput(true);
        kSetup.kMgr.ProcessRequests();
        kSetup.kMgr.Update(fTime);
        kSetup.kMgr.Render(nullptr);
        fTime += 1.0f / 60.0f;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * (1 + kChildrenPerWindow));
}
BENCHMARK(BM_FrameStep)->Args({50, 0})->Args({200, 0})->Args({400, 0})->Args({200, 6});

// A chain of `depth` windows; the message goes up from the leaf and down from the root.
void BM_MessageThroughDeepTree(benchmark::State& state) {
    std::vector<RkWinPtr> kChain;
    kChain.emplace_back(new RkWin());
    for (std::int64_t i = 1; i < state.range(0); ++i) {
        kChain.emplace_back(new RkWin());
        kChain[kChain.size() - 2]->AttachChildWin(kChain.back());
    }
    std::int32_t aiPoint[2] = {1, 2};
    for (auto _ : state) {
        kChain.back()->Send(RkWin::MSG_SEND_PACKET, aiPoint, IDirectMessenger::ROUTE_UP);
        kChain.front()->Send(RkWin::MSG_SEND_PACKET, aiPoint, IDirectMessenger::ROUTE_DOWN);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_MessageThroughDeepTree)->Arg(8)->Arg(64)->Arg(512);

// Every open window's controls post a command to it; the request pass delivers them.
void BM_PostAndDeliverEvents(benchmark::State& state) {
    OpenWindows kSetup(state.range(0));
    for (auto _ : state) {
        for (RkWin* pkWin : kSetup.kWindows) {
            RkWin::PostCommand(pkWin, 1, 0);
        }
        kSetup.kMgr.ProcessRequests();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostAndDeliverEvents)->Arg(50)->Arg(400);

} // namespace

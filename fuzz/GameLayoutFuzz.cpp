// The layouts the world manager keeps for the character, applied to the game screen's
// window set: the window layout block (the first 258 bytes, its header kept) and the
// shortcut-bar layout (the next 23). Whatever the bytes, the pass reads no entry past the
// block, moves windows only to places near the screen, and opens at most one variant of
// each shortcut bar.

#include "fuzz/FuzzTarget.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "login/CharOptionStore.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace game_layout_target {

namespace {

constexpr std::size_t kWindowBlock = 258;
constexpr std::size_t kBarBlock = 23;
constexpr std::size_t kHeader = 5;

struct LayoutFuzzWorld {
    LayoutFuzzWorld() {
        windows.Init();
        RkWin::ms_uiScreenWidth = 1024;
        RkWin::ms_uiScreenHeight = 768;
        GetGameServices().m_kMakeWindow = [](const GameWinRequest& request) {
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        game.CreateWindows();
    }
    RkWinMgr windows;
    GameFrameWork game;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, kWindowBlock + kBarBlock);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static LayoutFuzzWorld world;
    CharOptionStore& store = CharOptionStore::Instance();
    store.Reset();
    const std::size_t windowBytes = std::min(size, kWindowBlock);
    if (windowBytes > kHeader) {
        std::memcpy(store.GetWindowLayout().data() + kHeader, data + kHeader,
                    windowBytes - kHeader);
    }
    if (size > kWindowBlock + kHeader) {
        const std::size_t barBytes = std::min(size - kWindowBlock, kBarBlock);
        std::memcpy(store.GetBarLayout().data() + kHeader, data + kWindowBlock + kHeader,
                    barBytes - kHeader);
    }
    world.game.ApplySavedLayout();
    world.game.ApplyShortcutBarLayout();
    for (std::size_t i = 0; i < GameFrameWork::kLayoutWinCount; ++i) {
        const RkWin* window = world.game.GetLayoutWin(i);
        if (window && (std::abs(window->GetX()) > 4096 || std::abs(window->GetY()) > 4096)) {
            std::abort();
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (world.windows.IsOpen(world.game.GetWin(GameWinSlot::ShortCutSubWin, i)) &&
            world.windows.IsOpen(world.game.GetWin(GameWinSlot::ShortCutSubWinV, i))) {
            std::abort();
        }
    }
    return 0;
}

} // namespace game_layout_target

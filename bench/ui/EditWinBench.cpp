// Typing into a several-line edit box of 4 KB: each character goes through the focused
// control (its key-down and its character bytes), the change event reaches the text
// window on the frame's request pass, and the frame's update lays the text out again and
// places the caret. 1,000 characters (letters, spaces, Hangul, line breaks) per round.

#include "effects/SoundMgr.h"
#include "platform/KeyboardFocus.h"
#include "platform/WindowMessages.h"
#include "ui/EditWin.h"
#include "ui/FontSlots.h"
#include "ui/RkWinMgr.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kEditBenchChars = 1000;

// The characters typed, each as its bytes.
std::vector<std::string> EditBenchCharacters() {
    static const char* const pieces[] = {"t", "e", "x", "t", " ", "\xC7\xD1", "\xB1\xDB", "1", " "};
    std::vector<std::string> characters;
    for (int i = 0; i < kEditBenchChars; ++i) {
        characters.emplace_back(i % 60 == 59 ? "\r" : pieces[i % 9]);
    }
    return characters;
}

void EditBenchDispatch(std::uint32_t id, std::uintptr_t wparam) {
    platform::WindowMessage message;
    message.m_uiMessage = id;
    message.m_uiWParam = wparam;
    platform::DispatchToKeyboardFocus(message);
}

void BM_TypeIntoMultiLineBox(benchmark::State& state) {
    SoundMgr sound;
    RkWinMgr windows;
    windows.Init();
    SetGameFace("verdana");
    RkWin* parent = RkWin::New(0, 0, 420, 300, nullptr, "parent", 0);
    EditWin* box = EditWin::New(10, 10, 400, 280, parent, EditWin::STYLE_MULTILINE, 4096, 0,
                                false, 0, false);
    windows.Open(parent);
    const std::vector<std::string> characters = EditBenchCharacters();
    float time = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        box->ClearAll();
        box->TakeFocus();
        windows.ProcessRequests();
        state.ResumeTiming();
        for (const std::string& character : characters) {
            EditBenchDispatch(platform::WM_KEYDOWN, 'A');
            for (char byte : character) {
                EditBenchDispatch(platform::WM_CHAR, static_cast<std::uint8_t>(byte));
            }
            windows.ProcessRequests();
            windows.Update(time);
            time += 1.0f / 60.0f;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEditBenchChars);
    state.counters["per_char"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kEditBenchChars),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    windows.Shutdown();
    platform::ResetKeyboardFocusState();
    ResetFontSlots();
}
BENCHMARK(BM_TypeIntoMultiLineBox)->Unit(benchmark::kMillisecond);

} // namespace

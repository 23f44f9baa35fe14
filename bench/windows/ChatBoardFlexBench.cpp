// A busy chat: 200 new lines of 200 bytes (Korean and ASCII, a coloured name in front)
// reach a tab's board of 1,500 lines, which redraws its rows after every tenth line, as
// the window's update does between bursts of messages. Goal: under 2 ms for the 200 lines
// and their 20 redraws (the board's wrap, tag carry and row texts; the rows' glyph layout
// runs in the window manager's update and is not part of it).

#include "bench/BenchBrief.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "ui/FontSlots.h"
#include "ui/RkWinMgr.h"
#include "windows/social/chat/ChatBoardFlex.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

struct ChatBenchScreen {
    ChatBenchScreen() {
        NiMainInit();
        NiGeometryInit();
        SetGameFace("verdana");
        kMgr.Init();
    }
    ~ChatBenchScreen() {
        kMgr.Shutdown();
        ResetFontSlots();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    RkWinMgr kMgr;
};

// 200 bytes: "{color,#FFFF00,[name]} : " then Korean pairs and ASCII words.
std::vector<std::string> ChatBenchLines() {
    std::vector<std::string> kLines;
    for (int i = 0; i < 200; ++i) {
        std::string kLine = "{color,#FFFF00,[Player" + std::to_string(i % 17) + "]} : ";
        for (int j = 0; kLine.size() + 5 <= 200; ++j) {
            kLine += j % 2 ? "\xB0\xA1\xB3\xAA" : "word ";
        }
        kLine.resize(200, '.');
        kLines.push_back(kLine);
    }
    return kLines;
}

void BM_ChatBoardBurst(benchmark::State& state) {
    ChatBenchScreen kScreen;
    ChatBoardFlex* pkBoard = ChatBoardFlex::New(0, 0, 420, 220, GetFontByIndex(0), true, nullptr);
    pkBoard->AllocateLines(1500);
    const std::vector<std::string> kLines = ChatBenchLines();
    const int iLines = BenchAmount(200, 20);
    for (auto _ : state) {
        for (int i = 0; i < iLines; ++i) {
            pkBoard->AddText(CHAT_NORMAL, kLines[static_cast<std::size_t>(i)].c_str());
            if (i % 10 == 9) {
                pkBoard->Update(0.0f);
            }
        }
        benchmark::DoNotOptimize(pkBoard->GetRow(ChatBoardFlex::kRowCount - 1));
    }
    state.SetItemsProcessed(state.iterations() * iLines);
}
BENCHMARK(BM_ChatBoardBurst)->Unit(benchmark::kMillisecond);

} // namespace

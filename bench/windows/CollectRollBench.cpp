// The card roll on a collection of 200 cards: one frame of the first card window while it
// rolls, a switch of the card every frame (the frame step past the roll's 0.035 s), so each
// frame finds the next card's rows, its monster and its picture (read once per card and
// kept); goal under 2 ms a frame. "goal_ratio" is the measured time over the goal (below 1
// meets it).

#include "bench/BenchBrief.h"
#include "bench/windows/DemoWindowBenchScreen.h"
#include "data/ActorTables.h"
#include "data/GameInfoTables.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiPNGReader.h"
#include "tools/zrn/ZrnWriter.h"
#include "windows/quest/CollectCardWin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

constexpr double kRollFrameGoalUs = 2000.0;
constexpr std::uint16_t kRollBenchCards = 200;

struct CollectRollBenchScreen : DemoWindowBenchScreen {
    CollectRollBenchScreen() : DemoWindowBenchScreen("collect_roll_bench") {
        // The card pictures are PNG files.
        auto* pkConverter = new NiDevImageConverter;
        pkConverter->AddReader(new NiPNGReader);
        NiImageConverter::SetImageConverter(pkConverter);
        // 200 cards of the four grades; every tenth names a demo monster.
        ZrnWriter cards(CollectCardTab::kTableId);
        ZrnWriter views(CollectCardViewTab::kTableId);
        for (std::uint16_t id = 1; id <= kRollBenchCards; ++id) {
            const std::string name = "BenchCard" + std::to_string(id);
            cards.AddRow(ZrnRowBuilder(126).U16(0, id).Text(2, 32, name).U32(34, id % 4u).U32(38, id % 4u + 1));
            views.AddRow(ZrnRowBuilder(1177)
                             .U16(0, id)
                             .Text(2, 32, id % 2 ? "CardWolf" : name)
                             .Text(34, 64, name)
                             .Text(98, 256, "A card of the benchmark's collection.")
                             .Text(354, 32, id % 10 == 0 ? "Wolf" : ""));
        }
        const std::string root = m_kFolder.Path().string() + "/ResSystem/";
        cards.WriteFile(root + "CollectCard.zrn");
        views.WriteFile(root + "CollectCardView.zrn");
        CollectCardTab::Load("ResSystem\\CollectCard.zrn");
        CollectCardViewTab::Load("ResSystem\\CollectCardView.zrn");
        MobInfoTab::Load("ResSystem\\MobInfo.zrn");
    }
};

void BM_CollectRollFrameOf200Cards(benchmark::State& state) {
    CollectRollBenchScreen kScreen;
    CollectCardWin* pkWin = CollectCardWin::New(nullptr);
    if (!pkWin) {
        state.SkipWithError("no card window");
        return;
    }
    pkWin->Show(true);
    pkWin->SetRandomSeed(5);
    pkWin->StartRoll();
    float fNow = 1.0f;
    double totalUs = 0.0;
    for (auto _ : state) {
        fNow += 0.04f;
        const auto start = std::chrono::steady_clock::now();
        pkWin->StepRoll(fNow, 0.0f);
        totalUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    if (!pkWin->IsRolling() || pkWin->GetPictureCard() == 0) {
        state.SkipWithError("the roll showed no card");
        return;
    }
    const double each = state.iterations() ? totalUs / static_cast<double>(state.iterations()) : 0.0;
    state.counters["us"] = each;
    state.counters["goal_ratio"] = each / kRollFrameGoalUs;
}
BENCHMARK(BM_CollectRollFrameOf200Cards)->Iterations(BenchAmount(2000, 10));

} // namespace

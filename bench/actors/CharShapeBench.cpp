// The character shape when equipment changes: a full body set (body, legs and shoes)
// exchanged on a bound player body, each part copied from the set and bound to the body's
// own skeleton (goal: well under a frame, 2 ms).

#include "actors/ActorModelCache.h"
#include "actors/CharSet.h"
#include "actors/CharShape.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// The Fighter class folders and the class table in a private data root.
class ShapeBenchData {
public:
    ShapeBenchData() : m_kFolder("char_shape_bench") {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        platform::PathResolver::Instance().SetDataRoot(m_kFolder.Path().string());
        ZrnWriter classes(CharClass::kTableId);
        for (int i = 0; i < 28; ++i) {
            ZrnRowBuilder row(64);
            row.U8(0, static_cast<std::uint8_t>(i)).Text(5, 16, i == 1 ? "Fighter" : "");
            classes.AddRow(row);
        }
        Write("ResSystem/ClassName.zrn", classes.Build());
        for (bool male : {true, false}) {
            for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", male)) {
                Write(file.m_kPath, file.m_kBytes);
            }
        }
        platform::PathResolver::Instance().ForgetListings();
        CharClass::Load("ResSystem\\ClassName.zrn");
    }
    ~ShapeBenchData() {
        CharClass::ReleaseInstance();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

private:
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = m_kFolder.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TestTempFolder m_kFolder;
};

void BM_SwapPartFullSet(benchmark::State& state) {
    ShapeBenchData data;
    {
        ActorModelCache cache;
        NiPointer<NiActorManager> actor = cache.GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
        CharSet* set = cache.GetCharSet(1, 1, 1);
        if (!actor || !set) {
            state.SkipWithError("no actor or set");
            return;
        }
        CharShape shape;
        const std::uint8_t appearance[4] = {1 << 2 | 0x80, 0, 0, 0};
        shape.SetAppearanceBytes(appearance);
        actor->GetNIFRoot()->Update(0.0f, true);
        shape.BindBody(actor->GetNIFRoot());
        for (auto _ : state) {
            const bool swapped =
                shape.ReplaceBodyPart(set) && shape.ReplaceLegPart(set) && shape.ReplaceShoesPart(set);
            if (!swapped) {
                state.SkipWithError("swap failed");
                break;
            }
        }
        state.counters["goal_ms"] = 2.0;
    }
}
BENCHMARK(BM_SwapPartFullSet)->Unit(benchmark::kMicrosecond);

} // namespace

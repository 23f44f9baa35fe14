// A mover with ten seats, all taken: the seat step of Mover::Update that carries the ten
// occupants to their seats every frame. Goal: under 5 microseconds. Beside it a passenger
// boarding and leaving again; after the warm-up a board and a leave allocate nothing (the
// "allocations" counter).

#include "actors/ActorModelCache.h"
#include "actors/Mover.h"
#include "bench/BenchAllocations.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiTransformController.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tools/kf/KfWriter.h"
#include "tools/kfm/KfmWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// The same id goes into the row of MoverMain.zrn and into InitFromMoverRecord, so the two stay in
// step through this constant.
constexpr std::uint32_t kMoverBenchId = 7;
// Sets the number of seat rows, chair nodes and occupants, and MoverBenchMake checks the loaded
// seat count against it. BM_MoverBoardAndLeave uses seat index 3, so it must not go below 4.
constexpr int kMoverBenchSeats = 10;

// The mover's tables and its model with ten seat nodes, in a private data root.
class MoverBenchData {
public:
    // The order matters: the libraries are started before any node is built, the files are written
    // under the new data root, and the tables are loaded last, once everything they read is on
    // disk.
    MoverBenchData() : m_kFolder("mover_bench") {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        const std::filesystem::path root = m_kFolder.Path();
        platform::PathResolver::Instance().SetDataRoot(root.string());
        std::filesystem::create_directories(root / "ResSystem");
        // Opening an output file does not create missing folders, so both must exist before the
        // first write.
        std::filesystem::create_directories(root / "ResChar/Cart");
        ZrnWriter main(MoverMainTab::kTableId);
        main.AddRow(ZrnRowBuilder(168).U32(0, kMoverBenchId).Text(4, 32, "Cart"));
        Write("ResSystem/MoverMain.zrn", main.Build());
        ZrnWriter view(MoverViewTab::kTableId);
        // The texts tie the tables together: "Cart" at offset 0 repeats the text of the main row,
        // and "CartSeats" at 224 is what each seat row carries at its offset 0.
        view.AddRow(ZrnRowBuilder(260).Text(0, 32, "Cart").Text(64, 32, "Cart").Text(96, 32, "-")
                        .Text(224, 32, "CartSeats"));
        Write("ResSystem/MoverView.zrn", view.Build());
        ZrnWriter slots(MoverSlotViewTab::kTableId);
        for (int seat = 1; seat <= kMoverBenchSeats; ++seat) {
            // Seat numbers in the table run from 1 to 10, while SeatChar below is given indices
            // from 0 to 9.
            slots.AddRow(ZrnRowBuilder(64).Text(0, 32, "CartSeats").U8(32, static_cast<std::uint8_t>(seat)).U8(33, 1));
        }
        Write("ResSystem/MoverSlotView.zrn", slots.Build());
        {
            // The smart pointers live only in this block, so the node tree is let go right after
            // the save and long before the libraries are shut down.
            NiNodePtr model = new NiNode;
            model->SetName("Scene Root");
            NiNode* bone = new NiNode;
            bone->SetName("Bip01");
            NiTransformControllerPtr controller = new NiTransformController;
            // The target carries the name "Bip01", which the channel of the idle sequence below
            // names as well.
            controller->SetTarget(bone);
            model->AttachChild(bone);
            for (int seat = 1; seat <= kMoverBenchSeats; ++seat) {
                char name[32];
                // The first chair has no number: the names run "#Chair", "#Chair02", and so on to
                // "#Chair10".
                if (seat == 1) {
                    std::snprintf(name, sizeof(name), "#Chair");
                } else {
                    std::snprintf(name, sizeof(name), "#Chair%02d", seat);
                }
                NiNode* chair = new NiNode;
                chair->SetName(name);
                // Each chair gets its own place along x, for example seat 3 at (30, 4, 12).
                chair->SetTranslate(NiPoint3(static_cast<float>(seat) * 10.0f, 4.0f, 12.0f));
                model->AttachChild(chair);
            }
            NiStream stream;
            stream.InsertObject(model);
            stream.Save((root / "ResChar/Cart/model.nif").string().c_str());
        }
        KfWriter idle("idle");
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Bip01";
        channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(0, 0, 1)}};
        idle.AddChannel(channel);
        idle.SetKeyRange(0.0f, 1.0f);
        const std::string base = (root / "ResChar/Cart/").string();
        KfmWriter::WriteSequences(base + "all.kf", {&idle});
        KfmWriter set;
        // The model path and root must match the file saved above and the name given to its top
        // node.
        set.m_kModelPath = "model.nif";
        set.m_kModelRoot = "Scene Root";
        set.AddSequence(101000, "all.kf", 0);
        KfmWriter::WriteFile(base + "Cart.kfm", set.SaveBinary("2.0.0.0"));
        // The files were made after the data root was set, so listings taken earlier must not be
        // used by the loads that follow.
        platform::PathResolver::Instance().ForgetListings();
        MoverMainTab::Load("ResSystem\\MoverMain.zrn");
        MoverViewTab::Load("ResSystem\\MoverView.zrn");
        MoverSlotViewTab::Load("ResSystem\\MoverSlotView.zrn");
    }
    // Takes things down in reverse: the tables go first, then the libraries in the opposite order
    // of their start. The folder member is destroyed only after this body has run.
    ~MoverBenchData() {
        MoverMainTab::ReleaseInstance();
        MoverViewTab::ReleaseInstance();
        MoverSlotViewTab::ReleaseInstance();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    // A copy would release the tables and shut the libraries down a second time.
    MoverBenchData(const MoverBenchData&) = delete;
    MoverBenchData& operator=(const MoverBenchData&) = delete;

private:
    void Write(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and can be read as soon as Write returns.
        std::ofstream(m_kFolder.Path() / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TestTempFolder m_kFolder;
};

// The loaded mover and ten occupants (made before the mover so that they outlive it).
struct MoverBenchScene {
    std::vector<std::unique_ptr<Char>> m_kOccupants;
    // Members are destroyed in reverse order of declaration, so keep this one last: the mover then
    // goes before the occupants it may still seat.
    std::unique_ptr<Mover> m_pkMover;
};

// On false the scene is left partly filled, so callers must give up on it.
bool MoverBenchMake(MoverBenchScene& scene) {
    for (int i = 0; i < kMoverBenchSeats; ++i) {
        scene.m_kOccupants.push_back(std::make_unique<Char>());
    }
    scene.m_pkMover = std::make_unique<Mover>();
    Mover& mover = *scene.m_pkMover;
    // The checks stop at the first failure: the model is loaded only for a mover whose record was
    // accepted, and the seats are counted only after the model has loaded.
    if (!mover.InitFromMoverRecord(kMoverBenchId, 60, 100) || !mover.LoadModel(true, 0) ||
        mover.GetSeatCount() != kMoverBenchSeats) {
        return false;
    }
    mover.SetPositionAndHeading(NiPoint3(100.0f, 200.0f, 0.0f), NiPoint3(1.0f, 0.0f, 0.0f));
    return true;
}

void BM_MoverSeatStepTenOccupants(benchmark::State& state) {
    // The order of these three locals matters: the scene is destroyed first, then the cache, and
    // last the data, whose destructor shuts the engine libraries down.
    MoverBenchData data;
    ActorModelCache cache;
    MoverBenchScene scene;
    if (!MoverBenchMake(scene)) {
        state.SkipWithError("no mover model");
        return;
    }
    Mover& mover = *scene.m_pkMover;
    for (int i = 0; i < kMoverBenchSeats; ++i) {
        // All ten are seated before the timed loop, so boarding is no part of the measured time.
        mover.SeatChar(scene.m_kOccupants[static_cast<std::size_t>(i)].get(), static_cast<std::uint32_t>(i));
    }
    float x = 100.0f;
    for (auto _ : state) {
        // Moves the mover on every pass, from 101 upwards, so that the seats have a new place to
        // follow each time.
        x += 1.0f;
        mover.SetPosition(NiPoint3(x, 200.0f, 0.0f));
        mover.UpdateSeats();
    }
    mover.ReleaseAllSeats();
}
BENCHMARK(BM_MoverSeatStepTenOccupants)->Unit(benchmark::kMicrosecond);

void BM_MoverBoardAndLeave(benchmark::State& state) {
    MoverBenchData data;
    ActorModelCache cache;
    MoverBenchScene scene;
    if (!MoverBenchMake(scene)) {
        state.SkipWithError("no mover model");
        return;
    }
    Mover& mover = *scene.m_pkMover;
    Char& passenger = *scene.m_kOccupants.back();
    // Warm-up: the seat's node lists and the passenger's actions take their room once.
    for (int i = 0; i < 4; ++i) {
        // Uses the same passenger and seat as the measured loop, since room taken by another pair
        // would not help it.
        mover.SeatChar(&passenger, 3);
        mover.ReleaseSeat(3);
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        // Counting covers just the board and the leave. The two counter calls themselves still
        // fall within the measured time.
        bench::StartCountingAllocations();
        mover.SeatChar(&passenger, 3);
        mover.ReleaseSeat(3);
        allocations += bench::StopCountingAllocations();
    }
    // This is the sum over all iterations, not a mean: one allocation per round in 1000 rounds
    // would show as 1000.
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_MoverBoardAndLeave)->Unit(benchmark::kMicrosecond);

} // namespace

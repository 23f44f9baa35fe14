// A frame of the mini-house room while the owner moves a piece: 100 placed pieces with 5
// collision volumes each, the clone in hand tested against them and the placement light
// chosen (goal: below 1 ms a frame).

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "world/MiniHouseRoom.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Fills a room with a ten by ten grid of pieces, then measures frames in which a clone sweeps
// along x. The pieces and the clone come from the same model builder, but the room receives them
// as two sides: object collision for the placed ones, moving collision for the clone. A frame
// moves the clone, runs the placement test, updates the room and reads the contact state.
constexpr int kRoomBenchPieces = 100;
constexpr int kRoomBenchVolumes = 5;

// A piece's model: its numbered volumes, boxes of 10 units along x.
NiNode* RoomBenchModel(const NiPoint3& at) {
    auto* model = new NiNode;
    model->SetTranslate(at);
    for (int i = 0; i < kRoomBenchVolumes; ++i) {
        auto* volume = new NiNode;
        char name[16];
        // Gives CollNode000 to CollNode004; with the terminator that takes 12 of the 16 bytes.
        std::snprintf(name, sizeof(name), "CollNode%03d", i);
        volume->SetName(name);
        volume->SetTranslate(NiPoint3(10.0f * static_cast<float>(i), 0.0f, 0.0f));
        auto* data = new NiCollisionData(volume);
        data->SetCollisionMode(NiCollisionData::USE_ABV);
        data->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        // The extents are half-lengths, so a box reaches 4 units either way from its node, and
        // neighbours 10 apart leave a gap of 2.
        data->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0),
                                                               NiPoint3(0, 0, 1), NiPoint3(4, 4, 4)));
        model->AttachChild(volume);
    }
    // Pushes the model's translation down to the volumes' world transforms once they are all
    // attached.
    model->Update(0.0f);
    return model;
}

void BM_MiniHouseRoomFrameWhileMoving(benchmark::State& state) {
    NiMainInit();
    NiGeometryInit();
    NiCollisionInit();
    NiNodePtr scene = new NiNode;
    MiniHouseRoom room;
    room.Init(scene);
    NiNodePtr objects = new NiNode;
    NiNodePtr highlight = new NiNode;
    scene->AttachChild(objects);
    scene->AttachChild(highlight);
    room.SetRoomNode(objects);
    room.SetHighlightRoot(highlight);
    for (int i = 0; i < kRoomBenchPieces; ++i) {
        auto piece = std::make_unique<mhObject>();
        // Piece 37 stands in column 7 of row 3, at (420, 180, 0).
        NiNode* model = RoomBenchModel(NiPoint3(60.0f * static_cast<float>(i % 10), 60.0f * static_cast<float>(i / 10), 0));
        piece->Init(static_cast<std::uint16_t>(i), 500, model);
        objects->AttachChild(model);
        room.AddObjectCollision(model);
        // The move empties piece, so the steps before it use the separate model pointer or come
        // first.
        room.AddObject(std::move(piece));
    }
    NiNodePtr clone = RoomBenchModel(NiPoint3(0, 0, 0));
    highlight->AttachChild(clone);
    room.AddMovingCollision(clone);
    room.SetPlacing(clone);
    room.SetMouseMode(MiniHouseRoom::kMoveMouseMode);
    float t = 0.0f;
    int blocked = 0;
    for (auto _ : state) {
        t += 1.0f / 30.0f;
        // The clone advances about 3.3 units a frame and wraps at 600, the width of the ten
        // columns, so a sweep takes about 180 frames.
        clone->SetTranslate(NiPoint3(std::fmod(t * 100.0f, 600.0f), 30.0f, 0.0f));
        room.TestPlacement(t);
        room.Update(t);
        // The comparison adds 1 for a frame with a nonzero contact state; the sum is kept so the
        // reads cannot be optimised away.
        blocked += room.GetContactState() != 0;
    }
    benchmark::DoNotOptimize(blocked);
    room.Release();
}
BENCHMARK(BM_MiniHouseRoomFrameWhileMoving)->Unit(benchmark::kMicrosecond);

} // namespace

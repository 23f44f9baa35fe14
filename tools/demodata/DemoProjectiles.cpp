// The shot ranged monsters and archers fire ("Arrow"): a small bright bolt, two crossed
// discs that show from any side while it flies.

#include "engine/core/NiMatrix3.h"
#include "tools/demodata/DemoTables.h"

namespace {

constexpr float kDemoBoltSize = 16.0f;

} // namespace

void BuildDemoProjectiles(DemoTables& tables) {
    const std::uint8_t inner[4] = {255, 250, 200, 255};
    const std::uint8_t outer[4] = {255, 140, 30, 255};
    NiNodePtr root = BuildDemoDisc("Arrow", "Bolt", inner, outer, kDemoBoltSize);
    // The second disc stands upright across the first.
    NiNodePtr across = BuildDemoDisc("Across", "Bolt", inner, outer, kDemoBoltSize);
    NiMatrix3 turn;
    turn.MakeXRotation(kDemoQuarterTurn);
    across->SetRotate(turn);
    root->AttachChild(across);
    root->Update(0.0f);
    tables.AddFile("ResEffect/Arrow.nif", SaveDemoModel(root, "Arrow.nif"));
}

// The dice boards' word effect as the board plays it: the win burst is turned half round
// about the view axis by the board, and its word must still read upright (the corner of
// the picture's first texel at the top left of the screen, y running downwards).

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tests/tools/demodata/DemoFilesByPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

TEST(DemoDiceEffectsTest, TheWinBurstsWordReadsUprightTurnedAsTheBoardPlaysIt) {
    const auto file = DemoFilesByPath().find("ResEffect/BetWin.nif");
    ASSERT_NE(file, DemoFilesByPath().end());
    const std::vector<std::uint8_t>& bytes = file->second;
    NiMainInit();
    NiAnimationInit();
    NiGeometryInit();
    {
        NiStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())))
            << stream.GetLastErrorMessage();
        auto* root = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        ASSERT_NE(root, nullptr);
        NiMatrix3 boardTurn;
        boardTurn.MakeZRotation(std::numbers::pi_v<float>);
        root->SetRotate(boardTurn);
        root->Update(0.5f);
        auto* plate = NiDynamicCast<NiTriBasedGeom>(root->GetObjectByName("Plate"));
        ASSERT_NE(plate, nullptr);
        NiGeometryData* data = plate->GetModelData();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->GetTextures(), nullptr);
        // Where the picture's top-left texel and the plate's corners stand on the screen.
        NiPoint3 first;
        bool found = false;
        float minX = std::numeric_limits<float>::max();
        float minY = std::numeric_limits<float>::max();
        for (std::uint16_t i = 0; i < data->GetVertexCount(); ++i) {
            const NiPoint3 at = plate->GetWorldTransform() * data->GetVertices()[i];
            minX = std::min(minX, at.x);
            minY = std::min(minY, at.y);
            const NiPoint2& uv = data->GetTextures()[i];
            if (uv.x < 0.01f && uv.y < 0.01f) {
                first = at;
                found = true;
            }
        }
        ASSERT_TRUE(found);
        EXPECT_NEAR(first.x, minX, 0.5f);
        EXPECT_NEAR(first.y, minY, 0.5f);
    }
    NiGeometryShutdown();
    NiAnimationShutdown();
    NiMainShutdown();
}

} // namespace

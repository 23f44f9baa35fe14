// The terrain's height query and its ground-decal mesh over small grids of our own,
// loaded from the map generator's files.

#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/support/GridTerrain.h"
#include "world/CRkTerrain.h"
#include "world/DecalMeshData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Heights of the plane z = 2x + 3y + 1 on a grid of W x H vertices, cells 10 x 5.
std::vector<float> TerrainPlaneHeights(int w, int h) {
    std::vector<float> heights;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            heights.push_back(2.0f * (10.0f * c) + 3.0f * (5.0f * r) + 1.0f);
        }
    }
    return heights;
}

TEST(CRkTerrainTest, GridsThatCannotStandAreRefused) {
    TestDataRoot root("terrain_grid");
    struct GridCase {
        int w, h;
        float cw, ch;
        std::size_t count;
    };
    const GridCase cases[] = {{1, 4, 1.0f, 1.0f, 4},  {4, 1, 1.0f, 1.0f, 4},
                              {2, 2, 0.0f, 1.0f, 4},  {2, 2, 1.0f, -1.0f, 4},
                              {2, 2, NAN, 1.0f, 4},   {3, 3, 1.0f, 1.0f, 8}};
    for (const GridCase& c : cases) {
        RkWdTerrain::CRkTerrain terrain;
        EXPECT_FALSE(
            LoadGridTerrain(terrain, root, c.w, c.h, c.cw, c.ch, std::vector<float>(c.count)));
        EXPECT_FALSE(terrain.IsLoaded());
        float z = 0.0f;
        EXPECT_FALSE(terrain.GetHeight(0.5f, 0.5f, z, nullptr));
    }
}

TEST(CRkTerrainTest, HeightsOnAPlaneAndAtTheGridEdges) {
    TestDataRoot root("terrain_grid");
    RkWdTerrain::CRkTerrain terrain;
    ASSERT_TRUE(LoadGridTerrain(terrain, root, 5, 4, 10.0f, 5.0f, TerrainPlaneHeights(5, 4)));
    struct HeightCase {
        float x, y;
        bool answered;
    };
    const HeightCase cases[] = {
        {0.0f, 0.0f, true},   {12.5f, 7.0f, true},  {25.0f, 5.0f, true}, {39.9f, 14.9f, true},
        {-5.0f, 3.0f, true},  // truncates to column 0: still answered
        {40.0f, 3.0f, false}, // x = (W - 1) x cell width lies in column W - 1
        {3.0f, 15.0f, false}, {-10.0f, 3.0f, false}, {1e30f, 0.0f, false}, {NAN, 0.0f, false},
    };
    for (const HeightCase& c : cases) {
        float z = -1.0f;
        NiPoint3 normal;
        EXPECT_EQ(terrain.GetHeight(c.x, c.y, z, &normal), c.answered) << c.x << " " << c.y;
        if (c.answered) {
            EXPECT_NEAR(z, 2.0f * c.x + 3.0f * c.y + 1.0f, 1e-3f) << c.x << " " << c.y;
            EXPECT_GT(normal.z, 0.0f);
            EXPECT_NEAR(normal.Length(), 1.0f, 5e-3f); // the engine's fast square root
            NiPoint3 point;
            ASSERT_TRUE(terrain.GetGroundPoint(c.x, c.y, point, nullptr));
            EXPECT_EQ(point, NiPoint3(c.x, c.y, z));
        }
    }
}

// One raised corner shows which diagonal splits each quad: even cells along c1-c2, odd
// cells along c0-c3.
TEST(CRkTerrainTest, QuadsSplitAlongTheDiagonalOfTheirParity) {
    TestDataRoot root("terrain_grid");
    RkWdTerrain::CRkTerrain terrain;
    // 3 x 2 vertices, cells of 1: cell (0, 0) even, cell (1, 0) odd; vertex (1, 1) raised
    // (c3 of the even cell, c2 of the odd one) and vertex (2, 0) raised (c1 of the odd).
    std::vector<float> heights = {0.0f, 0.0f, 4.0f, 0.0f, 8.0f, 0.0f};
    ASSERT_TRUE(LoadGridTerrain(terrain, root, 3, 2, 1.0f, 1.0f, heights));
    struct SplitCase {
        float x, y, z;
    };
    const SplitCase cases[] = {
        {0.25f, 0.25f, 0.0f}, // even cell, triangle (c0, c1, c2)
        {0.75f, 0.75f, 4.0f}, // even cell, triangle (c2, c1, c3): 8 x (0.75 + 0.75 - 1)
        {1.75f, 0.25f, 2.0f}, // odd cell, triangle (c0, c1, c3): 4 x (0.75 - 0.25)
        {1.25f, 0.75f, 4.0f}, // odd cell, triangle (c0, c3, c2): 8 x (0.75 - 0.25)
    };
    for (const SplitCase& c : cases) {
        float z = -1.0f;
        ASSERT_TRUE(terrain.GetHeight(c.x, c.y, z, nullptr));
        EXPECT_NEAR(z, c.z, 1e-4f) << c.x << " " << c.y;
    }
}

class CRkTerrainDecalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        NiMainInit();
        NiGeometryInit();
    }
    void SetUp() override {
        // 6 x 5 vertices, cells 10 x 5: extent 50 x 20.
        ASSERT_TRUE(
            LoadGridTerrain(m_kTerrain, m_kRoot, 6, 5, 10.0f, 5.0f, TerrainPlaneHeights(6, 5)));
        m_spPiece = new NiTriShape(CreateDecalMeshData(4, 2));
    }
    NiTriShapeDynamicData* Data() const {
        return NiDynamicCast<NiTriShapeDynamicData>(m_spPiece->GetModelData());
    }

    TestDataRoot m_kRoot{"terrain_decal"};
    RkWdTerrain::CRkTerrain m_kTerrain;
    NiPointer<NiTriShape> m_spPiece;
};

TEST_F(CRkTerrainDecalTest, MeshCoversTheCellsUnderTheRectangle) {
    struct MeshCase {
        float cx, cy, w, d;
        std::uint16_t vertices, triangles;
        float x0, y0, x1, y1; // the vertex extent
    };
    const MeshCase cases[] = {
        // Inside: columns 1..3, rows 1..3.
        {25.0f, 10.0f, 10.0f, 6.0f, 9, 8, 20.0f, 5.0f, 40.0f, 15.0f},
        {22.0f, 8.0f, 10.0f, 6.0f, 9, 8, 10.0f, 5.0f, 30.0f, 15.0f},
        // Over the near edges: clamped to column and row 0.
        {0.0f, 0.0f, 10.0f, 4.0f, 4, 2, 0.0f, 0.0f, 10.0f, 5.0f},
        // Ending exactly on the far edges, and past them: the last cells, no vertex
        // beyond the grid.
        {45.0f, 17.5f, 10.0f, 5.0f, 4, 2, 40.0f, 15.0f, 50.0f, 20.0f},
        {48.0f, 19.0f, 10.0f, 5.0f, 4, 2, 40.0f, 15.0f, 50.0f, 20.0f},
        // The whole grid and more.
        {25.0f, 10.0f, 200.0f, 200.0f, 30, 40, 0.0f, 0.0f, 50.0f, 20.0f},
    };
    for (const MeshCase& c : cases) {
        ASSERT_TRUE(m_kTerrain.BuildDecalMesh(c.cx, c.cy, c.w, c.d, m_spPiece)) << c.cx;
        NiTriShapeDynamicData* data = Data();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->GetActiveVertexCount(), c.vertices) << c.cx;
        EXPECT_EQ(data->GetActiveTriangleCount(), c.triangles) << c.cx;
        EXPECT_GE(data->GetVertexCount(), c.vertices);
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
        for (std::uint16_t v = 0; v < data->GetActiveVertexCount(); ++v) {
            const NiPoint3& p = data->GetVertices()[v];
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
            EXPECT_FLOAT_EQ(p.z, 2.0f * p.x + 3.0f * p.y + 1.0f);
            EXPECT_FLOAT_EQ(data->GetTextures()[v].x, (c.cx - p.x) / c.w + 0.5f);
            EXPECT_FLOAT_EQ(data->GetTextures()[v].y, (c.cy - p.y) / c.d + 0.5f);
        }
        EXPECT_EQ(lo[0], c.x0);
        EXPECT_EQ(lo[1], c.y0);
        EXPECT_EQ(hi[0], c.x1);
        EXPECT_EQ(hi[1], c.y1);
        for (std::uint32_t i = 0; i < 3u * data->GetActiveTriangleCount(); ++i) {
            EXPECT_LT(data->GetTriList()[i], data->GetActiveVertexCount());
        }
    }
}

TEST_F(CRkTerrainDecalTest, NothingIsBuiltOffTheGridOrWithoutDecalData) {
    struct OffCase {
        float cx, cy;
    };
    const OffCase cases[] = {{-10.0f, 10.0f}, {60.0f, 10.0f}, {25.0f, -10.0f}, {25.0f, 30.0f}};
    for (const OffCase& c : cases) {
        EXPECT_FALSE(m_kTerrain.BuildDecalMesh(c.cx, c.cy, 10.0f, 10.0f, m_spPiece)) << c.cx;
    }
    EXPECT_FALSE(m_kTerrain.BuildDecalMesh(25.0f, 10.0f, 10.0f, 10.0f, nullptr));
    NiPointer<NiTriShape> plain = new NiTriShape(new NiTriShapeData);
    EXPECT_FALSE(m_kTerrain.BuildDecalMesh(25.0f, 10.0f, 10.0f, 10.0f, plain));
    RkWdTerrain::CRkTerrain unloaded;
    EXPECT_FALSE(unloaded.BuildDecalMesh(25.0f, 10.0f, 10.0f, 10.0f, m_spPiece));
    EXPECT_EQ(Data()->GetActiveVertexCount(), 0u);
}

// Data too small is replaced by data for twice the vertices; big enough data is kept.
TEST_F(CRkTerrainDecalTest, SmallDataIsReplaced) {
    NiGeometryData* first = m_spPiece->GetModelData();
    ASSERT_TRUE(m_kTerrain.BuildDecalMesh(25.0f, 10.0f, 10.0f, 6.0f, m_spPiece));
    NiGeometryData* second = m_spPiece->GetModelData();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetVertexCount(), 18u);
    ASSERT_TRUE(m_kTerrain.BuildDecalMesh(5.0f, 2.0f, 10.0f, 4.0f, m_spPiece));
    EXPECT_EQ(m_spPiece->GetModelData(), second);
}

} // namespace

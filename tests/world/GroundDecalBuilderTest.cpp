// Ground decals against a ground of our own: flat "house" grids carrying collision data
// under a target scene, and a flat terrain. The decal's pieces must copy exactly the
// triangles that touch the probe box, keep them in their geometry's model space with the
// geometry's transform, and map the rectangle onto the texture; pieces are reused from
// build to build and surplus ones hidden.

#include "engine/collision/NiBoxBV.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/support/GridTerrain.h"
#include "tests/world/DecalGround.h"
#include "world/CRkTerrain.h"
#include "world/GroundDecalBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

NiTriShape* DecalPieceAt(NiNode* decal, unsigned int i) {
    return i < decal->GetArrayCount() ? NiDynamicCast<NiTriShape>(decal->GetAt(i)) : nullptr;
}

NiTriShapeDynamicData* DecalDataOf(NiTriShape* piece) {
    return piece ? NiDynamicCast<NiTriShapeDynamicData>(piece->GetModelData()) : nullptr;
}

unsigned int DecalVisiblePieces(NiNode* decal) {
    unsigned int visible = 0;
    for (unsigned int i = 0; i < decal->GetArrayCount(); ++i) {
        if (decal->GetAt(i) && !decal->GetAt(i)->GetAppCulled()) {
            ++visible;
        }
    }
    return visible;
}

// The world position of a piece's vertex.
NiPoint3 DecalWorldOf(NiTriShape* piece, const NiPoint3& model) {
    return piece->GetTranslate() + piece->GetRotate() * model * piece->GetScale();
}

class GroundDecalBuilderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InitDecalEngine();
    }
    void SetUp() override {
        m_spScene = new NiNode;
        m_kBuilder.Init();
        m_kBuilder.SetTargetScene(m_spScene);
        m_spDecal = new NiNode;
    }
    NiTriShape* AddHouse(NiTriShape* house) {
        m_spScene->AttachChild(house);
        m_spScene->Update(0.0f);
        return house;
    }
    // Every vertex of every shown scene piece maps the rectangle around the centre onto
    // the texture; corners are vertices of the source geometry's model data.
    void ExpectSceneMapping(unsigned int pieces, float cx, float cy) {
        for (unsigned int i = 0; i < pieces; ++i) {
            NiTriShape* piece = DecalPieceAt(m_spDecal, i);
            NiTriShapeDynamicData* data = DecalDataOf(piece);
            ASSERT_NE(data, nullptr) << i;
            for (std::uint16_t v = 0; v < data->GetActiveVertexCount(); ++v) {
                const NiPoint3 world = DecalWorldOf(piece, data->GetVertices()[v]);
                EXPECT_NEAR(data->GetTextures()[v].x, (world.x - cx) / m_kBuilder.GetXSize() + 0.5f,
                            1e-4f);
                EXPECT_NEAR(data->GetTextures()[v].y, (world.y - cy) / m_kBuilder.GetYSize() + 0.5f,
                            1e-4f);
            }
        }
    }

    // A flat terrain of 21 x 21 vertices, 10 units apart, at height 0.
    void MakeDecalFlatTerrain() {
        ASSERT_TRUE(LoadGridTerrain(m_kTerrain, m_kRoot, 21, 21, 10.0f, 10.0f,
                                    std::vector<float>(21 * 21, 0.0f)));
    }

    NiNodePtr m_spScene;
    NiNodePtr m_spDecal;
    GroundDecalBuilder m_kBuilder;
    TestDataRoot m_kRoot{"decal_terrain"};
    RkWdTerrain::CRkTerrain m_kTerrain;
};

TEST_F(GroundDecalBuilderTest, ConstructionInitAndRelease) {
    GroundDecalBuilder builder;
    EXPECT_EQ(builder.GetProbe(), nullptr);
    EXPECT_FLOAT_EQ(builder.GetXSize(), 20.0f);
    EXPECT_FLOAT_EQ(builder.GetYSize(), 20.0f);
    builder.Init();
    ASSERT_NE(builder.GetProbe(), nullptr);
    EXPECT_NE(builder.GetProbe()->GetObjectByName(GroundDecalBuilder::kProbeDisplayName), nullptr);
    ASSERT_NE(builder.GetCollisionGroup(), nullptr);
    EXPECT_EQ(builder.GetCollisionGroup()->GetColliderCount(), 1u);
    EXPECT_EQ(builder.GetCollisionGroup()->GetCollideeCount(), 0u);
    builder.SetTargetScene(m_spScene);
    builder.SetTargetScene(m_spScene);
    EXPECT_EQ(builder.GetCollisionGroup()->GetCollideeCount(), 1u);
    builder.SetTargetScene(nullptr);
    EXPECT_EQ(builder.GetCollisionGroup()->GetCollideeCount(), 0u);
    builder.SetSize(30.0f, 40.0f);
    auto* data = NiDynamicCast<NiCollisionData>(builder.GetProbe()->GetCollisionObject());
    ASSERT_NE(data, nullptr);
    const auto* box = static_cast<const NiBoxBV*>(data->GetModelABV());
    ASSERT_EQ(box->Type(), NiBoundingVolume::BOX_BV);
    EXPECT_FLOAT_EQ(box->GetExtent(0), 20.0f);
    EXPECT_FLOAT_EQ(box->GetExtent(1), 15.0f);
    EXPECT_FLOAT_EQ(box->GetExtent(2), 30.0f);
    // One display only after a resize.
    unsigned int displays = 0;
    for (unsigned int i = 0; i < builder.GetProbe()->GetArrayCount(); ++i) {
        displays += builder.GetProbe()->GetAt(i) != nullptr;
    }
    EXPECT_EQ(displays, 1u);
    builder.Release();
    EXPECT_EQ(builder.GetProbe(), nullptr);
    EXPECT_EQ(builder.GetCollisionGroup(), nullptr);
    EXPECT_EQ(builder.GetTargetScene(), nullptr);
}

// Two houses under the rectangle: one piece per house with its transform and model-space
// corners, then the terrain's piece.
TEST_F(GroundDecalBuilderTest, TwoHousesGiveAPieceEachThenTheTerrainPiece) {
    MakeDecalFlatTerrain();
    m_kBuilder.SetTerrain(&m_kTerrain);
    NiTriShape* first = AddHouse(MakeDecalHouse(4, 4, 5.0f, NiPoint3(100.0f, 100.0f, 0.0f)));
    NiTriShape* second = AddHouse(MakeDecalHouse(4, 4, 5.0f, NiPoint3(70.0f, 100.0f, 0.0f), 2.0f));
    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(100.0f, 110.0f, 0.0f)));
    EXPECT_EQ(m_kBuilder.GetGeometriesSeen(), 2);
    ASSERT_EQ(m_spDecal->GetArrayCount(), 3u);
    EXPECT_EQ(DecalVisiblePieces(m_spDecal), 3u);
    std::set<float> scales;
    for (unsigned int i = 0; i < 2; ++i) {
        NiTriShape* piece = DecalPieceAt(m_spDecal, i);
        ASSERT_NE(piece, nullptr);
        NiTriShape* source = piece->GetTranslate() == first->GetWorldTranslate() ? first : second;
        EXPECT_EQ(piece->GetTranslate(), source->GetWorldTranslate());
        EXPECT_FLOAT_EQ(piece->GetScale(), source->GetWorldScale());
        scales.insert(piece->GetScale());
        NiTriShapeDynamicData* data = DecalDataOf(piece);
        ASSERT_GT(data->GetActiveTriangleCount(), 0u);
        EXPECT_EQ(data->GetActiveVertexCount(), 3u * data->GetActiveTriangleCount());
        const NiPoint3* model = source->GetModelData()->GetVertices();
        const std::uint16_t count = source->GetModelData()->GetVertexCount();
        for (std::uint16_t v = 0; v < data->GetActiveVertexCount(); ++v) {
            EXPECT_NE(std::find(model, model + count, data->GetVertices()[v]), model + count);
        }
    }
    EXPECT_EQ(scales, (std::set<float>{1.0f, 2.0f}));
    ExpectSceneMapping(2, 100.0f, 110.0f);
    NiTriShape* terrainPiece = DecalPieceAt(m_spDecal, 2);
    ASSERT_NE(terrainPiece, nullptr);
    EXPECT_EQ(terrainPiece->GetTranslate(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(terrainPiece->GetScale(), 1.0f);
    EXPECT_GT(DecalDataOf(terrainPiece)->GetActiveTriangleCount(), 0u);
}

// Only triangles that touch the box are copied: none wholly beside it, none above or
// below its height (y size over and under the point).
TEST_F(GroundDecalBuilderTest, OnlyTrianglesTouchingTheBoxAreCopied) {
    // 10 x 10 cells of 5 from (0, 0); the box of 20 x 20 around (25, 25).
    AddHouse(MakeDecalHouse(10, 10, 5.0f, NiPoint3(0.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(25.0f, 25.0f, 0.0f)));
    NiTriShapeDynamicData* data = DecalDataOf(DecalPieceAt(m_spDecal, 0));
    ASSERT_NE(data, nullptr);
    // Cells 3..6 in both directions touch [15, 35]: 16 cells of 2 triangles, and the
    // cells beside them that share only an edge or corner with the box touch it too.
    EXPECT_GE(data->GetActiveTriangleCount(), 32u);
    EXPECT_LT(data->GetActiveTriangleCount(), 200u);
    for (std::uint16_t t = 0; t < data->GetActiveTriangleCount(); ++t) {
        float lo[2] = {1e9f, 1e9f};
        float hi[2] = {-1e9f, -1e9f};
        for (int k = 0; k < 3; ++k) {
            const NiPoint3& p = data->GetVertices()[3 * t + k];
            lo[0] = std::min(lo[0], p.x);
            lo[1] = std::min(lo[1], p.y);
            hi[0] = std::max(hi[0], p.x);
            hi[1] = std::max(hi[1], p.y);
        }
        EXPECT_TRUE(hi[0] >= 15.0f && lo[0] <= 35.0f && hi[1] >= 15.0f && lo[1] <= 35.0f) << t;
    }

    struct HeightCase {
        float z;
        bool copied;
    };
    const HeightCase cases[] = {{0.0f, true}, {15.0f, true}, {-15.0f, true}, {25.0f, false},
                                {-25.0f, false}};
    for (const HeightCase& c : cases) {
        NiNodePtr scene = new NiNode;
        scene->AttachChild(MakeDecalHouse(2, 2, 5.0f, NiPoint3(20.0f, 20.0f, c.z)));
        scene->Update(0.0f);
        m_kBuilder.SetTargetScene(scene);
        NiNodePtr decal = new NiNode;
        ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, decal, NiPoint3(25.0f, 25.0f, 0.0f)));
        EXPECT_EQ(m_kBuilder.GetGeometriesSeen(), c.copied ? 1 : 0) << c.z;
        // The scene piece when copied, then the (empty, no terrain) terrain piece.
        EXPECT_EQ(DecalVisiblePieces(decal), c.copied ? 2u : 1u) << c.z;
    }
}

// Texture coordinates: the centre maps to (0.5, 0.5); centre + (x size / 2, y size / 2)
// to (1, 1) on scene geometry and to (0, 0) on the terrain, whose decal lies turned by
// half a turn.
TEST_F(GroundDecalBuilderTest, TextureCoordinatesOfCentreAndCorner) {
    MakeDecalFlatTerrain();
    m_kBuilder.SetTerrain(&m_kTerrain);
    NiTriShape* triangle = MakeCollisionTriangle(NiPoint3(50.0f, 50.0f, 0.0f),
                                                 NiPoint3(60.0f, 60.0f, 0.0f),
                                                 NiPoint3(50.0f, 60.0f, 0.0f));
    auto* collision = new NiCollisionData(triangle);
    collision->SetCollisionMode(NiCollisionData::USE_OBB);
    AddHouse(triangle);
    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(50.0f, 50.0f, 0.0f)));
    NiTriShapeDynamicData* scene = DecalDataOf(DecalPieceAt(m_spDecal, 0));
    NiTriShapeDynamicData* ground = DecalDataOf(DecalPieceAt(m_spDecal, 1));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(scene->GetActiveVertexCount(), 3u);
    struct CornerCase {
        NiPoint3 world;
        NiPoint2 onScene;
        NiPoint2 onTerrain;
    };
    const CornerCase cases[] = {
        {NiPoint3(50.0f, 50.0f, 0.0f), NiPoint2(0.5f, 0.5f), NiPoint2(0.5f, 0.5f)},
        {NiPoint3(60.0f, 60.0f, 0.0f), NiPoint2(1.0f, 1.0f), NiPoint2(0.0f, 0.0f)},
        {NiPoint3(50.0f, 60.0f, 0.0f), NiPoint2(0.5f, 1.0f), NiPoint2(0.5f, 0.0f)},
    };
    const auto find = [](NiTriShapeDynamicData* data, const NiPoint3& p) -> const NiPoint2* {
        for (std::uint16_t v = 0; v < data->GetActiveVertexCount(); ++v) {
            if (data->GetVertices()[v] == p) {
                return &data->GetTextures()[v];
            }
        }
        return nullptr;
    };
    for (const CornerCase& c : cases) {
        const NiPoint2* onScene = find(scene, c.world);
        const NiPoint2* onTerrain = find(ground, c.world);
        ASSERT_NE(onScene, nullptr);
        ASSERT_NE(onTerrain, nullptr);
        EXPECT_FLOAT_EQ(onScene->x, c.onScene.x);
        EXPECT_FLOAT_EQ(onScene->y, c.onScene.y);
        EXPECT_FLOAT_EQ(onTerrain->x, c.onTerrain.x);
        EXPECT_FLOAT_EQ(onTerrain->y, c.onTerrain.y);
    }
}

// Only geometry tested through its box tree receives the decal.
TEST_F(GroundDecalBuilderTest, GeometryOfAnotherCollisionModeContributesNothing) {
    struct ModeCase {
        int mode;
        int seen;
    };
    const ModeCase cases[] = {{NiCollisionData::USE_OBB, 1},
                              {NiCollisionData::USE_TRI, 0},
                              {NiCollisionData::USE_ABV, 0},
                              {NiCollisionData::USE_NIBOUND, 0}};
    for (const ModeCase& c : cases) {
        NiNodePtr scene = new NiNode;
        NiTriShape* house = MakeDecalHouse(4, 4, 5.0f, NiPoint3(0.0f, 0.0f, 0.0f), 1.0f, c.mode);
        scene->AttachChild(house);
        scene->Update(0.0f);
        m_kBuilder.SetTargetScene(scene);
        NiNodePtr decal = new NiNode;
        ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, decal, NiPoint3(10.0f, 10.0f, 0.0f)));
        EXPECT_EQ(m_kBuilder.GetGeometriesSeen(), c.seen) << c.mode;
        EXPECT_EQ(DecalVisiblePieces(decal), static_cast<unsigned int>(c.seen) + 1u) << c.mode;
    }
}

// Pieces are reused in child order; a smaller build hides what it does not use, a larger
// one attaches new pieces behind the existing ones and shows every piece it uses.
TEST_F(GroundDecalBuilderTest, PiecesAreReusedAndSurplusOnesHidden) {
    MakeDecalFlatTerrain();
    m_kBuilder.SetTerrain(&m_kTerrain);
    AddHouse(MakeDecalHouse(4, 4, 5.0f, NiPoint3(100.0f, 100.0f, 0.0f)));
    AddHouse(MakeDecalHouse(4, 4, 5.0f, NiPoint3(80.0f, 100.0f, 0.0f)));
    // A child that is no piece keeps its place and is never taken.
    NiNodePtr marker = new NiNode;
    m_spDecal->AttachChild(marker);

    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(50.0f, 50.0f, 0.0f)));
    ASSERT_EQ(m_spDecal->GetArrayCount(), 2u);
    EXPECT_EQ(m_spDecal->GetAt(0), marker);
    NiAVObject* terrainPiece = m_spDecal->GetAt(1);
    EXPECT_FALSE(terrainPiece->GetAppCulled());

    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(100.0f, 110.0f, 0.0f)));
    ASSERT_EQ(m_spDecal->GetArrayCount(), 4u);
    EXPECT_EQ(m_spDecal->GetAt(1), terrainPiece); // now a house's piece
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FALSE(m_spDecal->GetAt(i)->GetAppCulled()) << i;
    }
    EXPECT_GT(DecalDataOf(DecalPieceAt(m_spDecal, 1))->GetActiveTriangleCount(), 0u);
    EXPECT_GT(DecalDataOf(DecalPieceAt(m_spDecal, 2))->GetActiveTriangleCount(), 0u);

    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(50.0f, 50.0f, 0.0f)));
    ASSERT_EQ(m_spDecal->GetArrayCount(), 4u);
    EXPECT_FALSE(m_spDecal->GetAt(0)->GetAppCulled());
    EXPECT_FALSE(m_spDecal->GetAt(1)->GetAppCulled());
    EXPECT_TRUE(m_spDecal->GetAt(2)->GetAppCulled());
    EXPECT_TRUE(m_spDecal->GetAt(3)->GetAppCulled());
}

// The terrain's piece of a build is a reused piece when an earlier build used more: left
// unfilled (no terrain, or none under the rectangle) it must not keep that build's
// triangles.
TEST_F(GroundDecalBuilderTest, AnUnfilledTerrainPieceIsEmptied) {
    MakeDecalFlatTerrain();
    AddHouse(MakeDecalHouse(4, 4, 5.0f, NiPoint3(100.0f, 100.0f, 0.0f)));
    struct UnfilledCase {
        bool terrain;
        NiPoint3 emptySpot;
    };
    const UnfilledCase cases[] = {{false, NiPoint3(50.0f, 50.0f, 0.0f)},
                                  {true, NiPoint3(-500.0f, -500.0f, 0.0f)},
                                  {true, NiPoint3(1000.0f, 50.0f, 0.0f)}};
    for (const UnfilledCase& c : cases) {
        m_kBuilder.SetTerrain(c.terrain ? &m_kTerrain : nullptr);
        NiNodePtr decal = new NiNode;
        ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, decal, NiPoint3(100.0f, 110.0f, 0.0f)));
        NiTriShapeDynamicData* first = DecalDataOf(DecalPieceAt(decal, 0));
        ASSERT_GT(first->GetActiveTriangleCount(), 0u);
        ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, decal, c.emptySpot));
        EXPECT_FALSE(decal->GetAt(0)->GetAppCulled());
        EXPECT_EQ(DecalPieceAt(decal, 0)->GetTranslate(), NiPoint3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(first->GetActiveTriangleCount(), 0u) << c.terrain;
        EXPECT_EQ(first->GetActiveVertexCount(), 0u) << c.terrain;
        EXPECT_TRUE(decal->GetAt(1)->GetAppCulled());
    }
}

TEST_F(GroundDecalBuilderTest, BuildMeshKeepsOrReplacesTheData) {
    ASSERT_TRUE(m_kBuilder.Build(0.0f, m_spDecal, 0.0f, 0.0f));
    NiTriShape* piece = DecalPieceAt(m_spDecal, 0);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(DecalDataOf(piece)->GetVertexCount(), 48u); // made for the default 24 corners
    struct MeshCase {
        std::int32_t corners;
        std::uint16_t vertices;
        bool kept;
    };
    const MeshCase cases[] = {{30, 48, true}, {48, 48, true}, {50, 100, false}, {10, 100, true}};
    for (const MeshCase& c : cases) {
        // A build with no decal node only starts the piece search over.
        EXPECT_FALSE(m_kBuilder.Build(0.0f, nullptr, 0.0f, 0.0f));
        NiGeometryData* before = piece->GetModelData();
        EXPECT_EQ(m_kBuilder.BuildMesh(c.corners), piece) << c.corners;
        EXPECT_EQ(piece->GetModelData() == before, c.kept) << c.corners;
        EXPECT_EQ(DecalDataOf(piece)->GetVertexCount(), c.vertices) << c.corners;
        EXPECT_EQ(m_spDecal->GetArrayCount(), 1u);
    }
}

// A build without a decal node fails and leaves everything but the piece search alone.
TEST_F(GroundDecalBuilderTest, NullDecalNodeChangesNothingElse) {
    AddHouse(MakeDecalHouse(4, 4, 5.0f, NiPoint3(0.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(10.0f, 10.0f, 0.0f)));
    ASSERT_EQ(m_kBuilder.GetNextPiece(), 2);
    NiTriShape* piece = m_kBuilder.GetCurrentPiece();
    ASSERT_NE(piece, nullptr);
    const std::uint16_t active = DecalDataOf(piece)->GetActiveVertexCount();
    EXPECT_FALSE(m_kBuilder.Build(0.0f, nullptr, 500.0f, 500.0f));
    EXPECT_EQ(m_kBuilder.GetNextPiece(), 0);
    EXPECT_EQ(m_kBuilder.GetDecalNode(), m_spDecal);
    EXPECT_EQ(m_kBuilder.GetCurrentPiece(), piece);
    EXPECT_EQ(m_kBuilder.GetGeometriesSeen(), 1);
    EXPECT_EQ(DecalDataOf(piece)->GetActiveVertexCount(), active);
    EXPECT_EQ(DecalVisiblePieces(m_spDecal), 2u);
}

// A shape of the decal's own model among its children becomes a piece with decal data:
// its static data would be drawn whole with the copied corners in it.
TEST_F(GroundDecalBuilderTest, AModelShapeAmongTheChildrenGetsDecalData) {
    // 121 vertices: room enough for the 96 corners of the house below.
    NiTriShape* own = MakeCollisionGrid(10, 10, 1.0f, true);
    m_spDecal->AttachChild(own);
    AddHouse(MakeDecalHouse(4, 4, 5.0f, NiPoint3(0.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(10.0f, 10.0f, 0.0f)));
    EXPECT_EQ(DecalPieceAt(m_spDecal, 0), own);
    NiTriShapeDynamicData* data = DecalDataOf(own);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetActiveTriangleCount(), 32u);
}

// A geometry with more touched triangles than a piece can hold fills one piece to the
// brim; the doubled vertex count still fits.
TEST_F(GroundDecalBuilderTest, AVeryDenseGeometryFillsOnePieceToItsLimit) {
    m_kBuilder.SetSize(40.0f, 40.0f);
    // 75 x 75 cells of 0.2: 11,250 triangles, every one inside the box.
    AddHouse(MakeDecalHouse(75, 75, 0.2f, NiPoint3(0.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(m_kBuilder.PlaceAt(0.0f, m_spDecal, NiPoint3(7.5f, 7.5f, 0.0f)));
    NiTriShapeDynamicData* data = DecalDataOf(DecalPieceAt(m_spDecal, 0));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetActiveVertexCount(), GroundDecalBuilder::kMaxPieceCorners);
    EXPECT_EQ(data->GetActiveTriangleCount(), GroundDecalBuilder::kMaxPieceCorners / 3);
    EXPECT_EQ(data->GetVertexCount(), 2 * GroundDecalBuilder::kMaxPieceCorners);
}

} // namespace

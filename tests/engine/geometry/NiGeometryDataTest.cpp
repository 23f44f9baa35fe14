// Model data: arrays, bounds, baked transforms, vertex ordering, consistency and the
// geometry's part in bounds, culling, render states and drawing.

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMath.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiVisibleArray.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

#include <cmath>

namespace {

// Checks geometry objects in memory, without streams: the arrays and bound of the model data, and
// what a shape does with them when it is transformed, culled, cloned or drawn. Most tests start
// from the quad of MakeQuadData, so expected values follow from its corners (0,0) to (1,1).
// Scene-level results need the matching pass first: Update for world bounds and UpdateProperties
// for render states. This controller stands for something that changes vertices, and its counter
// shows how often drawing ran the deferred update.
class VertexController : public TestController {
public:
    bool IsVertexController() const override { return true; }
    void DeferredUpdate() override { ++m_iDeferred; }
    int m_iDeferred = 0;
};

class NiGeometryDataTest : public GeometryTest {};

TEST_F(NiGeometryDataTest, ConstructionTakesTheArraysAndBoundsTheVertices) {
    NiTriShapeDataPtr data = MakeQuadData();
    EXPECT_EQ(data->GetVertexCount(), 4);
    EXPECT_EQ(data->GetTextureSetCount(), 1);
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::MUTABLE);
    EXPECT_EQ(data->GetBound().GetCenter(), NiPoint3(0.5f, 0.5f, 0.0f));
    // The radius is half the diagonal of the unit square: sqrt(2) / 2 = sqrt(0.5), about 0.707.
    EXPECT_NEAR(data->GetBound().GetRadius(), std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(data->GetTextureSet(0), data->GetTextures());
    // There is one set, so index 1 is past the end and gives null rather than a pointer behind the
    // array.
    EXPECT_EQ(data->GetTextureSet(1), nullptr);
}

TEST_F(NiGeometryDataTest, ReplaceArraysKeepsMiddleFlagBitsAndRebounds) {
    NiTriShapeDataPtr data = MakeQuadData();
    NiPoint3* normals = data->GetNormals();
    auto* vertices = NewArray<NiPoint3>({{0, 0, 0}, {4, 0, 0}});
    // The object owns its arrays and frees those it replaces. Passing the current normals pointer
    // back keeps that array, while null for colours and textures drops them. The normals array was
    // made for four vertices, so it covers the new count of two.
    data->ReplaceArrays(2, vertices, normals, nullptr, nullptr, 0, 0);
    EXPECT_EQ(data->GetVertices(), vertices);
    EXPECT_EQ(data->GetNormals(), normals); // the same array is kept, not freed
    EXPECT_EQ(data->GetColors(), nullptr);
    EXPECT_EQ(data->GetTextureSetCount(), 0);
    // The vertices are now (0,0,0) and (4,0,0), so the centre is (2,0,0) and the radius 2. The old
    // bound must not remain.
    EXPECT_EQ(data->GetBound().GetCenter(), NiPoint3(2, 0, 0));
    EXPECT_FLOAT_EQ(data->GetBound().GetRadius(), 2.0f);
}

TEST_F(NiGeometryDataTest, CreateNormalsAllocatesThreeRunsWithAMode) {
    // The last argument, 0x1000, puts a mode in the data flags. With it CreateNormals makes three
    // runs instead of one, so 2 vertices need 2 * 3 = 6 entries.
    NiGeometryDataPtr data = new NiGeometryData(2, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}}),
                                                nullptr, nullptr, nullptr, 0, 0x1000);
    data->CreateNormals(true);
    ASSERT_NE(data->GetNormals(), nullptr);
    EXPECT_EQ(data->GetNormalEntryCount(), 6u);
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_EQ(data->GetNormals()[i], NiPoint3::ZERO);
    }
}

TEST_F(NiGeometryDataTest, ApplyTransformBakesPointsAndInverseTransposedNormals) {
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    NiMatrix3 scale;
    scale.MakeDiagonal(2.0f, 1.0f, 1.0f);
    shape->ApplyTransform(scale, NiPoint3(0, 0, 3), false);
    NiGeometryData* data = shape->GetModelData();
    // Corner (1,1,0) is doubled in x and raised by 3: (2,1,3). The normal along z is not affected
    // by a stretch in x and must get no translation.
    EXPECT_EQ(data->GetVertices()[2], NiPoint3(2, 1, 3));
    EXPECT_EQ(data->GetNormals()[0], NiPoint3(0, 0, 1));
    EXPECT_EQ(data->GetBound().GetCenter(), NiPoint3(1, 0.5f, 3));

    // On the left of a local transform that itself stays: a translation t of the world
    // moves the vertices by R^T t / s in model space.
    NiTriShapePtr turned = new NiTriShape(MakeQuadData());
    NiMatrix3 quarter;
    quarter.MakeZRotation(NI_HALF_PI);
    turned->SetRotate(quarter);
    turned->SetScale(2.0f);
    turned->ApplyTransform(NiMatrix3::IDENTITY, NiPoint3(2, 0, 0), true);
    const NiPoint3 moved = turned->GetModelData()->GetVertices()[0];
    // Computed with the same matrix, so the test does not depend on the direction of the rotation.
    // The length is 2 / 2 = 1. Vertex 0 starts at the origin, so its new position is the offset
    // itself.
    const NiPoint3 expected = quarter.MultiplyVectorTransposed(NiPoint3(2, 0, 0)) / 2.0f;
    EXPECT_NEAR(moved.x, expected.x, 1e-6f);
    EXPECT_NEAR(moved.y, expected.y, 1e-6f);
    // The change is baked into the vertices; the shape's own translation must stay zero, or the
    // move would count twice.
    EXPECT_EQ(turned->GetTranslate(), NiPoint3::ZERO);
}

TEST_F(NiGeometryDataTest, SortVerticesOrdersByPositionAndRanksBack) {
    NiGeometryDataPtr data =
        new NiGeometryData(4, NewArray<NiPoint3>({{1, 0, 0}, {0, 5, 0}, {1, 0, 0}, {0, 1, 0}}),
                           nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(data->CompareVertices(0, 2, 0x1), 0);
    EXPECT_EQ(data->CompareVertices(1, 3, 0x1), 1);
    // SortVertices allocates both arrays and hands them over, so the caller has to delete[] them.
    std::uint16_t* order = nullptr;
    std::uint16_t* rank = nullptr;
    data->SortVertices(0x1, order, rank);
    // Sorted by x and then y: vertex 3 at (0,1), vertex 1 at (0,5), then the equal vertices 0 and
    // 2 in index order.
    EXPECT_EQ(std::vector<std::uint16_t>(order, order + 4),
              (std::vector<std::uint16_t>{3, 1, 0, 2}));
    for (std::uint16_t i = 0; i < 4; ++i) {
        // `rank` is the inverse of `order`: order[0] is 3, so rank[3] is 0.
        EXPECT_EQ(rank[order[i]], i);
    }
    delete[] order;
    delete[] rank;
}

TEST_F(NiGeometryDataTest, DefaultConsistencyFollowsControllersAndSkinning) {
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    shape->SetDefaultConsistency(false);
    EXPECT_EQ(shape->GetModelData()->GetConsistency(), NiGeometryData::STATIC);

    NiPointer<VertexController> controller = new VertexController;
    controller->SetTarget(shape);
    // Sets a change mark before the consistency is chosen again. The check below shows that both
    // share one flag word and that switching from STATIC to VOLATILE leaves the mark in place.
    shape->GetModelData()->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    shape->SetDefaultConsistency(false);
    EXPECT_EQ(shape->GetModelData()->GetDirtyFlags(),
              NiGeometryData::VOLATILE | NiGeometryData::TEXTURES_CHANGED);
}

TEST_F(NiGeometryDataTest, EqualityTellsColoursFromNoColoursBothWays) {
    NiTriShapeDataPtr a = MakeQuadData();
    NiTriShapeDataPtr b = MakeQuadData();
    EXPECT_TRUE(a->EqualsObject(b));
    // Hands back b's own vertices, normals and textures, so they stay, and removes the colours
    // alone.
    b->ReplaceArrays(4, b->GetVertices(), b->GetNormals(), nullptr, b->GetTextures(), 1, 0);
    EXPECT_FALSE(a->EqualsObject(b));
    // Compared from both sides, because the null array is once on the right and once on the left.
    EXPECT_FALSE(b->EqualsObject(a));
}

TEST_F(NiGeometryDataTest, WorldBoundIsTheModelBoundMovedByTheWorldTransform) {
    NiNodePtr root = new NiNode;
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    root->AttachChild(shape);
    root->SetTranslate(NiPoint3(10, 0, 0));
    root->SetScale(2.0f);
    root->Update(0.0f);
    // The centre (0.5, 0.5, 0) is scaled by 2 and then moved by 10 in x: (11, 1, 0). The radius
    // grows by the scale alone.
    EXPECT_EQ(shape->GetWorldBound().GetCenter(), NiPoint3(11, 1, 0));
    EXPECT_NEAR(shape->GetWorldBound().GetRadius(), 2.0f * std::sqrt(0.5f), 1e-5f);

    NiAVObject* found = nullptr;
    EXPECT_TRUE(FindFirstGeometry(root, found));
    EXPECT_EQ(found, shape.Get());
}

TEST_F(NiGeometryDataTest, VisibleGeometryIsAppendedOrHandedToTheCuller) {
    class Collecting : public NiCullingProcess {
    public:
        using NiCullingProcess::NiCullingProcess;
        void AppendVirtual(NiGeometry& geometry) override { m_kSeen.push_back(&geometry); }
        std::vector<NiGeometry*> m_kSeen;
    };
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    // Starts with no room and grows by 2. Three appends take the allocated size from 0 to 2 to 4
    // with 3 entries in use.
    NiVisibleArray visible(0, 2);
    NiCullingProcess plain(&visible);
    shape->OnVisible(plain);
    shape->OnVisible(plain);
    shape->OnVisible(plain);
    EXPECT_EQ(visible.GetCount(), 3u);
    EXPECT_EQ(visible.GetAllocatedSize(), 4u);
    // The `true` makes the culler receive geometry through AppendVirtual. The visible array then
    // gets nothing, so its count stays 3.
    Collecting collecting(&visible, true);
    shape->OnVisible(collecting);
    EXPECT_EQ(collecting.m_kSeen, std::vector<NiGeometry*>{shape.Get()});
    EXPECT_EQ(visible.GetCount(), 3u);
}

TEST_F(NiGeometryDataTest, PropertiesAreKeptAsTheStateReachingTheGeometry) {
    NiNodePtr root = new NiNode;
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    root->AttachChild(shape);
    NiPointer<TestProperty> material = new TestProperty(NiProperty::MATERIAL);
    NiPointer<TestProperty> own = new TestProperty(NiProperty::ZBUFFER);
    root->AddProperty(material);
    shape->AddProperty(own);
    // Started at the root, so that the material set there reaches the shape. Updating the shape
    // alone would not pass through the parent in the same way.
    root->UpdateProperties();
    ASSERT_NE(shape->GetRenderPropertyState(), nullptr);
    EXPECT_EQ(shape->GetRenderPropertyState()->GetProperty(NiProperty::MATERIAL), material.Get());
    EXPECT_EQ(shape->GetRenderPropertyState()->GetProperty(NiProperty::ZBUFFER), own.Get());
    // The accumulated state of the scene object is still NiAVObject's.
    EXPECT_EQ(shape->GetPropertyState()->GetProperty(NiProperty::ZBUFFER), own.Get());
}

TEST_F(NiGeometryDataTest, DrawingSetsStatesRunsDeferredUpdatesAndDrawsOnlyInAGroup) {
    NiPointer<GeometryRenderer> renderer = new GeometryRenderer;
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, renderer);
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    NiPointer<VertexController> controller = new VertexController;
    controller->SetTarget(shape);
    shape->UpdateProperties();

    shape->RenderImmediate(renderer);
    // Outside a frame the draw itself is skipped, but the deferred update has run and the property
    // state is set on the renderer.
    EXPECT_EQ(renderer->Count("DoRenderShape"), 0); // outside a frame
    EXPECT_EQ(controller->m_iDeferred, 1);
    EXPECT_EQ(renderer->GetCurrentPropertyState(), shape->GetRenderPropertyState());

    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingRenderTargetGroup(group, 0));
    shape->RenderImmediate(renderer);
    NiTriStripsPtr strips = new NiTriStrips(new NiTriStripsData(
        3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 0, 0,
        1, NewArray<std::uint16_t>({3}), NewArray<std::uint16_t>({0, 1, 2})));
    strips->RenderImmediate(renderer);
    EXPECT_TRUE(renderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(renderer->EndFrame());
    EXPECT_EQ(renderer->m_kDrawn, (std::vector<const void*>{shape.Get(), strips.Get()}));
    // Two calls on the shape give two updates. The strips have no controller, so drawing them adds
    // none.
    EXPECT_EQ(controller->m_iDeferred, 2);
    // Releases the group while the renderer it was created with still exists.
    group = nullptr;
}

TEST_F(NiGeometryDataTest, ModelDataOfAnotherKindIsRefused) {
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    NiGeometryData* before = shape->GetModelData();
    NiTriStripsDataPtr strips = new NiTriStripsData;
    // A shape takes triangle-list data; strip data and null are both ignored without an error, so
    // the shape keeps usable model data.
    shape->SetModelData(strips);
    shape->SetModelData(nullptr);
    EXPECT_EQ(shape->GetModelData(), before);
}

TEST_F(NiGeometryDataTest, ClonesShareTheModelData) {
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    shape->SetName("quad");
    NiTriShapePtr clone = static_cast<NiTriShape*>(shape->Clone());
    EXPECT_NE(clone.Get(), shape.Get());
    // The pointers are equal, not just the contents: a change to the vertices through one shape
    // shows in the other.
    EXPECT_EQ(clone->GetModelData(), shape->GetModelData());
}

} // namespace

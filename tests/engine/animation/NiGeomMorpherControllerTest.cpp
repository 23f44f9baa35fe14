// Morph data in both file layouts and the morpher: weights, the cut-off, relative
// targets, target ids, and vertex work done only when the geometry is drawn.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/core/NiNode.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/VertexControllerSupport.h"

#include <gtest/gtest.h>

namespace {

// Each target's weight comes from its own interpolator, and the work is split in two: an update
// only marks the blend as pending, and drawing the shape through the renderer carries it out on
// the vertices. The cases check both halves, then the naming of interpolators after targets, and
// the older file layout, in which weight keys sit in the morph data and have to reach the
// controller as interpolators. Clones share the morph data but not the interpolators.
class NiGeomMorpherControllerTest : public AnimationTest {};

// Three targets of two vertices: a base shape and two offsets.
NiMorphDataPtr MorphTestData(bool relative) {
    NiMorphDataPtr data = new NiMorphData;
    data->SetRelativeTargets(relative);
    // Fixes the number of targets and of vertices per target, so it has to come before any vertex
    // or name is written.
    data->SetTargets(3, 2);
    const NiPoint3 points[3][2] = {{{1, 0, 0}, {0, 1, 0}}, {{2, 0, 0}, {0, 0, 2}}, {{0, 4, 0}, {4, 0, 0}}};
    for (unsigned int t = 0; t < 3; ++t) {
        data->GetTargetVerts(t)[0] = points[t][0];
        data->GetTargetVerts(t)[1] = points[t][1];
        const std::string name = "MT " + std::to_string(t);
        data->SetTargetName(t, name.c_str());
    }
    return data;
}

struct MorphFixture {
    explicit MorphFixture(bool relative) {
        controller = new NiGeomMorpherController(MorphTestData(relative));
        controller->SetTarget(shape);
        OpenKeyRange(controller);
        // The last weight is small but not zero, so it tests the cut-off and not merely a target
        // that adds nothing.
        const float weights[] = {0.25f, 0.5f, 0.0005f};
        for (unsigned short i = 0; i < 3; ++i) {
            controller->SetInterpolator(new NiFloatInterpolator(weights[i]), i);
        }
    }
    const NiPoint3& Vertex(unsigned int i) const { return shape->GetModelData()->GetVertices()[i]; }

    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    // Both vertices start at (9, 9, 0), which none of the expected blends produces, so a vertex
    // that was not written is easy to tell.
    NiPointer<VertexTestShape> shape = new VertexTestShape(VertexTestData({{9, 9}, {9, 9}}));
    NiGeomMorpherControllerPtr controller;
};

TEST_F(NiGeomMorpherControllerTest, TargetsBlendByWeightOnlyWhenTheGeometryIsDrawn) {
    const struct {
        bool m_bRelative;
        NiPoint3 m_kFirst;
        NiPoint3 m_kSecond;
    } cases[] = {
        // Relative: target 0 at weight 1 whatever its interpolator says, then 0.5 of
        // target 1; target 2's weight lies under the cut-off.
        {true, {2, 0, 0}, {0, 1, 1}},
        {false, {1.25f, 0, 0}, {0, 0.25f, 1}},
    };
    for (const auto& c : cases) {
        // With absolute targets the first vertex is 0.25 * (1, 0, 0) + 0.5 * (2, 0, 0) = (1.25, 0,
        // 0). With relative ones the base counts in full, giving (2, 0, 0). Target 2 would add
        // 0.002 to y in both cases if it were not cut off.
        MorphFixture f(c.m_bRelative);
        f.controller->Update(0.5f);
        EXPECT_TRUE(f.controller->IsUpdatePending());
        EXPECT_EQ(f.Vertex(0), NiPoint3(9, 9, 0)) << "the update alone changes no vertex";
        // Cleared just before the draw, so the marks checked below can only come from the blend.
        // Positions must be the only ones set.
        f.shape->GetModelData()->ClearChangedMarks();
        f.shape->RenderImmediate(f.renderer);
        EXPECT_FALSE(f.controller->IsUpdatePending());
        EXPECT_EQ(f.Vertex(0), c.m_kFirst) << c.m_bRelative;
        EXPECT_EQ(f.Vertex(1), c.m_kSecond) << c.m_bRelative;
        EXPECT_EQ(f.shape->GetModelData()->GetChangedMarks(), NiGeometryData::POSITIONS_CHANGED);
        EXPECT_EQ(f.controller->GetMorphData()->GetTargetPoseWeight(0), c.m_bRelative ? 1.0f : 0.25f);
        // The cut-off only skips the vertex work; the small weight is still recorded in the morph
        // data.
        EXPECT_EQ(f.controller->GetMorphData()->GetTargetPoseWeight(2), 0.0005f);

        // A second draw without an update does no work.
        f.shape->GetModelData()->GetVertices()[0] = NiPoint3(7, 7, 7);
        f.shape->RenderImmediate(f.renderer);
        EXPECT_EQ(f.Vertex(0), NiPoint3(7, 7, 7));
    }
}

TEST_F(NiGeomMorpherControllerTest, InterpolatorIdsAreTheTargetNamesFoundIgnoringCase) {
    MorphFixture f(true);
    EXPECT_EQ(f.controller->GetInterpolatorCount(), 3);
    EXPECT_STREQ(f.controller->GetInterpolatorID(1), "MT 1");
    EXPECT_EQ(f.controller->GetInterpolatorID(3), nullptr);
    EXPECT_EQ(f.controller->GetInterpolatorIndex("mt 1"), 1);
    EXPECT_EQ(f.controller->GetInterpolatorIndex("MT 3"), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(f.controller->GetInterpolatorIndex(nullptr), NiInterpController::INVALID_INDEX);
    NiInterpolatorPtr extra = new NiFloatInterpolator(1.0f);
    f.controller->SetInterpolator(extra, 7); // past the targets
    // The number of interpolators follows the targets, so setting one at index 7 is ignored and
    // does not make the list grow.
    EXPECT_EQ(f.controller->GetInterpolator(7), nullptr);

    // The bound covers every target.
    const NiBound& bound = f.shape->GetModelData()->GetBound();
    for (unsigned int t = 0; t < 3; ++t) {
        for (unsigned int v = 0; v < 2; ++v) {
            const NiPoint3 d = f.controller->GetMorphData()->GetTargetVerts(t)[v] - bound.GetCenter();
            // The factor allows for rounding, since points that define the sphere lie right on its
            // surface.
            EXPECT_LE(d.Length(), bound.GetRadius() * 1.0001f) << t << " " << v;
        }
    }
    // A target of the wrong kind is refused.
    NiNodePtr node = new NiNode;
    f.controller->SetTarget(node);
    // The refusal does not keep the former shape either: the controller ends up with no target.
    EXPECT_EQ(f.controller->GetTarget(), nullptr);
}

TEST_F(NiGeomMorpherControllerTest, MorphDataReadsBothLayouts) {
    // The newer layout through a save and load.
    NiMorphDataPtr data = MorphTestData(true);
    NiObjectPtr loaded = RoundTrip(data);
    ASSERT_TRUE(NiDynamicCast<NiMorphData>(loaded.Get()));
    EXPECT_TRUE(loaded->EqualsObject(data));
    data->SetTargetName(2, "mt 2");
    EXPECT_TRUE(loaded->EqualsObject(data)) << "names compare ignoring case";
    // Changes one component of one vertex from 2 to 2.5, the smallest kind of difference that
    // equality must notice.
    data->GetTargetVerts(1)[1].z = 2.5f;
    EXPECT_FALSE(loaded->EqualsObject(data));

    // The older layout: weight keys per target instead of a name and pose weight.
    const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 0);
    NifBytes body = ObjectBody(version);
    // Two targets, one vertex each, relative.
    body.U32(2).U32(1).U8(1);
    // The first target has no weight keys, then its vertex (1, 2, 3).
    body.U32(0).U32(0).F32(1).F32(2).F32(3);
    // The second has two linear keys, weight 0 at time 0 and 1 at time 1, then its vertex (4, 5,
    // 6).
    body.U32(2).U32(LINKEY).F32(0).F32(0).F32(1).F32(1).F32(4).F32(5).F32(6);
    NiObjectPtr old = LoadObjects(version, {{"NiMorphData", body.Bytes()}});
    auto* morph = NiDynamicCast<NiMorphData>(old.Get());
    ASSERT_NE(morph, nullptr);
    ASSERT_EQ(morph->GetNumTargets(), 2u);
    EXPECT_TRUE(morph->GetRelativeTargets());
    // This layout stores no names, so they are made from the target index.
    EXPECT_STREQ(morph->GetTargetName(0), "MT 0");
    EXPECT_STREQ(morph->GetTargetName(1), "MT 1");
    EXPECT_EQ(morph->GetTargetVerts(1)[0], NiPoint3(4, 5, 6));
    // A target without weight keys gets no interpolator at all, so callers have to expect null
    // here.
    EXPECT_EQ(morph->GetTargetInterpolator(0), nullptr);
    ASSERT_NE(morph->GetTargetInterpolator(1), nullptr);
    float weight = 0.0f;
    EXPECT_TRUE(morph->GetTargetInterpolator(1)->UpdateFloat(0.5f, nullptr, weight));
    EXPECT_EQ(weight, 0.5f);

    // An older morpher takes the interpolators its data made.
    // Files before 10.0.1.2 keep the morpher flags above the four low flag bits.
    NifBytes controller = InterpControllerBody(version, 0x0C | (1 << 4));
    // Link 1 is the position of the morph data in the object list built below.
    controller.Link(1).U8(0);
    VersionedStream stream(version);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(
        version, {{"NiGeomMorpherController", controller.Bytes()}, {"NiMorphData", body.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    auto* morpher = NiDynamicCast<NiGeomMorpherController>(stream.GetObjectAt(0));
    ASSERT_NE(morpher, nullptr);
    // The stored flags are 0x1C. Shifted down by four bits they leave 1, which is UPDATE_NORMALS,
    // while 0x0C stays in the low bits.
    EXPECT_EQ(morpher->GetMorpherFlags(), NiGeomMorpherController::UPDATE_NORMALS);
    ASSERT_EQ(morpher->GetInterpolatorCount(), 2);
    // The very same object and not a clone, so a change to it is seen through both the controller
    // and the data.
    EXPECT_EQ(morpher->GetInterpolator(1), morpher->GetMorphData()->GetTargetInterpolator(1));
    EXPECT_EQ(morpher->GetInterpolatorIndex("mt 1"), 1);

    // Truncated vertices fail the load.
    std::vector<std::uint8_t> cut = body.Bytes();
    // Four bytes are one float, the z of the last vertex.
    cut.resize(cut.size() - 4);
    EXPECT_EQ(LoadObjects(version, {{"NiMorphData", cut}}), nullptr);
}

TEST_F(NiGeomMorpherControllerTest, ClonesShareTheDataAndCloneTheInterpolators) {
    MorphFixture f(false);
    NiObjectPtr clone = f.controller->Clone();
    auto* copy = NiDynamicCast<NiGeomMorpherController>(clone.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMorphData(), f.controller->GetMorphData());
    ASSERT_NE(copy->GetInterpolator(1), nullptr);
    // Equal but separate interpolators let the clone be given other weights without affecting the
    // original, while the vertices exist only once.
    EXPECT_NE(copy->GetInterpolator(1), f.controller->GetInterpolator(1));
    EXPECT_TRUE(copy->GetInterpolator(1)->EqualsObject(f.controller->GetInterpolator(1)));

    NiGeomMorpherControllerPtr loose = new NiGeomMorpherController(MorphTestData(true));
    // Targets 0 and 2 keep null interpolators, so the save and the clone have to carry gaps in the
    // list as well.
    loose->SetInterpolator(new NiFloatInterpolator(0.5f), 1);
    loose->SetMorpherFlags(NiGeomMorpherController::UPDATE_NORMALS);
    NiObjectPtr loaded = RoundTrip(loose);
    ASSERT_TRUE(NiDynamicCast<NiGeomMorpherController>(loaded.Get()));
    EXPECT_TRUE(loaded->EqualsObject(loose));
    NiObjectPtr looseClone = loose->Clone();
    EXPECT_TRUE(looseClone->EqualsObject(loose));
    // Replaces the interpolator in one controller only. The clone keeps its weight of 0.5, so the
    // two now differ.
    loose->SetInterpolator(new NiFloatInterpolator(0.75f), 1);
    EXPECT_FALSE(looseClone->EqualsObject(loose));
}

TEST_F(NiGeomMorpherControllerTest, TargetsShorterThanTheGeometryMoveOnlyTheirVertices) {
    // A file may give its targets fewer points than the geometry has.
    NiMorphDataPtr data = new NiMorphData;
    data->SetTargets(1, 1);
    data->GetTargetVerts(0)[0] = NiPoint3(1, 2, 3);
    NiPointer<VertexTestShape> shape = new VertexTestShape(VertexTestData({{9, 9}, {9, 9}, {9, 9}}));
    NiGeomMorpherControllerPtr controller = new NiGeomMorpherController(data);
    controller->SetTarget(shape);
    controller->SetAlwaysUpdate(true);
    controller->SetInterpolator(new NiFloatInterpolator(2.0f), 0);
    controller->Update(0.0f);
    NiPointer<RecordingRenderer> renderer = new RecordingRenderer;
    shape->RenderImmediate(renderer);
    const NiPoint3* vertices = shape->GetModelData()->GetVertices();
    // The weight of 2 applies in full, since these targets are not relative; a relative base would
    // count at weight 1 and give (1, 2, 3).
    EXPECT_EQ(vertices[0], NiPoint3(2, 4, 6));
    // The blend builds positions up from zero and does not start from the old ones. Vertices for
    // which the target has no point therefore end at the origin and not at (9, 9, 0).
    EXPECT_EQ(vertices[1], NiPoint3(0, 0, 0));
    EXPECT_EQ(vertices[2], NiPoint3(0, 0, 0));
}

} // namespace

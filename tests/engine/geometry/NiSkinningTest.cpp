// Skinning: software deformation against hand-computed values, the skinned bound,
// partitioning with bone limits, and how clones treat a skin.

#include "engine/geometry/NiSkinInstance.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Checks skinning from bone transforms to renderable partitions, using meshes small enough to work
// out by hand. The first fixture builds a two-bone skeleton and uses it for deformation, the
// skinned bound, the choice of buffer consistency and cloning. The second builds meshes and
// weights from plain lists, splits them into partitions under limits on bones per partition (P)
// and bones per vertex (V), and reads back palettes, weights and vertex maps. Expected values
// depend on the order of bones and vertices in those lists, so reordering the input changes what
// the assertions must say.
NiTransform Translation(float x, float y, float z) {
    NiTransform t;
    t.m_kTranslate = NiPoint3(x, y, z);
    return t;
}

// Compares component by component, so a failure names the axis that is off.
void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// One bone's data: skin-to-bone transform, bound and weights.
NiSkinData::BoneData Bone(const NiTransform& skinToBone,
                          std::vector<NiSkinData::BoneVertData> weights,
                          const NiBound& bound = NiBound(NiPoint3::ZERO, 1.0f)) {
    NiSkinData::BoneData bone;
    bone.m_kSkinToBone = skinToBone;
    bone.m_kBound = bound;
    bone.SetWeights(weights);
    return bone;
}

class NiSkinningTest : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        // The nodes are created unattached; tests that need a hierarchy link them themselves, and
        // the others rely on world transforms set directly.
        m_spRoot = new NiNode;
        m_spBone0 = new NiNode;
        m_spBone1 = new NiNode;
    }
    void TearDown() override {
        // The fixture's references to the nodes are dropped before the base class tears down, the
        // reverse of the order in SetUp.
        m_spRoot = nullptr;
        m_spBone0 = nullptr;
        m_spBone1 = nullptr;
        GeometryTest::TearDown();
    }

    // Bone 0 sits at (1, 0, 0); bone 1 is turned a quarter about z (x to y), scaled by 2
    // and raised to z = 1, and its bind pose is one unit along x. Vertex 0 follows both
    // bones by half, vertex 1 only bone 1. `lift` moves root and bones together.
    NiSkinInstance* MakeSkin(float lift) {
        // Root and bones get the same lift, so their positions relative to each other stay fixed
        // and the deformed result must not depend on it.
        m_spRoot->SetWorldTransform(Translation(0, 0, lift));
        m_spBone0->SetWorldTransform(Translation(1, 0, lift));
        NiTransform bone1 = Translation(0, 0, 1 + lift);
        // Read by rows this maps (x, y, z) to (-y, x, z), so (1, 0, 0) becomes (0, 1, 0).
        bone1.m_kRotate = NiMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1);
        bone1.m_fScale = 2.0f;
        m_spBone1->SetWorldTransform(bone1);
        std::vector<NiSkinData::BoneData> bones;
        bones.push_back(Bone(NiTransform(), {{0, 0.5f}}));
        // The bind offset runs before the bone's own transform: vertex (1, 0, 0) becomes the
        // origin in bone space, and the bone then carries it to (0, 0, 1). Weights are pairs of
        // vertex index and weight.
        bones.push_back(Bone(Translation(-1, 0, 0), {{0, 0.5f}, {1, 1.0f}}));
        NiSkinDataPtr data = new NiSkinData(NiTransform(), std::move(bones));
        // Returns a new object that the caller must take into a smart pointer or hand to a
        // geometry. The bone order here fixes the indices used by the skin data.
        return new NiSkinInstance(data, m_spRoot, {m_spBone0, m_spBone1});
    }

    NiNodePtr m_spRoot;
    NiNodePtr m_spBone0;
    NiNodePtr m_spBone1;
};

TEST_F(NiSkinningTest, DeformMatchesHandComputedPositionsAndNormals) {
    const NiPoint3 positions[] = {{1, 0, 0}, {0, 1, 0}};
    // Normal 0 stays (1, 0, 0) under bone 0 and turns to (0, 1, 0) under bone 1, so the equal
    // blend normalises to about (0.707, 0.707, 0). Bone 1's scale of 2 must not count: with it the
    // blend would lean to about (0.447, 0.894, 0).
    const NiPoint3 normals[] = {{1, 0, 0}, {0, 0, 1}};
    // Both passes share one set of expected values, because the result is relative to the root and
    // the lift cancels out.
    for (float lift : {0.0f, 5.0f}) {
        NiSkinInstancePtr skin = MakeSkin(lift);
        NiPoint3 outPositions[2];
        NiPoint3 outNormals[2];
        // The stride is in bytes: 12 is three floats, so the outputs are tightly packed arrays.
        skin->Deform(positions, normals, 2, outPositions, outNormals, nullptr, nullptr, 12);
        // Vertex 0: bone 0 gives (2, 0, 0), bone 1 gives 2 R (1, 0, 0) + (0, -2, 1) =
        // (0, 0, 1); half of each.
        ExpectNear(outPositions[0], NiPoint3(1, 0, 0.5f));
        // Vertex 1: 2 R (0, 1, 0) + (0, -2, 1) = (-2, -2, 1).
        ExpectNear(outPositions[1], NiPoint3(-2, -2, 1));
        // Normals turn with the bones and come out unit length.
        ExpectNear(outNormals[0], NiPoint3(0.70710678f, 0.70710678f, 0), 0.005f);
        // The z axis is unaffected by a turn about z, so this normal comes out as it went in.
        ExpectNear(outNormals[1], NiPoint3(0, 0, 1), 0.005f);
    }
}

TEST_F(NiSkinningTest, DeformWritesInterleavedVerticesByStride) {
    NiSkinInstancePtr skin = MakeSkin(0.0f);
    const NiPoint3 positions[] = {{1, 0, 0}, {0, 1, 0}};
    struct Vertex {
        NiPoint3 m_kPosition;
        NiPoint3 m_kNormal;
        float m_fTag;
    } out[2];
    // The tag sits behind the position and normal in each record and would be overwritten by a
    // wrong stride or by writes that run too far.
    out[0].m_fTag = out[1].m_fTag = 7.0f;
    out[1].m_kPosition = NiPoint3(9, 9, 9); // cleared before the sums
    // The output pointers start inside the first record and advance by the size of a whole record,
    // not by the size of a point. No source normals are given, so just the positions and the tag
    // are checked.
    skin->Deform(positions, nullptr, 2, &out[0].m_kPosition, &out[0].m_kNormal, nullptr, nullptr,
                 sizeof(Vertex));
    ExpectNear(out[0].m_kPosition, NiPoint3(1, 0, 0.5f));
    ExpectNear(out[1].m_kPosition, NiPoint3(-2, -2, 1));
    EXPECT_EQ(out[1].m_fTag, 7.0f);
}

TEST_F(NiSkinningTest, SkinnedGeometryBoundFollowsTheBones) {
    NiSkinInstancePtr skin = MakeSkin(0.0f);
    NiBound bound;
    ASSERT_TRUE(skin->ComputeSkinBound(bound));
    // Bone 0's unit sphere at (1, 0, 0) merged with bone 1's sphere of radius 2 at
    // (0, 0, 1).
    NiBound a(NiPoint3(1, 0, 0), 1.0f);
    // The bone's bound is already in bone space, so the bind offset of -1 does not enter. Applying
    // it would move the centre to (0, -2, 1). The radius is 1 x scale 2.
    NiBound b(NiPoint3(0, 0, 1), 2.0f);
    // The centres are sqrt(2), about 1.41, apart. As 1.41 + 1 exceeds 2, the small sphere pokes
    // out of the large one and the merge really has to grow.
    a.Merge(b);
    ExpectNear(bound.GetCenter(), a.GetCenter());
    EXPECT_NEAR(bound.GetRadius(), a.GetRadius(), 1e-5f);

    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    shape->SetSkinInstance(skin);
    shape->SetTranslate(NiPoint3(0, 10, 0));
    shape->Update(0.0f);
    // The skin bound replaces the mesh's own bound and is then moved by the shape's translation.
    ExpectNear(shape->GetWorldBound().GetCenter(), a.GetCenter() + NiPoint3(0, 10, 0));

    // Both flags start as the opposite of what is expected, so the checks fail if the call leaves
    // them untouched.
    bool selective = false;
    bool rigid = true;
    shape->SetPartialUpdateFlags(selective, false, rigid);
    EXPECT_TRUE(selective);
    EXPECT_FALSE(rigid);
    EXPECT_TRUE(shape->GetSelectiveUpdateTransforms());
}

TEST_F(NiSkinningTest, SkinnedGeometryIsVolatileWithoutPartitions) {
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    NiSkinInstancePtr skin = MakeSkin(0.0f);
    shape->SetSkinInstance(skin);
    shape->SetDefaultConsistency(true);
    EXPECT_EQ(shape->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    // An empty partition object is enough; its presence is what counts here, not its contents.
    skin->SetSkinPartition(new NiSkinPartition);
    shape->SetDefaultConsistency(true);
    EXPECT_EQ(shape->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
    // The renderer is not passed to the shape, which has to look up the current one itself. With
    // the argument false, the renderer's capabilities decide, and without hardware skinning the
    // vertices are rewritten on the CPU and must stay volatile.
    NiPointer<GeometryRenderer> renderer = new GeometryRenderer; // no hardware skinning
    shape->SetDefaultConsistency(false);
    EXPECT_EQ(shape->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    // The same renderer now gives the other answer, so the capability is read on each call and not
    // remembered from the first.
    renderer->m_uiFlags = NiRenderer::CAPS_HARDWARESKINNING;
    shape->SetDefaultConsistency(false);
    EXPECT_EQ(shape->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
}

TEST_F(NiSkinningTest, CloneSharesASkinWhoseSkeletonStaysAndCopiesOneThatMoves) {
    NiNodePtr outside = new NiNode;
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    outside->AttachChild(shape);
    shape->SetSkinInstance(MakeSkin(0.0f));
    // Cloning the shape alone leaves root and bones outside the copied tree, so both shapes can
    // follow the same skeleton through one skin instance.
    NiTriShapePtr lonely = static_cast<NiTriShape*>(shape->Clone());
    EXPECT_EQ(lonely->GetSkinInstance(), shape->GetSkinInstance());

    // With the skeleton inside the cloned tree the clone gets its own instance whose
    // bones are the cloned bones.
    NiNodePtr model = new NiNode;
    // Attachment order matters: the skeleton root becomes child 0 and the shape child 1, and the
    // lookups in the copy depend on those positions.
    model->AttachChild(m_spRoot);
    m_spRoot->AttachChild(m_spBone0);
    m_spRoot->AttachChild(m_spBone1);
    model->AttachChild(shape);
    NiNodePtr copy = static_cast<NiNode*>(model->Clone());
    auto* cloneShape = static_cast<NiTriShape*>(copy->GetAt(1));
    auto* cloneSkin = static_cast<NiSkinInstance*>(cloneShape->GetSkinInstance());
    ASSERT_NE(cloneSkin, shape->GetSkinInstance());
    auto* cloneRoot = static_cast<NiNode*>(copy->GetAt(0));
    EXPECT_EQ(cloneSkin->GetRootParent(), cloneRoot);
    // Bone 1 was the second child attached to the root, so entry 1 of the bone list must match
    // child 1 of the copied root. A pointer to the original bone here would make the copy follow
    // the wrong skeleton.
    EXPECT_EQ(cloneSkin->GetBones()[1], cloneRoot->GetAt(1));
    // Weights and bind transforms do not depend on a particular skeleton, so the copied instance
    // still shares them.
    EXPECT_EQ(cloneSkin->GetSkinData(),
              static_cast<NiSkinInstance*>(shape->GetSkinInstance())->GetSkinData());
}

// --- partitions ----------------------------------------------------------------------

class NiSkinPartitionTest : public GeometryTest {
protected:
    // Weights as (vertex, bone, weight) triples.
    struct Weight {
        std::uint16_t m_usVertex;
        std::uint16_t m_usBone;
        float m_fWeight;
    };
    // Regroups the flat triples into one weight list per bone, the form the skin data takes. A
    // bone no triple names gets an empty list, and a triple whose bone number is not below the
    // count is ignored.
    static NiSkinData* MakeSkinData(std::uint16_t bones, const std::vector<Weight>& weights) {
        std::vector<NiSkinData::BoneData> data;
        for (std::uint16_t b = 0; b < bones; ++b) {
            std::vector<NiSkinData::BoneVertData> mine;
            for (const Weight& w : weights) {
                if (w.m_usBone == b) {
                    mine.push_back({w.m_usVertex, w.m_fWeight});
                }
            }
            data.push_back(Bone(NiTransform(), mine));
        }
        return new NiSkinData(NiTransform(), std::move(data));
    }
    static NiTriShapeData* MakeMesh(std::vector<NiPoint3> positions,
                                    std::vector<std::uint16_t> list) {
        // Plain arrays made with new[] go to the mesh data, and this helper does not free them.
        // The index list must hold whole triangles, because its length is divided by 3.
        auto* vertices = new NiPoint3[positions.size()];
        std::copy(positions.begin(), positions.end(), vertices);
        auto* indices = new std::uint16_t[list.size()];
        std::copy(list.begin(), list.end(), indices);
        return new NiTriShapeData(static_cast<std::uint16_t>(positions.size()), vertices, nullptr,
                                  nullptr, nullptr, 0, 0,
                                  static_cast<std::uint16_t>(list.size() / 3), indices);
    }
    // Returns one row of the weight table, which stores m_usBonesPerVertex values per vertex. The
    // vertex number is local to the partition, so a mesh vertex has to go through the vertex map
    // first.
    static std::vector<float> Weights(const NiSkinPartition::Partition& p, std::uint16_t v) {
        return std::vector<float>(p.m_pfWeights.get() + v * p.m_usBonesPerVertex,
                                  p.m_pfWeights.get() + (v + 1) * p.m_usBonesPerVertex);
    }
};

TEST_F(NiSkinPartitionTest, AFiveBoneTriangleLosesItsWeakestBoneAndSoDoesItsTwin) {
    // Triangle 0 uses bones 0-4; bone 3's strongest weight there (0.3) is the smallest.
    // Vertex 3 sits where vertex 1 does with the same bones, in triangle 1.
    NiTriShapeDataPtr mesh = MakeMesh(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {0, 1, 2, 3, 4, 5});
    NiSkinDataPtr skin = MakeSkinData(6, {{0, 0, 0.6f},
                                          {0, 1, 0.4f},
                                          {1, 2, 0.7f},
                                          {1, 3, 0.3f},
                                          {2, 4, 0.9f},
                                          {2, 1, 0.1f},
                                          {3, 2, 0.7f},
                                          {3, 3, 0.3f},
                                          {4, 5, 1.0f},
                                          {5, 5, 1.0f}});
    NiSkinPartitionPtr partition = new NiSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(*mesh, *skin, 4, 4, false));
    // After the loss the triangles use bones 0, 1, 2, 4 and 2, 5. Together that would be five
    // bones against a limit of 4, so they cannot share a partition.
    ASSERT_EQ(partition->GetPartitionCount(), 2u);

    const NiSkinPartition::Partition& first = partition->GetPartition(0);
    EXPECT_EQ(std::vector<std::uint16_t>(first.m_pusBones.get(),
                                         first.m_pusBones.get() + first.m_usBones),
              (std::vector<std::uint16_t>{0, 1, 2, 4}));
    EXPECT_EQ(first.m_usBonesPerVertex, 4); // the palette size when P equals V
    // Weight slot i simply belongs to palette entry i here, so no index per vertex is stored.
    EXPECT_EQ(first.m_pucBonePalette, nullptr);
    EXPECT_EQ(Weights(first, 0), (std::vector<float>{0.6f, 0.4f, 0, 0}));
    // Vertex 1 had 0.7 on bone 2 and 0.3 on the dropped bone 3. The remaining weight is scaled
    // back to a sum of 1.
    EXPECT_EQ(Weights(first, 1), (std::vector<float>{0, 0, 1.0f, 0}));
    // Columns follow the palette 0, 1, 2, 4, so bone 1's 0.1 lands in slot 1 and bone 4's 0.9 in
    // slot 3.
    EXPECT_EQ(Weights(first, 2), (std::vector<float>{0, 0.1f, 0, 0.9f}));
    EXPECT_EQ(std::vector<std::uint16_t>(first.m_pusTriList.get(), first.m_pusTriList.get() + 3),
              (std::vector<std::uint16_t>{0, 1, 2}));

    // The twin lost bone 3 too: its partition holds bones 2 and 5, padded with bone 0.
    const NiSkinPartition::Partition& second = partition->GetPartition(1);
    EXPECT_EQ(std::vector<std::uint16_t>(second.m_pusBones.get(),
                                         second.m_pusBones.get() + second.m_usBones),
              (std::vector<std::uint16_t>{2, 5, 0, 0}));
    EXPECT_EQ(
        std::vector<std::uint16_t>(second.m_pusVertexMap.get(), second.m_pusVertexMap.get() + 3),
        (std::vector<std::uint16_t>{3, 4, 5}));
    // Local vertex 0 is mesh vertex 3, the twin. Triangle 1 used just bones 2, 3 and 5 and would
    // have fitted with bone 3 kept, but then the two coincident vertices would deform differently
    // and the surface could split between them.
    EXPECT_EQ(Weights(second, 0), (std::vector<float>{1.0f, 0, 0, 0}));
}

TEST_F(NiSkinPartitionTest, WideLimitsSortWeightsAndIndexTheirPalette) {
    // One vertex with five influences (summing to 2, so halved first), P 20 and V 4.
    NiTriShapeDataPtr mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NiSkinDataPtr skin = MakeSkinData(5, {{0, 0, 0.2f},
                                          {0, 1, 0.8f},
                                          {0, 2, 0.4f},
                                          {0, 3, 0.4f},
                                          {0, 4, 0.2f},
                                          {1, 4, 1.0f},
                                          {2, 4, 1.0f}});
    NiSkinPartitionPtr partition = new NiSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(*mesh, *skin, 20, 4, false));
    // All five bones fit under P = 20, so the limit that bites is the four influences per vertex.
    ASSERT_EQ(partition->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& p = partition->GetPartition(0);
    EXPECT_EQ(p.m_usBonesPerVertex, 4);
    ASSERT_NE(p.m_pucBonePalette, nullptr);
    // The four largest of 0.1, 0.4, 0.2, 0.2, 0.1, renormalised over 0.9, descending,
    // ties in influence order.
    const std::vector<float> weights = Weights(p, 0);
    // The halved weights kept are 0.4, 0.2, 0.2 and 0.1, which sum to 0.9, hence the divisor.
    EXPECT_NEAR(weights[0], 0.4f / 0.9f, 1e-6f);
    EXPECT_NEAR(weights[1], 0.2f / 0.9f, 1e-6f);
    EXPECT_NEAR(weights[2], 0.2f / 0.9f, 1e-6f);
    EXPECT_NEAR(weights[3], 0.1f / 0.9f, 1e-6f);
    const std::vector<std::uint16_t> palette(p.m_pusBones.get(), p.m_pusBones.get() + p.m_usBones);
    const std::uint8_t* index = p.m_pucBonePalette.get();
    // Weights are sorted by size here, so a slot no longer implies a bone; the stored index leads
    // to the palette and the palette to the bone number.
    EXPECT_EQ(palette[index[0]], 1);
    EXPECT_EQ(palette[index[1]], 2);
    EXPECT_EQ(palette[index[2]], 3);
    // Bones 0 and 4 tie at 0.1 for the last place. Bone 0 comes first among the influences and
    // stays, while bone 4 is dropped for this vertex.
    EXPECT_EQ(palette[index[3]], 0);
    // Vertex 1 has one influence, padded with (0, 0).
    EXPECT_EQ(Weights(p, 1), (std::vector<float>{1.0f, 0, 0, 0}));
}

// Each palette bone's box holds the vertices it moves: a padding slot of weight 0 adds
// nothing, weights short of one hand the rest to the last slot, and a vertex map past
// the mesh makes no boxes.
TEST_F(NiSkinPartitionTest, BoneBoxesHoldTheVerticesEachBoneMoves) {
    NiTriShapeDataPtr mesh = MakeMesh({{0, 0, 0}, {4, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    // Vertex 1 is split evenly between the two bones, so its position has to appear in both boxes.
    NiSkinDataPtr skin = MakeSkinData(2, {{0, 0, 1}, {1, 0, 0.5f}, {1, 1, 0.5f}, {2, 1, 1}});
    NiSkinPartitionPtr partition = new NiSkinPartition;
    ASSERT_TRUE(partition->MakePartitions(*mesh, *skin, 4, 2, false));
    NiSkinPartition::Partition& p = partition->GetPartition(0);
    const std::vector<std::uint16_t> palette(p.m_pusBones.get(), p.m_pusBones.get() + p.m_usBones);
    // Finds a bone's slot so that the test does not rely on palette order. For a bone that is
    // absent it returns the palette size, which is no valid box index.
    const auto paletteOf = [&palette](std::uint16_t bone) {
        return static_cast<std::size_t>(std::find(palette.begin(), palette.end(), bone) -
                                        palette.begin());
    };
    const auto expectBox = [](const NiSkinPartition::Partition::BoneBox& box,
                              std::array<float, 3> low, std::array<float, 3> high) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(box.m_afLow[k], low[k]);
            EXPECT_FLOAT_EQ(box.m_afHigh[k], high[k]);
        }
    };
    std::vector<NiSkinPartition::Partition::BoneBox> boxes;
    ASSERT_TRUE(p.ComputeBoneBoxes(mesh->GetVertices(), mesh->GetVertexCount(), boxes));
    ASSERT_EQ(boxes.size(), 2u);
    // Bone 0 moves vertices 0 and 1; bone 1 moves vertices 1 and 2.
    expectBox(boxes[paletteOf(0)], {0, 0, 0}, {4, 0, 0});
    // Vertices (4, 0, 0) and (0, 2, 0) give this box; its corners need not be vertices themselves.
    expectBox(boxes[paletteOf(1)], {0, 0, 0}, {4, 2, 0});
    // The partition's own number for mesh vertex 2, found by searching the vertex map. It is
    // needed to address that vertex's row of two weights.
    const std::size_t vertex2 = static_cast<std::size_t>(
        std::find(p.m_pusVertexMap.get(), p.m_pusVertexMap.get() + p.m_usVertices, 2) -
        p.m_pusVertexMap.get());
    // A vertex whose weights fall short follows its last slot as well.
    p.m_pfWeights[vertex2 * 2] = 0.25f;
    // The first weight of vertex 2 is now 0.25, so the remaining 0.75 counts for its last slot and
    // that slot's bone must include the vertex.
    ASSERT_TRUE(p.ComputeBoneBoxes(mesh->GetVertices(), mesh->GetVertexCount(), boxes));
    // With a stored palette index the slot has to be translated; without one, slot 1 is palette
    // entry 1.
    const std::size_t last = p.m_pucBonePalette ? p.m_pucBonePalette[vertex2 * 2 + 1] : 1;
    // Vertex 2 lies at y = 2, so a box that includes it must reach at least that high.
    EXPECT_GE(boxes[last].m_afHigh[1], 2.0f);

    // The map names mesh vertex 2, which a count of 2 excludes. The list still holds the previous
    // boxes, so finding it empty shows that failure clears it.
    EXPECT_FALSE(p.ComputeBoneBoxes(mesh->GetVertices(), 2, boxes));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(p.ComputeBoneBoxes(nullptr, mesh->GetVertexCount(), boxes));
}

TEST_F(NiSkinPartitionTest, ForcedIndicesCountThroughThePalette) {
    NiTriShapeDataPtr mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NiSkinDataPtr skin = MakeSkinData(2, {{0, 0, 1}, {1, 1, 1}, {2, 1, 1}});
    NiSkinPartitionPtr partition = new NiSkinPartition;
    // P equals V, a case that otherwise stores no indices; the last argument asks for them all the
    // same.
    ASSERT_TRUE(partition->MakePartitions(*mesh, *skin, 3, 3, true));
    const NiSkinPartition::Partition& p = partition->GetPartition(0);
    ASSERT_NE(p.m_pucBonePalette, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(p.m_pucBonePalette.get(), p.m_pucBonePalette.get() + 3),
              (std::vector<std::uint8_t>{0, 1, 2}));
    // Palette (0, 1, 0): the padding bone 0 carries no second copy of the weight.
    EXPECT_EQ(Weights(p, 0), (std::vector<float>{1.0f, 0, 0}));
}

TEST_F(NiSkinPartitionTest, DegenerateTrianglesMakeNoPartitions) {
    // Both triangles repeat a vertex: 0, 0, 1 and 1, 1, 0. They cover no area and are left out.
    NiTriShapeDataPtr mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}}, {0, 0, 1, 1, 1, 0});
    NiSkinDataPtr skin = MakeSkinData(1, {{0, 0, 1}, {1, 0, 1}});
    NiSkinPartitionPtr partition = new NiSkinPartition;
    // Having nothing to draw counts as success, so a caller must check the count before asking for
    // partition 0.
    ASSERT_TRUE(partition->MakePartitions(*mesh, *skin, 4, 4, false));
    EXPECT_EQ(partition->GetPartitionCount(), 0u);
}

TEST_F(NiSkinPartitionTest, AVertexLeftWithoutInfluenceFailsAndChangesNothing) {
    NiTriShapeDataPtr mesh = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NiSkinDataPtr one = MakeSkinData(1, {{0, 0, 1}, {1, 0, 1}, {2, 0, 1}});
    NiSkinPartitionPtr partition = new NiSkinPartition;
    // Gives the object one valid partition, which the failing call below must leave in place.
    ASSERT_TRUE(partition->MakePartitions(*mesh, *one, 4, 4, false));
    NiSkinDataPtr three = MakeSkinData(3, {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}});
    // The triangle needs three bones and the limit is 2. Each vertex hangs on a single bone, so
    // dropping any of the three would leave one vertex with no weight at all.
    EXPECT_FALSE(partition->MakePartitions(*mesh, *three, 2, 2, false));
    // The count still matches the first call, so a failed rebuild does not leave the object empty
    // or half filled.
    EXPECT_EQ(partition->GetPartitionCount(), 1u);
}

TEST_F(NiSkinPartitionTest, SetsMergeWhileTheyFitThePartitionLimit) {
    // A strip of four triangles over bones 0-1, 1-2, 2-3, 3-4: with P = 3 two sets merge
    // per partition where they share bones.
    NiTriShapeDataPtr mesh =
        MakeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                 {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4});
    NiSkinDataPtr skin =
        MakeSkinData(4, {{0, 0, 1}, {1, 0, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 1}, {5, 3, 1}});
    NiSkinPartitionPtr partition = new NiSkinPartition;
    // Going by the weights, the triangles use bones 0-1, 0-1-2, 1-2-3 and 2-3. The first two unite
    // to three bones and so do the last two, while joining the two groups would take four.
    ASSERT_TRUE(partition->MakePartitions(*mesh, *skin, 3, 3, false));
    std::uint32_t triangles = 0;
    for (std::uint32_t i = 0; i < partition->GetPartitionCount(); ++i) {
        const NiSkinPartition::Partition& p = partition->GetPartition(i);
        EXPECT_LE(p.m_usBones, 3);
        triangles += p.m_usTriangles;
    }
    // The sum over the partitions shows that merging neither lost a triangle nor stored one twice.
    EXPECT_EQ(triangles, 4u);
    EXPECT_EQ(partition->GetPartitionCount(), 2u);
}

} // namespace

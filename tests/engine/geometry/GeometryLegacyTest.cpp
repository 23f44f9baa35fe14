// Older file layouts from hand-made bytes, and damaged data that must fail the load.

#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiSkinInstance.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

namespace {

// Builds object bodies byte by byte, loads them at several stream versions and checks the fields
// that come out, then checks that damaged content makes a load fail. The builders append fields in
// file order, so one wrong width shifts what follows. GeometryData10 and GeometryData20 supply the
// shared model-data prefix, a test appends the tail of its own class, and LoadHandMade wraps the
// bodies in a file. Several of the old-layout tests then pass the result to RoundTrip, which saves
// it in the current layout. The tests at the end save live scenes instead and rely on the loader
// to reject or drop bad references and cut files.
constexpr std::uint32_t V4_0_0_2 = NiStream::GetVersion(4, 0, 0, 2);
constexpr std::uint32_t V10_0_1_0 = NiStream::GetVersion(10, 0, 1, 0);
constexpr std::uint32_t V10_0_1_10 = NiStream::GetVersion(10, 0, 1, 10);
constexpr std::uint32_t V20_0_0_4 = NiStream::GetVersion(20, 0, 0, 4);

// Three vertices of a right triangle as 9 floats.
NifBytes& Triangle(NifBytes& b) {
    return b.F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0);
}

// Centre (0.5, 0.5, 0) and radius 1. The sphere encloses the triangle, whose corners lie about
// 0.71 from that centre.
NifBytes& Bound(NifBytes& b) {
    return b.F32(0.5f).F32(0.5f).F32(0).F32(1);
}

// The model-data part of a 10.0.1.x file: group index, count, vertices, data flags,
// no normals, bound, no colours, consistency.
NifBytes GeometryData10(std::uint16_t vertices = 3) {
    NifBytes b;
    b.U32(0).U16(vertices).U8(1);
    // Writes one triangle per three vertices, so `vertices` must be a multiple of 3. A count of 4
    // would announce four vertices but append three, and the reader would take the following
    // fields as the fourth.
    for (std::uint16_t i = 0; i < vertices / 3; ++i) {
        Triangle(b);
    }
    b.U16(0).U8(0);
    Bound(b);
    return b.U8(0).U16(0);
}

// The same in the current layout.
NifBytes GeometryData20(std::uint16_t vertices = 3) {
    NifBytes b;
    // Two more bytes than in the 10.0.1.x layout stand between the vertex count and the byte that
    // says vertices are present.
    b.U32(0).U16(vertices).U8(0).U8(0).U8(1);
    for (std::uint16_t i = 0; i < vertices / 3; ++i) {
        Triangle(b);
    }
    b.U16(0).U8(0);
    Bound(b);
    // The closing link names the additional geometry data; NULL_LINKID means the object has none.
    return b.U8(0).U16(0).Link(NiStream::NULL_LINKID);
}

class GeometryLegacyTest : public GeometryTest {};

TEST_F(GeometryLegacyTest, FourZeroTriangleListsUseWordPresenceAndTheOldSetCount) {
    NifBytes body;
    // The body starts straight with the vertex count, without the group index of the later
    // layouts, and its presence flag takes 32 bits instead of one byte.
    body.U16(3).U32(1);
    Triangle(body);
    body.U32(0); // no normals
    Bound(body);
    // A 32-bit presence flag, then three RGBA colours: (1,0,0,1), (0,1,0,1) and (0,0,1,1). The
    // check on colour 1 below expects the second of them.
    body.U32(1).F32(1).F32(0).F32(0).F32(1).F32(0).F32(1).F32(0).F32(1).F32(0).F32(0).F32(1).F32(1);
    body.U16(1).U32(1);                             // one texture set, has-coordinates
    body.F32(0).F32(0).F32(1).F32(0).F32(0).F32(1); // coordinates
    // One triangle, a 32-bit list length of 3 and the indices 0, 1, 2 with no presence byte
    // between, then zero shared-normal groups.
    body.U16(1).U32(3).U16(0).U16(1).U16(2).U16(0); // triangles, list, no groups
    const auto top = LoadHandMade(V4_0_0_2, {{"NiTriShapeData", body.Bytes()}}, {0});
    ASSERT_EQ(top.size(), 1u);
    auto* data = NiDynamicCast<NiTriShapeData>(top[0].Get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetTextureSetCount(), 1);
    EXPECT_EQ(data->GetColors()[1], NiColorA(0, 1, 0, 1));
    EXPECT_EQ(data->GetTextureSet(0)[2], NiPoint2(0, 1));
    EXPECT_EQ(data->GetTriList()[2], 2);
    // The body above has no consistency field, so MUTABLE is the value an old object ends up with.
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::MUTABLE);
    // Saved again, it takes the current layout and reads back the same.
    RoundTrip({data});
}

TEST_F(GeometryLegacyTest, TenZeroListsAreAlwaysPresentAndKeepFlagsAbsent) {
    NifBytes body = GeometryData10();
    // The indices follow the length 3 directly, where the current layout has a presence byte.
    // Storing them as 2, 1, 0 makes a shifted read show up in the comparison below.
    body.U16(1).U32(3).U16(2).U16(1).U16(0).U16(0);
    const auto top = LoadHandMade(V10_0_1_0, {{"NiTriShapeData", body.Bytes()}}, {0});
    ASSERT_EQ(top.size(), 1u);
    auto* data = NiDynamicCast<NiTriShapeData>(top[0].Get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetKeepFlags(), 0);
    EXPECT_EQ(std::vector<std::uint16_t>(data->GetTriList(), data->GetTriList() + 3),
              (std::vector<std::uint16_t>{2, 1, 0}));
}

TEST_F(GeometryLegacyTest, TenZeroSkinDataHandsItsPartitionToTheInstance) {
    NifBytes instance;
    // Links are positions in the object list given to LoadHandMade: 0 is the instance, 1 the skin
    // data and 2 the partition. Reordering that list means renumbering the links.
    instance.U32(0).Link(1).Link(NiStream::NULL_LINKID).U32(0); // no partition link yet
    NifBytes data;
    data.U32(0);
    // Thirteen floats form one transform: an identity rotation of nine, a zero translation of
    // three and a scale of 1.
    for (float f : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f}) {
        data.F32(f);
    }
    data.U32(0).Link(2).U8(1);
    NifBytes partition;
    // Group index, one partition, then 3 vertices, 1 triangle, 1 bone, 0 strips and 1 weight per
    // vertex, and last the single bone number 0. These counts fix how many values the lines below
    // must append.
    partition.U32(0).U32(1).U16(3).U16(1).U16(1).U16(0).U16(1).U16(0); // counts, bones
    partition.U16(0).U16(1).U16(2);                                    // vertex map
    partition.F32(1).F32(1).F32(1);                                    // weights
    partition.U16(0).U16(1).U16(2);                                    // triangles
    // The leading 1 says that bone indices follow, one for each of the three vertices. The map,
    // weights and triangles above carry no such byte in this layout.
    partition.U8(1).U8(0).U8(0).U8(0);                                 // bone indices
    const auto top = LoadHandMade(V10_0_1_0,
                                  {{"NiSkinInstance", instance.Bytes()},
                                   {"NiSkinData", data.Bytes()},
                                   {"NiSkinPartition", partition.Bytes()}},
                                  {0});
    ASSERT_EQ(top.size(), 1u);
    auto* skin = NiDynamicCast<NiSkinInstance>(top[0].Get());
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->GetSkinPartition(), nullptr);
    // Loading moves the partition: the file links it from the skin data, but afterwards the
    // instance holds it and the data's own pointer is null.
    EXPECT_EQ(skin->GetSkinData()->GetSkinPartition(), nullptr);
    const NiSkinPartition::Partition& p = skin->GetSkinPartition()->GetPartition(0);
    EXPECT_EQ(p.m_usVertices, 3);
    ASSERT_NE(p.m_pucBonePalette, nullptr);
    RoundTrip({skin});
}

TEST_F(GeometryLegacyTest, TenZeroParticleRotationsStayOnlyInTheRotatingForms) {
    NifBytes body;
    body.U32(0).U16(2).U8(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).U16(0).U8(0);
    Bound(body);
    body.U8(0).U16(0); // no colours, consistency MUTABLE
    // A single radius stands for both particles. The loaded array must still have an entry per
    // particle, which the check on radius 1 covers.
    body.F32(0.25f);   // one radius for all
    body.U16(2).U8(0); // active, no sizes
    // A presence byte, then the quaternions (0, 1, 0, 0) and (1, 0, 0, 0).
    body.U8(1).F32(0).F32(1).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0); // rotations
    const std::vector<std::uint8_t> plain = body.Bytes();
    NifBytes meshes = body;
    // The mesh form has one more link after the particle fields. It is appended to a copy, so
    // `plain` stays valid for the two other classes.
    meshes.Link(NiStream::NULL_LINKID);

    auto top = LoadHandMade(V10_0_1_0, {{"NiParticlesData", plain}}, {0});
    ASSERT_EQ(top.size(), 1u);
    auto* data = NiDynamicCast<NiParticlesData>(top[0].Get());
    EXPECT_EQ(data->GetRotations(), nullptr);
    EXPECT_EQ(data->GetRadii()[1], 0.25f);
    // The file says MUTABLE, yet particle data comes out VOLATILE, so the stored value is not
    // simply taken over.
    EXPECT_EQ(data->GetConsistency(), NiGeometryData::VOLATILE);

    top = LoadHandMade(V10_0_1_0, {{"NiRotatingParticlesData", plain}}, {0});
    ASSERT_EQ(top.size(), 1u);
    // These are the same bytes as in the first load. Rotations are present in both, and the class
    // name decides whether they are kept.
    ASSERT_NE(NiDynamicCast<NiParticlesData>(top[0].Get())->GetRotations(), nullptr);

    top = LoadHandMade(V10_0_1_0, {{"NiParticleMeshesData", meshes.Bytes()}}, {0});
    ASSERT_EQ(top.size(), 1u);
    auto* meshData = NiDynamicCast<NiParticleMeshesData>(top[0].Get());
    ASSERT_NE(meshData->GetRotations(), nullptr);
    EXPECT_EQ(meshData->GetRotations()[1], NiQuaternion(1, 0, 0, 0));
}

TEST_F(GeometryLegacyTest, OldScreenGeometryReadsItsTrianglesAfterThePixelFlag) {
    NifBytes body = GeometryData10();
    body.U8(1);                                     // pixel accurate
    // The list length 3 is 16 bits wide here, not 32 as in NiTriShapeData, and the indices after
    // it are 0, 2, 1.
    body.U16(3).U16(1).U16(3).U16(0).U16(2).U16(1); // vertices, triangles, list
    body.U32(3);                                    // three slots
    body.U16(0);                                    // an empty one
    body.U16(1).U8(1).F32(4).F32(5).U8(0).U16(0);   // one vertex
    body.U16(0);                                    // empty again: not counted
    const auto top = LoadHandMade(V10_0_1_10, {{"NiScreenGeometryData", body.Bytes()}}, {0});
    ASSERT_EQ(top.size(), 1u);
    auto* data = NiDynamicCast<NiScreenGeometryData>(top[0].Get());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->GetPixelAccurate());
    EXPECT_EQ(data->GetTriangleCount(), 1);
    EXPECT_EQ(data->GetTriList()[1], 2);
    // Of the three slots just slot 1 is filled, so the count is 1. The array size is 2 because the
    // empty slot 0 has to stay for the element to keep its index, while the empty slot 2 at the
    // end goes.
    EXPECT_EQ(data->GetElementCount(), 1u);
    EXPECT_EQ(data->GetElementArraySize(), 2u); // trailing empty slots are dropped
    EXPECT_EQ(data->GetElement(1)->m_pkVertex[0], NiPoint2(4, 5));
    RoundTrip({data});
}

// --- damaged data ---------------------------------------------------------------------

TEST_F(GeometryLegacyTest, IndicesAndCountsPastTheDataFailTheLoad) {
    struct Case {
        const char* m_pcWhat;
        const char* m_pcClass;
        NifBytes m_kBody;
    };
    std::vector<Case> cases;
    {
        NifBytes b = GeometryData20();
        b.U16(1).U32(3).U8(1).U16(0).U16(1).U16(3).U16(0); // index 3 of 3 vertices
        cases.push_back({"triangle index", "NiTriShapeData", b});
    }
    {
        NifBytes b = GeometryData20();
        // A list of 6 indices for 1 triangle, which needs 3. The indices are in range, so the
        // length is what has to be rejected.
        b.U16(1).U32(6).U8(1).U16(0).U16(1).U16(2).U16(0).U16(1).U16(2).U16(0);
        cases.push_back({"list length", "NiTriShapeData", b});
    }
    {
        NifBytes b = GeometryData20();
        // After a valid triangle comes one shared-normal group with a single entry, which names
        // vertex 7 of 3.
        b.U16(1).U32(3).U8(1).U16(0).U16(1).U16(2).U16(1).U16(1).U16(7);
        cases.push_back({"shared normal", "NiTriShapeData", b});
    }
    {
        NifBytes b = GeometryData20();
        b.U16(1).U16(1).U16(4).U8(1).U16(0).U16(1).U16(2); // strip of 4 for 1 triangle
        cases.push_back({"strip lengths", "NiTriStripsData", b});
    }
    {
        NifBytes b = GeometryData20();
        // The strip length 3 does match 1 triangle; the index 9 is past the 3 vertices.
        b.U16(1).U16(1).U16(3).U8(1).U16(0).U16(1).U16(9);
        cases.push_back({"strip index", "NiTriStripsData", b});
    }
    {
        NifBytes b;
        b.U32(1).U16(2).U16(1).U16(1).U16(0).U16(1).U16(0).U8(1).U16(0).U16(1).U8(1).F32(1).F32(1);
        b.U8(1).U16(0).U16(1).U16(2).U8(0); // triangle names partition vertex 2 of 2
        cases.push_back({"partition triangle", "NiSkinPartition", b});
    }
    {
        NifBytes b;
        b.U32(1).U16(1).U16(0).U16(1).U16(0).U16(1).U16(0).U8(1).U16(0).U8(1).F32(1).U8(1);
        b.U8(1).U8(3); // palette position 3 of 1 bone
        cases.push_back({"bone index", "NiSkinPartition", b});
    }
    {
        NifBytes b;
        b.U16(10).U32(0).U32(1).U8(1).U32(8).U32(1).U32(0).U32(1).U32(4);
        for (int i = 0; i < 40; ++i) {
            b.U8(0);
        }
        cases.push_back({"additional run", "NiAdditionalGeometryData", b});
    }
    {
        NifBytes b = GeometryData20();
        b.U8(0).U16(4).U8(0).U8(0).U8(0).U8(0); // 4 active of 3 particles
        cases.push_back({"active particles", "NiParticlesData", b});
    }
    {
        // The same particles with 3 active load: the count alone failed the case above.
        NifBytes b = GeometryData20();
        b.U8(0).U16(3).U8(0).U8(0).U8(0).U8(0);
        bool loaded = false;
        LoadHandMade(V20_0_0_4, {{"NiParticlesData", b.Bytes()}}, {0}, &loaded);
        EXPECT_TRUE(loaded);
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        // Starts as the opposite of the expected result, so the check cannot pass on an untouched
        // value.
        bool loaded = true;
        const auto top = LoadHandMade(V20_0_0_4, {{c.m_pcClass, c.m_kBody.Bytes()}}, {0}, &loaded);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(top.empty());
    }
}

// The weights can be judged only against the vertex count of the shape that uses the skin, so a
// whole scene is saved rather than the skin data alone. Building and saving accept vertex 4; the
// load is where it must be refused.
TEST_F(GeometryLegacyTest, SkinWeightsPastTheModelDataFailTheLoad) {
    NiNodePtr root = new NiNode;
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    root->AttachChild(shape);
    NiSkinData::BoneData bone;
    bone.SetWeights({{0, 1.0f}, {4, 1.0f}}); // the quad has vertices 0 to 3
    std::vector<NiSkinData::BoneData> bones;
    bones.push_back(std::move(bone));
    shape->SetSkinInstance(
        new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), root, {root}));
    const std::vector<std::uint8_t> bytes = Save({root});
    NiStream stream;
    EXPECT_FALSE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    // A failed load leaves no objects in the stream, not even the nodes that were valid.
    EXPECT_EQ(stream.GetObjectCount(), 0u);
}

TEST_F(GeometryLegacyTest, SkinBonesOutsideTheGeometrysSceneFailTheLoad) {
    // The skin only borrows its bones: a bone that nothing in the geometry's tree keeps
    // alive would be left dangling.
    NiNodePtr root = new NiNode;
    NiNodePtr stray = new NiNode;
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    root->AttachChild(shape);
    NiSkinData::BoneData bone;
    bone.SetWeights({{0, 1.0f}});
    std::vector<NiSkinData::BoneData> bones;
    bones.push_back(std::move(bone));
    shape->SetSkinInstance(
        new NiSkinInstance(new NiSkinData(NiTransform(), std::move(bones)), root, {stray}));
    // The stray node is saved as a second top object, so the bone link does resolve within the
    // file. What fails the load is that the bone lies outside the tree of the geometry.
    const std::vector<std::uint8_t> bytes = Save({root, stray});
    NiStream stream;
    EXPECT_FALSE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

TEST_F(GeometryLegacyTest, ASkinWhoseSkeletonTheFileDoesNotKeepDropsIt) {
    NiNodePtr root = new NiNode;
    NiSkinInstancePtr skin = new NiSkinInstance(new NiSkinData, root, {});
    const std::vector<std::uint8_t> bytes = Save({skin});
    NiStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiSkinInstance>(stream.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    // The skin was the one top object and it only borrows its root, so nothing would own the node
    // after the load. The link becomes null instead of dangling, and the load still succeeds.
    EXPECT_EQ(loaded->GetRootParent(), nullptr);

    // With the root kept by the file too, the skin keeps it.
    const std::vector<std::uint8_t> both = Save({skin, root});
    NiStream again;
    ASSERT_TRUE(again.LoadFromMemory(both.data(), static_cast<unsigned int>(both.size())));
    loaded = NiDynamicCast<NiSkinInstance>(again.GetObjectAt(0));
    EXPECT_EQ(loaded->GetRootParent(), again.GetObjectAt(1));
}

TEST_F(GeometryLegacyTest, EveryTruncationOfAGoodFileFailsCleanly) {
    NiNodePtr root = new NiNode;
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    root->AttachChild(shape);
    // One strip of three indices, so the cut file holds the strip layout as well as the triangle
    // list of the quad.
    NiTriStripsPtr strips = new NiTriStrips(new NiTriStripsData(
        3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 0, 0,
        1, NewArray<std::uint16_t>({3}), NewArray<std::uint16_t>({0, 1, 2})));
    root->AttachChild(strips);
    const std::vector<std::uint8_t> bytes = Save({root});
    // Tries the lengths 0, 3, 6 and so on. The bound excludes the full size, so each prefix lacks
    // at least one byte and must fail.
    for (std::size_t size = 0; size < bytes.size(); size += 3) {
        NiStream stream;
        EXPECT_FALSE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(size))) << size;
    }
}

} // namespace

// Every streamable class of the geometry library through the NIF stream: saved, loaded
// back equal, and saved again to the same bytes.

#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiScreenPolygon.h"
#include "engine/geometry/NiScreenSpaceCamera.h"
#include "engine/geometry/NiSkinInstance.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

#include <functional>

namespace {

// Builds sample geometry objects in memory and sends them through RoundTrip, which saves, loads,
// compares and saves again. A table of factory functions covers the classes, and each object is
// built just before its own round trip. MakeSkinnedScene supplies the skin for the two skinned
// cases; it expects a root that already has the shape attached, because one test finds the shape
// and the bone by child position. The remaining tests look at what equality of bytes does not show
// directly: that loaded links point at loaded nodes, and that retired class names still create
// objects.
class GeometryStreamTest : public GeometryTest {};

// Attaches a node named "bone" to `root` and returns a skin that uses it. The bone must sit in
// that tree because the skin borrows its bones without keeping them alive. The caller has to hold
// the returned pointer and set it on a shape under the same root.
NiSkinInstance* MakeSkinnedScene(NiNode* root) {
    NiNodePtr bone = new NiNode;
    bone->SetName("bone");
    root->AttachChild(bone);
    NiSkinData::BoneData boneData;
    boneData.m_kSkinToBone.m_kTranslate = NiPoint3(1, 2, 3);
    boneData.m_kBound = NiBound(NiPoint3(0, 0, 1), 2.0f);
    // Vertices 0 and 3 exist in the four-vertex quad used by the callers. Vertices 1 and 2 get no
    // weight from this bone.
    boneData.SetWeights({{0, 0.25f}, {3, 1.0f}});
    std::vector<NiSkinData::BoneData> bones;
    bones.push_back(std::move(boneData));
    NiSkinDataPtr data = new NiSkinData(NiTransform(), std::move(bones));
    return new NiSkinInstance(data, root, {bone});
}

TEST_F(GeometryStreamTest, EveryClassRoundTripsToTheSameBytes) {
    struct Case {
        const char* m_pcName;
        // Runs inside the loop below, so filling the table creates no engine objects and a failure
        // while building is reported under the name of its case.
        std::function<NiObjectPtr()> m_kMake;
    };
    const std::vector<Case> cases = {
        {"NiTriShape with shared normals and additional data",
         [] {
             NiTriShapeDataPtr data = MakeQuadData();
             // One list per vertex: vertex 0 names 2 and vertex 2 names 0, while 1 and 3 share
             // with none. The empty lists go through the stream too.
             data->SetSharedNormals({{2}, {}, {0}, {}});
             data->SetKeepFlags(NiGeometryData::KEEP_FOR_COLLISION);
             data->SetConsistency(NiGeometryData::STATIC);
             // The count 4 matches the vertices of the quad this data is attached to.
             NiAdditionalGeometryDataPtr extra = new NiAdditionalGeometryData(4);
             NiAdditionalGeometryData::NiAGDDataStream stream;
             stream.m_uiType = NiAdditionalGeometryData::AGD_NITYPE_FLOAT1 + 1; // FLOAT2
             stream.m_uiUnitSize = 8;
             // 4 vertices times 8 bytes each gives 32. The stride equals the unit size, so the
             // values lie without gaps, and the block set below has the same 32 bytes.
             stream.m_uiTotalSize = 32;
             stream.m_uiStride = 8;
             extra->SetStreams({stream});
             float* block = reinterpret_cast<float*>(extra->SetBlock(0, 32));
             // 32 bytes hold eight 4-byte floats, filled with 0, 0.5 and so on up to 3.5, so
             // values that change places would be noticed.
             for (int i = 0; i < 8; ++i) {
                 block[i] = float(i) * 0.5f;
             }
             data->SetAdditionalGeometryData(extra);
             NiTriShapePtr shape = new NiTriShape(data);
             shape->SetName("quad");
             shape->SetShader(new NiShader("toon", 2));
             return NiObjectPtr(shape);
         }},
        {"NiTriShapeDynamicData",
         [] {
             return NiObjectPtr(new NiTriShape(new NiTriShapeDynamicData(
                 3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr,
                 nullptr, 0, 0, 1, NewArray<std::uint16_t>({0, 1, 2}), 3, 1)));
         }},
        {"NiTriStrips",
         [] {
             return NiObjectPtr(new NiTriStrips(new NiTriStripsData(
                 4, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), nullptr,
                 NewArray<NiColorA>({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}),
                 nullptr, 0, 0, 1, NewArray<std::uint16_t>({4}),
                 NewArray<std::uint16_t>({0, 1, 2, 3}))));
         }},
        {"NiScreenElements",
         [] {
             NiScreenElementsDataPtr data =
                 new NiScreenElementsData(true, true, 1, 1, 1, 4, 1, 2, 1);
             // InsertPolygon returns the index that the setter needs. The first polygon gets a
             // screen rectangle and the second a texture rectangle, so the two differ in the saved
             // data.
             data->SetRectangle(data->InsertPolygon(4), 0, 0, 0.5f, 0.5f);
             data->SetTextureRectangle(data->InsertPolygon(4), 0, 0, 0, 1, 1);
             // The rectangle was written after construction, so the bound is computed again from
             // the final positions before the object is saved.
             data->UpdateBound();
             return NiObjectPtr(new NiScreenElements(data));
         }},
        {"skinned NiTriShape with partitions",
         [] {
             NiNodePtr root = new NiNode;
             NiTriShapePtr shape = new NiTriShape(MakeQuadData());
             root->AttachChild(shape);
             NiSkinInstancePtr skin = MakeSkinnedScene(root);
             NiSkinPartitionPtr partition = new NiSkinPartition;
             // EXPECT_TRUE rather than ASSERT_TRUE, because an ASSERT leaves with a plain return,
             // which a function that returns a value cannot compile.
             EXPECT_TRUE(
                 partition->MakePartitions(*static_cast<NiTriBasedGeomData*>(shape->GetModelData()),
                                           *skin->GetSkinData(), 4, 2, true));
             skin->SetSkinPartition(partition);
             shape->SetSkinInstance(skin);
             // Returning the root is enough: the shape, its skin and the bone are reached from it,
             // so they survive the local pointers and are saved with it.
             return NiObjectPtr(root);
         }},
        {"NiLines",
         [] {
             return NiObjectPtr(new NiLines(
                 new NiLinesData(3, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), nullptr,
                                 nullptr, 0, NewArray<std::uint8_t>({1, 1, 0}))));
         }},
        {"NiParticles",
         [] {
             NiParticlesDataPtr data = new NiParticlesData;
             data->ReplaceArrays(2, NewArray<NiPoint3>({{0, 0, 0}, {0, 0, 1}}), nullptr, nullptr,
                                 nullptr, 0, 0);
             // One of the two particles is active, yet the arrays below hold two entries, since
             // they are sized by the vertex count.
             data->SetActiveVertexCount(1);
             data->ReplaceRadii(NewArray<float>({0.5f, 0.25f}));
             data->ReplaceSizes(NewArray<float>({1, 2}));
             data->ReplaceRotations(NewArray<NiQuaternion>({NiQuaternion::IDENTITY, {0, 1, 0, 0}}));
             data->ReplaceRotationAngles(NewArray<float>({0.1f, 0.2f}));
             data->ReplaceRotationAxes(NewArray<NiPoint3>({{0, 0, 1}, {1, 0, 0}}));
             return NiObjectPtr(new NiParticles(data));
         }},
        {"NiParticleMeshes",
         [] {
             NiParticleMeshesDataPtr data = new NiParticleMeshesData;
             data->ReplaceArrays(1, NewArray<NiPoint3>({{0, 0, 0}}), nullptr, nullptr, nullptr, 0,
                                 0);
             // The mesh hangs under the container node, so it is saved and loaded through the
             // particle data.
             data->GetContainerNode()->AttachChild(new NiTriShape(MakeQuadData()));
             return NiObjectPtr(new NiParticleMeshes(data));
         }},
        {"NiScreenPolygon",
         [] {
             // These arrays are on the stack and are gone when the lambda returns, before the
             // round trip. The polygon therefore has to copy them, unlike the data classes above,
             // which are handed arrays from NewArray.
             const NiPoint3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
             const NiColorA colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
             NiScreenPolygonPtr polygon = new NiScreenPolygon(3, vertices, nullptr, colors);
             polygon->SetProperty(new TestProperty(NiProperty::MATERIAL));
             return NiObjectPtr(polygon);
         }},
        {"NiScreenGeometry",
         [] {
             NiScreenGeometryDataPtr data = new NiScreenGeometryData;
             data->SetPixelAccurate(true);
             // Slot 2 is filled first, so the empty slots before it go through the stream as well.
             NiScreenGeometryData::ScreenElement* element = data->SetElement(2, 2, true, 1);
             element->m_pkVertex[0] = NiPoint2(1, 2);
             element->m_pkColor[1] = NiColorA(1, 1, 1, 1);
             element->m_pkTexture[1] = NiPoint2(0.5f, 0.5f);
             return NiObjectPtr(new NiScreenGeometry(data));
         }},
        {"NiScreenSpaceCamera", [] { return NiObjectPtr(new NiScreenSpaceCamera); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Holds the object during the round trip, because RoundTrip takes raw pointers and adds no
        // reference to its sources.
        NiObjectPtr object = c.m_kMake();
        RoundTrip({object});
    }
}

TEST_F(GeometryStreamTest, LoadedSkinKeepsItsLinksAndPartition) {
    NiNodePtr root = new NiNode;
    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    // Attach the shape before calling MakeSkinnedScene: that makes it child 0 and the bone child
    // 1, and the checks below fetch them by those positions.
    root->AttachChild(shape);
    NiSkinInstancePtr skin = MakeSkinnedScene(root);
    skin->SetSkinPartition(new NiSkinPartition);
    shape->SetSkinInstance(skin);
    // The returned pointers keep the loaded scene alive after the stream inside RoundTrip is gone.
    // `node` and what is reached from it are valid while `loaded` exists.
    const std::vector<NiObjectPtr> loaded = RoundTrip({root});
    auto* node = NiDynamicCast<NiNode>(loaded[0].Get());
    ASSERT_NE(node, nullptr);
    auto* loadedShape = NiDynamicCast<NiTriShape>(node->GetAt(0));
    ASSERT_NE(loadedShape, nullptr);
    auto* loadedSkin = NiDynamicCast<NiSkinInstance>(loadedShape->GetSkinInstance());
    ASSERT_NE(loadedSkin, nullptr);
    // Compares with the loaded node, not with `root`: the links must lead into the new scene.
    EXPECT_EQ(loadedSkin->GetRootParent(), node);
    ASSERT_EQ(loadedSkin->GetBones().size(), 1u);
    EXPECT_EQ(loadedSkin->GetBones()[0], node->GetAt(1));
    EXPECT_NE(loadedSkin->GetSkinPartition(), nullptr);

    NiDebugStringArray strings;
    loadedSkin->GetDebugStrings(strings);
    // The text must match exactly: four spaces, the bone's index 0, then its name.
    EXPECT_NE(std::find(strings.begin(), strings.end(), "    0 bone"), strings.end());
}

TEST_F(GeometryStreamTest, OldParticleNamesLoadAsTheirReplacements) {
    NiObjectPtr particles = NiStream::CreateObjectByName("NiAutoNormalParticles");
    // The exact class is required, so an object of a class derived from NiParticles would not
    // pass.
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiParticles), particles.Get()));
    NiObjectPtr rotating = NiStream::CreateObjectByName("NiRotatingParticles");
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiParticles), rotating.Get()));
    NiObjectPtr data = NiStream::CreateObjectByName("NiAutoNormalParticlesData");
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiParticlesData), data.Get()));
    // Just creation is checked here, without a class comparison. The smart pointer also releases
    // the new object at the end of the statement.
    EXPECT_NE(NiObjectPtr(NiStream::CreateObjectByName("NiRotatingParticlesData")), nullptr);
    EXPECT_NE(NiObjectPtr(NiStream::CreateObjectByName("NiScreenSpaceCamera")), nullptr);
    EXPECT_NE(NiObjectPtr(NiStream::CreateObjectByName("NiAdditionalGeometryData")), nullptr);
}

} // namespace

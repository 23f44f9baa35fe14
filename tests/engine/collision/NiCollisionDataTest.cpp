/*
 * Tests how collision data is read from streams, attached to scene objects, compared, cloned,
 * printed and made loadable by its library. The legacy cases write record bytes by hand, join them
 * into a file body and load it through a stream set to an old version; the others build live
 * objects and, where loading matters, save them to memory and load them back. Data and scene
 * object point at each other, and several tests check both directions. The registry of loadable
 * classes is shared by the whole process, so a test that stops a library starts it again before it
 * ends.
 */
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiOBBRoot.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/NiInit.h"
#include "platform/Log.h"
#include "tests/engine/collision/CollisionSceneSupport.h"
#include "tests/engine/core/NodeBodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class NiCollisionDataTest : public CollisionSceneTest {};

constexpr std::uint32_t kDataOldVersion = NiStream::GetVersion(10, 0, 1, 0);
constexpr std::uint32_t kDataRecordVersion = NiStream::GetVersion(4, 2, 2, 0);

// A sphere record: kind 0, centre, radius.
void DataSphereRecord(NifBytes& bytes, const NiPoint3& center, float radius) {
    bytes.I32(NiBoundingVolume::SPHERE_BV).F32(center.x).F32(center.y).F32(center.z).F32(radius);
}

TEST_F(NiCollisionDataTest, LegacyCodesBecomeModes) {
    struct Case {
        std::int32_t m_iCode;
        bool m_bVolume;
        int m_iPropagation;
        int m_iMode;
    };
    // One old code splits into two settings. Code 2 gives PROPAGATE_ON_SUCCESS, and the volume
    // byte then picks USE_ABV when set or USE_OBB when clear; code 1 gives NOTEST even with a
    // volume present. An unknown code such as 7 passes through as the propagation value.
    const Case cases[] = {
        {0, true, NiCollisionData::PROPAGATE_NEVER, NiCollisionData::USE_ABV},
        {0, false, NiCollisionData::PROPAGATE_NEVER, NiCollisionData::USE_OBB},
        {1, true, NiCollisionData::PROPAGATE_NEVER, NiCollisionData::NOTEST},
        {2, true, NiCollisionData::PROPAGATE_ON_SUCCESS, NiCollisionData::USE_ABV},
        {2, false, NiCollisionData::PROPAGATE_ON_SUCCESS, NiCollisionData::USE_OBB},
        {3, true, NiCollisionData::PROPAGATE_ALWAYS, NiCollisionData::USE_ABV},
        {4, false, NiCollisionData::PROPAGATE_ALWAYS, NiCollisionData::NOTEST},
        {7, false, 7, NiCollisionData::NOTEST}, // unknown codes stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.m_iCode << " volume " << c.m_bVolume);
        // A node linking its collision data block, which names the node back.
        NifBytes node;
        // The trailing 1 is the link to block 1, the collision data; the data's own Link(0) below
        // points back at this node, block 0.
        AVObjectBody(node, kDataOldVersion, "Node", 0, {}, 1);
        node.U32(0).U32(0); // no children, no effects
        NifBytes data;
        data.U32(0).Link(0).I32(c.m_iCode).U8(c.m_bVolume ? 1 : 0);
        if (c.m_bVolume) {
            DataSphereRecord(data, NiPoint3(1, 2, 3), 4.0f);
        }
        VersionedStream stream(kDataOldVersion);
        ASSERT_TRUE(stream.LoadBody(BuildFileBody(
            kDataOldVersion, {{"NiNode", node.Bytes()}, {"NiCollisionData", data.Bytes()}}, {0})))
            << stream.GetLastErrorMessage();
        auto* loaded = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        auto* collision = NiDynamicCast<NiCollisionData>(loaded->GetCollisionObject());
        ASSERT_NE(collision, nullptr);
        EXPECT_EQ(collision->GetSceneObject(), loaded);
        EXPECT_EQ(collision->GetPropagationMode(), c.m_iPropagation);
        EXPECT_EQ(collision->GetCollisionMode(), c.m_iMode);
        EXPECT_EQ(collision->GetModelABV() != nullptr, c.m_bVolume);
        EXPECT_EQ(collision->GetWorldABV() != nullptr, c.m_bVolume);
    }
}

TEST_F(NiCollisionDataTest, AnOldObjectRecordCarriesItsCodeAndVolume) {
    // Before 5.0.0.19 the object record holds the code (flag bits 1-3, here 2) and the
    // volume after a flag byte.
    NifBytes node;
    // The code sits above the lowest flag bit: (0x0004 >> 1) & 7 is 2, which with a volume gives
    // on-success propagation and USE_ABV, as in the table of the test above.
    node.Str("Old").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).U16(0x0004);
    // Three floats of position, nine of an identity rotation and one of scale; with the three
    // velocity floats below they are the 16 that the cut record further down writes as zeros.
    for (float v : {5.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
        node.F32(v);
    }
    node.F32(0).F32(0).F32(0).U32(0).U8(1); // velocity, no properties, a volume follows
    DataSphereRecord(node, NiPoint3(0, 1, 0), 2.0f);
    node.U32(0).U32(0);
    VersionedStream stream(kDataRecordVersion);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(kDataRecordVersion, {{"NiNode", node.Bytes()}}, {0})))
        << stream.GetLastErrorMessage();
    auto* loaded = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    auto* collision = NiDynamicCast<NiCollisionData>(loaded->GetCollisionObject());
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->GetPropagationMode(), NiCollisionData::PROPAGATE_ON_SUCCESS);
    EXPECT_EQ(collision->GetCollisionMode(), NiCollisionData::USE_ABV);
    ASSERT_NE(collision->GetModelABV(), nullptr);
    EXPECT_EQ(static_cast<NiSphereBV*>(collision->GetModelABV())->GetRadius(), 2.0f);

    // A record whose volume is cut short fails the load.
    NifBytes cut;
    cut.Str("Old").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).U16(0x0004);
    for (int i = 0; i < 16; ++i) {
        cut.F32(0);
    }
    // The flag byte announces a box, but the record ends after one float of it, so the volume
    // cannot be completed.
    cut.U32(0).U8(1).I32(NiBoundingVolume::BOX_BV).F32(1);
    VersionedStream bad(kDataRecordVersion);
    // The failure is expected, so its log output is swallowed. The sink is global state and has to
    // be put back, so the check in between must stay an EXPECT: a failing ASSERT would return
    // before the restore.
    const platform::LogSink previous =
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    EXPECT_FALSE(bad.LoadBody(BuildFileBody(kDataRecordVersion, {{"NiNode", cut.Bytes()}}, {0})));
    platform::SetLogSink(previous);
    EXPECT_EQ(bad.GetObjectCount(), 0u);
}

TEST_F(NiCollisionDataTest, AScenesCollisionDataRoundTrips) {
    NiNodePtr root = new NiNode;
    NiCollisionData* rootData =
        GiveData(root, NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_ON_SUCCESS);
    auto group = std::make_unique<NiUnionBV>();
    group->AddBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(1, 0, 0), 0.5f));
    group->AddBoundingVolume(std::make_unique<NiBoxBV>());
    rootData->SetLocalBoundingVolume(std::move(group));
    NiTriShapePtr shape = MakeCollisionGrid(2, 2, 1.0f, false);
    root->AttachChild(shape);
    GiveData(shape, NiCollisionData::USE_OBB, NiCollisionData::PROPAGATE_NEVER);

    const std::vector<std::uint8_t> saved = Save({root});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(saved.data(), static_cast<unsigned int>(saved.size())))
        << loader.GetLastErrorMessage();
    NiObjectPtr loaded = loader.GetObjectAt(0);
    EXPECT_TRUE(root->EqualsObject(loaded));
    // EqualsObject on collision data looks at modes and volume kinds, not sizes, so a lost radius
    // would get past it. Saving the loaded scene again and comparing bytes catches that, as does
    // the volume comparison at the end.
    EXPECT_EQ(Save({loaded}), saved);
    auto* loadedRoot = static_cast<NiNode*>(loaded.Get());
    auto* loadedData = NiDynamicCast<NiCollisionData>(loadedRoot->GetCollisionObject());
    ASSERT_NE(loadedData, nullptr);
    EXPECT_EQ(loadedData->GetSceneObject(), loadedRoot);
    // The world volume has to exist straight after loading, before any Update has run on the
    // loaded scene.
    ASSERT_NE(loadedData->GetWorldABV(), nullptr);
    EXPECT_EQ(loadedData->GetWorldABV()->Type(), NiBoundingVolume::UNION_BV);
    EXPECT_TRUE(*loadedData->GetModelABV() == *rootData->GetModelABV());
}

// A restart of the main library drops every loader; starting this library again (a
// second start without its stop, as a program's parts may do) makes its class loadable.
TEST_F(NiCollisionDataTest, ASecondStartAfterTheMainLibrarysRestartLoadsTheDataAgain) {
    NiNodePtr root = new NiNode;
    GiveData(root, NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_NEVER)
        ->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(0, 0, 1), 2.0f));
    const std::vector<std::uint8_t> saved = Save({root});
    // The scene is released while its libraries are still running; only the saved bytes cross the
    // restart.
    root = nullptr;
    // Geometry stops before the main library and starts after it. Collision is not stopped here,
    // so the NiCollisionInit below is a second start, and it must register the loader again rather
    // than return early.
    NiGeometryShutdown();
    NiMainShutdown();
    NiMainInit();
    NiGeometryInit();
    NiCollisionInit();
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(saved.data(), static_cast<unsigned int>(saved.size())))
        << loader.GetLastErrorMessage();
    auto* loaded = NiDynamicCast<NiNode>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(NiDynamicCast<NiCollisionData>(loaded->GetCollisionObject()), nullptr);
}

TEST_F(NiCollisionDataTest, DataNamingAnObjectThatDoesNotHoldItLetsGo) {
    // The node links no collision data, but a data block names the node: once the file is
    // linked the data does not point at an object that may go before it.
    NifBytes node;
    AVObjectBody(node, kDataOldVersion, "Node", 0);
    node.U32(0).U32(0);
    NifBytes data;
    data.U32(0).Link(0).I32(2).U8(0);
    VersionedStream stream(kDataOldVersion);
    // Both blocks are listed as top-level, so the data can still be fetched although nothing links
    // it.
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(
        kDataOldVersion, {{"NiNode", node.Bytes()}, {"NiCollisionData", data.Bytes()}}, {0, 1})));
    auto* loaded = static_cast<NiNode*>(stream.GetObjectAt(0));
    auto* stray = NiDynamicCast<NiCollisionData>(stream.GetObjectAt(1));
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(loaded->GetCollisionObject(), nullptr);
    EXPECT_EQ(stray->GetSceneObject(), nullptr);
}

TEST_F(NiCollisionDataTest, TriangleModesKeepTheGeometrysArrays) {
    const int modes[] = {NiCollisionData::USE_OBB, NiCollisionData::USE_TRI,
                         NiCollisionData::USE_ABV, NiCollisionData::NOTEST,
                         NiCollisionData::USE_NIBOUND};
    for (int mode : modes) {
        SCOPED_TRACE(mode);
        // This leans on the order of the enum: USE_OBB and USE_TRI must not lie above USE_TRI, and
        // the other three modes must, or the expected flag is wrong.
        const std::uint8_t expected =
            mode <= NiCollisionData::USE_TRI ? NiGeometryData::KEEP_FOR_COLLISION : 0;
        // Set on bound data.
        NiTriShapePtr bound = MakeCollisionTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        GiveData(bound, mode, NiCollisionData::PROPAGATE_NEVER);
        EXPECT_EQ(bound->GetModelData()->GetKeepFlags(), expected);
        // Set first, bound later.
        NiTriShapePtr later = MakeCollisionTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        // Here the mode is chosen while no geometry is known, so the keep flag can only be set
        // when SetCollisionObject binds the data.
        NiCollisionDataPtr data = new NiCollisionData;
        data->SetCollisionMode(mode);
        later->SetCollisionObject(data);
        EXPECT_EQ(later->GetModelData()->GetKeepFlags(), expected);
        // Made for a subtree.
        NiNodePtr root = new NiNode;
        NiTriShapePtr child = MakeCollisionTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        root->AttachChild(child);
        // The subtree call gives data to the geometry but not to the root, so the child has no
        // collision ancestor even though it carries data itself.
        NiCollisionData::CreateCollisionDataForSubtree(root, mode);
        auto* made = NiDynamicCast<NiCollisionData>(child->GetCollisionObject());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetCollisionMode(), mode);
        EXPECT_EQ(made->GetPropagationMode(), NiCollisionData::PROPAGATE_NEVER);
        EXPECT_EQ(child->GetModelData()->GetKeepFlags(), expected);
        EXPECT_EQ(root->GetCollisionObject(), nullptr);
        EXPECT_EQ(NiCollisionData::FindCollisionAncestor(child), nullptr);
    }
}

TEST_F(NiCollisionDataTest, EqualityComparesModesAndVolumeKindsNotVolumes) {
    using VolumeMaker = std::function<std::unique_ptr<NiBoundingVolume>()>;
    // The rows hold makers because a unique_ptr cannot be copied out of the initializer list, and
    // because a row that names the same maker twice needs a separate volume for each side.
    // Returning nullptr converts to an empty unique_ptr.
    const VolumeMaker none = [] { return nullptr; };
    const VolumeMaker small = [] { return std::make_unique<NiSphereBV>(NiPoint3::ZERO, 1.0f); };
    const VolumeMaker large = [] { return std::make_unique<NiSphereBV>(NiPoint3(4, 0, 0), 9.0f); };
    const VolumeMaker box = [] { return std::make_unique<NiBoxBV>(); };
    struct Case {
        const char* m_pcName;
        VolumeMaker m_kA;
        VolumeMaker m_kB;
        int m_iModeB;
        bool m_bEqual;
    };
    const Case cases[] = {
        {"spheres of other radii", small, large, NiCollisionData::USE_ABV, true},
        {"sphere and box", small, box, NiCollisionData::USE_ABV, false},
        {"sphere and none", small, none, NiCollisionData::USE_ABV, false},
        {"none and none", none, none, NiCollisionData::USE_ABV, true},
        {"another mode", small, small, NiCollisionData::USE_OBB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        NiCollisionDataPtr a = new NiCollisionData;
        a->SetCollisionMode(NiCollisionData::USE_ABV);
        a->SetLocalBoundingVolume(c.m_kA());
        NiCollisionDataPtr b = new NiCollisionData;
        b->SetCollisionMode(c.m_iModeB);
        b->SetLocalBoundingVolume(c.m_kB());
        // Equality is checked both ways; in the sphere and none row, a null test on one side only
        // would show up here.
        EXPECT_EQ(a->EqualsObject(b), c.m_bEqual);
        EXPECT_EQ(b->EqualsObject(a), c.m_bEqual);
    }
}

TEST_F(NiCollisionDataTest, ACloneBuildsATreeOfItsOwn) {
    NiNodePtr root = new NiNode;
    NiTriShapePtr shape = MakeCollisionGrid(3, 3, 1.0f, false);
    root->AttachChild(shape);
    NiCollisionData* data =
        GiveData(shape, NiCollisionData::USE_OBB, NiCollisionData::PROPAGATE_NEVER);
    data->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3(1, 1, 0), 3.0f));
    ASSERT_TRUE(data->MakeOBBTree(*shape, 1));

    NiNodePtr copy = static_cast<NiNode*>(root->Clone());
    auto* cloneShape = static_cast<NiTriShape*>(copy->GetAt(0));
    auto* cloneData = NiDynamicCast<NiCollisionData>(cloneShape->GetCollisionObject());
    ASSERT_NE(cloneData, nullptr);
    EXPECT_EQ(cloneData->GetSceneObject(), cloneShape);
    EXPECT_EQ(cloneData->GetCollisionMode(), NiCollisionData::USE_OBB);
    EXPECT_NE(cloneData->GetModelABV(), data->GetModelABV());
    EXPECT_TRUE(*cloneData->GetModelABV() == *data->GetModelABV());
    ASSERT_NE(cloneData->GetOBBRoot(), nullptr);
    EXPECT_NE(cloneData->GetOBBRoot(), data->GetOBBRoot());
    // Every leaf of the clone's tree points into the clone's own vertex copy.
    const NiPoint3* first = cloneData->GetWorldVertices();
    const NiPoint3* last = first + cloneData->GetWorldVertexCount();
    int leaves = 0;
    std::function<void(const NiOBBNode*)> walk = [&](const NiOBBNode* node) {
        if (!node) {
            return;
        }
        if (node->IsLeaf()) {
            ++leaves;
            for (int k = 0; k < 3; ++k) {
                const NiPoint3* corner = static_cast<const NiOBBLeaf*>(node)->GetVertices()[k];
                // Leaves hold pointers, not indices, so a tree copied as it stands would still
                // refer to the source's vertices and dangle once the source is released.
                EXPECT_TRUE(corner >= first && corner < last);
            }
        }
        walk(node->GetChild0());
        walk(node->GetChild1());
    };
    walk(cloneData->GetOBBRoot()->GetRootNode());
    // A 3 by 3 grid has 9 cells of two triangles, 18 in all, each in a leaf of its own.
    EXPECT_EQ(leaves, 18);

    // The source goes; the clone's tree stays usable.
    root = nullptr;
    // These were the last references to the source, so data must not be used from here on; copy
    // keeps the clone alive.
    shape = nullptr;
    cloneShape->Update(0.0f);
    cloneData->RefreshWorldVertices(*cloneShape);
    EXPECT_FALSE(cloneData->AreWorldVerticesDirty());
}

TEST_F(NiCollisionDataTest, DebugStringsNameTheModes) {
    NiCollisionDataPtr data = new NiCollisionData;
    data->SetCollisionMode(NiCollisionData::USE_NIBOUND);
    data->SetPropagationMode(9);
    data->SetLocalBoundingVolume(std::make_unique<NiBoxBV>());
    data->SetWorldVelocity(NiPoint3(1, 2, 3));
    NiDebugStringArray strings;
    data->GetDebugStrings(strings);
    for (const char* line : {"--- NiCollisionData ---", "m_ePropagationMode = UNKNOWN!!!",
                             "m_eCollisionMode = USE_NIBOUND", "m_pkModelABV->Type = BOX_BV",
                             "m_kWorldVelocity = (1,2,3)"}) {
        EXPECT_NE(std::find(strings.begin(), strings.end(), line), strings.end()) << line;
    }
}

TEST_F(NiCollisionDataTest, TheLibraryMakesCollisionDataLoadable) {
    // Started by the fixture; a second start changes nothing, shut-down removes the name.
    NiCollisionInit();
    NiObjectPtr made = NiStream::CreateObjectByName("NiCollisionData");
    EXPECT_NE(NiDynamicCast<NiCollisionData>(made.Get()), nullptr);
    // One stop undoes both the fixture's start and the second one above: starts are not counted.
    NiCollisionShutdown();
    EXPECT_EQ(NiObjectPtr(NiStream::CreateObjectByName("NiCollisionData")), nullptr);
    NiCollisionInit();

    // The library joins engine start-up once.
    const unsigned int before = NiStaticDataRegistry::GetLibraryCount();
    NiRegisterCollisionLibrary();
    NiRegisterCollisionLibrary();
    // At most one more, not exactly one: the library may already have been registered before the
    // count was taken.
    EXPECT_LE(NiStaticDataRegistry::GetLibraryCount(), before + 1);
}

} // namespace

// The seeds of the collision-stream fuzz target, made by the engine's own stream writer:
// scenes carrying collision data of every mode and volume kind (header dropped, a leading
// byte choosing the version), older layouts made by hand, and a file the reader refuses.
// Each loads (or fails) as the fuzz target loads it. With COLLISION_FUZZ_SEED_DIR set the
// seeds are written there (fuzz/corpus/collision_stream).

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/core/NiSwitchNode.h"
#include "platform/Log.h"
#include "tests/engine/collision/CollisionSceneSupport.h"
#include "tests/engine/core/NodeBodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// Positions in the fuzz target's version table.
constexpr std::uint8_t kSeedVersion4_2_2_0 = 0;
constexpr std::uint8_t kSeedVersion10_0_1_0 = 2;
constexpr std::uint8_t kSeedVersion20_0_0_4 = 5;
// Indexed by the constants above. The zeros at positions 1, 3 and 4 only hold places so that 2 and
// 5 match the fuzz target's numbering; no seed here uses them.
constexpr std::uint32_t kSeedVersions[] = {
    NiStream::GetVersion(4, 2, 2, 0),  0, NiStream::GetVersion(10, 0, 1, 0), 0, 0,
    NiStream::GetVersion(20, 0, 0, 4),
};

// The first of the bytes is a position in kSeedVersions and the rest is the stream body, so the
// array is never empty. The flag says whether the load must succeed.
struct CollisionSeed {
    std::string m_kName;
    std::vector<std::uint8_t> m_kBytes;
    bool m_bLoads;
};

// CollisionSceneTest starts the geometry and collision libraries before the test body runs, which
// the builders below depend on when they save scenes.
class CollisionFuzzSeedsTest : public CollisionSceneTest {
protected:
    // g++ 12's optimiser takes the vector for the size it had before the bytes were added and
    // reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    // The saved file without its header line, version, byte order and user version.
    static CollisionSeed FromScene(const std::string& name, NiObject* top) {
        const std::vector<std::uint8_t> file = Save({top});
        // The header line is text ended by a newline, so the first newline in the file marks where
        // the binary fields begin.
        const auto newline = std::find(file.begin(), file.end(), '\n');
        CollisionSeed seed{name, {kSeedVersion20_0_0_4}, true};
        // The 1 steps over the newline, and the 9 over a four-byte version, one byte of byte order
        // and a four-byte user version. If the writer's header grows, this offset must follow it.
        seed.m_kBytes.insert(seed.m_kBytes.end(), newline + 1 + 9, file.end());
        return seed;
    }
#pragma GCC diagnostic pop

    // Makes a seed from hand-written object records, for layouts the stream writer does not
    // produce. The version byte serves twice: it is stored as the leading byte and it picks the
    // version the body is built for, so the two cannot disagree.
    static CollisionSeed FromBody(const std::string& name, std::uint8_t version,
                                  const std::vector<HandObject>& objects, bool loads) {
        CollisionSeed seed{name, {version}, loads};
        const std::vector<std::uint8_t> body = BuildFileBody(kSeedVersions[version], objects, {0});
        seed.m_kBytes.insert(seed.m_kBytes.end(), body.begin(), body.end());
        return seed;
    }

    static std::vector<CollisionSeed> MakeSeeds() {
        std::vector<CollisionSeed> seeds;
        {
            NiNodePtr root = new NiNode;
            GiveData(root, NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_ALWAYS)
                ->SetLocalBoundingVolume(std::make_unique<NiSphereBV>(NiPoint3::ZERO, 4.0f));
            // The new node is attached to the root, which keeps it alive, and GiveData ties the
            // collision data to that node. That is why the raw pointers can be dropped when the
            // lambda returns.
            auto add = [&](int mode, int propagation, std::unique_ptr<NiBoundingVolume> volume) {
                auto* node = new NiNode;
                root->AttachChild(node);
                GiveData(node, mode, propagation)->SetLocalBoundingVolume(std::move(volume));
            };
            add(NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_NEVER,
                std::make_unique<NiBoxBV>());
            add(NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_ON_SUCCESS,
                std::make_unique<NiCapsuleBV>(NiPoint3(1, 0, 0), NiPoint3::UNIT_Y, 2.0f, 0.5f));
            add(NiCollisionData::USE_ABV, NiCollisionData::PROPAGATE_ON_FAILURE,
                std::make_unique<NiHalfSpaceBV>(NiPoint3(0, 0, -1), NiPoint3::UNIT_Z));
            auto group = std::make_unique<NiUnionBV>();
            group->AddBoundingVolume(std::make_unique<NiSphereBV>());
            group->AddBoundingVolume(std::make_unique<NiBoxBV>());
            // The union goes to a node in USE_NIBOUND mode, so the seed also covers a volume
            // stored beside a mode other than USE_ABV.
            add(NiCollisionData::USE_NIBOUND, NiCollisionData::PROPAGATE_NEVER, std::move(group));
            // The hilly 3 × 3 grid has 16 vertices and 18 triangles, enough for its USE_OBB data
            // to cover more than a single triangle. The flat 1 × 1 grid below has two triangles
            // and takes USE_TRI.
            NiTriShapePtr tree = MakeCollisionGrid(3, 3, 1.0f, false);
            root->AttachChild(tree);
            GiveData(tree, NiCollisionData::USE_OBB, NiCollisionData::PROPAGATE_NEVER);
            NiTriShapePtr triangles = MakeCollisionGrid(1, 1, 1.0f, true);
            root->AttachChild(triangles);
            GiveData(triangles, NiCollisionData::USE_TRI, NiCollisionData::PROPAGATE_NEVER);
            NiPointer<NiSwitchNode> choice = new NiSwitchNode;
            root->AttachChild(choice);
            GiveData(choice, NiCollisionData::NOTEST, NiCollisionData::PROPAGATE_ALWAYS);
            choice->AttachChild(MakeCollisionTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
            // The index is set after the child is attached, so it selects the triangle. That
            // triangle has no collision data of its own.
            choice->SetIndex(0);
            seeds.push_back(FromScene("scene_every_mode", root));
        }
        {
            // Strips with a degenerate triangle between two runs.
            auto* vertices = new NiPoint3[5]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
            auto* lengths = new std::uint16_t[1]{6};
            // Six indices in one strip make four triangles: 0 1 2, 1 2 3, 2 3 3 and 3 3 4. The
            // last two repeat vertex 3 and have no area, which the tree built over the strip must
            // cope with.
            auto* indices = new std::uint16_t[6]{0, 1, 2, 3, 3, 4};
            NiTriStripsPtr strips = new NiTriStrips(new NiTriStripsData(
                5, vertices, nullptr, nullptr, nullptr, 0, 0, 1, lengths, indices));
            GiveData(strips, NiCollisionData::USE_OBB, NiCollisionData::PROPAGATE_NEVER);
            NiNodePtr root = new NiNode;
            root->AttachChild(strips);
            seeds.push_back(FromScene("strips_tree", root));
        }
        {
            // A node and its collision data block with a legacy code and a sphere.
            NifBytes node;
            AVObjectBody(node, kSeedVersions[kSeedVersion10_0_1_0], "Node", 0, {}, 1);
            node.U32(0).U32(0);
            NifBytes data;
            // Link 0 points back to the node, the first object in the list. The 2 is the legacy
            // code, and the byte 1 says that a volume follows.
            data.U32(0).Link(0).I32(2).U8(1);
            // The sphere is its kind, a centre at the origin and a radius of 2.
            data.I32(NiBoundingVolume::SPHERE_BV).F32(0).F32(0).F32(0).F32(2);
            seeds.push_back(FromBody("legacy_block", kSeedVersion10_0_1_0,
                                     {{"NiNode", node.Bytes()}, {"NiCollisionData", data.Bytes()}},
                                     true));
            // The same with its volume cut short.
            NifBytes cut;
            // A box needs fifteen floats after its kind, as the record below shows, but only one
            // is given. The load must fail rather than keep a partly read volume.
            cut.U32(0).Link(0).I32(2).U8(1).I32(NiBoundingVolume::BOX_BV).F32(1);
            seeds.push_back(FromBody("legacy_block_cut", kSeedVersion10_0_1_0,
                                     {{"NiNode", node.Bytes()}, {"NiCollisionData", cut.Bytes()}},
                                     false));
        }
        {
            // An old object record carrying its code and a box.
            NifBytes node;
            node.Str("Old").Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).U16(0x0006);
            // Thirteen floats: a zero translation, the nine entries of an identity rotation, and a
            // scale of 1.
            for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
                node.F32(v);
            }
            node.F32(0).F32(0).F32(0).U32(0).U8(1);
            node.I32(NiBoundingVolume::BOX_BV);
            // The box in full: centre at the origin, three unit axes, then extents of 1 on each
            // axis, 3 + 9 + 3 = 15 floats.
            for (float v :
                 {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f}) {
                node.F32(v);
            }
            node.U32(0).U32(0);
            // The object list holds no NiCollisionData, so the collision object that the test
            // looks for has to be made from the node's own record.
            seeds.push_back(
                FromBody("legacy_record", kSeedVersion4_2_2_0, {{"NiNode", node.Bytes()}}, true));
        }
        return seeds;
    }
};

TEST_F(CollisionFuzzSeedsTest, SeedsLoadAsTheFuzzTargetReadsThem) {
    const platform::LogSink previous =
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    const char* dir = std::getenv("COLLISION_FUZZ_SEED_DIR");
    for (const CollisionSeed& seed : MakeSeeds()) {
        SCOPED_TRACE(seed.m_kName);
        {
            // The first byte picks the version and loading starts at the second, the same split
            // that FromScene and FromBody build. The inner scope ends the stream and its objects
            // before the seed is written out.
            VersionedStream stream(kSeedVersions[seed.m_kBytes[0]]);
            EXPECT_EQ(stream.LoadFromMemory(seed.m_kBytes.data() + 1,
                                            static_cast<unsigned int>(seed.m_kBytes.size() - 1)),
                      seed.m_bLoads)
                << stream.GetLastErrorMessage();
            if (seed.m_bLoads) {
                auto* node = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
                ASSERT_NE(node, nullptr);
                // The data may sit on the top node or on its first child. The strips_tree seed
                // needs the second case, because its root carries none and only the strips do.
                const bool data =
                    node->GetCollisionObject() || (node->GetArrayCount() > 0 && node->GetAt(0) &&
                                                   node->GetAt(0)->GetCollisionObject());
                EXPECT_TRUE(data);
            }
        }
        // Unlike the volume seeds, these are not compared with stored files; without the
        // directory, only the loads are checked.
        if (dir) {
            std::ofstream out(std::string(dir) + "/" + seed.m_kName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.m_kBytes.data()),
                      static_cast<std::streamsize>(seed.m_kBytes.size()));
        }
    }
    platform::SetLogSink(previous);
}

} // namespace

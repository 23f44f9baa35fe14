// Mesh particles: the node's children follow their particles' slots, meshes of dead
// particles wait in pools, and new meshes stay hidden until their particles are live.

#include "engine/particles/NiMeshPSysData.h"
#include "engine/core/NiNode.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

// Checks that the meshes of a particle system stay in step with the particle slots through
// removal, reset, adding, cloning and scene updates. MakeMeshData places one named mesh per live
// slot, and NameAt reads the names back to show which mesh moved where. Reference counts tell
// whether a mesh that left its slot was kept by a pool or let go. The last two tests attach whole
// systems to a root node and check the transforms they work with.
class NiMeshPSysDataTest : public ParticleTest {
protected:
    // Four slots, `live` of them alive, each with a mesh named after its slot; one pool
    // of `poolSize` for generation 0.
    static NiMeshPSysDataPtr MakeMeshData(std::uint16_t live, std::uint32_t poolSize) {
        NiMeshPSysDataPtr data = new NiMeshPSysData(4, false, false, false, false, false);
        data->SetDefaultPoolSize(poolSize);
        data->SetNumGenerations(1);
        // Slots from `live` up to 3 get no mesh, and NameAt reports them as "-".
        for (std::uint16_t i = 0; i < live; ++i) {
            NiNodePtr mesh = new NiNode;
            mesh->SetName(std::to_string(i).c_str());
            data->GetParticleMeshes()->SetAt(i, mesh);
        }
        data->SetActiveVertexCount(live);
        return data;
    }
    static std::string NameAt(const NiMeshPSysData& data, unsigned int slot) {
        NiAVObject* mesh = data.GetParticleMeshes()->GetAt(slot);
        return mesh ? mesh->GetName() : "-";
    }
};

TEST_F(NiMeshPSysDataTest, RemovalKeepsMeshesParallelToSlotsAndPoolsTheRemovedOne) {
    NiMeshPSysDataPtr data = MakeMeshData(3, 2);
    // The mesh of slot 0 goes to the pool, and the last live one, "2", moves into its place, just
    // as the particle records do. Slot 2 must end up empty, or the same mesh would stand in two
    // slots.
    data->RemoveParticle(0);
    EXPECT_EQ(NameAt(*data, 0), "2");
    EXPECT_EQ(NameAt(*data, 1), "1");
    EXPECT_EQ(NameAt(*data, 2), "-");
    EXPECT_EQ(data->GetPoolMeshCount(0), 1u);
    // The last live particle: its own mesh goes.
    data->RemoveParticle(1);
    EXPECT_EQ(NameAt(*data, 1), "-");
    EXPECT_EQ(data->GetPoolMeshCount(0), 2u);
    // The pool now holds "0" and then "1"; the mesh returned last is handed out first.
    NiAVObjectPtr taken = data->TakeFromPool(0);
    ASSERT_NE(taken, nullptr);
    EXPECT_STREQ(taken->GetName(), "1");
}

TEST_F(NiMeshPSysDataTest, MeshesWithoutRoomInAPoolAreReleased) {
    // A full pool, then a generation without a pool.
    NiMeshPSysDataPtr data = MakeMeshData(3, 1);
    // These pointers keep the meshes alive after removal, so the counts can be read: 1 means that
    // only the test still holds the mesh, 2 that a pool does as well.
    NiAVObjectPtr first = data->GetParticleMeshes()->GetAt(2);
    NiAVObjectPtr second = data->GetParticleMeshes()->GetAt(1);
    data->RemoveParticle(2);
    data->RemoveParticle(1);
    // Slot 2 was removed first and took the only place in the pool; the mesh from slot 1 found it
    // full and was dropped.
    EXPECT_EQ(data->GetPoolMeshCount(0), 1u);
    EXPECT_EQ(second->GetRefCount(), 1u);
    EXPECT_EQ(first->GetRefCount(), 2u);

    NiAVObjectPtr third = data->GetParticleMeshes()->GetAt(0);
    // Only generation 0 has a pool, so a particle of generation 5 has nowhere to leave its mesh.
    data->GetParticleInfo()[0].m_usGeneration = 5;
    data->RemoveParticle(0);
    EXPECT_EQ(third->GetRefCount(), 1u);
    EXPECT_EQ(data->TakeFromPool(5), nullptr);
}

TEST_F(NiMeshPSysDataTest, AResetReleasesPlacedMeshesAndLeavesThePools) {
    NiMeshPSysDataPtr data = MakeMeshData(3, 4);
    // One mesh is pooled by hand, so the final count of 1 shows both that the reset did not empty
    // the pool and that it added none of the three placed meshes, though there was room for them.
    data->ReturnToPool(0, new NiNode);
    NiAVObjectPtr placed = data->GetParticleMeshes()->GetAt(1);
    data->SetActiveVertexCount(0);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(NameAt(*data, i), "-");
    }
    EXPECT_EQ(placed->GetRefCount(), 1u);
    EXPECT_EQ(data->GetPoolMeshCount(0), 1u);
}

TEST_F(NiMeshPSysDataTest, NewMeshesShowWhenTheirParticlesAreFoldedIn) {
    NiMeshPSysDataPtr data = MakeMeshData(1, 1);
    // With one live particle the new one gets slot 1, but it stays outside the live range until
    // the fold, which raises the live count to 2 and clears the mesh's culled flag.
    const std::uint16_t slot = data->AddParticle();
    ASSERT_EQ(slot, 1);
    NiNodePtr mesh = new NiNode;
    mesh->SetAppCulled(true);
    data->GetParticleMeshes()->SetAt(slot, mesh);
    EXPECT_TRUE(mesh->GetAppCulled());
    data->FoldInAddedParticles();
    EXPECT_FALSE(mesh->GetAppCulled());
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
}

TEST_F(NiMeshPSysDataTest, FilledPoolsHoldClonesAndAClonedSystemHasNoPools) {
    NiMeshPSysDataPtr data = MakeMeshData(2, 3);
    NiNodePtr model = new NiNode;
    model->SetName("model");
    // The pool is filled to its size, 3, with copies; the model itself must not be among them.
    data->FillPool(0, model);
    EXPECT_EQ(data->GetPoolMeshCount(0), 3u);
    NiAVObjectPtr spare = data->TakeFromPool(0);
    EXPECT_NE(spare, model);
    EXPECT_NE(NiDynamicCast<NiNode>(spare.Get()), nullptr);

    NiMeshParticleSystemPtr system = new NiMeshParticleSystem(data, true);
    // This pointer owns the clone. The raw pointers taken from it below are valid only while it
    // lives.
    NiObjectPtr cloned = system->Clone();
    auto* clone = NiDynamicCast<NiMeshParticleSystem>(cloned.Get());
    ASSERT_NE(clone, nullptr);
    auto* cloneData = NiDynamicCast<NiMeshPSysData>(clone->GetModelData());
    ASSERT_NE(cloneData, nullptr);
    EXPECT_NE(cloneData->GetParticleMeshes(), data->GetParticleMeshes());
    ASSERT_NE(cloneData->GetParticleMeshes()->GetAt(1), nullptr);
    // The copy needs meshes of its own, because a node has a single parent and the two systems
    // move their meshes separately.
    EXPECT_NE(cloneData->GetParticleMeshes()->GetAt(1), data->GetParticleMeshes()->GetAt(1));
    EXPECT_EQ(cloneData->GetNumGenerations(), 0u);
    EXPECT_EQ(cloneData->GetDefaultPoolSize(), 0u);
    // Without pools a dead particle's mesh is released.
    NiAVObjectPtr dying = cloneData->GetParticleMeshes()->GetAt(1);
    cloneData->RemoveParticle(1);
    EXPECT_EQ(dying->GetRefCount(), 1u);
}

TEST_F(NiMeshPSysDataTest, TheMeshSystemDrivesItsNodeFromItsOwnTransform) {
    NiMeshPSysDataPtr data = MakeMeshData(2, 1);
    NiNodePtr root = new NiNode;
    NiMeshParticleSystemPtr system = new NiMeshParticleSystem(data, false);
    system->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    root->AttachChild(system);
    root->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    root->Update(0.0f);
    // The node that holds the meshes ends up at the root's (10, 0, 0) plus the system's own (1, 2,
    // 3), although the test never places that node itself.
    EXPECT_EQ(data->GetParticleMeshes()->GetWorldTranslate(), NiPoint3(11.0f, 2.0f, 3.0f));
}

TEST_F(NiMeshPSysDataTest, ModifiersOfBothKindsOfSystemSeeThisFramesPlace) {
    for (bool meshes : {false, true}) {
        SCOPED_TRACE(meshes ? "mesh particles" : "point particles");
        NiNodePtr root = new NiNode;
        NiParticleSystemPtr system =
            meshes ? NiParticleSystemPtr(new NiMeshParticleSystem(MakeMeshData(1, 1), false))
                   : MakeSystem(4, 1, false);
        root->AttachChild(system);
        TestModifierPtr modifier = new TestModifier("m", 0);
        system->AddModifier(modifier);
        // The update controller is attached first; controllers added after it run before.
        NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr;
        update->SetTarget(system);
        NiTimeControllerPtr other = new TestController;
        other->SetTarget(system);
        root->Update(0.0f);
        root->SetTranslate(NiPoint3(5.0f, 0.0f, 0.0f));
        root->Update(1.0f);
        ASSERT_EQ(modifier->m_kSystemPlaces.size(), 2u);
        // The first update ran with the root at the origin, the second after its move to x = 5. A
        // system that still used the transform of the previous update would record (0, 0, 0) here.
        EXPECT_EQ(modifier->m_kSystemPlaces[1], NiPoint3(5.0f, 0.0f, 0.0f));
        // Both updates must also reach the second controller, whichever kind of system it is
        // attached to.
        EXPECT_EQ(static_cast<TestController*>(other.Get())->m_kUpdates.size(), 2u);
    }
}

} // namespace

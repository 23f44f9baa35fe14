// Colliders and their manager: planar and spherical hits, the chain's earliest hit, the
// step finished from the hit, dying on a hit, and the older sphere layout.

#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysSphericalCollider.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

constexpr float kStart = 1.0f;
constexpr float kEnd = 1.2f;

class NiPSysColliderTest : public ParticleTest {
protected:
    void SetUp() override {
        ParticleTest::SetUp();
        m_spSystem = MakeSystem(8, 0);
        m_spManager = new NiPSysColliderManager;
        m_spManager->SetName("colliders");
        m_spManager->SetOrder(1);
        m_spMove = new NiPSysPositionModifier;
        m_spMove->SetName("move");
        m_spMove->SetOrder(2);
        m_spSystem->AddModifier(m_spManager);
        m_spSystem->AddModifier(m_spMove);
        // The previous system update was at kStart.
        m_spSystem->UpdateSystem(kStart);
    }
    void TearDown() override {
        m_spSystem = nullptr;
        m_spManager = nullptr;
        m_spMove = nullptr;
        ParticleTest::TearDown();
    }
    NiPSysData& Data() { return *m_spSystem->GetPSysData(); }
    const ParticleRecord& Record(std::uint16_t slot) { return Data().GetParticleInfo()[slot]; }
    // A floor: the 4 x 4 square at height 0 in the system's frame.
    static NiPointer<NiPSysPlanarCollider> Floor(float bounce) {
        NiPointer<NiPSysPlanarCollider> floor = new NiPSysPlanarCollider;
        floor->SetWidth(4.0f);
        floor->SetHeight(4.0f);
        floor->SetBounce(bounce);
        return floor;
    }
    void Drop(std::initializer_list<NiPoint3> places, const NiPoint3& velocity) {
        std::uint16_t i = 0;
        for (const NiPoint3& place : places) {
            SetParticle(Data(), i++, place, velocity, kStart);
        }
        Data().SetActiveVertexCount(i);
    }

    NiParticleSystemPtr m_spSystem;
    NiPointer<NiPSysColliderManager> m_spManager;
    NiPointer<NiPSysPositionModifier> m_spMove;
};

TEST_F(NiPSysColliderTest, AFloorBouncesAParticleWhichFinishesItsStepFromTheHit) {
    m_spManager->SetColliders(Floor(0.5f));
    Drop({{0, 0, 1}, {3, 0, 1}}, NiPoint3(0, 0, -10));
    m_spManager->Update(kEnd, &Data());
    EXPECT_EQ(Data().GetVertices()[0], NiPoint3(0, 0, 0));
    ExpectNear(Record(0).m_kVelocity, NiPoint3(0, 0, 5));
    EXPECT_NEAR(Record(0).m_fLastUpdate, kStart + 0.1f, 1e-5f);
    // Three units off the centre, past the square's edge: it passes.
    EXPECT_EQ(Record(1).m_kVelocity, NiPoint3(0, 0, -10));
    EXPECT_EQ(Record(1).m_fLastUpdate, kStart);
    m_spMove->Update(kEnd, &Data());
    ExpectNear(Data().GetVertices()[0], NiPoint3(0, 0, 0.5f));
    ExpectNear(Data().GetVertices()[1], NiPoint3(3, 0, -1));
}

TEST_F(NiPSysColliderTest, TheEarliestHitWinsAndTiesGoToTheFirstInTheChain) {
    // The chain: a floor at 0, then one at 0.5 the particle reaches first.
    NiNodePtr raised = NodeAt(NiPoint3(0, 0, 0.5f));
    NiPointer<NiPSysPlanarCollider> low = Floor(1.0f);
    NiPointer<NiPSysPlanarCollider> high = Floor(0.25f);
    high->SetColliderObject(raised);
    low->SetNext(high);
    m_spManager->SetColliders(low);
    Drop({{0, 0, 1}}, NiPoint3(0, 0, -10));
    m_spManager->Update(kEnd, &Data());
    ExpectNear(Record(0).m_kVelocity, NiPoint3(0, 0, 2.5f));
    EXPECT_NEAR(Record(0).m_fLastUpdate, kStart + 0.05f, 1e-5f);

    // Two floors in one place: the first of the chain keeps the hit.
    NiPointer<NiPSysPlanarCollider> first = Floor(0.5f);
    first->SetNext(Floor(0.25f));
    m_spManager->SetColliders(first);
    Drop({{0, 0, 1}}, NiPoint3(0, 0, -10));
    m_spManager->Update(kEnd, &Data());
    ExpectNear(Record(0).m_kVelocity, NiPoint3(0, 0, 5));
}

TEST_F(NiPSysColliderTest, ASphereIsLeftFromInsideAndNeverTestedNearItsSurfaceOrAtRest) {
    NiPointer<NiPSysSphericalCollider> sphere = new NiPSysSphericalCollider;
    sphere->SetRadius(1.0f);
    m_spManager->SetColliders(sphere);
    // Inside moving out; outside moving away; just off the surface moving in; at rest.
    Drop({{0, 0, 0}, {2, 0, 0}, {0, 0, 1.0002f}, {0.5f, 0, 0}}, NiPoint3(5, 0, 0));
    Data().GetParticleInfo()[2].m_kVelocity = NiPoint3(0, 0, -5);
    Data().GetParticleInfo()[3].m_kVelocity = NiPoint3();
    m_spManager->Update(kEnd, &Data());
    EXPECT_NEAR(Record(0).m_fLastUpdate, kStart + 0.2f, 1e-5f);
    ExpectNear(Data().GetVertices()[0], NiPoint3(1, 0, 0));
    ExpectNear(Record(0).m_kVelocity, NiPoint3(-5, 0, 0));
    for (std::uint16_t i = 1; i < 4; ++i) {
        EXPECT_EQ(Record(i).m_fLastUpdate, kStart) << i;
    }
    EXPECT_EQ(Record(2).m_kVelocity, NiPoint3(0, 0, -5));
    // Entering from outside: the hit where it meets the surface.
    Drop({{0, 0, 2}}, NiPoint3(0, 0, -10));
    m_spManager->Update(kEnd, &Data());
    EXPECT_NEAR(Record(0).m_fLastUpdate, kStart + 0.1f, 1e-5f);
    ExpectNear(Record(0).m_kVelocity, NiPoint3(0, 0, 10));
}

// Fixed: a particle that dies on a hit leaves its slot to the last live particle, which
// keeps its own time and is tested in its turn (it used to get the dead one's time and be
// skipped).
TEST_F(NiPSysColliderTest, TheParticleMovedIntoADeadOnesSlotIsStillTested) {
    NiPointer<NiPSysPlanarCollider> floor = Floor(1.0f);
    floor->SetDieOnCollide(true);
    m_spManager->SetColliders(floor);
    Drop({{0, 0, 1}, {1, 0, 1}}, NiPoint3(0, 0, -10));
    m_spManager->Update(kEnd, &Data());
    EXPECT_EQ(Data().GetActiveVertexCount(), 0);

    // One dies, the other misses: the survivor keeps the start time.
    Drop({{0, 0, 1}, {3, 0, 1}}, NiPoint3(0, 0, -10));
    m_spManager->Update(kEnd, &Data());
    ASSERT_EQ(Data().GetActiveVertexCount(), 1);
    EXPECT_EQ(Data().GetVertices()[0], NiPoint3(3, 0, 1));
    EXPECT_EQ(Record(0).m_fLastUpdate, kStart);
}

TEST_F(NiPSysColliderTest, ChainsSurviveARoundTripAndOlderSpheresKeepRadiusOne) {
    NiPointer<NiPSysPlanarCollider> floor = Floor(0.5f);
    NiPointer<NiPSysSphericalCollider> sphere = new NiPSysSphericalCollider;
    sphere->SetRadius(3.0f);
    floor->SetNext(sphere);
    m_spManager->SetColliders(floor);
    NiObjectPtr loaded = RoundTrip(m_spSystem);
    auto* system = NiDynamicCast<NiParticleSystem>(loaded.Get());
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->EqualsObject(m_spSystem));
    auto* manager = NiDynamicCast<NiPSysColliderManager>(system->GetModifierByName("colliders"));
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->GetColliders(), nullptr);
    EXPECT_EQ(manager->GetColliders()->GetManager(), manager);
    EXPECT_EQ(manager->GetColliders()->GetNext()->GetManager(), manager);

    NifBytes old;
    old.U32(0).F32(0.75f).U8(1).U8(0);
    old.Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
    old.Link(NiStream::NULL_LINKID);
    NiObjectPtr object =
        LoadBody(NiStream::GetVersion(10, 0, 1, 0), "NiPSysSphericalCollider", old.Bytes());
    auto* oldSphere = NiDynamicCast<NiPSysSphericalCollider>(object.Get());
    ASSERT_NE(oldSphere, nullptr);
    EXPECT_EQ(oldSphere->GetRadius(), 1.0f);
    EXPECT_EQ(oldSphere->GetBounce(), 0.75f);
    EXPECT_TRUE(oldSphere->GetSpawnOnCollide());
    NiObjectPtr again = RoundTrip(oldSphere);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->EqualsObject(oldSphere));
}

TEST_F(NiPSysColliderTest, AChainThatComesBackOnItselfIsCutOnLoading) {
    NifBytes a;
    a.U32(0).F32(1).U8(0).U8(0).Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).Link(1);
    a.Link(NiStream::NULL_LINKID).F32(1).F32(1).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0);
    NifBytes b;
    b.U32(0).F32(1).U8(0).U8(0).Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID).Link(0);
    b.Link(NiStream::NULL_LINKID);
    const std::uint32_t version = NiStream::GetVersion(10, 0, 1, 0);
    // The file is refused as damaged; the cut loop lets every collider go (the fixture
    // counts the objects left alive).
    VersionedStream stream(version);
    EXPECT_FALSE(stream.LoadBody(BuildFileBody(
        version, {{"NiPSysPlanarCollider", a.Bytes()}, {"NiPSysSphericalCollider", b.Bytes()}},
        {0})));
}

} // namespace

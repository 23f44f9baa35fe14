#include "engine/core/NiRoom.h"
#include "engine/core/NiOldWall.h"
#include "engine/core/NiRoomGroup.h"

#include "tests/engine/core/CullTestSupport.h"
#include "tests/engine/core/PortalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two rooms side by side: A holds x in [-10, 10], B holds x in [10, 30]. Each has a
// portal in the wall x = 10 that looks into the other, and a leaf in its middle; B also
// has a leaf that only its side of the view shows (off to the side of the portal).
class NiRoomTest : public PortalTest {
protected:
    void SetUp() override {
        PortalTest::SetUp();
        m_spGroup = new NiRoomGroup;
        m_pkA = MakeBoxRoom(-10, 10);
        m_pkB = MakeBoxRoom(10, 30);
        m_pkAToB = MakePortal(SquareAtX(10, 1), m_pkB);
        m_pkBToA = MakePortal(SquareAtX(10, 1, false), m_pkA);
        m_pkInA = new GeometryLeaf;
        m_pkInA->SetTranslate(NiPoint3(5, 0, 0));
        m_pkInB = new GeometryLeaf;
        m_pkInB->SetTranslate(NiPoint3(20, 0, 0));
        m_pkAsideInB = new GeometryLeaf;
        m_pkAsideInB->SetTranslate(NiPoint3(20, 5, 0));
        m_pkA->AddExitPortal(m_pkAToB);
        m_pkA->AddEntryPortal(m_pkBToA);
        m_pkA->AddFixture(m_pkInA);
        m_pkB->AddExitPortal(m_pkBToA);
        m_pkB->AddEntryPortal(m_pkAToB);
        m_pkB->AddFixture(m_pkInB);
        m_pkB->AddFixture(m_pkAsideInB);
        m_spGroup->AddRoom(m_pkB);
        m_spGroup->AddRoom(m_pkA);
        m_spGroup->Update(0.0f);
    }
    void TearDown() override {
        m_spGroup = nullptr;
        PortalTest::TearDown();
    }

    std::vector<const GeometryLeaf*> Cull(const NiPoint3& from, const NiPoint3& toward) {
        NiPointer<NiCamera> camera = MakeCamera(from, toward);
        return CullLeaves(*camera, *m_spGroup);
    }

    NiPointer<NiRoomGroup> m_spGroup;
    NiRoom* m_pkA = nullptr;
    NiRoom* m_pkB = nullptr;
    NiPortal* m_pkAToB = nullptr;
    NiPortal* m_pkBToA = nullptr;
    GeometryLeaf* m_pkInA = nullptr;
    GeometryLeaf* m_pkInB = nullptr;
    GeometryLeaf* m_pkAsideInB = nullptr;
};

TEST_F(NiRoomTest, ChildrenAreTheExitPortalsThenTheFixtures) {
    ASSERT_EQ(m_pkB->GetArrayCount(), 3u);
    EXPECT_EQ(m_pkB->GetAt(0), m_pkBToA);
    EXPECT_EQ(m_pkB->GetAt(1), m_pkInB);
    EXPECT_EQ(m_pkB->GetAt(2), m_pkAsideInB);
    ASSERT_EQ(m_spGroup->GetArrayCount(), 2u);
    EXPECT_EQ(m_spGroup->GetAt(0), m_pkA); // rooms are added at the head
    EXPECT_EQ(m_spGroup->GetAt(1), m_pkB);

    NiAVObjectPtr removed = m_pkB->RemoveFixture(m_pkInB);
    EXPECT_EQ(removed.Get(), m_pkInB);
    EXPECT_EQ(m_pkB->RemoveFixture(m_pkInB), nullptr);
    EXPECT_EQ(m_pkB->GetArrayCount(), 2u);
    EXPECT_EQ(m_pkB->GetAt(1), m_pkAsideInB);
    m_pkB->AddExitPortal(m_pkBToA); // already there: nothing changes
    EXPECT_EQ(m_pkB->GetExitPortals().GetSize(), 1u);
}

TEST_F(NiRoomTest, TwoRoomsSeeEachOtherThroughTheirPortals) {
    // From A looking into B: B's middle leaf through the portal, not the one aside.
    std::vector<const GeometryLeaf*> seen = Cull(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    EXPECT_EQ(seen, (std::vector<const GeometryLeaf*>{m_pkInB, m_pkInA}));
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_pkA);
    // The portals that lead back were closed during the pass and are open again.
    EXPECT_TRUE(m_pkBToA->GetActive());
    EXPECT_TRUE(m_pkAToB->GetActive());

    // From B looking back into A.
    seen = Cull(NiPoint3(25, 0, 0), NiPoint3(0, 0, 0));
    EXPECT_EQ(seen, (std::vector<const GeometryLeaf*>{m_pkInA, m_pkInB}));
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_pkB);
    // From B looking away from the portal: only B.
    seen = Cull(NiPoint3(25, 0, 0), NiPoint3(26, 0, 0));
    EXPECT_TRUE(seen.empty());
    seen = Cull(NiPoint3(15, 0, 0), NiPoint3(20, 2, 0));
    EXPECT_EQ(seen, (std::vector<const GeometryLeaf*>{m_pkInB, m_pkAsideInB}));
}

TEST_F(NiRoomTest, APortalLeadingBackIsStoppedEvenWhenItIsNotAnEntry) {
    // A no longer knows the portal from B as one that leads in: the way back stays
    // open, and the room's guard stops the loop.
    NiPointer<NiRoom> keep = m_pkA;
    m_spGroup->RemoveRoom(m_pkA);
    NiRoom* lone = MakeBoxRoom(-10, 10);
    lone->AddExitPortal(m_pkAToB);
    lone->AddFixture(m_pkInA);
    m_pkBToA->SetAdjoiner(lone);
    m_spGroup->AddRoom(lone);
    m_spGroup->Update(0.0f);
    const std::vector<const GeometryLeaf*> seen = Cull(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), m_pkInA), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), m_pkInB), 1);
    EXPECT_EQ(m_pkInA->m_iVisible, 1);
    EXPECT_FALSE(m_pkBToA->GetInTraversal());
}

TEST_F(NiRoomTest, APortalSeenFromBehindShowsNothing) {
    // The portal into B, wound to face away from A.
    m_pkAToB->SetVertices(SquareAtX(10, 1, false));
    m_spGroup->Update(0.0f);
    const std::vector<const GeometryLeaf*> seen = Cull(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    EXPECT_EQ(seen, (std::vector<const GeometryLeaf*>{m_pkInA}));
}

TEST_F(NiRoomTest, AFixtureOfTwoVisibleRoomsIsTakenOnce) {
    auto* shared = new GeometryLeaf;
    shared->SetTranslate(NiPoint3(10, 0, 0)); // in the doorway
    m_pkA->AddFixture(shared);
    m_pkB->AddFixture(shared); // now B's child; A still lists it
    m_spGroup->Update(0.0f);
    const std::vector<const GeometryLeaf*> seen = Cull(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), shared), 1);
    EXPECT_EQ(shared->m_iVisible, 2); // reached through both rooms
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(NiRoomTest, OutsideEveryRoomTheShellOrTheLastRoomIsSeen) {
    Cull(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    ASSERT_EQ(m_spGroup->GetLastRoom(), m_pkA);
    // Without a shell: the last room, seen with the outer pass (its portal still leads on).
    std::vector<const GeometryLeaf*> seen = Cull(NiPoint3(-50, 0, 0), NiPoint3(0, 0, 0));
    EXPECT_EQ(seen, (std::vector<const GeometryLeaf*>{m_pkInB, m_pkInA}));
    EXPECT_EQ(m_spGroup->GetLastRoom(), m_pkA);

    auto* outside = new GeometryLeaf;
    outside->SetTranslate(NiPoint3(-30, 0, 0));
    m_spGroup->SetShell(outside);
    EXPECT_EQ(m_spGroup->GetAt(0), outside);
    m_spGroup->Update(0.0f);
    seen = Cull(NiPoint3(-50, 0, 0), NiPoint3(0, 0, 0));
    EXPECT_EQ(seen, (std::vector<const GeometryLeaf*>{outside}));
    EXPECT_EQ(m_spGroup->GetLastRoom(), nullptr);
}

TEST_F(NiRoomTest, RoomsWithoutWallsHoldEveryPoint) {
    EXPECT_TRUE(m_pkA->ContainsPoint(NiPoint3(10, 10, -10))); // on the walls
    EXPECT_FALSE(m_pkA->ContainsPoint(NiPoint3(10.1f, 0, 0)));
    EXPECT_EQ(m_spGroup->FindRoom(NiPoint3(20, 0, 0)), m_pkB);
    EXPECT_EQ(m_spGroup->FindRoom(NiPoint3(50, 0, 0)), nullptr);
    auto* everywhere = new NiRoom;
    m_spGroup->AddRoom(everywhere);
    m_spGroup->Update(0.0f);
    EXPECT_EQ(m_spGroup->FindRoom(NiPoint3(20, 0, 0)), everywhere);

    // Walls follow the room's world transform.
    NiPointer<NiNode> parent = new NiNode;
    parent->SetTranslate(NiPoint3(100, 0, 0));
    NiRoomPtr moved = m_spGroup->RemoveRoom(m_pkB);
    ASSERT_EQ(moved.Get(), m_pkB);
    parent->AttachChild(m_pkB);
    parent->Update(0.0f);
    EXPECT_TRUE(m_pkB->ContainsPoint(NiPoint3(120, 0, 0)));
    EXPECT_FALSE(m_pkB->ContainsPoint(NiPoint3(20, 0, 0)));
}

TEST_F(NiRoomTest, ApplyTransformMovesTheWallsWithTheRoom) {
    NiMatrix3 turn;
    turn.MakeZRotation(0.3f);
    m_pkA->ApplyTransform(turn, NiPoint3(5, 0, 0), false);
    m_spGroup->Update(0.0f);
    // The old inside point (9, 0, 0) moved with the walls is still inside; (-9.5, 0, 0)
    // moved by 5 along x lies near the new far wall but inside too.
    EXPECT_TRUE(m_pkA->ContainsPoint(turn * NiPoint3(9, 0, 0) + NiPoint3(5, 0, 0)));
    EXPECT_FALSE(m_pkA->ContainsPoint(turn * NiPoint3(11, 0, 0) + NiPoint3(5, 0, 0)));
}

TEST_F(NiRoomTest, APortalIntoItsOwnGroupEndsTheLoop) {
    // A damaged scene: A's portal looks into the room group itself.
    m_pkAToB->SetAdjoiner(m_spGroup);
    const std::vector<const GeometryLeaf*> seen = Cull(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
    EXPECT_EQ(seen, (std::vector<const GeometryLeaf*>{m_pkInA}));
}

TEST_F(NiRoomTest, GroupsRoundTripKeepingTheirRoomOrder) {
    // Leaves stand in for geometry only in passes; files get plain nodes.
    m_pkA->RemoveFixture(m_pkInA);
    m_pkB->RemoveFixture(m_pkInB);
    m_pkB->RemoveFixture(m_pkAsideInB);
    auto* chair = new NiNode;
    chair->SetName("chair");
    m_pkA->AddFixture(chair);
    m_pkB->AddFixture(new NiNode);
    m_pkB->AddFixture(nullptr); // ignored
    const std::vector<std::uint8_t> bytes = Save({m_spGroup});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = NiDynamicCast<NiRoomGroup>(loader.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->EqualsObject(m_spGroup));
    ASSERT_EQ(loaded->GetRooms().GetSize(), 2u);
    NiRoom* first = loaded->GetRooms().GetHead();
    NiRoom* second = loaded->GetRooms().GetTail();
    EXPECT_EQ(first->GetWallCount(), 6u);
    EXPECT_EQ(first->GetWall(0).m_kModelPlane, NiPlane(NiPoint3(1, 0, 0), -10.0f));
    EXPECT_EQ(second->GetWall(0).m_kModelPlane, NiPlane(NiPoint3(1, 0, 0), 10.0f));
    // The portals keep their rooms.
    EXPECT_EQ(first->GetExitPortals().GetHead()->GetAdjoiner(), second);
    EXPECT_EQ(second->GetExitPortals().GetHead()->GetAdjoiner(), first);
    EXPECT_EQ(first->GetEntryPortals().GetHead(), second->GetExitPortals().GetHead());
    EXPECT_EQ(Save({loaded}), bytes);

    EXPECT_EQ(first->GetFixtures().GetHead(), first->GetObjectByName("chair"));

    // The loaded scene finds its rooms as the original does.
    loaded->Update(0.0f);
    NiPointer<NiCamera> camera = MakeCamera(NiPoint3::ZERO, NiPoint3(1, 0, 0));
    CullLeaves(*camera, *loaded);
    EXPECT_EQ(loaded->GetLastRoom(), first);

    // Equality looks into the lists.
    m_pkB->RemoveFixture(m_pkB->GetFixtures().GetHead());
    EXPECT_FALSE(loaded->EqualsObject(m_spGroup));
    // Clones copy only the node part.
    NiPointer<NiRoomGroup> clone = static_cast<NiRoomGroup*>(m_spGroup->Clone());
    EXPECT_EQ(clone->GetRooms().GetSize(), 0u);
    EXPECT_EQ(clone->GetArrayCount(), 2u);
}

TEST_F(NiRoomTest, UnheldAdjoinersAreDroppedWhenLoading) {
    // Saved alone, the room into which the portal looks is not held by anything the
    // load returns; the loaded portal must not keep a pointer to it.
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> elsewhere = new NiNode;
    NiPortal* portal = MakePortal(SquareAtX(0, 1), elsewhere);
    root->AttachChild(portal);
    // Held by a second top object: kept only while that one is; dropped too.
    NiStream saver;
    saver.InsertObject(root);
    saver.InsertObject(elsewhere);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(saver.SaveToMemory(block, size));
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(block.get(), size));
    auto* loaded = static_cast<NiPortal*>(static_cast<NiNode*>(loader.GetObjectAt(0))->GetAt(0));
    EXPECT_EQ(loaded->GetAdjoiner(), nullptr);
}

} // namespace

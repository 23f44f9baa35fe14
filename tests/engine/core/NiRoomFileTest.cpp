#include "engine/core/NiInit.h"
#include "engine/core/NiOldWall.h"
#include "engine/core/NiRoomGroup.h"

#include "tests/engine/core/NodeBodies.h"
#include "tests/engine/core/PortalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class NiRoomFileTest : public PortalTest {};

constexpr std::uint32_t RoomVer(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}

// Flags whose old conversions leave the collision value at 2 (no old collision data).
constexpr std::uint16_t kPlainFlags = 0x0004;

// A room body with the given wall part and empty portal and fixture lists.
NifBytes RoomBody(std::uint32_t version, const std::vector<std::uint32_t>& oldWalls,
                  const std::string& name = "Room") {
    NifBytes body;
    NodeBody(body, version, name, kPlainFlags);
    body.U32(static_cast<std::uint32_t>(oldWalls.size()));
    for (std::uint32_t wall : oldWalls) {
        body.Link(wall);
    }
    return body.U32(0).U32(0).U32(0);
}

TEST_F(NiRoomFileTest, OldWallObjectsBecomeWallPlanesOfTheRoom) {
    const std::uint32_t version = RoomVer(5, 0, 0, 6);
    // The first wall is turned a quarter about z, lifted by 5 and doubled.
    BodyTransform turned;
    turned.m_kTranslate = NiPoint3(0, 0, 5);
    turned.m_fScale = 2.0f;
    const float quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    std::copy(std::begin(quarter), std::end(quarter), turned.m_afRotate);
    NifBytes first;
    NodeBody(first, version, "Wall0", kPlainFlags, {}, turned);
    first.F32(1).F32(0).F32(0).F32(3);
    NifBytes second;
    NodeBody(second, version, "Wall1", kPlainFlags);
    second.F32(0).F32(1).F32(0).F32(-4);

    VersionedStream stream(version); // its texture palette counts among the live objects
    const unsigned int liveBefore = NiRefObject::GetLiveObjectCount();
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(version,
                                              {{"NiRoom", RoomBody(version, {1, 2}).Bytes()},
                                               {"NiWall", first.Bytes()},
                                               {"NiWall", second.Bytes()}},
                                              {0})))
        << stream.GetLastErrorMessage();
    auto* room = NiDynamicCast<NiRoom>(stream.GetObjectAt(0));
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->GetWallCount(), 2u);
    // Normal R n = (0, -1, 0); constant normal . T + s c = 0 + 2 x 3.
    EXPECT_EQ(room->GetWall(0).m_kModelPlane, NiPlane(NiPoint3(0, -1, 0), 6.0f));
    EXPECT_EQ(room->GetWall(1).m_kModelPlane, NiPlane(NiPoint3(0, 1, 0), -4.0f));
    // The wall objects are gone: only the room is left alive.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), liveBefore + 1);

    // Saved, the room carries its walls inline.
    const std::vector<std::uint8_t> bytes = Save({room});
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), std::begin("Wall"), std::end("Wall") - 1),
              bytes.end());
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    EXPECT_TRUE(loader.GetObjectAt(0)->EqualsObject(room));
}

TEST_F(NiRoomFileTest, OldWallsThatAreAlsoChildrenAreNotWrittenBack) {
    NiPointer<NiNode> root = new NiNode;
    NiOldWall* wall = new NiOldWall;
    wall->SetPlane(NiPlane(NiPoint3::UNIT_X, 1.0f));
    root->AttachChild(wall);
    root->AttachChild(new NiNode);
    const std::vector<std::uint8_t> bytes = Save({root});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    EXPECT_EQ(loaded->GetAt(0), nullptr);
    EXPECT_NE(loaded->GetAt(1), nullptr);
}

TEST_F(NiRoomFileTest, RoomOrderFollowsTheFileVersion) {
    for (std::uint32_t version : {RoomVer(4, 1, 0, 7), RoomVer(4, 1, 0, 8), RoomVer(20, 0, 0, 4)}) {
        NifBytes group;
        NodeBody(group, version, "Group", kPlainFlags, {1, 2});
        group.Link(NiStream::NULL_LINKID).U32(2).Link(1).Link(2);
        VersionedStream stream(version);
        ASSERT_TRUE(stream.LoadBody(BuildFileBody(version,
                                                  {{"NiRoomGroup", group.Bytes()},
                                                   {"NiRoom", RoomBody(version, {}).Bytes()},
                                                   {"NiRoom", RoomBody(version, {}).Bytes()}},
                                                  {0})))
            << std::hex << version << ": " << stream.GetLastErrorMessage();
        auto* loaded = NiDynamicCast<NiRoomGroup>(stream.GetObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        ASSERT_EQ(loaded->GetRooms().GetSize(), 2u);
        // Files before 4.1.0.8 list the rooms in order; newer ones in reverse.
        const bool inOrder = version < RoomVer(4, 1, 0, 8);
        EXPECT_EQ(loaded->GetRooms().GetHead(), loaded->GetAt(inOrder ? 0 : 1))
            << std::hex << version;
    }
}

TEST_F(NiRoomFileTest, RoomsOnlyTheGroupListsComeBackInTheirFilePlaces) {
    // The rooms are not children of the group: only its room list, written from the
    // tail, places them in the file, and a load and save gives the same bytes.
    const std::uint32_t version = NiStream::GetCurrentVersion();
    NifBytes file;
    file.Header(version, 3).ClassTable({"NiRoomGroup", "NiRoom"}, {0, 1, 1}).Groups({});
    NodeBody(file, version, "Group", kPlainFlags);
    file.Link(NiStream::NULL_LINKID).U32(2).Link(1).Link(2);
    file.Append(RoomBody(version, {}, "First").Bytes());
    file.Append(RoomBody(version, {}, "Second").Bytes());
    file.TopObjects({0});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(file.Bytes().data(), file.Size()))
        << loader.GetLastErrorMessage();
    auto* group = NiDynamicCast<NiRoomGroup>(loader.GetObjectAt(0));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetArrayCount(), 0u);
    EXPECT_EQ(Save({group}), file.Bytes());
}

TEST_F(NiRoomFileTest, DamagedRoomsAreRefused) {
    const std::uint32_t version = RoomVer(20, 0, 0, 4);
    // A wall count beyond the data.
    NifBytes walls;
    NodeBody(walls, version, "Room", 0);
    walls.U32(1000000).F32(1).F32(0).F32(0).F32(0);
    VersionedStream first(version);
    EXPECT_FALSE(first.LoadBody(BuildFileBody(version, {{"NiRoom", walls.Bytes()}}, {0})));

    // An exit list linking a plain node, a fixture list linking extra data, a room list
    // linking a node: each the wrong kind of object.
    NifBytes plain;
    NodeBody(plain, version, "Plain", 0);
    NifBytes extra;
    extra.Str("");
    NifBytes badExit;
    NodeBody(badExit, version, "Room", 0);
    badExit.U32(0).U32(0).U32(1).Link(1).U32(0);
    NifBytes badFixture;
    NodeBody(badFixture, version, "Room", 0);
    badFixture.U32(0).U32(0).U32(0).U32(1).Link(1);
    NifBytes badRoom;
    NodeBody(badRoom, version, "Group", 0);
    badRoom.Link(NiStream::NULL_LINKID).U32(1).Link(1);
    const std::vector<std::pair<HandObject, HandObject>> cases = {
        {{"NiRoom", badExit.Bytes()}, {"NiNode", plain.Bytes()}},
        {{"NiRoom", badFixture.Bytes()}, {"NiExtraData", extra.Bytes()}},
        {{"NiRoomGroup", badRoom.Bytes()}, {"NiNode", plain.Bytes()}},
    };
    for (const auto& c : cases) {
        VersionedStream stream(version);
        EXPECT_FALSE(stream.LoadBody(BuildFileBody(version, {c.first, c.second}, {0})))
            << c.first.m_kClassName;
        EXPECT_EQ(stream.GetLastError(), NiStream::DAMAGED_FILE);
    }
}

TEST_F(NiRoomFileTest, ListsLeadingBackToTheirOwnerAreRefused) {
    // A room listing its own group as a fixture, a group whose shell holds the group: the
    // objects would hold each other forever. The load fails and frees everything (the
    // fixture's leak check runs at the end of the test).
    const std::uint32_t version = RoomVer(20, 0, 0, 4);
    NifBytes group;
    NodeBody(group, version, "Group", 0, {1});
    group.Link(NiStream::NULL_LINKID).U32(1).Link(1);
    NifBytes room;
    NodeBody(room, version, "Room", 0);
    room.U32(0).U32(0).U32(0).U32(2).Link(2).Link(0);
    NifBytes chair;
    NodeBody(chair, version, "Chair", 0);
    VersionedStream fixtureLoop(version);
    EXPECT_FALSE(fixtureLoop.LoadBody(BuildFileBody(
        version,
        {{"NiRoomGroup", group.Bytes()}, {"NiRoom", room.Bytes()}, {"NiNode", chair.Bytes()}},
        {0})));
    EXPECT_EQ(fixtureLoop.GetLastError(), NiStream::DAMAGED_FILE);

    NifBytes shelled;
    NodeBody(shelled, version, "Group", 0);
    shelled.Link(1).U32(0);
    NifBytes shell;
    NodeBody(shell, version, "Shell", 0, {0});
    VersionedStream shellLoop(version);
    EXPECT_FALSE(shellLoop.LoadBody(BuildFileBody(
        version, {{"NiRoomGroup", shelled.Bytes()}, {"NiNode", shell.Bytes()}}, {1})));
    EXPECT_EQ(shellLoop.GetLastError(), NiStream::DAMAGED_FILE);
}

TEST_F(NiRoomFileTest, TheLibraryRegistersOnceAndRemovesItsNames) {
    NiStaticDataRegistry::Clear();
    NiRegisterPortalLibrary();
    NiRegisterPortalLibrary();
    EXPECT_EQ(NiStaticDataRegistry::GetLibraryCount(), 1u);
    NiStaticDataRegistry::Clear();

    NiObjectPtr wall = NiStream::CreateObjectByName("NiWall");
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiOldWall), wall.Get()));
    for (const char* name : {"NiPortal", "NiRoom", "NiRoomGroup"}) {
        NiObjectPtr object = NiStream::CreateObjectByName(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_STREQ(object->GetTypeObject()->GetName(), name);
    }
    NiPortalShutdown();
    EXPECT_EQ(NiStream::CreateObjectByName("NiRoom"), nullptr);
    NiPortalShutdown(); // a second shut-down does nothing
    NiPortalInit();
    NiPortalInit();
    EXPECT_NE(NiObjectPtr(NiStream::CreateObjectByName("NiRoom")), nullptr);
}

} // namespace

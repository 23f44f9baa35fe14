// Rooms of several ground models gathered into one group, and link rooms joined to
// their namesakes.

#include "world/RoomGroupBuilder.h"

#include "engine/core/NiPortal.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Returns a smart pointer so that the room has an owner until a parent takes it, and also after it
// has left that parent again.
NiRoomPtr MakeRoom(const char* name) {
    NiRoomPtr room = new NiRoom;
    room->SetName(name);
    return room;
}

NiPortalPtr MakePortal(const char* name) {
    NiPortalPtr portal = new NiPortal;
    portal->SetName(name);
    return portal;
}

// A link room: a room that holds a "#LINK" object and, optionally, portals.
NiRoomPtr MakeLinkRoom(const char* name, int links = 1) {
    NiRoomPtr room = MakeRoom(name);
    for (int i = 0; i < links; ++i) {
        NiNodePtr link = new NiNode;
        link->SetName(("Door#LINK" + std::to_string(i)).c_str());
        room->AddFixture(link);
    }
    return room;
}

// Compares pointers, not names, because a link room and the room it stands for carry the same
// name.
bool InGroup(const NiRoomGroup& group, const NiRoom* room) {
    for (const NiRoomPtr& member : group.GetRooms()) {
        if (member == room) {
            return true;
        }
    }
    return false;
}

// Gives each test a ground root, a builder with an empty group, and a record of the log lines. The
// tests add models one after another, and the group and the waiting links carry over from one Add
// to the next.
class RoomGroupBuilderTest : public testing::Test {
protected:
    void SetUp() override {
        m_spGround = new NiNode;
        ASSERT_TRUE(m_kBuilder.Reset());
        // The sink captures this fixture, so TearDown has to put the old one back before the
        // fixture goes away.
        m_kOldSink = platform::SetLogSink(
            [this](platform::LogLevel, std::string_view line) { m_kLog.emplace_back(line); });
    }
    void TearDown() override { platform::SetLogSink(m_kOldSink); }

    // Hangs the model under the ground root, updates it and builds it, as the map load does.
    void Add(NiNode* model) {
        m_spGround->AttachChild(model);
        // The builder places rooms by where they stand in the world, so the world transforms have
        // to be current. The update must come after attaching and before Build.
        m_spGround->Update(0.0f);
        m_kBuilder.Build(model);
        EXPECT_TRUE(m_kBuilder.GetRoomList().empty()) << "the room list empties every build";
    }

    bool GroundHolds(const NiAVObject* model) const {
        // Walks the slots of the child array. An empty slot does no harm, as the pointers are only
        // compared.
        for (unsigned int i = 0; i < m_spGround->GetArrayCount(); ++i) {
            if (m_spGround->GetAt(i) == model) {
                return true;
            }
        }
        return false;
    }

    // Counts lines that contain the text; a line holding it twice counts once.
    int LogCount(const char* text) const {
        int count = 0;
        for (const std::string& line : m_kLog) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    NiNodePtr m_spGround;
    RoomGroupBuilder m_kBuilder;
    std::vector<std::string> m_kLog;
    platform::LogSink m_kOldSink;
};

TEST_F(RoomGroupBuilderTest, RoomsMoveToTheGroupKeepingTheirPlace) {
    NiNodePtr flat = new NiNode;
    flat->SetTranslate(NiPoint3(100.0f, 0.0f, 0.0f));
    // A negative scale mirrors the place of the room: 100 - 2 * 1 = 98, -2 * 2 = -4 and -2 * 3 =
    // -6. The room itself ends with scale 2, without the sign.
    flat->SetScale(-2.0f);
    NiRoomPtr hall = MakeRoom("Hall");
    hall->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    flat->AttachChild(hall);
    Add(flat);
    // A model whose rooms are its direct children is taken off the ground once they have moved.
    // The deeper model further down stays, though its room moves as well.
    EXPECT_FALSE(GroundHolds(flat)) << "its rooms hung directly below it";
    ASSERT_EQ(hall->GetParent(), m_kBuilder.GetRoomGroup());
    EXPECT_TRUE(InGroup(*m_kBuilder.GetRoomGroup(), hall));
    EXPECT_EQ(hall->GetTranslate(), NiPoint3(98.0f, -4.0f, -6.0f));
    EXPECT_EQ(hall->GetScale(), 2.0f);

    NiNodePtr deep = new NiNode;
    NiNodePtr inner = new NiNode;
    NiRoomPtr cellar = MakeRoom("Cellar");
    inner->AttachChild(cellar);
    deep->AttachChild(inner);
    Add(deep);
    EXPECT_TRUE(GroundHolds(deep)) << "its rooms hung one level deeper";
    EXPECT_TRUE(InGroup(*m_kBuilder.GetRoomGroup(), cellar));
    EXPECT_EQ(inner->GetChildCount(), 0u) << "the room left its former parent";

    // A model without rooms changes nothing.
    NiNodePtr plain = new NiNode;
    Add(plain);
    EXPECT_TRUE(GroundHolds(plain));
    // Hall and Cellar; the model without rooms added none.
    EXPECT_EQ(m_kBuilder.GetRoomGroup()->GetRooms().GetSize(), 2u);
}

TEST_F(RoomGroupBuilderTest, ALinkRoomWaitsForItsNamesakeAndHandsOverItsPortals) {
    // The link model comes first: its room "Hall" stands for the hall of a later model.
    NiNodePtr annex = new NiNode;
    NiRoomPtr link = MakeLinkRoom("Hall");
    NiPortalPtr exit = MakePortal("ToAnnex");
    exit->SetTranslate(NiPoint3(5.0f, 0.0f, 0.0f));
    link->AddExitPortal(exit);
    NiRoomPtr annexRoom = MakeRoom("Annex");
    NiPortalPtr entry = MakePortal("FromAnnex");
    // The same portal is an exit of the annex room and an entry of the link room. After joining it
    // must lead to the real hall, while the portal called exit has to change its parent.
    annexRoom->AddExitPortal(entry);
    link->AddEntryPortal(entry);
    annex->SetTranslate(NiPoint3(50.0f, 0.0f, 0.0f));
    annex->AttachChild(link);
    annex->AttachChild(annexRoom);
    Add(annex);
    // No other room is called "Hall" yet, so the link waits in the list, already detached from its
    // model and outside the group.
    ASSERT_EQ(m_kBuilder.GetLinkList().size(), 1u);
    EXPECT_FALSE(InGroup(*m_kBuilder.GetRoomGroup(), link)) << "never stays in the group";
    EXPECT_EQ(link->GetParent(), nullptr);

    NiNodePtr main = new NiNode;
    NiRoomPtr hall = MakeRoom("Hall");
    NiMatrix3 quarter;
    // acos(0) is π/2, a quarter turn. A hall that is rotated and moved makes a wrong conversion of
    // the portal's place visible.
    quarter.MakeZRotation(std::acos(0.0f));
    hall->SetRotate(quarter);
    hall->SetTranslate(NiPoint3(10.0f, 20.0f, 0.0f));
    main->AttachChild(hall);
    Add(main);
    EXPECT_TRUE(m_kBuilder.GetLinkList().empty());
    // The later build resolved the waiting link: the entry portal now leads to the real hall and
    // is listed among its entries.
    EXPECT_EQ(entry->GetAdjoiner(), hall);
    EXPECT_EQ(hall->GetEntryPortals().GetSize(), 1u);
    ASSERT_EQ(hall->GetExitPortals().GetSize(), 1u);
    EXPECT_EQ(exit->GetParent(), hall);
    // The exit keeps its world place: 55 on x, unrotated; its local rotation undoes the
    // hall's and its translation is the plain difference.
    EXPECT_EQ(exit->GetTranslate(), NiPoint3(45.0f, -20.0f, 0.0f));
    const NiMatrix3 undone = quarter * exit->GetRotate();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(undone.GetEntry(r, c), r == c ? 1.0f : 0.0f, 1e-6f) << r << c;
        }
    }
    // The link room shares the name but is not in the group, so the search finds only one "Hall".
    EXPECT_EQ(LogCount("Same Name Room"), 0);
}

TEST_F(RoomGroupBuilderTest, NamesakesAreFoundBySubstringAndOnlyRoomsAreJoined) {
    NiNodePtr rooms = new NiNode;
    NiRoomPtr hall = MakeRoom("Hall");
    NiRoomPtr hall2 = MakeRoom("Hall2");
    NiRoomPtr gate = MakeRoom("Gate");
    NiNodePtr lamp = new NiNode;
    lamp->SetName("GateLamp");
    gate->AddFixture(lamp);
    rooms->AttachChild(hall);
    rooms->AttachChild(hall2);
    rooms->AttachChild(gate);
    // "Hall" is contained in the names of two of these rooms, and "Lamp" only in that of the
    // fixture inside Gate. The searches below rely on both.
    Add(rooms);

    // Two rooms carry "Hall": logged, the first found in the walk is joined.
    NiNodePtr annex = new NiNode;
    NiRoomPtr link = MakeLinkRoom("Hall", 2); // two links: listed twice
    NiPortalPtr exit = MakePortal("Out");
    link->AddExitPortal(exit);
    annex->AttachChild(link);
    Add(annex);
    EXPECT_TRUE(m_kBuilder.GetLinkList().empty());
    NiRoom* first = nullptr;
    // Finds out which of the two halls comes first among the group's children instead of assuming
    // the order in which they were attached. The loop ends at the first hit.
    for (unsigned int i = 0; i < m_kBuilder.GetRoomGroup()->GetArrayCount() && !first; ++i) {
        NiAVObject* child = m_kBuilder.GetRoomGroup()->GetAt(i);
        first = child == hall || child == hall2 ? static_cast<NiRoom*>(child) : nullptr;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(exit->GetParent(), first);
    // Both list entries point to the same link room. The first one moves its exit portal, so the
    // second must not add that portal again.
    EXPECT_EQ(first->GetExitPortals().GetSize(), 1u) << "the second entry adds nothing new";
    // At least one line, because the doubled entry may cause the message more than once.
    EXPECT_GE(LogCount("Same Name Room is Hall"), 1);

    // "Lamp" matches only an object inside a room: refused, the link waits.
    NiNodePtr shed = new NiNode;
    shed->AttachChild(MakeLinkRoom("Lamp"));
    Add(shed);
    // A refused match does not use up the link: it stays in the list as if nothing had been found.
    EXPECT_EQ(m_kBuilder.GetLinkList().size(), 1u);
    EXPECT_EQ(LogCount("GateLamp is not a room"), 1);

    // A link room without a name would stand for any room: it finds none.
    NiNodePtr hut = new NiNode;
    hut->AttachChild(MakeLinkRoom(""));
    Add(hut);
    // The refused "Lamp" link and this one are both waiting.
    EXPECT_EQ(m_kBuilder.GetLinkList().size(), 2u);
}

TEST_F(RoomGroupBuilderTest, ClearAndResetDropWaitingLinks) {
    NiNodePtr annex = new NiNode;
    annex->AttachChild(MakeLinkRoom("Nowhere"));
    Add(annex);
    ASSERT_EQ(m_kBuilder.GetLinkList().size(), 1u);
    // Holding the old group keeps it alive, so the new one cannot be given the same address and
    // the comparison below is meaningful.
    NiRoomGroupPtr old = m_kBuilder.GetRoomGroup();
    // Reset replaces the group with an empty one and forgets the links still waiting, so a builder
    // can be used again for another map.
    ASSERT_TRUE(m_kBuilder.Reset());
    EXPECT_NE(m_kBuilder.GetRoomGroup(), old);
    EXPECT_TRUE(m_kBuilder.GetLinkList().empty());
    EXPECT_EQ(m_kBuilder.GetRoomGroup()->GetRooms().GetSize(), 0u);
    m_kBuilder.Clear();
    // Unlike Reset, Clear leaves no group behind; another Reset is needed before rooms can be
    // gathered again.
    EXPECT_EQ(m_kBuilder.GetRoomGroup(), nullptr);
    // Without a group nothing is built.
    NiNodePtr later = new NiNode;
    later->AttachChild(MakeRoom("Hall"));
    Add(later);
    // The room hangs directly below the model, which with a group would take the model off the
    // ground, as in the first test. That it stays shows that the build did nothing.
    EXPECT_TRUE(GroundHolds(later));
}

} // namespace

// The mini-house messages (35): the room they change, the house record they fill, the
// requests they answer with (golden bytes) and the requests kept from repeating too fast.

#include "game/GameFrameWork.h"

#include "actors/MainChar.h"
#include "data/MiniHouseTables.h"
#include "game/MiniHouseEntrances.h"
#include "platform/Clock.h"
#include "tests/data/MiniHouseTestTables.h"
#include "tests/game/ItemTestSupport.h"
#include "world/FieldScene.h"
#include "world/WorldServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Bytes = SightBytes;

constexpr std::uint16_t kChair = 700;
constexpr std::uint16_t kEffectKey = 9;
// The tests only move this time forward and it is not reset between them, so a check has to rest
// on differences and not on the absolute value.
std::uint32_t g_uiNowMs = 100000;
std::uint32_t FakeTick() {
    return g_uiNowMs;
}

Bytes F32(float f) {
    // The bit pattern is copied, not the number converted: 1.0f travels as 0x3F800000, while a
    // cast to an integer would turn 0.5f into 0.
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof(u));
    return ItemU32(u);
}

// A 21-byte furniture record.
Bytes Furniture(std::uint16_t id, std::uint16_t item, float x, float angle, std::uint8_t state = 0) {
    // Two ids of 2 bytes, four floats and the state make 2 + 2 + 16 + 1 = 21. Only x can be
    // chosen; the other two coordinates stay 0.
    return ItemJoin({ItemU16(id), ItemU16(item), F32(x), F32(0.0f), F32(0.0f), F32(angle), {state}});
}

// Puts the main character as owner into a mini-house with an empty room node, loads one kind of
// chair and one effect row, and replaces the clock with a time that stands still until a test
// moves it. Requests from the room and from the framework both end up in Sent(), where TakeSent()
// picks them up.
class GameMessageMiniHouseTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        platform::SetTickSource(&FakeTick);
        WriteTexts({{0xB5DE3031, "not placed"},
                    {0x47A395A3, "g"},
                    {0x98B595EF, "s"},
                    {0x88AF99F5, "c"},
                    {0xDD18242E, "needed"},
                    {0x91B0C2D6, "from level %d"},
                    {0x84D5CFDF, "up to level %d"},
                    {0x2E328F88, "renamed"}});
        // A fatal failure inside a helper only leaves the helper; this wrapper makes it end the
        // set-up as well.
        ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(m_pkTables->Root(), {{kChair, "Chair", 11, "FloorChair", 0, 1, true, 0, 2}}));
        ZrnWriter effects(MHFurnitureObjEffectTab::kTableId);
        ZrnRowBuilder effect(220);
        // The tests below see these fields at work: 10 at offset 102 is the lowest level allowed,
        // the "-" at 110 means that no item is needed, and 1234567 at 142 is the price in copper.
        effect.U16(0, kEffectKey).Text(2, 32, "Chair").U32(102, 10).U32(106, 20).Text(110, 32, "-").U32(142, 1234567);
        effects.AddRow(effect);
        m_pkTables->Root().WriteBytes("ResSystem/MiniHouseFurnitureObjEffect.zrn", effects.Build());
        ASSERT_TRUE(MHFurnitureObjEffectTab::Load("ResSystem\\MiniHouseFurnitureObjEffect.zrn"));
        Room().SetRoomNode(m_spRoom);
        Room().SetInMiniHouse(true);
        Room().SetRole(MiniHouseRoom::kRoleOwner);
        Room().SetMouseMode(1);
        // The room sends through this service, so it is led into the framework's own sending under
        // group 35. The lambda holds the fixture's address and has to be taken out again in
        // TearDown.
        GetWorldServices().m_kSendMiniHouse = [this](std::uint32_t command, const std::uint8_t* body, std::size_t size) {
            m_kGame.SendZoneMessage(35, command, body, static_cast<std::uint32_t>(size));
        };
        // Whatever was sent during the set-up counts as taken, so the first TakeSent() of a test
        // returns only the test's own messages.
        m_uiTaken = Sent().size();
    }
    void TearDown() override {
        // The services, the clock source, the room and the tables are shared beyond this fixture.
        // Left in place, the lambda would point to a destroyed object and the stopped clock would
        // reach other tests.
        GetWorldServices().m_kSendMiniHouse = nullptr;
        platform::SetTickSource(nullptr);
        Room().Release();
        MHFurnitureObjEffectTab::ReleaseInstance();
        MiniHouseFuritureInfoTab::ReleaseInstance();
        MiniHouseObjAniInfoTab::ReleaseInstance();
        GameItemTest::TearDown();
    }
    static MiniHouseRoom& Room() { return FieldScene::Instance().GetMiniHouse(); }
    static FieldScene& Scene() { return FieldScene::Instance(); }
    GameTestBytes Loaded() const { return GameTestMessage(35, 29, {1}); }

    NiNodePtr m_spRoom = new NiNode;
};

} // namespace

TEST_F(GameMessageMiniHouseTest, FurnitureInTwoPartsAsksOnceAfterTheLast) {
    // The first byte is the number of records, the second tells whether this is the last part: 0
    // here, 255 for the last. With one record the body is 2 + 21 = 23 bytes.
    EXPECT_EQ(Send(35, 9, ItemJoin({{1, 0}, Furniture(5, kChair, 10.0f, 0.5f)})), 23);
    EXPECT_TRUE(TakeSent().empty()) << "the first part asks for nothing";
    Send(35, 9, ItemJoin({{1, 255}, Furniture(6, kChair, 20.0f, 0.5f)}));
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{Loaded()}));
    ASSERT_NE(Scene().FindMiniHouseObject(5), nullptr);
    ASSERT_NE(Scene().FindMiniHouseObject(6), nullptr);
    EXPECT_EQ(Scene().FindMiniHouseObject(6)->GetModel()->GetTranslate(), NiPoint3(20.0f, 0.0f, 0.0f));
    // A piece of an unknown item says so; a count beyond the bytes reads what came.
    Send(35, 9, ItemJoin({{3, 0}, Furniture(7, 999, 0.0f, 0.0f)}));
    EXPECT_EQ(LastMessage(), "2:not placed");
    EXPECT_EQ(Scene().FindMiniHouseObject(7), nullptr);
    // The pieces 5 and 6 are still there; the refused 7 is not counted.
    EXPECT_EQ(Room().GetObjectCount(), 2u);
}

TEST_F(GameMessageMiniHouseTest, MovesKeepTheRotationOfAZeroAngle) {
    Send(35, 9, ItemJoin({{1, 0}, Furniture(5, kChair, 10.0f, 0.5f)}));
    // Kept as a copy, since the model's own rotation is what the next messages may change.
    const NiMatrix3 turned = Scene().FindMiniHouseObject(5)->GetModel()->GetRotate();
    Send(35, 33, ItemJoin({{0}, ItemU16(5), F32(1.0f), F32(2.0f), F32(3.0f), F32(0.0f)}));
    // The smart pointer keeps the model alive after its piece is removed, which lets the last
    // check look at its parent.
    const NiNodePtr model = Scene().FindMiniHouseObject(5)->GetModel();
    EXPECT_EQ(model->GetTranslate(), NiPoint3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(model->GetRotate(), turned) << "0.0 keeps the rotation";
    Send(35, 33, ItemJoin({{0}, ItemU16(5), F32(1.0f), F32(2.0f), F32(3.0f), F32(1.0f)}));
    NiMatrix3 one;
    one.MakeZRotation(1.0f);
    // The angle replaces the old one and is not added to it: after 0.5 the message with 1.0 gives
    // 1.0, not 1.5.
    EXPECT_EQ(model->GetRotate(), one);
    // An unknown id changes nothing; removing drops the piece.
    Send(35, 33, ItemJoin({{0}, ItemU16(99), F32(1.0f), F32(2.0f), F32(3.0f), F32(1.0f)}));
    Send(35, 39, ItemJoin({{0}, ItemU16(5)}));
    EXPECT_EQ(Scene().FindMiniHouseObject(5), nullptr);
    EXPECT_EQ(model->GetParent(), nullptr);
}

TEST_F(GameMessageMiniHouseTest, InformationReadsVisitorsToTheBodysEnd) {
    // The fixed head takes 140 bytes, with the code in front, the notice from 6, the title from
    // 107 and one value at 139. The visitors follow without a count.
    Bytes body(140, 0);
    body[0] = 0x81;
    body[1] = 0x11; // 4481
    body[4] = 9;
    body[5] = 1;
    std::memcpy(body.data() + 6, "Welcome", 7);
    std::memcpy(body.data() + 107, "My room", 7);
    body[139] = 42;
    // Three bytes per visitor, the value before the handle. With the stray byte added below, ten
    // bytes follow the head: three whole records and one left over.
    const Bytes visitors = ItemJoin({{3}, ItemU16(0x101), {4}, ItemU16(0x102), {5}, ItemU16(0x103)});
    body.insert(body.end(), visitors.begin(), visitors.end());
    body.push_back(7); // a record cut short is not read
    Send(35, 11, body);
    const MiniHouseRecord& record = m_kGame.GetMiniHouseRecord();
    EXPECT_EQ(record.m_kNotice, "Welcome");
    EXPECT_EQ(record.m_kTitle, "My room");
    EXPECT_EQ(record.m_ucMaxVisitors, 9);
    EXPECT_TRUE(record.m_bFlag);
    EXPECT_EQ(record.m_ucValue, 42);
    EXPECT_EQ(Room().GetVisitors().size(), 3u);
    EXPECT_EQ(Room().GetVisitorValue(0x102), 4);
    // A visitor coming in keeps an existing value; leaving drops it.
    Send(35, 12, ItemJoin({{9}, ItemU16(0x102)}));
    EXPECT_EQ(Room().GetVisitorValue(0x102), 4);
    Send(35, 13, ItemU16(0x102));
    // A visitor who is not there reads as 0, so the list size is checked as well to show that the
    // entry is really gone.
    EXPECT_EQ(Room().GetVisitorValue(0x102), 0);
    EXPECT_EQ(Room().GetVisitors().size(), 2u);
}

TEST_F(GameMessageMiniHouseTest, SettingsAndPortalsFillTheHouseRecord) {
    // The name ends at its first zero, so the 'x' behind it must not appear.
    Send(35, 48, Bytes{'N', 'e', 'w', 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(m_kGame.GetMiniHouseRecord().m_kName, "New");
    EXPECT_EQ(LastMessage(), "2:renamed");
    Send(35, 52, {12});
    Send(35, 74, Bytes{200, 'h', 'i'}); // a length beyond the body reads what came
    EXPECT_EQ(m_kGame.GetMiniHouseRecord().m_ucMaxVisitors, 12);
    EXPECT_EQ(m_kGame.GetMiniHouseRecord().m_kNotice, "hi");
    // The count says 3 but only two entries of three values follow, and both have the key 1. The
    // second, with 9 and 9, must not replace the first.
    Send(35, 75, ItemJoin({ItemU16(3), ItemU16(1), ItemU16(2), ItemU16(3), ItemU16(1), ItemU16(9), ItemU16(9)}));
    Send(35, 76, ItemJoin({ItemU16(4), ItemU16(5), ItemU16(6)}));
    // Takes out key 4, which the message before brought, so that only key 1 remains.
    Send(35, 79, ItemU16(4));
    const auto& portals = m_kGame.GetMiniHouseRecord().m_kPortals;
    ASSERT_EQ(portals.size(), 1u) << "the count beyond the bytes stops at the last whole entry";
    EXPECT_EQ(portals.at(1).m_usA, 2) << "an existing key keeps its entry";
}

TEST_F(GameMessageMiniHouseTest, EditCancelIsSentOnlyWhileMovingOrRepairing) {
    // Modes 2 and 3 are the ones that send the cancel; 0 and 1 stay silent.
    for (const int mode : {0, 1, 2, 3}) {
        Room().SetMouseMode(mode);
        m_kGame.CancelMiniHouseEdit();
        const std::vector<GameTestBytes> sent = TakeSent();
        if (mode >= 2) {
            EXPECT_EQ(sent, (std::vector<GameTestBytes>{GameTestMessage(35, 26, {0})})) << mode;
        } else {
            EXPECT_TRUE(sent.empty()) << mode;
        }
    }
}

TEST_F(GameMessageMiniHouseTest, RequestsKeptFromRepeatingTooFast) {
    // 11 goes out, 12 comes 1999 ms later and is dropped, 13 comes at exactly 2000 ms and goes.
    // The dropped 12 does not restart the wait, or 13 would be dropped too, 1 ms after it.
    m_kGame.SendMiniHouseItemUse(11);
    g_uiNowMs += 1999;
    m_kGame.SendMiniHouseItemUse(12);
    g_uiNowMs += 1;
    m_kGame.SendMiniHouseItemUse(13);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(35, 1, {11}), GameTestMessage(35, 1, {13})}));
    m_kGame.SendObjectAnimation(0x0201, 5);
    // Animation 6 goes out at the same moment as 5, so the two do not share one wait. Animation 5
    // is held back at 1499 ms and goes again at 1500.
    m_kGame.SendObjectAnimation(0x0201, 6);
    g_uiNowMs += 1499;
    m_kGame.SendObjectAnimation(0x0201, 5);
    g_uiNowMs += 1;
    m_kGame.SendObjectAnimation(0x0201, 5);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(35, 61, {1, 2, 5, 0}), GameTestMessage(35, 61, {1, 2, 6, 0}),
                                                     GameTestMessage(35, 61, {1, 2, 5, 0})}));
    // 35/80 waits while the room holds the fixed object 60000; 0xFFFF is never sent.
    m_kGame.SendPortalSet(0xFFFF);
    m_kGame.SendPortalChoose(0xFFFF);
    m_kGame.SendPortalSet(7);
    // From here on the room holds the object 60000, which is why the request for 7 went out and
    // the one for 8 does not.
    Scene().AddMiniHouseFurniture(60000, kChair, NiPoint3(), 0.0f, 0, true);
    m_kGame.SendPortalSet(8);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(35, 80, {7, 0})}));
    m_kGame.SendMiniHousePassword(0x0102, "secretpassword");
    // The id comes low byte first, then a field of nine bytes: the password is cut after eight
    // characters and closed with a zero.
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(35, 16, {2, 1, 's', 'e', 'c', 'r', 'e', 't', 'p', 'a', 0})}));
}

TEST_F(GameMessageMiniHouseTest, EffectRefusalsNameThePriceItemAndLevel) {
    // The price is split by thousands: 1234567 copper gives 1, 234 and 567. The unit texts
    // themselves read as "1:g", "1:s" and "1:c", so the number 1 in front of "1:g" makes "11:g".
    Send(35, 65, ItemJoin({ItemU16(kEffectKey), ItemU16(5831)}));
    // Each part is its number followed by its unit.
    EXPECT_EQ(LastMessage(), "11:g 2341:s 5671:c 2:needed \n");
    Send(35, 65, ItemJoin({ItemU16(kEffectKey), ItemU16(5839)}));
    EXPECT_EQ(LastMessage(), "2:from level 10") << "the character's level is below 10";
    // False means that nothing was shown. Code 5832 asks for the needed item, and this row has "-"
    // in its place.
    EXPECT_FALSE(m_kGame.ShowFurnitureEffectFailure(kEffectKey, 5832)) << "the effect needs no item";
    EXPECT_FALSE(m_kGame.ShowFurnitureEffectFailure(77, 5831)) << "no such effect row";
}

TEST_F(GameMessageMiniHouseTest, AStateForThePieceInHandWaitsForTheMoveToEnd) {
    Send(35, 9, ItemJoin({{2, 255}, Furniture(5, kChair, 10.0f, 0.5f), Furniture(6, kChair, 20.0f, 0.5f)}));
    ASSERT_EQ(Scene().PickMiniHouseObject(Scene().FindMiniHouseObject(5)->GetModel(), 3, false), 1);
    Send(35, 97, ItemJoin({{1}, ItemU16(5), {1, 0}}));
    EXPECT_EQ(Scene().FindMiniHouseObject(5)->GetState(), 0) << "held";
    // The room remembers which piece the waiting state belongs to; 0xFFFF stands for none.
    EXPECT_EQ(Room().GetPendingStateId(), 5);
    EXPECT_EQ(Scene().EndMiniHouseMove(false, true), 1);
    EXPECT_EQ(Scene().FindMiniHouseObject(5)->GetState(), 1) << "applied when the move ends";
    // State 4 wants the model of key 3, which the chair has not: it keeps its state.
    Send(35, 97, ItemJoin({{1}, ItemU16(6), {4, 0}}));
    EXPECT_EQ(Scene().FindMiniHouseObject(6)->GetState(), 0);
    // The state kept for piece 5 was used up when the move ended, and the refused state of piece 6
    // was not put in its place.
    EXPECT_EQ(Room().GetPendingStateId(), 0xFFFF);
}

TEST_F(GameMessageMiniHouseTest, ADropSendsItsPlaceAndNeverAZeroAngle) {
    Send(35, 9, ItemJoin({{1, 255}, Furniture(5, kChair, 10.0f, 0.0f)}));
    // The last furniture part has been answered with the 35/29 request; it is taken away here so
    // that it does not mix with the drop messages.
    TakeSent();
    struct Case {
        const char* m_pcWhat;
        bool m_bNew;
        std::uint32_t m_uiCommand;
    };
    // A piece that already stood in the room is reported with 35/31, one from the store with
    // 35/34; the body is the same.
    for (const Case& c : {Case{"a placed piece", false, 31}, Case{"a piece from the store", true, 34}}) {
        SCOPED_TRACE(c.m_pcWhat);
        ASSERT_EQ(Scene().PickMiniHouseObject(Scene().FindMiniHouseObject(5)->GetModel(), 3, c.m_bNew), 1);
        Room().GetPlacing()->SetTranslate(NiPoint3(4.0f, 5.0f, 6.0f));
        EXPECT_EQ(Scene().EndMiniHouseMove(false, false), 1);
        // The angle was 0, but in a move 0.0 means "keep the rotation", so a tiny angle goes out
        // instead. It is written as the product 0.001f * 0.001f because the bytes are compared and
        // the rounding has to match.
        EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(
                                  35, c.m_uiCommand,
                                  ItemJoin({{1}, ItemU16(5), F32(4.0f), F32(5.0f), F32(6.0f), F32(0.001f * 0.001f), {0, 0, 0}}))}));
        EXPECT_NE(Room().GetPlacing(), nullptr) << "the piece stays in hand until the server answers";
        // The server's move ends it.
        Send(35, 33, ItemJoin({{0}, ItemU16(5), F32(4.0f), F32(5.0f), F32(6.0f), F32(0.0f)}));
        EXPECT_EQ(Room().GetPlacing(), nullptr);
    }
    // A blocked spot refuses the drop; a turn by 40 pixels is one radian.
    ASSERT_EQ(Scene().PickMiniHouseObject(Scene().FindMiniHouseObject(5)->GetModel(), 3, false), 1);
    // A noted contact with the wall blocks the drop. The piece stays in hand, so the same piece
    // can be dropped after the contact is reset.
    Room().NoteContact("Rooot@5", "Wall");
    EXPECT_EQ(Scene().EndMiniHouseMove(false, false), 0);
    EXPECT_TRUE(TakeSent().empty());
    Room().ResetContact();
    // The sign turns round: -40 pixels give +1.0 radian, which is the angle expected in the
    // message below.
    Room().TurnPlacing(-40);
    EXPECT_EQ(Scene().EndMiniHouseMove(false, false), 1);
    const std::vector<GameTestBytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], GameTestMessage(35, 31, ItemJoin({{1}, ItemU16(5), F32(4.0f), F32(5.0f), F32(6.0f), F32(1.0f), {0, 0, 0}})));
}

TEST_F(GameMessageMiniHouseTest, SeatsOnlyInsideAndAnOccupantStays) {
    Send(35, 9, ItemJoin({{1, 255}, Furniture(5, kChair, 10.0f, 0.0f)}));
    Room().SetInMiniHouse(false);
    Room().SetMouseMode(0);
    const std::uint16_t me = g_pkMainChar->GetHandle();
    // The seat number, the character, the piece and one more value, in that order. The same
    // message is sent twice, so the different results come from the state of the room alone.
    const Bytes seat = ItemJoin({ItemU16(1), ItemU16(me), ItemU16(5), {1, 0}});
    Send(35, 100, seat);
    // 0xFFFF marks a free seat.
    EXPECT_EQ(Scene().FindMiniHouseObject(5)->SeatOccupant(1), 0xFFFF) << "outside a house";
    Room().SetInMiniHouse(true);
    Room().SetMouseMode(1);
    // Fills the seat directly with a handle that belongs to no known character, which the message
    // 35/103 below relies on.
    Scene().OccupySeat(1, 0x777, 5);
    Send(35, 100, seat);
    EXPECT_EQ(Scene().FindMiniHouseObject(5)->SeatOccupant(1), 0x777) << "a held seat keeps its occupant";
    Send(35, 103, ItemJoin({ItemU16(1), ItemU16(0x777)}));
    EXPECT_EQ(Scene().FindMiniHouseObject(5)->SeatOccupant(1), 0x777) << "an unknown character stays";
}

TEST(MiniHouseEntrancesTest, DirectionTurnsByTwiceItsValue) {
    // The angle is 180 degrees plus twice the value: 45 gives 180 + 90 = 270.
    EXPECT_NEAR(MiniHouseEntrances::DirectionAngle(45), 270.0f * std::numbers::pi_v<float> / 180.0f, 1e-5f);
    EXPECT_NEAR(MiniHouseEntrances::DirectionAngle(0), std::numbers::pi_v<float>, 1e-5f);
    // 180 + 180 makes a full turn, and the result must come back as 0 and not as two pi.
    EXPECT_NEAR(MiniHouseEntrances::DirectionAngle(90), 0.0f, 1e-5f);
}

TEST_F(GameMessageMiniHouseTest, AVisitLetInAsksWithThePasswordOfTheHouse) {
    Room().SetInMiniHouse(false);
    Room().SetMouseMode(0);
    m_kGame.SendMiniHouseVisit(7);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(35, 14, {7, 0})}));
    // This answer names no house, so the 7 in the request that follows has to come from the visit
    // asked for above.
    Send(35, 15, ItemJoin({ItemU32(4481), {1}}));
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(35, 16, {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}));
    // Refused, or already inside a house: nothing is asked.
    Send(35, 15, ItemJoin({ItemU32(4482), {1}}));
    Room().SetInMiniHouse(true);
    // The same accepted answer as before; being inside a house is the only reason why it is
    // ignored now.
    Send(35, 15, ItemJoin({ItemU32(4481), {1}}));
    EXPECT_TRUE(TakeSent().empty());
}

TEST_F(GameMessageMiniHouseTest, ASecondClickOffersTheEffectAtMostEveryTwoSeconds) {
    Send(35, 9, ItemJoin({{2, 255}, Furniture(5, kChair, 10.0f, 0.0f), Furniture(60000, kChair, 40.0f, 0.0f)}));
    mhObject* chair = Scene().FindMiniHouseObject(5);
    ASSERT_NE(chair, nullptr);
    TakeSent();
    m_kGame.ShowSystemMessage("before");
    // The first click selects; the portal never takes the selection.
    m_kGame.ClickMiniHouseFurniture(chair);
    // The click state is 0 without a selection, 1 for a selected piece and 2 once the effect has
    // been offered.
    EXPECT_EQ(Room().GetClickState(), 1);
    m_kGame.ClickMiniHouseFurniture(Scene().FindMiniHouseObject(60000));
    // Clicking the portal leaves the earlier selection as it was, so the next click on the chair
    // counts as its second.
    EXPECT_EQ(Room().GetSelected(), 5);
    EXPECT_EQ(LastMessage(), "before");
    // The second click offers: a level below the effect's range says so, and no box.
    m_kGame.ClickMiniHouseFurniture(chair);
    EXPECT_EQ(Room().GetClickState(), 2);
    EXPECT_EQ(LastMessage(), "2:from level 10");
    // Within 2000 ms of that offer nothing is said; then the price (1,234,567 copper:
    // 1 gold, 234 silver, 567 copper) above the character's money.
    g_pkMainChar->SetLevel(15);
    // A marker text: if it is still the last message after the click, the click said nothing.
    m_kGame.ShowSystemMessage("between");
    g_uiNowMs += 1999;
    m_kGame.ClickMiniHouseFurniture(chair);
    EXPECT_EQ(LastMessage(), "between");
    // Now 2000 ms have passed since the offer. The silent click 1 ms earlier did not start the
    // wait anew.
    g_uiNowMs += 1;
    m_kGame.ClickMiniHouseFurniture(chair);
    EXPECT_EQ(LastMessage(), "11:g 2341:s 5671:c 2:needed \n");
    EXPECT_TRUE(TakeSent().empty()) << "no effect is asked for without the owner's yes";
    // A click beside every piece drops the selection.
    m_kGame.ClickMiniHouseFurniture(nullptr);
    EXPECT_EQ(Room().GetClickState(), 0);
    // 0xFFFF stands for no selected piece.
    EXPECT_EQ(Room().GetSelected(), 0xFFFF);
}

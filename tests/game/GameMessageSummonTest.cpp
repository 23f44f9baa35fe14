// Departments 49, 51 and 53: the collection windows' cards and slots, movers that the
// player and others board and leave, the mover's feed, pets' names and dialogues; the
// requests' golden bytes; bodies shorter than their fields or counts are never read past.

#include "actors/Mover.h"
#include "data/DataFileCheckList.h"
#include "data/GameInfoTables.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "tests/actors/RideTestModels.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/SightTestSupport.h"
#include "tools/mapfiles/BlockMapWriter.h"
#include "ui/RkWinMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSummonCart = 7;
// Handle the messages use to name the cart. It is separate from kSummonCart, the id under which
// the mover tables are written, so a body that carried 7 instead of 60 would name no mover.
constexpr std::uint16_t kSummonCartHandle = 60;
constexpr std::uint16_t kSummonAnn = 40;
// Place where the player stands at the start of each test. MakeCart puts the cart 50 units further
// along x, at (1050, 1000).
const NiPoint3 kSummonHome(1000.0f, 1000.0f, 0.0f);

// Low byte first, whatever the byte order of the host: 0x1234 becomes 34 12. The casts keep just
// the low 8 bits of each shifted value.
SightBytes SummonU16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

SightBytes SummonU32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Puts the fields of a body one after another without padding, so the offset of a field is the sum
// of the sizes before it. An empty part adds nothing.
SightBytes SummonJoin(std::initializer_list<SightBytes> parts) {
    SightBytes bytes;
    for (const SightBytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// The view answers (49/5, 49/6): result at 20, count at 26, entries from 28.
SightBytes SummonViewBody(std::uint16_t result, std::uint16_t count, const SightBytes& entries) {
    // Bytes 0 to 19 and 22 to 25 stay zero. The count is written as given and is not derived from
    // the entries, which lets a test announce more entries than the body holds.
    SightBytes body(28, 0);
    body[20] = static_cast<std::uint8_t>(result);
    body[21] = static_cast<std::uint8_t>(result >> 8);
    body[26] = static_cast<std::uint8_t>(count);
    body[27] = static_cast<std::uint8_t>(count >> 8);
    body.insert(body.end(), entries.begin(), entries.end());
    return body;
}

class GameMessageSummonTest : public GameSightTest {
protected:
    // The order matters: the window manager and the text tables come first, then the services, and
    // CreateWindows last, because it builds its windows through the factory set in the services.
    // ASSERT_TRUE ends the setup at the first step that fails.
    void SetUp() override {
        GameSightTest::SetUp();
        ASSERT_TRUE(m_kMgr.Init());
        const TestDataRoot& root = m_pkTables->Root();
        root.WriteBytes("ResSystem/TextData.zrn",
                        MakeTextTable({{0x81A4DDE2, "hungry"}, {0x43482579, "you drive"}}).Build());
        // The tests compare Shown() with these short texts, so an expectation such as "slot
        // cleared" also proves which id was looked up. The %s in "registered %s" is filled with
        // the name of the card.
        root.WriteBytes("ResSystem/TextData2.zrn",
                        MakeTextTable({{0xB5E1DDDF, "slot cleared"},
                                       {0x4C7F8F8C, "slot set"},
                                       {0xACFBB5B0, "reward taken"},
                                       {0x78E5D9D9, "registered %s"},
                                       {0xC2C6B60F, "card busy"}})
                            .Build());
        root.WriteBytes("ResSystem/TextData3.zrn",
                        MakeTextTable({{0x827B6C8E, "name me"}, {0x847B6C8E, "pet talks"}}).Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        WriteMoverTables();
        // The block map is built in memory and handed over as bytes. The walk to the click in the
        // boarding test goes through this path finder.
        const std::vector<std::uint8_t> blocks = BlockMapWriter(64).Build();
        ASSERT_TRUE(FieldScene::Instance().GetPathFinder().LoadBlockBytes(blocks.data(), blocks.size()));
        g_pkMainChar->SetPositionAndHeading(kSummonHome, NiPoint3::UNIT_X);
        g_pkMainChar->SetState(2);

        GameServices& services = GetGameServices();
        // Each window becomes a recorder that passes its calls to OnViewCall, and the number
        // returned there is the answer the game gets. The lambdas hold this fixture's pointer, so
        // they must not outlive the test.
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            return RecordingGameWin::New(GameWinClassName(request.m_eClass),
                                         [this](const RecordedViewCall& call) { return OnViewCall(call); });
        };
        services.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        ASSERT_TRUE(m_kGame.CreateWindows());
        // The windows these messages open start closed.
        for (const auto& [slot, index] : {std::pair{GameWinSlot::CollectWin, 1}, std::pair{GameWinSlot::FeedMoverWin, 0},
                                          std::pair{GameWinSlot::PetNameEditWin, 0}}) {
            // Starting closed makes the later IsShown checks meaningful: a window found open was
            // opened by the message under test. Index 1 of CollectWin is the window for another
            // player's collection; index 0, the own one, is left as it is.
            m_kGame.GetWin(slot, static_cast<std::size_t>(index))->Show(false);
        }
        // Drops whatever was sent during the setup, so the first TakeSent of a test returns just
        // the requests of that test.
        TakeSent();
    }
    void TearDown() override {
        // The windows go first, while the services and the manager they were made with still
        // exist. Replacing the services afterwards removes the lambdas that point to this fixture,
        // and the base class is torn down last.
        m_kGame.DestroyWindows();
        GetGameServices() = GameServices();
        m_kMgr.Shutdown();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        // The three release functions share one signature, so their addresses can stand in one
        // list and be called in a loop. The tables are shared instances and would otherwise carry
        // over into the next test.
        for (auto release : {&MoverMainTab::ReleaseInstance, &MoverViewTab::ReleaseInstance,
                             &MoverSlotViewTab::ReleaseInstance}) {
            release();
        }
        FieldScene::Instance().GetPathFinder().Release();
        GameSightTest::TearDown();
    }
    // A cart with the driver's seat and a second seat.
    void WriteMoverTables() {
        const CharTestTables& tables = *m_pkTables;
        WriteRideTestModel(tables.Root(), "Cart", {{"#Chair", 12.0f}, {"#Chair02", 14.0f}},
                           RideTestClips(100300));
        // The tests use seat index 0 for the driver and index 1 for the passenger, matching the
        // two seat entries given here.
        WriteRideTestMoverTables(tables, kSummonCart, "Cart", "CartSeats", {{1, 1}, {2, 1}});
    }
    Mover* MakeCart() {
        Char* cart = Manager().CreateMover(kSummonCart, kSummonCartHandle, 100, 0,
                                           kSummonHome + NiPoint3(50.0f, 0.0f, 0.0f), NiPoint3::UNIT_X);
        // ASSERT_NE cannot be used in a function that returns a value, so a failure is recorded
        // here and the caller stops on the null pointer. A character that is not a mover also
        // gives null, which keeps the static_cast valid.
        EXPECT_NE(cart, nullptr);
        return cart && cart->IsMover() ? static_cast<Mover*>(cart) : nullptr;
    }
    // The windows' calls by the name of the window (the steps' names).
    std::int64_t OnViewCall(const RecordedViewCall& call) {
        // Windows are told apart by slot and index, not by class, because "own" and "viewed" share
        // the slot CollectWin.
        const std::string name = NameOf(call.m_pkWin);
        if (call.m_kCall == "SetMoverFeed") {
            m_kSteps.push_back(name + " takes " + std::to_string(call.Value(0)));
            // Kept for IsMoverWalking below. After a 0 that query answers 1 until the next
            // SetMoverFeed; with the starting value -1 it answers 0.
            m_iFeed = static_cast<std::int32_t>(call.Value(0));
        } else if (call.m_kCall == "IsMoverWalking") {
            // As the mover's window: walking while its last hunger value is 0.
            return m_iFeed == 0 ? 1 : 0;
        } else if (call.m_kCall == "SetPetValue") {
            // The test for an unknown pet expects an empty step list, so a single value passed to
            // the name window would make it fail.
            m_kSteps.push_back(name + " value " + std::to_string(call.Value(0)));
        } else if (name == "own" || name == "viewed" || name == "card" || name == "dialog") {
            return CollectCall(name, call);
        }
        // Calls without a branch leave no step and answer 0. A test therefore lists just the calls
        // recorded here, not everything the game asks of its windows.
        return 0;
    }
    std::string NameOf(const RkWin* pkWin) const {
        std::string name = "?";
        for (const auto& [slot, index, text] :
             {std::tuple{GameWinSlot::CollectWin, 0, "own"}, std::tuple{GameWinSlot::CollectWin, 1, "viewed"},
              std::tuple{GameWinSlot::CollectCardWin, 0, "card"},
              std::tuple{GameWinSlot::FeedMoverWin, 0, "feed"},
              std::tuple{GameWinSlot::PetNameEditWin, 0, "petname"},
              std::tuple{GameWinSlot::NpcDialogWin, 0, "dialog"}}) {
            // Compares with the windows the game holds at this moment, so the result is right only
            // while they exist. A window outside the list keeps the name "?".
            if (pkWin == m_kGame.GetWin(slot, static_cast<std::size_t>(index))) {
                name = text;
            }
        }
        return name;
    }
    // The collection, card and dialogue windows' calls.
    std::int64_t CollectCall(const std::string& name, const RecordedViewCall& call) {
        const std::string& op = call.m_kCall;
        if (op == "ClearCards") {
            m_kSteps.push_back(name + " clear");
        } else if (op == "AddCard") {
            // The three values are the card, its stars and its serial, in the order of the call
            // and not of the body: the 49/5 entry 1000, 5, 31, 2 is recorded as 31/2/5.
            m_kSteps.push_back(name + " card " + std::to_string(call.Value(0)) + "/" +
                               std::to_string(call.Value(1)) + "/" + std::to_string(call.Value(2)));
        } else if (op == "SetSlot") {
            m_kSteps.push_back(name + " slot " + std::to_string(call.Value(0)) + "=" +
                               std::to_string(call.Value(1)));
        } else if (op == "MarkReward") {
            m_kSteps.push_back(name + " reward " + std::to_string(call.Value(0)));
        } else if (op == "Reset") {
            m_kSteps.push_back(name + " reset");
        } else if (op == "OpenCardView") {
            // The word "unidentified" is added only when the fourth value is not 0. The expected
            // steps of the reveal test lack it and so require a 0 there.
            m_kSteps.push_back(name + " open " + std::to_string(call.Value(0)) + " stars " +
                               std::to_string(call.Value(1)) + " serial " +
                               std::to_string(call.Value(2)) +
                               (call.Value(3) ? " unidentified" : ""));
        } else if (op == "IsBusy") {
            // Lets a test decide the answer the game gets before it sends a register request.
            return m_bCardBusy ? 1 : 0;
        } else if (op == "CloseDialog") {
            m_kSteps.push_back(name + " close");
        } else if (op == "OpenWithFace") {
            m_kSteps.push_back(name + " face " + call.m_kText);
        }
        return 0;
    }
    std::vector<GameTestBytes> TakeSent() {
        // Sent() gives the whole list since the start, and m_uiTaken counts how many of its
        // entries were already handed out. With 3 taken and 5 in the list, entries 3 and 4 are
        // returned and the count becomes 5. This relies on the list never shrinking during a test.
        const std::vector<GameTestBytes> all = Sent();
        std::vector<GameTestBytes> sent(all.begin() + static_cast<long>(m_uiTaken), all.end());
        m_uiTaken = all.size();
        return sent;
    }
    // Returns the steps and leaves the list empty, so each check covers what happened since the
    // previous one.
    std::vector<std::string> TakeSteps() { return std::exchange(m_kSteps, {}); }
    std::string Shown() {
        // The text is copied before it is cleared. Because of the clearing, an empty result later
        // means that no new message was shown, not that an old one was repeated.
        std::string text = m_kGame.GetLastSystemMessage();
        m_kGame.ShowSystemMessage("");
        return text;
    }

    RkWinMgr m_kMgr;
    std::vector<std::string> m_kSteps;
    std::size_t m_uiTaken = 0;
    bool m_bCardBusy = false;
    std::int32_t m_iFeed = -1; // no value yet
};

using Steps = std::vector<std::string>;

} // namespace

TEST_F(GameMessageSummonTest, RequestsCarryTheirGoldenBytes) {
    m_kGame.SendCollectViewReq(MakeCharName("Ann"));
    EXPECT_TRUE(m_kGame.SendCollectRegisterReq(7));
    // An item of 0 goes out as FF FF, the value that the 49/15 answer also uses for a cleared
    // slot. Other items keep their value: 0x1234 becomes 34 12.
    m_kGame.SendCollectSlotReq(3, 0);
    m_kGame.SendCollectSlotReq(59, 0x1234);
    m_kGame.SendCollectRewardReq(0x0102, 0x0304);
    // 13504 is 0x34C0, hence the bytes C0 34 before the handle 9.
    m_kGame.SendPetNameOpenAck(13504, 9);
    m_kGame.SendPetNameReq(9, "Rex");
    m_kGame.SendPetTalkReq(0x0A0B);
    SightBytes name(20, 0);
    std::memcpy(name.data(), "Ann", 3);
    // The handle takes 2 bytes and the name a fixed 16, here 3 letters and 13 zeros, so the body
    // is 18 bytes long. The collection name above has a field of 20.
    SightBytes petName = SummonJoin({SummonU16(9), {'R', 'e', 'x'}, SightBytes(13, 0)});
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{
                              GameTestMessage(49, 1, name),
                              GameTestMessage(49, 8, {7}),
                              GameTestMessage(49, 12, {3, 0, 0xFF, 0xFF}),
                              GameTestMessage(49, 12, {59, 0, 0x34, 0x12}),
                              GameTestMessage(49, 16, {2, 1, 4, 3}),
                              GameTestMessage(53, 6, {0xC0, 0x34, 9, 0}),
                              GameTestMessage(53, 7, petName),
                              GameTestMessage(53, 9, {0x0B, 0x0A}),
                          }));
    // While the card window is busy the request is refused: it returns false, shows the text and
    // sends nothing.
    m_bCardBusy = true;
    EXPECT_FALSE(m_kGame.SendCollectRegisterReq(7));
    EXPECT_EQ(Shown(), "card busy");
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{});
}

TEST_F(GameMessageSummonTest, CollectionAnswersReachTheirWindowsWithinSlotsAndCounts) {
    // Two cards announced, one and a half in the body: one is taken.
    const SightBytes card = SummonJoin({SummonU32(1000), SummonU32(5), SummonU16(31), {2}});
    // An entry is 4 + 4 + 2 + 1 = 11 bytes long. Cutting it at 6 leaves the second serial
    // incomplete, so a handler that trusted the count of 2 would read past the body.
    SightBytes half(card.begin(), card.begin() + 6);
    Send(49, 5, SummonViewBody(11200, 2, SummonJoin({card, half})));
    EXPECT_EQ(TakeSteps(), (Steps{"viewed clear", "viewed card 31/2/5"}));
    EXPECT_TRUE(m_kGame.GetWin(GameWinSlot::CollectWin, 1)->IsShown());
    // Slots 60 and above are ignored.
    Send(49, 6, SummonViewBody(11200, 3,
                               SummonJoin({SummonU16(59), SummonU16(7), SummonU16(60), SummonU16(8),
                                           SummonU16(0xFFFF), SummonU16(9)})));
    EXPECT_EQ(TakeSteps(), (Steps{"viewed slot 59=7"}));
    // Slot 60 is one past the last, so the window gets no call, yet the text of the result is
    // still shown.
    Send(49, 15, SummonJoin({SummonU16(60), SummonU16(4), SummonU16(11168)}));
    EXPECT_EQ(TakeSteps(), Steps{});
    EXPECT_EQ(Shown(), "slot set");
    // 0xFFFF selects the text "slot cleared" and reaches the window unchanged, as 65535.
    Send(49, 15, SummonJoin({SummonU16(12), SummonU16(0xFFFF), SummonU16(11168)}));
    EXPECT_EQ(TakeSteps(), (Steps{"own slot 12=65535"}));
    EXPECT_EQ(Shown(), "slot cleared");
    Send(49, 19, SummonJoin({SummonU16(77), SummonU16(11176)}));
    EXPECT_EQ(TakeSteps(), (Steps{"own reward 77"}));
    EXPECT_EQ(Shown(), "reward taken");
    // A bag slot of 144 opens nothing; a failed opening resets the card window.
    Send(49, 7, SummonJoin({SummonU16(11136), {144}}));
    EXPECT_EQ(TakeSteps(), Steps{});
    Send(49, 7, SummonJoin({SummonU16(1), {3}}));
    EXPECT_EQ(TakeSteps(), (Steps{"card reset"}));
    // The test defines no text for result 1, so it only requires that something is shown.
    EXPECT_NE(Shown(), "");
    // A registered card goes to the own window and its page, with the card's name.
    Send(49, 11, SummonJoin({{0}, SummonU16(31), {1}, SummonU32(6), SummonU16(11152)}));
    // Further steps may follow the first one, since the page is opened as well. Only the first is
    // fixed, and the size check guards the access to it.
    const Steps registered = TakeSteps();
    ASSERT_GE(registered.size(), 1u);
    EXPECT_EQ(registered[0], "own card 31/1/6");
    // The text ends after the blank because this test loads no card table, so card 31 has no name
    // to put in place of %s.
    EXPECT_EQ(Shown(), "registered ");
    // Failed view answers show their result and touch no window.
    Send(49, 5, SummonViewBody(3, 9, {}));
    EXPECT_EQ(TakeSteps(), Steps{});
    EXPECT_NE(Shown(), "");
}

// 49/7 reveals the opened card of the bag slot: the card named by the item's name (0 for
// none) with the stars and serial the opened card carries.
TEST_F(GameMessageSummonTest, AnOpenedCardIsRevealedWithItsStarsAndSerial) {
    constexpr std::uint16_t kWolfCard = 31;
    constexpr std::uint16_t kCardItem = 800;
    constexpr std::uint16_t kStrayCardItem = 801; // its name names no card
    ZrnWriter items(ItemInfoTab::kTableId);
    // Both item rows hold the same 31 at offset 102, yet only the first may open card 31. What
    // links an item to a card is the equal text "CardWolf" in the two tables.
    items.AddRow(ZrnRowBuilder(400).U16(0, kCardItem).Text(2, 32, "CardWolf").U32(102, 31));
    items.AddRow(ZrnRowBuilder(400).U16(0, kStrayCardItem).Text(2, 32, "CardNobody").U32(102, 31));
    ZrnWriter cards(CollectCardTab::kTableId);
    cards.AddRow(ZrnRowBuilder(40).U16(0, kWolfCard).Text(2, 32, "CardWolf"));
    const TestDataRoot& root = m_pkTables->Root();
    root.WriteBytes("ResSystem/ItemInfo.zrn", items.Build());
    root.WriteBytes("ResSystem/CollectCard.zrn", cards.Build());
    DataFileCheckList::Instance().Reset();
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    ASSERT_TRUE(CollectCardTab::Load("ResSystem\\CollectCard.zrn"));
    // An opened card: the serial in its first four bytes, the stars in the fifth.
    auto putCard = [](std::uint16_t itemId, std::uint32_t slot, std::uint32_t serial, std::uint8_t stars) {
        ItemRecord record;
        record.SetItemId(itemId);
        // memcpy writes the four bytes without requiring the record's byte array to be aligned for
        // a 32-bit value.
        std::memcpy(record.m_aucBytes + ItemRecord::kAttributeOffset, &serial, sizeof(serial));
        record.m_aucBytes[ItemRecord::kAttributeOffset + 4] = stars;
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&record), slot);
    };
    putCard(kCardItem, 3, 123456, 5);
    // 143 is the highest bag slot, the neighbour of the refused 144 in the test above. Its item
    // has no matching card, so the card is 0 while stars 12 and serial 77 still come through.
    putCard(kStrayCardItem, 143, 77, 12);
    struct Case {
        std::uint8_t slot;
        Steps steps;
    };
    const Case cases[] = {
        {3, {"card open 31 stars 5 serial 123456"}},
        {143, {"card open 0 stars 12 serial 77"}},
        {4, {}}, // an empty slot
    };
    for (const Case& c : cases) {
        // Names the slot when a check in the loop fails. Without the cast the 8-bit value would be
        // printed as a character.
        SCOPED_TRACE(static_cast<int>(c.slot));
        Send(49, 7, SummonJoin({SummonU16(11136), {c.slot}}));
        EXPECT_EQ(TakeSteps(), c.steps);
        EXPECT_EQ(Shown(), "");
    }
    // The bag is a shared instance, so cards left in it would still be there for the tests that
    // follow.
    ItemContainer::Instance().ClearBag();
    CollectCardTab::ReleaseInstance();
}

TEST_F(GameMessageSummonTest, TheFeedSwitchesWalkAndRun) {
    // The player walks by choice: a hunger value that follows no 0 leaves the choice.
    g_pkMainChar->SetMoveMode(0);
    Send(51, 10, SummonU16(40));
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), 0u) << "the player's walking stays";
    g_pkMainChar->SetMoveMode(1);
    Send(51, 10, SummonU16(0));
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), 0u) << "a hungry mover walks";
    EXPECT_EQ(Shown(), "hungry");
    // The previous value was 0, so the window reports walking and the 30 brings back running. The
    // later 25 follows a 30, which is why the walking chosen in between stays.
    Send(51, 10, SummonU16(30));
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), 1u) << "fed after going hungry, it runs again";
    g_pkMainChar->SetMoveMode(0);
    Send(51, 10, SummonU16(25));
    EXPECT_EQ(g_pkMainChar->GetMoveMode(), 0u) << "the next value leaves the player's walking";
    // Each value reaches the feed window, including the two that leave the mode alone.
    EXPECT_EQ(TakeSteps(), (Steps{"feed takes 40", "feed takes 0", "feed takes 30", "feed takes 25"}));
}

TEST_F(GameMessageSummonTest, AnUnknownMoverIsAskedForAndNothingIsBoarded) {
    // Counted beforehand because only the difference matters. No cart is made in this test, so
    // handle 60 is unknown, and the game must ask for it once instead of boarding.
    const std::size_t before = BriefRequestsSent();
    Send(51, 2, SummonJoin({SummonU16(kSummonCartHandle), {0, 0}}));
    EXPECT_EQ(BriefRequestsSent(), before + 1);
    EXPECT_EQ(g_pkMainChar->GetVehicle(), nullptr);
}

TEST_F(GameMessageSummonTest, BoardingLeavingAndTheWalkToTheClickWhileSeated) {
    Mover* cart = MakeCart();
    ASSERT_NE(cart, nullptr);
    // Drops the calls recorded while the cart was made, so the next check sees just the boarding
    // effect.
    TakeCalls();
    // The player drives: the feed window opens with the driver's text.
    Send(51, 2, SummonJoin({SummonU16(kSummonCartHandle), {0, 0}}));
    EXPECT_EQ(cart->GetOccupant(0), g_pkMainChar);
    EXPECT_EQ(Shown(), "you drive");
    EXPECT_TRUE(m_kGame.GetWin(GameWinSlot::FeedMoverWin)->IsShown());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Pet_St01"}));
    // The leave answer for the player has an empty body: the mover is the one the player sits on.
    // Leaving also closes the feed window.
    Send(51, 6, {});
    EXPECT_EQ(cart->GetOccupant(0), nullptr);
    EXPECT_FALSE(m_kGame.GetWin(GameWinSlot::FeedMoverWin)->IsShown());

    // A passenger's click asks to leave; the answer walks there.
    Send(51, 2, SummonJoin({SummonU16(kSummonCartHandle), {1, 0}}));
    ASSERT_EQ(cart->GetOccupant(1), g_pkMainChar);
    // Clears what boarding may have sent, so the leave request must be the only message caused by
    // the click.
    TakeSent();
    const NiPoint3 click(1300.0f, 1200.0f, 0.0f);
    // While seated the player does not set off. The click is kept, 51/5 is sent, and the 51/6
    // answer below uses the kept click once and drops it.
    m_kGame.MoveMainCharTo(click, true);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(51, 5, {0})}));
    EXPECT_TRUE(m_kGame.HasSeatedClick());
    Send(51, 6, {});
    EXPECT_EQ(cart->GetOccupant(1), nullptr);
    EXPECT_FALSE(m_kGame.HasSeatedClick());
    // The walk's first leg heads for the click.
    NiPoint3 leg = *g_pkMainChar->GetMoveDestination() - *cart->GetNodePosition();
    NiPoint3 aim = click - *cart->GetNodePosition();
    leg.z = aim.z = 0.0f;
    leg.Unitize();
    aim.Unitize();
    EXPECT_GT(leg.Dot(aim), 0.999f);

    // Another player boards and leaves.
    Send(6, BriefPlayer(kSummonAnn, "Ann"));
    TakeCalls();
    // The body holds the actor, the mover and the seat, while the player's own 51/2 carries no
    // actor.
    Send(51, 4, SummonJoin({SummonU16(kSummonAnn), SummonU16(kSummonCartHandle), {1}}));
    Char* ann = Manager().FindByHandle(kSummonAnn);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(cart->GetOccupant(1), ann);
    // Of the two speeds in the body the second, 90, becomes the run speed.
    Send(51, 13, SummonJoin({SummonU16(kSummonAnn), SummonU16(40), SummonU16(90)}));
    EXPECT_FLOAT_EQ(ann->GetRunSpeed(), 90.0f);
    Send(51, 8, SummonU16(kSummonAnn));
    EXPECT_EQ(cart->GetOccupant(1), nullptr);
    EXPECT_EQ(ann->GetVehicle(), nullptr);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"effect Pet_St01", "effect Pet_Fi01"}));
    // A leave of an actor on no mover does nothing.
    Send(51, 8, SummonU16(kSummonAnn));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
}

TEST_F(GameMessageSummonTest, PetsUnknownToThePetTableOnlyGetTheRefusal) {
    // 777 has no row in the pet table. The answer is C1 34, which is 13505, one above the 13504 of
    // the golden bytes test, and the name window stays closed and untouched.
    Send(53, 5, SummonJoin({SummonU16(9), SummonU32(777), {0}}));
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{GameTestMessage(53, 6, {0xC1, 0x34, 9, 0})}));
    EXPECT_EQ(TakeSteps(), Steps{});
    EXPECT_FALSE(m_kGame.GetWin(GameWinSlot::PetNameEditWin)->IsShown());
    // The name of a pet in sight.
    Send(53, 19, SummonJoin({SummonU16(kOwnHandle), {'B', 'u', 'd', 'd', 'y'}, SightBytes(11, 0)}));
    EXPECT_STREQ(g_pkMainChar->GetName(), "Buddy");
    // Results other than the two done codes show their text.
    Send(53, 17, SummonU16(13376));
    EXPECT_EQ(Shown(), "");
    Send(53, 17, SummonU16(5));
    EXPECT_NE(Shown(), "");
}

TEST_F(GameMessageSummonTest, BodiesShorterThanTheirFieldsAreDroppedUnread) {
    // A fill other than zero makes counts large: in a view answer of 28 or 29 bytes the count
    // reads 0x7F7F, or 32639, with no whole entry behind it.
    const SightBytes full(64, 0x7F);
    const struct {
        std::uint32_t m_uiDepartment;
        std::uint32_t m_uiCommand;
    } kMessages[] = {{49, 5},  {49, 6},  {49, 7},  {49, 11}, {49, 15}, {49, 19}, {51, 2},
                     {51, 3},  {51, 4},  {51, 6},  {51, 7},  {51, 8},  {51, 9},  {51, 10},
                     {51, 13}, {53, 5},  {53, 8},  {53, 10}, {53, 17}, {53, 19}};
    for (const auto& message : kMessages) {
        // The sizes 0 to 29 run across the 28-byte head of the view answers, so bodies that end
        // inside a field and bodies that end right after the count both occur.
        for (std::size_t size = 0; size < 30; ++size) {
            // A copy of exactly that size, so that the sanitizer sees every read past it.
            const SightBytes body(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
            // Send must return the size of the body even when it is too short for its fields, so a
            // dropped message still counts as fully consumed.
            EXPECT_EQ(Send(message.m_uiDepartment, message.m_uiCommand, body),
                      static_cast<std::int32_t>(size))
                << message.m_uiDepartment << "/" << message.m_uiCommand;
        }
    }
}

// The name menu's entries by what is known of the name, the facts the game screen gathers
// for it (distances, party), and picking up an item from the ground.

#include "actors/Mover.h"
#include "data/DataFileCheckList.h"
#include "data/ItemAuthority.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/NameMenu.h"
#include "game/Party.h"
#include "tests/actors/RideTestModels.h"
#include "tests/game/SightTestSupport.h"
#include "ui/RkWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Tags = std::vector<std::int32_t>;

// The base most cases copy: a known name 100 away, inside both distance limits tested below (200
// for entry 6, 300 for entry 1036). A case sets only the facts it is about, so its list can be
// read as a difference from the stranger's.
NameMenuFacts Stranger() {
    NameMenuFacts f;
    f.m_bKnown = true;
    f.m_fDistance = 100.0f;
    return f;
}

TEST(NameMenuTest, EntriesFollowWhatIsKnownOfTheName) {
    struct Case {
        const char* name;
        NameMenuFacts facts;
        NameMenuKind kind;
        Tags tags;
    };
    NameMenuFacts own;
    own.m_bOwn = true;
    own.m_bKnown = true;
    NameMenuFacts ownMaster = own;
    ownMaster.m_bPartyExists = true;
    ownMaster.m_bPartyMaster = true;
    // Built on the party master, so the expected list is the master's {5, 1031} with 8 put in
    // front.
    NameMenuFacts ownMasterTransformed = ownMaster;
    ownMasterTransformed.m_bTransformed = true;
    // Only the distance differs from the stranger, and only entry 6 drops out of the expected
    // list.
    NameMenuFacts far = Stranger();
    far.m_fDistance = 5000.0f;
    // Left as constructed, with m_bKnown not set. Entries 2, 7 and 1005 are what remains for such
    // a name.
    NameMenuFacts unknown;
    NameMenuFacts guild = Stranger();
    guild.m_bGuildRankZero = true;
    NameMenuFacts dice = Stranger();
    dice.m_bInDiceGame = true;
    // At 250 the member is beyond the limit of entry 6 but within that of 1036, so the full menu
    // shows the second without the first. Membership also puts 3 and 4 where a stranger has 2.
    NameMenuFacts member = Stranger();
    member.m_bPartyExists = true;
    member.m_bPartyMember = true;
    member.m_bPartyMemberOnline = true;
    member.m_bRideOffered = true;
    member.m_fDistance = 250.0f;
    // Both facts are set together, and together they turn the stranger's closing 1035 into 1037.
    // This case does not tell which of the two does what.
    NameMenuFacts blocked = Stranger();
    blocked.m_bChatBlocked = true;
    blocked.m_bVoteAllowed = true;
    // Used with two kinds: the short menu's expected list is exactly the run from 1020 to 1014 of
    // the full one, in the same order.
    NameMenuFacts leaderOfMember = Stranger();
    leaderOfMember.m_bExpeditionActive = true;
    leaderOfMember.m_bExpeditionMember = true;
    leaderOfMember.m_bExpeditionLeader = true;
    leaderOfMember.m_bExpeditionModeTwo = true;
    leaderOfMember.m_bMemberIsAssistant = true;
    NameMenuFacts leaderOfOutsider = Stranger();
    leaderOfOutsider.m_bExpeditionActive = true;
    leaderOfOutsider.m_bExpeditionLeader = true;
    // Copied from own, which has no party, so the short menu's single entry 1023 comes from the
    // expedition facts alone.
    NameMenuFacts ownInExpedition = own;
    ownInExpedition.m_bExpeditionActive = true;
    ownInExpedition.m_bExpeditionMember = true;
    ownInExpedition.m_bExpeditionLeader = true;
    ownInExpedition.m_bExpeditionSecondName = true;

    const std::vector<Case> cases = {
        // Oneself: nothing of whisper, invitation or block; the master manages the party.
        {"own", own, NameMenuKind::Full, {}},
        {"own master", ownMaster, NameMenuKind::Full, {5, 1031}},
        {"own master transformed", ownMasterTransformed, NameMenuKind::Full, {8, 5, 1031}},
        {"stranger nearby", Stranger(), NameMenuKind::Full, {0, 1034, 1, 2, 7, 6, 1005, 1035}},
        {"stranger far off", far, NameMenuKind::Full, {0, 1034, 1, 2, 7, 1005, 1035}},
        {"name nobody here has", unknown, NameMenuKind::Full, {2, 7, 1005}},
        {"guild rank 0 invites", guild, NameMenuKind::Full, {0, 1034, 1, 10, 2, 7, 6, 1005, 1035}},
        {"in the dice game", dice, NameMenuKind::Full, {0, 7, 6}},
        {"party member", member, NameMenuKind::Full, {0, 1034, 1, 3, 4, 7, 1014, 1005, 1036, 1035}},
        {"party window", member, NameMenuKind::Party, {0, 1034, 1, 7, 1005, 1036, 1035}},
        {"blocked, votes", blocked, NameMenuKind::Full, {0, 1034, 1, 2, 7, 6, 1005, 1037}},
        {"expedition leader, member",
         leaderOfMember,
         NameMenuKind::Full,
         {0, 1034, 1, 1020, 1025, 1022, 1024, 1027, 7, 1014, 6, 1005}},
        {"expedition list, member", leaderOfMember, NameMenuKind::Short,
         {1020, 1025, 1022, 1024, 1027, 7, 1014}},
        {"expedition leader, outsider", leaderOfOutsider, NameMenuKind::Short, {1021, 7}},
        {"expedition, own", ownInExpedition, NameMenuKind::Short, {1023}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Vectors compare element by element, so the order of the entries is checked as well as
        // their presence. Adding an entry in another place of the menu breaks these lists.
        EXPECT_EQ(BuildNameMenuTags(c.facts, c.kind), c.tags);
    }
}

// What one fact adds to each kind of menu: the entries of the menu with the fact set that
// the same menu without it lacks (none is ever taken away by these facts).
TEST(NameMenuTest, EachFactAddsItsEntriesToTheKindsThatRunItsStep) {
    // At 250 so that the ride entry is within its limit. The dice, own name and far cases copy
    // this one and change a single fact each.
    NameMenuFacts member = Stranger();
    member.m_bPartyExists = true;
    member.m_bPartyMember = true;
    member.m_fDistance = 250.0f;
    NameMenuFacts expeditionMember = Stranger();
    expeditionMember.m_bExpeditionActive = true;
    expeditionMember.m_bExpeditionMember = true;
    expeditionMember.m_bExpeditionLeader = true;
    // The leader flag is taken back, so that the assistant flag stands alone and the case shows
    // that being an assistant does not bring entry 1025.
    NameMenuFacts assistantOfMember = expeditionMember;
    assistantOfMember.m_bExpeditionLeader = false;
    assistantOfMember.m_bExpeditionAssistant = true;
    NameMenuFacts lootMaster = expeditionMember;
    lootMaster.m_bExpeditionSecondName = true;
    NameMenuFacts ownInExpedition = expeditionMember;
    ownInExpedition.m_bOwn = true;
    // Exactly 300, and the case expects no ride entry: the limit itself already counts as too far.
    NameMenuFacts far = member;
    far.m_fDistance = 300.0f;
    NameMenuFacts stranger = Stranger();
    NameMenuFacts atDice = member;
    atDice.m_bInDiceGame = true;
    NameMenuFacts own = member;
    own.m_bOwn = true;

    using Setter = void (*)(NameMenuFacts&);
    // None of the three lambdas captures anything, which is what lets them convert to the plain
    // function pointer Setter.
    const Setter guildRank = [](NameMenuFacts& f) { f.m_bGuildRankZero = true; };
    const Setter modeTwo = [](NameMenuFacts& f) { f.m_bExpeditionModeTwo = true; };
    const Setter ride = [](NameMenuFacts& f) { f.m_bRideOffered = true; };
    // The three lists hold only the entries the fact adds to that kind of menu, not the whole
    // menu. An empty list means the fact changes nothing there.
    struct Case {
        const char* name;
        NameMenuFacts base;
        Setter fact;
        Tags full;
        Tags party;
        Tags shortMenu;
    };
    const std::vector<Case> cases = {
        {"guild rank 0, a stranger", stranger, guildRank, {10}, {10}, {}},
        {"guild rank 0, at the dice table", atDice, guildRank, {}, {}, {}},
        {"guild rank 0, own name", own, guildRank, {}, {}, {}},
        {"loot master mode, the leader on a member", expeditionMember, modeTwo, {1025}, {}, {1025}},
        {"loot master mode, the leader on its own name", ownInExpedition, modeTwo, {1025}, {}, {1025}},
        {"loot master mode, on the loot master", lootMaster, modeTwo, {}, {}, {}},
        {"loot master mode, an assistant", assistantOfMember, modeTwo, {}, {}, {}},
        {"a mount with a seat, a member 250 away", member, ride, {1036}, {1036}, {}},
        {"a mount with a seat, 300 away", far, ride, {}, {}, {}},
        {"a mount with a seat, not a member", stranger, ride, {}, {}, {}},
        {"a mount with a seat, own name", own, ride, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fact is set on a copy, so c.base still gives the menu without it for the comparison.
        NameMenuFacts with = c.base;
        c.fact(with);
        // The pointers lead into c, which outlives this array.
        const std::pair<NameMenuKind, const Tags*> kinds[] = {
            {NameMenuKind::Full, &c.full}, {NameMenuKind::Party, &c.party}, {NameMenuKind::Short, &c.shortMenu}};
        for (const auto& [kind, expected] : kinds) {
            SCOPED_TRACE(static_cast<int>(kind));
            const Tags before = BuildNameMenuTags(c.base, kind);
            const Tags after = BuildNameMenuTags(with, kind);
            // Collected in the order of the new menu. If {0, 7} became {0, 10, 7}, this would hold
            // {10}.
            Tags added;
            for (const std::int32_t tag : after) {
                if (std::find(before.begin(), before.end(), tag) == before.end()) {
                    added.push_back(tag);
                }
            }
            EXPECT_EQ(added, *expected);
            // Catches what the search above cannot see, an entry that vanished: from {0, 7} to {0,
            // 10}, added is {10}, and 2 is not 2 + 1.
            EXPECT_EQ(after.size(), before.size() + added.size()) << "nothing taken away";
        }
    }
}

// Puts the main character at a fixed spot, with one other player, Ann, in sight and an empty
// party. Tests move Ann, open the menu on a name and read its entries with Listed, or trigger an
// action and read the new messages with TakeSent.
class GameFrameWorkNameMenuTest : public GameSightTest {
protected:
    static constexpr std::uint16_t kAnn = 40;
    const NiPoint3 kHome{1000.0f, 1000.0f, 0.0f};

    // The base set-up comes first, since the character manager, the main character and the message
    // record are used right after it. A Party is made only if none exists yet, and it is cleared
    // either way, so members from an earlier test do not count.
    void SetUp() override {
        GameSightTest::SetUp();
        if (!Party::GetInstance()) {
            m_pkParty = std::make_unique<Party>();
        }
        Party::GetInstance()->Clear();
        // This packet makes Ann known under handle kAnn; PlaceAnn and the tests look her up by it.
        Send(6, BriefPlayer(kAnn, "Ann"));
        g_pkMainChar->SetPositionAndHeading(kHome, NiPoint3::UNIT_X);
        // Whatever was sent during set-up is skipped, so the first TakeSent returns only what the
        // test itself caused.
        m_uiTaken = Sent().size();
    }
    // The services outlive a test, while the loot callback holds references to a test's local
    // variables. Clearing both callbacks here also covers a test that stopped early at an ASSERT.
    void TearDown() override {
        GetGameServices().m_kFillNameMenuFacts = nullptr;
        GetGameServices().m_kConfirmLoot = nullptr;
        if (Party::GetInstance()) {
            Party::GetInstance()->Clear();
        }
        GameSightTest::TearDown();
        // Comes after the base tear-down, so a Party made here still exists while that runs. If
        // the Party was there before, the pointer is null and this does nothing.
        m_pkParty.reset();
    }
    // Moves Ann along x only, so the distance to the main character is exactly the argument: 250
    // puts her at (1250, 1000, 0), facing back. The ASSERT leaves only this helper, not the
    // calling test.
    void PlaceAnn(float distance) {
        Char* ann = Manager().FindByHandle(kAnn);
        ASSERT_NE(ann, nullptr);
        ann->SetPositionAndHeading(kHome + NiPoint3(distance, 0.0f, 0.0f), -NiPoint3::UNIT_X);
    }
    // Looks at the entries of the menu opened last, so OpenNameMenu has to be called again after
    // the facts change.
    bool Listed(std::int32_t tag) const {
        const Tags& tags = m_kGame.GetNameMenuTags();
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    }
    // Returns the messages sent since the last call and moves the mark to the end, so a second
    // call with nothing sent between gives an empty list. It relies on Sent only growing during a
    // test.
    std::vector<GameTestBytes> TakeSent() {
        const std::vector<GameTestBytes> all = Sent();
        std::vector<GameTestBytes> sent(all.begin() + static_cast<long>(m_uiTaken), all.end());
        m_uiTaken = all.size();
        return sent;
    }

    // Null when a Party existed before the test; that one is not owned here.
    std::unique_ptr<Party> m_pkParty;
    // How many entries of Sent have already been handed out or skipped.
    std::size_t m_uiTaken = 0;
};

TEST_F(GameFrameWorkNameMenuTest, StickWithinTwoHundredAndRideWithinThreeHundred) {
    // The ride entry needs a party member on a mount that takes a passenger.
    ASSERT_NE(Party::GetInstance()->AddMember(MakeCharName("Ann"), 1), nullptr);
    // Stands in for a suitable mount, so that distance alone decides about entry 1036 here. The
    // real seats are covered by the ride test at the end.
    GetGameServices().m_kFillNameMenuFacts = [](const char*, NameMenuFacts& facts) {
        facts.m_bRideOffered = true;
    };
    struct Case {
        float distance;
        bool stick;
        bool ride;
    };
    // Each limit is tried one unit to either side: 199 and 201 for entry 6, 299 and 301 for entry
    // 1036.
    for (const Case c : {Case{199.0f, true, true}, Case{201.0f, false, true},
                         Case{299.0f, false, true}, Case{301.0f, false, false}}) {
        SCOPED_TRACE(c.distance);
        PlaceAnn(c.distance);
        m_kGame.OpenNameMenu("Ann");
        EXPECT_STREQ(m_kGame.GetNameMenuName(), "Ann");
        EXPECT_EQ(Listed(6), c.stick);
        EXPECT_EQ(Listed(1036), c.ride);
        EXPECT_TRUE(Listed(3)) << "a party member";
    }
}

TEST_F(GameFrameWorkNameMenuTest, OwnNameOutsideAPartyHasNoEntries) {
    m_kGame.OpenNameMenu(g_pkMainChar->GetName());
    EXPECT_TRUE(m_kGame.GetNameMenuTags().empty());
    // A name nobody near knows: no header, no stick, still an invitation.
    m_kGame.OpenNameMenu("Nobody");
    // The same result as the default-constructed facts in the table test, here reached through the
    // game screen's own gathering.
    EXPECT_FALSE(Listed(0));
    EXPECT_FALSE(Listed(6));
    EXPECT_TRUE(Listed(2));
}

TEST_F(GameFrameWorkNameMenuTest, PickUpSendsTheHandleUnlessBusyOrUnknown) {
    // Item 1302 needs no row: the request carries the handle.
    ItemContainer::Instance().ClearItemUsePending();
    // The first argument is the item id, the second the handle of the item on the ground.
    m_kGame.PickUpItem(GameFrameWork::kPickUpAnyItem, 0x0A0B);
    // The handle follows the two leading bytes low byte first, so 0x0A0B ends up as 0B 0A.
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x09, 0x30, 0x0B, 0x0A}}));
    // The request waits for its answer: a second one sends nothing until 12/27.
    m_kGame.PickUpItem(GameFrameWork::kPickUpAnyItem, 0x0A0C);
    EXPECT_TRUE(TakeSent().empty());
    // The answer, here without a body, ends the wait. Without this step the next two calls would
    // stay silent because of the pending request, and would prove nothing about the missing row or
    // record.
    m_kGame.OnPacket(12, 27, 0, nullptr);
    // An item without ItemInfo row, or no record: nothing.
    m_kGame.PickUpItem(0xFFF0, 0x0A0B);
    // The item passes here, so it is the handle without a record that stops the request.
    m_kGame.PickUpItem(GameFrameWork::kPickUpAnyItem, 0xFFFF);
    EXPECT_TRUE(TakeSent().empty());
    // The container is shared between tests, so no pending state may be left for the next one.
    ItemContainer::Instance().ClearItemUsePending();
}

// An item whose kind carries item rights binds to whoever takes it: the question opens
// instead of the request, unless the item revives; without the question's window the
// item is picked up at once.
TEST_F(GameFrameWorkNameMenuTest, ItemsThatBindAskBeforeThePickUp) {
    enum : std::uint16_t { kBinds = 900, kBindingRevive = 901, kFree = 902 };
    constexpr std::uint32_t kBindKind = 4;
    constexpr std::uint32_t kFreeKind = 0;
    ZrnWriter kinds(BelongTypeInfoTab::kTableId);
    kinds.AddRow(ZrnRowBuilder(16).U32(0, kFreeKind));
    // The kind's number is at offset 0 and the item rights flag at offset 4. Only kind 4 sets the
    // flag.
    kinds.AddRow(ZrnRowBuilder(16).U32(0, kBindKind).U8(4, 1));
    ZrnWriter items(ItemInfoTab::kTableId);
    // The three rows differ in id, kind and tool. The kind at offset 274 leads to the row of the
    // kinds table written above, and the tool value 3 at offset 187 marks the item that revives.
    // So 900 and 901 share the binding kind and only the tool value separates them.
    for (const auto& [id, kind, tool] : {std::tuple{kBinds, kBindKind, 0}, std::tuple{kBindingRevive, kBindKind, 3},
                                         std::tuple{kFree, kFreeKind, 0}}) {
        items.AddRow(ZrnRowBuilder(400).U16(0, id).Text(2, 32, "Loot").U8(187, static_cast<std::uint8_t>(tool)).U32(274, kind));
    }
    const TestDataRoot& root = m_pkTables->Root();
    root.WriteBytes("ResSystem/BelongTypeInfo.zrn", kinds.Build());
    root.WriteBytes("ResSystem/ItemInfo.zrn", items.Build());
    DataFileCheckList::Instance().Reset();
    ASSERT_TRUE(BelongTypeInfoTab::Load("ResSystem\\BelongTypeInfo.zrn"));
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));

    // windowOpens is the answer the callback gives; asked is whether the callback is expected to
    // be called at all.
    struct Case {
        const char* name;
        std::uint16_t item;
        bool windowOpens;
        bool asked;
    };
    const Case cases[] = {
        {"binds", kBinds, true, true},
        {"binds, no window", kBinds, false, true},
        {"binds but revives", kBindingRevive, true, false},
        {"free", kFree, true, false},
        {"any item", GameFrameWork::kPickUpAnyItem, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed on every turn: a case that sends its request leaves it pending, and the next case
        // would then send nothing.
        ItemContainer::Instance().ClearItemUsePending();
        std::vector<std::pair<std::uint16_t, std::uint16_t>> asked;
        // Captures asked and c by reference, both of which end with the turn, so it is set afresh
        // for each case. Its return value tells the game whether the question's window opened.
        GetGameServices().m_kConfirmLoot = [&](std::uint16_t item, std::uint16_t handle) {
            asked.emplace_back(item, handle);
            return c.windowOpens;
        };
        m_kGame.PickUpItem(c.item, 0x0102);
        EXPECT_EQ(asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(asked.front(), std::make_pair(c.item, std::uint16_t{0x0102}));
        }
        const std::vector<GameTestBytes> pickUp{{0x09, 0x30, 0x02, 0x01}};
        // The request is held back only when the question was asked and its window opened. "binds"
        // gives !(true && true), nothing sent; "binds, no window" gives !(true && false), so the
        // bytes go out at once.
        const bool sent = !(c.asked && c.windowOpens);
        EXPECT_EQ(TakeSent(), sent ? pickUp : std::vector<GameTestBytes>());
    }
    ItemContainer::Instance().ClearItemUsePending();
    BelongTypeInfoTab::ReleaseInstance();
}

} // namespace

namespace {

TEST_F(GameFrameWorkNameMenuTest, ClickedNameBoardOfAShopActsAndTakesTheClick) {
    Char* ann = Manager().FindByHandle(kAnn);
    ASSERT_NE(ann, nullptr);
    PlaceAnn(100.0f);
    std::uint16_t guildBox = 0;
    GameServices::NameBoardClick click;
    // Returns a copy of click as it is at the time of the call, so the loop can set the next click
    // without installing the callback again.
    GetGameServices().m_kTakeNameBoardClick = [&click] { return click; };
    GetGameServices().m_kOpenGuildMarkBox = [&guildBox](std::uint16_t handle) { guildBox = handle; };
    struct Case {
        const char* name;
        bool clicked;
        bool guildMark;
        std::uint8_t state;
        bool selects;
    };
    // The shop and the guild mark cases share state 5, so the mark alone decides between selecting
    // Ann and opening the box. The walker's board differs from the shop's only in the state.
    for (const Case c : {Case{"no board", false, false, 5, false},
                         Case{"a walker's board", true, false, 1, false},
                         Case{"a shop's board", true, false, 5, true},
                         Case{"a guild mark", true, true, 5, false}}) {
        SCOPED_TRACE(c.name);
        // Clears what the turn before selected; otherwise a later case could find Ann as the
        // target without having chosen her.
        g_pkMainChar->SetTarget(nullptr);
        ann->SetState(c.state);
        guildBox = 0;
        // The handle is Ann's even when nothing was clicked, so the first case shows that the
        // clicked flag decides and not the handle.
        click = {c.clicked, kAnn, c.guildMark};
        RkWin::ms_kLButtonPressed.Reset(true);
        TakeSent();
        m_kGame.ProcessGameInput();
        // A board takes the click; without one it stays for the field.
        EXPECT_EQ(RkWin::ms_kLButtonPressed.IsSet(), !c.clicked);
        EXPECT_EQ(g_pkMainChar->GetTargetChar() == ann, c.selects);
        // guildBox was set to 0 before the call, so 0 means the box was not opened and 40 that it
        // was opened for Ann.
        EXPECT_EQ(guildBox, c.guildMark ? kAnn : 0);
    }
    RkWin::ms_kLButtonPressed.Reset(false);
    // The fixture's TearDown does not clear these two, and both refer to local variables of this
    // test.
    GetGameServices().m_kTakeNameBoardClick = nullptr;
    GetGameServices().m_kOpenGuildMarkBox = nullptr;
}

} // namespace

namespace {

// The ride entry follows the named member's mount: a summoned cart with a free seat takes
// the main character as a passenger while it is on foot.
TEST_F(GameFrameWorkNameMenuTest, RideIsOfferedOnAMountWithAFreeSeatToThePlayerOnFoot) {
    constexpr std::uint16_t kBo = 41;
    constexpr std::uint16_t kCy = 42;
    Send(6, BriefPlayer(kBo, "Bo"));
    Send(6, BriefPlayer(kCy, "Cy"));
    ASSERT_NE(Party::GetInstance()->AddMember(MakeCharName("Ann"), 1), nullptr);
    // Far enough in to pass the 300 limit, so with Ann in the party only the mount decides about
    // the entry.
    PlaceAnn(250.0f);
    // The three chairs match the slot rows 1, 3 and 4 written next. The gap in the numbers does
    // not carry over: the cart's seats count 0, 1, 2.
    WriteRideTestModel(m_pkTables->Root(), "Cart", {{"#Chair", 12.0f}, {"#Chair03", 14.0f}, {"#Chair04", 16.0f}},
                       RideTestClips(100300));
    WriteRideTestMoverTables(*m_pkTables, 7, "Cart", "CartSeats", {{1, 1}, {3, 1}, {4, 1}});
    Char* ann = Manager().FindByHandle(kAnn);
    ASSERT_NE(ann, nullptr);
    Char* made = Manager().CreateMover(7, 60, 100, 0, *ann->GetNodePosition(), NiPoint3::UNIT_X);
    ASSERT_TRUE(made && made->IsMover());
    auto* cart = static_cast<Mover*>(made);
    // The table below depends on three seats: with a fourth, "drives a full cart" would still have
    // one free.
    ASSERT_EQ(cart->GetSeatCount(), 3u);

    struct Case {
        const char* what;
        // The index is the seat, with 0 the driver's; a null entry leaves that seat free, and
        // seats past the end of the list stay free too.
        std::vector<Char*> seated; // in seat order
        bool offered;
    };
    Char* bo = Manager().FindByHandle(kBo);
    Char* cy = Manager().FindByHandle(kCy);
    // Any free seat counts, even the driver's. In the last case seat 1 is free, yet nothing is
    // offered because the main character already sits on seat 2.
    const std::vector<Case> cases = {
        {"on foot", {}, false},
        {"drives, two seats free", {ann}, true},
        {"drives, one seat free", {ann, bo}, true},
        {"a passenger, the driver's seat free", {nullptr, ann}, true},
        {"drives a full cart", {ann, bo, cy}, false},
        {"the player rides along already", {ann, nullptr, g_pkMainChar}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes over all of the cart's seats, not just those the case fills, so nobody from the
        // case before stays seated.
        for (std::uint32_t seat = 0; seat < cart->GetSeatCount(); ++seat) {
            cart->ReleaseSeat(seat);
        }
        for (std::uint32_t seat = 0; seat < c.seated.size(); ++seat) {
            if (c.seated[seat]) {
                cart->SeatChar(c.seated[seat], seat);
            }
        }
        // Checked twice: first the gathered fact itself, then the entry in the opened menu, so a
        // failure shows which of the two steps went wrong.
        EXPECT_EQ(m_kGame.GatherNameMenuFacts("Ann").m_bRideOffered, c.offered);
        m_kGame.OpenNameMenu("Ann");
        EXPECT_EQ(Listed(1036), c.offered);
    }
    // Everyone gets off, the main character included, before the cart is removed, so no character
    // is still seated on it then.
    for (std::uint32_t seat = 0; seat < cart->GetSeatCount(); ++seat) {
        cart->ReleaseSeat(seat);
    }
    Manager().RemoveChar(cart);
    // The tables written for this test are let go only after the cart that was made from them is
    // gone.
    for (auto release : {&MoverMainTab::ReleaseInstance, &MoverViewTab::ReleaseInstance,
                         &MoverSlotViewTab::ReleaseInstance}) {
        release();
    }
}

} // namespace

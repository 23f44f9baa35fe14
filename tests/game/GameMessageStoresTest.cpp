// Departments 26-32 and the item and NPC window operations: players' stores (lists,
// refreshes, slots, the open request, the buy request), the market search and its store
// markers, the scripted scenes (doors, areas, light, fog, O/X, the scenario mode, markers,
// script messages), the server-kept options, guild chat, the prison, the reports; the
// windows that exclude one another, the 8/11 rules and the Escape key.

#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "data/FaceCutMsgTab.h"
#include "data/ItemFactory.h"
#include "data/ScenarioAreaTriggers.h"
#include "effects/ClientEffect.h"
#include "effects/EffectMgr.h"
#include "game/GuildIdMap.h"
#include "tests/effects/EffectSceneFiles.h"
#include "tests/game/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Feeds hand-built server message bodies to the game through Send, or calls its window operations
// directly, and checks what follows. Results show up in four places: the state of the game's own
// objects, the bytes the client sent back, the recorded calls to window scripts and the last
// system message. The fixture's Take helpers and SentCommands empty what they return, so a check
// covers only what happened since the previous look, and an extra call to one of them changes what
// the next check sees. The small byte builders lay out entries field by field, low byte first.
constexpr std::uint16_t kSeller = 40;
// Text ids that SetUp binds to short words. A check such as "1:who" therefore names the text
// chosen without depending on real wording.
constexpr std::uint32_t kUnknownOwnerText = 0xEDFC2259;
constexpr std::uint32_t kStoreGoneText = 0x3D836EA9;
constexpr std::uint32_t kNoResultText = 0xB0C5B5BF;
constexpr std::uint32_t kLocatedText = 0x81AEA7C5;

using Steps = std::vector<std::string>;

// Builds the fixed-width title field: zero-filled, cut at the field's size. A title that fills the
// field has no terminating zero.
SightBytes Title(const char* text) {
    SightBytes field(PrivateStore::kTitleSize, 0);
    for (std::size_t i = 0; text[i] && i < field.size(); ++i) {
        field[i] = static_cast<std::uint8_t>(text[i]);
    }
    return field;
}

// A sell list entry: length, store slot, price, then the item's packed record.
SightBytes SellEntry(std::uint8_t slot, std::uint64_t price, std::uint16_t id) {
    const SightBytes record = PackedRecord(id);
    // The length byte counts what follows it and not itself, so an entry takes one byte more than
    // the length says. The size check in the browsing test relies on this.
    SightBytes entry{static_cast<std::uint8_t>(PrivateStore::kSellEntryHead + record.size()), slot};
    return ItemJoin({entry, ItemU32(static_cast<std::uint32_t>(price)),
                     ItemU32(static_cast<std::uint32_t>(price >> 32)), record});
}

// Buy entries carry no length byte and no item record. Each is 13 bytes: slot, item id, 64-bit
// price with a zero high half, quantity.
SightBytes BuyEntry(std::uint8_t slot, std::uint16_t id, std::uint32_t price, std::uint16_t quantity) {
    return ItemJoin({{slot}, ItemU16(id), ItemU32(price), ItemU32(0), ItemU16(quantity)});
}

// The count is passed separately from the entries, so a test can announce more entries than the
// body holds.
SightBytes StoreList(std::uint16_t result, std::uint16_t owner, std::uint8_t count, const SightBytes& entries) {
    return ItemJoin({ItemU16(result), ItemU16(owner), {count}, entries});
}

// A market search entry: length, record id, owner, price, item record.
SightBytes SearchEntry(std::uint32_t record, std::uint16_t owner, std::uint32_t price, std::uint16_t id) {
    const SightBytes item = PackedRecord(id);
    return ItemJoin({{static_cast<std::uint8_t>(MarketSearchList::kEntryHead + item.size())}, ItemU32(record),
                     ItemU16(owner), ItemU32(price), ItemU32(0), item});
}

// Shared fixture: an item test with all windows closed, a second player to own stores, and a world
// connection. The window calls checked here through TakeStoreCalls are kept in their own list, so
// they don't mix with the base class's item window calls.
class GameMessageStoresTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        WriteTexts({{kUnknownOwnerText, "who"},
                    {kStoreGoneText, "gone"},
                    {kNoResultText, "none"},
                    {kLocatedText, "there"},
                    {0x4A9A67AF, "ended"},
                    {0x82A9E4E5, "bought"},
                    {0x7D9CEEE9, "jailed alone"},
                    {0x3A5A878D, "jailed %d %s %s"}});
        // Windows left open by the base setup would be closed by the exclusion rules under test
        // and would add messages or calls of their own, so the tests start with none open.
        for (std::size_t i = 0; i < kGameWinSlotCount; ++i) {
            CloseWin(static_cast<GameWinSlot>(i));
        }
        // The seller must exist in the scene, because a store list whose owner isn't found is
        // answered with the "who" text.
        ASSERT_NE(Manager().CreatePlayerChar(CharTestPlayerRecord(kSeller, "Seller", 1, 300, 300)), nullptr);
        // The world manager's connection too: the option, prison and report messages use it.
        ASSERT_NO_FATAL_FAILURE(ConnectWorldNet());
        // Drops what the setup itself sent and called, otherwise the first check in a test would
        // count it.
        TakeSent();
        TakeWinCalls();
    }
    void TearDown() override {
        // The guild id map is reached through a global accessor and outlives the fixture. Clearing
        // it keeps the ids from the guild test out of later tests.
        GetGuildIdMap().Clear();
        GameItemTest::TearDown();
    }
    RkWin* Win(GameWinSlot slot) { return m_kGame.GetWin(slot); }
    void OpenWin(GameWinSlot slot) { m_kMgr.Open(Win(slot)); }
    // A slot may have no window, and SetUp walks over every slot, so a null window is skipped
    // here. OpenWin has no such check: call it only for slots that have a window.
    void CloseWin(GameWinSlot slot) {
        if (RkWin* win = Win(slot)) {
            m_kMgr.Close(win);
        }
    }
    // Asks for both conditions, open in the window manager and visible, so a false result doesn't
    // tell which one failed.
    bool Shown(GameWinSlot slot) { return Win(slot) && m_kMgr.IsOpen(Win(slot)) && Win(slot)->IsShown(); }
    Steps TakeStoreCalls() { return std::exchange(m_kStoreCalls, {}); }
    // The report, option and scenario windows' calls are kept apart from the item windows'.
    std::int64_t OnViewCall(const RecordedViewCall& call) override {
        // Calls from these windows are written as "window call firstArgument", for example
        // "ReportWin ShowReportNumber 42", and answered with 0. Calls from any other window go on
        // to the base class, where TakeWinCalls finds them.
        static const std::set<std::string> kStoreWindows = {"ReportWin", "OptionSystemWin", "KeyRemappingWin",
                                                            "GuildWarInformWin", "IDTimeWin", "PuzzleTimeWin",
                                                            "EventRankWin", "EventTimeWin"};
        if (kStoreWindows.count(call.m_pkWin->GetName())) {
            m_kStoreCalls.push_back(std::string(call.m_pkWin->GetName()) + " " + call.m_kCall + " " +
                                    std::to_string(call.Value(0)));
            return 0;
        }
        return GameItemTest::OnViewCall(call);
    }
    // The commands (department/command) of what was sent since the last look.
    Steps SentCommands() {
        Steps commands;
        for (const GameTestBytes& message : TakeSent()) {
            // The first two bytes are the opcode, low byte first: the department in the top six
            // bits, the command in the low ten. Bytes 0D 68 give 0x680D, which is 26 and 13,
            // written "26/13".
            const std::uint16_t opcode = static_cast<std::uint16_t>(message[0] | message[1] << 8);
            commands.push_back(std::to_string(opcode >> 10) + "/" + std::to_string(opcode & 0x3FF));
        }
        return commands;
    }
    std::string TakeMessage() {
        std::string text = m_kGame.GetLastSystemMessage();
        // Overwriting the last message with an empty one lets the next call return "" when nothing
        // new was shown, which the tests use to prove silence.
        m_kGame.ShowSystemMessage("");
        return text;
    }

    Steps m_kStoreCalls;
};

// ---- players' stores -------------------------------------------------------------------------

TEST_F(GameMessageStoresTest, BrowsingAStoreFillsItsSlotsUpToAnEntryThatDoesNotFit) {
    // The third entry's slot, 25, doesn't exist in the store, and a valid entry for slot 1 follows
    // it. Slot 1 staying empty shows that the bad entry ends the reading and isn't merely skipped.
    // The price 0x100000005 needs both 32-bit halves, so losing the upper one would show as 5.
    const SightBytes entries = ItemJoin({SellEntry(0, 0x100000005ull, kItemBlade), SellEntry(7, 20, kItemPotion),
                                         SellEntry(25, 30, kItemBlade2), SellEntry(1, 40, kItemBlade2)});
    ASSERT_EQ(entries.size(), 4 * (1 + PrivateStore::kSellEntryHead + ItemRecord::kSize));
    Send(26, 8, StoreList(2625, kSeller, 4, entries));
    const PrivateStore& store = m_kGame.GetPrivateStore();
    EXPECT_EQ(store.GetMode(), PrivateStore::BrowseSell);
    EXPECT_EQ(m_kGame.GetViewedStore(), kSeller);
    EXPECT_TRUE(m_kGame.IsStoreReplied());
    EXPECT_TRUE(Shown(GameWinSlot::PrivateStoreWin));
    EXPECT_TRUE(Shown(GameWinSlot::InventoryWin)) << "browsing opens the inventory";
    ASSERT_TRUE(store.GetSlot(0).m_spItem);
    EXPECT_EQ(store.GetSlot(0).m_ulPrice, 0x100000005ull) << "the price's high half";
    EXPECT_EQ(store.GetSlot(0).m_spItem->GetItemId(), kItemBlade);
    EXPECT_EQ(store.GetSlot(7).m_ulPrice, 20u);
    EXPECT_FALSE(store.GetSlot(1).m_spItem) << "slot 25 ended the list";
    EXPECT_EQ(store.CountFilled(), 2u);

    // A buy store: display items with their quantities; a truncated entry is never read.
    SightBytes buy = ItemJoin({BuyEntry(3, kItemPotion, 9, 4), BuyEntry(4, kItemBlade, 9, 1)});
    // Two 13-byte entries make 26 bytes. Cutting one leaves 12 bytes for the second while the
    // count still says 2, so the reader has to go by the bytes left and not by the count alone.
    buy.resize(buy.size() - 1);
    Send(26, 9, StoreList(2625, kSeller, 2, buy));
    EXPECT_EQ(store.GetMode(), PrivateStore::BrowseBuy);
    EXPECT_EQ(store.GetSlot(3).m_usQuantity, 4);
    EXPECT_FALSE(store.GetSlot(0).m_spItem) << "the slots were emptied first";
    EXPECT_EQ(store.CountFilled(), 1u);

    // Handle 999 belongs to no character in the scene.
    Send(26, 8, StoreList(2625, 999, 0, {}));
    EXPECT_EQ(TakeMessage(), "1:who") << "an owner the client does not hold";
}

// Covers the two ways a viewed store changes: 26/15 sets the quantity of one slot, 26/12 brings
// entries again. In both, quantity 0 means that the slot holds nothing.
TEST_F(GameMessageStoresTest, RefreshesAndSlotChangesEmptySlotsAtQuantityZero) {
    Send(26, 9, StoreList(2625, kSeller, 2, ItemJoin({BuyEntry(3, kItemPotion, 9, 4), BuyEntry(5, kItemBlade, 9, 2)})));
    const PrivateStore& store = m_kGame.GetPrivateStore();
    ASSERT_EQ(store.CountFilled(), 2u);

    Send(26, 15, ItemJoin({{5}, ItemU16(7)}));
    EXPECT_EQ(store.GetSlot(5).m_usQuantity, 7);
    Send(26, 15, ItemJoin({{5}, ItemU16(0)}));
    EXPECT_FALSE(store.GetSlot(5).m_spItem) << "26/15 with quantity 0";
    // Slot 200 is outside the store. Nothing is compared afterwards; the message must simply be
    // harmless to the slots checked next.
    Send(26, 15, ItemJoin({{200}, ItemU16(0)}));

    Send(26, 12, StoreList(2625, kSeller, 2, ItemJoin({BuyEntry(3, kItemPotion, 9, 0), BuyEntry(6, kItemPotion, 9, 1)})));
    EXPECT_FALSE(store.GetSlot(3).m_spItem) << "26/12 with quantity 0 builds no item";
    EXPECT_TRUE(store.GetSlot(6).m_spItem);

    // While the window is closed, 2651 is told at most once per 1000 s; the first one
    // only starts the count.
    CloseWin(GameWinSlot::PrivateStoreWin);
    // Result 2651 with the window closed. The first message at 100 s is silent and starts the
    // count, 600 s is only 500 s later, 1100 s completes the 1000 s and shows the text. The count
    // restarts there, so 1500 s is silent again and 2100 s speaks.
    const SightBytes gone = StoreList(2651, kSeller, 0, {});
    for (const auto& [time, expected] : {std::pair{100.0f, ""}, std::pair{600.0f, ""},
                                         std::pair{1100.0f, "2:gone"}, std::pair{1500.0f, ""},
                                         std::pair{2100.0f, "2:gone"}}) {
        g_fAppTime = time;
        Send(26, 12, gone);
        EXPECT_EQ(TakeMessage(), expected) << "at " << time;
    }
}

TEST_F(GameMessageStoresTest, BuyingNamesTheStoreSlotAndASaleRefreshesTheStore) {
    Send(26, 8, StoreList(2625, kSeller, 1, SellEntry(4, 10, kItemBlade)));
    // Asking to buy lowers the replied mark that the store list raised.
    m_kGame.SendPrivateStore13(kSeller, 4, 3);
    EXPECT_FALSE(m_kGame.IsStoreReplied());
    const std::vector<GameTestBytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (GameTestBytes{0x0D, 0x68, kSeller, 0, 4, 3, 0})) << "26/13: owner, store slot, count";

    // On result 2625 the client doesn't change the slots itself from this answer; it asks for the
    // viewed store again with 26/10.
    Send(26, 14, ItemU16(2625));
    EXPECT_EQ(TakeMessage(), "1:bought");
    const std::vector<GameTestBytes> refresh = TakeSent();
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0], (GameTestBytes{0x0A, 0x68, kSeller, 0})) << "26/10 for the viewed store";
}

// Pins the layout of the store opening body. The 28-byte title comes first, then a 16-bit value at
// bytes 28 and 29, one byte holding count and kind, and from byte 31 the 12-byte entries: bag
// slot, store slot, 64-bit price, 16-bit quantity.
TEST_F(GameMessageStoresTest, OwnStoreOpenRequestCarriesTitleKindAndTwelveByteEntries) {
    PrivateStore store;
    store.SetMode(PrivateStore::OwnBuy);
    store.SetTitle("Cheap potions for everyone here!", 0x0102);
    // The first argument is the store slot and the third the bag slot, but the body writes them
    // the other way round: this entry starts with 17, 2.
    store.SetOwnSlot(2, ItemFactory::CreateById(kItemPotion), 17, 0x300000020ull, 5);
    store.SetOwnSlot(9, ItemFactory::CreateById(kItemBlade), 144, 7, 1);
    const std::vector<std::uint8_t> body = store.BuildOpenBody();
    ASSERT_EQ(body.size(), 31u + 2 * PrivateStore::kOpenEntrySize);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data()), 28), "Cheap potions for everyone h")
        << "the title is cut at 28 bytes";
    EXPECT_EQ(body[28], 0x02);
    EXPECT_EQ(body[29], 0x01);
    // The value 0x0102 goes low byte first, so 2 stands at byte 28 and 1 here.
    EXPECT_EQ(body[30], 2 << 1 | 0) << "(count << 1) | kind, a buy store";
    EXPECT_EQ(std::vector<std::uint8_t>(body.begin() + 31, body.begin() + 43),
              (std::vector<std::uint8_t>{17, 2, 0x20, 0, 0, 0, 3, 0, 0, 0, 5, 0}));
    // Each price counts times its quantity, in 64 bits: five times 0x300000020 for slot 2, plus 7
    // for the single item in slot 9.
    EXPECT_EQ(store.BuyTotal(), 5 * 0x300000020ull + 7);

    store.SetMode(PrivateStore::OwnSell);
    // Two entries in a sell store give 2 * 2 + 1 = 5, where the buy store above gave 4.
    EXPECT_EQ(store.BuildOpenBody()[30], 2 << 1 | 1);
    // With five usable slots, store slot 2 is listed and store slot 9 is left out. The count byte
    // must follow the entries written, so it becomes 1 * 2 + 1 = 3.
    EXPECT_EQ(store.BuildOpenBody(5).size(), 31u + PrivateStore::kOpenEntrySize)
        << "only the usable slots (36/16) are listed";
    EXPECT_EQ(store.BuildOpenBody(5)[30], 1 << 1 | 1);
    // Byte 41 is the low byte of the first entry's quantity: the entries start at 31 and the
    // quantity sits 10 bytes in. The slot still holds 5, but a sell store writes 0.
    EXPECT_EQ(store.BuildOpenBody()[41], 0) << "a sell store sends no quantity";

    // Bag slot 144, used above, is the last one accepted. One slot at 145 makes the whole body
    // empty, not just that entry missing.
    store.SetOwnSlot(12, ItemFactory::CreateById(kItemBlade), 145, 7, 1);
    EXPECT_TRUE(store.BuildOpenBody().empty()) << "a bag slot above 144 sends nothing";
}

TEST_F(GameMessageStoresTest, SettingUpAStoreClosesTheNpcTradeWindowsEachWithItsOwnClose) {
    for (GameWinSlot slot : {GameWinSlot::NPCSoulWin, GameWinSlot::ItemShopWin, GameWinSlot::NPCItemWin}) {
        OpenWin(slot);
    }
    // Inventory mode 1 is what the item shop leaves behind. It is set by hand so that its return
    // to 0 below can be seen.
    GameFrameWork::SetInventoryMode(1);
    m_kGame.OpenPrivateStoreSell();
    EXPECT_EQ(m_kGame.GetPrivateStore().GetMode(), PrivateStore::OwnSell) << "selling is mode 1";
    EXPECT_EQ(SentCommands(), (Steps{"8/11", "8/11", "8/11"})) << "one 8/11 per NPC window closed";
    EXPECT_FALSE(Shown(GameWinSlot::NPCSoulWin));
    EXPECT_FALSE(Shown(GameWinSlot::ItemShopWin));
    EXPECT_FALSE(Shown(GameWinSlot::NPCItemWin));
    EXPECT_TRUE(Shown(GameWinSlot::PrivateStoreWin));
    EXPECT_TRUE(Shown(GameWinSlot::InventoryWin));
    EXPECT_EQ(Win(GameWinSlot::PrivateStoreWin)->GetX(), 30);
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);

    m_kGame.OpenPrivateStoreBuy();
    EXPECT_EQ(m_kGame.GetPrivateStore().GetMode(), PrivateStore::OwnBuy);
    EXPECT_TRUE(SentCommands().empty()) << "nothing else was open";

    // The store opens and stops as the server says.
    Send(26, 2, ItemU16(2625));
    // The own store's life as the server drives it: 26/2 with result 2625 opens it and puts the
    // player in state 5, 26/17 ends the open mark, and 26/5 returns the player to state 1 and
    // hides the window.
    EXPECT_TRUE(m_kGame.GetPrivateStore().IsOpen());
    EXPECT_EQ(g_pkMainChar->GetState(), 5);
    Send(26, 17, {});
    EXPECT_FALSE(m_kGame.GetPrivateStore().IsOpen());
    Send(26, 5, ItemU16(2625));
    EXPECT_EQ(g_pkMainChar->GetState(), 1);
    EXPECT_FALSE(Shown(GameWinSlot::PrivateStoreWin));
}

TEST_F(GameMessageStoresTest, OtherStoresSignsOpenAndClose) {
    // The body of 26/3 is 45 bytes: the owner's handle at 0, the title from 15 and the 16-bit sign
    // value at 43. The handle 40 fits in its low byte, so the zero fill supplies the high one.
    SightBytes opened(45, 0);
    opened[0] = kSeller;
    opened[14] = 1;
    const SightBytes title = Title("Blades");
    std::copy(title.begin(), title.end(), opened.begin() + 15);
    opened[43] = 9;
    Send(26, 3, opened);
    Char* seller = Manager().FindByHandle(kSeller);
    ASSERT_NE(seller, nullptr);
    EXPECT_EQ(seller->GetState(), 5);
    EXPECT_EQ(seller->GetStoreTitle(), "Blades");
    EXPECT_EQ(seller->GetStoreSignValue(), 9);

    // A new sign while the player browses that store closes the store window.
    Send(26, 8, StoreList(2625, kSeller, 0, {}));
    ASSERT_TRUE(Shown(GameWinSlot::PrivateStoreWin));
    Send(26, 18, ItemJoin({ItemU16(kSeller), Title("Potions"), ItemU16(3)}));
    EXPECT_EQ(seller->GetStoreTitle(), "Potions");
    EXPECT_FALSE(Shown(GameWinSlot::PrivateStoreWin));

    // The owner closing the store brings its character back from state 5 to state 1.
    Send(26, 6, ItemU16(kSeller));
    EXPECT_EQ(seller->GetState(), 1);
}

TEST_F(GameMessageStoresTest, StoreMessagesDropTheOwnersSignForTheBoardsToDrawAgain) {
    std::vector<std::uint16_t> dropped;
    // The service stands in for the boards and notes each handle whose sign is dropped. The lambda
    // refers to a local vector, so it has to be taken out again before the test ends.
    GetGameServices().m_kRemoveStoreSign = [&dropped](std::uint16_t handle) { dropped.push_back(handle); };
    // The own store takes the look of the mini-house item; without one the look is 0.
    g_pkMainChar->SetModeModelId(77);
    // Result 2626 is a refusal: neither the sign nor the look may change. The look is set to 77
    // beforehand so that the change to 0 on success can be told apart from never having been set.
    Send(26, 2, ItemU16(2626));
    EXPECT_TRUE(dropped.empty()) << "a refused opening keeps the sign";
    EXPECT_EQ(g_pkMainChar->GetModeModelId(), 77);
    Send(26, 2, ItemU16(2625));
    EXPECT_EQ(g_pkMainChar->GetModeModelId(), 0);
    EXPECT_EQ(dropped, (std::vector<std::uint16_t>{g_pkMainChar->GetHandle()}));

    // Three different messages about the seller follow, and each one has to drop its sign once,
    // giving three equal handles in a row.
    dropped.clear();
    SightBytes opened(45, 0);
    opened[0] = kSeller;
    Send(26, 3, opened);
    Send(26, 8, StoreList(2625, kSeller, 0, {}));
    Send(26, 18, ItemJoin({ItemU16(kSeller), Title("Potions"), ItemU16(3)}));
    EXPECT_EQ(dropped, (std::vector<std::uint16_t>{kSeller, kSeller, kSeller}))
        << "opened, browsed as a sell store, new sign";
    GetGameServices().m_kRemoveStoreSign = nullptr;
}

// ---- market search -------------------------------------------------------------------------

TEST_F(GameMessageStoresTest, MarketSearchKeepsMatchingRowsAndANewSearchStartsOver) {
    MarketSearchList& search = m_kGame.GetMarketSearch();
    // The text is in capitals while the items are named "Blade" and "Blade2", so the filter can
    // only pass if it ignores case. The potion between them is left out, leaving records 1 and 3.
    search.SetSearchText("BLADE");
    search.StartNewSearch();
    const SightBytes entries = ItemJoin({SearchEntry(1, kSeller, 50, kItemBlade), SearchEntry(2, kSeller, 10, kItemPotion),
                                         SearchEntry(3, kSeller, 20, kItemBlade2)});
    Send(26, 20, ItemJoin({ItemU16(12744), {3}, entries}));
    ASSERT_EQ(search.GetRows().size(), 2u) << "only names holding the text, any case";
    EXPECT_EQ(search.GetRows()[0].m_uiRecordId, 1u) << "by the item rows' ordering field (equal), then record id";
    // The answer uses up the new-search mark. Until StartNewSearch raises it again, further
    // answers add to the rows and do not replace them.
    EXPECT_FALSE(search.IsNewSearch());

    // Without a new search the rows stay; with one, no match empties them with a notice.
    Send(26, 20, ItemJoin({ItemU16(12744), {1}, SearchEntry(4, kSeller, 5, kItemPotion)}));
    EXPECT_EQ(search.GetRows().size(), 2u);
    TakeWinCalls();
    search.StartNewSearch();
    Send(26, 20, ItemJoin({ItemU16(12744), {1}, SearchEntry(4, kSeller, 5, kItemPotion)}));
    EXPECT_TRUE(search.GetRows().empty());
    EXPECT_EQ(TakeWinCalls(), (Steps{"MarketSearchWin RebuildList 0"}));
    EXPECT_EQ(LastMessage(), "3:none") << "the search window's notice line";

    // A count past the body reads what is there.
    Send(26, 20, ItemJoin({ItemU16(12744), {200}, SearchEntry(5, kSeller, 5, kItemBlade)}));
    EXPECT_EQ(search.GetRows().size(), 1u);
}

TEST_F(GameMessageStoresTest, MarketSearchDropsAnAnswerNamingAnUnknownItem) {
    MarketSearchList& search = m_kGame.GetMarketSearch();
    Send(26, 20, ItemJoin({ItemU16(12744), {1}, SearchEntry(1, kSeller, 50, kItemBlade)}));
    ASSERT_EQ(search.GetRows().size(), 1u);
    search.StartNewSearch();
    TakeWinCalls();
    // The first entry is valid and only the second names the unknown item 999. Record 1 surviving
    // and record 2 being absent shows that the answer is checked as a whole before any row
    // changes.
    Send(26, 20,
         ItemJoin({ItemU16(12744), {2}, SearchEntry(2, kSeller, 10, kItemPotion), SearchEntry(3, kSeller, 10, 999)}));
    ASSERT_EQ(search.GetRows().size(), 1u) << "the whole answer dropped";
    EXPECT_EQ(search.GetRows()[0].m_uiRecordId, 1u);
    EXPECT_TRUE(search.IsNewSearch()) << "still waiting for the search's answer";
    // With nothing changed, the search window isn't told to rebuild its list either.
    EXPECT_EQ(TakeWinCalls(), Steps{});
}

TEST_F(GameMessageStoresTest, MarketSearchRowsSortByEachHeaderBothWays) {
    // Items with a required level (row byte 127) and an ordering field (row byte 114).
    std::vector<ZrnRowBuilder> rows = {ItemTestRow(kItemBlade, "Blade", 5), ItemTestRow(kItemBlade2, "Blade2", 5),
                                       ItemTestRow(kItemPotion, "RedPotion", 24, 50),
                                       ItemTestRow(kItemTool, "Hammer", 1)};
    // Both arrays run parallel to the rows above: Blade has level 10 and ordering 2, Blade2 5 and
    // 1, RedPotion 10 and 1, Hammer 1 and 3. The equal values are there to force the tie rules.
    const std::uint32_t levels[] = {10, 5, 10, 1};
    const std::uint32_t ordering[] = {2, 1, 1, 3};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].U32(MarketSearchList::kLevelAt, levels[i]).U32(MarketSearchList::kOrderingAt, ordering[i]);
    }
    m_pkTables->Write("ItemInfo", ItemInfoTab::kTableId, rows);
    // The loaded table is released first so that Load reads the rows just written and the old ones
    // are not kept.
    ItemInfoTab::ReleaseInstance();
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));

    MarketSearchList& search = m_kGame.GetMarketSearch();
    // An empty row (record -1) stays last in every order.
    const SightBytes entries = ItemJoin({SearchEntry(1, kSeller, 50, kItemBlade), SearchEntry(2, kSeller, 50, kItemBlade2),
                                         SearchEntry(3, kSeller, 10, kItemPotion), SearchEntry(4, kSeller, 70, kItemTool),
                                         SearchEntry(5, kSeller, 20, kItemBlade),
                                         SearchEntry(0xFFFFFFFF, kSeller, 1, kItemPotion)});
    Send(26, 20, ItemJoin({ItemU16(12744), {6}, entries}));
    const auto order = [&search] {
        std::vector<std::uint32_t> ids;
        for (const MarketSearchList::Row& row : search.GetRows()) {
            ids.push_back(row.m_uiRecordId);
        }
        return ids;
    };
    constexpr std::uint32_t kEmpty = MarketSearchList::kEmptyRecord;
    EXPECT_EQ(order(), (std::vector<std::uint32_t>{2, 3, 1, 5, 4, kEmpty})) << "ordering field, then record id";
    // Ties matter here. Records 5 and 1 are both Blade and go by price, 20 before 50. Records 5, 1
    // and 3 share level 10 and go by name, then price. Records 1 and 2 both cost 50 and go by
    // name. Each downward order is the exact reverse, except that the empty row stays last
    // although its price of 1 is the lowest.
    const struct {
        MarketSearchList::Order m_eOrder;
        std::vector<std::uint32_t> m_kIds;
    } cases[] = {
        {MarketSearchList::kByNameUp, {5, 1, 2, 4, 3, kEmpty}},
        {MarketSearchList::kByNameDown, {3, 4, 2, 1, 5, kEmpty}},
        {MarketSearchList::kByLevelUp, {4, 2, 5, 1, 3, kEmpty}},
        {MarketSearchList::kByLevelDown, {3, 1, 5, 2, 4, kEmpty}},
        {MarketSearchList::kByPriceUp, {3, 5, 1, 2, 4, kEmpty}},
        {MarketSearchList::kByPriceDown, {4, 2, 1, 5, 3, kEmpty}},
        {MarketSearchList::kByOrdering, {2, 3, 1, 5, 4, kEmpty}},
    };
    // The sorts run one after another on the same rows, so each result must not depend on the
    // order the previous sort left.
    for (const auto& c : cases) {
        search.SortRows(c.m_eOrder);
        EXPECT_EQ(order(), c.m_kIds) << "order " << c.m_eOrder;
    }
}

TEST_F(GameMessageStoresTest, LocatingAgainReplacesTheStoreMarkers) {
    EffectMgr effects;
    effects.Initialize();
    // The markers are loaded from scene files by name, so all six have to be on disk before 26/22
    // arrives.
    for (const char* name : {"MarketSearchTarget1", "MarketSearchTarget2", "MarketSearchTarget3", "MarketSearchMe1",
                             "MarketSearchMe2", "MarketSearchMe3"}) {
        ASSERT_TRUE(WriteEffectScene(m_pkTables->Root(), name, name));
    }
    m_kGame.SendMarketSearch21(5, kSeller);
    EXPECT_EQ(m_kGame.GetMarketSearch().GetLocatedStore(), kSeller);
    // Neither refused request may send anything or replace the located store. The 26/23 for the
    // seller further down still finds it.
    m_kGame.SendMarketSearch21(0xFFFFFFFF, kSeller);
    m_kGame.SendMarketSearch21(5, 0xFFFF);
    EXPECT_EQ(SentCommands(), (Steps{"26/21"})) << "no request for id -1 or handle 0xFFFF";

    const SightBytes located = ItemJoin({ItemU16(12744), ItemU16(kSeller), ItemU32(300), ItemU32(300)});
    Send(26, 22, located);
    EXPECT_EQ(effects.GetKeyedCount(GameFrameWork::kStoreMarkerKey), 6u) << "the owner's and the ground's";
    // Over the owner they follow its name board; over the player they also face the store.
    int targets = 0;
    int mine = 0;
    // The two groups are told apart by class: the markers over the store owner are followers only,
    // while those over the player are also LookAtEffect objects aimed at the position from the
    // message, 300/300.
    for (const EffectPtr& effect : effects.GetLiveEffects()) {
        const std::string& name = effect->GetName();
        auto* follower = dynamic_cast<ClientEffect*>(effect.Get());
        auto* looker = dynamic_cast<LookAtEffect*>(effect.Get());
        if (name.starts_with("MarketSearchTarget")) {
            ++targets;
            ASSERT_NE(follower, nullptr) << name;
            EXPECT_EQ(looker, nullptr) << name;
            EXPECT_EQ(follower->GetFollowHandle(), kSeller) << name;
        } else if (name.starts_with("MarketSearchMe")) {
            ++mine;
            ASSERT_NE(looker, nullptr) << name;
            EXPECT_EQ(looker->GetFollowHandle(), g_pkMainChar->GetHandle()) << name;
            EXPECT_FLOAT_EQ(looker->GetTarget().x, 300.0f) << name;
            EXPECT_FLOAT_EQ(looker->GetTarget().y, 300.0f) << name;
        }
    }
    EXPECT_EQ(targets, 3);
    EXPECT_EQ(mine, 3);
    const std::size_t live = effects.GetLiveCount();
    // The same answer a second time must replace the six markers and not add six more. The live
    // count is compared after an Update as well, because the keyed count alone wouldn't show old
    // effects that lost their key but still live.
    Send(26, 22, located);
    EXPECT_EQ(effects.GetKeyedCount(GameFrameWork::kStoreMarkerKey), 6u);
    effects.Update(g_fAppTime);
    EXPECT_EQ(effects.GetLiveCount(), live) << "the first set went, none of it waiting";

    Send(26, 23, ItemU16(kSeller));
    EXPECT_EQ(TakeMessage(), "3:ended");
    EXPECT_EQ(m_kGame.GetMarketSearch().GetLocatedStore(), MarketSearchList::kNoStore);
    // Repeating the end for the same store shows that the text depends on a store being located,
    // not on the message arriving.
    Send(26, 23, ItemU16(kSeller));
    EXPECT_EQ(TakeMessage(), "") << "no located store any more";
}

// ---- scripted scenes -----------------------------------------------------------------------

TEST_F(GameMessageStoresTest, ScenarioAreasGoToTheAreaTriggers) {
    ScenarioAreaTriggers& triggers = *m_kGame.GetAreaTriggers();
    triggers.Clear();
    // The area message is one 32-byte text field. 27/5 records it as kind 1 and 27/7 as kind 2, in
    // the order they arrive.
    SightBytes area(32, 0);
    area[0] = 'G';
    area[1] = 'a';
    Send(27, 5, area);
    Send(27, 7, area);
    Send(27, 7, SightBytes(31, 'x'));
    ASSERT_EQ(triggers.GetCount(), 2u) << "a body short of 32 bytes adds nothing";
    EXPECT_EQ(triggers.GetTriggers().front().m_iKind, 1);
    EXPECT_EQ(triggers.GetTriggers().back().m_iKind, 2);
    EXPECT_EQ(triggers.GetOwner(), &m_kGame);
    triggers.Clear();
}

// Message 27/28 carries 1 to switch the mode on and 0 to switch it off, but a switch is taken only
// once the interval since the last one has passed and only while the option is enabled.
TEST_F(GameMessageStoresTest, ScenarioModeSwitchesOncePerIntervalAndTellsItsEnd) {
    m_kGame.SetHideOthersEnabled(true);
    g_fAppTime = 100.0f;
    Send(27, 28, {1});
    EXPECT_TRUE(m_kGame.IsHideOthersActive());
    EXPECT_EQ(Manager().FindByHandle(kSeller), nullptr) << "other players leave the scene";
    Send(27, 28, {0});
    EXPECT_TRUE(m_kGame.IsHideOthersActive()) << "within the interval nothing switches";
    EXPECT_TRUE(SentCommands().empty());
    // Half a second past the interval the same request works, and only this switch back sends
    // 2/24. Switching on sent nothing.
    g_fAppTime += GameFrameWork::kHideOthersSeconds + 0.5f;
    Send(27, 28, {0});
    EXPECT_FALSE(m_kGame.IsHideOthersActive());
    EXPECT_EQ(SentCommands(), (Steps{"2/24"}));

    m_kGame.SetHideOthersEnabled(false);
    g_fAppTime += 100.0f;
    Send(27, 28, {1});
    EXPECT_FALSE(m_kGame.IsHideOthersActive()) << "a disabled record switches nothing";
}

TEST_F(GameMessageStoresTest, LocationMarkerIsMovedNotMadeTwice) {
    EffectMgr effects;
    effects.Initialize();
    for (const char* name : {"MarketSearchMe1", "MarketSearchMe2", "MarketSearchMe3"}) {
        ASSERT_TRUE(WriteEffectScene(m_pkTables->Root(), name, name));
    }
    Send(27, 30, ItemJoin({ItemU32(100), ItemU32(200)}));
    ASSERT_EQ(effects.GetKeyedCount(GameFrameWork::kLocationMarkerKey), 1u);
    // The pointer is kept to prove identity: after the second 27/30 the same effect must be found
    // under the key at its new place. It isn't used after 27/31, which removes the marker.
    Effect* marker = effects.FindKeyedEffect(GameFrameWork::kLocationMarkerKey);
    const std::size_t live = effects.GetLiveCount();
    Send(27, 30, ItemJoin({ItemU32(400), ItemU32(500)}));
    EXPECT_EQ(effects.FindKeyedEffect(GameFrameWork::kLocationMarkerKey), marker);
    EXPECT_EQ(effects.GetLiveCount(), live);
    EXPECT_FLOAT_EQ(marker->GetTranslate().x, 400.0f);
    Send(27, 31, {});
    EXPECT_EQ(effects.GetKeyedCount(GameFrameWork::kLocationMarkerKey), 0u);
    Send(27, 30, ItemJoin({ItemU32(100), ItemU32(200)}));
    EXPECT_EQ(effects.GetKeyedCount(GameFrameWork::kLocationMarkerKey), 1u) << "made again after 27/31";
}

TEST_F(GameMessageStoresTest, MapMarksReplaceTheMarkOfTheirHandle) {
    // One mark is 15 bytes: handle, x, y (fixed at 7 here), picture and a duration in
    // milliseconds. A 16-bit count stands before the marks.
    const auto mark = [](std::uint16_t handle, std::uint32_t x, std::uint8_t kind, std::uint32_t ms) {
        return ItemJoin({ItemU16(handle), ItemU32(x), ItemU32(7), {kind}, ItemU32(ms)});
    };
    g_fAppTime = 50.0f;
    // Three marks name only two handles, so two remain. Picture 9 isn't accepted and becomes the
    // default, while 16 is kept. The mark of handle 1 arrives at 50 s with 4000 ms and so ends at
    // 54 s.
    Send(27, 23, ItemJoin({ItemU16(3), mark(1, 10, 5, 2000), mark(2, 20, 9, 1000), mark(1, 30, 16, 4000)}));
    const ScenarioMapMarks& marks = m_kGame.GetScenarioMapMarks();
    ASSERT_EQ(marks.GetCount(), 2u);
    EXPECT_FLOAT_EQ(marks.Find(1)->m_fX, 30.0f) << "the later mark of handle 1 replaced the first";
    EXPECT_EQ(marks.Find(1)->m_ucPicture, 16);
    EXPECT_EQ(marks.Find(2)->m_ucPicture, ScenarioMapMarks::kDefaultPicture);
    EXPECT_FLOAT_EQ(marks.Find(1)->m_fEndTime, 54.0f);
    // The count says 40 but only one mark follows. It joins the two already there; a new message
    // doesn't clear earlier marks.
    Send(27, 23, ItemJoin({ItemU16(40), mark(9, 1, 1, 1)}));
    EXPECT_EQ(marks.GetCount(), 3u) << "a count past the body reads the marks there";
}

TEST_F(GameMessageStoresTest, OXResultArmsItsMarkOnlyWithItsPicture) {
    // No mark picture is loaded in this test, so an answer must leave the pending mark down; there
    // would be nothing to draw.
    Send(27, 16, {1});
    EXPECT_FALSE(m_kGame.IsOXMarkPending()) << "no O picture loaded";
    Send(27, 16, {3});
    EXPECT_FALSE(m_kGame.IsOXMarkPending());
}

TEST_F(GameMessageStoresTest, ScriptMessagePiecesStayInsideTheArgumentText) {
    // The row pairs the name "Hello" with a format taking two texts. The message body finds it by
    // that name, so both have to match.
    m_pkTables->Root().WriteBytes(
        "ResSystem/ScriptMsg.zrn",
        CharTestTable(ScriptMsgTab::kTableId, {ZrnRowBuilder(560).U16(0, 4).Text(2, 32, "Hello").Text(34, 512, "%s-%s")}));
    ASSERT_TRUE(ScriptMsgTab::Load("ResSystem/ScriptMsg.zrn"));
    // Lengths far past the text: every piece ends at the text's end.
    SightBytes body(32, 0);
    body[0] = 'H', body[1] = 'e', body[2] = 'l', body[3] = 'l', body[4] = 'o';
    // Each 250 reaches far beyond the four letters of argument text that follow. Cutting the
    // pieces at the text's end is what keeps the reading inside the body.
    body.insert(body.end(), {2, 250, 250, 250, 250});
    body.insert(body.end(), {'a', 'b', 'c', 'd', 0});
    EXPECT_EQ(Send(27, 21, body), static_cast<std::int32_t>(body.size()));
    // Leaves the 32-byte name and the five bytes after it, so the argument text is missing
    // altogether. The handler still has to report the whole body, now 37 bytes, as handled.
    body.resize(37);
    EXPECT_EQ(Send(27, 21, body), 37) << "no argument text";
    ScriptMsgTab::ReleaseInstance();
}

// ---- options, guild, prison, reports -------------------------------------------------------

TEST_F(GameMessageStoresTest, OptionListsOutsideOneToTwentyEightChangeNothing) {
    GameOptionRecord& options = GetGameOptions();
    // A full copy compared byte by byte catches a change in any option without naming them one by
    // one.
    const GameOptionRecord before = options;
    SightBytes list = ItemJoin({ItemU16(8480), ItemU16(29)});
    // Builds 29 entries of a 16-bit key and a one-byte value, one more than a list may hold. The
    // list is refused whole; its first 28 entries aren't applied either.
    for (std::uint16_t key = 0; key < 29; ++key) {
        list = ItemJoin({list, ItemU16(key), {1}});
    }
    Send(28, 70, list);
    EXPECT_EQ(std::memcmp(&before, &options, sizeof(options)), 0) << "29 entries";
    Send(28, 70, ItemJoin({ItemU16(8480), ItemU16(0)}));
    EXPECT_EQ(std::memcmp(&before, &options, sizeof(options)), 0) << "0 entries";
    EXPECT_TRUE(TakeStoreCalls().empty());
}

TEST_F(GameMessageStoresTest, GuildChatLongerThan128IsCut) {
    std::vector<std::string> lines;
    m_kCallWatcher = [&lines](const RecordedViewCall& call) {
        if (call.m_kCall == "AddLineOfKind") {
            lines.emplace_back(call.m_kText);
        }
    };
    // Layout of guild chat: the guild id, a 20-byte name field, the text length, then the text.
    // The length and the text agree at 200, so only the limit of 128 can shorten the line.
    SightBytes body = ItemJoin({ItemU32(g_pkMainChar->GetGuildId()), SightBytes(20, 0), {200}});
    body[4] = 'A';
    body.insert(body.end(), 200, 'x');
    Send(29, 116, body);
    ASSERT_FALSE(lines.empty());
    // Finding 128 letters in a row but never 129 pins the cut exactly, whatever the window puts
    // around the text.
    for (const std::string& line : lines) {
        EXPECT_NE(line.find(std::string(128, 'x')), std::string::npos);
        EXPECT_EQ(line.find(std::string(129, 'x')), std::string::npos) << "200 is read as 128";
    }
    const std::size_t shown = lines.size();
    // Flipping the lowest bit of the guild id turns it into another guild's message, which must
    // add no line.
    body[0] ^= 1;
    Send(29, 116, body);
    EXPECT_EQ(lines.size(), shown) << "another guild's chat";
    // Two entries for the same id 5: the later value, 78, replaces 77.
    Send(29, 141, ItemJoin({ItemU16(5), ItemU32(77)}));
    Send(29, 141, ItemJoin({ItemU16(5), ItemU32(78)}));
    EXPECT_EQ(GetGuildIdMap().Find(5), 78u);
}

TEST_F(GameMessageStoresTest, ReportAnswerAsksForTheStateWhateverItsResult) {
    // Only 3904 is answered by showing the number; 3905 and the unrelated 1234 both reset the
    // window. The request 32/5 follows in all three cases.
    for (const std::uint16_t result : {3904, 3905, 1234}) {
        SightBytes body(26, 0);
        // The report number starts at byte 20 and the 16-bit result at byte 24, low byte first:
        // 3904 is written as 40 0F.
        body[20] = 42;
        body[24] = static_cast<std::uint8_t>(result);
        body[25] = static_cast<std::uint8_t>(result >> 8);
        Send(32, 2, body);
        EXPECT_EQ(SentCommands(), (Steps{"32/5"})) << result;
    }
    EXPECT_EQ(m_kGame.GetReportNumber(), 42u);
    EXPECT_EQ(TakeStoreCalls(), (Steps{"ReportWin ShowReportNumber 42", "ReportWin ResetReport 0",
                                      "ReportWin ResetReport 0"}));
}

TEST_F(GameMessageStoresTest, ImprisonedSetsTheTimeAndLeavesNoPartyAtZeroMinutes) {
    // The body holds the minutes in 16 bits, a 16-byte name field and a reason text. With zero
    // minutes it sets no time, sends nothing and shows nothing.
    SightBytes body = ItemJoin({ItemU16(0), SightBytes(16, 0), {'r', 0}});
    Send(31, 3, body);
    EXPECT_EQ(m_kGame.GetPrisonSeconds(), 0u);
    EXPECT_TRUE(SentCommands().empty());
    EXPECT_EQ(TakeMessage(), "");
    // Only the minutes change, to 3, which the game keeps as 180 seconds.
    body[0] = 3;
    Send(31, 3, body);
    EXPECT_EQ(m_kGame.GetPrisonSeconds(), 180u);
    EXPECT_EQ(TakeMessage(), "1:jailed alone") << "not in a party";
    // Result 3497 takes the seconds from the message as the time left. Result 3498 sets it to 0
    // even though the same 55 stands in the body.
    Send(31, 5, ItemJoin({ItemU16(3497), ItemU32(55)}));
    EXPECT_EQ(m_kGame.GetPrisonSeconds(), 55u);
    Send(31, 5, ItemJoin({ItemU16(3498), ItemU32(55)}));
    EXPECT_EQ(m_kGame.GetPrisonSeconds(), 0u);
}

// The prison clock opens while time remains and counts it down once a second; when the
// time runs out with the clock open (counted down, or ended by 31/5) the clock closes and
// 31/4 goes once.
TEST_F(GameMessageStoresTest, PrisonClockReportsTheEndOfItsTimeOnce) {
    RkWin* clock = Win(GameWinSlot::PrisonTimeWin);
    ASSERT_NE(clock, nullptr);
    // The bytes of 31/4: 31 * 1024 + 4 is 0x7C04, low byte first, followed by one zero byte.
    const GameTestBytes timeOver = {0x04, 0x7C, 0};
    g_fAppTime = 100.0f;
    m_kGame.FollowPrisonTime(100.0f);
    EXPECT_FALSE(m_kMgr.IsOpen(clock)) << "no time, no clock";
    EXPECT_TRUE(TakeSent().empty()) << "a closed clock reports nothing";

    Send(31, 5, ItemJoin({ItemU16(3497), ItemU32(2)}));
    // Starting with 2 s at 100.0, the count falls at 101.2 and again at 102.1. Those frames are
    // only 0.9 s apart, so the seconds are counted from the start and not from the frame that last
    // took one off. At zero the clock closes and reports once; the frames at 103.5 and 110.0 send
    // nothing more.
    const struct {
        float m_fTime;
        std::uint32_t m_uiLeft;
        bool m_bOpen;
        std::vector<GameTestBytes> m_kSent;
    } frames[] = {{100.0f, 2, true, {}},  {100.5f, 2, true, {}},       {101.2f, 1, true, {}},
                  {102.1f, 0, false, {timeOver}}, {103.5f, 0, false, {}}, {110.0f, 0, false, {}}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.m_fTime);
        m_kGame.FollowPrisonTime(frame.m_fTime);
        EXPECT_EQ(m_kGame.GetPrisonSeconds(), frame.m_uiLeft);
        EXPECT_EQ(m_kMgr.IsOpen(clock), frame.m_bOpen);
        EXPECT_EQ(TakeSent(), frame.m_kSent);
    }

    // The server ends the stay while the clock shows: closed and reported in that frame.
    g_fAppTime = 120.0f;
    // A long stay of 600 s is cut to 0 by result 3496. The very next frame, 0.1 s later, must
    // close the clock and report, without waiting for a full second.
    Send(31, 5, ItemJoin({ItemU16(3497), ItemU32(600)}));
    m_kGame.FollowPrisonTime(120.0f);
    ASSERT_TRUE(m_kMgr.IsOpen(clock));
    Send(31, 5, ItemJoin({ItemU16(3496), ItemU32(0)}));
    m_kGame.FollowPrisonTime(120.1f);
    EXPECT_FALSE(m_kMgr.IsOpen(clock));
    EXPECT_EQ(TakeSent(), std::vector<GameTestBytes>{timeOver});
}

// ---- window operations ---------------------------------------------------------------------

TEST_F(GameMessageStoresTest, ShopAndUpgradeWindowsExcludeEachOther) {
    m_kGame.OpenItemShopPage();
    EXPECT_TRUE(Shown(GameWinSlot::ItemShopWin));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 1);
    // Opening the upgrade window closes the shop and takes the inventory mode back from 1 to 0.
    m_kGame.OpenItemUpgradeWin();
    EXPECT_FALSE(Shown(GameWinSlot::ItemShopWin));
    EXPECT_TRUE(Shown(GameWinSlot::ItemUpgradeWin));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);

    // A running upgrade keeps its window when the shop opens.
    m_kGame.SetUpgradeRunning(true);
    m_kGame.OpenItemShopPage();
    EXPECT_TRUE(Shown(GameWinSlot::ItemUpgradeWin));
    EXPECT_TRUE(Shown(GameWinSlot::ItemShopWin));
    EXPECT_FALSE(m_kGame.CloseItemUpgradeWin(true));
    // Nothing was taken from the sent list since SetUp, so this also shows that the shop closed
    // earlier by the upgrade window sent no 8/11. That differs from setting up a store, where each
    // NPC window closed sends one.
    EXPECT_TRUE(SentCommands().empty()) << "a refused close tells nothing";
    m_kGame.SetUpgradeRunning(false);

    // With the upgrade no longer running the normal rule is back: the mix window and the shop push
    // each other out, and the upgrade window is gone by the end as well.
    m_kGame.OpenItemMixWin();
    EXPECT_FALSE(Shown(GameWinSlot::ItemShopWin));
    m_kGame.OpenItemShopPage();
    EXPECT_FALSE(Shown(GameWinSlot::ItemMixWin));
    EXPECT_FALSE(Shown(GameWinSlot::ItemUpgradeWin));
}

TEST_F(GameMessageStoresTest, StorageOfAnotherKindClosesWithout811) {
    m_kGame.OpenStorageWin();
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 2);
    m_kGame.CloseStorageWin();
    EXPECT_EQ(SentCommands(), (Steps{"8/11", "12/77"})) << "a storage of kind 0";
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);

    // Byte 10 of the 12-byte storage message is the kind. Kind 1 keeps 12/77 on closing but leaves
    // out the 8/11 that kind 0 sends first.
    SightBytes storage(12, 0);
    storage[10] = 1;
    Send(15, 8, storage);
    ASSERT_EQ(m_kGame.GetStorageKind(), 1);
    TakeSent();
    m_kGame.OpenStorageWin();
    m_kGame.CloseStorageWin();
    EXPECT_EQ(SentCommands(), (Steps{"12/77"})) << "only the storage close";
}

TEST_F(GameMessageStoresTest, GemWindowsOpenOneAtATimeByTheRecordsSocket) {
    std::vector<std::uint8_t> record(ItemRecord::kSize, 0);
    // Bytes 59 and 60 of the item record choose the window. With byte 60 at 3, a 5 in byte 59
    // leads to window index 2, and a 2 leads to index -1, which is refused.
    record[59] = 5;
    record[60] = 3;
    EXPECT_TRUE(m_kGame.OpenEnchantGemWin(record.data(), record.size(), 0));
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::EnchantGemWin, 2)));
    EXPECT_TRUE(m_kGame.OpenEnchantGemWin(record.data(), record.size(), 1));
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::EnchantGemWin, 2))) << "all six close first";
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::EnchantGemDeleteWin, 2)));
    record[59] = 2;
    EXPECT_FALSE(m_kGame.OpenEnchantGemWin(record.data(), record.size(), 0)) << "index -1";
    // The refused opening still closed the window that was showing, since the closing comes before
    // the index is checked.
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::EnchantGemDeleteWin, 2)));
    // Byte 59 is set to 3 so that the index is valid again and the refusal can only come from the
    // mode.
    record[59] = 3;
    EXPECT_FALSE(m_kGame.OpenEnchantGemWin(record.data(), record.size(), 2)) << "mode 2";
}

// The key map sends 16 for L: the quest window opens and closes.
TEST_F(GameMessageStoresTest, MessageSixteenTogglesTheQuestWindow) {
    m_kGame.HandleMessage(16, 0, 0);
    EXPECT_TRUE(Shown(GameWinSlot::CQuestWin2));
    m_kGame.HandleMessage(16, 0, 0);
    EXPECT_FALSE(Shown(GameWinSlot::CQuestWin2));
}

TEST_F(GameMessageStoresTest, EscapeClosesOnlyTheFrontMostClosableWindowByItsRule) {
    // A press of Escape raises the pending mark, its release is the key map's message 28.
    const auto escape = [this] {
        m_kGame.SetEscapeToGame(true);
        m_kGame.HandleMessage(28, 0, 0);
        EXPECT_FALSE(m_kGame.IsEscapeToGame()) << "one press acts once";
    };
    // The list of windows that Escape may close has to be filled before the first press.
    m_kGame.FillEscCloseWins();
    OpenWin(GameWinSlot::NpcDialogWin);
    // Opening the storage brings the inventory with it, so from front to back the windows are
    // storage, inventory, dialog. The presses below take them away in that order, one each.
    m_kGame.OpenStorageWin();
    TakeSent();
    escape();
    EXPECT_TRUE(Shown(GameWinSlot::StorageWin)) << "Escape was not let go since the game began";
    // Arming stands for Escape having been let go once. Before that a press is used up without
    // closing anything.
    m_kGame.SetEscapeArmed(true);
    escape();
    EXPECT_FALSE(Shown(GameWinSlot::StorageWin)) << "the storage is in front";
    EXPECT_TRUE(Shown(GameWinSlot::NpcDialogWin));
    EXPECT_EQ(SentCommands(), (Steps{"8/11", "12/77"})) << "closed by its own rule";
    escape();
    EXPECT_FALSE(Shown(GameWinSlot::InventoryWin)) << "the storage opened the inventory behind it";
    EXPECT_TRUE(Shown(GameWinSlot::NpcDialogWin));
    escape();
    EXPECT_FALSE(Shown(GameWinSlot::NpcDialogWin));

    // Nothing closable and no target: the system menu, only once Escape was let go.
    escape();
    EXPECT_TRUE(Shown(GameWinSlot::SystemWin));
    escape();
    EXPECT_FALSE(Shown(GameWinSlot::SystemWin));

    // A press that a dialog answered (it lowered the mark) does nothing more at its release.
    m_kGame.HandleMessage(28, 0, 0);
    EXPECT_FALSE(Shown(GameWinSlot::SystemWin));

    // The key settings, opened from the system menu, close with Escape.
    OpenWin(GameWinSlot::KeyRemappingWin);
    escape();
    EXPECT_FALSE(Shown(GameWinSlot::KeyRemappingWin));
    EXPECT_FALSE(Shown(GameWinSlot::SystemWin));

    // The tool-item mode takes Escape first.
    m_kGame.OpenStorageWin();
    // Opening the storage set mode 2, which is overwritten with 8 here. The press is then spent on
    // that mode and the storage stays, although it is in front.
    GameFrameWork::SetInventoryMode(8);
    escape();
    EXPECT_TRUE(Shown(GameWinSlot::StorageWin));
    // The inventory mode is set through the class and not through this test's game object, so it
    // is put back to 0 for the tests that follow.
    GameFrameWork::SetInventoryMode(0);
}

} // namespace

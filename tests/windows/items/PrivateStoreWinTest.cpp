// The player store window on the demo data, driven by the game framework's store: the
// captions and slots of the four modes (the own store's slots by the usable count of
// 36/16), the browse of another player's sell store (26/8) and a purchase (26/13 for one
// piece at once, the quantity dialog for a stack), the refresh button, prices as 64-bit
// copper, and the own store's set-up: prices, the open request (26/1) and its refusals.

#include "windows/items/PrivateStoreWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "login/ZoneCharMessages.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/items/DivideWin.h"
#include "windows/items/MoneyWin.h"
#include "windows/items/PrivateStoreInvWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The handle fits in one byte, so the expected messages spell it as {kSeller, 0}, low byte first.
// A handle above 255 would need both bytes written out there.
constexpr std::uint16_t kSeller = 40;
// SetUp writes this into byte 0 of the character record alone, so it has to stay below 256.
constexpr std::uint16_t kOwnHandle = 7;
constexpr std::uint16_t kScroll = 112;  // stacks (99), one piece
constexpr std::uint16_t kByteLot = 100; // stacks (99)

using Bytes = std::vector<std::uint8_t>;

// Low byte first: the result code 2625 is 0x0A41 and goes out as 0x41, 0x0A, the same two bytes
// the acknowledgement tests write by hand.
void PutU16(Bytes& body, std::uint16_t value) {
    body.push_back(static_cast<std::uint8_t>(value));
    body.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The low half goes first, so the four bytes are little-endian throughout.
void PutU32(Bytes& body, std::uint32_t value) {
    PutU16(body, static_cast<std::uint16_t>(value));
    PutU16(body, static_cast<std::uint16_t>(value >> 16));
}

// A sell list entry: length, store slot, price (low, high), the packed item (id, count
// byte, padding).
Bytes SellEntry(std::uint8_t slot, std::uint64_t price, std::uint16_t id, std::uint8_t count) {
    // The id takes two bytes and the count one; the resize adds three zero bytes to make six.
    Bytes record;
    PutU16(record, id);
    record.push_back(count);
    record.resize(6, 0);
    // The length counts what follows it and not itself: slot 1, price 8 and record 6 give 15. It
    // has to change together with the record size, or a reader would lose its place at the next
    // entry.
    Bytes entry{static_cast<std::uint8_t>(9 + record.size()), slot};
    // The price travels as two 32-bit halves. 0x1234567890 is sent as 0x34567890 and then 0x12, so
    // losing the second half shows up as a wrong price.
    PutU32(entry, static_cast<std::uint32_t>(price));
    PutU32(entry, static_cast<std::uint32_t>(price >> 32));
    entry.insert(entry.end(), record.begin(), record.end());
    return entry;
}

// Builds the body of 26/8: the result code 2625, the owner's handle, a one-byte entry count and
// then the entries back to back. The entries differ in nothing but content, as SellEntry gives
// them all 15 bytes after the length.
Bytes SellList(std::uint16_t owner, const std::vector<Bytes>& entries) {
    Bytes body;
    PutU16(body, 2625);
    PutU16(body, owner);
    body.push_back(static_cast<std::uint8_t>(entries.size()));
    for (const Bytes& entry : entries) {
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

// What a text shows: nothing while it is hidden.
std::string ShownTextOf(const RkWinText* text) {
    // A null text, a hidden one and one without a string all give "", so a test can compare
    // against "" for a caption that must not be seen.
    return text && text->IsShown() && text->GetText() ? text->GetText() : "";
}

class PrivateStoreWinTest : public IconTest {
protected:
    // The order matters: the text tables, the actors and the connections come first, then the
    // window maker is installed, and only then does CreateWindows call it. A maker set later would
    // have no part in building the window set.
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        // A zeroed record of the full size the character expects, with just the handle filled in.
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        block[0] = kOwnHandle;
        g_pkMainChar->InitFromCharData(block.data(), block.size());
        ASSERT_NE(m_pkManager->CreatePlayerChar(CharTestPlayerRecord(kSeller, "Seller")), nullptr);
        // A fatal assertion inside a helper returns from that helper alone; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            // The store window and the two dialogs it asks for its counts and prices.
            if (request.m_eClass == GameWinClass::PrivateStoreWin ||
                request.m_eClass == GameWinClass::DivideWin ||
                request.m_eClass == GameWinClass::MoneyWin) {
                return MakeGameWindow(request);
            }
            // Every other class becomes a plain 100 by 40 window carrying its class name, so the
            // framework finds a window in those places without their real behaviour.
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkWin = dynamic_cast<PrivateStoreWin*>(m_kGame.GetWin(GameWinSlot::PrivateStoreWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real store window";
        // The usable count is shared state outside the fixture, so it is set for each test. With
        // 5, the player's own store can use slots 0 to 4.
        ZoneCharMessages::SetPrivateStoreSlotCount(5);
        ItemContainer::Instance().ClearAll();
        // A fixed starting time. The refresh test moves this clock by hand, so the button's rest
        // does not depend on how fast the test runs.
        g_fAppTime = 100.0f;
        // Throws away what the set-up sent, so the first look inside a test starts empty.
        Zone();
    }
    // googletest runs this even when SetUp stopped at a fatal assertion, so m_pkWin may still be
    // null and is not used here. The windows go first, while the services, connections, actors and
    // texts they were built with still exist.
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        // Assigning a fresh object drops the window maker and the class check, which would
        // otherwise stay installed for the next test in the process.
        GetGameServices() = GameServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_pkManager.reset();
        m_pkCache.reset();
        ItemContainer::Instance().ClearAll();
        AccountCharData::Instance().SetMoney(0);
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        IconTest::TearDown();
    }
    // The zone messages sent since the last look.
    std::vector<Bytes> Zone() {
        return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken);
    }
    // Plays the server's answer by calling the 26/8 handler directly. The manager's pending
    // requests are then run, so that opening the window has taken effect before a test looks at
    // it.
    void Browse(const std::vector<Bytes>& entries) {
        const Bytes body = SellList(kSeller, entries);
        m_kGame.On_NC_PRIVATESTORE_SELL_LIST_ACK(static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
    }
    // The slots in use: background shown, taking drops, marked.
    std::size_t ShownSlots() const {
        // Besides counting, this checks that the three signs of a usable slot agree. The checks
        // are EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        std::size_t shown = 0;
        for (std::size_t i = 0; i < PrivateStoreWin::kSlotCount; ++i) {
            const bool back = m_pkWin->GetSlotBack(i)->IsShown();
            EXPECT_EQ(m_pkWin->GetSlot(i)->IsAcceptingDrop(), back) << i;
            EXPECT_EQ(m_pkWin->GetSlot(i)->IsMarked(), back) << i;
            shown += back ? 1 : 0;
        }
        return shown;
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    // The dialog the store window asked last: the money dialog when it is up, else the
    // quantity dialog when that is.
    struct Asked {
        RkWin* m_pkOwner = nullptr;
        bool m_bMoney = false;
        // The money dialog gives its OK command here and the quantity dialog its kind, so tests
        // compare this with a CMD_ value in the first case and a Kind constant in the second. -1
        // means that nothing was asked.
        std::int32_t m_iCommand = -1;
        std::int32_t m_iCancel = -1;
        // Filled from the quantity dialog; it stays 0 for the money dialog.
        std::uint32_t m_uiBound = 0;
    };
    Asked LastAsked() const {
        // The money dialog is looked at first because a buy store asks the count and then the
        // price. The tests answer by sending the command straight to the store window, not by
        // pressing the dialog's button, so the quantity dialog may still be up by then.
        if (const auto* money = dynamic_cast<const MoneyWin*>(m_kGame.GetWin(GameWinSlot::MoneyWin));
            money && money->IsShown()) {
            return {money->GetOwnerWin(), true, money->GetOkCommand(), money->GetCancelCommand(), 0};
        }
        if (const auto* count = dynamic_cast<const DivideWin*>(m_kGame.GetWin(GameWinSlot::DivideWin));
            count && count->IsShown()) {
            return {count->GetRequester(), false, count->GetKind(), -1, count->GetBound()};
        }
        return {};
    }
    // Belongs to the window set, not to the fixture: it is not deleted here and must not be used
    // after DestroyGameTestWindows.
    PrivateStoreWin* m_pkWin = nullptr;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    // How far into m_kZoneSent the tests have looked; Zone() works from this mark, so each call
    // reports a message once.
    std::size_t m_uiZoneTaken = 0;
};

TEST_F(PrivateStoreWinTest, EachModeHasItsCaptionsLabelsAndSlots) {
    // Modes 0 and 2 look at another player's store and show all 20 slots; modes 1 and 3 set up the
    // player's own and show the 5 usable ones. The even modes must therefore ignore the count of 5
    // that SetUp gave.
    const struct {
        std::uint8_t m_ucMode;
        std::uint32_t m_uiTitle;
        std::uint32_t m_uiList;     // 0: hidden
        std::uint32_t m_uiPriceMy;  // 0: hidden
        std::uint32_t m_uiMain;
        bool m_bEditable;
        std::size_t m_uiSlots;
    } cases[] = {
        {0, PrivateStoreWin::kSellTitleText, PrivateStoreWin::kSellListText, PrivateStoreWin::kMyMoneyText,
         PrivateStoreWin::kRefreshLabelText, false, 20},
        {1, PrivateStoreWin::kSellTitleText, 0, PrivateStoreWin::kPriceMyText, PrivateStoreWin::kOpenLabelText, true,
         5},
        {2, PrivateStoreWin::kBuyTitleText, PrivateStoreWin::kBuyListText, 0, PrivateStoreWin::kRefreshLabelText,
         false, 20},
        {3, PrivateStoreWin::kBuyTitleText, 0, 0, PrivateStoreWin::kOpenLabelText, true, 5},
    };
    m_kMgr.Open(m_pkWin);
    // The same window goes through the modes without being closed, so each row also checks that
    // the one before leaves nothing behind: mode 1 has to hide the list caption that mode 0
    // showed.
    for (const auto& c : cases) {
        // The cast makes the trace print a number; a std::uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(c.m_ucMode));
        m_pkWin->SetMode(c.m_ucMode);
        EXPECT_EQ(m_kGame.GetPrivateStore().GetMode(), c.m_ucMode) << "the framework's store takes the mode";
        EXPECT_EQ(ShownTextOf(m_pkWin->GetTitleText()), TextData::GetText(c.m_uiTitle));
        EXPECT_EQ(ShownTextOf(m_pkWin->GetListText()), c.m_uiList ? TextData::GetText(c.m_uiList) : "");
        EXPECT_EQ(ShownTextOf(m_pkWin->GetPriceMyText()), c.m_uiPriceMy ? TextData::GetText(c.m_uiPriceMy) : "");
        EXPECT_EQ(ShownTextOf(m_pkWin->GetMainLabel()), TextData::GetText(c.m_uiMain));
        EXPECT_EQ(m_pkWin->IsNameEditable(), c.m_bEditable);
        EXPECT_EQ(ShownSlots(), c.m_uiSlots);
    }
}

// The cases build on each other. 21 is above the limit and leaves the 12 set just before; 255 is
// refused in the same way and leaves the 0. Reordering the rows changes the expected numbers.
TEST_F(PrivateStoreWinTest, TheUsableSlotCountComesFrom3616UpToTwenty) {
    m_kGame.OpenPrivateStoreSell();
    ASSERT_TRUE(m_pkWin->IsShown());
    EXPECT_EQ(ShownSlots(), 5u);
    const struct {
        std::uint8_t m_ucCount;
        std::size_t m_uiShown;
    } cases[] = {{12, 12}, {21, 12}, {20, 20}, {0, 0}, {255, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_ucCount));
        // The body is the single count byte. The window is already open, so the new count has to
        // reach its slots at once, without a reopening.
        m_kGame.On_NC_CHARGEDITEM_STORESLOT_CMD(1, &c.m_ucCount);
        EXPECT_EQ(ShownSlots(), c.m_uiShown);
    }
}

TEST_F(PrivateStoreWinTest, BrowsingShowsTheWaresAndTheirPricesAsSixtyFourBitCopper) {
    // In decimal this is 78,187,493,520, the figure the tooltip must show. Cut to 32 bits it would
    // read 878,082,192.
    const std::uint64_t bigPrice = 0x0000001234567890ull; // above 32 bits
    // The slot numbers have gaps on purpose of the check: wares must land by the slot in their
    // entry, not by their place in the list.
    Browse({SellEntry(0, 500, kScroll, 1), SellEntry(3, bigPrice, kByteLot, 7), SellEntry(6, 2000, kScroll, 0)});
    ASSERT_TRUE(m_pkWin->IsShown()) << "26/8 opens the window";
    EXPECT_EQ(m_kGame.GetPrivateStore().GetMode(), 0);
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
    const PrivateStoreInvWin* scroll = m_pkWin->GetSlot(0);
    const PrivateStoreInvWin* lot = m_pkWin->GetSlot(3);
    ASSERT_NE(scroll->GetItem(), nullptr);
    ASSERT_NE(lot->GetItem(), nullptr);
    EXPECT_EQ(scroll->GetPrice(), 500u);
    EXPECT_EQ(lot->GetPrice(), bigPrice);
    EXPECT_EQ(m_pkWin->GetSlot(6)->GetItem(), nullptr) << "a stack of none is an empty slot";
    EXPECT_EQ(lot->GetCountText()->GetText(), std::string("7"));
    const std::string lotName(lot->GetItem()->GetInfo().GetName());
    EXPECT_EQ(lot->TooltipLines(), lotName + "\n78,187,493,520");
    EXPECT_EQ(scroll->TooltipLines(), std::string(scroll->GetItem()->GetInfo().GetName()) + "\n500");
}

TEST_F(PrivateStoreWinTest, RightClickBuysOnePieceAtOnceOrAsksHowMany) {
    Browse({SellEntry(2, 500, kScroll, 1), SellEntry(4, 900, kByteLot, 7)});
    Zone();
    // One piece: 26/13 with the owner, the store slot and 1.
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SLOT_RIGHT, 2);
    // The request names the owner, the slot and the count, with no price in it.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(26, 13, {kSeller, 0, 2, 1, 0})});
    // Until the store answers again, clicks wait.
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SLOT_RIGHT, 2);
    EXPECT_TRUE(Zone().empty());
    // The new list ends the wait, so the click on slot 4 below is taken. It also leaves out slot
    // 2, which is empty from here on.
    Browse({SellEntry(4, 900, kByteLot, 7)});
    Zone();
    // A stack asks the quantity dialog (its bound the stack); its answer buys that many.
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SLOT_RIGHT, 4);
    EXPECT_TRUE(Zone().empty());
    const Asked asked = LastAsked();
    EXPECT_EQ(asked.m_pkOwner, m_pkWin);
    EXPECT_FALSE(asked.m_bMoney);
    EXPECT_EQ(asked.m_iCommand, PrivateStoreWin::kBuyCountKind);
    EXPECT_EQ(asked.m_uiBound, 7u);
    // The answer 0 drops the purchase but not the slot asked about: the answer 5 that follows
    // still buys from slot 4, and no wait has begun in between.
    m_pkWin->OnCommand(PrivateStoreWin::CMD_BUY_COUNT, 0);
    EXPECT_TRUE(Zone().empty()) << "cancelled";
    m_pkWin->OnCommand(PrivateStoreWin::CMD_BUY_COUNT, 5);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(26, 13, {kSeller, 0, 4, 5, 0})});
    // An empty slot buys nothing; a left press buys nothing.
    Browse({SellEntry(4, 900, kByteLot, 7)});
    // The list just received has ended the wait after the purchase, so the silence below comes
    // from the empty slot and the left press and not from an answer still due.
    Zone();
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SLOT_RIGHT, 2);
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SLOT, 4);
    EXPECT_TRUE(Zone().empty());
}

TEST_F(PrivateStoreWinTest, APurchaseAnswerRefreshesAndTheRefreshButtonRestsASecond) {
    Browse({SellEntry(2, 500, kScroll, 1)});
    Zone();
    const Bytes done{0x41, 0x0A}; // 2625
    // A successful purchase makes the client ask for the list again with 26/10, since the wares
    // shown are now out of date.
    m_kGame.On_NC_PRIVATESTORE_BUY_ACK(2, done.data());
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(26, 10, {kSeller, 0})});
    // The button sends the same 26/10. It is still free after the automatic refresh above; its own
    // press is what puts it to rest.
    m_pkWin->OnCommand(PrivateStoreWin::CMD_MAIN, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(26, 10, {kSeller, 0})});
    EXPECT_FALSE(m_pkWin->GetMainButton()->IsEnabled());
    // The two steps reach 0.5 and 1.1 seconds after the press, one on each side of the second.
    // Neither falls on the limit itself, where rounding of the float clock could decide the
    // result.
    g_fAppTime += 0.5f;
    m_pkWin->Update(g_fAppTime);
    EXPECT_FALSE(m_pkWin->GetMainButton()->IsEnabled());
    g_fAppTime += 0.6f;
    m_pkWin->Update(g_fAppTime);
    EXPECT_TRUE(m_pkWin->GetMainButton()->IsEnabled());
}

TEST_F(PrivateStoreWinTest, ClosingAnotherPlayersStoreSendsNothing) {
    Browse({SellEntry(2, 500, kScroll, 1)});
    Zone();
    m_pkWin->OnCommand(PrivateStoreWin::CMD_CLOSE, 0);
    // Closing takes effect when the manager runs its requests, so this has to come before the
    // check that the window is hidden.
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_pkWin->IsShown());
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_pkWin->GetSlot(2)->GetItem(), nullptr);
}

// Looking at a store while another is shown closes the shown one first; the answer opens
// the window again on the new store.
TEST_F(PrivateStoreWinTest, LookingAtAStoreClosesTheShownOneFirst) {
    Browse({SellEntry(2, 500, kScroll, 1)});
    Zone();
    m_kGame.SendPrivateStore7(kSeller);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_pkWin->IsShown());
    // One message in all: closing the shown store of another player adds none of its own.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(26, 7, {kSeller, 0})});
    Browse({SellEntry(5, 70, kScroll, 2)});
    EXPECT_TRUE(m_pkWin->IsShown());
    EXPECT_EQ(m_pkWin->GetSlot(2)->GetItem(), nullptr) << "the earlier store's wares are gone";
    EXPECT_EQ(m_pkWin->GetSlot(5)->GetPrice(), 70u);
}

// The framework's set-up operations give the modes the window's captions follow: a sell
// store is mode 1 and a buy store mode 3.
TEST_F(PrivateStoreWinTest, SettingUpASellStoreIsModeOneAndABuyStoreModeThree) {
    const struct {
        // A pointer to member lets both set-up operations run through the same checks.
        void (GameFrameWork::*m_pfnOpen)();
        std::uint8_t m_ucMode;
        std::uint32_t m_uiTitle;
    } cases[] = {{&GameFrameWork::OpenPrivateStoreSell, 1, PrivateStoreWin::kSellTitleText},
                 {&GameFrameWork::OpenPrivateStoreBuy, 3, PrivateStoreWin::kBuyTitleText}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.m_ucMode));
        (m_kGame.*c.m_pfnOpen)();
        EXPECT_TRUE(m_pkWin->IsShown());
        EXPECT_EQ(m_kGame.GetPrivateStore().GetMode(), c.m_ucMode);
        EXPECT_EQ(ShownTextOf(m_pkWin->GetTitleText()), TextData::GetText(c.m_uiTitle));
        EXPECT_TRUE(m_pkWin->IsNameEditable());
        m_kMgr.Close(m_pkWin);
    }
    EXPECT_TRUE(Zone().empty()) << "closing a store that never opened asks nothing";
}

TEST_F(PrivateStoreWinTest, OwnSellStoreTakesBagItemsIntoUsableSlotsWithTheirPrice) {
    NiPointer<Item> potion = ItemFactory::CreateById(kByteLot);
    ASSERT_NE(potion, nullptr);
    // The potion goes into cell 3 of container 9, the bag. DropOnStoreSlot takes the bag cell
    // first and the store slot second.
    ItemContainer::Instance().StoreItem(9, potion, 3);
    m_kGame.OpenPrivateStoreSell();
    // Slot 7 lies beyond the five usable slots; an empty bag cell has nothing to offer.
    EXPECT_FALSE(m_pkWin->DropOnStoreSlot(3, 7));
    EXPECT_FALSE(m_pkWin->DropOnStoreSlot(4, 1));
    ASSERT_TRUE(m_pkWin->DropOnStoreSlot(3, 1));
    const Asked asked = LastAsked();
    EXPECT_TRUE(asked.m_bMoney);
    EXPECT_EQ(asked.m_iCommand, PrivateStoreWin::CMD_SELL_PRICE);
    EXPECT_EQ(asked.m_iCancel, PrivateStoreWin::CMD_SELL_PRICE_CANCEL);
    // 5 gold, 20 silver and 7 copper as the money dialog hands them over.
    const std::int64_t price = 5020007;
    // The command's argument carries the address of a 64-bit price, not the price itself, so the
    // variable must be a std::int64_t that lives through the call.
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SELL_PRICE, reinterpret_cast<std::intptr_t>(&price));
    const PrivateStore::Slot& slot = m_kGame.GetPrivateStore().GetSlot(1);
    ASSERT_NE(slot.m_spItem, nullptr);
    EXPECT_EQ(slot.m_ucBagSlot, 3);
    EXPECT_EQ(slot.m_ulPrice, 5020007u);
    EXPECT_EQ(m_pkWin->GetSlot(1)->GetPrice(), 5020007u);
    // A right click while setting up gives the item back; a cancelled price does too.
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SLOT_RIGHT, 1);
    EXPECT_EQ(m_kGame.GetPrivateStore().GetSlot(1).m_spItem, nullptr);
    // The same bag cell can be offered again, which shows that the right click above released it.
    ASSERT_TRUE(m_pkWin->DropOnStoreSlot(3, 0));
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SELL_PRICE_CANCEL, 0);
    EXPECT_EQ(m_kGame.GetPrivateStore().GetSlot(0).m_spItem, nullptr);
    EXPECT_EQ(m_pkWin->GetSlot(0)->GetItem(), nullptr);
    // Filling and emptying slots stays on the client; the server hears nothing during the set-up.
    EXPECT_TRUE(Zone().empty());
}

TEST_F(PrivateStoreWinTest, OwnBuyStoreAsksCountThenPriceAndRefusesWhatTheMoneyCannotPay) {
    NiPointer<Item> lot = ItemFactory::CreateById(kByteLot);
    ItemContainer::Instance().StoreItem(9, lot, 2);
    AccountCharData::Instance().SetMoney(1000);
    m_kGame.OpenPrivateStoreBuy();
    // The bag item serves as a sample of what is wanted, so the count asked for next is not tied
    // to how many the player holds.
    ASSERT_TRUE(m_pkWin->DropOnStoreSlot(2, 0));
    EXPECT_FALSE(LastAsked().m_bMoney);
    EXPECT_EQ(LastAsked().m_iCommand, PrivateStoreWin::kWantedCountKind);
    EXPECT_EQ(LastAsked().m_uiBound, 99u) << "the item's maximum stack";
    m_pkWin->OnCommand(PrivateStoreWin::CMD_WANTED_COUNT, 4);
    EXPECT_EQ(m_pkWin->GetSlot(0)->GetCountText()->GetText(), std::string("4"));
    EXPECT_TRUE(LastAsked().m_bMoney);
    EXPECT_EQ(LastAsked().m_iCommand, PrivateStoreWin::CMD_BUY_PRICE);
    const struct {
        std::int64_t m_lPrice;
        bool m_bKept;
    } cases[] = {{250, true}, {251, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_lPrice);
        // The first case uses the item and count placed above. The right click at the end of the
        // loop empties the slot, so the second case has to place them again.
        if (!m_kGame.GetPrivateStore().GetSlot(0).m_spItem) {
            ASSERT_TRUE(m_pkWin->DropOnStoreSlot(2, 0));
            m_pkWin->OnCommand(PrivateStoreWin::CMD_WANTED_COUNT, 4);
        }
        // The money must cover the whole count: 4 x 250 = 1000 is just enough and is kept, while 4
        // x 251 = 1004 is refused and the slot emptied.
        m_pkWin->OnCommand(PrivateStoreWin::CMD_BUY_PRICE, reinterpret_cast<std::intptr_t>(&c.m_lPrice));
        const PrivateStore::Slot& slot = m_kGame.GetPrivateStore().GetSlot(0);
        EXPECT_EQ(slot.m_spItem != nullptr, c.m_bKept) << "4 x price against 1000 copper";
        EXPECT_EQ(slot.m_ulPrice, c.m_bKept ? static_cast<std::uint64_t>(c.m_lPrice) : 0u);
        m_pkWin->OnCommand(PrivateStoreWin::CMD_SLOT_RIGHT, 0);
    }
    // A wanted count of 0 empties the slot.
    ASSERT_TRUE(m_pkWin->DropOnStoreSlot(2, 0));
    m_pkWin->OnCommand(PrivateStoreWin::CMD_WANTED_COUNT, 0);
    EXPECT_EQ(m_kGame.GetPrivateStore().GetSlot(0).m_spItem, nullptr);
}

TEST_F(PrivateStoreWinTest, OpeningShowsEarningsAndClosingInStoreModeAsksTheServer) {
    NiPointer<Item> lot = ItemFactory::CreateById(kByteLot);
    ItemContainer::Instance().StoreItem(9, lot, 3);
    // The money held when the store opens is the base from which the earnings are counted.
    AccountCharData::Instance().SetMoney(1000);
    m_kGame.OpenPrivateStoreSell();
    ASSERT_TRUE(m_pkWin->DropOnStoreSlot(3, 0));
    const std::int64_t price = 300;
    m_pkWin->OnCommand(PrivateStoreWin::CMD_SELL_PRICE, reinterpret_cast<std::intptr_t>(&price));
    // The server's 2625: the store is open, the main button closes it (26/16).
    const Bytes done{0x41, 0x0A};
    m_kGame.On_NC_PRIVATESTORE_OPEN_ACK(2, done.data());
    EXPECT_TRUE(m_pkWin->IsStoreOpenShown());
    EXPECT_FALSE(m_pkWin->IsNameEditable());
    EXPECT_EQ(ShownTextOf(m_pkWin->GetMainLabel()), TextData2::GetText(PrivateStoreWin::kCloseLabelText2));
    // State 5 is the character's state while its store is open; closing the window in that state
    // is what sends 26/4 further down.
    EXPECT_EQ(g_pkMainChar->GetState(), 5);
    // The gain is 2 gold, 3 silver and 4 copper. Were the first 1000 copper counted too, the
    // silver would read 4 and not 3.
    AccountCharData::Instance().SetMoney(1000 + 2003004);
    m_pkWin->Update(g_fAppTime);
    const char* earned[4] = {"4", "3", "2", "0"}; // copper, silver, gold, gem
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::string(m_pkWin->GetMoneyText(i)->GetText()), earned[i]) << i;
    }
    Zone();
    m_pkWin->OnCommand(PrivateStoreWin::CMD_MAIN, 0);
    // The request has no body. No answer to it is played here, so the store still counts as open
    // when the window is closed next.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(26, 16)});
    // Closing the window while the character keeps its store asks for the close (26/4);
    // the server's 26/5 then closes nothing twice.
    m_kMgr.Close(m_pkWin);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(26, 4)});
    // Opened again so that the server's answer has a shown window to close.
    m_kMgr.Open(m_pkWin);
    m_kGame.On_NC_PRIVATESTORE_CLOSE_ACK(2, done.data());
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_pkWin->IsShown());
    EXPECT_NE(g_pkMainChar->GetState(), 5);
    EXPECT_TRUE(Zone().empty()) << "no second close request";
}

} // namespace

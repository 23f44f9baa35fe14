// The player trade window on the demo data, driven by the trade's messages through the
// game framework: the slots of both sides follow 19/15, 19/16, 19/19 and 19/20; the lock,
// unlock, confirm and cancel steps (a table of message and button sequences); the money
// boxes clamped to the player's money and sent 0.7 s after the last change, or at once
// before a lock; which drops a slot takes and the requests they send.

#include "windows/items/UserTradeWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/Money.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/DropContents.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/items/UserTradeInvWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The two handles must differ, since the start message names the partner by handle alone. Both fit
// in one byte, and the tests write them that way with a zero high byte or a zeroed block.
constexpr std::uint16_t kTradePartner = 40;
constexpr std::uint16_t kTradeOwnHandle = 7;
constexpr std::uint16_t kTradeLot = 100;
constexpr std::uint16_t kTradeScroll = 112;

using Bytes = std::vector<std::uint8_t>;

// A packed item record of the id as the trade sends the partner's items: id, count byte,
// padding.
Bytes TradePartnerItem(std::uint8_t slot, std::uint16_t id) {
    // The partner's slot comes before the record. Slot 2 with id 112 gives 02 70 00 01 00 00 00.
    return {slot, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 1, 0, 0, 0};
}

// Runs a trade between the main character and one other player over test sockets, with the trade
// window as the only real window. A test plays the server through Message, plays the user through
// Type, DropBagItem and OnCommand, lets time pass through Frame, and reads the requests sent from
// Zone.
class UserTradeWinTest : public IconTest {
protected:
    // The order matters: both characters exist before the trade starts, and the window factory is
    // set before CreateWindows calls on it. The last step starts a trade, so each test begins with
    // the window open.
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        // The cache is made before the manager and released after it in TearDown. The members are
        // declared in the same order, so the manager would also go first if they were left to
        // their destructors.
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        block[0] = kTradeOwnHandle;
        g_pkMainChar->InitFromCharData(block.data(), block.size());
        // The partner's name comes from this character. The start message carries just the handle,
        // and the window has to look the name up.
        ASSERT_NE(m_pkManager->CreatePlayerChar(CharTestPlayerRecord(kTradePartner, "Ann")), nullptr);
        // A failed ASSERT inside a helper only leaves the helper. The macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        GameServices& services = GetGameServices();
        // Every other window class gets a plain RkWin of 100 by 40, so the game has its full set
        // without the data and behaviour of the real ones.
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::UserTradeWin) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkWin = dynamic_cast<UserTradeWin*>(m_kGame.GetWin(GameWinSlot::UserTradeWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real trade window";
        ItemContainer::Instance().ClearAll();
        // The tests own the clock: it starts at a fixed 100 seconds and moves only when Frame adds
        // to it, so the 0.7 second pause does not depend on how fast the test runs.
        g_fAppTime = 100.0f;
        Start();
    }
    // The drag, services, connections, socket factory, bag, money and texts are global and would
    // carry over into the next test. The windows go first, while the services and characters they
    // were made with still exist.
    void TearDown() override {
        RkWinMgr::ms_pkDrag = nullptr;
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        GetGameServices() = GameServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_pkManager.reset();
        m_pkCache.reset();
        ItemContainer::Instance().ClearAll();
        AccountCharData::Instance().SetMoney(0);
        TextData::ReleaseInstance();
        IconTest::TearDown();
    }
    // Returns what was sent to the zone server since the last call and moves the mark on. A bare
    // call is therefore a way to drop earlier messages, and a second call in a row gives an empty
    // list.
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    // The trade's message 19/command with the body, then a frame of the window.
    void Message(std::uint32_t command, const Bytes& body = {}) {
        const auto length = static_cast<std::int32_t>(body.size());
        // A message without a body reaches its handler as length 0 and a null pointer.
        const std::uint8_t* bytes = body.empty() ? nullptr : body.data();
        // The tests rely on what these commands do to the window rather than on the handler names:
        // 27 locks the own side and 29 unlocks it, while 28 and 30 switch the partner's lock lamp
        // on and off.
        switch (command) {
        case 9: m_kGame.On_NC_TRADE_START_CMD(length, bytes); break;
        case 11: m_kGame.On_NC_TRADE_CANCELED_CMD(length, bytes); break;
        case 12: m_kGame.On_NC_TRADE_FAIL_CMD(length, bytes); break;
        case 15: m_kGame.On_NC_TRADE_ITEM_ADDED_ACK(length, bytes); break;
        case 16: m_kGame.On_NC_TRADE_PARTNER_ITEM_CMD(length, bytes); break;
        case 19: m_kGame.On_NC_TRADE_ITEM_REMOVED_ACK(length, bytes); break;
        case 20: m_kGame.On_NC_TRADE_PARTNER_ITEM_REMOVED_CMD(length, bytes); break;
        case 24: m_kGame.On_NC_TRADE_PARTNER_MONEY_CMD(length, bytes); break;
        case 27: m_kGame.On_NC_TRADE_PARTNER_LOCK_CMD(length, bytes); break;
        case 28: m_kGame.On_NC_TRADE_READY_CMD(length, bytes); break;
        case 29: m_kGame.On_NC_TRADE_UNLOCK_CMD(length, bytes); break;
        case 30: m_kGame.On_NC_TRADE_UNREADY_CMD(length, bytes); break;
        case 34: m_kGame.On_NC_TRADE_PARTNER_CONFIRM_CMD(length, bytes); break;
        case 35: m_kGame.On_NC_TRADE_DONE_CMD(length, bytes); break;
        // FAIL returns from the function, so an unknown command runs neither the requests nor the
        // frame below.
        default: FAIL() << "no trade message " << command;
        }
        // Handlers may only ask for a window to open or close. The requests are carried out first,
        // so that the frame sees their result.
        m_kMgr.ProcessRequests();
        Frame();
    }
    // Update takes the absolute time and not the step. With 0 seconds the window refreshes while
    // no time passes for its send delay.
    void Frame(float seconds = 0.0f) {
        g_fAppTime += seconds;
        m_pkWin->Update(g_fAppTime);
    }
    void Start() {
        Message(9, {kTradePartner, 0});
        ASSERT_TRUE(m_pkWin->IsShown());
        Zone();
    }
    // Only changes the text in the box. The window picks the change up in its next Update, so a
    // test calls Frame before it looks at the result.
    void Type(std::size_t box, const char* text) {
        ASSERT_NE(m_pkWin->GetMoneyBox(box), nullptr);
        m_pkWin->GetMoneyBox(box)->SetText(text);
    }
    std::string BoxText(std::size_t box) const {
        const char* text = m_pkWin->GetMoneyBox(box)->GetText();
        return text ? text : "";
    }
    const GameTradeSlots& Trade() const { return m_kGame.GetTradeSlots(); }
    // A bag item dragged from the inventory onto an own slot.
    bool DropBagItem(std::size_t tradeSlot, std::int32_t bagSlot, UserTradeInvWin* target = nullptr) {
        DropContents contents;
        contents.m_iLocation = 0;
        contents.m_iSlot = bagSlot;
        contents.m_iKind = DropContents::KIND_ITEM;
        contents.m_pkItem = ItemContainer::Instance().GetBagItem(static_cast<std::uint32_t>(bagSlot));
        // The drag only points at the contents, which works because both are locals that live
        // until the call returns.
        RkWinDrop drag{nullptr, &contents};
        UserTradeInvWin* slot = target ? target : m_pkWin->GetOwnSlot(tradeSlot);
        return slot->CanDropHere(&drag, 0, 0);
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    UserTradeWin* m_pkWin = nullptr;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    // How much of m_kZoneSent Zone has already handed out.
    std::size_t m_uiZoneTaken = 0;
};

TEST_F(UserTradeWinTest, TheStartShowsBothNamesAndTheSlotsFollowTheMessages) {
    EXPECT_STREQ(m_pkWin->GetPartnerNameText()->GetText(), "Ann");
    EXPECT_TRUE(Trade().m_bTrading);

    NiPointer<Item> lot = ItemFactory::CreateById(kTradeLot);
    ItemContainer::Instance().StoreItem(9, lot, 3);
    Message(15, {3, 4});
    Message(16, TradePartnerItem(2, kTradeScroll));
    // The own slot shows the very object that lies in the bag, so pointers are compared. The
    // partner's item is built from the bytes of the message, so only its id can be checked.
    EXPECT_EQ(m_pkWin->GetOwnSlot(4)->GetItem(), lot.Get());
    ASSERT_NE(m_pkWin->GetPartnerSlot(2)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetPartnerSlot(2)->GetItemId(), kTradeScroll);
    // An empty bag slot or one past the bag changes nothing.
    Message(15, {5, 0});
    // The first byte is the bag slot and the second the own trade slot. Had either message been
    // taken, slot 0 or 1 would be filled and the first free slot would no longer be 0.
    Message(15, {144, 1});
    EXPECT_EQ(m_pkWin->GetOwnSlot(0)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetOwnSlot(1)->GetItem(), nullptr);
    EXPECT_EQ(Trade().FindFreeOwn(), 0);

    Message(19, {4});
    Message(20, {2});
    EXPECT_EQ(m_pkWin->GetOwnSlot(4)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetPartnerSlot(2)->GetItem(), nullptr);

    // 1 gem, 2 gold, 3 silver and 4 copper of the partner's.
    Bytes money(8, 0);
    // MakeMoney takes copper first, while the window's texts run from gem to copper, hence the
    // reversed arguments.
    const std::uint64_t amount = MakeMoney(4, 3, 2, 1);
    for (int i = 0; i < 8; ++i) {
        money[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(amount >> (8 * i));
    }
    Message(24, money);
    const char* const expected[4] = {"1", "2", "3", "4"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(m_pkWin->GetPartnerMoneyText(i)->GetText(), expected[i]) << i;
    }
    // The end closes the window and starts the next trade from nothing.
    Message(15, {3, 0});
    Message(12);
    EXPECT_FALSE(m_pkWin->IsShown());
    EXPECT_FALSE(Trade().m_bTrading);
    // Own slot 0 was filled just before the end message, so finding it empty shows that the reset
    // really cleared something.
    EXPECT_EQ(Trade().GetOwn(0).m_spItem, nullptr);
    EXPECT_STREQ(m_pkWin->GetPartnerMoneyText(0)->GetText(), "0");
    Start();
    EXPECT_TRUE(Trade().m_bTrading);
}

TEST_F(UserTradeWinTest, LockConfirmAndCancelFollowBothSides) {
    enum Step { kLockButton, kTradeButton, kCancelButton, kCloseButton };
    struct Action {
        bool m_bButton;
        std::uint32_t m_uiWhat; // a Step, or the message's command
    };
    // One row is a fresh trade, the steps played in it and the state expected after the last one.
    // The two lamps count in opposite ways: the lock lamp is lit at frame 1, the confirm lamp at
    // frame 0.
    struct Case {
        const char* m_pcName;
        std::vector<Action> m_kActions;
        std::vector<std::uint32_t> m_kSent; // commands of department 19
        bool m_bTradeEnabled;
        bool m_bLockEnabled;
        int m_iPartnerLockFrame;
        int m_iPartnerConfirmFrame;
    };
    // Arming needs both locks at once. An own unlock leaves the partner's lock standing, so
    // locking again arms the trade button without another 28. The cancel and close buttons only
    // send 10; the lock button stays enabled because the trade lasts until the server ends it.
    const Case cases[] = {
        {"nothing yet", {}, {}, false, true, 0, 1},
        {"own lock only", {{true, kLockButton}, {false, 27}}, {25}, false, false, 0, 1},
        {"partner lock only", {{false, 28}}, {}, false, true, 1, 1},
        {"both locked arm the trade button",
         {{true, kLockButton}, {false, 27}, {false, 28}}, {25}, true, false, 1, 1},
        {"the trade button confirms once",
         {{true, kLockButton}, {false, 27}, {false, 28}, {true, kTradeButton}, {false, 34}}, {25, 31}, false, false, 1,
         0},
        {"an own unlock disarms until the next double lock",
         {{true, kLockButton}, {false, 27}, {false, 28}, {false, 29}}, {25}, false, true, 1, 1},
        {"locked again after the unlock",
         {{true, kLockButton}, {false, 27}, {false, 28}, {false, 29}, {true, kLockButton}, {false, 27}}, {25, 25}, true,
         false, 1, 1},
        {"a partner unlock disarms the button and puts out its lamp",
         {{true, kLockButton}, {false, 27}, {false, 28}, {false, 30}}, {25}, false, false, 0, 1},
        {"the cancel button", {{true, kCancelButton}}, {10}, false, true, 0, 1},
        {"the close button", {{true, kCloseButton}}, {10}, false, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Ends the trade left by SetUp or by the row before, so that no lock or lamp carries over.
        // Start then drops the messages sent so far.
        Message(11);
        Start();
        for (const Action& action : c.m_kActions) {
            if (!action.m_bButton) {
                Message(action.m_uiWhat);
                continue;
            }
            // Indexed by Step, so the entries must keep the order of the enum.
            static constexpr std::int32_t kCommands[] = {UserTradeWin::CMD_LOCK, UserTradeWin::CMD_TRADE,
                                                         UserTradeWin::CMD_CANCEL, UserTradeWin::CMD_CLOSE};
            m_pkWin->OnCommand(kCommands[action.m_uiWhat], 0);
            Frame();
        }
        std::vector<std::uint32_t> sent;
        for (const Bytes& message : Zone()) {
            // The two header bytes come low byte first, with the department in the upper six bits
            // and the command in the lower ten. 19/25 is 19 * 1024 + 25 = 0x4C19, sent as 19 4C.
            const std::uint32_t opcode = message[0] | message[1] << 8;
            EXPECT_EQ(opcode >> 10, 19u);
            EXPECT_EQ(message.size(), 2u) << "these requests carry no body";
            sent.push_back(opcode & 0x3FF);
        }
        EXPECT_EQ(sent, c.m_kSent);
        EXPECT_EQ(m_pkWin->GetTradeButton()->IsEnabled(), c.m_bTradeEnabled);
        EXPECT_EQ(m_pkWin->GetLockButton()->IsEnabled(), c.m_bLockEnabled);
        EXPECT_EQ(m_pkWin->GetPartnerLockSprite()->GetFrame(), c.m_iPartnerLockFrame);
        EXPECT_EQ(m_pkWin->GetPartnerConfirmSprite()->GetFrame(), c.m_iPartnerConfirmFrame);
        EXPECT_EQ(m_pkWin->GetMoneyBox(0)->IsFocusable(), c.m_bLockEnabled) << "the boxes follow the lock";
    }
}

TEST_F(UserTradeWinTest, MoneyIsClampedToWhatThePlayerHas) {
    // Gem, gold, silver, copper typed; the money; the fields kept and which were lowered.
    struct Case {
        std::array<std::uint64_t, 4> m_aulTyped;
        std::uint64_t m_ulMoney;
        std::array<std::uint64_t, 4> m_aulFields;
        std::array<bool, 4> m_abLowered;
    };
    // 3 gems, 50 gold, 6 silver and 7 copper, or 350,006,007 copper.
    const std::uint64_t threeGems = MakeMoney(7, 6, 50, 3);
    // A field is limited only while the higher ones stand at the player's own amounts. With 3 gems
    // and 10 gold, 900 silver is fine, because 10 gold is already below 50; with 3 gems, 50 gold
    // and 6 silver, 8 copper drops to 7. In the row with 999 gold the gem field is flagged
    // although it goes from 0 up to 1.
    const Case cases[] = {
        {{0, 0, 0, 0}, threeGems, {0, 0, 0, 0}, {false, false, false, false}},
        {{2, 99, 999, 999}, threeGems, {2, 99, 999, 999}, {false, false, false, false}},
        {{5, 0, 0, 0}, threeGems, {3, 0, 0, 0}, {true, false, false, false}},
        {{5, 60, 0, 0}, threeGems, {3, 50, 0, 0}, {true, true, false, false}},
        {{3, 10, 900, 900}, threeGems, {3, 10, 900, 900}, {false, false, false, false}},
        {{3, 50, 6, 8}, threeGems, {3, 50, 6, 7}, {false, false, false, true}},
        // 999 gold outgrow a gem: never more than the player has.
        {{0, 999, 0, 0}, MakeMoney(0, 0, 0, 1), {1, 0, 0, 0}, {true, true, false, false}},
        {{0, 0, 0, 5}, 0, {0, 0, 0, 0}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        const TradeMoneyClamp clamp = UserTradeWin::ClampMoney(c.m_aulTyped, c.m_ulMoney);
        EXPECT_EQ(clamp.m_aulFields, c.m_aulFields) << c.m_aulTyped[0] << " " << c.m_aulTyped[1];
        EXPECT_EQ(clamp.m_abLowered, c.m_abLowered) << c.m_aulTyped[0] << " " << c.m_aulTyped[1];
        EXPECT_LE(clamp.m_ulAmount, c.m_ulMoney);
        // The amount must be exactly what the four fields add up to, since the fields are what the
        // player sees and the amount is what can be sent.
        EXPECT_EQ(clamp.m_ulAmount, MakeMoney(c.m_aulFields[3], c.m_aulFields[2], c.m_aulFields[1], c.m_aulFields[0]));
    }
}

TEST_F(UserTradeWinTest, TypedMoneyGoesOutAfterAPauseOrAtOnceBeforeTheLock) {
    AccountCharData::Instance().SetMoney(MakeMoney(0, 0, 50, 3));
    Type(0, "5");
    // The change is noticed in this frame, and the pause counts from here: 0.69 seconds later
    // nothing has gone out, and at 0.71 the amount has.
    Frame();
    EXPECT_EQ(BoxText(0), "3") << "five gems typed, three owned";
    EXPECT_TRUE(Zone().empty());
    Frame(0.69f);
    EXPECT_TRUE(Zone().empty());
    Frame(0.02f);
    // The clamped 3 gems are sent, 300,000,000 copper, and not the 5 that were typed.
    const std::uint64_t amount = MakeMoney(0, 0, 0, 3);
    Bytes body(8, 0);
    for (int i = 0; i < 8; ++i) {
        body[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(amount >> (8 * i));
    }
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(19, 21, body)}));

    // A change and the lock right after: the amount first, then the lock.
    Type(1, "7");
    Frame(0.1f);
    // Only 0.1 seconds have passed since the change, so the lock itself has to push the amount
    // out. The other way round, the server would get a new amount for a side that is already
    // locked.
    m_pkWin->OnCommand(UserTradeWin::CMD_LOCK, 0);
    // The gem box still holds 3 from before, so the new amount is 3 gems and 7 gold.
    const std::uint64_t locked = MakeMoney(0, 0, 7, 3);
    for (int i = 0; i < 8; ++i) {
        body[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(locked >> (8 * i));
    }
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(19, 21, body), GameTestMessage(19, 25)}));
    // A full second is longer than the pause. If the send before the lock had left the change
    // pending, the amount would go out a second time here.
    Frame(1.0f);
    EXPECT_TRUE(Zone().empty()) << "nothing left to send";
}

TEST_F(UserTradeWinTest, OnlyAnEmptyOwnSlotTakesABagItemAndTheServerPlacesIt) {
    NiPointer<Item> lot = ItemFactory::CreateById(kTradeLot);
    ItemContainer::Instance().StoreItem(9, lot, 6);
    NiPointer<Item> scroll = ItemFactory::CreateById(kTradeScroll);
    ItemContainer::Instance().StoreItem(9, scroll, 8);
    // A partner slot refuses.
    EXPECT_FALSE(DropBagItem(0, 6, m_pkWin->GetPartnerSlot(0)));
    ASSERT_TRUE(DropBagItem(0, 6));
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(19, 13, {6})}));
    EXPECT_EQ(m_pkWin->GetOwnSlot(0)->GetItem(), nullptr) << "only the answer puts it there";
    Message(15, {6, 0});
    // A filled slot refuses; so does every slot while the own side is locked.
    EXPECT_FALSE(DropBagItem(0, 8));
    // The lock comes from the server's message alone, without a press of the button, and that is
    // enough to make the own slots refuse.
    Message(27);
    EXPECT_FALSE(DropBagItem(1, 8));
    Message(29);
    EXPECT_TRUE(DropBagItem(1, 8));
    // Zone collects everything since the first accepted drop, so this single message also shows
    // that the two refused drops sent nothing.
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(19, 13, {8})}));

    // A press on a filled own slot drags it back to the bag (kind 7), unless locked.
    m_pkWin->OnCommand(UserTradeWin::CMD_SLOT, 0);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkContents->m_iLocation, UserTradeWin::kDragKind);
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkContents->m_iSlot, 0);
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkContents->m_pkItem, lot.Get());
    // Cleared so that the null checks below speak for their own press and not for this drag.
    RkWinMgr::ms_pkDrag = nullptr;
    // Slot 1 is still empty: its drop was requested above, but no 19/15 has answered it.
    m_pkWin->OnCommand(UserTradeWin::CMD_SLOT, 1);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr) << "an empty slot starts nothing";
    Message(27);
    m_pkWin->OnCommand(UserTradeWin::CMD_SLOT, 0);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
}

TEST_F(UserTradeWinTest, TheOwnDeathCancelsTheTradeAndEscapeCancelsNothing) {
    // Escape closes the window as any other: the trade goes on.
    m_kMgr.Close(m_pkWin);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(Zone().empty());
    // The trade is still running behind the closed window, so it is ended by the server's message
    // before a new one starts.
    Message(11);
    Start();
    const Bytes menu(9, 0);
    m_kGame.On_NC_CHAR_DEADMENU_CMD(static_cast<std::int32_t>(menu.size()), menu.data());
    m_kMgr.ProcessRequests();
    // The cancel goes out and the window closes in the same step, without waiting for the server
    // to confirm the end.
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(19, 10)}));
    EXPECT_FALSE(m_pkWin->IsShown());
}

} // namespace

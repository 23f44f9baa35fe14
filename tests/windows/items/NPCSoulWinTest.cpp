// The soul-stone shop on the demo data: 15/5 opens it beside the inventory with its prices
// and limits; a left click buys one stone (20/1, 20/2), a right click with Ctrl the most
// that money and limit allow, with Shift asks for the count up to that; the limit and the
// money refuse with a line; a stone priced 0 is not sold.

#include "windows/items/NPCSoulWin.h"

#include "platform/KeyboardFocus.h"
#include "platform/VirtualKeys.h"
#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/EditWin.h"
#include "windows/items/DivideWin.h"

#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the value low byte first over four bytes that must already exist, as the body is not
// enlarged. A price of 150 becomes 96 00 00 00.
void PutSoulU32(Bytes& body, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        body[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// 15/5: HP limit and price, then SP limit and price.
Bytes SoulShopBody(std::uint32_t hpLimit, std::uint32_t hpPrice, std::uint32_t spLimit, std::uint32_t spPrice) {
    // The bytes at 0 to 3 and 12 to 15 keep the filler 0xEE. A field read from a wrong offset
    // would then give a huge number instead of a believable zero.
    Bytes body(24, 0xEE);
    PutSoulU32(body, 4, hpLimit);
    PutSoulU32(body, 8, hpPrice);
    PutSoulU32(body, 16, spLimit);
    PutSoulU32(body, 20, spPrice);
    return body;
}

// Tests open the shop with a server body, set the carried stones, money and keys, and send the
// window the command a click would send. The outcome is the message to the zone or the refusal
// line.
class NPCSoulWinTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        m_pkWin = dynamic_cast<NPCSoulWin*>(m_kGame.GetWin(GameWinSlot::NPCSoulWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real window";
    }
    void TearDown() override {
        // Key states and stone counts outlive the window. Resetting them here also covers a test
        // that a fatal assertion ended while a key was still held.
        platform::SetVirtualKeyState(platform::VK_SHIFT, false);
        platform::SetVirtualKeyState(platform::VK_CONTROL, false);
        AccountCharData::Instance().SetHPStoneCount(0);
        AccountCharData::Instance().SetSPStoneCount(0);
        NpcShopWinTest::TearDown();
    }
    // The body goes in as if it had just arrived, the queued requests show the windows, and the
    // messages sent meanwhile are dropped so that tests see only their own.
    void OpenShop(const Bytes& body) {
        m_kGame.On_NC_MENU_OPENSOULSHOP_CMD(static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
        Zone();
    }

    NPCSoulWin* m_pkWin = nullptr;
};

TEST_F(NPCSoulWinTest, TheShopOpensBesideTheInventoryAndItsCloseButtonEndsTheNpcMenu) {
    OpenShop(SoulShopBody(10, 100, 20, 150));
    EXPECT_TRUE(m_pkWin->IsShown());
    EXPECT_TRUE(m_kGame.GetWin(GameWinSlot::InventoryWin)->IsShown());
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 1);
    std::uint32_t limit = 0, price = 0;
    // The SP pair is the one behind the second filler block, and its numbers differ from the HP
    // pair, so mixed-up kinds or offsets would show.
    ASSERT_TRUE(NPCSoulWin::GetStoneTerms(NPCSoulWin::KIND_SP, limit, price));
    EXPECT_EQ(limit, 20u);
    EXPECT_EQ(price, 150u);
    ASSERT_NE(m_pkWin->GetButton(NPCSoulWin::KIND_HP), nullptr);
    // The button's command data carries the kind, which is how a single buy command serves both
    // stones.
    EXPECT_EQ(m_pkWin->GetButton(NPCSoulWin::KIND_SP)->GetRightCommandData(), NPCSoulWin::KIND_SP);
    m_pkWin->OnCommand(NPCSoulWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(8, 11)});
    EXPECT_FALSE(m_pkWin->IsShown());
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
}

TEST_F(NPCSoulWinTest, ClicksBuyWhatTheLimitAndTheMoneyAllow) {
    enum Keys { NONE, CTRL, SHIFT };
    // With Ctrl the count is the smallest of limit minus carried, money divided by price, and
    // 65,535. Limit 10, carried 7, price 100, money 500 gives min(3, 5) = 3. In the row above 32
    // bits, 5,000,000,000 / 1,000,000,000 pays for 5; cut to 32 bits the money would be
    // 705,032,704 and pay for none.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiLimit;
        std::uint16_t m_usCarried;
        std::uint32_t m_uiPrice;
        std::uint64_t m_ulMoney;
        std::int32_t m_iKind;
        std::int32_t m_iCommand;
        Keys m_eKeys;
        Bytes m_kSent;              // the body of 20/1 (HP) or 20/2 (SP); empty: nothing
        std::uint32_t m_uiRefusal;  // TextData; 0 none
    } cases[] = {
        {"left: one", 10, 7, 100, 500, NPCSoulWin::KIND_HP, NPCSoulWin::CMD_BUY_ONE, NONE, {1, 0}, 0},
        {"right: one", 10, 7, 100, 500, NPCSoulWin::KIND_SP, NPCSoulWin::CMD_BUY_MORE, NONE, {1, 0}, 0},
        {"right with Ctrl: the 3 the limit leaves", 10, 7, 100, 500, NPCSoulWin::KIND_HP, NPCSoulWin::CMD_BUY_MORE,
         CTRL, {3, 0}, 0},
        {"right with Ctrl: the 2 the money pays", 10, 0, 100, 250, NPCSoulWin::KIND_HP, NPCSoulWin::CMD_BUY_MORE,
         CTRL, {2, 0}, 0},
        {"at the limit, left", 10, 10, 100, 500, NPCSoulWin::KIND_HP, NPCSoulWin::CMD_BUY_ONE, NONE, {},
         NPCSoulWin::kLimitText},
        {"at the limit, right", 10, 10, 100, 500, NPCSoulWin::KIND_SP, NPCSoulWin::CMD_BUY_MORE, CTRL, {},
         NPCSoulWin::kLimitText},
        {"no money for one", 10, 0, 100, 99, NPCSoulWin::KIND_HP, NPCSoulWin::CMD_BUY_ONE, NONE, {},
         NPCSoulWin::kNoMoneyText},
        {"money above 32 bits buys", 100, 0, 1000000000, 5000000000ull, NPCSoulWin::KIND_HP,
         NPCSoulWin::CMD_BUY_MORE, CTRL, {5, 0}, 0},
        {"a count above 16 bits is held at 65,535", 100000, 0, 1, 1000000, NPCSoulWin::KIND_HP,
         NPCSoulWin::CMD_BUY_MORE, CTRL, {0xFF, 0xFF}, 0},
        {"priced 0: not sold", 10, 0, 0, 500, NPCSoulWin::KIND_SP, NPCSoulWin::CMD_BUY_ONE, NONE, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Both kinds get the same terms and the same carried count, so a row's kind decides only
        // which message is expected. Opening the shop again replaces the terms of the row before.
        OpenShop(SoulShopBody(c.m_uiLimit, c.m_uiPrice, c.m_uiLimit, c.m_uiPrice));
        AccountCharData::Instance().SetHPStoneCount(c.m_usCarried);
        AccountCharData::Instance().SetSPStoneCount(c.m_usCarried);
        AccountCharData::Instance().SetMoney(c.m_ulMoney);
        m_kGame.ShowSystemMessage("");
        // Ctrl is down only while the command runs, so it cannot leak into the next row.
        platform::SetVirtualKeyState(platform::VK_CONTROL, c.m_eKeys == CTRL);
        m_pkWin->OnCommand(c.m_iCommand, c.m_iKind);
        platform::SetVirtualKeyState(platform::VK_CONTROL, false);
        // An empty body in the table stands for no message at all, not for a message without a
        // body.
        const std::vector<Bytes> sent =
            c.m_kSent.empty() ? std::vector<Bytes>{}
                              : std::vector<Bytes>{GameTestMessage(20, c.m_iKind == NPCSoulWin::KIND_HP ? 1 : 2,
                                                                   c.m_kSent)};
        EXPECT_EQ(Zone(), sent);
        EXPECT_EQ(m_kGame.GetLastSystemMessage(),
                  std::string(c.m_uiRefusal ? TextData::GetText(c.m_uiRefusal) : ""));
    }
}

TEST_F(NPCSoulWinTest, ShiftAsksForTheCountUpToWhatTheLimitAndMoneyAllowAndZeroSendsNothing) {
    OpenShop(SoulShopBody(10, 100, 10, 100));
    // The bound is min(10 - 7, 500 / 100) = 3, so here the limit decides and not the money.
    AccountCharData::Instance().SetHPStoneCount(7);
    AccountCharData::Instance().SetMoney(500);
    platform::SetVirtualKeyState(platform::VK_SHIFT, true);
    m_pkWin->OnCommand(NPCSoulWin::CMD_BUY_MORE, NPCSoulWin::KIND_HP);
    platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    // With Shift the click only opens the count dialog; nothing is bought until it is answered.
    EXPECT_TRUE(Zone().empty());
    auto* dialog = dynamic_cast<DivideWin*>(m_kGame.GetWin(GameWinSlot::DivideWin));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(std::string(dialog->GetEdit()->GetText()), "3") << "the bound";
    // One more than the bound: confirming it must not buy 4, and not the allowed 3 either.
    dialog->GetEdit()->SetText("4");
    dialog->Confirm();
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(Zone().empty()) << "above the bound";
    dialog->Cancel();
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(Zone().empty()) << "cancelling answers 0";
    // The answer for SP stones is given directly as a command, without the dialog. No SP stone is
    // carried and the money pays for five, so 2 goes out unchanged, as two bytes with the low one
    // first.
    m_pkWin->OnCommand(NPCSoulWin::CMD_SP_AMOUNT, 2);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(20, 2, {2, 0})});
}

} // namespace

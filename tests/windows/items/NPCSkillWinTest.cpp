// The skill trainer on the demo data: 15/10 sorts the scrolls into class-line lists and
// opens the window on the player's class line; a right click buys a scroll for its price
// (12/3, count 1), money equal to the price included; learned skills are grey and still
// for sale; 36 slots a page; the production tab without a trade asks the game screen to
// offer one (message 55).

#include "windows/items/NPCSkillWin.h"

#include "data/LearnedSkills.h"
#include "data/UseClassType.h"
#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/RkWinText.h"

#include <string>

namespace {

constexpr std::uint16_t kScrollSlash1 = 280;     // skill 1, 200 copper
constexpr std::uint16_t kScrollStrike = 283;     // skill 10
constexpr std::uint16_t kScrollGuard = 284;      // the class lines 6 and 11 only
constexpr std::uint16_t kScrollMastery1 = 285;   // passive skill 20000
constexpr std::uint16_t kScrollGoods = 296;      // no scroll

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::uint8_t, std::uint16_t>>;

// Builds the 15/10 body: a 16-bit entry count, low byte first, two zero bytes, then three bytes
// for each entry. One entry {0, 280} gives 01 00 00 00, then 00 18 01, since 280 is 0x0118.
Bytes SkillShopBody(const Entries& entries) {
    Bytes body{static_cast<std::uint8_t>(entries.size()), static_cast<std::uint8_t>(entries.size() >> 8), 0, 0};
    for (const auto& [place, id] : entries) {
        body.insert(body.end(), {place, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)});
    }
    return body;
}

// Each test hands a server body to the game screen's handler, lets the queued requests run, and
// then drives the real window through OnCommand. Results are read from the slots, from the shared
// shop lists and from the messages sent to the zone.
class NPCSkillWinTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        ASSERT_TRUE(UseCalssTypeTable::Load("ResSystem\\UseClassTypeInfo.zrn"));
        // The cast gives null when the slot holds a window of another type; the fatal assertion
        // then keeps the test body from running with a null window.
        m_pkWin = dynamic_cast<NPCSkillWin*>(m_kGame.GetWin(GameWinSlot::NPCSkillWin));
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real window";
        // Learned skills are shared by the whole process and decide which slots are grey, so they
        // are cleared both before and after a test.
        ClearSkillLists();
        AccountCharData::Instance().SetClass(3);
    }
    void TearDown() override {
        ClearSkillLists();
        NpcShopWinTest::TearDown();
    }
    void OpenShop(const Entries& entries) {
        const Bytes body = SkillShopBody(entries);
        m_kGame.On_NC_MENU_SHOPOPENSKILL_CMD(static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
        // Zone() hands over the messages sent so far and forgets them. Dropping them here lets a
        // later Zone() show only what the test itself caused.
        Zone();
    }
    // The skill id of each shown slot (0xFFFF for a hidden one), up to the last shown.
    std::vector<std::uint16_t> ShownSkills() const {
        // Hidden slots between shown ones stay in the result as 0xFFFF, so a gap in the shop can
        // be checked. Only the hidden tail is cut off, and a page with nothing shown gives an
        // empty vector.
        std::vector<std::uint16_t> ids;
        for (std::size_t i = 0; i < NPCSkillWin::kSlotCount; ++i) {
            const NPCSkillInvWin* slot = m_pkWin->GetSlot(i);
            ids.push_back(slot->IsShown() ? slot->GetSkillId() : 0xFFFF);
        }
        while (!ids.empty() && ids.back() == 0xFFFF) {
            ids.pop_back();
        }
        return ids;
    }
    std::string PageText() const {
        const RkWinText* text = m_pkWin->GetPageText();
        // Both the text object and its string may be null, and a std::string must not be made from
        // a null pointer.
        return text && text->GetText() ? text->GetText() : "";
    }

    NPCSkillWin* m_pkWin = nullptr;
};

TEST_F(NPCSkillWinTest, ScrollsAreSortedByClassLineAndKindAndTheWindowOpensOnTheOwnLine) {
    // Places count within one list, not over the whole body. That is why 0 and 1 can come again
    // for scrolls that go to another class line or to the passive kind.
    OpenShop({{0, kScrollSlash1}, {1, 281}, {2, kScrollGoods}, {3, kScrollStrike}, {0, kScrollGuard},
              {0, kScrollMastery1}, {1, 286}});
    EXPECT_TRUE(m_pkWin->IsShown());
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 1);
    EXPECT_EQ(m_pkWin->GetClassLine(), 0) << "job 3";
    EXPECT_EQ(ShownSkills(), (std::vector<std::uint16_t>{1, 2, 0xFFFF, 10})) << "the goods leave a gap";
    // Usable by the lines 6 and 11: bit 11 is tested first.
    EXPECT_EQ(NpcShopLists::GetSkillShopList(1, true).GetCount(), 0u);
    EXPECT_EQ(NpcShopLists::GetSkillShopList(2, true).GetCount(), 1u);
    m_pkWin->OnCommand(NPCSkillWin::CMD_CLASS_LINE, 2);
    EXPECT_EQ(ShownSkills(), std::vector<std::uint16_t>{11});
    m_pkWin->OnCommand(NPCSkillWin::CMD_CLASS_LINE, 0);
    m_pkWin->OnCommand(NPCSkillWin::CMD_PASSIVE, 0);
    EXPECT_EQ(ShownSkills(), (std::vector<std::uint16_t>{20000, 20001}));
    m_pkWin->OnCommand(NPCSkillWin::CMD_CLASS_LINE, 6);
    EXPECT_EQ(m_pkWin->GetClassLine(), 0) << "no seventh line";
    // Job 27 reopens on the sixth line; the kind tab stays.
    AccountCharData::Instance().SetClass(27);
    // This handler needs no body: the window opens again on lists that are already filled, and
    // only the class line is chosen anew.
    m_kGame.On_NC_MENU_OPENSKILLSHOP_CMD(0, nullptr);
    EXPECT_EQ(m_pkWin->GetClassLine(), 5);
    EXPECT_EQ(m_pkWin->GetKind(), NPCSkillWin::KIND_PASSIVE);
    m_pkWin->OnCommand(NPCSkillWin::CMD_CLOSE, 0);
    m_kMgr.ProcessRequests();
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(8, 11)});
    EXPECT_FALSE(m_pkWin->IsShown());
}

TEST_F(NPCSkillWinTest, ARightClickBuysForThePriceAndLearnedSkillsAreGreyButForSale) {
    OpenShop({{0, kScrollSlash1}, {1, 281}});
    ASSERT_TRUE(AddLearnedSkill(1, nullptr, 0));
    // The skill was learned after the window had filled its slots, so the grey state is read only
    // after a refresh.
    m_pkWin->Refresh();
    EXPECT_TRUE(m_pkWin->GetSlot(0)->IsGreyed());
    EXPECT_FALSE(m_pkWin->GetSlot(1)->IsGreyed());
    // The two rows stand on either side of the price of 200. Both buy from slot 0, whose skill is
    // already learned, so the first row also proves that a grey scroll can be bought.
    const struct {
        const char* m_pcName;
        std::uint64_t m_ulMoney;
        bool m_bSent;
    } cases[] = {{"money equal to the price", 200, true}, {"a copper short", 199, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Wipes the line left by an earlier case; otherwise a purchase that shows no message could
        // not be told from one that was refused.
        m_kGame.ShowSystemMessage("");
        AccountCharData::Instance().SetMoney(c.m_ulMoney);
        m_pkWin->OnCommand(NPCSkillWin::CMD_BUY, 0);
        // The body is the scroll id in two bytes and the count in four, low byte first: 280 goes
        // out as 18 01, the count 1 as 01 00 00 00.
        EXPECT_EQ(Zone(), c.m_bSent ? std::vector<Bytes>{GameTestMessage(12, 3, {kScrollSlash1 & 0xFF,
                                                                                  kScrollSlash1 >> 8, 1, 0, 0, 0})}
                                    : std::vector<Bytes>{});
        EXPECT_EQ(m_kGame.GetLastSystemMessage(),
                  std::string(c.m_bSent ? "" : TextData::GetText(NPCSkillWin::kNoMoneyText)));
    }
    m_pkWin->OnCommand(NPCSkillWin::CMD_BUY, 5);
    EXPECT_TRUE(Zone().empty()) << "an empty slot";
}

TEST_F(NPCSkillWinTest, ThirtySixSlotsAPage) {
    Entries entries;
    // One entry more than a page holds: places 0 to 35 fill the first page and place 36 is alone
    // on the second.
    for (int i = 0; i < 37; ++i) {
        entries.emplace_back(static_cast<std::uint8_t>(i), kScrollSlash1);
    }
    OpenShop(entries);
    EXPECT_EQ(PageText(), "1 / 2");
    m_pkWin->OnCommand(NPCSkillWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(PageText(), "2 / 2");
    EXPECT_EQ(ShownSkills(), std::vector<std::uint16_t>{1});
    // GetPage counts from 0 while the text counts from 1, so "2 / 2" is page 1. A further step on
    // the last page changes nothing.
    m_pkWin->OnCommand(NPCSkillWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 1);
    m_pkWin->OnCommand(NPCSkillWin::CMD_PREV_PAGE, 0);
    EXPECT_EQ(PageText(), "1 / 2");
}

TEST_F(NPCSkillWinTest, TheProductionTabWithoutATradeAsksTheGameScreenToOfferOne) {
    OpenShop({{0, kScrollSlash1}});
    RkWin* skillBook = m_kGame.GetWin(GameWinSlot::SkillWin);
    ASSERT_NE(skillBook, nullptr);
    // The skill book is hidden first, so that finding it shown afterwards can only come from the
    // production tab.
    skillBook->Show(false);
    m_pkWin->OnCommand(NPCSkillWin::CMD_PRODUCTION, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(skillBook->IsShown()) << "message 55 opens the skill book's trade choice";
    // The tab is chosen even though no trade is known; its list is empty because the only scroll
    // sold teaches skill 1.
    EXPECT_EQ(m_pkWin->GetKind(), NPCSkillWin::KIND_PRODUCTION);
    EXPECT_TRUE(ShownSkills().empty());
}

} // namespace

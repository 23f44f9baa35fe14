// The academy's money and item reward windows on the demo layouts: the lists they take,
// what the master registers and resets, the refusals of everyone else, the slots' drops
// and missing marks, and where the storage contents go when they arrive.

#include "windows/guild/GuildAcademyRewardWins.h"

#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/ByteFields.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/ItemFactory.h"
#include "game/GameFrameWork.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/guild/AcademyStorageModel.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildAcademyTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Demo items: 100 + class (class 0 stacks 99, class 24 stacks 200, class 5 a weapon).
constexpr std::uint16_t kLotItem = 100;
// The three items behave differently in the reward slots: the lot has a count the master can edit,
// the amount item must be dropped as a whole stack, and the weapon is registered without a count
// of its own.
constexpr std::uint16_t kAmountItem = 124;
constexpr std::uint16_t kWeaponItem = 105;

// Low byte first, the order of the numbers in the guild messages. A 64-bit amount is built from
// two of these, the low half first.
GuildBytes RewardLe32(std::uint32_t v) {
    GuildBytes b(4);
    PutU32(b.data(), v);
    return b;
}

GuildBytes RewardJoin(std::initializer_list<GuildBytes> parts) {
    GuildBytes all;
    for (const GuildBytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// 38/50: result 6272, count, {first level, u64 amount}.
GuildBytes MoneyList(const std::vector<std::pair<std::uint8_t, std::uint64_t>>& entries) {
    // The result code comes low byte first: 0x80, 0x18 is 0x1880, which is 6272. The count is a
    // single byte, so a list can hold at most 255 entries. Each entry then adds 9 bytes.
    GuildBytes body = {0x80, 0x18, static_cast<std::uint8_t>(entries.size())};
    for (const auto& [level, amount] : entries) {
        body.push_back(level);
        const GuildBytes low = RewardLe32(static_cast<std::uint32_t>(amount));
        const GuildBytes high = RewardLe32(static_cast<std::uint32_t>(amount >> 32));
        body.insert(body.end(), low.begin(), low.end());
        body.insert(body.end(), high.begin(), high.end());
    }
    return body;
}

// One reward as the tests write it. In these tests kind 3 goes with the lot item, whose value is
// its count, and kind 2 with the weapon and the amount item, whose value is 0.
struct RewardEntry {
    std::uint8_t m_ucLevel;
    std::uint16_t m_usItem;
    std::uint32_t m_uiKind;
    std::uint64_t m_ulValue;
};

GuildBytes RewardEntryBytes(const RewardEntry& e) {
    // The same bytes serve the list the server sends and the one the master registers. The level
    // is at 0, the item id at 1, the kind at 4 and the value at 8, low half first; byte 3 is 1 in
    // each entry.
    GuildBytes entry(GuildAcademyItemRewardWin::kEntrySize, 0);
    entry[0] = e.m_ucLevel;
    PutU16(entry.data() + 1, e.m_usItem);
    entry[3] = 1;
    PutU32(entry.data() + 4, e.m_uiKind);
    PutU32(entry.data() + 8, static_cast<std::uint32_t>(e.m_ulValue));
    PutU32(entry.data() + 12, static_cast<std::uint32_t>(e.m_ulValue >> 32));
    return entry;
}

// 38/54: result 6280, count, 16-byte entries.
GuildBytes ItemList(const std::vector<RewardEntry>& entries) {
    // 0x88, 0x18 is 0x1888, which is 6280.
    GuildBytes body = {0x88, 0x18, static_cast<std::uint8_t>(entries.size())};
    for (const RewardEntry& e : entries) {
        const GuildBytes entry = RewardEntryBytes(e);
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

// Feeds server messages to the task tree and checks what the two windows show, what they send and
// which texts they post. The tests start as an ordinary member outside a guild; BeMaster and a
// guild message change that where a test needs it.
class GuildAcademyRewardWinsTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        m_kOldName = AccountCharData::Instance().GetCharName();
        // This name is what makes the player the master later: BeMaster gives the academy the same
        // one. The old name is kept because the character data is a shared instance.
        AccountCharData::Instance().SetCharName("Me");
        // The academy storage is the game framework's.
        RkFrameMgr::Instance().Register(new GameFrameWork);
        GuildTask::New(&m_kPosts);
        m_pkAcademy = GuildAcademyTask::New(&m_kPosts);
        // The tick runs before the task is asked for its windows.
        TickTasks(0.0f);
        m_pkMoney = m_pkAcademy->GetMoneyRewardWin();
        m_pkItems = m_pkAcademy->GetItemRewardWin();
        ASSERT_NE(m_pkMoney, nullptr);
        ASSERT_NE(m_pkItems, nullptr);
        // Reading the sent messages also empties the record, so what the setup sent is discarded
        // here and each test sees only its own.
        World();
        Zone();
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        // Taken down in the reverse order of SetUp: the academy task, the guild task, then the
        // frame manager with the game framework that holds the storage.
        GuildAcademyTask::Release();
        GuildTask::Release();
        RkFrameMgr::Instance().Shutdown();
        AccountCharData::Instance().SetCharName(m_kOldName);
        GuildDemoWinTest::TearDown();
    }
    void BeMaster() {
        // The master's name is a field of 20 bytes filled up with zeros.
        GuildBytes name(20, 0);
        name[0] = 'M';
        name[1] = 'e';
        m_pkAcademy->SetMasterName(name.data());
    }
    // The four boxes of one bracket from the largest unit to the smallest: 1234567 reads "0", "1",
    // "234", "567".
    std::vector<std::string> Row(std::size_t row) const {
        std::vector<std::string> texts;
        for (std::size_t unit = 0; unit < 4; ++unit) {
            texts.emplace_back(m_pkMoney->GetAmountBox(row, unit)->GetText());
        }
        return texts;
    }
    static std::string Text1(std::uint32_t id) { return TextData::GetText(id); }
    // A zero-count academy storage reply as it reaches the task.
    static RkWin* StorageArrives() { return GuildAcademyTask::StorageArrived(); }

    std::string m_kOldName;
    GuildPostRecorder m_kPosts;
    GuildAcademyTask* m_pkAcademy = nullptr;
    GuildAcademyMoneyRewardWin* m_pkMoney = nullptr;
    GuildAcademyItemRewardWin* m_pkItems = nullptr;
};

TEST_F(GuildAcademyRewardWinsTest, TheMoneyListFillsItsBracketsAndAsksForTheStorage) {
    // Brackets are found by their first level exactly. Level 16 starts the second one and fills
    // row 1, while 15 lies inside the first bracket (10 to 15) and is passed over.
    ASSERT_TRUE(GuildTaskTree::Take(38, 50, MoneyList({{16, 1234567}, {15, 999}})));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkMoney));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"0", "1", "234", "567"}));
    // Other rows keep what they showed; the entry of level 15 names no bracket.
    EXPECT_EQ(Row(0), (std::vector<std::string>{"0", "0", "0", "0"}));
    // The byte after 38/109 tells who asks for the storage: 1 for the money rewards, 2 for the
    // item rewards and 0 for the storage button.
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(38, 109, {1})}));
    EXPECT_TRUE(m_pkMoney->IsStorageReplyPending());
    // Not the master: the boxes may not take the focus, registering only says so.
    EXPECT_FALSE(m_pkMoney->GetAmountBox(1, 1)->IsFocusable());
    m_pkMoney->OnCommand(GuildAcademyMoneyRewardWin::CMD_REGISTER, 0);
    EXPECT_TRUE(World().empty());
    EXPECT_EQ(m_kPosts.m_kTexts, std::vector<std::string>{Text1(GuildAcademyRewardWin::kNotMasterText)});
    // The storage reply that follows is the window's, not an opening of the storage.
    EXPECT_EQ(StorageArrives(), nullptr);
    EXPECT_FALSE(m_pkMoney->IsStorageReplyPending());
    // Closing gives the storage up.
    m_kMgr.Close(m_pkMoney);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(38, 111, {1})}));
}

TEST_F(GuildAcademyRewardWinsTest, TheMasterRegistersTenBracketsOfNinetyOneBytes) {
    BeMaster();
    // An empty list still opens the window, and the boxes are set up for the master because
    // BeMaster came first.
    ASSERT_TRUE(GuildTaskTree::Take(38, 50, MoneyList({})));
    EXPECT_TRUE(m_pkMoney->GetAmountBox(0, 0)->IsFocusable());
    // Empties the boxes, so the eight untouched rows and the two middle boxes of row 2 test how an
    // empty text is counted.
    m_pkMoney->ClearInputs();
    m_pkMoney->GetAmountBox(2, 0)->SetText("1");
    m_pkMoney->GetAmountBox(2, 3)->SetText("5");
    // Discards what was sent so far, so that only the registration is compared below.
    World();
    m_pkMoney->OnCommand(GuildAcademyMoneyRewardWin::CMD_REGISTER, 0);
    GuildBytes expected = {10};
    const std::uint8_t firsts[] = {10, 16, 21, 26, 31, 36, 41, 46, 51, 56};
    for (std::size_t row = 0; row < 10; ++row) {
        // Empty boxes count 0; gem 1 and copper 5 make 100000005.
        const std::uint64_t amount = row == 2 ? 100000005u : 0u;
        expected.push_back(firsts[row]);
        const GuildBytes low = RewardLe32(static_cast<std::uint32_t>(amount));
        expected.insert(expected.end(), low.begin(), low.end());
        // The amounts fit into 32 bits, so the high half is four zero bytes.
        expected.insert(expected.end(), 4, 0);
    }
    // One count byte and ten entries of 9 bytes. All ten brackets are sent, also those with an
    // amount of 0.
    ASSERT_EQ(expected.size(), 91u);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 57, expected)}));
}

TEST_F(GuildAcademyRewardWinsTest, ResetIsAskedOfTheMasterAndRefusedToOthers) {
    // The refusal comes before the question: a player who isn't the master gets a text and no
    // confirm box.
    m_pkMoney->OnCommand(GuildAcademyMoneyRewardWin::CMD_RESET, 0);
    EXPECT_EQ(m_pkMoney->GetConfirmBox(), nullptr);
    EXPECT_EQ(m_kPosts.m_kTexts, std::vector<std::string>{Text1(GuildAcademyRewardWin::kResetRefusedText)});
    BeMaster();
    for (GuildAcademyRewardWin* win : {static_cast<GuildAcademyRewardWin*>(m_pkMoney),
                                       static_cast<GuildAcademyRewardWin*>(m_pkItems)}) {
        win->OnCommand(win == m_pkMoney ? std::int32_t{GuildAcademyMoneyRewardWin::CMD_RESET}
                                        : std::int32_t{GuildAcademyItemRewardWin::CMD_RESET},
                       0);
        MsgBox* box = win->GetConfirmBox();
        ASSERT_NE(box, nullptr);
        // Nothing is sent by the command alone. The button confirms, and the tick lets the answer
        // take effect before the next window is asked.
        box->PressButton1();
        TickTasks(0.0f);
    }
    // The money window was confirmed first, so its 38/65 stands before the item window's 38/69.
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 65), GameTestMessage(38, 69)}));
    // The reset answers empty the boxes and the slots.
    ASSERT_TRUE(GuildTaskTree::Take(38, 54, ItemList({{30, kLotItem, 3, 7}})));
    ASSERT_TRUE(GuildTaskTree::Take(38, 66, {0x50, 0x19}));
    ASSERT_TRUE(GuildTaskTree::Take(38, 70, {0x98, 0x19}));
    // After a reset the boxes are empty, unlike the "0" that a list leaves in units without money.
    EXPECT_STREQ(m_pkMoney->GetAmountBox(0, 0)->GetText(), "");
    EXPECT_EQ(m_pkItems->GetSlot(20)->GetItem(), nullptr);
    EXPECT_STREQ(m_pkItems->GetCountBox(20)->GetText(), "");
}

TEST_F(GuildAcademyRewardWinsTest, TheItemListChangesOnlyTheSlotsItNames) {
    BeMaster();
    // The slots start at level 10, so level 12 is slot 2 and level 30 below is slot 20.
    ASSERT_TRUE(GuildTaskTree::Take(38, 54, ItemList({{12, kWeaponItem, 2, 0}})));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkItems));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(38, 109, {2})}));
    // Only the first entry takes effect. Level 61 and the item id 0xFFFE put no item into a slot,
    // and slot 2 keeps the weapon of the list before.
    ASSERT_TRUE(GuildTaskTree::Take(38, 54, ItemList({{30, kLotItem, 3, 7}, {61, kLotItem, 3, 1}, {40, 0xFFFE, 2, 0}})));
    for (std::size_t i = 0; i < GuildAcademyItemRewardWin::kSlotCount; ++i) {
        const Item* item = m_pkItems->GetSlot(i)->GetItem();
        // 0xFFFF stands for an empty slot in this comparison.
        const std::uint16_t expected = i == 20 ? kLotItem : i == 2 ? kWeaponItem : 0xFFFF;
        EXPECT_EQ(item ? item->GetItemId() : 0xFFFF, expected) << i;
    }
    EXPECT_STREQ(m_pkItems->GetCountBox(20)->GetText(), "7");
    // The weapon came with the value 0, yet its box shows one piece.
    EXPECT_STREQ(m_pkItems->GetCountBox(2)->GetText(), "1");
    // The master may change a counted item's count.
    EXPECT_TRUE(m_pkItems->GetCountBox(20)->IsFocusable());
}

TEST_F(GuildAcademyRewardWinsTest, RegisteringBuildsOneEntryPerFilledSlotAndStopsOverTheStack) {
    BeMaster();
    // Nothing in the slots: a list of none.
    m_pkItems->OnCommand(GuildAcademyItemRewardWin::CMD_REGISTER, 0);
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 61, {0})}));
    // The list names level 30 before 11, but registering goes through the slots in order, so slot
    // 1 comes first in the message below.
    ASSERT_TRUE(GuildTaskTree::Take(38, 54, ItemList({{30, kLotItem, 3, 7}, {11, kAmountItem, 2, 0}})));
    // An emptied count registers 0.
    m_pkItems->GetCountBox(20)->SetText("");
    m_pkItems->OnCommand(GuildAcademyItemRewardWin::CMD_REGISTER, 0);
    const GuildBytes expected = RewardJoin({{2}, RewardEntryBytes({11, kAmountItem, 2, 0}),
                                            RewardEntryBytes({30, kLotItem, 3, 0})});
    EXPECT_EQ(World(), (std::vector<GameTestBytes>{GameTestMessage(38, 61, expected)}));
    // 150 of a stack of 99: the text, nothing sent.
    m_kPosts.Clear();
    m_pkItems->GetCountBox(20)->SetText("150");
    // The amount item in slot 1 is still in order, but one count over its stack holds back the
    // whole registration.
    m_pkItems->OnCommand(GuildAcademyItemRewardWin::CMD_REGISTER, 0);
    EXPECT_TRUE(World().empty());
    ASSERT_EQ(m_kPosts.m_kTexts.size(), 1u);
    EXPECT_NE(m_kPosts.m_kTexts[0].find("99"), std::string::npos) << m_kPosts.m_kTexts[0];
}

TEST_F(GuildAcademyRewardWinsTest, SlotsTakeDropsFromTheStorageAndTheOtherSlotsOfTheMasterOnly) {
    NiPointer<Item> lot = ItemFactory::CreateById(kLotItem);
    NiPointer<Item> amount = ItemFactory::CreateById(kAmountItem);
    ASSERT_TRUE(lot && amount);
    // The contents of a drop say where the item comes from. Only the storage and the reward slots
    // count as sources, so the location decides before the item does.
    DropContents fromStorage;
    fromStorage.m_iLocation = GuildAcademyItemRewardWin::kSourceStorage;
    fromStorage.m_iKind = DropContents::KIND_ITEM;
    fromStorage.m_pkItem = lot;
    EXPECT_FALSE(m_pkItems->DropIntoSlot(fromStorage, 5));
    BeMaster();
    DropContents fromBag = fromStorage;
    // Location 0 is neither of the two sources, so even the master is refused.
    fromBag.m_iLocation = 0;
    EXPECT_FALSE(m_pkItems->DropIntoSlot(fromBag, 5));
    // An amount item must come as a whole stack.
    DropContents partAmount = fromStorage;
    partAmount.m_pkItem = amount;
    EXPECT_FALSE(m_pkItems->DropIntoSlot(partAmount, 6));
    // The posts aren't cleared in between, so the three refusals appear in the order of the drops.
    EXPECT_EQ(m_kPosts.m_kTexts,
              (std::vector<std::string>{Text1(GuildAcademyRewardWin::kNotMasterText),
                                        Text1(GuildAcademyItemRewardWin::kWrongSourceText),
                                        Text1(GuildAcademyItemRewardWin::kWholeStackText)}));
    ASSERT_TRUE(m_pkItems->DropIntoSlot(fromStorage, 5));
    EXPECT_EQ(m_pkItems->GetSlot(5)->GetItem()->GetItemId(), kLotItem);
    // The cast takes the plain pointer out of the smart one, so the two objects are compared and
    // not their contents.
    EXPECT_NE(m_pkItems->GetSlot(5)->GetItem(), static_cast<Item*>(lot)) << "the slot shows an item of its own";
    EXPECT_STREQ(m_pkItems->GetCountBox(5)->GetText(), "1");
    // A slot's item picked up and dropped on another slot is copied there.
    m_pkItems->OnCommand(GuildAcademyItemRewardWin::CMD_SLOT, 5);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(m_pkItems->GetDragContents().m_iLocation, GuildAcademyItemRewardWin::kSourceReward);
    ASSERT_TRUE(m_pkItems->DropIntoSlot(m_pkItems->GetDragContents(), 9));
    // The drag is a global that the test ends by hand, so it doesn't reach into the next test.
    RkWinMgr::ms_pkDrag = nullptr;
    EXPECT_EQ(m_pkItems->GetSlot(9)->GetItem()->GetItemId(), kLotItem);
    EXPECT_NE(m_pkItems->GetSlot(5)->GetItem(), nullptr);
}

TEST_F(GuildAcademyRewardWinsTest, SlotsWhoseItemLeftTheStorageAreMarkedMissing) {
    BeMaster();
    ASSERT_TRUE(GuildTaskTree::Take(38, 54, ItemList({{30, kLotItem, 3, 7}, {31, kWeaponItem, 2, 0}})));
    // The lot lies in storage cell 40 although its reward is in slot 20: the check looks for the
    // item anywhere in the storage, not at a matching place. The weapon isn't stored at all.
    SetAcademyStorageItem(40, ItemFactory::CreateById(kLotItem));
    // The storage reply the list asked for checks the slots and opens nothing.
    EXPECT_EQ(StorageArrives(), nullptr);
    EXPECT_FALSE(m_pkItems->GetSlot(20)->IsMissing());
    EXPECT_TRUE(m_pkItems->GetSlot(21)->IsMissing());
    EXPECT_FALSE(m_pkItems->GetCountBox(21)->IsFocusable());
    // A missing slot's clicks do nothing.
    m_pkItems->GetSlot(21)->FireCommand();
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    // A cell change of the storage checks again.
    GuildAcademyTask::StoreItem(40, nullptr);
    EXPECT_TRUE(m_pkItems->GetSlot(20)->IsMissing());
    const NiPointer<Item> weapon = ItemFactory::CreateById(kWeaponItem);
    // 71 is the last cell of the storage. Putting the weapon there takes the mark off slot 21
    // again.
    GuildAcademyTask::StoreItem(71, weapon);
    EXPECT_FALSE(m_pkItems->GetSlot(21)->IsMissing());
    // Slots of 72 and above are not the storage's.
    const NiPointer<Item> beyond = ItemFactory::CreateById(kLotItem);
    // The lot is offered to a cell past the end. It isn't stored, so slot 20 stays missing.
    GuildAcademyTask::StoreItem(72, beyond);
    EXPECT_EQ(GetAcademyStorageItem(72), nullptr);
    EXPECT_TRUE(m_pkItems->GetSlot(20)->IsMissing());
}

TEST_F(GuildAcademyRewardWinsTest, StorageContentsNobodyAskedForOpenTheStorageWindow) {
    // Both windows ask for the storage, so two replies are owed. Each reply settles one request,
    // and only the third, which no window waits for, returns the storage window.
    ASSERT_TRUE(GuildTaskTree::Take(38, 50, MoneyList({})));
    ASSERT_TRUE(GuildTaskTree::Take(38, 54, ItemList({})));
    // The item rewards' request is answered first, then the money rewards'.
    EXPECT_EQ(StorageArrives(), nullptr);
    EXPECT_FALSE(m_pkItems->IsStorageReplyPending());
    EXPECT_TRUE(m_pkMoney->IsStorageReplyPending());
    EXPECT_EQ(StorageArrives(), nullptr);
    EXPECT_FALSE(m_pkMoney->IsStorageReplyPending());
    EXPECT_EQ(StorageArrives(), m_pkAcademy->GetStorageWin());
    // The storage button asks only in a guild.
    m_kPosts.Clear();
    Zone();
    m_pkItems->OnCommand(GuildAcademyItemRewardWin::CMD_STORAGE, 0);
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_kPosts.m_kTexts, std::vector<std::string>{Text1(GuildAcademyRewardWin::kNoGuildText)});
    // This message puts the player into a guild, which is what the button checks.
    ASSERT_TRUE(GuildTaskTree::Take(4, 18, GuildDataMessage(77, "Lions")));
    m_pkMoney->OnCommand(GuildAcademyMoneyRewardWin::CMD_STORAGE, 0);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(38, 109, {0})}));
}

TEST_F(GuildAcademyRewardWinsTest, TheFiguresShowTheMembersAndTheStorageMoney) {
    // The money is split into units of 100000000, 1000000, 1000 and 1, which gives 1, 23, 456 and
    // 789.
    SetAcademyStorageMoney(123456789);
    m_pkAcademy->SetValues(4, 9, 0);
    // The figures were changed behind the window's back, so it is told to read them again.
    m_pkItems->Refresh();
    const char* expected[] = {"1", "23", "456", "789"};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(m_pkItems->GetMoneyText(i), nullptr);
        EXPECT_STREQ(m_pkItems->GetMoneyText(i)->GetText(), expected[i]) << i;
    }
    // Only the two numbers are looked for, so the wording of the status text may change freely.
    const std::string status = m_pkItems->GetStatusText()->GetText();
    EXPECT_NE(status.find("9"), std::string::npos) << status;
    EXPECT_NE(status.find("4"), std::string::npos) << status;
}

} // namespace

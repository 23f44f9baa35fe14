// The guild tournament storage window and the team skill windows on the demo layouts and
// tables: the storage's requests byte for byte (withdraw 12/38, a right click 12/11, a
// split 12/13, a shop entry bought 12/3, closing 29/160), its refusals with their texts,
// its money in four coins; the team skills' two tabs, the use request only when the
// points pay for it, the cool time on the shown tab only, and the points message opening
// the small window.

#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"

#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "data/GameInfoTables.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "game/DialogWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/GuildTournamentStorage.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/character/SkillInvWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sent = std::vector<GameTestBytes>;

// Demo items: a potion that stacks to 99 and a sword of one piece.
constexpr std::uint16_t kGTPotion = 211;
constexpr std::uint16_t kGTSword = 143;

// The quantity and money dialogs as the storage window sees them: each opening kept.
class GTDialogDouble : public RkWin, public IDivideView, public IMoneyView {
public:
    // One recorded opening from either dialog. The divide form fills the bound and the flag; the
    // money form has neither and stores 0 and -1 in their place.
    struct Opened {
        RkWin* m_pkOwner;
        std::int32_t m_iKind;
        std::uint32_t m_uiBound;
        std::string m_kCaption;
        std::int32_t m_iFlag;
    };
    // The flag arrives in a call of its own and Open copies it into the record, so a window has to
    // set it before opening the dialog. It is not reset afterwards and carries over to later
    // openings.
    void SetRequesterFlag(std::int32_t iFlag) override { m_iFlag = iFlag; }
    // The two Open overloads differ in the type of the third argument and nothing else: unsigned
    // here for the quantity dialog, signed for the money dialog. The caption is copied, so a
    // record stays valid after the caller's text is gone; null becomes an empty string.
    void Open(RkWin* pkOwner, std::int32_t iKind, std::uint32_t uiBound, const char* pcCaption) override {
        m_kOpened.push_back({pkOwner, iKind, uiBound, pcCaption ? pcCaption : "", m_iFlag});
    }
    // Here the second argument is the command sent back on OK. It is kept in m_iKind so that tests
    // can check the answer command of both dialogs through the same field.
    void Open(RkWin* pkOwner, std::int32_t iOkCommand, std::int32_t, const char* pcCaption) override {
        m_kOpened.push_back({pkOwner, iOkCommand, 0, pcCaption ? pcCaption : "", -1});
    }
    void SetMessage(const char* pcText) override { m_kMessage = pcText ? pcText : ""; }

    std::vector<Opened> m_kOpened;
    std::string m_kMessage;
    std::int32_t m_iFlag = 0;
};

// Window factory installed as m_kMakeWindow. The windows under test are the real classes, while
// the two dialogs they question are replaced by the recording double.
RkWin* MakeGTStorageTestWindow(const GameWinRequest& kRequest) {
    switch (kRequest.m_eClass) {
    case GameWinClass::GuildTournamentStorageWin:
        return GuildTournamentStorageWin::New(kRequest.m_pkOwner);
    case GameWinClass::GTTSkillWin:
        return GTTSkillWin::New(kRequest.m_pkOwner);
    case GameWinClass::GTTMiniSkillWin:
        return GTTMiniSkillWin::New(kRequest.m_pkOwner);
    case GameWinClass::DivideWin:
    // Both dialog classes get the same double because it implements both view interfaces. Each is
    // created under its own class name.
    case GameWinClass::MoneyWin: {
        const char* pcName = GameWinClassName(kRequest.m_eClass);
        return NewRegisteredWindow<GTDialogDouble>(
            [pcName](GTDialogDouble& kDialog) { return kDialog.Create(0, 0, 10, 10, nullptr, pcName, 0); });
    }
    default:
        // Every other window of the game's set is a plain stand-in.
        return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(kRequest.m_eClass), 0);
    }
}

// Turns null into an empty string, so a label that was never set and one that was cleared both
// compare equal to "".
std::string Shown(const char* pcText) {
    return pcText ? pcText : "";
}

// Builds a message body from 16-bit values, low byte first: 0x1005 becomes 05 10 and 0x2401
// becomes 01 24.
GameTestBytes U16s(std::initializer_list<std::uint16_t> values) {
    GameTestBytes bytes;
    for (std::uint16_t value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return bytes;
}

class GuildTournamentStorageWinTest : public GuildDemoWinTest {
protected:
    // The tables are loaded before any window is made, and the window factory is installed before
    // CreateWindows. The closing Zone() call throws away whatever setup sent, so each test starts
    // with an empty list of zone messages.
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        ASSERT_TRUE(GuildTournamentStateTab::Load("ResSystem\\GuildTournamentSkill.zrn"));
        ASSERT_TRUE(GuildTournamentStateDescTab::Load("ResSystem\\GuildTournamentSkillDesc.zrn"));
        m_pkGame = new GameFrameWork;
        RkFrameMgr::Instance().Register(m_pkGame);
        ASSERT_TRUE(m_pkGame->AttachConnections());
        // This has to precede CreateWindows: Dialog() later expects to find the doubles in the
        // game's window slots, and they get there through this factory.
        GetGameServices().m_kMakeWindow = MakeGTStorageTestWindow;
        ASSERT_TRUE(m_pkGame->CreateWindows());
        m_pkTask = GuildTask::New(nullptr);
        TickTasks(0.0f);
        m_pkStorage = m_pkTask->GetTournamentStorageWin();
        ASSERT_NE(m_pkStorage, nullptr) << "the guild task makes the storage on its layout";
        // The bag and the tournament storage are singletons that outlive a test, so they are
        // emptied here as well as in TearDown.
        ItemContainer::Instance().ClearAll();
        GuildTournamentStorage::Instance().Clear();
        g_fAppTime = 50.0f;
        Zone();
    }
    // Shift state, the current drag and the inventory mode are global. They are reset here rather
    // than in the tests, so a test that stops early at a failed ASSERT leaves nothing behind for
    // the next one.
    void TearDown() override {
        platform::SetVirtualKeyState(platform::VK_SHIFT, false);
        RkWinMgr::ms_pkDrag = nullptr;
        m_kMgr.CloseAll();
        GuildTournamentStorage::Instance().Clear();
        ItemContainer::Instance().ClearAll();
        GameFrameWork::SetInventoryMode(0);
        m_spTree.reset();
        DestroyGameTestWindows(*m_pkGame, m_kMgr);
        // Assigning a fresh GameServices drops the window factory along with every other service
        // set for the test. It comes after the windows are destroyed.
        GetGameServices() = GameServices();
        RkFrameMgr::Instance().Shutdown();
        GuildTournamentStateTab::ReleaseInstance();
        GuildTournamentStateDescTab::ReleaseInstance();
        ItemInfoTab::ReleaseInstance();
        ItemViewInfoTab::ReleaseInstance();
        GuildDemoWinTest::TearDown();
    }
    // Puts a new item straight into the storage data, without any message. The window is not told:
    // a test that looks at the slots has to call RefreshItems itself.
    static void Store(std::size_t slot, std::uint16_t id, std::uint32_t count) {
        NiPointer<Item> item = ItemFactory::CreateById(id);
        ASSERT_NE(item, nullptr);
        // The count is narrowed to one byte, so values must stay at 255 or below; 256 would be
        // stored as 0.
        item->SetCount(static_cast<std::uint8_t>(count));
        GuildTournamentStorage::Instance().SetItem(item, slot);
    }
    // Gives null when the slot holds no window or one that is not the double, which is why tests
    // assert the result before using it.
    GTDialogDouble* Dialog(GameWinSlot slot) { return dynamic_cast<GTDialogDouble*>(m_pkGame->GetWin(slot)); }
    std::string Text(std::uint32_t id) { return TextData::GetText(id) ? TextData::GetText(id) : ""; }
    // A drag of the kind (its source) dropped on a storage slot.
    bool Drop(const DropContents& contents, std::size_t slot) {
        // The drag needs a pointer to contents it may change, so it gets a local copy that lives
        // just for this call. The caller's contents stay as they were and can be dropped again.
        DropContents copy = contents;
        RkWinDrop drag{nullptr, &copy};
        // Despite its name this call also carries out the drop: when it returns true, the request
        // has been sent or the quantity dialog opened.
        return m_pkStorage->GetSlot(slot)->CanDropHere(&drag, 0, 0);
    }

    GameFrameWork* m_pkGame = nullptr;
    GuildTask* m_pkTask = nullptr;
    GuildTournamentStorageWin* m_pkStorage = nullptr;
};

// ---- the storage ------------------------------------------------------------------------------

TEST_F(GuildTournamentStorageWinTest, TheStorageShowsItsItemsMoneyAndValues) {
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(m_pkStorage->GetMoneyText(i), nullptr) << i;
    }
    EXPECT_STRNE(m_pkStorage->GetWithdrawLabel()->GetText(), "") << "the withdraw button is captioned";
    Store(3, kGTPotion, 5);
    GuildTournamentStorage::Instance().SetMoney(123456789012ll);
    m_pkStorage->RefreshItems();
    m_pkStorage->Update(1.0f);
    EXPECT_EQ(m_pkStorage->GetSlot(3)->GetItemId(), kGTPotion);
    EXPECT_TRUE(m_pkStorage->GetSlot(3)->IsShown());
    EXPECT_FALSE(m_pkStorage->GetSlot(4)->IsShown());
    // 123456789012 splits from the right into 3, 3 and 2 digits with the rest on top: 1234 | 56 |
    // 789 | 012. The last part shows as 12, without its leading zero.
    const char* coins[4] = {"1234", "56", "789", "12"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(m_pkStorage->GetMoneyText(i)->GetText(), coins[i]) << i;
    }
    // The values line takes the guild's two storage values; an item leaving empties its slot.
    m_pkStorage->TakeStorageValues(7, 9);
    // The values are given to the window but read back from the guild task, so this checks that
    // the call reaches both.
    EXPECT_EQ(m_pkTask->GetStorageValueA(), 7);
    EXPECT_NE(std::string(m_pkStorage->GetValuesText()->GetText()).find("7 / 9"), std::string::npos)
        << m_pkStorage->GetValuesText()->GetText();
    m_pkStorage->ClearSlot(3);
    EXPECT_FALSE(m_pkStorage->GetSlot(3)->IsShown());
    m_pkStorage->ClearSlot(200); // past the slots: nothing
}

TEST_F(GuildTournamentStorageWinTest, ARightClickMovesToAFreeBagSlotOrSaysTheBagIsFull) {
    Store(5, kGTSword, 1);
    const std::uint32_t open = ItemContainer::Instance().GetOpenBagSlots();
    ASSERT_GT(open, 2u);
    // Bag slot 0 is taken first so that the free slot has to be searched for. The expected target
    // is therefore slot 1, written 0x2401, that is 0x2400 | 1.
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateById(kGTSword), 0);
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_SLOT_RIGHT, 5);
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(12, 11, U16s({0x1005, 0x2401}))})) << "from 0x1000 | slot";
    // An empty slot sends nothing; a full bag shows the text and sends nothing.
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_SLOT_RIGHT, 6);
    // Slot 0 is already filled, so starting at 1 leaves no open slot free.
    for (std::uint32_t i = 1; i < open; ++i) {
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateById(kGTSword), i);
    }
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_SLOT_RIGHT, 5);
    // The list was emptied by the check of the first move, so this one line covers both the click
    // on the empty slot and the click with a full bag.
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_pkGame->GetLastSystemMessage(), Text(GuildTournamentStorageWin::kBagFullText));
}

TEST_F(GuildTournamentStorageWinTest, ASplitAsksTheCountDragsItAndSplitsIntoTheTargetSlot) {
    Store(0, kGTPotion, 5);
    Store(1, kGTPotion, 1);
    GTDialogDouble* divide = Dialog(GameWinSlot::DivideWin);
    ASSERT_NE(divide, nullptr);
    platform::SetVirtualKeyState(platform::VK_SHIFT, true);
    // One piece cannot be split: no question, no drag.
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_SLOT, 1);
    EXPECT_TRUE(divide->m_kOpened.empty());
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_SLOT, 0);
    platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    ASSERT_EQ(divide->m_kOpened.size(), 1u);
    EXPECT_EQ(divide->m_kOpened[0].m_iKind, GuildTournamentStorageWin::CMD_SPLIT_COUNT);
    // A split must leave at least one piece behind: of 5 potions at most 4 can be taken.
    EXPECT_EQ(divide->m_kOpened[0].m_uiBound, 4u) << "the count less one";
    EXPECT_EQ(divide->m_kOpened[0].m_iFlag, GuildTournamentStorageWin::kDivideMode);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr) << "the drag waits for the count";
    // The dialog's answer comes back to its owner as the command given at opening, with the chosen
    // count as the value. The double never answers, so the test sends the command itself.
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_SPLIT_COUNT, 2);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    const DropContents dragged = m_pkStorage->GetDragContents();
    EXPECT_EQ(dragged.m_iLocation, GuildTournamentStorageWin::kSourceStorage);
    EXPECT_EQ(dragged.m_iCount, 2);
    EXPECT_TRUE(Drop(dragged, 9));
    // The body is the source 0x1000 | 0, the target 0x1000 | 9 and the count 2 as four bytes, all
    // low byte first.
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(12, 13, {0x00, 0x10, 0x09, 0x10, 2, 0, 0, 0})}));
    // Without a split waiting a move inside the storage does nothing.
    EXPECT_FALSE(Drop(dragged, 9));
    // Shift has been released by now, so this press starts a drag at once without asking for a
    // count.
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_SLOT, 0);
    EXPECT_EQ(m_pkStorage->GetDragContents().m_iCount, 5) << "a plain press drags the whole stack";
    EXPECT_FALSE(Drop(m_pkStorage->GetDragContents(), 4));
    EXPECT_TRUE(Zone().empty());
}

TEST_F(GuildTournamentStorageWinTest, ABagItemIsRefusedAndAShopEntryIsBought) {
    DropContents bag;
    bag.m_iLocation = 0;
    bag.m_iKind = DropContents::KIND_ITEM;
    NiPointer<Item> sword = ItemFactory::CreateById(kGTSword);
    bag.m_pkItem = sword;
    EXPECT_FALSE(Drop(bag, 2));
    EXPECT_EQ(m_pkGame->GetLastSystemMessage(), Text(GuildTournamentStorageWin::kRefusedText));
    EXPECT_TRUE(Zone().empty());

    // The item's number sits in the record from byte 1, low byte first. 211 fits into one byte, so
    // the cast loses nothing. The drop contents hold a pointer to this array, so it must outlive
    // every drop below.
    const std::uint8_t entry[3] = {0, static_cast<std::uint8_t>(kGTPotion), 0};
    DropContents shop;
    shop.m_iLocation = GuildTournamentStorageWin::kSourceNpcShop;
    shop.m_iKind = DropContents::KIND_VAR_ITEM;
    shop.m_pucVarRecord = entry;
    EXPECT_TRUE(Drop(shop, 2));
    // Two bytes of item number, then four bytes of count. Without Shift the count is the potion's
    // full stack of 99.
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(12, 3, {static_cast<std::uint8_t>(kGTPotion), 0, 99, 0, 0, 0})}))
        << "the item's whole stack";
    platform::SetVirtualKeyState(platform::VK_SHIFT, true);
    // The drop is accepted although nothing is bought yet; the request waits for the answer to the
    // quantity dialog.
    EXPECT_TRUE(Drop(shop, 2));
    platform::SetVirtualKeyState(platform::VK_SHIFT, false);
    GTDialogDouble* divide = Dialog(GameWinSlot::DivideWin);
    ASSERT_EQ(divide->m_kOpened.size(), 1u);
    EXPECT_EQ(divide->m_kOpened[0].m_iKind, GuildTournamentStorageWin::CMD_BUY_COUNT);
    // Buying may take the full stack, unlike a split, whose bound is one less than the count.
    EXPECT_EQ(divide->m_kOpened[0].m_uiBound, 99u);
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_BUY_COUNT, 7);
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(12, 3, {static_cast<std::uint8_t>(kGTPotion), 0, 7, 0, 0, 0})}));
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_BUY_COUNT, 7);
    EXPECT_TRUE(Zone().empty()) << "one answer buys once";
}

TEST_F(GuildTournamentStorageWinTest, WithdrawingAsksTheAmountAndClosingTellsTheServer) {
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_WITHDRAW, 0);
    GTDialogDouble* money = Dialog(GameWinSlot::MoneyWin);
    ASSERT_NE(money, nullptr);
    ASSERT_EQ(money->m_kOpened.size(), 1u);
    // The storage names itself as owner so that the amount comes back to its own OnCommand.
    EXPECT_EQ(money->m_kOpened[0].m_pkOwner, m_pkStorage);
    EXPECT_EQ(money->m_kOpened[0].m_iKind, GuildTournamentStorageWin::CMD_WITHDRAW_AMOUNT);
    EXPECT_EQ(money->m_kOpened[0].m_kCaption, Text(GuildTournamentStorageWin::kWithdrawText));
    EXPECT_EQ(money->m_kMessage, Text(GuildTournamentStorageWin::kWithdrawMessage));
    const std::uint64_t amount = 0x0102030405060708ull;
    // The amount is 64 bits wide and is passed by address rather than as the value itself, so the
    // variable must be alive during the call. Its eight bytes all differ, which makes a wrong byte
    // order or a cut to 32 bits show in the message.
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_WITHDRAW_AMOUNT, reinterpret_cast<std::intptr_t>(&amount));
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(12, 38, {8, 7, 6, 5, 4, 3, 2, 1})}));

    // A mode other than 0 is set first; otherwise the check that closing returns it to 0 would
    // pass without the window doing anything.
    GameFrameWork::SetInventoryMode(4);
    m_kMgr.Open(m_pkStorage);
    // Drops anything sent while opening, so that the next check sees the closing message alone.
    Zone();
    m_pkStorage->OnCommand(GuildTournamentStorageWin::CMD_CLOSE, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkStorage));
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(29, 160)}));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
}

// ---- the team skills --------------------------------------------------------------------------

TEST_F(GuildTournamentStorageWinTest, TheSkillTabsListTheirKindsWithTheirCosts) {
    GTTSkillWin* skills = m_pkTask->GetTournamentSkillWin();
    ASSERT_NE(skills, nullptr);
    EXPECT_STRNE(skills->GetTabLabel(0), "");
    EXPECT_STRNE(skills->GetTabLabel(1), "");
    // The demo's attack tab: skills 1, 3, 4 and 6 (costs 3, 8, 12, 20), the rest empty.
    const struct {
        std::uint16_t m_usId;
        const char* m_pcCost;
    } attack[] = {{1, "3"}, {3, "8"}, {4, "12"}, {6, "20"}};
    for (std::size_t i = 0; i < GTTSkillWin::kSlotCount; ++i) {
        SkillInvWin* icon = skills->GetIcon(GTTSkillWin::kFirstKind, i);
        ASSERT_NE(icon, nullptr);
        if (i < std::size(attack)) {
            EXPECT_TRUE(icon->IsGuildTournamentSkill()) << i;
            // The icons are filled without gaps in the order of the list, so the slot index is not
            // the skill number: slot 1 holds skill 3.
            EXPECT_EQ(icon->GetTournamentKey(1), attack[i].m_usId) << i;
            // The cost texts take no kind: one row of labels serves both tabs and shows the costs
            // of the current one.
            EXPECT_STREQ(skills->GetCostText(i), attack[i].m_pcCost) << i;
        } else {
            EXPECT_FALSE(icon->IsShown()) << i;
            EXPECT_EQ(Shown(skills->GetCostText(i)), "") << i;
        }
        EXPECT_FALSE(skills->GetIcon(GTTSkillWin::kSecondKind, i)->IsShown()) << "the hidden tab stays cleared";
    }
    skills->OnCommand(GTTSkillWin::CMD_SECOND_TAB, 0);
    EXPECT_EQ(skills->GetKind(), GTTSkillWin::kSecondKind);
    EXPECT_EQ(skills->GetIcon(GTTSkillWin::kSecondKind, 1)->GetTournamentKey(1), 5);
    EXPECT_STREQ(skills->GetCostText(1), "4");
    // On the first tab this label read "12". It must be blank now, since the second tab has no
    // skill in slot 2 and the labels are shared.
    EXPECT_EQ(Shown(skills->GetCostText(2)), "");
    EXPECT_FALSE(skills->GetIcon(GTTSkillWin::kFirstKind, 0)->IsShown());
}

TEST_F(GuildTournamentStorageWinTest, ASkillIsAskedForOnlyWhenThePointsPayForIt) {
    GTTSkillWin* skills = m_pkTask->GetTournamentSkillWin();
    skills->SetPoints(7);
    EXPECT_STREQ(skills->GetPointsText(), "7");
    // The command's value is the slot, not the skill number. With 7 points the cost of 8 is not
    // covered.
    skills->OnCommand(GTTSkillWin::CMD_USE, 1); // skill 3 costs 8
    EXPECT_TRUE(Zone().empty());
    // A right click, the page buttons and an empty slot do nothing.
    for (std::int32_t command : {GTTSkillWin::CMD_RIGHT, GTTSkillWin::CMD_PREVIOUS, GTTSkillWin::CMD_NEXT}) {
        skills->OnCommand(command, 0);
    }
    // Slot 6 lies behind the four filled ones, and 99 stands for an index far out of range;
    // neither may lead to a request.
    skills->OnCommand(GTTSkillWin::CMD_USE, 6);
    skills->OnCommand(GTTSkillWin::CMD_USE, 99);
    EXPECT_TRUE(Zone().empty());
    // Exactly the cost is enough: 8 points pay for a skill that costs 8. The request then carries
    // the skill number 3 in two bytes, not the slot 1.
    skills->SetPoints(8);
    skills->OnCommand(GTTSkillWin::CMD_USE, 1);
    EXPECT_EQ(Zone(), (Sent{GameTestMessage(29, 207, {3, 0})}));
}

TEST_F(GuildTournamentStorageWinTest, ACoolTimeRunsOnlyOnTheShownTab) {
    GTTSkillWin* skills = m_pkTask->GetTournamentSkillWin();
    // Skill 5 sits on the defence tab only: the attack tab shows nothing running.
    ASSERT_TRUE(GuildTaskTree::Take(29, 208, U16s({6976, 5})));
    // Both kinds are checked, so the message must neither start a wrong icon on the shown tab nor
    // one on the hidden tab.
    for (std::size_t i = 0; i < GTTSkillWin::kSlotCount; ++i) {
        EXPECT_FALSE(skills->GetIcon(GTTSkillWin::kFirstKind, i)->IsCoolTimeRunning()) << i;
        EXPECT_FALSE(skills->GetIcon(GTTSkillWin::kSecondKind, i)->IsCoolTimeRunning()) << i;
    }
    ASSERT_TRUE(GuildTaskTree::Take(29, 208, U16s({6976, 3})));
    // Skill 3 is in slot 1 of the shown tab. Its neighbour in slot 0 is checked too, so that
    // starting all icons at once would fail.
    EXPECT_TRUE(skills->GetIcon(GTTSkillWin::kFirstKind, 1)->IsCoolTimeRunning());
    EXPECT_FALSE(skills->GetIcon(GTTSkillWin::kFirstKind, 0)->IsCoolTimeRunning());
}

TEST_F(GuildTournamentStorageWinTest, ThePointsOpenTheSmallFormWhichOpensTheFullOne) {
    GTTSkillWin* skills = m_pkTask->GetTournamentSkillWin();
    GTTMiniSkillWin* mini = m_pkTask->GetTournamentMiniSkillWin();
    ASSERT_NE(mini, nullptr);
    ASSERT_TRUE(GuildTaskTree::Take(29, 206, U16s({12})));
    EXPECT_TRUE(m_kMgr.IsOpen(mini));
    EXPECT_STREQ(mini->GetPointsText(), "12");
    // The full window takes the points as well while it is still closed, so it has the right
    // number when it is opened.
    EXPECT_EQ(skills->GetPoints(), 12);
    mini->OnCommand(GTTMiniSkillWin::CMD_EXPAND, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(skills));
    EXPECT_FALSE(m_kMgr.IsOpen(mini));
    // With the full window shown the points do not bring the small one back.
    ASSERT_TRUE(GuildTaskTree::Take(29, 206, U16s({15})));
    EXPECT_FALSE(m_kMgr.IsOpen(mini));
    EXPECT_STREQ(skills->GetPointsText(), "15");
    // Closing the full window falls back to the small one, the reverse of CMD_EXPAND; one of the
    // two stays on screen.
    skills->OnCommand(GTTSkillWin::CMD_CLOSE, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(skills));
    EXPECT_TRUE(m_kMgr.IsOpen(mini));
}

} // namespace

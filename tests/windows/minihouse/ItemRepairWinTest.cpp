// The costume repair on the demo data through the game framework: a kit of 40 points and a
// costume weapon of 500 at most. OK sends 12/53 when the kit repairs no more than the weapon
// lacks and asks first otherwise; the replies finish or cancel the dialog; the task keeps
// the worn weapon's durability and warns while it runs low.

#include "windows/minihouse/ItemRepairTask.h"
#include "windows/minihouse/ItemRepairWin.h"

#include "data/ByteFields.h"
#include "data/ItemFactory.h"
#include "game/ItemUseTask.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinText.h"
#include "windows/items/InvWin.h"
#include "windows/items/InventoryWin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kRepairKitId = 62500;
constexpr std::uint16_t kCostumeWeaponId = 126; // the demo item of class 26, 500 at most
constexpr std::uint16_t kPlainItemId = 211;
constexpr std::uint32_t kKitSlot = 3;
constexpr std::uint32_t kTargetSlot = 7;

std::string RepairText2(std::uint32_t id) { return TextData2::GetText(id) ? TextData2::GetText(id) : "?"; }

Item* MakeRepairItem(std::uint16_t id, std::uint32_t durability) {
    ItemRecord record;
    record.SetItemId(id);
    for (int i = 0; i < 4; ++i) {
        record.m_aucBytes[ItemRecord::kAttributeOffset + i] = static_cast<std::uint8_t>(durability >> (8 * i));
    }
    return ItemFactory::CreateFromInfo(&record);
}

class ItemRepairWinTest : public ItemWorkTest {
protected:
    void BeforeWindows() override {
        ItemWorkTest::BeforeWindows();
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [made = services.m_kMakeWindow](const GameWinRequest& request) -> RkWin* {
            return request.m_eClass == GameWinClass::ItemRepairWin ? MakeGameWindow(request) : made(request);
        };
    }
    void SetUp() override {
        ItemWorkTest::SetUp();
        m_pkWin = Win<ItemRepairWin>(GameWinSlot::ItemRepairWin);
        ASSERT_NE(m_pkWin, nullptr);
        m_spTask = new ItemRepairTask();
        m_spTask->SetParentTarget(&m_kGame);
    }
    void TearDown() override {
        m_spTask = nullptr;
        ItemUseTask::ResetInventoryState();
        ItemWorkTest::TearDown();
    }
    // The kit in its slot and a weapon of the durability in the bag, the dialog opened.
    void Prepare(std::uint32_t durability, std::uint16_t targetId = kCostumeWeaponId) {
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, MakeRepairItem(kRepairKitId, 1), kKitSlot);
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, MakeRepairItem(targetId, durability), kTargetSlot);
        m_pkWin->SetKit(static_cast<std::int32_t>(kKitSlot));
        m_pkWin->SetTarget(ItemLocation::Make(ItemLocation::kBag, kTargetSlot));
        m_kGame.OpenSlot(GameWinSlot::ItemRepairWin);
        m_kMgr.ProcessRequests();
        Zone();
    }
    static Bytes Reply(std::uint32_t durability, std::uint16_t location, std::uint16_t result) {
        Bytes body(8);
        PutU32(body.data(), durability);
        PutU16(body.data() + 4, location);
        PutU16(body.data() + 6, result);
        return body;
    }
    bool Deliver(std::int32_t command, const Bytes& body) {
        return m_spTask->OnPacket(12, command, static_cast<std::int32_t>(body.size()), body.data());
    }
    // Whether a system message came with the frame at `time`.
    bool Warned(float time) {
        m_kGame.ShowSystemMessage("-");
        m_spTask->Update(time);
        return m_kGame.GetLastSystemMessage() != "-";
    }

    ItemRepairWin* m_pkWin = nullptr;
    NiPointer<ItemRepairTask> m_spTask;
};

TEST_F(ItemRepairWinTest, TheDialogShowsTheKitAndTheItem) {
    Prepare(460);
    EXPECT_EQ(m_pkWin->GetAmount(), 40);
    EXPECT_EQ(m_pkWin->GetMaximum(), 500);
    EXPECT_EQ(m_pkWin->GetAmountField()->GetText(), std::string("40"));
    EXPECT_EQ(m_pkWin->GetDurabilityField()->GetText(), std::string("(460/500) (92%)"));
    EXPECT_EQ(m_pkWin->GetIcon()->GetItemId(), kCostumeWeaponId);
}

// 40 lacking with a kit of 40 is sent at once; 39 lacking asks first; a full item is refused.
TEST_F(ItemRepairWinTest, OkSendsAsksOrRefusesByWhatTheItemLacks) {
    const std::uint16_t location = ItemLocation::Make(ItemLocation::kBag, kTargetSlot);
    Prepare(460);
    m_pkWin->OnCommand(ItemRepairWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 53, {kKitSlot, static_cast<std::uint8_t>(location),
                                                          static_cast<std::uint8_t>(location >> 8)})});
    EXPECT_TRUE(m_pkWin->IsSent());
    // A second OK while the reply is on its way sends nothing.
    m_pkWin->OnCommand(ItemRepairWin::CMD_OK, 0);
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RepairText2(ItemRepairWin::kWaitingText));
    m_pkWin->Cancel();

    Prepare(461);
    m_pkWin->OnCommand(ItemRepairWin::CMD_OK, 0);
    EXPECT_TRUE(Zone().empty());
    ASSERT_NE(m_pkWin->GetQuestion(), nullptr);
    // The answer 0 sends the request; the dialog then waits like any other request.
    int answer = 0;
    m_pkWin->OnMessage(ItemRepairWin::kAnswerMessage, &answer, nullptr);
    EXPECT_EQ(Zone().size(), 1u);
    EXPECT_TRUE(m_pkWin->IsSent());
    m_pkWin->Cancel();

    Prepare(500);
    m_pkWin->OnCommand(ItemRepairWin::CMD_OK, 0);
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RepairText2(ItemRepairWin::kFullText));
}

TEST_F(ItemRepairWinTest, TheRepliesFinishOrCancelTheDialog) {
    const std::uint16_t location = ItemLocation::Make(ItemLocation::kBag, kTargetSlot);
    Prepare(100);
    m_pkWin->OnCommand(ItemRepairWin::CMD_OK, 0);
    EXPECT_TRUE(Deliver(54, Reply(140, location, 6784)));
    EXPECT_EQ(ItemRepairWin::GetDurability(ItemContainer::Instance().GetBagItem(kTargetSlot)), 140u);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RepairText2(ItemRepairWin::kFinishText));
    EXPECT_FALSE(m_pkWin->IsSent());
    EXPECT_EQ(m_pkWin->GetTarget(), nullptr);

    // A success for a location whose item is no costume weapon changes nothing.
    Prepare(100);
    m_pkWin->OnCommand(ItemRepairWin::CMD_OK, 0);
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, MakeRepairItem(kPlainItemId, 1), kTargetSlot);
    m_kGame.ShowSystemMessage("-");
    EXPECT_TRUE(Deliver(54, Reply(140, location, 6784)));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "-");
    EXPECT_TRUE(m_pkWin->IsSent());
    // A shield's reply does not repair a weapon either.
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, MakeRepairItem(kCostumeWeaponId, 100), kTargetSlot);
    EXPECT_TRUE(Deliver(101, Reply(140, location, 6784)));
    EXPECT_EQ(ItemRepairWin::GetDurability(ItemContainer::Instance().GetBagItem(kTargetSlot)), 100u);

    // A result without a text resets with the cancel text only; a known failure adds its text.
    EXPECT_TRUE(Deliver(54, Reply(0, location, 6789)));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RepairText2(ItemRepairWin::kCancelText));
    EXPECT_FALSE(m_pkWin->IsSent());
    Prepare(100);
    m_pkWin->OnCommand(ItemRepairWin::CMD_OK, 0);
    EXPECT_TRUE(Deliver(54, Reply(0, location, 6786)));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RepairText2(0xF0406790));
    EXPECT_EQ(m_pkWin->GetKit(), nullptr);

    // Short bodies are taken and ignored; other departments and commands are not taken.
    EXPECT_TRUE(m_spTask->OnPacket(12, 54, 3, Reply(0, location, 6784).data()));
    EXPECT_TRUE(m_spTask->OnPacket(12, 55, 0, nullptr));
    EXPECT_FALSE(m_spTask->OnPacket(12, 56, 8, Reply(0, location, 6784).data()));
    EXPECT_FALSE(m_spTask->OnPacket(13, 54, 8, Reply(0, location, 6784).data()));
}

TEST_F(ItemRepairWinTest, TheWornWeaponWarnsAsItRunsLow) {
    ItemContainer::Instance().StoreEquipment(MakeRepairItem(kCostumeWeaponId, 12), 13);
    Item* weapon = ItemContainer::Instance().GetEquippedCostumeWeapon();
    ASSERT_NE(weapon, nullptr);
    // The value warning: at 10 and at 9, once each.
    std::vector<std::uint32_t> warned;
    float time = 0.0f;
    for (std::uint32_t value : {12u, 12u, 11u, 10u, 10u, 9u, 9u}) {
        Bytes body(4);
        PutU32(body.data(), value);
        EXPECT_TRUE(Deliver(55, body));
        if (Warned(time += 1.0f)) {
            warned.push_back(value);
        }
    }
    EXPECT_EQ(warned, (std::vector<std::uint32_t>{10u, 9u}));
    // 30 % (150 of 500) warns, repeats every 5 s and stops after five.
    ItemRepairWin::SetDurability(weapon, 150);
    int warnings = 0;
    for (int frame = 0; frame < 600; ++frame) {
        warnings += Warned(time += 0.5f) ? 1 : 0;
    }
    EXPECT_EQ(warnings, ItemRepairTask::kRepeatLimit);
    // A new percent starts its own run.
    ItemRepairWin::SetDurability(weapon, 50);
    EXPECT_TRUE(Warned(time += 0.5f));
    EXPECT_NE(m_kGame.GetLastSystemMessage().find("10%"), std::string::npos);
}

} // namespace

namespace {

// The same with the real inventory, whose icons the dialog dims.
class ItemRepairInventoryTest : public ItemRepairWinTest {
protected:
    void BeforeWindows() override {
        ItemRepairWinTest::BeforeWindows();
        WithRealInventory();
    }
};

} // namespace

// The item chosen, in the bag or worn, has its icon dimmed while the dialog holds it; the
// kit's too. Cancelling gives both back.
TEST_F(ItemRepairInventoryTest, TheChosenItemsIconIsDimmedWhereverItLies) {
    auto* inventory = dynamic_cast<InventoryWin*>(m_kGame.GetWin(GameWinSlot::InventoryWin));
    ASSERT_NE(inventory, nullptr);
    struct Case {
        std::uint8_t m_ucKind;
        std::uint16_t m_usSlot;
    };
    for (const Case& c : {Case{ItemLocation::kBag, kTargetSlot}, Case{ItemLocation::kEquipment, 13}}) {
        SCOPED_TRACE(int(c.m_ucKind));
        InvWin* icon = c.m_ucKind == ItemLocation::kBag ? inventory->GetBagIcon(c.m_usSlot)
                                                        : inventory->GetEquipIcon(c.m_usSlot);
        ASSERT_NE(icon, nullptr);
        ItemContainer::Instance().StoreItem(ItemLocation::kBag, MakeRepairItem(kRepairKitId, 1), kKitSlot);
        ItemContainer::Instance().StoreItem(c.m_ucKind, MakeRepairItem(kCostumeWeaponId, 300), c.m_usSlot);
        m_pkWin->SetKit(static_cast<std::int32_t>(kKitSlot));
        m_pkWin->SetTarget(ItemLocation::Make(c.m_ucKind, c.m_usSlot));
        EXPECT_TRUE(icon->IsSlotDimmed());
        m_pkWin->Cancel();
        EXPECT_FALSE(icon->IsSlotDimmed());
        EXPECT_FALSE(inventory->GetBagIcon(kKitSlot)->IsSlotDimmed());
        ItemContainer::Instance().StoreItem(c.m_ucKind, nullptr, c.m_usSlot);
    }
}

// The term extension window on the demo data inside a game screen: a kind-37 charged item
// used in the bag opens it with its hours (shown as whole days), the slot takes only an
// item with a term of the extension's group, the date is red when the extension would
// pass 90 days from the server's last calendar time, Ok waits for both, asks and sends
// 12/87, and the answer (12/88) shows the item with its new date.

#include "windows/items/TermExtendWin.h"

#include "data/CheckedFormat.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "game/ServerCalendar.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/MsgBox.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "windows/items/InventoryWin.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// A decoration of the id whose term ends at the packed word, in bag slot `slot`.
void TermItem(std::uint16_t id, std::uint32_t expiry, std::uint32_t slot) {
    ItemRecord kRecord;
    kRecord.SetItemId(id);
    std::memcpy(kRecord.m_aucBytes + ItemRecord::kAttributeOffset, &expiry, sizeof(expiry));
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, ItemFactory::CreateFromInfo(&kRecord), slot);
}

// The server's calendar at 2030-01-01 00:00.
void CalendarAtNewYear2030() {
    const std::int32_t aiFields[ServerCalendar::kFieldCount] = {0, 0, 0, 1, 0, 130, 2, 0, 0};
    std::uint8_t aucBody[ServerCalendar::kBodySize] = {};
    std::memcpy(aucBody, aiFields, sizeof(aiFields));
    ServerCalendar::Instance().Read(aucBody, 0.0f, 0.0);
}

} // namespace

class TermExtendWinTest : public ItemWorkSceneTest {
protected:
    void BeforeWindows() override {
        ItemWorkSceneTest::BeforeWindows();
        WithRealInventory();
    }
    void SetUp() override {
        ItemWorkSceneTest::SetUp();
        m_pkWin = Win<TermExtendWin>(GameWinSlot::TermExtendWin);
        ASSERT_NE(m_pkWin, nullptr);
        CalendarAtNewYear2030();
        Zone();
    }
    void TearDown() override {
        ServerCalendar::Instance().Clear();
        ItemWorkSceneTest::TearDown();
    }
    bool Drop(std::uint32_t bagSlot) { return WorkDrop(m_pkWin->GetSlot(), bagSlot); }
    // The extension item in bag slot 8, used.
    void UseExtension() {
        WorkBagItem(kDemoTermExtendId, 1, 8);
        auto* pkInventory = Win<InventoryWin>(GameWinSlot::InventoryWin);
        ASSERT_NE(pkInventory, nullptr);
        pkInventory->UseItem(8);
        ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
    }
    void Answer(int iAnswer) {
        ASSERT_NE(m_pkWin->GetOpenBox(), nullptr);
        m_pkWin->OnMessage(TermExtendWin::MSG_ANSWER, &iAnswer, nullptr);
    }

    TermExtendWin* m_pkWin = nullptr;
};

TEST_F(TermExtendWinTest, UsingTheItemOpensTheWindowWithItsHoursAsWholeDays) {
    ASSERT_NO_FATAL_FAILURE(UseExtension());
    EXPECT_TRUE(m_pkWin->IsExtensionChosen());
    const std::string kGroup(TermExtendMatchGroupDescTable::GetInstance()->GetRow(0).Text(32, 128));
    EXPECT_EQ(m_pkWin->GetNotice(2), FormatChecked(WorkText3(0x7EF6C3CE).c_str(), {kGroup, 10}));
    EXPECT_EQ(m_pkWin->GetNotice(0), WorkText3(0xD0F48A22));
    // 36 hours read as one day; a name without a group description changes nothing.
    m_pkWin->SetExtensionItem("TermExtend10", 36, 8);
    EXPECT_EQ(m_pkWin->GetNotice(2), FormatChecked(WorkText3(0x7EF6C3CE).c_str(), {kGroup, 1}));
    m_pkWin->SetExtensionItem("NoSuchGroup", 48, 9);
    EXPECT_EQ(m_pkWin->GetNotice(2), FormatChecked(WorkText3(0x7EF6C3CE).c_str(), {kGroup, 1}));
    // Cancel forgets it and closes.
    m_pkWin->OnCommand(TermExtendWin::CMD_CANCEL, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
    EXPECT_FALSE(m_pkWin->IsExtensionChosen());
    EXPECT_EQ(m_pkWin->GetNotice(2), "");
}

TEST_F(TermExtendWinTest, TheSlotTakesAnItemOfTheGroupAndColoursItsDate) {
    ASSERT_NO_FATAL_FAILURE(UseExtension());
    const std::uint32_t uiFar = ItemExpiryTime::Encode(2030, 3, 25, 8, 0);  // 2,000 hours on
    const std::uint32_t uiNear = ItemExpiryTime::Encode(2030, 3, 21, 4, 0); // 1,900 hours on
    EXPECT_EQ(TermExtendWin::HoursLeft(uiFar), 2000);
    EXPECT_EQ(TermExtendWin::HoursLeft(uiNear), 1900);
    TermItem(kDemoTermCapeId, 0, 2);
    TermItem(kDemoTermLampId, uiNear, 3);
    WorkBagItem(kWorkPotionId, 1, 4);
    TermItem(kDemoTermCapeId, uiFar, 5);
    TermItem(kDemoTermCapeId, uiNear, 6);
    const struct {
        std::uint32_t m_uiBag;
        std::uint32_t m_uiText;
    } refusals[] = {{2, 0x51E5D2C7}, {4, 0x51E5D2C7}, {3, 0xA4CCCE21}};
    for (const auto& r : refusals) {
        EXPECT_FALSE(Drop(r.m_uiBag)) << r.m_uiBag;
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(r.m_uiText)) << r.m_uiBag;
    }
    m_pkWin->Update(m_fNow);
    EXPECT_FALSE(m_pkWin->GetOk()->IsEnabled());
    // 2,000 hours left and 240 more pass 90 days: red; 1,900: green.
    ASSERT_TRUE(Drop(5));
    EXPECT_EQ(m_pkWin->GetNotice(0), std::string(GetItemInfo(kDemoTermCapeId).GetName()));
    EXPECT_EQ(m_pkWin->GetNotice(1), "2030-03-25 08:00");
    EXPECT_TRUE(m_pkWin->IsDateRed());
    ASSERT_TRUE(Drop(6));
    EXPECT_EQ(m_pkWin->GetNotice(1), "2030-03-21 04:00");
    EXPECT_FALSE(m_pkWin->IsDateRed());
    m_pkWin->Update(m_fNow);
    EXPECT_TRUE(m_pkWin->GetOk()->IsEnabled());
    // Taken back: the texts empty and Ok off.
    m_pkWin->OnCommand(TermExtendWin::CMD_SLOT, 0);
    RkWinMgr::ms_pkDrag = nullptr;
    EXPECT_EQ(m_pkWin->GetNotice(1), "");
    m_pkWin->Update(m_fNow);
    EXPECT_FALSE(m_pkWin->GetOk()->IsEnabled());
    EXPECT_TRUE(Zone().empty());
}

TEST_F(TermExtendWinTest, OkAsksThenSendsAndTheAnswerShowsTheNewDate) {
    ASSERT_NO_FATAL_FAILURE(UseExtension());
    TermItem(kDemoTermCapeId, ItemExpiryTime::Encode(2030, 2, 1, 0, 0), 5);
    ASSERT_TRUE(Drop(5));
    m_pkWin->OnCommand(TermExtendWin::CMD_OK, 0);
    EXPECT_TRUE(Zone().empty());
    ASSERT_NO_FATAL_FAILURE(Answer(0));
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 87, {8, 5})});
    EXPECT_TRUE(m_pkWin->GetSlot()->IsLocked());
    // A refusal shows the code's text and keeps the slot locked.
    const Bytes kRefused = {0x19, 0x36};
    m_kGame.OnPacket(12, 88, 2, kRefused.data());
    EXPECT_TRUE(m_pkWin->GetSlot()->IsLocked());
    // Extended by ten days; the extension item was the last one.
    TermItem(kDemoTermCapeId, ItemExpiryTime::Encode(2030, 2, 11, 0, 0), 5);
    ItemContainer::Instance().StoreItem(ItemLocation::kBag, nullptr, 8);
    const Bytes kDone = {0x18, 0x36};
    m_kGame.OnPacket(12, 88, 2, kDone.data());
    EXPECT_FALSE(m_pkWin->GetSlot()->IsLocked());
    EXPECT_EQ(m_pkWin->GetNotice(1), "2030-02-11 00:00");
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), WorkText3(0xE2E8E424));
    EXPECT_FALSE(m_pkWin->IsExtensionChosen());
}

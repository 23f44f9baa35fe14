// The gem windows on the demo data: the rows a weapon's sockets give (two sockets that may
// still grow: three rows, the third locked; full sockets: no button), the requests byte
// for byte (12/64 four bytes, 12/66 five), the refusals passed up as message 25, the
// answers' refresh and clearing, and the socket panel beside the item tooltip.

#include "windows/items/EnchantGemWin.h"

#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/RequestFrame.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/DropContents.h"
#include "ui/IconSlotWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "windows/items/EnchantGemToolTipWin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test builds an item record byte by byte, puts it into a gem window through SetTargetItem or
// a simulated drop, fires the window's command, and compares the bytes that reached the zone
// socket. The first fixture makes the windows directly, one insertion and one removal window for
// each row count, with a recorder as their owner. The second lets the game framework create them,
// because opening, closing and swapping between variants goes through its window set. The item
// container, network manager, service hooks and the from-dialog flag are shared by the whole
// process, so the fixtures clear them around each test.
constexpr std::uint16_t kGemSword = 143;
constexpr std::uint16_t kGemRuby = 230;
constexpr std::uint16_t kGemOnyx = 231;
constexpr std::uint16_t kGemPotion = 211;
constexpr std::uint16_t kGemReload = 201;

// A weapon with `count` sockets (the gems given, 0xFFFF empty) and the extension flag.
NiPointer<Item> GemWeapon(std::uint8_t count, std::uint8_t flag, std::vector<std::uint16_t> gems = {}) {
    ItemRecord kRecord;
    kRecord.SetItemId(kGemSword);
    std::uint8_t* a = kRecord.m_aucBytes + ItemRecord::kAttributeOffset;
    // An id of 0xFFFF marks an empty place, so a weapon built without gems starts with its three
    // gem entries (48, 51, 54) empty.
    for (std::size_t at : {7u, 13u, 19u, 48u, 51u, 54u}) {
        a[at] = 0xFF;
        a[at + 1] = 0xFF;
    }
    // Gem entries are three bytes apart, with the id low byte first. kGemRuby (230, 0xE6) as first
    // gem gives a[48] = 0xE6 and a[49] = 0; a second gem starts at a[51]. Gems past the third are
    // dropped, since a[57] would overwrite the count.
    for (std::size_t i = 0; i < gems.size() && i < 3; ++i) {
        a[48 + 3 * i] = static_cast<std::uint8_t>(gems[i]);
        a[49 + 3 * i] = static_cast<std::uint8_t>(gems[i] >> 8);
        a[50 + 3 * i] = 2;
    }
    // The count is written as given and is not derived from the gems, so a test can ask for seven
    // sockets with no gem at all.
    a[57] = count;
    a[58] = flag;
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
}

NiPointer<Item> GemItem(std::uint16_t id) {
    ItemRecord kRecord;
    kRecord.SetItemId(id);
    kRecord.m_aucBytes[ItemRecord::kAttributeOffset] = 1;
    return NiPointer<Item>(ItemFactory::CreateFromInfo(&kRecord));
}

// The owner: hears the texts the windows pass up.
struct GemTextRecorder : IDirectMessenger {
    std::vector<std::string> m_kTexts;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> m_kSent;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger*) override {
        // The message id decides what pvData points to, so it must be checked before the cast. The
        // text is copied into a string and does not depend on the sender's buffer afterwards.
        if (uiId == EnchantGemWin::kTextMessage && pvData) {
            m_kTexts.emplace_back(static_cast<const char*>(pvData));
        }
        // Message 23 carries a SendRecord. Only its department and command are kept, which is
        // enough to recognise the request sent on closing.
        if (uiId == 23 && pvData) {
            const auto* pkRecord = static_cast<const SendRecord*>(pvData);
            m_kSent.emplace_back(pkRecord->usDepartment, pkRecord->usCommand);
        }
    }
};

class EnchantGemWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        // Tables and the file check list are process-wide, so what an earlier test loaded is
        // dropped before loading again.
        ReleaseDataTables();
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(LoadDataTables([](int) {}));
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem\\TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem\\TextData3.zrn"));
        // A fatal assertion inside a helper only leaves that helper; this wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ItemContainer::Instance().ClearAll();
        for (int rows = 1; rows <= 3; ++rows) {
            // The window for n rows sits at index n - 1, so LayoutRows() - 1 picks the matching
            // variant.
            m_apGem[rows - 1] = EnchantGemWin::New(&m_kOwner, rows);
            m_apDelete[rows - 1] = EnchantGemDeleteWin::New(&m_kOwner, rows);
            ASSERT_NE(m_apGem[rows - 1], nullptr) << rows;
            ASSERT_NE(m_apDelete[rows - 1], nullptr) << rows;
        }
    }
    void TearDown() override {
        ItemContainer::Instance().ClearAll();
        // The connections write into this fixture's byte buffers, so they are released while those
        // buffers still exist.
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        IconTest::TearDown();
    }
    // Each call returns only the messages sent since the previous call and moves m_uiZoneTaken on.
    // An empty result therefore speaks for the step just before it, and a call also discards what
    // it returns.
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    // A drop from the bag (kind 0) or the equipment (1) on the slot.
    bool Drop(IconSlotWin* pkSlot, Item* pkItem, std::int32_t iKind, std::int32_t iSlot) {
        DropContents kContents;
        kContents.m_iKind = DropContents::KIND_ITEM;
        kContents.m_pkItem = pkItem;
        kContents.m_iLocation = iKind;
        kContents.m_iSlot = iSlot;
        // The drag points at the local kContents, so it is valid only during this call.
        RkWinDrop kDrag{nullptr, &kContents};
        // CanDropHere carries out the drop as well as judging it. Its result is not simply
        // "taken": a weapon on the target slot is accepted and still answers false.
        return pkSlot->CanDropHere(&kDrag, 0, 0);
    }
    // A missing button counts as disabled, so an EXPECT_FALSE on this also passes for a null
    // pointer.
    static bool Enabled(RkWin* pkWin) { return pkWin && pkWin->IsEnabled(); }
    static std::string Text(const RkWinText* pkText) {
        return pkText && pkText->GetText() ? pkText->GetText() : "";
    }

    GemTextRecorder m_kOwner;
    std::array<EnchantGemWin*, 3> m_apGem{};
    std::array<EnchantGemWin*, 3> m_apDelete{};
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};

TEST_F(EnchantGemWinTest, TheSocketsDecideTheRowsAndButtons) {
    const struct {
        const char* m_pcName;
        std::uint8_t m_ucCount;
        std::uint8_t m_ucFlag;
        std::vector<std::uint16_t> m_kGems;
        int m_iRows;
        std::vector<bool> m_kButtons;
        bool m_bLocked;
    } cases[] = {
        {"two empty sockets that may grow", 2, 0, {}, 3, {true, false, false}, true},
        {"two full sockets", 2, 1, {kGemRuby, kGemOnyx}, 2, {false, false}, false},
        {"one filled, one empty", 2, 1, {kGemRuby, 0xFFFF}, 2, {false, true}, false},
        {"no socket yet", 0, 0, {}, 1, {false}, true},
        {"a count above three", 7, 1, {}, 3, {true, false, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        const NiPointer<Item> spWeapon = GemWeapon(c.m_ucCount, c.m_ucFlag, c.m_kGems);
        EXPECT_EQ(EnchantGemWin::Sockets::Of(spWeapon).LayoutRows(), c.m_iRows);
        EnchantGemWin* pkWin = m_apGem[static_cast<std::size_t>(c.m_iRows - 1)];
        // 0x2402 is bag slot 2: the location is the kind shifted left by ten bits plus the slot,
        // and 9 << 10 is 0x2400.
        pkWin->SetTargetItem(0x2402, spWeapon);
        EXPECT_EQ(pkWin->GetTargetItem(), spWeapon);
        for (int i = 0; i < c.m_iRows; ++i) {
            EXPECT_EQ(Enabled(pkWin->GetRegisterButton(i)), c.m_kButtons[static_cast<std::size_t>(i)]) << i;
        }
        EXPECT_EQ(pkWin->GetLockMarker()->IsShown(), c.m_bLocked);
    }
    // A filled socket names its gem: the ruby has levels, the onyx not.
    m_apGem[1]->SetTargetItem(0x2402, GemWeapon(2, 1, {kGemRuby, kGemOnyx}));
    EXPECT_EQ(Text(m_apGem[1]->GetRowTitle(0)), DemoText("공격력 +5 (2단계)"));
    EXPECT_EQ(Text(m_apGem[1]->GetRowTitle(1)), DemoText("방어력 +3"));
}

TEST_F(EnchantGemWinTest, AGemGoesInWithFourBytesAndRefusalsArePassedUp) {
    EnchantGemWin* pkWin = m_apGem[2];
    const NiPointer<Item> spWeapon = GemWeapon(2, 0);
    const NiPointer<Item> spRuby = GemItem(kGemRuby);
    const NiPointer<Item> spPotion = GemItem(kGemPotion);
    // Refusals before any weapon: a potion is no weapon.
    EXPECT_FALSE(Drop(pkWin->GetTargetSlot(), spPotion, 0, 7));
    // From the equipment: the location names kind 8.
    EXPECT_FALSE(Drop(pkWin->GetTargetSlot(), spWeapon, 1, 12));
    // The drop answered false, yet the weapon is in place: 8 << 10 is 0x2000, and slot 12 makes it
    // 0x200C.
    EXPECT_EQ(pkWin->GetTargetLocation(), 0x200C);
    pkWin->SetTargetItem(0x2402, spWeapon);
    // A potion is no gem; the second row's button is off.
    EXPECT_FALSE(Drop(pkWin->GetGemSlot(0), spPotion, 0, 7));
    // The gem itself is valid here; the row refuses it because row 0 is still empty and must be
    // filled first.
    EXPECT_FALSE(Drop(pkWin->GetGemSlot(1), spRuby, 0, 5));
    EXPECT_TRUE(Drop(pkWin->GetGemSlot(0), spRuby, 0, 5));
    pkWin->OnCommand(1, 0);
    // Both locations go low byte first: weapon 0x2402, then gem 0x2405.
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 64, {0x02, 0x24, 0x05, 0x24})});
    // While it waits, a second request is refused.
    pkWin->OnCommand(1, 0);
    EXPECT_TRUE(Zone().empty());
    // A refused answer empties the row of the gem's location and unlocks.
    pkWin->ClearSlotOfLocation(0x2405);
    EXPECT_EQ(pkWin->GetGemSlot(0)->GetItem(), nullptr);
    EXPECT_FALSE(pkWin->IsBusy());
    pkWin->OnCommand(1, 0);
    EXPECT_TRUE(Zone().empty()) << "no gem in the row";
    // Exactly three texts, in this order. The drop on the disabled row and the command without a
    // gem are refused silently.
    EXPECT_EQ(m_kOwner.m_kTexts,
              (std::vector<std::string>{TextData2::GetText(EnchantGemWin::kNotWeaponText),
                                        TextData2::GetText(EnchantGemWin::kNotGemText),
                                        TextData2::GetText(EnchantGemWin::kBusyText)}));
    // The success refreshes from the changed weapon.
    pkWin->SetTargetItem(0x2402, GemWeapon(2, 0, {kGemRuby, 0xFFFF}));
    // Row 0 now holds the ruby, so the first empty socket, and with it the enabled button, moves
    // to row 1.
    EXPECT_FALSE(Enabled(pkWin->GetRegisterButton(0)));
    EXPECT_TRUE(Enabled(pkWin->GetRegisterButton(1)));
}

TEST_F(EnchantGemWinTest, AGemComesOutWithFiveBytesOnlyWithAReloadItem) {
    EnchantGemWin* pkWin = m_apDelete[1];
    pkWin->SetTargetItem(0x200C, GemWeapon(2, 1, {kGemRuby, kGemOnyx}));
    // Without an "EnchantSocketReload" item: the buttons are off and nothing is sent.
    EXPECT_FALSE(Enabled(pkWin->GetRegisterButton(0)));
    // Calling OnCommand directly bypasses the disabled button, so this proves that the window
    // itself checks for the reload item.
    pkWin->OnCommand(2, 0);
    EXPECT_TRUE(Zone().empty());
    // With one in bag slot 9: 12/66 {weapon 0x200C, row 1, reload 0x2409}.
    ItemContainer::Instance().StoreItem(9, GemItem(kGemReload), 9);
    // The weapon is set again so that the buttons are worked out with the reload item in the bag.
    pkWin->SetTargetItem(0x200C, GemWeapon(2, 1, {kGemRuby, kGemOnyx}));
    EXPECT_TRUE(Enabled(pkWin->GetRegisterButton(1)));
    // Command numbers are one above the row: 2 removes from row 1, the third byte of the request,
    // just as command 1 filled row 0 in the insertion test.
    pkWin->OnCommand(2, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 66, {0x0C, 0x20, 1, 0x09, 0x24})});
}

TEST_F(EnchantGemWinTest, TheSocketPanelShowsTheSocketsAndTheLockedRow) {
    EnchantGemToolTipWin* pkTip = EnchantGemToolTipWin::New(nullptr);
    ASSERT_NE(pkTip, nullptr);
    EXPECT_FALSE(pkTip->SetItem(GemItem(kGemRuby))) << "weapons only";
    // One filled and one empty socket with flag 0: both get a panel, and only the added third row
    // carries the lock.
    ASSERT_TRUE(pkTip->SetItem(GemWeapon(2, 0, {kGemRuby, 0xFFFF})));
    EXPECT_TRUE(pkTip->IsRowShown(0));
    EXPECT_TRUE(pkTip->IsRowShown(1));
    EXPECT_TRUE(pkTip->IsRowShown(2)) << "the row a further socket would take";
    EXPECT_TRUE(pkTip->GetLockMarker(2)->IsShown());
    EXPECT_FALSE(pkTip->GetLockMarker(0)->IsShown());
    EXPECT_TRUE(pkTip->GetPanel(0)->IsShown());
    EXPECT_TRUE(pkTip->GetPanel(1)->IsShown());
    EXPECT_EQ(pkTip->GetItemId(), kGemSword);
    pkTip->Clear();
    EXPECT_FALSE(pkTip->IsRowShown(0));
    EXPECT_FALSE(pkTip->GetPanel(0)->IsShown());
    // 0xFFFF is the item id reported when no weapon is shown.
    EXPECT_EQ(pkTip->GetItemId(), 0xFFFF);
}

TEST_F(EnchantGemWinTest, ClosingEmptiesTheWindowAndClosesTheNpcMenuItCameFrom) {
    EnchantGemWin* pkWin = m_apGem[2];
    for (bool bFromDialog : {false, true}) {
        SCOPED_TRACE(bFromDialog ? "opened from an NPC" : "opened by key");
        // Both rounds share one recorder, so the first round's requests must not count in the
        // second.
        m_kOwner.m_kSent.clear();
        pkWin->SetTargetItem(0x2402, GemWeapon(2, 0));
        GameFrameWork::SetGemWinFromDialog(bFromDialog);
        pkWin->OnClose();
        EXPECT_EQ(pkWin->GetTargetItem(), nullptr);
        EXPECT_FALSE(pkWin->GetLockMarker()->IsShown());
        // Row 2 is the locked row while the weapon is in, and its button is off then. Closing must
        // enable it again, or the emptied window would keep the state of the last weapon.
        EXPECT_TRUE(Enabled(pkWin->GetRegisterButton(2)));
        EXPECT_EQ(m_kOwner.m_kSent.size(), bFromDialog ? 1u : 0u);
        if (bFromDialog) {
            EXPECT_EQ(m_kOwner.m_kSent[0], (std::pair<std::uint16_t, std::uint16_t>{8, 11}));
        }
        // Closing also resets the flag, so a later close by key does not send the NPC menu request
        // again.
        EXPECT_FALSE(GameFrameWork::IsGemWinFromDialog());
    }
}

// The game screen's own six gem windows: each reports where it closed, and every variant of
// its family opens there next; a weapon that needs another variant opens it in place.
class EnchantGemPlaceTest : public EnchantGemWinTest {
protected:
    void SetUp() override {
        EnchantGemWinTest::SetUp();
        GameServices& kServices = GetGameServices();
        // The hooks must be in place before CreateWindows, which makes its windows through them.
        // Classes other than the two gem classes get a plain 100 by 40 window as a placeholder.
        kServices.m_kMakeWindow = [](const GameWinRequest& kRequest) -> RkWin* {
            if (kRequest.m_eClass == GameWinClass::EnchantGemWin ||
                kRequest.m_eClass == GameWinClass::EnchantGemDeleteWin) {
                return MakeGameWindow(kRequest);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(kRequest.m_eClass), 0);
        };
        kServices.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
    }
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        // Destruction is queued, so the requests are processed before the services and connections
        // go away.
        m_kMgr.ProcessRequests();
        GetGameServices() = GameServices();
        EnchantGemWinTest::TearDown();
    }
    EnchantGemWin* Gem(GameWinSlot eSlot, std::size_t i) {
        // A placeholder window fails this cast and gives null, so a null check on the result also
        // proves that the real class was made.
        return dynamic_cast<EnchantGemWin*>(m_kGame.GetWin(eSlot, i));
    }
    static std::pair<std::int32_t, std::int32_t> Where(RkWin* pkWin) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        pkWin->GetPos(x, y);
        return {x, y};
    }

    GameFrameWork m_kGame;
};

TEST_F(EnchantGemPlaceTest, AClosedWindowsPlaceIsWhereItsFamilyOpensNext) {
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_NE(Gem(GameWinSlot::EnchantGemWin, i), nullptr) << i;
        ASSERT_NE(Gem(GameWinSlot::EnchantGemDeleteWin, i), nullptr) << i;
    }
    // The removal windows' places are noted before anything moves, as the reference for the check
    // that the insertion family leaves them alone.
    std::vector<std::pair<std::int32_t, std::int32_t>> kDeleteStarts;
    for (std::size_t i = 0; i < 3; ++i) {
        kDeleteStarts.push_back(Where(Gem(GameWinSlot::EnchantGemDeleteWin, i)));
    }
    EnchantGemWin* pkFirst = Gem(GameWinSlot::EnchantGemWin, 0);
    m_kMgr.Open(pkFirst);
    pkFirst->SetPos(200, 150); // the player moved it
    // The place is passed on when the window closes; all three insertion variants then stand at
    // 200, 150, including the two that were never open.
    m_kMgr.Close(pkFirst);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Where(Gem(GameWinSlot::EnchantGemWin, i)), (std::pair<std::int32_t, std::int32_t>{200, 150})) << i;
        EXPECT_EQ(Where(Gem(GameWinSlot::EnchantGemDeleteWin, i)), kDeleteStarts[i]) << "the other family stays";
    }
    // A weapon of two sockets and room for a third takes the three-row window, in place.
    m_kMgr.Open(pkFirst);
    pkFirst->SetPos(120, 90);
    NiPointer<Item> spWeapon = GemWeapon(2, 0);
    // The result is ignored because a weapon drop answers false even when taken. Two sockets with
    // flag 0 need three rows, so the one-row window closes and hands the weapon to the variant at
    // index 2.
    Drop(pkFirst->GetTargetSlot(), spWeapon, 0, 2);
    EnchantGemWin* pkThird = Gem(GameWinSlot::EnchantGemWin, 2);
    EXPECT_FALSE(m_kMgr.IsOpen(pkFirst));
    EXPECT_TRUE(m_kMgr.IsOpen(pkThird));
    EXPECT_EQ(Where(pkThird), (std::pair<std::int32_t, std::int32_t>{120, 90}));
    EXPECT_EQ(pkThird->GetTargetItem(), spWeapon.Get());
    // The removal family reports its own place.
    EnchantGemWin* pkRemove = Gem(GameWinSlot::EnchantGemDeleteWin, 1);
    m_kMgr.Open(pkRemove);
    pkRemove->SetPos(40, 60);
    m_kMgr.Close(pkRemove);
    EXPECT_EQ(Where(Gem(GameWinSlot::EnchantGemDeleteWin, 0)), (std::pair<std::int32_t, std::int32_t>{40, 60}));
    // The insertion family still has 120, 90 from the swap; closing a removal window at 40, 60 did
    // not change it.
    EXPECT_EQ(Where(Gem(GameWinSlot::EnchantGemWin, 0)), (std::pair<std::int32_t, std::int32_t>{120, 90}));
    m_kMgr.Close(pkThird);
}

} // namespace

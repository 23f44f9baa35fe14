// The mini house's pages on the demo data, through the game framework: the tab strip's
// message 62 switching pages, the close button and Escape folding them, the edit page's
// stores, drags and repair refusal, the info page's count, the settings page's changed
// values, the portal list's rows and the house's item window.

#include "windows/items/MiniHouseInventoryWin.h"
#include "windows/minihouse/mhEditRoomWin.h"
#include "windows/minihouse/mhGuestBookWin.h"
#include "windows/minihouse/mhInfoWin.h"
#include "windows/minihouse/mhMinimizeWin.h"
#include "windows/minihouse/mhPortalListWin.h"
#include "windows/minihouse/mhSettingWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/CheckedFormat.h"
#include "data/ActorTables.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/MiniHouseTable.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "minihouse/mhObject.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/ColumnBut.h"
#include "ui/EditWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kChairId = 320;
constexpr std::uint16_t kTableId = 321;
constexpr std::uint16_t kMushroomId = 6700;
constexpr std::uint16_t kDemoHouseId = 210;

bool IsPageClass(GameWinClass eClass) {
    switch (eClass) {
    case GameWinClass::mhInfoWin:
    case GameWinClass::mhPortalListWin:
    case GameWinClass::mhGuestBookWin:
    case GameWinClass::mhEditRoomWin:
    case GameWinClass::mhSettingWin:
    case GameWinClass::MiniHouseInventoryWin:
    case GameWinClass::mhMinimizeWin:
        return true;
    default:
        return false;
    }
}

// A furniture item of a store: placed or not, with its object id.
NiPointer<Item> Furniture(std::uint16_t usItemId, std::uint16_t usObjectId, bool bPlaced) {
    NiPointer<Item> spItem = ItemFactory::CreateById(usItemId);
    if (spItem) {
        ItemRecord& kRecord = spItem->GetRecord();
        kRecord.m_aucBytes[2] = bPlaced ? 1 : 0;
        kRecord.m_aucBytes[3] = static_cast<std::uint8_t>(usObjectId);
        kRecord.m_aucBytes[4] = static_cast<std::uint8_t>(usObjectId >> 8);
    }
    return spItem;
}

std::string PageTextOf(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

class MiniHousePagesTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(MiniHouseTable::Load("ResSystem/MiniHouse.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        InstallGameServiceHooks();
        InstallMiniHouseServiceHooks();
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (IsPageClass(request.m_eClass)) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_pkInfo = dynamic_cast<mhInfoWin*>(m_kGame.GetWin(GameWinSlot::MHInfoWin));
        m_pkPortals = dynamic_cast<mhPortalListWin*>(m_kGame.GetWin(GameWinSlot::MHPortalListWin));
        m_pkBook = dynamic_cast<mhGuestBookWin*>(m_kGame.GetWin(GameWinSlot::MHGuestBookWin));
        m_pkEdit = dynamic_cast<mhEditRoomWin*>(m_kGame.GetWin(GameWinSlot::MHEditRoomWin));
        m_pkSettings = dynamic_cast<mhSettingWin*>(m_kGame.GetWin(GameWinSlot::MHSettingWin));
        m_pkHouseBag = dynamic_cast<MiniHouseInventoryWin*>(m_kGame.GetWin(GameWinSlot::MiniHouseInventoryWin));
        ASSERT_NE(m_pkInfo, nullptr);
        ASSERT_NE(m_pkPortals, nullptr);
        ASSERT_NE(m_pkBook, nullptr);
        ASSERT_NE(m_pkEdit, nullptr);
        ASSERT_NE(m_pkSettings, nullptr);
        ASSERT_NE(m_pkHouseBag, nullptr);
        EnterAs(MiniHouseRoom::kRoleOwner);
        Zone();
    }
    void TearDown() override {
        GameFrameWork::SetMiniHouseState(0);
        MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
        room.SetRole(0);
        room.SetMouseMode(0);
        room.HighlightObject(mhObject::kNone);
        FieldScene::Instance().SetHouseOwner(false);
        ItemContainer::Instance().ClearAll();
        RkWinMgr::ms_pkDrag = nullptr;
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        RemoveServiceHooks();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_pkManager.reset();
        m_pkCache.reset();
        MiniHouseTable::ReleaseInstance();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        IconTest::TearDown();
    }
    void EnterAs(int iRole) {
        FieldScene::Instance().GetMiniHouse().SetRole(iRole);
        GameFrameWork::SetMiniHouseState(iRole == MiniHouseRoom::kRoleOwner ? GameFrameWork::kMiniHouseEditing : 1);
    }
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    void Settle() {
        m_kGame.DispatchQueuedMessages();
        m_kMgr.ProcessRequests();
    }
    RkWin* Current() const { return m_kGame.GetWin(GameWinSlot::MHCurrentWin); }
    // The page shown through its own tab strip.
    void ShowPage(std::int32_t iTab) {
        m_kGame.SelectMHPanel(iTab);
        Settle();
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
    mhInfoWin* m_pkInfo = nullptr;
    mhPortalListWin* m_pkPortals = nullptr;
    mhGuestBookWin* m_pkBook = nullptr;
    mhEditRoomWin* m_pkEdit = nullptr;
    mhSettingWin* m_pkSettings = nullptr;
    MiniHouseInventoryWin* m_pkHouseBag = nullptr;
};

} // namespace

// ---- the page conventions ---------------------------------------------------------------

TEST_F(MiniHousePagesTest, TabsSwitchPagesAndCloseOrEscapeFoldThem) {
    ShowPage(0);
    ASSERT_EQ(Current(), m_pkInfo);
    // The info page's tab 3: message 62 shows the portal list at the info page's place,
    // its own tab pressed; the guest book tab stays disabled on the other pages.
    m_pkInfo->SetPos(40, 50);
    m_pkInfo->OnCommand(3, 0);
    Settle();
    EXPECT_EQ(Current(), m_pkPortals);
    EXPECT_TRUE(m_pkPortals->IsShown());
    EXPECT_EQ(m_pkPortals->GetX(), 40);
    EXPECT_EQ(m_pkPortals->GetY(), 50);
    EXPECT_TRUE(m_pkPortals->GetPage().IsOwnTabPressed());
    EXPECT_FALSE(m_pkInfo->GetPage().IsOwnTabPressed());
    EXPECT_FALSE(m_pkPortals->GetPage().GetTab(MiniHousePage::kGuestBookTab)->IsEnabled());
    EXPECT_TRUE(m_pkBook->GetPage().GetTab(MiniHousePage::kGuestBookTab)->IsEnabled());
    // The close button folds the pages (218): the page hides; restoring with parameter 1
    // restores only what a fold with parameter 1 hid.
    m_pkPortals->OnCommand(mhPortalListWin::CMD_CLOSE, 0);
    Settle();
    EXPECT_FALSE(m_pkPortals->IsShown());
    m_kGame.HandleMessage(219, 1, 0);
    Settle();
    EXPECT_FALSE(m_pkPortals->IsShown());
    // The minimised button stands meanwhile; its click brings the page back (219, 0).
    auto* minimize = dynamic_cast<mhMinimizeWin*>(m_kGame.GetWin(GameWinSlot::MHMinimizeWin));
    ASSERT_NE(minimize, nullptr);
    EXPECT_TRUE(minimize->IsShown());
    EXPECT_FALSE(minimize->GetRestoreFlag());
    minimize->OnCommand(0, 0);
    Settle();
    EXPECT_TRUE(m_pkPortals->IsShown());
    EXPECT_FALSE(minimize->IsShown());
    // Escape: the framework's flag is cleared (the framework does not act on it too) and
    // the pages fold.
    m_kGame.SetEscapeToGame(true);
    m_pkPortals->Update(0.0f);
    EXPECT_FALSE(m_kGame.IsEscapeToGame());
    Settle();
    EXPECT_FALSE(m_pkPortals->IsShown());
    // A hidden page leaves Escape to others.
    m_kGame.SetEscapeToGame(true);
    m_pkPortals->Update(0.0f);
    EXPECT_TRUE(m_kGame.IsEscapeToGame());
}

TEST_F(MiniHousePagesTest, WebViewsGetNoAddressAndFollowThePages) {
    // No key: the panel stays empty; a key opens the view once (no browser is started).
    m_pkBook->OpenWebView(nullptr);
    EXPECT_FALSE(m_pkBook->GetWebView().Exists());
    int key = 1;
    m_pkBook->OpenWebView(&key);
    m_pkBook->OpenWebView(&key);
    EXPECT_EQ(m_pkBook->GetWebView().GetOpenCount(), 1);
    EXPECT_TRUE(m_pkBook->GetWebView().IsShown());
    // The edit page's view is the panel less 8 by 10, two pixels lower.
    m_pkEdit->SetPos(0, 0);
    m_pkEdit->OpenWebView(&key);
    const MiniHouseWebView& view = m_pkEdit->GetWebView();
    EXPECT_EQ(view.GetX(), 12);
    EXPECT_EQ(view.GetY(), 350 + 2);
    EXPECT_EQ(view.GetWidth(), 276 - 8);
    EXPECT_EQ(view.GetHeight(), 90 - 10);
    // The close button moves it off screen (alive), the restore brings it back where the
    // page now stands.
    m_pkEdit->Show(true);
    m_pkEdit->OnCommand(mhEditRoomWin::CMD_CLOSE, 0);
    EXPECT_TRUE(view.Exists());
    EXPECT_FALSE(view.IsShown());
    EXPECT_EQ(view.GetX(), MiniHouseWebView::kOffScreen);
    EXPECT_EQ(view.GetWidth(), MiniHouseWebView::kOffScreenSize);
    m_pkEdit->SetPos(30, 40);
    m_pkEdit->RestoreEditRoom();
    EXPECT_TRUE(view.IsShown());
    EXPECT_EQ(view.GetX(), 30 + 12);
    EXPECT_EQ(view.GetY(), 40 + 352);
}

// ---- the edit page ----------------------------------------------------------------------------

TEST_F(MiniHousePagesTest, EditStoresSlotsAndPages) {
    // Store slot 49 of kind 13 is icon 147, on store page 1 at the first backdrop.
    EXPECT_EQ(mhEditRoomWin::IconIndex(13, 49), 147);
    mhItemInvIconWin* icon = m_pkEdit->GetIconAt(147);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetStoreSlot(), 49);
    EXPECT_EQ(icon->GetLocationKind(), 13);
    // Both stand one pixel inside the first backdrop ("ItemSlot01" at 28, 84).
    EXPECT_EQ(icon->GetX(), 29);
    EXPECT_EQ(icon->GetY(), 85);
    EXPECT_EQ(m_pkEdit->GetIconAt(0)->GetX(), 29);
    EXPECT_EQ(m_pkEdit->GetIconAt(mhEditRoomWin::IconIndex(3, 8))->GetX(), 29 + 35);
    EXPECT_EQ(m_pkEdit->GetIconAt(mhEditRoomWin::IconIndex(3, 8))->GetY(), 85 + 35);
    EXPECT_EQ(mhEditRoomWin::IconIndex(7, 3), 0) << "another kind maps to icon 0";
    EXPECT_EQ(mhEditRoomWin::IconIndex(3, 98), 0) << "slots above 97 map to icon 0";
    // A store shows its page 0: the "on" picture of page 0 and the button of page 1.
    m_pkEdit->SelectStore(13, 1);
    EXPECT_EQ(mhEditRoomWin::GetCurrentPage(), 1);
    EXPECT_TRUE(icon->IsOnStorePage());
    m_pkEdit->OnCommand(mhEditRoomWin::CMD_STORE_FIRST + 2, 0);
    EXPECT_EQ(mhEditRoomWin::GetCurrentKind(), 14);
    EXPECT_EQ(mhEditRoomWin::GetCurrentPage(), 0);
    EXPECT_FALSE(icon->IsOnStorePage());
    EXPECT_TRUE(m_pkEdit->GetPageButton(0, true)->IsShown());
    EXPECT_FALSE(m_pkEdit->GetPageButton(0, false)->IsShown());
    EXPECT_TRUE(m_pkEdit->GetPageButton(1, false)->IsShown());
    EXPECT_FALSE(m_pkEdit->GetPageButton(1, true)->IsShown());
    EXPECT_TRUE(m_pkEdit->GetStoreTab(2)->IsSelected());
    EXPECT_FALSE(m_pkEdit->GetStoreTab(0)->IsSelected());
    // The "on" pictures carry no command: they are neither buttons nor drop targets.
    for (std::int32_t page : {0, 1}) {
        EXPECT_EQ(dynamic_cast<RkWinBut*>(m_pkEdit->GetPageButton(page, true)), nullptr);
        EXPECT_FALSE(m_pkEdit->GetPageButton(page, true)->IsEnabled());
    }
}

TEST_F(MiniHousePagesTest, EditDragsMoveWithinOneStoreOnly) {
    ItemContainer& items = ItemContainer::Instance();
    ASSERT_TRUE(items.StoreFurniture(13, 49, Furniture(kTableId, 0x23, false)));
    ASSERT_TRUE(items.StoreFurniture(3, 4, Furniture(kChairId, 0x21, false)));
    ASSERT_TRUE(items.StoreFurniture(3, 5, Furniture(kChairId, 0x22, true)));
    m_pkEdit->SelectStore(13, 1);
    // A left click on the piece picks it up; a drop on another slot of the same store asks
    // the server to move it (12/11 from 13:49 to 13:50).
    m_pkEdit->OnCommand(mhItemInvIconWin::kLeftCommand, 49);
    ASSERT_EQ(RkWinMgr::ms_pkDrag, &m_pkEdit->GetDrag());
    EXPECT_EQ(m_pkEdit->GetDrag().m_pkContents->m_iLocation, 15);
    RkWinDrop drag = m_pkEdit->GetDrag();
    EXPECT_TRUE(m_pkEdit->GetIconAt(mhEditRoomWin::IconIndex(13, 50))->CanDropHere(&drag, 0, 0));
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(12, 11, {49, 13 << 2, 50, 13 << 2})});
    // Held over the first store, the same piece is refused: nothing goes out.
    m_pkEdit->SelectStore(3, 0);
    EXPECT_FALSE(m_pkEdit->GetIconAt(mhEditRoomWin::IconIndex(3, 6))->CanDropHere(&drag, 0, 0));
    EXPECT_TRUE(Zone().empty());
    // A piece standing in the room is dimmed and is not picked up.
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkEdit->GetIconAt(mhEditRoomWin::IconIndex(3, 5))->Update(0.0f);
    EXPECT_TRUE(m_pkEdit->GetIconAt(mhEditRoomWin::IconIndex(3, 5))->IsSlotDimmed());
    m_pkEdit->OnCommand(mhItemInvIconWin::kLeftCommand, 5);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    m_pkEdit->OnCommand(mhItemInvIconWin::kLeftCommand, 4);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, &m_pkEdit->GetDrag());
    RkWinMgr::ms_pkDrag = nullptr;
}

TEST_F(MiniHousePagesTest, EditRefusesInRepairModeAndOpensTheMenuOnce) {
    ItemContainer& items = ItemContainer::Instance();
    ASSERT_TRUE(items.StoreFurniture(3, 4, Furniture(kChairId, 0x21, false)));
    m_pkEdit->SelectStore(3, 0);
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    room.SetMouseMode(MiniHouseRoom::kRepairMouseMode);
    // Repair mode: a right click shows the message and opens no menu; a left click posts no
    // command and a pick-up is refused.
    m_pkEdit->OnCommand(mhItemInvIconWin::kRightCommand, 4);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), mhEditRoomWin::kRepairingText);
    EXPECT_EQ(m_pkEdit->GetEditItem().m_pkItem, nullptr);
    EXPECT_EQ(room.GetHighlighted(), mhObject::kNone);
    m_pkEdit->OnCommand(mhItemInvIconWin::kLeftCommand, 4);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
    // Out of repair mode the menu opens for the piece (its place kept), the room
    // highlighting it; a second right click on the highlighted piece does nothing more.
    room.SetMouseMode(MiniHouseRoom::kPickMouseMode);
    m_pkEdit->OnCommand(mhItemInvIconWin::kRightCommand, 4);
    const MiniHouseEditItem kItem = m_pkEdit->GetEditItem();
    ASSERT_NE(kItem.m_pkItem, nullptr);
    EXPECT_EQ(kItem.m_usLocation, (3 << 10) | 4);
    EXPECT_EQ(room.GetHighlighted(), 0x21);
    // An empty slot opens nothing.
    m_pkEdit->OnCommand(mhItemInvIconWin::kRightCommand, 7);
    EXPECT_EQ(m_pkEdit->GetEditItem().m_pkItem, nullptr);
}

// ---- the info page -----------------------------------------------------------------------------

TEST_F(MiniHousePagesTest, InfoCountsPlayersAndListsVisitorsButTheOwner) {
    ASSERT_TRUE(MobInfoTab::Load("ResSystem/MobInfo.zrn"));
    ASSERT_TRUE(MobViewInfoTab::Load("ResSystem/MobViewInfo.zrn"));
    g_pkMainChar->SetName("Owner");
    ASSERT_NE(m_pkManager->CreatePlayer(CharTestPlayerRecord(5, "Ann")), nullptr);
    ASSERT_NE(m_pkManager->CreatePlayer(CharTestPlayerRecord(6, "Bob")), nullptr);
    // A monster and an NPC (their rows taken by characters already in the list: the
    // count does not need their models).
    Char* mob = m_pkManager->CreatePlayer(CharTestPlayerRecord(7, "Wolf"));
    Char* npc = m_pkManager->CreatePlayer(CharTestPlayerRecord(8, "Smith"));
    ASSERT_TRUE(mob && npc);
    ASSERT_TRUE(mob->InitFromMobInfo(1, 7));
    ASSERT_TRUE(npc->InitFromMobInfo(49, 8));
    ASSERT_TRUE(mob->IsMob());
    ASSERT_TRUE(npc->IsNpc());
    MiniHouseRecord& record = m_kGame.GetMiniHouseRecord();
    record.m_kOwner = "Owner";
    record.m_ucMaxVisitors = 15;
    record.m_kNotice = "Welcome";
    record.m_kTitle = "Rose cottage";
    FieldScene::Instance().AddMiniHouseVisitor(5, 3);
    ShowPage(0);
    EXPECT_EQ(PageTextOf(m_pkInfo->GetVisitorField()), "3/15");
    // The list takes every character but the owner: the two players, the monster and the
    // NPC, each with its visitor value.
    SlideListWin* list = m_pkInfo->GetList();
    ASSERT_EQ(list->GetRowCount(), 4);
    EXPECT_STREQ(list->GetCellText(0, 0), "Ann");
    EXPECT_STREQ(list->GetCellText(0, 1), "3");
    EXPECT_STREQ(list->GetCellText(1, 0), "Bob");
    EXPECT_STREQ(list->GetCellText(1, 1), "0");
    // The settings are filled from the page's values.
    EXPECT_EQ(m_pkInfo->GetHouseInfo().m_kOwnText, "Rose cottage");
    EXPECT_EQ(m_pkInfo->GetHouseInfo().m_iNumber, 15);
    // A picked row's character becomes the picked visitor (the framework's visitor menu).
    list->SelectRow(1);
    m_pkInfo->OnCommand(mhInfoWin::CMD_PICK, 1);
    EXPECT_EQ(m_pkInfo->GetPickedVisitor(), 6);
    // Closing empties the list; opening rebuilds it.
    m_pkInfo->OnClose();
    EXPECT_EQ(list->GetRowCount(), 0);
}

// ---- the settings page ----------------------------------------------------------------------------

TEST_F(MiniHousePagesTest, SettingsSendOnlyWhatChanged) {
    MiniHouseRecord& record = m_kGame.GetMiniHouseRecord();
    record.m_kName = "Rose cottage";
    record.m_ucMaxVisitors = 5;
    record.m_kNotice = "Hello";
    record.m_bFlag = false;
    ShowPage(4);
    MiniHouseForm& form = m_pkSettings->GetForm();
    ASSERT_EQ(form.GetTitle(), "Rose cottage");
    ASSERT_EQ(form.GetVisitors(), "5");
    ASSERT_EQ(form.GetGreeting(), "Hello");
    // Nothing changed: nothing goes out.
    m_kGame.HandleMessage(195, 1, 0);
    EXPECT_TRUE(Zone().empty());
    // Each changed value goes out by itself, in the order title, password, maximum,
    // greeting, option.
    form.SetTitle("Oak lodge");
    m_pkSettings->OnCommand(mhSettingWin::CMD_LOCK, 0);
    form.GetPasswordBox()->SetText("oak");
    form.SetVisitors("9");
    form.SetGreeting("Hi");
    m_pkSettings->OnCommand(mhSettingWin::CMD_OPTION, 0);
    m_kGame.HandleMessage(195, 1, 0);
    Bytes title(21, 0);
    std::string("Oak lodge").copy(reinterpret_cast<char*>(title.data()), 9);
    const Bytes password{'o', 'a', 'k', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Zone(), (std::vector<Bytes>{GameTestMessage(35, 46, title), GameTestMessage(35, 43, password),
                                         GameTestMessage(35, 50, {9}), GameTestMessage(35, 72, {2, 'H', 'i'}),
                                         GameTestMessage(35, 67, {1})}));
    EXPECT_EQ(record.m_kPassword, "oak");
    // Only the title changed: one request.
    record.m_kName = "Oak lodge";
    record.m_ucMaxVisitors = 9;
    record.m_kNotice = "Hi";
    record.m_bFlag = true;
    form.SetTitle("Elm hut");
    m_kGame.HandleMessage(195, 1, 0);
    std::fill(title.begin(), title.end(), 0);
    std::string("Elm hut").copy(reinterpret_cast<char*>(title.data()), 7);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 46, title)});
    // Switching tabs away empties the password box.
    m_pkSettings->OnCommand(0, 0);
    EXPECT_EQ(form.GetPassword(), "");
}

TEST_F(MiniHousePagesTest, AVisitorSeesTheSettingsReadOnly) {
    EnterAs(MiniHouseRoom::kRoleVisitor);
    m_kGame.GetMiniHouseRecord().m_kPassword = "secret";
    ShowPage(4);
    MiniHouseForm& form = m_pkSettings->GetForm();
    EXPECT_EQ(form.GetPassword(), "........");
    EXPECT_TRUE(form.IsPressed(MiniHouseForm::kLock));
    EXPECT_FALSE(form.GetToggle(MiniHouseForm::kLock)->IsEnabled());
    EXPECT_FALSE(form.GetToggle(MiniHouseForm::kOption)->IsEnabled());
    EXPECT_FALSE(form.GetOkButton()->IsShown());
    for (EditWin* box : {form.GetTitleBox(), form.GetVisitorBox(), form.GetPasswordBox(), form.GetGreetingBox()}) {
        EXPECT_FALSE(box->IsFocusable());
    }
    // Closed, the form is the owner's again.
    m_pkSettings->OnClose();
    EXPECT_TRUE(form.GetOkButton()->IsShown());
    EXPECT_TRUE(form.GetTitleBox()->IsFocusable());
}

// ---- the portal list --------------------------------------------------------------------------------

TEST_F(MiniHousePagesTest, PortalRowsByIdWithTheirEnds) {
    const auto entry = [](std::uint16_t id, std::uint32_t time) {
        return Bytes{static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                     static_cast<std::uint8_t>(time), static_cast<std::uint8_t>(time >> 8),
                     static_cast<std::uint8_t>(time >> 16), static_cast<std::uint8_t>(time >> 24)};
    };
    const std::uint32_t end = 1798718400;
    EXPECT_TRUE(m_pkPortals->AddPortal(entry(6703, end + 3600).data()));
    EXPECT_TRUE(m_pkPortals->AddPortal(entry(6701, 0).data()));
    EXPECT_TRUE(m_pkPortals->AddPortal(entry(6702, end).data()));
    EXPECT_FALSE(m_pkPortals->AddPortal(entry(6702, 1).data())) << "a repeated id keeps its entry";
    EXPECT_EQ(m_pkPortals->GetEntries().at(6702), end);
    SlideListWin* list = m_pkPortals->GetList();
    ASSERT_EQ(list->GetRowCount(), 3);
    const std::string rou = GetItemInfo(6701).GetName().data();
    const std::string forest = std::string(GetItemInfo(6702).GetName());
    EXPECT_EQ(list->GetCellText(0, 0), rou);
    EXPECT_EQ(list->GetCellText(1, 0), forest);
    EXPECT_EQ(list->GetCellText(2, 0), forest);
    // The ends in local time to the minute; none for 0.
    std::time_t t = end;
    std::tm local{};
    localtime_r(&t, &local);
    char date[96];
    std::snprintf(date, sizeof(date), "%04d.%02d.%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    EXPECT_EQ(mhPortalListWin::ExpiryTooltip(end), FormatChecked(TextData::GetText(mhPortalListWin::kExpiryText), {date}));
    EXPECT_EQ(mhPortalListWin::ExpiryTooltip(0), TextData2::GetText(mhPortalListWin::kNoExpiryText));
    // Equal names: OK on either row sends the lower id; with the portal standing nothing.
    list->SelectRow(2);
    m_pkPortals->OnCommand(mhPortalListWin::CMD_OK, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 80, {0x2E, 0x1A})});
    auto portal = std::make_unique<mhObject>();
    portal->Init(MiniHouseRoom::kPortalObjectId, kChairId, new NiNode);
    ASSERT_NE(FieldScene::Instance().GetMiniHouse().AddObject(std::move(portal)), nullptr);
    m_pkPortals->OnCommand(mhPortalListWin::CMD_OK, 0);
    EXPECT_TRUE(Zone().empty());
    FieldScene::Instance().RemoveMiniHouseObject(MiniHouseRoom::kPortalObjectId, false);
    ASSERT_EQ(FieldScene::Instance().FindMiniHouseObject(MiniHouseRoom::kPortalObjectId), nullptr);
    m_pkPortals->OnCommand(mhPortalListWin::CMD_CANCEL, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 83, {0})});
    // A visitor sees no buttons.
    EnterAs(MiniHouseRoom::kRoleVisitor);
    m_pkPortals->OnOpen();
    EXPECT_FALSE(m_pkPortals->GetOkButton()->IsShown());
    EXPECT_FALSE(m_pkPortals->GetCancelButton()->IsShown());
}

// ---- the house's item window ------------------------------------------------------------------------

TEST_F(MiniHousePagesTest, TheHouseItemWindowUsesStoredItems) {
    ItemContainer& items = ItemContainer::Instance();
    NiPointer<Item> house = ItemFactory::CreateById(kMushroomId);
    NiPointer<Item> spare = ItemFactory::CreateById(kMushroomId);
    NiPointer<Item> other = ItemFactory::CreateById(kDemoHouseId);
    ASSERT_TRUE(house && spare && other);
    items.StoreItem(12, house, 0);
    items.StoreItem(12, other, 11);
    items.StoreItem(12, spare, 13);
    m_pkHouseBag->Update(0.0f);
    for (std::int32_t i = 0; i < MiniHouseInventoryWin::kStoredSlots; ++i) {
        m_pkHouseBag->GetStoredSlot(i)->Update(0.0f);
    }
    EXPECT_EQ(m_pkHouseBag->GetPictureItem(), kMushroomId);
    // A right click on a stored item uses it: 35/1 with the slot + 11.
    m_pkHouseBag->OnCommand(MiniHouseInventoryWin::CMD_STORED_RIGHT, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 1, {11})});
    // The next-page button leaves the window on page 0.
    m_pkHouseBag->OnCommand(MiniHouseInventoryWin::CMD_PAGE_NEXT, 0);
    EXPECT_EQ(m_pkHouseBag->GetPage(), 0);
}

TEST_F(MiniHousePagesTest, AnEmptiedHouseSlotTakesAStoredMushroom) {
    NiPointer<Item> house = ItemFactory::CreateById(kDemoHouseId);
    NiPointer<Item> first = ItemFactory::CreateById(kMushroomId);
    NiPointer<Item> second = ItemFactory::CreateById(kMushroomId);
    ASSERT_TRUE(house && first && second);
    m_pkHouseBag->SetSlotItem(12, first, 13);
    m_pkHouseBag->SetSlotItem(12, second, 20);
    m_pkHouseBag->SetSlotItem(12, house, 0);
    EXPECT_TRUE(Zone().empty());
    // The house item gone: one use request for the first mushroom (the second is held back
    // by the use's pause).
    m_pkHouseBag->SetSlotItem(12, nullptr, 0);
    EXPECT_EQ(Zone(), std::vector<Bytes>{GameTestMessage(35, 1, {13})});
}

// The mini house's furniture menu and furniture repair window on the demo data, through
// the game framework: the chair's marked emotion rows become its action icons (the unmarked
// row neither shown nor counted), the menu buttons follow the owner and the piece's flags,
// each choice posts its message and closes the menu; the repair window shows the kit's
// hours and the piece's hours left, sends the repair at once or after the question, stays
// locked on its piece, refuses a piece without an end, keeps its clock in whole minutes, and
// the reply's hook gives the piece its new end date.

#include "windows/minihouse/mhEditRoomWin.h"
#include "windows/minihouse/mhEmotionWin.h"
#include "windows/minihouse/mhRepairObjWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "app/ResourcePaths.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/ByteFields.h"
#include "data/ChargedEffectTable.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/MiniHouseTable.h"
#include "data/MiniHouseTables.h"
#include "data/TextData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "minihouse/FurnitureLifetime.h"
#include "minihouse/mhObject.h"
#include "platform/Clock.h"
#include "tests/game/GameTestSockets.h"
#include "tools/demodata/DemoTables.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/ItemIcon.h"
#include "ui/MsgBox.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kChairItem = 320; // emotion group 5: one unmarked row, three marked
constexpr std::uint16_t kTableItem = 321; // no emotion rows
constexpr std::uint16_t kKitItem = 6704;  // repairs 60 hours
constexpr std::uint16_t kChairObject = 0x0B;
constexpr std::uint16_t kTableObject = 0x0D;
constexpr std::uint32_t kKitCell = 12;
constexpr std::uint32_t kLifetime = 720; // the demo furniture's lifetime in hours

struct Posted {
    std::int32_t m_iKind;
    std::intptr_t m_a;
    bool operator==(const Posted&) const = default;
};

// The game framework keeping the house messages it is sent instead of carrying them out,
// but for the repair's, which it sends.
class HouseGame : public GameFrameWork {
public:
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override {
        if (iKind >= 214 && iKind <= 223) {
            m_kPosted.push_back({iKind, a});
            return;
        }
        GameFrameWork::HandleMessage(iKind, a, b);
    }
    std::vector<Posted> m_kPosted;
};

bool IsFurnitureWinClass(GameWinClass eClass) {
    return eClass == GameWinClass::mhEmotionWin || eClass == GameWinClass::mhRepairObjWin ||
           eClass == GameWinClass::mhEditRoomWin;
}

// The packed end date (year byte from 2000, month, day, hour, minute) of a local time.
std::uint32_t PackDate(std::time_t tWhen) {
    std::tm kLocal{};
    localtime_r(&tWhen, &kLocal);
    return static_cast<std::uint32_t>(kLocal.tm_year - 100) | static_cast<std::uint32_t>(kLocal.tm_mon + 1) << 8 |
           static_cast<std::uint32_t>(kLocal.tm_mday) << 13 | static_cast<std::uint32_t>(kLocal.tm_hour) << 19 |
           static_cast<std::uint32_t>(kLocal.tm_min) << 25;
}

// 2026-12-01 10:00 local, standard time.
std::time_t HouseNow() {
    std::tm kLocal{};
    kLocal.tm_year = 126;
    kLocal.tm_mon = 11;
    kLocal.tm_mday = 1;
    kLocal.tm_hour = 10;
    kLocal.tm_isdst = 0;
    return std::mktime(&kLocal);
}

std::string TextOfWin(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

bool Usable(const RkWin* pkWin) {
    return pkWin && pkWin->IsShown() && pkWin->IsEnabled();
}

class HouseFurnitureWinsTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(MiniHouseTable::Load("ResSystem/MiniHouse.zrn"));
        ASSERT_TRUE(MiniHouseFuritureInfoTab::Load("ResSystem/MiniHouseFurniture.zrn"));
        ASSERT_TRUE(MiniHouseEndureInfoTable::Load("ResSystem/MiniHouseEndure.zrn"));
        ASSERT_TRUE(MiniHouseEmotionTab::Load("ResSystem/MHEmotion.zrn"));
        ASSERT_TRUE(ChargedEffectTable::Load("ResSystem/ChargedEffect.zrn"));
        // The scene classes the furniture models are read with.
        NiMainInit();
        NiGeometryInit();
        NiCollisionInit();
        InitResourcePaths();
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        m_pkGame = new HouseGame;
        RkFrameMgr::Instance().Register(m_pkGame);
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_pkGame->AttachConnections());
        InstallGameServiceHooks();
        InstallMiniHouseServiceHooks();
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (IsFurnitureWinClass(request.m_eClass)) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_pkGame->CreateWindows());
        m_pkMenu = dynamic_cast<mhEmotionWin*>(m_pkGame->GetWin(GameWinSlot::MHEmotionWin));
        m_pkRepair = dynamic_cast<mhRepairObjWin*>(m_pkGame->GetWin(GameWinSlot::MHRepairObjWin));
        m_pkEdit = dynamic_cast<mhEditRoomWin*>(m_pkGame->GetWin(GameWinSlot::MHEditRoomWin));
        ASSERT_NE(m_pkMenu, nullptr);
        ASSERT_NE(m_pkRepair, nullptr);
        ASSERT_NE(m_pkEdit, nullptr);
        m_spRoomNode = new NiNode;
        Room().SetRoomNode(m_spRoomNode);
        Room().SetRole(MiniHouseRoom::kRoleOwner);
        GameFrameWork::SetMiniHouseState(GameFrameWork::kMiniHouseEditing);
        FieldScene& scene = FieldScene::Instance();
        ASSERT_EQ(scene.AddMiniHouseFurniture(kChairObject, kChairItem, NiPoint3(0, 0, 0), 0.0f, 0, true), 1);
        ASSERT_EQ(scene.AddMiniHouseFurniture(kTableObject, kTableItem, NiPoint3(50, 0, 0), 0.0f, 0, true), 1);
        m_pkRepair->SetClock(HouseNow());
        Zone();
    }
    void TearDown() override {
        GameFrameWork::SetMiniHouseState(0);
        Room().SetRole(0);
        Room().SetMouseMode(0);
        Room().SelectObject(mhObject::kNone);
        FieldScene::Instance().RemoveMiniHouseObject(kChairObject, true);
        FieldScene::Instance().RemoveMiniHouseObject(kTableObject, true);
        Room().SetRoomNode(nullptr);
        ItemContainer::Instance().ClearAll();
        DestroyGameTestWindows(*m_pkGame, m_kMgr);
        m_kMgr.ProcessRequests();
        RemoveServiceHooks();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        RkFrameMgr::Instance().Shutdown();
        m_pkManager.reset();
        m_pkCache.reset();
        MiniHouseTable::ReleaseInstance();
        IconTest::TearDown();
        NiCollisionShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    static MiniHouseRoom& Room() { return FieldScene::Instance().GetMiniHouse(); }
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    void Settle() {
        m_pkGame->DispatchQueuedMessages();
        m_kMgr.ProcessRequests();
    }
    bool IsOpen(RkWin* pkWin) const { return RkWinMgr::GetInstance()->IsOpen(pkWin); }
    // The chair's store item with the kit in the bag: the piece ends the hours after the
    // window's clock.
    void Prepare(std::uint32_t uiHoursLeft, std::uint32_t uiPacked = 0) {
        ItemContainer& items = ItemContainer::Instance();
        NiPointer<Item> spPiece = ItemFactory::CreateById(kChairItem);
        ASSERT_NE(spPiece, nullptr);
        std::uint8_t* pucBytes = spPiece->GetRecord().m_aucBytes;
        pucBytes[2] = 1;
        PutU16(pucBytes + 3, kChairObject);
        PutU32(pucBytes + mhRepairObjWin::kPackedDateAt,
               uiPacked ? uiPacked : PackDate(HouseNow() + static_cast<std::time_t>(uiHoursLeft) * 3600));
        items.ClearMiniHouseRooms();
        ASSERT_TRUE(items.StoreFurniture(3, 0, spPiece));
        items.StoreItem(ItemLocation::kBag, ItemFactory::CreateById(kKitItem), kKitCell);
        Room().SetMouseMode(MiniHouseRoom::kRepairMouseMode);
        m_pkRepair->TakeRepairSlot(kKitCell);
        // The owner holds the button down on the piece's icon of the edit page (the
        // icon's own click step has taken the press by the time its tooltip is asked for).
        m_pkEdit->SelectStore(3, 0);
        mhItemInvIconWin* pkIcon = m_pkEdit->GetIcon(0);
        ASSERT_NE(pkIcon, nullptr);
        RkWin::ms_kLButtonPressed.Reset(false);
        RkWin::ms_kLButtonDown.Reset(true);
        pkIcon->ShowTooltip();
        RkWin::ms_kLButtonDown.Reset(false);
        m_kMgr.ProcessRequests();
        ASSERT_EQ(m_pkRepair->GetTarget(), kChairObject);
    }
    Item* Piece() const { return ItemContainer::Instance().FindFurnitureByHandle(kChairObject); }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    HouseGame* m_pkGame = nullptr; // held by the frame manager, which the reply's hook asks
    NiNodePtr m_spRoomNode;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
    mhEmotionWin* m_pkMenu = nullptr;
    mhRepairObjWin* m_pkRepair = nullptr;
    mhEditRoomWin* m_pkEdit = nullptr;
};

} // namespace

// ---- the furniture menu -----------------------------------------------------------------------

TEST_F(HouseFurnitureWinsTest, TheChairsMarkedEmotionsBecomeItsFirstActionIcons) {
    m_pkGame->ShowMHEmotionWin(FieldScene::Instance().FindMiniHouseObject(kChairObject), 1, 1);
    m_kMgr.ProcessRequests();
    ASSERT_TRUE(IsOpen(m_pkMenu));
    EXPECT_EQ(std::string(m_pkMenu->GetTitle()->GetText()), std::string(GetItemInfo(kChairItem).GetName()));
    // Three marked rows: buttons 1-3 with the rows' names as tooltips, 4-15 hidden.
    const std::vector<std::string> names = {DemoText("앉기"), DemoText("인사"), DemoText("웃기")};
    for (int i = 0; i < mhEmotionWin::kActionCount; ++i) {
        SCOPED_TRACE(i);
        RkWinBut* pkAction = m_pkMenu->GetActionButton(i);
        ASSERT_NE(pkAction, nullptr);
        EXPECT_EQ(Usable(pkAction), i < 3);
        if (i < 3) {
            const char* pcTip = pkAction->GetTooltipText();
            EXPECT_EQ(std::string(pcTip ? pcTip : ""), names[static_cast<std::size_t>(i)]);
        }
    }
    // The menu selected the chair in the room.
    EXPECT_EQ(Room().GetSelected(), kChairObject);
}

TEST_F(HouseFurnitureWinsTest, TheMenuButtonsFollowTheOwnerAndThePiecesFlags) {
    struct Case {
        int m_iRole;
        std::uint8_t m_ucEdit;
        std::uint8_t m_ucUse;
        bool m_bUse, m_bMove;
    };
    for (const Case& c : {Case{MiniHouseRoom::kRoleOwner, 1, 1, true, true},
                          Case{MiniHouseRoom::kRoleOwner, 0, 0, false, false},
                          Case{1, 1, 1, true, false}, Case{1, 1, 0, false, false}}) {
        SCOPED_TRACE(::testing::Message() << c.m_iRole << " " << int(c.m_ucEdit) << " " << int(c.m_ucUse));
        Room().SetRole(c.m_iRole);
        m_pkMenu->SetEmotionObject(kChairObject, c.m_ucEdit, c.m_ucUse);
        EXPECT_EQ(Usable(m_pkMenu->GetMenuButton(0)), c.m_bUse);
        EXPECT_EQ(Usable(m_pkMenu->GetMenuButton(1)), c.m_bMove);
        EXPECT_EQ(Usable(m_pkMenu->GetMenuButton(2)), c.m_bMove);
        EXPECT_TRUE(Usable(m_pkMenu->GetMenuButton(3)));
        EXPECT_FALSE(Usable(m_pkMenu->GetMenuButton(4)));
        EXPECT_EQ(TextOfWin(m_pkMenu->GetMenuLabel(0)), TextData2::GetText(mhEmotionWin::kUseText));
    }
    // The table has no emotion rows: no action icon at all.
    Room().SetRole(MiniHouseRoom::kRoleOwner);
    m_pkMenu->SetEmotionObject(kTableObject, 1, 0);
    for (int i = 0; i < mhEmotionWin::kActionCount; ++i) {
        EXPECT_FALSE(Usable(m_pkMenu->GetActionButton(i))) << i;
    }
}

TEST_F(HouseFurnitureWinsTest, EachChoicePostsItsMessageAndClosesTheMenu) {
    struct Case {
        std::int32_t m_iCommand;
        std::vector<Posted> m_kPosted;
    };
    // Action 1 is the second marked row (the unmarked row is not counted): greet, id 20.
    const std::vector<Case> cases = {
        {0, {{mhEmotionWin::kActionMessage, 11}}},
        {1, {{mhEmotionWin::kActionMessage, 20}}},
        {2, {{mhEmotionWin::kActionMessage, 21}}},
        {3, {}},
        {mhEmotionWin::CMD_USE, {{mhEmotionWin::kUseMessage, 0}}},
        {mhEmotionWin::CMD_MOVE, {{mhEmotionWin::kMoveMessage, kChairObject}}},
        {mhEmotionWin::CMD_TAKE_BACK, {{mhEmotionWin::kTakeBackMessage, kChairObject}}},
        {mhEmotionWin::CMD_CLOSE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iCommand);
        m_pkGame->ShowMHEmotionWin(FieldScene::Instance().FindMiniHouseObject(kChairObject), 1, 1);
        m_kMgr.ProcessRequests();
        ASSERT_TRUE(IsOpen(m_pkMenu));
        m_pkGame->m_kPosted.clear();
        m_pkMenu->OnCommand(c.m_iCommand, 0);
        Settle();
        EXPECT_EQ(m_pkGame->m_kPosted, c.m_kPosted);
        EXPECT_FALSE(IsOpen(m_pkMenu));
    }
}

TEST_F(HouseFurnitureWinsTest, AMenuWhosePieceIsGoneClosesAndPostsNothing) {
    m_pkGame->ShowMHEmotionWin(FieldScene::Instance().FindMiniHouseObject(kChairObject), 1, 1);
    m_kMgr.ProcessRequests();
    ASSERT_TRUE(IsOpen(m_pkMenu));
    FieldScene::Instance().RemoveMiniHouseObject(kChairObject, true);
    m_pkGame->m_kPosted.clear();
    m_pkMenu->OnCommand(mhEmotionWin::CMD_USE, 0);
    Settle();
    EXPECT_TRUE(m_pkGame->m_kPosted.empty());
    EXPECT_FALSE(IsOpen(m_pkMenu));
    // Opened for a piece that is not in the room, it closes at its first update.
    m_pkMenu->SetEmotionObject(kChairObject, 1, 1);
    m_kMgr.Open(m_pkMenu);
    m_pkMenu->Update(0.0f);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(IsOpen(m_pkMenu));
}

// ---- the furniture repair window ---------------------------------------------------------------

TEST_F(HouseFurnitureWinsTest, TheRepairWindowShowsTheKitAndThePiecesHours) {
    struct Case {
        std::uint32_t m_uiHours;
        const char* m_pcDurability;
        bool m_bOk;
    };
    for (const Case& c : {Case{660, "660/720 (91%)", true}, Case{720, "720/720 (100%)", false},
                          Case{0, "0/720 (0%)", true}}) {
        SCOPED_TRACE(c.m_uiHours);
        ASSERT_NO_FATAL_FAILURE(Prepare(c.m_uiHours));
        ASSERT_TRUE(IsOpen(m_pkRepair));
        EXPECT_TRUE(m_pkRepair->IsLocked());
        EXPECT_EQ(TextOfWin(m_pkRepair->GetAmountField()), "60");
        EXPECT_EQ(TextOfWin(m_pkRepair->GetDurabilityField()), c.m_pcDurability);
        EXPECT_EQ(m_pkRepair->GetOkButton()->IsShown(), c.m_bOk);
        EXPECT_EQ(m_pkRepair->GetIcon()->GetItemId(), kChairItem);
        m_pkRepair->OnCommand(mhRepairObjWin::CMD_CANCEL, 0);
        m_kMgr.ProcessRequests();
        EXPECT_FALSE(IsOpen(m_pkRepair));
        EXPECT_FALSE(m_pkRepair->IsLocked());
        EXPECT_EQ(m_pkRepair->GetTarget(), mhRepairObjWin::kNoTarget);
        EXPECT_EQ(Room().GetMouseMode(), MiniHouseRoom::kPickMouseMode);
    }
}

// 660 hours left and 60 more make the lifetime: sent at once; 661 would pass it: asked first.
TEST_F(HouseFurnitureWinsTest, OkSendsTheRepairAtOnceOrAfterTheQuestion) {
    const Bytes request = GameTestMessage(12, 51, {kKitCell, kChairObject, 0});
    ASSERT_NO_FATAL_FAILURE(Prepare(660));
    m_pkRepair->OnCommand(mhRepairObjWin::CMD_OK, 0);
    Settle();
    EXPECT_EQ(Zone(), std::vector<Bytes>{request});
    EXPECT_FALSE(IsOpen(m_pkRepair));
    EXPECT_FALSE(m_pkRepair->IsLocked());
    EXPECT_EQ(Room().GetMouseMode(), MiniHouseRoom::kPickMouseMode);

    ASSERT_NO_FATAL_FAILURE(Prepare(661));
    m_pkRepair->OnCommand(mhRepairObjWin::CMD_OK, 0);
    Settle();
    EXPECT_TRUE(Zone().empty());
    auto* pkBox = dynamic_cast<MsgBox*>(RkWinMgr::GetInstance()->GetModal());
    ASSERT_NE(pkBox, nullptr);
    // Another pick while the question is up changes nothing.
    m_pkRepair->SetTarget(kTableObject);
    EXPECT_EQ(m_pkRepair->GetTarget(), kChairObject);
    pkBox->PressButton1();
    Settle();
    EXPECT_EQ(Zone(), std::vector<Bytes>{request});
}

TEST_F(HouseFurnitureWinsTest, APieceWithoutAnEndIsRefused) {
    for (const std::uint32_t uiPacked : {0xFFu, 0x00010100u}) {
        SCOPED_TRACE(uiPacked);
        // Year byte 255: for ever; year byte 0: no date at all.
        ASSERT_NO_FATAL_FAILURE(Prepare(0, uiPacked));
        m_pkGame->ShowSystemMessage("-");
        m_pkRepair->OnCommand(mhRepairObjWin::CMD_OK, 0);
        Settle();
        EXPECT_TRUE(Zone().empty());
        EXPECT_EQ(m_pkGame->GetLastSystemMessage(), TextData2::GetText(mhRepairObjWin::kNoEndText));
        m_pkRepair->OnCommand(mhRepairObjWin::CMD_CANCEL, 0);
        m_kMgr.ProcessRequests();
    }
}

TEST_F(HouseFurnitureWinsTest, TheReplyGivesTheAskedPieceItsNewEndDate) {
    const ItemServices& services = GetItemServices();
    ASSERT_TRUE(services.m_kRepairMiniHouseObject);
    ASSERT_NO_FATAL_FAILURE(Prepare(100));
    m_pkRepair->OnCommand(mhRepairObjWin::CMD_OK, 0);
    Settle();
    ASSERT_EQ(Zone().size(), 1u);
    // The window has let its piece go; the reply still finds the piece it asked for.
    EXPECT_EQ(m_pkRepair->GetTarget(), mhRepairObjWin::kNoTarget);
    const std::uint32_t uiNewEnd = PackDate(HouseNow() + 160 * 3600);
    EXPECT_TRUE(services.m_kRepairMiniHouseObject(uiNewEnd));
    EXPECT_EQ(GetU32(Piece()->GetRecord().m_aucBytes + mhRepairObjWin::kPackedDateAt), uiNewEnd);
    EXPECT_EQ(FurnitureHoursLeft(uiNewEnd, m_pkRepair->GetClock()), 160u);
    EXPECT_EQ(Room().GetSelected(), mhObject::kNone);
    // A second reply has no piece to repair.
    EXPECT_FALSE(services.m_kRepairMiniHouseObject(uiNewEnd + 1));
    EXPECT_EQ(GetU32(Piece()->GetRecord().m_aucBytes + mhRepairObjWin::kPackedDateAt), uiNewEnd);
}

TEST_F(HouseFurnitureWinsTest, TheHouseClockKeepsWholeMinutesAndStepsOneAtATime) {
    static std::uint32_t s_uiTick = 5000;
    platform::SetTickSource([] { return s_uiTick; });
    mhRepairObjWin& kWin = *m_pkRepair;
    kWin.SetClock(HouseNow() + 42);
    EXPECT_EQ(kWin.GetClock(), HouseNow());
    struct Step {
        std::uint32_t m_uiTick;
        std::time_t m_tMinutes;
    };
    // Exactly a minute is not past it; far past it still steps one minute a call.
    for (const Step& s : {Step{65000, 0}, Step{65001, 1}, Step{95001, 1}, Step{695001, 2}, Step{695001, 2}}) {
        kWin.StepClock(s.m_uiTick);
        EXPECT_EQ(kWin.GetClock(), HouseNow() + 60 * s.m_tMinutes) << s.m_uiTick;
    }
    // The game's frame steps it while the window is closed, so an opened window counts
    // the hours left against the time of day.
    ASSERT_FALSE(IsOpen(&kWin));
    s_uiTick = 695001 + 60001;
    m_pkGame->Update(1.0f);
    EXPECT_EQ(kWin.GetClock(), HouseNow() + 60 * 3);
    platform::SetTickSource(nullptr);
}

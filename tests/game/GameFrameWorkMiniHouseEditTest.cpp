// The mini house's editing and furniture operations of the game framework against a room
// of our furniture tables: what the panels are told (a recording of the window steps),
// what goes to the server (golden bytes), what the room holds, and the right-click use of
// a piece with its animation choice.

#include "game/GameFrameWork.h"

#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/Item.h"
#include "data/TextData.h"
#include "game/GameServices.h"
#include "game/MHDiceGameTask.h"
#include "tests/data/MiniHouseTestTables.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/GameWindowTestSupport.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<GameTestBytes>;

constexpr std::uint16_t kChair = 500;      // two animations to choose from
constexpr std::uint16_t kDiceTable = 501;  // "MINIGAME", fixed
constexpr std::uint16_t kRewardTable = 502; // a table game with rewards
constexpr std::uint16_t kLamp = 503;       // no animation
constexpr std::uint16_t kChairRowAtIndex0 = 2;

class GameFrameWorkMiniHouseEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kRoot.Write("ResSystem/TextData2.zrn",
                      MakeTextTable({{GameFrameWork::kNotInMiniHouseText, "not in a house"},
                                     {MHDiceGameTask::kLeaveAtRoundEndText, "after this round"}}));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        // The chair's first use row (index 0) names row id 2 and a count of 3: the rows at
        // indexes 2 to 4 are its animations, whatever their own ids.
        ASSERT_NO_FATAL_FAILURE(LoadMiniHouseTables(
            m_kRoot,
            {{kChair, "Chair", 11, "FloorChair", 0, 1},
             {kDiceTable, "DiceTable", 12, "MINIGAME", 0, 0},
             {kRewardTable, "RewardTable", 13, "FloorTable", 1, 1},
             {kLamp, "Lamp", 14, "FloorLamp", 0, 0}},
            {{kChairRowAtIndex0, kChair, 3}, {90, 600, 1}, {20, kChair, 1, 10000}, {21, kChair, 1, 10000},
             {22, kChair, 1, 10000}}));
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        RkFrameMgr::Instance().Init();
        ASSERT_TRUE(m_kMgr.Init());
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            return RecordingGameWin::New(
                GameWinClassName(request.m_eClass),
                [this](const RecordedViewCall& call) { return OnViewCall(call); });
        };
        services.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
        ASSERT_TRUE(m_kGame.CreateWindows());
        m_spRoomNode = new NiNode;
        Room().SetRoomNode(m_spRoomNode);
        Room().SetMouseMode(1);
        m_kGame.SetFurnitureRandom([this](std::uint32_t) { return m_uiDraw; });
    }
    void TearDown() override {
        GameFrameWork::SetMiniHouseState(0);
        Room().Release();
        DestroyGameTestWindows(m_kGame, m_kMgr);
        GetGameServices() = GameServices();
        m_kMgr.Shutdown();
        RkFrameMgr::Instance().Shutdown();
        RkFrameMgr::Instance().Init();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData2::ReleaseInstance();
        ReleaseDataTables();
    }
    static MiniHouseRoom& Room() { return FieldScene::Instance().GetMiniHouse(); }

    // A window's call as "<window> <call> [values] ['text']"; the questions answer from the
    // test's values.
    std::int64_t OnViewCall(const RecordedViewCall& call) {
        if (call.m_kCall == "GetEditItem" && call.m_pkEditItem) {
            *call.m_pkEditItem = {m_spEditItem, m_usEditLocation};
            return 0;
        }
        if (call.m_kCall == "GetHouseInfo" && call.m_pkHouseInfo) {
            *call.m_pkHouseInfo = m_kInfo;
            return 0;
        }
        if (call.m_kCall == "SetHouseSettings" && call.m_pkHouseInfo) {
            m_kSettings = *call.m_pkHouseInfo;
        }
        if (call.m_kCall == "GetRepairRequest") {
            return m_iRepairRequest;
        }
        std::string entry = std::string(call.m_pkWin->GetName()) + " " + call.m_kCall;
        for (const std::int64_t value : call.m_aiValues) {
            entry += " " + std::to_string(value);
        }
        if (!call.m_kText.empty()) {
            entry += " '" + call.m_kText + "'";
        }
        m_kUpdates.push_back(entry);
        return 0;
    }
    bool Has(const std::string& entry) const {
        for (const std::string& e : m_kUpdates) {
            if (e.rfind(entry, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    Messages Zone() {
        return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken);
    }
    // A furniture item of the bag: its record carries the piece's object id at byte 3 and
    // its angle at byte 21.
    void HoldItem(std::uint16_t itemId, std::uint16_t objectId, std::uint16_t location = 0x0C05) {
        ItemRecord record;
        record.SetItemId(itemId);
        record.m_aucBytes[3] = static_cast<std::uint8_t>(objectId);
        record.m_aucBytes[4] = static_cast<std::uint8_t>(objectId >> 8);
        const float angle = 0.5f;
        std::memcpy(record.m_aucBytes + 21, &angle, sizeof(angle));
        m_spEditItem = new Item(record);
        m_usEditLocation = location;
    }
    mhObject* AddPiece(std::uint16_t objectId, std::uint16_t itemId) {
        EXPECT_EQ(FieldScene::Instance().AddMiniHouseFurniture(objectId, itemId, NiPoint3(0, 0, 0), 0.0f, 0, true), 1);
        return FieldScene::Instance().FindMiniHouseObject(objectId);
    }
    std::string Shown(const std::function<void()>& call) {
        m_kGame.ShowSystemMessage("");
        call();
        return m_kGame.GetLastSystemMessage();
    }

    DataTestRoot m_kRoot;
    GameTestBytes m_kZoneSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kLoginSent;
    std::size_t m_uiZoneTaken = 0;
    RkWinMgr m_kMgr;
    GameFrameWork m_kGame;
    NiNodePtr m_spRoomNode;
    std::vector<std::string> m_kUpdates;
    NiPointer<Item> m_spEditItem;
    std::uint16_t m_usEditLocation = 0;
    MiniHouseInfoValues m_kInfo;
    MiniHouseInfoValues m_kSettings;
    std::int64_t m_iRepairRequest = 0;
    std::uint32_t m_uiDraw = 0;
};

} // namespace

// ---- the join and settings panels ---------------------------------------------------------------

TEST_F(GameFrameWorkMiniHouseEditTest, TheJoinWindowIsResetToTwoVisitorsAndClosed) {
    RkWin* join = m_kGame.GetWin(GameWinSlot::MHJoinWin);
    ASSERT_NE(join, nullptr);
    m_kGame.ShowMHJoinWin();
    ASSERT_TRUE(m_kMgr.IsOpen(join));
    m_kGame.HandleMessage(209, 0, 0);
    EXPECT_TRUE(Has("mhJoinWin ResetJoin '2'"));
    EXPECT_FALSE(m_kMgr.IsOpen(join));
}

TEST_F(GameFrameWorkMiniHouseEditTest, TheSettingsShowAPasswordOnlyWhileEditing) {
    struct Case {
        const char* m_pcName;
        std::int32_t m_iState;
        std::string m_kName;
        std::string m_kPassword;
        std::string m_kShownName;
        std::string m_kShownPassword;
    };
    const Case cases[] = {
        {"visiting, a password", 1, "Home", "secret", "Home", "........"},
        {"visiting, none", 1, "Home", "", "Home", ""},
        {"editing", GameFrameWork::kMiniHouseEditing, "Home", "secret", "Home", "secret"},
        {"no name: the window's own text", 1, "", "", "Own text", ""},
    };
    for (const Case& c : cases) {
        GameFrameWork::SetMiniHouseState(c.m_iState);
        m_kInfo = {};
        m_kInfo.m_kName = c.m_kName;
        m_kInfo.m_kOwnText = "Own text";
        m_kInfo.m_kPassword = c.m_kPassword;
        m_kInfo.m_iNumber = 7;
        m_kInfo.m_bCheck = true;
        m_kSettings = {};
        // The settings panel is filled whenever it is chosen.
        m_kGame.SelectMHPanel(GameFrameWork::kMHSettingsPanel);
        EXPECT_EQ(m_kSettings.m_kName, c.m_kShownName) << c.m_pcName;
        EXPECT_EQ(m_kSettings.m_kPassword, c.m_kShownPassword) << c.m_pcName;
        EXPECT_EQ(m_kSettings.m_kNumberText, "7") << c.m_pcName;
        EXPECT_TRUE(m_kSettings.m_bCheck) << c.m_pcName;
    }
}

// Framework message 217 (the lock pressed on the settings panel): the password box takes the
// info panel's password, shown as the settings show it; without a password nothing changes.
TEST_F(GameFrameWorkMiniHouseEditTest, TheLockRefillsTheSettingsPasswordFromTheInfoPanel) {
    struct Case {
        const char* m_pcName;
        std::int32_t m_iState;
        std::string m_kPassword;
        std::vector<std::string> m_kUpdates;
    };
    const Case cases[] = {
        {"editing", GameFrameWork::kMiniHouseEditing, "secret", {"mhSettingWin SetPassword 'secret'"}},
        {"visiting", 1, "secret", {"mhSettingWin SetPassword '........'"}},
        {"no password", GameFrameWork::kMiniHouseEditing, "", {}},
    };
    for (const Case& c : cases) {
        GameFrameWork::SetMiniHouseState(c.m_iState);
        m_kInfo = {};
        m_kInfo.m_kPassword = c.m_kPassword;
        m_kUpdates.clear();
        m_kGame.HandleMessage(217, 0, 0);
        std::vector<std::string> passwords;
        for (const std::string& entry : m_kUpdates) {
            if (entry.find("SetPassword") != std::string::npos) {
                passwords.push_back(entry);
            }
        }
        EXPECT_EQ(passwords, c.m_kUpdates) << c.m_pcName;
    }
}

// ---- the edit panel's item --------------------------------------------------------------------------

TEST_F(GameFrameWorkMiniHouseEditTest, PlacingTheEditItemTakesANewPieceInHand) {
    // Nothing held: nothing happens; outside a house: the text only.
    EXPECT_EQ(Shown([&] { m_kGame.HandleMessage(192, 0, 0); }), "");
    HoldItem(kChair, 77);
    EXPECT_EQ(Shown([&] { m_kGame.HandleMessage(192, 0, 0); }), "not in a house");
    EXPECT_EQ(Room().GetObjectCount(), 0u);

    GameFrameWork::SetMiniHouseState(1);
    m_kGame.RestoreMHInfoPanel(false);
    m_kGame.HandleMessage(192, 0, 0);
    mhObject* piece = FieldScene::Instance().FindMiniHouseObject(77);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->GetItemId(), kChair);
    EXPECT_EQ(Room().GetMouseMode(), 3);
    // A clone of the piece is in hand, named like it.
    ASSERT_NE(Room().GetPlacing(), nullptr);
    EXPECT_STREQ(Room().GetPlacing()->GetName(), piece->GetModel()->GetName());
    EXPECT_TRUE(Room().IsNewPlacement());
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::MHMouseControlWin)));
    // The pages fold away with their restore flag (message 218 with 1).
    EXPECT_EQ(m_kGame.GetQueuedMessageCount(), 1u);
    m_kGame.DispatchQueuedMessages();
    EXPECT_TRUE(m_kGame.IsMHRestoreFlagSet());

    // A fixed piece cannot be taken in hand: the selection is dropped and the mouse
    // control window closes.
    HoldItem(kDiceTable, 78);
    m_kGame.PlaceEditItem();
    EXPECT_NE(FieldScene::Instance().FindMiniHouseObject(78), nullptr);
    EXPECT_EQ(Room().GetPlacing(), nullptr) << "a fixed piece is not taken in hand";
    HoldItem(999, 79); // no item row: no piece
    m_kGame.PlaceEditItem();
    EXPECT_EQ(FieldScene::Instance().FindMiniHouseObject(79), nullptr);
    EXPECT_EQ(Room().GetPlacing(), nullptr);
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::MHMouseControlWin)));
}

TEST_F(GameFrameWorkMiniHouseEditTest, APieceUnderTheMenuIsTakenInHandAndLetGo) {
    GameFrameWork::SetMiniHouseState(1);
    mhObject* chair = AddPiece(5, kChair);
    m_kGame.HandleMessage(216, 5, 0);
    ASSERT_NE(Room().GetPlacing(), nullptr);
    EXPECT_STREQ(Room().GetPlacing()->GetName(), chair->GetModel()->GetName());
    EXPECT_FALSE(Room().IsNewPlacement());
    m_kGame.HandleMessage(220, 0, 0);
    EXPECT_EQ(Room().GetPlacing(), nullptr);
    EXPECT_EQ(Room().GetMouseMode(), 1);
}

TEST_F(GameFrameWorkMiniHouseEditTest, ObjectInformationGoesToTheRoomsController) {
    const mhObjectController& controller = Room().GetObjectController();
    HoldItem(kLamp, 9);
    EXPECT_EQ(Shown([&] { m_kGame.HandleMessage(191, 0, 0); }), "not in a house");
    EXPECT_EQ(controller.GetInfoId(), mhObjectController::kNone);
    GameFrameWork::SetMiniHouseState(1);
    m_kGame.HandleMessage(191, 0, 0);
    EXPECT_EQ(controller.GetInfoId(), kLamp);
    AddPiece(6, kChair);
    Room().SelectObject(6);
    m_kGame.HandleMessage(222, 0, 0);
    EXPECT_EQ(controller.GetInfoId(), kChair);
}

TEST_F(GameFrameWorkMiniHouseEditTest, DroppingTheEditItemSendsItsPlace) {
    m_kGame.HandleMessage(193, 0, 0);
    EXPECT_EQ(Zone(), Messages{}) << "nothing held, nothing sent";
    HoldItem(kLamp, 9, 0x0C05);
    m_kGame.HandleMessage(193, 0, 0);
    const Messages sent = Zone();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], GameTestMessage(12, 7, {0x05, 0x0C, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GameFrameWorkMiniHouseEditTest, TheItemMenuFollowsTheFurnitureRow) {
    using Commands = std::vector<std::int32_t>;
    struct Case {
        std::uint32_t m_uiValue;
        const char* m_pcKind;
        bool m_bPlaced;
        Commands m_kCommands;
    };
    const Case cases[] = {
        {0, "MINIGAME", false, {224}},
        {0, "MINIGAME", true, {224}},
        {1, "FloorTable", false, {225, 192, 193}},
        {1, "MINIGAME", true, {225, 191}},
        {0, "FloorChair", true, {191}},
        {0, "FloorChair", false, {192, 193}},
        {2, "MINIGAME", false, {192, 193}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFrameWork::EditItemMenuCommands(c.m_uiValue, c.m_pcKind, c.m_bPlaced), c.m_kCommands)
            << c.m_uiValue << " " << c.m_pcKind << " " << c.m_bPlaced;
    }
}

// ---- the repair window ----------------------------------------------------------------------------

TEST_F(GameFrameWorkMiniHouseEditTest, TheRepairRequestCarriesTheWindowsKitAndPiece) {
    RkWin* repair = m_kGame.GetWin(GameWinSlot::MHRepairObjWin);
    ASSERT_NE(repair, nullptr);
    GameFrameWork::SetMiniHouseState(GameFrameWork::kMiniHouseEditing);
    Room().SetMouseMode(2);
    Room().SelectObject(6);
    m_kGame.ShowMHRepairObjWin(true, false);
    EXPECT_TRUE(m_kMgr.IsOpen(repair));
    EXPECT_TRUE(Has("InventoryWin DimAllSlots"));
    // Closed but kept (the confirmation is still to come): the pick stays.
    m_kGame.ShowMHRepairObjWin(false, true);
    EXPECT_FALSE(m_kMgr.IsOpen(repair));
    EXPECT_EQ(Room().GetMouseMode(), 2);
    EXPECT_FALSE(Has("mhRepairObjWin ForgetObject"));

    m_iRepairRequest = 17 << 16 | 0x0306;
    m_kUpdates.clear();
    m_kGame.HandleMessage(229, 0, 0);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(12, 51, {17, 0x06, 0x03})}));
    EXPECT_EQ(Room().GetMouseMode(), 1);
    EXPECT_EQ(Room().GetSelected(), mhObject::kNone);
    EXPECT_TRUE(Has("mhRepairObjWin ForgetObject"));
    EXPECT_TRUE(Has("InventoryWin UndimAllSlots"));
}

TEST_F(GameFrameWorkMiniHouseEditTest, ClosingTheRepairWindowLeavesThePickWhileEditing) {
    struct Case {
        std::int32_t m_iState;
        bool m_bKeep;
        int m_iModeAfter;
    };
    for (const Case& c : {Case{GameFrameWork::kMiniHouseEditing, false, 1}, Case{GameFrameWork::kMiniHouseEditing, true, 2},
                          Case{1, false, 2}}) {
        GameFrameWork::SetMiniHouseState(c.m_iState);
        Room().SetMouseMode(2);
        m_kGame.ShowMHRepairObjWin(false, c.m_bKeep);
        EXPECT_EQ(Room().GetMouseMode(), c.m_iModeAfter) << c.m_iState << " " << c.m_bKeep;
    }
}

// ---- the dice table ------------------------------------------------------------------------------

TEST_F(GameFrameWorkMiniHouseEditTest, TheRewardWindowsNeedTheEditItem) {
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    MHDiceGameTask::Create(&m_kGame);
    m_kGame.HandleMessage(225, 0, 0);
    m_kGame.HandleMessage(224, 0, 0);
    EXPECT_EQ(Zone(), Messages{});
    EXPECT_FALSE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::MHDiceRewardMoneyWin)));
    HoldItem(kRewardTable, 4, 0x0012);
    m_kGame.HandleMessage(225, 0, 0);
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(43, 11, {0x12, 0x00})}));
    m_kGame.HandleMessage(224, 0, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(GameWinSlot::MHDiceRewardMoneyWin)));
    EXPECT_TRUE(Has("MHDiceRewardMoneyWin SetDiceReward 0 0 18"));
    MHDiceGameTask::Release();
    ITask::FinishTree(root);
    ITask::SetRootTask(nullptr);
}

TEST_F(GameFrameWorkMiniHouseEditTest, TheDiceTaskJoinsOnlyWithItsDividendsAndLeavesAfterTheRound) {
    NiPointer<ITask> root = new ITask();
    ITask::SetRootTask(root);
    MHDiceGameTask::Create(&m_kGame);
    NiPointer<MHDiceGameTask> dice = GetDiceGameTask();
    ASSERT_NE(dice, nullptr);
    dice->OnStart();
    EXPECT_FALSE(dice->IsJoinEnabled());
    EXPECT_EQ(Shown([&] { EXPECT_FALSE(dice->RequestJoin()); }), "Initialize Failed. Join not enable");
    EXPECT_EQ(Zone(), Messages{});

    // A full row of fifteen dividends lets the player join, once.
    ZrnWriter dividends(DiceDividIndTab::kTableId);
    ZrnRowBuilder row(32);
    for (std::size_t i = 0; i < MHDiceGameTask::kDividendCount; ++i) {
        row.U16(i * 2, static_cast<std::uint16_t>(100 + i));
    }
    dividends.AddRow(row);
    m_kRoot.Write("ResSystem/DiceDividind.zrn", dividends);
    ASSERT_TRUE(DiceDividIndTab::Load("ResSystem\\DiceDividind.zrn"));
    dice->OnStart();
    EXPECT_TRUE(dice->IsJoinEnabled());
    EXPECT_EQ(dice->GetDividend(14), 114);
    EXPECT_TRUE(dice->RequestJoin());
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(43, 1)}));
    dice->SetInGame(true);
    EXPECT_TRUE(dice->RequestJoin());
    EXPECT_EQ(Zone(), Messages{});

    // While the dice roll the player leaves at the round's end; otherwise at once.
    dice->SetPhase(MHDiceGameTask::kRolling);
    EXPECT_EQ(Shown([&] { dice->RequestExit(); }), "after this round");
    EXPECT_TRUE(dice->IsLeavingAtRoundEnd());
    EXPECT_EQ(Zone(), Messages{});
    dice->SetPhase(MHDiceGameTask::kWaiting);
    dice->RequestExit();
    EXPECT_EQ(Zone(), (Messages{GameTestMessage(43, 5)}));
    dice = nullptr;
    MHDiceGameTask::Release();
    EXPECT_EQ(GetDiceGameTask(), nullptr);
    ITask::FinishTree(root);
    ITask::SetRootTask(nullptr);
}

// ---- using a piece -------------------------------------------------------------------------------

TEST_F(GameFrameWorkMiniHouseEditTest, ARightClickOnAPieceOpensItsEmotionWindow) {
    mhObject* chair = AddPiece(5, kChair);
    mhObject* lamp = AddPiece(6, kLamp);
    RkWin* emotion = m_kGame.GetWin(GameWinSlot::MHEmotionWin);
    ASSERT_NE(emotion, nullptr);
    // The press chooses among the chair's rows by index (2 + the draw), not by their ids.
    m_uiDraw = 1;
    m_kGame.NoteFurnitureAtPress(chair);
    EXPECT_EQ(m_kGame.GetPressedFurniture(), 5);
    EXPECT_EQ(m_kGame.GetLastAnimationObject(), 5);
    EXPECT_EQ(m_kGame.GetLastAnimation(), 21);
    // Let go over another piece: nothing opens and the press is forgotten.
    m_kGame.NoteFurnitureAtRelease(lamp);
    EXPECT_FALSE(m_kMgr.IsOpen(emotion));
    EXPECT_EQ(m_kGame.GetPressedFurniture(), mhObject::kNone);

    // Press and let go over the chair: its window at the mouse, movable flag 1, a fresh
    // animation (flag 1).
    RkWin::ms_iMouseX = 300;
    RkWin::ms_iMouseY = 200;
    m_kGame.NoteFurnitureAtPress(chair);
    m_uiDraw = 2;
    m_kGame.NoteFurnitureAtRelease(chair);
    EXPECT_TRUE(m_kMgr.IsOpen(emotion));
    EXPECT_TRUE(Has("mhEmotionWin SetEmotionObject 5 1 1"));
    EXPECT_EQ(emotion->GetX(), 250);
    EXPECT_EQ(emotion->GetY(), 180);
    EXPECT_EQ(m_kGame.GetLastAnimation(), 22);
    // The lamp has no animation and is fixed: both flags 0.
    m_kUpdates.clear();
    m_kGame.NoteFurnitureAtPress(lamp);
    EXPECT_EQ(m_kGame.GetLastAnimation(), mhObject::kNone);
    m_kGame.NoteFurnitureAtRelease(lamp);
    EXPECT_TRUE(Has("mhEmotionWin SetEmotionObject 6 0 0"));
    // A press over nothing forgets the chosen animation.
    m_kGame.NoteFurnitureAtPress(nullptr);
    EXPECT_EQ(m_kGame.GetLastAnimationObject(), mhObject::kNone);
    EXPECT_EQ(m_kGame.GetLastAnimation(), mhObject::kNone);
    // While a piece is repaired or moved the right click uses nothing.
    m_kUpdates.clear();
    Room().SetMouseMode(2);
    m_kGame.UseMiniHouseFurniture(chair);
    EXPECT_FALSE(Has("mhEmotionWin"));
    RkWin::ms_iMouseX = 0;
    RkWin::ms_iMouseY = 0;
}

TEST_F(GameFrameWorkMiniHouseEditTest, UsingTheChosenAnimationNeedsItsPieceAndRow) {
    mhObject* chair = AddPiece(5, kChair);
    const mhObjectController& controller = Room().GetObjectController();
    m_kGame.HandleMessage(214, 0, 0);
    EXPECT_EQ(controller.GetUseObject(), mhObjectController::kNone) << "nothing chosen";
    m_uiDraw = 0;
    m_kGame.NoteFurnitureAtPress(chair);
    m_kGame.HandleMessage(214, 0, 0);
    EXPECT_EQ(controller.GetUseObject(), 5);
    EXPECT_EQ(controller.GetUseAnimation(), 20);
}

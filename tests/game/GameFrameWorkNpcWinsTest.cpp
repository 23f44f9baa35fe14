// The NPC windows' operations (the inventory mode each sets, what each tells the server)
// and the Escape key over the windows of the framework and of the guild and academy
// tasks: each rule, the front-most window closed by its own rule, Escape not yet let go.

#include "data/ActorTables.h"
#include "tests/game/ItemTestSupport.h"
#include "ui/DialogLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace npc_wins_test {

using Calls = std::vector<std::string>;
using Bytes = std::vector<GameTestBytes>;

// The requests as the zone connection carries them: opcode (department << 10 | command)
// low byte first, then the body.
const GameTestBytes kNpcMenuClose = {0x0B, 0x20};   // 8/11
const GameTestBytes kStorageClose = {0x4D, 0x30};   // 12/77

constexpr std::uint32_t kOptionRollRunningText3 = 0x217D8867;

// NPCs of the fixture: the tournament storage keeper (role 14, a general shop's view) and
// a title seller (view kind 14), and an NPC without a view row.
constexpr std::uint16_t kKeeperMob = 120;
constexpr std::uint16_t kSellerMob = 121;
constexpr std::uint16_t kBareMob = 122;
constexpr std::uint16_t kKeeper = 0x2101;
constexpr std::uint16_t kSeller = 0x2102;
constexpr std::uint16_t kBare = 0x2103;

class GameFrameWorkNpcWinsTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        WriteTexts({{kOptionRollRunningText3, "roll running"}});
        for (const auto& [win, name] : std::map<TaskWin, const char*>{
                 {TaskWin::GuildNpcMenu, "GuildNpcMenuWin"},
                 {TaskWin::TournamentSkill, "GTTSkillWin"},
                 {TaskWin::TournamentMiniSkill, "GTTMiniSkillWin"},
                 {TaskWin::TournamentStorage, "GuildTournamentStorageWin"},
                 {TaskWin::AcademyStorage, "GuildAcademyStorageWin"}}) {
            // The task windows speak their views as the set's windows do.
            m_kTaskWins[win] =
                RecordingGameWin::New(name, [this](const RecordedViewCall& call) { return OnViewCall(call); });
        }
        GetGameServices().m_kTaskWin = [this](TaskWin win) { return m_kTaskWins[win]; };
        GameFrameWork::SetInventoryMode(0);
        m_kGame.FillEscCloseWins();
        TakeSent();
        TakeWinCalls();
    }
    void TearDown() override {
        for (auto& [win, window] : m_kTaskWins) {
            m_kMgr.Destroy(window);
        }
        GameFrameWork::SetInventoryMode(0);
        GameItemTest::TearDown();
    }
    RkWin* Win(GameWinSlot slot) { return m_kGame.GetWin(slot); }
    bool Shown(RkWin* win) { return win && m_kMgr.IsOpen(win) && win->IsShown(); }
    bool Shown(GameWinSlot slot) { return Shown(Win(slot)); }
    // The NPCs stand in the sight; the mob tables hold their rows.
    void PlaceNpcs() {
        m_pkTables->Write("MobInfo", MobInfoTab::kTableId,
                          {CharTestMobRow(kKeeperMob, "GTKeeper", "Keeper", 1, true, 14, 0),
                           CharTestMobRow(kSellerMob, "TitleSeller", "Seller", 1, true, 0, 0),
                           CharTestMobRow(kBareMob, "Bare", "Bare", 1, true, 0, 0)});
        MobInfoTab::ReleaseInstance();
        ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
        m_pkTables->Write("MobViewInfo", MobViewInfoTab::kTableId,
                          {CharTestViewRow(kKeeperMob, "Keeper", 0, 3), CharTestViewRow(kSellerMob, "Keeper", 0, 14)});
        MobViewInfoTab::ReleaseInstance();
        ASSERT_TRUE(MobViewInfoTab::Load("ResSystem\\MobViewInfo.zrn"));
        Send(8, BriefMob(kKeeper, kKeeperMob));
        Send(8, BriefMob(kSeller, kSellerMob));
        Send(8, BriefMob(kBare, kBareMob));
        ASSERT_NE(Manager().FindByHandle(kKeeper), nullptr);
        ASSERT_NE(Manager().FindByHandle(kSeller), nullptr);
        ASSERT_NE(Manager().FindByHandle(kBare), nullptr);
        TakeSent();
    }

    std::map<TaskWin, RkWin*> m_kTaskWins;
};

// ---- the NPC windows' operations ----------------------------------------------------------

TEST_F(GameFrameWorkNpcWinsTest, EachNpcWindowOperationSetsItsModeAndTellsTheServerByItsRule) {
    struct Case {
        const char* m_pcName;
        std::function<void(GameFrameWork&)> m_kRun;
        std::int32_t m_iMode;
        Bytes m_kSent;
        Calls m_kCalls;
    };
    const Case cases[] = {
        {"storage on its page", [](GameFrameWork& g) { g.OpenStorageWin(3); }, 2, {},
         {"StorageWin SelectPage 3", "MainMenuWin ShowNewItemMark 0"}},
        {"storage of kind 0 closes", [](GameFrameWork& g) { g.CloseStorageWin(); }, 0, {kNpcMenuClose, kStorageClose}, {}},
        {"NPC goods close", [](GameFrameWork& g) { g.CloseNPCItemWin(); }, 0, {kNpcMenuClose},
         {"NPCItemWin ShowTabGroup 0", "NPCItemWin ShowTabGroup 1"}},
        {"tournament storage", [](GameFrameWork& g) { g.OpenGTStorageWin(); }, 4, {},
         {"GuildTournamentStorageWin Refresh 0"}},
        {"tournament storage closes", [](GameFrameWork& g) { g.CloseGTStorageWin(); }, 0, {}, {}},
        {"academy storage", [](GameFrameWork& g) { g.OpenAcademyStorageWin(); }, 5, {}, {}},
        {"academy storage closes", [](GameFrameWork& g) { g.CloseAcademyStorageWin(); }, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        GameFrameWork::SetInventoryMode(7);
        c.m_kRun(m_kGame);
        EXPECT_EQ(GameFrameWork::GetInventoryMode(), c.m_iMode);
        EXPECT_EQ(TakeSent(), c.m_kSent);
        EXPECT_EQ(TakeWinCalls(), c.m_kCalls);
    }
    // The storages opened the inventory beside them; their closes left it open.
    EXPECT_TRUE(Shown(GameWinSlot::InventoryWin));
    EXPECT_FALSE(Shown(GameWinSlot::StorageWin));
    EXPECT_FALSE(Shown(m_kTaskWins[TaskWin::TournamentStorage]));
    EXPECT_FALSE(Shown(m_kTaskWins[TaskWin::AcademyStorage]));

    // A shown academy storage is left as it is (its mode too); the page of a shown
    // storage still reaches it.
    m_kGame.OpenAcademyStorageWin();
    GameFrameWork::SetInventoryMode(0);
    m_kGame.OpenAcademyStorageWin();
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
    m_kGame.OpenStorageWin(1);
    GameFrameWork::SetInventoryMode(0);
    TakeWinCalls();
    m_kGame.OpenStorageWin(2);
    EXPECT_EQ(TakeWinCalls(), (Calls{"StorageWin SelectPage 2"}));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0) << "the mode is set only when it opens";

    // Without their windows the operations do nothing.
    m_kTaskWins.clear();
    GameFrameWork::SetInventoryMode(7);
    m_kGame.OpenGTStorageWin();
    m_kGame.OpenAcademyStorageWin();
    m_kGame.CloseGTStorageWin();
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 7);
}

// The shop and the storage both stand in the middle of the screen: the one opened while
// the other is shown opens beside it (left when it fits, else right), and over a window of
// its own size and place it steps right and down, so that neither hides the other; a
// window elsewhere, or one with room on neither side, keeps its place.
TEST_F(GameFrameWorkNpcWinsTest, AnNpcWindowOpensBesideAShownOneInTheMiddle) {
    const std::uint32_t uiWidth = RkWin::ms_uiScreenWidth;
    const std::uint32_t uiHeight = RkWin::ms_uiScreenHeight;
    RkWin::ms_uiScreenWidth = 400;
    RkWin::ms_uiScreenHeight = 300;
    RkWin* shop = Win(GameWinSlot::ItemShopWin);
    RkWin* storage = Win(GameWinSlot::StorageWin);
    RkWin* inventory = Win(GameWinSlot::InventoryWin);
    ASSERT_TRUE(shop && storage && inventory);
    inventory->SetPos(290, 100);
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiShopWidth;
        std::int32_t m_iShopX, m_iStorageX;
        std::int32_t m_iPlacedX, m_iPlacedY;
    };
    // The storage stub is 100 x 40 at y 80; the screen here is 400 x 300.
    const Case cases[] = {
        {"same centre: left of the shop", 140, 150, 170, 50, 80},
        {"no room on the left: right", 140, 60, 80, 200, 80},
        {"same size and place: a step aside", 100, 150, 150, 150 + kDialogCascadeStep, 80 + kDialogCascadeStep},
        {"another centre: stays", 140, 150, 10, 10, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        shop->SetWidth(c.m_uiShopWidth);
        shop->SetPos(c.m_iShopX, 80);
        storage->SetPos(c.m_iStorageX, 80);
        m_kGame.OpenItemShopPage();
        m_kGame.OpenStorageWin();
        EXPECT_TRUE(Shown(GameWinSlot::ItemShopWin));
        EXPECT_TRUE(Shown(GameWinSlot::StorageWin));
        EXPECT_EQ(storage->GetX(), c.m_iPlacedX);
        EXPECT_EQ(storage->GetY(), c.m_iPlacedY);
        EXPECT_EQ(shop->GetX(), c.m_iShopX) << "the shown window keeps its place";
        EXPECT_EQ(inventory->GetX(), 290);
        m_kGame.CloseStorageWin();
        m_kGame.CloseItemShopWin(true);
    }
    // Neither side has room: the storage stays over the shop.
    RkWin::ms_uiScreenWidth = 150;
    shop->SetWidth(140);
    shop->SetPos(5, 80);
    storage->SetPos(25, 80);
    m_kGame.OpenItemShopPage();
    m_kGame.OpenStorageWin();
    EXPECT_EQ(storage->GetX(), 25);
    shop->SetWidth(100);
    RkWin::ms_uiScreenWidth = uiWidth;
    RkWin::ms_uiScreenHeight = uiHeight;
}

// A new screen size: the tournament's two capture flags stand side by side at the top,
// blue at 0.58 of the width, red at 0.7, both at 0.15 of the height.
TEST_F(GameFrameWorkNpcWinsTest, TheTournamentFlagsKeepTheirPlacesOnANewScreen) {
    const std::uint32_t uiWidth = RkWin::ms_uiScreenWidth;
    const std::uint32_t uiHeight = RkWin::ms_uiScreenHeight;
    for (TaskWin win : {TaskWin::TournamentBlueFlag, TaskWin::TournamentRedFlag}) {
        m_kTaskWins[win] = RecordingGameWin::New("GTIFlagWin", [this](const RecordedViewCall& call) { return OnViewCall(call); });
        m_kTaskWins[win]->SetWidth(40);
        m_kTaskWins[win]->SetHeight(40);
    }
    RkWin::ms_uiScreenWidth = 1000;
    RkWin::ms_uiScreenHeight = 600;
    m_kGame.RelayoutWindows();
    const RkWin* blue = m_kTaskWins[TaskWin::TournamentBlueFlag];
    const RkWin* red = m_kTaskWins[TaskWin::TournamentRedFlag];
    EXPECT_NEAR(blue->GetX() + 20, 580, 21);
    EXPECT_NEAR(red->GetX() + 20, 700, 21);
    EXPECT_EQ(blue->GetY(), red->GetY());
    EXPECT_NEAR(red->GetY() + 20, 90, 21);
    RkWin::ms_uiScreenWidth = uiWidth;
    RkWin::ms_uiScreenHeight = uiHeight;
}

TEST_F(GameFrameWorkNpcWinsTest, TheNpcsRoleAndViewDecideWhatOpensBesideItsGoods) {
    ASSERT_NO_FATAL_FAILURE(PlaceNpcs());
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usHandle;
        bool m_bTournamentStorage;
        std::int32_t m_iMode;
        Calls m_kCalls;
    };
    const Case cases[] = {
        {"tournament keeper", kKeeper, true, 4, {"GuildTournamentStorageWin Refresh 0", "NPCItemWin SetShopKind 3"}},
        {"title seller", kSeller, false, 1, {"NPCItemWin SetShopKind 14"}},
        {"no view row: the kind stays", kBare, false, 1, {}},
        {"unknown NPC", 0x7777, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        GameFrameWork::SetInventoryMode(0);
        m_kGame.OpenNPCItemWin(c.m_usHandle);
        EXPECT_TRUE(Shown(GameWinSlot::NPCItemWin));
        EXPECT_TRUE(Shown(GameWinSlot::InventoryWin));
        EXPECT_EQ(Shown(m_kTaskWins[TaskWin::TournamentStorage]), c.m_bTournamentStorage);
        EXPECT_EQ(GameFrameWork::GetInventoryMode(), c.m_iMode);
        Calls calls = WinCallsOf("Refresh");
        for (const std::string& call : WinCallsOf("SetShopKind")) {
            calls.push_back(call);
        }
        EXPECT_EQ(calls, c.m_kCalls);
        TakeWinCalls();
        EXPECT_TRUE(TakeSent().empty()) << "opening tells the server nothing";
        m_kMgr.CloseAll();
    }

    // An open window keeps its kind; the mode is left alone.
    m_kGame.OpenNPCItemWin(kSeller);
    GameFrameWork::SetInventoryMode(0);
    TakeWinCalls();
    m_kGame.OpenNPCItemWin(kKeeper);
    EXPECT_EQ(WinCallsOf("SetShopKind"), Calls{});
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 4) << "the keeper's storage still opens";
}

// ---- the Escape key ------------------------------------------------------------------------

TEST_F(GameFrameWorkNpcWinsTest, EscapeClosesTheFrontWindowByItsOwnRule) {
    m_kGame.SetEscapeArmed(true);
    struct Case {
        const char* m_pcName;
        RkWin* m_pkFront;
        std::int32_t m_iAnswer;   // the window calls' answer (the option window's refusal)
        bool m_bClosed;
        RkWin* m_pkOpened;        // the window opened in its place
        Calls m_kCalls;
        Bytes m_kSent;
        std::int32_t m_iMode;
        const char* m_pcText;
    };
    const Case cases[] = {
        {"guild NPC menu", m_kTaskWins[TaskWin::GuildNpcMenu], 0, true, nullptr,
         {"GuildNpcMenuWin Reset 0"}, {}, 7, ""},
        {"tournament skills fold back", m_kTaskWins[TaskWin::TournamentSkill], 0, true,
         m_kTaskWins[TaskWin::TournamentMiniSkill], {}, {}, 7, ""},
        {"tournament storage", m_kTaskWins[TaskWin::TournamentStorage], 0, true, nullptr, {}, {}, 0, ""},
        {"academy storage", m_kTaskWins[TaskWin::AcademyStorage], 0, true, nullptr, {}, {}, 0, ""},
        {"random option, idle", Win(GameWinSlot::RandomOptionWin), 0, true, nullptr,
         {"RandomOptionWin IsCloseRefused 0"}, {}, 7, ""},
        {"random option, a roll waits", Win(GameWinSlot::RandomOptionWin), 1, false, nullptr,
         {"RandomOptionWin IsCloseRefused 0"}, {}, 7, "3:roll running"},
        {"help", Win(GameWinSlot::HelpWin), 0, true, nullptr, {}, {}, 7, ""},
        {"mini-house entrance", Win(GameWinSlot::MHJoinWin), 0, true, nullptr,
         {"mhJoinWin ResetJoin 0 2"}, {}, 7, ""},
        {"NPC goods", Win(GameWinSlot::NPCItemWin), 0, true, nullptr,
         {"NPCItemWin ShowTabGroup 0", "NPCItemWin ShowTabGroup 1"}, {kNpcMenuClose}, 0, ""},
        {"storage", Win(GameWinSlot::StorageWin), 0, true, nullptr, {}, {kNpcMenuClose, kStorageClose}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        ASSERT_NE(c.m_pkFront, nullptr);
        m_kMgr.Open(c.m_pkFront);
        GameFrameWork::SetInventoryMode(7);
        m_iWinAnswer = c.m_iAnswer;
        TakeWinCalls();
        m_kGame.ShowSystemMessage("");
        m_kGame.OnEscape();
        EXPECT_EQ(Shown(c.m_pkFront), !c.m_bClosed);
        if (c.m_pkOpened) {
            EXPECT_TRUE(Shown(c.m_pkOpened));
        }
        Calls calls;
        for (const std::string& call : TakeWinCalls()) {
            if (call.find(" Get") == std::string::npos) { // the pick-state questions
                calls.push_back(call);
            }
        }
        EXPECT_EQ(calls, c.m_kCalls);
        EXPECT_EQ(TakeSent(), c.m_kSent);
        EXPECT_EQ(GameFrameWork::GetInventoryMode(), c.m_iMode);
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.m_pcText);
        m_iWinAnswer = 0;
        m_kMgr.CloseAll();
    }
}

TEST_F(GameFrameWorkNpcWinsTest, EscapeTakesTheFirstRuleThatAppliesAndOnlyTheFrontWindow) {
    RkWin* menu = m_kTaskWins[TaskWin::GuildNpcMenu];
    RkWin* skills = m_kTaskWins[TaskWin::TournamentSkill];
    m_kMgr.Open(menu);
    m_kMgr.Open(skills);

    // Not yet let go since the game began: nothing closes, and no system menu either.
    m_kGame.SetEscapeArmed(false);
    m_kGame.OnEscape();
    EXPECT_TRUE(Shown(menu));
    EXPECT_TRUE(Shown(skills));
    EXPECT_FALSE(Shown(GameWinSlot::SystemWin));

    // The tool-item mode comes first: it ends (260) and the tool is let go; no window
    // closes in that press.
    m_kGame.SetEscapeArmed(true);
    GameFrameWork::SetInventoryMode(8);
    m_kGame.SetToolCell(4);
    GameFrameWork::GetCursorState() = {0, 1};
    m_kGame.OnEscape();
    EXPECT_TRUE(Shown(skills));
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 8) << "the mode ends when 260 is handled";
    m_kGame.DispatchQueuedMessages();
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
    EXPECT_EQ(GameFrameWork::GetCursorState().m_iFirst, 1);
    EXPECT_EQ(GameFrameWork::GetCursorState().m_iTaken, 0) << "the cursor is free again";
    GameFrameWork::GetCursorState() = {};

    // Then one press closes the front window only (the skills, back to their small form),
    // the next the menu behind it.
    m_kGame.OnEscape();
    EXPECT_FALSE(Shown(skills));
    EXPECT_TRUE(Shown(m_kTaskWins[TaskWin::TournamentMiniSkill]));
    EXPECT_TRUE(Shown(menu));
    m_kGame.OnEscape();
    EXPECT_FALSE(Shown(menu));

    // The small skill form is not one Escape closes: with nothing else the system menu.
    m_kGame.OnEscape();
    EXPECT_TRUE(Shown(m_kTaskWins[TaskWin::TournamentMiniSkill]));
    EXPECT_TRUE(Shown(GameWinSlot::SystemWin));
}

TEST_F(GameFrameWorkNpcWinsTest, ALeftToolItemModeForgetsItsTool) {
    // A hammer in cell 0 and a bound blade in cell 1: the tool applies (12/72 {0, 1})
    // while the mode holds it.
    PutInBag(0, kItemTool);
    PutInBag(1, kItemBlade, 1);
    TakeSent();
    const GameTestBytes applied = {0x48, 0x30, 0, 1};
    struct Case {
        const char* m_pcName;
        std::function<void(GameFrameWork&)> m_kLeave; // how the mode ends (none: it holds)
        Bytes m_kSent;
    };
    const Case cases[] = {
        {"mode holds", nullptr, {applied}},
        {"Escape", [](GameFrameWork& g) { g.OnEscape(); }, {}},
        // The confirmation's second button and a click on the empty screen queue 260.
        {"the end message", [](GameFrameWork& g) { g.QueueMessage(260, 0, 0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        GameFrameWork::SetInventoryMode(8);
        m_kGame.SetToolCell(0);
        if (c.m_kLeave) {
            c.m_kLeave(m_kGame);
            m_kGame.DispatchQueuedMessages();
            EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
        }
        m_kGame.ApplyItemToSlot(1);
        EXPECT_EQ(TakeSent(), c.m_kSent);
    }
}

} // namespace npc_wins_test

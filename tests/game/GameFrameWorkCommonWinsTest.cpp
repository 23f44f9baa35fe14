// The window operations of the common windows: shows, closes and toggles with their extra
// steps, the quest and kingdom quest windows, attendance, the four card windows (never a
// card twice, at most four), the Escape key's picks and mini-house steps, and the
// quick-slot item uses.

#include "data/SmallIdTables.h"
#include "game/RequestFrame.h"
#include "game/QuestUiTriggers.h"
#include "platform/KeyboardFocus.h"
#include "script/Tutorial.h"
#include "tests/game/ItemTestSupport.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Steps = std::vector<std::string>;

// Text ids rather than wording: SetUp writes a short text under each of them, so a test can
// compare "2:busy" without depending on the real message tables.
constexpr std::uint32_t kCardShownText = 0xB443281E;
constexpr std::uint32_t kCardsInUseText = 0xC6F2DFC5;
constexpr std::uint32_t kCardBusyText = 0xC2C6B60F;
constexpr std::uint32_t kActionCoolingText = 0x85F7D6D1;

class GameFrameWorkCommonWinsTest : public GameItemTest {
protected:
    // The order matters here. The base fixture builds the game first, then the texts are written,
    // the windows closed and the second connection made. Draining both logs comes last, so
    // whatever the setup itself sent or called can't turn up in a test's expectations.
    void SetUp() override {
        GameItemTest::SetUp();
        WriteTexts({{kCardShownText, "shown already"},
                    {kCardsInUseText, "all in use"},
                    {kCardBusyText, "busy"},
                    {kActionCoolingText, "cooling"}});
        // The card windows as a double: the card each shows, and which are busy; other
        // steps are recorded; the item window calls answer per operation.
        for (std::size_t i = 0; i < kGameWinSlotCount; ++i) {
            // GetWin can return null for a slot, so the loop closes what exists. The tests rely on
            // starting with the windows closed, because a toggle on an open window would do the
            // opposite of what a case expects.
            if (RkWin* win = m_kGame.GetWin(static_cast<GameWinSlot>(i))) {
                m_kMgr.Close(win);
            }
        }
        // The mode is set on the class and not on m_kGame, so it isn't tied to one fixture's game
        // object and has to be put back to 0 for each test.
        GameFrameWork::SetInventoryMode(0);
        // The world manager's connection too: the kingdom quest and attendance requests.
        ASSERT_NO_FATAL_FAILURE(ConnectWorldNet());
        // Both calls are made for their side effect: each empties its log, and the returned lists
        // are dropped.
        TakeSent();
        TakeWinCalls();
    }
    // The tutorial, the mini-house room, the mini-house state and query and the attendance table
    // are reached through singletons or static calls, so they outlive the fixture. They are put
    // back here even when a test stops early at a failed ASSERT, and before the base class takes
    // the game down.
    void TearDown() override {
        Tutorial::GetInstance()->m_bEnabled = false;
        MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
        room.ClearSelection();
        room.SetMouseMode(0);
        room.SelectObject(0xFFFF);
        GameFrameWork::SetMiniHouseState(0);
        // Tests install a query that answers true. Left in place, it would make a later test's
        // Escape key act as if the player were in a mini house.
        RequestFrame::SetMiniHouseQuery(nullptr);
        AttendRewardTab::ReleaseInstance();
        GameItemTest::TearDown();
    }
    // The windows' calls are recorded; a question answers per call.
    std::int64_t OnViewCall(const RecordedViewCall& call) override {
        // Handled before the base class sees it, so a skill refresh lands in m_kSteps and not in
        // the window log. Tests must look for it with TakeSteps, not with TakeWinCalls.
        if (call.m_kCall == "RefreshSkillList") {
            m_kSteps.push_back("refresh skills");
            return 0;
        }
        // Calls on the four card windows also return before the base class records them. That is
        // why the Escape test expects an empty call list for a card window but a "reset card 0"
        // step.
        if (CardIndex(call.m_pkWin) >= 0) {
            return CardCall(call);
        }
        // The base class records the call first, then the answer is looked up by the operation's
        // name alone. An operation without an entry answers 0, so a test sets just the answers it
        // needs.
        GameItemTest::OnViewCall(call);
        const auto answer = m_kAnswers.find(call.m_kCall);
        return answer != m_kAnswers.end() ? answer->second : 0;
    }
    // The card windows: the card each shows (id << 16 | serial), and which are busy.
    std::int64_t CardCall(const RecordedViewCall& call) {
        RkWin* pkWin = call.m_pkWin;
        // The serial is argument 1 of IsShowingCard but argument 2 of ShowCardView, which has
        // another value in between. Card 5 with serial 1000 gives 5 << 16 | 1000 = 328680. The
        // serial must stay below 65536, or it would run into the id's bits.
        const std::int64_t iCard =
            call.Value(0) << 16 | (call.m_kCall == "IsShowingCard" ? call.Value(1) : call.Value(2));
        if (call.m_kCall == "ShowCardView") {
            m_kCards[pkWin] = static_cast<std::uint32_t>(iCard);
        } else if (call.m_kCall == "IsShowingCard") {
            // The window must be open as well as hold the card. Closing through the manager leaves
            // the entry in m_kCards, and without the open check such a leftover would make the
            // game refuse a card that nobody can see.
            return m_kMgr.IsOpen(pkWin) && m_kCards.count(pkWin) && m_kCards[pkWin] == iCard;
        } else if (call.m_kCall == "Reset") {
            m_kCards.erase(pkWin);
            m_kSteps.push_back("reset card " + std::to_string(CardIndex(pkWin)));
        } else if (call.m_kCall == "IsBusy") {
            return m_kBusyCards.count(pkWin) ? 1 : 0;
        }
        return 0;
    }
    RkWin* Win(GameWinSlot slot, std::size_t index = 0) { return m_kGame.GetWin(slot, index); }
    // Stricter than IsOpen: the window must exist, be open in the manager and not be hidden. A
    // missing window counts as not shown, so the helper also works for a slot whose window is
    // gone.
    bool Shown(GameWinSlot slot, std::size_t index = 0) {
        return Win(slot, index) && m_kMgr.IsOpen(Win(slot, index)) && Win(slot, index)->IsShown();
    }
    // Compares the pointer with each of the four card slots and gives the matching index, or -1
    // for another window. OnViewCall uses the sign to route calls, and the reset steps use the
    // index as their name.
    int CardIndex(const RkWin* pkWin) {
        for (std::size_t i = 0; i < 4; ++i) {
            if (Win(GameWinSlot::CollectCardWin, i) == pkWin) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Turns each sent message into readable text and empties the log, so a second call sees just
    // what was sent in between. A message must hold at least its two opcode bytes.
    Steps SentCommands() {
        Steps commands;
        for (const GameTestBytes& message : TakeSent()) {
            // The opcode comes low byte first, with the group in the top 6 bits and the command in
            // the low 10. Bytes 27 and 88 give 88 * 256 + 27 = 22555, which prints as "22/27". The
            // remaining bytes follow as decimal numbers.
            const std::uint16_t opcode = static_cast<std::uint16_t>(message[0] | message[1] << 8);
            std::string command = std::to_string(opcode >> 10) + "/" + std::to_string(opcode & 0x3FF);
            for (std::size_t i = 2; i < message.size(); ++i) {
                command += " " + std::to_string(message[i]);
            }
            commands.push_back(command);
        }
        return commands;
    }
    // Reads the last system message, then shows an empty one to clear it. Without the clearing, a
    // case that expects no message would still see the text of the case before it.
    std::string TakeMessage() {
        std::string text = m_kGame.GetLastSystemMessage();
        m_kGame.ShowSystemMessage("");
        return text;
    }
    // std::exchange hands out the steps and leaves an empty list behind, so each check covers just
    // the time since the last one.
    Steps TakeSteps() { return std::exchange(m_kSteps, {}); }
    // The window calls that act (the pick-state questions left out).
    Steps TakeActingCalls() {
        Steps calls;
        for (const std::string& call : TakeWinCalls()) {
            // A recorded call reads "window operation values", so the leading space ties the match
            // to the start of the operation's name. "ItemRepairWin GetRepairPickMode" is dropped,
            // while "ItemRepairWin CancelPick 0" stays.
            if (call.find(" Get") == std::string::npos) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // Filled by ShowCardView and erased by Reset. A plain close doesn't touch it, so an entry
    // alone doesn't mean that the card is on screen.
    std::map<RkWin*, std::uint32_t> m_kCards;
    // Windows listed here answer IsBusy with 1. Tests add and remove them by hand, since nothing
    // in the double makes a window busy by itself.
    std::set<RkWin*> m_kBusyCards;
    // Keyed by operation name, not by window, so one entry answers for every window that is asked
    // the same question.
    std::map<std::string, std::int64_t> m_kAnswers;
    Steps m_kSteps;
};

// ---- shows, closes and toggles -------------------------------------------------------------

TEST_F(GameFrameWorkCommonWinsTest, EachOperationOpensAndClosesItsOwnWindow) {
    using Op = std::function<void(GameFrameWork&)>;
    // Open and close are separate functions so that pairs and toggles fit one table: a toggle
    // simply appears in both places. The index picks one of several windows in a slot, as with the
    // viewed collection at CollectWin 1.
    struct Case {
        const char* m_pcName;
        GameWinSlot m_eSlot;
        std::size_t m_uiIndex;
        Op m_kOpen;
        Op m_kClose;
    };
    using enum GameWinSlot;
    const Case cases[] = {
        {"help", HelpWin, 0, [](GameFrameWork& g) { g.ShowHelpWin(); }, [](GameFrameWork& g) { g.CloseHelpWin(); }},
        {"shop browser", ShopWin, 0, [](GameFrameWork& g) { g.ShowShopWin(); },
         [](GameFrameWork& g) { g.CloseShopWin(); }},
        {"item mall menu", ItemMallMenuWin, 0, [](GameFrameWork& g) { g.ToggleItemMallMenuWin(); },
         [](GameFrameWork& g) { g.ToggleItemMallMenuWin(); }},
        {"charged items", ChargedItemListWin, 0, [](GameFrameWork& g) { g.ToggleChargedItemListWin(); },
         [](GameFrameWork& g) { g.ToggleChargedItemListWin(); }},
        {"kingdom quest time", KQuestTimeWin, 0, [](GameFrameWork& g) { g.ToggleKQuestTimeWin(); },
         [](GameFrameWork& g) { g.ToggleKQuestTimeWin(); }},
        {"action", ActionWin, 0, [](GameFrameWork& g) { g.ShowActionWin(); },
         [](GameFrameWork& g) { g.CloseActionWin(); }},
        {"quest news", QuestNewsWin, 0, [](GameFrameWork& g) { g.ShowQuestNewsWin(); },
         [](GameFrameWork& g) { g.CloseQuestNewsWin(); }},
        {"quests", CQuestWin2, 0, [](GameFrameWork& g) { g.ToggleQuestWin(); },
         [](GameFrameWork& g) { g.ToggleQuestWin(); }},
        {"kingdom quest", KingdomQuestWin, 0, [](GameFrameWork& g) { g.OpenKingdomQuestWin(); },
         [](GameFrameWork& g) { g.CloseKingdomQuestWin(); }},
        {"wing stone map", WingStoneMapWin, 0, [](GameFrameWork& g) { g.ShowWingStoneMapWin(); },
         [](GameFrameWork& g) { g.CloseWingStoneMapWin(); }},
        {"own collection", CollectWin, 0, [](GameFrameWork& g) { g.ShowCollectWin(true); },
         [](GameFrameWork& g) { g.ShowCollectWin(false); }},
        {"viewed collection", CollectWin, 1, [](GameFrameWork& g) { g.ShowCollectWin2(true); },
         [](GameFrameWork& g) { g.ShowCollectWin2(false); }},
        {"collection toggle", CollectWin, 0, [](GameFrameWork& g) { g.ToggleCollectWin(); },
         [](GameFrameWork& g) { g.ToggleCollectWin(); }},
        {"attendance check", AttendCheckWin, 0, [](GameFrameWork& g) { g.ToggleAttendCheckWin(); },
         [](GameFrameWork& g) { g.ToggleAttendCheckWin(); }},
        {"revive menu", ReviveMenuWin, 0, [](GameFrameWork& g) { g.ShowReviveMenuWin(true); },
         [](GameFrameWork& g) { g.ShowReviveMenuWin(false); }},
        {"rebirth menu", RebirthMenuWin, 0, [](GameFrameWork& g) { g.ShowRebirthMenuWin(true); },
         [](GameFrameWork& g) { g.ShowRebirthMenuWin(false); }},
        {"kingdom quest score", KQScoreWin, 0, [](GameFrameWork& g) { g.ShowKQScoreWin(true); },
         [](GameFrameWork& g) { g.ShowKQScoreWin(false); }},
        {"team score", KDTeamScoreWin, 0, [](GameFrameWork& g) { g.ShowKDTeamScoreWin(true); },
         [](GameFrameWork& g) { g.ShowKDTeamScoreWin(false); }},
        {"guild emblem", GuildEmblemWin, 0, [](GameFrameWork& g) { g.ShowGuildEmblemWin(true); },
         [](GameFrameWork& g) { g.ShowGuildEmblemWin(false); }},
        {"weapon title", WeaponTitleWin, 0, [](GameFrameWork& g) { g.OpenWeaponTitleWin(); },
         [](GameFrameWork& g) { g.CloseWeaponTitleWin(); }},
        {"character", CharInfoWin, 0, [](GameFrameWork& g) { g.OpenCharInfoWin(); },
         [](GameFrameWork& g) { g.CloseCharInfoWin(); }},
        {"skills", SkillWin, 0, [](GameFrameWork& g) { g.ToggleSkillWin(); },
         [](GameFrameWork& g) { g.ToggleSkillWin(); }},
        {"card making", MakeKarisWin, 0, [](GameFrameWork& g) { g.ShowMakeKarisWin(true); },
         [](GameFrameWork& g) { g.ShowMakeKarisWin(false); }},
    };
    // Each case must leave its window closed. The own collection and the collection toggle share
    // one window, so a window left open by the first would make the toggle close it and fail for
    // the wrong reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        c.m_kOpen(m_kGame);
        EXPECT_TRUE(Shown(c.m_eSlot, c.m_uiIndex));
        c.m_kClose(m_kGame);
        EXPECT_FALSE(Shown(c.m_eSlot, c.m_uiIndex));
    }

    // Without its window each is a no-op (it opens nothing else either).
    m_kGame.DestroyWindows();
    // The first pass sent messages, such as the kingdom quest's request. They are dropped here so
    // that the check at the end sees just what the calls send without their windows.
    TakeSent();
    for (const Case& c : cases) {
        c.m_kOpen(m_kGame);
        c.m_kClose(m_kGame);
    }
    EXPECT_TRUE(m_kMgr.GetOpenWindows().empty());
    EXPECT_TRUE(SentCommands().empty()) << "the kingdom quest asks nothing without its window";
}

TEST_F(GameFrameWorkCommonWinsTest, OnlyWhenNeededVariantsLeaveAWindowAlreadyInTheWantedState) {
    // An open but hidden window is not shown: the plain close closes it, the variant that
    // acts only when needed leaves it open.
    for (GameWinSlot slot : {GameWinSlot::ReviveMenuWin, GameWinSlot::KQScoreWin}) {
        // Open and hidden at once is the state that tells the two kinds of close apart: the
        // manager still lists the window, but IsShown is false.
        m_kMgr.Open(Win(slot));
        Win(slot)->Show(false);
    }
    m_kGame.ShowReviveMenuWin(false);
    m_kGame.ShowKQScoreWin(false);
    EXPECT_FALSE(m_kMgr.IsOpen(Win(GameWinSlot::ReviveMenuWin)));
    EXPECT_TRUE(m_kMgr.IsOpen(Win(GameWinSlot::KQScoreWin)));
    // The hidden window now differs from the wanted state, so the same variant acts and the window
    // becomes visible.
    m_kGame.ShowKQScoreWin(true);
    EXPECT_TRUE(Shown(GameWinSlot::KQScoreWin));
}

// Ignores every message it gets. The tests need just an object that can hold the keyboard focus,
// which is what the key handlers look at.
class CommonWinsEditBox : public platform::KeyboardTarget {
public:
    bool OnKeyboardMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return false; }
};

TEST_F(GameFrameWorkCommonWinsTest, WindowKeysWaitWhileAnEditBoxHasTheKeyboard) {
    struct Case {
        const char* m_pcName;
        GameWinSlot m_eSlot;
        // A pointer to the key's handler lets one loop press either key. Each case presses it
        // three times: blocked, opening, closing.
        void (GameFrameWork::*m_pfnKey)();
    };
    const Case cases[] = {
        {"skills", GameWinSlot::SkillWin, &GameFrameWork::ToggleSkillWinKey},
        {"actions", GameWinSlot::ActionWin, &GameFrameWork::ToggleActionWinKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // The focus keeps a pointer to this local object, so it has to be removed before the loop
        // body ends. Otherwise the next key press would reach a destroyed box.
        CommonWinsEditBox box;
        platform::SetKeyboardFocus(&box);
        (m_kGame.*c.m_pfnKey)();
        EXPECT_FALSE(Shown(c.m_eSlot)) << "the key types instead";
        platform::RemoveKeyboardFocus();
        (m_kGame.*c.m_pfnKey)();
        EXPECT_TRUE(Shown(c.m_eSlot));
        (m_kGame.*c.m_pfnKey)();
        EXPECT_FALSE(Shown(c.m_eSlot));
    }
}

// A stay begins with the tutorial's hints only while the tutorial is idle and the
// play-guide option is on: the quest news asked for level 1, shown on its page, the quest
// book's first page and the guide NPC's opening dialogue, opened.
TEST_F(GameFrameWorkCommonWinsTest, TutorialHintsNeedAnIdleTutorialAndThePlayGuideOption) {
    Tutorial* tutorial = Tutorial::GetInstance();
    struct Case {
        bool m_bTutorialRuns;
        bool m_bOption;
        Steps m_kCalls;
    };
    const Steps hints = {"QuestNewsWin RecomputeForLevel 1", "QuestNewsWin SelectPage 2",
                         "CQuestWin2 SelectPage 1", "NpcDialogWin ShowQuestDialog 65535 110"};
    // All four combinations are tried, so a version that looked at just one of the two switches
    // would fail in at least one row.
    const Case cases[] = {
        {false, true, hints},
        {true, true, {}},
        {false, false, {}},
        {true, false, {}},
    };
    for (const Case& c : cases) {
        tutorial->m_bEnabled = c.m_bTutorialRuns;
        m_kGame.SetPlayGuideOption(c.m_bOption);
        TakeWinCalls();
        m_kGame.StartTutorialHints();
        // WinCallsOf picks out one operation and leaves the log as it is, so it can be asked again
        // for the next one. The joined list is grouped by operation and therefore proves which
        // calls were made, not their order across operations.
        Steps calls = WinCallsOf("RecomputeForLevel");
        for (const char* op : {"SelectPage", "ShowQuestDialog"}) {
            for (const std::string& call : WinCallsOf(op)) {
                calls.push_back(call);
            }
        }
        EXPECT_EQ(calls, c.m_kCalls) << c.m_bTutorialRuns << c.m_bOption;
        const bool opened = !c.m_kCalls.empty();
        EXPECT_EQ(Shown(GameWinSlot::QuestNewsWin), opened);
        EXPECT_EQ(Shown(GameWinSlot::NpcDialogWin), opened);
        EXPECT_FALSE(Shown(GameWinSlot::CQuestWin2)) << "the quest book only turns its page";
        // A window left open would make the next case, which expects nothing to open, fail.
        m_kGame.CloseSlot(GameWinSlot::QuestNewsWin);
        m_kGame.CloseSlot(GameWinSlot::NpcDialogWin);
    }
    tutorial->m_bEnabled = false;
    m_kGame.SetPlayGuideOption(false);
}

TEST_F(GameFrameWorkCommonWinsTest, OpeningStepsReachTheirWindowsAndTheTutorial) {
    Tutorial* tutorial = Tutorial::GetInstance();
    // Cleared first, so that finding it true afterwards proves that this toggle set it.
    tutorial->m_bSkillWinOpened = false;
    m_kGame.ToggleSkillWin();
    EXPECT_EQ(TakeSteps(), (Steps{"refresh skills"}));
    EXPECT_TRUE(tutorial->m_bSkillWinOpened);
    m_kGame.ToggleSkillWin();
    EXPECT_TRUE(TakeSteps().empty()) << "closing refreshes nothing";

    m_kGame.ShowQuestNewsWin();
    EXPECT_EQ(WinCallsOf("SelectPage"), (Steps{"QuestNewsWin SelectPage 2"}));
    TakeWinCalls();

    // The quest list: page 1 unless one is chosen; the running tutorial shows its page 2.
    struct QuestCase {
        bool m_bTutorial;
        std::function<void(GameFrameWork&)> m_kOpen;
        Steps m_kCalls;
    };
    // The flag of OpenQuestWin decides whether the page argument counts: false with 3 gives page
    // 1, true with 3 gives page 3. A running tutorial overrides the page with 2 in both
    // operations, but OpenQuestWinAt still selects quest 41.
    const QuestCase quests[] = {
        {false, [](GameFrameWork& g) { g.OpenQuestWin(false, 3); }, {"CQuestWin2 SelectPage 1"}},
        {false, [](GameFrameWork& g) { g.OpenQuestWin(true, 3); }, {"CQuestWin2 SelectPage 3"}},
        {false, [](GameFrameWork& g) { g.OpenQuestWinAt(41, 4); },
         {"CQuestWin2 SelectPage 4", "CQuestWin2 SelectQuest 41"}},
        {true, [](GameFrameWork& g) { g.OpenQuestWin(true, 3); }, {"CQuestWin2 SelectPage 2"}},
        {true, [](GameFrameWork& g) { g.OpenQuestWinAt(41, 4); },
         {"CQuestWin2 SelectPage 2", "CQuestWin2 SelectQuest 41"}},
    };
    for (const QuestCase& c : quests) {
        tutorial->m_bEnabled = c.m_bTutorial;
        // Reset for each case, because the later check expects the flag to be set when the
        // tutorial runs and to stay false when it doesn't.
        tutorial->m_bQuestWinOpened = false;
        c.m_kOpen(m_kGame);
        EXPECT_TRUE(Shown(GameWinSlot::CQuestWin2));
        Steps calls = WinCallsOf("SelectPage");
        for (const std::string& quest : WinCallsOf("SelectQuest")) {
            calls.push_back(quest);
        }
        EXPECT_EQ(calls, c.m_kCalls);
        EXPECT_EQ(tutorial->m_bQuestWinOpened, c.m_bTutorial);
        TakeWinCalls();
        m_kGame.CloseQuestWin();
    }
    tutorial->m_bEnabled = false;

    // The kingdom quest window refreshes both lists and asks the world manager (22/27).
    m_kGame.OpenKingdomQuestWin();
    EXPECT_EQ(SentCommands(), (Steps{"22/27 0"}));

    // Wing stones: the close resets the window first; the value is handed on.
    m_kMgr.Open(Win(GameWinSlot::WingStoneWin));
    m_kGame.SetWingStoneSlot(6);
    m_kGame.CloseWingStoneWin();
    EXPECT_FALSE(Shown(GameWinSlot::WingStoneWin));
    // The whole log is compared, so it proves both the order and that nothing else was called: the
    // value 6 arrives first, then the reset that belongs to the close.
    EXPECT_EQ(TakeWinCalls(), (Steps{"WingStoneWin SetWingStoneValue 6", "WingStoneWin Reset 0"}));

    // The shop browser's toggle destroys a shown browser's page before it closes.
    m_kGame.ToggleShopWin();
    EXPECT_TRUE(Shown(GameWinSlot::ShopWin));
    // Opening must not destroy a page, since none is shown yet. Taking the log here also keeps the
    // next check to the second toggle.
    EXPECT_TRUE(TakeWinCalls().empty());
    m_kGame.ToggleShopWin();
    EXPECT_FALSE(Shown(GameWinSlot::ShopWin));
    EXPECT_EQ(TakeWinCalls(), (Steps{"ShopWin DestroyBrowser 0"}));

    // The inventory fires its quest trigger once armed; the gem key fires its kind and shows
    // the first gem window only when none of the three is shown.
    QuestUiTriggers& triggers = GetQuestUiTriggers();
    // The triggers are a shared object that keeps a pointer to this test's game. The owner is
    // therefore set back to null once the trigger checks are done.
    triggers.SetOwner(&m_kGame);
    triggers.Arm(QuestUiTriggers::kInventoryKind, 900, 1);
    m_kGame.OpenInventoryWin();
    EXPECT_EQ(SentCommands().size(), 1u) << "the armed inventory step";
    m_kGame.CloseInventoryWin();
    // The second opening repeats the first exactly, so the missing message can only come from the
    // trigger having been used up.
    m_kGame.OpenInventoryWin();
    EXPECT_TRUE(SentCommands().empty()) << "once";
    triggers.SetOwner(nullptr);
    // The third gem window is opened on purpose, not the first: a check that looked at index 0
    // alone would wrongly open the first window here.
    m_kMgr.Open(Win(GameWinSlot::EnchantGemWin, 2));
    m_kGame.OpenEnchantGemFromKey();
    EXPECT_FALSE(Shown(GameWinSlot::EnchantGemWin, 0));
    m_kMgr.Close(Win(GameWinSlot::EnchantGemWin, 2));
    m_kGame.OpenEnchantGemFromKey();
    EXPECT_TRUE(Shown(GameWinSlot::EnchantGemWin, 0));
}

TEST_F(GameFrameWorkCommonWinsTest, AttendanceClaimsThePendingRewardWhenItsCheckWindowOpens) {
    // Builds a 40-byte row with the id in byte 0 and a 32-byte text from byte 6 to byte 37. Just
    // the id differs between the rows.
    const auto row = [](std::uint8_t id) {
        ZrnRowBuilder built(40);
        built.U8(0, id).Text(6, 32, "RedPotion");
        return built;
    };
    // The ids start at 11 while the rows stand at places 0 to 2, so an id can't be mistaken for a
    // place. Pending day 2 would find row 13 if the game looked up by position, and the test
    // expects no claim for it.
    m_pkTables->Write("AttendReward", AttendRewardTab::kTableId, {row(11), row(12), row(13)});
    ASSERT_TRUE(AttendRewardTab::Load("ResSystem\\AttendReward.zrn"));

    struct Case {
        std::int64_t m_iPendingDay;
        Steps m_kSent;
    };
    const Case cases[] = {
        {-1, {}},               // nothing due
        {11, {"4/241 27 11"}},  // found by its id
        {13, {"4/241 27 13"}},
        {2, {}},                // an id no row has, though a row stands at that place
        {256, {}},              // beyond the ids' byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iPendingDay);
        // Becomes the check window's answer through OnViewCall, so the pending day is set without
        // a server message.
        m_kAnswers["GetPendingDay"] = c.m_iPendingDay;
        m_kGame.ToggleAttendCheckWin();
        EXPECT_TRUE(Shown(GameWinSlot::AttendCheckWin));
        // Reading the commands empties the log, so the later check after the second toggle covers
        // the closing alone.
        EXPECT_EQ(SentCommands(), c.m_kSent);
        m_kGame.ToggleAttendCheckWin();
        EXPECT_FALSE(Shown(GameWinSlot::AttendCheckWin));
        EXPECT_TRUE(SentCommands().empty()) << "closing claims nothing";
    }

    m_kGame.ShowAttendIconWin();
    m_kGame.ShowAttendRewardWin();
    EXPECT_TRUE(Shown(GameWinSlot::AttendIconWin));
    EXPECT_TRUE(Shown(GameWinSlot::AttendRewardWin));
}

// ---- the card windows ----------------------------------------------------------------------

TEST_F(GameFrameWorkCommonWinsTest, CardsFillTheFreeWindowsNeverTwiceAndAtMostFour) {
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiCard;
        std::uint32_t m_uiSerial;
        bool m_bShown;
        int m_iWindow; // the window that takes it (-1: none)
        const char* m_pcText;
    };
    // The cases build on each other and must keep their order: the cards shown by earlier rows are
    // what later rows run into. In the last row card 7 is already shown and all four windows are
    // taken, so the text tells which check comes first.
    const Case cases[] = {
        {"first card", 5, 1000, true, 0, ""},
        {"same card and serial", 5, 1000, false, -1, "2:shown already"},
        {"same card, other serial", 5, 1001, true, 1, ""},
        {"third", 6, 1, true, 2, ""},
        {"fourth", 7, 1, true, 3, ""},
        {"fifth", 8, 1, false, -1, "2:all in use"},
        {"a shown card is refused before the count", 7, 1, false, -1, "2:shown already"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // A copy taken before the call lets a refused card be checked against all four windows at
        // once, including that no window's card was replaced.
        std::map<RkWin*, std::uint32_t> before = m_kCards;
        EXPECT_EQ(m_kGame.ShowCollectCard(true, c.m_uiCard, 3, c.m_uiSerial, false), c.m_bShown);
        EXPECT_EQ(TakeMessage(), c.m_pcText);
        if (c.m_iWindow >= 0) {
            RkWin* win = Win(GameWinSlot::CollectCardWin, static_cast<std::size_t>(c.m_iWindow));
            EXPECT_TRUE(Shown(GameWinSlot::CollectCardWin, static_cast<std::size_t>(c.m_iWindow)));
            EXPECT_EQ(m_kCards[win], c.m_uiCard << 16 | c.m_uiSerial);
            // The manager's list ends with the front window, so the last entry must be the one
            // that took the card.
            EXPECT_EQ(m_kMgr.GetOpenWindows().back(), win) << "brought to the front";
        } else {
            EXPECT_EQ(m_kCards, before) << "no window took it";
        }
    }

    // A closed window is free again: the next card goes there.
    m_kMgr.Close(Win(GameWinSlot::CollectCardWin, 1));
    EXPECT_TRUE(m_kGame.ShowCollectCard(true, 9, 1, 1, false));
    EXPECT_EQ(m_kCards[Win(GameWinSlot::CollectCardWin, 1)], 9u << 16 | 1);

    // While the first window rolls or reveals, nothing is shown; the busy text comes once.
    m_kBusyCards.insert(Win(GameWinSlot::CollectCardWin, 0));
    // Window 2 is freed first, so the refusal that follows can't be blamed on a lack of free
    // windows. Being busy is the reason left, and it applies even though the busy window is
    // another one.
    m_kMgr.Close(Win(GameWinSlot::CollectCardWin, 2));
    EXPECT_FALSE(m_kGame.ShowCollectCard(true, 10, 1, 1, false));
    EXPECT_EQ(TakeMessage(), "2:busy");
    EXPECT_FALSE(Shown(GameWinSlot::CollectCardWin, 2));

    // Show false resets and closes every card window, busy or not.
    TakeSteps();
    EXPECT_TRUE(m_kGame.ShowCollectCard(false));
    // Window 2 is already closed and window 0 is still busy, yet both are reset. The operation
    // goes through all four in order without asking for their state.
    EXPECT_EQ(TakeSteps(), (Steps{"reset card 0", "reset card 1", "reset card 2", "reset card 3"}));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(Shown(GameWinSlot::CollectCardWin, i));
    }
}

// The card item's answer: 262 registers the card of bag slot a (49/8, not while the first
// card window is busy) and 263 does not; both close the four card windows.
TEST_F(GameFrameWorkCommonWinsTest, CardAnswersRegisterOrNotAndCloseTheCardWindows) {
    struct Case {
        const char* m_pcName;
        std::int32_t m_iKind;
        bool m_bBusy;
        Steps m_kSent;
        std::string m_kMessage;
    };
    // The busy row shows that refusing to register doesn't stop the closing: nothing is sent and
    // the busy text appears, but the loop at the end still expects all four windows to be closed.
    const Case cases[] = {
        {"register", 262, false, {"49/8 17"}, ""},
        {"register while busy", 262, true, {}, "2:busy"},
        {"cancel", 263, false, {}, ""},
    };
    for (const Case& c : cases) {
        m_kBusyCards.clear();
        if (c.m_bBusy) {
            m_kBusyCards.insert(Win(GameWinSlot::CollectCardWin, 0));
        }
        // All four are opened, without any card in them, so the test fails if the answer closes
        // just the first window.
        for (std::size_t i = 0; i < 4; ++i) {
            m_kMgr.Open(Win(GameWinSlot::CollectCardWin, i));
        }
        TakeSent();
        // The 17 is the bag slot, and it comes back as the single data byte of "49/8 17".
        m_kGame.HandleMessage(c.m_iKind, 17, 0);
        EXPECT_EQ(SentCommands(), c.m_kSent) << c.m_pcName;
        EXPECT_EQ(TakeMessage(), c.m_kMessage) << c.m_pcName;
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FALSE(Shown(GameWinSlot::CollectCardWin, i)) << c.m_pcName << " " << i;
        }
    }
    m_kBusyCards.clear();
}

// ---- the Escape key ------------------------------------------------------------------------

TEST_F(GameFrameWorkCommonWinsTest, EscapeEndsAPickOrTheMiniHouseStepBeforeClosingWindows) {
    m_kGame.FillEscCloseWins();
    m_kGame.SetEscapeArmed(true);
    MiniHouseRoom& room = FieldScene::Instance().GetMiniHouse();
    struct Case {
        const char* m_pcName;
        std::function<void()> m_kSetUp;
        Steps m_kCalls; // the window calls of the picks and the repair window
    };
    // Each row sets up one thing that Escape must cancel. The set-up runs after the logs are
    // drained, so the expected calls belong to the key press. A picked room object has no window
    // call, which is why its list is empty.
    const Case cases[] = {
        {"repair pick",
         [this] { m_kAnswers["GetRepairPickMode"] = 2; },
         {"ItemRepairWin CancelPick 0"}},
        {"socket item pick",
         [this] { m_kAnswers["GetItemUsePick"] = 2; },
         {"InventoryWin CancelItemUse 0"}},
        {"option item pick",
         [this] { m_kAnswers["GetItemSelectPick"] = 2; },
         {"InventoryWin CancelItemSelect 0"}},
        {"a picked room object", [&room] { room.PickObject(12, 3); }, {}},
        {"the repair window while editing",
         [this] {
             // The repair step needs both the query answering true and the editing state, as well
             // as the open repair window.
             RequestFrame::SetMiniHouseQuery([] { return true; });
             GameFrameWork::SetMiniHouseState(GameFrameWork::kMiniHouseEditing);
             m_kMgr.Open(Win(GameWinSlot::MHRepairObjWin));
         },
         {"mhRepairObjWin Reset 0", "mhRepairObjWin ForgetObject 0",
          "InventoryWin UndimAllSlots 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Serves as the witness: an ordinary window that Escape would close if it found nothing to
        // cancel. It must still be shown after the press.
        m_kGame.OpenStorageWin();
        TakeSent();
        TakeWinCalls();
        c.m_kSetUp();
        m_kGame.OnEscape();
        EXPECT_TRUE(Shown(GameWinSlot::StorageWin)) << "no window closes in the same press";
        // Escape asks the windows for their pick states before it acts. Those questions are
        // filtered out, so the expected lists hold just the cancelling calls.
        EXPECT_EQ(TakeActingCalls(), c.m_kCalls);
        EXPECT_FALSE(room.IsSelectionPending());
        EXPECT_FALSE(Shown(GameWinSlot::MHRepairObjWin));
        // The answers, the query and the state would otherwise stay set for the next row, and that
        // press might cancel the wrong thing. The last press of the test also needs them cleared,
        // to reach the front window.
        m_kAnswers.clear();
        RequestFrame::SetMiniHouseQuery(nullptr);
        GameFrameWork::SetMiniHouseState(0);
    }
    // With nothing to cancel the front window closes.
    m_kGame.OnEscape();
    EXPECT_FALSE(Shown(GameWinSlot::StorageWin));
}

TEST_F(GameFrameWorkCommonWinsTest, EscapeInTheRepairModeCancelsTheOpenMessageBoxes) {
    RequestFrame::SetMiniHouseQuery([] { return true; });
    GameFrameWork::SetMiniHouseState(GameFrameWork::kMiniHouseEditing);
    m_kMgr.Open(Win(GameWinSlot::MHRepairObjWin));
    // The names decide what is cancelled. "NotAMsgBox" contains "MsgBox" but doesn't begin with it
    // and stays open, so a search anywhere in the name would fail here.
    RkWin* question = RkWin::New(0, 0, 10, 10, nullptr, "MsgBoxRepair", 0);
    RkWin* other = RkWin::New(0, 0, 10, 10, nullptr, "NotAMsgBox", 0);
    m_kMgr.Open(question);
    m_kMgr.Open(other);
    m_kGame.OnEscape();
    EXPECT_FALSE(m_kMgr.IsOpen(question));
    EXPECT_TRUE(m_kMgr.IsOpen(other));
    // Both windows were made by the test and have no parent, so the test destroys them itself. For
    // the first one that comes after Escape has already closed it.
    m_kMgr.Destroy(question);
    m_kMgr.Destroy(other);

    // Outside the editing state the repair step does not apply.
    GameFrameWork::SetMiniHouseState(1);
    // The query from the start of the test still answers true and the window is open again, so the
    // state is the one condition that has changed.
    m_kMgr.Open(Win(GameWinSlot::MHRepairObjWin));
    m_kGame.OnEscape();
    EXPECT_TRUE(Shown(GameWinSlot::MHRepairObjWin));
}

TEST_F(GameFrameWorkCommonWinsTest, EscapeClosesTheFrontWindowByItsOwnRule) {
    m_kGame.FillEscCloseWins();
    m_kGame.SetEscapeArmed(true);
    struct Case {
        const char* m_pcName;
        GameWinSlot m_eSlot;
        Steps m_kCalls;
        Steps m_kSteps;
        Steps m_kSent;
    };
    // Three kinds of trace are checked for each window, with empty lists meaning that none may
    // appear. The kingdom quest row shows that a close can leave no trace at all, not even a
    // message to the server.
    const Case cases[] = {
        {"wing stone", GameWinSlot::WingStoneWin, {"WingStoneWin Reset 0"}, {}, {}},
        {"shop browser", GameWinSlot::ShopWin, {"ShopWin DestroyBrowser 0"}, {}, {}},
        {"first card", GameWinSlot::CollectCardWin, {}, {"reset card 0"}, {}},
        {"kingdom quest", GameWinSlot::KingdomQuestWin, {}, {}, {}},
        // The menu cancels itself (with its own cancel value).
        {"server menu", GameWinSlot::ServerMenuWin, {"ServerMenuWin AnswerCancel 0"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Opened through the manager, which skips the game's own opening steps. The logs are then
        // emptied, so what remains comes from the Escape press.
        m_kMgr.Open(Win(c.m_eSlot));
        TakeWinCalls();
        TakeSteps();
        TakeSent();
        m_kGame.OnEscape();
        EXPECT_FALSE(Shown(c.m_eSlot));
        EXPECT_EQ(TakeActingCalls(), c.m_kCalls);
        EXPECT_EQ(TakeSteps(), c.m_kSteps);
        EXPECT_EQ(SentCommands(), c.m_kSent);
    }

    // A card window in its roll stays and says why.
    m_kMgr.Open(Win(GameWinSlot::CollectCardWin));
    // Marked busy after opening, so Escape meets a roll in progress. The window has to stay, and
    // the text tells the player why the key did nothing.
    m_kBusyCards.insert(Win(GameWinSlot::CollectCardWin));
    m_kGame.OnEscape();
    EXPECT_TRUE(Shown(GameWinSlot::CollectCardWin));
    EXPECT_EQ(TakeMessage(), "2:busy");
}

// The main character's death cancels a server menu shown with the revive menu when the
// menu's kind ranks below the revive menu's own (the menu sends its own cancel value).
TEST_F(GameFrameWorkCommonWinsTest, ADeathCancelsAServerMenuRankedBelowTheReviveMenu) {
    struct Case {
        const char* m_pcName;
        std::int64_t m_iKind;
        std::int64_t m_iRank;
        bool m_bRevive;
        bool m_bCancelled;
    };
    // The rank is 5 in every row. Kind 2 is below it and is cancelled, while 5 and 7 are not, so
    // the comparison is strict. In the last row kind 0 is below 5 too, but without the revive menu
    // nothing is cancelled.
    const Case cases[] = {
        {"lower kind", 2, 5, true, true},
        {"the same kind", 5, 5, true, false},
        {"higher kind", 7, 5, true, false},
        {"no revive menu", 0, 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Answers go by operation name, so these two lines set the server menu's kind and the
        // revive menu's rank without naming either window.
        m_kAnswers["GetKind"] = c.m_iKind;
        m_kAnswers["GetMenuPriority"] = c.m_iRank;
        m_kMgr.Open(Win(GameWinSlot::ServerMenuWin));
        if (c.m_bRevive) {
            m_kMgr.Open(Win(GameWinSlot::ReviveMenuWin));
        }
        TakeWinCalls();
        m_kGame.CleanUpForDeath();
        EXPECT_EQ(TakeActingCalls(), c.m_bCancelled ? Steps{"ServerMenuWin AnswerCancel 0"} : Steps{});
        // Rows that don't cancel leave the server menu open, and the revive menu stays from row to
        // row. Closing both gives the last row its start without a revive menu.
        for (GameWinSlot slot : {GameWinSlot::ServerMenuWin, GameWinSlot::ReviveMenuWin}) {
            m_kMgr.Close(Win(slot));
        }
    }
    m_kAnswers.clear();
}

// ---- quick-slot item uses ------------------------------------------------------------------

TEST_F(GameFrameWorkCommonWinsTest, QuickSlotItemsAreTakenOffClickedOrLeftAlone) {
    PutInBag(4, kItemPotion);
    // The worn blade arrives as a server message: three leading bytes, the last of them equipment
    // position 10, then the packed item record. The lookup below must therefore find it at 10.
    Send(12, 2, ItemJoin({{0, 0, 10}, PackedRecord(kItemBlade)}));
    Item* worn = ItemContainer::Instance().GetEquipItem(10);
    Item* potion = ItemContainer::Instance().GetBagItem(4);
    // Fatal checks, since a null pointer would turn the worn and bag rows into the "no item" row,
    // and they would no longer test what their names say.
    ASSERT_NE(worn, nullptr);
    ASSERT_NE(potion, nullptr);
    TakeWinCalls();

    struct Case {
        const char* m_pcName;
        std::function<void(GameFrameWork&)> m_kUse;
        Steps m_kCalls;
    };
    // The same operation takes off a worn item and clicks a bag item, so the item's place decides
    // and not the caller. Position 5 is empty and 144 lies past the bag: both must end without a
    // call. The last two rows show that the equipment action leaves a bag item, or a worn one
    // without an action, alone.
    const Case cases[] = {
        {"worn item", [&](GameFrameWork& g) { g.UseItemFromShortcut(worn, 1); }, {"InventoryWin UnequipSlot 10"}},
        {"bag item", [&](GameFrameWork& g) { g.UseItemFromShortcut(potion, 1); }, {"InventoryWin ClickBagSlot 4 1"}},
        {"no item", [](GameFrameWork& g) { g.UseItemFromShortcut(nullptr, 1); }, {}},
        {"bag position", [](GameFrameWork& g) { g.UseBagItemFromShortcut(4, 0); }, {"InventoryWin ClickBagSlot 4"}},
        {"empty bag position", [](GameFrameWork& g) { g.UseBagItemFromShortcut(5, 0); }, {}},
        {"position past the bag", [](GameFrameWork& g) { g.UseBagItemFromShortcut(144, 0); }, {}},
        {"worn item without an equipment action", [&](GameFrameWork& g) { g.UseActionItemFromShortcut(worn); }, {}},
        {"bag item for an equipment action", [&](GameFrameWork& g) { g.UseActionItemFromShortcut(potion); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        c.m_kUse(m_kGame);
        // The full log is compared here, questions included, so the quiet rows prove that the
        // inventory window wasn't called at all.
        EXPECT_EQ(TakeWinCalls(), c.m_kCalls);
        // Uses that do nothing must also stay silent, so even a missing item or a bad position
        // shows the player no message.
        EXPECT_EQ(TakeMessage(), "");
    }
}

} // namespace

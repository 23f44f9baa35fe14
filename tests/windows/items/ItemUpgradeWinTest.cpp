// The item upgrade window on the demo data inside a game screen: what each slot refuses
// and the text it shows, a second stone replacing the first, the checks of Ok (limit,
// stone range and grade, every failed material check shown), the 12/23, 12/109 and
// 12/111 requests (only the normal kind asks first), the roulette on the frame clock
// (a success stops opposite the stone, a failure never does), what each result code
// shows, and the window held while the roulette runs and freed after a lost reply.

#include "windows/items/ItemUpgradeWin.h"

#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "platform/Cp949.h"
#include "platform/Log.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "tests/windows/items/ItemWorkTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"
#include "windows/items/ItemUpgradeMsgWin.h"

#include <string>
#include <vector>

namespace {

// One step of the simulated clock, a thirtieth of a second. The loops that run `30 * 20` of these
// steps therefore give the window at most about 20 seconds to finish.
constexpr float kUpgradeFrame = 1.0f / 30.0f;

// The system lines shown while the object lives.
class UpgradeSystemLines {
public:
    // Puts its own sink into the log and keeps the one that was there. The sink holds `this`, so
    // the object must stay at its address for as long as the sink is installed.
    UpgradeSystemLines() {
        m_kOld = platform::SetLogSink([this](platform::LogLevel, std::string_view kLine) {
            constexpr std::string_view kPrefix = "game: ";
            // Other log lines pass by unrecorded. Cutting to the prefix length first is fine for a
            // shorter line, since `substr` clamps the count and the comparison then simply fails.
            if (kLine.substr(0, kPrefix.size()) == kPrefix) {
                // The log writes the game's texts as UTF-8.
                m_kLines.push_back(platform::Utf8ToCp949Lossy(kLine.substr(kPrefix.size())));
            }
        });
    }
    // Puts the former sink back, so nothing calls into this object after it is gone and later
    // tests log as before.
    ~UpgradeSystemLines() { platform::SetLogSink(m_kOld); }
    // Hands over the lines gathered since the last call and leaves the list empty. Checks compare
    // the whole list, so a test that wants to ignore earlier lines must call this first and drop
    // the result.
    std::vector<std::string> Take() { return std::exchange(m_kLines, {}); }

private:
    platform::LogSink m_kOld;
    std::vector<std::string> m_kLines;
};


} // namespace

// Drives the window the way a player and the server would: items are put into the bag, dragged
// onto the forge slots, confirmed, and then answered through `OnResult` while `Frames` moves the
// clock. Outgoing requests are read through `Zone` and the shown texts through `m_kLines`; both
// are emptied by reading, so each check covers what happened since the last read.
class ItemUpgradeWinTest : public ItemWorkTest {
protected:
    void SetUp() override {
        ItemWorkTest::SetUp();
        m_pkWin = Win<ItemUpgradeWin>(GameWinSlot::ItemUpgradeWin);
        ASSERT_NE(m_pkWin, nullptr);
        ASSERT_NE(m_pkWin->GetMsgWin(), nullptr);
        EXPECT_EQ(m_kGame.GetWin(GameWinSlot::ItemUpgradeMsgWin), m_pkWin->GetMsgWin());
        m_kGame.OpenItemUpgradeWin();
        ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
        // Gives the window the starting time before any test moves the clock, so the first step of
        // `Frames` is a normal one and not a jump from zero to 100.
        m_pkWin->Update(m_fNow);
        // Whatever opening the window sent or showed is dropped here, because the tests compare
        // complete lists.
        Zone();
        m_kLines.Take();
    }
    // A drag from bag slot `slot` (or another source kind) onto forge slot `index`.
    bool Drop(int index, std::uint32_t slot, std::int32_t iFrom = 0) {
        return WorkDrop(m_pkWin->GetSlot(index), slot, iFrom);
    }
    // Advances the clock and updates the window once per step, rounding a part step up:
    // `Frames(kUpgradeFrame)` is exactly one update and `Frames(0.7f)` about 21. The time carries
    // on from call to call, so consecutive calls add up.
    void Frames(float fSeconds) {
        for (float t = 0.0f; t < fSeconds; t += kUpgradeFrame) {
            m_fNow += kUpgradeFrame;
            m_pkWin->Update(m_fNow);
        }
    }
    // The sword (upgrade level `level`) in bag 3 on the item slot and the stone of bag 4 on
    // ring slot `ring`.
    void Stage(std::uint8_t level, int ring, std::uint16_t stone = kDemoUpgradeStoneId) {
        // The second argument is the upgrade level for the sword but the stack size for the stone
        // below, which is why a stone gets 5 here whatever the level.
        WorkBagItem(kDemoUpgradeSwordId, level, 3);
        WorkBagItem(stone, 5, 4);
        // A failed assertion leaves just this helper, not the test. Callers that must stop as well
        // wrap the call in `ASSERT_NO_FATAL_FAILURE`.
        ASSERT_TRUE(Drop(ItemUpgradeWin::kItemSlot, 3));
        ASSERT_TRUE(Drop(ring, 4));
    }
    // Ok and the confirmation's yes.
    void Confirm() {
        m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
        // Holds for the normal kind alone; grade-6 and bracelet upgrades open no question, so this
        // helper can't be used for them.
        ASSERT_EQ(m_kMgr.GetModal(), m_pkWin->GetMsgWin());
        m_pkWin->GetMsgWin()->OnCommand(ItemUpgradeMsgWin::CMD_YES, 0);
        // Carries out the window requests queued by the answer, so that the question is dealt with
        // before the test goes on.
        m_kMgr.ProcessRequests();
    }

    ItemUpgradeWin* m_pkWin = nullptr;
    // Built with the fixture, before `SetUp` runs, so it also catches the lines shown while the
    // window opens.
    UpgradeSystemLines m_kLines;
    float m_fNow = 100.0f;
};

TEST_F(ItemUpgradeWinTest, EachSlotRefusesWhatItDoesNotTakeWithItsText) {
    WorkBagItem(kWorkPotionId, 1, 1);
    WorkBagItem(kDemoUpgradeSwordId, 0, 2);
    WorkBagItem(kDemoUpgradeStoneId, 3, 3);
    WorkBagItem(kDemoUpgradeBlueId, 3, 4);
    // Each row is one drag: the target slot, the bag slot, the source kind (0 is the bag) and the
    // one text expected. The last row uses a sword that the item slot would take from the bag, so
    // the source alone causes the refusal.
    const struct {
        int m_iSlot;
        std::uint32_t m_uiBag;
        std::int32_t m_iFrom;
        std::string m_kText;
    } cases[] = {
        {ItemUpgradeWin::kItemSlot, 1, 0, WorkText1(0xB6E3E423)}, // no upgrade limit
        {ItemUpgradeWin::kItemSlot, 3, 0, WorkText1(0xB6E3E423)}, // a stone is no item to upgrade
        {0, 2, 0, WorkText1(0x0726426A)},                         // the ring takes stones only
        {ItemUpgradeWin::kRedSlot, 4, 0, WorkText1(0x09233929)},
        {ItemUpgradeWin::kGoldSlot, 4, 0, WorkText1(0x0C2A356E)},
        {ItemUpgradeWin::kItemSlot, 2, 1, WorkText3(0x4779B4D5)}, // not from the bag
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Drop(c.m_iSlot, c.m_uiBag, c.m_iFrom)) << c.m_kText;
        EXPECT_EQ(m_kLines.Take(), std::vector<std::string>{c.m_kText});
        EXPECT_EQ(m_pkWin->GetSlot(c.m_iSlot)->GetItem(), nullptr);
    }
    // The counter-check: the same blue material that the red and gold slots refused is taken by
    // its own slot without a text.
    EXPECT_TRUE(Drop(ItemUpgradeWin::kBlueSlot, 4));
    EXPECT_TRUE(m_kLines.Take().empty());
}

TEST_F(ItemUpgradeWinTest, ASecondStoneReplacesTheFirstAndTheRequestUsesIt) {
    Stage(2, 2);
    WorkBagItem(kDemoUpgradeStoneId, 1, 5);
    ASSERT_TRUE(Drop(5, 5));
    EXPECT_EQ(m_pkWin->GetSlot(2)->GetItem(), nullptr);
    // A slot's frame is enabled while the slot is empty and disabled while it is filled, so the
    // pair shows the stone has moved from ring slot 2 to 5.
    EXPECT_TRUE(m_pkWin->GetSlotFrame(2)->IsEnabled());
    EXPECT_FALSE(m_pkWin->GetSlotFrame(5)->IsEnabled());
    ASSERT_NO_FATAL_FAILURE(Confirm());
    EXPECT_EQ(m_pkWin->GetStoneRing(), 5);
    // The target lies opposite the stone on the ring of eight: (5 - 4) & 7 = 1.
    EXPECT_EQ(m_pkWin->GetTarget(), 1);
    const auto sent = Zone();
    ASSERT_EQ(sent.size(), 1u);
    // Item in bag slot 3, then the stone from bag slot 5, not the replaced one from 4. 0xFF stands
    // for a material that was not placed.
    EXPECT_EQ(sent[0], Message(12, 23, {3, 5, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF}));
}

TEST_F(ItemUpgradeWinTest, TheNormalUpgradeAsksFirstAndSendsItsNineBytes) {
    Stage(1, 0);
    WorkBagItem(kDemoUpgradeRedId, 2, 5);
    WorkBagItem(kDemoUpgradeGoldId, 2, 7);
    ASSERT_TRUE(Drop(ItemUpgradeWin::kRedSlot, 5));
    ASSERT_TRUE(Drop(ItemUpgradeWin::kGoldSlot, 7));
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    ItemUpgradeMsgWin* pkMsg = m_pkWin->GetMsgWin();
    ASSERT_EQ(m_kMgr.GetModal(), pkMsg);
    // The question alone must not send anything; the request waits for yes.
    EXPECT_TRUE(Zone().empty());
    // No blue protection for an item already upgraded; red and gold are there.
    EXPECT_TRUE(pkMsg->GetBlueMile()->IsShown());
    EXPECT_FALSE(pkMsg->GetRedEye()->IsShown());
    EXPECT_FALSE(pkMsg->GetGoldNine()->IsShown());
    EXPECT_TRUE(pkMsg->GetWarning()->IsShown());
    m_kLines.Take();
    pkMsg->OnCommand(ItemUpgradeMsgWin::CMD_YES, 0);
    m_kMgr.ProcessRequests();
    // In order: the item's bag slot 3, the stone's 4, the red's 5, and the gold's 7 in the last
    // byte. The fourth byte stays 0xFF because no blue was placed.
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 23, {3, 4, 5, 0xFF, 0, 0, 0, 0, 7})});
    // What it uses up: the stone, the red, then the gold.
    EXPECT_EQ(m_kLines.Take().size(), 3u);
    EXPECT_TRUE(m_pkWin->IsStaging());
    EXPECT_TRUE(m_pkWin->GetSlot(0)->IsLocked());
    // No: nothing sent.
    m_pkWin->Reset();
    // Level 0 this time and no materials. The marks for red and gold now show, while the one for
    // blue stays hidden even though blue is missing too.
    Stage(0, 0);
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    EXPECT_TRUE(pkMsg->GetRedEye()->IsShown());
    EXPECT_FALSE(pkMsg->GetBlueMile()->IsShown()); // the item has no level yet
    EXPECT_TRUE(pkMsg->GetGoldNine()->IsShown());
    pkMsg->OnCommand(ItemUpgradeMsgWin::CMD_NO, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(Zone().empty());
    EXPECT_FALSE(m_pkWin->IsStaging());
}

TEST_F(ItemUpgradeWinTest, GradeSixAndBraceletUpgradesGoOutAtOnceWithoutMaterials) {
    WorkBagItem(kDemoUpgradeRedId, 2, 5);
    // The red goes in before the item on purpose: the kind is decided by the item, so the grade-6
    // sword has to throw out a material that is already lying there.
    ASSERT_TRUE(Drop(ItemUpgradeWin::kRedSlot, 5));
    WorkBagItem(kDemoGrade6SwordId, 0, 3);
    WorkBagItem(kDemoGrade6StoneId, 1, 4);
    ASSERT_TRUE(Drop(ItemUpgradeWin::kItemSlot, 3));
    EXPECT_EQ(m_pkWin->GetKind(), ItemUpgradeWin::KIND_GRADE6);
    EXPECT_EQ(m_kLines.Take(), std::vector<std::string>{WorkText3(0xEF71897F)});
    EXPECT_EQ(m_pkWin->GetSlot(ItemUpgradeWin::kRedSlot)->GetItem(), nullptr);
    EXPECT_FALSE(m_pkWin->GetSlotFrame(ItemUpgradeWin::kRedSlot)->IsShown());
    EXPECT_EQ(m_pkWin->GetForgeCaption(), WorkText3(0xBCE0AFCF));
    // A normal stone does not fit a grade-6 upgrade.
    WorkBagItem(kDemoUpgradeStoneId, 1, 6);
    EXPECT_FALSE(Drop(3, 6));
    EXPECT_EQ(m_kLines.Take(), std::vector<std::string>{WorkText3(0xED462021)});
    ASSERT_TRUE(Drop(3, 4));
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    EXPECT_EQ(m_kMgr.GetModal(), nullptr);
    // This request has just two bytes, the bag slots of the item and the stone, and leaves at once
    // with no modal window in between.
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 109, {3, 4})});
    m_pkWin->Reset();
    // Starts the bracelet half from the normal kind.
    m_pkWin->SetUpgradeKind(true, ItemUpgradeWin::KIND_NORMAL);

    // The bracelet stone is refused for a sword, taken for the bracelet.
    WorkBagItem(kDemoUpgradeSwordId, 0, 3);
    WorkBagItem(kDemoBraceletStoneId, 1, 4);
    ASSERT_TRUE(Drop(ItemUpgradeWin::kItemSlot, 3));
    EXPECT_FALSE(Drop(1, 4));
    EXPECT_EQ(m_kLines.Take().size(), 1u);
    WorkBagItem(kDemoBraceletId, 0, 8);
    // Dropped onto a slot that still holds the sword: the bracelet takes its place and switches
    // the kind, after which the stone just refused is accepted.
    ASSERT_TRUE(Drop(ItemUpgradeWin::kItemSlot, 8));
    EXPECT_EQ(m_pkWin->GetKind(), ItemUpgradeWin::KIND_BRACELET);
    ASSERT_TRUE(Drop(1, 4));
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    EXPECT_EQ(m_kMgr.GetModal(), nullptr);
    EXPECT_EQ(Zone(), std::vector<Bytes>{Message(12, 111, {8, 4})});
}

TEST_F(ItemUpgradeWinTest, OkRefusesWhatTheRowsDoNotAllow) {
    // The items pass the slots without a text, so the one line expected per row comes from Ok.
    // Levels 2 and 10 fall on either side of the middle stone's range and give different texts.
    const struct {
        std::uint8_t m_ucLevel;
        std::uint16_t m_usStone;
        std::vector<std::string> m_kTexts;
    } cases[] = {
        {12, kDemoUpgradeStoneId, {WorkText3(0x4EA8C4C2)}},   // at the sword's limit
        {2, kDemoUpgradeStoneMidId, {WorkText1(0xCBFD210A)}}, // below the stone's levels
        {10, kDemoUpgradeStoneMidId, {WorkText1(0xC7FA2512)}},
        {3, kDemoUpgradeStoneG2Id, {WorkText1(0xB9DFB7B5)}},  // another grade
    };
    for (const auto& c : cases) {
        // Clears the previous row's items, so that a row is judged on its own sword and stone.
        m_pkWin->Reset();
        ASSERT_NO_FATAL_FAILURE(Stage(c.m_ucLevel, 0, c.m_usStone));
        m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
        EXPECT_EQ(m_kLines.Take(), c.m_kTexts);
        EXPECT_EQ(m_kMgr.GetModal(), nullptr);
    }
    // Empty slots.
    m_pkWin->Reset();
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    WorkBagItem(kDemoUpgradeSwordId, 0, 3);
    ASSERT_TRUE(Drop(ItemUpgradeWin::kItemSlot, 3));
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    // One text for each of the two clicks: the first with nothing placed, the second with an item
    // but no stone.
    EXPECT_EQ(m_kLines.Take(), (std::vector<std::string>{WorkText1(0x699587F8), WorkText1(0xCB510E0B)}));
    // Three bad materials (empty stacks): three texts, then the refusal.
    ASSERT_NO_FATAL_FAILURE(Stage(1, 0));
    // A stack size of 0 is accepted by the slot and is caught when Ok is pressed, which lets all
    // three bad materials lie in the window together.
    WorkBagItem(kDemoUpgradeRedId, 0, 5);
    WorkBagItem(kDemoUpgradeBlueId, 0, 6);
    WorkBagItem(kDemoUpgradeGoldId, 0, 7);
    for (int i : {ItemUpgradeWin::kRedSlot, ItemUpgradeWin::kBlueSlot, ItemUpgradeWin::kGoldSlot}) {
        // Maps the material slots to bag slots 5, 6 and 7, so it relies on red, blue and gold
        // being numbered 9, 10 and 11 in that order.
        ASSERT_TRUE(Drop(i, static_cast<std::uint32_t>(i - 4)));
    }
    m_kLines.Take();
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    EXPECT_EQ(m_kLines.Take(), (std::vector<std::string>{WorkText1(0xD5BED8EF), WorkText1(0xE1C2CF35), WorkText1(0xD8C5D434)}));
    EXPECT_EQ(m_kMgr.GetModal(), nullptr);
    EXPECT_TRUE(Zone().empty());
}

TEST_F(ItemUpgradeWinTest, ASuccessStopsOppositeTheStoneAndAFailureNeverDoes) {
    // The seed doubles as the ring slot, so seven stone positions are each tried with a different
    // random value, once for a success (2243) and once for a failure (2245).
    for (std::uint32_t seed = 0; seed < 7; ++seed) {
        for (const std::uint16_t usCode : {std::uint16_t{2243}, std::uint16_t{2245}}) {
            m_pkWin->Reset();
            // Replaces the random source with a constant, which makes the stopping place of a
            // failure predictable.
            m_pkWin->SetRandom([seed] { return seed; });
            const int ring = static_cast<int>(seed);
            ASSERT_NO_FATAL_FAILURE(Stage(1, ring));
            ASSERT_NO_FATAL_FAILURE(Confirm());
            Frames(1.0f);
            // Without an answer the roulette just keeps turning; the result is handed over after
            // that first second.
            EXPECT_EQ(m_pkWin->GetStage(), ItemUpgradeWin::STAGE_RUNNING);
            m_pkWin->OnResult(usCode);
            int iStopped = -1;
            for (int f = 0; f < 30 * 20 && m_pkWin->IsStaging(); ++f) {
                Frames(kUpgradeFrame);
                // Notes the position in the first frame after the running stage ends, as later
                // stages follow before staging is over.
                if (iStopped < 0 && m_pkWin->GetStage() != ItemUpgradeWin::STAGE_RUNNING) {
                    iStopped = m_pkWin->GetPosition();
                }
            }
            EXPECT_FALSE(m_pkWin->IsStaging());
            // The mask wraps negative values around the ring: a stone in slot 0 gives -4 & 7 = 4,
            // one in slot 6 gives 2.
            const int success = (ring - 4) & 7;
            if (usCode == 2243) {
                EXPECT_EQ(iStopped, success) << seed;
            } else {
                EXPECT_NE(iStopped, success) << seed;
                // The offset from the success place runs from 1 to 7 and is never 0 or 8, so a
                // failure can't land on it. Seed 0: (4 + 1 + 0) & 7 = 5; seed 6: (2 + 1 + 6) & 7 =
                // 1.
                EXPECT_EQ(iStopped, (success + 1 + static_cast<int>(seed % 7)) & 7) << seed;
            }
        }
    }
}

TEST_F(ItemUpgradeWinTest, ASuccessShowsThreeMarksThenItsSceneSoundAndText) {
    ASSERT_NO_FATAL_FAILURE(Stage(1, 6));
    ASSERT_NO_FATAL_FAILURE(Confirm());
    m_pkWin->OnResult(2243);
    while (m_pkWin->GetStage() == ItemUpgradeWin::STAGE_RUNNING) {
        Frames(kUpgradeFrame);
    }
    ASSERT_EQ(m_pkWin->GetStage(), ItemUpgradeWin::STAGE_MARKS);
    // Drops the lines about the used-up materials, so the check at the end sees the success text
    // alone.
    m_kLines.Take();
    // The checks fall about 0.7, 2.1 and 2.8 seconds into this stage: one mark is up at the first,
    // the third mark at the second, and the staging is over at the last.
    Frames(0.7f);
    EXPECT_TRUE(m_pkWin->GetMark(0)->IsShown());
    EXPECT_FALSE(m_pkWin->GetMark(1)->IsShown());
    EXPECT_FALSE(m_pkWin->GetHighlight()->IsShown());
    Frames(1.4f);
    EXPECT_TRUE(m_pkWin->GetMark(2)->IsShown());
    EXPECT_EQ(m_pkWin->GetMark(1)->GetX(), m_pkWin->GetSlotFrame(ItemUpgradeWin::kItemSlot)->GetX());
    Frames(0.7f);
    EXPECT_FALSE(m_pkWin->IsStaging());
    EXPECT_EQ(m_pkWin->GetPlayedScene(), ItemUpgradeWin::SCENE_SUCC_1);
    EXPECT_EQ(m_kLines.Take(), std::vector<std::string>{WorkText1(0x23664B7C)});
    // The item stays, the stone is gone from the window.
    EXPECT_NE(m_pkWin->GetSlot(ItemUpgradeWin::kItemSlot)->GetItem(), nullptr);
    EXPECT_EQ(m_pkWin->GetSlot(6)->GetItem(), nullptr);
    EXPECT_FALSE(m_pkWin->GetMark(0)->IsShown());
}

TEST_F(ItemUpgradeWinTest, EachResultCodeShowsItsSceneAndText) {
    const struct {
        std::uint16_t m_usCode;
        std::int32_t m_iScene;
        // Compared with the result of `OutcomeOf` alone; -1 is expected where there is no scene
        // and where the item is destroyed.
        std::int32_t m_iSound;
        std::string m_kText;
        bool m_bItemKept;
    } cases[] = {
        {2242, ItemUpgradeWin::SCENE_NONE, -1, WorkText1(0x957ADDD1), true},
        {14339, ItemUpgradeWin::SCENE_SUCC_1, 13, WorkText1(0x23664B7C), true},
        {15368, ItemUpgradeWin::SCENE_SUCC_2, 12, WorkText1(0x24664B7C), true},
        {15369, ItemUpgradeWin::SCENE_FAIL_0, 14, WorkText1(0x729AA57A), true},
        {2246, ItemUpgradeWin::SCENE_FAIL_1, 14, WorkText1(0x12B4A27B), true},
        {2247, ItemUpgradeWin::SCENE_DESTROY, -1, WorkText1(0x24524480), false},
        {15371, ItemUpgradeWin::SCENE_DESTROY, -1, WorkText1(0x24524480), false},
        {14337, ItemUpgradeWin::SCENE_NONE, -1, WorkText3(0xED462021), true},
        {15365, ItemUpgradeWin::SCENE_NONE, -1, WorkText3(0x4EA8C4C2), true},
        {9999, ItemUpgradeWin::SCENE_NONE, -1, " Upgrade Error (Code:9999)", true},
    };
    for (const auto& c : cases) {
        // Checks the code's mapping by itself first; below, the same code is played through the
        // window on a normal upgrade, whichever kind it belongs to. A code without an entry, such
        // as 9999, ends in a line that quotes its number.
        const ItemUpgradeWin::Outcome kOutcome = ItemUpgradeWin::OutcomeOf(c.m_usCode);
        EXPECT_EQ(kOutcome.m_iScene, c.m_iScene) << c.m_usCode;
        EXPECT_EQ(kOutcome.m_iSound, c.m_iSound) << c.m_usCode;
        m_pkWin->Reset();
        ASSERT_NO_FATAL_FAILURE(Stage(1, 0));
        ASSERT_NO_FATAL_FAILURE(Confirm());
        m_kLines.Take();
        // The answer arrives before a single frame has passed, and the roulette must still run to
        // its end.
        m_pkWin->OnResult(c.m_usCode);
        for (int f = 0; f < 30 * 20 && m_pkWin->IsStaging(); ++f) {
            Frames(kUpgradeFrame);
        }
        EXPECT_FALSE(m_pkWin->IsStaging()) << c.m_usCode;
        EXPECT_EQ(m_kLines.Take(), std::vector<std::string>{c.m_kText}) << c.m_usCode;
        EXPECT_EQ(m_pkWin->GetPlayedScene(), c.m_iScene) << c.m_usCode;
        EXPECT_EQ(m_pkWin->GetSlot(ItemUpgradeWin::kItemSlot)->GetItem() != nullptr, c.m_bItemKept) << c.m_usCode;
        // Holds for a destroyed item as well: the emptied slot must be free to take the next one.
        EXPECT_FALSE(m_pkWin->GetSlot(ItemUpgradeWin::kItemSlot)->IsLocked());
    }
}

TEST_F(ItemUpgradeWinTest, TheWindowStaysWhileTheRouletteRunsAndALostReplyEndsIt) {
    ASSERT_NO_FATAL_FAILURE(Stage(1, 0));
    ASSERT_NO_FATAL_FAILURE(Confirm());
    m_kLines.Take();
    // Refused silently. The two busy texts expected further down belong to the clicks on Ok and on
    // the item slot.
    EXPECT_FALSE(m_kGame.CloseItemUpgradeWin(true));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_OK, 0);
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_SLOT, ItemUpgradeWin::kItemSlot);
    EXPECT_NE(m_pkWin->GetSlot(ItemUpgradeWin::kItemSlot)->GetItem(), nullptr);
    EXPECT_EQ(m_kLines.Take(), (std::vector<std::string>{WorkText1(0xC7E4E718), WorkText1(0xC7E4E718)}));
    EXPECT_EQ(m_pkWin->GetOkCaption(), WorkText1(0x30798C95));
    // No answer: after ten seconds the roulette gives up and the window can close.
    Frames(9.5f);
    EXPECT_TRUE(m_pkWin->IsStaging());
    Frames(0.6f);
    EXPECT_FALSE(m_pkWin->IsStaging());
    // Giving up is shown like an unknown result, with 0 as the code.
    EXPECT_EQ(m_kLines.Take(), std::vector<std::string>{" Upgrade Error (Code:0)"});
    // A late answer changes nothing.
    m_pkWin->OnResult(2243);
    Frames(1.0f);
    EXPECT_FALSE(m_pkWin->IsStaging());
    EXPECT_TRUE(m_kGame.CloseItemUpgradeWin(true));
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
    // Closing also puts the kind back to normal for the next opening.
    EXPECT_EQ(m_pkWin->GetKind(), ItemUpgradeWin::KIND_NORMAL);
}

TEST_F(ItemUpgradeWinTest, AClickTakesTheItemBackOntoTheCursor) {
    ASSERT_NO_FATAL_FAILURE(Stage(1, 3));
    m_pkWin->OnCommand(ItemUpgradeWin::CMD_SLOT, 3);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr);
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkSource, m_pkWin);
    // The drag carries bag slot 4, where the stone lies, and not ring slot 3, where it was
    // clicked. The item never left the bag, so the pointer is still the bag's own.
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkContents->m_iSlot, 4);
    EXPECT_EQ(RkWinMgr::ms_pkDrag->m_pkContents->m_pkItem, ItemContainer::Instance().GetBagItem(4));
    EXPECT_EQ(m_pkWin->GetSlot(3)->GetItem(), nullptr);
    // The cursor's drag is static and would outlive this test, so it is cleared by hand.
    RkWinMgr::ms_pkDrag = nullptr;
}

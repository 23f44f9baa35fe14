// The quick-slot bar on the demo layouts: its pages and key labels, picking a shortcut up
// and dropping it on another slot (a move or a swap), the drops it refuses, the slot use
// it asks of the game framework, and the tint of each kind of shortcut.

#include "windows/character/ShortCutWin.h"

#include "app/KeyBinding.h"
#include "data/AccountCharData.h"
#include "data/SkillTables.h"
#include "game/QuestUiTriggers.h"
#include "login/CharOptionStore.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "windows/character/ShortCut.h"
#include "windows/character/ShortCutIconWin.h"
#include "windows/character/ShortCutMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShortCutWinTest : public DialogTest {
protected:
    // The order matters: the layouts and the gauge texture have to be written before New builds
    // the bar from them, and the bar is opened in the window manager before it is shown.
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& layout : DemoQuickSlotLayouts()) {
            const std::string path = layout.m_pcPath;
            // Takes the file name without folder and extension: for "a/b/Bar.txt" the last slash
            // is at 3 and the last dot at 7, so 3 characters from position 4 give "Bar".
            const std::string name = path.substr(path.rfind('/') + 1, path.rfind('.') - path.rfind('/') - 1);
            WriteLayout(name.c_str(), layout.m_kDescription.c_str());
        }
        // The skill icons' gauges.
        m_kData.WriteBytes("ResMenu/Game/MainInterface_2.tga", DialogTestTga(32, 32));
        // The label test compares against fixed key names, so bindings changed by an earlier test
        // must not carry over.
        ResetKeyBindings();
        // The bar is not handed a manager, so the instance it can look up has to be the one the
        // tests fill and inspect.
        ASSERT_EQ(ShortCutMgr::GetInstance(), &m_kShortCuts);
        m_pkBar = ShortCutWin::New(&m_kFrame, 0, -1);
        ASSERT_NE(m_pkBar, nullptr);
        m_kMgr.Open(m_pkBar);
        m_pkBar->Show(true);
    }
    // The option store and the drag pointer outlive a test. Clearing the drag here also covers a
    // test that stops at a failed ASSERT between picking up and its own reset.
    void TearDown() override {
        m_kShortCuts.ClearAll();
        CharOptionStore::Instance().Reset();
        RkWinMgr::ms_pkDrag = nullptr;
        DialogTest::TearDown();
    }
    // The new shortcut goes straight into a NiPointer, so its reference count frees it once the
    // last holder lets go.
    static NiPointer<ShortCut> Skill(std::uint16_t id) {
        auto* skill = new ShortCutSkill;
        skill->SetSkillId(id);
        return skill;
    }
    // Gives 0 both for an empty slot and for a shortcut of another kind. The kind is checked
    // before the cast, because GetSkillId exists on the skill shortcut.
    std::uint16_t SkillAt(std::uint32_t slot) const {
        const ShortCut* shortcut = m_kShortCuts.GetShortCut(slot);
        return shortcut && shortcut->GetKind() == ShortCut::KIND_SKILL
                   ? static_cast<const ShortCutSkill*>(shortcut)->GetSkillId()
                   : 0;
    }
    // Joins the two label names of each position as "modifier|key", for example "ShiftPlus|49", so
    // that a whole page can be compared in one step.
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (int k = 0; k < ShortCutWin::kPositions; ++k) {
            labels.push_back(std::string(m_pkBar->GetModifierLabelName(k)) + "|" + m_pkBar->GetKeyLabelName(k));
        }
        return labels;
    }

    ShortCutMgr m_kShortCuts;
    // Records what the bar sends to the game as strings of three numbers, such as "138/0/0".
    DialogTestFrameWork m_kFrame;
    ShortCutWin* m_pkBar = nullptr;
};

TEST_F(ShortCutWinTest, PagesGoRoundAndEachKeyedPageLabelsItsTwelveKeys) {
    // The label pair of a position without a key. Page 0 uses the same first name as its modifier
    // label, so there only the key part tells a keyed position from an unkeyed one.
    const std::string e = "SmallNumTrans01|SmallNumTrans02";
    auto keyed = [&](const std::string& modifier) {
        std::vector<std::string> labels;
        for (const char* key : {"49", "50", "51", "52", "53", "54", "55", "56", "57", "48", "189", "187"}) {
            labels.push_back(modifier + "|" + key);
        }
        // Twelve entries are keyed; resize fills the remaining six of the 18 positions with the
        // unkeyed pair.
        labels.resize(ShortCutWin::kPositions, e);
        return labels;
    };
    EXPECT_EQ(m_pkBar->GetPage(), 0u);
    EXPECT_EQ(Labels(), keyed("SmallNumTrans01"));

    m_pkBar->OnCommand(ShortCutWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(m_pkBar->GetPage(), 1u);
    EXPECT_EQ(Labels(), keyed("ShiftPlus"));
    EXPECT_EQ(m_kFrame.TakeQueued(), (std::vector<std::string>{"138/0/0"})) << "every open bar refreshes";

    // Page 3's keys are unassigned; page 4 has no keys at all.
    m_pkBar->OnCommand(ShortCutWin::CMD_PREV_PAGE, 0);
    // The second step back: page 1 went to 0, and 0 now wraps to 4, which makes five pages.
    m_pkBar->OnCommand(ShortCutWin::CMD_PREV_PAGE, 0);
    EXPECT_EQ(m_pkBar->GetPage(), 4u) << "before the first page comes the last";
    EXPECT_EQ(Labels(), std::vector<std::string>(ShortCutWin::kPositions, e));
    m_pkBar->OnCommand(ShortCutWin::CMD_NEXT_PAGE, 0);
    EXPECT_EQ(m_pkBar->GetPage(), 0u) << "after the last page comes the first";

    // A page shows its own 18 slots: slot 18 is the first icon of page 1.
    m_kShortCuts.SetShortCut(Skill(1), 18, false);
    // The icons are read after Refresh, which fills them from the slots of the current page. A
    // slot is page * 18 + position, so position 0 of page 1 is slot 18.
    m_pkBar->SetPage(1);
    m_pkBar->Refresh();
    EXPECT_EQ(m_pkBar->GetIcon(0)->GetSkillId(), 1);
    EXPECT_EQ(m_pkBar->SlotOf(0), 18u);
    m_pkBar->SetPage(0);
    m_pkBar->Refresh();
    // Back on page 0 the same icon stands for slot 0, which was never filled, so the skill of slot
    // 18 must not linger in it.
    EXPECT_EQ(m_pkBar->GetIcon(0)->GetShortCut(), nullptr);
}

TEST_F(ShortCutWinTest, APickedUpShortcutMovesToAnEmptySlotAndSwapsWithAFullOne) {
    m_kShortCuts.SetShortCut(Skill(1), 3, false);
    m_kShortCuts.SetShortCut(Skill(10), 7, false);
    m_pkBar->Refresh();

    // Picking up empties the slot (a shortcut dropped nowhere is gone).
    m_pkBar->OnCommand(ShortCutWin::CMD_PICK_UP, 3);
    ASSERT_NE(RkWinMgr::ms_pkDrag, nullptr) << "the bar is the drag's source";
    // The drag contents carry the origin slot, which is how the drop further down knows where to
    // put the skill it displaces.
    const DropContents& drag = m_pkBar->GetDragContents();
    EXPECT_EQ(drag.m_iLocation, ShortCutWin::kSourceBar);
    EXPECT_EQ(drag.m_iSlot, 3);
    EXPECT_EQ(drag.m_iKind, DropContents::KIND_SKILL);
    EXPECT_EQ(drag.m_usSkillId, 1);
    EXPECT_EQ(m_kShortCuts.GetShortCut(3), nullptr);

    // Dropped on slot 7, which holds skill 10: the two trade places.
    ASSERT_TRUE(m_pkBar->DropOnSlot(*RkWinMgr::ms_pkDrag, 7));
    EXPECT_EQ(SkillAt(7), 1);
    EXPECT_EQ(SkillAt(3), 10);
    // Both ends of the swap count as changed, although slot 3 was emptied and filled again in
    // between.
    EXPECT_EQ(m_kShortCuts.GetChangedSlots(), (std::vector<std::uint32_t>{3, 7}));

    // Picked up again and dropped on the empty slot 9: a move.
    m_pkBar->Refresh();
    // Slot 3 now holds skill 10 from the swap, and the Refresh before this brought that into the
    // icon being picked up.
    m_pkBar->OnCommand(ShortCutWin::CMD_PICK_UP, 3);
    ASSERT_TRUE(m_pkBar->DropOnSlot(*RkWinMgr::ms_pkDrag, 9));
    EXPECT_EQ(SkillAt(9), 10);
    EXPECT_EQ(m_kShortCuts.GetShortCut(3), nullptr);
    // Two pick-ups and two drops leave two messages: a drop asks the bars to refresh, a pick-up
    // does not.
    EXPECT_EQ(m_kFrame.TakeQueued(), (std::vector<std::string>{"138/0/0", "138/0/0"}));
    RkWinMgr::ms_pkDrag = nullptr;
}

// A shortcut registered on a bar is the interface step of the shortcut kind: an armed
// step is done by the drop, once.
TEST_F(ShortCutWinTest, ADroppedShortcutDoesTheArmedShortcutStep) {
    // The triggers are shared by the whole program, so the test resets them before arming and
    // again at its end.
    QuestUiTriggers& triggers = GetQuestUiTriggers();
    triggers.Reset();
    triggers.Arm(QuestUiTriggers::kShortcutKind, 0x0102, 1);
    const std::uint8_t slot = QuestUiTriggers::SlotsOf(QuestUiTriggers::kShortcutKind)[0];
    m_kShortCuts.SetShortCut(Skill(1), 3, false);
    m_pkBar->Refresh();
    EXPECT_EQ(triggers.GetSlot(slot).m_ucPending, 1) << "a shortcut set by the game is no step";
    m_pkBar->OnCommand(ShortCutWin::CMD_PICK_UP, 3);
    ASSERT_TRUE(m_pkBar->DropOnSlot(*RkWinMgr::ms_pkDrag, 7));
    // The pending count went from 1 to 0 through the drop alone; neither SetShortCut nor Refresh
    // had touched it.
    EXPECT_EQ(triggers.GetSlot(slot).m_ucPending, 0);
    RkWinMgr::ms_pkDrag = nullptr;
    m_kFrame.TakeQueued();
    triggers.Reset();
}

TEST_F(ShortCutWinTest, DropsAreTakenByTheirSourceAndKind) {
    struct Case {
        const char* m_pcName;
        std::int32_t m_iSource;
        std::int32_t m_iKind;
        std::int32_t m_iLock;
        bool m_bTaken;
    };
    // The third and fourth rows each differ from the first in one point, the source or the kind,
    // which shows that both have to fit.
    const Case cases[] = {
        {"a skill from the skill book", ShortCutWin::kSourceSkillBook, DropContents::KIND_SKILL, 0, true},
        {"an action from the action window", ShortCutWin::kSourceActionWin, DropContents::KIND_ACTION, 0, true},
        {"a skill from an NPC shop entry", 5, DropContents::KIND_SKILL, 0, false},
        {"an item from the skill book", ShortCutWin::kSourceSkillBook, DropContents::KIND_ITEM, 0, false},
        {"an item offered elsewhere", ShortCutWin::kSourceBag, DropContents::KIND_ITEM, 1, false},
        {"a bar item from the bag", ShortCutWin::kSourceBag, DropContents::KIND_ITEM_BY_ID, 0, false},
        {"an unknown kind", ShortCutWin::kSourceBar, 9, 0, false},
    };
    for (const Case& c : cases) {
        // Slot 5 starts empty for each row, so whatever is found there afterwards came from this
        // row's drop.
        m_kShortCuts.ClearAll();
        DropContents contents;
        contents.m_iLocation = c.m_iSource;
        contents.m_iSlot = 2;
        contents.m_iKind = c.m_iKind;
        contents.m_iLock = c.m_iLock;
        // The skill and action fields are filled whatever the kind, so a refusal cannot come from
        // a missing skill or action id.
        contents.m_usSkillId = 10;
        contents.m_iActionId = 4;
        contents.m_iIconIndex = 1;
        RkWinDrop drop;
        drop.m_pkContents = &contents;
        EXPECT_EQ(m_pkBar->DropOnSlot(drop, 5), c.m_bTaken) << c.m_pcName;
        // A refused drop must also leave the slot as it was, not just return false.
        EXPECT_EQ(m_kShortCuts.GetShortCut(5) != nullptr, c.m_bTaken) << c.m_pcName;
    }
}

TEST_F(ShortCutWinTest, ARightClickAsksTheGameToUseTheSlotOfThePage) {
    m_pkBar->SetPage(2);
    m_pkBar->OnCommand(ShortCutWin::CMD_USE, 4);
    m_pkBar->OnCommand(ShortCutWin::CMD_SUB_BAR, 0);
    m_pkBar->OnCommand(ShortCutWin::CMD_TURN, 0);
    // Position 4 of page 2 is slot 2 * 18 + 4 = 40, the second number of the first message.
    EXPECT_EQ(m_kFrame.TakeQueued(), (std::vector<std::string>{"92/40/1", "133/-1/0", "134/0/0"}));
}

TEST_F(ShortCutWinTest, TheHandleHidesThePositionsBeyondIt) {
    // The default handle stands at icon 12: positions 12-17 are hidden, and the first
    // hidden position is the bar's count.
    m_kShortCuts.SetShortCut(Skill(1), 11, false);
    // The two skills sit on either side of the handle, in the last visible position and the first
    // hidden one.
    m_kShortCuts.SetShortCut(Skill(10), 12, false);
    m_pkBar->PlaceHandle();
    m_pkBar->Refresh();
    EXPECT_FALSE(m_pkBar->GetIcon(11)->m_bHiddenBeyondHandle);
    EXPECT_TRUE(m_pkBar->GetIcon(12)->m_bHiddenBeyondHandle);
    EXPECT_TRUE(m_pkBar->GetIcon(17)->m_bHiddenBeyondHandle);
    DropContents contents;
    contents.m_iLocation = ShortCutWin::kSourceSkillBook;
    contents.m_iKind = DropContents::KIND_SKILL;
    contents.m_usSkillId = 2;
    RkWinDrop drop;
    drop.m_pkContents = &contents;
    // A skill from the skill book is a drop the bar otherwise takes, so the refusal comes from the
    // icon being hidden.
    EXPECT_FALSE(m_pkBar->GetIcon(13)->CanDropHere(&drop, 0, 0)) << "a hidden icon takes no drop";
}

// Tints depend on the skill tables and the character's SP, so this fixture opens no window. The
// demo root has to be chosen before the tables are loaded from it.
class ShortCutTintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseDataTables();
        DemoDataRoot::Use();
        ASSERT_TRUE(LoadSkillTables());
    }
    void TearDown() override {
        AccountCharData::Instance().SetSP(0);
        ReleaseDataTables();
    }
};

TEST_F(ShortCutTintTest, SkillsAreRedWithoutTheSpTheyCostAndTradesAreDark) {
    using Tint = ShortCutIconWin::Tint;
    // Differs from the named tints, so getting it back shows that ComputeTint passed the caller's
    // tint through.
    const Tint kBlue = {0, 0, 255, 0};
    struct Case {
        const char* m_pcName;
        std::uint16_t m_usSkill;
        std::uint32_t m_uiSp;
        Tint m_kTint;
    };
    // The demo skills cost 100 SP.
    const Case cases[] = {
        {"enough SP", 1, 100, ShortCutIconWin::kTintNone},
        {"too little SP", 1, 99, ShortCutIconWin::kTintRed},
        {"a trade that is no gathering skill", 29150, 1000, ShortCutIconWin::kTintDark},
        {"no skill id", 0xFFFF, 0, kBlue},
    };
    for (const Case& c : cases) {
        // The SP is set anew for each row. With a cost of 100, a balance of 100 is enough and 99
        // is not.
        AccountCharData::Instance().SetSP(c.m_uiSp);
        NiPointer<ShortCutSkill> skill = new ShortCutSkill;
        skill->SetSkillId(c.m_usSkill);
        EXPECT_EQ(ShortCutIconWin::ComputeTint(skill, kBlue), c.m_kTint) << c.m_pcName;
    }
    // The test puts no item into the character's bags, so the id stored here finds nothing.
    NiPointer<ShortCutItem> gone = new ShortCutItem;
    std::uint8_t id[2] = {0x39, 0x30};
    gone->SetData(id);
    EXPECT_EQ(ShortCutIconWin::ComputeTint(gone, kBlue), ShortCutIconWin::kTintDark) << "an item no longer carried";
    EXPECT_EQ(ShortCutIconWin::ComputeTint(nullptr, kBlue), kBlue);
}

} // namespace

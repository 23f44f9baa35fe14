// The action windows on the demo action views: the icons of the two sections, the emote
// and premium action requests, the basic action's chat line, the drag records and the
// premium slots' moves.

#include "windows/character/ActionWin.h"

#include "platform/Log.h"
#include "tests/windows/character/CharacterWinTestSupport.h"
#include "ui/RkWinMgr.h"
#include "windows/character/PremiumActionWin.h"
#include "windows/character/ShortCutIconWin.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/ShortCutWin.h"

#include <memory>
#include <string>

// Drives the action window and its premium partner by calling OnCommand with a command id and an
// index, as a click would, then checks what comes out: messages to the zone server, a log line,
// the global drag record or the set of open windows. The fixture takes both windows from the
// game's window set, so they share its window manager. Only the quick-slot test goes through mouse
// events. Zone() yields what was sent since its last call, so each check covers just the commands
// before it.
class ActionWinTest : public CharacterWinTest {
protected:
    void SetUp() override {
        CharacterWinTest::SetUp();
        m_pkWin = Win<ActionWin>(GameWinSlot::ActionWin);
        ASSERT_NE(m_pkWin, nullptr) << "the window set makes the real action window";
        ASSERT_NE(m_pkWin->GetPremiumWin(), nullptr);
    }
    ActionWin* m_pkWin = nullptr;
};

TEST_F(ActionWinTest, TheSectionsFollowTheTableOrder) {
    // Basic actions 40-49 (the soul stones at 8 and 9), then the emotes; a row with a parent
    // is the variant of its emote and makes no icon.
    ASSERT_NE(m_pkWin->GetBasicIcon(0), nullptr);
    // A basic action's id is 40 plus its place, so the tenth and last place holds 49 and index 10
    // has no icon.
    EXPECT_EQ(m_pkWin->GetBasicIcon(0)->GetActionId(), 40);
    EXPECT_EQ(m_pkWin->GetBasicIcon(ActionWin::kSpStoneIndex)->GetActionId(), 49);
    EXPECT_EQ(m_pkWin->GetBasicIcon(10), nullptr);
    ASSERT_NE(m_pkWin->GetEmoteIcon(2), nullptr);
    EXPECT_EQ(m_pkWin->GetEmoteIcon(0)->GetActionId(), 20);
    EXPECT_TRUE(m_pkWin->GetEmoteIcon(0)->HasVariant());
    // Emote 0 is action 20 but sends 50, the id of its variant; emote 1 has no variant and sends
    // its own id, 21.
    EXPECT_EQ(m_pkWin->GetEmoteIcon(0)->GetSentId(), 50);
    EXPECT_EQ(m_pkWin->GetEmoteIcon(1)->GetSentId(), 21);
    EXPECT_EQ(m_pkWin->GetEmoteIcon(3), nullptr);
}

TEST_F(ActionWinTest, RightClicksSendTheEmoteAndPremiumRequests) {
    m_pkWin->OnCommand(ActionWin::CMD_EMOTE_RIGHT, 0);
    m_pkWin->OnCommand(ActionWin::CMD_EMOTE_RIGHT, 1);
    m_pkWin->OnCommand(ActionWin::CMD_EMOTE_RIGHT, 7); // no icon there
    m_pkWin->GetPremiumWin()->OnCommand(PremiumActionWin::CMD_SLOT_RIGHT, 5);
    m_pkWin->GetPremiumWin()->OnCommand(PremiumActionWin::CMD_SLOT_RIGHT, 42); // past the slots
    // Five commands give three messages: the indices without an icon or slot, 7 and 42, must send
    // nothing. An emote sends its action id, a premium slot its slot number.
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(8, 32, {50}), Message(8, 32, {21}), Message(8, 103, {5})}));
    // A character in a mini-house action uses neither here.
    g_pkMainChar->SetActionState(4);
    // The same two commands worked above, so the empty result comes from the action state alone.
    m_pkWin->OnCommand(ActionWin::CMD_EMOTE_RIGHT, 1);
    m_pkWin->GetPremiumWin()->OnCommand(PremiumActionWin::CMD_SLOT_RIGHT, 5);
    EXPECT_EQ(Zone(), std::vector<Bytes>{});
}

TEST_F(ActionWinTest, ABasicActionWithoutTargetSubmitsItsCommandAlone) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so the old sink must be back before the
    // test returns.
    const platform::LogSink old = platform::SetLogSink(
        [&](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
    m_pkWin->OnCommand(ActionWin::CMD_BASIC_RIGHT, 0);
    platform::SetLogSink(old);
    bool submitted = false;
    for (const std::string& line : lines) {
        // With no target the command keeps its trailing space and nothing follows it.
        submitted = submitted || line.find("SubmitChatInput \"/attack \"") != std::string::npos;
    }
    EXPECT_TRUE(submitted);
}

TEST_F(ActionWinTest, IconsDragAsActions) {
    const struct {
        std::int32_t m_iCommand;
        std::int32_t m_iIndex;
        std::int32_t m_iTab;
        std::int32_t m_iActionId;
    } cases[] = {{ActionWin::CMD_BASIC, 3, 0, 43}, {ActionWin::CMD_EMOTE, 1, 1, 21}};
    for (const auto& c : cases) {
        // Cleared for each case, so a drag left by the case before cannot pass for a new one.
        RkWinMgr::ms_pkDrag = nullptr;
        m_pkWin->OnCommand(c.m_iCommand, c.m_iIndex);
        ASSERT_EQ(RkWinMgr::ms_pkDrag, m_pkWin->GetDrag());
        const DropContents* drag = RkWinMgr::ms_pkDrag->m_pkContents;
        EXPECT_EQ(drag->m_iLocation, ActionWin::kDragSourceKind);
        EXPECT_EQ(drag->m_iSlot, c.m_iTab);
        EXPECT_EQ(drag->m_iKind, DropContents::KIND_ACTION);
        EXPECT_EQ(drag->m_iActionId, c.m_iActionId);
    }
    RkWinMgr::ms_pkDrag = nullptr;
    m_pkWin->OnCommand(ActionWin::CMD_BASIC, 12); // an empty place
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr);
}

TEST_F(ActionWinTest, AnActionDraggedWithTheMouseLandsOnAQuickSlot) {
    std::unique_ptr<ShortCutMgr> shortCuts;
    if (!ShortCutMgr::GetInstance()) {
        shortCuts = std::make_unique<ShortCutMgr>();
    }
    ShortCutMgr* mgr = ShortCutMgr::GetInstance();
    ShortCutWin* bar = ShortCutWin::New(&m_kGame, 0, -1);
    ASSERT_NE(bar, nullptr);
    m_kMgr.Open(bar);
    bar->Show(true);
    // The call toggles, so it is made only while the window is closed; otherwise it would close
    // it.
    if (!m_kMgr.IsOpen(m_pkWin)) {
        m_kGame.ToggleActionWin();
        m_kMgr.ProcessRequests();
    }
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
    m_kMgr.BringToFront(m_pkWin);
    // Window and bar must not overlap where the gesture starts and ends.
    bar->SetPos(0, 700);
    m_pkWin->SetPos(100, 100);
    MouseDrag drag(m_kMgr);
    drag.Press(m_pkWin->GetEmoteIcon(1));
    ASSERT_EQ(RkWinMgr::ms_pkDrag, m_pkWin->GetDrag()) << "the press on the icon starts the drag";
    drag.MoveAndRelease(bar->GetIcon(4));
    // The icon's place on the bar is not the manager's slot number; SlotOf translates it.
    const ShortCut* shortcut = mgr->GetShortCut(bar->SlotOf(4));
    ASSERT_NE(shortcut, nullptr) << "the drop reached the slot";
    // Asserted, not just expected, because the static_cast below is valid only for an action
    // shortcut.
    ASSERT_EQ(shortcut->GetKind(), ShortCut::KIND_ACTION);
    EXPECT_EQ(static_cast<const ShortCutAction*>(shortcut)->GetActionId(), 21u);
    EXPECT_EQ(RkWinMgr::ms_pkDrag, nullptr) << "the drag ends with the release";
    // The manager may have existed before this test, so the shortcut is removed from it.
    mgr->ClearAll();
    m_kMgr.Close(bar);
}

TEST_F(ActionWinTest, APremiumItemDroppedOnAnotherSlotIsMoved) {
    PremiumActionWin* premium = m_pkWin->GetPremiumWin();
    DropContents contents;
    contents.m_iLocation = PremiumActionWin::kDragSourceKind;
    contents.m_iKind = DropContents::KIND_ITEM;
    // The drop holds a pointer to the contents, so later changes to the slot and location are seen
    // without building it again.
    RkWinDrop drag{premium, &contents};
    contents.m_iSlot = 2;
    EXPECT_FALSE(premium->GetSlot(2)->CanDropHere(&drag, 0, 0)) << "its own slot";
    // False does not mean ignored here: the move is sent to the server. Slot 2 of kind 15 is 15 <<
    // 10 | 2 = 0x3C02, sent low byte first as 02 3C; slot 7 gives 07 3C.
    EXPECT_FALSE(premium->GetSlot(7)->CanDropHere(&drag, 0, 0)) << "the server moves it";
    // Neither this drop nor the one on its own slot may send anything, so exactly one message is
    // expected at the end.
    contents.m_iLocation = 0; // a bag item
    EXPECT_FALSE(premium->GetSlot(7)->CanDropHere(&drag, 0, 0));
    // From (15, 2) to (15, 7): kind << 10 | slot.
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Message(12, 11, {0x02, 0x3C, 0x07, 0x3C})}));
}

TEST_F(ActionWinTest, TheTabsSwapTheTwoWindowsInOnePlace) {
    m_kGame.ToggleActionWin();
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkWin));
    // A position set by hand, so the premium window can only match it by taking it over.
    m_pkWin->SetPos(40, 50);
    m_pkWin->OnCommand(ActionWin::CMD_PREMIUM_TAB, 0);
    m_kMgr.ProcessRequests();
    PremiumActionWin* premium = m_pkWin->GetPremiumWin();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin));
    EXPECT_TRUE(m_kMgr.IsOpen(premium));
    EXPECT_EQ(premium->GetX(), 40);
    EXPECT_EQ(premium->GetY(), 50);
    premium->OnCommand(PremiumActionWin::CMD_ACTION_TAB, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkWin));
    EXPECT_FALSE(m_kMgr.IsOpen(premium));
}

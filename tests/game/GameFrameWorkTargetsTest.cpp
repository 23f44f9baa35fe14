// The key commands as the key map sends them (framework messages): the target keys (F1
// self, F2-F6 the party members, Tab the nearest monsters), the chat-tab keys, the NPC
// dialogue's windows ("opendlg", "linkto"), the records of messages 250-253, the socket
// item request (249) and the mouse wheel over the chat panel; with what each sends to the
// servers and tells the windows.

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "data/ActionViewTable.h"
#include "data/ItemContainer.h"
#include "data/RowScanTables.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "game/Party.h"
#include "platform/KeyboardFocus.h"
#include "tests/game/ItemTestSupport.h"
#include "tools/demodata/CharModelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

namespace targets_test {

using Calls = std::vector<std::string>;
using Bytes = std::vector<GameTestBytes>;

// 9/1 with a handle, as the zone connection carries it.
GameTestBytes TargetReq(std::uint16_t usHandle) {
    return {0x01, 0x24, static_cast<std::uint8_t>(usHandle), static_cast<std::uint8_t>(usHandle >> 8)};
}

class GameFrameWorkTargetsTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        g_pkMainChar->SetPositionAndHeading(NiPoint3(0, 0, 0), NiPoint3::UNIT_X);
        TakeSent();
        TakeWinCalls();
    }
    // A wolf at (x, 0) in the character manager.
    Char* PlaceWolf(std::uint16_t usHandle, float fX) {
        Send(8, BriefMob(usHandle, MOB_WOLF));
        Char* pkWolf = Manager().FindByHandle(usHandle);
        if (pkWolf) {
            pkWolf->SetPositionAndHeading(NiPoint3(fX, 0, 0), NiPoint3::UNIT_X);
        }
        return pkWolf;
    }
    std::uint16_t TargetHandle() const {
        const Char* pkTarget = g_pkMainChar->GetTargetChar();
        return pkTarget ? pkTarget->GetHandle() : 0xFFFF;
    }
    // The calls on the tabbed chat window (which the fixture does not record).
    Calls ChatCalls() { return std::exchange(m_kChatCalls, {}); }
    void WatchChat() {
        m_kCallWatcher = [this](const RecordedViewCall& call) {
            if (std::string_view(call.m_pkWin->GetName()) == "ChatDisplayWin2") {
                m_kChatCalls.push_back(call.m_kCall + " " + std::to_string(call.Value(0)) +
                                       (call.m_kText.empty() ? "" : " " + call.m_kText));
            }
        };
    }
    Calls m_kChatCalls;
};

TEST_F(GameFrameWorkTargetsTest, F1TargetsTheMainCharacterAndF2ToF6ThePartyMembers) {
    m_kGame.HandleMessage(29, 0, 0);
    EXPECT_EQ(TargetHandle(), kOwnHandle);
    EXPECT_EQ(TakeSent(), (Bytes{TargetReq(kOwnHandle)}));

    Send(6, BriefPlayer(0x3001, "Ann"));
    Send(6, BriefPlayer(0x3002, "Bob"));
    ASSERT_NE(Manager().FindByHandle(0x3002), nullptr);
    TakeSent();
    Party kParty;
    kParty.AddMember(MakeCharName("Bob"), 1);
    kParty.AddMember(MakeCharName("Ann"), 1);
    kParty.AddMember(MakeCharName("Gone"), 1);
    struct Case {
        std::int32_t m_iKind;
        std::uint16_t m_usTarget;
        Bytes m_kSent;
    } const kCases[] = {
        {30, 0x3002, {TargetReq(0x3002)}}, // F2: member 0
        {31, 0x3001, {TargetReq(0x3001)}}, // F3: member 1
        {32, 0x3001, {}},                  // a member not in sight: the target stays
        {33, 0x3001, {}},                  // no member 3
        {34, 0x3001, {}},
    };
    for (const Case& kCase : kCases) {
        m_kGame.HandleMessage(kCase.m_iKind, 0, 0);
        EXPECT_EQ(TargetHandle(), kCase.m_usTarget) << kCase.m_iKind;
        EXPECT_EQ(TakeSent(), kCase.m_kSent) << kCase.m_iKind;
    }
}

// Tab steps through the five nearest living monsters within range, nearest first, and
// starts again after the fifth; a target that is no monster starts a new round.
TEST_F(GameFrameWorkTargetsTest, TabStepsThroughTheFiveNearestLivingMonstersInRange) {
    const float afDistances[] = {300, 100, 450, 50, 200, 400, 700};
    std::uint16_t usHandle = 0x2001;
    for (float fDistance : afDistances) {
        ASSERT_NE(PlaceWolf(usHandle++, fDistance), nullptr);
    }
    PlaceWolf(0x2100, 10)->SetState(3);   // dead
    PlaceWolf(0x2101, 20)->SetKilled(true); // its death is on its way
    Send(8, BriefMob(0x2102, MOB_NPC));     // an NPC at the main character's feet
    Send(8, BriefMob(0x2103, MOB_HERB));    // a herb to gather
    TakeSent();
    ASSERT_EQ(m_kGame.FindCycleTargets().size(), GameFrameWork::kCycleTargetCount);
    // 50, 100, 200, 300, 400 (450 is the sixth; 700 is beyond the range).
    const std::uint16_t ausOrder[] = {0x2004, 0x2002, 0x2005, 0x2001, 0x2006, 0x2004, 0x2002};
    for (std::uint16_t usExpected : ausOrder) {
        m_kGame.HandleMessage(43, 0, 0);
        EXPECT_EQ(TargetHandle(), usExpected);
    }
    // A player in the target: the round starts at the nearest again.
    Send(6, BriefPlayer(0x3001, "Ann"));
    m_kGame.SelectTargetActor(Manager().FindByHandle(0x3001));
    m_kGame.HandleMessage(43, 0, 0);
    EXPECT_EQ(TargetHandle(), 0x2004);
    // Without a monster in range nothing changes.
    for (std::uint16_t usWolf = 0x2001; usWolf <= 0x2007; ++usWolf) {
        Manager().FindByHandle(usWolf)->SetPositionAndHeading(NiPoint3(900, 0, 0), NiPoint3::UNIT_X);
    }
    TakeSent();
    m_kGame.HandleMessage(43, 0, 0);
    EXPECT_EQ(TargetHandle(), 0x2004);
    EXPECT_EQ(TakeSent(), Bytes{});
}

TEST_F(GameFrameWorkTargetsTest, PRepeatsTheCurrentActionAsAnEmoteAndClampsTheEmoteTime) {
    ZrnRowBuilder kRow(120);
    kRow.U8(0, 9).Text(1, 32, "Bow").I32(105, g_pkMainChar->GetCurrentCode());
    m_pkTables->Write("ActionViewInfo", ActionViewTable::kTableId, {kRow});
    ActionViewTable::ReleaseInstance();
    ASSERT_TRUE(ActionViewTable::Load("ResSystem\\ActionViewInfo.zrn"));
    m_kGame.HandleMessage(111, 0, 0);
    EXPECT_EQ(TakeSent(), (Bytes{{0x20, 0x20, 9}})); // 8/32 with the row id
    // Not while typing.
    class EditBox : public platform::KeyboardTarget {
    public:
        bool OnKeyboardMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return false; }
    } kBox;
    platform::SetKeyboardFocus(&kBox);
    m_kGame.HandleMessage(111, 0, 0);
    platform::RemoveKeyboardFocus();
    EXPECT_EQ(TakeSent(), Bytes{});
    ActionViewTable::ReleaseInstance();
    // The running emote's time in milliseconds: whole, and never beyond 16 bits.
    struct Case {
        float m_fSeconds;
        std::uint16_t m_usMs;
    } const kTimes[] = {{0.0f, 0}, {1.2345f, 1234}, {65.535f, 65535}, {70.0f, 65535}, {FLT_MAX, 65535}};
    for (const Case& kCase : kTimes) {
        EXPECT_EQ(GameFrameWork::EmoteTimeMs(kCase.m_fSeconds), kCase.m_usMs) << kCase.m_fSeconds;
    }
}

// The demo state: a bare fighter (class line 1) on the demo class model stands on its
// line's idle 101010, so the server's emote (8/33) plays, and P while it plays sends it
// again with its time (8/34). A model without that idle left the current action empty and
// the emote was refused.
TEST_F(GameFrameWorkTargetsTest, PRepeatsAnEmotePlayingOnTheDemoClassModel) {
    NiGeometryInit(); // the class body is skinned geometry
    for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", true)) {
        m_pkTables->Root().WriteBytes(file.m_kPath, file.m_kBytes);
    }
    std::vector<ZrnRowBuilder> classes;
    for (std::uint8_t i = 0; i < 28; ++i) {
        ZrnRowBuilder row(64);
        row.U8(0, i).Text(5, 16, i == 1 ? "Fighter" : "");
        classes.push_back(row);
    }
    m_pkTables->Write("ClassName", CharClass::kTableId, classes);
    CharClass::ReleaseInstance();
    ASSERT_TRUE(CharClass::Load("ResSystem\\ClassName.zrn"));
    ZrnRowBuilder kBow(120);
    kBow.U8(0, 9).Text(1, 32, "Bow").U16(65, 0xFFFF).I32(105, 912000);
    m_pkTables->Write("ActionViewInfo", ActionViewTable::kTableId, {kBow});
    ActionViewTable::ReleaseInstance();
    ASSERT_TRUE(ActionViewTable::Load("ResSystem\\ActionViewInfo.zrn"));

    const std::uint8_t aucLooks[4] = {1 << 2 | 0x80, 0, 0, 0};
    std::uint8_t aucRecord[43];
    std::fill(aucRecord, aucRecord + 40, std::uint8_t{0xFF});
    std::fill(aucRecord + 40, aucRecord + 43, std::uint8_t{0});
    g_pkMainChar->SetShapeData(aucLooks, aucRecord);
    g_pkMainChar->GetShape().SetClassByte(1);
    ASSERT_TRUE(g_pkMainChar->LoadModel(true, 0));
    g_pkMainChar->ReturnToIdle(false);
    EXPECT_EQ(g_pkMainChar->GetCurrentCode(), 101010);

    Send(8, 33, {static_cast<std::uint8_t>(kOwnHandle), static_cast<std::uint8_t>(kOwnHandle >> 8), 9});
    // The cross-fade into the emote (a quarter of a second) is over.
    for (int iFrame = 1; iFrame <= 5; ++iFrame) {
        g_pkMainChar->GetActorManager()->Update(0.1f * static_cast<float>(iFrame));
    }
    ASSERT_EQ(g_pkMainChar->GetActionId(), 912000) << "the emote plays";
    TakeSent();
    m_kGame.HandleMessage(111, 0, 0);
    const Bytes kSent = TakeSent();
    ASSERT_EQ(kSent.size(), 1u);
    ASSERT_EQ(kSent[0].size(), 5u);
    EXPECT_EQ(GameTestBytes(kSent[0].begin(), kSent[0].begin() + 3), (GameTestBytes{0x22, 0x20, 9}))
        << "8/34 with the row id, then the time";
    ActionViewTable::ReleaseInstance();
    CharClass::ReleaseInstance();
    NiGeometryShutdown();
}

TEST_F(GameFrameWorkTargetsTest, ChatTabKeysSelectTheirTabsAndSlashOpensTheInput) {
    WatchChat();
    for (std::int32_t iKind : {181, 182, 183, 184, 244, 238}) {
        m_kGame.HandleMessage(iKind, 0, 0);
    }
    EXPECT_EQ(ChatCalls(), (Calls{"SelectTabForced 26", "SelectTabForced 24", "SelectTabForced 23",
                                  "SelectTabForced 22", "SelectTabForced 25", "IsInputShown 0",
                                  "OpenInput 0"}));
}

// What each "opendlg" argument opens, with the inventory's click mode it leaves; any other
// argument, and "linkto" without two numbers, does nothing.
TEST_F(GameFrameWorkTargetsTest, EachDialogueWindowOpensAsItsArgumentSays) {
    struct Case {
        const char* m_pcText;
        std::int32_t m_iMode;
        Calls m_kCalls;
        Bytes m_kSent;
    };
    const Case kCases[] = {
        // The upgrade, mixing and mover windows start afresh as they open.
        {"opendlg itemupgrade", 0, {"ItemUpgradeWin Reset 0"}, {}},
        {"opendlg weapontitle", 0, {"ItemUpgradeWin Reset 0"}, {}},
        {"opendlg enchant", 0, {"ItemUpgradeWin Reset 0"}, {}},
        {"opendlg kingdomquestwin", 7, {}, {{0x0B, 0x20}}},
        {"opendlg itemmix", 0, {"ItemMixWin Reset 0"}, {}},
        {"opendlg moverupgrade", 0, {"CastingProgressWin IsRunning 0", "MoverUpgradeWin Reset 0"}, {}},
        {"opendlg guildmenu", 7, {}, {}},
        {"opendlg unknown", 7, {}, {}},
        {"opendlg", 7, {}, {}},
        {"linkto 3 4", 7, {"NpcDialogWin CloseDialog 0", "NpcDialogWin LoadFaceCut 3 4"}, {}},
        {"linkto 3", 7, {}, {}},
        {"linkto x y", 7, {}, {}},
        {"linkto 3 99999999999", 7, {}, {}},
    };
    for (const Case& kCase : kCases) {
        SCOPED_TRACE(kCase.m_pcText);
        m_kGame.DestroyWindows();
        ASSERT_TRUE(m_kGame.CreateWindows());
        TakeWinCalls();
        GameFrameWork::SetInventoryMode(7);
        GameFrameWork::NpcAction kAction;
        kAction.m_pcText = kCase.m_pcText;
        m_kGame.OnMessage(37, &kAction, nullptr);
        EXPECT_EQ(GameFrameWork::GetInventoryMode(), kCase.m_iMode);
        EXPECT_EQ(WinCallsOf("Reset").size() + WinCallsOf("IsRunning").size() +
                      WinCallsOf("CloseDialog").size() + WinCallsOf("LoadFaceCut").size(),
                  kCase.m_kCalls.size());
        Calls kSeen;
        for (const char* kOp : {"Reset", "IsRunning", "CloseDialog", "LoadFaceCut"}) {
            for (const std::string& kCall : WinCallsOf(kOp)) {
                kSeen.push_back(kCall);
            }
        }
        std::sort(kSeen.begin(), kSeen.end());
        Calls kExpected = kCase.m_kCalls;
        std::sort(kExpected.begin(), kExpected.end());
        EXPECT_EQ(kSeen, kExpected);
        TakeWinCalls();
        EXPECT_EQ(TakeSent(), kCase.m_kSent);
    }
    // The windows each opens.
    struct Opened {
        const char* m_pcText;
        std::vector<GameWinSlot> m_kShown;
    } const kOpened[] = {
        {"opendlg itemupgrade", {GameWinSlot::InventoryWin, GameWinSlot::ItemUpgradeWin}},
        {"opendlg weapontitle", {GameWinSlot::InventoryWin, GameWinSlot::WeaponTitleWin}},
        {"opendlg enchant", {GameWinSlot::InventoryWin, GameWinSlot::EnchantGemWin}},
        {"opendlg make_karis", {GameWinSlot::InventoryWin, GameWinSlot::MakeKarisWin}},
        {"opendlg itemmix", {GameWinSlot::InventoryWin, GameWinSlot::ItemMixWin}},
        {"opendlg moverupgrade", {GameWinSlot::InventoryWin, GameWinSlot::MoverUpgradeWin}},
        {"linkto 3 4", {GameWinSlot::NpcDialogWin}},
    };
    for (const Opened& kCase : kOpened) {
        SCOPED_TRACE(kCase.m_pcText);
        m_kGame.DestroyWindows();
        ASSERT_TRUE(m_kGame.CreateWindows());
        GameFrameWork::SetGemWinFromDialog(false);
        GameFrameWork::NpcAction kAction;
        kAction.m_pcText = kCase.m_pcText;
        m_kGame.OnMessage(37, &kAction, nullptr);
        for (GameWinSlot eSlot : kCase.m_kShown) {
            RkWin* pkWin = m_kGame.GetWin(eSlot);
            EXPECT_TRUE(pkWin && m_kMgr.IsOpen(pkWin)) << GameWinClassName(m_kGame.GetWinClass(eSlot));
        }
        EXPECT_EQ(GameFrameWork::IsGemWinFromDialog(), std::string(kCase.m_pcText) == "opendlg enchant");
    }
    TakeSent();
    TakeWinCalls();
}

// The mover upgrade waits while a bar runs: the reason, and the dialogue ends.
TEST_F(GameFrameWorkTargetsTest, TheMoverUpgradeWaitsForARunningBar) {
    constexpr std::uint32_t kBusyText = 0xE2CEEF05;
    WriteTexts({{kBusyText, "busy"}});
    m_iWinAnswer = 1; // the casting bar runs
    GameFrameWork::NpcAction kAction;
    kAction.m_pcText = "opendlg moverupgrade";
    m_kGame.OnMessage(37, &kAction, nullptr);
    EXPECT_EQ(LastMessage(), "3:busy");
    EXPECT_EQ(WinCallsOf("CloseDialog"), (Calls{"NpcDialogWin CloseDialog 0"}));
    RkWin* pkUpgrade = m_kGame.GetWin(GameWinSlot::MoverUpgradeWin);
    EXPECT_FALSE(pkUpgrade && m_kMgr.IsOpen(pkUpgrade));
    m_iWinAnswer = 0;
}

// Messages 250-253 carry a heap record that handling frees once (the sanitizer sees a
// leak or a second free): 250 asks the prison for 30000 minutes, 252 sends 2/97.
TEST_F(GameFrameWorkTargetsTest, NamedRecordsAreSentAsTheirKindAsksAndFreedOnce) {
    constexpr std::uint32_t kRemarkText = 0x9BB6A8F5;
    constexpr std::uint32_t kReasonText = 0x98A3EBF9;
    WriteTexts({{kRemarkText, "%s jails %s"}, {kReasonText, "why"}});
    ConnectWorldNet();
    TakeSent();
    const CharName kBad = MakeCharName("Bad");
    for (std::int32_t iKind : {250, 251, 252, 253}) {
        m_kGame.QueueNamedRecord(iKind, kBad);
    }
    m_kGame.DispatchQueuedMessages();
    for (std::int32_t iKind : {250, 251, 252, 253}) {
        m_kGame.HandleMessage(iKind, 0, 0); // no record: nothing
    }
    const Bytes kSent = TakeSent();
    ASSERT_EQ(kSent.size(), 2u);
    // 31/1: the name, 30000 minutes, the reason (16 bytes) and the remark (64 bytes).
    const GameTestBytes& kPrison = kSent[0];
    ASSERT_EQ(kPrison.size(), 2u + 20 + 2 + 16 + 64);
    EXPECT_EQ(kPrison[0], 0x01);
    EXPECT_EQ(kPrison[1], 0x7C);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&kPrison[2])), "Bad");
    EXPECT_EQ(kPrison[22] | kPrison[23] << 8, 30000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&kPrison[24])), "2:why");
    const std::string kOwn(AccountCharData::Instance().GetCharName());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&kPrison[40])), "2:" + kOwn + " jails Bad");
    GameTestBytes kConfirm = {0x61, 0x08};
    kConfirm.insert(kConfirm.end(), kBad.begin(), kBad.end());
    EXPECT_EQ(kSent[1], kConfirm);
}

TEST_F(GameFrameWorkTargetsTest, TheSocketItemRequestTakesTheCellOfTheMessage) {
    std::vector<ZrnRowBuilder> rows = {ItemTestRow(300, "EnchantSocketAdd", 1, 5)};
    m_pkTables->Write("ItemInfo", ItemInfoTab::kTableId, rows);
    ItemInfoTab::ReleaseInstance();
    ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
    m_kGame.HandleMessage(249, 3, 0x1234);
    EXPECT_EQ(TakeSent(), Bytes{}) << "no socket item in the bag";
    PutInBag(5, 300);
    TakeSent();
    m_kGame.HandleMessage(249, 0x403, 0x1234);
    // 12/68: the item's location with the message's cell, then the value.
    EXPECT_EQ(TakeSent(), (Bytes{{0x44, 0x30, 0x03, 0x24, 0x34, 0x12}}));
}

TEST_F(GameFrameWorkTargetsTest, TheAutoRunKeyWaitsWhileSeatedAndDropsTheFollowTarget) {
    g_pkMainChar->SetState(4);
    m_kGame.HandleMessage(246, 0, 0);
    EXPECT_FALSE(m_kGame.GetAutoMode().IsAutoRun());
    g_pkMainChar->SetState(1);
    m_kGame.HandleMessage(246, 0, 0);
    EXPECT_TRUE(m_kGame.GetAutoMode().IsAutoRun());
    EXPECT_EQ(m_kGame.GetFollowTarget(), nullptr);
    m_kGame.HandleMessage(246, 0, 0);
    EXPECT_FALSE(m_kGame.GetAutoMode().IsAutoRun());
}

// The wheel over the chat panel moves the board a line and keeps the wheel from the
// camera; elsewhere, or under another modal window, it does nothing; a still wheel clears
// the mark.
TEST_F(GameFrameWorkTargetsTest, TheWheelScrollsTheChatBoardOnlyOverItsPanel) {
    RkWin* pkPanel = m_kGame.GetWin(GameWinSlot::ChatDisplayWin2);
    RkWin* pkBoard = m_kGame.GetWin(GameWinSlot::SysMsgDisplayWin);
    ASSERT_NE(pkPanel, nullptr);
    ASSERT_NE(pkBoard, nullptr);
    m_kMgr.Open(pkPanel);
    pkPanel->SetPos(0, 0);
    std::vector<std::int64_t> kScrolls;
    m_kCallWatcher = [&](const RecordedViewCall& call) {
        if (call.m_kCall == "ScrollOneLine") {
            kScrolls.push_back(call.Value(0));
        }
    };
    const std::int32_t iSavedX = RkWin::ms_iMouseX;
    const std::int32_t iSavedY = RkWin::ms_iMouseY;
    struct Case {
        std::int32_t m_iWheel, m_iX;
        std::vector<std::int64_t> m_kScrolls;
        bool m_bUsed;
    } const kCases[] = {
        {1, 10, {1}, true}, {-2, 10, {0}, true}, {1, 500, {}, false}, {0, 10, {}, false}};
    for (const Case& kCase : kCases) {
        m_kMgr.SetWheelUsed(kCase.m_iWheel == 0);
        RkWin::ms_iWheel = kCase.m_iWheel;
        RkWin::ms_iMouseX = kCase.m_iX;
        RkWin::ms_iMouseY = 10;
        m_kGame.ScrollChatByWheel(pkPanel, pkBoard);
        EXPECT_EQ(kScrolls, kCase.m_kScrolls) << kCase.m_iWheel << " at " << kCase.m_iX;
        EXPECT_EQ(m_kMgr.IsWheelUsed(), kCase.m_bUsed) << kCase.m_iWheel << " at " << kCase.m_iX;
        kScrolls.clear();
    }
    // Another window holds the input.
    RkWin* pkModal = m_kGame.GetWin(GameWinSlot::SystemWin);
    ASSERT_NE(pkModal, nullptr);
    m_kMgr.DoModal(pkModal);
    RkWin::ms_iWheel = 1;
    RkWin::ms_iMouseX = 10;
    m_kGame.ScrollChatByWheel(pkPanel, pkBoard);
    EXPECT_TRUE(kScrolls.empty());
    m_kMgr.Close(pkModal);
    RkWin::ms_iWheel = 0;
    RkWin::ms_iMouseX = iSavedX;
    RkWin::ms_iMouseY = iSavedY;
    m_kCallWatcher = nullptr;
}

// A name clicked on a chat board opens the input with "/w name ".
TEST_F(GameFrameWorkTargetsTest, AClickedWhisperNameOpensTheInput) {
    WatchChat();
    m_kGame.OpenChatInputWith("/w Bob ");
    EXPECT_EQ(ChatCalls(), (Calls{"IsInputShown 0", "OpenInput 0 /w Bob "}));
}

} // namespace targets_test

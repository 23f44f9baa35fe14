// The two loot windows built from their layouts: the claim roll of a ground item (its
// gauge over the time limit, the close without an answer when the time runs out, one
// 12/60 per answer) and the question before a pick-up (one 12/9 per agreement).

#include "windows/social/RollingDiceMsgWin.h"
#include "windows/social/RollingDiceWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/DataFileCheckList.h"
#include "data/ItemContainer.h"
#include "data/ItemInfoTab.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/dds/DdsWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kRing = 700;
// Its two bytes differ so that byte order shows in a sent message: 0x0A0B has to go out as 0x0B,
// 0x0A, low byte first.
constexpr std::uint16_t kRingHandle = 0x0A0B;

// A layout of the roll window (`roll`) or of the question; `skip` leaves one node out.
std::string DiceLayout(bool roll, const std::string& skip = "") {
    // The result is a text of one root line, one texture line and one line per quad; WriteLayout
    // stores it under the window's layout name before a window is made from it.
    std::string d = std::string("root ") + (roll ? "BelongDiceMain" : "BelongDiceMsg") +
                    "\ntexture key file \"MainInterface.tga\" size 64 64\n";
    // Appends to the text by reference and drops the node whose name equals `skip`. With the
    // default empty `skip` no node matches, so the full layout comes out.
    auto quad = [&d, &skip](const char* name, int x, int y, int w, int h) {
        if (name != skip) {
            d += std::string("quad ") + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(w) + " " + std::to_string(h) + " texture key\n";
        }
    };
    quad("Panel01", 0, 0, 300, 150);
    quad("Theme", 2, 2, 296, 146);
    quad("InvItemSlot001", 16, 14, 34, 34);
    // The roll needs two text boxes and the gauge nodes, the question a single text box. The gauge
    // pieces share one strip: Fill_Skill runs from 18 to 18 + 264 = 282, Start sits on its left
    // end and End (278 + 4 = 282) closes flush on its right.
    if (roll) {
        quad("TextBox01", 58, 20, 226, 20);
        quad("TextBox02", 16, 54, 268, 38);
        quad("Fill_Skill_Panel", 16, 98, 268, 12);
        quad("Fill_Skill", 18, 100, 264, 8);
        quad("Fill_Skill_Start", 18, 100, 4, 8);
        quad("Fill_Skill_End", 278, 100, 4, 8);
    } else {
        quad("TextBox", 16, 54, 268, 38);
    }
    // Each button is three quads, one per state, on the same rectangle. The second digit picks the
    // column: "02" stands at x 50 and "03" at 160, which is how the tests tell the buttons apart.
    for (const char* number : {"02", "03"}) {
        const int x = number[1] == '2' ? 50 : 160;
        for (const char* state : {"BtnNor", "BtnClick", "BtnOver"}) {
            quad((std::string(state) + number).c_str(), x, 116, 90, 24);
        }
    }
    return d;
}

// A null window, a window of another type and a text window without a string all give "", so an
// expected "" does not prove that the text window exists. The const_cast is there for the cast
// helper alone; nothing is changed.
std::string TextOf(const RkWin* pkWin) {
    auto* pkText = pkWin ? NiDynamicCast<RkWinText>(const_cast<RkWin*>(pkWin)) : nullptr;
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// The caption a button carries (its first text child).
std::string Caption(RkWin* pkButton) {
    // The index is the walk's position among the children and has to live outside the loop, or
    // each call would start over. Children that are not texts are passed over; a null button ends
    // the loop at once and gives "".
    std::int32_t index = 0;
    while (RkWin* pkChild = pkButton ? pkButton->GetNextChildWin(index) : nullptr) {
        if (NiDynamicCast<RkWinText>(pkChild)) {
            return TextOf(pkChild);
        }
    }
    return "";
}

// Gives each test fresh text and item tables, both layouts, connections whose sent bytes can be
// read back, and a fixed clock. The singletons it fills outlive a test, so what SetUp loads,
// TearDown has to release.
class RollingDiceWinsTest : public DialogTest {
protected:
    // The order matters: files are written before they are loaded, and the nets are connected
    // before the game attaches to them.
    void SetUp() override {
        DialogTest::SetUp();
        InitResourcePaths();
        // The captions are stored under the roll window's ids alone, yet the question's buttons
        // are expected to show them as well.
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable({{RollingDiceWin::kExplainText, "roll for it?"},
                                          {RollingDiceMsgWin::kExplainText, "it binds: take it?"},
                                          {RollingDiceWin::kSecondChoiceCaption, "yes"},
                                          {RollingDiceWin::kFirstChoiceCaption, "no"}})
                               .Build());
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        WriteLayout("BelongDiceMain", DiceLayout(true).c_str());
        WriteLayout("BelongDiceMsg", DiceLayout(false).c_str());
        WriteRingTables();
        // An ASSERT inside a helper leaves just that helper; the wrapper stops SetUp too when
        // connecting failed.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        // The pending mark lives in a singleton, so one left by an earlier test could hold back a
        // pick-up here.
        ItemContainer::Instance().ClearItemUsePending();
        // A known start for the time limits: a roll of ten seconds started now runs out at 110.
        g_fAppTime = 100.0f;
    }
    // Undoes SetUp roughly backwards: the drops go before the scene they were added to, the
    // connections before the socket factory is reset, and the base class last.
    void TearDown() override {
        m_kDrops.Release();
        FieldScene::Instance().Release();
        ItemContainer::Instance().ClearItemUsePending();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        TextData2::ReleaseInstance();
        ItemInfoTab::ReleaseInstance();
        ItemViewInfoTab::ReleaseInstance();
        DialogTest::TearDown();
    }
    // The ring's rows, and the ground item models and icon a drop needs.
    void WriteRingTables() {
        for (const mapgen::MapFile& file : mapgen::GroundItemFiles()) {
            m_kData.WriteBytes(mapgen::ToFolderPath(file.m_kPath), file.m_kBytes);
        }
        m_kData.WriteBytes("ResMenu/Icon/Atlas.dds", WriteDds32(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)));
        // Offsets follow from the field sizes: the id takes bytes 0 to 1, the first text 32 bytes
        // from 2, so the second starts at 34. That second text, "Moon Ring", is the name the roll
        // window shows.
        ZrnWriter infos(ItemInfoTab::kTableId);
        infos.AddRow(ZrnRowBuilder(400).U16(0, kRing).Text(2, 32, "Ring").Text(34, 64, "Moon Ring"));
        ZrnWriter views(ItemViewInfoTab::kTableId);
        // The row has the same id as the info row, which ties the two tables together. Its last
        // text names the Atlas icon written above, so the icon can be found when the window asks
        // for it.
        views.AddRow(ZrnRowBuilder(400).U16(0, kRing).Text(2, 32, "Ring").U32(34, 3).Text(38, 32, "Atlas"));
        m_kData.WriteBytes("ResSystem/ItemInfo.zrn", infos.Build());
        m_kData.WriteBytes("ResSystem/ItemViewInfo.zrn", views.Build());
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(ItemInfoTab::Load("ResSystem\\ItemInfo.zrn"));
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
    }
    // The ring lies on the ground under its handle.
    void DropRing() {
        // The scene graph has to stand before the drop manager is set up, and that before an item
        // is added. Callers wrap this helper, since a failed ASSERT here would otherwise let the
        // test run on without the ring.
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        ASSERT_TRUE(m_kDrops.Init());
        ASSERT_TRUE(m_kDrops.Add(kRing, kRingHandle, false, NiPoint3(0, 0, 0), false));
    }
    // Hands out the zone messages sent since the last call and moves the mark on, so each check
    // sees just the messages of its own step. Calling it twice in a row gives an empty list the
    // second time.
    std::vector<GameTestBytes> Zone() {
        return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken);
    }
    // A function that returns a value cannot use ASSERT, so a failure is recorded here and the
    // caller still has to test for null.
    RollingDiceWin* MakeRoll() {
        RollingDiceWin* roll = RollingDiceWin::New(&m_kGame);
        EXPECT_NE(roll, nullptr);
        return roll;
    }

    GameFrameWork m_kGame;
    DropItemManager m_kDrops;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    // How much of m_kZoneSent the tests have already read; Zone() is what moves it.
    std::size_t m_uiZoneTaken = 0;
};

} // namespace

TEST_F(RollingDiceWinsTest, EachWindowNeedsItsFrameNodeAndStandsWithoutTheOthers) {
    WriteLayout("BelongDiceMain", DiceLayout(true, "Panel01").c_str());
    WriteLayout("BelongDiceMsg", DiceLayout(false, "Panel01").c_str());
    // The frame node is the one node without which no window is made: New returns null rather than
    // a window with nothing to stand on.
    EXPECT_EQ(RollingDiceWin::New(&m_kGame), nullptr);
    EXPECT_EQ(RollingDiceMsgWin::New(&m_kGame), nullptr);
    // Without its gauge or item slot the roll window still stands (and still answers).
    for (const char* missing : {"Fill_Skill", "InvItemSlot001", "TextBox01"}) {
        SCOPED_TRACE(missing);
        WriteLayout("BelongDiceMain", DiceLayout(true, missing).c_str());
        RollingDiceWin* roll = MakeRoll();
        ASSERT_NE(roll, nullptr);
        // No ring was dropped in this test, so the handle finds no item on the ground. The answer
        // below still carries it, which shows that sending depends on the handle and not on the
        // item being found.
        roll->Start(kRingHandle, 10);
        m_kMgr.Open(roll);
        // One second into a roll of ten: far enough for the gauge code to run with its node
        // missing, too early for the time-out to close the window before it answers.
        roll->Update(g_fAppTime + 1.0f);
        roll->OnCommand(RollingDiceWin::CMD_FIRST_CHOICE, 0);
        EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(12, 60, {0x0B, 0x0A, 0})}));
        // Each round needs a window built from its own layout, so the old one goes before the next
        // is written.
        m_kMgr.Destroy(roll);
    }
}

TEST_F(RollingDiceWinsTest, BothWindowsCarryTheirTextsAndStandWhereTheyBelong) {
    RollingDiceWin* roll = MakeRoll();
    auto* question = RollingDiceMsgWin::New(&m_kGame);
    ASSERT_NE(roll, nullptr);
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(m_kMgr.IsOpen(roll)) << "made closed";
    EXPECT_FALSE(m_kMgr.IsOpen(question)) << "made closed";
    // The button of the second node is the second choice on the roll and the pick-up on
    // the question; both show the same captions.
    EXPECT_EQ(Caption(roll->GetButton(RollingDiceWin::CMD_SECOND_CHOICE)), "yes");
    // The first choice sits on the "03" node and reads "no", the second on "02" and reads "yes":
    // the numbers of the choices run against the order on screen.
    EXPECT_EQ(Caption(roll->GetButton(RollingDiceWin::CMD_FIRST_CHOICE)), "no");
    EXPECT_EQ(Caption(question->GetButton(RollingDiceMsgWin::CMD_PICK_UP)), "yes");
    EXPECT_EQ(Caption(question->GetButton(RollingDiceMsgWin::CMD_CANCEL)), "no");
    EXPECT_EQ(roll->GetButton(RollingDiceWin::CMD_SECOND_CHOICE)->GetX(), 50);
    EXPECT_EQ(question->GetButton(RollingDiceMsgWin::CMD_PICK_UP)->GetX(), 50);
    EXPECT_EQ(TextOf(question->GetText()), "it binds: take it?");
    // Before Start no item is known, so the name stays empty.
    EXPECT_EQ(TextOf(roll->GetItemName()), "");
    // Centred across the screen; the centre at 80 % (roll) and 60 % (question) of its height
    // (to the pixel the rounding of the sizes gives).
    struct Placed {
        RkWin* m_pkWin;
        float m_fY;
    };
    // The centre is rebuilt from position and half size. Halving an odd size drops half a pixel
    // and the placing rounds too, hence the tolerance of two pixels.
    for (const Placed& placed : {Placed{roll, 0.8f}, Placed{question, 0.6f}}) {
        EXPECT_NEAR(static_cast<float>(placed.m_pkWin->GetX() + placed.m_pkWin->GetWidth() / 2),
                    0.5f * static_cast<float>(RkWin::ms_uiScreenWidth), 2.0f);
        EXPECT_NEAR(static_cast<float>(placed.m_pkWin->GetY() + placed.m_pkWin->GetHeight() / 2),
                    placed.m_fY * static_cast<float>(RkWin::ms_uiScreenHeight), 2.0f);
    }
    m_kMgr.Destroy(roll);
    m_kMgr.Destroy(question);
}

TEST_F(RollingDiceWinsTest, TheGaugeRunsDownAndTheTimeOutClosesWithoutAnAnswer) {
    RollingDiceWin* roll = MakeRoll();
    ASSERT_NE(roll, nullptr);
    // What the server's 12/59 asks of the window: a roll of ten seconds.
    static_cast<IRollingDiceView*>(roll)->Start(kRingHandle, 10);
    EXPECT_EQ(roll->GetHandle(), kRingHandle);
    EXPECT_EQ(roll->GetDuration(), 10.0f);
    // Both end pieces of the gauge are hidden although the layout has them.
    EXPECT_FALSE(roll->GetGaugeStart()->IsShown());
    EXPECT_FALSE(roll->GetGaugeEnd()->IsShown());
    m_kMgr.Open(roll);
    // Kept once, so that every step is measured from the moment of Start.
    const float start = g_fAppTime;
    struct Step {
        float m_fAfter;
        float m_fValue;
        float m_fMax;
        bool m_bOpen;
    };
    // The values follow 0.95 - t / 10, held at 0: after 5 seconds 0.45, after 9.5 exactly 0, after
    // 9.9 still 0. At 10.0 the roll ends and the maximum falls to 0 while the window stays open;
    // the next update finds no time left and closes it.
    const Step steps[] = {
        {0.0f, 0.95f, 0.95f, true}, {5.0f, 0.45f, 0.95f, true}, {9.5f, 0.0f, 0.95f, true},
        {9.9f, 0.0f, 0.95f, true},  {10.0f, 0.0f, 0.0f, true},  {10.05f, 0.0f, 0.0f, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.m_fAfter);
        m_kMgr.Update(start + step.m_fAfter);
        EXPECT_NEAR(roll->GetGauge()->GetValue(), step.m_fValue, 1e-4f);
        EXPECT_EQ(roll->GetGauge()->GetMax(), step.m_fMax);
        EXPECT_EQ(m_kMgr.IsOpen(roll), step.m_bOpen);
    }
    // The time-out clears the duration, which is the same state a roll started with 0 seconds has.
    EXPECT_EQ(roll->GetDuration(), 0.0f);
    EXPECT_TRUE(Zone().empty()) << "the time-out answers nothing";

    // A roll without time closes at the next frame; a new roll starts with an empty gauge.
    roll->Start(kRingHandle, 0);
    EXPECT_EQ(roll->GetGauge()->GetMax(), 0.0f);
    m_kMgr.Open(roll);
    // With no duration there is no countdown, so a single update closes the window, as in the last
    // step above.
    m_kMgr.Update(g_fAppTime);
    EXPECT_FALSE(m_kMgr.IsOpen(roll));
    EXPECT_TRUE(Zone().empty());
    m_kMgr.Destroy(roll);
}

TEST_F(RollingDiceWinsTest, EachAnswerSendsOneChoiceForTheRolledItemAndCloses) {
    ASSERT_NO_FATAL_FAILURE(DropRing());
    RollingDiceWin* roll = MakeRoll();
    ASSERT_NE(roll, nullptr);
    struct Case {
        std::int32_t m_iCommand;
        std::vector<GameTestBytes> m_kSent;
        bool m_bOpen;
    };
    // The payload is the handle, low byte first, and then the choice: 0 for the first, 1 for the
    // second. Command 3 belongs to neither button, so nothing is sent and the window stays.
    const Case cases[] = {
        {RollingDiceWin::CMD_FIRST_CHOICE, {GameTestMessage(12, 60, {0x0B, 0x0A, 0})}, false},
        {RollingDiceWin::CMD_SECOND_CHOICE, {GameTestMessage(12, 60, {0x0B, 0x0A, 1})}, false},
        {3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_iCommand);
        // The same window is started again after it closed, so Start has to bring back all that an
        // answer ended.
        roll->Start(kRingHandle, 30);
        EXPECT_EQ(roll->GetItemId(), kRing);
        // The name comes by way of the handle: the drop under it gives the item id, and the id
        // gives the row in the item table.
        EXPECT_EQ(TextOf(roll->GetItemName()), "Moon Ring");
        m_kMgr.Open(roll);
        roll->OnCommand(c.m_iCommand, 0);
        EXPECT_EQ(Zone(), c.m_kSent);
        EXPECT_EQ(m_kMgr.IsOpen(roll), c.m_bOpen);
    }
    // A roll for an item no longer on the ground keeps showing the last one.
    roll->Start(0x0C0D, 30);
    // The handle is taken over even when no drop is found; just the id and the name stay behind.
    EXPECT_EQ(roll->GetHandle(), 0x0C0D);
    EXPECT_EQ(roll->GetItemId(), kRing);
    EXPECT_EQ(TextOf(roll->GetItemName()), "Moon Ring");
    m_kMgr.Destroy(roll);
}

TEST_F(RollingDiceWinsTest, TheQuestionPicksUpOnceOnAgreementAndNothingOnCancel) {
    auto* question = RollingDiceMsgWin::New(&m_kGame);
    ASSERT_NE(question, nullptr);
    struct Case {
        const char* m_pcName;
        std::vector<std::int32_t> m_kCommands;
        std::vector<GameTestBytes> m_kSent;
    };
    // Agreeing twice must send a single message, or a double click would ask for the same item two
    // times. Unlike the roll's message, this one ends after the two handle bytes.
    const Case cases[] = {
        {"agree", {RollingDiceMsgWin::CMD_PICK_UP}, {GameTestMessage(12, 9, {0x0B, 0x0A})}},
        {"agree twice", {RollingDiceMsgWin::CMD_PICK_UP, RollingDiceMsgWin::CMD_PICK_UP},
         {GameTestMessage(12, 9, {0x0B, 0x0A})}},
        {"cancel", {RollingDiceMsgWin::CMD_CANCEL}, {}},
        {"another command", {5}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // A pick-up from the case before must not count as still pending, or the next agreement
        // could be swallowed.
        ItemContainer::Instance().ClearItemUsePending();
        // Id and handle are passed in directly, so the question works here without a ring on the
        // ground.
        question->Set(kRing, kRingHandle);
        EXPECT_EQ(question->GetItemId(), kRing);
        m_kMgr.Open(question);
        for (std::int32_t command : c.m_kCommands) {
            question->OnCommand(command, 0);
        }
        EXPECT_EQ(Zone(), c.m_kSent);
        // Both buttons close the window; command 5 is neither of them and leaves it open.
        EXPECT_EQ(m_kMgr.IsOpen(question), c.m_kCommands.front() == 5);
    }
    m_kMgr.Destroy(question);
}

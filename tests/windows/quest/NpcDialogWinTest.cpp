// The NPC dialogue: the body's width choice and script layout, the stretching buttons,
// the NPC menu read from the NPC's greeting script, the answers it sends, the reward panel
// of a quest page, the automatic close of a scripted page and the order of the NPC's quest
// list.

#include "windows/quest/NpcDialogWin.h"

#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/CDataReader.h"
#include "data/CQuest.h"
#include "data/GameInfoTables.h"
#include "data/QuestInfoTable.h"
#include "game/GameFrameWork.h"
#include "login/ZoneCharMessages.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/zrn/QuestDataWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/FontSlots.h"
#include "ui/RkWinText.h"
#include "windows/quest/AutoSizingDialogWin.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/DialogButtonData.h"
#include "windows/quest/DlgQuestListWin.h"
#include "windows/quest/FlexDlgBtn.h"
#include "windows/quest/RewardWin.h"
#include "windows/quest/SpeechBubbleDlgWin.h"
#include "windows/quest/TextBtn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DialogRect = AutoSizingDialogWin::VirtualRect;

// TotalHeight adds up the pieces at a given width. A piece that wraps takes width / limit + 1
// lines of its height, while a fixed piece takes its height once and raises the limit to its own
// width.
TEST(AutoSizingDialogWin, HeightCountsTheLinesOfWrappedPieces) {
    const struct {
        // Each piece is its width, its line height and whether it is fixed. In the fourth case the
        // fixed 300 raises the limit from 200 to 300, so the 250 piece needs one line: 30 + 20 =
        // 50. At 200 it would have needed two.
        std::vector<DialogRect> rects;
        std::int32_t width;
        std::int32_t height;
        // The limit as it comes back from the call. With no pieces and a limit of 0 it comes back
        // as 1, so a ratio taken from it has no zero width.
        std::int32_t raisedWidth;
    } cases[] = {
        {{{100, 20, false}, {50, 20, false}}, 200, 40, 200},
        {{{450, 20, false}}, 200, 60, 200},  // 450 / 200 + 1 lines
        {{{400, 20, false}}, 200, 60, 200},  // a whole multiple still counts one more
        {{{300, 30, true}, {250, 20, false}}, 200, 50, 300},  // a fixed piece widens
        {{}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        // A copy, because TotalHeight changes the width passed to it and the table is const.
        std::int32_t width = c.width;
        EXPECT_EQ(AutoSizingDialogWin::TotalHeight(c.rects, width), c.height);
        EXPECT_EQ(width, c.raisedWidth);
    }
}

// ChooseWidth gets the pieces and their total length. The result is measured again with
// TotalHeight, so the two have to agree on how lines are counted.
TEST(AutoSizingDialogWin, WidthAimsAtTheRatioWithinSixHundredPixels) {
    for (const std::int32_t length : {400, 3000, 20000}) {
        const std::vector<DialogRect> line{{length, 20, false}};
        const std::int32_t width = AutoSizingDialogWin::ChooseWidth(line, length);
        std::int32_t measured = width;
        const std::int32_t height = AutoSizingDialogWin::TotalHeight(line, measured);
        EXPECT_LE(width, AutoSizingDialogWin::kMaxWidth) << length;
        EXPECT_GT(width, 0) << length;
        // At the cap the ratio can no longer be held, since more text only adds lines: 20000
        // pixels at 600 make 34 lines, 680 pixels high. The ratio is therefore checked just below
        // the cap, with room for the jump of a whole line.
        if (width < AutoSizingDialogWin::kMaxWidth) {
            EXPECT_NEAR(static_cast<double>(width) / height, AutoSizingDialogWin::kAspect, 1.2) << length;
        }
    }
    // A button row wider than the cap keeps its width: fixed pieces never wrap.
    EXPECT_EQ(AutoSizingDialogWin::ChooseWidth({{988, 22, true}, {3000, 20, false}}, 3000), 988);
}

TEST(DlgQuestListWin, ReadyQuestsFirstThenAvailableThenInProgressHigherLevelsFirst) {
    using Row = DlgQuestListWin::QuestListRow;
    // Builds a row from the four fields that the sort reads. Kind is 0 unless given, so the kind 3
    // row stands out in the list below.
    const auto row = [](std::uint16_t id, std::uint32_t status, std::int32_t level, std::uint8_t kind = 0) {
        Row r;
        r.m_usQuestId = id;
        r.m_uiStatus = status;
        r.m_iLevel = level;
        r.m_ucKind = kind;
        return r;
    };
    // Rows 2 and 8 tie on status 5 and level 3, so kind alone puts 8 before 2. Row 4 has status 20
    // and still sorts among the status 5 rows, ahead of them by its level 9. Row 7 has the highest
    // level, 50, and comes last, because status counts before level.
    std::vector<Row> rows{row(1, 6, 10), row(2, 5, 3),  row(3, 8, 1), row(4, 20, 9),
                          row(5, 6, 30), row(6, 8, 20), row(7, 1, 50), row(8, 5, 3, 3)};
    DlgQuestListWin::SortRows(rows);
    std::vector<std::uint16_t> order;
    for (const Row& r : rows) {
        order.push_back(r.m_usQuestId);
    }
    // Ready (8), available (5, 20), in progress (6), others; within a status the higher
    // level first, and among equals kind 3 first.
    EXPECT_EQ(order, (std::vector<std::uint16_t>{6, 3, 4, 8, 2, 5, 1, 7}));

    // The colour and the mark at the end of the text are both picked from the status. Status 1
    // shares white with status 8, so only the missing mark tells the two apart.
    const struct {
        std::uint32_t status;
        std::int32_t r, g, b;
        bool marked;
    } colours[] = {{4, 255, 255, 0, true}, {20, 255, 255, 0, true}, {6, 0, 248, 240, true}, {8, 255, 255, 255, true},
                   {1, 255, 255, 255, false}};
    for (const auto& c : colours) {
        std::int32_t r = 0, g = 0, b = 0;
        DlgQuestListWin::RowColour(c.status, r, g, b);
        EXPECT_EQ((std::vector<std::int32_t>{r, g, b}), (std::vector<std::int32_t>{c.r, c.g, c.b})) << c.status;
        Row shown = row(9, c.status, 12);
        shown.m_kName = "Wolves";
        const std::string text = DlgQuestListWin::RowText(shown);
        // rfind with position 0 matches at the start of the text only, so this checks the prefix
        // and leaves the mark after it open.
        EXPECT_EQ(text.rfind("(12)  Wolves  (", 0), 0u) << text;
        // A status without a mark ends in a plain dot. For the others the test asks only that the
        // ending is something else, not which text it is.
        EXPECT_EQ(text == "(12)  Wolves  (.)", !c.marked) << text;
    }
}

// A framework that keeps the dialogue actions the bubble sends up.
class NpcDialogTestFrameWork : public DialogTestFrameWork {
public:
    // Writes each dialogue action as one string, such as "quest_ack 1 q1 v2": the action text, the
    // quest word and the value. The data is copied here because the checks run after the dialogue
    // has closed. Other messages, or one without data, are not recorded.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override {
        if (uiId == SpeechBubbleDlgWin::kActionMessage && pvData) {
            const auto& action = *static_cast<const GameFrameWork::NpcAction*>(pvData);
            m_kActions.push_back(std::string(action.m_pcText) + " q" + std::to_string(action.m_iQuestWord) + " v" +
                                 std::to_string(action.m_ucValue));
            m_kRewards.push_back(action.m_iRecord);
        }
        // The base class gets the message in either case, so recording an action takes nothing
        // away from what it does itself.
        DialogTestFrameWork::OnMessage(uiId, pvData, pkFrom);
    }
    std::vector<std::string> m_kActions;
    // Filled in step with m_kActions, so equal indexes belong to the same answer. An answer
    // without a reward leaves -1.
    std::vector<std::int32_t> m_kRewards;
};

// Both NPCs get a mob row, but only the guard gets a dialogue row. When opening the stranger
// fails, the missing dialogue is therefore the reason and not an unknown mob.
constexpr std::uint16_t kDialogGuard = 20;
constexpr std::uint16_t kDialogStranger = 21;

// Gives each test a dialogue built from small tables written on the spot, an owner that records
// the answers and sockets that keep what is sent. The tests fill the dialogue with one of its open
// calls, open it in the window manager, press buttons and compare both records.
class NpcDialogWinTest : public DialogTest {
protected:
    // The order matters: layouts and tables have to exist before the dialogue is made, and the
    // connections before anything is sent. The dialogue therefore comes last.
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& layout : DemoNpcDialogLayouts()) {
            std::string name = layout.m_pcPath;
            // Cuts a path down to its bare layout name: "ResMenu/Game/RewardWin.nif" becomes
            // "RewardWin.nif" and then "RewardWin". The second cut takes off four characters, so
            // it relies on a dot and a three-letter extension. A path without a slash is kept
            // whole, since npos + 1 is 0.
            name = name.substr(name.rfind('/') + 1);
            name = name.substr(0, name.size() - 4);
            WriteLayout(name.c_str(), layout.m_kDescription.c_str());
        }
        for (const DemoWindowLayout& layout : DemoQuestLayouts()) {
            if (std::string(layout.m_pcPath) == "ResMenu/Game/RewardWin.nif") {
                WriteLayout("RewardWin", layout.m_kDescription.c_str());
            }
        }
        ZrnWriter mobs(MobInfoTab::kTableId);
        for (const auto& [id, name] : {std::pair<std::uint16_t, const char*>{kDialogGuard, "NpcGuard"}, {kDialogStranger, "NpcNobody"}}) {
            ZrnRowBuilder mob(120);
            mob.U16(0, id).Text(2, 32, name);
            mobs.AddRow(mob);
        }
        m_kData.WriteBytes("ResSystem/MobInfo.zrn", mobs.Build());
        ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
        ZrnWriter dialogs(NpcDialogDataTable::kTableId);
        // The row is 32 bytes of NPC name, 32 of face name and 996 of script, 1060 in total. The
        // name has to match the one in the mob row, as that is what leads from the mob id to the
        // script.
        ZrnRowBuilder guard(1060);
        guard.Text(0, 32, "NpcGuard")
            .Text(32, 32, "GuardFace")
            .Text(64, 996,
                  "Halt, [NAME]!\n[BUTTON_NPC] = [Shop] [server_ack 1]\n[BUTTON_NPC] = [Storage] [server_ack 2]\n"
                  "[END]\nBack again, %n?\n[END]\n");
        dialogs.AddRow(guard);
        m_kData.WriteBytes("ResSystem/NpcDialogData.zrn", dialogs.Build());
        ASSERT_TRUE(NpcDialogDataTable::Load("ResSystem\\NpcDialogData.zrn"));

        // Page 7 is no dialogue but the quest's title, to which the quest row below points. The
        // others stand for one feature each: a reply, a delay, too many replies and a reward
        // panel.
        ZrnWriter pages(1);
        std::string eleven;
        // Eleven answers are one more than the body has reply buttons, so the page shows what
        // happens to the surplus.
        for (int i = 1; i <= 11; ++i) {
            eleven += "[BUTTON] = [Answer " + std::to_string(i) + "] [" + std::to_string(i) + "]\n";
        }
        for (const auto& [id, text] : std::vector<std::pair<std::uint32_t, std::string>>{
                 {500, "Hunt three wolves.\n[BUTTON] = [Yes] [1]\n"},
                 {501, "[DELAY] [5]\nThe road is closed."},
                 {502, eleven},
                 {503, "Take your pick.\n[SHOW_REWARD]\n[BUTTON] = [Yes] [1]\n"},
                 {7, "Wolves"}}) {
            ZrnRowBuilder row(4);
            // The length counts one more than the text, which leaves room for its closing zero.
            row.U32(0, id).Text(4, text.size() + 1, text);
            pages.AddRow(row);
        }
        m_kPageBytes = pages.Build();
        ASSERT_TRUE(m_kPages.LoadFromMemory(m_kPageBytes.data(), m_kPageBytes.size(), ""));
        m_pkTable = std::make_unique<QuestInfoTable>(&m_kPages);
        ZrnRowBuilder quest(QuestInfoRow::kFixedSize);
        // Quest id 1 at offset 4 and title text 7 at offset 8. The second is what makes the body
        // open with "<Wolves>".
        quest.U16(0x04, 1).U32(0x08, 7);
        // Money always; two values, one of which to choose (entries 1 and 2).
        const std::uint8_t rewards[][3] = {{QuestInfoRow::kRewardFixed, 1, 50},
                                           {QuestInfoRow::kRewardSelectable, 4, 10},
                                           {QuestInfoRow::kRewardSelectable, 4, 20}};
        // An entry holds its use in byte 0, its type in byte 1 and its value from byte 4. Entry 0
        // is the fixed money, so the rewards to choose start at entry 1 and the panel's second
        // choice is entry 2.
        for (std::size_t i = 0; i < std::size(rewards); ++i) {
            const std::size_t at = QuestInfoRow::kRewardOffset + i * QuestInfoRow::kRewardSize;
            quest.U8(at, rewards[i][0]).U8(at + 1, rewards[i][1]).U32(at + 4, rewards[i][2]);
        }
        QuestDataWriter questFile;
        questFile.AddRow(quest);
        const std::vector<std::uint8_t> questBytes = questFile.Build();
        ASSERT_TRUE(m_pkTable->LoadFromMemory(questBytes.data(), questBytes.size(), QuestInfoTable::kLoadWhole));
        // The reward panel reads the client's quest tables: the same rows.
        m_kData.WriteBytes("ResSystem/QuestDialog.zrn", m_kPageBytes);
        m_kData.WriteBytes("ResSystem/QuestData.zrn", questBytes);
        // Drops quest tables that an earlier test may have left loaded, so that the panel gets the
        // rows written just above.
        CClientQuest::Unload();
        m_pkQuests = std::make_unique<CQuest>(m_pkTable.get());
        ZoneCharMessages::SetQuestManager(m_pkQuests.get());

        // Kept as a string of its own, because the account's name is replaced on the next line and
        // has to be put back in TearDown.
        m_kOldName = std::string(AccountCharData::Instance().GetCharName());
        AccountCharData::Instance().SetCharName("Aria");
        // A fatal failure inside a helper ends only the helper. The macro passes it on, so SetUp
        // stops here as well.
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        m_pkDialog = NpcDialogWin::New(&m_kOwner, "NPCDialogWin", 1);
        ASSERT_NE(m_pkDialog, nullptr);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped halfway, and then there may be no dialogue to
        // destroy.
        if (m_pkDialog) {
            m_kMgr.Close(m_pkDialog);
            m_kMgr.Destroy(m_pkDialog);
        }
        // The messages hold a plain pointer to the quest manager. It is cleared here, before the
        // fixture's members, and the manager with them, are destroyed.
        ZoneCharMessages::SetQuestManager(nullptr);
        CClientQuest::Unload();
        AccountCharData::Instance().SetCharName(m_kOldName);
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        MobInfoTab::ReleaseInstance();
        NpcDialogDataTable::ReleaseInstance();
        DialogTest::TearDown();
    }
    // The zone messages sent since the last call; m_uiZoneTaken marks how far they were read.
    // Tests also call it without using the result, to drop earlier traffic before the step they
    // check.
    std::vector<GameTestBytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    SpeechBubbleDlgWin& Bubble() { return *m_pkDialog->GetBubble(); }
    // Lists the actions of the menu buttons in use, from left to right. A button without an action
    // shows as "-", so it cannot pass unnoticed.
    std::vector<std::string> MenuActions() {
        std::vector<std::string> actions;
        for (int i = 0; i < Bubble().GetMenuButtonCount(); ++i) {
            const char* action = GetDialogButtonAction(Bubble().GetMenuButton(i));
            actions.emplace_back(action ? action : "-");
        }
        return actions;
    }
    // Presses a button and then lets the manager work off its requests. The second pass is there
    // for a request that comes up during the first. Without these passes the checks on IsOpen
    // would look too early.
    void Answer(RkWinBut* button) {
        ASSERT_NE(button, nullptr);
        button->FireCommand();
        for (int pass = 0; pass < 2; ++pass) {
            m_kMgr.ProcessRequests();
        }
    }

    NpcDialogTestFrameWork m_kOwner;
    NpcDialogWin* m_pkDialog = nullptr;
    // Declared before the reader that is loaded from these bytes, so it is destroyed after it.
    std::vector<std::uint8_t> m_kPageBytes;
    CDataReader m_kPages;
    std::unique_ptr<QuestInfoTable> m_pkTable;
    std::unique_ptr<CQuest> m_pkQuests;
    std::string m_kOldName;
    GameTestBytes m_kLoginSent, m_kWorldSent, m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};

TEST_F(NpcDialogWinTest, WidgetsStretchToTheirCaptions) {
    FlexDlgBtn* button = Bubble().GetMenuButton(0);
    ASSERT_NE(button, nullptr);
    // Without a caption the middle falls back to its least width, which gives the narrowest
    // button: two ends of 6 pixels and kMinMiddle.
    button->Layout(0);
    EXPECT_EQ(button->GetWidth(), 6 + 6 + FlexDlgBtn::kMinMiddle) << "both ends and the narrowest middle";
    button->SetCaption("Storage", true);
    EXPECT_GT(button->CaptionWidth(), 0);
    // "Storage" is wider than the least middle, so the caption sets the width, with 12 pixels for
    // the two ends.
    EXPECT_EQ(button->GetWidth(), 12 + button->CaptionWidth());
    const std::int32_t wide = button->GetWidth();
    button->SetCaption("S", false);
    EXPECT_EQ(button->GetWidth(), wide) << "without relayout the width stays";

    TextBtn* reply = Bubble().GetBody()->GetReplyButton(0);
    ASSERT_NE(reply, nullptr);
    reply->SetCaption("Yes");
    SpSize size{};
    ASSERT_TRUE(reply->GetCaption()->GetTextSize(size));
    EXPECT_EQ(reply->GetWidth(), reply->GetIconWidth() + size.cx + TextBtn::kCaptionGap);
    EXPECT_EQ(reply->GetIconWidth(), 12);
    EXPECT_EQ(reply->GetHeight(), size.cy);
}

TEST_F(NpcDialogWinTest, BodyLaysOutScriptsAndPlainTexts) {
    AutoSizingDialogWin& body = *Bubble().GetBody();
    body.LayoutScript(502, 700, AutoSizingDialogWin::kNoQuest, 255, nullptr);
    ASSERT_EQ(body.GetReplyButtonCount(), AutoSizingDialogWin::kReplyButtonCount) << "the eleventh is dropped";
    // Index 9 holds the tenth answer. Its action is the number in the script's second bracket
    // behind "quest_ack", so "[Answer 10] [10]" becomes "quest_ack 10".
    EXPECT_EQ(GetDialogButtonAction(body.GetReplyButton(9)), std::string("quest_ack 10"));
    EXPECT_EQ(GetDialogButtonType(body.GetReplyButton(9)), AutoSizingDialogWin::kReplyType);
    EXPECT_EQ(body.GetWidth(), 700) << "a script is never narrower than the minimum, even above 600";
    EXPECT_GT(body.GetReplyButton(1)->GetY(), body.GetReplyButton(0)->GetY());

    // Quest 1 leads to title text 7, which goes in front of the page's text. The single reply also
    // shows that the ten from the page before are gone.
    body.LayoutScript(500, 0, 1, 2, nullptr);
    EXPECT_EQ(body.GetBlockText(0).rfind("<Wolves>", 0), 0u) << body.GetBlockText(0);
    EXPECT_EQ(body.GetReplyButtonCount(), 1);
    EXPECT_EQ(body.GetQuestId(), 1);

    // One word of 400 letters has no space to break at, so the limit holds only if the body can
    // break inside a word. For plain text the second argument is an upper limit, unlike the least
    // width of a script.
    const std::string longLine(400, 'w');
    body.LayoutPlainText(longLine.c_str(), 300, nullptr);
    EXPECT_LE(body.GetWidth(), 300);
    EXPECT_EQ(body.GetReplyButtonCount(), 0);
    EXPECT_EQ(body.GetBlockCount(), 1);
    body.LayoutPlainText(longLine.c_str(), 5000, nullptr);
    EXPECT_LE(body.GetWidth(), AutoSizingDialogWin::kMaxWidth);
}

TEST_F(NpcDialogWinTest, NpcMenuComesFromTheGreetingScript) {
    EXPECT_FALSE(m_pkDialog->OpenNpcMenu(kDialogStranger, 0)) << "no dialogue row";
    EXPECT_FALSE(Bubble().IsShown());

    ASSERT_TRUE(m_pkDialog->OpenNpcMenu(kDialogGuard, 0));
    EXPECT_TRUE(Bubble().IsShown());
    // The first two actions come from the script's second brackets. "close" is not in the script;
    // the dialogue adds it behind the script's own buttons.
    EXPECT_EQ(MenuActions(), (std::vector<std::string>{"server_ack 1", "server_ack 2", "close"}));
    EXPECT_EQ(Bubble().GetBody()->GetBlockText(0).rfind("Halt, Aria!", 0), 0u) << Bubble().GetBody()->GetBlockText(0);
    EXPECT_EQ(m_pkDialog->GetFaceName(), "GuardFace");
    EXPECT_FALSE(m_pkDialog->IsKeepOpen());
    // The bubble's right edge at 650 / 1024 of the screen; its row under the body.
    EXPECT_EQ(Bubble().GetX() + Bubble().GetWidth(),
              static_cast<std::int32_t>(RkWin::ms_uiScreenWidth) * 650 / 1024);
    EXPECT_GT(Bubble().GetMenuButton(0)->GetY(), Bubble().GetBody()->GetHeight());
    EXPECT_EQ(Bubble().GetMenuButton(1)->GetX() - Bubble().GetMenuButton(0)->GetX(), SpeechBubbleDlgWin::kMenuStep);

    // The second block: its own text, the player's name put in for %n, and no buttons of
    // the first block.
    ASSERT_TRUE(m_pkDialog->OpenNpcMenu(kDialogGuard, 1));
    EXPECT_EQ(MenuActions(), (std::vector<std::string>{"close"}));
    // The leading line break is the one that follows the first [END], since a block starts right
    // behind that mark.
    EXPECT_EQ(Bubble().GetBody()->GetBlockText(0), "\nBack again, Aria?");
    EXPECT_TRUE(m_pkDialog->IsKeepOpen());

    // Starts at 1 because the second block has left one button, "close". The loop fills the row
    // exactly, and the next button is refused without changing the count.
    for (int i = 1; i < SpeechBubbleDlgWin::kMenuButtonCount; ++i) {
        EXPECT_TRUE(Bubble().AddMenuButton("x", true, 0, "a")) << i;
    }
    EXPECT_EQ(Bubble().GetMenuButtonCount(), SpeechBubbleDlgWin::kMenuButtonCount);
    EXPECT_FALSE(Bubble().AddMenuButton("eighth", true, 0, "b"));
    EXPECT_EQ(Bubble().GetMenuButtonCount(), SpeechBubbleDlgWin::kMenuButtonCount);
}

TEST_F(NpcDialogWinTest, MenuAnswersSendTheirRequests) {
    ASSERT_TRUE(m_pkDialog->OpenNpcMenu(kDialogGuard, 0));
    // OpenNpcMenu only fills the dialogue and shows its bubble. The manager has to open it as
    // well, or the checks that an answer closes it would prove nothing.
    m_kMgr.Open(m_pkDialog);
    Zone();
    Answer(Bubble().GetMenuButton(0));
    // An answer from the menu belongs to no quest, so it carries -1 as the quest word and 0 as the
    // value.
    EXPECT_EQ(m_kOwner.m_kActions, (std::vector<std::string>{"server_ack 1 q-1 v0"}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDialog)) << "an action ends the dialogue";

    ASSERT_TRUE(m_pkDialog->OpenNpcMenu(kDialogGuard, 0));
    m_kMgr.Open(m_pkDialog);
    Answer(Bubble().GetMenuButton(2));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(8, 11)})) << "close: the NPC menu ends";
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDialog));

    // Opened at the second block, the first close only clears the keep-open mark.
    ASSERT_TRUE(m_pkDialog->OpenNpcMenu(kDialogGuard, 1));
    m_kMgr.Open(m_pkDialog);
    // Button 0 is "close" here, since the second block has no buttons of its own. The first press
    // uses up the keep-open mark and the second one closes.
    Answer(Bubble().GetMenuButton(0));
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDialog));
    Answer(Bubble().GetMenuButton(0));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDialog));

    // A quest chosen from the list asks the NPC for it.
    Zone();
    // The message holds two 16-bit numbers, low byte first: NPC 20 as 20, 0 and quest 0x0102 as
    // 0x02, 0x01. The two different bytes of the quest id would show a swapped order.
    DlgQuestListWin::SendQuestChoice(kDialogGuard, 0x0102);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(17, 15, {20, 0, 0x02, 0x01})}));
}

TEST_F(NpcDialogWinTest, QuestRepliesCarryTheQuestAndTheValue) {
    ASSERT_TRUE(m_pkDialog->OpenQuestDialog(kDialogGuard, 500, 1, 2, false));
    m_kMgr.Open(m_pkDialog);
    ASSERT_EQ(Bubble().GetBody()->GetReplyButtonCount(), 1);
    EXPECT_TRUE(MenuActions().empty()) << "no menu without the menu mark";
    Answer(Bubble().GetBody()->GetReplyButton(0));
    // The first 1 is the answer from the script. The quest 1 and the value 2 are the ones given to
    // OpenQuestDialog, so the reply returns what the page was opened with.
    EXPECT_EQ(m_kOwner.m_kActions, (std::vector<std::string>{"quest_ack 1 q1 v2"}));
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDialog));
    EXPECT_FALSE(m_pkDialog->OpenQuestDialog(kDialogStranger, 500, 1, 2, false)) << "no dialogue row";
}

TEST_F(NpcDialogWinTest, ARewardPageWaitsForTheChoiceAndCarriesItsEntry) {
    ASSERT_TRUE(m_pkDialog->OpenQuestDialog(kDialogGuard, 503, 1, 2, false));
    m_kMgr.Open(m_pkDialog);
    RewardWin* reward = Bubble().GetRewardWin();
    ASSERT_NE(reward, nullptr);
    ASSERT_TRUE(Bubble().IsRewardShown());
    EXPECT_TRUE(reward->IsSelectionEnabled());
    EXPECT_EQ(reward->GetQuest(), 1);
    // The panel stands inside the bubble, under the text.
    const AutoSizingDialogWin& body = *Bubble().GetBody();
    EXPECT_GE(reward->GetY(), body.GetY() + body.GetHeight());
    EXPECT_LE(reward->GetY() + reward->GetHeight(), Bubble().GetHeight());
    EXPECT_GE(body.GetWidth(), reward->GetWidth()) << "the full width when a reward is to choose";
    ASSERT_EQ(body.GetReplyButtonCount(), 1);
    TextBtn* reply = body.GetReplyButton(0);

    // No pick yet: the reply waits and the player is told.
    m_kOwner.TakeHeard();
    // With a reward still to be picked, the reply sends no action and leaves the page open. The
    // same button is pressed again after the pick.
    Answer(reply);
    EXPECT_TRUE(m_kOwner.m_kActions.empty());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDialog));
    EXPECT_EQ(m_kOwner.TakeHeard(), std::vector<std::string>{"msg25"});

    // The second reward to choose is the quest's entry 2.
    reward->OnCommand(RewardWin::CMD_SELECT, 1);
    // A click on the panel picks; it does not answer the page's one reply.
    std::int32_t x = 0, y = 0;
    reward->GetScreenPos(x, y);
    // Two pixels inside the panel's corner. The page has one reply only, and this makes sure that
    // a press on the panel is not taken as that answer.
    RkWin::ms_iMouseX = x + 2;
    RkWin::ms_iMouseY = y + 2;
    RkWin::ms_kLButtonPressed.Reset(true);
    bool took = false;
    Bubble().ProcessInput(took);
    // The button state is static and would otherwise still count as pressed in the steps and tests
    // that follow.
    RkWin::ms_kLButtonPressed.Reset(false);
    EXPECT_TRUE(m_kOwner.m_kActions.empty());
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDialog));
    Answer(reply);
    EXPECT_EQ(m_kOwner.m_kActions, (std::vector<std::string>{"quest_ack 1 q1 v2"}));
    // The pick was choice 1, counted from 0 among the rewards to choose. Behind the fixed entry 0
    // that is entry 2 of the quest, the number which goes out with the answer.
    EXPECT_EQ(m_kOwner.m_kRewards, std::vector<std::int32_t>{2});
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDialog));

    // A page without the mark shows no panel, and its reply carries no reward.
    ASSERT_TRUE(m_pkDialog->OpenQuestDialog(kDialogGuard, 500, 1, 2, false));
    m_kMgr.Open(m_pkDialog);
    EXPECT_FALSE(Bubble().IsRewardShown());
    Answer(Bubble().GetBody()->GetReplyButton(0));
    EXPECT_EQ(m_kOwner.m_kRewards, (std::vector<std::int32_t>{2, -1}));
}

TEST_F(NpcDialogWinTest, ScriptedDelayClosesThePageByItself) {
    // Gives the dialogue a time before the page opens. The script's [DELAY] [5] is added to it: 10
    // + 5 = 15.
    m_pkDialog->Update(10.0f);
    ASSERT_TRUE(m_pkDialog->OpenQuestDialog(kDialogGuard, 501, 1, 2, false));
    m_kMgr.Open(m_pkDialog);
    ASSERT_TRUE(m_pkDialog->IsAutoCloseArmed());
    EXPECT_FLOAT_EQ(m_pkDialog->GetAutoCloseDeadline(), 15.0f);
    Zone();
    m_pkDialog->Update(14.5f);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDialog));
    EXPECT_TRUE(Zone().empty());
    // The deadline itself already counts as reached. The page then closes and sends the same
    // message as the "close" button.
    m_pkDialog->Update(15.0f);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDialog));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(8, 11)}));

    ASSERT_TRUE(m_pkDialog->OpenQuestDialog(kDialogGuard, 500, 1, 2, false));
    EXPECT_FALSE(m_pkDialog->IsAutoCloseArmed()) << "a page without a delay clears it";
}

// A timed close counts from the game clock, not from the window's last frame before it was
// closed: a dialogue opened long after its last showing still stays its whole time.
TEST_F(NpcDialogWinTest, ATimedCloseCountsFromNowAfterALongClosedSpell) {
    // The game clock is a global, so the test puts the old value back at its end for the tests
    // after it.
    const float fSavedAppTime = g_fAppTime;
    m_pkDialog->Update(10.0f);
    m_kMgr.Close(m_pkDialog);
    g_fAppTime = 100.0f;
    m_pkDialog->OpenWithFace("ElderFace", "Listen", false);
    // Set before the manager opens the window, so opening must not clear it. The deadline is 100 +
    // 5 = 105. Counted from the window's last frame it would be 15, and the first frame at 100
    // would close the dialogue at once.
    m_pkDialog->CloseAfter(5.0f);
    m_kMgr.Open(m_pkDialog);
    EXPECT_FLOAT_EQ(m_pkDialog->GetAutoCloseDeadline(), 105.0f);
    Zone();
    m_pkDialog->Update(100.0f);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDialog)) << "not at its first frame";
    m_pkDialog->Update(104.9f);
    EXPECT_TRUE(m_kMgr.IsOpen(m_pkDialog));
    EXPECT_TRUE(Zone().empty());
    m_pkDialog->Update(105.0f);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkDialog));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(8, 11)}));
    g_fAppTime = fSavedAppTime;
}

// A name is refused when it is empty or holds a slash, a backslash, a colon or two dots in a row.
// "a..b" has no separator at all, which shows that the dots count by themselves.
TEST(NpcDialogWinFaces, OnlyPlainNamesReachTheFileSystem) {
    const struct {
        const char* name;
        bool plain;
    } cases[] = {{"NpcGuard", true}, {"", false}, {"..\\..\\x", false}, {"a/b", false}, {"c:x", false}, {"a..b", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(NpcDialogWin::IsPlainFaceName(c.name), c.plain) << c.name;
    }
}

} // namespace

// The tabbed chat window on the demo layout "Game\Chatting.nif": five tabs of 1,500
// lines, lines kept by the tabs' filters, notices on the shown tab, tab selection while
// fading, the drag by the tabs, the server's lines, the spam test and its settings, and
// the input line (whisper addressing, the colour-tag guard, Tab and Escape, the command
// panel, the emote and recent-whisper menus).

#include "windows/social/chat/ChatDisplayWin2.h"

#include "game/GameFrameWork.h"
#include "tests/windows/social/chat/ChatTestSupport.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/EditWin.h"
#include "ui/FrameBoxWin.h"
#include "ui/PopupMenu.h"
#include "ui/PopupMenuWin.h"
#include "ui/RkEditWin.h"
#include "ui/RkWinText.h"

#include <filesystem>
#include <string>

namespace {

// The fixture opens a real window in the manager of ChatTest and replaces what surrounds it:
// system options come from a hook, time from g_fAppTime, and the mouse from the RkWin statics.
// What the window asks of the game is read back as text through TakeCalls.
class ChatDisplayWin2Test : public ChatTest {
protected:
    void SetUp() override {
        ChatTest::SetUp();
        // These globals outlive a test, so they are reset before the window is made. Otherwise a
        // whisper target or a drag left by an earlier test would carry over.
        g_kWhisperTarget = {};
        g_bChatDragging = 0;
        // The hook reads m_ucKeepOpen at each call, so a test can change the option after the
        // window exists. Every other option reads as 1. The hook is set before MakeWindow so that
        // it is in place while the window is being made.
        ChatDisplayWin2::ms_kSystemOption = [this](int iOption) {
            return iOption == ChatDisplayWin2::kKeepInputOption ? m_ucKeepOpen : std::uint8_t{1};
        };
        MakeWindow();
    }
    void TearDown() override {
        // The lambda holds this fixture's pointer, so it must not outlive the fixture.
        ChatDisplayWin2::ms_kSystemOption = nullptr;
        // One test sets this hook. Clearing it here works even when that test ends early on a
        // failed assertion.
        ChatDisplayWin2::ms_kChatRestrictionCount = nullptr;
        g_bChatDragging = 0;
        // The emote test writes this file. For the other tests the file does not exist, and remove
        // then just returns false without throwing.
        std::filesystem::remove(DemoDataRoot::Use().Root() / "ResSystem" / "TestEmotes.zrn");
        ChatTest::TearDown();
    }
    // Makes the window, opens it and empties the call log, so a test sees just the calls it causes
    // itself. The emote test calls this a second time to get a window built from another table.
    // ASSERT_NE returns from the function it stands in, so this one has to return void.
    void MakeWindow() {
        m_pkWin = ChatDisplayWin2::New(&m_kGame);
        ASSERT_NE(m_pkWin, nullptr);
        m_kMgr.Open(m_pkWin);
        TakeCalls();
    }
    // Types a line and presses the key (1 Enter, 2 Tab, 4 Escape).
    void Submit(const char* pcText, std::int32_t iKey = 1) {
        // The text goes both into the edit window and into its control as the submitted text. The
        // notification is then called directly, so no key events or focus are needed.
        m_pkWin->GetInput()->SetText(pcText);
        m_pkWin->GetInput()->GetEditControl()->SetSubmittedText(pcText);
        m_pkWin->HandleEditNotify(iKey);
    }
    // Each frame is 0.1 s. The global clock and the time given to Update move together, because
    // the window's timing is tested against both.
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            g_fAppTime += 0.1f;
            m_pkWin->Update(g_fAppTime);
        }
    }
    // Places the mouse at (5 + dx, 5) inside the given window. The point is converted to screen
    // coordinates at each call, so it follows a window that has moved since.
    void MouseAt(RkWin* pkWin, std::int32_t dx = 0) {
        std::int32_t x = 5 + dx, y = 5;
        pkWin->ClientToScreen(x, y);
        RkWin::ms_iMouseX = x;
        RkWin::ms_iMouseY = y;
    }
    // Returns the arguments of the recorded chat submissions; 16 is the length of "SubmitChatInput
    // " with its blank. TakeCalls empties the log, so the other calls made up to here are lost too
    // and can't be checked afterwards.
    std::vector<std::string> Submissions() {
        std::vector<std::string> kSubmitted;
        for (const std::string& kCall : TakeCalls()) {
            if (kCall.starts_with("SubmitChatInput ")) {
                kSubmitted.push_back(kCall.substr(16));
            }
        }
        return kSubmitted;
    }

    // The window is given a pointer to this object, and the recent-whisper test fills its list of
    // partners.
    GameFrameWork m_kGame;
    ChatDisplayWin2* m_pkWin = nullptr;
    std::uint8_t m_ucKeepOpen = 0;
};

TEST_F(ChatDisplayWin2Test, IsMadeWithFiveTabsOfFifteenHundredLinesOnTheGeneralTab) {
    EXPECT_EQ(m_pkWin->GetTab(), ChatDisplayWin2::TAB_GENERAL);
    for (int i = 0; i < ChatDisplayWin2::kTabCount; ++i) {
        ChatBoardFlex* pkBoard = m_pkWin->GetBoard(i);
        ASSERT_NE(pkBoard, nullptr);
        EXPECT_EQ(pkBoard->GetCapacity(), 1500);
        // Every board is made with spam as its hidden kind, though the spam filter itself is
        // checked for board 0 alone further down.
        EXPECT_EQ(pkBoard->m_iHiddenKind, static_cast<std::int32_t>(CHAT_SPAM));
        EXPECT_EQ(pkBoard->IsShown(), i == 0);
        EXPECT_NE(m_pkWin->GetFilterMenu(i), nullptr);
        ASSERT_NE(m_pkWin->GetTabButton(i), nullptr);
    }
    EXPECT_EQ(m_pkWin->GetCurrentBoard(), m_pkWin->GetBoard(0));
    EXPECT_EQ(m_pkWin->GetFilterMenu(3)->GetItemCount(), 8u) << "the guild tab's has the broadcast entry";
    EXPECT_EQ(m_pkWin->GetFilterMenu(0)->GetItemCount(), 7u);
    EXPECT_FALSE(m_pkWin->IsInputShown());
    EXPECT_FALSE(m_pkWin->GetCommandPanel()->IsShown());
    EXPECT_FALSE(m_pkWin->IsSpamPanelShown());
    EXPECT_EQ(m_pkWin->GetFadeAlpha(), 0.0f);
    EXPECT_EQ(m_pkWin->GetSpamThreshold(), 55);
    EXPECT_TRUE(m_pkWin->GetBoard(0)->m_bSpamFilter);
    // The labels: the shown tab's yellow, the others grey, in the demo's Korean.
    EXPECT_STREQ(m_pkWin->GetTabLabel(0)->GetText(), TextData::GetText(0xEF05252B));
    // The blue part is enough to tell the two colours apart: 0 for the yellow of the shown tab,
    // 155 of 255 for the grey of the others.
    EXPECT_FLOAT_EQ(m_pkWin->GetTabLabel(0)->GetTextGeometry()->GetColorRGB().b, 0.0f);
    EXPECT_FLOAT_EQ(m_pkWin->GetTabLabel(1)->GetTextGeometry()->GetColorRGB().b, 155.0f / 255.0f);
}

TEST_F(ChatDisplayWin2Test, LinesStayOnlyOnTabsWhoseFilterTakesThem) {
    // Starting every tab on CHAT_NORMAL alone gives a known state in which no filter takes a party
    // line.
    for (int i = 0; i < ChatDisplayWin2::kTabCount; ++i) {
        m_pkWin->SetTabFilter(CHAT_NORMAL, i);
    }
    // The filter is applied when the line is added, not when it is drawn. This line is lost for
    // good: the party tab takes CHAT_PARTY a moment later and still counts just one line after the
    // second add.
    m_pkWin->AddPartyLine("[Pat] : party");
    for (int i = 0; i < ChatDisplayWin2::kTabCount; ++i) {
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetLineCount(), 0u) << i;
    }
    m_pkWin->SetTabFilter(CHAT_PARTY, ChatDisplayWin2::TAB_PARTY);
    m_pkWin->SetTabFilter(CHAT_ACADEMY, ChatDisplayWin2::TAB_ACADEMY);
    m_pkWin->SetTabFilter(CHAT_GUILD, ChatDisplayWin2::TAB_GUILD);
    m_pkWin->AddPartyLine("[Pat] : party");
    m_pkWin->AddMarkedWhisperLine("[From Wu] : marked");
    // The party line stays on the party tab alone. The marked whisper is kept by the two tabs
    // still on CHAT_NORMAL and by the academy tab, but not by the party and guild tabs.
    const std::uint32_t auiExpected[] = {1, 1, 1, 0, 1}; // general, whisper (0x2), party, guild, academy
    for (int i = 0; i < ChatDisplayWin2::kTabCount; ++i) {
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetLineCount(), auiExpected[i]) << i;
    }
    EXPECT_EQ(m_pkWin->GetBoard(2)->GetLineKind(0), CHAT_PARTY);
    // A notice goes to the tab shown at that moment only.
    m_pkWin->SetTabFilter(CHAT_NORMAL | CHAT_NOTICE, ChatDisplayWin2::TAB_GENERAL);
    // The whisper tab is given the same filter as the general tab, so a difference between them
    // can't come from the filters.
    m_pkWin->SetTabFilter(CHAT_NORMAL | CHAT_NOTICE, ChatDisplayWin2::TAB_WHISPER);
    m_pkWin->AddNoticeLine("notice");
    // The general tab had the marked whisper and now has the notice as well, which makes 2. The
    // whisper tab takes notices too but isn't shown, so it stays at 1.
    EXPECT_EQ(m_pkWin->GetBoard(0)->GetLineCount(), 2u);
    EXPECT_EQ(m_pkWin->GetBoard(1)->GetLineCount(), 1u);
    // The filter menu's entries set and clear the current tab's bits.
    PopupMenuChoice kChoice{19, 1, 0};
    // Entry 19 with the state 1 adds CHAT_PARTY and leaves the other bits as they were.
    m_pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, m_pkWin->GetFilterMenu(0));
    EXPECT_EQ(m_pkWin->GetBoard(0)->m_uiFilter, CHAT_NORMAL | CHAT_NOTICE | CHAT_PARTY);
    // Entry 24 with the state 0 clears CHAT_NORMAL, so notice and party remain.
    kChoice = {24, 0, 0};
    m_pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, m_pkWin->GetFilterMenu(0));
    EXPECT_EQ(m_pkWin->GetBoard(0)->m_uiFilter, CHAT_PARTY | CHAT_NOTICE);
}

TEST_F(ChatDisplayWin2Test, TheServerLineTakesDoubledPercentSignsAndGoesToBoardZeroOnly) {
    // With an empty filter a line of any kind would be refused, so the server line arriving shows
    // that it doesn't go through the filter.
    m_pkWin->SetTabFilter(0, 0);
    // The doubled sign becomes a single one, while %d and %s stay as plain text. The line must not
    // be used as a format that expects arguments.
    m_pkWin->AddServerLine("100%% sure, %d %s");
    EXPECT_STREQ(m_pkWin->GetBoard(0)->GetLineText(0), "100% sure, %d %s");
    EXPECT_EQ(m_pkWin->GetBoard(0)->GetLineKind(0), CHAT_SERVER);
    EXPECT_EQ(m_pkWin->GetBoard(1)->GetLineCount(), 0u);
    m_pkWin->AddSystemText("system");
    EXPECT_EQ(m_pkWin->GetBoard(0)->GetLineCount(), 1u) << "system texts are not kept here";
}

TEST_F(ChatDisplayWin2Test, TabSelectionWaitsForTheFrameUnlessForced) {
    // At 0.5 the frame is partly faded in. In this state an unforced selection is ignored, while a
    // forced one goes through.
    m_pkWin->SetFadeAlpha(0.5f);
    m_pkWin->OnCommandForced(24, false);
    EXPECT_EQ(m_pkWin->GetTab(), ChatDisplayWin2::TAB_GENERAL);
    m_pkWin->OnCommandForced(24, true);
    EXPECT_EQ(m_pkWin->GetTab(), ChatDisplayWin2::TAB_GUILD);
    EXPECT_TRUE(m_pkWin->GetBoard(3)->IsShown());
    EXPECT_FALSE(m_pkWin->GetBoard(0)->IsShown());
    m_pkWin->SetFadeAlpha(1.0f);
    // With the frame fully shown, the ordinary command selects a tab without force. The guild
    // tab's label must then turn grey again.
    m_pkWin->OnCommand(22, 0);
    EXPECT_EQ(m_pkWin->GetTab(), ChatDisplayWin2::TAB_WHISPER);
    EXPECT_FLOAT_EQ(m_pkWin->GetTabLabel(1)->GetTextGeometry()->GetColorRGB().b, 0.0f) << "yellow";
    EXPECT_FLOAT_EQ(m_pkWin->GetTabLabel(3)->GetTextGeometry()->GetColorRGB().b, 155.0f / 255.0f);
}

TEST_F(ChatDisplayWin2Test, APressMovedMoreThanThreePixelsDragsTheWindow) {
    RkWin* pkTab = m_pkWin->GetTabButton(1);
    MouseAt(pkTab);
    // Twenty frames are 2 s, enough for the frame to fade in completely under the mouse. The drag
    // is tested from that state.
    Frames(20);
    ASSERT_EQ(m_pkWin->GetFadeAlpha(), 1.0f);
    const std::int32_t iX = m_pkWin->GetX();
    // The press is a held state that Update looks at in each frame, not a message sent to the tab.
    RkWin::ms_kLButtonDown.Reset(true);
    // Slow: 3 pixels a frame select nothing and move nothing.
    for (int i = 1; i <= 3; ++i) {
        // After three frames the mouse is 9 pixels from where it was pressed and there is still no
        // drag. The limit of three pixels is for the movement within one frame, not for the total.
        MouseAt(pkTab, 3 * i);
        Frames(1);
    }
    EXPECT_FALSE(g_bChatDragging);
    EXPECT_EQ(m_pkWin->GetX(), iX);
    // From 9 to 14 is 5 pixels in one frame, which is over the limit and starts the drag.
    MouseAt(pkTab, 9 + 5);
    Frames(1);
    EXPECT_TRUE(g_bChatDragging);
    EXPECT_FALSE(pkTab->IsEnabled()) << "the release must not select the tab";
    // The screen position is moved directly here. MouseAt would measure from the tab, which has
    // already moved along with the window.
    RkWin::ms_iMouseX += 10;
    Frames(1);
    // The 5 pixels of the frame that began the drag count, and so do the 10 after it. The 9 slow
    // pixels before it are not made up for.
    EXPECT_EQ(m_pkWin->GetX(), iX + 5 + 10);
    RkWin::ms_kLButtonDown.Reset(false);
    // The frame after the release ends the drag and enables the tab again, so it can be clicked as
    // before.
    Frames(1);
    EXPECT_FALSE(g_bChatDragging);
    EXPECT_TRUE(pkTab->IsEnabled());
    // Locked, the tabs drag nothing.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_LOCK, 0);
    EXPECT_FALSE(m_pkWin->GetPanel()->IsResizable());
    RkWin::ms_kLButtonDown.Reset(true);
    MouseAt(m_pkWin->GetTabButton(1));
    Frames(1);
    // Twenty pixels in one frame is far over the limit, so the lock alone is what stops the drag
    // here.
    MouseAt(m_pkWin->GetTabButton(1), 20);
    Frames(1);
    EXPECT_FALSE(g_bChatDragging);
    // The button state is static and would still read as held in the next test.
    RkWin::ms_kLButtonDown.Reset(false);
}

// The play guide is asked when the mouse comes over the window, not every frame it stays
// there (each ask is a line in the log).
TEST_F(ChatDisplayWin2Test, TheMouseComingOverAsksThePlayGuideOnce) {
    // Counts the asks since the last look, as TakeCalls empties the log each time. The comparison
    // binds before the addition, so each matching call adds 1.
    const auto asks = [this] {
        int iCount = 0;
        for (const std::string& kCall : TakeCalls()) {
            iCount += kCall == "ShowPlayGuideStep 9";
        }
        return iCount;
    };
    // The mouse starts far outside the window, so the first move onto the tab counts as coming
    // over.
    RkWin::ms_iMouseX = -1000;
    RkWin::ms_iMouseY = -1000;
    Frames(3);
    EXPECT_EQ(asks(), 0);
    MouseAt(m_pkWin->GetTabButton(1));
    Frames(10);
    EXPECT_EQ(asks(), 1);
    RkWin::ms_iMouseX = -1000;
    // The window has to see at least one frame without the mouse, or the return would not be
    // noticed as a new arrival.
    Frames(2);
    MouseAt(m_pkWin->GetTabButton(1));
    Frames(2);
    EXPECT_EQ(asks(), 1) << "coming back over asks again";
}

TEST_F(ChatDisplayWin2Test, RepeatsWithinThirtySecondsAreSpam) {
    // The clock is set by hand because the test turns on how many seconds lie between two lines.
    g_fAppTime = 1000.0f;
    m_pkWin->AddAreaLine("[Spammer] : buy cheap gold now", 0);
    g_fAppTime = 1010.0f;
    // The same sender and the same text after 10 s. The repeat is still stored on board 0, but
    // with the kind CHAT_SPAM in place of CHAT_AREA.
    m_pkWin->AddAreaLine("[Spammer] : buy cheap gold now", 0);
    ChatBoardFlex* pkBoard = m_pkWin->GetBoard(0);
    EXPECT_EQ(pkBoard->GetLineKind(0), CHAT_AREA);
    EXPECT_EQ(pkBoard->GetLineKind(1), CHAT_SPAM);
    // Another sender's line is not compared with the spammer's.
    g_fAppTime = 1041.0f;
    m_pkWin->AddAreaLine("[Other] : buy cheap gold now", 0);
    EXPECT_EQ(pkBoard->GetLineKind(2), CHAT_AREA) << "another sender";
    // 31 s after the spammer's last line the same line is normal again.
    g_fAppTime = 1041.0f + 0.5f;
    // At 1042 the spammer's last line, from 1010, is 32 s old and no longer counts. The line at
    // 1041 is newer but comes from another sender.
    g_fAppTime = 1010.0f + 31.0f + 1.0f;
    m_pkWin->AddNpcLine("[Spammer] : buy cheap gold now");
    EXPECT_EQ(pkBoard->GetLineKind(3), CHAT_AREA);
    // A long addition falls below the threshold.
    m_pkWin->AddAreaLine("[Spammer] : buy cheap gold now and also many other different things", 0);
    // The clock has not moved since the line before, so neither time nor sender rules out a match.
    // It is the added words that bring the likeness under 55 percent.
    EXPECT_EQ(pkBoard->GetLineKind(4), CHAT_AREA);
    // Coloured names are never tested.
    m_pkWin->AddAreaLine("{color,#FFFF00,[Spammer]} : buy cheap gold now", 0);
    EXPECT_EQ(pkBoard->GetLineKind(5), CHAT_AREA);
    // Only board 0 has the filter on; a board whose filter lacks 0x2000 and 0x4000 would
    // drop a spam line.
    EXPECT_EQ(m_pkWin->GetBoard(1)->GetLineKind(1), CHAT_AREA);
}

TEST_F(ChatDisplayWin2Test, SpamSettingsComeIn69AndHidingThePanelSends70) {
    // The three bytes are, in order, whether spam is shown, whether the filter is on, and the
    // threshold in percent.
    const std::uint8_t aucBody[3] = {1, 0, 80};
    ASSERT_TRUE(m_pkWin->ApplySpamSettings(aucBody, sizeof(aucBody)));
    EXPECT_TRUE(m_pkWin->GetBoard(0)->m_bShowSpam);
    EXPECT_FALSE(m_pkWin->GetBoard(0)->m_bSpamFilter);
    EXPECT_EQ(m_pkWin->GetSpamThreshold(), 80);
    EXPECT_FALSE(m_pkWin->ApplySpamSettings(aucBody, 2)) << "a short body";
    // Thresholds map to the eleven slide positions.
    for (auto [iIn, iOut] : {std::pair{100, 100}, {57, 60}, {50, 50}, {0, 50}, {200, 100}}) {
        // The positions run from 50 to 100 in steps of 5. A value between two of them goes to the
        // higher one, so 57 becomes 60 and not 55. Values outside the range stop at its ends: 0
        // gives 50 and 200 gives 100.
        m_pkWin->SetSpamThreshold(iIn);
        EXPECT_EQ(m_pkWin->GetSpamThreshold(), iOut) << iIn;
    }
    // The knob's label names the step of the percentage, beyond the slider's too.
    ASSERT_NE(m_pkWin->GetSpamValueLabel(), nullptr);
    for (auto [ucPercent, pcStep] : {std::pair{std::uint8_t{100}, "0"}, {std::uint8_t{0}, "20"},
                                     {std::uint8_t{55}, "9"}}) {
        // The step is (100 - percent) / 5: 100 gives 0, 55 gives 9 and 0 gives 20. The slider
        // itself ends at 50 percent, which is step 10.
        const std::uint8_t aucSettings[3] = {1, 0, ucPercent};
        ASSERT_TRUE(m_pkWin->ApplySpamSettings(aucSettings, sizeof(aucSettings)));
        EXPECT_STREQ(m_pkWin->GetSpamValueLabel()->GetTooltipText(), pcStep) << int{ucPercent};
    }
    m_pkWin->SetSpamThreshold(55);
    // Opening sends nothing; hiding sends, even unchanged.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_SPAM_PANEL, 0);
    EXPECT_TRUE(m_pkWin->IsSpamPanelShown());
    // The log has been collecting since the window was made, so this also shows that applying
    // settings and setting the threshold send nothing back.
    EXPECT_TRUE(TakeCalls().empty());
    // The same command closes the open panel, and it is the closing that sends the settings.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_SPAM_PANEL, 0);
    EXPECT_FALSE(m_pkWin->IsSpamPanelShown());
    // The body: show spam, filter on, threshold.
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"SendSpamSettings 1 0 55"});
    // Each of these two commands flips its flag: the filter goes from 0 to 1 and showing spam from
    // 1 to 0. Neither sends anything itself, so one message, "0 1 55", is logged once the panel
    // has been opened and closed again.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_SPAM_ON_OFF, 0);
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_SPAM_VIEW, 0);
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_SPAM_PANEL, 0);
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_SPAM_PANEL, 0);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"SendSpamSettings 0 1 55"});
}

TEST_F(ChatDisplayWin2Test, TheWhisperTabAddressesTheLine) {
    // One whisper attempt. Each expected submission reads as line, prefix and name, with "-" where
    // there is none. A name in the field is used first; with an empty field the whisper target
    // takes its place. The name is also put in front of the text, so "hi" to Bob is sent as "Bob
    // hi".
    struct WhisperCase {
        const char* m_pcField;
        const char* m_pcTarget;
        const char* m_pcText;
        std::vector<std::string> m_kSent;
        bool m_bStaysOpen;
    };
    const WhisperCase kCases[] = {
        {"Bob", "", "hi", {"\"Bob hi\" \"/w \" \"Bob\""}, false},
        {"", "Ann", "hi", {"\"Ann hi\" \"/w \" \"Ann\""}, false},
        {"", "", "hi", {"\"hi\" \"/w \" -"}, false},
        {"B b", "Ann", "hi", {}, true},   // a blank in the field: dropped, input open
        {"Bob", "", "   ", {}, false},    // blanks only: nothing, input closes
    };
    for (const WhisperCase& kCase : kCases) {
        // The selection is forced because the frame of a new window hasn't faded in, and an
        // unforced one would be ignored.
        m_pkWin->OnCommandForced(22, true);
        m_pkWin->OpenInput("");
        // Field and target are set after the tab and the input are opened, so each case runs with
        // its own pair and not with what the last one left behind.
        m_pkWin->SetWhisperName(kCase.m_pcField);
        g_kWhisperTarget = MakeCharName(kCase.m_pcTarget);
        TakeCalls();
        Submit(kCase.m_pcText);
        EXPECT_EQ(Submissions(), kCase.m_kSent) << kCase.m_pcField << "/" << kCase.m_pcTarget;
        EXPECT_EQ(m_pkWin->IsInputShown(), kCase.m_bStaysOpen) << kCase.m_pcField;
        // This holds for the refused line too: the input stays open for a corrected name, but the
        // text has to be typed again.
        EXPECT_STREQ(m_pkWin->GetInputText(), "") << "the line is emptied";
    }
    // Other tabs put their prefix.
    for (auto [iCommand, pcSent] : {std::pair{26, "\"hey\" - -"}, {23, "\"hey\" \"/p \" -"},
                                    {24, "\"hey\" \"/g \" -"}, {25, "\"hey\" \"/a \" -"}}) {
        // Command 26 leads to a tab without a prefix, so its line goes out with neither prefix nor
        // name. The other three differ in the prefix alone.
        m_pkWin->OnCommandForced(iCommand, true);
        m_pkWin->OpenInput("");
        TakeCalls();
        Submit("hey");
        EXPECT_EQ(Submissions(), std::vector<std::string>{pcSent});
    }
}

TEST_F(ChatDisplayWin2Test, ALineWithAColourTagIsDropped) {
    struct GuardCase {
        const char* m_pcText;
        bool m_bSent;
    };
    // A line is refused when "{" is followed by "color" and a comma once blanks are dropped and
    // case is ignored. "{ CoL oR," is thus read as "{color,", while "{colour," has one letter too
    // many. The lone "{" tests a brace with nothing after it.
    const GuardCase kCases[] = {
        {"{ CoL oR,#FF0000,red}", false}, // blanks left out, case ignored
        {"x {color,#00FF00,y}", false},
        {"{colour,#FF0000,x}", true},
        {"a {x, color} b", true},          // the word stands after the comma
        {"{", true},
        {"plain", true},
    };
    for (const GuardCase& kCase : kCases) {
        m_pkWin->OpenInput("");
        TakeCalls();
        Submit(kCase.m_pcText);
        EXPECT_EQ(Submissions().size(), kCase.m_bSent ? 1u : 0u) << kCase.m_pcText;
        // A refused line leaves the input open. A sent one closes it, as the keep-open option is 0
        // here.
        EXPECT_EQ(m_pkWin->IsInputShown(), !kCase.m_bSent) << kCase.m_pcText;
    }
}

TEST_F(ChatDisplayWin2Test, TabKeepsTheLineEscapeClosesItUnlessKeptOpen) {
    m_pkWin->OpenInput("draft");
    // Tab is neither a submission nor a cancel: text and input both stay as they were.
    Submit("draft", 2);
    EXPECT_STREQ(m_pkWin->GetInputText(), "draft");
    EXPECT_TRUE(m_pkWin->IsInputShown());
    Submit("draft", 4);
    EXPECT_STREQ(m_pkWin->GetInputText(), "");
    EXPECT_FALSE(m_pkWin->IsInputShown());
    EXPECT_TRUE(Submissions().empty()) << "Escape sends nothing";
    // Option 22 keeps the input open after a line that held text.
    m_ucKeepOpen = 1;
    m_pkWin->OpenInput("");
    Submit("hello");
    EXPECT_TRUE(m_pkWin->IsInputShown());
    // The option is still on, but it asks for a line that held text, so Enter on an empty line
    // remains a way to close the input.
    Submit("");
    EXPECT_FALSE(m_pkWin->IsInputShown()) << "an empty line closes it";
    m_pkWin->OpenInput("");
    Submit("x", 4);
    EXPECT_TRUE(m_pkWin->IsInputShown()) << "Escape on a line with text, kept open";
    // This also empties the log of the "hello" sent above. The count of 1 at the end of the test
    // therefore stands for "still sent" alone.
    EXPECT_EQ(TakeCalls().back(), "ShowPlayGuideStep 7");
    // A restricted player is told, and the line still goes.
    ChatDisplayWin2::ms_kChatRestrictionCount = [] { return 3; };
    m_pkWin->OpenInput("");
    Submit("still sent");
    EXPECT_EQ(Submissions().size(), 1u);
}

TEST_F(ChatDisplayWin2Test, CommandPanelButtonsSelectTheirTabAndOpenTheInput) {
    // The command is a toggle: this call opens the panel, and the same command near the end closes
    // it.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_COMMAND_PANEL, 0);
    ASSERT_TRUE(m_pkWin->GetCommandPanel()->IsShown());
    for (int i = 0; i < ChatDisplayWin2::kCommandButtonCount; ++i) {
        ASSERT_NE(m_pkWin->GetCommandButton(i), nullptr) << i;
        EXPECT_TRUE(m_pkWin->GetCommandButton(i)->IsShown());
    }
    struct PanelCase {
        std::int32_t m_iCommand;
        int m_iTab;          // while the frame is still fading in
        const char* m_pcInput;
    };
    // The rows depend on their order. 14 selects the party tab, and 15 and 17 leave it there
    // because they are not forced. Row 21 has to stay last, as the check after the loop reads the
    // text it put in the input.
    const PanelCase kCases[] = {
        {11, ChatDisplayWin2::TAB_GENERAL, ""},   {12, ChatDisplayWin2::TAB_WHISPER, "/w "},
        {13, ChatDisplayWin2::TAB_GENERAL, "/s "}, {14, ChatDisplayWin2::TAB_PARTY, "/p "},
        {15, ChatDisplayWin2::TAB_PARTY, "/g "},   // not forced: the tab stays
        {17, ChatDisplayWin2::TAB_PARTY, "/r "},   // not forced
        {19, ChatDisplayWin2::TAB_ACADEMY, "/a "}, {20, ChatDisplayWin2::TAB_PARTY, ""},
        {21, ChatDisplayWin2::TAB_ACADEMY, ""},
    };
    // With the frame partly shown, the buttons that force their tab can be told from those that
    // don't.
    m_pkWin->SetFadeAlpha(0.3f);
    for (const PanelCase& kCase : kCases) {
        m_pkWin->OnCommand(kCase.m_iCommand, 0);
        EXPECT_EQ(m_pkWin->GetTab(), kCase.m_iTab) << kCase.m_iCommand;
        EXPECT_TRUE(m_pkWin->IsInputShown());
        // The text for 21 is built from a word in the text data, so it is compared separately
        // after the loop.
        if (kCase.m_iCommand != 21) {
            EXPECT_STREQ(m_pkWin->GetInputText(), kCase.m_pcInput) << kCase.m_iCommand;
        }
    }
    // Button 10 opens with "/<expedition word> ".
    EXPECT_EQ(std::string(m_pkWin->GetInputText()),
              "/" + std::string(TextData::GetText(0xFAF72626)) + " ");
    // The reply button addresses the field to the whisper target.
    g_kWhisperTarget = MakeCharName("Rae");
    m_pkWin->OnCommand(17, 0);
    EXPECT_STREQ(m_pkWin->GetWhisperNameEdit()->GetText(), "Rae");
    // Closing the panel must hide its buttons too, which is checked on the first one.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_COMMAND_PANEL, 0);
    EXPECT_FALSE(m_pkWin->GetCommandPanel()->IsShown());
    EXPECT_FALSE(m_pkWin->GetCommandButton(0)->IsShown());
}

TEST_F(ChatDisplayWin2Test, TheEmoteMenuHoldsAtMostSeventeenQualifyingRows) {
    EXPECT_EQ(m_pkWin->GetEmoteMenu()->GetItemCount(), 3u) << "the demo's three emotes";
    ZrnWriter kWriter(ActionViewTable::kTableId);
    kWriter.SetRowSize(140);
    for (int i = 0; i < 40; ++i) {
        ZrnRowBuilder kRow(140);
        // A row must pass two tests: the field at 65 has to be 0xFFFF, which leaves out each third
        // row, and the field at 101 has to be 1, which leaves out 4, 9, 14 and so on. Of the 40
        // rows 21 pass, more than the menu's 17, so the limit is really reached.
        const bool bQualifies = i % 3 != 0;
        kRow.U8(0, static_cast<std::uint8_t>(i))
            .Text(33, 32, "emote " + std::to_string(i))
            .U16(65, bQualifies ? 0xFFFF : 3)
            .U32(101, i % 5 == 4 ? 2 : 1);
        kWriter.AddRow(kRow);
    }
    const auto kPath = DemoDataRoot::Use().Root() / "ResSystem" / "TestEmotes.zrn";
    ASSERT_TRUE(kWriter.WriteFile(kPath.string()));
    // The directory was listed before the file was written, so the resolver has to look again to
    // find it.
    platform::PathResolver::Instance().ForgetListings();
    ASSERT_TRUE(ActionViewTable::Load("ResSystem\\TestEmotes.zrn"));
    // The emote menu is filled when the window is made. The table must be loaded first, and the
    // window from SetUp would still have the demo's three entries.
    MakeWindow();
    PopupMenuWin* pkMenu = m_pkWin->GetEmoteMenu();
    ASSERT_EQ(pkMenu->GetItemCount(), 17u);
    // Entry tags count up from 62, so the seventeenth has 62 + 16 = 78.
    EXPECT_EQ(pkMenu->GetItem(0)->GetTag(), 62);
    EXPECT_EQ(pkMenu->GetItem(16)->GetTag(), 78);
    // Entry n is the n-th qualifying row: rows 1, 2, 5, 7, 8, ... (not 0, 3, 4, 6, 9).
    PopupMenuChoice kChoice{64, 0, 0};
    m_pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, pkMenu);
    // Tag 64 less the first tag 62 gives the 2 that is logged. Counting from 0, that is the third
    // entry.
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"UseAction 2"});
}

TEST_F(ChatDisplayWin2Test, TheRecentWhisperMenuOpensOnlyWithPartners) {
    // Without partners the command still makes the menu, but leaves it empty and doesn't open it.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_RECENT_WHISPER, 0);
    ASSERT_NE(m_pkWin->GetRecentWhisperMenu(), nullptr);
    EXPECT_EQ(m_pkWin->GetRecentWhisperMenu()->GetItemCount(), 0u);
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkWin->GetRecentWhisperMenu()));
    m_kGame.AddWhisperTarget(MakeCharName("Ann"));
    m_kGame.AddWhisperTarget(MakeCharName("Me")); // the own name is not listed
    m_kGame.AddWhisperTarget(MakeCharName("Bob"));
    m_kGame.AddWhisperTarget(MakeCharName("Ann"));
    // The list is read anew at each command. Four names were added, but the own name is left out
    // and Ann counts once, which leaves two entries.
    m_pkWin->OnCommand(ChatDisplayWin2::CMD_RECENT_WHISPER, 0);
    PopupMenuWin* pkMenu = m_pkWin->GetRecentWhisperMenu();
    ASSERT_EQ(pkMenu->GetItemCount(), 2u);
    EXPECT_TRUE(m_kMgr.IsOpen(pkMenu));
    // The second entry has the tag 80, which is the one chosen below and stands for Bob.
    EXPECT_EQ(pkMenu->GetItem(1)->GetTag(), 80);
    // Choosing a partner addresses the field and opens the input on the whisper tab.
    m_pkWin->SetFadeAlpha(1.0f);
    PopupMenuChoice kChoice{80, 0, 0};
    m_pkWin->OnMessage(PopupMenu::MSG_CHOSEN, &kChoice, pkMenu);
    EXPECT_STREQ(m_pkWin->GetWhisperNameEdit()->GetText(), "Bob");
    EXPECT_EQ(m_pkWin->GetTab(), ChatDisplayWin2::TAB_WHISPER);
    EXPECT_TRUE(m_pkWin->IsInputShown());
}

TEST_F(ChatDisplayWin2Test, ResizingKeepsTheInputLineUnderThePanel) {
    std::int32_t w = 0, h = 0;
    m_pkWin->GetPanelSize(w, h);
    // Both heights are noted before the resize, because the input line hangs on the panel's lower
    // edge and the tabs don't.
    const std::int32_t iInputY = m_pkWin->GetInputBox()->GetY();
    const std::int32_t iTabY = m_pkWin->GetTabButton(0)->GetY();
    m_pkWin->Resize(w + 60, h + 40);
    std::int32_t w2 = 0, h2 = 0;
    m_pkWin->GetPanelSize(w2, h2);
    EXPECT_EQ(w2, w + 60);
    EXPECT_EQ(h2, h + 40);
    // The panel grew by 40 in height and the input line moves down by exactly that, while the 60
    // in width doesn't affect it.
    EXPECT_EQ(m_pkWin->GetInputBox()->GetY(), iInputY + 40);
    EXPECT_EQ(m_pkWin->GetTabButton(0)->GetY(), iTabY);
    for (int i = 0; i < ChatDisplayWin2::kTabCount; ++i) {
        // The boards of hidden tabs are resized as well, so switching tabs after a resize shows a
        // board that fits the panel.
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetWidth(), w2 - 14);
        EXPECT_EQ(m_pkWin->GetBoard(i)->GetHeight(), h2 - 14);
    }
    m_pkWin->RestoreSize();
    EXPECT_EQ(m_pkWin->GetInputBox()->GetY(), iInputY);
}

TEST_F(ChatDisplayWin2Test, WhisperToAndTheExpandedState) {
    // The frame has not faded in here, so WhisperTo must force the tab. It also sets the global
    // target and the name field, so a reply goes to the same person.
    m_pkWin->WhisperTo("Zed");
    EXPECT_EQ(CharNameText(g_kWhisperTarget), "Zed");
    EXPECT_EQ(m_pkWin->GetTab(), ChatDisplayWin2::TAB_WHISPER);
    EXPECT_TRUE(m_pkWin->IsInputShown());
    EXPECT_STREQ(m_pkWin->GetWhisperNameEdit()->GetText(), "Zed");
    m_pkWin->SetExpanded(false);
    EXPECT_FALSE(m_pkWin->IsInputShown());
    EXPECT_FALSE(m_pkWin->GetCommandPanel()->IsShown());
    EXPECT_FALSE(m_pkWin->IsSpamPanelShown());
    // The command panel was never opened in this test, so expanding shows input and panel whatever
    // their state was before.
    m_pkWin->SetExpanded(true);
    EXPECT_TRUE(m_pkWin->IsInputShown());
    EXPECT_TRUE(m_pkWin->GetCommandPanel()->IsShown());
}

} // namespace

// Message boxes: their button sets, the three roads of an answer (the owner framework's
// queue or the target window, and message 27 up or down the messenger trees), Escape and Return,
// the line layout of their text and the show routines' formatting.

#include "ui/MsgBox.h"
#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "client/ServiceHooks.h"
#include "game/GameFrameWork.h"
#include "tests/ui/DialogTestSupport.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinText.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace {

class MsgBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_pkTarget = Make("target", 0, 0, 10, 10);
    }
    void TearDown() override {
        RkFrameMgr::Instance().Shutdown();
        DialogTest::TearDown();
    }
    // A registered game framework answers the boxes' questions through the client's
    // services.
    static GameFrameWork* RegisterGame() {
        auto* pkGame = new GameFrameWork;
        RkFrameMgr::Instance().Register(pkGame);
        InstallUiServiceHooks();
        return pkGame;
    }

    MsgBox* OpenBox(std::int32_t iStyle) {
        MsgBox* pkBox = ShowMsgBox(iStyle, "Text");
        EXPECT_NE(pkBox, nullptr);
        if (pkBox) {
            pkBox->SetParentTarget(m_pkTarget);
        }
        return pkBox;
    }

    // Clicks the box's button of the command as the player would: the button posts the
    // command, the next request pass delivers it, and the one after that the box's own
    // destroy.
    void Click(MsgBox* pkBox, std::int32_t iCommand) {
        RkWinBut* pkButton = FindButton(pkBox, iCommand);
        ASSERT_NE(pkButton, nullptr) << "no button " << iCommand;
        pkButton->FireCommand();
        m_kMgr.ProcessRequests();
    }

    std::vector<std::string> Lines(MsgBox* pkBox) {
        std::vector<std::string> kLines;
        for (int i = 0; i < MsgBox::kLineCount; ++i) {
            const char* pcText = pkBox->GetLine(i)->GetText();
            kLines.emplace_back(pcText ? pcText : "");
        }
        return kLines;
    }

    LogWin* m_pkTarget = nullptr;
    DialogTestFrameWork m_kOwner;
};

// Each style's buttons, and where each button's answer goes: with an owner framework
// its message is queued there (and, for button 1, message 27 reaches it too); message
// 27 reaches the parent target with 0 up or 1 down.
TEST_F(MsgBoxTest, EachStyleAnswersItsButtonsByItsRoute) {
    struct Case {
        std::int32_t m_iStyle;
        std::vector<std::int32_t> m_kButtons;
        std::int32_t m_iCommand;
        std::vector<std::string> m_kOwnerHeard;
        std::string m_kQueued;
    };
    const std::vector<std::string> kUp = {"msg27:0"};
    const std::vector<std::string> kDown = {};
    const Case kCases[] = {
        {1, {1}, 1, kUp, "11/1/2"},
        {2, {1, 2}, 1, kUp, "11/1/2"},
        {2, {1, 2}, 2, kDown, "12/3/4"},
        {3, {1}, 1, kUp, "11/1/2"},
        {4, {1, 2, 3, 4}, 1, kUp, "11/1/2"},
        {4, {1, 2, 3, 4}, 2, kDown, "12/3/4"},
        {4, {1, 2, 3, 4}, 3, kDown, "13/5/6"},
        {4, {1, 2, 3, 4}, 4, kDown, "14/7/8"},
        {5, {1, 2}, 1, kUp, "11/1/2"},
        {5, {1, 2}, 2, kDown, "12/3/4"},
        {6, {1, 2}, 1, kUp, "11/1/2"},
        {6, {1, 2}, 2, kDown, "12/3/4"},
        {7, {1}, 1, kUp, "11/1/2"},
        // Style 8's item icon is a two-button window too (command 0), after the buttons.
        {8, {1, 2, 0}, 1, kUp, "11/1/2"},
        {8, {1, 2, 0}, 2, kDown, "12/3/4"},
    };
    const MsgBoxMessage akMessages[4] = {{11, 1, 2}, {12, 3, 4}, {13, 5, 6}, {14, 7, 8}};
    const MsgBoxMessage* apkMessages[4] = {&akMessages[0], &akMessages[1], &akMessages[2],
                                           &akMessages[3]};
    for (const Case& c : kCases) {
        SCOPED_TRACE("style " + std::to_string(c.m_iStyle) + " command " +
                     std::to_string(c.m_iCommand));
        MsgBox* pkBox = OpenBox(c.m_iStyle);
        ASSERT_NE(pkBox, nullptr);
        EXPECT_EQ(ButtonCommands(pkBox), c.m_kButtons);
        pkBox->SetTargets4(&m_kOwner, apkMessages);
        pkBox->SetTargetWindow(m_pkTarget, {5, 9, 0}, {5, 10, 0});
        m_kLog.clear();
        Click(pkBox, c.m_iCommand);
        EXPECT_EQ(m_kOwner.TakeHeard(), c.m_kOwnerHeard);
        EXPECT_EQ(m_kOwner.TakeQueued(), std::vector<std::string>{c.m_kQueued});
        // The parent target hears message 27 either way; with an owner framework the
        // target window gets no event.
        EXPECT_EQ(m_kLog, std::vector<std::string>{"target:msg27"});
        EXPECT_TRUE(m_kMgr.IsRegistered(pkBox));
        m_kMgr.ProcessRequests();
        EXPECT_FALSE(m_kMgr.IsRegistered(pkBox)) << "the box destroys itself after answering";
        m_kLog.clear();
        m_kMgr.ProcessRequests();
        EXPECT_TRUE(m_kLog.empty());
    }
}

TEST_F(MsgBoxTest, WithoutAnOwnerTheTargetWindowGetsTheButtonsEvent) {
    struct Case {
        std::int32_t m_iStyle;
        std::int32_t m_iCommand;
        MsgBoxEvent m_kButton1;
        std::vector<std::string> m_kTargetLog;
    };
    const Case kCases[] = {
        {2, 1, {5, 9, 0}, {"target:msg27", "target:command9", "target:event5/9"}},
        {2, 2, {5, 9, 0}, {"target:msg27", "target:command10", "target:event5/10"}},
        {4, 3, {5, 9, 0}, {"target:msg27", "target:command10", "target:event5/10"}},
        // Button 4 posts no window event.
        {4, 4, {5, 9, 0}, {"target:msg27"}},
        // An event of kind 0 posts nothing.
        {1, 1, {0, 9, 0}, {"target:msg27"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("style " + std::to_string(c.m_iStyle) + " command " +
                     std::to_string(c.m_iCommand));
        MsgBox* pkBox = OpenBox(c.m_iStyle);
        ASSERT_NE(pkBox, nullptr);
        pkBox->SetTargetWindow(m_pkTarget, c.m_kButton1, {5, 10, 0});
        m_kLog.clear();
        Click(pkBox, c.m_iCommand);
        m_kMgr.ProcessRequests();
        EXPECT_EQ(m_kLog, c.m_kTargetLog);
        EXPECT_FALSE(m_kMgr.IsRegistered(pkBox));
    }
}

TEST_F(MsgBoxTest, EscapeAnswersStyleOneAsOkStylesTwoToSixAsButtonFourAndNotSevenOrEight) {
    struct Case {
        std::int32_t m_iStyle;
        std::vector<std::string> m_kOwnerHeard;
        std::vector<std::string> m_kQueued;
        bool m_bAnswered;
    };
    const Case kCases[] = {
        {1, {"msg27:0"}, {"11/1/2"}, true},
        {2, {}, {"0/0/0"}, true},
        {4, {}, {"0/0/0"}, true},
        {6, {}, {"0/0/0"}, true},
        {7, {}, {}, false},
        {8, {}, {}, false},
    };
    GameFrameWork* pkGame = RegisterGame();
    const MsgBoxMessage kOk{11, 1, 2};
    for (const Case& c : kCases) {
        SCOPED_TRACE("style " + std::to_string(c.m_iStyle));
        MsgBox* pkBox = OpenBox(c.m_iStyle);
        ASSERT_NE(pkBox, nullptr);
        pkBox->SetTargets(&m_kOwner, &kOk, nullptr);
        pkBox->SetTargetWindow(m_pkTarget, {5, 9, 0}, {5, 10, 0});
        pkGame->SetEscapeToGame(true);
        m_kLog.clear();
        KeyFrame({KEY_ESCAPE});
        EXPECT_FALSE(pkGame->IsEscapeToGame()) << "the box takes the Escape key from the game";
        EXPECT_EQ(m_kOwner.TakeHeard(), c.m_kOwnerHeard);
        EXPECT_EQ(m_kOwner.TakeQueued(), c.m_kQueued);
        EXPECT_EQ(m_kMgr.IsRegistered(pkBox), !c.m_bAnswered);
        // No window event reaches the target: the box has an owner framework.
        for (const std::string& kEntry : m_kLog) {
            EXPECT_EQ(kEntry.find("command"), std::string::npos) << kEntry;
        }
        // A held key is no new press.
        KeyFrame({KEY_ESCAPE});
        KeyFrame({});
        if (m_kMgr.IsRegistered(pkBox)) {
            m_kMgr.Destroy(pkBox);
        }
    }
}

// Return answers the one-button box as its OK button, on the key's release (so that the
// release does not reach an edit box the answer focuses), and only for a press made while
// the box was up; boxes with a choice leave Return alone.
TEST_F(MsgBoxTest, ReturnReleasedAnswersTheOkBoxAndLeavesBoxesWithAChoiceAlone) {
    struct Case {
        const char* m_pcWhat;
        std::int32_t m_iStyle;
        std::uint32_t m_uiKey;
        bool m_bHeldAtOpening;
        bool m_bAnswered;
    };
    const Case kCases[] = {
        {"Return on the OK box", 1, KEY_RETURN, false, true},
        {"keypad Enter on the OK box", 1, KEY_NUMPADENTER, false, true},
        {"a Return held before the box opened", 1, KEY_RETURN, true, false},
        {"Return on the OK and Cancel box", 2, KEY_RETURN, false, false},
        {"Return on the yes and no box", 6, KEY_RETURN, false, false},
    };
    const MsgBoxMessage kOk{11, 1, 2};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcWhat);
        if (c.m_bHeldAtOpening) {
            KeyFrame({c.m_uiKey});
        }
        MsgBox* pkBox = OpenBox(c.m_iStyle);
        ASSERT_NE(pkBox, nullptr);
        pkBox->SetTargets(&m_kOwner, &kOk, nullptr);
        KeyFrame({c.m_uiKey});
        EXPECT_TRUE(m_kMgr.IsRegistered(pkBox)) << "the press alone does not answer";
        EXPECT_TRUE(m_kOwner.TakeQueued().empty());
        KeyFrame({});
        EXPECT_EQ(m_kMgr.IsRegistered(pkBox), !c.m_bAnswered);
        EXPECT_EQ(m_kOwner.TakeQueued(),
                  c.m_bAnswered ? std::vector<std::string>{"11/1/2"} : std::vector<std::string>{});
        m_kOwner.TakeHeard();
        if (m_kMgr.IsRegistered(pkBox)) {
            m_kMgr.Destroy(pkBox);
        }
    }
}

TEST_F(MsgBoxTest, TheMarketSearchButtonWaitsThreeSecondsAfterTheLastSearch) {
    GameFrameWork* pkGame = RegisterGame();
    RkWinPtr spSearchWin = new RkWin;
    pkGame->SetMarketSearchWin(spSearchWin);
    pkGame->SetLastMarketSearchTime(10.0f);
    struct Case {
        float m_fNow;
        bool m_bWaits;
    };
    for (const Case& c : {Case{12.0f, true}, Case{13.0f, true}, Case{13.5f, false}}) {
        SCOPED_TRACE(c.m_fNow);
        g_fAppTime = c.m_fNow;
        MsgBox* pkBox = OpenBox(4);
        ASSERT_NE(pkBox, nullptr);
        m_kLog.clear();
        Click(pkBox, 3);
        m_kMgr.ProcessRequests();
        EXPECT_EQ(m_kLog, std::vector<std::string>{c.m_bWaits ? "target:msg25" : "target:msg27"});
        EXPECT_EQ(m_kMgr.IsRegistered(pkBox), c.m_bWaits);
        if (c.m_bWaits) {
            m_kMgr.Destroy(pkBox);
        }
    }
    g_fAppTime = 0.0f;
    pkGame->SetMarketSearchWin(nullptr);
}

TEST_F(MsgBoxTest, AOneLineTextIsCentredALongerOneLeftAlignedOverSixLines) {
    MsgBox* pkBox = OpenBox(1);
    ASSERT_NE(pkBox, nullptr);
    RkWinText* pkFirst = pkBox->GetLine(0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetX(), 8);
    EXPECT_EQ(pkFirst->GetWidth(), 300 - 16);
    const int iLine = GetFontByIndex(0)->GetLineHeight();
    EXPECT_EQ(pkBox->GetLine(2)->GetY(), (iLine + 1) * 2 + 8);

    pkBox->SetText("Hello");
    EXPECT_EQ(Lines(pkBox), (std::vector<std::string>{"Hello", "", "", "", "", ""}));
    EXPECT_EQ(pkFirst->GetTextGeometry()->GetFormat(), RkTextGeometry::FORMAT_CENTRE);

    // Words break at spaces; every line is as full as its width allows.
    std::string kLong;
    for (int i = 0; i < 12; ++i) {
        kLong += "word" + std::to_string(i) + " ";
    }
    pkBox->SetText(kLong.c_str());
    const std::vector<std::string> kLines = Lines(pkBox);
    EXPECT_FALSE(kLines[1].empty());
    std::string kJoined;
    for (const std::string& kPart : kLines) {
        kJoined += kPart;
        if (!kPart.empty()) {
            SpSize kSize;
            GetFontByIndex(0)->GetTextExtent(kPart.c_str(), static_cast<int>(kPart.size()), kSize);
            EXPECT_LT(kSize.cx, 300 - 16) << kPart;
        }
    }
    EXPECT_EQ(kJoined, kLong.substr(0, kJoined.size()));
    for (int i = 0; i < MsgBox::kLineCount; ++i) {
        EXPECT_EQ(pkBox->GetLine(i)->GetTextGeometry()->GetFormat(), 0) << i;
    }

    // Text beyond six lines is not shown.
    std::string kHuge;
    for (int i = 0; i < 80; ++i) {
        kHuge += "word ";
    }
    pkBox->SetText(kHuge.c_str());
    const std::vector<std::string> kFull = Lines(pkBox);
    for (const std::string& kPart : kFull) {
        EXPECT_FALSE(kPart.empty());
    }
    std::size_t uiShown = 0;
    for (const std::string& kPart : kFull) {
        uiShown += kPart.size();
    }
    EXPECT_LT(uiShown, kHuge.size());

    // An empty text empties every line.
    pkBox->SetText("");
    EXPECT_EQ(Lines(pkBox), std::vector<std::string>(6));
}

TEST_F(MsgBoxTest, DoubleByteCharactersStayWholeWhenTheTextIsSpread) {
    MsgBox* pkBox = OpenBox(1);
    ASSERT_NE(pkBox, nullptr);
    std::string kHangul;
    for (int i = 0; i < 60; ++i) {
        kHangul += "\xC7\xD1"; // "한"
    }
    pkBox->SetText(kHangul.c_str());
    std::size_t uiTotal = 0;
    for (const std::string& kPart : Lines(pkBox)) {
        EXPECT_EQ(kPart.size() % 2, 0u) << kPart;
        uiTotal += kPart.size();
    }
    EXPECT_EQ(uiTotal, kHangul.size());
}

TEST_F(MsgBoxTest, ShowTextsGoThroughTheCheckedFormatter) {
    struct Case {
        const char* m_pcFormat;
        std::vector<std::string> m_kArgs;
        std::string m_kShown;
    };
    const Case kCases[] = {
        {"Level %s of %s", {"3", "5"}, "Level 3 of 5"},
        // A conversion without its argument is shown as it stands.
        {"%s and %d", {"one"}, "one and %d"},
        {"%n%p", {}, "%n%p"},
        {"100%%", {}, "100%"},
    };
    for (const Case& c : kCases) {
        std::vector<FormatArg> kArgs;
        for (const std::string& kArg : c.m_kArgs) {
            kArgs.emplace_back(std::string_view(kArg));
        }
        const std::string kText =
            kArgs.size() == 2 ? FormatMsgBoxText(c.m_pcFormat, {kArgs[0], kArgs[1]})
            : kArgs.size() == 1 ? FormatMsgBoxText(c.m_pcFormat, {kArgs[0]})
                                : FormatMsgBoxText(c.m_pcFormat, {});
        EXPECT_EQ(kText, c.m_kShown) << c.m_pcFormat;
    }
    MsgBox* pkBox = ShowMsgBoxModal(2, "%d items", {7});
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetLine(0)->GetText(), "7 items");
    EXPECT_EQ(m_kMgr.GetModal(), pkBox);
}

TEST_F(MsgBoxTest, ALongFormattedTextIsCutAt511BytesOnACharacterBoundary) {
    // 510 single bytes, then a double-byte character that would end at byte 512.
    std::string kText(510, 'a');
    kText += "\xC7\xD1\xC7\xD1";
    const std::string kCut = FormatMsgBoxText("%s", {std::string_view(kText)});
    EXPECT_EQ(kCut, std::string(510, 'a'));
    const std::string kShort = FormatMsgBoxText("%s", {std::string_view(std::string(509, 'b') + "\xC7\xD1")});
    EXPECT_EQ(kShort.size(), 511u);
}

TEST_F(MsgBoxTest, WithoutTheFrameTextureTheLayoutOrItsPanelNoBoxIsMade) {
    const std::uint32_t uiBefore = m_kMgr.GetRegisteredCount();
    struct Case {
        const char* m_pcName;
        std::function<void()> m_kBreak;
    };
    const Case kCases[] = {
        {"no layout",
         [this] {
             std::filesystem::remove(m_kData.Real("ResMenu/Game/MessageWin.nif"));
             RkWinFrame::ReleaseLayoutCache();
         }},
        {"no panel", [this] { WriteLayout("MessageWin", "root MessageWin\nquad Theme 0 0 8 8\n"); }},
        {"no frame texture",
         [this] {
             WriteLayout("MessageWin", kDialogTestMessageWin);
             std::filesystem::remove(m_kData.Real("ResMenu/Game/MainInterface.tga"));
             ReleaseInterfaceTextures();
         }},
    };
    for (const Case& c : kCases) {
        c.m_kBreak();
        platform::PathResolver::Instance().ForgetListings();
        EXPECT_EQ(ShowMsgBox(1, "%s", {"text"}), nullptr) << c.m_pcName;
        EXPECT_EQ(m_kMgr.GetRegisteredCount(), uiBefore) << c.m_pcName;
    }
}

// Boxes shown while others are open: the first stays in the middle, each later one takes
// a place on the screen where it covers none (so a press meant for an older box reaches
// it); once no place is free they are cascaded. A closed box frees its place.
TEST_F(MsgBoxTest, ABoxShownOverOthersMovesClearOfThem) {
    const auto meet = [](const RkWin* a, const RkWin* b) {
        return a->GetX() < b->GetX() + b->GetWidth() && b->GetX() < a->GetX() + a->GetWidth() &&
               a->GetY() < b->GetY() + b->GetHeight() && b->GetY() < a->GetY() + a->GetHeight();
    };
    MsgBox* pkFirst = OpenBox(2);
    ASSERT_NE(pkFirst, nullptr);
    const std::int32_t iMiddleX = pkFirst->GetX();
    const std::int32_t iMiddleY = pkFirst->GetY();
    const std::int32_t iHeight = pkFirst->GetHeight();
    ASSERT_GT(iHeight, 0);
    // The places: the middle, and whole box heights below and above it on the screen.
    const auto iScreen = static_cast<std::int32_t>(RkWin::ms_uiScreenHeight);
    const std::int32_t iFree = 1 + (iScreen - iMiddleY - iHeight) / iHeight + iMiddleY / iHeight;
    ASSERT_GE(iFree, 3) << "the test screen holds three boxes one below another";

    std::vector<MsgBox*> kBoxes{pkFirst};
    for (std::int32_t i = 1; i < iFree; ++i) {
        kBoxes.push_back(OpenBox(2 + i % 2));
        ASSERT_NE(kBoxes.back(), nullptr);
    }
    EXPECT_EQ(pkFirst->GetX(), iMiddleX);
    EXPECT_EQ(pkFirst->GetY(), iMiddleY);
    EXPECT_EQ(kBoxes[1]->GetY(), iMiddleY + iHeight) << "the first place is below the middle";
    for (std::size_t i = 0; i < kBoxes.size(); ++i) {
        EXPECT_GE(kBoxes[i]->GetY(), 0) << i;
        EXPECT_LE(kBoxes[i]->GetY() + iHeight, iScreen) << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(meet(kBoxes[i], kBoxes[j])) << i << " over " << j;
        }
    }

    // No place left: cascaded, down and right of the middle by a step per open box.
    MsgBox* pkCascaded = OpenBox(2);
    ASSERT_NE(pkCascaded, nullptr);
    const auto iShift = static_cast<std::int32_t>(kBoxes.size()) * 24;
    EXPECT_EQ(pkCascaded->GetX(), iMiddleX + iShift);
    EXPECT_EQ(pkCascaded->GetY(), iMiddleY + iShift);

    // The middle box and the cascaded one answered: the next box takes the middle again.
    Click(pkFirst, 1);
    Click(pkCascaded, 1);
    m_kMgr.ProcessRequests();
    MsgBox* pkNext = OpenBox(1);
    ASSERT_NE(pkNext, nullptr);
    EXPECT_EQ(pkNext->GetY(), iMiddleY);
}

TEST_F(MsgBoxTest, TheMessageLayoutIsReadOnceUntilTheFrameworkLetsItGo) {
    const std::string kFile = m_kData.Real("ResMenu/Game/MessageWin.nif");
    ASSERT_NE(OpenBox(1), nullptr);
    std::filesystem::remove(kFile);
    platform::PathResolver::Instance().ForgetListings();
    // Every box is built from the kept bytes, each from a scene of its own.
    MsgBox* pkSecond = OpenBox(2);
    MsgBox* pkThird = OpenBox(2);
    ASSERT_NE(pkSecond, nullptr);
    ASSERT_NE(pkThird, nullptr);
    EXPECT_EQ(ButtonCommands(pkThird), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(pkThird->GetWidth(), 300);
    RkWinFrame::ReleaseLayoutCache();
    EXPECT_EQ(ShowMsgBox(1, "Text"), nullptr);
    // A file that could not be read is looked for again.
    std::string kError;
    ASSERT_TRUE(WriteLayoutFile(kDialogTestMessageWin, kFile, kError)) << kError;
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_NE(ShowMsgBox(1, "Text"), nullptr);
}

TEST_F(MsgBoxTest, StyleEightShowsItsItemSlotAndText) {
    MsgBox* pkBox = OpenBox(8);
    ASSERT_NE(pkBox, nullptr);
    ASSERT_NE(pkBox->GetItemText(), nullptr);
    EXPECT_STREQ(pkBox->GetItemText()->GetText(), "-");
    EXPECT_EQ(pkBox->GetItemText()->GetX(), 30);
    pkBox->SetItemText("Potion");
    EXPECT_STREQ(pkBox->GetItemText()->GetText(), "Potion");
    RkWin* pkSlot = m_kMgr.FindWindowByName("ItemSlot");
    ASSERT_NE(pkSlot, nullptr);
    // The item icon stands one pixel in from the slot's corner and takes no input.
    ItemIcon* pkIcon = pkBox->GetItemIcon();
    ASSERT_NE(pkIcon, nullptr);
    EXPECT_EQ(pkIcon->GetParentWin(), pkBox);
    EXPECT_EQ(pkIcon->GetX(), pkSlot->GetX() + 1);
    EXPECT_EQ(pkIcon->GetY(), pkSlot->GetY() + 1);
    EXPECT_FALSE(pkIcon->IsEnabled());
    MsgBox* pkPlain = OpenBox(1);
    ASSERT_NE(pkPlain, nullptr);
    EXPECT_EQ(pkPlain->GetItemText(), nullptr);
    EXPECT_EQ(pkPlain->GetItemIcon(), nullptr);
}

} // namespace

// The central information window: five lines, the newest at the bottom, each shown for
// its time (3 s when 0 is given) and then faded; clearing, showing at a given line, and
// lines moved up keeping their life and fade.

#include "windows/guild/GTInformWin.h"

#include "app/GameFrameClock.h"
#include "data/DataTableRegistry.h"
#include "data/SmallIdTables.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/FontSlots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test gets one window made over the demo data and ages its lines by hand through Frames, so
// the results don't depend on real time. The frame time is a global, so TearDown puts back the
// value it had.
class GTInformWinTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Tables loaded earlier go first, and the demo root is in place before the colour table is
        // loaded and the window is made.
        ReleaseDataTables();
        DemoDataRoot::Use();
        SetGameFace("verdana");
        ASSERT_TRUE(ColorInfoTable::Load("ResSystem\\ColorInfo.zrn"));
        m_fSavedFrameTime = g_fFrameTime;
        g_fFrameTime = 0.1f;
        m_pkWin = GTInformWin::New(nullptr);
        ASSERT_NE(m_pkWin, nullptr);
    }
    void TearDown() override {
        g_fFrameTime = m_fSavedFrameTime;
        SpriteTest::TearDown();
        ResetFontSlots();
        ReleaseDataTables();
    }

    // Index 0 is the top line. A null text is read as an empty one, because a std::string can't be
    // built from a null pointer.
    std::vector<std::string> Texts() const {
        std::vector<std::string> kTexts;
        for (int i = 0; i < GTInformWin::kLineCount; ++i) {
            const char* pcText = m_pkWin->GetLine(i)->GetText();
            kTexts.emplace_back(pcText ? pcText : "");
        }
        return kTexts;
    }
    // Ages the lines directly instead of updating the window. With the 0.1 s frame time of SetUp,
    // 30 frames are 3 s.
    void Frames(int iCount) {
        for (int i = 0; i < iCount; ++i) {
            for (int j = 0; j < GTInformWin::kLineCount; ++j) {
                m_pkWin->GetLine(j)->Advance(g_fFrameTime);
            }
        }
    }

    const NiColorA kOrange = ColorFromBytes(255, 144, 0, 255);
    GTInformWin* m_pkWin = nullptr;
    float m_fSavedFrameTime = 0.0f;
};

TEST_F(GTInformWinTest, IsMadeDisabledInTheUpperMiddleWithFiveEmptyLines) {
    EXPECT_EQ(m_pkWin->GetWidth(), 500);
    EXPECT_EQ(m_pkWin->GetHeight(), 45);
    EXPECT_FALSE(m_pkWin->IsEnabled());
    EXPECT_EQ(Texts(), std::vector<std::string>(5, ""));
    // The lines stack downwards from -2, one line height and 2 pixels apart.
    const float fStep = m_pkWin->GetLine(1)->GetTranslate().y - m_pkWin->GetLine(0)->GetTranslate().y;
    EXPECT_EQ(m_pkWin->GetLine(0)->GetTranslate().y, -2.0f);
    // More than the 2 pixels of gap, so the line height itself counts in the step.
    EXPECT_GT(fStep, 2.0f);
    EXPECT_EQ(m_pkWin->GetLine(4)->GetTranslate().y, -2.0f + 4 * fStep);
}

TEST_F(GTInformWinTest, ShowInformPushesOlderLinesUpAndKeepsTheLastFive) {
    // Six texts go into five lines, so "text 1" is pushed out at the top.
    for (int i = 1; i <= 6; ++i) {
        m_pkWin->ShowInform(("text " + std::to_string(i)).c_str(), kOrange, false, 0.0f);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"text 2", "text 3", "text 4", "text 5", "text 6"}));
    EXPECT_EQ(m_pkWin->GetLine(4)->GetLifeTime(), 3.0f) << "0 seconds means 3";
    EXPECT_FLOAT_EQ(m_pkWin->GetLine(4)->GetColorRGB().g, 144.0f / 255.0f);
    // Shown for 3 s, then faded in half a second.
    Frames(30);
    EXPECT_EQ(m_pkWin->GetLine(4)->GetAlpha(), 1.0f);
    // Another 0.6 s, a little more than the fade takes, so rounding in the summed frame times
    // can't leave a trace of alpha.
    Frames(6);
    EXPECT_EQ(m_pkWin->GetLine(4)->GetAlpha(), 0.0f);
}

TEST_F(GTInformWinTest, ClearingFirstLeavesOnlyTheNewTextAtTheBottom) {
    m_pkWin->ShowInform("old", kOrange, false, 5.0f);
    m_pkWin->ShowInform("new", kOrange, true, 5.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", "", "", "new"}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_pkWin->GetLine(i)->GetLifeTime(), -1.0f);
    }
    m_pkWin->ClearInform();
    EXPECT_EQ(Texts(), std::vector<std::string>(5, ""));
}

TEST_F(GTInformWinTest, ShowInformAtMovesOnlyTheLinesAboveAndCopiesKeepTheirFade) {
    m_pkWin->ShowInform("a", kOrange, false, 0.5f);
    m_pkWin->ShowInform("b", kOrange, false, 10.0f);
    // 0.8 s pass: "a" used up its 0.5 s and is about 0.3 s into its fade.
    Frames(8); // "a" (now line 3) has faded a little
    const float fFade = m_pkWin->GetLine(3)->GetFade();
    ASSERT_LT(fFade, 1.0f);
    // Line numbers count from 1 here, so 1 is index 0. No line stands above it, and "a" and "b"
    // keep their places.
    m_pkWin->ShowInformAt(1, "top", kOrange, 0.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"top", "", "", "a", "b"}));
    m_pkWin->ShowInformAt(5, "c", kOrange, 2.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", "a", "b", "c"}));
    EXPECT_FLOAT_EQ(m_pkWin->GetLine(2)->GetFade(), fFade) << "the copy goes on fading one higher";
    // "b" had 10 s and lost eight frames of 0.1 s. The tolerance covers the rounding of those
    // steps.
    EXPECT_NEAR(m_pkWin->GetLine(3)->GetLifeTime(), 9.2f, 1e-4);
    // Lines outside 1..5 show nothing.
    m_pkWin->ShowInformAt(0, "x", kOrange, 1.0f);
    m_pkWin->ShowInformAt(6, "x", kOrange, 1.0f);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"", "", "a", "b", "c"}));
}

} // namespace

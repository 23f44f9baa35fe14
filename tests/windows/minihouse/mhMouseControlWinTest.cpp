// The mini house's mouse-control sign from its layout: a missing file reports itself and
// makes nothing; the pictures of each state, the turning mode that shows the arrows and
// blinks the control sign, its offsets against the cursor and what opening and closing
// show.

#include "windows/minihouse/mhMouseControlWin.h"

#include "engine/core/NiSystem.h"
#include "tests/ui/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kControlLayout = R"(root MyHomeMouseControl
texture key file "MainInterface.tga" size 64 64
quad TurnL 0 4 12 16 texture key
quad TurnLClick 0 4 12 16 texture key
quad CtrlNor 14 0 24 24 texture key
quad CtrlClick 14 0 24 24 texture key
quad TurnR 40 4 12 16 texture key
quad TurnRClick 40 4 12 16 texture key
)";

std::string g_kReported;

int RecordBox(const char* pcText, const char* pcCaption, unsigned int) {
    g_kReported = std::string(pcText) + "|" + pcCaption;
    return 0;
}

class mhMouseControlWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        m_pkOldHook = NiMessageBoxHook;
        NiMessageBoxHook = &RecordBox;
        g_kReported.clear();
    }
    void TearDown() override {
        if (m_pkControl) {
            m_kMgr.Destroy(m_pkControl);
        }
        NiMessageBoxHook = m_pkOldHook;
        DialogTest::TearDown();
    }
    mhMouseControlWin* Make() {
        WriteLayout("MyHomeMouseControl", kControlLayout);
        m_pkControl = mhMouseControlWin::New(nullptr);
        return m_pkControl;
    }
    // The six pictures shown, as a word of 0 and 1 in sprite order.
    std::string Shown() const {
        std::string shown;
        for (std::size_t i = 0; i < mhMouseControlWin::kSpriteCount; ++i) {
            shown += m_pkControl->IsSpriteShown(static_cast<mhMouseControlWin::Sprite>(i)) ? '1' : '0';
        }
        return shown;
    }

    NiMessageBoxFunction m_pkOldHook = nullptr;
    mhMouseControlWin* m_pkControl = nullptr;
};

} // namespace

TEST_F(mhMouseControlWinTest, AMissingLayoutIsReportedAndMakesNothing) {
    EXPECT_EQ(mhMouseControlWin::New(nullptr), nullptr);
    EXPECT_EQ(g_kReported, "Game\\MyHomeMouseControl.nif load fail|LoadFail");
}

TEST_F(mhMouseControlWinTest, EachStateShowsItsPictures) {
    ASSERT_NE(Make(), nullptr);
    struct Case {
        int m_iState;
        bool m_bShow;
        const char* m_pcShown; // turn-left, pressed, turn-right, pressed, control, pressed
    };
    const Case cases[] = {
        {10, true, "111111"}, {0, true, "101111"}, {1, true, "011111"}, {2, false, "010111"},
        {3, false, "011011"}, {4, true, "011010"}, {5, true, "011001"}, {6, true, "011001"},
        {7, true, "111001"}, {8, true, "111101"}, {9, false, "111100"}, {11, true, "111100"},
        {10, false, "000000"},
    };
    for (const Case& c : cases) {
        m_pkControl->SetSprites(c.m_iState, c.m_bShow);
        EXPECT_EQ(Shown(), c.m_pcShown) << "state " << c.m_iState;
    }
}

TEST_F(mhMouseControlWinTest, TurningShowsTheArrowsAndBlinksTheControlSign) {
    ASSERT_NE(Make(), nullptr);
    m_kMgr.Open(m_pkControl);
    EXPECT_EQ(Shown(), "000010") << "opening hides the arrows and shows the normal sign";
    m_pkControl->SetMode(1);
    EXPECT_EQ(m_pkControl->GetMode(), 1);
    EXPECT_EQ(Shown(), "111110");
    // At most one flip per 0.3 s, measured from the last flip.
    m_pkControl->Update(100.0f);
    EXPECT_EQ(Shown(), "111101");
    m_pkControl->Update(100.25f);
    EXPECT_EQ(Shown(), "111101") << "not 0.3 s yet";
    m_pkControl->Update(100.35f);
    EXPECT_EQ(Shown(), "111110");
    m_pkControl->Update(100.5f);
    EXPECT_EQ(Shown(), "111110") << "measured from the last flip";
    // Turning off hides the arrows and the sign rests in its normal picture.
    m_pkControl->SetMode(0);
    EXPECT_EQ(Shown(), "000010");
    m_pkControl->Update(200.0f);
    EXPECT_EQ(Shown(), "000010");
    m_kMgr.Close(m_pkControl);
    EXPECT_EQ(Shown(), "000000");
}

TEST_F(mhMouseControlWinTest, ItStandsAgainstTheCursorByItsPictures) {
    ASSERT_NE(Make(), nullptr);
    // Half the 24-wide sign plus the 12-wide arrow, less 5; half the 16-high arrow.
    EXPECT_EQ(m_pkControl->GetOffsetX(), 12 + 12 - 5);
    EXPECT_EQ(m_pkControl->GetOffsetY(), 8);
}

// The start-up's failures on the screen: once the window framework is up, each failure
// text appears in a message box in the window, which holds the start-up until the player
// answers it (or, in these runs, until the frame limit); other boxes stay in the log.

#include "StartupTestSupport.h"

#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

namespace {

// The text of the modal box's first line, when the modal window is a message box.
std::string ModalBoxText() {
    RkWinMgr* windows = RkWinMgr::GetInstance();
    auto* box = windows ? NiDynamicCast<MsgBox>(windows->GetModal()) : nullptr;
    if (!box) {
        return "<no box>";
    }
    const char* text = box->GetLine(0)->GetText();
    return std::to_string(box->GetStyle()) + ":" + (text ? text : "");
}

TEST_F(StartupTest, EachStartUpFailureTextShowsInAMessageBoxUntilTheFrameLimit) {
    Break("ResSystem/ItemInfo.zrn", true);
    std::vector<std::string> shown;
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        if (phase == "message box" && step == 1) {
            shown.push_back(ModalBoxText());
        }
    };
    const ProcessEntryResult result = Run(2);
    EXPECT_FALSE(result.m_bInitialized);
    EXPECT_EQ(shown, (std::vector<std::string>{"1:ItemInfo.zrn InitError!!",
                                               "1:Game Data Initialize Fail!"}));
    // Two frames of each box; the boxes are gone again.
    EXPECT_EQ(m_kRecord.Steps("message box"), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_TRUE(m_kRecord.Logged("Application Initialize Error!: ItemInfo.zrn InitError!!"));
    EXPECT_NE(result.m_kReport.find("Application has no object leaks."), std::string::npos)
        << result.m_kReport;
}

TEST_F(StartupTest, AnAnsweredStartUpBoxLetsTheStartUpGoOn) {
    Break("ResSystem/ItemInfo.zrn", true);
    m_kRecord.m_kOnStep = [&](const std::string& phase, int step) {
        RkWinMgr* windows = RkWinMgr::GetInstance();
        auto* box = windows ? NiDynamicCast<MsgBox>(windows->GetModal()) : nullptr;
        if (phase == "message box" && step == 1 && box) {
            box->PressButton1();
        }
    };
    const ProcessEntryResult result = Run(50);
    EXPECT_FALSE(result.m_bInitialized);
    EXPECT_EQ(m_kRecord.Steps("message box"), (std::vector<int>{1, 1}));
}

TEST_F(StartupTest, AStartUpWithoutFailuresShowsNoBox) {
    const ProcessEntryResult result = Run(1);
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(m_kRecord.Steps("message box").empty());
    // Every shader library of the demo folder loads: nothing to tell.
    EXPECT_FALSE(m_kRecord.Logged("Shader Loading Error"));
}

} // namespace

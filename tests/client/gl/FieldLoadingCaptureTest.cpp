// The field scene's loading frames (which the game framework shows while it enters a map)
// on the demo data: the map's picture over the whole window and the strip along its foot,
// over the left half at 0 % and the whole width at 100 %. Each frame is read back right
// after it is presented and compared with its reference picture
// (reference/FieldLoading0.png and FieldLoading100.png, beside this file); with
// FIELD_LOADING_WRITE_REFERENCE=1 the test writes them instead (a changed reference is a
// reviewed change).

#include "gameapp/MainApp.h"
#include "tests/client/gl/CaptureRun.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kFieldLoadingTolerance = 24;
constexpr double kFieldLoadingOutlierShare = 0.005;

int FieldShotChannelSum(const CaptureShot& shot, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = shot.m_kRgb.data() + (static_cast<std::size_t>(y) * shot.m_uiWidth + x) * 3;
    return p[0] + p[1] + p[2];
}

TEST(FieldLoadingCaptureTest, TheStripGrowsFromHalfToTheWholeWidth) {
    const char* pcFolder = std::getenv("FIELD_LOADING_REFERENCE_DIR");
    ASSERT_NE(pcFolder, nullptr) << "set FIELD_LOADING_REFERENCE_DIR to the reference folder";
    CaptureRun run("field_loading_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    CaptureShot empty;
    CaptureShot full;
    const ProcessEntryResult result = run.Run({"client", "-m", "Rou"}, 2, [&](MainApp& app, unsigned frame) {
        if (frame == 1) {
            FieldScene::Instance().DrawLoadingProgress(0, "Rou");
            empty = ReadBackWindow(app);
            FieldScene::Instance().DrawLoadingProgress(100, "Rou");
            full = ReadBackWindow(app);
        }
    });
    ASSERT_TRUE(result.m_bInitialized);
    ASSERT_EQ(empty.m_uiWidth, 1024u);
    ASSERT_EQ(empty.m_uiHeight, 768u);
    ASSERT_EQ(full.m_uiWidth, 1024u);
    // Above the strip both frames show the same picture; in the strip's row the right
    // half differs, the left half does not.
    const std::uint32_t stripRow = 740;
    EXPECT_NEAR(FieldShotChannelSum(empty, 700, 300), FieldShotChannelSum(full, 700, 300), 6);
    EXPECT_NEAR(FieldShotChannelSum(empty, 200, stripRow), FieldShotChannelSum(full, 200, stripRow), 6);
    EXPECT_GT(std::abs(FieldShotChannelSum(empty, 900, stripRow) - FieldShotChannelSum(full, 900, stripRow)), 30)
        << "the strip reaches the right edge only at 100 %";
    const std::string folder(pcFolder);
    if (CaptureWriteAsked("FIELD_LOADING_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(folder + "/FieldLoading0.png", empty));
        ASSERT_TRUE(WriteCaptureReference(folder + "/FieldLoading100.png", full));
        GTEST_SKIP() << "references written to " << folder;
    }
    ExpectNearReference(folder + "/FieldLoading0.png", empty, kFieldLoadingTolerance, kFieldLoadingOutlierShare);
    ExpectNearReference(folder + "/FieldLoading100.png", full, kFieldLoadingTolerance, kFieldLoadingOutlierShare);
}

} // namespace

// The script hooks on the field camera and the option bytes: the scripts' camera distance
// is held within the controller's range while the angles are stored as given; the option
// switches set the bytes the option window's system page shows; commands reach no window
// outside the game screen.

#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "client/ServiceHooks.h"
#include "script/ScriptServices.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

namespace {

// Calls the script hooks directly and compares the results with the field scene's camera and the
// game option record. Both are shared by the whole process, so the fixture keeps copies of them
// and writes these back after each test.
class ScriptSceneHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallScriptServiceHooks();
        m_kSavedCamera = FieldScene::Instance().GetCameraCtrl();
        m_kSavedOptions = GetGameOptions();
    }
    void TearDown() override {
        // The getter returns a reference, so this assignment overwrites the live controller,
        // including the distance range a test has set.
        FieldScene::Instance().GetCameraCtrl() = m_kSavedCamera;
        GetGameOptions() = m_kSavedOptions;
        RemoveServiceHooks();
    }

    CameraCtrl m_kSavedCamera;
    GameOptionRecord m_kSavedOptions;
};

TEST_F(ScriptSceneHooksTest, TheCameraDistanceIsHeldInRangeAndTheAnglesKeptAsGiven) {
    const ScriptServices& script = GetScriptServices();
    ASSERT_TRUE(script.m_kSetCamera && script.m_kGetCamera);
    FieldScene::Instance().GetCameraCtrl().SetDistanceRange(40.0f, 900.0f);
    const struct {
        // With the range 40 to 900, 5000 is held at 900, 10 is raised to 40 and 300 passes
        // unchanged.
        float m_fAsked;
        float m_fHeld;
    } cases[] = {{5000.0f, 900.0f}, {10.0f, 40.0f}, {300.0f, 300.0f}};
    for (const auto& c : cases) {
        // 395 lies beyond a full turn and -20 below zero, so any wrapping of the angles would show
        // in the values read back.
        script.m_kSetCamera(c.m_fAsked, 395.0f, -20.0f);
        float distance = 0.0f;
        float pitch = 0.0f;
        float heading = 0.0f;
        ASSERT_TRUE(script.m_kGetCamera(distance, pitch, heading));
        EXPECT_FLOAT_EQ(distance, c.m_fHeld) << c.m_fAsked;
        EXPECT_FLOAT_EQ(pitch, 395.0f) << "stored unchanged";
        EXPECT_FLOAT_EQ(heading, -20.0f);
    }
}

TEST_F(ScriptSceneHooksTest, OptionSwitchesSetTheSystemPagesBytes) {
    const auto& set = GetScriptServices().m_kSetOption;
    ASSERT_TRUE(set);
    const struct {
        ScriptOption m_eOption;
        std::size_t m_uiOffset;
    } cases[] = {{ScriptOption::ShowNPCName, 8},    {ScriptOption::ShowHPBar, 11},
                 {ScriptOption::ShowSPBar, 12},     {ScriptOption::ShowInterface, 13},
                 {ScriptOption::ShowBasicInfo, 52}, {ScriptOption::PlayGuide, 53}};
    for (const auto& c : cases) {
        // The pointer leads into the live record, so it is fetched once and read after both calls.
        // Switching off and then on proves a write whatever the byte held before.
        const std::uint8_t* flag = GetGameOptions().FlagAt(c.m_uiOffset);
        ASSERT_NE(flag, nullptr);
        set(c.m_eOption, false);
        EXPECT_EQ(*flag, 0) << c.m_uiOffset;
        set(c.m_eOption, true);
        EXPECT_EQ(*flag, 1) << c.m_uiOffset;
    }
}

TEST_F(ScriptSceneHooksTest, OutsideTheGameScreenNothingAnswers) {
    const ScriptServices& script = GetScriptServices();
    EXPECT_FALSE(script.m_kSendCommand(ScriptWindow::FreeStat, 21, 0));
    EXPECT_EQ(script.m_kFindElement(TutorialElement::FreeStatButton, 0, nullptr), nullptr);
    // An index of -1 must come back as null too, not reach into a slot list.
    EXPECT_EQ(script.m_kFindElement(TutorialElement::ShortCutSlot, -1, nullptr), nullptr);
    EXPECT_FALSE(script.m_kQuery(TutorialQuery::HasItem, "Anything"));
    script.m_kCloseShops(); // no game screen: nothing to close
}

} // namespace

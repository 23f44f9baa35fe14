// The saved sound volumes as the start-up applies them: 50 is full level, and a damaged
// file's larger value does not play louder than full.

#include "gameapp/MainApp.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(MainAppStartupTest, SavedVolumesBecomeLevelsOfAtMostOne) {
    const struct {
        std::uint32_t m_uiSaved;
        float m_fLevel;
    } cases[] = {{0, 0.0f}, {25, 0.5f}, {50, 1.0f}, {51, 1.0f}, {0xFFFFFFFFu, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(MainApp::SavedVolumeToLevel(c.m_uiSaved), c.m_fLevel) << c.m_uiSaved;
    }
}

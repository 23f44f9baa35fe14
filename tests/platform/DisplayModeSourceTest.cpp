// Display-mode sources: the fake one tests use and the SDL one the program uses, which
// reports every mode as X8R8G8B8.
#include "platform/DisplayModeSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

TEST(DisplayModeSource, FakeSourceAnswersPerAdapter) {
    platform::FakeDisplayModeSource source;
    const D3DDISPLAYMODE desktop{1280, 720, 60, D3DFMT_X8R8G8B8};
    EXPECT_EQ(source.AddAdapter(
                  desktop, {{640, 480, 60, D3DFMT_X8R8G8B8}, {1280, 720, 60, D3DFMT_X8R8G8B8}}),
              0u);
    EXPECT_EQ(source.AddAdapter(desktop, {}), 1u);
    EXPECT_EQ(source.GetAdapterCount(), 2u);
    EXPECT_EQ(source.GetModes(0).size(), 2u);
    EXPECT_TRUE(source.GetModes(1).empty());
    EXPECT_TRUE(source.GetModes(2).empty());
    D3DDISPLAYMODE mode{};
    EXPECT_TRUE(source.GetDesktopMode(1, mode));
    EXPECT_EQ(mode.Height, 720u);
    EXPECT_FALSE(source.GetDesktopMode(2, mode));
}

// The tests run on SDL's offscreen driver, which has one display with one mode.
TEST(DisplayModeSource, SdlModesAreReportedAsX8R8G8B8) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "offscreen") != 0) {
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
    platform::SdlDisplayModeSource source;
    ASSERT_TRUE(source.GetError().empty()) << source.GetError();
    ASSERT_EQ(source.GetAdapterCount(), 1u);
    const std::vector<D3DDISPLAYMODE> modes = source.GetModes(0);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].Width, 1024u);
    EXPECT_EQ(modes[0].Height, 768u);
    EXPECT_EQ(modes[0].Format, D3DFMT_X8R8G8B8);
    D3DDISPLAYMODE desktop{};
    ASSERT_TRUE(source.GetDesktopMode(0, desktop));
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    EXPECT_FALSE(source.GetDesktopMode(1, desktop));
}

} // namespace

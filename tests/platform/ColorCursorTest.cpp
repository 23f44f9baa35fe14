// The window system's colour cursors with SDL's offscreen video driver, and their
// absence without a video system.

#include "platform/ColorCursor.h"
#include "platform/AppWindow.h"
#include "platform/SdlInputInjection.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

TEST(ColorCursorTest, NoVideoSystemMakesNoCursor) {
    const std::vector<std::uint32_t> kPixels(32 * 32, 0xFF102030u);
    EXPECT_FALSE(platform::AreColorCursorsSupported());
    EXPECT_EQ(platform::CreateColorCursor(kPixels.data(), 32, 32, 0, 0), nullptr);
    EXPECT_FALSE(platform::SetColorCursor(nullptr));
    platform::FreeColorCursor(nullptr);
}

TEST(ColorCursorTest, ShapesAreMadeWhereTheVideoDriverMakesCursors) {
    std::optional<platform::SdlInputSession> session;
    session.emplace(false);
    ASSERT_TRUE(session->IsReady()) << session->GetError();
    // The offscreen driver of the tests makes no cursors; a desktop's does. Either way the
    // answer matches what creation gives, so the game picks the cursor that works.
    const bool bSupported = platform::AreColorCursorsSupported();
    const std::vector<std::uint32_t> kArrow(32 * 32, 0xFFFFFFFFu);
    // A hot spot outside the picture is moved into it rather than refused.
    platform::ColorCursor hArrow = platform::CreateColorCursor(kArrow.data(), 32, 32, 40, -3);
    EXPECT_EQ(hArrow != nullptr, bSupported);
    EXPECT_EQ(platform::SetColorCursor(hArrow), bSupported);
    EXPECT_EQ(platform::CreateColorCursor(nullptr, 32, 32, 0, 0), nullptr);
    EXPECT_EQ(platform::CreateColorCursor(kArrow.data(), 0, 32, 0, 0), nullptr);
    platform::FreeColorCursor(hArrow);
    platform::ShowSystemCursor(true);
    EXPECT_TRUE(platform::IsSystemCursorShown());
    platform::ShowSystemCursor(false);
    EXPECT_FALSE(platform::IsSystemCursorShown());
}

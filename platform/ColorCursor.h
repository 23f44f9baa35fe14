#pragma once
// The window system's colour cursors, the device cursor of the game: one picture per
// cursor shape, made once and then switched in. Without a video system (tests, tools) no
// cursor can be made and the game draws its own.

#include <cstdint>

namespace platform {

using ColorCursor = void*;

// True when the video system is up and makes colour cursors.
bool AreColorCursorsSupported();
// A cursor from width x height 0xAARRGGBB pixels, top row first; the hot spot is moved
// into the picture. Null without a video system or when the picture is refused.
ColorCursor CreateColorCursor(const std::uint32_t* puiPixels, int iWidth, int iHeight,
                              int iHotX, int iHotY);
// Makes the cursor the window's cursor; false for null or without a video system.
bool SetColorCursor(ColorCursor hCursor);
void FreeColorCursor(ColorCursor hCursor);

} // namespace platform

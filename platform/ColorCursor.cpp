// Colour cursors over SDL.

#include "platform/ColorCursor.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

// Finds out by making a cursor of one transparent pixel and freeing it again; false also while the
// video part is down.
bool AreColorCursorsSupported() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        return false;
    }
    const std::uint32_t uiPixel = 0;
    ColorCursor hProbe = CreateColorCursor(&uiPixel, 1, 1, 0, 0);
    if (!hProbe) {
        return false;
    }
    FreeColorCursor(hProbe);
    return true;
}

// Expects tightly packed rows of 32-bit ARGB pixels, width times height in all. The caller owns
// the result and releases it with FreeColorCursor.
ColorCursor CreateColorCursor(const std::uint32_t* puiPixels, int iWidth, int iHeight,
                              int iHotX, int iHotY) {
    if (!puiPixels || iWidth <= 0 || iHeight <= 0 || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return nullptr;
    }
    // SDL reads the pixels while it makes the cursor only.
    SDL_Surface* pkSurface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(puiPixels), iWidth, iHeight, 32, iWidth * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!pkSurface) {
        return nullptr;
    }
    // The hot spot is pulled inside the image: 40 on a cursor 32 wide becomes 31.
    SDL_Cursor* pkCursor = SDL_CreateColorCursor(pkSurface, std::clamp(iHotX, 0, iWidth - 1),
                                                 std::clamp(iHotY, 0, iHeight - 1));
    SDL_FreeSurface(pkSurface);
    return pkCursor;
}

bool SetColorCursor(ColorCursor hCursor) {
    if (!hCursor || !SDL_WasInit(SDL_INIT_VIDEO)) {
        return false;
    }
    SDL_SetCursor(static_cast<SDL_Cursor*>(hCursor));
    return true;
}

// Does nothing for null or once the video part is down, so cursors should be freed before SDL's
// video is shut down.
void FreeColorCursor(ColorCursor hCursor) {
    if (hCursor && SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(hCursor));
    }
}

} // namespace platform

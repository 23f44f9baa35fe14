/*
 * Asks SDL for the desktop mode and the mode list of each display and hands them to m_kModes as
 * one adapter per display, in SDL's display order. All the work happens in the constructor, which
 * starts SDL's video part for the duration of the query when it is not already running. A failure
 * leaves SDL's text in m_kError and keeps the adapters added before it.
 */
#include "platform/DisplayModeSource.h"

#include <SDL.h>

#include <algorithm>

namespace platform {
namespace {

D3DDISPLAYMODE ToD3DMode(const SDL_DisplayMode& mode) {
    return D3DDISPLAYMODE{static_cast<std::uint32_t>(std::max(mode.w, 0)),
                          static_cast<std::uint32_t>(std::max(mode.h, 0)),
                          static_cast<std::uint32_t>(std::max(mode.refresh_rate, 0)),
                          D3DFMT_X8R8G8B8};
}

bool SameMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    return a.Width == b.Width && a.Height == b.Height && a.RefreshRate == b.RefreshRate &&
           a.Format == b.Format;
}

} // namespace

SdlDisplayModeSource::SdlDisplayModeSource() {
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    // When video already runs, started is false, so neither this start nor the matching quit at
    // the end happens and the program's own video stays up.
    if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_kError = SDL_GetError();
        return;
    }
    const int displays = SDL_GetNumVideoDisplays();
    if (displays < 0) {
        m_kError = SDL_GetError();
    }
    // A negative count runs no pass and still reaches the quit below.
    for (int display = 0; display < displays; ++display) {
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
            m_kError = SDL_GetError();
            // Leaving the loop instead of returning lets a video part started here be shut down.
            break;
        }
        std::vector<D3DDISPLAYMODE> modes;
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode{};
            if (SDL_GetDisplayMode(display, i, &mode) != 0) {
                continue;
            }
            // Some drivers (offscreen) list their one mode without a size: it is the
            // desktop's.
            if (mode.w <= 0 || mode.h <= 0) {
                mode = desktop;
            }
            // Modes that differ only in the pixel layout become the same X8R8G8B8 mode.
            const D3DDISPLAYMODE d3dMode = ToD3DMode(mode);
            // 1920x1080 at 60 Hz in two pixel layouts gives one entry, while 59 Hz and 60 Hz stay
            // two.
            if (std::none_of(modes.begin(), modes.end(),
                             [&](const D3DDISPLAYMODE& m) { return SameMode(m, d3dMode); })) {
                modes.push_back(d3dMode);
            }
        }
        // Also covers a failed mode count, which is negative, so an adapter has at least one mode.
        if (modes.empty()) {
            modes.push_back(ToD3DMode(desktop));
        }
        m_kModes.AddAdapter(ToD3DMode(desktop), std::move(modes));
    }
    if (started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

} // namespace platform

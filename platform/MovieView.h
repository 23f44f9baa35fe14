#pragma once
// Where a movie is shown: a rectangle of a window's client area (the whole of it by
// default), drawn through OpenGL. The view draws with the context current on the window
// when there is one (the drawing device's), else with a context of its own; either way
// the window shows the picture at once (a buffer swap) and the context that was current
// is current again afterwards. A hidden view draws nothing.

#include "platform/D3D9Types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class MovieView {
public:
    ~MovieView();
    MovieView(const MovieView&) = delete;
    MovieView& operator=(const MovieView&) = delete;

    // A view over the window's client area; null with the reason when the window cannot
    // be drawn into.
    static std::unique_ptr<MovieView> Create(HWND window, std::string& error);

    HWND GetWindow() const;
    // The rectangle in client pixels, top left first.
    void SetRect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    void Show(bool shown);
    bool IsShown() const;

    // Shows a picture (BGRA rows, top first) stretched over the rectangle. `changed`
    // false draws the picture given last again without uploading it.
    bool Draw(const std::uint8_t* bgra, int width, int height, int stride, bool changed);
    // The pixel the window shows at client (x, y), as 0xAARRGGBB; false when it cannot be
    // read.
    bool ReadShownPixel(std::int32_t x, std::int32_t y, std::uint32_t& argb);

private:
    struct Impl;
    explicit MovieView(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_pkImpl;
};

} // namespace platform

/*
 * Draws small interface pictures into an RGBA buffer in memory and returns them as TGA bytes.
 * Fills overwrite pixels while captions blend over what is already there, so a background must be
 * drawn before its text. Both clip at the picture's edges, and the fonts come from one cache
 * shared by all pictures.
 */
#include "tools/demodata/DemoPicture.h"

#include "platform/FontDC.h"
#include "platform/PlatformFont.h"
#include "tools/demodata/TgaWriter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

// Button picks one of the four fills by its state number: 1 is the pressed look, 3 the disabled
// one.
const DemoButtonLooks kDemoButtonLooks = {
    {{84, 88, 116, 255}, {52, 54, 74, 255}, {120, 126, 164, 255}, {70, 70, 70, 255}},
    {170, 170, 200, 255},
    {240, 240, 250, 255},
    {150, 150, 150, 255},
};

namespace {

// One font per size and weight, made once: the demo tree is built many times by the tests.
const platform::PlatformFont* DemoPictureFont(int pixels, bool bold) {
    static std::mutex mutex;
    // Entries are never erased, so the raw pointers handed out stay valid. A null font would be
    // kept too, and Caption then returns false.
    static std::map<std::pair<int, bool>, std::unique_ptr<platform::PlatformFont>> fonts;
    std::lock_guard lock(mutex);
    auto it = fonts.find({pixels, bold});
    if (it == fonts.end()) {
        platform::FontRequest request;
        request.m_kFaceName = "DejaVu Sans";
        request.m_iHeight = -pixels;
        request.m_iWeight = bold ? 700 : 400;
        it = fonts.emplace(std::make_pair(pixels, bold), platform::PlatformFont::Create(request))
                 .first;
    }
    return it->second.get();
}

// Coverage must lie in 0-255: 0 keeps the lower value, 255 gives the upper one. Adding 127 rounds
// to nearest, so 52 under 240 at coverage 128 gives 37451 / 255 = 146.
std::uint8_t DemoBlend(std::uint8_t below, std::uint8_t above, unsigned coverage) {
    return static_cast<std::uint8_t>((below * (255 - coverage) + above * coverage + 127) / 255);
}

} // namespace

DemoPicture::DemoPicture(std::uint16_t width, std::uint16_t height)
    : m_usWidth(width), m_usHeight(height), m_kRGBA(std::size_t{width} * height * 4, 0) {}

// Replaces all four channels, alpha included. With x = -3 and w = 10, columns 0 to 6 are filled.
void DemoPicture::Fill(int x, int y, int w, int h, DemoColour colour) {
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + w, static_cast<int>(m_usWidth));
    const int y1 = std::min(y + h, static_cast<int>(m_usHeight));
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) {
            std::uint8_t* p = &m_kRGBA[(std::size_t(row) * m_usWidth + std::size_t(column)) * 4];
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b, p[3] = colour.a;
        }
    }
}

// The edge colour survives only as the rim; if twice the border reaches w or h, the whole panel
// stays edge-coloured.
void DemoPicture::Panel(int x, int y, int w, int h, int border, DemoColour fill, DemoColour edge) {
    Fill(x, y, w, h, edge);
    Fill(x + border, y + border, w - 2 * border, h - 2 * border, fill);
}

bool DemoPicture::Caption(int x, int y, int w, int h, std::string_view cp949, DemoColour colour,
                          int pixels, bool bold) {
    const platform::PlatformFont* font = DemoPictureFont(pixels, bold);
    if (!font || w <= 0 || h <= 0) {
        return false;
    }
    int textWidth = 0;
    int textHeight = 0;
    font->MeasureText(cp949, textWidth, textHeight);
    // White on black: the red channel is the text's coverage.
    platform::TextBitmap coverage(w, h);
    font->DrawText(coverage, (w - textWidth) / 2, (h - textHeight) / 2, cp949, 0xFFFFFF, false, 0);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const unsigned amount = (coverage.GetPixel(column, row) >> 16) & 0xFF;
            const int px = x + column;
            const int py = y + row;
            if (amount == 0 || px < 0 || py < 0 || px >= m_usWidth || py >= m_usHeight) {
                continue;
            }
            // The colour's alpha scales the coverage: full coverage at alpha 128 gives a share of
            // 128.
            const unsigned share = amount * colour.a / 255;
            std::uint8_t* p = &m_kRGBA[(std::size_t(py) * m_usWidth + std::size_t(px)) * 4];
            p[0] = DemoBlend(p[0], colour.r, share);
            p[1] = DemoBlend(p[1], colour.g, share);
            p[2] = DemoBlend(p[2], colour.b, share);
            // Taking the larger alpha keeps an opaque panel opaque under soft glyph edges.
            p[3] = std::max<std::uint8_t>(p[3], static_cast<std::uint8_t>(share));
        }
    }
    return true;
}

// States lie side by side, so with w = 80 state 2 starts at x + 160.
void DemoPicture::Button(int x, int y, int w, int h, std::string_view cp949, int states,
                         const DemoButtonLooks& looks, int pixels) {
    for (int state = 0; state < states && state < 4; ++state) {
        const int left = x + w * state;
        Panel(left, y, w, h, 1, looks.m_akFill[state], looks.m_kEdge);
        // The pressed look moves its caption down a texel, as a pushed button does.
        const int down = state == 1 ? 1 : 0;
        Caption(left, y + down, w, h, cp949,
                state == 3 ? looks.m_kDisabledCaption : looks.m_kCaption, pixels);
    }
}

std::vector<std::uint8_t> DemoPicture::ToTga() const {
    return WriteTga32Rle(m_usWidth, m_usHeight, m_kRGBA);
}

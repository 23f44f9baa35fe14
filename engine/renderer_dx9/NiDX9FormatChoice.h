#pragma once
// Which of the renderer's texture formats an image is stored in. A table is the
// renderer's 22 entries for one purpose (texture, render target, cube, cube render
// target): an entry is null when the device cannot use that format for that purpose.
//
// Source images pick the first entry, in an order set by the image's own format and the
// texture's preferences, that the global image converter can convert the image into.
// Rendered and dynamic textures have no image: they pick the first entry present.

#include "engine/core/NiPixelFormat.h"
#include "engine/core/NiTexture.h"
#include "engine/renderer_dx9/NiDX9PixelFormats.h"

#include <cstdint>

using NiDX9FormatTable = const NiPixelFormat* const*;

// Values of the format preferences' pixel layout and alpha format as this renderer
// reads them.
enum NiDX9PixelLayout : std::uint32_t {
    LAYOUT_PALETTIZED_8 = 0,
    LAYOUT_HIGH_COLOR_16 = 1,
    LAYOUT_TRUE_COLOR_32 = 2,
    LAYOUT_COMPRESSED = 3,
    LAYOUT_BUMPMAP = 4,
    LAYOUT_PALETTIZED_4 = 5,
    LAYOUT_DEFAULT = 6,
    LAYOUT_SINGLE_COLOR_8 = 7,
    LAYOUT_SINGLE_COLOR_16 = 8,
    LAYOUT_SINGLE_COLOR_32 = 9,
    LAYOUT_DOUBLE_COLOR_32 = 10,
    LAYOUT_DOUBLE_COLOR_64 = 11,
    LAYOUT_FLOAT_COLOR_64 = 12,
    LAYOUT_FLOAT_COLOR_128 = 13,
};
enum NiDX9AlphaFormat : std::uint32_t {
    ALPHA_NONE = 0,
    ALPHA_BINARY = 1,
    ALPHA_SMOOTH = 2,
};

// The entry for a source image; null when none fits (or the source is tiled).
const NiPixelFormat* ChooseSourceFormat(const NiPixelFormat& source,
                                        const NiTexture::FormatPrefs& prefs,
                                        NiDX9FormatTable table);
// The entry for a texture without an image; null when none is present.
const NiPixelFormat* ChooseRenderFormat(const NiTexture::FormatPrefs& prefs,
                                        NiDX9FormatTable table);

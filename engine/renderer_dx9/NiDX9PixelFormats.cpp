/*
 * Translates between Direct3D 9 format codes and the engine's pixel descriptions, in both
 * directions. Going to the engine, a code is looked up in one table of layouts and stored in the
 * result as its renderer hint. Going back, a hint that is set wins outright; without one the
 * format is worked out from the engine's format code, the bits per pixel and the channel masks or
 * widths. The hint is what lets a description return to its exact code where several codes share
 * one layout. A fixed table, indexed by the renderer's own texture format numbers, serves a
 * separate lookup.
 */
#include "engine/renderer_dx9/NiDX9PixelFormats.h"

namespace {

using Channel = NiPixelFormat::NiComponentSpec;

using NiDX9FormatCodes::COMP_OFFSET_Q;
using NiDX9FormatCodes::COMP_OFFSET_W;
using NiDX9FormatCodes::FORMAT_FOUR_CHANNELS;
using NiDX9FormatCodes::FORMAT_ONE_CHANNEL;
using NiDX9FormatCodes::FORMAT_TWO_CHANNELS;
using NiDX9FormatCodes::REP_FLOAT;
using NiDX9FormatCodes::REP_HALF;

// Builds one channel for the table below. The bit count comes before the representation, unlike
// the order of the fields it fills, so that callers can leave the representation at normalized
// integer.
constexpr Channel C(std::uint32_t type, std::uint8_t bits,
                    std::uint32_t rep = NiPixelFormat::REP_NORM_INT, std::uint8_t flag = 1) {
    return Channel{type, rep, bits, flag};
}
constexpr Channel R(std::uint8_t bits, std::uint32_t rep = NiPixelFormat::REP_NORM_INT) {
    return C(NiPixelFormat::COMP_RED, bits, rep);
}
constexpr Channel G(std::uint8_t bits, std::uint32_t rep = NiPixelFormat::REP_NORM_INT) {
    return C(NiPixelFormat::COMP_GREEN, bits, rep);
}
constexpr Channel B(std::uint8_t bits, std::uint32_t rep = NiPixelFormat::REP_NORM_INT) {
    return C(NiPixelFormat::COMP_BLUE, bits, rep);
}
constexpr Channel A(std::uint8_t bits, std::uint32_t rep = NiPixelFormat::REP_NORM_INT) {
    return C(NiPixelFormat::COMP_ALPHA, bits, rep);
}
// Padding takes up bits but carries no value, so it has an unknown representation and is the one
// helper here that passes 0 for the flag. It still has to be listed, since the channels after it
// start above its bits, as in D3DFMT_D24X8, where the depth begins at bit 8.
constexpr Channel X(std::uint8_t bits) {
    return C(NiPixelFormat::COMP_FILLER, bits, NiPixelFormat::REP_UNKNOWN, 0);
}
constexpr Channel L(std::uint8_t bits) {
    return C(NiPixelFormat::COMP_LUMA, bits);
}
constexpr Channel U(std::uint8_t bits) {
    return C(NiPixelFormat::COMP_OFFSET_U, bits);
}
constexpr Channel V(std::uint8_t bits) {
    return C(NiPixelFormat::COMP_OFFSET_V, bits);
}
constexpr Channel W(std::uint8_t bits) {
    return C(COMP_OFFSET_W, bits);
}
constexpr Channel Q(std::uint8_t bits) {
    return C(COMP_OFFSET_Q, bits);
}
constexpr Channel D(std::uint8_t bits, std::uint32_t rep = NiPixelFormat::REP_NORM_INT) {
    return C(NiPixelFormat::COMP_DEPTH, bits, rep);
}
constexpr Channel S(std::uint8_t bits) {
    return C(NiPixelFormat::COMP_STENCIL, bits);
}
// A palette index is a lookup number and not an intensity, hence its own representation in place
// of the normalized default.
constexpr Channel I(std::uint8_t bits) {
    return C(NiPixelFormat::COMP_INDEX, bits, NiPixelFormat::REP_INDEX);
}

// One row of the table: a Direct3D code and the layout it stands for. The order of the channels
// sets their bit positions: B(5), G(5), R(5), X(1) puts blue in bits 0 to 4, green in 5 to 9 and
// red in 10 to 14, which is the red mask 0x7C00 that the reverse conversion tests for.
struct Layout {
    D3DFORMAT m_eFormat;
    NiPixelFormat m_kPixelFormat;
};

constexpr std::uint32_t RGB = NiPixelFormat::FORMAT_RGB;
constexpr std::uint32_t RGBA = NiPixelFormat::FORMAT_RGBA;
constexpr std::uint32_t BUMP = NiPixelFormat::FORMAT_BUMP;
constexpr std::uint32_t BUMPLUMA = NiPixelFormat::FORMAT_BUMPLUMA;
constexpr std::uint32_t DEPTH = NiPixelFormat::FORMAT_DEPTH_STENCIL;

// Channels from the lowest bits up, as Direct3D names them from the highest down.
const Layout kLayouts[] = {
    {D3DFMT_R8G8B8, NiPixelFormat::BGR888},
    {D3DFMT_A8R8G8B8, NiPixelFormat::BGRA8888},
    {D3DFMT_X8R8G8B8, {RGB, 32, B(8), G(8), R(8), X(8)}},
    {D3DFMT_R5G6B5, NiPixelFormat::BGR565},
    {D3DFMT_X1R5G5B5, {RGB, 16, B(5), G(5), R(5), X(1)}},
    {D3DFMT_A1R5G5B5, NiPixelFormat::BGRA16},
    {D3DFMT_A4R4G4B4, NiPixelFormat::BGRA4444},
    {D3DFMT_R3G3B2, {RGB, 8, B(2), G(3), R(3)}},
    {D3DFMT_A8, {RGBA, 8, A(8)}},
    {D3DFMT_A8R3G3B2, {RGBA, 16, B(2), G(3), R(3), A(8)}},
    {D3DFMT_X4R4G4B4, {RGB, 16, B(4), G(4), R(4), X(4)}},
    {D3DFMT_A2B10G10R10, {RGBA, 32, R(10), G(10), B(10), A(2)}},
    {D3DFMT_A8B8G8R8, NiPixelFormat::RGBA32},
    {D3DFMT_X8B8G8R8, {RGB, 32, R(8), G(8), B(8), X(8)}},
    {D3DFMT_G16R16, {RGB, 32, R(16), G(16)}},
    {D3DFMT_A2R10G10B10, {RGBA, 32, B(10), G(10), R(10), A(2)}},
    // The integer and the half-float 64-bit layouts share one description.
    {D3DFMT_A16B16G16R16,
     {FORMAT_FOUR_CHANNELS, 64, R(16, REP_HALF), G(16, REP_HALF), B(16, REP_HALF),
      A(16, REP_HALF)}},
    {D3DFMT_A16B16G16R16F,
     {FORMAT_FOUR_CHANNELS, 64, R(16, REP_HALF), G(16, REP_HALF), B(16, REP_HALF),
      A(16, REP_HALF)}},
    {D3DFMT_A8P8, {NiPixelFormat::FORMAT_PALALPHA, 16, I(8), A(8)}},
    {D3DFMT_P8, NiPixelFormat::PAL8},
    {D3DFMT_L8, {RGB, 8, L(8)}},
    {D3DFMT_A8L8, {RGBA, 16, L(8), A(8)}},
    {D3DFMT_A4L4, {RGBA, 8, L(4), A(4)}},
    {D3DFMT_V8U8, NiPixelFormat::BUMP16},
    {D3DFMT_L6V5U5, {BUMPLUMA, 16, U(5), V(5), L(6)}},
    {D3DFMT_X8L8V8U8, NiPixelFormat::BUMPLUMA32},
    {D3DFMT_Q8W8V8U8, {BUMP, 32, U(8), V(8), W(8), Q(8)}},
    {D3DFMT_V16U16, {BUMP, 32, U(16), V(16)}},
    {D3DFMT_A2W10V10U10, {BUMP, 32, U(10), V(10), W(10), A(2)}},
    // Lockable and plain 16-bit depth share one description.
    {D3DFMT_D16_LOCKABLE, {DEPTH, 16, D(16)}},
    {D3DFMT_D16, {DEPTH, 16, D(16)}},
    {D3DFMT_D32, {DEPTH, 32, D(32)}},
    {D3DFMT_D15S1, {DEPTH, 16, S(1), D(15)}},
    {D3DFMT_D24S8, {DEPTH, 32, S(8), D(24)}},
    {D3DFMT_D24X8, {DEPTH, 32, X(8), D(24)}},
    {D3DFMT_D24X4S4, {DEPTH, 32, S(4), X(4), D(24)}},
    {D3DFMT_L16, {RGB, 16, L(16)}},
    // The two floating-point depth formats share one description.
    {D3DFMT_D32F_LOCKABLE, {DEPTH, 32, D(32, REP_FLOAT)}},
    {D3DFMT_D24FS8, {DEPTH, 32, D(32, REP_FLOAT)}},
    {D3DFMT_Q16W16V16U16, {BUMP, 64, U(16), V(16), W(16), Q(16)}},
    {D3DFMT_R16F, {FORMAT_ONE_CHANNEL, 16, R(16, REP_HALF)}},
    {D3DFMT_G16R16F, {FORMAT_TWO_CHANNELS, 32, R(16, REP_HALF), G(16, REP_HALF)}},
    {D3DFMT_R32F, {FORMAT_ONE_CHANNEL, 32, R(32, REP_FLOAT)}},
    {D3DFMT_G32R32F, {FORMAT_TWO_CHANNELS, 64, R(32, REP_FLOAT), G(32, REP_FLOAT)}},
    {D3DFMT_A32B32G32R32F,
     {FORMAT_FOUR_CHANNELS, 128, R(32, REP_FLOAT), G(32, REP_FLOAT), B(32, REP_FLOAT),
      A(32, REP_FLOAT)}},
    {D3DFMT_CxV8U8, {BUMP, 16, U(8), V(8)}},
    {D3DFMT_DXT1, NiPixelFormat::DXT1},
    {D3DFMT_DXT3, NiPixelFormat::DXT3},
    {D3DFMT_DXT5, NiPixelFormat::DXT5},
};

// The position in this array is the NiDX9TextureFormat value, so the order must follow that enum:
// TEX_DXT5 is 10 and finds D3DFMT_DXT5 as the first entry of the third row. The two palette
// formats at 6 and 7 hold D3DFMT_UNKNOWN to keep the later entries in place.
constexpr D3DFORMAT kTextureFormats[TEX_NUM] = {
    D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,        D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5,      D3DFMT_A4R4G4B4,
    D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN,       D3DFMT_UNKNOWN,  D3DFMT_DXT1,          D3DFMT_DXT3,
    D3DFMT_DXT5,     D3DFMT_V8U8,          D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8,      D3DFMT_L8,
    D3DFMT_A8,       D3DFMT_R16F,          D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F, D3DFMT_R32F,
    D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F,
};

} // namespace

D3DFORMAT GetD3DFormatOfTextureFormat(std::uint32_t textureFormat) {
    // The bound also covers TEX_NUM itself, which stands for "no format" and would index one past
    // the end.
    return textureFormat < TEX_NUM ? kTextureFormats[textureFormat] : D3DFMT_UNKNOWN;
}

// Searches the table from the top and stops at the match; each code has one row. The result says
// whether a row was found, but pixelFormat is overwritten either way.
bool D3DFormatToPixelFormat(D3DFORMAT format, NiPixelFormat& pixelFormat) {
    bool found = false;
    // Start from the unknown layout, so that a miss does not leave the caller's earlier contents
    // behind.
    pixelFormat = NiPixelFormat(NiPixelFormat::FORMAT_UNKNOWN, 0);
    for (const Layout& layout : kLayouts) {
        if (layout.m_eFormat == format) {
            pixelFormat = layout.m_kPixelFormat;
            found = true;
            break;
        }
    }
    // The hint goes in after the copy, which would otherwise replace it with the table row's own.
    // It is set on a miss too, so even a code without a row converts back to itself.
    pixelFormat.SetRendererHint(static_cast<std::int32_t>(format));
    pixelFormat.SetExtraData(0);
    return found;
}

// The search result is dropped here: for a code without a row the caller still gets an object,
// with the unknown layout and the hint set.
NiPixelFormat* NewPixelFormatFromD3DFormat(D3DFORMAT format) {
    auto* pixelFormat = new NiPixelFormat;
    D3DFormatToPixelFormat(format, *pixelFormat);
    return pixelFormat;
}

namespace {

// Tells formats of one size apart by where red lies, so the description must give its channels in
// the true bit order. A red mask of 0 means there is no red channel, which is read as luminance.
D3DFORMAT ColourWithoutAlpha(const NiPixelFormat& format) {
    const std::uint32_t red = format.GetMask(NiPixelFormat::COMP_RED);
    switch (format.GetBitsPerPixel()) {
    case 8:
        // In D3DFMT_R3G3B2 blue takes bits 0 and 1, green 2 to 4 and red 5 to 7, which gives 0xE0.
        return red == 0xE0 ? D3DFMT_R3G3B2 : red == 0 ? D3DFMT_L8 : D3DFMT_UNKNOWN;
    case 16:
        switch (red) {
        // Five bits of blue and six of green put red at bits 11 to 15, so 0xF800; with five bits
        // of green it starts one bit lower, at 0x7C00.
        case 0xF800:
            return D3DFMT_R5G6B5;
        case 0x7C00:
            return D3DFMT_X1R5G5B5;
        case 0x0F00:
            return D3DFMT_X4R4G4B4;
        case 0:
            return D3DFMT_L16;
        default:
            return D3DFMT_UNKNOWN;
        }
    // One 24-bit colour format is known, so the channel order is not checked.
    case 24:
        return D3DFMT_R8G8B8;
    case 32:
        switch (red) {
        case 0xFF0000:
            return D3DFMT_X8R8G8B8;
        case 0xFF:
            return D3DFMT_X8B8G8R8;
        case 0xFFFF0000:
            return D3DFMT_G16R16;
        default:
            return D3DFMT_UNKNOWN;
        }
    default:
        return D3DFMT_UNKNOWN;
    }
}

// The counterpart for descriptions with alpha. Alpha itself is not tested: the engine's format
// code already promises it, and size and red mask settle the rest.
D3DFORMAT ColourWithAlpha(const NiPixelFormat& format) {
    const std::uint32_t red = format.GetMask(NiPixelFormat::COMP_RED);
    switch (format.GetBitsPerPixel()) {
    case 8: {
        const std::uint32_t luma = format.GetMask(NiPixelFormat::COMP_LUMA);
        // Neither 8-bit format has red, so luminance decides: none means alpha alone, while 0xF is
        // luminance in the low four bits with alpha above it.
        return luma == 0 ? D3DFMT_A8 : luma == 0xF ? D3DFMT_A4L4 : D3DFMT_UNKNOWN;
    }
    case 16:
        switch (red) {
        case 0x7C00:
            return D3DFMT_A1R5G5B5;
        case 0x0F00:
            return D3DFMT_A4R4G4B4;
        case 0xE0:
            return D3DFMT_A8R3G3B2;
        case 0:
            return D3DFMT_A8L8;
        default:
            return D3DFMT_UNKNOWN;
        }
    case 32:
        // The masks separate both the channel order and the width: 0xFF and 0x3FF are red in the
        // lowest 8 or 10 bits, 0xFF0000 and 0x3FF00000 are red above green and blue.
        switch (red) {
        case 0xFF0000:
            return D3DFMT_A8R8G8B8;
        case 0x3FF:
            return D3DFMT_A2B10G10R10;
        case 0xFF:
            return D3DFMT_A8B8G8R8;
        case 0x3FF00000:
            return D3DFMT_A2R10G10B10;
        default:
            return D3DFMT_UNKNOWN;
        }
    // From here on the size alone decides. The 64-bit integer format has the same description as
    // the half-float one, so it can be returned only through the renderer hint.
    case 64:
        return D3DFMT_A16B16G16R16F;
    case 128:
        return D3DFMT_A32B32G32R32F;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Picks a format by channel count and total size, which together give the width of a channel: two
// channels in 32 bits are 16 bits each, hence D3DFMT_G16R16F. The representation is not consulted.
D3DFORMAT Channels(const NiPixelFormat& format) {
    const std::uint32_t bits = format.GetBitsPerPixel();
    switch (format.GetFormat()) {
    case FORMAT_ONE_CHANNEL:
        // The single 8-bit channel is the one case that needs a mask, because alpha and luminance
        // have the same size.
        if (bits == 8) {
            return format.GetMask(NiPixelFormat::COMP_ALPHA) != 0 ? D3DFMT_A8 : D3DFMT_L8;
        }
        return bits == 16 ? D3DFMT_R16F : bits == 32 ? D3DFMT_R32F : D3DFMT_UNKNOWN;
    case FORMAT_TWO_CHANNELS:
        return bits == 16   ? D3DFMT_A8L8
               : bits == 32 ? D3DFMT_G16R16F
               : bits == 64 ? D3DFMT_G32R32F
                            : D3DFMT_UNKNOWN;
    case FORMAT_FOUR_CHANNELS:
        return bits == 32    ? D3DFMT_A8R8G8B8
               : bits == 64  ? D3DFMT_A16B16G16R16F
               : bits == 128 ? D3DFMT_A32B32G32R32F
                             : D3DFMT_UNKNOWN;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Adds up the depth and stencil widths over all component slots, so the order of the channels does
// not matter here, unlike in the colour functions.
D3DFORMAT DepthStencil(const NiPixelFormat& format) {
    std::uint32_t depthBits = 0;
    std::uint32_t stencilBits = 0;
    for (unsigned int i = 0; i < NiPixelFormat::NUM_COMPS; ++i) {
        const NiPixelFormat::NiComponentSpec& channel = format.GetComponent(i);
        if (channel.m_eComponent == NiPixelFormat::COMP_DEPTH) {
            depthBits += channel.m_ucBPC;
        } else if (channel.m_eComponent == NiPixelFormat::COMP_STENCIL) {
            stencilBits += channel.m_ucBPC;
        }
    }
    // A 16-bit description without a one-bit stencil becomes plain D3DFMT_D16; the lockable
    // variant comes back only through the hint.
    if (format.GetBitsPerPixel() == 16) {
        return stencilBits == 1 ? D3DFMT_D15S1 : D3DFMT_D16;
    }
    if (format.GetBitsPerPixel() == 32) {
        if (stencilBits == 4) {
            return D3DFMT_D24X4S4;
        }
        if (stencilBits == 8) {
            return D3DFMT_D24S8;
        }
        // No 4-bit or 8-bit stencil was found, so the depth width tells padding from depth: 24
        // depth bits leave 8 unused, anything else counts as a full 32.
        return depthBits == 24 ? D3DFMT_D24X8 : D3DFMT_D32;
    }
    return D3DFMT_UNKNOWN;
}

} // namespace

D3DFORMAT PixelFormatToD3DFormat(const NiPixelFormat& pixelFormat) {
    // A hint of -1 means none was set. Any other value is returned as it is, without comparing it
    // with the layout, so code that changes a layout must reset the hint as well.
    if (pixelFormat.GetRendererHint() != -1) {
        return static_cast<D3DFORMAT>(pixelFormat.GetRendererHint());
    }
    const std::uint32_t bits = pixelFormat.GetBitsPerPixel();
    switch (pixelFormat.GetFormat()) {
    case NiPixelFormat::FORMAT_RGB:
        return ColourWithoutAlpha(pixelFormat);
    case NiPixelFormat::FORMAT_RGBA:
        return ColourWithAlpha(pixelFormat);
    case NiPixelFormat::FORMAT_PAL:
    case NiPixelFormat::FORMAT_PALALPHA:
        return D3DFMT_P8;
    case NiPixelFormat::FORMAT_DXT1:
        return D3DFMT_DXT1;
    case NiPixelFormat::FORMAT_DXT3:
        return D3DFMT_DXT3;
    case NiPixelFormat::FORMAT_DXT5:
        return D3DFMT_DXT5;
    case NiPixelFormat::FORMAT_BUMP:
        return D3DFMT_V8U8;
    case NiPixelFormat::FORMAT_BUMPLUMA:
        // The two layouts with luminance differ in size, so the bit count is enough to choose.
        return bits == 16 ? D3DFMT_L6V5U5 : bits == 32 ? D3DFMT_X8L8V8U8 : D3DFMT_UNKNOWN;
    case FORMAT_ONE_CHANNEL:
    case FORMAT_TWO_CHANNELS:
    case FORMAT_FOUR_CHANNELS:
        return Channels(pixelFormat);
    case NiPixelFormat::FORMAT_DEPTH_STENCIL:
        return DepthStencil(pixelFormat);
    default:
        return D3DFMT_UNKNOWN;
    }
}

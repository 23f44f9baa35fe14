/*
 * Maps Direct3D 9 pixel formats to the way OpenGL stores them and works out how their pixels lie
 * in memory. Small builders fill the rows of one constant table; lookups scan it and hand out
 * pointers into it, or null for a format without a row. Back buffers ask a variant that answers
 * two 32-bit formats itself and leaves the others to the table. The layout function takes a row's
 * byte count to size an image, and two formats marked for conversion are expanded on the CPU into
 * RGBA floats. The only shared state is function-local statics, built on first use and constant
 * afterwards.
 */
#include "platform/D3D9GlImpl.h"

#include <algorithm>
#include <cstring>

namespace platform::gl_d3d9 {
namespace {

// Leaves the other fields at their defaults: uncompressed, no depth, no conversion, and r, g, b, a
// read straight through. The byte count is that of the Direct3D pixel and drives the pitch in
// ImageLayout.
GlFormat Plain(GLenum internal, GLenum format, GLenum type, std::uint32_t bytes) {
    GlFormat f;
    f.m_eInternal = internal;
    f.m_eFormat = format;
    f.m_eType = type;
    f.m_uiBytes = bytes;
    return f;
}

// Works on its own copy, so a shared format passed in stays unchanged. The swizzle alters what a
// shader reads, not what is stored.
GlFormat Swizzled(GlFormat f, GLint r, GLint g, GLint b, GLint a) {
    f.m_aiSwizzle[0] = r;
    f.m_aiSwizzle[1] = g;
    f.m_aiSwizzle[2] = b;
    f.m_aiSwizzle[3] = a;
    return f;
}

// Format and type stay 0, because compressed blocks are not described by a pixel format and type;
// the byte count is per 4 x 4 block.
GlFormat Compressed(GLenum internal, std::uint32_t blockBytes) {
    GlFormat f;
    f.m_eInternal = internal;
    f.m_uiBytes = blockBytes;
    f.m_bCompressed = true;
    return f;
}

// The byte count follows Direct3D's layout and may differ from GL's storage: D15S1 counts 2 bytes
// a pixel but is stored as 24-bit depth with 8-bit stencil.
GlFormat Depth(GLenum internal, bool stencil, std::uint32_t bytes) {
    GlFormat f;
    f.m_eInternal = internal;
    f.m_eFormat = stencil ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT;
    f.m_eType = stencil ? GL_UNSIGNED_INT_24_8 : GL_UNSIGNED_INT;
    f.m_uiBytes = bytes;
    f.m_bDepth = true;
    f.m_bStencil = stencil;
    return f;
}

// The byte count describes the packed source pixel, while format and type describe the four floats
// ConvertForUpload writes. Source bytes therefore cannot go to GL under this format without that
// conversion.
GlFormat Converted(GlFormat::Convert convert, std::uint32_t bytes) {
    GlFormat f = Plain(GL_RGBA16F, GL_RGBA, GL_FLOAT, bytes);
    f.m_eConvert = convert;
    return f;
}

struct Entry {
    D3DFORMAT m_eD3D;
    GlFormat m_kGl;
};

// Direct3D keeps 32-bit pixels as little-endian words with alpha on top (bytes B, G, R,
// A); GL reads the same memory as BGRA with the reversed packed types. Channels a format
// lacks read as Direct3D reads them: colour 1 for missing channels of float and
// two-channel formats, alpha 1 where there is no alpha, colour 0 for A8.
const std::vector<Entry>& Table() {
    // Callers keep pointers into this vector, so it must not grow or be reordered once built. Each
    // Direct3D format has one row, though several may share a GL format.
    static const std::vector<Entry> table = {
        {D3DFMT_A8R8G8B8, Plain(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4)},
        {D3DFMT_X8R8G8B8, Swizzled(Plain(GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4), GL_RED,
                                   GL_GREEN, GL_BLUE, GL_ONE)},
        {D3DFMT_A8B8G8R8, Plain(GL_RGBA8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, 4)},
        {D3DFMT_X8B8G8R8, Swizzled(Plain(GL_RGB8, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, 4), GL_RED,
                                   GL_GREEN, GL_BLUE, GL_ONE)},
        {D3DFMT_R8G8B8, Plain(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3)},
        {D3DFMT_R5G6B5, Plain(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2)},
        {D3DFMT_X1R5G5B5, Swizzled(Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2),
                                   GL_RED, GL_GREEN, GL_BLUE, GL_ONE)},
        {D3DFMT_A1R5G5B5, Plain(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2)},
        {D3DFMT_A4R4G4B4, Plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2)},
        {D3DFMT_X4R4G4B4, Swizzled(Plain(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2),
                                   GL_RED, GL_GREEN, GL_BLUE, GL_ONE)},
        {D3DFMT_A2R10G10B10, Plain(GL_RGB10_A2, GL_BGRA, GL_UNSIGNED_INT_2_10_10_10_REV, 4)},
        {D3DFMT_A2B10G10R10, Plain(GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4)},
        {D3DFMT_L8,
         Swizzled(Plain(GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1), GL_RED, GL_RED, GL_RED, GL_ONE)},
        {D3DFMT_A8,
         Swizzled(Plain(GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1), GL_ZERO, GL_ZERO, GL_ZERO, GL_RED)},
        {D3DFMT_A8L8,
         Swizzled(Plain(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2), GL_RED, GL_RED, GL_RED, GL_GREEN)},
        {D3DFMT_L16,
         Swizzled(Plain(GL_R16, GL_RED, GL_UNSIGNED_SHORT, 2), GL_RED, GL_RED, GL_RED, GL_ONE)},
        {D3DFMT_G16R16,
         Swizzled(Plain(GL_RG16, GL_RG, GL_UNSIGNED_SHORT, 4), GL_RED, GL_GREEN, GL_ONE, GL_ONE)},
        {D3DFMT_A16B16G16R16, Plain(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, 8)},
        {D3DFMT_V8U8,
         Swizzled(Plain(GL_RG8_SNORM, GL_RG, GL_BYTE, 2), GL_RED, GL_GREEN, GL_ONE, GL_ONE)},
        {D3DFMT_Q8W8V8U8, Plain(GL_RGBA8_SNORM, GL_RGBA, GL_BYTE, 4)},
        {D3DFMT_V16U16,
         Swizzled(Plain(GL_RG16_SNORM, GL_RG, GL_SHORT, 4), GL_RED, GL_GREEN, GL_ONE, GL_ONE)},
        {D3DFMT_X8L8V8U8, Converted(GlFormat::X8L8V8U8, 4)},
        {D3DFMT_L6V5U5, Converted(GlFormat::L6V5U5, 2)},
        {D3DFMT_R16F,
         Swizzled(Plain(GL_R16F, GL_RED, GL_HALF_FLOAT, 2), GL_RED, GL_ONE, GL_ONE, GL_ONE)},
        {D3DFMT_G16R16F,
         Swizzled(Plain(GL_RG16F, GL_RG, GL_HALF_FLOAT, 4), GL_RED, GL_GREEN, GL_ONE, GL_ONE)},
        {D3DFMT_A16B16G16R16F, Plain(GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8)},
        {D3DFMT_R32F,
         Swizzled(Plain(GL_R32F, GL_RED, GL_FLOAT, 4), GL_RED, GL_ONE, GL_ONE, GL_ONE)},
        {D3DFMT_G32R32F,
         Swizzled(Plain(GL_RG32F, GL_RG, GL_FLOAT, 8), GL_RED, GL_GREEN, GL_ONE, GL_ONE)},
        {D3DFMT_A32B32G32R32F, Plain(GL_RGBA32F, GL_RGBA, GL_FLOAT, 16)},
        {D3DFMT_DXT1, Compressed(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 8)},
        {D3DFMT_DXT2, Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16)},
        {D3DFMT_DXT3, Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 16)},
        {D3DFMT_DXT4, Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16)},
        {D3DFMT_DXT5, Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 16)},
        {D3DFMT_D16, Depth(GL_DEPTH_COMPONENT16, false, 2)},
        {D3DFMT_D16_LOCKABLE, Depth(GL_DEPTH_COMPONENT16, false, 2)},
        {D3DFMT_D15S1, Depth(GL_DEPTH24_STENCIL8, true, 2)},
        {D3DFMT_D24X8, Depth(GL_DEPTH_COMPONENT24, false, 4)},
        {D3DFMT_D24S8, Depth(GL_DEPTH24_STENCIL8, true, 4)},
        {D3DFMT_D24X4S4, Depth(GL_DEPTH24_STENCIL8, true, 4)},
        {D3DFMT_D32, Depth(GL_DEPTH_COMPONENT32, false, 4)},
        {D3DFMT_D32F_LOCKABLE, Depth(GL_DEPTH_COMPONENT32F, false, 4)},
        {D3DFMT_D24FS8, Depth(GL_DEPTH32F_STENCIL8, true, 4)},
    };
    return table;
}

// Two's complement reaches one step further below zero than above it, so the lowest value is
// clamped: -128 / 127 is about -1.008 and becomes -1, while 127 gives exactly 1.
float Signed(std::int32_t value, std::int32_t max) {
    return std::max(static_cast<float>(value) / static_cast<float>(max), -1.0f);
}

} // namespace

// The result points into the static table: the caller must not free it, and it stays valid until
// static destruction.
const GlFormat* FindGlFormat(D3DFORMAT format) {
    for (const Entry& entry : Table()) {
        if (entry.m_eD3D == format) {
            return &entry.m_kGl;
        }
    }
    return nullptr;
}

const GlFormat* FindBackBufferGlFormat(D3DFORMAT format) {
    // The unsized internal format with BGRA pixels is what drivers keep windows in (a sized
    // one may be stored in another channel order), so the present copies rows as they are.
    static const GlFormat withAlpha = Plain(GL_RGBA, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4);
    // Built after withAlpha, which it copies. The swizzle makes sampling return alpha 1, but the
    // stored alpha still exists, hence the extra flag.
    static const GlFormat withoutAlpha = [] {
        GlFormat f = Swizzled(withAlpha, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        f.m_bAlphaKeptOne = true;
        return f;
    }();
    // These two formats also have table rows with sized internal formats, so they must be caught
    // before the fallback.
    if (format == D3DFMT_A8R8G8B8) {
        return &withAlpha;
    }
    if (format == D3DFMT_X8R8G8B8) {
        return &withoutAlpha;
    }
    return FindGlFormat(format);
}

void ImageLayout(const GlFormat& format, std::uint32_t width, std::uint32_t height,
                 std::uint32_t& pitch, std::uint32_t& rows) {
    if (format.m_bCompressed) {
        // Rounds up to whole blocks: a DXT1 image 5 wide has (5 + 3) / 4 = 2 blocks, a pitch of 16
        // bytes. A 1 x 1 level still takes a full block.
        pitch = (width + 3) / 4 * format.m_uiBytes;
        rows = (height + 3) / 4;
        return;
    }
    // Rows are packed without padding: R8G8B8 at width 5 has a pitch of 15 bytes, not 16.
    pitch = width * format.m_uiBytes;
    rows = height;
}

// Call it only for a format with a conversion set: whatever is not X8L8V8U8 is decoded as L6V5U5.
// Source rows are stepped by `pitch`, which may exceed the pixel bytes; the result is tightly
// packed, and empty for a zero width or height.
std::vector<float> ConvertForUpload(const GlFormat& format, const std::uint8_t* bytes,
                                    std::uint32_t width, std::uint32_t height,
                                    std::uint32_t pitch) {
    // Widened before multiplying, so the count is not computed in 32 bits where size_t is larger.
    std::vector<float> texels(static_cast<std::size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = bytes + static_cast<std::size_t>(y) * pitch;
        for (std::uint32_t x = 0; x < width; ++x) {
            float* out = &texels[(static_cast<std::size_t>(y) * width + x) * 4];
            if (format.m_eConvert == GlFormat::X8L8V8U8) {
                // Bytes are U, V, L and an unused fourth; U and V are signed, L is unsigned.
                const std::uint8_t* p = row + x * 4;
                out[0] = Signed(static_cast<std::int8_t>(p[0]), 127);
                out[1] = Signed(static_cast<std::int8_t>(p[1]), 127);
                out[2] = static_cast<float>(p[2]) / 255.0f;
            } else {
                std::uint16_t word = 0;
                // Copied rather than read through a cast pointer, since the row need not be
                // aligned for 16-bit access.
                std::memcpy(&word, row + x * 2, 2);
                // U and V are 5-bit two's complement numbers, L a 6-bit unsigned one.
                const std::int32_t u =
                    static_cast<std::int32_t>(word & 0x1F) - ((word & 0x10) ? 32 : 0);
                // Bit 9 is V's sign bit. For the word 0xFE0F, U is 15, V is 16 - 32 = -16 and L is
                // 63, which gives 1, -1 (clamped) and 1.
                const std::int32_t v =
                    static_cast<std::int32_t>((word >> 5) & 0x1F) - ((word & 0x200) ? 32 : 0);
                out[0] = Signed(u, 15);
                out[1] = Signed(v, 15);
                out[2] = static_cast<float>(word >> 10) / 63.0f;
            }
            out[3] = 1.0f;
        }
    }
    return texels;
}

} // namespace platform::gl_d3d9

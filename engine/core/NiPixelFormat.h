#pragma once
// How the pixels of an image are laid out: a format code, bits per pixel, and up to four
// channels listed from the lowest bits of a pixel upward. A plain value, copied freely.

#include <cstdint>

class NiBinaryStream;

// One channel of a pixel: its type, convention, bits and a flag byte (streamed as a
// bool). A new one is empty (type 19, convention 5, 0 bits, flag 1).
struct NiPixelComponentSpec {
    std::uint32_t m_eComponent = 19;
    std::uint32_t m_eRepresentation = 5;
    std::uint8_t m_ucBPC = 0;
    std::uint8_t m_ucSigned = 1;
    constexpr bool operator==(const NiPixelComponentSpec& other) const = default;
};

class NiPixelFormat {
public:
    enum Format : std::uint32_t {
        FORMAT_RGB = 0,
        FORMAT_RGBA = 1,
        FORMAT_PAL = 2,
        FORMAT_PALALPHA = 3,
        FORMAT_DXT1 = 4, // 8-byte blocks of 4 x 4 pixels
        FORMAT_DXT3 = 5, // 16-byte blocks
        FORMAT_DXT5 = 6, // 16-byte blocks
        FORMAT_BUMP = 8,
        FORMAT_BUMPLUMA = 9,
        FORMAT_DEPTH_STENCIL = 15,
        FORMAT_UNKNOWN = 16,
    };
    enum Component : std::uint32_t {
        COMP_RED = 0,
        COMP_GREEN = 1,
        COMP_BLUE = 2,
        COMP_ALPHA = 3,
        COMP_COMPRESSED = 4,
        COMP_OFFSET_U = 5,
        COMP_OFFSET_V = 6,
        COMP_LUMA = 9,
        COMP_FILLER = 14,
        COMP_INDEX = 16,
        COMP_DEPTH = 17,
        COMP_STENCIL = 18,
        COMP_EMPTY = 19,
    };
    enum Representation : std::uint32_t {
        REP_NORM_INT = 0,
        REP_INDEX = 3,
        REP_COMPRESSED = 4,
        REP_UNKNOWN = 5,
    };
    static constexpr unsigned int NUM_COMPS = 4;
    // Bit 0 of the flags: the channels are packed little-endian.
    static constexpr std::uint8_t FLAG_LITTLE_ENDIAN = 0x01;

    using NiComponentSpec = NiPixelComponentSpec;

    // The palettized 8-bit format.
    constexpr NiPixelFormat()
        : NiPixelFormat(FORMAT_PAL, 8, NiComponentSpec{COMP_INDEX, REP_INDEX, 8, 1}) {}
    // Flags 1, tiling 0, hint -1, extra 0 and the channels given from the lowest bits (the
    // rest empty).
    constexpr NiPixelFormat(std::uint32_t format, std::uint8_t bitsPerPixel,
                            const NiComponentSpec& c0 = {}, const NiComponentSpec& c1 = {},
                            const NiComponentSpec& c2 = {}, const NiComponentSpec& c3 = {})
        : m_ucBitsPerPixel(bitsPerPixel), m_eFormat(format), m_akComponents{c0, c1, c2, c3} {}

    std::uint32_t GetFormat() const { return m_eFormat; }
    void SetFormat(std::uint32_t format) { m_eFormat = format; }
    std::uint8_t GetBitsPerPixel() const { return m_ucBitsPerPixel; }
    void SetBitsPerPixel(std::uint8_t bits) { m_ucBitsPerPixel = bits; }
    std::uint8_t GetFlags() const { return m_ucFlags; }
    void SetFlags(std::uint8_t flags) { m_ucFlags = flags; }
    bool GetLittleEndian() const { return (m_ucFlags & FLAG_LITTLE_ENDIAN) != 0; }
    std::uint32_t GetTiling() const { return m_uiTiling; }
    std::int32_t GetRendererHint() const { return m_iRendererHint; }
    void SetRendererHint(std::int32_t hint) { m_iRendererHint = hint; }
    std::uint32_t GetExtraData() const { return m_uiExtraData; }
    void SetExtraData(std::uint32_t extra) { m_uiExtraData = extra; }
    const NiComponentSpec& GetComponent(unsigned int i) const { return m_akComponents[i]; }
    void SetComponent(unsigned int i, const NiComponentSpec& spec) { m_akComponents[i] = spec; }

    bool IsCompressed() const;
    bool IsPalettized() const { return m_eFormat == FORMAT_PAL || m_eFormat == FORMAT_PALALPHA; }
    // The bits of the channel of that type inside a pixel; 0 when no channel has it.
    std::uint32_t GetMask(std::uint32_t component) const;
    // Bytes of a block-compressed format's 4 x 4 block; 0 for other formats.
    std::uint32_t GetBlockSize() const;

    // Codes, flags, tiling, bits and channels equal; hints equal or either -1.
    bool operator==(const NiPixelFormat& other) const;
    bool operator!=(const NiPixelFormat& other) const { return !(*this == other); }

    // A format for the masks of an image file (code 1 with an alpha mask, else 0);
    // channels ordered by where their masks sit, zero masks left out.
    static NiPixelFormat CreateFromRGBAMasks(std::uint8_t bitsPerPixel, std::uint32_t red,
                                             std::uint32_t green, std::uint32_t blue,
                                             std::uint32_t alpha);
    // The predefined format an old file's code, bits and masks name; code FORMAT_UNKNOWN
    // with the bits as read when none fits.
    static NiPixelFormat FromOldFile(std::uint32_t format, std::uint32_t bitsPerPixel,
                                     std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                                     std::uint32_t alpha);

    // The current layout: code, bits, hint, extra, flags, tiling, four channels.
    bool LoadBinary(NiBinaryStream& stream);
    bool SaveBinary(NiBinaryStream& stream) const;

    // The predefined formats (flags 1, hint -1).
    static const NiPixelFormat PAL8;
    static const NiPixelFormat PALA8;
    static const NiPixelFormat RGBA32;
    static const NiPixelFormat RGB24;
    static const NiPixelFormat RGBA16; // 5-5-5-1, red low
    static const NiPixelFormat BGRA16; // 5-5-5-1, blue low
    static const NiPixelFormat BUMP16;
    static const NiPixelFormat BUMPLUMA32;
    static const NiPixelFormat DXT1;
    static const NiPixelFormat DXT3;
    static const NiPixelFormat DXT5;
    static const NiPixelFormat BGR565;
    static const NiPixelFormat BGRA4444;
    static const NiPixelFormat BGR888;
    static const NiPixelFormat BGRA8888;

private:
    std::uint8_t m_ucFlags = FLAG_LITTLE_ENDIAN;
    std::uint8_t m_ucBitsPerPixel = 8;
    std::uint32_t m_eFormat = FORMAT_PAL;
    std::uint32_t m_uiTiling = 0;
    std::int32_t m_iRendererHint = -1;
    std::uint32_t m_uiExtraData = 0;
    NiComponentSpec m_akComponents[NUM_COMPS];
};

namespace NiPixelFormatChannels {
using Spec = NiPixelFormat::NiComponentSpec;
constexpr Spec Channel(std::uint32_t type, std::uint8_t bits, std::uint8_t flag = 1,
                       std::uint32_t representation = NiPixelFormat::REP_NORM_INT) {
    return Spec{type, representation, bits, flag};
}
constexpr Spec R(std::uint8_t bits) {
    return Channel(NiPixelFormat::COMP_RED, bits);
}
constexpr Spec G(std::uint8_t bits) {
    return Channel(NiPixelFormat::COMP_GREEN, bits);
}
constexpr Spec B(std::uint8_t bits) {
    return Channel(NiPixelFormat::COMP_BLUE, bits);
}
constexpr Spec A(std::uint8_t bits) {
    return Channel(NiPixelFormat::COMP_ALPHA, bits);
}
constexpr Spec kIndex8 = Channel(NiPixelFormat::COMP_INDEX, 8, 1, NiPixelFormat::REP_INDEX);
constexpr Spec kCompressed =
    Channel(NiPixelFormat::COMP_COMPRESSED, 0, 1, NiPixelFormat::REP_COMPRESSED);
constexpr Spec kOffsetU = Channel(NiPixelFormat::COMP_OFFSET_U, 8);
constexpr Spec kOffsetV = Channel(NiPixelFormat::COMP_OFFSET_V, 8);
constexpr Spec kLuma = Channel(NiPixelFormat::COMP_LUMA, 8, 0);
constexpr Spec kFiller = Channel(NiPixelFormat::COMP_FILLER, 8, 0, NiPixelFormat::REP_UNKNOWN);
} // namespace NiPixelFormatChannels

// clang-format off
inline constexpr NiPixelFormat NiPixelFormat::PAL8{FORMAT_PAL, 8, NiPixelFormatChannels::kIndex8};
inline constexpr NiPixelFormat NiPixelFormat::PALA8{FORMAT_PALALPHA, 8, NiPixelFormatChannels::kIndex8};
inline constexpr NiPixelFormat NiPixelFormat::RGBA32{FORMAT_RGBA, 32,
    NiPixelFormatChannels::R(8), NiPixelFormatChannels::G(8), NiPixelFormatChannels::B(8),
    NiPixelFormatChannels::A(8)};
inline constexpr NiPixelFormat NiPixelFormat::RGB24{FORMAT_RGB, 24,
    NiPixelFormatChannels::R(8), NiPixelFormatChannels::G(8), NiPixelFormatChannels::B(8)};
inline constexpr NiPixelFormat NiPixelFormat::RGBA16{FORMAT_RGBA, 16,
    NiPixelFormatChannels::R(5), NiPixelFormatChannels::G(5), NiPixelFormatChannels::B(5),
    NiPixelFormatChannels::A(1)};
inline constexpr NiPixelFormat NiPixelFormat::BGRA16{FORMAT_RGBA, 16,
    NiPixelFormatChannels::B(5), NiPixelFormatChannels::G(5), NiPixelFormatChannels::R(5),
    NiPixelFormatChannels::A(1)};
inline constexpr NiPixelFormat NiPixelFormat::BUMP16{FORMAT_BUMP, 16,
    NiPixelFormatChannels::kOffsetU, NiPixelFormatChannels::kOffsetV};
inline constexpr NiPixelFormat NiPixelFormat::BUMPLUMA32{FORMAT_BUMPLUMA, 32,
    NiPixelFormatChannels::kOffsetU, NiPixelFormatChannels::kOffsetV,
    NiPixelFormatChannels::kLuma, NiPixelFormatChannels::kFiller};
inline constexpr NiPixelFormat NiPixelFormat::DXT1{FORMAT_DXT1, 0, NiPixelFormatChannels::kCompressed};
inline constexpr NiPixelFormat NiPixelFormat::DXT3{FORMAT_DXT3, 0, NiPixelFormatChannels::kCompressed};
inline constexpr NiPixelFormat NiPixelFormat::DXT5{FORMAT_DXT5, 0, NiPixelFormatChannels::kCompressed};
inline constexpr NiPixelFormat NiPixelFormat::BGR565{FORMAT_RGB, 16,
    NiPixelFormatChannels::B(5), NiPixelFormatChannels::G(6), NiPixelFormatChannels::R(5)};
inline constexpr NiPixelFormat NiPixelFormat::BGRA4444{FORMAT_RGBA, 16,
    NiPixelFormatChannels::B(4), NiPixelFormatChannels::G(4), NiPixelFormatChannels::R(4),
    NiPixelFormatChannels::A(4)};
inline constexpr NiPixelFormat NiPixelFormat::BGR888{FORMAT_RGB, 24,
    NiPixelFormatChannels::B(8), NiPixelFormatChannels::G(8), NiPixelFormatChannels::R(8)};
inline constexpr NiPixelFormat NiPixelFormat::BGRA8888{FORMAT_RGBA, 32,
    NiPixelFormatChannels::B(8), NiPixelFormatChannels::G(8), NiPixelFormatChannels::R(8),
    NiPixelFormatChannels::A(8)};
// clang-format on

/*
 * Builds a volume texture from the bytes of a DDS file in two stages. ReadDdsVolumeInfo checks the
 * header and turns it into sides, level count and format. The creation call then adds up the bytes
 * of the wanted levels, compares them with the size given, and only then asks the device for a
 * texture and copies the levels in. Between the two stages, an error text that is not empty is the
 * sign of failure.
 */
#include "platform/D3DXVolumeTexture.h"

#include "platform/D3D9FormatInfo.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t kDdsVolumeMagic = 0x20534444; // "DDS "
// The 4 magic bytes and the 124-byte header; level data starts here.
constexpr std::size_t kDdsVolumeHeaderEnd = 128;
constexpr std::uint32_t kDdsVolumeDepthFlag = 0x800000;
constexpr std::uint32_t kDdsVolumeMipCountFlag = 0x20000;
constexpr std::uint32_t kDdsVolumeCaps2Volume = 0x200000;
constexpr std::uint32_t kDdsVolumeAlphaPixels = 0x1;
constexpr std::uint32_t kDdsVolumeAlphaOnly = 0x2;
constexpr std::uint32_t kDdsVolumeFourCC = 0x4;
constexpr std::uint32_t kDdsVolumeRgb = 0x40;
// The same value as the mip count flag, but tested in a different word: this one at offset 80,
// that one at offset 8.
constexpr std::uint32_t kDdsVolumeLuminance = 0x20000;

// Copies instead of casting the pointer, as the caller's bytes need not be aligned. The caller
// must have checked that the whole header is there.
std::uint32_t DdsVolumeRead32(const std::uint8_t* bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + offset, 4);
    return value; // the file is little-endian, as is every machine this runs on
}

struct DdsVolumeMasks {
    std::uint32_t m_uiBits;
    std::uint32_t m_auiMasks[4]; // red, green, blue, alpha
    D3DFORMAT m_eFormat;
};

// The layouts a channel-mask header can describe; alpha 0 matches a header without
// alpha pixels.
constexpr DdsVolumeMasks kDdsVolumeMaskFormats[] = {
    {32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, D3DFMT_A8R8G8B8},
    {32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}, D3DFMT_X8R8G8B8},
    {32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, D3DFMT_A8B8G8R8},
    {32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}, D3DFMT_X8B8G8R8},
    {32, {0x0000FFFF, 0xFFFF0000, 0, 0}, D3DFMT_G16R16},
    {16, {0xF800, 0x07E0, 0x001F, 0}, D3DFMT_R5G6B5},
    {16, {0x7C00, 0x03E0, 0x001F, 0x8000}, D3DFMT_A1R5G5B5},
    {16, {0x7C00, 0x03E0, 0x001F, 0}, D3DFMT_X1R5G5B5},
    {16, {0x0F00, 0x00F0, 0x000F, 0xF000}, D3DFMT_A4R4G4B4},
    {16, {0x0F00, 0x00F0, 0x000F, 0}, D3DFMT_X4R4G4B4},
};

D3DFORMAT DdsVolumeFormat(const std::uint8_t* h, std::string& error) {
    const std::uint32_t flags = DdsVolumeRead32(h, 80);
    const std::uint32_t bits = DdsVolumeRead32(h, 88);
    const std::uint32_t masks[4] = {DdsVolumeRead32(h, 92), DdsVolumeRead32(h, 96),
                                    DdsVolumeRead32(h, 100), DdsVolumeRead32(h, 104)};
    // The alpha mask counts only when the flags announce alpha. A mask of 0xFF000000 without
    // either flag reads as 0, which selects an X8 format instead of an A8 one.
    const std::uint32_t alpha = (flags & (kDdsVolumeAlphaPixels | kDdsVolumeAlphaOnly))
                                    ? masks[3]
                                    : 0;
    if (flags & kDdsVolumeFourCC) {
        // Format numbers stand in the FourCC field for the float and 16-bit formats.
        switch (const std::uint32_t code = DdsVolumeRead32(h, 84)) {
        // These numbers are D3DFORMAT values already, so a cast is enough; a lettered code such as
        // DXT1 ends in the default case.
        case 36:
        case 111:
        case 112:
        case 113:
        case 114:
        case 115:
        case 116:
            return static_cast<D3DFORMAT>(code);
        default:
            error = "compressed or unknown FourCC layout";
            return D3DFMT_UNKNOWN;
        }
    }
    // Luminance is tested before colour, and alpha-only applies just when the colour flag is
    // clear. A branch that finds no match does not try the next one; it drops to the error at the
    // end.
    if (flags & kDdsVolumeLuminance) {
        if (bits == 8 && masks[0] == 0xFF && alpha == 0) {
            return D3DFMT_L8;
        }
        if (bits == 16 && masks[0] == 0xFF && alpha == 0xFF00) {
            return D3DFMT_A8L8;
        }
        if (bits == 16 && masks[0] == 0xFFFF && alpha == 0) {
            return D3DFMT_L16;
        }
    } else if ((flags & kDdsVolumeAlphaOnly) && !(flags & kDdsVolumeRgb)) {
        if (bits == 8 && masks[3] == 0xFF) {
            return D3DFMT_A8;
        }
    } else if (flags & kDdsVolumeRgb) {
        for (const DdsVolumeMasks& known : kDdsVolumeMaskFormats) {
            if (known.m_uiBits == bits && known.m_auiMasks[0] == masks[0] &&
                known.m_auiMasks[1] == masks[1] && known.m_auiMasks[2] == masks[2] &&
                known.m_auiMasks[3] == alpha) {
                return known.m_eFormat;
            }
        }
    }
    error = "unsupported pixel layout";
    return D3DFMT_UNKNOWN;
}

// Bytes of a level, or 0 past 2^40 (no real file comes near).
std::uint64_t DdsVolumeLevelBytes(std::uint32_t bytesPerPixel, std::uint32_t w, std::uint32_t h,
                                  std::uint32_t d) {
    const std::uint64_t bytes = std::uint64_t{w} * h * d * bytesPerPixel;
    return bytes > (1ull << 40) ? 0 : bytes;
}

} // namespace

DdsVolumeInfo ReadDdsVolumeInfo(const void* data, std::size_t size) {
    DdsVolumeInfo info;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The size test stands before the reads, and evaluation stops at the first failure, so a short
    // input is never read. 124 and 32 are the sizes that the header and its pixel format block
    // state for themselves.
    if (!bytes || size < kDdsVolumeHeaderEnd || DdsVolumeRead32(bytes, 0) != kDdsVolumeMagic ||
        DdsVolumeRead32(bytes, 4) != 124 || DdsVolumeRead32(bytes, 76) != 32) {
        info.m_kError = "not a DDS file";
        return info;
    }
    const std::uint32_t flags = DdsVolumeRead32(bytes, 8);
    if (!(flags & kDdsVolumeDepthFlag) || !(DdsVolumeRead32(bytes, 112) & kDdsVolumeCaps2Volume)) {
        info.m_kError = "not a volume texture";
        return info;
    }
    info.m_uiHeight = DdsVolumeRead32(bytes, 12);
    info.m_uiWidth = DdsVolumeRead32(bytes, 16);
    info.m_uiDepth = DdsVolumeRead32(bytes, 24);
    // Files without the flag, or with a count of 0, have just the top level.
    info.m_uiLevels = (flags & kDdsVolumeMipCountFlag) ? DdsVolumeRead32(bytes, 28) : 1;
    if (info.m_uiLevels == 0) {
        info.m_uiLevels = 1;
    }
    if (info.m_uiWidth == 0 || info.m_uiHeight == 0 || info.m_uiDepth == 0) {
        info.m_kError = "a side of 0";
        return info;
    }
    // Counts the halvings of the longest side down to 1: 64 x 32 x 16 gives 64, 32, 16, 8, 4, 2,
    // 1, so 7 levels. The limit also keeps level numbers below 32, so the later shifts of the
    // sides stay defined.
    std::uint32_t chain = 1;
    for (std::uint32_t side = std::max({info.m_uiWidth, info.m_uiHeight, info.m_uiDepth});
         side > 1; side >>= 1) {
        ++chain;
    }
    if (info.m_uiLevels > chain) {
        info.m_kError = "more levels than the sides allow";
        return info;
    }
    // The sides stay filled in when the format is refused, so callers must look at the error text.
    info.m_eFormat = DdsVolumeFormat(bytes, info.m_kError);
    return info;
}

HRESULT D3DXCreateVolumeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data,
                                                std::size_t size, std::uint32_t levels,
                                                D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                                std::string* error) {
    const auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return D3DERR_INVALIDCALL;
    };
    if (!device || !texture) {
        return fail("no device or result");
    }
    *texture = nullptr;
    const DdsVolumeInfo info = ReadDdsVolumeInfo(data, size);
    if (!info.m_kError.empty()) {
        return fail(info.m_kError);
    }
    const std::uint32_t pixelBytes = D3DFormatBits(info.m_eFormat) / 8;
    const std::uint32_t count = levels == 0 ? info.m_uiLevels : std::min(levels, info.m_uiLevels);
    // Every level read must lie inside the bytes given.
    std::uint64_t needed = kDdsVolumeHeaderEnd;
    // Each side halves per level but not below 1. A 4 x 4 x 4 file at 4 bytes per pixel with 3
    // levels needs 128 + 256 + 32 + 4 = 420 bytes.
    for (std::uint32_t level = 0; level < count; ++level) {
        const std::uint64_t bytes = DdsVolumeLevelBytes(
            pixelBytes, std::max(info.m_uiWidth >> level, 1u),
            std::max(info.m_uiHeight >> level, 1u), std::max(info.m_uiDepth >> level, 1u));
        if (bytes == 0) {
            return fail("level too large");
        }
        needed += bytes;
    }
    if (pixelBytes == 0 || needed > size) {
        return fail("file shorter than its levels");
    }
    // Kept in a local until all levels are copied, so the caller never receives a half-filled
    // texture.
    IDirect3DVolumeTexture9* made = nullptr;
    const HRESULT result =
        device->CreateVolumeTexture(info.m_uiWidth, info.m_uiHeight, info.m_uiDepth, count, 0,
                                    info.m_eFormat, pool, &made);
    if (Failed(result)) {
        if (error) {
            *error = "the device refused the volume texture";
        }
        return result;
    }
    const auto* source = static_cast<const std::uint8_t*>(data) + kDdsVolumeHeaderEnd;
    for (std::uint32_t level = 0; level < count; ++level) {
        D3DVOLUME_DESC desc{};
        D3DLOCKED_BOX box{};
        if (Failed(made->GetLevelDesc(level, &desc)) ||
            Failed(made->LockBox(level, &box, nullptr, 0))) {
            // Drops the only reference, or the unfinished texture would leak.
            made->Release();
            return fail("a level could not be locked");
        }
        // File rows are packed without padding, while the locked box may have wider rows and
        // slices. So the source advances by row and the target by the box's pitches.
        const std::size_t row = std::size_t{desc.Width} * pixelBytes;
        auto* slice = static_cast<std::uint8_t*>(box.pBits);
        for (std::uint32_t z = 0; z < desc.Depth; ++z, slice += box.SlicePitch) {
            std::uint8_t* line = slice;
            for (std::uint32_t y = 0; y < desc.Height; ++y, line += box.RowPitch) {
                std::memcpy(line, source, row);
                source += row;
            }
        }
        made->UnlockBox(level);
    }
    *texture = made;
    // The reference from creation passes to the caller, who must release it.
    return D3D_OK;
}

} // namespace platform

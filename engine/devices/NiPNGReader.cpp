#include "engine/devices/NiPNGReader.h"

#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiImageInput.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Deflate expands a byte into at most 1032, and a byte of the rows holds at most eight
// pixels: an image cannot have more pixels than this many per byte of the file.
constexpr std::uint64_t kMostPixelsPerByte = 1032 * 8;
// Ancillary chunks (text, profiles, palettes of suggestions) are read whole: a chunk that
// claims more than this, or more than this many of them, ends the read instead of
// reserving what a damaged length says.
constexpr png_alloc_size_t kMostChunkBytes = 8 * 1024 * 1024;
constexpr png_uint_32 kMostAncillaryChunks = 256;

std::uint32_t BigEndian32(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// What libpng reads from: the header bytes already taken from the stream, then the
// stream itself. Each chunk's length is checked as its header passes, before libpng
// reserves memory for the chunk: it must fit the bytes the stream still holds, and an
// ancillary chunk (read whole) must stay below kMostChunkBytes.
struct PngSource {
    NiImageInput* m_pkInput;
    const std::uint8_t* m_pucHeader;
    std::size_t m_uiHeaderLeft;
    std::uint64_t m_uiPosition;  // bytes handed to libpng
    std::uint64_t m_uiNextChunk; // where the next chunk header starts
};

// False when the chunk header at `header` (8 bytes) claims more than it may.
bool ChunkLengthFits(const PngSource& source, const std::uint8_t* header) {
    const std::uint32_t length = BigEndian32(header);
    if (length > 0x7FFFFFFFu) {
        return false;
    }
    if (std::memcmp(header + 4, "IDAT", 4) != 0 && length > kMostChunkBytes) {
        return false;
    }
    // The chunk's data and CRC follow what libpng has been given so far.
    const std::uint64_t need = std::uint64_t{length} + 4;
    return need <= source.m_uiHeaderLeft || source.m_pkInput->MayHold(need - source.m_uiHeaderLeft);
}
// Everything the guarded steps share. Plain data only: a libpng error jumps back over
// the steps' frames, which therefore own nothing that needs destroying.
struct PngJob {
    png_structp m_pkPng;
    png_infop m_pkInfo;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
    bool m_bPalette;
    bool m_bUnpackIndices;
    std::size_t m_uiRowBytes;
    NiPalette::PaletteEntry m_akPalette[256];
    png_bytepp m_ppucRows;
};

void ReadFromSource(png_structp png, png_bytep out, std::size_t bytes) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    const std::size_t fromHeader = std::min(bytes, source->m_uiHeaderLeft);
    std::memcpy(out, source->m_pucHeader, fromHeader);
    source->m_pucHeader += fromHeader;
    source->m_uiHeaderLeft -= fromHeader;
    if (fromHeader < bytes && !source->m_pkInput->Read(out + fromHeader, bytes - fromHeader)) {
        png_error(png, "file ends early");
    }
    const std::uint64_t start = source->m_uiPosition;
    source->m_uiPosition += bytes;
    // libpng reads each chunk header on its own; the headers inside this read are checked.
    while (source->m_uiNextChunk >= start && source->m_uiNextChunk + 8 <= source->m_uiPosition) {
        const png_bytep header = out + (source->m_uiNextChunk - start);
        if (!ChunkLengthFits(*source, header)) {
            png_error(png, "chunk longer than the file allows");
        }
        source->m_uiNextChunk += 12 + std::uint64_t{BigEndian32(header)};
    }
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Runs one step; false when libpng reported an error during it.
bool Guarded(PngJob* job, void (*step)(PngJob*)) {
    if (setjmp(png_jmpbuf(job->m_pkPng))) {
        return false;
    }
    step(job);
    return true;
}

void ReadInfoStep(PngJob* job) {
    png_structp png = job->m_pkPng;
    png_infop info = job->m_pkInfo;
    png_set_user_limits(png, NiImageInput::MAX_SIDE, NiImageInput::MAX_SIDE);
    png_set_chunk_malloc_max(png, kMostChunkBytes);
    png_set_chunk_cache_max(png, kMostAncillaryChunks);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, color = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &color, nullptr, nullptr, nullptr);
    if (width != job->m_uiWidth || height != job->m_uiHeight) {
        png_error(png, "header changed");
    }
    if (job->m_bPalette) {
        png_colorp colors = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &colors, &count) == 0) {
            png_error(png, "no palette");
        }
        count = std::min(count, 256);
        for (int i = 0; i < count; ++i) {
            job->m_akPalette[i] = {colors[i].red, colors[i].green, colors[i].blue, 255};
        }
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0 && alphas) {
            alphaCount = std::min(alphaCount, 256);
            for (int i = 0; i < alphaCount; ++i) {
                job->m_akPalette[i].m_ucAlpha = alphas[i];
            }
        }
        if (job->m_bUnpackIndices) {
            png_set_packing(png);
        }
    } else {
        if (depth == 16) {
            png_set_scale_16(png);
        }
        if (color == PNG_COLOR_TYPE_GRAY && depth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
        }
        // A transparent colour (tRNS of a grey or RGB image) is not applied: images
        // without an alpha channel are opaque everywhere, as the game's pictures were
        // made to be read.
        if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) {
            png_set_gray_to_rgb(png);
        }
        if ((color & PNG_COLOR_MASK_ALPHA) == 0) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    job->m_uiRowBytes = png_get_rowbytes(png, info);
}

void ReadImageStep(PngJob* job) {
    png_read_image(job->m_pkPng, job->m_ppucRows);
    png_read_end(job->m_pkPng, nullptr);
}

} // namespace

bool NiPNGReader::CanReadFile(const char* extension) const {
    return NiImageInput::ExtensionIs(extension, ".png");
}

bool NiPNGReader::ParseHeader(NiImageInput& input) {
    if (!input.Read(m_aucHeader, HEADER_BYTES) ||
        std::memcmp(m_aucHeader, kSignature, sizeof kSignature) != 0 ||
        BigEndian32(m_aucHeader + 8) != 13 || std::memcmp(m_aucHeader + 12, "IHDR", 4) != 0) {
        return false;
    }
    m_uiWidth = BigEndian32(m_aucHeader + 16);
    m_uiHeight = BigEndian32(m_aucHeader + 20);
    m_ucBitDepth = m_aucHeader[24];
    m_ucColorType = m_aucHeader[25];
    const std::uint8_t compression = m_aucHeader[26];
    const std::uint8_t filter = m_aucHeader[27];
    m_ucInterlace = m_aucHeader[28];
    if (!NiImageInput::SizeAllowed(m_uiWidth, m_uiHeight) || compression != 0 || filter != 0 ||
        m_ucInterlace > 1) {
        return false;
    }
    const unsigned int depth = m_ucBitDepth;
    bool valid = false;
    switch (m_ucColorType) {
    case PNG_COLOR_TYPE_GRAY:
        valid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case PNG_COLOR_TYPE_PALETTE:
        valid = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
        valid = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (!valid) {
        return false;
    }
    m_bPalette = m_ucColorType == PNG_COLOR_TYPE_PALETTE;
    const bool packed4 = m_bPalette && depth == 4 && (m_uiWidth & 1) == 0;
    m_bUnpackIndices = m_bPalette && depth < 8 && !packed4;
    if (!m_bPalette) {
        m_kFormat = NiPixelFormat::RGBA32;
    } else {
        m_kFormat = packed4 ? NiDevPixelFormat::PALA4 : NiPixelFormat::PALA8;
    }
    return true;
}

bool NiPNGReader::ReadHeader(NiBinaryStream& file, NiImageInfo& info) {
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return false;
    }
    info.m_kFormat = m_kFormat;
    info.m_uiWidth = m_uiWidth;
    info.m_uiHeight = m_uiHeight;
    info.m_bMipmapped = false;
    info.m_uiFaces = 1;
    return true;
}

NiPixelDataPtr NiPNGReader::ReadFile(NiBinaryStream& file, NiPixelData* existing) {
    NiImageInput input(file);
    if (!ParseHeader(input)) {
        return nullptr;
    }
    const std::uint64_t bound = input.GetRemainingBound();
    if (bound != NiImageInput::UNKNOWN_SIZE &&
        std::uint64_t{m_uiWidth} * m_uiHeight > bound * kMostPixelsPerByte) {
        return nullptr;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &OnPngError, &OnPngWarning);
    if (!png) {
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    PngSource source{&input, m_aucHeader, HEADER_BYTES, 0, sizeof kSignature};
    png_set_read_fn(png, &source, &ReadFromSource);

    PngJob job{};
    job.m_pkPng = png;
    job.m_pkInfo = info;
    job.m_uiWidth = m_uiWidth;
    job.m_uiHeight = m_uiHeight;
    job.m_bPalette = m_bPalette;
    job.m_bUnpackIndices = m_bUnpackIndices;
    std::fill_n(job.m_akPalette, 256, NiPalette::PaletteEntry{0, 0, 0, 255});

    NiPixelDataPtr result;
    if (Guarded(&job, &ReadInfoStep)) {
        NiPixelDataPtr image =
            NiImageInput::ReuseOrCreate(existing, m_uiWidth, m_uiHeight, m_kFormat, 1, 1);
        const std::size_t stride = image ? image->GetSizeInBytes(0) / m_uiHeight : 0;
        if (image && job.m_uiRowBytes == stride) {
            std::vector<png_bytep> rows(m_uiHeight);
            for (std::uint32_t y = 0; y < m_uiHeight; ++y) {
                rows[y] = image->GetPixels(0, 0) + std::size_t{y} * stride;
            }
            job.m_ppucRows = rows.data();
            if (Guarded(&job, &ReadImageStep)) {
                if (m_bPalette) {
                    const std::uint32_t entries = m_kFormat.GetBitsPerPixel() == 4 ? 16 : 256;
                    image->SetPalette(new NiPalette(true, entries, job.m_akPalette));
                }
                result = image;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

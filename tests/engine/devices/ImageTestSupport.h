#pragma once
// Shared pieces of the image tests: a private temporary folder, ImageMagick's convert
// (fixtures are made and decoded by it at test time), byte files, and our pixel data
// expanded to plain RGBA for comparison.

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiPixelData.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A folder of its own below the temporary folder, removed with the object.
using TempFolder = TestTempFolder;

// Whether ImageMagick's convert runs (a stand-in without ImageMagick fails -version).
inline bool HaveImageMagick() {
    static const bool found = std::system("convert -version > /dev/null 2>&1") == 0;
    return found;
}

inline bool RunConvert(const std::string& arguments) {
    const std::string command = "convert " + arguments + " > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// ImageMagick's own decode of a file: every frame, 8-bit R, G, B, A per pixel, rows
// from the top (ImageMagick keeps a TGA's bottom-up rows as read unless told to orient).
inline Bytes MagickRgba(const TempFolder& folder, const std::string& file) {
    const std::string out = folder / "magick-decode.rgba";
    std::filesystem::remove(out);
    if (!RunConvert(file + " -auto-orient -depth 8 rgba:" + out)) {
        return {};
    }
    return ReadBytes(out);
}

// One level of one face of our pixel data as 8-bit RGBA: RGB24 gets alpha 255, palette
// images are looked up (4-bit indices high nibble first).
inline Bytes ToRgba(const NiPixelData& image, std::uint32_t level = 0, std::uint32_t face = 0) {
    const NiPixelFormat& format = image.GetPixelFormat();
    const std::uint32_t w = image.GetWidth(level);
    const std::uint32_t h = image.GetHeight(level);
    const std::uint8_t* in = image.GetPixels(level, face);
    Bytes out;
    out.reserve(std::size_t{w} * h * 4);
    for (std::size_t i = 0; i < std::size_t{w} * h; ++i) {
        if (format == NiPixelFormat::RGBA32) {
            out.insert(out.end(), in + 4 * i, in + 4 * i + 4);
        } else if (format == NiPixelFormat::RGB24) {
            out.insert(out.end(), in + 3 * i, in + 3 * i + 3);
            out.push_back(255);
        } else if (format.IsPalettized() && image.GetPalette()) {
            const unsigned int index = format.GetBitsPerPixel() == 4
                                           ? ((i & 1) ? in[i / 2] & 0x0F : in[i / 2] >> 4)
                                           : in[i];
            EXPECT_LT(index, image.GetPalette()->GetNumEntries());
            const auto& e = image.GetPalette()->GetEntries()[index];
            out.insert(out.end(),
                       {e.m_ucRed, e.m_ucGreen, e.m_ucBlue,
                        format.GetFormat() == NiPixelFormat::FORMAT_PALALPHA ? e.m_ucAlpha
                                                                             : std::uint8_t{255}});
        } else {
            ADD_FAILURE() << "no RGBA view of format " << format.GetFormat();
            return {};
        }
    }
    return out;
}

inline NiPixelDataPtr ReadWith(NiImageReader& reader, const Bytes& bytes,
                               NiPixelData* existing = nullptr) {
    NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return reader.ReadFile(stream, existing);
}

inline bool HeaderWith(NiImageReader& reader, const Bytes& bytes, NiImageInfo& info) {
    NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return reader.ReadHeader(stream, info);
}

// g++ 12's optimiser reports overlapping copies inside the string concatenation; the
// strings are distinct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
// Where two RGBA buffers first differ, for failure messages.
inline std::string FirstDifference(const Bytes& ours, const Bytes& theirs) {
    if (ours.size() != theirs.size()) {
        return "sizes " + std::to_string(ours.size()) + " and " + std::to_string(theirs.size());
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] != theirs[i]) {
            const std::size_t pixel = i / 4;
            std::string text = "pixel " + std::to_string(pixel) + ": ours";
            for (int c = 0; c < 4; ++c) {
                text += " " + std::to_string(ours[pixel * 4 + c]);
            }
            text += ", theirs";
            for (int c = 0; c < 4; ++c) {
                text += " " + std::to_string(theirs[pixel * 4 + c]);
            }
            return text;
        }
    }
    return "none";
}
#pragma GCC diagnostic pop

// The largest difference of any byte; SIZE_MAX when the sizes differ.
inline unsigned int MaxDifference(const Bytes& a, const Bytes& b, bool skipTransparentColor) {
    if (a.size() != b.size()) {
        return ~0u;
    }
    unsigned int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A fully transparent texel's colour is not part of the picture.
        if (skipTransparentColor && (i % 4) != 3 && a[i - i % 4 + 3] == 0 &&
            b[i - i % 4 + 3] == 0) {
            continue;
        }
        const unsigned int d = a[i] > b[i] ? a[i] - b[i] : b[i] - a[i];
        worst = std::max(worst, d);
    }
    return worst;
}

} // namespace imagetest

namespace imagetest {

inline void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (std::uint32_t{bytes[at + 3]} << 24);
}

// A DDS header (magic included, 128 bytes). `fourCC` 0 describes RGB data by `bits`
// and masks; an alpha mask sets the alpha flag.
struct DdsLayout {
    std::uint32_t m_uiWidth = 4;
    std::uint32_t m_uiHeight = 4;
    std::uint32_t m_uiMipmaps = 1;
    std::uint32_t m_uiFourCC = 0;
    std::uint32_t m_uiBits = 32;
    std::uint32_t m_auiMasks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    bool m_bCube = false;
};

inline std::uint32_t FourCCOf(const char* text) {
    return std::uint32_t(std::uint8_t(text[0])) | (std::uint32_t(std::uint8_t(text[1])) << 8) |
           (std::uint32_t(std::uint8_t(text[2])) << 16) |
           (std::uint32_t(std::uint8_t(text[3])) << 24);
}

inline Bytes DdsHeader(const DdsLayout& layout) {
    Bytes header(128, 0);
    Put32(header, 0, 0x20534444);
    Put32(header, 4, 124);
    Put32(header, 8, 0x1007 | (layout.m_uiMipmaps != 1 ? 0x20000 : 0));
    Put32(header, 12, layout.m_uiHeight);
    Put32(header, 16, layout.m_uiWidth);
    Put32(header, 28, layout.m_uiMipmaps);
    Put32(header, 76, 32);
    if (layout.m_uiFourCC != 0) {
        Put32(header, 80, 0x4);
        Put32(header, 84, layout.m_uiFourCC);
    } else {
        Put32(header, 80, 0x40 | (layout.m_auiMasks[3] ? 0x1 : 0));
        Put32(header, 88, layout.m_uiBits);
        for (int i = 0; i < 4; ++i) {
            Put32(header, 92 + 4 * i, layout.m_auiMasks[i]);
        }
    }
    std::uint32_t caps = 0x1000;
    if (layout.m_uiMipmaps != 1 || layout.m_bCube) {
        caps |= 0x8;
    }
    if (layout.m_uiMipmaps != 1) {
        caps |= 0x400000;
    }
    Put32(header, 108, caps);
    Put32(header, 112, layout.m_bCube ? 0xFE00 : 0);
    return header;
}

} // namespace imagetest

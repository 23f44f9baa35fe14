#pragma once
// Reference pictures of the capture tests: PNG files beside a test, read by the engine's
// PNG reader as RGB rows (top first), and the count of pixels that stray from one.

#include "engine/core/NiMemStream.h"
#include "engine/core/NiPixelData.h"
#include "engine/devices/NiPNGReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// False when the file is missing or no PNG.
inline bool ReadReferencePicture(const std::string& path, std::uint32_t& w, std::uint32_t& h,
                                 std::vector<std::uint8_t>& rgb) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
    NiPNGReader reader;
    NiPixelDataPtr spImage = reader.ReadFile(stream, nullptr);
    if (!spImage) {
        return false;
    }
    w = spImage->GetWidth();
    h = spImage->GetHeight();
    rgb.clear();
    for (std::size_t i = 0; i < std::size_t{w} * h; ++i) {
        const std::uint8_t* p = spImage->GetPixels() + i * spImage->GetPixelStride();
        rgb.insert(rgb.end(), p, p + 3);
    }
    return true;
}

// RGB rows, top first, of a read-back window picture (memory order blue, green, red).
inline std::vector<std::uint8_t> ScreenShotRgb(const NiPixelData& shot) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(std::size_t{shot.GetWidth()} * shot.GetHeight() * 3);
    for (std::size_t i = 0; i < std::size_t{shot.GetWidth()} * shot.GetHeight(); ++i) {
        const std::uint8_t* p = shot.GetPixels() + i * shot.GetPixelStride();
        rgb.push_back(p[2]);
        rgb.push_back(p[1]);
        rgb.push_back(p[0]);
    }
    return rgb;
}

// How many pixels of two same-sized RGB pictures differ by more than the tolerance in
// any channel.
inline std::size_t CountPixelsOffReference(const std::vector<std::uint8_t>& want,
                                           const std::vector<std::uint8_t>& got,
                                           int tolerance) {
    std::size_t outliers = 0;
    for (std::size_t i = 0; i + 2 < want.size() && i + 2 < got.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int(want[i + c]) - int(got[i + c])) > tolerance) {
                ++outliers;
                break;
            }
        }
    }
    return outliers;
}

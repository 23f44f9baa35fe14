#pragma once
// Reference pictures of the capture tests: PNG files beside a test, read by the engine's
// PNG reader as RGB rows (top first), and the count of pixels that stray from one.

#include "engine/core/NiMemStream.h"
#include "engine/core/NiPixelData.h"
#include "engine/devices/NiPNGReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

// A window picture holds most of a million pixels, and test code is built without
// optimisation: the loops below copy whole rows and pixels, never a byte at a time into a
// growing vector.

// False when the file is missing or no PNG.
inline bool ReadReferencePicture(const std::string& path, std::uint32_t& w, std::uint32_t& h,
                                 std::vector<std::uint8_t>& rgb) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
    NiPNGReader reader;
    NiPixelDataPtr spImage = reader.ReadFile(stream, nullptr);
    if (!spImage) {
        return false;
    }
    w = spImage->GetWidth();
    h = spImage->GetHeight();
    const std::size_t count = std::size_t{w} * h;
    const std::size_t stride = spImage->GetPixelStride();
    const std::uint8_t* pixels = spImage->GetPixels();
    rgb.resize(count * 3);
    if (stride == 3) {
        std::memcpy(rgb.data(), pixels, count * 3);
        return true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(rgb.data() + i * 3, pixels + i * stride, 3);
    }
    return true;
}

// RGB rows, top first, of a read-back window picture (memory order blue, green, red).
inline std::vector<std::uint8_t> ScreenShotRgb(const NiPixelData& shot) {
    const std::size_t count = std::size_t{shot.GetWidth()} * shot.GetHeight();
    const std::size_t stride = shot.GetPixelStride();
    const std::uint8_t* p = shot.GetPixels();
    std::vector<std::uint8_t> rgb(count * 3);
    std::uint8_t* out = rgb.data();
    for (std::size_t i = 0; i < count; ++i, p += stride, out += 3) {
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
    }
    return rgb;
}

// How many pixels of two same-sized RGB pictures differ by more than the tolerance in
// any channel.
inline std::size_t CountPixelsOffReference(const std::vector<std::uint8_t>& want,
                                           const std::vector<std::uint8_t>& got,
                                           int tolerance) {
    std::size_t outliers = 0;
    const std::size_t size = std::min(want.size(), got.size()) / 3 * 3;
    const std::uint8_t* a = want.data();
    const std::uint8_t* b = got.data();
    for (std::size_t i = 0; i < size; i += 3) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance ||
            std::abs(int(a[i + 1]) - int(b[i + 1])) > tolerance ||
            std::abs(int(a[i + 2]) - int(b[i + 2])) > tolerance) {
            ++outliers;
        }
    }
    return outliers;
}

#pragma once
// Baseline JPEG files from 24-bit pixel rows (blue, green, red bytes per pixel), as the
// screenshots store them: YCbCr with the colour planes halved both ways. Files are
// written through a temporary file and a rename, so a failure leaves no half file.
// And the way back: a JPEG file's bytes decoded into red, green, blue rows (to check
// what was written).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct JpegImage {
    const std::uint8_t* m_pucRows = nullptr; // the first row
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint32_t m_uiPitch = 0; // bytes from one row to the next, at least 3 x width
};

// The encoded file in `out`; false (out empty) for an empty image, a pitch too small for
// its rows, a quality outside 1..100 or an encoder failure.
bool EncodeJpeg(const JpegImage& image, int quality, std::vector<std::uint8_t>& out);
// Encodes and writes the file; false (no file written) on any failure.
bool WriteJpegFile(const std::string& path, const JpegImage& image, int quality);

// A decoded picture: red, green, blue bytes per pixel, rows top first, no padding.
struct JpegPixels {
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint8_t> m_kRgb;
};

// Pictures with more pixels than this are refused before any row is decoded.
inline constexpr std::uint64_t kMaxJpegDecodePixels = std::uint64_t{1} << 24;

// Decodes the bytes of a JPEG file; false (out empty) for bytes that are no JPEG, a
// damaged or cut stream (the library's warnings count as damage) or a picture larger
// than kMaxJpegDecodePixels.
bool DecodeJpeg(const std::uint8_t* bytes, std::size_t size, JpegPixels& out);

} // namespace platform

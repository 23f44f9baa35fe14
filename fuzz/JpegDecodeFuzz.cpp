// JPEG files read back (screenshots checked after they were written): the decoder either
// refuses the bytes, leaving nothing, or gives whole rows of the size the header names,
// never more pixels than it accepts.
// Input: the file.

#include "fuzz/FuzzTarget.h"
#include "platform/JpegWriter.h"

#include <cstdlib>

namespace jpeg_decode_target {

// Longest input: a small screenshot.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    platform::JpegPixels pixels;
    if (!platform::DecodeJpeg(data, size, pixels)) {
        if (!pixels.m_kRgb.empty() || pixels.m_uiWidth != 0 || pixels.m_uiHeight != 0) {
            std::abort();
        }
        return 0;
    }
    const std::uint64_t count = std::uint64_t{pixels.m_uiWidth} * pixels.m_uiHeight;
    if (count == 0 || count > platform::kMaxJpegDecodePixels ||
        pixels.m_kRgb.size() != count * 3) {
        std::abort();
    }
    return 0;
}

} // namespace jpeg_decode_target

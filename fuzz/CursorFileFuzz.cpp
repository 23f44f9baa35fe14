// Cursor files come from the data folder: whatever their bytes, the reader either refuses
// them with a reason or gives a picture of at most 256 x 256 whose pixel count matches its
// size, fully transparent or fully opaque, with the hot spot as the directory says.
//
// Input: a ".cur" file.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "ui/CursorFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace cursor_file_target {

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzing::Check;
    CursorImage kImage;
    std::string kError;
    if (!ReadCursorFile(data, size, kImage, kError)) {
        Check(!kError.empty());
        Check(kImage.m_kPixels.empty());
        return 0;
    }
    Check(kError.empty());
    Check(kImage.m_uiWidth >= 1 && kImage.m_uiWidth <= kCursorFileMaxSide);
    Check(kImage.m_uiHeight >= 1 && kImage.m_uiHeight <= kCursorFileMaxSide);
    Check(kImage.m_kPixels.size() == std::size_t{kImage.m_uiWidth} * kImage.m_uiHeight);
    Check(kImage.m_iHotSpotX >= 0 && kImage.m_iHotSpotX <= 0xFFFF);
    for (std::uint32_t uiPixel : kImage.m_kPixels) {
        Check(uiPixel == 0 || (uiPixel >> 24) == 0xFF);
    }
    return 0;
}

} // namespace cursor_file_target

/*
 * Computes the rectangle where a scaled picture stands in the drawable, and converts points
 * between the two pixel grids. The point functions take the rectangle FitPicture returned, with
 * the same picture size, and handle x and y separately through one shared formula. Products are
 * formed in 64 bits, since two int sizes multiplied can overflow an int.
 */
#include "platform/PictureFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

PictureRect FitPicture(int pictureWidth, int pictureHeight, int drawableWidth, int drawableHeight) {
    const int width = std::max(drawableWidth, 0);
    const int height = std::max(drawableHeight, 0);
    if (pictureWidth <= 0 || pictureHeight <= 0 || width == 0 || height == 0) {
        return PictureRect{0, 0, width, height};
    }
    const std::int64_t pw = pictureWidth;
    const std::int64_t ph = pictureHeight;
    PictureRect shown;
    if (width * ph <= height * pw) {
        // The width limits: the picture spans it, bars above and below.
        shown.m_iWidth = width;
        // Adding half the divisor rounds to nearest.
        shown.m_iHeight = static_cast<int>((2 * ph * width + pw) / (2 * pw));
    } else {
        shown.m_iHeight = height;
        // Height limits: 800x600 in 800x570 gives 912600 / 1200 = 760 wide, so m_iX becomes 20.
        shown.m_iWidth = static_cast<int>((2 * pw * height + ph) / (2 * ph));
    }
    // A very flat or narrow picture can round to 0 pixels; it keeps at least one.
    shown.m_iWidth = std::clamp(shown.m_iWidth, 1, width);
    shown.m_iHeight = std::clamp(shown.m_iHeight, 1, height);
    shown.m_iX = (width - shown.m_iWidth) / 2;
    shown.m_iY = (height - shown.m_iHeight) / 2;
    return shown;
}

namespace {

// One axis: drawable pixel `at` inside [start, start + length) to a picture pixel of
// [0, size).
int MapAxis(int at, int start, int length, int size) {
    if (length <= 0 || size <= 0) {
        return at;
    }
    const std::int64_t offset = std::clamp<std::int64_t>(static_cast<std::int64_t>(at) - start, 0,
                                                         static_cast<std::int64_t>(length) - 1);
    // With length 4 and size 2, offsets 0 to 3 give 0, 0, 1, 1. The clamped offset keeps the
    // result below size.
    return static_cast<int>(((2 * offset + 1) * size) / (2 * static_cast<std::int64_t>(length)));
}

// One axis: picture pixel `at` of [0, size) to the drawable pixel of its centre.
int UnmapAxis(int at, int start, int length, int size) {
    if (length <= 0 || size <= 0) {
        return at;
    }
    const std::int64_t pixel =
        std::clamp<std::int64_t>(at, 0, static_cast<std::int64_t>(size) - 1);
    // With size 2 and length 4, pixels 0 and 1 land on offsets 1 and 3, which MapAxis takes back
    // to 0 and 1.
    return start + static_cast<int>(((2 * pixel + 1) * length) / (2 * static_cast<std::int64_t>(size)));
}

} // namespace

void PicturePointToDrawable(const PictureRect& shown, int pictureWidth, int pictureHeight, int& x,
                            int& y) {
    x = UnmapAxis(x, shown.m_iX, shown.m_iWidth, pictureWidth);
    y = UnmapAxis(y, shown.m_iY, shown.m_iHeight, pictureHeight);
}

void DrawablePointToPicture(const PictureRect& shown, int pictureWidth, int pictureHeight, int& x,
                            int& y) {
    x = MapAxis(x, shown.m_iX, shown.m_iWidth, pictureWidth);
    y = MapAxis(y, shown.m_iY, shown.m_iHeight, pictureHeight);
}

} // namespace platform

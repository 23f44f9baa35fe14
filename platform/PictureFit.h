#pragma once
// Where the program's picture stands in a window that is not the size the program asked
// for. A window manager may give a window less room than asked (a title bar on a screen
// just as high as the window), or the player may drag it to another size; the program
// keeps working at the size it asked for, and its picture is shown whole in the room the
// window really has: scaled by one factor for both directions (text keeps its shape) and
// centred, with black bars where the proportions differ. Pointer positions in the real
// window are mapped back into the picture, so that what is under the pointer is what is
// hit.

namespace platform {

// A rectangle of the real drawable, in pixels, top row first.
struct PictureRect {
    int m_iX = 0;
    int m_iY = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;

    bool operator==(const PictureRect&) const = default;
};

// The largest rectangle of the picture's proportions inside the drawable, centred. A
// picture of the drawable's own size fills it exactly; a picture or drawable without
// pixels gives the whole drawable.
PictureRect FitPicture(int pictureWidth, int pictureHeight, int drawableWidth, int drawableHeight);

// A pixel of the drawable as the pixel of the picture shown there (through the pixels'
// centres); pixels in the bars beside the picture give the nearest picture pixel.
void DrawablePointToPicture(const PictureRect& shown, int pictureWidth, int pictureHeight, int& x,
                            int& y);
// The other way: the drawable pixel where a picture pixel's centre is shown (a point
// outside the picture is taken to its nearest pixel first).
void PicturePointToDrawable(const PictureRect& shown, int pictureWidth, int pictureHeight, int& x,
                            int& y);

} // namespace platform

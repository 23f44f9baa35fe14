#pragma once
// Small pictures for the demo's icon atlases and buttons, painted from shapes: rectangles,
// discs, rings, thick lines and polygons, given in a 32 x 32 design space (x right, y down)
// and scaled to the cell's side, so one picture serves a 32-texel item icon and a
// 16-texel button alike. A painted picture has a dark outline round its shapes and each
// shape shaded lighter at its top, so it reads as a thing at a glance; under it lies a
// background of two colours (top to bottom) with a darker edge, or nothing (a
// transparent overlay).

#include "tools/demodata/DemoPicture.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class IconPainter {
public:
    struct Background {
        DemoColour m_kTop;
        DemoColour m_kBottom;
    };

    IconPainter& Rect(float x0, float y0, float x1, float y1, DemoColour colour);
    IconPainter& Disc(float cx, float cy, float radius, DemoColour colour);
    IconPainter& Ring(float cx, float cy, float radius, float width, DemoColour colour);
    // A line `width` thick with round ends.
    IconPainter& Line(float x0, float y0, float x1, float y1, float width, DemoColour colour);
    // A convex or concave polygon (even-odd rule) through the points.
    IconPainter& Polygon(std::initializer_list<std::pair<float, float>> points, DemoColour colour);
    // Cuts the rectangle out of the shape given just before it (a ring cut to an arc).
    IconPainter& Erase(float x0, float y0, float x1, float y1);

    // Paints the picture into the RGBA rows (`stride` texels a row) at (x, y), `side` texels
    // square; without a background the texels the picture does not cover become
    // transparent.
    void Paint(std::vector<std::uint8_t>& rgba, int stride, int x, int y, int side,
               const Background* background) const;

private:
    enum class Kind { Rect, Disc, Ring, Line, Polygon };
    struct Shape {
        Kind m_eKind;
        float m_afValues[5];
        std::vector<std::pair<float, float>> m_kPoints;
        DemoColour m_kColour;
        float m_fTop;
        float m_fBottom;
        bool m_bErase = false;
    };
    static bool Covers(const Shape& shape, float x, float y);

    std::vector<Shape> m_kShapes;
};

// Colours the demo's pictures share.
namespace icon_colour {
constexpr DemoColour kSteel{190, 198, 212, 255};
constexpr DemoColour kDarkSteel{110, 118, 134, 255};
constexpr DemoColour kGold{236, 190, 64, 255};
constexpr DemoColour kWood{150, 98, 52, 255};
constexpr DemoColour kLeather{120, 76, 44, 255};
constexpr DemoColour kRed{214, 52, 52, 255};
constexpr DemoColour kBlue{60, 110, 230, 255};
constexpr DemoColour kGreen{70, 180, 80, 255};
constexpr DemoColour kPurple{150, 80, 200, 255};
constexpr DemoColour kWhite{240, 240, 235, 255};
constexpr DemoColour kPaper{232, 216, 170, 255};
constexpr DemoColour kSkin{230, 188, 150, 255};
constexpr DemoColour kDark{40, 36, 44, 255};
} // namespace icon_colour

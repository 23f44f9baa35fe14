/*
 * Turns picture kinds and tints into lists of painter shapes, and fills whole atlases with them.
 * PaintIconAtlas walks the cells, takes the given spec or makes up a filler, and has
 * DrawIconPicture add the shapes to a fresh painter, which then paints them into the cell. The
 * drawing is split over five functions that each know their own kinds and ignore the rest.
 * Coordinates are in the painter's 32 x 32 space, later shapes lie over earlier ones, and an Erase
 * must directly follow the shape it cuts.
 */
#include "tools/demodata/IconPictures.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace icon_colour;

namespace {

// Factors above 1 lighten and stop at 255, those below 1 darken; the fraction is dropped and alpha
// is kept. Gold's red of 236 at 0.75 gives 177.
DemoColour Scaled(DemoColour colour, float scale) {
    const auto channel = [scale](std::uint8_t value) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(value) * scale, 0.0f, 255.0f));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b), colour.a};
}

// A five-pointed star round (cx, cy).
void IconStar(IconPainter& p, float cx, float cy, float outer, float inner, DemoColour colour) {
    // Ten corners 36 degrees apart, outer and inner radius in turn. The first angle is -90
    // degrees, which points up because y grows downward.
    std::pair<float, float> points[10];
    for (int i = 0; i < 10; ++i) {
        const float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        const float radius = i % 2 == 0 ? outer : inner;
        points[i] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    }
    // Polygon takes an initializer list, which cannot be made from an array, so the corners are
    // written out.
    p.Polygon({points[0], points[1], points[2], points[3], points[4], points[5], points[6],
               points[7], points[8], points[9]},
              colour);
}

// A head and shoulders standing on (cx, bottom).
void IconBust(IconPainter& p, float cx, float bottom, float size, DemoColour body) {
    p.Polygon({{cx - size, bottom}, {cx - size * 0.8f, bottom - size * 0.8f},
               {cx + size * 0.8f, bottom - size * 0.8f}, {cx + size, bottom}},
              body);
    // The head reaches from 0.8 to 1.9 sizes above the bottom, so its lowest point just touches
    // the shoulder line at 0.8. For size 9 on bottom 29 its top is at about y 11.9.
    p.Disc(cx, bottom - size * 1.35f, size * 0.55f, kSkin);
}

// Adds the shapes of the kinds handled here and leaves the painter untouched for others, as the
// four functions after it do. DrawIconPicture relies on that.
void IconWeapons(IconPainter& p, IconPicture picture, DemoColour tint) {
    switch (picture) {
    case IconPicture::Sword:
        p.Polygon({{24, 4}, {28, 4}, {28, 8}, {13, 23}, {9, 19}}, tint);
        p.Line(7, 17, 15, 25, 3, kGold);
        p.Line(5, 27, 10, 22, 3, kLeather);
        p.Disc(4.5f, 27.5f, 2, kGold);
        break;
    case IconPicture::Bow:
        // The centre lies near the lower left corner, so little more than the quarter arc from (4,
        // 6) to (26, 28) falls inside the cell and no Erase is needed. The white string joins
        // those two ends.
        p.Ring(4, 28, 22, 3, kWood);
        p.Line(6, 6.5f, 25.5f, 26, 1, kWhite);
        p.Line(12, 20, 27, 5, 1.5f, kSteel);
        p.Polygon({{27, 5}, {22, 6}, {26, 10}}, kSteel);
        break;
    case IconPicture::Staff:
        p.Line(6, 28, 22, 10, 3, kWood);
        p.Disc(24, 8, 5, tint);
        p.Disc(22.5f, 6.5f, 1.5f, kWhite);
        break;
    case IconPicture::Claw:
        p.Rect(6, 18, 22, 26, kLeather);
        for (int i = 0; i < 3; ++i) {
            // The bases start at x 8, 14 and 20, and each tip leans 8 to the right, so the last
            // one ends at x 28.
            const float x = 8.0f + 6.0f * static_cast<float>(i);
            p.Polygon({{x, 18}, {x + 4, 18}, {x + 8, 4}}, tint);
        }
        break;
    case IconPicture::Axe:
        p.Line(8, 28, 22, 6, 3, kWood);
        p.Polygon({{16, 6}, {28, 4}, {30, 16}, {20, 14}}, tint);
        break;
    case IconPicture::Pickaxe:
        p.Line(9, 28, 21, 8, 3, kWood);
        p.Polygon({{6, 9}, {16, 3}, {27, 5}, {30, 12}, {25, 9}, {16, 8}, {9, 12}}, tint);
        break;
    default:
        break;
    }
}

void IconGear(IconPainter& p, IconPicture picture, DemoColour tint) {
    switch (picture) {
    case IconPicture::Shield:
        p.Polygon({{6, 5}, {26, 5}, {26, 15}, {16, 29}, {6, 15}}, tint);
        // The smaller, darker copy on top leaves the full tint showing as a rim; the gold cross
        // comes last to lie over both.
        p.Polygon({{10, 8}, {22, 8}, {22, 15}, {16, 24}, {10, 15}}, Scaled(tint, 0.7f));
        p.Line(16, 9, 16, 22, 2, kGold);
        p.Line(11, 14, 21, 14, 2, kGold);
        break;
    case IconPicture::Armour:
        p.Polygon({{5, 8}, {11, 4}, {16, 7}, {21, 4}, {27, 8}, {25, 14}, {23, 13}, {23, 28},
                   {9, 28}, {9, 13}, {7, 14}},
                  tint);
        p.Line(16, 9, 16, 26, 1.5f, Scaled(tint, 0.6f));
        p.Rect(9, 21, 23, 23, kLeather);
        break;
    case IconPicture::Boot:
        p.Polygon({{9, 4}, {19, 4}, {19, 19}, {28, 22}, {28, 28}, {7, 28}}, tint);
        p.Rect(8, 25, 28, 28, kDark);
        p.Rect(9, 6, 19, 9, Scaled(tint, 0.7f));
        break;
    case IconPicture::Ring:
        p.Ring(16, 19, 8, 4, kGold);
        // The stone goes in after the band and hides its top, which spans y 9 to 13.
        p.Polygon({{16, 4}, {21, 9}, {16, 13}, {11, 9}}, tint);
        break;
    case IconPicture::Necklace:
        p.Ring(16, 11, 10, 2, kGold);
        // The pendant begins at y 18 and so covers the lowest part of the chain, at y 20 to 22.
        p.Polygon({{16, 18}, {22, 24}, {16, 30}, {10, 24}}, tint);
        break;
    case IconPicture::Potion:
        p.Rect(13, 4, 19, 10, kWhite);
        p.Rect(12, 3, 20, 5, kWood);
        p.Disc(16, 20, 9, kWhite);
        // The liquid is smaller than the glass and sits one unit lower, so the white rim is 2.5
        // thick at the top and 0.5 at the bottom.
        p.Disc(16, 21, 7.5f, tint);
        p.Disc(13, 18, 2, kWhite);
        break;
    case IconPicture::Scroll:
    case IconPicture::Letter:
        // Both kinds share the sheet and its three lines of writing. They differ in the mark added
        // last: a red ribbon for the letter, which ignores the tint, and a tinted seal for the
        // scroll.
        p.Rect(7, 6, 25, 26, kPaper);
        p.Disc(7, 6, 3, Scaled(kPaper, 0.8f));
        p.Disc(25, 26, 3, Scaled(kPaper, 0.8f));
        for (int i = 0; i < 3; ++i) {
            p.Rect(10, 10.0f + 4.0f * static_cast<float>(i), 22, 11.5f + 4.0f * static_cast<float>(i), kLeather);
        }
        if (picture == IconPicture::Letter) {
            p.Rect(20, 14, 24, 27, kRed);
            p.Disc(22, 29, 2, kRed);
        } else {
            p.Disc(21, 23, 4, tint);
        }
        break;
    case IconPicture::Book:
        p.Rect(7, 4, 25, 28, tint);
        p.Rect(9, 24, 25, 27, kWhite);
        // Drawn after the pages so that the spine hides their left end between x 9 and 10.
        p.Rect(7, 4, 10, 28, Scaled(tint, 0.6f));
        IconStar(p, 17, 13, 5, 2.2f, kGold);
        break;
    case IconPicture::Gem:
        p.Polygon({{9, 10}, {14, 5}, {18, 5}, {23, 10}, {16, 27}}, tint);
        p.Polygon({{9, 10}, {23, 10}, {16, 27}}, Scaled(tint, 0.75f));
        p.Line(12, 9, 15, 7, 1.5f, kWhite);
        break;
    case IconPicture::Coins:
        for (int i = 0; i < 3; ++i) {
            // Goes from the bottom coin up, with y at 24, 19 and 14, so each higher coin covers
            // part of the one below it.
            const float y = 24.0f - 5.0f * static_cast<float>(i);
            p.Rect(8, y - 2, 24, y + 2, Scaled(kGold, 0.75f));
            p.Disc(16, y - 2, 8, kGold);
        }
        p.Rect(14.5f, 11, 17.5f, 15, Scaled(kGold, 0.7f));
        break;
    case IconPicture::Pouch:
        p.Disc(16, 20, 10, tint);
        p.Polygon({{11, 11}, {21, 11}, {24, 5}, {8, 5}}, tint);
        p.Rect(10, 10, 22, 12, kGold);
        break;
    case IconPicture::Chest:
        p.Rect(5, 14, 27, 27, kWood);
        p.Rect(5, 7, 27, 14, Scaled(kWood, 1.15f));
        p.Rect(5, 13, 27, 15, kGold);
        // The lock must follow the gold band, as it overlaps both the band and the body beneath.
        p.Rect(14, 12, 18, 18, kGold);
        break;
    case IconPicture::Key:
        p.Ring(10, 10, 5, 3, tint);
        p.Line(13, 13, 26, 26, 3, tint);
        p.Line(21, 21, 17, 25, 2.5f, tint);
        p.Line(25, 25, 22, 28, 2.5f, tint);
        break;
    case IconPicture::Card:
        p.Rect(8, 4, 24, 28, kWhite);
        IconStar(p, 16, 16, 6, 2.6f, tint);
        break;
    case IconPicture::CardBack:
        p.Rect(8, 4, 24, 28, tint);
        p.Rect(11, 7, 21, 25, Scaled(tint, 0.6f));
        p.Polygon({{16, 10}, {20, 16}, {16, 22}, {12, 16}}, kGold);
        break;
    case IconPicture::Flag:
        p.Line(8, 4, 8, 29, 2.5f, kWood);
        p.Polygon({{9, 5}, {27, 9}, {9, 17}}, tint);
        break;
    case IconPicture::House:
        p.Rect(8, 15, 24, 28, kPaper);
        p.Polygon({{4, 16}, {16, 4}, {28, 16}}, tint);
        p.Rect(14, 20, 18, 28, kWood);
        break;
    case IconPicture::Chair:
        p.Rect(9, 4, 12, 28, kWood);
        p.Rect(9, 16, 24, 19, tint);
        p.Rect(21, 19, 24, 28, kWood);
        // Repaints the upper part of the long back post a little lighter. It stops at y 16, where
        // the seat begins, so the seat stays whole.
        p.Rect(9, 4, 12, 16, Scaled(kWood, 1.1f));
        break;
    case IconPicture::Vase:
        p.Disc(16, 21, 7, tint);
        p.Rect(13, 10, 19, 16, tint);
        p.Line(16, 10, 16, 4, 1.5f, kGreen);
        p.Disc(12, 5, 3, kRed);
        p.Disc(20, 6, 3, kGold);
        break;
    case IconPicture::Medal:
        p.Polygon({{9, 3}, {14, 3}, {18, 14}, {13, 14}}, kRed);
        p.Polygon({{23, 3}, {18, 3}, {14, 14}, {19, 14}}, kBlue);
        // The disc comes after the two crossing ribbons and hides their lower ends, which reach y
        // 14, the disc's top.
        p.Disc(16, 21, 7, tint);
        IconStar(p, 16, 21, 4, 1.8f, kWhite);
        break;
    case IconPicture::Meat:
        p.Line(9, 23, 4, 28, 3, kWhite);
        p.Disc(3.5f, 28.5f, 2, kWhite);
        p.Disc(18, 14, 10, tint);
        p.Disc(18, 14, 5, Scaled(tint, 1.3f));
        break;
    case IconPicture::Horseshoe:
        p.Ring(16, 16, 9, 5, kSteel);
        // Cuts the ring from y 20 down to open the shoe. The straight legs are added after the
        // cut, so it does not touch them.
        p.Erase(6, 20, 26, 30);
        p.Rect(6, 16, 11, 27, kSteel);
        p.Rect(21, 16, 26, 27, kSteel);
        break;
    case IconPicture::Star:
        IconStar(p, 16, 17, 13, 5.5f, tint);
        break;
    case IconPicture::Capsule:
        p.Line(9, 23, 23, 9, 9, kWhite);
        // Covers the white body from one end to the middle. The line's round cap carries the tint
        // 4.5 units past (16, 16), so the seam is curved.
        p.Line(9, 23, 16, 16, 9, tint);
        break;
    case IconPicture::Crate:
        p.Rect(6, 7, 26, 27, tint);
        p.Line(6, 7, 26, 27, 2, Scaled(tint, 0.6f));
        p.Line(26, 7, 6, 27, 2, Scaled(tint, 0.6f));
        p.Rect(6, 7, 26, 9, Scaled(tint, 1.2f));
        break;
    case IconPicture::Paw:
        p.Disc(16, 21, 6, tint);
        p.Disc(8, 14, 3, tint);
        p.Disc(13, 9, 3, tint);
        p.Disc(19, 9, 3, tint);
        p.Disc(24, 14, 3, tint);
        break;
    case IconPicture::Ore:
        p.Polygon({{5, 22}, {9, 10}, {18, 6}, {27, 12}, {26, 25}, {14, 28}}, kDarkSteel);
        p.Polygon({{12, 13}, {16, 11}, {17, 16}}, tint);
        p.Polygon({{19, 19}, {23, 16}, {23, 22}}, tint);
        break;
    case IconPicture::Ticket:
        // The corners at x 26 and x 6, both at y 16, are the notches, cut two units deep into the
        // short sides.
        p.Polygon({{4, 10}, {28, 10}, {28, 14}, {26, 16}, {28, 18}, {28, 22}, {4, 22}, {4, 18},
                   {6, 16}, {4, 14}},
                  tint);
        p.Line(11, 13, 11, 19, 1, kWhite);
        IconStar(p, 19, 16, 4, 1.8f, kWhite);
        break;
    default:
        break;
    }
}

void IconSkills(IconPainter& p, IconPicture picture, DemoColour tint) {
    switch (picture) {
    case IconPicture::Slash:
        p.Ring(22, 22, 17, 3, tint);
        // Keeps the left half of the ring, x below 22. The cell's lower edge cuts the rest, since
        // the ring would reach y 40.5.
        p.Erase(22, 0, 32, 32);
        p.Polygon({{22, 5}, {26, 5}, {26, 9}, {12, 23}, {8, 19}}, kSteel);
        p.Line(6, 26, 10, 22, 3, kGold);
        break;
    case IconPicture::Burst:
        IconStar(p, 16, 16, 14, 6, tint);
        IconStar(p, 16, 16, 7, 3, kWhite);
        break;
    case IconPicture::Charge:
        p.Polygon({{4, 12}, {18, 12}, {18, 6}, {29, 16}, {18, 26}, {18, 20}, {4, 20}}, tint);
        p.Line(4, 8, 12, 8, 1.5f, kWhite);
        p.Line(4, 24, 12, 24, 1.5f, kWhite);
        break;
    case IconPicture::Target:
        p.Ring(16, 16, 11, 3, tint);
        p.Ring(16, 16, 5.5f, 3, kWhite);
        p.Disc(16, 16, 2, tint);
        break;
    case IconPicture::Leaf:
        p.Polygon({{6, 26}, {8, 14}, {16, 6}, {27, 4}, {25, 16}, {17, 24}}, tint);
        p.Line(7, 26, 22, 9, 1.5f, Scaled(tint, 0.6f));
        break;
    case IconPicture::Heal:
        p.Disc(11, 12, 6, tint);
        p.Disc(21, 12, 6, tint);
        // The triangle's top edge meets the two discs almost at their outline: at y 14 they reach
        // out to about x 5.3 and 26.7, so the heart shows no step.
        p.Polygon({{5.5f, 14}, {26.5f, 14}, {16, 27}}, tint);
        p.Rect(14.5f, 10, 17.5f, 21, kWhite);
        p.Rect(11, 13.5f, 21, 16.5f, kWhite);
        break;
    case IconPicture::Drop:
        // The triangle ends at y 18, where the disc below is almost as wide, so the two read as
        // one drop.
        p.Polygon({{16, 3}, {24, 18}, {8, 18}}, tint);
        p.Disc(16, 20, 8, tint);
        p.Disc(13, 19, 2, kWhite);
        break;
    case IconPicture::Swirl:
        p.Ring(16, 16, 11, 3, tint);
        p.Ring(16, 16, 6, 3, Scaled(tint, 1.3f));
        // Opens the inner ring only, because that is the shape just before; the outer ring stays
        // closed. Putting another shape between them would move the cut to that shape.
        p.Erase(16, 14, 30, 18);
        p.Disc(16, 16, 2, kWhite);
        break;
    case IconPicture::CrossedSwords:
        p.Line(6, 6, 25, 25, 3, kSteel);
        p.Line(26, 6, 7, 25, 3, kSteel);
        p.Line(20, 26, 26, 20, 2.5f, tint);
        p.Line(6, 20, 12, 26, 2.5f, tint);
        break;
    default:
        break;
    }
}

void IconPeople(IconPainter& p, IconPicture picture, DemoColour tint) {
    switch (picture) {
    case IconPicture::Hand:
        p.Rect(9, 14, 23, 28, tint);
        for (int i = 0; i < 4; ++i) {
            const float x = 10.5f + 3.6f * static_cast<float>(i);
            // The two outer fingers begin at y 8 and the inner ones at y 6. The last, at x 21.3
            // and 3 thick, ends at 22.8, still within the palm.
            p.Line(x, 15, x, 6.0f + (i == 0 || i == 3 ? 2.0f : 0.0f), 3, tint);
        }
        p.Line(10, 20, 5, 14, 3, tint);
        break;
    case IconPicture::Smile:
    case IconPicture::Tear:
        p.Disc(16, 16, 12, kGold);
        p.Disc(11.5f, 13, 1.8f, kDark);
        p.Disc(20.5f, 13, 1.8f, kDark);
        // One mouth ring serves both faces. For the smile it is centred at y 16 and loses all
        // above y 18, which leaves the lower arc; for the tear it is centred at y 25 and loses all
        // from y 23 down, which leaves the upper arc.
        p.Ring(16, picture == IconPicture::Smile ? 16.0f : 25.0f, 6, 1.8f, kDark);
        p.Erase(8, picture == IconPicture::Smile ? 8.0f : 23.0f, 24,
                picture == IconPicture::Smile ? 18.0f : 32.0f);
        if (picture == IconPicture::Tear) {
            p.Disc(10, 19, 2, kBlue);
        }
        break;
    case IconPicture::Note:
        p.Disc(10, 24, 4, tint);
        p.Disc(22, 21, 4, tint);
        p.Line(13.5f, 24, 13.5f, 7, 2, tint);
        p.Line(25.5f, 21, 25.5f, 4, 2, tint);
        p.Polygon({{13, 6}, {26, 3}, {26, 7}, {13, 10}}, tint);
        break;
    case IconPicture::Footsteps:
        p.Disc(10, 22, 4, tint);
        p.Disc(10, 15, 3, tint);
        p.Disc(21, 12, 4, tint);
        p.Disc(21, 5, 3, tint);
        break;
    case IconPicture::Trade:
        p.Polygon({{4, 10}, {20, 10}, {20, 5}, {28, 12}, {20, 19}, {20, 14}, {4, 14}}, tint);
        // The same arrow mirrored left to right and moved 8 down: (x, y) becomes (32 - x, y + 8).
        // A change to one needs the matching change to the other.
        p.Polygon({{28, 18}, {12, 18}, {12, 13}, {4, 20}, {12, 27}, {12, 22}, {28, 22}}, kGold);
        break;
    case IconPicture::Party:
        IconBust(p, 8, 28, 5, Scaled(tint, 0.8f));
        IconBust(p, 24, 28, 5, Scaled(tint, 0.8f));
        // The middle figure is added last and is a size larger, so it stands in front of the two
        // darker ones.
        IconBust(p, 16, 29, 6, tint);
        break;
    case IconPicture::Speech:
        p.Disc(16, 14, 11, kWhite);
        p.Polygon({{10, 20}, {16, 22}, {7, 29}}, kWhite);
        for (int i = 0; i < 3; ++i) {
            p.Disc(10.0f + 6.0f * static_cast<float>(i), 14, 1.8f, tint);
        }
        break;
    case IconPicture::Envelope:
        p.Rect(4, 8, 28, 25, kWhite);
        p.Polygon({{4, 8}, {28, 8}, {16, 18}}, kPaper);
        p.Disc(16, 17, 3, tint);
        break;
    case IconPicture::Person:
        IconBust(p, 16, 29, 9, tint);
        break;
    case IconPicture::TwoHeads:
        IconBust(p, 11, 29, 7, Scaled(tint, 0.8f));
        IconBust(p, 21, 29, 7, tint);
        break;
    default:
        break;
    }
}

void IconMarks(IconPainter& p, IconPicture picture, DemoColour tint) {
    switch (picture) {
    case IconPicture::Skull:
        p.Disc(16, 14, 10, kWhite);
        p.Rect(11, 20, 21, 28, kWhite);
        p.Disc(12, 14, 3, kDark);
        p.Disc(20, 14, 3, kDark);
        p.Rect(14, 24, 15.5f, 28, kDark);
        p.Rect(17, 24, 18.5f, 28, kDark);
        p.Disc(26, 26, 4, tint);
        break;
    case IconPicture::Halo:
        p.Ring(16, 8, 9, 3, tint);
        p.Polygon({{16, 12}, {26, 22}, {20, 22}, {20, 30}, {12, 30}, {12, 22}, {6, 22}}, tint);
        break;
    case IconPicture::Daze:
        IconStar(p, 8, 9, 6, 2.5f, tint);
        IconStar(p, 24, 11, 6, 2.5f, tint);
        IconStar(p, 16, 24, 6, 2.5f, tint);
        break;
    case IconPicture::Sun:
        // A disc with eight rays, each with a dark edge.
        for (const auto& [colour, width] : {std::pair(kDark, 4.5f), std::pair(tint, 2.5f)}) {
            // The outer loop puts in all the dark rays before the tinted ones, so no dark edge
            // lies over a tinted ray. The widths 4.5 and 2.5 leave one unit of edge on each side.
            for (int ray = 0; ray < 8; ++ray) {
                const float angle = static_cast<float>(ray) * 3.14159265f / 4.0f;
                p.Line(16 + 10 * std::cos(angle), 16 + 10 * std::sin(angle),
                       16 + 13.5f * std::cos(angle), 16 + 13.5f * std::sin(angle), width, colour);
            }
        }
        p.Disc(16, 16, 8.5f, kDark).Disc(16, 16, 7, tint);
        break;
    case IconPicture::Gear:
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 0.785398f;
            // The teeth are thick spokes from the centre, 45 degrees apart, of which the disc
            // hides the inner part. With the round caps they reach 13 + 3 = 16 units, exactly to
            // the cell's edge.
            p.Line(16, 16, 16 + 13 * std::cos(angle), 16 + 13 * std::sin(angle), 6, tint);
        }
        p.Disc(16, 16, 10, tint);
        p.Disc(16, 16, 4, kDark);
        break;
    case IconPicture::Question:
        p.Ring(16, 11, 7, 4, tint);
        // Removes the lower left quarter of the ring. The stem below starts at y 17, inside the
        // remaining band, so the hook and the stem join.
        p.Erase(4, 11, 16, 20);
        p.Rect(14, 17, 18, 23, tint);
        p.Disc(16, 28, 2.5f, tint);
        break;
    case IconPicture::Gift:
        p.Rect(5, 12, 27, 28, tint);
        p.Rect(4, 9, 28, 14, Scaled(tint, 1.15f));
        p.Rect(14, 9, 18, 28, kGold);
        p.Ring(12, 7, 3.5f, 2, kGold);
        p.Ring(20, 7, 3.5f, 2, kGold);
        break;
    case IconPicture::ChevronsRight:
        p.Polygon({{18, 4}, {14, 8}, {22, 16}, {14, 24}, {18, 28}, {30, 16}}, tint);
        p.Polygon({{6, 4}, {2, 8}, {10, 16}, {2, 24}, {6, 28}, {18, 16}}, tint);
        break;
    case IconPicture::ChevronsLeft:
        // These are the points of ChevronsRight mirrored about the middle, x becoming 32 - x, so
        // the two kinds need to be changed together.
        p.Polygon({{14, 4}, {18, 8}, {10, 16}, {18, 24}, {14, 28}, {2, 16}}, tint);
        p.Polygon({{26, 4}, {30, 8}, {22, 16}, {30, 24}, {26, 28}, {14, 16}}, tint);
        break;
    case IconPicture::CornerDiamond:
        // This and the other Corner kinds fill just one corner, the upper left for the diamond and
        // the quest mark and the lower right for the rest. Painted without a background they leave
        // the remaining cell transparent, fit to lie over another icon.
        p.Polygon({{6, 1}, {11, 6}, {6, 11}, {1, 6}}, tint);
        break;
    case IconPicture::CornerQuest:
        p.Disc(7, 7, 6, kGold);
        p.Rect(6, 2.5f, 8, 8.5f, kDark);
        p.Disc(7, 10.5f, 1.2f, kDark);
        break;
    case IconPicture::CornerLock:
        p.Ring(25, 22, 3.5f, 2, kSteel);
        // The body goes over the lower part of the shackle, hiding the ring from y 23 down, so no
        // Erase is needed.
        p.Rect(20, 23, 30, 31, tint);
        break;
    case IconPicture::CornerLink:
        p.Ring(22, 26, 3.5f, 2, tint);
        p.Ring(27, 22, 3.5f, 2, tint);
        break;
    case IconPicture::CornerArrow:
        p.Polygon({{25, 18}, {31, 25}, {27, 25}, {27, 31}, {23, 31}, {23, 25}, {19, 25}}, tint);
        break;
    case IconPicture::CornerSparkle:
        IconStar(p, 25, 25, 6, 2, tint);
        break;
    default:
        break;
    }
}

} // namespace

// Top and bottom colours for the two looks of a slot; the lit one is brighter at both ends.
const IconPainter::Background kIconSlot{{62, 68, 92, 255}, {24, 26, 38, 255}};
const IconPainter::Background kIconSlotLit{{110, 120, 160, 255}, {52, 58, 86, 255}};

// Every group is asked in turn, and the one that has a case for the kind draws it. A kind must
// therefore have a case in one group only, or its pictures would be stacked; a kind without a case
// adds no shapes.
void DrawIconPicture(IconPainter& painter, const IconSpec& spec) {
    IconWeapons(painter, spec.m_ePicture, spec.m_kTint);
    IconGear(painter, spec.m_ePicture, spec.m_kTint);
    IconSkills(painter, spec.m_ePicture, spec.m_kTint);
    IconPeople(painter, spec.m_ePicture, spec.m_kTint);
    IconMarks(painter, spec.m_ePicture, spec.m_kTint);
}

DemoColour IconFillerTint(std::uint32_t n) {
    // Round the hue circle in steps of 137.5 degrees, bright and saturated.
    const float hue = std::fmod(static_cast<float>(n) * 137.5f, 360.0f) / 60.0f;
    // The usual hue to RGB conversion: `hue` is a sector from 0 up to but not including 6, and x
    // is the strength of the second channel within it. For n = 3 the angle is 52.5 degrees, hue
    // and x are both 0.875, and the colour is 240, 217, 60.
    const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    switch (static_cast<int>(hue)) {
    case 0: r = 1, g = x; break;
    case 1: r = x, g = 1; break;
    case 2: g = 1, b = x; break;
    case 3: g = x, b = 1; break;
    case 4: r = x, b = 1; break;
    default: r = 1, b = x; break;
    }
    // Keeps channels between 60 and 240, so a filler is neither black nor glaring.
    const auto channel = [](float value) { return static_cast<std::uint8_t>(60.0f + 180.0f * value); };
    return {channel(r), channel(g), channel(b), 255};
}

std::vector<std::uint8_t> PaintIconAtlas(std::uint32_t width, std::uint32_t height,
                                         std::uint32_t cell,
                                         const std::vector<std::optional<IconSpec>>& cells,
                                         const IconPainter::Background* background) {
    // Starts fully transparent, so whatever no cell covers stays that way. The result is the bare
    // RGBA rows, without a file header, and a cell size of zero returns them blank at full size.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    if (cell == 0) {
        return rgba;
    }
    // The pictures an empty cell shows in turn, each round in other tints.
    static const IconPicture kFillers[] = {IconPicture::Gem,   IconPicture::Potion, IconPicture::Book,
                                           IconPicture::Star,  IconPicture::Crate,  IconPicture::Flag,
                                           IconPicture::Scroll, IconPicture::Pouch};
    // Counts whole cells only: a width of 100 with cells of 32 gives 3 a row and leaves a strip of
    // 4 blank. If no cell fits, count is zero and the loop, which divides by perRow, does not run.
    const std::uint32_t perRow = width / cell;
    const std::uint32_t count = perRow * (height / cell);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Both a missing entry and an empty one get a filler. The kind repeats every eight cells
        // but the tint follows the cell number, so cells 0 and 8 are both gems, at hues of 0 and
        // 20 degrees.
        const IconSpec spec = i < cells.size() && cells[i]
                                  ? *cells[i]
                                  : IconSpec{kFillers[i % std::size(kFillers)], IconFillerTint(i)};
        // A new painter for each cell, because shapes pile up in a painter and the earlier icons
        // would be drawn again.
        IconPainter painter;
        DrawIconPicture(painter, spec);
        // Cells run row by row: with 4 a row and a side of 32, cell 5 is painted at (32, 32).
        painter.Paint(rgba, static_cast<int>(width), static_cast<int>(i % perRow * cell),
                      static_cast<int>(i / perRow * cell), static_cast<int>(cell), background);
    }
    return rgba;
}

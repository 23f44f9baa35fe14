#pragma once
// A window layout written as text, for the layout writer (LayoutWriter.h): every window
// of the game finds its pictures, buttons and text places by name in a layout scene, and
// the demo data, the tests and the benchmarks describe theirs this way:
//
//   # comment (also after a line's words)
//   root MessageWin                      name of the top node (default "Scene Root")
//   texture skin color 40 40 60 255 size 64 32
//                                        an RGBA picture kept in the file, one colour
//                                        (8 x 8 when no size is given)
//   paint skin 0 0 16 16 200 200 200 255 a rectangle of that picture in another colour
//   texture icons file "Game\Icons.dds" size 256 256
//                                        an image file the client loads by name; the size
//                                        is needed only for texel rectangles
//   quad Frame 0 0 300 200 texture skin uv 16 0 16 16 alpha
//                                        a named two-triangle quad at x y w h; optional:
//                                        its picture, the texel rectangle of the picture it
//                                        shows (default: all of it), a blending alpha
//                                        property
//   button Ok 10 170 60 20 texture skin uv 0 16 16 16 states Nor Click Over
//                                        one quad per state named prefix + state, all at
//                                        the same place; each state's texel rectangle lies
//                                        right of the previous one (states, last on the
//                                        line, default to Nor Click Over Disable; "" is
//                                        the prefix alone)
//   frame Box 0 0 200 100 border 4 texture skin uv 0 0 16 16
//                                        one geometry of nine quads: the corners keep
//                                        border x border texels, the edges and the centre
//                                        stretch
//   camera Cam at 0 0 -100 look 0 0 100 up 0 -1 0 frustum -16 16 16 -16 0.1 1000 ortho
//   node Panel                           a named group: the lines up to the matching
//   end                                  "end" make its children
//   node Avatar01 turn 180               a group turned by degrees about +Z (rooms'
//                                        anchors that face their camera)
//   repeat 12 columns 6 step 36 40 first 1
//   quad IconSlot%03d 10 40 32 32 texture icons
//                                        "repeat" makes the next line count times; its
//                                        name is a pattern with one integer conversion
//                                        (%d, %3d, %03d) that takes first, first + 1, ...;
//                                        copy i stands (i % columns) * dx, (i / columns) *
//                                        dy further (columns default to count: one row)
//
// Words are separated by blanks; a word in double quotes may hold blanks and
// backslashes. Numbers are decimal (fractions allowed for places and camera values).
// Names are unique within a layout.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LayoutPaint {
    std::uint32_t m_uiX = 0;
    std::uint32_t m_uiY = 0;
    std::uint32_t m_uiW = 0;
    std::uint32_t m_uiH = 0;
    std::uint8_t m_aucRGBA[4] = {};
};

struct LayoutTexture {
    std::string m_kId;
    // Empty for a picture kept in the file.
    std::string m_kFile;
    // 0 when a file's size is not given.
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::uint8_t m_aucRGBA[4] = {};
    std::vector<LayoutPaint> m_kPaints;
};

struct LayoutRect {
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fW = 0.0f;
    float m_fH = 0.0f;
};

struct LayoutElement {
    enum Kind { QUAD, BUTTON, FRAME, CAMERA, NODE, END };

    Kind m_eKind = QUAD;
    std::string m_kName;
    std::uint32_t m_uiLine = 0;
    LayoutRect m_kRect;
    // Index into LayoutDescription::m_kTextures; -1 for none.
    int m_iTexture = -1;
    bool m_bTexels = false;
    LayoutRect m_kTexels;
    bool m_bAlpha = false;
    // Buttons: the name suffixes of the states, in frame order.
    std::vector<std::string> m_kStates;
    // Frames: the unstretched border in pixels (and texels).
    float m_fBorder = 0.0f;
    // Cameras.
    float m_afAt[3] = {};
    float m_afLook[3] = {};
    float m_afUp[3] = {};
    // Left, right, top, bottom, near, far.
    float m_afFrustum[6] = {};
    bool m_bOrtho = false;
    // Nodes: the turn about +Z in degrees.
    float m_fTurn = 0.0f;
};

struct LayoutDescription {
    std::string m_kRootName = "Scene Root";
    std::vector<LayoutTexture> m_kTextures;
    // In file order; NODE opens a group that the matching END closes.
    std::vector<LayoutElement> m_kElements;
};

// Reads a description; false with `error` naming the line and what is wrong.
bool ParseLayoutDescription(std::string_view text, LayoutDescription& description,
                            std::string& error);

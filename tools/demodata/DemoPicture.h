#pragma once
// The pictures the demo data draws its interface textures on: flat rectangles, bordered
// panels and captions (code page 949 text in the system's sans-serif face, Hangul from an
// installed Hangul face), kept as RGBA bytes, top row first, for the TGA writer. Buttons
// carry their captions in their pictures, as the game's own interface art does.

#include <cstdint>
#include <string_view>
#include <vector>

struct DemoColour {
    std::uint8_t r, g, b, a;
};

// The four looks of a demo button (normal, pressed, mouse over, disabled) and its caption
// colour.
struct DemoButtonLooks {
    DemoColour m_akFill[4];
    DemoColour m_kEdge;
    DemoColour m_kCaption;
    DemoColour m_kDisabledCaption;
};
// The demo's usual button: slate blue, lighter under the mouse, darker when pressed.
extern const DemoButtonLooks kDemoButtonLooks;

class DemoPicture {
public:
    // A transparent picture; sides of 0 make an empty one.
    DemoPicture(std::uint16_t width, std::uint16_t height);

    std::uint16_t GetWidth() const { return m_usWidth; }
    std::uint16_t GetHeight() const { return m_usHeight; }
    const std::vector<std::uint8_t>& GetPixels() const { return m_kRGBA; }

    // The part of the rectangle inside the picture takes the colour (alpha included).
    void Fill(int x, int y, int w, int h, DemoColour colour);
    // A rectangle of `fill` inside an edge `border` texels wide.
    void Panel(int x, int y, int w, int h, int border, DemoColour fill, DemoColour edge);
    // A text line centred in the rectangle, `pixels` high (the em size), blended over what
    // is there; a picture's transparent texels take the text's own coverage as alpha.
    // False when the system has no font for it (the rectangle is left as it was).
    bool Caption(int x, int y, int w, int h, std::string_view cp949, DemoColour colour,
                 int pixels = 13, bool bold = false);
    // A button's looks side by side from (x, y), each w x h, in the layout writer's state
    // order (the texel rectangle of each state lies right of the previous one), each with
    // its caption; `states` is 3 (normal, pressed, over) or 4 (and disabled).
    void Button(int x, int y, int w, int h, std::string_view cp949, int states = 3,
                const DemoButtonLooks& looks = kDemoButtonLooks, int pixels = 13);

    // The picture as a TGA file.
    std::vector<std::uint8_t> ToTga() const;

private:
    std::uint16_t m_usWidth;
    std::uint16_t m_usHeight;
    std::vector<std::uint8_t> m_kRGBA;
};

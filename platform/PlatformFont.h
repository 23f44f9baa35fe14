#pragma once
// A font at one size, made the way the system makes fonts from a logical description
// (face name, height, weight, italic): the face comes from the font registry, which
// substitutes an installed face when the named one is missing, and characters the face
// lacks (Hangul in a Latin face) are taken from an installed Hangul-capable face, as the
// system's font linking does.
//
// Heights follow the system's convention: a positive height is the character cell
// (ascent + descent), a negative one the em size, 0 a default of 12 pixels em. Texts are
// code page 949 bytes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TextBitmap;

struct FontRequest {
    std::string m_kFaceName; // code page 949; empty: the system's default face
    int m_iHeight = 0;
    int m_iWidth = 0; // average character width; 0 keeps the face's proportions
    int m_iWeight = 400;
    bool m_bItalic = false;
    // Characters drawn without smoothing: each pixel is covered wholly or not at all, as
    // the system's non-antialiased quality draws them (texts keyed out against a colour).
    bool m_bMonochrome = false;
};

class PlatformFont {
public:
    // Null when no face can be had at all, or the face cannot take the size.
    static std::unique_ptr<PlatformFont> Create(const FontRequest& request);

    ~PlatformFont();
    PlatformFont(const PlatformFont&) = delete;
    PlatformFont& operator=(const PlatformFont&) = delete;

    int GetAscent() const;
    int GetDescent() const;
    // Ascent + descent: the height of every measured text line.
    int GetTextHeight() const;

    // The extent of a text line: the sum of the characters' advances, and the text
    // height. An empty text measures (0, text height).
    void MeasureText(std::string_view text, int& width, int& height) const;

    // The face's family (UTF-8), and the family of the face that draws the character at
    // the start of `text` (the Hangul face for Hangul in a Latin font).
    const std::string& GetFamily() const;
    const std::string& GetStyle() const;
    std::string GetFamilyFor(std::string_view text) const;
    // True when the primary face is drawn bolder than it is (a requested weight its
    // file does not have).
    bool IsSyntheticBold() const;

    // Draws a text line with its cell's top-left at (x, y): each character's coverage
    // blends the text colour over the pixel below (over the background colour first when
    // `opaque`, which also fills each character's cell). Colours are 0x00RRGGBB.
    // Pixels outside the bitmap are skipped.
    void DrawText(TextBitmap& bitmap, int x, int y, std::string_view text, std::uint32_t textColour,
                  bool opaque, std::uint32_t backColour) const;

private:
    struct Impl;
    explicit PlatformFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_pkImpl;
};

// The next character of code page 949 text at `pos` as a Unicode code point (U+FFFD for
// bytes that are no character); `pos` moves past it.
char32_t DecodeCp949Char(std::string_view text, std::size_t& pos);

} // namespace platform

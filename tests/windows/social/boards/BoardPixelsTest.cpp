// The pixels of the boards: how the name cache composes a text's coverage into its page
// (text, shadow, backing), where a line's quad stands and which texels it samples, and
// the framed boxes of store signs and speech bubbles (layout, corners, key, shadow marker,
// composition). Texts are drawn in a font of fixed widths (6 pixels a byte, 12 high) that
// covers the first pixel of each byte wholly and the second one by a quarter.

#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/FontDC.h"
#include "windows/social/boards/BoardBox.h"
#include "windows/social/boards/BoardFont.h"
#include "windows/social/boards/BoardPage.h"
#include "windows/social/boards/ScreenBoardGeometry.h"
#include "windows/social/boards/ScreenBoardTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::MakeColourRef;

// 0x40 of 0xFF is 64 / 255, about a quarter.
constexpr std::uint32_t kQuarter = 0x40;

class MaskFont : public BoardFont {
public:
    MaskFont() : BoardFont(-1) {}
    // The width counts bytes, not characters: a double-byte character comes out 12 wide. An empty
    // text has width 0 and reports failure, which is what leaves an empty line without a quad.
    bool MeasureChar(std::string_view kChar, int& iWidth, int& iHeight) const override {
        iWidth = 6 * static_cast<int>(kChar.size());
        iHeight = 12;
        return !kChar.empty();
    }
    // Marks two pixels per byte, both in the top row of the text, and leaves the other four
    // columns and eleven rows alone. For "AB" at (1, 1) these are x 1 and 2 for the first byte, 7
    // and 8 for the second.
    void DrawText(platform::TextBitmap& kBitmap, int iX, int iY, std::string_view kText,
                  std::uint32_t uiPixel) const override {
        for (std::size_t i = 0; i < kText.size(); ++i) {
            const int x = iX + 6 * static_cast<int>(i);
            // PixelAt gives null outside the bitmap, so text running over the edge is clipped
            // pixel by pixel.
            if (std::uint32_t* full = kBitmap.PixelAt(x, iY)) {
                *full = uiPixel;
            }
            if (std::uint32_t* part = kBitmap.PixelAt(x + 1, iY)) {
                std::uint32_t scaled = 0;
                // Each of the three colour bytes is scaled on its own, so none carries into its
                // neighbour: white, 0xFFFFFF, becomes 0x404040. The top byte stays 0.
                for (int shift = 0; shift < 24; shift += 8) {
                    scaled |= (((uiPixel >> shift) & 0xFF) * kQuarter / 0xFF) << shift;
                }
                *part = scaled;
            }
        }
    }
};

class BoardPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Geometry builds on the main library, so it starts second and is shut down first.
        NiMainInit();
        NiGeometryInit();
    }
    void TearDown() override {
        NiGeometryShutdown();
        NiMainShutdown();
    }
};

// Reads the first page, where the cells of these tests lie. The odd return value matches none of
// the expected texels, so a missing page fails the comparison instead of passing as a clear texel.
std::uint32_t Texel(const ScreenBoardTexture& kCache, int x, int y) {
    const BoardPage* page = kCache.GetPage(0);
    return page ? page->ReadTexel(x, y) : 0xDEADBEEF;
}

// ---- the name cache ---------------------------------------------------------------------------

TEST_F(BoardPixelsTest, CoverageBecomesTheTextColoursOpacityOverTheBackingOrTheShadow) {
    const std::uint32_t colour = MakeColourRef(10, 20, 30);
    // The same colour as a texel without its opacity: 10, 20, 30 are 0x0A, 0x14, 0x1E, with red in
    // the high byte.
    const std::uint32_t rgb = 0x000A141E;
    struct Case {
        const char* m_pcStyle;
        int m_iWidth, m_iHeight;
        bool m_bShadow;
        std::uint32_t m_uiBacking;
        // (x, y) and the texel expected there.
        std::vector<std::tuple<int, int, std::uint32_t>> m_kTexels;
    };
    // Coverage goes into the opacity and leaves the colour whole: the quarter pixel is 0x400A141E,
    // neither darkened nor mixed with the backing beneath it. "AB" fills 2 x 6 + 2 = 14 columns, 0
    // to 13, so column 14 is the first untouched one. The shadow takes each pixel's coverage one
    // row lower, so (1, 1) casts onto (1, 2).
    const Case cases[] = {
        {"small: translucent black backing, no shadow",
         510,
         14,
         false,
         0x7B000000,
         {{1, 1, 0xFF000000 | rgb},           // the first byte's glyph, drawn at (1, 1)
          {2, 1, kQuarter << 24 | rgb},       // partly covered: partly opaque, same colour
          {7, 1, 0xFF000000 | rgb},           // the second byte
          {0, 0, 0x7B000000},                 // margins take the backing
          {1, 2, 0x7B000000},                 // no shadow under the text
          {13, 13, 0x7B000000},               // the extent's last texel: 2 x 6 + 2 by 12 + 2
          {14, 0, 0x00000000},                // past the extent: the page as it was
          {0, 14, 0x00000000}}},
        {"large: transparent backing, grey shadow one pixel lower",
         1020,
         42,
         true,
         0x00000000,
         {{1, 1, 0xFF000000 | rgb},
          {1, 2, 0xFF585858},                 // the shadow of a fully covered pixel
          {2, 2, kQuarter << 24 | 0x585858},  // of a partly covered one
          {0, 0, 0x00000000},
          {0, 14, 0x00000000}}},              // the shadow row is part of the extent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcStyle);
        // A new cache per case, so that no texel of the case before can be left on the page.
        ScreenBoardTexture cache;
        ASSERT_TRUE(cache.Setup(c.m_iWidth, c.m_iHeight, std::make_shared<MaskFont>(), 1));
        // Shadow and backing have to be set before GetDesc, because that call draws the cell and
        // the texels are read straight after it.
        cache.SetShadow(c.m_bShadow);
        cache.SetBacking(c.m_uiBacking);
        ASSERT_NE(cache.GetDesc("AB", colour), nullptr);
        for (const auto& [x, y, texel] : c.m_kTexels) {
            EXPECT_EQ(Texel(cache, x, y), texel) << "at " << x << ", " << y;
        }
    }
}

TEST_F(BoardPixelsTest, ACellIsDrawnOnceAndItsNeighbourDoesNotTouchIt) {
    ScreenBoardTexture cache;
    ASSERT_TRUE(cache.Setup(510, 14, std::make_shared<MaskFont>(), 4));
    cache.SetBacking(0x7B000000);
    // Held while the second text is asked for, so its cell is in use and "B" must be given another
    // one.
    ScreenBoardTexture::DescPtr first = cache.GetDesc("A", MakeColourRef(255, 0, 0));
    ScreenBoardTexture::DescPtr second = cache.GetDesc("B", MakeColourRef(0, 0, 255));
    ASSERT_NE(second, nullptr);
    float x = 0.0f;
    float y = 0.0f;
    cache.GetCellOrigin(*second, x, y);
    EXPECT_EQ(x, 512.0f) << "two cells a row, 512 apart";
    EXPECT_EQ(Texel(cache, 1, 1), 0xFFFF0000u);
    // The second cell starts at 512, and its glyph one pixel further in because of the margin.
    EXPECT_EQ(Texel(cache, 513, 1), 0xFF0000FFu);
    // "A" is 6 + 2 = 8 wide and covers columns 0 to 7. The cell itself is far wider, but what lies
    // beyond the extent is not filled, not even with the backing.
    EXPECT_EQ(Texel(cache, 8, 1), 0u) << "the first cell's extent is 8 wide";
}

// ---- a line's quad ----------------------------------------------------------------------------

TEST_F(BoardPixelsTest, LineQuadStandsOnItsBottomCentreAndSamplesItsCell) {
    struct Case {
        bool m_bLarge;
        int m_iCellWidth, m_iCellHeight;
        // How far the sampled corners are pulled in from the cell's edge, in texels; 1 for the
        // large style, 0 for the small.
        float m_fInset;
        float m_fCellX;
        // 12 + 2 for the small style, and one row more where the shadow is on.
        int m_iHeight;
    };
    // "Ann" is 3 x 6 + 2 = 20 wide; the second cell lies one pitch right of the first.
    const Case cases[] = {
        {false, 510, 14, 0.0f, 512.0f, 14},
        {true, 1020, 42, 1.0f, 0.0f, 15}, // one cell a row: the second lies one row lower
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_bLarge ? "large" : "small");
        ScreenBoardTexture cache;
        ASSERT_TRUE(cache.Setup(c.m_iCellWidth, c.m_iCellHeight, std::make_shared<MaskFont>(), 2));
        cache.SetShadow(c.m_bLarge);
        // Takes the first cell and keeps it, so the line under test gets the second one and a
        // wrong cell origin would show in its coordinates.
        ScreenBoardTexture::DescPtr other = cache.GetDesc("other", 1);
        ScreenBoardGeometry line(cache, c.m_bLarge);
        // The position is the middle of the bottom edge: with a width of 20 and x 10 the quad runs
        // from 0 to 20, and from y -5 it rises to -19 at height 14, since y grows downwards.
        line.SetText({"Ann", 1, 10.0f, -5.0f});
        ASSERT_NE(line.GetNode(), nullptr);
        float cellX = 0.0f;
        float cellY = 0.0f;
        cache.GetCellOrigin(*line.GetCell(), cellX, cellY);
        EXPECT_EQ(cellX, c.m_fCellX);
        const NiScreenElementsData* data = line.GetNode()->GetScreenData();
        const NiPoint3* v = data->GetVertices(0);
        ASSERT_NE(v, nullptr);
        const float h = static_cast<float>(c.m_iHeight);
        // Top-left, bottom-left, bottom-right, top-right.
        EXPECT_EQ(v[0], NiPoint3(0.0f, -5.0f - h, 0.0f));
        EXPECT_EQ(v[1], NiPoint3(0.0f, -5.0f, 0.0f));
        EXPECT_EQ(v[2], NiPoint3(20.0f, -5.0f, 0.0f));
        EXPECT_EQ(v[3], NiPoint3(20.0f, -5.0f - h, 0.0f));
        // Corners 0 and 2 are opposite each other, so the two of them fix all four edges of the
        // sampled rectangle.
        const NiPoint2* uv = data->GetTextureCoords(0, 0);
        ASSERT_NE(uv, nullptr);
        const float page = 1024.0f;
        // For the small style the left edge is 512 / 1024 = 0.5 and the right one 532 / 1024; for
        // the large style the inset turns 0 and 20 into 1 and 19.
        EXPECT_FLOAT_EQ(uv[0].x, (cellX + c.m_fInset) / page);
        EXPECT_FLOAT_EQ(uv[0].y, (cellY + c.m_fInset) / page);
        EXPECT_FLOAT_EQ(uv[2].x, (cellX + 20.0f - c.m_fInset) / page);
        EXPECT_FLOAT_EQ(uv[2].y, (cellY + h - c.m_fInset) / page);
    }
}

TEST_F(BoardPixelsTest, ALineTheCacheCannotServeHasNoQuad) {
    ScreenBoardTexture cache;
    ASSERT_TRUE(cache.Setup(510, 14, std::make_shared<MaskFont>(), 1));
    // The cache still has every cell free at this point, so it is the empty text and nothing else
    // that leaves the line without a quad.
    ScreenBoardGeometry empty(cache);
    empty.SetText({"", 1, 0.0f, 0.0f});
    EXPECT_EQ(empty.GetNode(), nullptr) << "width 0";
    std::vector<std::unique_ptr<ScreenBoardGeometry>> lines;
    // Each text is different and so needs a cell of its own, and each line stays alive in the
    // vector, which keeps its cell in use. With two cells a row, 120 of them make 60 rows.
    for (int i = 0; i < 120; ++i) { // every cell of the page shown
        lines.push_back(std::make_unique<ScreenBoardGeometry>(cache));
        lines.back()->SetText({"n" + std::to_string(i), 1, 0.0f, 0.0f});
    }
    ScreenBoardGeometry full(cache);
    // No cell is free and none may be taken from a line that shows it, so the line ends up with
    // neither cell nor quad, and no line already shown is disturbed.
    full.SetText({"one more", 1, 0.0f, 0.0f});
    EXPECT_EQ(full.GetCell(), nullptr);
    EXPECT_EQ(full.GetNode(), nullptr);
    // A text already on the page is looked up before a free cell is needed, so this works even
    // though the page is full. The colour has to match as well as the text.
    ScreenBoardGeometry shared(cache);
    shared.SetText({"n7", 1, 0.0f, 0.0f});
    EXPECT_EQ(shared.GetCell(), lines[7]->GetCell()) << "same text and colour: the same cell";
}

// ---- framed boxes -----------------------------------------------------------------------------

TEST_F(BoardPixelsTest, BoxLayoutCentresTheTextAboveRow70) {
    const MaskFont font;
    // "Hi": 12 pixels wide; one line of 12 + 1.
    const BoardBox::Layout one = BoardBox::LayOut("Hi", font, 148, 120, false);
    EXPECT_EQ(one.m_iLineCount, 1);
    // (148 - 12) / 2 = 68 across, and 70 - 13 = 57 down: the text block ends at row 70 whatever
    // its height.
    EXPECT_EQ(one.m_iTextX, 68);
    EXPECT_EQ(one.m_iTextY, 57);
    // The frame stands 5 pixels left of and above the text, 68 - 5 and 57 - 5. On the right it is
    // 68 + 12 + 4 = 84, at the bottom 70 + 3 = 73.
    EXPECT_EQ(one.m_iFrameLeft, 63);
    EXPECT_EQ(one.m_iFrameRight, 84);
    EXPECT_EQ(one.m_iFrameTop, 52);
    EXPECT_EQ(one.m_iFrameBottom, 73);
    // Width and height are the differences of the frame's edges: 84 - 63 and 73 - 52.
    EXPECT_EQ(one.m_iWidth, 21);
    EXPECT_EQ(one.m_iBoxHeight, 21);
    // Three lines of a sign: the text starts 3 x 13 above row 70.
    const BoardBox::Layout three = BoardBox::LayOut("a\nbb\nccc", font, 228, 200, true);
    EXPECT_EQ(three.m_iLineCount, 3);
    EXPECT_EQ(three.m_iTextY, 70 - 39);
    // The widest line counts: "ccc" is 18 pixels wide.
    EXPECT_EQ(three.m_iTextX, (228 - 18) / 2);
}

TEST_F(BoardPixelsTest, BoxLinesSplitByWidthKeepDoubleByteCharactersAndStopAtFour) {
    const MaskFont font;
    struct Case {
        const char* m_pcName;
        std::string m_kText;
        int m_iLimit;
        bool m_bLineFeeds;
        std::vector<std::size_t> m_kLengths;
    };
    const std::string thirty(30, 'x'); // 180 pixels
    // At 6 pixels a byte a limit of 120 holds 20 bytes. A limit of 200 holds 33, since 33 x 6 =
    // 198 and one more would make 204. In the double-byte case 19 bytes take 114 pixels and the
    // next character needs 12, so it moves to the second line whole, followed by "y": 3 bytes. Of
    // the 101 bytes in the cut case four lines keep 80 and the rest is dropped.
    const Case cases[] = {
        {"a speech line of 300 pixels: three lines of at most 120",
         std::string(50, 'x'), 120, false, {20, 20, 10}},
        {"a sign line wraps at 200", thirty + thirty, 200, true, {33, 27}},
        {"a line feed ends a sign line and belongs to it", "ab\ncd", 200, true, {3, 2}},
        {"a speech line keeps its line feed inside", "ab\ncd", 120, false, {5}},
        {"a double-byte character is never split",
         std::string(19, 'x') + "\xB0\xA1" + "y", 120, false, {19, 3}},
        {"a fifth line is cut", std::string(100, 'x') + "z", 120, false, {20, 20, 20, 20}},
        {"an empty rest ends the splitting", std::string(20, 'x'), 120, false, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // The caller owns both arrays and passes their size along, which bounds how many lines are
        // written.
        std::size_t starts[BoardBox::kMaxLines] = {};
        std::size_t lengths[BoardBox::kMaxLines] = {};
        int widest = 0;
        const int lines = BoardBox::SplitLines(c.m_kText, font, c.m_iLimit, c.m_bLineFeeds, starts,
                                               lengths, BoardBox::kMaxLines, widest);
        // Has to stop the test on a wrong count, since the loop below indexes the expected lengths
        // by it.
        ASSERT_EQ(lines, static_cast<int>(c.m_kLengths.size()));
        std::size_t at = 0;
        for (int i = 0; i < lines; ++i) {
            // Each line starts where the one before ended, so no byte is lost or shown twice, the
            // line feed included.
            EXPECT_EQ(starts[i], at) << i;
            EXPECT_EQ(lengths[i], c.m_kLengths[static_cast<std::size_t>(i)]) << i;
            at += lengths[i];
        }
        EXPECT_LE(widest, c.m_iLimit);
    }
}

TEST_F(BoardPixelsTest, BoxFrameCornersKeyAndShadowMarkerComposeIntoTheCell) {
    const MaskFont font;
    const BoardBox::Layout layout = BoardBox::LayOut("Hi", font, 148, 120, false);
    // Larger than the cell of 148 x 81 drawn into it, so row stride and cell width differ and a
    // mix-up of the two would show.
    platform::TextBitmap staging(256, 128);
    constexpr std::uint32_t frame = 0x00E1FFFF;
    // The words are drawn in black, which has to differ from the key, the marker and the frame
    // colour, because Compose later tells the parts apart by pixel value alone.
    BoardBox::Draw(staging, 148, 81, layout, "Hi", font, frame, 0x00000000);
    const int left = layout.m_iFrameLeft;  // 63
    const int top = layout.m_iFrameTop;    // 52
    const int right = layout.m_iFrameRight; // 84
    const int bottom = layout.m_iFrameBottom; // 73
    struct Pixel {
        const char* m_pcWhat;
        int m_iX, m_iY;
        std::uint32_t m_uiStaging;
    };
    // Each corner is a pattern of 4 x 4 pixels. The top-left one starts at (left - 3, top - 3), so
    // its row 1, column 3 is (left, top - 2); the bottom-right one starts at (right, bottom). The
    // straight lines run 2 pixels outside the frame's edges and meet the corners there. With the
    // patterns the box reaches from (60, 49) to (87, 76), inside the cell.
    const Pixel pixels[] = {
        {"outside: the key", 0, 0, BoardBox::kKeyPixel},
        {"top-left pattern, row 0 col 0: left", left - 3, top - 3, BoardBox::kKeyPixel},
        {"top-left pattern, row 0 col 3: marker", left, top - 3, BoardBox::kShadowPixel},
        {"top-left pattern, row 1 col 3: frame", left, top - 2, frame},
        {"top-left pattern, row 3 col 0: marker", left - 3, top, BoardBox::kShadowPixel},
        {"bottom-left pattern, row 0 col 1: frame", left - 2, bottom, frame},
        {"top-right pattern, row 1 col 0: frame", right, top - 2, frame},
        {"bottom-right pattern, row 2 col 0: frame", right, bottom + 2, frame},
        {"bottom-right pattern, row 3 col 3: left", right + 3, bottom + 3, BoardBox::kKeyPixel},
        {"top line", left + 5, top - 2, frame},
        {"bottom line", left + 5, bottom + 2, frame},
        {"left line", left - 2, top + 5, frame},
        {"right line", right + 2, top + 5, frame},
        {"inside the box: key", left + 1, top + 1, BoardBox::kKeyPixel},
        {"the text", layout.m_iTextX, layout.m_iTextY, 0x00000000},
    };
    for (const Pixel& p : pixels) {
        // The top byte is masked off because just the colour is compared.
        EXPECT_EQ(staging.GetPixel(p.m_iX, p.m_iY) & 0x00FFFFFF, p.m_uiStaging) << p.m_pcWhat;
    }
    std::vector<std::uint32_t> texels;
    // Sees the pixels that are neither key nor marker, that is, frame and words. The frame keeps
    // its colour and becomes opaque; the words get a colour drawn nowhere else, so finding it
    // proves that they went through this function.
    BoardBox::Compose(staging, 148, 81, layout, texels, [](std::uint32_t pixel) {
        return pixel == frame ? 0xFF000000 | pixel : 0xFF123456;
    });
    // The composed texels are packed at the cell's width of 148, not at the 256 of the staging
    // bitmap.
    const auto at = [&](int x, int y) { return texels[static_cast<std::size_t>(y) * 148 + x]; };
    EXPECT_EQ(at(0, 0), 0u) << "outside the box: transparent";
    // The same key pixel has two outcomes, so its place decides: inside the frame it turns into
    // the backing, while outside the box and in the cut corner it stays clear.
    EXPECT_EQ(at(left + 1, top + 1), BoardBox::kBackingTexel) << "the key shows the backing";
    EXPECT_EQ(at(left, top - 3), BoardBox::kBackingTexel) << "the marker: translucent black";
    EXPECT_EQ(at(left - 3, top - 3), 0u) << "the rounded corner stays clear";
    EXPECT_EQ(at(left + 5, top - 2), 0xFF000000 | frame);
    EXPECT_EQ(at(layout.m_iTextX, layout.m_iTextY), 0xFF123456u) << "the words recoloured";
}

TEST_F(BoardPixelsTest, PageWritesStayInsideThePage) {
    BoardPage page(64, 32);
    ASSERT_TRUE(page.IsValid());
    const std::vector<std::uint32_t> texels(4 * 4, 0xFF00FF00);
    // The last place where the rectangle fits: 60 + 4 = 64 and 28 + 4 = 32 are exactly the page's
    // size.
    EXPECT_TRUE(page.WriteRect(60, 28, 4, 4, texels.data()));
    EXPECT_EQ(page.ReadTexel(63, 31), 0xFF00FF00u);
    // 61 + 4 = 65 is too far. The write is refused as a whole and reported, not clipped to the
    // part that fits.
    EXPECT_FALSE(page.WriteRect(61, 28, 4, 4, texels.data())) << "one column past the edge";
    EXPECT_FALSE(page.WriteRect(-1, 0, 4, 4, texels.data()));
    EXPECT_FALSE(page.WriteRect(0, 0, 4, 4, nullptr));
    // Column 64 is one past the last; reading there gives a clear texel instead of touching memory
    // beyond the page.
    EXPECT_EQ(page.ReadTexel(64, 0), 0u);
    // A page without width can still be constructed, so callers have to ask IsValid before they
    // use it.
    EXPECT_FALSE(BoardPage(0, 32).IsValid());
}

} // namespace

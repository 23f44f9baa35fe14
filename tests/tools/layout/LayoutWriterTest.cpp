/*
 * Checks that a layout described in text becomes a NIF the engine can load, and that faulty text
 * is refused with a message that helps. Faulty texts go through WriteLayoutNif alone. For the good
 * one, the fixture writes kWriterLayout to memory before each test, loads it back with NiStream
 * and keeps the root node; the tests then find objects by name and compare geometry, texture
 * coordinates, pictures and cameras with the figures in that text. Changing a line of the layout
 * therefore means changing the numbers expected from it.
 */
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/layout/LayoutWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A faulty text and a piece of the message it must give. The piece is searched for anywhere in the
// error, so an entry may leave out the line number.
struct BadDescription {
    const char* m_pcText;
    const char* m_pcError;
};

// Every mistake names its line and what is wrong, and nothing is written.
const BadDescription kBadDescriptions[] = {
    {"quad A 0 0 0 10", "line 1: width and height must be positive"},
    {"quad A 0 0 10 10\nquad A 5 5 1 1", "line 2: the name \"A\" is used twice"},
    {"button B 0 0 10 10\nquad BClick 0 0 1 1", "line 2: the name \"BClick\" is used twice"},
    {"quad A 0 0 10 10 texture none", "no texture \"none\""},
    {"texture t file \"x.dds\"\nquad A 0 0 10 10 texture t uv 0 0 4 4",
     "\"uv\" needs a texture with a size"},
    {"node N\nquad A 0 0 1 1", "a \"node\" has no \"end\""},
    {"end", "\"end\" without \"node\""},
    {"repeat 3\nquad Slot 0 0 1 1", "needs exactly one %d"},
    {"repeat 3\nquad Slot%s 0 0 1 1", "may hold only %d"},
    {"repeat 3\nquad Slot%d%d 0 0 1 1", "needs exactly one %d"},
    {"repeat 3 columns 2", "line 1: \"repeat\" has no line to repeat"},
    {"repeat 2\nnode X", "must be followed by a quad, button or frame"},
    {"repeat 0\nquad S%d 0 0 1 1", "bad count"},
    {"frame F 0 0 10 10 border 6", "the border is wider than half the frame"},
    {"frame F 0 0 10 10", "a frame needs a positive \"border\""},
    {"paint t 0 0 1 1 0 0 0 0", "\"t\" is not a texture kept in the file"},
    {"texture t color 0 0 0 0 size 4 4\npaint t 2 2 3 1 1 1 1 1", "bad width"},
    {"texture t color 300 0 0 0", "bad colour value \"300\""},
    {"texture t color 0 0 0 0 size 5000 4", "bad texture width"},
    {"texture t color 1 1 1 1\ntexture t color 1 1 1 1", "defined twice"},
    {"quad \"A 0 0 1 1", "a quoted word is not closed"},
    {"quad A 0 0 1 1 sparkle", "unexpected \"sparkle\""},
    {"quad A x 0 1 1", "bad x \"x\""},
    {"quad A 0 0 1 1e9", "bad height"},
    {"fly away", "unknown command \"fly\""},
    {"button B 0 0 1 1 states", "\"states\" names no state"},
    {"camera C frustum 1 2 3", "missing frustum value"},
    {"node N turn\nend", "missing turn"},
    {"node N turn left\nend", "bad turn \"left\""},
    {"node N spin 90\nend", "unexpected words after the node's name"},
};

// Some entries rest on derived values: "BClick" clashes because a button without a list of states
// also writes that name, and a border of 6 fails because two of them need 12 of the 10 available.
TEST(LayoutDescriptionTest, MistakesAreReportedWithTheirLine) {
    for (const BadDescription& bad : kBadDescriptions) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(WriteLayoutNif(bad.m_pcText, bytes, error)) << bad.m_pcText;
        EXPECT_NE(error.find(bad.m_pcError), std::string::npos)
            << bad.m_pcText << " gave: " << error;
        EXPECT_TRUE(bytes.empty()) << bad.m_pcText;
    }
}

// A layout of every kind of line, written and read back through the engine's stream.
constexpr const char* kWriterLayout = R"(# a window of every kind of line
root TestWin
texture skin color 10 20 30 255 size 64 32   # one colour...
paint skin 16 0 16 16 200 100 50 255         # ...and a painted cell
texture icons file "Game\Icon Sheet.dds"
quad Frame 0 0 300 200 texture skin uv 16 0 16 16 alpha
button Ok 10 170 60 20 texture skin uv 0 16 8 8 states Nor Click Over
node Panel
  frame Box 100 20 40 30 border 4 texture skin uv 0 0 16 16
  repeat 5 columns 2 step 36 40 first 1
  quad IconSlot%03d 10 40 32 32 texture icons
end
quad TextPlace 5 5 80 16
node Anchor turn 180
end
camera Cam at 0 0 -100 look 0 0 100 up 0 -1 0 frustum -15.5 16.5 15.5 -16.5 1 1000 ortho
)";

// Every test gets its own freshly loaded copy, so one may update the scene without affecting the
// next.
class LayoutWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The main library starts before the geometry library and stops after it; the loading
        // below needs both.
        NiMainInit();
        NiGeometryInit();
        std::vector<std::uint8_t> bytes;
        std::string error;
        // A failed assertion here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(WriteLayoutNif(kWriterLayout, bytes, error)) << error;
        ASSERT_TRUE(m_kStream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())))
            << m_kStream.GetLastErrorMessage();
        // The file has a single top object, the root; everything else hangs below it.
        ASSERT_EQ(m_kStream.GetObjectCount(), 1u);
        m_spRoot = NiDynamicCast<NiNode>(m_kStream.GetObjectAt(0));
        ASSERT_TRUE(m_spRoot);
    }
    void TearDown() override {
        // Both holders of the scene let go before the libraries shut down. The stream is a member
        // and outlives TearDown, so without the explicit removal its objects would be released
        // only after the shutdown.
        m_spRoot = nullptr;
        m_kStream.RemoveAllObjects();
        NiGeometryShutdown();
        NiMainShutdown();
    }

    // Gives the geometry behind a name, whether one quad or a frame's nine. The result is null
    // when the object is not a NiTriShape or carries other data, so callers assert it before use.
    // It belongs to the scene and must not be kept past TearDown.
    NiTriShapeData* Quads(const char* pcName) const {
        auto* shape = NiDynamicCast<NiTriShape>(m_spRoot->GetObjectByName(pcName));
        return shape ? NiDynamicCast<NiTriShapeData>(shape->GetModelData()) : nullptr;
    }

    NiStream m_kStream;
    NiNodePtr m_spRoot;
};

TEST_F(LayoutWriterTest, NamesComeBackInOrder) {
    // A parent comes before its children, and siblings follow the order of their lines. The button
    // leaves no "Ok" of its own, only one name per state, and the repeated quad is numbered from 1
    // with three digits.
    const std::vector<std::string> expected = {
        "TestWin",    "Frame",      "OkNor",      "OkClick",    "OkOver",    "Panel",
        "Box",        "IconSlot001", "IconSlot002", "IconSlot003", "IconSlot004", "IconSlot005",
        "TextPlace",  "Anchor",     "Cam"};
    EXPECT_EQ(ListLayoutNames(m_spRoot), expected);
}

TEST_F(LayoutWriterTest, QuadsAreTwoTrianglesOverTheirTexels) {
    NiTriShapeData* frame = Quads("Frame");
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->GetVertexCount(), 4u);
    // The two triangles share the corners BL and TR, so six indices need only four vertices.
    ASSERT_EQ(frame->GetTriListLength(), 6u);
    const NiPoint3* v = frame->GetVertices();
    // Corners TL, TR, BL, BR; triangles (TL, BL, TR) and (BL, BR, TR).
    EXPECT_EQ(v[0], NiPoint3(0, 0, 0));
    EXPECT_EQ(v[1], NiPoint3(300, 0, 0));
    EXPECT_EQ(v[2], NiPoint3(0, 200, 0));
    EXPECT_EQ(v[3], NiPoint3(300, 200, 0));
    const std::uint16_t* list = frame->GetTriList();
    EXPECT_EQ(std::vector<std::uint16_t>(list, list + 6), (std::vector<std::uint16_t>{0, 2, 1, 2, 3, 1}));
    // Both run counter-clockwise on the screen (y downwards): the interface camera's front,
    // which a window drawing the geometry itself with back faces culled shows.
    for (int t = 0; t < 2; ++t) {
        const NiPoint3& a = v[list[t * 3]];
        const NiPoint3& b = v[list[t * 3 + 1]];
        const NiPoint3& c = v[list[t * 3 + 2]];
        // The cross product of two edges gives the winding. For the first triangle it is 0 * 0 -
        // 200 * 300 = -60000, for the second 300 * -200 - 0 * 300 = -60000; swapping two indices
        // would turn the sign.
        EXPECT_LT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f) << "triangle " << t;
    }
    // Texels 16..32 x 0..16 of a 64 x 32 texture.
    const NiPoint2* uv = frame->GetTextureSet(0);
    ASSERT_TRUE(uv);
    // Texels are divided by the texture's size: 16 / 64 = 0.25 at the left, 32 / 64 = 0.5 at the
    // right, 16 / 32 = 0.5 at the bottom.
    EXPECT_FLOAT_EQ(uv[0].x, 0.25f);
    EXPECT_FLOAT_EQ(uv[0].y, 0.0f);
    EXPECT_FLOAT_EQ(uv[3].x, 0.5f);
    EXPECT_FLOAT_EQ(uv[3].y, 0.5f);
}

TEST_F(LayoutWriterTest, ButtonStatesShareThePlaceAndStepThroughTheTexels) {
    for (int state = 0; state < 3; ++state) {
        const char* names[] = {"OkNor", "OkClick", "OkOver"};
        NiTriShapeData* quad = Quads(names[state]);
        ASSERT_TRUE(quad) << names[state];
        // All states cover the button's rectangle: 10 + 60 = 70 and 170 + 20 = 190 give the far
        // corner.
        EXPECT_EQ(quad->GetVertices()[0], NiPoint3(10, 170, 0));
        EXPECT_EQ(quad->GetVertices()[3], NiPoint3(70, 190, 0));
        // Texel rectangle 8 wide, moved one width right per state.
        EXPECT_FLOAT_EQ(quad->GetTextureSet(0)[0].x, static_cast<float>(8 * state) / 64.0f);
        EXPECT_FLOAT_EQ(quad->GetTextureSet(0)[0].y, 0.5f);
    }
    // Only the states named in the line are written.
    EXPECT_FALSE(m_spRoot->GetObjectByName("OkDisable"));
}

TEST_F(LayoutWriterTest, RepeatedLinesTakeNumberedNamesAndGridPlaces) {
    // Places fill row by row: item i, counted from 0, stands at column i % 2 and row i / 2. The
    // fourth has i = 3, so x = 10 + 36 = 46 and y = 40 + 40 = 80; the fifth starts a third row
    // alone.
    const struct {
        const char* m_pcName;
        float m_fX, m_fY;
    } expected[] = {{"IconSlot001", 10, 40}, {"IconSlot002", 46, 40}, {"IconSlot003", 10, 80},
                    {"IconSlot004", 46, 80}, {"IconSlot005", 10, 120}};
    for (const auto& slot : expected) {
        NiTriShapeData* quad = Quads(slot.m_pcName);
        ASSERT_TRUE(quad) << slot.m_pcName;
        EXPECT_EQ(quad->GetVertices()[0], NiPoint3(slot.m_fX, slot.m_fY, 0)) << slot.m_pcName;
        EXPECT_EQ(quad->GetVertices()[3], NiPoint3(slot.m_fX + 32, slot.m_fY + 32, 0));
    }
    // The slots are children of the group.
    auto* panel = NiDynamicCast<NiNode>(m_spRoot->GetObjectByName("Panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(m_spRoot->GetObjectByName("IconSlot003")->GetParent(), panel);
}

TEST_F(LayoutWriterTest, FramesAreNineQuadsWithUnstretchedCorners) {
    NiTriShapeData* box = Quads("Box");
    ASSERT_TRUE(box);
    // Nine quads of four vertices and six indices each sit in one shape, without sharing vertices
    // between neighbours, since 9 * 4 = 36 and 9 * 6 = 54.
    ASSERT_EQ(box->GetVertexCount(), 36u);
    ASSERT_EQ(box->GetTriListLength(), 54u);
    const NiPoint3* v = box->GetVertices();
    const NiPoint2* uv = box->GetTextureSet(0);
    // Top-left corner: 4 x 4 pixels over 4 x 4 texels; centre: 32 x 22 pixels over the
    // middle 8 x 8 texels; bottom-right corner at the frame's end.
    EXPECT_EQ(v[0], NiPoint3(100, 20, 0));
    EXPECT_EQ(v[3], NiPoint3(104, 24, 0));
    EXPECT_FLOAT_EQ(uv[3].x, 4.0f / 64.0f);
    // Quads run row by row, so the centre is number 4 and its vertices start at 16. It spans x
    // from 100 + 4 to 140 - 4 and y from 20 + 4 to 50 - 4.
    EXPECT_EQ(v[4 * 4 + 0], NiPoint3(104, 24, 0));
    EXPECT_EQ(v[4 * 4 + 3], NiPoint3(136, 46, 0));
    EXPECT_FLOAT_EQ(uv[4 * 4 + 3].x, 12.0f / 64.0f);
    EXPECT_EQ(v[8 * 4 + 3], NiPoint3(140, 50, 0));
    EXPECT_FLOAT_EQ(uv[8 * 4 + 3].y, 16.0f / 32.0f);
}

TEST_F(LayoutWriterTest, PicturesPropertiesAndCamerasSurviveTheFile) {
    auto* frame = NiDynamicCast<NiAVObject>(m_spRoot->GetObjectByName("Frame"));
    auto* texturing =
        NiDynamicCast<NiTexturingProperty>(frame->GetProperty(NiProperty::TEXTURING));
    ASSERT_TRUE(texturing);
    auto* skin = NiDynamicCast<NiSourceTexture>(texturing->GetBaseTexture());
    // A colour texture has no picture file behind it, so its pixels have to travel inside the NIF.
    ASSERT_TRUE(skin && skin->GetSourcePixelData());
    NiPixelData* pixels = skin->GetSourcePixelData();
    ASSERT_EQ(pixels->GetWidth(), 64u);
    // Four bytes per pixel, rows from the top. Column 20, row 4 lies inside the painted cell of 16
    // to 31 by 0 to 15; column 40, row 20 lies outside and keeps the base colour.
    const std::uint8_t* painted = pixels->GetPixels() + (4 * 64 + 20) * 4;
    const std::uint8_t* plain = pixels->GetPixels() + (20 * 64 + 40) * 4;
    EXPECT_EQ(std::vector<std::uint8_t>(painted, painted + 4), (std::vector<std::uint8_t>{200, 100, 50, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(plain, plain + 4), (std::vector<std::uint8_t>{10, 20, 30, 255}));
    EXPECT_TRUE(frame->GetProperty(NiProperty::ALPHA));

    auto* slot = NiDynamicCast<NiAVObject>(m_spRoot->GetObjectByName("IconSlot001"));
    auto* slotTexturing =
        NiDynamicCast<NiTexturingProperty>(slot->GetProperty(NiProperty::TEXTURING));
    auto* icons = slotTexturing ? NiDynamicCast<NiSourceTexture>(slotTexturing->GetBaseTexture()) : nullptr;
    ASSERT_TRUE(icons);
    // The quotes let the name hold a space, and the backslash comes through as a plain character.
    // Only the name is stored for a file texture, hence no pixels.
    EXPECT_STREQ(icons->GetFilename(), "Game\\Icon Sheet.dds");
    EXPECT_FALSE(icons->GetSourcePixelData());
    // Blending is added only on request: this quad's line lacks the word "alpha" that Frame's has.
    EXPECT_FALSE(slot->GetProperty(NiProperty::ALPHA));
    EXPECT_FALSE(m_spRoot->GetObjectByName("TextPlace")->GetProperty(NiProperty::TEXTURING));

    auto* camera = NiDynamicCast<NiCamera>(m_spRoot->GetObjectByName("Cam"));
    ASSERT_TRUE(camera);
    // The values stand in the order of the camera line, and the closing "ortho" becomes the last
    // argument.
    EXPECT_EQ(camera->GetViewFrustum(), NiFrustum(-15.5f, 16.5f, 15.5f, -16.5f, 1.0f, 1000.0f, true));
    // World positions and rotations are worked out from the local ones by this call, so it has to
    // come before the checks below.
    m_spRoot->Update(0.0f, false);
    EXPECT_EQ(camera->GetWorldLocation(), NiPoint3(0, 0, -100));
    // Looking from z = -100 towards z = 100 gives +Z, and up is -Y because y grows downwards in a
    // layout.
    EXPECT_NEAR(camera->GetWorldDirection().z, 1.0f, 1e-6f);
    EXPECT_NEAR(camera->GetWorldUpVector().y, -1.0f, 1e-6f);

    // A turned node faces back: its front (-Y) now looks along +Y, its up unchanged.
    const NiMatrix3& turn = m_spRoot->GetObjectByName("Anchor")->GetWorldRotate();
    // A half turn about Z takes (0, -1, 0) to (0, 1, 0) and leaves the Z axis alone. The tolerance
    // allows for the sine of 180 degrees not coming out as exactly 0.
    const NiPoint3 front = turn * NiPoint3(0.0f, -1.0f, 0.0f);
    EXPECT_NEAR(front.y, 1.0f, 1e-6f);
    EXPECT_NEAR((turn * NiPoint3(0.0f, 0.0f, 1.0f)).z, 1.0f, 1e-6f);
    // A node without "turn" must keep an exact identity, so this comparison has no tolerance.
    EXPECT_EQ(m_spRoot->GetObjectByName("Panel")->GetWorldRotate(), NiMatrix3::IDENTITY);
}

} // namespace

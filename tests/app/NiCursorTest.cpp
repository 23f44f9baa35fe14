// The engine cursor over the recording null device: show count, bounded moves, the hot
// spot and the quad that follows the position.

#include "app/NiCursor.h"
#include "OptionTestSupport.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <gtest/gtest.h>

namespace {

// g++ 12's optimiser takes the vector for the size it had before the bytes were added and
// reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
std::vector<std::uint8_t> Tga32(std::uint16_t size) {
    std::vector<std::uint8_t> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(size);
    bytes[13] = static_cast<std::uint8_t>(size >> 8);
    bytes[14] = static_cast<std::uint8_t>(size);
    bytes[15] = static_cast<std::uint8_t>(size >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28;
    bytes.resize(18 + static_cast<std::size_t>(size) * size * 4, 0xFF);
    return bytes;
}
#pragma GCC diagnostic pop

TEST(NiCursorTest, ShowCallsNest) {
    NiCursorPtr cursor = new NiCursor(nullptr);
    EXPECT_EQ(cursor->Show(true), 1);
    EXPECT_EQ(cursor->Show(false), 0);
    EXPECT_EQ(cursor->Show(false), -1);
    EXPECT_EQ(cursor->Show(true), 0) << "still hidden";
    EXPECT_EQ(cursor->Show(true), 1);
    cursor->Draw(); // no quad, no renderer: nothing to draw
    EXPECT_STREQ(cursor->GetTypeObject()->GetName(), "NiCursor");
    EXPECT_EQ(cursor->GetTypeObject()->GetBaseRTTI(), nullptr);
}

TEST(NiCursorTest, MovesStayInsideTheBounds) {
    struct Case {
        std::int32_t m_iX, m_iY, m_iDx, m_iDy;
        bool m_bMoved;
        std::int32_t m_iNewX, m_iNewY;
    };
    // Bounds: x in [0, 100), y in [10, 50).
    const Case cases[] = {
        {97, 20, 5, 3, true, 97, 23}, // x would reach past the right edge; y moves
        {96, 20, 3, 0, true, 99, 20},
        {96, 20, 4, 0, false, 96, 20}, // x + dx == right is outside
        {2, 20, -2, 0, true, 0, 20},   // x + dx == left is inside
        {2, 20, -3, 0, false, 2, 20},
        {50, 10, 0, -1, false, 50, 10},
        {50, 48, 0, 1, true, 50, 49},
        {50, 49, 0, 1, false, 50, 49},
        {50, 20, 0, 0, false, 50, 20},                    // a zero step does nothing
        {50, 20, 2147483647, -2147483647, false, 50, 20}, // no wrap-around past a bound
    };
    for (const Case& c : cases) {
        NiCursorPtr cursor = new NiCursor(nullptr);
        cursor->SetBounds(0, 100, 10, 50);
        cursor->SetPosition(0.0f, c.m_iX, c.m_iY);
        EXPECT_EQ(cursor->Move(0.0f, c.m_iDx, c.m_iDy), c.m_bMoved) << c.m_iX << "," << c.m_iY;
        EXPECT_EQ(cursor->GetX(), c.m_iNewX);
        EXPECT_EQ(cursor->GetY(), c.m_iNewY);
    }
    NiCursorPtr cursor = new NiCursor(nullptr);
    EXPECT_TRUE(cursor->SetPosition(0.0f, 3, 0));
    EXPECT_FALSE(cursor->SetPosition(1.0f, 3, 0));
    EXPECT_FALSE(cursor->UpdateScreenPosition()) << "no quad before an image";
}

class NiCursorRendererTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_kData.WriteBytes("cursor.tga", Tga32(32));
        ASSERT_NE(CreateWindowed(), nullptr) << NiDX9Renderer::GetLastErrorString();
        NiRenderTargetGroup* group = m_spRenderer->GetDefaultRenderTargetGroup();
        ASSERT_NE(group, nullptr);
        m_fWidth = static_cast<float>(group->GetWidth(0));
        m_fHeight = static_cast<float>(group->GetHeight(0));
        ASSERT_GT(m_fWidth, 0.0f);
    }
    void TearDown() override {
        NiImageConverter::SetImageConverter(new NiImageConverter);
        NullRendererTest::TearDown();
    }
    OptionDataRoot m_kData;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};

TEST(NiCursorImageTest, HotSpotLandsOnThePosition) {
    // Without a renderer the texture has no renderer data and the target counts as
    // 1 x 1, so the quad's rectangle is in pixels.
    OptionDataRoot data;
    data.WriteBytes("cursor.tga", Tga32(32));
    ASSERT_EQ(NiRenderer::GetRenderer(), nullptr);
    NiCursorPtr cursor = new NiCursor(nullptr);
    cursor->SetHotSpot(16, 16);
    ASSERT_TRUE(cursor->SetImage("cursor.tga"));
    NiScreenElements* quad = cursor->GetQuad();
    ASSERT_NE(quad, nullptr);
    float left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(quad->GetScreenData()->GetRectangle(0, left, top, width, height));
    EXPECT_FLOAT_EQ(left, -16.0f);
    EXPECT_FLOAT_EQ(top, -16.0f);
    EXPECT_FLOAT_EQ(width, 32.0f);
    EXPECT_FLOAT_EQ(height, 32.0f);
    // The image is centred on the position.
    EXPECT_FLOAT_EQ(left + width / 2.0f, 0.0f);
    EXPECT_FLOAT_EQ(top + height / 2.0f, 0.0f);
    ASSERT_TRUE(cursor->SetPosition(0.0f, 100, 50));
    EXPECT_FLOAT_EQ(quad->GetTranslate().x, 100.0f);
    EXPECT_FLOAT_EQ(quad->GetTranslate().y, 50.0f);
    EXPECT_FLOAT_EQ(quad->GetTranslate().z, 0.5f);
    // A second image replaces only the texture; the quad keeps its first rectangle.
    NiSourceTexture* first = cursor->GetTexture();
    cursor->SetHotSpot(0, 0);
    ASSERT_TRUE(cursor->SetImage("cursor.tga"));
    EXPECT_EQ(cursor->GetQuad(), quad);
    EXPECT_NE(cursor->GetTexture(), first);
    ASSERT_TRUE(quad->GetScreenData()->GetRectangle(0, left, top, width, height));
    EXPECT_FLOAT_EQ(left, -16.0f);
    std::vector<std::string> strings;
    cursor->GetViewerStrings(strings);
    ASSERT_GE(strings.size(), 4u);
    EXPECT_EQ(strings[0], "NiCursor");
    EXPECT_EQ(strings[2], "m_uiHotSpotX = 0");
}

TEST_F(NiCursorRendererTest, QuadIsInUnitsOfTheRenderTarget) {
    NiCursorPtr cursor = new NiCursor(m_spRenderer);
    cursor->SetHotSpot(8, 4);
    ASSERT_TRUE(cursor->SetImage("cursor.tga"));
    float left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(cursor->GetQuad()->GetScreenData()->GetRectangle(0, left, top, width, height));
    EXPECT_FLOAT_EQ(left, -8.0f / m_fWidth);
    EXPECT_FLOAT_EQ(top, -4.0f / m_fHeight);
    EXPECT_FLOAT_EQ(width, 32.0f / m_fWidth);
    EXPECT_EQ(cursor->GetImageWidth(), 32u);
}

TEST_F(NiCursorRendererTest, DrawsOnlyWhileShownInsideAFrame) {
    NiCursorPtr cursor = new NiCursor(m_spRenderer);
    ASSERT_TRUE(cursor->SetImage("cursor.tga"));
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(
        m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 7));
    const std::size_t before = m_spLog->Matching("Draw").size();
    cursor->Draw();
    EXPECT_EQ(m_spLog->Matching("Draw").size(), before) << "hidden";
    cursor->Show(true);
    cursor->Draw();
    const std::size_t shown = m_spLog->Matching("Draw").size();
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->EndFrame();
    m_spRenderer->DisplayFrame();
    EXPECT_GT(shown, before) << "shown";
}

} // namespace

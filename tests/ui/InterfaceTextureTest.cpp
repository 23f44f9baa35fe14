// The interface texture caches: each texture is read once from the menu folder and held;
// failures are not remembered; icons are keyed by the name's address.

#include "ui/InterfaceTexture.h"
#include "engine/devices/NiDevImageConverter.h"
#include "tests/engine/devices/ImageTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/TgaWriter.h"
#include "ui/WindowFramework.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::vector<std::uint8_t> Tga32(std::uint16_t w, std::uint16_t h) {
    return WriteTga32(w, h, std::vector<std::uint8_t>(std::size_t{w} * h * 4, 0xFF));
}

// g++ 12's optimiser takes the vector for the size it had before the bytes were added and
// reports a copy past its end; adding them grows it first.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
std::vector<std::uint8_t> Dds32(std::uint32_t size) {
    imagetest::DdsLayout kLayout;
    kLayout.m_uiWidth = kLayout.m_uiHeight = size;
    std::vector<std::uint8_t> bytes = imagetest::DdsHeader(kLayout);
    bytes.resize(bytes.size() + std::size_t{size} * size * 4, 0x80);
    return bytes;
}
#pragma GCC diagnostic pop

class InterfaceTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseInterfaceTextures();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
    }
    void TearDown() override {
        ReleaseInterfaceTextures();
        NiImageConverter::SetImageConverter(new NiImageConverter);
    }
    TestDataRoot m_kRoot{"interface_textures"};
};

TEST_F(InterfaceTextureTest, InterfaceTexturesAreReadOnceFromTheMenuFolder) {
    EXPECT_EQ(GetInterfaceTexture(kInterfaceTextureCount), nullptr);
    EXPECT_EQ(GetInterfaceTexturePath(4), "ResMenu\\Game\\MainInterface.tga");

    m_kRoot.WriteBytes("ResMenu/Game/MainInterface.tga", Tga32(8, 4));
    NiSourceTexture* pkFirst = GetInterfaceTexture(4);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetWidth(), 8u);
    EXPECT_EQ(pkFirst->GetFormatPrefs().m_eMipMapped, NiTexture::MIP_NO);
    // The second request does not read the file again.
    std::filesystem::remove(m_kRoot.Real("ResMenu/Game/MainInterface.tga"));
    EXPECT_EQ(GetInterfaceTexture(4), pkFirst);
    // A fresh load is a new texture and fails now that the file is gone.
    EXPECT_EQ(LoadInterfaceTexture(4), nullptr);
}

TEST_F(InterfaceTextureTest, TheWindowFrameworkLetsThemGoWhenItShutsDown) {
    m_kRoot.WriteBytes("ResMenu/Game/MainInterface.tga", Tga32(8, 4));
    NiSourceTexturePtr spHeld = GetInterfaceTexture(4);
    ASSERT_NE(spHeld, nullptr);
    EXPECT_EQ(spHeld->GetRefCount(), 2u);
    ShutdownWindowFramework();
    EXPECT_EQ(spHeld->GetRefCount(), 1u);
}

TEST_F(InterfaceTextureTest, TheSkinTextureLiesBesideTheMenuFolder) {
    EXPECT_EQ(GetInterfaceTexturePath(19), "Skin\\skin.tga");
    m_kRoot.WriteBytes("Skin/skin.tga", Tga32(2, 2));
    EXPECT_NE(GetInterfaceTexture(19), nullptr);
}

TEST_F(InterfaceTextureTest, FailedReadsAreTriedAgain) {
    EXPECT_EQ(GetInterfaceTexture(0), nullptr);
    m_kRoot.WriteBytes("ResMenu/Common/Common.tga", Tga32(2, 2));
    EXPECT_NE(GetInterfaceTexture(0), nullptr);

    static const char acName[] = "Potion";
    EXPECT_EQ(GetMenuIconTexture(acName), nullptr);
    EXPECT_EQ(GetMenuIconTexture(acName), nullptr);
    m_kRoot.WriteBytes("ResMenu/Icon/Potion.dds", Dds32(4));
    EXPECT_NE(GetMenuIconTexture(acName), nullptr);
    EXPECT_EQ(GetMenuIconTexture(nullptr), nullptr);
}

TEST_F(InterfaceTextureTest, IconsAreKeyedByTheNamesAddress) {
    m_kRoot.WriteBytes("ResMenu/Icon/Sword.dds", Dds32(4));
    static const char acRowA[] = "Sword";
    static const char acRowB[] = "Sword";
    NiSourceTexture* pkA = GetMenuIconTexture(acRowA);
    ASSERT_NE(pkA, nullptr);
    EXPECT_EQ(GetMenuIconTexture(acRowA), pkA);
    // Another row naming the same icon is another entry with its own texture.
    NiSourceTexture* pkB = GetMenuIconTexture(acRowB);
    ASSERT_NE(pkB, nullptr);
    EXPECT_NE(pkB, pkA);
}

} // namespace

// A masked window drawn by the window manager through the shared mask shader on the
// OpenGL device. The picture is a cyan frame around four coloured quarters; the texture
// matrix (0.25, 0.25, 0.5, 0.5) zooms onto the picture's middle half, so the frame must
// not show; the mask is an opaque disc, so the window's corners show the background.
// The read-back is checked at a few telling pixels and compared with the reference
// picture (reference/MaskedWin.png, beside this file) with a per-channel tolerance, since
// llvmpipe versions filter a little differently. With MASKED_WIN_WRITE_REFERENCE=1 the
// test writes the reference instead; a changed reference is a reviewed change.

#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiPNGWriter.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/support/ReferencePicture.h"
#include "tests/ui/gl/WinMgrGlFixture.h"
#include "ui/MaskShader.h"
#include "ui/MaskedWin.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kMaskedWinRed = 0xFFFF0000;
constexpr std::uint32_t kMaskedWinYellow = 0xFFFFFF00;
constexpr std::uint32_t kMaskedWinWhite = 0xFFFFFFFF;
constexpr std::uint32_t kMaskedWinMagenta = 0xFFFF00FF;
constexpr std::uint32_t kMaskedWinCyan = 0xFF00FFFF;
constexpr std::uint32_t kMaskedWinTexels = 16;
constexpr std::int32_t kMaskedWinLeft = 8;
constexpr std::int32_t kMaskedWinTop = 8;
constexpr float kMaskedWinSide = 48.0f;
constexpr int kMaskedWinTolerance = 24;
// At most this share of the pixels may differ by more than the tolerance.
constexpr double kMaskedWinOutlierShare = 0.01;

// A 16 x 16 RGBA texture whose texel (x, y) takes the colour `colour` gives (0xAARRGGBB).
NiSourceTexturePtr MakeMaskedWinTexture(std::uint32_t (*colour)(std::uint32_t, std::uint32_t)) {
    NiPixelDataPtr spPixels =
        new NiPixelData(kMaskedWinTexels, kMaskedWinTexels, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* puc = spPixels->GetPixels(0, 0);
    for (std::uint32_t y = 0; y < kMaskedWinTexels; ++y) {
        for (std::uint32_t x = 0; x < kMaskedWinTexels; ++x) {
            const std::uint32_t c = colour(x, y);
            std::uint8_t* p = puc + (y * kMaskedWinTexels + x) * 4;
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
            p[3] = static_cast<std::uint8_t>(c >> 24);
        }
    }
    NiTexture::FormatPrefs kPrefs;
    return NiSourceTexture::CreateFromPixelData(spPixels, kPrefs);
}

// The picture: a 4-texel cyan frame; inside it red, yellow (top), white, magenta (bottom).
std::uint32_t MaskedWinPicture(std::uint32_t x, std::uint32_t y) {
    if (x < 4 || x >= 12 || y < 4 || y >= 12) {
        return kMaskedWinCyan;
    }
    if (y < 8) {
        return x < 8 ? kMaskedWinRed : kMaskedWinYellow;
    }
    return x < 8 ? kMaskedWinWhite : kMaskedWinMagenta;
}

// The mask: an opaque white disc of radius 7 texels, transparent around it.
std::uint32_t MaskedWinDisc(std::uint32_t x, std::uint32_t y) {
    const float dx = static_cast<float>(x) + 0.5f - 8.0f;
    const float dy = static_cast<float>(y) + 0.5f - 8.0f;
    return dx * dx + dy * dy <= 49.0f ? 0xFFFFFFFF : 0x00FFFFFF;
}

// A 48 x 48 quad from the window's origin, both coordinate sets covering the textures.
NiPointer<NiTriShape> MakeMaskedWinQuad() {
    const float s = kMaskedWinSide;
    auto* positions = new NiPoint3[4]{{0, 0, 0}, {s, 0, 0}, {0, s, 0}, {s, s, 0}};
    auto* normals = new NiPoint3[4]{{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const NiColorA kWhite(1, 1, 1, 1);
    auto* colours = new NiColorA[4]{kWhite, kWhite, kWhite, kWhite};
    auto* uvs = new NiPoint2[8]{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 1}};
    // Counter-clockwise on the screen (y grows downwards): the front face.
    auto* list = new std::uint16_t[6]{0, 2, 1, 2, 3, 1};
    return new NiTriShape(new NiTriShapeData(4, positions, normals, colours, uvs, 2, 0, 2, list));
}

// RGB rows, top first, of read-back pixels (0xAARRGGBB).
std::vector<std::uint8_t> MaskedWinRgb(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t p : pixels) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    return rgb;
}

class MaskedWinGlTest : public WinMgrGlTest {
protected:
    void ReleaseScene() override {
        WinMgrGlTest::ReleaseScene();
        ReleaseMaskShaders();
    }
};

TEST_F(MaskedWinGlTest, TheZoomedPictureShowsThroughTheDiscAndMatchesTheReference) {
    const char* pcReference = std::getenv("MASKED_WIN_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set MASKED_WIN_REFERENCE to the reference picture";
    m_pkMgr = new RkWinMgr();
    ASSERT_TRUE(m_pkMgr->Init());

    NiPointer<NiTriShape> spQuad = MakeMaskedWinQuad();
    NiSourceTexturePtr spPicture = MakeMaskedWinTexture(MaskedWinPicture);
    NiSourceTexturePtr spDisc = MakeMaskedWinTexture(MaskedWinDisc);
    auto* pkTexturing = new NiTexturingProperty;
    pkTexturing->SetDarkMap(new NiTexturingProperty::Map(nullptr, 1));
    spQuad->AddProperty(pkTexturing);
    MaskedWin* pkWin = MaskedWin::New(kMaskedWinLeft, kMaskedWinTop, spQuad, nullptr);
    ASSERT_NE(pkWin, nullptr);
    pkWin->SetTexture(spPicture);
    pkWin->SetMaskTexture(spDisc);
    pkWin->SetTexMatrix(0.25f, 0.25f, 0.5f, 0.5f);
    ASSERT_TRUE(m_pkMgr->Open(pkWin));
    const std::vector<std::uint32_t> kPixels = DrawWindows();
    ASSERT_EQ(kPixels.size(), std::size_t{kSize} * kSize);

    // Screen pixels; the window covers 8 to 55 both ways. Without the matrix the two
    // "past the frame" pixels would be cyan; without the mask the corners would be too.
    struct Probe {
        const char* m_pcName;
        std::uint32_t x, y;
        std::uint32_t m_uiColour;
    };
    const Probe kProbes[] = {
        {"outside the window", 60, 60, kBackground},
        {"masked top-left corner", 9, 9, kBackground},
        {"masked bottom-right corner", 54, 54, kBackground},
        {"top-left quarter", 22, 22, kMaskedWinRed},
        {"top-right quarter", 42, 22, kMaskedWinYellow},
        {"bottom-left quarter", 22, 42, kMaskedWinWhite},
        {"bottom-right quarter", 42, 42, kMaskedWinMagenta},
        {"left of the middle, past the frame", 18, 26, kMaskedWinRed},
        {"right of the middle, past the frame", 46, 38, kMaskedWinMagenta},
    };
    for (const Probe& kProbe : kProbes) {
        EXPECT_EQ(CountOff(kPixels, kSize, kProbe.x, kProbe.y, kProbe.x + 1, kProbe.y + 1,
                           kProbe.m_uiColour, kMaskedWinTolerance),
                  0u)
            << kProbe.m_pcName << " " << std::hex << kPixels[kProbe.y * kSize + kProbe.x];
    }

    const std::vector<std::uint8_t> rgb = MaskedWinRgb(kPixels);
    const char* pcWrite = std::getenv("MASKED_WIN_WRITE_REFERENCE");
    if (pcWrite && std::string(pcWrite) == "1") {
        ASSERT_TRUE(NiWritePNGFile(pcReference, kSize, kSize, rgb));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    std::uint32_t w = 0, h = 0;
    std::vector<std::uint8_t> want;
    ASSERT_TRUE(ReadReferencePicture(pcReference, w, h, want)) << pcReference;
    ASSERT_EQ(w, kSize);
    ASSERT_EQ(h, kSize);
    const std::size_t outliers = CountPixelsOffReference(want, rgb, kMaskedWinTolerance);
    const double share = static_cast<double>(outliers) / (double(w) * h);
    EXPECT_LE(share, kMaskedWinOutlierShare) << outliers << " pixels differ";
}

} // namespace

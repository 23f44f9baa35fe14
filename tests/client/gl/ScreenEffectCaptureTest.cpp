// The screen effects drawn on the OpenGL device (llvmpipe) at 640 x 480 with the demo
// data's effect file, compared with their reference pictures (written instead when
// SCREEN_EFFECT_WRITE_REFERENCE is "1"). The scene is the same in each: a dark blue
// ground, a red and a green block and a small white square; the white square moves one
// step right each frame (the after-image draws its trail).
// - Glow: the white square and the bright blocks bleed light around their edges.
// - After-image: six frames; the square's earlier places show, fainter.
// - Depth of field: the edges of the picture are blurred, the centre (the mask's white)
//   stays sharp.
// - Haze: a test haze source (a striped square seen by its own camera) shifts the
//   picture inside the square's area; elsewhere the scene is unchanged.

#include "effects/CHazeScreenEffect.h"
#include "effects/ScreenEffectMgr.h"
#include "effects/ScreenOverlayQuad.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "platform/D3D9GlDevice.h"
#include "tests/client/gl/CaptureRun.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/DemoData.h"
#include "world/WorldConfigList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// These sizes are used for the window, the offscreen copy and the expected byte count of a shot
// (640 * 480 * 3 = 921600), so changing them also makes the reference pictures unusable.
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 480;
constexpr int kShotTolerance = 8;
constexpr double kShotOutlierShare = 0.002;

// Each test gets its own window, renderer and shader library from SetUp, then runs Enable, one or
// more calls of Frame, and Compare. Frame overwrites m_kLastShot each time, so just the last frame
// drawn is compared. A failed ASSERT in SetUp skips the test body, but TearDown still runs and
// meets whatever had been made by then.
class ScreenEffectCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiDX9Renderer::StartupLibrary();
        // The image converter and the Direct3D back end are process-wide settings and are in place
        // before the renderer is created; TearDown resets both.
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        platform::SetDirect3DBackEnd(platform::MakeGlDirect3DCreate9());
        m_hWindow = platform::CreateRenderWindow("screen effects", kWidth, kHeight);
        ASSERT_NE(m_hWindow, nullptr) << platform::GetGlBackEndError();
        m_spRenderer = NiDX9Renderer::Create(0, 0, 0, m_hWindow, m_hWindow);
        ASSERT_NE(m_spRenderer, nullptr) << NiDX9Renderer::GetLastErrorString();
        // ReadBack copies a kWidth x kHeight surface, so a default target of another width stops
        // the test here rather than at the copy.
        ASSERT_EQ(m_spRenderer->GetDefaultRenderTargetGroup()->GetWidth(0), kWidth);
        // Just the effect file and the mask map are written out of the demo data. This has to come
        // before the shader library is loaded below, which looks for its files in the shader
        // folder.
        for (const DemoFile& file : DemoDataFiles()) {
            if (file.m_kPath == "shader/RkScreenEffects.fx" ||
                file.m_kPath == "ResEffect/MaskMap01.dds") {
                m_kRoot.WriteBytes(file.m_kPath, file.m_kBytes);
            }
        }
        NiD3DXEffectShaderLibrary::StaticInit();
        // The callback is what builds the library during LoadAndRegisterShaderLibrary, so it must
        // be set before that call.
        NiShaderFactory::SetLibraryCreateCallback(&LoadFXShaderLibrary);
        const char* folders[] = {"shader\\"};
        ASSERT_TRUE(NiShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, folders, true));
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.0f));
        BuildScene();
    }

    // Takes things down in the reverse direction of their dependence: effects, scene and shaders
    // while the renderer still exists, then the renderer, then the libraries, and the window once
    // nothing draws to it.
    void TearDown() override {
        ScreenEffectMgr::Destroy();
        m_kScene.clear();
        m_spSquare = nullptr;
        m_spHazeScene = nullptr;
        m_spHazeCamera = nullptr;
        NiShaderFactory::ReleaseAllShaders();
        m_spRenderer = nullptr;
        NiD3DXEffectShaderLibrary::StaticShutdown();
        NiImageConverter::SetImageConverter(nullptr);
        NiDX9Renderer::ShutdownLibrary();
        platform::SetDirect3DBackEnd({});
        platform::DestroyRenderWindow(m_hWindow);
        NiGeometryShutdown();
        NiMainShutdown();
    }

    // A block of one colour over the rectangle (normalised screen units, top left).
    NiPointer<NiScreenElements> Block(float left, float top, float width, float height,
                                      const NiColorA& colour) {
        // The quad is built with its rectangle 0 already there; the next lines give that rectangle
        // its place and colour.
        NiPointer<NiScreenElements> quad = BuildOverlayQuad(0, 0);
        quad->GetScreenData()->SetRectangle(0, left, top, width, height);
        SetOverlayQuadColor(*quad, colour);
        quad->Update(0.0f);
        return quad;
    }

    // The blocks are drawn in the order they are pushed. The ground covers the whole screen, so it
    // has to be first or it would paint over the others.
    void BuildScene() {
        m_kScene.push_back(Block(0.0f, 0.0f, 1.0f, 1.0f, NiColorA(0.05f, 0.08f, 0.25f, 1.0f)));
        m_kScene.push_back(Block(0.1f, 0.15f, 0.3f, 0.3f, NiColorA(0.9f, 0.2f, 0.1f, 1.0f)));
        m_kScene.push_back(Block(0.55f, 0.55f, 0.35f, 0.3f, NiColorA(0.2f, 0.8f, 0.3f, 1.0f)));
        // m_spSquare and the last entry of m_kScene point to the same quad, so moving it through
        // m_spSquare in Frame moves what the draw loop shows.
        m_spSquare = Block(0.2f, 0.65f, 0.08f, 0.1f, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        m_kScene.push_back(m_spSquare);
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. A missing
    // effect therefore gives null, and a caller that needs the pointer must check it.
    CScreenEffect* Enable(std::int32_t kind) {
        CScreenEffect* effect = ScreenEffectMgr::GetInstance()->FindByKind(kind);
        EXPECT_NE(effect, nullptr);
        if (effect) {
            EXPECT_TRUE(effect->SetEnabled(true));
        }
        return effect;
    }

    // One frame: the scene through the chain into the back buffer, then presented.
    void Frame(int index) {
        // Each index moves the square 0.05 of the width, or 32 pixels: index 0 puts its left edge
        // at 128 and index 5 at 0.45, or 288. The square is about 51 pixels wide, so neighbouring
        // places overlap.
        m_spSquare->GetScreenData()->SetRectangle(0, 0.2f + 0.05f * static_cast<float>(index),
                                                   0.65f, 0.08f, 0.1f);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(
            m_spRenderer->GetDefaultRenderTargetGroup(), 7));
        // BeginScene and ApplyEffects enclose the drawing, and both run while the default render
        // target group is in use. A block drawn after ApplyEffects would miss the effects.
        ScreenEffectMgr* effects = ScreenEffectMgr::GetInstance();
        effects->BeginScene();
        for (const auto& block : m_kScene) {
            DrawOverlayQuad(*block, m_spRenderer);
        }
        effects->ApplyEffects();
        m_spRenderer->EndUsingRenderTargetGroup();
        ASSERT_TRUE(m_spRenderer->EndFrame());
        // The shot is taken after the frame has ended but before it is presented, since presenting
        // may leave the back buffer's contents undefined. An ASSERT that fails earlier leaves this
        // method alone, so m_kLastShot keeps what it held and the test body goes on.
        m_kLastShot = ReadBack();
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }

    // Copies the back buffer into a system memory surface that can be locked, then turns it into
    // tightly packed RGB. When a step fails, the shot keeps its width and height but has no
    // pixels, which the size check in Compare catches.
    CaptureShot ReadBack() {
        IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
        IDirect3DSurface9* back = nullptr;
        EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
        D3DSURFACE_DESC desc{};
        if (back) {
            back->GetDesc(&desc);
        }
        IDirect3DSurface9* copy = nullptr;
        // GetRenderTargetData needs a destination of the same size and format as the source, hence
        // the format taken from the back buffer's description.
        EXPECT_EQ(device->CreateOffscreenPlainSurface(kWidth, kHeight, desc.Format,
                                                      D3DPOOL_SYSTEMMEM, &copy),
                  D3D_OK);
        CaptureShot shot;
        shot.m_uiWidth = kWidth;
        shot.m_uiHeight = kHeight;
        if (back && copy && device->GetRenderTargetData(back, copy) == D3D_OK) {
            D3DLOCKED_RECT locked{};
            copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
            for (std::uint32_t y = 0; y < kHeight; ++y) {
                // Rows are found by Pitch, which may be larger than the 2560 bytes of 640
                // four-byte pixels.
                const auto* row = static_cast<const std::uint8_t*>(locked.pBits) +
                                  static_cast<std::size_t>(y) * static_cast<std::size_t>(locked.Pitch);
                for (std::uint32_t x = 0; x < kWidth; ++x) {
                    // The pixels are read as four bytes in the order blue, green, red, unused, so
                    // the channels are reversed: pixel 1 takes bytes 6, 5 and 4.
                    shot.m_kRgb.push_back(row[x * 4 + 2]);
                    shot.m_kRgb.push_back(row[x * 4 + 1]);
                    shot.m_kRgb.push_back(row[x * 4 + 0]);
                }
            }
            copy->UnlockRect();
        }
        // GetBackBuffer and CreateOffscreenPlainSurface each hand out a reference; one left
        // unreleased on every frame would keep the surfaces alive past the renderer.
        if (copy) {
            copy->Release();
        }
        if (back) {
            back->Release();
        }
        return shot;
    }

    // The size check comes before the write branch, so an empty shot can't become a reference.
    // GTEST_SKIP returns from this method alone, which is why Compare is the last call in each
    // test; a writing run is reported as skipped, not passed.
    void Compare(const char* file) {
        const char* folder = std::getenv("SCREEN_EFFECT_REFERENCE_DIR");
        ASSERT_NE(folder, nullptr) << "set SCREEN_EFFECT_REFERENCE_DIR";
        const std::string path = std::string(folder) + "/" + file;
        ASSERT_EQ(m_kLastShot.m_kRgb.size(), std::size_t{kWidth} * kHeight * 3);
        if (CaptureWriteAsked("SCREEN_EFFECT_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(path, m_kLastShot));
            GTEST_SKIP() << "reference written to " << path;
        }
        ExpectNearReference(path, m_kLastShot, kShotTolerance, kShotOutlierShare);
    }

    // The haze source: a square striped in red across its width, seen by an
    // orthographic camera over [-1, 1] looking down +z.
    void BuildHazeSource() {
        constexpr std::uint32_t kSide = 16;
        NiPixelDataPtr pixels = new NiPixelData(kSide, kSide, NiPixelFormat::RGBA32);
        std::uint8_t* bytes = pixels->GetPixels();
        for (std::uint32_t y = 0; y < kSide; ++y) {
            for (std::uint32_t x = 0; x < kSide; ++x) {
                std::uint8_t* p = bytes + (y * kSide + x) * 4;
                // Gives stripes four texels wide: columns 0-3 and 8-11 get 56, columns 4-7 and
                // 12-15 get 200. These lie 72 below and above 128, while green stays at 128
                // throughout.
                p[0] = (x / 4) % 2 ? 200 : 56;
                p[1] = 128;
                p[2] = 0;
                p[3] = 255;
            }
        }
        NiTexture::FormatPrefs prefs;
        NiSourceTexturePtr texture = NiSourceTexture::CreateFromPixelData(pixels, prefs);
        // The three arrays are handed to NiTriShapeData, which takes them over, so they must come
        // from new[] and are not freed here.
        auto* positions = new NiPoint3[4]{NiPoint3(-0.5f, -0.5f, 0.0f), NiPoint3(0.5f, -0.5f, 0.0f),
                                          NiPoint3(0.5f, 0.5f, 0.0f), NiPoint3(-0.5f, 0.5f, 0.0f)};
        // v runs downwards while y runs upwards, so the two lower corners get v = 1.
        auto* coords = new NiPoint2[4]{NiPoint2(0.0f, 1.0f), NiPoint2(1.0f, 1.0f),
                                       NiPoint2(1.0f, 0.0f), NiPoint2(0.0f, 0.0f)};
        // The first two triangles make the square and the last two repeat it with reversed
        // winding, so it shows whichever side is culled.
        auto* triangles = new std::uint16_t[12]{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        NiPointer<NiTriShape> square = new NiTriShape(
            new NiTriShapeData(4, positions, nullptr, nullptr, coords, 1, 0, 4, triangles));
        auto* texturing = new NiTexturingProperty();
        texturing->SetBaseTexture(texture);
        square->AddProperty(texturing);
        NiNodePtr root = new NiNode;
        root->AttachChild(square);
        // UpdateProperties passes the texture down to the square and Update works out the world
        // transforms; both must follow the attaching.
        root->UpdateProperties();
        root->Update(0.0f);
        m_spRenderer->PrecacheGeometry(square);
        m_spHazeCamera = new NiCamera;
        NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100.0f);
        frustum.m_bOrtho = true;
        m_spHazeCamera->SetViewFrustum(frustum);
        // From z = -10 the square at z = 0 is 10 units ahead, inside the near and far distances of
        // 1 and 100. Its corners at 0.5 fill the middle half of the view in each direction.
        m_spHazeCamera->SetTranslate(NiPoint3(0.0f, 0.0f, -10.0f));
        // The vectors are the camera's view direction, up and right. With +x on the right this
        // basis mirrors (its determinant is -1) and flips the winding, which the two-sided square
        // allows for.
        m_spHazeCamera->SetRotate(NiMatrix3(NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(0.0f, 1.0f, 0.0f),
                                            NiPoint3(1.0f, 0.0f, 0.0f)));
        m_spHazeCamera->Update(0.0f);
        m_spHazeScene = root;
    }

    TestDataRoot m_kRoot{"screen_effect_capture"};
    HWND m_hWindow = nullptr;
    NiDX9RendererPtr m_spRenderer;
    std::vector<NiPointer<NiScreenElements>> m_kScene;
    // Shared with m_kScene, so TearDown clears both to let the quad go before the renderer.
    NiPointer<NiScreenElements> m_spSquare;
    NiNodePtr m_spHazeScene;
    NiCameraPtr m_spHazeCamera;
    CaptureShot m_kLastShot;
};

TEST_F(ScreenEffectCaptureTest, Glow) {
    Enable(CPostProcessEffect::KIND_GLOW);
    // Both frames use index 0, so the square stands still; the picture compared is the second one.
    Frame(0);
    Frame(0);
    Compare("ScreenGlow.png");
}

TEST_F(ScreenEffectCaptureTest, AfterImage) {
    Enable(CPostProcessEffect::KIND_AFTER_IMAGE);
    // The square moves from 0.2 to 0.45 of the width, so the last shot can show five earlier
    // places behind it.
    for (int frame = 0; frame < 6; ++frame) {
        Frame(frame);
    }
    Compare("ScreenAfterImage.png");
}

TEST_F(ScreenEffectCaptureTest, DepthOfField) {
    Enable(CPostProcessEffect::KIND_DEPTH_OF_FIELD);
    Frame(0);
    Compare("ScreenDepthOfField.png");
}

TEST_F(ScreenEffectCaptureTest, Haze) {
    // The cast gives null both for a missing effect and for one of another type, so the check
    // below covers the two cases.
    auto* haze = dynamic_cast<CHazeScreenEffect*>(Enable(CPostProcessEffect::KIND_HAZE));
    ASSERT_NE(haze, nullptr);
    BuildHazeSource();
    // The source is set before the first frame, so both frames are drawn with it.
    haze->SetHazeSource(m_spHazeScene, m_spHazeCamera);
    Frame(0);
    Frame(0);
    Compare("ScreenHaze.png");
}

} // namespace

// Rendered, cube and dynamic textures, purges, format queries, screen shots and surface
// copies on the null device.

#include "engine/renderer_dx9/NiDX9DynamicTextureData.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9RenderedTextureData.h"
#include "engine/renderer_dx9/NiDynamicTexture.h"
#include "engine/renderer_dx9/NiRenderedCubeMap.h"
#include "tests/engine/renderer_dx9/TextureFixture.h"

namespace {

// The result is null both when the texture has no renderer data, as after a purge, and when the
// data is of another kind, so one non-null check covers both.
NiDX9TextureData* TexturesDataOf(NiTexture* texture) {
    return dynamic_cast<NiDX9TextureData*>(texture->GetRendererData());
}

// Buffers carry renderer data of their own, apart from the texture's, so the tests have to check
// the two separately.
NiDX92DBufferData* BufferDataOf(Ni2DBuffer* buffer) {
    return dynamic_cast<NiDX92DBufferData*>(buffer->GetRendererData());
}

} // namespace

TEST_F(TextureTest, RenderedTexturesAreListedPurgedAndRebuiltAfterAReset) {
    ASSERT_NE(CreateWindowed(), nullptr);
    m_spLog->Clear();
    NiRenderedTexturePtr target = NiRenderedTexture::Create(64, 32, m_spRenderer);
    ASSERT_NE(target, nullptr);
    // Usage 0x1 is D3DUSAGE_RENDERTARGET and pool 0 is the default pool, which is where Direct3D
    // requires render targets to live.
    EXPECT_EQ(Log("CreateTexture("),
              std::vector<std::string>{"CreateTexture(64, 32, 1, 0x1, 22, 0) -> D3D_OK"});
    ASSERT_NE(TexturesDataOf(target), nullptr);
    EXPECT_NE(TexturesDataOf(target)->AsRenderedTextureData(), nullptr);
    ASSERT_NE(BufferDataOf(target->GetBuffer()), nullptr);
    EXPECT_TRUE(m_spRenderer->IsTextureListed(target));

    NiRenderedCubeMapPtr cube = NiRenderedCubeMap::Create(32, m_spRenderer);
    ASSERT_NE(cube, nullptr);
    // Each face is a buffer of its own with its own device data, so all of them are checked and
    // not just the first.
    for (std::uint32_t face = 0; face < NiRenderedCubeMap::FACE_NUM; ++face) {
        EXPECT_NE(BufferDataOf(cube->GetFaceBuffer(face)), nullptr) << face;
    }
    EXPECT_EQ(Log("CreateCubeTexture("),
              std::vector<std::string>{"CreateCubeTexture(32, 1, 0x1, 22, 0) -> D3D_OK"});

    // A reset purges and rebuilds both.
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    // Default-pool resources must be released before a Direct3D 9 device can be reset. The
    // engine's texture objects stay the same throughout and only their renderer data is replaced,
    // so data pointers taken before a reset must not be kept.
    ASSERT_NE(TexturesDataOf(target), nullptr);
    EXPECT_NE(BufferDataOf(target->GetBuffer()), nullptr);
    EXPECT_NE(TexturesDataOf(cube), nullptr);
    // The log was not cleared since the first creation, so two lines mean one original and one
    // rebuild.
    EXPECT_EQ(Log("CreateCubeTexture(").size(), 2u);

    // A purge drops the buffer data with the texture's data and unlists the texture.
    m_spRenderer->PurgeTexture(target);
    // Only the device side goes: the texture object itself lives on because the test still holds a
    // reference to it.
    EXPECT_EQ(target->GetRendererData(), nullptr);
    EXPECT_EQ(target->GetBuffer()->GetRendererData(), nullptr);
    EXPECT_FALSE(m_spRenderer->IsTextureListed(target));
    m_spRenderer->PurgeTexture(cube);
    EXPECT_EQ(cube->GetFaceBuffer(3)->GetRendererData(), nullptr);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 0u);
}

TEST_F(TextureTest, TexturesDeletedWhileTheirDataIsPurgedAreNotRebuilt) {
    ASSERT_NE(CreateWindowed(), nullptr);
    NiRenderedTexturePtr target = NiRenderedTexture::Create(16, 16, m_spRenderer);
    ASSERT_NE(target, nullptr);
    // A failed reset leaves the list with purged entries.
    m_kProfile.m_kCooperativeLevels.clear();
    // The callback answers false when told that a reset is about to happen, which stops it, and
    // true afterwards. The unary plus turns the lambda into a plain function pointer, so that the
    // same value can be given to the add call and later to the remove call.
    auto refuse = +[](bool before, void*) { return !before; };
    m_spRenderer->AddResetNotificationFunc(refuse, nullptr);
    EXPECT_FALSE(m_spRenderer->ResetDevice());
    // The refusal comes after the purge, which gives the state this test needs: the texture is
    // still listed but has no data.
    EXPECT_EQ(target->GetRendererData(), nullptr);
    EXPECT_TRUE(m_spRenderer->IsTextureListed(target));
    target = nullptr; // deleted while listed without data
    m_spRenderer->RemoveResetNotificationFunc(refuse);
    // With the callback gone the reset runs through and rebuilds what is listed. The deleted
    // texture must have left the list by then, or the rebuild would reach a dead object.
    EXPECT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 0u);
}

TEST_F(TextureTest, DynamicTexturesLockOnceAtATime) {
    ASSERT_NE(CreateWindowed(), nullptr);
    m_spLog->Clear();
    NiDynamicTexturePtr texture = NiDynamicTexture::Create(32, 16, m_spRenderer);
    ASSERT_NE(texture, nullptr);
    // Usage 0x200 is D3DUSAGE_DYNAMIC. Such a texture can be locked directly, which is why no
    // system-memory copy exists beside it.
    EXPECT_EQ(Log("CreateTexture("),
              std::vector<std::string>{"CreateTexture(32, 16, 1, 0x200, 22, 0) -> D3D_OK"});
    ASSERT_NE(TexturesDataOf(texture), nullptr);
    EXPECT_EQ(TexturesDataOf(texture)->AsDynamicTextureData()->GetSysMemTexture(), nullptr);

    // The pitch starts at a value that no lock would return, so the checks prove that the call
    // wrote it: 32 texels * 4 bytes = 128 on success and 0 on refusal.
    std::int32_t pitch = -1;
    void* texels = m_spRenderer->LockDynamicTexture(texture, pitch);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(pitch, 32 * 4);
    // Flag 0x2000 is D3DLOCK_DISCARD: the old contents are given up, so whoever locks the texture
    // has to write all of it again.
    EXPECT_EQ(Log("Surface::LockRect").back(), "Surface::LockRect(null, 0x2000) -> D3D_OK");
    pitch = -1;
    EXPECT_EQ(m_spRenderer->LockDynamicTexture(texture, pitch), nullptr);
    EXPECT_EQ(pitch, 0);
    EXPECT_TRUE(m_spRenderer->UnLockDynamicTexture(texture));
    // One unlock ends one lock; a second has nothing to end and reports false.
    EXPECT_FALSE(m_spRenderer->UnLockDynamicTexture(texture));
    EXPECT_TRUE(Log("UpdateTexture").empty());
    EXPECT_EQ(m_spRenderer->LockDynamicTexture(nullptr, pitch), nullptr);
}

TEST_F(TextureTest, WithoutDynamicTexturesTheGameWritesACopyThatIsUploadedAtUnlock) {
    UseProfile("minimal");
    ASSERT_NE(CreateWindowed(), nullptr);
    m_spLog->Clear();
    NiTexture::FormatPrefs prefs = Prefs(LAYOUT_HIGH_COLOR_16, ALPHA_NONE, 0);
    NiDynamicTexturePtr texture = NiDynamicTexture::Create(8, 8, m_spRenderer, prefs);
    ASSERT_NE(texture, nullptr);
    // Two textures of the same size and format are made: the first in the default pool for
    // drawing, the second in pool 2, system memory, for the game to write to. UpdateTexture needs
    // exactly this pairing of pools and matching formats.
    EXPECT_EQ(Log("CreateTexture("),
              (std::vector<std::string>{"CreateTexture(8, 8, 1, 0x0, 23, 0) -> D3D_OK",
                                        "CreateTexture(8, 8, 1, 0x0, 23, 2) -> D3D_OK"}));
    std::int32_t pitch = 0;
    auto* texels = static_cast<std::uint8_t*>(m_spRenderer->LockDynamicTexture(texture, pitch));
    ASSERT_NE(texels, nullptr);
    // The fill covers pitch times 8 rows, so every texel is written even if rows are padded.
    std::memset(texels, 0x3C, static_cast<std::size_t>(pitch) * 8);
    EXPECT_TRUE(m_spRenderer->UnLockDynamicTexture(texture));
    // The single upload belongs to the unlock; until then the written bytes exist only in the
    // system-memory copy.
    EXPECT_EQ(Log("UpdateTexture"), std::vector<std::string>{"UpdateTexture() -> D3D_OK"});
    EXPECT_EQ(LevelBytes(TexturesDataOf(texture)->GetDeviceTexture(), 0).at(5), 0x3C);

    // Dynamic data is rebuilt after a reset too.
    ASSERT_TRUE(m_spRenderer->ResetDevice());
    EXPECT_NE(TexturesDataOf(texture), nullptr);
}

TEST_F(TextureTest, ClosestFormats) {
    ASSERT_NE(CreateWindowed(), nullptr);
    const NiPixelFormat* format =
        m_spRenderer->FindClosestPixelFormat(Prefs(LAYOUT_TRUE_COLOR_32, ALPHA_SMOOTH, 0));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->GetRendererHint(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(format->GetExtraData(), TEX_RGBA8888);

    // The depth format comes back in a unique_ptr that the caller owns, unlike the plain pointer
    // from FindClosestPixelFormat.
    std::unique_ptr<NiPixelFormat> depth =
        m_spRenderer->FindClosestDepthStencilFormat(format, 24, 8);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->GetRendererHint(), D3DFMT_D24S8);
    EXPECT_EQ(m_spRenderer->FindClosestDepthStencilFormat(format)->GetRendererHint(), D3DFMT_D24S8);
    // A depth format is chosen to go with a colour format, so without one there is no answer.
    EXPECT_EQ(m_spRenderer->FindClosestDepthStencilFormat(nullptr, 24, 8), nullptr);
}

TEST_F(TextureTest, ScreenShotsAreClippedToTheBackBuffer) {
    ASSERT_NE(CreateWindowed(), nullptr);
    Ni2DBuffer* back = m_spRenderer->GetDefaultBackBuffer();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->GetWidth(), 800u);
    // Mark the back buffer: pixel (x, y) holds x in its first byte and y in its second.
    IDirect3DSurface9* surface = BufferDataOf(back)->GetSurface();
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), D3D_OK);
    for (std::uint32_t y = 0; y < 600; ++y) {
        // Rows are stepped by the locked pitch, which may be larger than 800 * 4.
        auto* row = static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch;
        for (std::uint32_t x = 0; x < 800; ++x) {
            // The cast keeps the low 8 bits, so x = 300 is stored as 44. The pixels sampled below
            // have coordinates under 256 and are not affected.
            row[x * 4] = static_cast<std::uint8_t>(x);
            row[x * 4 + 1] = static_cast<std::uint8_t>(y);
        }
    }
    surface->UnlockRect();

    // The order is left, right, top, bottom, and for screen shots both edges are included: rows 20
    // to 30 make 11, and columns 10 to 799, after the right edge is clipped, make 790.
    const NiRect<int> wide(10, 2000, 20, 30);
    NiPixelDataPtr shot = m_spRenderer->TakeScreenShot(&wide);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetWidth(0), 790u);
    EXPECT_EQ(shot->GetHeight(0), 11u);
    EXPECT_EQ(shot->GetPixels(0, 0)[0], 10);
    EXPECT_EQ(shot->GetPixels(0, 0)[1], 20);
    // Rows of the shot are packed at 790 * 4 bytes. Row 10, column 5 of the shot is pixel (10 + 5,
    // 20 + 10) of the back buffer, hence 15 here and 30 in the next byte.
    EXPECT_EQ(shot->GetPixels(0, 0)[10 * 790 * 4 + 5 * 4], 15);
    EXPECT_EQ(shot->GetPixels(0, 0)[10 * 790 * 4 + 5 * 4 + 1], 30);

    // Column 800 is one past the last, so nothing is left after clipping and the result is null,
    // not an empty image.
    const NiRect<int> outside(800, 900, 0, 10);
    EXPECT_EQ(m_spRenderer->TakeScreenShot(&outside), nullptr);
    const NiRect<int> inverted(20, 10, 0, 10);
    EXPECT_EQ(m_spRenderer->TakeScreenShot(&inverted), nullptr);
    // Only the right and bottom edges are clipped; a negative left edge makes the call fail.
    const NiRect<int> negative(-5, 10, 0, 10);
    EXPECT_EQ(m_spRenderer->TakeScreenShot(&negative), nullptr);
    NiPixelDataPtr whole = m_spRenderer->TakeScreenShot(nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetWidth(0), 800u);
    EXPECT_EQ(whole->GetHeight(0), 600u);
}

TEST_F(TextureTest, CopiesBetweenBuffers) {
    ASSERT_NE(CreateWindowed(), nullptr);
    NiRenderedTexturePtr first =
        NiRenderedTexture::Create(256, 256, m_spRenderer, Prefs(LAYOUT_TRUE_COLOR_32, 0, 0));
    NiRenderedTexturePtr second =
        NiRenderedTexture::Create(256, 256, m_spRenderer, Prefs(LAYOUT_TRUE_COLOR_32, 0, 0));
    NiRenderedTexturePtr other =
        NiRenderedTexture::Create(256, 256, m_spRenderer, Prefs(LAYOUT_HIGH_COLOR_16, 0, 0));
    ASSERT_TRUE(first && second && other);

    // The destination keeps the size of the source rectangle.
    m_spLog->Clear();
    // Here right and bottom are exclusive, unlike in a screen shot: 8 to 40 is 32 wide and 0 to 16
    // is 16 high. Placed at (100, 50), the copy ends at (132, 66).
    const NiRect<int> source(8, 40, 0, 16);
    EXPECT_TRUE(m_spRenderer->FastCopy(first->GetBuffer(), second->GetBuffer(), &source, 100, 50));
    EXPECT_EQ(Log("StretchRect"),
              std::vector<std::string>{"StretchRect(8, 0, 40, 16, 100, 50, 132, 66, 0) -> D3D_OK"});
    EXPECT_TRUE(first->GetBuffer()->FastCopy(second->GetBuffer(), nullptr, 0, 0));

    // Different formats: FastCopy refuses, Copy scales.
    m_spLog->Clear();
    EXPECT_FALSE(m_spRenderer->FastCopy(first->GetBuffer(), other->GetBuffer(), nullptr, 0, 0));
    EXPECT_EQ(
        Traces("NiDX9Renderer::FastCopy"),
        std::vector<std::string>{"NiDX9Renderer::FastCopy> Failed - Pixel formats do not match"});
    // The formats are compared before the device is involved, so a refusal leaves no call in the
    // log.
    EXPECT_TRUE(Log("StretchRect").empty());
    EXPECT_TRUE(m_spRenderer->Copy(first->GetBuffer(), other->GetBuffer(), nullptr, nullptr, 2));
    EXPECT_EQ(Log("StretchRect"),
              std::vector<std::string>{"StretchRect(0, 0, 256, 256, 0, 0, 256, 256, 2) -> D3D_OK"});

    // A rectangle reaching past the destination fails with the device's reason.
    const NiRect<int> large(0, 200, 0, 200);
    // 100 + 200 = 300 is past the width of 256. FastCopy leaves this check to the device and adds
    // the name of the returned error to its trace.
    EXPECT_FALSE(m_spRenderer->FastCopy(first->GetBuffer(), second->GetBuffer(), &large, 100, 0));
    EXPECT_EQ(Traces("NiDX9Renderer::FastCopy> Failed StretchRect").back(),
              "NiDX9Renderer::FastCopy> Failed StretchRect - D3DERR_INVALIDCALL");

    // Buffers without data.
    Ni2DBufferPtr bare = Ni2DBuffer::Create(4, 4);
    // A buffer made without the renderer has no surface behind it, so Copy has to notice the
    // missing data and fail before it calls the device.
    EXPECT_FALSE(m_spRenderer->Copy(bare, first->GetBuffer(), nullptr, nullptr, 0));
    EXPECT_EQ(Traces("NiDX9Renderer::Copy").back(),
              "NiDX9Renderer::Copy> Failed - No RendererData found");
}

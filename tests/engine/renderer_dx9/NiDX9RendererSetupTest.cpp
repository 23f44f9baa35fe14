// What the renderer sets up once the device exists: capabilities and flags, the default
// render-target group, the four texture format tables with their default images, the
// default shader's fallback texture, the default camera, and what it unbinds when it goes.
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include "engine/renderer_dx9/NiDX9SourceTextureData.h"

#include <algorithm>
#include <set>

namespace {

using RendererSetupTest = NullRendererTest;

// The expected numbers are written out by hand for four profiles instead of being derived from the
// profile, so a change in how the renderer turns capabilities into flags shows up here. A failed
// ASSERT ends the whole test and skips the later profiles; a failed EXPECT lets the loop go on,
// with SCOPED_TRACE naming the profile.
TEST_F(RendererSetupTest, CapabilityFlagsPerProfile) {
    struct Case {
        const char* m_pcProfile;
        std::uint32_t m_uiFlags;
        std::uint32_t m_uiBlendMatrices;
        std::uint32_t m_uiMaxBuffers;
        std::uint32_t m_uiSamplers;
        // Software capable and switchable are two separate answers: mixed-VP expects both, while
        // minimal is capable of software processing but cannot switch.
        bool m_bSoftware;
        bool m_bMixed;
    };
    const Case cases[] = {
        // No power-of-two limit; four hardware blend matrices.
        {"modern", NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_HARDWARESKINNING, 4, 4, 16,
         false, false},
        {"old", NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT | NiRenderer::CAPS_HARDWARESKINNING, 4, 1,
         8, false, false},
        // Mixed processing keeps the hardware's two matrices.
        {"mixed-VP", NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT, 2, 4, 16, true, true},
        // Software processing blends four whatever the card says.
        {"minimal", NiRenderer::CAPS_HARDWARESKINNING, 4, 1, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcProfile);
        // The Direct3D factory is shared and outlives a renderer, so each round drops it and
        // starts the library again before it installs the next profile. The order matters: the
        // profile has to be in place when CreateWindowed runs.
        NiDX9Renderer::ReleaseDirect3D();
        NiDX9Renderer::StartupLibrary();
        UseProfile(c.m_pcProfile);
        ASSERT_NE(CreateWindowed(), nullptr);
        EXPECT_EQ(m_spRenderer->GetFlags(), c.m_uiFlags);
        EXPECT_EQ(m_spRenderer->GetMaxBlendMatrices(), c.m_uiBlendMatrices);
        EXPECT_EQ(m_spRenderer->GetMaxBuffersPerRenderTargetGroup(), c.m_uiMaxBuffers);
        EXPECT_EQ(m_spRenderer->GetMaxSamplers(), c.m_uiSamplers);
        EXPECT_EQ(m_spRenderer->GetSWVertexCapable(), c.m_bSoftware);
        EXPECT_EQ(m_spRenderer->GetSWVertexSwitchable(), c.m_bMixed);
        // The renderer goes at the end of the round, so that no renderer is alive when the next
        // round releases Direct3D.
        m_spRenderer = nullptr;
    }
}

TEST_F(RendererSetupTest, ShaderCapabilityRecordAndOtherCapabilities) {
    ASSERT_NE(CreateWindowed(), nullptr);
    const NiDX9Renderer::ShaderCaps& caps = m_spRenderer->GetShaderCaps();
    // Direct3D 9 packs a shader version with 0xFFFF in the high word for pixel shaders and 0xFFFE
    // for vertex shaders, then the major and minor numbers in one byte each. 0xFFFF0300 is
    // therefore pixel shader 3.0, and the minimum 0xFFFF0000 is 0.0.
    EXPECT_EQ(caps.m_uiMaxPixelShaderVersion, 0xFFFF0300u);
    EXPECT_EQ(caps.m_uiMinPixelShaderVersion, 0xFFFF0000u);
    EXPECT_EQ(caps.m_uiPixelShaderVersion, 0xFFFF0300u);
    EXPECT_EQ(caps.m_uiMaxVertexShaderVersion, 0xFFFE0300u);
    EXPECT_EQ(caps.m_uiMinVertexShaderVersion, 0xFFFE0000u);
    EXPECT_EQ(caps.m_uiVertexShaderVersion, 0xFFFE0300u);
    EXPECT_EQ(caps.m_uiMaxUserVersion, 0xFFFE0000u);
    EXPECT_EQ(caps.m_uiMinUserVersion, 0xFFFE0000u);
    EXPECT_EQ(caps.m_uiUserVersion, 0xFFFE0000u);
    EXPECT_EQ(caps.m_uiPlatform, 2u);
    EXPECT_TRUE(m_spRenderer->GetDynamicTexturesCapable());
    EXPECT_TRUE(m_spRenderer->GetMipmapCubeMaps());
    EXPECT_TRUE(m_spRenderer->GetIndependentBufferBitDepths());
    EXPECT_TRUE(m_spRenderer->GetMRTPostPixelShaderBlending());
    EXPECT_EQ(m_spRenderer->GetMaxStreams(), 16u);
    EXPECT_EQ(m_spRenderer->GetMaxTextureStages(), 8u);
    // The depth is the sum of the channels: 16 + 16 = 32 for G16R16 and 5 + 6 + 5 = 16 for R5G6B5.
    // A value that names no format gives 0, so 0 has to be read as unknown and not used as a size.
    EXPECT_EQ(m_spRenderer->GetBitDepthOfFormatValue(D3DFMT_G16R16), 32);
    EXPECT_EQ(m_spRenderer->GetBitDepthOfFormatValue(D3DFMT_R5G6B5), 16);
    EXPECT_EQ(m_spRenderer->GetBitDepthOfFormatValue(200), 0);
}

TEST_F(RendererSetupTest, DefaultRenderTargetGroupHoldsTheDeviceBuffers) {
    ASSERT_NE(CreateWindowed(NiDX9Renderer::CREATE_STENCIL), nullptr);
    NiRenderTargetGroup* group = m_spRenderer->GetDefaultRenderTargetGroup();
    ASSERT_NE(group, nullptr);
    // The default group is already current straight after creation, without the caller having to
    // select it.
    EXPECT_EQ(m_spRenderer->GetCurrentRenderTargetGroup(), group);
    EXPECT_EQ(group->GetBufferCount(), 1u);
    ASSERT_NE(group->GetPixelFormat(0), nullptr);
    // The renderer hint of a pixel format carries its D3DFORMAT value, which is how these checks
    // tie the engine's format objects back to the device's buffers.
    EXPECT_EQ(group->GetPixelFormat(0)->GetRendererHint(), D3DFMT_X8R8G8B8);
    ASSERT_NE(group->GetDepthStencilPixelFormat(), nullptr);
    EXPECT_EQ(group->GetDepthStencilPixelFormat()->GetRendererHint(), D3DFMT_D24S8);
    EXPECT_EQ(group->GetDepthStencilWidth(), 800u);
    // This compares pointers: the renderer and the group must share one depth buffer object, not
    // hold two that look alike.
    EXPECT_EQ(m_spRenderer->GetDefaultDepthStencilBuffer(), group->GetDepthStencilBuffer());
    EXPECT_EQ(m_spRenderer->GetAdapterFormat(), D3DFMT_X8R8G8B8);
    EXPECT_EQ(Traces("NiDX9Renderer::Create> Using D3DFMT_X8R8G8B8 backbuffer format\n").size(),
              1u);
}

// The indexes each table holds, given the formats the card can use for it.
std::set<std::uint32_t> Entries(const NiDX9Renderer& renderer, std::uint32_t table) {
    // The set is built by probing each index below TEX_NUM; a null answer means that the table has
    // no entry there.
    std::set<std::uint32_t> indexes;
    for (std::uint32_t index = 0; index < TEX_NUM; ++index) {
        if (const NiPixelFormat* format = renderer.GetTextureFormat(table, index)) {
            indexes.insert(index);
            // A format's extra data leads back to its own index in the table, and its renderer
            // hint to the matching D3DFORMAT. Both are EXPECTs, so a mismatch is reported while
            // the index is still collected for the comparison in the caller.
            EXPECT_EQ(format->GetExtraData(), index);
            EXPECT_EQ(format->GetRendererHint(),
                      static_cast<std::int32_t>(GetD3DFormatOfTextureFormat(index)));
        }
    }
    return indexes;
}

TEST_F(RendererSetupTest, FourTablesOfTwentyTwoFormats) {
    struct Case {
        const char* m_pcProfile;
        std::set<std::uint32_t> m_akTables[NiDX9Renderer::TABLE_COUNT];
    };
    // These are 20 of the 22 indexes: 6 and 7 are missing. The palettised formats are also checked
    // by name below, because no table may offer them even on the most capable profile.
    const std::set<std::uint32_t> all = {0,  1,  2,  3,  4,  5,  8,  9,  10, 11,
                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    // Render targets lose 8 to 15 as well, which leaves twelve entries. A row lists its tables in
    // index order, the plain ones before the cube ones, so modern repeats the same pair of sets
    // for cube maps.
    const std::set<std::uint32_t> targets = {0, 1, 2, 3, 4, 5, 16, 17, 18, 19, 20, 21};
    const Case cases[] = {
        {"modern", {all, targets, all, targets}},
        // Sixteen-bit textures, two targets and no cube maps at all.
        {"minimal", {{0, 1, 3, 4}, {1, 2}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcProfile);
        NiDX9Renderer::ReleaseDirect3D();
        NiDX9Renderer::StartupLibrary();
        UseProfile(c.m_pcProfile);
        ASSERT_NE(CreateWindowed(), nullptr);
        for (std::uint32_t table = 0; table < NiDX9Renderer::TABLE_COUNT; ++table) {
            EXPECT_EQ(Entries(*m_spRenderer, table), c.m_akTables[table]) << "table " << table;
            EXPECT_EQ(m_spRenderer->GetTextureFormat(table, TEX_PAL8), nullptr);
            EXPECT_EQ(m_spRenderer->GetTextureFormat(table, TEX_PALA8), nullptr);
        }
        // An index or a table one past the end must give null and not read beyond the tables.
        EXPECT_EQ(m_spRenderer->GetTextureFormat(0, TEX_NUM), nullptr);
        EXPECT_EQ(m_spRenderer->GetTextureFormat(NiDX9Renderer::TABLE_COUNT, 0), nullptr);
        m_spRenderer = nullptr;
    }
}

TEST_F(RendererSetupTest, DefaultImagesAreFourByFourWhite) {
    // The minimal profile has no cube formats, so one run covers both tables with a default image
    // and tables without one.
    UseProfile("minimal");
    ASSERT_NE(CreateWindowed(), nullptr);
    EXPECT_EQ(m_spRenderer->GetDefaultTextureFormatIndex(), static_cast<std::uint32_t>(TEX_RGB565));
    for (std::uint32_t table = 0; table < NiDX9Renderer::TABLE_COUNT; ++table) {
        SCOPED_TRACE(table);
        NiPixelData* image = m_spRenderer->GetDefaultTextureData(table);
        const NiPixelFormat* format = m_spRenderer->GetDefaultTextureFormat(table);
        // A table without formats has neither a default image nor a default format, and callers
        // must expect null from both getters. The loop moves on here because the asserts below
        // would end the test.
        if (table >= NiDX9Renderer::CUBE_TABLE) {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(format, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        ASSERT_NE(format, nullptr);
        // 5-6-5 comes first in both tables.
        EXPECT_EQ(format->GetExtraData(), static_cast<std::uint32_t>(TEX_RGB565));
        EXPECT_EQ(image->GetPixelFormat(), *format);
        EXPECT_EQ(image->GetWidth(0), 4u);
        EXPECT_EQ(image->GetHeight(0), 4u);
        EXPECT_EQ(image->GetNumMipmapLevels(), 1u);
        EXPECT_EQ(image->GetNumFaces(), 1u);
        // Four by four texels of two bytes each make 32 bytes. The assert comes before the scan
        // below, which reads exactly that many. White has every bit set in 5-6-5, so it is enough
        // to look for 0xFF bytes.
        ASSERT_EQ(image->GetTotalSizeInBytes(), 32u);
        const std::uint8_t* bytes = image->GetPixels(0, 0);
        EXPECT_TRUE(std::all_of(bytes, bytes + 32, [](std::uint8_t b) { return b == 0xFF; }));
    }
    // Placeholder images are made in the default format.
    EXPECT_EQ(NiPixelData::GetProceduralFormat(),
              *m_spRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEXTURE_TABLE));
}

TEST_F(RendererSetupTest, DefaultFormatOrderPrefersSixteenBits) {
    // Without any 16-bit colour texture format the padded 32-bit one is next.
    m_kProfile.m_kTextureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_DXT1};
    // Install puts the edited profile into effect, so it has to come after the change and before
    // the renderer is created.
    Install();
    ASSERT_NE(CreateWindowed(), nullptr);
    // A8R8G8B8 stands first in the profile's list and is still passed over, so the choice follows
    // the renderer's own order of preference and not the order in which the card lists its
    // formats.
    EXPECT_EQ(m_spRenderer->GetDefaultTextureFormatIndex(), static_cast<std::uint32_t>(TEX_RGB888));
    // The padding byte counts: 4 * 4 texels * 4 bytes = 64, not the 48 that three bytes per texel
    // would give.
    EXPECT_EQ(m_spRenderer->GetDefaultTextureData(0)->GetTotalSizeInBytes(), 64u);
}

TEST_F(RendererSetupTest, FallbackTextureIsOneBlackAndOneWhiteTexel) {
    struct Case {
        std::vector<D3DFORMAT> m_kFormats;
        // The expected bytes are the black texel followed by the white one: two bytes each in
        // 5-6-5, four each in the 32-bit format, where the padding byte follows the colour (0 for
        // black, 0xFF for white).
        std::vector<std::uint8_t> m_kTexels;
        // The arguments are width, height, levels, usage, format and pool. Format 23 is
        // D3DFMT_R5G6B5, 22 is D3DFMT_X8R8G8B8, and pool 1 is the managed pool.
        const char* m_pcCreate;
    };
    const Case cases[] = {
        {{D3DFMT_R5G6B5}, {0x00, 0x00, 0xFF, 0xFF}, "CreateTexture(2, 1, 1, 0x0, 23, 1) -> D3D_OK"},
        {{D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8},
         {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         "CreateTexture(2, 1, 1, 0x0, 22, 1) -> D3D_OK"},
    };
    for (const Case& c : cases) {
        NiDX9Renderer::ReleaseDirect3D();
        NiDX9Renderer::StartupLibrary();
        m_kProfile.m_kTextureFormats = c.m_kFormats;
        Install();
        // The log is emptied just before creation because the check below takes the first
        // CreateTexture line, which must belong to the fallback texture of this round.
        m_spLog->Clear();
        ASSERT_NE(CreateWindowed(), nullptr);
        NiSourceTexture* texture = m_spRenderer->GetDefaultShaderFallbackTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), 2u);
        EXPECT_EQ(texture->GetHeight(), 1u);
        EXPECT_EQ(texture->GetFormatPrefs().m_ePixelLayout, 6u);
        EXPECT_EQ(texture->GetFormatPrefs().m_eAlphaFmt, 0u);
        EXPECT_EQ(texture->GetFormatPrefs().m_eMipMapped, 0u);
        NiPixelData* pixels = texture->GetSourcePixelData();
        ASSERT_NE(pixels, nullptr);
        // The sizes must agree before the bytes are compared, since std::equal reads as many bytes
        // from the image as the expected list holds.
        ASSERT_EQ(pixels->GetTotalSizeInBytes(), c.m_kTexels.size());
        EXPECT_TRUE(std::equal(c.m_kTexels.begin(), c.m_kTexels.end(), pixels->GetPixels(0, 0)));

        // The device texture holds the same texels.
        EXPECT_EQ(m_spLog->Matching("CreateTexture(").front(), c.m_pcCreate);
        auto* data = static_cast<NiDX9SourceTextureData*>(texture->GetRendererData());
        ASSERT_NE(data, nullptr);
        D3DLOCKED_RECT locked{};
        // The texture is a single row high, so the texels can be compared from pBits without
        // regard to the pitch.
        ASSERT_EQ(data->GetD3DTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_TRUE(std::equal(c.m_kTexels.begin(), c.m_kTexels.end(),
                               static_cast<std::uint8_t*>(locked.pBits)));
        data->GetD3DTexture()->UnlockRect(0);
        m_spRenderer = nullptr;
    }
}

TEST_F(RendererSetupTest, NoUsableDefaultTextureFormatFailsCreation) {
    // Neither a compressed format nor an alpha-only one can serve as the default, so the texture
    // defaults cannot be set up and creation as a whole has to fail.
    m_kProfile.m_kTextureFormats = {D3DFMT_DXT1, D3DFMT_A8};
    Install();
    EXPECT_EQ(CreateWindowed(), nullptr);
    EXPECT_EQ(Traces("NiDX9Renderer::Initialize> Could not initialize texture defaults - "
                     "FAILING\n")
                  .size(),
              1u);
    // A failed creation must not stay registered as the current renderer, and only the shared
    // factory may remain: whatever was made before the failing step has to be released again.
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), 1u);
}

TEST_F(RendererSetupTest, DefaultCameraLooksDownXOverTheWholeTarget) {
    ASSERT_NE(CreateWindowed(), nullptr);
    // State 2 is D3DTS_VIEW and 3 is D3DTS_PROJECTION. The comparison is exact, so a repeated or
    // reordered camera call during creation fails the test.
    const std::vector<std::string> expected = {
        "SetTransform(2) -> D3D_OK",
        "SetTransform(3) -> D3D_OK",
        "SetViewport(0, 0, 800, 600, 0, 1) -> D3D_OK",
    };
    std::vector<std::string> camera;
    for (const std::string& line : m_spLog->GetLines()) {
        // rfind with position 0 can only match at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("SetTransform(", 0) == 0 || line.rfind("SetViewport(", 0) == 0) {
            camera.push_back(line);
        }
    }
    EXPECT_EQ(camera, expected);

    IDirect3DDevice9* device = m_spRenderer->GetD3DDevice();
    D3DMATRIX view{};
    ASSERT_EQ(device->GetTransform(D3DTS_VIEW, &view), D3D_OK);
    // Direct3D multiplies row vectors, so the first row says where world X goes: into view Z, the
    // viewing direction. The point (5, 0, 0) ends up at (0, 0, 5), five units in front of the
    // camera, while world Z becomes view X.
    const float expectedView[16] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(view.m[i / 4][i % 4], expectedView[i]) << i;
    }
    D3DMATRIX projection{};
    ASSERT_EQ(device->GetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    EXPECT_FLOAT_EQ(projection._11, 1.0f);
    EXPECT_FLOAT_EQ(projection._22, 1.0f);
    // These terms fit a near plane at 0.1 and a far plane at 1: depth is (z / 0.9 - 0.1 / 0.9) /
    // z, which gives 0 at z = 0.1 and 1 at z = 1. The 1 in _34 copies view Z into w for that
    // division.
    EXPECT_FLOAT_EQ(projection._33, 1.0f / 0.9f);
    EXPECT_FLOAT_EQ(projection._43, -0.1f / 0.9f);
    EXPECT_FLOAT_EQ(projection._34, 1.0f);
    EXPECT_FLOAT_EQ(projection._44, 0.0f);
}

TEST_F(RendererSetupTest, DestructionUnbindsAndReleasesEverything) {
    ASSERT_NE(CreateWindowed(), nullptr);
    // Emptying the log leaves only the calls that the teardown itself makes.
    m_spLog->Clear();
    m_spRenderer = nullptr;
    const std::vector<std::string>& lines = m_spLog->GetLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "SetTexture(0, null) -> D3D_OK"), 1);
    // One call for each of the 8 texture stages and each of the 16 streams that the capability
    // test reports. Anything left bound would keep a reference held by the device.
    EXPECT_EQ(m_spLog->Matching("SetTexture(").size(), 8u);
    EXPECT_EQ(m_spLog->Matching("SetStreamSource(").size(), 16u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "SetIndices(null) -> D3D_OK");
    // Only the renderers' shared factory is left.
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), 1u);
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
}

TEST_F(RendererSetupTest, ClearValuesAndBackground) {
    ASSERT_NE(CreateWindowed(), nullptr);
    NiColorA colour;
    m_spRenderer->GetBackgroundColor(colour);
    EXPECT_FLOAT_EQ(colour.r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetDepthClear(), 1.0f);
    EXPECT_EQ(m_spRenderer->GetStencilClear(), 0u);
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.5f));
    m_spRenderer->GetBackgroundColor(colour);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    // The background is kept in 8 bits per channel and the conversion truncates: 0.5 * 255 = 127.5
    // becomes 127. A colour read back can therefore differ slightly from the one that was set.
    EXPECT_FLOAT_EQ(colour.b, 127.0f / 255.0f);
}

} // namespace

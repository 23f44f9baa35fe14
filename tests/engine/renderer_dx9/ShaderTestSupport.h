#pragma once
// Shader tests over the null device: a renderer with its shared pass and stage set-up, a
// small test shader built from passes, and readers of the device log.

#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShader.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "tests/engine/renderer_dx9/NullRendererFixture.h"

#include <cstring>
#include <string>
#include <vector>

// A shader of `passes` passes, each with one stage that modulates its texture (or none)
// with the vertex colour; lights and properties applied by the shader.
inline NiD3DShaderPtr MakeTestShader(NiDX9Renderer* renderer, NiTexture* texture,
                                     std::uint32_t passes = 1) {
    NiD3DShaderPtr shader = new NiD3DShader;
    for (std::uint32_t i = 0; i < passes; ++i) {
        NiD3DPass* pass = NiD3DPass::CreateFromPool();
        NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
        stage->SetTexture(texture);
        NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
        group->SetStageState(D3DTSS_COLOROP, texture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
        group->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
        group->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG2, false);
        group->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
        stage->SetFilterMode(1);
        stage->SetClampMode(3);
        pass->SetStage(0, stage);
        stage->DecRefCount(); // the pass holds it now
        shader->SetPass(i, pass);
        pass->DecRefCount();
    }
    shader->SetUpdateRenderStates(true);
    shader->SetUpdateLights(true);
    shader->Initialize(renderer);
    return shader;
}

class ShaderTest : public NullRendererTest {
protected:
    void SetUp() override {
        NullRendererTest::SetUp();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
    }
    void TearDown() override {
        NiImageConverter::SetImageConverter(nullptr);
        NullRendererTest::TearDown();
    }

    void Create(const char* profile = "modern") {
        UseProfile(profile);
        ASSERT_NE(CreateWindowed(), nullptr) << NiDX9Renderer::GetLastErrorString();
        m_spLog->Clear();
    }

    NiDX9RenderState* State() const { return m_spRenderer->GetRenderState(); }

    // A texture of the size, with or without a mip chain.
    static NiSourceTexturePtr MakeTexture(std::uint32_t width, std::uint32_t height,
                                          bool mipmapped) {
        NiPixelDataPtr image =
            new NiPixelData(width, height, NiPixelFormat::RGBA32, mipmapped ? 0 : 1, 1);
        for (std::uint32_t level = 0; level < image->GetNumMipmapLevels(); ++level) {
            std::memset(image->GetPixels(level, 0), 0x80, image->GetSizeInBytes(level));
        }
        NiTexture::FormatPrefs prefs;
        prefs.m_eMipMapped = mipmapped ? NiTexture::MIP_YES : NiTexture::MIP_NO;
        return NiSourceTexture::CreateFromPixelData(image, prefs);
    }

    std::vector<std::string> Lines(const std::string& start) const {
        return m_spLog->Matching(start);
    }
    bool Logged(const std::string& line) const {
        for (const std::string& entry : m_spLog->GetLines()) {
            if (entry.compare(0, line.size(), line) == 0) {
                return true;
            }
        }
        return false;
    }
};

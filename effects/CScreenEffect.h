#pragma once
// One full-screen pass: a rendered texture with the render target group that draws into
// it, and a screen-covering quad drawn with a named shader that reads the texture as its
// shader map 0. The chain's effects and their auxiliary passes are all of this kind.

#include "effects/CPostProcessEffect.h"
#include "engine/core/NiRect.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderedTexture.h"
#include "engine/geometry/NiScreenElements.h"

#include <cstdint>
#include <string>
#include <vector>

class NiRenderer;
class NiShader;

class CScreenEffect : public CPostProcessEffect {
    NiDeclareRTTI;

public:
    // The shader's "default implementation" for retrieval by name.
    static constexpr std::uint32_t kDefaultImplementation = 0xFFFFFFFFu;

    // Stores the name, the state and the kind; the pass is supported when the shader
    // factory has the shader.
    CScreenEffect(const char* shaderName, bool enabled, std::int32_t kind);
    ~CScreenEffect() override;

    // The resources at the back buffer's size.
    bool Initialize() override;
    // A target texture of that size (0: the back buffer's width or height), its render
    // target group and the quad; false, with nothing kept, when one cannot be made.
    bool CreateResources(std::uint32_t width, std::uint32_t height) override;
    void ReleaseResources() override;
    NiRenderTargetGroup* GetRenderTargetGroup() const override { return m_spRenderTargetGroup; }
    NiTexture* GetTargetTexture() const override { return m_spTargetTexture; }
    // The quad into `destination`, which stays in use when it is the back buffer's group.
    bool Render(NiRenderTargetGroup* destination) override;
    NiScreenElements* GetScreenQuad() const override { return m_spScreenQuad; }

    // The group and the quad over a texture made by someone else (no support check).
    virtual bool CreateForTarget(NiRenderedTexture* texture);
    // Draws into and reads another texture from now on.
    virtual bool SetTarget(NiRenderedTexture* texture);
    // A new target texture of that size (the group and quad stay).
    virtual bool Resize(std::uint32_t width, std::uint32_t height);
    // Stores the name once the resources exist; the quad keeps its shader.
    virtual void SetShaderName(const char* name);

    NiRenderedTexture* GetTarget() const { return m_spTargetTexture; }
    const std::string& GetShaderName() const { return m_kShaderName; }
    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }

    // Shader map `index` of the quad becomes `texture` (clamped, bilinear, set 0); false
    // without a quad.
    bool SetQuadMap(std::uint32_t index, NiTexture* texture);
    // The texture of the quad's shader map `index`, or null.
    NiTexture* GetQuadMap(std::uint32_t index) const;
    // The quad covers only these pixel rectangles of the target (each reading the maps at
    // its own place); none: the whole target. False without a quad.
    bool SetQuadRectangles(const std::vector<NiRect<int>>& pixels);

    // The format every target is made in: 32-bit true colour, default alpha and mipmaps.
    static NiTexture::FormatPrefs TargetFormat();
    // A rendered texture of that size in the target format, or null.
    static NiRenderedTexture* MakeTarget(std::uint32_t width, std::uint32_t height);
    // The shader of that name from the shader factory, or null.
    static NiShader* FindShader(const char* name);
    // Copies the whole of one target into another (the renderer's buffer copy).
    static bool CopyTarget(NiRenderedTexture* source, NiRenderedTexture* destination);
    // Whether the device runs pixel shaders 2.0 and vertex shaders 1.1.
    static bool DeviceHasShaderModel2();

protected:
    // The group over `texture` (sharing the back buffer's depth buffer at its size, else
    // one of its own when `createDepth`), then the quad; false when either fails.
    bool MakeGroupAndQuad(NiRenderedTexture* texture, bool createDepth, bool shaderAfterMaps);
    void ReleaseAll();

    NiRenderTargetGroupPtr m_spRenderTargetGroup;
    NiRenderedTexturePtr m_spTargetTexture;
    NiPointer<NiScreenElements> m_spScreenQuad;
    std::string m_kShaderName;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
};

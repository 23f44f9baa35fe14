#pragma once
// A small off-screen picture: a square texture the renderer draws a scene into through
// the target's own camera. The dragged-item cursor, the character-creation preview and
// the character portraits use one each. A pass is a whole renderer frame of its own, so
// it runs between the application's frames, never inside one; displaying that frame
// presents nothing, as only the texture was drawn.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderedTexture.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiVisibleArray.h"

#include <cstdint>
#include <memory>

class RenderTextureTarget {
public:
    // The largest size exponent New accepts (a 32768-pixel square is far beyond any
    // renderer; larger shifts would overflow).
    static constexpr std::uint32_t kMaxSizeExponent = 15;
    static constexpr unsigned int kVisibleGrowBy = 128;

    // A target with nothing to draw on: the camera sees a 32 x 32 square around the
    // origin from (0, 0, -100), looking along +z with -y up, pixel centres on whole
    // coordinates; the background is opaque red.
    RenderTextureTarget();
    ~RenderTextureTarget();
    RenderTextureTarget(const RenderTextureTarget&) = delete;
    RenderTextureTarget& operator=(const RenderTextureTarget&) = delete;

    // A target with a rendered texture of 2^n x 2^n pixels and a render target group over
    // it that shares the renderer's depth-stencil buffer; null without a renderer, for an
    // exponent above kMaxSizeExponent, or when the renderer cannot make either.
    static std::unique_ptr<RenderTextureTarget> New(NiRenderer* pkRenderer, std::uint32_t n);

    void SetCamera(NiCamera* pkCamera) { m_spCamera = pkCamera; }
    NiCamera* GetCamera() const { return m_spCamera; }
    // What the next passes draw; the owner clears it again after its pass.
    void SetScene(NiAVObject* pkScene) { m_spScene = pkScene; }
    NiAVObject* GetScene() const { return m_spScene; }
    void SetBackground(const NiColorA& kColor) { m_kBackground = kColor; }
    const NiColorA& GetBackground() const { return m_kBackground; }

    NiRenderer* GetRenderer() const { return m_spRenderer; }
    NiRenderedTexture* GetTexture() const { return m_spTexture; }
    NiRenderTargetGroup* GetTargetGroup() const { return m_spTargetGroup; }
    const NiVisibleArray& GetVisible() const { return m_kVisible; }

    // Draws the scene into the texture as a frame of its own: the toon outline camera is
    // this target's camera for the pass, the target is cleared to the background, and
    // the scene is drawn in culling order without the renderer's sorter, which is put
    // back afterwards, as is the renderer's background colour. False (nothing touched)
    // without a renderer, scene, target group or camera, and false when the renderer is
    // already inside a frame.
    bool Render();

private:
    NiCameraPtr m_spCamera;
    NiRendererPtr m_spRenderer;
    NiRenderedTexturePtr m_spTexture;
    NiRenderTargetGroupPtr m_spTargetGroup;
    NiAVObjectPtr m_spScene;
    NiColorA m_kBackground{1.0f, 0.0f, 0.0f, 1.0f};
    NiVisibleArray m_kVisible{0, kVisibleGrowBy};
    NiCullingProcess m_kCuller{&m_kVisible};
};

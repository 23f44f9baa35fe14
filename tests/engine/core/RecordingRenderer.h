/*
 * Stands in for a real renderer by overriding the engine's virtual calls with stubs that draw
 * nothing. Most overrides add their name to one ordered log and then answer from public switches
 * that a test sets beforehand. The calls that make source texture or depth-stencil data also
 * attach small data objects to the engine object, so engine code can read sizes and formats back.
 * Lock hooks are counted apart from the log, and plain queries such as the flags or the current
 * group leave no trace in it. A test sets the switches, drives the engine, then reads the log
 * directly or through the counting helper.
 */
#pragma once
// A renderer for tests: records the calls the engine makes into the implementation and
// answers as the test sets it up (capabilities, refusals, the current group).

#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSourceTexture.h"

#include <string>
#include <vector>

class RecordingRenderer : public NiRenderer {
public:
    // The texture data the renderer makes: the size of the pixel data, if any.
    class TextureData : public NiTexture::RendererData {
    public:
        TextureData(std::uint32_t width, std::uint32_t height)
            : m_uiWidth(width), m_uiHeight(height) {}
        std::uint32_t GetWidth() const override { return m_uiWidth; }
        std::uint32_t GetHeight() const override { return m_uiHeight; }
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
    };
    class BufferData : public Ni2DBuffer::RendererData {
    public:
        // Keeps its own copy of the format, so the pointer handed out by GetPixelFormat stays
        // valid as long as this object lives, even if the caller's format is gone. Passing false
        // for `valid` makes data that reports itself unusable.
        explicit BufferData(const NiPixelFormat& format, bool valid = true)
            : m_kFormat(format), m_bValid(valid) {}
        bool IsValid() const override { return m_bValid; }
        const NiPixelFormat* GetPixelFormat() const override { return &m_kFormat; }
        NiPixelFormat m_kFormat;
        bool m_bValid;
    };

    std::uint32_t GetFlags() const override { return m_uiFlags; }
    std::uint32_t GetMaxBuffersPerGroup() const override { return m_uiMaxBuffers; }
    // Answers with whatever group the test stored; the begin and end hooks below do not change it.
    NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_spCurrentGroup; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return m_spDefaultDepth; }
    bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) override {
        return m_bDepthCompatible;
    }
    std::unique_ptr<NiPixelFormat>
    FindClosestDepthStencilFormat(const NiPixelFormat*, std::uint32_t depthBits,
                                  std::uint32_t stencilBits) override {
        // The bit counts become part of the entry, so a request for 24 and 8 is logged as
        // "FindClosestDepthStencilFormat 24 8", and Count finds it only by that full text.
        Record("FindClosestDepthStencilFormat " + std::to_string(depthBits) + " " +
               std::to_string(stencilBits));
        // The answer is the same 32-bit depth-stencil format whatever bits were asked for; the
        // request shows only in the log.
        return std::make_unique<NiPixelFormat>(NiPixelFormat::FORMAT_DEPTH_STENCIL, 32);
    }
    using NiRenderer::FindClosestDepthStencilFormat;

    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override {
        // Logged before the switch is read, so a refused attempt counts as well. The other
        // creation calls keep this order.
        Record("CreateSourceTextureRendererData");
        if (!m_bAcceptTextures) {
            return false;
        }
        // A texture without source pixels still succeeds and gets data of size 0 x 0; otherwise
        // the size is that of level 0.
        const NiPixelData* pixels = texture->GetSourcePixelData();
        texture->SetRendererData(
            new TextureData(pixels ? pixels->GetWidth(0) : 0, pixels ? pixels->GetHeight(0) : 0));
        return true;
    }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*) override {
        Record("CreateRenderedTextureRendererData");
        // Reports success without attaching renderer data, unlike the source texture call above,
        // so a test that needs such data must set it itself.
        return m_bAcceptTextures;
    }
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap*) override {
        Record("CreateSourceCubeMapRendererData");
        return m_bAcceptTextures;
    }
    bool CreateDepthStencilRendererData(Ni2DBuffer* buffer, const NiPixelFormat* format) override {
        Record("CreateDepthStencilRendererData");
        // A missing format is refused even when buffers are accepted, because the data made below
        // copies it.
        if (!m_bAcceptBuffers || !format) {
            return false;
        }
        buffer->SetRendererData(new BufferData(*format));
        return true;
    }
    void CreatePaletteRendererData(NiPalette*) override { Record("CreatePaletteRendererData"); }
    bool FastCopy(Ni2DBuffer*, Ni2DBuffer*, const NiRect<int>*, std::uint32_t,
                  std::uint32_t) override {
        Record("FastCopy");
        // Success is reported though no pixel moves; only the log shows the request.
        return true;
    }
    void DoSetCameraData(const NiPoint3& location, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                         const NiFrustum& frustum, const NiViewport&) override {
        // Only the latest location and frustum are kept; the direction vectors and the viewport
        // are dropped. The log entry has no "Do" prefix, so count it as "SetCameraData".
        m_kCameraLocation = location;
        m_kCameraFrustum = frustum;
        Record("SetCameraData");
    }
    NiPoint3 m_kCameraLocation;
    NiFrustum m_kCameraFrustum;

    void PurgeMaterial(NiMaterialProperty*) override { Record("PurgeMaterial"); }
    void PurgeEffect(NiDynamicEffect*) override { Record("PurgeEffect"); }
    void PurgeScreenTextureRendererData(NiScreenTexture*) override {
        Record("PurgeScreenTextureRendererData");
    }

    // In call order, and nothing in this class empties it: a test that checks one phase must clear
    // it or compare counts before and after.
    std::vector<std::string> m_kCalls;
    std::uint32_t m_uiFlags = 0;
    std::uint32_t m_uiMaxBuffers = 4;
    // One switch answers for beginning, ending and displaying a frame, so to refuse just one of
    // them a test has to change it between the calls.
    bool m_bAcceptFrames = true;
    bool m_bAcceptGroups = true;
    bool m_bAcceptTextures = true;
    bool m_bAcceptBuffers = true;
    bool m_bDepthCompatible = true;
    NiRenderTargetGroupPtr m_spCurrentGroup;
    NiDepthStencilBufferPtr m_spDefaultDepth;
    // The renderer lock as the hooks saw it.
    int m_iLockHooks = 0;
    int m_iUnlockHooks = 0;

    using NiRenderer::m_eSecondFrameState;

    // How many calls of that name were recorded.
    int Count(const std::string& call) const {
        int count = 0;
        // Compares whole entries, so a name without its logged arguments does not match.
        for (const std::string& recorded : m_kCalls) {
            count += recorded == call ? 1 : 0;
        }
        return count;
    }

protected:
    void Record(std::string call) { m_kCalls.push_back(std::move(call)); }

    // Lock and unlock go to counters instead of the log, so locking does not disturb checks on the
    // order of the other calls.
    void DoLockRenderer() override { ++m_iLockHooks; }
    void DoUnlockRenderer() override { ++m_iUnlockHooks; }
    bool DoBeginFrame() override {
        Record("DoBeginFrame");
        return m_bAcceptFrames;
    }
    bool DoEndFrame() override {
        Record("DoEndFrame");
        return m_bAcceptFrames;
    }
    bool DoDisplayFrame() override {
        Record("DoDisplayFrame");
        return m_bAcceptFrames;
    }
    bool DoBeginUsingRenderTargetGroup(NiRenderTargetGroup*, std::uint32_t) override {
        Record("DoBeginUsingRenderTargetGroup");
        // The group passed in is neither stored nor logged; a test that needs it as the current
        // group sets m_spCurrentGroup.
        return m_bAcceptGroups;
    }
    bool DoEndUsingRenderTargetGroup() override {
        Record("DoEndUsingRenderTargetGroup");
        return m_bAcceptGroups;
    }
    bool DoRenderShape(NiTriShape*) override {
        Record("DoRenderShape");
        return true;
    }
    void DoRenderScreenTexture(NiScreenTexture*) override { Record("DoRenderScreenTexture"); }
};

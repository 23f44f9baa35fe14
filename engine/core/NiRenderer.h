#pragma once
// The abstract renderer. The engine's scene objects, textures and buffers talk to it;
// the platform renderer implements the Do... operations. There is one renderer in the
// process, the global renderer, which the constructor registers and the destructor
// clears.
//
// Frames: 0 (outside) -> BeginFrame -> 1 (inside) -> EndFrame -> 2 (ended) ->
// DisplayFrame -> 0. Inside a frame, render target groups are used one at a time; the
// renderer lock is held from BeginUsingRenderTargetGroup to EndUsingRenderTargetGroup,
// so other threads that take it (texture creation) wait for the end of the group. Every
// front-end call made in the wrong state returns false and changes nothing.

#include "engine/core/Ni2DBuffer.h"
#include "engine/core/NiColor.h"
#include "engine/core/NiFrustum.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiPixelFormat.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiRect.h"
#include "engine/core/NiTexture.h"
#include "engine/core/NiViewport.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <memory>

class NiDepthStencilBuffer;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiDynamicTexture;
class NiGeometry;
class NiGeometryData;
class NiLines;
class NiMaterialProperty;
class NiPalette;
class NiPixelData;
class NiParticles;
class NiPropertyState;
class NiRenderedCubeMap;
class NiRenderedTexture;
class NiRenderTargetGroup;
class NiAccumulator;
class NiCamera;
class NiScreenTexture;
class NiSkinInstance;
class NiSkinPartition;
class NiSourceCubeMap;
class NiSourceTexture;
class NiTexture;
class NiTriShape;
class NiTriStrips;

class NiRenderer : public NiObject {
    NiDeclareRTTI;

public:
    // Capability bits of GetFlags.
    enum : std::uint32_t {
        CAPS_HARDWARESKINNING = 0x02,
        CAPS_NONPOW2_CONDITIONAL_TEXT = 0x04, // with restrictions
        CAPS_NONPOW2_TEXT = 0x08,             // without restriction
    };
    enum FrameState : std::int32_t {
        FRAMESTATE_OUTSIDE_FRAME = 0,
        FRAMESTATE_INSIDE_FRAME = 1,
        FRAMESTATE_WAITING_FOR_DISPLAY = 2,
    };

    NiRenderer();
    ~NiRenderer() override;

    static NiRenderer* GetRenderer();

    // --- frames and render target groups ---------------------------------------------
    bool BeginFrame();
    bool EndFrame();
    bool DisplayFrame();
    bool BeginUsingRenderTargetGroup(NiRenderTargetGroup* group, std::uint32_t clearFlags);
    bool EndUsingRenderTargetGroup();
    // Inside a frame: whether a group is in use as `expected` says; false outside.
    bool IsRenderTargetGroupActive(bool expected = true) const;
    // Buffer bits of ClearBuffer.
    enum : std::uint32_t { CLEAR_BACKBUFFER = 1, CLEAR_STENCIL = 2, CLEAR_ZBUFFER = 4 };
    // Inside a frame with a group in use: clears those buffers of the current target in
    // the rectangle (fractions of the target, y upward) or whole; false otherwise.
    bool ClearBuffer(const NiRect<float>* rect, std::uint32_t clearFlags);
    std::int32_t GetFrameState() const { return m_eFrameState; }
    std::uint32_t GetFrameID() const { return m_uiFrameID; }
    // Window pixel -> 0..1 of buffer 0 of the current group (v grows upward); false when
    // a size is 0 or there is no group.
    bool WindowPointToNormalized(float x, float y, float& u, float& v) const;

    // --- drawing ------------------------------------------------------------------------
    // The geometry's states become current; inside a frame with a group in use the shape
    // is drawn. Outside, nothing is drawn and the result is true.
    bool RenderShape(NiTriShape* shape, NiPropertyState* properties, NiDynamicEffectState* effects);
    bool RenderTristrips(NiTriStrips* strips, NiPropertyState* properties,
                         NiDynamicEffectState* effects);
    // The same with the states already current (a geometry's RenderImmediate set them).
    bool RenderShape(NiTriShape* shape);
    bool RenderTristrips(NiTriStrips* strips);
    bool RenderPoints(NiParticles* particles);
    bool RenderLines(NiLines* lines);
    // The states the next drawing uses.
    void SetCurrentStates(NiPropertyState* properties, NiDynamicEffectState* effects) {
        m_pkCurrProp = properties;
        m_pkCurrEffects = effects;
    }
    // The camera's axes, frustum and viewport become current (SetCameraData).
    bool SetViewCamera(const NiCamera* camera);
    // Inside a frame with a group in use: the camera data goes to the implementation.
    bool SetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                       const NiPoint3& right, const NiFrustum& frustum, const NiViewport& port);
    // Inside a frame with a group in use: drawing switches to screen space (normalised
    // screen coordinates over the viewport, the whole target when null).
    bool SetScreenSpaceCameraData(const NiRect<float>* viewport = nullptr);
    // Inside a frame with a group in use: the screen texture is drawn.
    bool RenderScreenTexture(NiScreenTexture* screenTexture);
    NiPropertyState* GetCurrentPropertyState() const { return m_pkCurrProp; }

    // The sorter of visible objects (an alpha accumulator in the game).
    void SetAccumulator(NiAccumulator* accumulator);
    NiAccumulator* GetAccumulator() const { return m_spAccumulator; }
    NiDynamicEffectState* GetCurrentEffectState() const { return m_pkCurrEffects; }

    // The global renderer drops its data for these objects (their destructors call it);
    // nothing without a renderer.
    static void ReleaseGeometryData(NiGeometryData* data);
    static void ReleaseMaterialData(NiMaterialProperty* material);
    static void ReleaseEffectData(NiDynamicEffect* effect);
    static void ReleaseScreenTextureData(NiScreenTexture* screenTexture);
    static void ReleaseSkinPartitionData(NiSkinPartition* partition);
    static void ReleaseSkinInstanceData(NiSkinInstance* skin);

    // The renderer lock: the hooks run when it is first taken and last released.
    void LockRenderer();
    void UnlockRenderer();
    const RecursiveLock& GetRendererLock() const { return m_kRendererLock; }
    // Two further locks the implementation takes (the second guards texture data).
    RecursiveLock& GetPrecacheLock() { return m_kPrecacheLock; }
    RecursiveLock& GetSourceDataLock() { return m_kSourceDataLock; }

    // --- the implementation's operations (bases answer 0, false, null or nothing) -----
    virtual const char* GetDriverInfo() const { return ""; }
    virtual std::uint32_t GetFlags() const { return 0; }
    virtual void SetDepthClear(float) {}
    virtual float GetDepthClear() const { return 0.0f; }
    virtual void SetBackgroundColor(const NiColorA&) {}
    virtual void SetBackgroundColor(const NiColor&) {}
    virtual void GetBackgroundColor(NiColorA& color) const { color = NiColorA(); }
    virtual void SetStencilClear(std::uint32_t) {}
    virtual std::uint32_t GetStencilClear() const { return 0; }
    virtual bool ValidateRenderTargetGroup(NiRenderTargetGroup*) { return false; }
    virtual bool IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*) { return false; }
    virtual NiRenderTargetGroup* GetDefaultRenderTargetGroup() const { return nullptr; }
    virtual NiRenderTargetGroup* GetCurrentRenderTargetGroup() const { return nullptr; }
    virtual NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const { return nullptr; }
    virtual Ni2DBuffer* GetDefaultBackBuffer() const { return nullptr; }
    // A new format the caller owns, or null.
    virtual std::unique_ptr<NiPixelFormat>
    FindClosestDepthStencilFormat(const NiPixelFormat* colourFormat, std::uint32_t depthBits,
                                  std::uint32_t stencilBits);
    // 32 depth and 8 stencil bits.
    virtual std::unique_ptr<NiPixelFormat>
    FindClosestDepthStencilFormat(const NiPixelFormat* colourFormat);
    virtual std::uint32_t GetMaxBuffersPerGroup() const { return 0; }
    virtual bool PrecacheGeometry(NiGeometry*) { return false; }
    virtual void PurgeGeometryData(NiGeometryData*) {}
    virtual void PurgeMaterial(NiMaterialProperty*) {}
    virtual void PurgeEffect(NiDynamicEffect*) {}
    virtual void PurgeScreenTextureRendererData(NiScreenTexture*) {}
    virtual void PurgeSkinPartitionRendererData(NiSkinPartition*) {}
    virtual void PurgeSkinInstanceRendererData(NiSkinInstance*) {}
    virtual void PurgeTexture(NiTexture*) {}
    virtual void PurgeAllTextures(bool) {}
    virtual bool FastCopy(Ni2DBuffer*, Ni2DBuffer*, const NiRect<int>*, std::uint32_t,
                          std::uint32_t) {
        return false;
    }
    virtual bool Copy(Ni2DBuffer*, Ni2DBuffer*, const NiRect<int>*, const NiRect<int>*,
                      std::uint32_t) {
        return false;
    }
    virtual bool CreateSourceTextureRendererData(NiSourceTexture*) { return false; }
    virtual bool CreateRenderedTextureRendererData(NiRenderedTexture*) { return false; }
    virtual bool CreateSourceCubeMapRendererData(NiSourceCubeMap*) { return false; }
    virtual bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap*) { return false; }
    virtual bool CreateDynamicTextureRendererData(NiDynamicTexture*) { return false; }
    // A palette was made or loaded.
    virtual void CreatePaletteRendererData(NiPalette*) {}
    virtual bool CreateDepthStencilRendererData(Ni2DBuffer*, const NiPixelFormat*) { return false; }

    // --- texture formats, mipmap skipping and screen shots --------------------------------
    // The implementation's format for a texture without an image (not owned by the
    // caller); null when none fits.
    virtual const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs&) const {
        return nullptr;
    }
    // Makes the texture's data now rather than at its first use.
    virtual bool PrecacheTexture(NiTexture*) { return false; }
    // The number of top mip levels source textures leave out.
    virtual bool SetMipmapSkipLevel(std::uint32_t) { return false; }
    virtual std::uint32_t GetMipmapSkipLevel() const { return 0; }
    // What the on-screen buffer shows, in the rectangle (left, right, top, bottom, last
    // pixel inside) or whole; a new image with no reference held, or null.
    virtual NiPixelData* TakeScreenShot(const NiRect<int>*) { return nullptr; }

    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    virtual void DoLockRenderer() {}
    virtual void DoUnlockRenderer() {}
    virtual bool DoBeginFrame() { return false; }
    virtual bool DoEndFrame() { return false; }
    virtual bool DoDisplayFrame() { return false; }
    virtual void DoClearBuffer(const NiRect<float>*, std::uint32_t) {}
    virtual void DoSetCameraData(const NiPoint3&, const NiPoint3&, const NiPoint3&, const NiPoint3&,
                                 const NiFrustum&, const NiViewport&) {}
    virtual void DoSetScreenSpaceCameraData(const NiRect<float>*) {}
    virtual bool DoBeginUsingRenderTargetGroup(NiRenderTargetGroup*, std::uint32_t) {
        return false;
    }
    virtual bool DoEndUsingRenderTargetGroup() { return false; }
    // The base keeps the states as the current ones.
    virtual void DoBeginBatch(NiPropertyState* properties, NiDynamicEffectState* effects);
    virtual void DoEndBatch() {}
    virtual bool DoRenderShape(NiTriShape*) { return false; }
    virtual bool DoRenderTristrips(NiTriStrips*) { return false; }
    virtual bool DoRenderPoints(NiParticles*) { return false; }
    virtual bool DoRenderLines(NiLines*) { return false; }
    virtual void DoRenderScreenTexture(NiScreenTexture*) {}

    // Either frame state says "inside".
    bool InsideFrame() const {
        return m_eFrameState == FRAMESTATE_INSIDE_FRAME ||
               m_eSecondFrameState == FRAMESTATE_INSIDE_FRAME;
    }

    NiPropertyState* m_pkCurrProp = nullptr;
    NiPointer<NiAccumulator> m_spAccumulator;
    NiDynamicEffectState* m_pkCurrEffects = nullptr;
    RecursiveLock m_kRendererLock;
    RecursiveLock m_kPrecacheLock;
    RecursiveLock m_kSourceDataLock;
    std::int32_t m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    // Set by the implementation for frames it runs on its own.
    std::int32_t m_eSecondFrameState = FRAMESTATE_OUTSIDE_FRAME;
    std::uint32_t m_uiFrameID = 0;
    bool m_bRenderTargetGroupActive = false;
};

NiSmartPointer(NiRenderer);

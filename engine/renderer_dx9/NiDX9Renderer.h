#pragma once
// The engine's renderer over the Direct3D-9-shaped drawing device. This part of it
// covers how it comes to exist: loading the device back end, choosing device type,
// vertex processing, back-buffer, depth/stencil and multisample settings with their
// fall-backs, creating the device, and setting up what the renderer owns once the
// device exists (capabilities, the default render-target group, the texture format
// tables with their default images, the default shader's fallback texture and the
// default camera). Creation failures leave a process-wide last-error text.
//
// Hardware device kinds fall back 0 -> 1 -> 2 -> 3 and then give up; kind 4 (reference)
// gives up at once; kinds 5 and 6 fall back 5 -> 6 and then fail as invalid.

#include "engine/core/NiBound.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTMap.h"
#include "engine/core/NiTPointerList.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9IndexBufferManager.h"
#include "engine/renderer_dx9/NiDX9PixelFormats.h"
#include "engine/renderer_dx9/NiDX9TextureManager.h"
#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiDX9AdapterDesc;
class NiDX9AdapterList;
class NiDX9DeviceDesc;
class NiDX9LightManager;
class NiDX9RenderState;
class NiDynamicTexture;
class NiD3DGeometryGroupManager;
class NiD3DShaderDeclaration;
class NiD3DShaderInterface;
class NiDX9GeometryBufferData;
class NiGeometryGroup;
class NiSkinInstance;
class NiSkinPartition;
class NiTransform;
class NiMatrix3;

namespace platform {
class D3D9Module;
}

class NiDX9Renderer : public NiRenderer {
    NiDeclareRTTI;

public:
    // Creation flags, a bit set.
    enum : std::uint32_t {
        CREATE_NO_AUTO_DEPTH = 0x01,
        CREATE_FULLSCREEN = 0x04,
        CREATE_STENCIL = 0x08,
        CREATE_16BIT = 0x10,
        CREATE_MULTITHREADED = 0x20,
        CREATE_FPU_PRESERVE = 0x40,
    };
    // Device kinds: a device type and one vertex-processing behaviour each.
    enum DeviceKind : std::uint32_t {
        DEVKIND_HAL_PURE = 0,
        DEVKIND_HAL_HWVERTEX = 1,
        DEVKIND_HAL_MIXEDVERTEX = 2,
        DEVKIND_HAL_SWVERTEX = 3,
        DEVKIND_REF = 4,
        DEVKIND_REF_HWVERTEX = 5,
        DEVKIND_REF_MIXEDVERTEX = 6,
        DEVKIND_COUNT = 7,
    };
    // Frame-buffer formats; 0 chooses automatically.
    enum FrameBufferFormat : std::uint32_t {
        FBFMT_UNKNOWN = 0,
        FBFMT_R8G8B8 = 1,
        FBFMT_A8R8G8B8 = 2,
        FBFMT_X8R8G8B8 = 3,
        FBFMT_R5G6B5 = 4,
        FBFMT_X1R5G5B5 = 5,
        FBFMT_A1R5G5B5 = 6,
        FBFMT_A4R4G4B4 = 7,
        FBFMT_R3G3B2 = 8,
        FBFMT_A8 = 9,
        FBFMT_A8R3G3B2 = 10,
        FBFMT_X4R4G4B4 = 11,
        FBFMT_R16F = 12,
        FBFMT_G16R16F = 13,
        FBFMT_A16B16G16R16F = 14,
        FBFMT_R32F = 15,
        FBFMT_G32R32F = 16,
        FBFMT_A32B32G32R32F = 17,
    };
    // Frame-buffer modes: 2 to 16 are that many multisamples; with the top bit set the
    // low 31 bits are the quality level of non-maskable multisampling.
    enum FrameBufferMode : std::uint32_t {
        FBMODE_DEFAULT = 0,
        FBMODE_LOCKABLE = 1,
        FBMODE_QUALITY = 0x80000000,
    };
    // Presentation intervals as the caller gives them.
    enum : std::uint32_t {
        PRESENT_INTERVAL_IMMEDIATE = 0,
        PRESENT_INTERVAL_ONE = 1,
        PRESENT_INTERVAL_TWO = 2,
        PRESENT_INTERVAL_THREE = 3,
        PRESENT_INTERVAL_FOUR = 4,
    };
    // Swap effects as the caller gives them; any other value discards.
    enum : std::uint32_t {
        SWAPEFFECT_DISCARD = 1,
        SWAPEFFECT_FLIP = 2,
        SWAPEFFECT_COPY = 3,
    };
    // The four texture format tables.
    enum TextureTable : std::uint32_t {
        TEXTURE_TABLE = 0,
        RENDER_TARGET_TABLE = 1,
        CUBE_TABLE = 2,
        RENDER_TARGET_CUBE_TABLE = 3,
        TABLE_COUNT = 4,
    };

    // The creation arguments, kept as given.
    struct CreationArgs {
        std::uint32_t m_uiWidth = 0;
        std::uint32_t m_uiHeight = 0;
        std::uint32_t m_uiUseFlags = 0;
        HWND m_hDeviceWindow = nullptr;
        HWND m_hFocusWindow = nullptr;
        std::uint32_t m_uiAdapter = 0;
        std::uint32_t m_uiDeviceKind = DEVKIND_HAL_PURE;
        std::uint32_t m_uiFrameBufferFormat = FBFMT_UNKNOWN;
        std::uint32_t m_uiDepthStencilFormat = 0;
        std::uint32_t m_uiPresentationInterval = PRESENT_INTERVAL_ONE;
        std::uint32_t m_uiSwapEffect = SWAPEFFECT_DISCARD;
        std::uint32_t m_uiFrameBufferMode = FBMODE_DEFAULT;
        std::uint32_t m_uiBackBufferCount = 1;
        std::uint32_t m_uiRefreshRate = 0;
    };

    // What the binary shaders read when they pick an implementation.
    struct ShaderCaps {
        std::uint32_t m_uiMaxPixelShaderVersion = 0;
        std::uint32_t m_uiMinPixelShaderVersion = 0;
        std::uint32_t m_uiPixelShaderVersion = 0;
        std::uint32_t m_uiMaxVertexShaderVersion = 0;
        std::uint32_t m_uiMinVertexShaderVersion = 0;
        std::uint32_t m_uiVertexShaderVersion = 0;
        std::uint32_t m_uiMaxUserVersion = 0;
        std::uint32_t m_uiMinUserVersion = 0;
        std::uint32_t m_uiUserVersion = 0;
        std::uint32_t m_uiPlatform = 0;
    };

    // --- creation ------------------------------------------------------------------------
    // A new renderer for the window, or null with the last-error text saying why (and
    // nothing left allocated). It is returned with no reference held: keep it in a
    // NiDX9RendererPtr. Width and height 0 take the window's client size.
    static NiDX9Renderer* Create(std::uint32_t width, std::uint32_t height, std::uint32_t useFlags,
                                 HWND deviceWindow, HWND focusWindow, std::uint32_t adapter = 0,
                                 std::uint32_t deviceKind = DEVKIND_HAL_PURE,
                                 std::uint32_t frameBufferFormat = FBFMT_UNKNOWN,
                                 std::uint32_t depthStencilFormat = 0,
                                 std::uint32_t presentationInterval = PRESENT_INTERVAL_ONE,
                                 std::uint32_t swapEffect = SWAPEFFECT_DISCARD,
                                 std::uint32_t frameBufferMode = FBMODE_DEFAULT,
                                 std::uint32_t backBufferCount = 1, std::uint32_t refreshRate = 0);

    // The adapters, built on first use and kept until ReleaseDirect3D; null when the
    // device back end cannot be loaded.
    static const NiDX9AdapterList* GetAdapterList();
    // The library's start-up fills the display formats whose modes are enumerated;
    // its shut-down releases the device back end and the adapter list.
    static void StartupLibrary();
    static void ShutdownLibrary();
    // Adds a display format to enumerate (a format already listed is not added twice).
    static void AddDisplayFormat(D3DFORMAT format);
    static const std::vector<D3DFORMAT>& GetDisplayFormats();
    // Releases the global factory, deletes the adapter list, frees the module and empties
    // the display-format list.
    static void ReleaseDirect3D();

    // The last creation failure ("Creation failed: ..."); empty when none. A null text
    // empties it; longer texts are cut to 255 bytes.
    static const char* GetLastErrorString();
    static void SetLastErrorString(const char* text);

    // --- format helpers ------------------------------------------------------------------
    // "D3DFMT_A8R8G8B8"; "UNKNOWN" for a value that is no Direct3D 9 format.
    static const char* GetFormatName(D3DFORMAT format);
    // Bits per pixel; 0 for formats without a fixed size (compressed, four-character,
    // unknown), -1 for a value that is no format.
    static std::int32_t GetFormatBitDepth(D3DFORMAT format);
    // The display format a back buffer of that frame-buffer format is shown at; 0 for
    // none.
    static D3DFORMAT GetAdapterFormatFor(std::uint32_t frameBufferFormat);

    ~NiDX9Renderer() override;

    // --- queries -------------------------------------------------------------------------
    // "<adapter description> (<HAL|REF|SW|???>-<behaviour>)", e.g. "... (HAL-PURE HWVP)";
    // empty when the adapter cannot be described. Overwritten by the next call.
    const char* GetDeviceDescription();
    const char* GetDriverInfo() const override;
    std::uint32_t GetFlags() const override { return m_uiRendFlags; }
    std::uint32_t GetMaxBuffersPerGroup() const override { return m_uiMaxNumRenderTargets; }
    std::uint32_t GetMaxBuffersPerRenderTargetGroup() const { return m_uiMaxNumRenderTargets; }
    bool GetIndependentBufferBitDepths() const { return m_bIndependentBitDepths; }
    bool GetMRTPostPixelShaderBlending() const { return m_bMRTPostPixelShaderBlending; }

    void SetDepthClear(float value) override { m_fZClear = value; }
    float GetDepthClear() const override { return m_fZClear; }
    void SetBackgroundColor(const NiColorA& color) override;
    void SetBackgroundColor(const NiColor& color) override;
    void GetBackgroundColor(NiColorA& color) const override;
    void SetStencilClear(std::uint32_t value) override { m_uiStencilClear = value; }
    std::uint32_t GetStencilClear() const override { return m_uiStencilClear; }
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override {
        return m_spDefaultRenderTargetGroup;
    }
    NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override {
        return m_spCurrRenderTargetGroup.Get();
    }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override;
    Ni2DBuffer* GetDefaultBackBuffer() const override;

    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice9; }
    const D3DCAPS9& GetDeviceCaps() const { return m_kD3DCaps9; }
    std::uint32_t GetAdapter() const { return m_uiAdapter; }
    D3DDEVTYPE GetDevType() const { return m_eDevType; }
    std::uint32_t GetBehaviorFlags() const { return m_uiBehaviorFlags; }
    D3DFORMAT GetAdapterFormat() const { return m_eAdapterFormat; }
    bool GetSWVertexCapable() const { return m_bSWVertexCapable; }
    bool GetSWVertexSwitchable() const { return m_bSWVertexSwitchable; }
    const NiDX9AdapterDesc* GetAdapterDesc() const { return m_pkAdapterDesc; }
    const NiDX9DeviceDesc* GetDeviceDesc() const { return m_pkDeviceDesc; }
    const CreationArgs& GetCreationArgs() const { return m_kCreationArgs; }
    // The presentation parameters the device was made with.
    const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_kPresentParams; }
    std::uint32_t GetMaxBlendMatrices() const { return m_uiMaxVertexBlendMatrices; }
    std::uint32_t GetMaxStreams() const { return m_uiMaxStreams; }
    std::uint32_t GetPixelShaderVersion() const { return m_uiMaxPixelShaderVersion; }
    std::uint32_t GetVertexShaderVersion() const { return m_uiMaxVertexShaderVersion; }
    bool GetMipmapCubeMaps() const { return m_bMipmapCubeMaps; }
    bool GetDynamicTexturesCapable() const { return m_bDynamicTexturesCapable; }
    const ShaderCaps& GetShaderCaps() const { return m_kShaderCaps; }
    // Texture-stage limits for the shader passes: blend stages, simultaneous textures
    // and sampler stages.
    std::uint32_t GetMaxTextureStages() const { return m_uiMaxTextureBlendStages; }
    std::uint32_t GetMaxSimultaneousTextures() const { return m_uiMaxSimultaneousTextures; }
    std::uint32_t GetMaxSamplers() const { return m_uiMaxSamplers; }
    std::uint32_t GetResetCounter() const { return m_uiResetCounter; }
    bool IsDeviceLost() const { return m_bDeviceLost != 0; }

    // The format table entry (null when the device cannot use it for that purpose).
    const NiPixelFormat* GetTextureFormat(std::uint32_t table, std::uint32_t index) const;
    const NiPixelFormat* GetDefaultTextureFormat(std::uint32_t table) const;
    NiPixelData* GetDefaultTextureData(std::uint32_t table) const;
    std::uint32_t GetDefaultTextureFormatIndex() const { return m_eDefaultTextureFormat; }
    // The texture table entry equal to the format; null when none is.
    const NiPixelFormat* FindTextureFormat(const NiPixelFormat& format) const;
    NiSourceTexture* GetDefaultShaderFallbackTexture() const { return m_spFallbackTexture; }

    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override;

    // --- render-target groups, depth/stencil buffers ----------------------------------
    // At most the group limit of buffers, each with a surface, all of one size, not
    // multisampled and (unless the device allows otherwise) of one bit depth; a depth
    // buffer's data must hold a surface.
    bool ValidateRenderTargetGroup(NiRenderTargetGroup* group) override;
    bool IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depthBuffer) override;
    // Depth/stencil data for a depth/stencil buffer in the format; false for another
    // kind of buffer or a format the adapter refuses.
    bool CreateDepthStencilRendererData(Ni2DBuffer* buffer, const NiPixelFormat* format) override;
    // The last group begun whose first buffer is on screen.
    NiRenderTargetGroup* GetOnscreenRenderTargetGroup() const {
        return m_spCurrOnscreenRenderTargetGroup.Get();
    }
    // The on-screen buffers waiting to be presented at the end of the frame.
    std::uint32_t GetDisplayListCount() const { return m_kBuffersToDisplay.GetSize(); }

    // Texture data that lives in the device's default pool and is rebuilt after a reset:
    // the textures are listed so that a reset purges and rebuilds their data. A texture
    // that already has data keeps it (true); false when the device refuses the data.
    bool CreateRenderedTextureRendererData(NiRenderedTexture* texture) override;
    bool CreateRenderedCubeMapRendererData(NiRenderedCubeMap* texture) override;
    bool CreateDynamicTextureRendererData(NiDynamicTexture* texture) override;
    // Clear the texture's data pointer and take it off its list.
    void RemoveRenderedTextureData(NiTexture* texture);
    void RemoveRenderedCubeMapData(NiTexture* texture);
    void RemoveDynamicTextureData(NiTexture* texture);
    std::uint32_t GetRenderedTextureCount() const { return m_kRenderedTextures.GetCount(); }

    // --- device loss and reset ----------------------------------------------------------
    // Callbacks around a reset (before: true, after: false) and on a lost device; the
    // data pointer goes back to the callback. A false result makes the reset fail (or
    // stops the lost-device calls for this loss).
    using ResetNotifyFunction = bool (*)(bool beforeReset, void* data);
    using LostDeviceNotifyFunction = bool (*)(void* data);
    // Adds a callback; returns its index. Removing leaves an empty (skipped) entry.
    std::uint32_t AddResetNotificationFunc(ResetNotifyFunction function, void* data);
    bool RemoveResetNotificationFunc(ResetNotifyFunction function);
    std::uint32_t AddLostDeviceNotificationFunc(LostDeviceNotifyFunction function, void* data);
    bool RemoveLostDeviceNotificationFunc(LostDeviceNotifyFunction function);

    // True when the device can be used this frame (it resets a device that waits for it).
    bool LostDeviceRestore();
    // New presentation parameters (the arguments mean what they mean for Create; a null
    // window keeps the device window): 2 they took effect, 1 they failed and the old ones
    // were restored, 0 even those failed.
    std::uint32_t Recreate(std::uint32_t width, std::uint32_t height, std::uint32_t useFlags,
                           HWND deviceWindow, std::uint32_t frameBufferFormat,
                           std::uint32_t depthStencilFormat, std::uint32_t presentationInterval,
                           std::uint32_t swapEffect, std::uint32_t frameBufferMode,
                           std::uint32_t backBufferCount, std::uint32_t refreshRate);
    // Releases what lives in the default pool, resets the device with the default
    // group's presentation parameters and builds it all again.
    bool ResetDevice();

    // --- textures: formats, purges, copies, screen shots, dynamic textures -------------
    // The 22 entries of a format table (null entries: the device cannot use that format
    // for that purpose); null for a table past the fourth.
    NiDX9FormatTable GetTextureFormatTable(std::uint32_t table) const;
    // The texture table's entry for a texture without an image.
    const NiPixelFormat* FindClosestPixelFormat(const NiTexture::FormatPrefs& prefs) const override;
    // A depth/stencil format the device pairs with the colour format and the display
    // format; null when none.
    std::unique_ptr<NiPixelFormat>
    FindClosestDepthStencilFormat(const NiPixelFormat* colourFormat, std::uint32_t depthBits,
                                  std::uint32_t stencilBits) override;
    using NiRenderer::FindClosestDepthStencilFormat;
    bool PrecacheTexture(NiTexture* texture) override;
    // Process-wide (every renderer shares it); always true.
    bool SetMipmapSkipLevel(std::uint32_t level) override;
    std::uint32_t GetMipmapSkipLevel() const override;
    // Drops the texture's data (and a rendered texture's buffer data).
    void PurgeTexture(NiTexture* texture) override;
    void PurgeAllTextures(bool force) override;
    // Drops the data of every live texture.
    static void PurgeAllTextureRendererData();
    // Only a lockable back buffer can be read. The rectangle is clipped to the buffer; a
    // rectangle starting outside it (or empty) gives null.
    NiPixelData* TakeScreenShot(const NiRect<int>* rect) override;
    // Surface copies between 2D buffers. FastCopy needs equal pixel formats and copies
    // the rectangle (left, right, top, bottom) to the same size at (x, y); Copy scales
    // between the rectangles (whole buffers for null ones) with the filter (0 none,
    // 1 point, 2 linear).
    bool FastCopy(Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<int>* sourceRect,
                  std::uint32_t x, std::uint32_t y) override;
    bool Copy(Ni2DBuffer* source, Ni2DBuffer* destination, const NiRect<int>* sourceRect,
              const NiRect<int>* destinationRect, std::uint32_t filter) override;
    bool CreateSourceCubeMapRendererData(NiSourceCubeMap* texture) override;
    // The texels of level 0 for the game to write; null (pitch 0) for a texture without
    // data or one that is locked already.
    void* LockDynamicTexture(NiDynamicTexture* texture, std::int32_t& pitch);
    // False when it was not locked or the unlock or the copy to the device failed (it then
    // stays locked).
    bool UnLockDynamicTexture(NiDynamicTexture* texture);
    // Made on first use.
    NiDX9TextureManager* GetTextureManager();
    // Takes the texture off the lists of textures rebuilt after a reset (its data is
    // going away); the texture itself is not touched.
    void UnlistTextureData(NiTexture* texture);
    bool IsTextureListed(NiTexture* texture) const;

    // Bits per pixel by numeric Direct3D format value, below 118.
    static constexpr std::uint32_t FORMAT_BIT_DEPTH_COUNT = 118;
    std::int32_t GetBitDepthOfFormatValue(std::uint32_t format) const {
        return format < FORMAT_BIT_DEPTH_COUNT ? m_aiFormatBitDepth[format] : 0;
    }

    // --- render-state and light managers -------------------------------------------------
    // Both exist from creation to destruction (null only while creation is under way).
    NiDX9RenderState* GetRenderState() const { return m_pkRenderState; }
    NiDX9LightManager* GetLightManager() const { return m_pkLightManager; }
    // A material's device record and a light's device slot go with the object.
    void PurgeMaterial(NiMaterialProperty* material) override;
    void PurgeEffect(NiDynamicEffect* effect) override;
    // Forwards to the render-state manager.
    bool IsMirroredCulling() const;
    bool SetMirroredCulling(bool mirrored);
    float GetFarFogAmount() const;
    void SetFarFogAmount(float amount);
    // --- vertex and index buffers, geometry groups ---------------------------------------
    NiDX9VertexBufferManager* GetVBManager() const { return m_spVBManager; }
    NiDX9IndexBufferManager* GetIBManager() const { return m_spIBManager; }
    NiD3DGeometryGroupManager* GetGeometryGroupManager() const { return m_pkGeometryGroupManager; }
    // The unshared group (one buffer per stream) and the dynamic group.
    NiGeometryGroup* GetDefaultGroup() const { return m_pkDefaultGroup; }
    NiGeometryGroup* GetDynamicGroup() const { return m_pkDynamicGroup; }
    // Drop an object's buffer data through its geometry group.
    void PurgeGeometryData(NiGeometryData* data) override;
    void PurgeSkinPartitionRendererData(NiSkinPartition* partition) override;
    void PurgeScreenTextureRendererData(NiScreenTexture* screenTexture) override;

    // --- shaders and geometry rendering -------------------------------------------------
    // The shader that draws geometry without one of its own (null until one is given).
    NiD3DShaderInterface* GetDefaultShader() const { return m_spDefaultShader; }
    void SetDefaultShader(NiD3DShaderInterface* shader);
    // Shaders told about device loss and reset; detached when the renderer goes.
    void RegisterD3DShader(NiD3DShaderInterface* shader);
    void UnregisterD3DShader(NiD3DShaderInterface* shader);
    // Every registered shader hears of the device loss, is detached and leaves the list.
    void ReleaseD3DShaders();
    std::uint32_t GetRegisteredShaderCount() const {
        return static_cast<std::uint32_t>(m_kD3DShaders.size());
    }

    // Camera-to-world, world, view and projection matrices (row-vector layout).
    const D3DMATRIX& GetInvView() const { return m_kInvView; }
    const D3DMATRIX& GetD3DWorld() const { return m_kD3DWorld; }
    const D3DMATRIX& GetD3DView() const { return m_kD3DView; }
    const D3DMATRIX& GetD3DProj() const { return m_kD3DProj; }
    const D3DVIEWPORT9& GetD3DViewport() const { return m_kD3DPort; }
    const NiPoint3& GetModelCameraRight() const { return m_kModelCamRight; }
    const NiPoint3& GetModelCameraUp() const { return m_kModelCamUp; }
    const NiBound& GetWorldBound() const { return m_kWorldBound; }
    float GetNearDepth() const { return m_fNearDepth; }
    float GetDepthRange() const { return m_fDepthRange; }

    // Rows hold the rotation's columns times the scale, the fourth row the translation;
    // the fourth column is left as it is.
    static void MakeD3DMatrix(D3DMATRIX& matrix, const NiMatrix3& rotation,
                              const NiPoint3& translation, float scale);
    static void MakeD3DMatrix(D3DMATRIX& matrix, const NiTransform& transform);
    void SetModelTransform(const NiTransform& transform, bool send);
    void SetSkinnedModelTransforms(NiSkinInstance* skin, NiSkinPartition::Partition* partition,
                                   const NiTransform& world);
    void CalculateBoneMatrices(NiSkinInstance* skin, const NiTransform& world, bool shaderConstants,
                               std::uint32_t registersPerBone, bool worldSpace);
    bool UseHardwareSkinning(NiGeometry* geometry, NiD3DShaderInterface* shader);
    // Gives the data its buffers in the group: partition by partition when the skin is
    // blended on the GPU (`hardware`, as UseHardwareSkinning found), else whole.
    void AddToGeometryGroup(NiGeometryGroup* group, NiGeometryData* data, NiSkinInstance* skin,
                            bool hardware);
    bool PackGeometryBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                            NiSkinInstance* skin, NiD3DShaderDeclaration* declaration, bool force);
    bool PackSkinPartitionBuffer(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                                 NiSkinInstance* skin, NiSkinPartition::Partition* partition,
                                 NiD3DShaderDeclaration* declaration, bool force);
    // Draws through the shader (the default shader for null or a geometry without a
    // shader interface); the shader's non-zero refusal is returned.
    std::uint32_t DrawPrimitive(NiGeometry* geometry, NiSkinInstance* skin,
                                NiDX9GeometryBufferData* buffer, const NiTransform& world,
                                const NiBound& bound, NiD3DShaderInterface* shader);
    std::uint32_t DrawSkinnedPrimitive(NiGeometry* geometry, NiSkinInstance* skin,
                                       const NiTransform& world, const NiBound& bound,
                                       NiD3DShaderInterface* shader);
    void PurgeSkinInstanceRendererData(NiSkinInstance* skin) override;
    // Packing ahead of drawing: the geometry is placed and its streams queued; the queue
    // is packed (one lock per vertex-buffer block) at the next frame start. Volatile
    // geometry is not precached (true). Static data then drops the arrays its keep flags
    // do not ask for.
    bool PrecacheGeometry(NiGeometry* geometry) override {
        return PrecacheGeometry(geometry, 0, 0);
    }
    bool PrecacheGeometry(NiGeometry* geometry, std::uint32_t bonesPerPartition,
                          std::uint32_t bonesPerVertex);
    void PerformPrecache();
    std::uint32_t GetPrecacheQueueLength() const;
    // Screen space: x and y in 0..1 of the target (y down), z in 0..1; the projection
    // carries Direct3D 9's half-pixel shift. A null viewport covers the whole target.
    void DoSetScreenSpaceCameraData(const NiRect<float>* port) override;
    // A batch: the states for every geometry of it, the geometry queued (shapes or strip
    // sets), then one pass loop of the batch's shader over all of them.
    void DoBeginBatch(NiPropertyState* properties, NiDynamicEffectState* effects) override;
    void DoEndBatch() override;
    bool DoBatchRenderShape(NiTriShape* shape);
    bool DoBatchRenderStrips(NiTriStrips* strips);

    // Where a draw can reach in the world, told to the device before each draw: a world
    // box when one is known (`m_bBox`), else the geometry's bound (null: not known);
    // `m_bSkinned`: that bound is the skin's, which bones move within, so it is taken
    // larger.
    struct DrawReach {
        const NiBound* m_pkBound = nullptr;
        bool m_bSkinned = false;
        bool m_bBox = false;
        float m_afLow[3] = {0.0f, 0.0f, 0.0f};
        float m_afHigh[3] = {0.0f, 0.0f, 0.0f};
    };
    // The reach of one skin partition as its bones stand now: the union of its palette
    // bones' vertex boxes (kept with the packed buffer) carried by those bones; the skin's
    // bound when the boxes are not known.
    DrawReach SkinReach(NiSkinInstance* skin, const NiSkinPartition::Partition& partition,
                        const NiDX9GeometryBufferData& buffer, const NiTransform& world,
                        const NiBound& bound) const;

protected:
    NiDX9Renderer();

    bool DoRenderShape(NiTriShape* shape) override;
    bool DoRenderTristrips(NiTriStrips* strips) override;
    bool DoRenderPoints(NiParticles* particles) override;
    bool DoRenderLines(NiLines* lines) override;
    // Uploads the shader constants changed since the last draw.
    void CommitShaderConstants() const;
    void DrawThroughShader(NiD3DShaderInterface* shader, NiDX9GeometryBufferData* buffer,
                           const NiTransform& world, IDirect3DVertexBuffer9* vertices,
                           std::uint32_t stride, IDirect3DIndexBuffer9* indices,
                           D3DPRIMITIVETYPE type, std::uint32_t vertexCount,
                           std::uint32_t primitiveCount);
    bool RenderGeometry(NiGeometry* geometry);
    bool PrecacheGeometryBuffers(NiGeometryData* data, NiSkinInstance* skin,
                                 NiSkinPartition::Partition* partition,
                                 NiDX9GeometryBufferData* buffer,
                                 NiD3DShaderDeclaration* declaration,
                                 std::uint32_t bonesPerPartition, std::uint32_t bonesPerVertex);
    bool CreateGeometryStreams(NiDX9GeometryBufferData* buffer, NiGeometryData* data,
                               NiSkinPartition::Partition* partition,
                               NiD3DShaderDeclaration* declaration);
    // Queued entries of the data (or of one of its partitions) leave the queue.
    void RemovePrecacheEntries(const NiGeometryData* data,
                               const NiSkinPartition::Partition* partition);
    void DoRenderScreenTexture(NiScreenTexture* screenTexture) override;
    bool PackScreenTexture(NiScreenTexture* screenTexture, NiDX9GeometryBufferData* buffer,
                           std::uint32_t dirty);
    bool BatchGeometry(NiGeometry* geometry);
    // The shader of a geometry: its own when it has a shader interface, else the default.
    NiD3DShaderInterface* ShaderFor(NiGeometry* geometry) const;
    // Draws the buffer's primitives.
    void DrawBufferData(const NiDX9GeometryBufferData* buffer, std::uint32_t vertexCount,
                        const DrawReach& reach);
    // Tells the device where the next draw can reach (see DrawBufferData).
    void TellDrawReach(const DrawReach& reach) const;
    void ReleaseShaders();

    bool Initialize(const CreationArgs& args);
    // Device type and behaviour flags for a kind (the vertex-processing bits replaced);
    // false for an invalid kind.
    bool MapDeviceKind(std::uint32_t kind);
    bool InitializePresentParams(HWND deviceWindow, std::uint32_t width, std::uint32_t height,
                                 std::uint32_t useFlags, std::uint32_t frameBufferMode,
                                 std::uint32_t frameBufferFormat, std::uint32_t depthFormat,
                                 std::uint32_t backBufferCount, std::uint32_t swapEffect,
                                 std::uint32_t refreshRate, std::uint32_t presentationInterval,
                                 D3DPRESENT_PARAMETERS& parameters) const;
    bool InitializeDeviceCaps(const D3DPRESENT_PARAMETERS& parameters);
    bool InitializeTextureDefaults();
    void BuildTextureFormatTable(std::uint32_t table, std::uint32_t usage,
                                 D3DRESOURCETYPE resourceType);
    bool CreateDefaultRenderTargetGroup(const D3DPRESENT_PARAMETERS& parameters);
    void ReleaseTextureTables();

    bool DoBeginFrame() override;
    bool DoEndFrame() override;
    bool DoDisplayFrame() override;
    void DoClearBuffer(const NiRect<float>* rect, std::uint32_t clearFlags) override;
    bool DoBeginUsingRenderTargetGroup(NiRenderTargetGroup* group,
                                       std::uint32_t clearFlags) override;
    bool DoEndUsingRenderTargetGroup() override;
    // Binds the group's buffers and depth buffer; the reason when one fails.
    bool BindRenderTargetGroup(NiRenderTargetGroup* group, const char*& failure);

    void DoSetCameraData(const NiPoint3& location, const NiPoint3& direction, const NiPoint3& up,
                         const NiPoint3& right, const NiFrustum& frustum,
                         const NiViewport& port) override;

    static bool CreateDirect3D();

    // Vertex and index buffer managers and geometry groups: made with the device,
    // released before it.
    bool CreateBufferManagers();
    void ReleaseBufferManagers();

    // Device and what it was made with.
    IDirect3DDevice9* m_pkD3DDevice9 = nullptr;
    D3DCAPS9 m_kD3DCaps9{};
    HWND m_hDeviceWindow = nullptr;
    HWND m_hFocusWindow = nullptr;
    char m_acDriverDesc[512] = {};
    std::uint32_t m_uiAdapter = 0;
    D3DDEVTYPE m_eDevType = D3DDEVTYPE_HAL;
    std::uint32_t m_uiBehaviorFlags = 0;
    D3DFORMAT m_eAdapterFormat = D3DFMT_UNKNOWN;
    bool m_bSWVertexCapable = false;
    bool m_bSWVertexSwitchable = false;
    const NiDX9AdapterDesc* m_pkAdapterDesc = nullptr;
    const NiDX9DeviceDesc* m_pkDeviceDesc = nullptr;
    D3DPRESENT_PARAMETERS m_kPresentParams{};

    // Clearing.
    D3DCOLOR m_uiBackground = 0xFF808080;
    float m_fZClear = 1.0f;
    std::uint32_t m_uiStencilClear = 0;

    std::uint32_t m_uiRendFlags = 0;
    char m_acBehavior[32] = {};

    // Camera state.
    NiPoint3 m_kCamRight{0.0f, 0.0f, 1.0f};
    NiPoint3 m_kCamUp{0.0f, 1.0f, 0.0f};
    NiPoint3 m_kModelCamRight{0.0f, 0.0f, 1.0f};
    NiPoint3 m_kModelCamUp{0.0f, 1.0f, 0.0f};
    float m_fNearDepth = 0.1f;
    float m_fDepthRange = 100.0f;
    D3DMATRIX m_kD3DIdentity{};
    D3DMATRIX m_kD3DView{};
    D3DMATRIX m_kD3DProj{};
    D3DMATRIX m_kInvView{};
    D3DVIEWPORT9 m_kD3DPort{0, 0, 1, 1, 0.0f, 1.0f};

    // Capabilities kept from the device.
    std::uint32_t m_uiMaxVertexBlendMatrices = 0;
    std::uint32_t m_uiMaxStreams = 0;
    std::uint32_t m_uiMaxPixelShaderVersion = 0;
    std::uint32_t m_uiMaxVertexShaderVersion = 0;
    bool m_bMipmapCubeMaps = false;
    bool m_bDynamicTexturesCapable = false;
    std::uint32_t m_uiMaxTextureBlendStages = 0;
    std::uint32_t m_uiMaxSimultaneousTextures = 0;
    std::uint32_t m_uiMaxSamplers = 0;

    std::uint32_t m_uiResetCounter = 0;
    std::uint8_t m_bDeviceLost = 0;

    // Texture format tables, their defaults and default images.
    NiPixelFormat* m_aapkTextureFormats[TABLE_COUNT][TEX_NUM] = {};
    NiPixelFormat* m_apkDefaultTextureFormat[TABLE_COUNT] = {};
    NiPixelDataPtr m_aspDefaultTextureData[TABLE_COUNT];
    std::uint32_t m_eDefaultTextureFormat = TEX_NUM;

    // Render-target groups.
    NiRenderTargetGroupPtr m_spDefaultRenderTargetGroup;
    // Counted: a group the game lets go of while it is current stays alive until another
    // one is begun.
    NiRenderTargetGroupPtr m_spCurrRenderTargetGroup;
    NiRenderTargetGroupPtr m_spCurrOnscreenRenderTargetGroup;
    NiTPointerMap<HWND, NiRenderTargetGroupPtr> m_kOnscreenRenderTargetGroups{37};
    std::uint32_t m_uiMaxNumRenderTargets = 0;
    bool m_bIndependentBitDepths = false;
    bool m_bMRTPostPixelShaderBlending = false;

    // Frame cycle and resets.
    D3DVIEWPORT9 m_kClearViewport{0, 0, 0, 0, 0.0f, 1.0f};
    NiTPointerList<NiPointer<NiDX92DBufferData>> m_kBuffersToDisplay;
    NiTPointerMap<NiTexture*, NiTexture::RendererData*> m_kRenderedTextures{37};
    NiTPointerMap<NiTexture*, NiTexture::RendererData*> m_kRenderedCubeMaps{37};
    NiTPointerMap<NiTexture*, NiTexture::RendererData*> m_kDynamicTextures{37};
    NiTArray<ResetNotifyFunction> m_kResetNotifyFuncs{0, 1};
    NiTArray<void*> m_kResetNotifyFuncData{0, 1};
    NiTArray<LostDeviceNotifyFunction> m_kLostDeviceNotifyFuncs{0, 1};
    NiTArray<void*> m_kLostDeviceNotifyFuncData{0, 1};

    NiSourceTexturePtr m_spFallbackTexture;
    ShaderCaps m_kShaderCaps;
    CreationArgs m_kCreationArgs;

    std::int32_t m_aiFormatBitDepth[FORMAT_BIT_DEPTH_COUNT] = {};

    // Render-state and light managers (creation, frame start, reset and destruction).
    bool CreateStateManagers();
    void ReleaseStateManagers();
    NiDX9RenderState* m_pkRenderState = nullptr; // one reference held
    NiDX9LightManager* m_pkLightManager = nullptr;
    // Textures.
    NiPointer<NiDX9TextureManager> m_spTextureManager;
    // Buffers and geometry groups.
    NiDX9VertexBufferManagerPtr m_spVBManager;
    NiDX9IndexBufferManagerPtr m_spIBManager;
    NiD3DGeometryGroupManager* m_pkGeometryGroupManager = nullptr;
    NiGeometryGroup* m_pkDefaultGroup = nullptr;
    NiGeometryGroup* m_pkDynamicGroup = nullptr;
    // Shaders.
    NiPointer<NiD3DShaderInterface> m_spDefaultShader;
    std::vector<NiD3DShaderInterface*> m_kD3DShaders;
    // Geometry rendering.
    D3DMATRIX m_kD3DWorld{};
    NiBound m_kWorldBound;
    struct BatchNode {
        NiGeometry* m_pkGeometry;
        NiSkinPartition::Partition* m_pkPartition;
        NiDX9GeometryBufferData* m_pkBuffer;
    };
    std::vector<BatchNode> m_kBatch;
    NiPropertyState* m_pkBatchProperties = nullptr;
    NiDynamicEffectState* m_pkBatchEffects = nullptr;
    NiPointer<NiD3DShaderInterface> m_spBatchShader;
    // Geometry queued for packing, by the vertex-buffer block its stream landed in.
    struct PrePackObject {
        NiGeometryData* m_pkData;
        NiSkinInstance* m_pkSkin;
        NiSkinPartition::Partition* m_pkPartition;
        NiD3DShaderDeclaration* m_pkDeclaration;
        std::uint32_t m_uiBonesPerPartition;
        std::uint32_t m_uiBonesPerVertex;
        NiDX9GeometryBufferData* m_pkBuffer;
        std::uint32_t m_uiStream;
    };
    std::vector<std::pair<const void*, std::vector<PrePackObject>>> m_kPrePackMap;
    // Screen textures: their property state and scratch arrays.
    NiPointer<NiPropertyState> m_spScreenTextureProperties;
    std::vector<float> m_kScreenPositions;
    std::vector<NiColorA> m_kScreenColors;
    std::vector<float> m_kScreenTextures;
    std::vector<std::uint16_t> m_kScreenIndices;
};

NiSmartPointer(NiDX9Renderer);

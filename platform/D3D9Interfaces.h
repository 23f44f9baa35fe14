#pragma once
// The drawing device's interfaces, shaped like Direct3D 9's: a factory (what
// Direct3DCreate9 returns) that describes adapters and makes devices, the device, and
// the resources it makes. Every object is reference counted: a new object and every
// object handed out through an out parameter carry one reference for the caller, which
// it gives back with Release. Back ends implement these interfaces (a recording null
// device now; an OpenGL one later).

#include "platform/D3D9Caps.h"
#include "platform/D3D9Enums.h"
#include "platform/D3D9Formats.h"
#include "platform/D3D9Structs.h"
#include "platform/D3D9Types.h"

#include <cstdint>

class IDirect3DDevice9;

class ID3D9Unknown {
public:
    // Both return the new count; at 0 the object is gone.
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~ID3D9Unknown() = default;
};

class IDirect3DResource9 : public ID3D9Unknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual D3DRESOURCETYPE GetType() = 0;
};

class IDirect3DSurface9 : public IDirect3DResource9 {
public:
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // A null rectangle locks the whole surface.
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, std::uint32_t flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DBaseTexture9 : public IDirect3DResource9 {
public:
    virtual std::uint32_t GetLevelCount() = 0;
};

class IDirect3DTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetSurfaceLevel(std::uint32_t level, IDirect3DSurface9** surface) = 0;
    virtual HRESULT LockRect(std::uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                             std::uint32_t flags) = 0;
    virtual HRESULT UnlockRect(std::uint32_t level) = 0;
};

class IDirect3DCubeTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(std::uint32_t level, D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, std::uint32_t level,
                                      IDirect3DSurface9** surface) = 0;
    virtual HRESULT LockRect(D3DCUBEMAP_FACES face, std::uint32_t level, D3DLOCKED_RECT* locked,
                             const RECT* rect, std::uint32_t flags) = 0;
    virtual HRESULT UnlockRect(D3DCUBEMAP_FACES face, std::uint32_t level) = 0;
};

// A texture of depth slices, each level a box of pixels behind its own lock.
class IDirect3DVolumeTexture9 : public IDirect3DBaseTexture9 {
public:
    virtual HRESULT GetLevelDesc(std::uint32_t level, D3DVOLUME_DESC* desc) = 0;
    // A null box locks the whole level.
    virtual HRESULT LockBox(std::uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box,
                            std::uint32_t flags) = 0;
    virtual HRESULT UnlockBox(std::uint32_t level) = 0;
};

class IDirect3DVertexBuffer9 : public IDirect3DResource9 {
public:
    // Offset and size 0 lock the whole buffer.
    virtual HRESULT Lock(std::uint32_t offset, std::uint32_t size, void** data,
                         std::uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

class IDirect3DIndexBuffer9 : public IDirect3DResource9 {
public:
    virtual HRESULT Lock(std::uint32_t offset, std::uint32_t size, void** data,
                         std::uint32_t flags) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) = 0;
};

class IDirect3DVertexDeclaration9 : public ID3D9Unknown {
public:
    // The elements with the end marker; a null array asks only for the count.
    virtual HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, std::uint32_t* count) = 0;
};

// Shader programs keep their byte code (tokens of 32 bits, ending with 0x0000FFFF).
class IDirect3DVertexShader9 : public ID3D9Unknown {
public:
    // Size in bytes; a null buffer asks only for the size.
    virtual HRESULT GetFunction(void* data, std::uint32_t* size) = 0;
};

class IDirect3DPixelShader9 : public ID3D9Unknown {
public:
    virtual HRESULT GetFunction(void* data, std::uint32_t* size) = 0;
};

class IDirect3DDevice9 : public ID3D9Unknown {
public:
    // --- device state --------------------------------------------------------------------
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual std::uint32_t GetAvailableTextureMem() = 0;
    virtual HRESULT EvictManagedResources() = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
    virtual HRESULT GetDisplayMode(std::uint32_t swapChain, D3DDISPLAYMODE* mode) = 0;
    // The parameters are read and written back as the device adjusted them.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) = 0;
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindow) = 0;
    virtual HRESULT GetBackBuffer(std::uint32_t swapChain, std::uint32_t index,
                                  D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) = 0;
    virtual void SetGammaRamp(std::uint32_t swapChain, std::uint32_t flags,
                              const D3DGAMMARAMP* ramp) = 0;
    virtual void GetGammaRamp(std::uint32_t swapChain, D3DGAMMARAMP* ramp) = 0;
    virtual HRESULT SetSoftwareVertexProcessing(std::int32_t software) = 0;
    virtual HRESULT ValidateDevice(std::uint32_t* passes) = 0;

    // --- resources -----------------------------------------------------------------------
    // Levels 0 makes the full chain.
    virtual HRESULT CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture9** texture) = 0;
    virtual HRESULT CreateCubeTexture(std::uint32_t edge, std::uint32_t levels, std::uint32_t usage,
                                      D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** texture) = 0;
    // Block-compressed formats are not stored as volumes.
    virtual HRESULT CreateVolumeTexture(std::uint32_t width, std::uint32_t height,
                                        std::uint32_t depth, std::uint32_t levels,
                                        std::uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DVolumeTexture9** texture) = 0;
    virtual HRESULT CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                       D3DPOOL pool, IDirect3DVertexBuffer9** buffer) = 0;
    virtual HRESULT CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, D3DFORMAT format,
                                      D3DPOOL pool, IDirect3DIndexBuffer9** buffer) = 0;
    virtual HRESULT CreateRenderTarget(std::uint32_t width, std::uint32_t height, D3DFORMAT format,
                                       D3DMULTISAMPLE_TYPE multiSample, std::uint32_t quality,
                                       std::int32_t lockable, IDirect3DSurface9** surface) = 0;
    virtual HRESULT CreateDepthStencilSurface(std::uint32_t width, std::uint32_t height,
                                              D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                              std::uint32_t quality, std::int32_t discard,
                                              IDirect3DSurface9** surface) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(std::uint32_t width, std::uint32_t height,
                                                D3DFORMAT format, D3DPOOL pool,
                                                IDirect3DSurface9** surface) = 0;
    virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* source,
                                  IDirect3DBaseTexture9* destination) = 0;
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                        IDirect3DSurface9* destination) = 0;
    virtual HRESULT GetFrontBufferData(std::uint32_t swapChain, IDirect3DSurface9* destination) = 0;
    virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                                IDirect3DSurface9* destination, const RECT* destRect,
                                D3DTEXTUREFILTERTYPE filter) = 0;
    virtual HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) = 0;

    // --- targets and frames --------------------------------------------------------------
    virtual HRESULT SetRenderTarget(std::uint32_t index, IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetRenderTarget(std::uint32_t index, IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(std::uint32_t rectCount, const D3DRECT* rects, std::uint32_t flags,
                          D3DCOLOR color, float z, std::uint32_t stencil) = 0;

    // --- fixed-function state ------------------------------------------------------------
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT SetLight(std::uint32_t index, const D3DLIGHT9* light) = 0;
    virtual HRESULT LightEnable(std::uint32_t index, std::int32_t enable) = 0;
    virtual HRESULT SetClipPlane(std::uint32_t index, const float* plane) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, std::uint32_t value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, std::uint32_t* value) = 0;
    virtual HRESULT SetTexture(std::uint32_t stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t value) = 0;
    virtual HRESULT SetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                    std::uint32_t value) = 0;
    // The current values (the texture with one added reference; null when none is bound).
    virtual HRESULT GetTexture(std::uint32_t stage, IDirect3DBaseTexture9** texture) = 0;
    virtual HRESULT GetTextureStageState(std::uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                         std::uint32_t* value) = 0;
    virtual HRESULT GetSamplerState(std::uint32_t sampler, D3DSAMPLERSTATETYPE type,
                                    std::uint32_t* value) = 0;

    // --- drawing -------------------------------------------------------------------------
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, std::uint32_t startVertex,
                                  std::uint32_t primitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, std::int32_t baseVertexIndex,
                                         std::uint32_t minVertexIndex, std::uint32_t numVertices,
                                         std::uint32_t startIndex,
                                         std::uint32_t primitiveCount) = 0;
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t primitiveCount,
                                    const void* vertices, std::uint32_t stride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, std::uint32_t minVertexIndex,
                                           std::uint32_t numVertices, std::uint32_t primitiveCount,
                                           const void* indices, D3DFORMAT indexFormat,
                                           const void* vertices, std::uint32_t stride) = 0;

    // --- vertex input and programs -------------------------------------------------------
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                            IDirect3DVertexDeclaration9** declaration) = 0;
    virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
    virtual HRESULT SetFVF(std::uint32_t fvf) = 0;
    virtual HRESULT SetStreamSource(std::uint32_t stream, IDirect3DVertexBuffer9* buffer,
                                    std::uint32_t offset, std::uint32_t stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
    // Byte code comes with its length in tokens, so no reader runs past it.
    virtual HRESULT CreateVertexShader(const std::uint32_t* function, std::uint32_t tokenCount,
                                       IDirect3DVertexShader9** shader) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
    // The bound program with one added reference (null for none).
    virtual HRESULT GetVertexShader(IDirect3DVertexShader9** shader) = 0;
    virtual HRESULT SetVertexShaderConstantF(std::uint32_t start, const float* data,
                                             std::uint32_t vector4Count) = 0;
    virtual HRESULT SetVertexShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                             std::uint32_t vector4Count) = 0;
    virtual HRESULT SetVertexShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                             std::uint32_t boolCount) = 0;
    virtual HRESULT CreatePixelShader(const std::uint32_t* function, std::uint32_t tokenCount,
                                      IDirect3DPixelShader9** shader) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
    virtual HRESULT GetPixelShader(IDirect3DPixelShader9** shader) = 0;
    virtual HRESULT SetPixelShaderConstantF(std::uint32_t start, const float* data,
                                            std::uint32_t vector4Count) = 0;
    virtual HRESULT SetPixelShaderConstantI(std::uint32_t start, const std::int32_t* data,
                                            std::uint32_t vector4Count) = 0;
    virtual HRESULT SetPixelShaderConstantB(std::uint32_t start, const std::int32_t* data,
                                            std::uint32_t boolCount) = 0;
};

// What Direct3DCreate9 returns: adapters, their modes and formats, and devices.
class IDirect3D9 : public ID3D9Unknown {
public:
    virtual std::uint32_t GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(std::uint32_t adapter, std::uint32_t flags,
                                         D3DADAPTER_IDENTIFIER9* identifier) = 0;
    // Modes of one display format.
    virtual std::uint32_t GetAdapterModeCount(std::uint32_t adapter, D3DFORMAT format) = 0;
    virtual HRESULT EnumAdapterModes(std::uint32_t adapter, D3DFORMAT format, std::uint32_t mode,
                                     D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(std::uint32_t adapter, D3DDISPLAYMODE* mode) = 0;
    virtual HRESULT CheckDeviceType(std::uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    D3DFORMAT backBufferFormat, std::int32_t windowed) = 0;
    virtual HRESULT CheckDeviceFormat(std::uint32_t adapter, D3DDEVTYPE type,
                                      D3DFORMAT adapterFormat, std::uint32_t usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) = 0;
    // `qualityLevels` (may be null) receives the quality levels of the type.
    virtual HRESULT CheckDeviceMultiSampleType(std::uint32_t adapter, D3DDEVTYPE type,
                                               D3DFORMAT surfaceFormat, std::int32_t windowed,
                                               D3DMULTISAMPLE_TYPE multiSample,
                                               std::uint32_t* qualityLevels) = 0;
    virtual HRESULT CheckDepthStencilMatch(std::uint32_t adapter, D3DDEVTYPE type,
                                           D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                           D3DFORMAT depthStencilFormat) = 0;
    virtual HRESULT GetDeviceCaps(std::uint32_t adapter, D3DDEVTYPE type, D3DCAPS9* caps) = 0;
    // The parameters are read and written back as the device adjusted them (also on
    // some failures: a back-buffer count above the limit is lowered to it).
    virtual HRESULT CreateDevice(std::uint32_t adapter, D3DDEVTYPE type, HWND focusWindow,
                                 std::uint32_t behaviorFlags, D3DPRESENT_PARAMETERS* parameters,
                                 IDirect3DDevice9** device) = 0;
};

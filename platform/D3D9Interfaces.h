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

// The device: its operations are listed once, for the interface and its back ends.
class IDirect3DDevice9 : public ID3D9Unknown {
public:
#define D3D9_DEVICE_METHOD(Result, Name, Parameters) virtual Result Name Parameters = 0;
#include "platform/D3D9DeviceMethods.inc"
#undef D3D9_DEVICE_METHOD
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

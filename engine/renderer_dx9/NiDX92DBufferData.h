#pragma once
// The renderer's objects behind 2D buffers: a Direct3D surface and its engine pixel
// format. Kinds: the device's back buffer and automatic depth/stencil buffer (made at
// creation), depth/stencil buffers made for the game, and the levels or cube faces of
// rendered textures. The data binds its surface as a render target or as the
// depth/stencil surface, presents the frame for the back buffer, and lets go of and
// takes back its surface around a device reset. Process-wide records of what is bound
// let binding skip device calls that would change nothing.

#include "engine/core/Ni2DBuffer.h"
#include "engine/core/NiRTTI.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <memory>

class NiDX92DBufferData : public Ni2DBuffer::RendererData {
    NiDeclareRootRTTI;

public:
    static constexpr std::uint32_t MAX_RENDER_TARGETS = 4;

    ~NiDX92DBufferData() override;

    bool IsValid() const override { return m_pkSurface != nullptr; }
    // The buffer's size (0 without a buffer).
    virtual std::uint32_t GetWidth() const;
    virtual std::uint32_t GetHeight() const;
    const NiPixelFormat* GetPixelFormat() const override { return m_pkPixelFormat.get(); }
    // Only the back buffer's data presents frames.
    virtual bool CanDisplayFrame() const { return false; }
    virtual bool DisplayFrame() { return false; }
    // Lets go of the surface (ReleaseReferences); true.
    virtual bool Shutdown();
    // Takes a surface again after a device reset; false for kinds that cannot.
    virtual bool Recreate(IDirect3DDevice9* device);
    // Binds the surface as render target `index`; no device call when it is bound there
    // already. False without a surface, for an index past the group limit, or when the
    // device refuses.
    virtual bool SetRenderTarget(IDirect3DDevice9* device, std::uint32_t index);
    // Binds the surface as the depth/stencil surface (depth/stencil kinds only).
    virtual bool SetDepthTarget(IDirect3DDevice9* device);
    // Releases the surface and forgets the pixel format.
    virtual void ReleaseReferences();

    IDirect3DSurface9* GetSurface() const { return m_pkSurface; }
    // The buffer the data serves (not counted: the buffer holds the data).
    Ni2DBuffer* GetBuffer() const { return m_pkBuffer; }

    // Unbinds render target `index` (never 0); the record is cleared whatever the device
    // answers. Nothing when nothing is recorded there.
    static void UnbindRenderTarget(IDirect3DDevice9* device, std::uint32_t index);
    // Unbinds the depth/stencil surface; false (record kept) when the device refuses.
    static bool UnbindDepthTarget(IDirect3DDevice9* device);
    // What is recorded as bound (null for an index past the last target).
    static IDirect3DSurface9* GetBoundRenderTarget(std::uint32_t index);
    static IDirect3DSurface9* GetBoundDepthTarget();
    // The most buffers a group may bind (0 before the first back buffer data).
    static std::uint32_t GetMaxBuffersPerGroup();

protected:
    NiDX92DBufferData() = default;
    // Takes the surface (its reference) and reads its format; false when the description
    // cannot be read.
    bool AdoptSurface(IDirect3DSurface9* surface, D3DSURFACE_DESC& desc);
    // Hands the data to the buffer, or makes a buffer of the size when there is none.
    bool AttachToBuffer(Ni2DBufferPtr& buffer, const D3DSURFACE_DESC& desc);

    static IDirect3DSurface9* ms_apkBoundRenderTargets[MAX_RENDER_TARGETS];
    static IDirect3DSurface9* ms_pkBoundDepthStencil;
    static std::uint32_t ms_uiMaxBuffersPerGroup;

    Ni2DBuffer* m_pkBuffer = nullptr;
    IDirect3DSurface9* m_pkSurface = nullptr;
    std::unique_ptr<NiPixelFormat> m_pkPixelFormat;
};

NiSmartPointer(NiDX92DBufferData);

// A level of a rendered texture or a face of a rendered cube map.
class NiDX9TextureBufferData : public NiDX92DBufferData {
    NiDeclareRTTI;

public:
    static NiDX9TextureBufferData* Create(IDirect3DTexture9* texture, Ni2DBufferPtr& buffer);
    static NiDX9TextureBufferData* CreateCubeFace(IDirect3DCubeTexture9* texture,
                                                  D3DCUBEMAP_FACES face, Ni2DBufferPtr& buffer);
    ~NiDX9TextureBufferData() override;

    IDirect3DBaseTexture9* GetTexture() const { return m_pkTexture; }
    void ReleaseReferences() override;

private:
    NiDX9TextureBufferData() = default;
    static NiDX9TextureBufferData* Finish(NiPointer<NiDX9TextureBufferData>& data, HRESULT result,
                                          IDirect3DSurface9* surface, Ni2DBufferPtr& buffer);

    IDirect3DBaseTexture9* m_pkTexture = nullptr;
};

// Depth/stencil surfaces: they bind as the depth/stencil surface and say which planes
// they have.
class NiDX9DepthStencilBufferData : public NiDX92DBufferData {
    NiDeclareRTTI;

public:
    bool SetDepthTarget(IDirect3DDevice9* device) override;
    // False without a surface or pixel format; else whether the format's first depth
    // (stencil) channel has bits.
    bool HasDepthBits() const;
    bool HasStencilBits() const;

protected:
    NiDX9DepthStencilBufferData() = default;
    bool HasChannelBits(std::uint32_t component) const;
};

// The device's automatic depth/stencil buffer.
class NiDX9ImplicitDepthStencilBufferData : public NiDX9DepthStencilBufferData {
    NiDeclareRTTI;

public:
    // Null when the device has no depth/stencil surface (no automatic one).
    static NiDX9ImplicitDepthStencilBufferData* Create(IDirect3DDevice9* device,
                                                       NiDepthStencilBufferPtr& buffer);
    bool Recreate(IDirect3DDevice9* device) override;

private:
    NiDX9ImplicitDepthStencilBufferData() = default;
};

// A depth/stencil surface made for the game. Every live one is listed so that device
// resets can release and re-make them all.
class NiDX9AdditionalDepthStencilBufferData : public NiDX9DepthStencilBufferData {
    NiDeclareRTTI;

public:
    // Null for a format the adapter refuses or a surface the device cannot make.
    static NiDX9AdditionalDepthStencilBufferData*
    Create(IDirect3DDevice9* device, NiDepthStencilBuffer* buffer, const NiPixelFormat* format);
    ~NiDX9AdditionalDepthStencilBufferData() override;

    bool Recreate(IDirect3DDevice9* device) override;
    D3DFORMAT GetD3DFormat() const { return m_eD3DFormat; }

    static void ShutdownAll();
    static void RecreateAll(IDirect3DDevice9* device);
    // Live objects of this kind.
    static std::uint32_t GetCount();

private:
    NiDX9AdditionalDepthStencilBufferData();
    // Makes the surface at the buffer's size; the result of the failing call, or D3D_OK.
    HRESULT MakeSurface(IDirect3DDevice9* device, D3DFORMAT format);

    D3DFORMAT m_eD3DFormat = D3DFMT_UNKNOWN;
};

// Buffer data that is shown on screen.
class NiDX9OnscreenBufferData : public NiDX92DBufferData {
    NiDeclareRTTI;

protected:
    NiDX9OnscreenBufferData() = default;
};

// The device's back buffer: it keeps the presentation parameters the renderer resets
// with and presents the frame.
class NiDX9ImplicitBufferData : public NiDX9OnscreenBufferData {
    NiDeclareRTTI;

public:
    // Null when the device has no render target 0 or it cannot be described. The buffer
    // gets the data; without a buffer a new one of the surface's size is made.
    static NiDX9ImplicitBufferData* Create(IDirect3DDevice9* device,
                                           const D3DPRESENT_PARAMETERS& parameters,
                                           Ni2DBufferPtr& buffer);
    ~NiDX9ImplicitBufferData() override;

    const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_kPresentParams; }
    D3DPRESENT_PARAMETERS& GetPresentParams() { return m_kPresentParams; }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }
    bool CanDisplayFrame() const override { return true; }
    bool DisplayFrame() override;
    bool Recreate(IDirect3DDevice9* device) override;
    void ReleaseReferences() override;

private:
    NiDX9ImplicitBufferData() = default;

    D3DPRESENT_PARAMETERS m_kPresentParams{};
    IDirect3DDevice9* m_pkDevice = nullptr;
};

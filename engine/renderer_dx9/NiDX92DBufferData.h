#pragma once
// The renderer's objects behind 2D buffers: a Direct3D surface and its engine pixel
// format. The device's own back buffer and automatic depth/stencil buffer are made at
// creation; binding, presenting, re-creation after a reset and the buffers made for the
// game come with the frame cycle.

#include "engine/core/Ni2DBuffer.h"
#include "platform/D3D9Interfaces.h"

#include <memory>

class NiDX92DBufferData : public Ni2DBuffer::RendererData {
public:
    ~NiDX92DBufferData() override;

    bool IsValid() const override { return m_pkSurface != nullptr; }
    const NiPixelFormat* GetPixelFormat() const override { return m_pkPixelFormat.get(); }
    IDirect3DSurface9* GetSurface() const { return m_pkSurface; }
    // The buffer the data serves (not counted: the buffer holds the data).
    Ni2DBuffer* GetBuffer() const { return m_pkBuffer; }

    // Releases the surface and forgets the pixel format.
    virtual void ReleaseReferences();

protected:
    NiDX92DBufferData() = default;
    // Takes the surface (its reference) and reads its format; false when the description
    // cannot be read.
    bool AdoptSurface(IDirect3DSurface9* surface, D3DSURFACE_DESC& desc);

    Ni2DBuffer* m_pkBuffer = nullptr;
    IDirect3DSurface9* m_pkSurface = nullptr;
    std::unique_ptr<NiPixelFormat> m_pkPixelFormat;
};

// The device's back buffer.
class NiDX9ImplicitBufferData : public NiDX92DBufferData {
public:
    // Null when the device has no render target 0 or it cannot be described. The buffer
    // gets the data; without a buffer a new one of the surface's size is made.
    static NiDX9ImplicitBufferData* Create(IDirect3DDevice9* device,
                                           const D3DPRESENT_PARAMETERS& parameters,
                                           Ni2DBufferPtr& buffer);
    ~NiDX9ImplicitBufferData() override;

    const D3DPRESENT_PARAMETERS& GetPresentParams() const { return m_kPresentParams; }
    void ReleaseReferences() override;

private:
    NiDX9ImplicitBufferData() = default;

    D3DPRESENT_PARAMETERS m_kPresentParams{};
    IDirect3DDevice9* m_pkDevice = nullptr;
};

// The device's automatic depth/stencil buffer.
class NiDX9ImplicitDepthStencilBufferData : public NiDX92DBufferData {
public:
    // Null when the device has no depth/stencil surface (no automatic one).
    static NiDX9ImplicitDepthStencilBufferData* Create(IDirect3DDevice9* device,
                                                       NiDepthStencilBufferPtr& buffer);

private:
    NiDX9ImplicitDepthStencilBufferData() = default;
};

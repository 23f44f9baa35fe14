#include "engine/renderer_dx9/NiDX92DBufferData.h"

#include "engine/renderer_dx9/NiDX9PixelFormats.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

NiDX92DBufferData::~NiDX92DBufferData() {
    NiDX92DBufferData::ReleaseReferences();
}

void NiDX92DBufferData::ReleaseReferences() {
    if (m_pkSurface) {
        m_pkSurface->Release();
        m_pkSurface = nullptr;
    }
    m_pkPixelFormat.reset();
}

bool NiDX92DBufferData::AdoptSurface(IDirect3DSurface9* surface, D3DSURFACE_DESC& desc) {
    m_pkSurface = surface;
    if (Failed(surface->GetDesc(&desc))) {
        return false;
    }
    m_pkPixelFormat.reset(NewPixelFormatFromD3DFormat(desc.Format));
    return true;
}

NiDX9ImplicitBufferData* NiDX9ImplicitBufferData::Create(IDirect3DDevice9* device,
                                                         const D3DPRESENT_PARAMETERS& parameters,
                                                         Ni2DBufferPtr& buffer) {
    NiPointer<NiDX9ImplicitBufferData> data = new NiDX9ImplicitBufferData;
    data->m_kPresentParams = parameters;
    data->m_pkDevice = device;
    device->AddRef();
    IDirect3DSurface9* surface = nullptr;
    D3DSURFACE_DESC desc{};
    if (Failed(device->GetRenderTarget(0, &surface)) || !surface ||
        !data->AdoptSurface(surface, desc)) {
        return nullptr; // the last reference goes with `data`
    }
    NiDX9Trace("NiDX9Renderer::Create> Using %s backbuffer format\n",
               NiDX9Renderer::GetFormatName(desc.Format));
    if (buffer) {
        buffer->SetRendererData(data);
    } else {
        buffer = Ni2DBuffer::Create(desc.Width, desc.Height, data);
    }
    if (!buffer) {
        return nullptr;
    }
    // The buffer holds the data from here on.
    data->m_pkBuffer = buffer;
    NiDX9ImplicitBufferData* result = data;
    return result;
}

NiDX9ImplicitBufferData::~NiDX9ImplicitBufferData() {
    NiDX9ImplicitBufferData::ReleaseReferences();
}

void NiDX9ImplicitBufferData::ReleaseReferences() {
    NiDX92DBufferData::ReleaseReferences();
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

NiDX9ImplicitDepthStencilBufferData*
NiDX9ImplicitDepthStencilBufferData::Create(IDirect3DDevice9* device,
                                            NiDepthStencilBufferPtr& buffer) {
    NiPointer<NiDX9ImplicitDepthStencilBufferData> data = new NiDX9ImplicitDepthStencilBufferData;
    IDirect3DSurface9* surface = nullptr;
    D3DSURFACE_DESC desc{};
    if (Failed(device->GetDepthStencilSurface(&surface)) || !surface ||
        !data->AdoptSurface(surface, desc)) {
        return nullptr;
    }
    if (buffer) {
        buffer->SetRendererData(data);
    } else {
        buffer = NiDepthStencilBuffer::Create(desc.Width, desc.Height, data);
    }
    if (!buffer) {
        return nullptr;
    }
    data->m_pkBuffer = buffer;
    NiDX9ImplicitDepthStencilBufferData* result = data;
    return result;
}

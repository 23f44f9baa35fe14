/*
 * Ties Direct3D 9 surfaces to the engine's 2D buffers and binds them as render targets or
 * depth/stencil surface. The Create functions fetch or make a surface, adopt its reference and
 * description, and link the data to a buffer. Static records of what is bound let repeated binds
 * skip the device. Around a device reset, Shutdown drops the device objects while the buffer link
 * stays, and Recreate fetches or makes new ones for the same buffer. Additional depth/stencil data
 * also sit in a locked list, so all of them can be shut down and rebuilt together.
 */
#include "engine/renderer_dx9/NiDX92DBufferData.h"

#include "engine/core/NiTPointerList.h"
#include "engine/core/RecursiveLock.h"
#include "engine/renderer_dx9/NiDX9Globals.h"
#include "engine/renderer_dx9/NiDX9PixelFormats.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

NiImplementRootRTTI(NiDX92DBufferData);
NiImplementRTTI(NiDX9TextureBufferData, NiDX92DBufferData);
NiImplementRTTI(NiDX9DepthStencilBufferData, NiDX92DBufferData);
NiImplementRTTI(NiDX9ImplicitDepthStencilBufferData, NiDX9DepthStencilBufferData);
NiImplementRTTI(NiDX9AdditionalDepthStencilBufferData, NiDX9DepthStencilBufferData);
NiImplementRTTI(NiDX9OnscreenBufferData, NiDX92DBufferData);
NiImplementRTTI(NiDX9ImplicitBufferData, NiDX9OnscreenBufferData);

// The records of bound surfaces hold plain pointers without a reference of their own. They serve
// for comparison and must follow each change made on the device, or a needed bind would be
// skipped.
IDirect3DSurface9* NiDX92DBufferData::ms_apkBoundRenderTargets[MAX_RENDER_TARGETS] = {};
IDirect3DSurface9* NiDX92DBufferData::ms_pkBoundDepthStencil = nullptr;
std::uint32_t NiDX92DBufferData::ms_uiMaxBuffersPerGroup = 0;

namespace {

// D3DResultName may give null, and the result is passed to a %s in the trace calls, so a fixed
// text stands in.
const char* ErrorName(HRESULT result) {
    const char* name = D3DResultName(result);
    return name ? name : "UNKNOWN!";
}

// The live additional depth/stencil data and the lock around every change and walk.
RecursiveLock& AdditionalListLock() {
    // A function-local static is built on first use, so the list and its lock don't depend on the
    // order in which static objects of other files are built. Being recursive, the lock can be
    // taken again by a thread that is already walking the list.
    static RecursiveLock lock;
    return lock;
}

NiTPointerList<NiDX9AdditionalDepthStencilBufferData*>& AdditionalList() {
    static NiTPointerList<NiDX9AdditionalDepthStencilBufferData*> list;
    return list;
}

NiDX9Renderer* CurrentRenderer() {
    return NiDynamicCast<NiDX9Renderer>(NiRenderer::GetRenderer());
}

} // namespace

// --- common operations ------------------------------------------------------------------------

NiDX92DBufferData::~NiDX92DBufferData() {
    // Virtual calls made in a destructor don't reach derived classes. For this reason the derived
    // classes with a ReleaseReferences of their own call it from their own destructors.
    NiDX92DBufferData::ReleaseReferences();
}

std::uint32_t NiDX92DBufferData::GetWidth() const {
    return m_pkBuffer ? m_pkBuffer->GetWidth() : 0;
}

std::uint32_t NiDX92DBufferData::GetHeight() const {
    return m_pkBuffer ? m_pkBuffer->GetHeight() : 0;
}

bool NiDX92DBufferData::Shutdown() {
    // m_pkBuffer is not touched here, which lets a later Recreate find the buffer it belongs to.
    ReleaseReferences();
    return true;
}

bool NiDX92DBufferData::Recreate(IDirect3DDevice9*) {
    return false;
}

bool NiDX92DBufferData::SetDepthTarget(IDirect3DDevice9*) {
    return false;
}

void NiDX92DBufferData::ReleaseReferences() {
    // The pointer is cleared after the release, so Shutdown followed by the chain of destructors
    // gives the reference back just once.
    if (m_pkSurface) {
        m_pkSurface->Release();
        m_pkSurface = nullptr;
    }
    m_pkPixelFormat.reset();
}

bool NiDX92DBufferData::AdoptSurface(IDirect3DSurface9* surface, D3DSURFACE_DESC& desc) {
    // Takes over the caller's reference without an AddRef, since the Direct3D calls that return a
    // surface have already added one. It is stored before GetDesc can fail, so even then the
    // surface is released along with this data.
    m_pkSurface = surface;
    if (Failed(surface->GetDesc(&desc))) {
        return false;
    }
    m_pkPixelFormat.reset(NewPixelFormatFromD3DFormat(desc.Format));
    return true;
}

bool NiDX92DBufferData::AttachToBuffer(Ni2DBufferPtr& buffer, const D3DSURFACE_DESC& desc) {
    // An existing buffer is kept and only gets new renderer data; its size is not changed here.
    // With none, a buffer of the surface's size is made, for example 1024 by 768, and handed back
    // through the reference.
    if (buffer) {
        buffer->SetRendererData(this);
    } else {
        buffer = Ni2DBuffer::Create(desc.Width, desc.Height, this);
    }
    if (!buffer) {
        return false;
    }
    m_pkBuffer = buffer;
    return true;
}

bool NiDX92DBufferData::SetRenderTarget(IDirect3DDevice9* device, std::uint32_t index) {
    // The device limit is 0 until NiDX9ImplicitBufferData::Create reads it from the renderer, so
    // every index is refused before that. With a limit of 4, indices 0 to 3 pass; the second bound
    // protects the record array.
    if (!m_pkSurface || index >= ms_uiMaxBuffersPerGroup || index >= MAX_RENDER_TARGETS) {
        return false;
    }
    if (ms_apkBoundRenderTargets[index] == m_pkSurface) {
        return true;
    }
    if (Failed(device->SetRenderTarget(index, m_pkSurface))) {
        return false;
    }
    // Recorded only after the device has accepted the surface, so a failed call leaves the record
    // as it was and the next attempt goes to the device again.
    ms_apkBoundRenderTargets[index] = m_pkSurface;
    return true;
}

void NiDX92DBufferData::UnbindRenderTarget(IDirect3DDevice9* device, std::uint32_t index) {
    // Direct3D 9 does not accept a null render target at index 0, so that one can be replaced but
    // not unbound.
    if (index == 0 || index >= MAX_RENDER_TARGETS || !ms_apkBoundRenderTargets[index]) {
        return;
    }
    device->SetRenderTarget(index, nullptr);
    ms_apkBoundRenderTargets[index] = nullptr;
}

bool NiDX92DBufferData::UnbindDepthTarget(IDirect3DDevice9* device) {
    // No record means there is nothing to unbind, which counts as success.
    if (!ms_pkBoundDepthStencil) {
        return true;
    }
    if (Failed(device->SetDepthStencilSurface(nullptr))) {
        return false;
    }
    ms_pkBoundDepthStencil = nullptr;
    return true;
}

IDirect3DSurface9* NiDX92DBufferData::GetBoundRenderTarget(std::uint32_t index) {
    return index < MAX_RENDER_TARGETS ? ms_apkBoundRenderTargets[index] : nullptr;
}

IDirect3DSurface9* NiDX92DBufferData::GetBoundDepthTarget() {
    return ms_pkBoundDepthStencil;
}

std::uint32_t NiDX92DBufferData::GetMaxBuffersPerGroup() {
    return ms_uiMaxBuffersPerGroup;
}

// --- rendered textures --------------------------------------------------------------------------

NiDX9TextureBufferData* NiDX9TextureBufferData::Finish(NiPointer<NiDX9TextureBufferData>& data,
                                                       HRESULT result, IDirect3DSurface9* surface,
                                                       Ni2DBufferPtr& buffer) {
    // Shared end of both texture Create functions. On failure `buffer` is still as the caller
    // passed it, because it is attached only after the surface has been adopted.
    if (Failed(result) || !surface) {
        NiDX9Trace("NiDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - %s\n",
                   ErrorName(result));
        return nullptr; // the last reference goes with `data`
    }
    D3DSURFACE_DESC desc{};
    if (!data->AdoptSurface(surface, desc) || !data->AttachToBuffer(buffer, desc)) {
        return nullptr;
    }
    NiDX9TextureBufferData* result2 = data;
    return result2;
}

NiDX9TextureBufferData* NiDX9TextureBufferData::Create(IDirect3DTexture9* texture,
                                                       Ni2DBufferPtr& buffer) {
    if (!texture) {
        return nullptr;
    }
    NiPointer<NiDX9TextureBufferData> data = new NiDX9TextureBufferData;
    // m_pkTexture is a plain pointer, so the reference is added by hand and given back in
    // ReleaseReferences. That also covers a failure further on, when `data` goes out of scope.
    data->m_pkTexture = texture;
    texture->AddRef();
    IDirect3DSurface9* surface = nullptr;
    // Level 0 is the largest mip level, so the buffer gets the full size of the texture.
    const HRESULT result = texture->GetSurfaceLevel(0, &surface);
    return Finish(data, result, surface, buffer);
}

NiDX9TextureBufferData* NiDX9TextureBufferData::CreateCubeFace(IDirect3DCubeTexture9* texture,
                                                               D3DCUBEMAP_FACES face,
                                                               Ni2DBufferPtr& buffer) {
    if (!texture) {
        return nullptr;
    }
    NiPointer<NiDX9TextureBufferData> data = new NiDX9TextureBufferData;
    data->m_pkTexture = texture;
    texture->AddRef();
    IDirect3DSurface9* surface = nullptr;
    // Each face has its own surface and thus needs its own buffer data, while all of them refer to
    // the same cube texture.
    const HRESULT result = texture->GetCubeMapSurface(face, 0, &surface);
    return Finish(data, result, surface, buffer);
}

NiDX9TextureBufferData::~NiDX9TextureBufferData() {
    // The base destructor runs only the base version, which doesn't know the texture; without this
    // call its reference would be lost.
    NiDX9TextureBufferData::ReleaseReferences();
}

void NiDX9TextureBufferData::ReleaseReferences() {
    if (m_pkTexture) {
        m_pkTexture->Release();
        m_pkTexture = nullptr;
    }
    NiDX92DBufferData::ReleaseReferences();
}

// --- depth/stencil data
// -----------------------------------------------------------------------------

bool NiDX9DepthStencilBufferData::SetDepthTarget(IDirect3DDevice9* device) {
    if (!m_pkSurface) {
        return false;
    }
    // The surface is already bound according to the record, so the device call is saved.
    if (ms_pkBoundDepthStencil == m_pkSurface) {
        return true;
    }
    if (Failed(device->SetDepthStencilSurface(m_pkSurface))) {
        return false;
    }
    ms_pkBoundDepthStencil = m_pkSurface;
    return true;
}

bool NiDX9DepthStencilBufferData::HasChannelBits(std::uint32_t component) const {
    if (!m_pkPixelFormat || !m_pkSurface) {
        return false;
    }
    // The first entry for the component decides. A format with 24 depth bits and no stencil entry
    // gives true for depth, while the stencil search runs through to the final false.
    for (unsigned int i = 0; i < NiPixelFormat::NUM_COMPS; ++i) {
        const NiPixelFormat::NiComponentSpec& spec = m_pkPixelFormat->GetComponent(i);
        if (spec.m_eComponent == component) {
            return spec.m_ucBPC != 0;
        }
    }
    return false;
}

bool NiDX9DepthStencilBufferData::HasDepthBits() const {
    return HasChannelBits(NiPixelFormat::COMP_DEPTH);
}

bool NiDX9DepthStencilBufferData::HasStencilBits() const {
    return HasChannelBits(NiPixelFormat::COMP_STENCIL);
}

NiDX9ImplicitDepthStencilBufferData*
NiDX9ImplicitDepthStencilBufferData::Create(IDirect3DDevice9* device,
                                            NiDepthStencilBufferPtr& buffer) {
    // The smart pointer owns the data during the set-up, so every early return destroys it and
    // releases a surface it has adopted.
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
    // The device binds its automatic surface when it is made.
    ms_pkBoundDepthStencil = data->m_pkSurface;
    NiDX9ImplicitDepthStencilBufferData* result = data;
    return result;
}

bool NiDX9ImplicitDepthStencilBufferData::Recreate(IDirect3DDevice9* device) {
    // The old surface is released before the new one is fetched, since adopting overwrites
    // m_pkSurface without releasing it.
    if (m_pkSurface) {
        Shutdown();
    }
    IDirect3DSurface9* surface = nullptr;
    if (Failed(device->GetDepthStencilSurface(&surface)) || !surface) {
        return false;
    }
    D3DSURFACE_DESC desc{};
    if (!AdoptSurface(surface, desc)) {
        // A surface without a description is not kept; with m_pkSurface null, SetDepthTarget
        // returns false.
        ReleaseReferences();
        return false;
    }
    // The buffer object stays the same across the reset and only its size follows the new surface,
    // say from 800 by 600 to 1024 by 768.
    if (m_pkBuffer) {
        m_pkBuffer->SetSize(desc.Width, desc.Height);
    }
    return true;
}

NiDX9AdditionalDepthStencilBufferData::NiDX9AdditionalDepthStencilBufferData() {
    RecursiveLockGuard guard(AdditionalListLock());
    // The list holds plain pointers and keeps nothing alive. Membership lasts exactly as long as
    // the object, so an object whose set-up fails is taken out again by its destructor.
    AdditionalList().AddHead(this);
}

NiDX9AdditionalDepthStencilBufferData::~NiDX9AdditionalDepthStencilBufferData() {
    RecursiveLockGuard guard(AdditionalListLock());
    AdditionalList().RemoveValue(this);
}

HRESULT NiDX9AdditionalDepthStencilBufferData::MakeSurface(IDirect3DDevice9* device,
                                                           D3DFORMAT format) {
    NiDX9Renderer* renderer = CurrentRenderer();
    IDirect3D9* d3d = NiDX9GetGlobals().m_pkD3D9;
    // The surface gets its size from the buffer, so there is nothing to make without one.
    if (!renderer || !d3d || !m_pkBuffer) {
        return D3DERR_INVALIDCALL;
    }
    HRESULT result = d3d->CheckDeviceFormat(renderer->GetAdapter(), renderer->GetDevType(),
                                            renderer->GetAdapterFormat(), D3DUSAGE_DEPTHSTENCIL,
                                            D3DRTYPE_SURFACE, format);
    if (Failed(result)) {
        return result;
    }
    IDirect3DSurface9* surface = nullptr;
    result = device->CreateDepthStencilSurface(m_pkBuffer->GetWidth(), m_pkBuffer->GetHeight(),
                                               format, D3DMULTISAMPLE_NONE, 0, 1, &surface);
    if (Failed(result)) {
        return result;
    }
    // Only the pointer is stored here. Recreate then passes the same pointer to AdoptSurface for
    // the description and pixel format, which adds no second reference.
    m_pkSurface = surface;
    return D3D_OK;
}

NiDX9AdditionalDepthStencilBufferData* NiDX9AdditionalDepthStencilBufferData::Create(
    IDirect3DDevice9* device, NiDepthStencilBuffer* buffer, const NiPixelFormat* format) {
    if (!format || !buffer || !device) {
        return nullptr;
    }
    const D3DFORMAT d3dFormat = PixelFormatToD3DFormat(*format);
    if (d3dFormat == D3DFMT_UNKNOWN) {
        return nullptr;
    }
    NiDX9Renderer* renderer = CurrentRenderer();
    IDirect3D9* d3d = NiDX9GetGlobals().m_pkD3D9;
    if (!renderer || !d3d) {
        return nullptr;
    }
    // The adapter is asked first, so a refused format leaves the list as it was.
    const HRESULT check = d3d->CheckDeviceFormat(
        renderer->GetAdapter(), renderer->GetDevType(), renderer->GetAdapterFormat(),
        D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, d3dFormat);
    if (Failed(check)) {
        NiDX9Trace("NiDX9AdditionalDepthStencilBufferData::Create> FAILED %s", ErrorName(check));
        return nullptr;
    }
    NiPointer<NiDX9AdditionalDepthStencilBufferData> data =
        new NiDX9AdditionalDepthStencilBufferData;
    data->m_pkBuffer = buffer;
    IDirect3DSurface9* surface = nullptr;
    // The surface has no multisampling, and the 1 asks for discard: its contents need not survive
    // once another depth/stencil surface is bound.
    const HRESULT result = device->CreateDepthStencilSurface(
        buffer->GetWidth(), buffer->GetHeight(), d3dFormat, D3DMULTISAMPLE_NONE, 0, 1, &surface);
    if (Failed(result) || !surface) {
        NiDX9Trace("NiDX9AdditionalDepthStencilBufferData::Create> FAILED %s", ErrorName(result));
        data->m_pkBuffer = nullptr;
        return nullptr;
    }
    D3DSURFACE_DESC desc{};
    if (!data->AdoptSurface(surface, desc)) {
        data->m_pkBuffer = nullptr;
        return nullptr;
    }
    // Remembered for Recreate, which has no other source for the format and gives up when it is
    // D3DFMT_UNKNOWN.
    data->m_eD3DFormat = d3dFormat;
    // Done last, so a failure at any earlier step leaves the buffer with the renderer data it had.
    buffer->SetRendererData(data);
    NiDX9AdditionalDepthStencilBufferData* made = data;
    return made;
}

bool NiDX9AdditionalDepthStencilBufferData::Recreate(IDirect3DDevice9* device) {
    if (m_pkSurface) {
        Shutdown();
    }
    if (m_eD3DFormat == D3DFMT_UNKNOWN) {
        return false;
    }
    const HRESULT result = MakeSurface(device, m_eD3DFormat);
    if (Failed(result)) {
        NiDX9Trace("NiDX9AdditionalDepthStencilBufferData::Recreate> FAILED %s", ErrorName(result));
        return false;
    }
    D3DSURFACE_DESC desc{};
    if (!AdoptSurface(m_pkSurface, desc)) {
        ReleaseReferences();
        return false;
    }
    return true;
}

void NiDX9AdditionalDepthStencilBufferData::ShutdownAll() {
    // Direct3D 9 can't reset a device while surfaces like these exist, so this has to run before
    // the reset and RecreateAll after it. The objects stay in the list in between.
    RecursiveLockGuard guard(AdditionalListLock());
    auto& list = AdditionalList();
    for (auto pos = list.GetHeadPos(); pos;) {
        // GetNext moves the position on before Shutdown is called on the element it returns.
        list.GetNext(pos)->Shutdown();
    }
}

void NiDX9AdditionalDepthStencilBufferData::RecreateAll(IDirect3DDevice9* device) {
    RecursiveLockGuard guard(AdditionalListLock());
    auto& list = AdditionalList();
    for (auto pos = list.GetHeadPos(); pos;) {
        // The result is not looked at: one surface that can't be rebuilt doesn't keep the rest
        // from being tried.
        list.GetNext(pos)->Recreate(device);
    }
}

std::uint32_t NiDX9AdditionalDepthStencilBufferData::GetCount() {
    RecursiveLockGuard guard(AdditionalListLock());
    return AdditionalList().GetSize();
}

// --- the back buffer
// ------------------------------------------------------------------------------

NiDX9ImplicitBufferData* NiDX9ImplicitBufferData::Create(IDirect3DDevice9* device,
                                                         const D3DPRESENT_PARAMETERS& parameters,
                                                         Ni2DBufferPtr& buffer) {
    NiPointer<NiDX9ImplicitBufferData> data = new NiDX9ImplicitBufferData;
    data->m_kPresentParams = parameters;
    // The device is held with a reference of its own because DisplayFrame presents through it
    // later.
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
    // A new device binds only its own back buffer and depth/stencil surface: what the
    // records say about an earlier device no longer holds (a surface of the new device
    // may even sit at a recorded address).
    for (IDirect3DSurface9*& bound : ms_apkBoundRenderTargets) {
        bound = nullptr;
    }
    // NiDX9ImplicitDepthStencilBufferData::Create records its surface as bound, so it belongs
    // after this call. The other way round its record would be wiped, and the next SetDepthTarget
    // would bind the same surface again.
    ms_pkBoundDepthStencil = nullptr;
    // Without a current renderer the earlier limit stays, and if that is still 0, SetRenderTarget
    // refuses every index.
    if (NiDX9Renderer* renderer = CurrentRenderer()) {
        ms_uiMaxBuffersPerGroup = renderer->GetMaxBuffersPerRenderTargetGroup();
    }
    if (!data->AttachToBuffer(buffer, desc)) {
        return nullptr;
    }
    NiDX9ImplicitBufferData* result = data;
    return result;
}

NiDX9ImplicitBufferData::~NiDX9ImplicitBufferData() {
    NiDX9ImplicitBufferData::ReleaseReferences();
}

void NiDX9ImplicitBufferData::ReleaseReferences() {
    // The surface goes before the device that made it.
    NiDX92DBufferData::ReleaseReferences();
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

bool NiDX9ImplicitBufferData::DisplayFrame() {
    // With null for both rectangles and the window, the whole back buffer goes to the whole client
    // area of the device's own window. A lost device makes Present fail, so the result is false
    // then too.
    return m_pkDevice && Succeeded(m_pkDevice->Present(nullptr, nullptr, nullptr));
}

bool NiDX9ImplicitBufferData::Recreate(IDirect3DDevice9* device) {
    if (m_pkSurface) {
        Shutdown();
    }
    // The reset device binds its new back buffer and depth/stencil surface.
    ms_apkBoundRenderTargets[0] = nullptr;
    // Clearing the record makes the next SetDepthTarget reach the device instead of being skipped
    // because of a surface from before the reset.
    ms_pkBoundDepthStencil = nullptr;
    if (m_pkDevice) {
        m_pkDevice->Release();
    }
    m_pkDevice = device;
    device->AddRef();
    IDirect3DSurface9* surface = nullptr;
    if (Failed(device->GetRenderTarget(0, &surface)) || !surface) {
        return false;
    }
    D3DSURFACE_DESC desc{};
    if (!AdoptSurface(surface, desc)) {
        // The base version is named on purpose: it drops the surface and pixel format but keeps
        // the device reference taken above, which this class's own version would release.
        NiDX92DBufferData::ReleaseReferences();
        return false;
    }
    // The buffer takes on the new back buffer's size, so code that holds it sees the change
    // without fetching another buffer.
    if (m_pkBuffer) {
        m_pkBuffer->SetSize(desc.Width, desc.Height);
    }
    NiDX9Trace("NiDX9Renderer::Recreate> Using %s backbuffer format\n",
               NiDX9Renderer::GetFormatName(desc.Format));
    return true;
}

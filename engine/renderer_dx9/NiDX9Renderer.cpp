/*
 * Holds the Direct3D state shared by the whole process and the renderer's construction, teardown
 * and simple queries. The shared part sits in one globals object: the loaded library, its creation
 * function, the Direct3D object, the adapter list, the display formats and the last error text.
 * The library and the adapter list are made on first request and kept until ReleaseDirect3D.
 * Teardown follows a strict order, in which whatever holds device resources lets go before the
 * device itself is released.
 */
#include "engine/renderer_dx9/NiDX9Renderer.h"

#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"

#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiDX9AdapterDesc.h"
#include "engine/renderer_dx9/NiDX9Globals.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

NiImplementRTTI(NiDX9Renderer, NiRenderer);

NiDX9Globals& NiDX9GetGlobals() {
    // Built on the first call and shared by each later one, so it does not depend on the
    // initialization order of other static objects.
    static NiDX9Globals globals;
    return globals;
}

// --- global state ---------------------------------------------------------------------------

const char* NiDX9Renderer::GetLastErrorString() {
    return NiDX9GetGlobals().m_acLastError;
}

void NiDX9Renderer::SetLastErrorString(const char* text) {
    char* error = NiDX9GetGlobals().m_acLastError;
    if (!text) {
        error[0] = '\0';
        return;
    }
    // The text is passed as an argument and not as the format, so a percent sign in it is copied
    // literally. Text too long for the buffer is cut and still terminated.
    std::snprintf(error, sizeof(NiDX9Globals::m_acLastError), "%s", text);
}

void NiDX9Renderer::AddDisplayFormat(D3DFORMAT format) {
    std::vector<D3DFORMAT>& formats = NiDX9GetGlobals().m_kDisplayFormats;
    // Duplicates are skipped and the order of first addition is kept. Formats should be added
    // before the first GetAdapterList, since a list already built is returned as it is.
    if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
        formats.push_back(format);
    }
}

const std::vector<D3DFORMAT>& NiDX9Renderer::GetDisplayFormats() {
    return NiDX9GetGlobals().m_kDisplayFormats;
}

void NiDX9Renderer::StartupLibrary() {
    NiD3DShaderProgramFactory::StartupLibrary();
}

void NiDX9Renderer::ShutdownLibrary() {
    NiD3DShaderProgramFactory::ShutdownLibrary();
}

void NiDX9Renderer::ReleaseDirect3D() {
    NiDX9Globals& globals = NiDX9GetGlobals();
    // The Direct3D object goes before the module is freed, because its code lives in that library.
    if (globals.m_pkD3D9) {
        globals.m_pkD3D9->Release();
        globals.m_pkD3D9 = nullptr;
    }
    delete globals.m_pkAdapterList;
    globals.m_pkAdapterList = nullptr;
    platform::D3D9Module::Free(globals.m_pkModule);
    globals.m_pkModule = nullptr;
    // NiDX9LoadModule takes a set pointer as proof that the library is loaded, so it must be
    // cleared along with the module.
    globals.m_pfnCreate = nullptr;
    globals.m_kDisplayFormats.clear();
}

bool NiDX9LoadModule() {
    NiDX9Globals& globals = NiDX9GetGlobals();
    if (globals.m_pfnCreate) {
        return true;
    }
    // If the library was loaded but the function was not found, the module stays, and the next
    // call repeats only the search for the function.
    if (!globals.m_pkModule) {
        globals.m_pkModule = platform::D3D9Module::Load("D3D9.DLL");
        if (!globals.m_pkModule) {
            return false;
        }
    }
    globals.m_pfnCreate = globals.m_pkModule->GetProcAddress("Direct3DCreate9");
    return globals.m_pfnCreate != nullptr;
}

const NiDX9AdapterList* NiDX9Renderer::GetAdapterList() {
    NiDX9Globals& globals = NiDX9GetGlobals();
    // The enumeration runs once; after a failure nothing is stored, so the next call tries again.
    if (globals.m_pkAdapterList) {
        return globals.m_pkAdapterList;
    }
    if (!NiDX9LoadModule()) {
        return nullptr;
    }
    // A factory of its own, only for the enumeration.
    IDirect3D9* d3d = (*globals.m_pfnCreate)(D3D_SDK_VERSION);
    if (!d3d) {
        return nullptr;
    }
    globals.m_pkAdapterList = new NiDX9AdapterList(d3d, globals.m_kDisplayFormats);
    // This releases only the temporary object made above; m_pkD3D9 is not involved.
    d3d->Release();
    return globals.m_pkAdapterList;
}

// --- construction and destruction ---------------------------------------------------------

NiDX9Renderer::NiDX9Renderer() {
    // Only the diagonal is written, so the other elements must already be zero. The remaining
    // matrices start as copies.
    m_kD3DIdentity._11 = m_kD3DIdentity._22 = m_kD3DIdentity._33 = m_kD3DIdentity._44 = 1.0f;
    m_kD3DView = m_kD3DProj = m_kInvView = m_kD3DWorld = m_kD3DIdentity;
    for (std::uint32_t format = 0; format < FORMAT_BIT_DEPTH_COUNT; ++format) {
        m_aiFormatBitDepth[format] = GetFormatBitDepth(static_cast<D3DFORMAT>(format));
    }
    // Set after the loop so that it replaces the computed entry: two 16-bit channels make 32 bits.
    m_aiFormatBitDepth[D3DFMT_G16R16] = 32;
}

NiDX9Renderer::~NiDX9Renderer() {
    if (m_pkD3DDevice9) {
        // The device keeps references to whatever is bound, so textures, streams and indices are
        // unbound first; otherwise their owners' releases below would not free them.
        for (std::uint32_t stage = 0; stage < m_uiMaxTextureBlendStages; ++stage) {
            m_pkD3DDevice9->SetTexture(stage, nullptr);
        }
        for (std::uint32_t stream = 0; stream < m_uiMaxStreams; ++stream) {
            m_pkD3DDevice9->SetStreamSource(stream, nullptr, 0, 0);
        }
        m_pkD3DDevice9->SetIndices(nullptr);
    }
    ReleaseTextureTables();

    // Texture data holds device textures: it goes before the device.
    {
        // The lock is held for the whole walk, so that the global texture list cannot change under
        // it.
        RecursiveLockGuard guard(NiTexture::GetListLock());
        for (NiTexture* texture = NiTexture::GetListHead(); texture;
             texture = texture->GetListNext()) {
            texture->SetRendererData(nullptr);
        }
    }

    for (auto pos = m_kOnscreenRenderTargetGroups.GetFirstPos(); pos;) {
        HWND window = nullptr;
        NiRenderTargetGroupPtr group;
        // Moves pos on and fills in both the window and the group, so the loop header has no step
        // of its own.
        m_kOnscreenRenderTargetGroups.GetNext(pos, window, group);
        // The group is tested in the condition, which makes a null group skip the loop.
        for (std::uint32_t i = 0; group && i < group->GetBufferCount(); ++i) {
            if (Ni2DBuffer* buffer = group->GetBuffer(i)) {
                buffer->SetRendererData(nullptr);
            }
        }
        if (group && group->GetDepthStencilBuffer()) {
            group->GetDepthStencilBuffer()->SetRendererData(nullptr);
        }
    }
    m_kOnscreenRenderTargetGroups.RemoveAll();
    m_kBuffersToDisplay.RemoveAll();
    NiDX9AdditionalDepthStencilBufferData::ShutdownAll();
    // The on-screen groups may also be held by these pointers, so clearing the map alone would not
    // let them go.
    m_spCurrRenderTargetGroup = nullptr;
    m_spCurrOnscreenRenderTargetGroup = nullptr;
    m_spDefaultRenderTargetGroup = nullptr;

    ReleaseShaders();
    ReleaseBufferManagers();
    ReleaseStateManagers();

    if (m_pkD3DDevice9) {
        // The device goes after the shaders, buffers and state managers that were built on it.
        m_pkD3DDevice9->Release();
        m_pkD3DDevice9 = nullptr;
    }
    m_spFallbackTexture = nullptr;
}

void NiDX9Renderer::ReleaseTextureTables() {
    for (std::uint32_t table = 0; table < TABLE_COUNT; ++table) {
        for (NiPixelFormat*& format : m_aapkTextureFormats[table]) {
            delete format;
            format = nullptr;
        }
        // The default format is only cleared while the table entries are deleted; deleting it here
        // as well would risk freeing an entry twice.
        m_apkDefaultTextureFormat[table] = nullptr;
        m_aspDefaultTextureData[table] = nullptr;
    }
}

// --- queries --------------------------------------------------------------------------------

const char* NiDX9Renderer::GetDeviceDescription() {
    // Both texts are rebuilt on each call, and emptying them first means a failed query returns an
    // empty string and not an old description.
    m_acDriverDesc[0] = '\0';
    m_acBehavior[0] = '\0';
    IDirect3D9* d3d = NiDX9GetGlobals().m_pkD3D9;
    D3DADAPTER_IDENTIFIER9 identifier{};
    if (!d3d || Failed(d3d->GetAdapterIdentifier(m_uiAdapter, 0, &identifier))) {
        return m_acDriverDesc;
    }
    identifier.Description[sizeof(identifier.Description) - 1] = '\0';
    const char* type = "???";
    switch (m_eDevType) {
    case D3DDEVTYPE_HAL:
        type = "HAL";
        break;
    case D3DDEVTYPE_REF:
        type = "REF";
        break;
    case D3DDEVTYPE_SW:
        type = "SW";
        break;
    default:
        break;
    }
    struct BehaviourText {
        std::uint32_t m_uiFlag;
        const char* m_pcText;
    };
    // The entries are joined in this order, with the spaces part of the texts. A pure HAL device
    // with hardware vertex processing gives "PURE HWVP", and the full text ends in "(HAL-PURE
    // HWVP)".
    static constexpr BehaviourText kBehaviour[] = {
        {D3DCREATE_PUREDEVICE, "PURE"},
        {D3DCREATE_MULTITHREADED, " MT"},
        {D3DCREATE_HARDWARE_VERTEXPROCESSING, " HWVP"},
        {D3DCREATE_MIXED_VERTEXPROCESSING, " MIXVP"},
        {D3DCREATE_SOFTWARE_VERTEXPROCESSING, " SWVP"},
    };
    for (const BehaviourText& entry : kBehaviour) {
        if (m_uiBehaviorFlags & entry.m_uiFlag) {
            // The limit is the room left less one, because strncat writes its terminator beyond
            // the count.
            std::strncat(m_acBehavior, entry.m_pcText,
                         sizeof(m_acBehavior) - std::strlen(m_acBehavior) - 1);
        }
    }
    // "%s (%s-%s)", cut to the text's room.
    const std::string text =
        std::string(identifier.Description) + " (" + type + "-" + m_acBehavior + ")";
    // copy() adds no terminator, so one byte is kept free and filled in below.
    const std::size_t length = text.copy(m_acDriverDesc, sizeof(m_acDriverDesc) - 1);
    m_acDriverDesc[length] = '\0';
    return m_acDriverDesc;
}

const char* NiDX9Renderer::GetDriverInfo() const {
    // The cast is needed because the text is built in member buffers. The returned pointer leads
    // into them, so the next call overwrites what it points to.
    return const_cast<NiDX9Renderer*>(this)->GetDeviceDescription();
}

// Both follow the on-screen group (the window's group last begun).
NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const {
    // Before any window's group has been begun, the default group stands in; with neither there is
    // no buffer to return.
    const NiRenderTargetGroup* group = m_spCurrOnscreenRenderTargetGroup
                                           ? m_spCurrOnscreenRenderTargetGroup.Get()
                                           : m_spDefaultRenderTargetGroup.Get();
    return group ? group->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer() const {
    const NiRenderTargetGroup* group = m_spCurrOnscreenRenderTargetGroup
                                           ? m_spCurrOnscreenRenderTargetGroup.Get()
                                           : m_spDefaultRenderTargetGroup.Get();
    return group ? group->GetBuffer(0) : nullptr;
}

const NiPixelFormat* NiDX9Renderer::GetTextureFormat(std::uint32_t table,
                                                     std::uint32_t index) const {
    // Both indexes are checked, so TEX_NUM, meaning "no format", gives null. The renderer keeps
    // ownership, and the pointer is valid only until ReleaseTextureTables.
    return (table < TABLE_COUNT && index < TEX_NUM) ? m_aapkTextureFormats[table][index] : nullptr;
}

const NiPixelFormat* NiDX9Renderer::GetDefaultTextureFormat(std::uint32_t table) const {
    return table < TABLE_COUNT ? m_apkDefaultTextureFormat[table] : nullptr;
}

NiPixelData* NiDX9Renderer::GetDefaultTextureData(std::uint32_t table) const {
    return table < TABLE_COUNT ? m_aspDefaultTextureData[table] : nullptr;
}

#include "engine/renderer_dx9/NiD3DShaderFactory.h"

#include "engine/core/NiGeometry.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
NiD3DShaderFactory* g_pkShaderFactory = nullptr;
unsigned int g_uiUnnamedShaders = 0;
constexpr std::uint32_t kBestImplementation = 0xFFFFFFFFu;
} // namespace

NiD3DShaderFactory::NiD3DShaderFactory()
    : m_pkShaders(new NiTStringPointerMap<NiShader*>(59, true)),
      m_pkLibraries(new NiTStringPointerMap<NiShaderLibrary*>(37, true)),
      m_pkGlobalConstants(new NiTStringMap<NiD3DGlobalConstantEntry*>(37, true)) {}

NiD3DShaderFactory::~NiD3DShaderFactory() {
    RemoveAllShaders();
    RemoveAllLibraries();
    delete m_pkShaders;
    m_pkShaders = nullptr;
    delete m_pkLibraries;
    m_pkLibraries = nullptr;
    // Every entry goes, whatever its count: nobody can release it by name any more.
    auto pos = m_pkGlobalConstants->GetFirstPos();
    while (pos) {
        const char* key = nullptr;
        NiD3DGlobalConstantEntry* entry = nullptr;
        m_pkGlobalConstants->GetNext(pos, key, entry);
        entry->DecRefCount();
    }
    m_pkGlobalConstants->RemoveAll();
    m_pkD3DRenderer = nullptr;
    delete m_pkGlobalConstants;
    m_pkGlobalConstants = nullptr;
}

bool NiD3DShaderFactory::MakeKey(const char* name, std::uint32_t implementation, char* key) {
    const int written =
        std::snprintf(key, kMaxKeyLength + 1, "%s%d", name, static_cast<int>(implementation));
    return written >= 0 && static_cast<std::size_t>(written) <= kMaxKeyLength;
}

NiShader* NiD3DShaderFactory::FindShader(const char* name, std::uint32_t implementation) {
    char key[kMaxKeyLength + 1];
    NiShader* shader = nullptr;
    if (name && MakeKey(name, implementation, key)) {
        m_pkShaders->Lookup(key, shader);
    }
    return shader;
}

NiShader* NiD3DShaderFactory::RetrieveShader(const char* name, std::uint32_t implementation,
                                             bool reportMissing) {
    if (!m_pkD3DRenderer) {
        NiDX9Trace("Attempting to RetrieveShader w/out a valid renderer!\n");
        return nullptr;
    }
    if (!name || !*name) {
        ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }
    if (NiShader* shader = FindShader(name, implementation)) {
        return shader;
    }
    for (NiShaderLibrary* library = GetFirstLibrary(); library; library = GetNextLibrary()) {
        // Every library in this table is one of the renderer's: InsertLibrary checks.
        NiD3DShaderInterface* shader = static_cast<NiD3DShaderLibrary*>(library)->RetrieveShader(
            m_pkD3DRenderer, name, implementation);
        if (shader) {
            char key[kMaxKeyLength + 1];
            if (MakeKey(name, implementation, key)) {
                m_pkShaders->SetAt(key, shader);
            }
            m_pkD3DRenderer->RegisterD3DShader(shader);
            shader->SetD3DRenderer(m_pkD3DRenderer);
            return shader;
        }
    }
    if (reportMissing) {
        ReportError(1, false, "Failed to find shader %s, Implementation %d\n", name,
                    static_cast<int>(implementation));
    }
    return nullptr;
}

bool NiD3DShaderFactory::AttachShader(NiGeometry* geometry, NiD3DShaderInterface* shader) {
    NiPointer<NiD3DShaderInterface> hold(shader);
    const char* name = shader->GetName() ? shader->GetName() : "";
    if (!shader->Initialize(m_pkD3DRenderer)) {
        ReportError(1, false, "Initialize on %s failed\n", name);
        return false;
    }
    if (!shader->SetupGeometry(geometry)) {
        ReportError(1, false, "SetupGeometry on %s failed\n", name);
        return false;
    }
    geometry->SetShader(shader);
    return true;
}

bool NiD3DShaderFactory::DoApplyShaderByName(NiGeometry* geometry, const char* name,
                                             std::uint32_t implementation) {
    if (!geometry) {
        return false;
    }
    NiShader* found = RetrieveShader(name, implementation, true);
    NiD3DShaderInterface* shader = NiDynamicCast<NiD3DShaderInterface>(found);
    if (!shader) {
        ReportError(kErrorShaderNotFound, false, "Cannot find shader %s, Implementation %d\n",
                    name ? name : "", static_cast<int>(implementation));
        return false;
    }
    if (implementation == kBestImplementation) {
        shader->SetBestImplementation(true);
    }
    return AttachShader(geometry, shader);
}

bool NiD3DShaderFactory::DoApplyShader(NiGeometry* geometry, NiShader* given) {
    NiD3DShaderInterface* shader = NiDynamicCast<NiD3DShaderInterface>(given);
    if (!geometry || !shader) {
        return false;
    }
    if (!shader->GetName()) {
        char name[32];
        std::snprintf(name, sizeof(name), "NiD3DShader%u", g_uiUnnamedShaders++);
        shader->SetName(name);
    }
    const std::uint32_t implementation =
        shader->IsBestImplementation() ? kBestImplementation : shader->GetImplementation();
    NiShader* listed = FindShader(shader->GetName(), implementation);
    if (!listed) {
        if (m_pkD3DRenderer) {
            m_pkD3DRenderer->RegisterD3DShader(shader);
        }
        InsertShader(shader, implementation);
    } else if (listed != shader) {
        return false;
    }
    return AttachShader(geometry, shader);
}

bool NiD3DShaderFactory::RemoveShaderFromGeometry(NiGeometry* geometry) {
    if (!geometry) {
        return false;
    }
    geometry->SetShader(nullptr);
    return true;
}

void NiD3DShaderFactory::InsertShader(NiShader* shader, std::uint32_t implementation) {
    char key[kMaxKeyLength + 1];
    if (shader && shader->GetName() && MakeKey(shader->GetName(), implementation, key)) {
        m_pkShaders->SetAt(key, shader);
    }
}

void NiD3DShaderFactory::RemoveShader(const char* name, std::uint32_t implementation) {
    char key[kMaxKeyLength + 1];
    if (name && MakeKey(name, implementation, key)) {
        m_pkShaders->RemoveAt(key);
    }
}

void NiD3DShaderFactory::ForgetShader(NiShader* shader) {
    std::vector<std::string> keys;
    auto pos = m_pkShaders->GetFirstPos();
    while (pos) {
        const char* key = nullptr;
        NiShader* listed = nullptr;
        m_pkShaders->GetNext(pos, key, listed);
        if (listed == shader) {
            keys.emplace_back(key);
        }
    }
    for (const std::string& key : keys) {
        m_pkShaders->RemoveAt(key.c_str());
    }
}

void NiD3DShaderFactory::RemoveAllShaders() {
    m_pkShaders->RemoveAll();
}

void NiD3DShaderFactory::InsertLibrary(NiShaderLibrary* library) {
    // Only the renderer's libraries can answer RetrieveShader.
    NiD3DShaderLibrary* d3dLibrary = dynamic_cast<NiD3DShaderLibrary*>(library);
    if (!d3dLibrary || !library->GetName()) {
        return;
    }
    library->IncRefCount();
    NiShaderLibrary* previous = nullptr;
    if (m_pkLibraries->Lookup(library->GetName(), previous) && previous) {
        previous->DecRefCount();
    }
    m_pkLibraries->SetAt(library->GetName(), library);
    d3dLibrary->SetD3DRenderer(m_pkD3DRenderer);
}

NiShaderLibrary* NiD3DShaderFactory::FindLibrary(const char* name) {
    NiShaderLibrary* library = nullptr;
    if (name) {
        m_pkLibraries->Lookup(name, library);
    }
    return library;
}

void NiD3DShaderFactory::RemoveLibrary(const char* name) {
    NiShaderLibrary* library = FindLibrary(name);
    if (library && library->GetRefCount() == 1) {
        m_pkLibraries->RemoveAt(name);
        library->DecRefCount();
    }
}

void NiD3DShaderFactory::RemoveAllLibraries() {
    std::vector<NiShaderLibrary*> libraries;
    auto pos = m_pkLibraries->GetFirstPos();
    while (pos) {
        const char* key = nullptr;
        NiShaderLibrary* library = nullptr;
        m_pkLibraries->GetNext(pos, key, library);
        libraries.push_back(library);
    }
    m_pkLibraries->RemoveAll();
    m_kLibraryPos = {};
    for (NiShaderLibrary* library : libraries) {
        library->DecRefCount();
    }
}

NiShaderLibrary* NiD3DShaderFactory::GetFirstLibrary() {
    m_kLibraryPos = m_pkLibraries->GetFirstPos();
    return GetNextLibrary();
}

NiShaderLibrary* NiD3DShaderFactory::GetNextLibrary() {
    if (!m_kLibraryPos) {
        return nullptr;
    }
    const char* key = nullptr;
    NiShaderLibrary* library = nullptr;
    m_pkLibraries->GetNext(m_kLibraryPos, key, library);
    return library;
}

const char* NiD3DShaderFactory::GetFirstProgramDirectory(std::size_t& position) {
    NiD3DShaderProgramFactory* factory = NiD3DShaderProgramFactory::GetInstance();
    return factory ? factory->GetFirstProgramDirectory(position) : nullptr;
}

const char* NiD3DShaderFactory::GetNextProgramDirectory(std::size_t& position) {
    NiD3DShaderProgramFactory* factory = NiD3DShaderProgramFactory::GetInstance();
    return factory ? factory->GetNextProgramDirectory(position) : nullptr;
}

void NiD3DShaderFactory::AddProgramDirectory(const char* folder) {
    if (NiD3DShaderProgramFactory* factory = NiD3DShaderProgramFactory::GetInstance()) {
        factory->AddProgramDirectory(folder);
    }
}

void NiD3DShaderFactory::RemoveProgramDirectory(const char* folder) {
    if (NiD3DShaderProgramFactory* factory = NiD3DShaderProgramFactory::GetInstance()) {
        factory->RemoveProgramDirectory(folder);
    }
}

void NiD3DShaderFactory::RemoveAllProgramDirectories() {
    if (NiD3DShaderProgramFactory* factory = NiD3DShaderProgramFactory::GetInstance()) {
        factory->RemoveAllProgramDirectories();
    }
}

void NiD3DShaderFactory::SetD3DRenderer(NiDX9Renderer* renderer) {
    if (renderer == m_pkD3DRenderer) {
        return;
    }
    m_pkD3DRenderer = renderer;
    auto pos = m_pkLibraries->GetFirstPos();
    while (pos) {
        const char* key = nullptr;
        NiShaderLibrary* library = nullptr;
        m_pkLibraries->GetNext(pos, key, library);
        static_cast<NiD3DShaderLibrary*>(library)->SetD3DRenderer(renderer);
    }
}

void NiD3DShaderFactory::PurgeAllShaderRendererData() {
    if (m_pkD3DRenderer) {
        m_pkD3DRenderer->ReleaseD3DShaders();
    }
}

void NiD3DShaderFactory::RestoreAllShaderRendererData() {
    if (!m_pkD3DRenderer) {
        return;
    }
    auto pos = m_pkShaders->GetFirstPos();
    while (pos) {
        const char* key = nullptr;
        NiShader* listed = nullptr;
        m_pkShaders->GetNext(pos, key, listed);
        NiD3DShaderInterface* shader = NiDynamicCast<NiD3DShaderInterface>(listed);
        if (shader && !shader->IsInitialized()) {
            shader->SetD3DRenderer(m_pkD3DRenderer);
            shader->HandleResetDevice();
            m_pkD3DRenderer->RegisterD3DShader(shader);
        }
    }
}

NiD3DShaderFactory* CreateShaderFactory() {
    if (g_pkShaderFactory) {
        return nullptr;
    }
    g_pkShaderFactory = new NiD3DShaderFactory();
    g_pkShaderFactory->IncRefCount();
    NiShaderFactory::SetShaderFactory(g_pkShaderFactory);
    return g_pkShaderFactory;
}

void DestroyShaderFactory() {
    if (!g_pkShaderFactory) {
        return;
    }
    NiD3DShaderFactory* factory = g_pkShaderFactory;
    g_pkShaderFactory = nullptr;
    if (NiShaderFactory::GetShaderFactory() == factory) {
        NiShaderFactory::SetShaderFactory(nullptr);
    }
    factory->DecRefCount();
}

NiD3DShaderFactory* GetD3DShaderFactory() {
    return g_pkShaderFactory;
}

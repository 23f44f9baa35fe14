/*
 * Finds the ".fx" files of the given folders, has the effect factory load each one and keeps the
 * results, so that a shader can be asked for by name. Creation sets the renderer first and then
 * takes the folders in order; a file that loads is added with its names and the descriptions of
 * its technique sets. A request looks the name up and hands it to the file found. The list of
 * found paths and the factory are shared by the process and are freed at static shutdown.
 */
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiRenderer.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NSBShaderLibrary.h"
#include "engine/shaders/NiD3DXEffectFactory.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "engine/shaders/NiD3DXEffectParameter.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "engine/shaders/NiShaderDesc.h"

#include <algorithm>
#include <memory>

namespace {

bool g_bEffectLibraryInitialised = false;

// The found paths of the folder being loaded (kept between the walk and the loading).
std::vector<std::string>* g_pkEffectFinder = nullptr;

// Made on first use and freed in StaticShutdown; a call after that makes a new list.
std::vector<std::string>& EffectFinder() {
    if (!g_pkEffectFinder) {
        g_pkEffectFinder = new std::vector<std::string>;
    }
    return *g_pkEffectFinder;
}

// Holds the renderer's lock for the loading of one folder's files.
class EffectLibraryRendererLock {
public:
    explicit EffectLibraryRendererLock(NiRenderer* renderer) : m_pkRenderer(renderer) {
        if (m_pkRenderer) {
            m_pkRenderer->LockRenderer();
        }
    }
    ~EffectLibraryRendererLock() {
        if (m_pkRenderer) {
            m_pkRenderer->UnlockRenderer();
        }
    }
    // A copy would unlock the renderer a second time for a single lock.
    EffectLibraryRendererLock(const EffectLibraryRendererLock&) = delete;
    EffectLibraryRendererLock& operator=(const EffectLibraryRendererLock&) = delete;

private:
    NiRenderer* m_pkRenderer;
};

// The shared list is overwritten for each folder. A file that fails to load is logged and skipped,
// and the files after it are still tried.
void LoadEffectFolder(NiD3DXEffectShaderLibrary* library, const char* directory, bool recurse) {
    std::vector<std::string>& found = EffectFinder();
    found = FindEffectFiles(directory, recurse);
    // Taken after the walk, so the search of the disk runs without the lock; held until the
    // function returns. It relies on Create having set the library's renderer.
    EffectLibraryRendererLock lock(library->GetD3DRenderer());
    for (const std::string& path : found) {
        ShaderDebugMessage("Attempting to load %s\n", path.c_str());
        if (NiD3DXEffectFile* file = NiD3DXEffectFactory::LoadEffectFile(path.c_str())) {
            ShaderDebugMessage("Loaded %s\n", path.c_str());
            library->AddEffectFile(file);
        } else {
            ShaderDebugMessage("Failed to load %s\n", path.c_str());
        }
    }
}

} // namespace

std::vector<std::string> FindEffectFiles(const char* directory, bool recurse) {
    std::vector<std::string> files;
    // A null or empty directory gives no files; without this check the call to back() below would
    // read an empty string.
    if (!directory || !*directory) {
        return files;
    }
    std::string folder = directory;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    // "Data/Shaders" has become "Data\Shaders" by now and gets its separator here; "Data/Shaders/"
    // already ends in one and stays as it is.
    if (folder.back() != '\\') {
        folder += '\\';
    }
    CollectFiles(folder.c_str(), ".fx", recurse, files);
    return files;
}

NiD3DXEffectShaderLibrary::NiD3DXEffectShaderLibrary() : NiD3DShaderLibrary(LIBRARY_NAME) {}

NiD3DXEffectShaderLibrary::~NiD3DXEffectShaderLibrary() {
    // The list holds plain pointers, so the files are deleted by hand. The name map points at the
    // same files and owns none of them.
    for (NiD3DXEffectFile* file : m_kFiles) {
        delete file;
    }
    m_kFiles.clear();
    m_kNames.clear();
    // With the last effect file gone the factory lets go of the device and forgets the
    // renderer: neither may outlive the renderer that goes with the shader libraries.
    NiD3DXEffectFactory* factory = NiD3DXEffectFactory::GetInstance(false);
    // A missing factory counts as one without files. While the factory still has files, the
    // renderer stays set for them.
    if (!factory || factory->GetFileCount() == 0) {
        NiD3DXEffectFactory::SetRenderer(nullptr);
    }
}

NiD3DXEffectShaderLibrary* NiD3DXEffectShaderLibrary::Create(NiDX9Renderer* renderer,
                                                             int directoryCount,
                                                             const char* const* directories,
                                                             bool recurse) {
    if (!renderer) {
        return nullptr;
    }
    // Held by a unique_ptr so that the early return below also runs the destructor, which lets go
    // of the renderer again.
    std::unique_ptr<NiD3DXEffectShaderLibrary> library(new NiD3DXEffectShaderLibrary);
    // Has to come before the loading: it gives the factory its renderer and the folder loop the
    // renderer to lock.
    library->SetD3DRenderer(renderer);
    // A null directory array loads nothing, which ends in the null return below.
    for (int i = 0; directories && i < directoryCount; ++i) {
        LoadEffectFolder(library.get(), directories[i], recurse);
    }
    if (library->m_kFiles.empty()) {
        return nullptr;
    }
    return library.release();
}

void NiD3DXEffectShaderLibrary::SetD3DRenderer(NiDX9Renderer* renderer) {
    // RetrieveShader comes through here on each request, so an unchanged renderer has to cost
    // nothing.
    if (renderer == m_pkD3DRenderer) {
        return;
    }
    NiD3DShaderLibrary::SetD3DRenderer(renderer);
    NiD3DXEffectFactory::SetRenderer(renderer);
}

bool NiD3DXEffectShaderLibrary::AddEffectFile(NiD3DXEffectFile* file) {
    if (!file) {
        return false;
    }
    // On false the file is not taken over. Listing it twice would make the destructor delete it
    // twice.
    if (std::find(m_kFiles.begin(), m_kFiles.end(), file) != m_kFiles.end()) {
        ShaderDebugMessage("File %s already in list??\n", file->GetName());
        return false;
    }
    m_kFiles.push_back(file);
    if (!m_spDesc) {
        m_spDesc = new NiShaderLibraryDesc;
    }
    for (NiD3DXEffectTechniqueSet* set : file->GetTechniqueSets()) {
        // The set keeps the description it builds, so the library lists the set's own object and
        // not a copy.
        NiShaderDesc* desc = set->GetShaderDesc(file->GetAttributes());
        m_spDesc->AddShaderDesc(desc);
        m_spDesc->AddPixelShaderVersion(desc->GetMinPixelShaderVersion());
        m_spDesc->AddPixelShaderVersion(desc->GetMaxPixelShaderVersion());
        m_spDesc->AddVertexShaderVersion(desc->GetMinVertexShaderVersion());
        m_spDesc->AddVertexShaderVersion(desc->GetMaxVertexShaderVersion());
        m_spDesc->AddUserVersion(desc->GetMinUserVersion());
        m_spDesc->AddUserVersion(desc->GetMaxUserVersion());
        m_spDesc->AddPlatformFlags(desc->GetPlatformFlags());
        // The set is served under its shader name as well as its techniques' names.
        m_kNames.emplace(set->GetName(), file);
    }
    for (NiD3DXEffectTechnique* technique : file->GetTechniques()) {
        // emplace keeps an existing entry: when two files both have a technique "Glow", the file
        // added first goes on serving that name.
        m_kNames.emplace(technique->GetTechniqueName(), file);
    }
    return true;
}

NiD3DXEffectFile* NiD3DXEffectShaderLibrary::FindFileFor(const char* name) const {
    // The map's key is a std::string, which must not be built from null. The match is exact,
    // letter case included.
    if (!name) {
        return nullptr;
    }
    const auto found = m_kNames.find(name);
    return found == m_kNames.end() ? nullptr : found->second;
}

NiD3DShaderInterface* NiD3DXEffectShaderLibrary::RetrieveShader(NiDX9Renderer* renderer,
                                                                const char* name,
                                                                std::uint32_t implementation) {
    SetD3DRenderer(renderer);
    NiD3DXEffectFile* file = FindFileFor(name);
    return file ? file->GetShader(renderer, name, implementation) : nullptr;
}

void NiD3DXEffectShaderLibrary::RegisterStatics() {
    // The static local makes the registration run once, however often this is called.
    static const bool registered = NiStaticDataRegistry::AddLibrary(
        &NiD3DXEffectShaderLibrary::StaticInit, &NiD3DXEffectShaderLibrary::StaticShutdown);
    (void)registered;
}

void NiD3DXEffectShaderLibrary::StaticInit() {
    g_bEffectLibraryInitialised = true;
}

void NiD3DXEffectShaderLibrary::StaticShutdown() {
    // Does nothing unless StaticInit ran; the flag is cleared next, so a second shutdown in a row
    // does nothing either.
    if (!g_bEffectLibraryInitialised) {
        return;
    }
    g_bEffectLibraryInitialised = false;
    NiD3DXEffectParameter::ReleaseBoneScratch();
    delete g_pkEffectFinder;
    g_pkEffectFinder = nullptr;
    NiD3DXEffectFactory::Shutdown();
}

bool LoadFXShaderLibrary(const char*, NiRenderer* renderer, int directoryCount,
                         const char* const* directories, bool recurse,
                         NiShaderLibrary** outLibrary) {
    // A renderer of another kind casts to null, for which Create returns null.
    NiD3DXEffectShaderLibrary* library = NiD3DXEffectShaderLibrary::Create(
        NiDynamicCast<NiDX9Renderer>(renderer), directoryCount, directories, recurse);
    // With nowhere to hand the library over, it is deleted again. Otherwise the caller receives
    // it, or null together with a false result.
    if (!outLibrary) {
        delete library;
        return false;
    }
    *outLibrary = library;
    return library != nullptr;
}

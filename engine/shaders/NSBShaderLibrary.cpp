/*
 * Finds .nsb files in folders, loads them into a shader library and makes renderable shaders from
 * it by name. LoadNSBShaderLibrary calls Create, which has the file loader collect the paths of
 * each folder, load every file into an NSBShader and add it to the library. The first shader of a
 * name wins, so the order of folders and files decides between duplicates. The loader is one
 * shared object whose path list grows with each collection; Create destroys it after each folder
 * so that no paths carry over. RetrieveShader leaves the choice of implementation to the shader
 * itself.
 */
#include "engine/shaders/NSBShaderLibrary.h"

#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NSBUtility.h"
#include "engine/shaders/NiBinaryShader.h"
#include "engine/shaders/NiShaderLibraryDesc.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/PathResolver.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

NSBFileLoader* g_pkNSBFileLoader = nullptr;

std::string NSBLibraryLower(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char may hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The file name without its folder and extension.
std::string NSBLibraryBaseName(const std::string& path) {
    // Only the last extension goes: "fx/Glow.v2.nsb" gives "Glow.v2".
    return std::filesystem::path(path).stem().string();
}

// Appends the matching files to `files` and returns how many were added, subfolders included. An
// error while reading the folder ends the listing without throwing, and the entries read so far
// are still used.
std::uint32_t CollectFolder(const std::filesystem::path& folder, const char* extension,
                            bool recurse, std::vector<std::string>& files) {
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    for (auto it = std::filesystem::directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        entries.push_back(*it);
    }
    // Directory iteration has no specified order. Sorting by file name makes the load order
    // repeatable, and with it which of two shaders of the same name is kept.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    std::uint32_t added = 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code kind;
        // Links to folders are skipped, as one pointing back to a parent would make the recursion
        // go round. Links to regular files are still taken.
        if (entry.is_symlink(kind) && entry.is_directory(kind)) {
            continue;
        }
        if (entry.is_directory(kind)) {
            if (recurse) {
                ShaderDebugMessage("    Recurse directory %s\n", entry.path().string().c_str());
                added += CollectFolder(entry.path(), extension, recurse, files);
            }
            continue;
        }
        if (entry.is_regular_file(kind) &&
            AddFileIfExtension(entry.path().string().c_str(), extension, files)) {
            ShaderDebugMessage("        Found %s File %s\n", extension,
                               entry.path().string().c_str());
            ++added;
        }
    }
    return added;
}

} // namespace

std::uint32_t CollectFiles(const char* directory, const char* extension, bool recurse,
                           std::vector<std::string>& files) {
    if (!directory || !*directory || !extension || !*extension) {
        return 0;
    }
    const platform::ResolvedPath folder = platform::PathResolver::Instance().Resolve(directory);
    std::error_code error;
    // A folder that cannot be resolved or does not exist counts as one without files, not as an
    // error.
    if (!folder || !std::filesystem::is_directory(folder.path, error)) {
        return 0;
    }
    return CollectFolder(folder.path, extension, recurse, files);
}

// The extension is given with its dot, and letter case is ignored: ".nsb" matches "Glow.NSB" but
// not "Glow.nsb.bak". The path is stored as passed in.
bool AddFileIfExtension(const char* path, const char* extension,
                        std::vector<std::string>& files) {
    if (!path || !extension) {
        return false;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos ||
        NSBLibraryLower(name.substr(dot)) != NSBLibraryLower(extension)) {
        return false;
    }
    files.emplace_back(path);
    return true;
}

// --- the library ---------------------------------------------------------------------

NSBShaderLibrary::NSBShaderLibrary() : NiD3DShaderLibrary(LIBRARY_NAME) {}

NSBShaderLibrary::~NSBShaderLibrary() {
    ShaderDebugMessage("Releasing Binary Shaders!\n");
    m_kShaders.clear();
}

// The caller takes over the library returned. When no shader was loaded the result is null and the
// unique_ptr deletes the empty library.
NSBShaderLibrary* NSBShaderLibrary::Create(int directoryCount, const char* const* directories,
                                           bool recurse) {
    std::unique_ptr<NSBShaderLibrary> library(new NSBShaderLibrary);
    for (int i = 0; directories && i < directoryCount; ++i) {
        const char* directory = directories[i];
        if (!directory || !*directory) {
            continue;
        }
        // The shaders compiled from the folder's text sources come first.
        const std::string cache = GetShaderCacheFolder(directory);
        // An empty cache name means there is no such folder to read. A shader found in the cache
        // keeps its name, so one of the same name in the folder itself is skipped.
        for (const char* folder : {cache.c_str(), directory}) {
            if (!*folder) {
                continue;
            }
            // A folder that fails is only logged, and the next one is still tried.
            if (!NSBFileLoader::GetInstance()->LoadAllNSBFiles(library.get(), folder, recurse)) {
                ShaderDebugMessage("LoadNSBShaders failed on %s\n", folder);
            }
            NSBFileLoader::DestroyInstance();
        }
    }
    return library->GetShaderCount() ? library.release() : nullptr;
}

NiD3DShaderInterface* NSBShaderLibrary::RetrieveShader(NiDX9Renderer* renderer, const char* name,
                                                       std::uint32_t implementation) {
    NSBShader* shader = GetShaderByName(name);
    return shader ? shader->GetD3DShader(renderer, implementation) : nullptr;
}

// Refuses null and a name already present. This test uses the name stored in the shader, while
// LoadNSBFiles tests the file's name beforehand; the two can differ, so both are needed.
bool NSBShaderLibrary::AddShader(NSBShader* shader) {
    if (!shader || GetShaderByName(shader->GetName())) {
        if (shader) {
            ShaderDebugMessage("Shader %s already in list??\n", shader->GetName());
        }
        return false;
    }
    m_kShaders.emplace_back(shader);
    if (!m_spDesc) {
        m_spDesc = new NiShaderLibraryDesc;
    }
    NiShaderDesc* description = shader->GetShaderDesc();
    // Without a description the shader still counts as added; the library's description just gains
    // nothing from it.
    if (!description) {
        return true;
    }
    m_spDesc->AddShaderDesc(description);
    // Both ends of each version range are passed on, so neither the lowest nor the highest version
    // of the shader is lost.
    m_spDesc->AddPixelShaderVersion(description->GetMinPixelShaderVersion());
    m_spDesc->AddPixelShaderVersion(description->GetMaxPixelShaderVersion());
    m_spDesc->AddVertexShaderVersion(description->GetMinVertexShaderVersion());
    m_spDesc->AddVertexShaderVersion(description->GetMaxVertexShaderVersion());
    m_spDesc->AddUserVersion(description->GetMinUserVersion());
    m_spDesc->AddUserVersion(description->GetMaxUserVersion());
    m_spDesc->AddPlatformFlags(description->GetPlatformFlags());
    return true;
}

// Letter case counts, unlike in the extension test. The library keeps its reference to the shader
// returned.
NSBShader* NSBShaderLibrary::GetShaderByName(const char* name) const {
    if (!name) {
        return nullptr;
    }
    for (const NSBShaderPtr& shader : m_kShaders) {
        if (shader && shader->GetName() && std::strcmp(shader->GetName(), name) == 0) {
            return shader;
        }
    }
    return nullptr;
}

// --- the file loader -----------------------------------------------------------------

NSBFileLoader* NSBFileLoader::GetInstance() {
    if (!g_pkNSBFileLoader) {
        g_pkNSBFileLoader = new NSBFileLoader;
    }
    return g_pkNSBFileLoader;
}

// May be called with no instance, since deleting null does nothing. The next GetInstance starts
// with a fresh loader.
void NSBFileLoader::DestroyInstance() {
    delete g_pkNSBFileLoader;
    g_pkNSBFileLoader = nullptr;
}

bool NSBFileLoader::LoadAllNSBFiles(NSBShaderLibrary* library, const char* directory,
                                    bool recurse) {
    CollectFiles(directory, ".nsb", recurse, m_kFileList);
    return LoadNSBFiles(library);
}

// False for a null library, or when files failed and none loaded. One loaded and two failed gives
// true, and so does an empty list.
bool NSBFileLoader::LoadNSBFiles(NSBShaderLibrary* library) {
    if (!library) {
        return false;
    }
    std::uint32_t loaded = 0;
    bool failed = false;
    for (const std::string& path : m_kFileList) {
        const std::string name = NSBLibraryBaseName(path);
        if (library->GetShaderByName(name.c_str())) {
            ShaderDebugMessage("%s (%s) already loaded?\n", name.c_str(), path.c_str());
            continue;
        }
        ShaderDebugMessage("Attempting to load %s\n", path.c_str());
        // The smart pointer frees a shader that fails to load or is refused; an accepted one lives
        // on through the library's reference.
        NSBShaderPtr shader = new NSBShader;
        if (!shader->Load(path.c_str()) || !library->AddShader(shader)) {
            ShaderDebugMessage("Failed to load %s\n", path.c_str());
            failed = true;
            continue;
        }
        ShaderDebugMessage("Loaded %s\n", path.c_str());
        ++loaded;
    }
    return loaded > 0 || !failed;
}

bool LoadNSBShaderLibrary(const char*, NiRenderer* renderer, int directoryCount,
                          const char* const* directories, bool recurse,
                          NiShaderLibrary** outLibrary) {
    // Cleared first, so the caller sees null when no library could be made.
    if (outLibrary) {
        *outLibrary = nullptr;
    }
    NSBShaderLibrary* library = NSBShaderLibrary::Create(directoryCount, directories, recurse);
    if (!library) {
        return false;
    }
    // A renderer of another type, or a null one, makes the cast give null, and the library is then
    // handed null.
    library->SetD3DRenderer(dynamic_cast<NiDX9Renderer*>(renderer));
    if (!outLibrary) {
        // Nobody takes the library: it goes at once.
        NSBShaderLibraryPtr release = library;
        return true;
    }
    *outLibrary = library;
    return true;
}

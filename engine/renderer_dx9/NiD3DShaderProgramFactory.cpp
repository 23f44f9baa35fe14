/*
 * Keeps one shared program factory alive while a renderer is bound, and turns shader program file
 * names into paths that can be opened. Binding a renderer creates the factory and passes the same
 * renderer to the creators; binding null releases it. The factory holds an ordered folder list,
 * newest first, which name resolution walks until a file opens. The startup folder is held outside
 * the factory, so it can be set before one exists and is added again to each new one.
 */
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"
#include "engine/renderer_dx9/NiD3DShaderProgramCreator.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

NiD3DShaderProgramFactory* g_pkFactory = nullptr;
NiDX9Renderer* g_pkRenderer = nullptr;
std::string g_kStartupFolder;

// The empty test must come first, because back() on an empty string is undefined.
bool EndsWithSeparator(const std::string& folder) {
    return !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
}

// The file part (base name and extension) of a name, any folder part dropped.
const char* FilePart(const char* name) {
    // Moves past each separator, so the last one wins: "c:fx/water.vsh" gives "water.vsh", and a
    // name ending in a separator gives an empty string. The result points into the caller's
    // string.
    const char* part = name;
    for (const char* c = name; *c; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':') {
            part = c + 1;
        }
    }
    return part;
}

} // namespace

NiD3DShaderProgramFactory::NiD3DShaderProgramFactory()
    : m_pkVertexShaderMap(new NiTStringPointerMap<NiD3DVertexShader*>(59, true)),
      m_pkPixelShaderMap(new NiTStringPointerMap<NiD3DPixelShader*>(59, true)) {}

NiD3DShaderProgramFactory::~NiD3DShaderProgramFactory() {
    // The programs belong to their passes and live on outside the cache.
    delete m_pkVertexShaderMap;
    delete m_pkPixelShaderMap;
    m_pkVertexShaderMap = nullptr;
    m_pkPixelShaderMap = nullptr;
    RemoveAllProgramDirectories();
}

NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::GetInstance() {
    return g_pkFactory;
}

NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::CreateInstance() {
    if (!g_pkFactory) {
        g_pkFactory = new NiD3DShaderProgramFactory();
        // This reference belongs to g_pkFactory and is given back in DestroyInstance.
        g_pkFactory->IncRefCount();
        g_pkFactory->AddProgramDirectory(g_kStartupFolder.c_str());
    }
    return g_pkFactory;
}

void NiD3DShaderProgramFactory::DestroyInstance() {
    if (g_pkFactory) {
        NiD3DShaderProgramFactory* factory = g_pkFactory;
        // Cleared before the release, so GetInstance already returns null while the factory is
        // being torn down.
        g_pkFactory = nullptr;
        factory->DecRefCount();
    }
}

void NiD3DShaderProgramFactory::SetD3DRenderer(NiDX9Renderer* renderer) {
    g_pkRenderer = renderer;
    NiD3DShaderProgramCreator::SetD3DRenderer(renderer);
    // Binding another renderer without a null in between keeps the existing factory and its
    // folders.
    if (renderer) {
        CreateInstance();
    } else {
        DestroyInstance();
    }
}

NiDX9Renderer* NiD3DShaderProgramFactory::GetD3DRenderer() {
    return g_pkRenderer;
}

std::string NiD3DShaderProgramFactory::NormaliseFolder(const char* folder) {
    // Names longer than kMaxPathLength are cut. A trailing separator is kept, so "fx" and "fx/"
    // count as different folders.
    std::string text(folder, strnlen(folder, kMaxPathLength));
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
    return text;
}

void NiD3DShaderProgramFactory::AddProgramDirectory(const char* folder) {
    if (!folder || !*folder) {
        return;
    }
    std::string text = NormaliseFolder(folder);
    for (const std::string& listed : m_kProgramDirectories) {
        // A folder already listed, ignoring case, keeps its place and does not move to the front.
        if (strcasecmp(listed.c_str(), text.c_str()) == 0) {
            return;
        }
    }
    m_kProgramDirectories.insert(m_kProgramDirectories.begin(), std::move(text));
}

void NiD3DShaderProgramFactory::RemoveProgramDirectory(const char* folder) {
    if (!folder || !*folder) {
        return;
    }
    const std::string text = NormaliseFolder(folder);
    for (auto it = m_kProgramDirectories.begin(); it != m_kProgramDirectories.end(); ++it) {
        if (strcasecmp(it->c_str(), text.c_str()) == 0) {
            m_kProgramDirectories.erase(it);
            return;
        }
    }
}

void NiD3DShaderProgramFactory::RemoveAllProgramDirectories() {
    m_kProgramDirectories.clear();
}

const char* NiD3DShaderProgramFactory::GetFirstProgramDirectory(std::size_t& position) const {
    position = 0;
    return GetNextProgramDirectory(position);
}

// The position is the index of the next entry. Adding a folder during a walk shifts the list, so
// the entry just returned comes up again; the returned pointer is only good until the list
// changes.
const char* NiD3DShaderProgramFactory::GetNextProgramDirectory(std::size_t& position) const {
    if (position >= m_kProgramDirectories.size()) {
        return nullptr;
    }
    return m_kProgramDirectories[position++].c_str();
}

void NiD3DShaderProgramFactory::SetProgramDirectory(const char* folder) {
    if (!folder || !*folder) {
        return;
    }
    // The old startup folder has to leave the list before its name is overwritten, since removal
    // finds it by name.
    if (g_pkFactory && !g_kStartupFolder.empty()) {
        g_pkFactory->RemoveProgramDirectory(g_kStartupFolder.c_str());
    }
    g_kStartupFolder = NormaliseFolder(folder);
    if (g_pkFactory) {
        g_pkFactory->AddProgramDirectory(g_kStartupFolder.c_str());
    }
}

const std::string& NiD3DShaderProgramFactory::GetProgramDirectory() {
    return g_kStartupFolder;
}

void NiD3DShaderProgramFactory::ClearProgramDirectory() {
    if (g_pkFactory && !g_kStartupFolder.empty()) {
        g_pkFactory->RemoveProgramDirectory(g_kStartupFolder.c_str());
    }
    g_kStartupFolder.clear();
}

bool NiD3DShaderProgramFactory::ResolveProgramFileName(const char* fileName, char* out,
                                                       std::size_t outSize) {
    if (!fileName || !*fileName || !out || outSize == 0) {
        return false;
    }
    // The name as given takes precedence over the folders. If it opens but does not fit with its
    // terminator, the call fails without searching them.
    if (NiFile::CanOpen(fileName, NiFile::READ_ONLY)) {
        if (std::strlen(fileName) >= outSize) {
            return false;
        }
        std::snprintf(out, outSize, "%s", fileName);
        return true;
    }
    if (!g_pkFactory) {
        NiShaderFactory::ReportError(1, false, "No valid shader program factory\n");
        return false;
    }
    // Only the file part is searched for: "fx/water.vsh" with folder "data\shaders" tries
    // "data\shaders\water.vsh".
    const char* file = FilePart(fileName);
    for (const std::string& folder : g_pkFactory->m_kProgramDirectories) {
        if (folder.empty()) {
            NiShaderFactory::ReportError(1, false, "Invalid or no shader program directory\n");
            continue;
        }
        const char* format = EndsWithSeparator(folder) ? "%s%s" : "%s\\%s";
        const int written = std::snprintf(out, outSize, format, folder.c_str(), file);
        // snprintf returns the length it needed, so a result of outSize or more means the path was
        // cut and must not be tried.
        if (written >= 0 && static_cast<std::size_t>(written) < outSize &&
            NiFile::CanOpen(out, NiFile::READ_ONLY)) {
            return true;
        }
        // Reported for each folder that misses, even when a later one has the file.
        NiShaderFactory::ReportError(1, true, "Shader program file not found %s in directory %s\n",
                                     fileName, folder.c_str());
    }
    out[0] = '\0';
    return false;
}

/*
 * Prepares shading at start-up: it points the shader system at one folder, loads that folder's
 * libraries, and builds the toon registration with its settings. LoadShaderFolder drives
 * everything. It runs the same library load twice, and the create callback installed at that
 * moment decides which kind of library is made. The two toon objects live in file-level smart
 * pointers that the getters expose and ReleaseToonShading empties.
 */
#include "app/ShaderFolder.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/shaders/NSBShaderLibrary.h"
#include "engine/shaders/NSFFileLoader.h"
#include "engine/shaders/NiD3DXEffectShaderLibrary.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

namespace {

WdRkToonRegister_v2Ptr g_spToonRegister;
WdRkToonExtraDataPtr g_spToonData;

// Shader libraries are looked up by the factory's selector; 0 asks for every library.
constexpr const char* kAnyLibrary = nullptr;

// The array holds one pointer into the caller's string, matching the count of 1 passed with it. A
// failed load only shows the box; control returns to LoadShaderFolder, which carries on.
void LoadLibraries(const std::string& folder) {
    const char* folders[] = {folder.c_str()};
    if (!NiShaderFactory::LoadAndRegisterShaderLibrary(kAnyLibrary, 1, folders, true)) {
        platform::ShowMessageBox("Shader Loading Error", "Error");
    }
}

} // namespace

// The resource paths are initialised before the empty prefix is returned, so a caller gets that
// set-up as a side effect.
std::string GetProgramFolder() {
    InitResourcePaths();
    return std::string();
}

bool LoadShaderFolder(NiCamera* camera) {
    if (!NiShaderFactory::GetShaderFactory()) {
        platform::Log(platform::LogLevel::Warning,
                      "LoadShaderFolder: no shader factory, the shader libraries are not loaded");
    }
    NiShaderFactory::SetParserCallback(&RunNSFParser);
    // There is one create callback, so this must be in place before the first LoadLibraries and
    // replaced before the second.
    NiShaderFactory::SetLibraryCreateCallback(&LoadNSBShaderLibrary);

    const std::string folder = GetProgramFolder() + "shader\\";
    NiD3DShaderProgramFactory::SetProgramDirectory(folder.c_str());
    // The parser runs ahead of both library loads, over the same folder they read.
    NiShaderFactory::RunShaderParser(kAnyLibrary, folder.c_str(), true);
    LoadLibraries(folder);

    NiShaderFactory::SetLibraryCreateCallback(&LoadFXShaderLibrary);
    LoadLibraries(folder);

    g_spToonRegister = new WdRkToonRegister_v2();
    g_spToonRegister->SetShaderFolder(folder.c_str());

    g_spToonData = new WdRkToonExtraData();
    g_spToonData->m_bOn = true;
    g_spToonData->m_fRevisionNear = 40.0f;
    g_spToonData->m_fRevisionFar = 800.0f;
    g_spToonData->m_bLineColorRevision = false;
    g_spToonData->m_bLineSizeRevision = true;
    g_spToonData->m_bSelfTexture = true;
    g_spToonData->m_kLineColor = NiColorA(0.0f, 0.0f, 0.0f, 0.8f);
    g_spToonData->m_fLineSize = 0.00175f;
    g_spToonData->m_fLineEnableLength = 800.0f;
    // The settings are filled in completely before SetSettings receives them below.
    g_spToonData->m_pCamera = camera;

    g_spToonRegister->Setup(NiRenderer::GetRenderer());
    g_spToonRegister->SetSettings(g_spToonData);
    return true;
}

bool ReleaseToonShading() {
    g_spToonRegister = nullptr;
    g_spToonData = nullptr;
    return false;
}

// The returned pointer is borrowed: the global keeps its own reference, and ReleaseToonShading
// drops it.
WdRkToonRegister_v2* GetToonRegister() {
    return g_spToonRegister;
}

WdRkToonExtraData* GetToonData() {
    return g_spToonData;
}

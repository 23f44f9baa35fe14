/*
 * Maps path texts to effect files it does not own, and keeps the renderer and device they are
 * compiled for in globals of this file. LoadEffectFile is the main way in: it looks the path up,
 * passes misses and files lacking a device effect to CompileEffectFile, and lists new files.
 * SetRenderer has to come before a load for the effect to be made on that renderer's device; with
 * no device the file is only parsed. File destructors call RemoveFile, so the map does not keep
 * pointers to deleted files.
 */
#include "engine/shaders/NiD3DXEffectFactory.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "platform/D3DXEffect.h"

#include <cctype>
#include <string>

namespace {

NiD3DXEffectFactory* g_pkEffectFactory = nullptr;
NiDX9Renderer* g_pkEffectRenderer = nullptr;
// Carries its own reference, taken in SetRenderer and given back there or in Shutdown; the
// renderer pointer is not counted.
IDirect3DDevice9* g_pkEffectDevice = nullptr;

bool EffectFactoryHasFxExtension(const char* path) {
    char extension[16] = {};
    if (!GetPathExtension(path, extension, sizeof(extension))) {
        return false;
    }
    // Lower-cased before the comparison, so "Water.FX" passes as ".fx". The cast to unsigned char
    // is needed because tolower is undefined for negative char values.
    std::string lower = extension;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == ".fx";
}

bool EffectFactoryResolvePath(const char* path) {
    if (!NiFile::CanOpen(path, NiFile::READ_ONLY)) {
        NiShaderFactory::ReportError(1, 0, "Invalid or no D3D Effect directory\n");
        return false;
    }
    return true;
}

} // namespace

NiD3DXEffectFactory* NiD3DXEffectFactory::GetInstance(bool create) {
    if (!g_pkEffectFactory && create) {
        g_pkEffectFactory = new NiD3DXEffectFactory;
    }
    return g_pkEffectFactory;
}

NiD3DXEffectFactory::~NiD3DXEffectFactory() {
    // Files belong to their libraries: each only lets go of its effect here.
    for (const auto& [path, file] : m_kFiles) {
        file->ReleaseEffect();
    }
    m_kFiles.clear();
}

void NiD3DXEffectFactory::Shutdown() {
    // Deleted first, so the files let go of their effects while the device reference is still
    // held.
    delete g_pkEffectFactory;
    g_pkEffectFactory = nullptr;
    if (g_pkEffectRenderer && g_pkEffectDevice) {
        g_pkEffectDevice->Release();
    }
    g_pkEffectDevice = nullptr;
    g_pkEffectRenderer = nullptr;
}

NiDX9Renderer* NiD3DXEffectFactory::GetRenderer() {
    return g_pkEffectRenderer;
}

IDirect3DDevice9* NiD3DXEffectFactory::GetDevice() {
    return g_pkEffectDevice;
}

NiD3DXEffectFile* NiD3DXEffectFactory::FindFile(const char* path) const {
    if (!path) {
        return nullptr;
    }
    // Keys are compared exactly: "a/b.fx" and "A/b.fx" are two entries, each with its own file
    // object.
    const auto found = m_kFiles.find(path);
    return found == m_kFiles.end() ? nullptr : found->second;
}

void NiD3DXEffectFactory::AddFile(NiD3DXEffectFile* file) {
    if (file) {
        m_kFiles[file->GetName()] = file;
    }
}

void NiD3DXEffectFactory::RemoveFile(NiD3DXEffectFile* file) {
    // Searched by pointer, not by name, so an entry that now holds another file under the same
    // name is left alone.
    for (auto it = m_kFiles.begin(); it != m_kFiles.end(); ++it) {
        if (it->second == file) {
            m_kFiles.erase(it);
            return;
        }
    }
}

NiD3DXEffectFile* NiD3DXEffectFactory::LoadEffectFile(const char* path) {
    NiD3DXEffectFactory* factory = GetInstance(true);
    if (!path || !*path) {
        return nullptr;
    }
    NiD3DXEffectFile* file = factory->FindFile(path);
    if (file) {
        // Without a renderer a listed file is returned even with no effect, since its parsed
        // contents are all that can be had. With one, a file whose effect was released or came
        // from the compiler is compiled again.
        if ((file->GetEffect() && file->IsCompiledForDevice()) || !g_pkEffectRenderer) {
            return file;
        }
        // Recompiled into the same object; it stays listed even when this fails.
        return CompileEffectFile(path, file) ? file : nullptr;
    }
    if (!CompileEffectFile(path, file) || !file) {
        return nullptr;
    }
    if (!file->IsCompiledForDevice()) {
        // Parsed with the compiler: the compiler has done its work.
        file->ReleaseEffect();
    }
    factory->AddFile(file);
    return file;
}

bool NiD3DXEffectFactory::CompileEffectFile(const char* path, NiD3DXEffectFile*& file) {
    if (!path || !*path) {
        NiShaderFactory::ReportError(1, 0, "Missing D3D Effect file name\n");
        return false;
    }
    if (!EffectFactoryHasFxExtension(path)) {
        file = nullptr;
        NiShaderFactory::ReportError(1, 0, "Invalid D3D Effect file %s\n", path);
        return false;
    }
    if (!EffectFactoryResolvePath(path)) {
        NiShaderFactory::ReportError(1, 0, "Failed to find D3D Effect file %s\n", path);
        return false;
    }
    ID3DXBaseEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT result = D3D_OK;
    // A device gives a usable effect, no device only an effect compiler. Both are held as
    // ID3DXBaseEffect, so parsing takes the same path for either.
    if (g_pkEffectDevice) {
        ID3DXEffect* deviceEffect = nullptr;
        result = D3DXCreateEffectFromFileA(g_pkEffectDevice, path, nullptr, nullptr, 0, nullptr,
                                           &deviceEffect, &errors);
        effect = deviceEffect;
    } else {
        ID3DXEffectCompiler* compiler = nullptr;
        result = D3DXCreateEffectCompilerFromFileA(path, nullptr, nullptr, 0, &compiler, &errors);
        effect = compiler;
    }
    std::string text;
    if (Failed(result) && errors) {
        const auto* bytes = static_cast<const char*>(errors->GetBufferPointer());
        text.assign(bytes, bytes + errors->GetBufferSize());
        // The buffer size can count the closing zero; assigning from c_str cuts the text at its
        // first zero.
        text = text.c_str();
    }
    if (errors) {
        errors->Release();
    }
    if (Failed(result) || !effect) {
        NiShaderFactory::ReportError(1, 0, "Failed to compile D3D Effect using Temp Device:\n %s\n",
                                     text.c_str());
        // Clears only the caller's pointer: an existing file object is not deleted and keeps its
        // parsed techniques.
        file = nullptr;
        return false;
    }
    if (!file) {
        file = new NiD3DXEffectFile(path);
    }
    file->SetEffect(effect, g_pkEffectDevice);
    // SetEffect took its own reference, so the one from creation is given back.
    effect->Release();
    return true;
}

void NiD3DXEffectFactory::SetRenderer(NiDX9Renderer* renderer) {
    if (renderer == g_pkEffectRenderer) {
        return;
    }
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    // Another renderer on the same device leaves every compiled effect valid, so only the pointer
    // changes.
    if (renderer && device == g_pkEffectDevice) {
        g_pkEffectRenderer = renderer;
        return;
    }
    if (g_pkEffectDevice) {
        g_pkEffectDevice->Release();
    }
    g_pkEffectDevice = device;
    if (g_pkEffectDevice) {
        g_pkEffectDevice->AddRef();
    }
    ReleaseAllEffects();
    g_pkEffectRenderer = renderer;
}

void NiD3DXEffectFactory::HandleLostDevice(std::uint32_t stamp) {
    NiD3DXEffectFactory* factory = GetInstance(true);
    // The stamp starts at 0xFFFFFFFF, so a first stamp of 0 gets through and a second call with 0
    // does nothing. Lost and reset keep separate stamps, so one value can pass once through each.
    if (stamp == factory->m_uiLostStamp) {
        return;
    }
    for (const auto& [path, file] : factory->m_kFiles) {
        file->OnLostDevice();
    }
    factory->m_uiLostStamp = stamp;
}

void NiD3DXEffectFactory::HandleResetDevice(std::uint32_t stamp) {
    NiD3DXEffectFactory* factory = GetInstance(true);
    if (stamp == factory->m_uiResetStamp) {
        return;
    }
    for (const auto& [path, file] : factory->m_kFiles) {
        file->OnResetDevice();
    }
    factory->m_uiResetStamp = stamp;
}

void NiD3DXEffectFactory::ReleaseAllEffects() {
    // Tests the global instead of calling GetInstance, so releasing does not create a factory.
    if (!g_pkEffectFactory) {
        return;
    }
    for (const auto& [path, file] : g_pkEffectFactory->m_kFiles) {
        file->ReleaseEffect();
    }
}

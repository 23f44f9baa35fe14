#pragma once
// The process-wide keeper of effect files: compiles each file once (for the current
// device, or with the effect compiler before a renderer exists) and follows the current
// renderer: a new device releases every effect, which each file compiles again the next
// time one of its shaders is asked for. Lost and reset devices reach every effect once
// per renderer reset (the stamp is the renderer's reset counter).

#include <cstdint>
#include <map>
#include <string>

class IDirect3DDevice9;
class NiD3DXEffectFile;
class NiDX9Renderer;

class NiD3DXEffectFactory {
public:
    static NiD3DXEffectFactory* GetInstance(bool create = true);
    // Deletes the instance (releasing every effect) and the device it held.
    static void Shutdown();

    // The file of the path (the same object for the same path), compiled as needed; null
    // when the path is not an existing ".fx" file or it does not compile.
    static NiD3DXEffectFile* LoadEffectFile(const char* path);
    // Compiles into `file` (a new file when null); false with a reported error.
    static bool CompileEffectFile(const char* path, NiD3DXEffectFile*& file);
    static void SetRenderer(NiDX9Renderer* renderer);
    static void HandleLostDevice(std::uint32_t stamp);
    static void HandleResetDevice(std::uint32_t stamp);
    static void ReleaseAllEffects();
    static NiDX9Renderer* GetRenderer();
    static IDirect3DDevice9* GetDevice();

    NiD3DXEffectFile* FindFile(const char* path) const;
    void AddFile(NiD3DXEffectFile* file);
    void RemoveFile(NiD3DXEffectFile* file);
    std::uint32_t GetFileCount() const { return static_cast<std::uint32_t>(m_kFiles.size()); }

private:
    NiD3DXEffectFactory() = default;
    ~NiD3DXEffectFactory();

    // Keys are the paths as given; files are owned by their library.
    std::map<std::string, NiD3DXEffectFile*> m_kFiles;
    std::uint32_t m_uiLostStamp = 0xFFFFFFFFu;
    std::uint32_t m_uiResetStamp = 0xFFFFFFFFu;
};

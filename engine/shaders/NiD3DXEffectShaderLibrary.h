#pragma once
// The effect-file library: every ".fx" file of the shader folders (letter case of the
// extension ignored; ".fxo" is not one) compiled by the effect factory and kept, with a
// description listing every technique set. The shader factory asks it for shaders by
// technique name and implementation number.

#include "engine/renderer_dx9/NiD3DShaderLibrary.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NiD3DXEffectFile;
class NiRenderer;

class NiD3DXEffectShaderLibrary : public NiD3DShaderLibrary {
public:
    static constexpr const char* LIBRARY_NAME = "NiD3DXEffectShaderLib";

    // Null without a renderer or when no file of the folders loads.
    static NiD3DXEffectShaderLibrary* Create(NiDX9Renderer* renderer, int directoryCount,
                                             const char* const* directories, bool recurse);
    ~NiD3DXEffectShaderLibrary() override;

    NiD3DShaderInterface* RetrieveShader(NiDX9Renderer* renderer, const char* name,
                                         std::uint32_t implementation) override;
    void SetD3DRenderer(NiDX9Renderer* renderer) override;

    // Takes the file (owned from here on); false for null or a file already listed.
    bool AddEffectFile(NiD3DXEffectFile* file);
    const std::vector<NiD3DXEffectFile*>& GetFiles() const { return m_kFiles; }
    NiD3DXEffectFile* FindFileFor(const char* name) const;

    // The engine library's start-up and shut-down (shut-down frees the shared scratch,
    // the file finder and the factory).
    static void RegisterStatics();
    static void StaticInit();
    static void StaticShutdown();

private:
    NiD3DXEffectShaderLibrary();

    std::vector<NiD3DXEffectFile*> m_kFiles;
    // Technique (and shader) names to the file that serves them.
    std::map<std::string, NiD3DXEffectFile*> m_kNames;
};

// The ".fx" files of one folder: the folder as given with '/' read as '\' and a trailing
// separator added, sub-folders walked only when recursing. Paths in sorted order.
std::vector<std::string> FindEffectFiles(const char* directory, bool recurse);

// The factory's library-creation callback: the library of the folders, or false.
bool LoadFXShaderLibrary(const char* library, NiRenderer* renderer, int directoryCount,
                         const char* const* directories, bool recurse,
                         NiShaderLibrary** outLibrary);

#pragma once
// One effect file: its parameters, its techniques grouped into sets by shader name, the
// attributes its parameters publish, and the effect object (made for the current device,
// or before a device exists an effect compiler used only for parsing). The file is parsed
// once, with its first effect; later effects (a new device, a recompile after a release)
// are only linked: parameter and technique handles looked up again.

#include "engine/core/NiPointer.h"
#include "engine/shaders/NiD3DXEffectParameter.h"
#include "engine/shaders/NiD3DXEffectTechnique.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ID3DXBaseEffect;
class IDirect3DDevice9;
class NiDX9Renderer;
class NiD3DXEffectShader;

class NiD3DXEffectFile {
public:
    explicit NiD3DXEffectFile(const char* name);
    ~NiD3DXEffectFile();
    NiD3DXEffectFile(const NiD3DXEffectFile&) = delete;
    NiD3DXEffectFile& operator=(const NiD3DXEffectFile&) = delete;

    const char* GetName() const { return m_kName.c_str(); }

    // Holds the effect (one reference taken), parses it when the file is not parsed yet
    // and, with a device, links it. False for the effect already held or a failed parse.
    bool SetEffect(ID3DXBaseEffect* effect, IDirect3DDevice9* device);
    bool ParseEffect(IDirect3DDevice9* device);
    bool LinkToEffect();
    void ReleaseEffect();
    // Compiles the effect for the renderer when the file has none for a device.
    void EnsureEffect(NiDX9Renderer* renderer);
    NiD3DXEffectShader* GetShader(NiDX9Renderer* renderer, const char* name,
                                  std::uint32_t implementation);
    NiD3DXEffectTechnique* GetTechnique(const char* setName, std::uint32_t implementation) const;
    void AddTechnique(NiD3DXEffectTechnique* technique);
    void OnLostDevice();
    void OnResetDevice();

    ID3DXBaseEffect* GetEffect() const { return m_pkEffect; }
    bool IsCompiledForDevice() const { return m_bCompiledForDevice; }
    bool IsParsed() const { return m_bParsed; }

    // Sets in name order, and every technique of every set.
    std::vector<NiD3DXEffectTechniqueSet*> GetTechniqueSets() const;
    std::vector<NiD3DXEffectTechnique*> GetTechniques() const;
    NiD3DXEffectTechniqueSet* GetTechniqueSet(const char* name) const;
    const std::vector<std::unique_ptr<NiD3DXEffectParameter>>& GetParameters() const {
        return m_kParameters;
    }
    NiD3DXEffectParameter* GetParameter(const char* name) const;
    const NiD3DXEffectAttributeList& GetAttributes() const { return m_kAttributes; }

private:
    std::string m_kName;
    std::map<std::string, NiD3DXEffectTechniqueSetPtr> m_kSets;
    std::vector<std::unique_ptr<NiD3DXEffectParameter>> m_kParameters;
    NiD3DXEffectAttributeList m_kAttributes;
    ID3DXBaseEffect* m_pkEffect = nullptr;
    bool m_bCompiledForDevice = false;
    bool m_bParsed = false;
};

#pragma once
// The techniques of an effect file and their sets. A technique is one implementation of
// a shader: its "shadername" annotation names the set (its own name when absent) and its
// "implementation" annotation its number in the set. A technique makes its engine shader
// (NiD3DXEffectShader) the first time it is asked and its effect validates on the device;
// a set answers a request for an implementation number with that technique alone, and a
// number past its implementations with the lowest one that validates (remembered).

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"
#include "engine/shaders/NiShaderDesc.h"
#include "engine/shaders/NiShaderRequirementDesc.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>
#include <string>
#include <vector>

class ID3DXBaseEffect;
class ID3DXEffect;
class NiD3DXEffectFile;
class NiD3DXEffectParameter;
class NiD3DXEffectShader;
class NiDX9Renderer;
class NiShaderAttributeDesc;
struct NiD3DXEffectTechniqueDesc;

using D3DXHANDLE = const void*;

class NiD3DXEffectTechnique : public NiRefObject {
public:
    NiD3DXEffectTechnique();
    ~NiD3DXEffectTechnique() override;

    void Initialize(const NiD3DXEffectTechniqueDesc& desc);
    // The shader, made when the technique validates (null when it does not; the next
    // request validates again).
    NiD3DXEffectShader* GetShader(NiDX9Renderer* renderer);
    NiD3DXEffectShader* GetExistingShader() const;
    // Adds a parameter the technique uses (not owned); the time mappings set the time flag.
    void AddParameter(NiD3DXEffectParameter* parameter);
    // Looks the technique up again in the effect; a new handle re-reads its passes.
    void LinkToEffect(ID3DXBaseEffect* effect);
    void ReleaseShader();
    // Forgets the handle and the shader's effect data (the file's effect is going).
    void ForgetEffect();

    bool VertexShaderPresentAllPasses() const;
    bool VertexShaderPresentAnyPass() const;
    bool PixelShaderPresentAllPasses() const;
    bool PixelShaderPresentAnyPass() const;
    bool HasVertexShaderInPass(std::uint32_t pass) const;

    const std::vector<NiD3DXEffectParameter*>& GetParameters() const { return m_kParameters; }
    // The Direct3D name (the requirement description's name).
    const char* GetTechniqueName() const { return m_spRequirements->GetName(); }
    // The shader name annotation, or null.
    const char* GetShaderName() const {
        return m_bHasShaderName ? m_kShaderName.c_str() : nullptr;
    }
    std::uint32_t GetImplementation() const { return m_uiImplementation; }
    D3DXHANDLE GetTechniqueHandle() const { return m_pkTechniqueHandle; }
    NiD3DXEffectFile* GetFile() const { return m_pkFile; }
    void SetFile(NiD3DXEffectFile* file) { m_pkFile = file; }
    bool GetTimeParameterPresent() const { return m_bTimeParameter; }
    NiShaderRequirementDesc* GetRequirements() const { return m_spRequirements; }
    std::uint32_t GetPassCount() const { return m_uiPassCount; }
    bool UsesNiRenderState() const { return m_bUsesNiRenderState; }
    bool UsesNiLightState() const { return m_bUsesNiLightState; }
    bool IsSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    bool IsSoftwareVPFallback() const { return m_bSoftwareVPFallback; }

private:
    std::string m_kShaderName;
    bool m_bHasShaderName = false;
    std::uint32_t m_uiImplementation = 0;
    D3DXHANDLE m_pkTechniqueHandle = nullptr;
    NiD3DXEffectFile* m_pkFile = nullptr;
    NiPointer<NiD3DXEffectShader> m_spShader;
    std::vector<NiD3DXEffectParameter*> m_kParameters;
    std::uint32_t m_uiPassCount = 0;
    std::vector<std::uint8_t> m_kVertexShaderPresent;
    std::vector<std::uint8_t> m_kPixelShaderPresent;
    bool m_bTimeParameter = false;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bSoftwareVPFallback = false;
    NiShaderRequirementDescPtr m_spRequirements;
};

using NiD3DXEffectTechniquePtr = NiPointer<NiD3DXEffectTechnique>;

class NiD3DXEffectTechniqueSet : public NiRefObject {
public:
    explicit NiD3DXEffectTechniqueSet(const char* name);
    ~NiD3DXEffectTechniqueSet() override;

    const char* GetName() const { return m_kName.c_str(); }
    // Stores the technique at its implementation number (replacing any earlier one).
    void AddTechnique(NiD3DXEffectTechnique* technique);
    NiD3DXEffectShader* GetShader(NiDX9Renderer* renderer, std::uint32_t implementation);
    NiD3DXEffectShader* GetBestShader(NiDX9Renderer* renderer);
    void ReleaseShaders();
    // Built once: the set's description with the file's attributes.
    NiShaderDesc* GetShaderDesc(const std::vector<NiPointer<NiShaderAttributeDesc>>& attributes);

    // Slots: one per implementation number up to the highest (empty slots are null).
    std::uint32_t GetImplementationSlots() const {
        return static_cast<std::uint32_t>(m_kImplementations.size());
    }
    std::uint32_t GetImplementationCount() const;
    NiD3DXEffectTechnique* GetTechnique(std::uint32_t implementation) const {
        return implementation < m_kImplementations.size() ? m_kImplementations[implementation].Get()
                                                          : nullptr;
    }

private:
    std::string m_kName;
    std::vector<NiD3DXEffectTechniquePtr> m_kImplementations;
    NiD3DXEffectTechnique* m_pkBest = nullptr;
    NiShaderDescPtr m_spShaderDesc;
};

using NiD3DXEffectTechniqueSetPtr = NiPointer<NiD3DXEffectTechniqueSet>;

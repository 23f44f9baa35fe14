/*
 * Turns an effect object into named technique sets and a parameter list, and keeps both while
 * effect objects come and go. SetEffect drives this: it swaps the reference, parses if needed,
 * then links handles when there is a device. ReleaseEffect drops the effect but leaves the parsed
 * state, so a later SetEffect can link to it again. Shader requests pass through EnsureEffect,
 * which has the factory compile for the renderer, before the technique set is asked.
 * m_bCompiledForDevice guards linking and the lost and reset calls, which need a real effect and
 * not a compiler.
 */
#include "engine/shaders/NiD3DXEffectFile.h"

#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/NiD3DXEffectFactory.h"
#include "engine/shaders/NiD3DXEffectParser.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "platform/D3DXEffect.h"

#include <algorithm>

namespace {

// Implementation numbers above this are refused: a set keeps one slot per number.
constexpr std::uint32_t kEffectFileMaxImplementation = 255;

} // namespace

NiD3DXEffectFile::NiD3DXEffectFile(const char* name) : m_kName(name ? name : "") {}

NiD3DXEffectFile::~NiD3DXEffectFile() {
    ShaderDebugMessage("Killing NiD3DXEffectFile %s\n", m_kName.c_str());
    // Asked for without creating, so a file destroyed after the factory's shutdown does not bring
    // a new factory to life.
    if (NiD3DXEffectFactory* factory = NiD3DXEffectFactory::GetInstance(false)) {
        factory->RemoveFile(this);
    }
    // Has to run while m_kSets is still filled, because it reaches the techniques through the
    // sets.
    ReleaseEffect();
    for (const auto& [name, set] : m_kSets) {
        set->ReleaseShaders();
    }
    // Sets go before the parameters, because their techniques were given raw pointers to
    // parameters owned by m_kParameters.
    m_kSets.clear();
    m_kParameters.clear();
    m_kAttributes.clear();
}

bool NiD3DXEffectFile::SetEffect(ID3DXBaseEffect* effect, IDirect3DDevice9* device) {
    if (effect == m_pkEffect) {
        return false;
    }
    if (m_pkEffect) {
        m_pkEffect->Release();
    }
    m_bCompiledForDevice = false;
    m_pkEffect = effect;
    if (m_pkEffect) {
        m_pkEffect->AddRef();
    }
    if (!ParseEffect(device)) {
        return false;
    }
    if (!device) {
        return true;
    }
    // Set before linking because LinkToEffect refuses to run without it, and after parsing so that
    // a failed parse leaves the file unmarked.
    m_bCompiledForDevice = true;
    return LinkToEffect();
}

bool NiD3DXEffectFile::ParseEffect(IDirect3DDevice9*) {
    if (!m_pkEffect || m_bParsed) {
        return true;
    }
    D3DXEFFECT_DESC desc{};
    // Returns with m_bParsed still false, so the next effect given to the file is parsed from the
    // start.
    if (Failed(m_pkEffect->GetDesc(&desc))) {
        return false;
    }
    NiD3DXEffectParser::ResetObjectCounters();
    NiD3DXEffectParameterDesc parameterDesc;
    // Parameters are collected before techniques, since AddTechnique walks this list to mark what
    // each technique uses.
    for (std::uint32_t i = 0; i < desc.Parameters; ++i) {
        if (!NiD3DXEffectParser::GetParameterDesc(m_pkEffect, i, parameterDesc)) {
            continue;
        }
        auto parameter = std::make_unique<NiD3DXEffectParameter>();
        if (parameter->Initialize(parameterDesc, m_kAttributes)) {
            m_kParameters.push_back(std::move(parameter));
        }
    }
    NiD3DXEffectTechniqueDesc techniqueDesc;
    for (std::uint32_t i = 0; i < desc.Techniques; ++i) {
        if (!NiD3DXEffectParser::GetTechniqueDesc(m_pkEffect, i, techniqueDesc)) {
            continue;
        }
        // Number 255 is still accepted; 256 is reported and skipped while the other techniques go
        // on loading.
        if (techniqueDesc.m_uiImplementation > kEffectFileMaxImplementation) {
            NiShaderFactory::ReportError(1, 0, "Implementation %u of technique %s in %s is out of "
                                               "range\n",
                                         techniqueDesc.m_uiImplementation,
                                         techniqueDesc.m_kTechniqueName.c_str(), m_kName.c_str());
            continue;
        }
        NiD3DXEffectTechniquePtr technique = new NiD3DXEffectTechnique;
        technique->Initialize(techniqueDesc);
        technique->SetFile(this);
        AddTechnique(technique);
    }
    // Done last, because use is known only after every technique has been added. Erasing moves the
    // owning pointers and not the parameters, so the raw pointers held by techniques stay good.
    m_kParameters.erase(std::remove_if(m_kParameters.begin(), m_kParameters.end(),
                                       [](const std::unique_ptr<NiD3DXEffectParameter>& p) {
                                           return !p->IsUsed();
                                       }),
                        m_kParameters.end());
    m_bParsed = true;
    return true;
}

void NiD3DXEffectFile::AddTechnique(NiD3DXEffectTechnique* technique) {
    // An effect compiler yields no ID3DXEffect here. Use cannot be asked then, so every parameter
    // is marked used and given to the technique.
    ID3DXEffect* effect = m_pkEffect ? m_pkEffect->QueryEffect() : nullptr;
    D3DXHANDLE handle = effect ? effect->GetTechniqueByName(technique->GetTechniqueName()) : nullptr;
    for (const auto& parameter : m_kParameters) {
        const bool used =
            !effect ||
            effect->IsParameterUsed(effect->GetParameterByName(nullptr, parameter->GetName()),
                                    handle);
        if (used) {
            parameter->SetUsed(true);
            technique->AddParameter(parameter.get());
        }
    }
    if (effect) {
        effect->Release();
    }
    // Techniques that share a shader name land in one set as its implementations; a technique
    // without a shader name goes under its own name.
    const char* setName =
        technique->GetShaderName() ? technique->GetShaderName() : technique->GetTechniqueName();
    NiD3DXEffectTechniqueSetPtr& set = m_kSets[setName];
    if (!set) {
        set = new NiD3DXEffectTechniqueSet(setName);
    }
    set->AddTechnique(technique);
}

bool NiD3DXEffectFile::LinkToEffect() {
    if (!m_pkEffect || !m_bCompiledForDevice) {
        return false;
    }
    for (const auto& parameter : m_kParameters) {
        parameter->LinkToEffect(m_pkEffect);
    }
    for (NiD3DXEffectTechnique* technique : GetTechniques()) {
        technique->LinkToEffect(m_pkEffect);
    }
    return true;
}

void NiD3DXEffectFile::ReleaseEffect() {
    if (!m_pkEffect) {
        return;
    }
    if (m_bCompiledForDevice) {
        if (ID3DXEffect* effect = m_pkEffect->QueryEffect()) {
            // An effect holds a reference to its state manager, so the manager is detached before
            // the effect is let go.
            effect->SetStateManager(nullptr);
            effect->Release();
        }
    }
    ID3DXBaseEffect* effect = m_pkEffect;
    // Cleared before the shaders are told: their release calls this again.
    m_pkEffect = nullptr;
    m_bCompiledForDevice = false;
    for (NiD3DXEffectTechnique* technique : GetTechniques()) {
        technique->ForgetEffect();
    }
    for (const auto& parameter : m_kParameters) {
        parameter->ReleaseFileTexture();
    }
    // The last step, so the effect object still exists while techniques and parameters drop what
    // they took from it.
    effect->Release();
}

void NiD3DXEffectFile::EnsureEffect(NiDX9Renderer* renderer) {
    NiD3DXEffectFactory::GetInstance(true);
    // Comes before the load: a change of device releases the listed effects, and the load then
    // sees that this file needs compiling. The load works by name, so it fills this object when it
    // is the one listed. Linking afterwards does nothing if no device effect came out.
    NiD3DXEffectFactory::SetRenderer(renderer);
    NiD3DXEffectFactory::LoadEffectFile(m_kName.c_str());
    LinkToEffect();
}

NiD3DXEffectShader* NiD3DXEffectFile::GetShader(NiDX9Renderer* renderer, const char* name,
                                                std::uint32_t implementation) {
    EnsureEffect(renderer);
    NiD3DXEffectTechniqueSet* set = GetTechniqueSet(name);
    return set ? set->GetShader(renderer, implementation) : nullptr;
}

NiD3DXEffectTechnique* NiD3DXEffectFile::GetTechnique(const char* setName,
                                                      std::uint32_t implementation) const {
    NiD3DXEffectTechniqueSet* set = GetTechniqueSet(setName);
    return set ? set->GetTechnique(implementation) : nullptr;
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::GetTechniqueSet(const char* name) const {
    if (!name) {
        return nullptr;
    }
    // Uses find and not operator[], which would leave a null set under an unknown name for
    // GetTechniques to dereference.
    const auto found = m_kSets.find(name);
    return found == m_kSets.end() ? nullptr : found->second.Get();
}

std::vector<NiD3DXEffectTechniqueSet*> NiD3DXEffectFile::GetTechniqueSets() const {
    std::vector<NiD3DXEffectTechniqueSet*> sets;
    for (const auto& [name, set] : m_kSets) {
        sets.push_back(set);
    }
    return sets;
}

std::vector<NiD3DXEffectTechnique*> NiD3DXEffectFile::GetTechniques() const {
    std::vector<NiD3DXEffectTechnique*> techniques;
    for (const auto& [name, set] : m_kSets) {
        // Implementation numbers may have gaps, so empty slots are passed over and an index in the
        // result is not an implementation number.
        for (std::uint32_t i = 0; i < set->GetImplementationSlots(); ++i) {
            if (NiD3DXEffectTechnique* technique = set->GetTechnique(i)) {
                techniques.push_back(technique);
            }
        }
    }
    return techniques;
}

NiD3DXEffectParameter* NiD3DXEffectFile::GetParameter(const char* name) const {
    // Parameters dropped as unused after parsing are not found here and give null, as does a null
    // name.
    for (const auto& parameter : m_kParameters) {
        if (name && parameter->GetName() == std::string(name)) {
            return parameter.get();
        }
    }
    return nullptr;
}

void NiD3DXEffectFile::OnLostDevice() {
    if (!m_bCompiledForDevice || !m_pkEffect) {
        return;
    }
    // Direct3D requires this before the device is reset, so the effect frees its device-bound
    // resources; the queried reference is given back at once.
    if (ID3DXEffect* effect = m_pkEffect->QueryEffect()) {
        effect->OnLostDevice();
        effect->Release();
    }
}

// The counterpart after a successful device reset, when the effect can take up its device
// resources again; a file holding only a compiler or nothing is skipped.
void NiD3DXEffectFile::OnResetDevice() {
    if (!m_bCompiledForDevice || !m_pkEffect) {
        return;
    }
    if (ID3DXEffect* effect = m_pkEffect->QueryEffect()) {
        effect->OnResetDevice();
        effect->Release();
    }
}

/*
 * Turns one technique of an effect file into an engine shader, and groups techniques that share a
 * shader name into a set with numbered implementations. A technique is first filled from its
 * description, then linked to the compiled effect, which gives its handle and pass facts; only
 * then can GetShader validate it on the device and make the shader, which it keeps for later
 * calls. A set picks a technique by number, or else the first one that yields a shader, and merges
 * the requirements of its techniques into one description for the library.
 */
#include "engine/shaders/NiD3DXEffectTechnique.h"

#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/NiD3DXEffectFile.h"
#include "engine/shaders/NiD3DXEffectParameter.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "engine/shaders/NiD3DXEffectStateManager.h"
#include "platform/D3DXEffect.h"

#include <algorithm>

namespace {

// Device creation flags that say whether vertices can be processed in software.
constexpr std::uint32_t kTechniqueSoftwareVP = 0x20;
// A mixed device can change between hardware and software vertex processing while running; a
// purely software one cannot.
constexpr std::uint32_t kTechniqueMixedVP = 0x80;

} // namespace

// The requirements exist from the start because GetShader reads them without a null check.
NiD3DXEffectTechnique::NiD3DXEffectTechnique() : m_spRequirements(new NiShaderRequirementDesc) {}

NiD3DXEffectTechnique::~NiD3DXEffectTechnique() {
    ShaderDebugMessage("Killing NiD3DXEffectTechnique %u\n", m_uiImplementation);
    // The shader is reference counted and may outlive the technique, so its pointer back has to be
    // cleared here.
    ReleaseShader();
}

NiD3DXEffectShader* NiD3DXEffectTechnique::GetExistingShader() const {
    return m_spShader;
}

void NiD3DXEffectTechnique::Initialize(const NiD3DXEffectTechniqueDesc& d) {
    m_kShaderName = d.m_kShaderName;
    m_bHasShaderName = d.m_bHasShaderName;
    // A fresh object, so that versions added by an earlier call do not mix with the new ones.
    m_spRequirements = new NiShaderRequirementDesc;
    m_spRequirements->SetName(d.m_kTechniqueName.c_str());
    m_spRequirements->SetDescription(d.m_kDescription.c_str());
    m_spRequirements->AddPixelShaderVersion(d.m_uiPixelShaderVersion);
    m_spRequirements->AddVertexShaderVersion(d.m_uiVertexShaderVersion);
    m_spRequirements->AddUserVersion(d.m_uiUserVersion);
    m_spRequirements->SetDX9Supported(true);
    m_spRequirements->SetXenonSupported(true);
    m_spRequirements->SetBonesPerPartition(d.m_uiBonesPerPartition);
    m_spRequirements->SetBinormalTangentMethod(d.m_uiNBTMethod);
    m_uiImplementation = d.m_uiImplementation;
    m_bUsesNiRenderState = d.m_bUsesNiRenderState;
    m_bUsesNiLightState = d.m_bUsesNiLightState;
    m_bSoftwareVPRequired = d.m_bSoftwareVPRequired;
    m_bSoftwareVPFallback = d.m_bSoftwareVPFallback;
}

void NiD3DXEffectTechnique::AddParameter(NiD3DXEffectParameter* parameter) {
    if (!parameter) {
        return;
    }
    m_kParameters.push_back(parameter);
    const std::uint32_t mapping = parameter->GetPredefinedMapping();
    // Mappings 82 to 86 mark the technique as having a time parameter; the mark is not taken back
    // by later parameters.
    if (mapping >= 82 && mapping <= 86) {
        m_bTimeParameter = true;
    }
}

void NiD3DXEffectTechnique::LinkToEffect(ID3DXBaseEffect* effect) {
    D3DXHANDLE handle = effect ? effect->GetTechniqueByName(GetTechniqueName()) : nullptr;
    // The same handle means the pass facts below are already read. ForgetEffect clears the handle,
    // so that the next link reads them again.
    if (handle == m_pkTechniqueHandle) {
        return;
    }
    m_pkTechniqueHandle = handle;
    D3DXTECHNIQUE_DESC desc{};
    if (!handle || Failed(effect->GetTechniqueDesc(handle, &desc))) {
        m_uiPassCount = 0;
        return;
    }
    m_uiPassCount = desc.Passes;
    // The arrays grow but do not shrink: after three passes and then one, entries 1 and 2 are left
    // over. Readers must therefore stop at m_uiPassCount, not at the array size.
    if (m_kVertexShaderPresent.size() < m_uiPassCount) {
        m_kVertexShaderPresent.resize(m_uiPassCount);
        m_kPixelShaderPresent.resize(m_uiPassCount);
    }
    for (std::uint32_t p = 0; p < m_uiPassCount; ++p) {
        D3DXPASS_DESC pass{};
        // A pass whose description cannot be read counts as having neither program.
        const bool read = Succeeded(effect->GetPassDesc(effect->GetPass(handle, p), &pass));
        m_kVertexShaderPresent[p] = read && pass.pVertexShaderFunction;
        m_kPixelShaderPresent[p] = read && pass.pPixelShaderFunction;
    }
}

void NiD3DXEffectTechnique::ReleaseShader() {
    // Another holder may keep the shader alive after this, so it must lose its plain pointer to
    // the technique before the technique lets go.
    if (m_spShader) {
        m_spShader->SetTechnique(nullptr);
    }
    m_spShader = nullptr;
}

void NiD3DXEffectTechnique::ForgetEffect() {
    // Pass count and program flags stay as they were; only the handle and the shader's hold on the
    // effect go. The shader object itself is kept.
    m_pkTechniqueHandle = nullptr;
    if (m_spShader) {
        m_spShader->HandleLostDevice();
    }
}

// With no passes the "all" questions answer true and the "any" questions false.
bool NiD3DXEffectTechnique::VertexShaderPresentAllPasses() const {
    for (std::uint32_t p = 0; p < m_uiPassCount; ++p) {
        if (!m_kVertexShaderPresent[p]) {
            return false;
        }
    }
    return true;
}

bool NiD3DXEffectTechnique::VertexShaderPresentAnyPass() const {
    for (std::uint32_t p = 0; p < m_uiPassCount; ++p) {
        if (m_kVertexShaderPresent[p]) {
            return true;
        }
    }
    return false;
}

bool NiD3DXEffectTechnique::PixelShaderPresentAllPasses() const {
    for (std::uint32_t p = 0; p < m_uiPassCount; ++p) {
        if (!m_kPixelShaderPresent[p]) {
            return false;
        }
    }
    return true;
}

bool NiD3DXEffectTechnique::PixelShaderPresentAnyPass() const {
    for (std::uint32_t p = 0; p < m_uiPassCount; ++p) {
        if (m_kPixelShaderPresent[p]) {
            return true;
        }
    }
    return false;
}

// Takes any pass number; one past the end gives false.
bool NiD3DXEffectTechnique::HasVertexShaderInPass(std::uint32_t pass) const {
    return pass < m_uiPassCount && pass < m_kVertexShaderPresent.size() &&
           m_kVertexShaderPresent[pass];
}

NiD3DXEffectShader* NiD3DXEffectTechnique::GetShader(NiDX9Renderer* renderer) {
    if (m_spShader) {
        return m_spShader;
    }
    // The technique must have been linked, and its file compiled for the device, before a shader
    // can be made. Failure is not remembered, so a later call tries again.
    if (!m_pkTechniqueHandle || !m_pkFile || !renderer || !m_pkFile->IsCompiledForDevice()) {
        return nullptr;
    }
    ID3DXEffect* effect = m_pkFile->GetEffect()->QueryEffect();
    if (!effect) {
        return nullptr;
    }

    // Bone layout: the first used bone parameter with room for a partition's bones.
    const std::uint32_t bones = m_spRequirements->GetBonesPerPartition();
    // Four rows, not transposed, stay in force when no bone parameter fits.
    std::uint32_t boneRows = 4;
    bool boneTranspose = false;
    if (bones) {
        for (NiD3DXEffectParameter* parameter : m_kParameters) {
            const std::uint32_t mapping = parameter->GetPredefinedMapping();
            // With 20 bones per partition a parameter of 16 elements is passed over, as is one the
            // technique does not use.
            if (mapping < 33 || mapping > 36 || parameter->GetPredefinedElementCount() < bones ||
                !effect->IsParameterUsed(parameter->GetHandle(), m_pkTechniqueHandle)) {
                continue;
            }
            // Mapping 33 gives 3 rows transposed, 34 gives 4 transposed, 35 gives 3 as they are
            // and 36 gives 4 as they are.
            boneRows = (mapping == 33 || mapping == 35) ? 3 : 4;
            boneTranspose = mapping == 33 || mapping == 34;
            break;
        }
    }

    // Software vertex processing for the validation, as the technique asks.
    NiDX9RenderState* state = renderer->GetRenderState();
    const std::uint32_t behaviour = renderer->GetBehaviorFlags();
    const bool canSoftware = (behaviour & (kTechniqueSoftwareVP | kTechniqueMixedVP)) != 0;
    const bool canSwitch = (behaviour & kTechniqueMixedVP) != 0;
    const bool before = state && state->GetSoftwareVertexProcessing();
    bool software = before;
    // Software is required: refused when the device has neither flag, or when it is in hardware
    // mode and cannot switch. A purely software device already in that mode passes without
    // switching.
    if (m_bSoftwareVPRequired) {
        if (!canSoftware || (!before && !canSwitch)) {
            effect->Release();
            return nullptr;
        }
        software = true;
    } else if (m_bSoftwareVPFallback && before) {
        // Software is only the fallback here, so hardware is tried first; a device that is in
        // software mode and cannot leave it is refused.
        if (!canSwitch) {
            effect->Release();
            return nullptr;
        }
        software = false;
    }
    if (state && software != before) {
        state->SetSoftwareVertexProcessing(software);
    }
    // Validation looks at the device's current state, so stage coordinates left by an earlier draw
    // are put back to their defaults first.
    NiD3DXEffectStateManager::ResetStageCoordinates(state);
    bool valid = Succeeded(effect->ValidateTechnique(m_pkTechniqueHandle));
    // The second try, in software, is for techniques that allow it as a fallback and have just
    // failed in hardware.
    if (!valid && m_bSoftwareVPFallback && canSwitch && !software) {
        software = true;
        if (state) {
            state->SetSoftwareVertexProcessing(true);
        }
        valid = Succeeded(effect->ValidateTechnique(m_pkTechniqueHandle));
    }
    // The switch was for validation alone. The renderer gets its former mode back whether
    // validation succeeded or not, and the mode that worked is stored in the shader below.
    if (state && state->GetSoftwareVertexProcessing() != before) {
        state->SetSoftwareVertexProcessing(before);
    }
    if (!valid) {
        effect->Release();
        return nullptr;
    }

    // The manager starts without references, so the effect's reference is what keeps it alive.
    if (NiD3DXEffectStateManager* manager = NiD3DXEffectStateManager::GetInstance(renderer)) {
        effect->SetStateManager(manager);
    }
    // Gives back the reference from QueryEffect, as each failing return above does. The new shader
    // is not handed the effect here.
    effect->Release();
    m_spShader = new NiD3DXEffectShader;
    m_spShader->SetTechnique(this);
    m_spShader->SetName(m_bHasShaderName ? m_kShaderName.c_str() : GetTechniqueName());
    m_spShader->SetImplementation(m_uiImplementation);
    // Both numbers start out equal. GetBestShader overwrites only the first, so this one still
    // tells which implementation was chosen.
    m_spShader->SetActualImplementation(m_uiImplementation);
    m_spShader->SetUpdateRenderStates(m_bUsesNiRenderState);
    m_spShader->SetUpdateLights(m_bUsesNiLightState);
    m_spShader->SetSoftwareVP(software);
    if (bones) {
        m_spShader->SetBoneParameters(boneRows, boneTranspose);
    }
    return m_spShader;
}

// ---- sets ----

NiD3DXEffectTechniqueSet::NiD3DXEffectTechniqueSet(const char* name) : m_kName(name ? name : "") {}

NiD3DXEffectTechniqueSet::~NiD3DXEffectTechniqueSet() {
    ShaderDebugMessage("Killing NiD3DXEffectTechniqueSet %s\n", m_kName.c_str());
}

void NiD3DXEffectTechniqueSet::AddTechnique(NiD3DXEffectTechnique* technique) {
    if (!technique) {
        return;
    }
    const std::uint32_t implementation = technique->GetImplementation();
    // The number is the index: adding implementation 2 to an empty set makes three slots, with 0
    // and 1 null. Every user of the list therefore has to check for null.
    if (implementation >= m_kImplementations.size()) {
        m_kImplementations.resize(implementation + 1);
    }
    // If the slot about to be replaced holds the remembered best technique, that choice is dropped
    // and the next request searches again.
    if (m_kImplementations[implementation].Get() == m_pkBest) {
        m_pkBest = nullptr;
    }
    m_kImplementations[implementation] = technique;
}

// Empty slots are not counted: with implementations 0 and 2 the result is 2, although the list has
// three slots.
std::uint32_t NiD3DXEffectTechniqueSet::GetImplementationCount() const {
    return static_cast<std::uint32_t>(
        std::count_if(m_kImplementations.begin(), m_kImplementations.end(),
                      [](const NiD3DXEffectTechniquePtr& t) { return t != nullptr; }));
}

NiD3DXEffectShader* NiD3DXEffectTechniqueSet::GetShader(NiDX9Renderer* renderer,
                                                        std::uint32_t implementation) {
    // Only a number with no technique falls through to the best one, 0xFFFFFFFF included. A
    // technique that exists but cannot make its shader gives null, with no other tried.
    if (implementation < m_kImplementations.size() && m_kImplementations[implementation]) {
        return m_kImplementations[implementation]->GetShader(renderer);
    }
    return GetBestShader(renderer);
}

NiD3DXEffectShader* NiD3DXEffectTechniqueSet::GetBestShader(NiDX9Renderer* renderer) {
    if (m_pkBest) {
        return m_pkBest->GetShader(renderer);
    }
    // Lower numbers are tried first, so implementation 0 is preferred wherever the device accepts
    // it.
    for (const NiD3DXEffectTechniquePtr& technique : m_kImplementations) {
        if (!technique) {
            continue;
        }
        if (NiD3DXEffectShader* shader = technique->GetShader(renderer)) {
            m_pkBest = technique;
            // Marks the shader as chosen by the set and not asked for by number.
            shader->SetImplementation(0xFFFFFFFFu);
            return shader;
        }
    }
    return nullptr;
}

// Drops the shaders but keeps the techniques, which can make new ones on the next request.
void NiD3DXEffectTechniqueSet::ReleaseShaders() {
    for (const NiD3DXEffectTechniquePtr& technique : m_kImplementations) {
        if (technique) {
            technique->ReleaseShader();
        }
    }
}

NiShaderDesc* NiD3DXEffectTechniqueSet::GetShaderDesc(
    const std::vector<NiPointer<NiShaderAttributeDesc>>& attributes) {
    // Built once: attributes passed on later calls, and techniques added after the first, do not
    // change it.
    if (m_spShaderDesc) {
        return m_spShaderDesc;
    }
    m_spShaderDesc = new NiShaderDesc;
    m_spShaderDesc->SetName(m_kName.c_str());
    // The set has no description text of its own and borrows that of implementation 0, when there
    // is one.
    if (!m_kImplementations.empty() && m_kImplementations[0]) {
        m_spShaderDesc->SetDescription(m_kImplementations[0]->GetRequirements()->GetDescription());
    }
    m_spShaderDesc->SetNumberOfImplementations(GetImplementationCount());
    for (const auto& attribute : attributes) {
        // Each set gets its own copies, because the file's attributes are shared by all its sets.
        NiShaderAttributeDesc* copy = new NiShaderAttributeDesc;
        copy->CopyFrom(attribute);
        m_spShaderDesc->AddAttribute(copy);
    }
    for (std::uint32_t i = 0; i < m_kImplementations.size(); ++i) {
        if (!m_kImplementations[i]) {
            continue;
        }
        NiShaderRequirementDesc* r = m_kImplementations[i]->GetRequirements();
        NiShaderDesc& d = *m_spShaderDesc;
        // Both ends of each version range are added, so that the set's range takes in those of all
        // its implementations.
        d.AddPixelShaderVersion(r->GetMinPixelShaderVersion());
        d.AddPixelShaderVersion(r->GetMaxPixelShaderVersion());
        d.AddVertexShaderVersion(r->GetMinVertexShaderVersion());
        d.AddVertexShaderVersion(r->GetMaxVertexShaderVersion());
        d.AddUserVersion(r->GetMinUserVersion());
        d.AddUserVersion(r->GetMaxUserVersion());
        d.AddPlatformFlags(r->GetPlatformFlags());
        d.SetBonesPerPartition(r->GetBonesPerPartition());
        d.SetBinormalTangentMethod(r->GetBinormalTangentMethod());
        d.SetSoftwareVertexProcessingAcceptable(r->GetSoftwareVertexProcessingAcceptable());
        d.SetSoftwareVertexProcessingRequired(r->GetSoftwareVertexProcessingRequired());
        d.SetImplementationDescription(i, r);
    }
    return m_spShaderDesc;
}

/*
 * Picks and attaches the shader for each geometry of an actor model. Apply makes two passes: the
 * first shades the geometry below the node with the current shader names or the toon register, the
 * second goes over the effect nodes and replaces that result with a non-outline shader or none.
 * The visitors gather the geometry and effect nodes before any shader is changed in that pass. The
 * names and the outline switch are state of the shared instance, so a change shows on a model when
 * it is next applied.
 */
#include "actors/CarToonShader.h"

#include "app/ShaderFolder.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/shaders/WdRkToonExtraData.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "world/WdSceneSearch.h"

#include <cstring>

namespace {

// Toon shading hands the register 20 bones per skin partition and 4 per vertex.
constexpr std::uint32_t kCarToonBonesPerPartition = 20;
constexpr std::uint32_t kCarToonBonesPerVertex = 4;

bool CarToonHasExtraMaps(const NiTexturingProperty& texturing) {
    return texturing.GetDarkMap() || texturing.GetGlossMap() || texturing.GetGlowMap() ||
           texturing.GetMap(NiTexturingProperty::BUMP_INDEX);
}

// The property is fetched by its TEXTURING type, which is what the unchecked cast relies on; a
// missing property gives null.
const NiTexturingProperty* CarToonTexturing(const NiGeometry* pkGeometry) {
    return static_cast<const NiTexturingProperty*>(pkGeometry->GetProperty(NiProperty::TEXTURING));
}

} // namespace

// ---- visitors -------------------------------------------------------------------------

void FindChildGeometry::Collect(NiNode* pkNode) {
    m_kGeometry.clear();
    Traverse(pkNode, &NiGeometry::ms_RTTI, nullptr);
}

// The cast is unchecked and depends on Collect giving Traverse the NiGeometry type; the effect
// visitor does the same with NiNode.
int FindChildGeometry::Visit(NiAVObject* pkObject, void*) {
    m_kGeometry.push_back(static_cast<NiGeometry*>(pkObject));
    return DESCEND;
}

void Find_EF_ExtraData::Collect(NiNode* pkNode) {
    m_kNodes.clear();
    Traverse(pkNode, &NiNode::ms_RTTI, nullptr);
}

int Find_EF_ExtraData::Visit(NiAVObject* pkObject, void*) {
    auto* pkNode = static_cast<NiNode*>(pkObject);
    const char* pcName = pkNode->GetName();
    // A node can enter the list more than once, for example as a name match and as a NOOUTLINE
    // node. The effect pass then shades it again with the same result.
    if (pkNode->GetExtraData("#EF") && pcName && *pcName) {
        WdFindObjectByName kFind;
        kFind.Find(pkNode, pcName);
        for (unsigned int i = 0; i < kFind.GetCount(); ++i) {
            m_kNodes.push_back(NiDynamicCast<NiNode>(kFind.GetAt(i)));
        }
    }
    if (pcName && std::strcmp(pcName, "NOOUTLINE") == 0) {
        m_kNodes.push_back(pkNode);
    }
    return DESCEND;
}

// ---- CarToonShader ----------------------------------------------------------------------

CarToonShader& CarToonShader::GetInstance() {
    static CarToonShader s_kInstance;
    return s_kInstance;
}

// Looks the outline shader up once to decide the starting state: without it the plain names are
// set and the switch keeps its default of off.
CarToonShader::CarToonShader() {
    SetNames(true);
    if (FindShader(kBaseOutline)) {
        m_bOutline = true;
    } else {
        SetNames(false);
    }
}

void CarToonShader::SetNames(bool bOutline) {
    m_kBaseShaderName = bOutline ? kBaseOutline : kBasePlain;
    m_kDetailShaderName = bOutline ? kDetailOutline : kDetailPlain;
}

NiShader* CarToonShader::FindShader(const char* pcName) {
    NiShaderFactory* pkFactory = NiShaderFactory::GetShaderFactory();
    // Any implementation, and no report when the shader is missing.
    return pkFactory ? pkFactory->RetrieveShader(pcName, 0xFFFFFFFFu, false) : nullptr;
}

// A skin without partitions counts as unskinned here, so such geometry goes to the toon register.
bool CarToonShader::IsSkinned(const NiGeometry* pkGeometry) {
    const NiSkinBinding* pkSkin = pkGeometry->GetSkinInstance();
    return pkSkin && pkSkin->HasSkinPartition();
}

IJqShader* CarToonShader::GetToonRegister() const {
    // The leading :: calls the free function; without it the name would find this method again.
    return m_pkToonRegister ? m_pkToonRegister : ::GetToonRegister();
}

WdRkToonExtraData* CarToonShader::GetToonSettings() const {
    return m_pkToonSettings ? m_pkToonSettings : ::GetToonData();
}

NiCamera* CarToonShader::GetCamera() const {
    const WdRkToonExtraData* pkSettings = GetToonSettings();
    return pkSettings ? pkSettings->m_pCamera : nullptr;
}

void CarToonShader::SetCamera(NiCamera* pkCamera) {
    if (WdRkToonExtraData* pkSettings = GetToonSettings()) {
        pkSettings->m_pCamera = pkCamera;
    }
}

float CarToonShader::GetOutlineWidth() const {
    const WdRkToonExtraData* pkSettings = GetToonSettings();
    return pkSettings ? pkSettings->m_fLineSize : 0.0f;
}

void CarToonShader::SetOutlineWidth(float fWidth) {
    if (WdRkToonExtraData* pkSettings = GetToonSettings()) {
        pkSettings->m_fLineSize = fWidth;
    }
}

// Switching off needs no shader lookup and cannot fail. The names are set before the lookup, so a
// failure has to put the plain ones back.
bool CarToonShader::SetOutline(bool bOn) {
    if (!bOn) {
        SetNames(false);
        m_bOutline = false;
        return true;
    }
    SetNames(true);
    if (!FindShader(kBaseOutline)) {
        SetNames(false);
        return false;
    }
    m_bOutline = true;
    return true;
}

bool CarToonShader::Apply(NiNode* pkNode) {
    FindChildGeometry kGeometry;
    kGeometry.Collect(pkNode);
    for (NiGeometry* pkGeometry : kGeometry.GetGeometry()) {
        ApplyToGeometry(pkGeometry);
    }
    // This pass must come second: it overrides what the first pass put on the same geometry.
    Find_EF_ExtraData kEffects;
    kEffects.Collect(pkNode);
    for (NiNode* pkEffect : kEffects.GetNodes()) {
        if (!pkEffect) {
            continue;
        }
        // Collect empties the list first, so reusing the visitor carries nothing over from the
        // whole model or the previous effect.
        kGeometry.Collect(pkEffect);
        for (NiGeometry* pkGeometry : kGeometry.GetGeometry()) {
            ApplyToEffectGeometry(pkGeometry);
        }
    }
    return true;
}

// Apply reads the names from the members, so they are swapped for one call. SetOutline then brings
// both names and switch back, looking the outline shader up again if it was on.
bool CarToonShader::ApplyPlain(NiNode* pkNode) {
    const bool bOutline = m_bOutline;
    SetNames(false);
    m_bOutline = false;
    Apply(pkNode);
    SetOutline(bOutline);
    return true;
}

bool CarToonShader::AttachNamed(NiGeometry* pkGeometry, const char* pcName) {
    NiShader* pkShader = FindShader(pcName);
    if (!pkShader) {
        return false; // the current shader stays
    }
    NiShaderFactory::RemoveShader(pkGeometry);
    return NiShaderFactory::ApplyShader(pkGeometry, pkShader);
}

// The order of the tests decides. With a register, unskinned geometry takes it before its textures
// are looked at. Skinned geometry with a glow map takes it too, but needs a base map first.
// Skinned geometry with base and detail maps gets the detail name, with a base map alone the base
// name. Without a register, the first and third kinds fall through to the named shaders.
bool CarToonShader::ApplyToGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    IJqShader* pkRegister = GetToonRegister();
    // Call this after testing pkRegister, which it dereferences unchecked.
    const auto applyRegister = [&] {
        pkRegister->AttachToGeometry(pkGeometry, NiRenderer::GetRenderer(),
                                     kCarToonBonesPerPartition, kCarToonBonesPerVertex);
        return true;
    };
    if (!IsSkinned(pkGeometry) && pkRegister) {
        return applyRegister();
    }
    const NiTexturingProperty* pkTexturing = CarToonTexturing(pkGeometry);
    if (!pkTexturing) {
        return true;
    }
    const NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap();
    if (!pkBase) {
        return false;
    }
    if (CarToonHasExtraMaps(*pkTexturing) && pkRegister) {
        return applyRegister();
    }
    if (!pkBase->GetTexture()) {
        return false;
    }
    const std::string& kName =
        pkTexturing->GetDetailMap() ? m_kDetailShaderName : m_kBaseShaderName;
    return AttachNamed(pkGeometry, kName.c_str());
}

// Unskinned parts and parts with extra maps lose the shader the first pass gave them. The rest
// take the plain constants instead of the member names, so the outline switch has no influence
// here.
bool CarToonShader::ApplyToEffectGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    if (!IsSkinned(pkGeometry)) {
        NiShaderFactory::RemoveShader(pkGeometry);
        return true;
    }
    const NiTexturingProperty* pkTexturing = CarToonTexturing(pkGeometry);
    if (!pkTexturing) {
        return true;
    }
    if (CarToonHasExtraMaps(*pkTexturing)) {
        NiShaderFactory::RemoveShader(pkGeometry);
        return true;
    }
    const NiTexturingProperty::Map* pkBase = pkTexturing->GetBaseMap();
    if (!pkBase || !pkBase->GetTexture()) {
        return false;
    }
    return AttachNamed(pkGeometry, pkTexturing->GetDetailMap() ? kDetailPlain : kBasePlain);
}

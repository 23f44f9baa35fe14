/*
 * Collects the geometry below a model root and swaps its shaders between glow and cartoon shading.
 * SetGlow needs a target and both shaders; it runs ApplyGlow or RemoveGlow and records the new
 * state only on success. Both passes collect the geometry afresh first, so they do not work on raw
 * pointers left from an earlier call.
 */
#include "actors/SpactralGlowController.h"

#include "actors/CarToonShader.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiShaderFactory.h"

bool CSpactralGlow_Shader_Controller::SetTarget(NiAVObject* pkRoot) {
    m_pkTargetRoot = pkRoot;
    FindChildGeometry kFind;
    kFind.Collect(NiDynamicCast<NiNode>(pkRoot));
    m_kGeometry = kFind.GetGeometry();
    return true;
}

void CSpactralGlow_Shader_Controller::SetShaderNames(const char* pcSkinned,
                                                     const char* pcUnskinned) {
    m_kSkinnedShaderName = pcSkinned ? pcSkinned : "";
    m_kUnskinnedShaderName = pcUnskinned ? pcUnskinned : "";
}

bool CSpactralGlow_Shader_Controller::ApplyGlowToGeometry(NiGeometry* pkGeometry) {
    if (!pkGeometry) {
        return false;
    }
    const std::string& kName =
        CarToonShader::IsSkinned(pkGeometry) ? m_kSkinnedShaderName : m_kUnskinnedShaderName;
    NiShader* pkShader = CarToonShader::FindShader(kName.c_str());
    return pkShader && NiShaderFactory::ApplyShader(pkGeometry, pkShader);
}

bool CSpactralGlow_Shader_Controller::ApplyGlow() {
    SetTarget(m_pkTargetRoot);
    for (NiGeometry* pkGeometry : m_kGeometry) {
        // Stopping here leaves the geometries before this one glowing, while SetGlow keeps the old
        // switch value.
        if (!ApplyGlowToGeometry(pkGeometry)) {
            return false;
        }
    }
    return true;
}

bool CSpactralGlow_Shader_Controller::RemoveGlow() {
    SetTarget(m_pkTargetRoot);
    for (NiGeometry* pkGeometry : m_kGeometry) {
        if (!NiShaderFactory::RemoveShader(pkGeometry)) {
            return false;
        }
    }
    // The removal loop has to be finished first, since it would strip the toon shader as well.
    CarToonShader::GetInstance().Apply(NiDynamicCast<NiNode>(m_pkTargetRoot));
    return true;
}

bool CSpactralGlow_Shader_Controller::SetGlow(bool bOn) {
    // Once both lookups have succeeded, the flag skips them on later calls, even after
    // SetShaderNames.
    if (!m_bShadersFound) {
        if (!CarToonShader::FindShader(m_kSkinnedShaderName.c_str()) ||
            !CarToonShader::FindShader(m_kUnskinnedShaderName.c_str())) {
            return false;
        }
        m_bShadersFound = true;
    }
    if (!m_pkTargetRoot) {
        return false;
    }
    if (bOn ? !ApplyGlow() : !RemoveGlow()) {
        return false;
    }
    m_bGlowOn = bOn;
    return true;
}

bool CSpactralGlow_Shader_Controller::AddNode(NiNode* pkNode) {
    FindChildGeometry kFind;
    kFind.Collect(pkNode);
    // These geometries come from a local collector, so m_kGeometry stays as it was until SetGlow
    // collects the target again.
    for (NiGeometry* pkGeometry : kFind.GetGeometry()) {
        if (!ApplyGlowToGeometry(pkGeometry)) {
            return false;
        }
    }
    SetGlow(m_bGlowOn);
    return true;
}

#pragma once
// The spectral glow of one actor model (stealth and visibility effects): switched on, every
// geometry below the model root takes a glow shader (one for skinned geometry, one for the
// rest); switched off, the glow shaders go and the cartoon shading comes back. Owners hold
// one per model (a char's body and mount, a shape).

#include "engine/core/NiRefObject.h"

#include <string>
#include <vector>

class NiAVObject;
class NiGeometry;
class NiNode;

class CSpactralGlow_Shader_Controller : public NiRefObject {
public:
    // The shader names the callers give.
    static constexpr const char* kSkinnedGlow = "FxSkinning_SpactralGlow";
    static constexpr const char* kUnskinnedGlow = "FxNoSkinning_SpactralGlow";

    CSpactralGlow_Shader_Controller() = default;
    ~CSpactralGlow_Shader_Controller() override = default;

    // Takes the root (not counted) and collects its geometry; true.
    bool SetTarget(NiAVObject* pkRoot);
    void SetShaderNames(const char* pcSkinned, const char* pcUnskinned);
    // Both glow shaders must have been found once and a target set; a failure keeps the
    // switch as it was.
    bool SetGlow(bool bOn);
    bool IsGlowOn() const { return m_bGlowOn; }
    // Gives the glow to a node about to be attached (its geometry is not kept), then
    // switches the whole target again to the current state; true unless a shader is
    // missing.
    bool AddNode(NiNode* pkNode);
    // The glow shader on every target geometry; the first failure stops.
    bool ApplyGlow();
    // Every target geometry loses its shader, then the target is toon-shaded again.
    bool RemoveGlow();
    // Attaches the skinned or unskinned glow shader; false when it is missing.
    bool ApplyGlowToGeometry(NiGeometry* pkGeometry);

    NiAVObject* m_pkTargetRoot = nullptr;
    bool m_bGlowOn = false;
    bool m_bShadersFound = false;
    std::vector<NiGeometry*> m_kGeometry;
    std::string m_kSkinnedShaderName;
    std::string m_kUnskinnedShaderName;
};

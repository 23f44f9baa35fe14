/*
 * Builds and places the shadow decals of a stage. The property node carries the blend state that
 * the shadow models attached by MakeShadows inherit, GatherGround collects the pieces that receive
 * them, and Place is called again as casters move. The caller owns the shadow list, which
 * MakeShadows fills and Place walks.
 */
#include "login/LoginShadows.h"

#include "actors/CarToonShader.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "world/Shadow.h"

namespace {
// Texels whose alpha is 8 or less leave what lies under them alone.
constexpr std::uint8_t kLoginShadowAlphaRef = 8;
} // namespace

NiNode* LoginShadows::NewPropertyNode() {
    auto* pkNode = new NiNode;
    auto* pkAlpha = new NiAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    // The source factor zero drops the texel itself and the destination is multiplied by its
    // colour: white leaves the ground as it was, a grey of 0.5 halves it.
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_ZERO);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_SRCCOLOR);
    pkAlpha->SetAlphaTesting(true);
    pkAlpha->SetTestMode(NiAlphaProperty::TEST_GREATER);
    pkAlpha->SetTestRef(kLoginShadowAlphaRef);
    pkNode->AddProperty(pkAlpha);
    auto* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E_A_D);
    pkNode->AddProperty(pkVertexColor);
    auto* pkFog = new NiFogProperty;
    pkFog->SetFog(false);
    pkFog->SetDepth(1.0f);
    pkNode->AddProperty(pkFog);
    return pkNode;
}

void LoginShadows::MakeShadows(NiNode* pkPropertyNode, std::uint32_t uiCount,
                               std::vector<NiPointer<Shadow>>& kShadows) {
    // The old models leave the node before the list lets go of the shadows they belong to.
    for (unsigned int i = 0; i < pkPropertyNode->GetArrayCount(); ++i) {
        pkPropertyNode->DetachChildAt(i);
    }
    kShadows.clear();
    // No terrain under these stages: the shadows lie on their ground pieces only.
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        NiPointer<Shadow> spShadow = new Shadow(nullptr, nullptr);
        kShadows.push_back(spShadow);
        if (NiNode* pkModel = spShadow->GetModel()) {
            pkPropertyNode->AttachChild(pkModel);
        }
    }
}

NiNodePtr LoginShadows::GatherGround(const std::vector<NiAVObject*>& kGround) {
    NiNodePtr spShadowNode = new NiNode;
    spShadowNode->SetName("ShadowNode");
    for (NiAVObject* pkGround : kGround) {
        // Holds a reference across the move: the parent may own the last one, and detaching would
        // then destroy the piece before it is attached again.
        NiAVObjectPtr spHeld = pkGround;
        if (NiNode* pkParent = pkGround->GetParent()) {
            pkParent->DetachChild(pkGround);
        }
        spShadowNode->AttachChild(pkGround);
    }
    return spShadowNode;
}

void LoginShadows::Place(const std::vector<NiPointer<Shadow>>& kShadows, std::uint32_t uiCount,
                         const std::vector<NiAVObject*>& kCasters,
                         const std::function<NiPoint3(NiAVObject*)>& pointOf) {
    CarToonShader& kToon = CarToonShader::GetInstance();
    // The outline setting is shared with the actors' drawing, so its value is remembered and put
    // back after the loop.
    const bool bOutline = kToon.IsOutline();
    kToon.SetOutline(false);
    for (std::size_t i = 0; i < kShadows.size(); ++i) {
        NiNode* pkModel = kShadows[i]->GetModel();
        // Both limits count: with 3 shadows, a count of 2 and 5 casters, shadows 0 and 1 are
        // placed and shadow 2 is hidden. Casters beyond the shadows get none.
        if (i < uiCount && i < kCasters.size()) {
            NiAVObject* pkCaster = kCasters[i];
            kShadows[i]->Place(pkCaster, pointOf(pkCaster));
            if (pkModel) {
                pkModel->SetAppCulled(false);
            }
        } else if (pkModel) {
            pkModel->SetAppCulled(true);
        }
    }
    kToon.SetOutline(bOutline);
}

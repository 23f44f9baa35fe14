#pragma once
// Depth of field: the scene blurred twice, mixed with the sharp scene by the effect's
// quad through a mask texture ("reseffect\MaskMap01.dds"; without it the quad reads no
// map 1). Key "Enable".

#include "effects/CScreenEffect.h"
#include "engine/core/NiTexture.h"
#include "world/CBaseObject.h"

#include <memory>

class CDepthOfFieldEffect : public CScreenEffect,
                            public CRTTIClass<CDepthOfFieldEffect, CBaseObject> {
    NiDeclareRTTI;

public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    // Makes the descriptor once: "Enable" (bool).
    static void RegisterClassDesc();

    static constexpr const char* kMaskFile = "reseffect\\MaskMap01.dds";
    // The shader the quad draws with once the resources exist (the constructor's name
    // only decides whether the effect is supported).
    static constexpr const char* kDrawShader = "FxDOFEffectWithNoMRT";

    CDepthOfFieldEffect(const char* shaderName, bool enabled);
    ~CDepthOfFieldEffect() override;

    bool CreateResources(std::uint32_t width, std::uint32_t height) override;
    void ReleaseResources() override;
    bool Render(NiRenderTargetGroup* destination) override;
    // Every target to the new size.
    bool Resize(std::uint32_t width, std::uint32_t height) override;

    bool GetEnable() const { return IsEnabled(); }
    void SetEnable(bool enable) { SetEnabled(enable); }

    NiTexture* GetMaskTexture() const { return m_spMaskTexture; }
    CScreenEffect* GetBlurPassA() const { return m_pkBlurPassA.get(); }
    CScreenEffect* GetBlurPassB() const { return m_pkBlurPassB.get(); }

private:
    // Blur A reads the scene, blur B reads blur A, the quad reads blur B as map 2.
    void ChainBlurs();

    std::unique_ptr<CScreenEffect> m_pkBlurPassB;
    std::unique_ptr<CScreenEffect> m_pkBlurPassA;
    NiTexturePtr m_spMaskTexture;
};

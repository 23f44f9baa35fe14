#pragma once
// Depth of field: the scene blurred twice, mixed with the sharp scene by the effect's
// quad through a mask texture ("reseffect\MaskMap01.dds"; without it the quad reads no
// map 1). Key "Enable". Where the mask asks for no blur the quad shows the sharp scene
// whatever the blurred one holds, so the blur passes draw only the rest (what the mask
// reaches there, read filtered, and the pixels the second blur reads of the first).

#include "effects/CScreenEffect.h"
#include "engine/core/NiTexture.h"
#include "world/CBaseObject.h"

#include <memory>
#include <vector>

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

    // The pixel rectangles of a screen of that size where a mask of `maskWidth` x
    // `maskHeight` red values (rows top first, stretched over the screen and read
    // filtered) can give a blur amount above zero, saturate((distance - red) * falloff),
    // each grown by `margin` pixels within the screen. Rows of equal runs are merged.
    static std::vector<NiRect<int>> BlurRectangles(const std::vector<std::uint8_t>& red,
                                                   std::uint32_t maskWidth,
                                                   std::uint32_t maskHeight, std::uint32_t width,
                                                   std::uint32_t height, float distance,
                                                   float falloff, int margin);

    CScreenEffect* GetBlurPassA() const { return m_pkBlurPassA.get(); }
    CScreenEffect* GetBlurPassB() const { return m_pkBlurPassB.get(); }

private:
    // Blur A reads the scene, blur B reads blur A, the quad reads blur B as map 2.
    void ChainBlurs();
    // The blur passes' rectangles for the mask and the mix constants as they are now
    // (the whole screen when either is unknown); again only when the constants change.
    void LimitBlursToMask();
    // The mask's red values, rows top first; false when they cannot be read.
    bool ReadMask(std::vector<std::uint8_t>& red, std::uint32_t& width,
                  std::uint32_t& height) const;

    std::unique_ptr<CScreenEffect> m_pkBlurPassB;
    std::unique_ptr<CScreenEffect> m_pkBlurPassA;
    NiTexturePtr m_spMaskTexture;
    // The mix constants the blur rectangles were found for, once found; whether the mask
    // asks for blur anywhere.
    float m_fLimitDistance = 0.0f;
    float m_fLimitFalloff = 0.0f;
    bool m_bLimitFound = false;
    bool m_bAnyBlur = true;
};

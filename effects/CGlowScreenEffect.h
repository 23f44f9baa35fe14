#pragma once
// Glow: the scene scaled down into a small square target, blurred there in one, two or
// four passes, and combined with the sharp scene by the effect's own quad. Tuned by the
// configuration keys "Glowness", "BlendFactor", "GaussFactor", "DownScaling" and
// "NumBlurring" (one set of values for the whole program), switched by "Enable" and the
// player's glow option.

#include "effects/CScreenEffect.h"
#include "world/CBaseObject.h"

#include <array>
#include <memory>

class CGlowScreenEffect : public CScreenEffect, public CRTTIClass<CGlowScreenEffect, CBaseObject> {
    NiDeclareRTTI;

public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    // Makes the descriptor once: "Enable" (bool), "Glowness", "BlendFactor",
    // "GaussFactor", "DownScaling" (float) and "NumBlurring" (unsigned int).
    static void RegisterClassDesc();

    CGlowScreenEffect(const char* shaderName, bool enabled);
    ~CGlowScreenEffect() override;

    bool CreateResources(std::uint32_t width, std::uint32_t height) override;
    // The renderer drops the data of the full-size target only.
    void ReleaseResources() override;
    bool Render(NiRenderTargetGroup* destination) override;
    // The full-size target; the blur targets keep their size.
    bool Resize(std::uint32_t width, std::uint32_t height) override;
    // The blur pass schedule.
    virtual bool SetParameter(std::uint32_t value);

    // The side of the blur targets; false before the resources exist.
    bool SetBlurSize(std::int32_t width, std::int32_t height);
    // The 16 sample offsets of the 4 x 4 down-scale into "g_fDownScaleOffsets".
    void ComputeDownScaleOffsets();
    // The 13 Gaussian weights and offsets of deviation `deviation`, heaviest first, into
    // "g_fSampleWeights" and "g_fSampleOffsets".
    void ComputeGaussianSamples(float deviation);

    // The configuration properties.
    bool GetEnable() const { return IsEnabled(); }
    void SetEnable(bool enable) { SetEnabled(enable); }
    float GetGlowness() const;
    void SetGlowness(float value);
    float GetBlendFactor() const;
    void SetBlendFactor(float value);
    float GetGaussFactor() const;
    void SetGaussFactor(float value);
    float GetDownScaling() const;
    void SetDownScaling(float value);
    std::uint32_t GetNumBlurring() const;
    void SetNumBlurring(std::uint32_t value);

    // The blur side 2 to the power of `downScaling`, at least 1.
    static std::int32_t BlurSideOf(float downScaling);
    // The tuning values back to their start (tests).
    static void ResetTuning();

    std::uint32_t GetPassSchedule() const { return m_uiNumBlurring; }
    std::int32_t GetBlurWidth() const { return m_iBlurWidth; }
    std::int32_t GetBlurHeight() const { return m_iBlurHeight; }
    CScreenEffect* GetDownScalePass() const { return m_pkDownScalePass.get(); }
    // The scene read at the down-scale's shared sample points (side + 1 square).
    CScreenEffect* GetGridPass() const { return m_pkGridPass.get(); }
    CScreenEffect* GetGlownessPass() const { return m_pkGlownessPass.get(); }
    CScreenEffect* GetBlurPassA() const { return m_pkBlurPassA.get(); }
    CScreenEffect* GetBlurPassB() const { return m_pkBlurPassB.get(); }

private:
    // The grid pass reads the scene, the down-scale pass reads the grid.
    void ChainDownScale();

    // Destruction order: blur B, blur A, down-scale, grid, glowness (members die in
    // reverse).
    std::unique_ptr<CScreenEffect> m_pkGlownessPass;
    std::unique_ptr<CScreenEffect> m_pkGridPass;
    std::unique_ptr<CScreenEffect> m_pkDownScalePass;
    std::unique_ptr<CScreenEffect> m_pkBlurPassA;
    std::unique_ptr<CScreenEffect> m_pkBlurPassB;
    std::uint32_t m_uiNumBlurring = 3;
    std::int32_t m_iDownScaleMode = 1;
    std::int32_t m_iBlurWidth = 256;
    std::int32_t m_iBlurHeight = 256;
};

/*
 * Makes a glow by scaling the scene down through a grid pass, blurring it in a few small passes
 * and letting the effect's quad combine it with the sharp scene. The blur passes own no targets:
 * blur A is built on the down-scale pass's target and blur B on the glowness pass's, so the small
 * passes take turns writing two textures. Each schedule in Render must end in the down-scale
 * target, since the quad has that one as map 1. Tuning values are shared by all glow effects and
 * reach the shaders as global constants, while the blur size and the pass schedule are kept per
 * effect.
 */
#include "effects/CGlowScreenEffect.h"

#include "engine/renderer_dx9/NiD3DShaderFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

NiImplementRTTI(CGlowScreenEffect, CScreenEffect);

const CRTTIClassDesc* CGlowScreenEffect::ms_pkClassDesc = nullptr;

namespace {

constexpr const char* kDownScaleShader = "FxDownScale4x4Filter";
constexpr const char* kDownScaleGridShader = "FxDownScaleGrid";
constexpr const char* kGlownessShader = "FxGlownessBlurringFilter";
constexpr const char* kGlowBlurShader = "FxBlurringFilter";

// The tuning values every glow effect shares.
struct GlowTuning {
    float m_fGlowness = 0.6f;
    float m_fBlendFactor = 0.5f;
    float m_fGaussFactor = 1.0f;
    float m_fDownScaling = 8.0f;
    std::uint32_t m_uiNumBlurring = 3;
};

// Built on the first call and then shared, so a setter called on one effect changes what the
// getters of the others return.
GlowTuning& Tuning() {
    static GlowTuning tuning;
    return tuning;
}

// The constant is global and holds until the next write, so it must be set just before the pass
// that is to use it.
void WriteSift(float x, float y) {
    const float sift[2] = {x, y};
    SetGlobalShaderConstant("g_ScreenSift", sizeof(sift), sift);
}

// Pass `from` drawn into the target of pass `into`.
void RunPass(CScreenEffect& from, const CScreenEffect& into) {
    from.Render(into.GetRenderTargetGroup());
}

} // namespace

void CGlowScreenEffect::RegisterClassDesc() {
    if (ms_pkClassDesc) {
        return;
    }
    CBaseObject::RegisterClassDesc();
    ms_pkClassDesc = CRTTIClassDesc::Make(
        "class CGlowScreenEffect", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
            desc.AddProperty("Enable", &CGlowScreenEffect::GetEnable,
                             &CGlowScreenEffect::SetEnable);
            desc.AddProperty("Glowness", &CGlowScreenEffect::GetGlowness,
                             &CGlowScreenEffect::SetGlowness);
            desc.AddProperty("BlendFactor", &CGlowScreenEffect::GetBlendFactor,
                             &CGlowScreenEffect::SetBlendFactor);
            desc.AddProperty("GaussFactor", &CGlowScreenEffect::GetGaussFactor,
                             &CGlowScreenEffect::SetGaussFactor);
            desc.AddProperty("DownScaling", &CGlowScreenEffect::GetDownScaling,
                             &CGlowScreenEffect::SetDownScaling);
            desc.AddProperty("NumBlurring", &CGlowScreenEffect::GetNumBlurring,
                             &CGlowScreenEffect::SetNumBlurring);
        });
}

CGlowScreenEffect::CGlowScreenEffect(const char* shaderName, bool enabled)
    : CScreenEffect(shaderName, enabled, KIND_GLOW) {
    m_bSupported = m_bSupported || DeviceHasShaderModel2();
}

CGlowScreenEffect::~CGlowScreenEffect() {
    m_pkBlurPassB.reset();
    m_pkBlurPassA.reset();
    m_pkDownScalePass.reset();
    m_pkGridPass.reset();
    m_pkGlownessPass.reset();
}

void CGlowScreenEffect::ResetTuning() {
    // Resets the shared values alone: shader constants already written, blur targets and schedules
    // stay as they are.
    Tuning() = GlowTuning{};
}

bool CGlowScreenEffect::CreateResources(std::uint32_t width, std::uint32_t height) {
    if (!m_bSupported) {
        return false;
    }
    m_pkDownScalePass = std::make_unique<CScreenEffect>(kDownScaleShader, true, KIND_AUXILIARY);
    m_pkGridPass = std::make_unique<CScreenEffect>(kDownScaleGridShader, true, KIND_AUXILIARY);
    m_pkGlownessPass = std::make_unique<CScreenEffect>(kGlownessShader, true, KIND_AUXILIARY);
    m_pkBlurPassA = std::make_unique<CScreenEffect>(kGlowBlurShader, true, KIND_AUXILIARY);
    m_pkBlurPassB = std::make_unique<CScreenEffect>(kGlowBlurShader, true, KIND_AUXILIARY);
    // The passes above are only objects so far; their targets follow once the base class has
    // succeeded.
    if (!CScreenEffect::CreateResources(width, height)) {
        return false;
    }
    const auto blurWidth = static_cast<std::uint32_t>(m_iBlurWidth);
    const auto blurHeight = static_cast<std::uint32_t>(m_iBlurHeight);
    // The order matters: blur A and blur B take over the targets of the down-scale and glowness
    // passes, which must exist by then. The grid has one sample point more than the blur target
    // per side, 257 for 256, as neighbouring pixels share the points between them.
    if (!m_pkDownScalePass->CreateResources(blurWidth, blurHeight) ||
        !m_pkGridPass->CreateForTarget(MakeTarget(blurWidth + 1, blurHeight + 1)) ||
        !m_pkGlownessPass->CreateResources(blurWidth, blurHeight) ||
        !m_pkBlurPassA->CreateForTarget(m_pkDownScalePass->GetTarget()) ||
        !m_pkBlurPassB->CreateForTarget(m_pkGlownessPass->GetTarget())) {
        return false;
    }
    SetQuadMap(1, m_pkDownScalePass->GetTarget());
    ChainDownScale();
    ComputeDownScaleOffsets();
    ComputeGaussianSamples(1.0f);
    return true;
}

void CGlowScreenEffect::ReleaseResources() {
    CScreenEffect::ReleaseResources();
}

bool CGlowScreenEffect::Render(NiRenderTargetGroup* destination) {
    if (!m_bInitialized) {
        return false;
    }
    // The passes are used without a null test; m_bInitialized stands for a finished
    // CreateResources.
    CScreenEffect& downScale = *m_pkDownScalePass;
    CScreenEffect& glowness = *m_pkGlownessPass;
    CScreenEffect& blurA = *m_pkBlurPassA;
    CScreenEffect& blurB = *m_pkBlurPassB;
    // Clears the shift left by the last pass of the previous frame, so that the grid and
    // down-scale passes start from zero.
    WriteSift(0.0f, 0.0f);
    // The down-scale's shared sample grid first; the down-scale pass reads it.
    m_pkGridPass->Render(m_pkGridPass->GetRenderTargetGroup());
    // One blur for schedules 0 to 2: the down-scale lands in the glowness target and the glowness
    // pass brings it back to the down-scale target.
    if (m_uiNumBlurring <= 2) {
        RunPass(downScale, glowness);
        WriteSift(0.0f, 0.002f);
        RunPass(glowness, downScale);
    } else if (m_uiNumBlurring == 3) {
        RunPass(downScale, blurA);
        WriteSift(-0.001f, 0.0f);
        RunPass(blurA, glowness);
        WriteSift(0.001f, 0.0f);
        RunPass(glowness, downScale);
    } else {
        // Four blurs for any schedule above 3. The writes go down-scale, glowness, down-scale,
        // glowness, down-scale target, so an even number of blurs after starting in the down-scale
        // target ends there again.
        RunPass(downScale, blurA);
        WriteSift(0.0f, 0.002f);
        RunPass(blurA, blurB);
        WriteSift(-0.001f, 0.0f);
        RunPass(blurB, blurA);
        WriteSift(0.001f, 0.0f);
        RunPass(blurA, glowness);
        WriteSift(0.0f, -0.002f);
        RunPass(glowness, downScale);
    }
    return CScreenEffect::Render(destination);
}

bool CGlowScreenEffect::Resize(std::uint32_t width, std::uint32_t height) {
    const bool resized = CScreenEffect::Resize(width, height);
    // The grid pass reads the full-size target, so its map is set again after the resize. Before
    // CreateResources there are no passes to join.
    if (m_pkDownScalePass) {
        ChainDownScale();
    }
    return resized;
}

bool CGlowScreenEffect::SetParameter(std::uint32_t value) {
    // Changes this effect's schedule but not the shared value; any number is accepted, as Render
    // sorts it into one of three cases.
    m_uiNumBlurring = value;
    return true;
}

bool CGlowScreenEffect::SetBlurSize(std::int32_t width, std::int32_t height) {
    if (!m_bInitialized) {
        return false;
    }
    if (width == m_iBlurWidth && height == m_iBlurHeight) {
        return true;
    }
    m_iBlurWidth = width;
    m_iBlurHeight = height;
    // The targets are at least one pixel a side, even for a zero or negative request.
    const auto w = static_cast<std::uint32_t>(std::max(width, 1));
    const auto h = static_cast<std::uint32_t>(std::max(height, 1));
    if (!m_pkDownScalePass->Resize(w, h) || !m_pkGridPass->Resize(w + 1, h + 1) ||
        !m_pkGlownessPass->Resize(w, h)) {
        return false;
    }
    // The blur passes must follow the resized targets, or they would keep writing to textures the
    // quad no longer reads.
    if (!m_pkBlurPassA->SetTarget(m_pkDownScalePass->GetTarget()) ||
        !m_pkBlurPassB->SetTarget(m_pkGlownessPass->GetTarget())) {
        return false;
    }
    SetQuadMap(1, m_pkDownScalePass->GetTarget());
    ChainDownScale();
    return true;
}

void CGlowScreenEffect::ChainDownScale() {
    m_pkGridPass->SetQuadMap(0, m_spTargetTexture);
    m_pkDownScalePass->SetQuadMap(0, m_pkGridPass->GetTarget());
}

// Places 16 points in a 4 x 4 square around the pixel centre, at -1.5, -0.5, 0.5 and 1.5 steps.
// With side 256, i = 1 and j = 2 fill floats 12 and 13 with 0.5 / 256 and -0.5 / 256.
void CGlowScreenEffect::ComputeDownScaleOffsets() {
    std::array<float, 32> offsets{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            offsets[2 * (4 * i + j)] =
                (static_cast<float>(j) - 1.5f) / static_cast<float>(m_iBlurHeight);
            offsets[2 * (4 * i + j) + 1] =
                (static_cast<float>(i) - 1.5f) / static_cast<float>(m_iBlurWidth);
        }
    }
    SetGlobalShaderConstant("g_fDownScaleOffsets", sizeof(offsets), offsets.data());
}

void CGlowScreenEffect::ComputeGaussianSamples(float deviation) {
    struct Sample {
        float m_fWeight;
        float m_fU;
        float m_fV;
    };
    // Exactly the cells of the 5 x 5 square with |x| + |y| up to 2: 1 centre, 4 at distance one
    // and 8 at distance two. A wider loop needs a larger array.
    std::array<Sample, 13> samples{};
    std::size_t count = 0;
    float sum = 0.0f;
    const float variance = deviation * deviation;
    // This factor is common to all weights and drops out when they are divided by their sum.
    const float scale = 1.0f / std::sqrt(2.0f * std::numbers::pi_v<float> * variance);
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            if (std::abs(x) + std::abs(y) > 2) {
                continue;
            }
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            const float weight = scale * std::exp(-(fx * fx + fy * fy) / (2.0f * variance));
            samples[count++] = {weight, fx / static_cast<float>(m_iBlurHeight),
                                fy / static_cast<float>(m_iBlurWidth)};
            sum += weight;
        }
    }
    // Stable, so samples of equal weight keep their loop order and the arrays come out the same
    // each time.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const Sample& a, const Sample& b) { return a.m_fWeight > b.m_fWeight; });
    // Room for 16 samples; the last three stay zero and add nothing.
    std::array<float, 64> weights{};
    std::array<float, 32> offsets{};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // For deviation 1 the centre becomes 0.184, its four neighbours 0.111 each, the diagonals
        // 0.068 and the far ends 0.025, one in total. A sum that is not above zero gives zero
        // weights instead of a division by it.
        const float normalised = sum > 0.0f ? samples[i].m_fWeight / sum : 0.0f;
        // The weight is repeated in four floats, so one multiply can scale a whole colour.
        std::fill_n(weights.begin() + static_cast<std::ptrdiff_t>(4 * i), 4, normalised);
        offsets[2 * i] = samples[i].m_fU;
        offsets[2 * i + 1] = samples[i].m_fV;
    }
    SetGlobalShaderConstant("g_fSampleWeights", sizeof(weights), weights.data());
    SetGlobalShaderConstant("g_fSampleOffsets", sizeof(offsets), offsets.data());
}

std::int32_t CGlowScreenEffect::BlurSideOf(float downScaling) {
    const auto side = static_cast<float>(std::pow(2.0, static_cast<double>(downScaling)));
    // Written as a negated test so that NaN ends up here as well as values below one: -1 gives 0.5
    // and so side 1.
    if (!(side >= 1.0f)) {
        return 1;
    }
    // The limit comes before the cast because converting a float beyond the integer's range is
    // undefined. Fractions are cut: 8 gives 256, 7.5 gives 181.
    return side >= 65536.0f ? 65536 : static_cast<std::int32_t>(side);
}

float CGlowScreenEffect::GetGlowness() const {
    return Tuning().m_fGlowness;
}

void CGlowScreenEffect::SetGlowness(float value) {
    Tuning().m_fGlowness = value;
    SetGlobalShaderConstant("g_fGlowness", sizeof(value), &value);
}

float CGlowScreenEffect::GetBlendFactor() const {
    return Tuning().m_fBlendFactor;
}

void CGlowScreenEffect::SetBlendFactor(float value) {
    Tuning().m_fBlendFactor = value;
    SetGlobalShaderConstant("g_fBlendFactor", sizeof(value), &value);
}

float CGlowScreenEffect::GetGaussFactor() const {
    return Tuning().m_fGaussFactor;
}

void CGlowScreenEffect::SetGaussFactor(float value) {
    Tuning().m_fGaussFactor = value;
    ComputeGaussianSamples(value);
}

float CGlowScreenEffect::GetDownScaling() const {
    return Tuning().m_fDownScaling;
}

void CGlowScreenEffect::SetDownScaling(float value) {
    Tuning().m_fDownScaling = value;
    const std::int32_t side = BlurSideOf(value);
    // Before the resources exist this returns false and changes no size; the shared value is
    // stored all the same.
    SetBlurSize(side, side);
}

std::uint32_t CGlowScreenEffect::GetNumBlurring() const {
    return Tuning().m_uiNumBlurring;
}

void CGlowScreenEffect::SetNumBlurring(std::uint32_t value) {
    Tuning().m_uiNumBlurring = value;
    // The shared value is what GetNumBlurring returns; this effect's own copy is what Render
    // follows.
    SetParameter(value);
}

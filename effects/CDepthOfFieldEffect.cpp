/*
 * Blurs the scene in two chained passes and lets the effect's own quad mix the result with the
 * sharp scene through a mask. CreateResources builds the passes and loads the mask, ChainBlurs
 * joins targets to maps, and Render runs blur A, blur B and the quad in that order.
 * LimitBlursToMask turns the mask's red values and two global shader constants into screen
 * rectangles for the passes. Its result is kept for one pair of constants, so code that remakes or
 * resizes the targets must clear m_bLimitFound before calling it.
 */
#include "effects/CDepthOfFieldEffect.h"

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>

NiImplementRTTI(CDepthOfFieldEffect, CScreenEffect);

const CRTTIClassDesc* CDepthOfFieldEffect::ms_pkClassDesc = nullptr;

namespace {

constexpr const char* kDofBlurShader = "FxBlur";
// How far the second blur reads around a pixel, and the pixel more that covers where the
// filtered read of the mask turns from one texel pair to the next.
constexpr int kBlurReach = 2;
constexpr int kEdgeSlack = 1;

// The float value of a one-float global shader constant.
bool ReadGlobalFloat(const char* name, float& value) {
    std::uint32_t size = 0;
    const void* data = nullptr;
    // A constant larger than one float is accepted and gives its first float; on failure `value`
    // stays as it was.
    if (!GetGlobalShaderConstant(name, size, data) || !data || size < sizeof(float)) {
        return false;
    }
    std::memcpy(&value, data, sizeof(float));
    return true;
}

// The first of the two texels (along one side of `count` texels stretched over `pixels`)
// a filtered read at the centre of pixel `p` takes, -1 before the first centre.
int FirstTexelRead(std::uint32_t p, std::uint32_t pixels, std::uint32_t count) {
    // Texel centres lie at half units, hence both halves: with 4 texels over 8 pixels, pixel 1
    // lands at 1.5 * 4 / 8 - 0.5 = 0.25 and reads texels 0 and 1.
    const double place = (static_cast<double>(p) + 0.5) * count / pixels - 0.5;
    // A plain cast would round towards zero: pixel 0 of that example lands at -0.25 and must give
    // -1, not 0.
    return static_cast<int>(std::floor(place));
}

} // namespace

void CDepthOfFieldEffect::RegisterClassDesc() {
    if (ms_pkClassDesc) {
        return;
    }
    // The base descriptor has to exist first, as Make takes its pointer as the parent.
    CBaseObject::RegisterClassDesc();
    ms_pkClassDesc = CRTTIClassDesc::Make(
        "class CDepthOfFieldEffect", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
            desc.AddProperty("Enable", &CDepthOfFieldEffect::GetEnable,
                             &CDepthOfFieldEffect::SetEnable);
        });
}

CDepthOfFieldEffect::CDepthOfFieldEffect(const char* shaderName, bool enabled)
    : CScreenEffect(shaderName, enabled, KIND_DEPTH_OF_FIELD) {
    m_bSupported = m_bSupported || DeviceHasShaderModel2();
}

CDepthOfFieldEffect::~CDepthOfFieldEffect() {
    m_pkBlurPassA.reset();
    m_pkBlurPassB.reset();
    m_spMaskTexture = nullptr;
}

bool CDepthOfFieldEffect::CreateResources(std::uint32_t width, std::uint32_t height) {
    if (!m_bSupported) {
        return false;
    }
    m_pkBlurPassA = std::make_unique<CScreenEffect>(kDofBlurShader, true, KIND_AUXILIARY);
    m_pkBlurPassB = std::make_unique<CScreenEffect>(kDofBlurShader, true, KIND_AUXILIARY);
    // The quad made next draws with the shader that needs no second render target.
    m_kShaderName = kDrawShader;
    const NiRenderer* renderer = NiRenderer::GetRenderer();
    const NiRenderTargetGroup* group = renderer ? renderer->GetDefaultRenderTargetGroup() : nullptr;
    // A zero side is replaced by that side of the default render target group; with no renderer or
    // group it stays zero.
    if (width == 0) {
        width = group ? group->GetWidth(0) : 0;
    }
    if (height == 0) {
        height = group ? group->GetHeight(0) : 0;
    }
    if (!CScreenEffect::CreateResources(width, height)) {
        return false;
    }
    // A missing mask is no failure: map 1 stays unset, ReadMask then returns false and the blurs
    // cover the whole screen.
    m_spMaskTexture = NiSourceTexture::CreateFromFile(kMaskFile, TargetFormat());
    if (m_spMaskTexture) {
        SetQuadMap(1, m_spMaskTexture);
    }
    if (!m_pkBlurPassA->CreateResources(width, height) ||
        !m_pkBlurPassB->CreateResources(width, height)) {
        return false;
    }
    ChainBlurs();
    // The passes are new and hold no rectangles yet; without this reset, unchanged constants would
    // make the next call return at once.
    m_bLimitFound = false;
    LimitBlursToMask();
    return true;
}

// Needs the targets of both passes and the scene target to exist. Resize calls it again so that
// the maps name the targets as they are after the resize.
void CDepthOfFieldEffect::ChainBlurs() {
    m_pkBlurPassA->SetQuadMap(0, m_spTargetTexture);
    m_pkBlurPassB->SetQuadMap(0, m_pkBlurPassA->GetTarget());
    SetQuadMap(2, m_pkBlurPassB->GetTarget());
}

void CDepthOfFieldEffect::ReleaseResources() {
    if (m_pkBlurPassA) {
        m_pkBlurPassA->ReleaseResources();
    }
    if (m_pkBlurPassB) {
        m_pkBlurPassB->ReleaseResources();
    }
    CScreenEffect::ReleaseResources();
}

bool CDepthOfFieldEffect::Render(NiRenderTargetGroup* destination) {
    if (!m_bInitialized) {
        return false;
    }
    LimitBlursToMask();
    // When the mask asks for no blur both passes are skipped and blur B's target keeps its old
    // content, which the quad does not show.
    if (m_bAnyBlur) {
        m_pkBlurPassA->Render(m_pkBlurPassA->GetRenderTargetGroup());
        m_pkBlurPassB->Render(m_pkBlurPassB->GetRenderTargetGroup());
    }
    return CScreenEffect::Render(destination);
}

bool CDepthOfFieldEffect::Resize(std::uint32_t width, std::uint32_t height) {
    if (!CScreenEffect::Resize(width, height)) {
        return false;
    }
    // Before CreateResources there are no passes, so the base class result is enough.
    if (!m_pkBlurPassA || !m_pkBlurPassB) {
        return true;
    }
    if (!m_pkBlurPassA->Resize(width, height) || !m_pkBlurPassB->Resize(width, height)) {
        return false;
    }
    ChainBlurs();
    // The rectangles are in screen pixels, so the old ones are wrong for the new size even if the
    // constants are the same.
    m_bLimitFound = false;
    LimitBlursToMask();
    return true;
}

bool CDepthOfFieldEffect::ReadMask(std::vector<std::uint8_t>& red, std::uint32_t& width,
                                   std::uint32_t& height) const {
    auto* source = dynamic_cast<NiSourceTexture*>(m_spMaskTexture.Get());
    NiImageConverter* converter = NiImageConverter::GetImageConverter();
    if (!source || !converter) {
        return false;
    }
    // The pixels may have gone to the renderer only: read them again for this and let
    // them go after.
    const bool loaded = !source->GetSourcePixelData();
    if (loaded) {
        source->LoadPixelDataFromFile();
    }
    const NiPixelData* pixels = source->GetSourcePixelData();
    NiPixelDataPtr rgba =
        pixels ? converter->ConvertPixelData(*pixels, NiPixelFormat::RGBA32, nullptr, false)
               : nullptr;
    if (loaded) {
        source->ReleasePixelData();
    }
    // Guards the loop below, which reads four bytes per pixel from level 0: a 256 x 256 mask needs
    // 262144 bytes.
    if (!rgba || rgba->GetWidth(0) == 0 || rgba->GetHeight(0) == 0 ||
        rgba->GetSizeInBytes(0) < std::size_t{rgba->GetWidth(0)} * rgba->GetHeight(0) * 4) {
        return false;
    }
    width = rgba->GetWidth(0);
    height = rgba->GetHeight(0);
    const std::uint8_t* bytes = rgba->GetPixels(0);
    red.resize(std::size_t{width} * height);
    for (std::size_t i = 0; i < red.size(); ++i) {
        red[i] = bytes[4 * i];
    }
    return true;
}

void CDepthOfFieldEffect::LimitBlursToMask() {
    float distance = 0.0f;
    float falloff = 0.0f;
    const bool known =
        ReadGlobalFloat("g_fDOFDistance", distance) && ReadGlobalFloat("g_fDOFFalloff", falloff);
    // Render comes here each time, so the mask is read and scanned again only after a change of
    // constants or a reset of m_bLimitFound.
    if (m_bLimitFound && known && distance == m_fLimitDistance && falloff == m_fLimitFalloff) {
        return;
    }
    // Unknown constants leave this false, so the next call tries again. A mask that cannot be read
    // with known constants is not retried until they change or the flag is reset.
    m_bLimitFound = known;
    m_fLimitDistance = distance;
    m_fLimitFalloff = falloff;
    m_bAnyBlur = true;
    std::vector<std::uint8_t> red;
    std::uint32_t maskWidth = 0;
    std::uint32_t maskHeight = 0;
    if (!known || !ReadMask(red, maskWidth, maskHeight)) {
        // Without the mask the quad reads no map 1: blur everywhere.
        m_pkBlurPassA->SetQuadRectangles({});
        m_pkBlurPassB->SetQuadRectangles({});
        return;
    }
    const std::vector<NiRect<int>> second = BlurRectangles(
        red, maskWidth, maskHeight, m_uiWidth, m_uiHeight, distance, falloff, kEdgeSlack);
    m_bAnyBlur = !second.empty();
    // With no rectangles the passes keep their old ones, which does no harm as Render skips them.
    // An empty list must not be handed on, since above it means the whole screen.
    if (m_bAnyBlur) {
        m_pkBlurPassB->SetQuadRectangles(second);
        // Blur A needs the wider margin because blur B reads its pixels: for blurred columns 100
        // to 110, B draws 99 to 111 and reads 97 to 113, which is what A draws with margin 3.
        m_pkBlurPassA->SetQuadRectangles(BlurRectangles(red, maskWidth, maskHeight, m_uiWidth,
                                                        m_uiHeight, distance, falloff,
                                                        kEdgeSlack + kBlurReach));
    }
}

// Finds runs of blurred pixels row by row and stacks equal rows into one rectangle. With a 4 x 4
// mask on 8 x 8 pixels and blur in texel (0, 0) alone, columns 0 to 2 of rows 0 to 2 read it;
// margin 1 grows that to left 0, right 4, top 0, bottom 4. Right and bottom are exclusive, and
// grown rectangles may overlap.
std::vector<NiRect<int>> CDepthOfFieldEffect::BlurRectangles(
    const std::vector<std::uint8_t>& red, std::uint32_t maskWidth, std::uint32_t maskHeight,
    std::uint32_t width, std::uint32_t height, float distance, float falloff, int margin) {
    std::vector<NiRect<int>> rectangles;
    if (maskWidth == 0 || maskHeight == 0 || red.size() < std::size_t{maskWidth} * maskHeight ||
        width == 0 || height == 0) {
        return rectangles;
    }
    // Whether texel (x, y), clamped to the mask, gives blur (NaN counts as blur).
    auto blurs = [&](int x, int y) {
        x = std::clamp(x, 0, static_cast<int>(maskWidth) - 1);
        y = std::clamp(y, 0, static_cast<int>(maskHeight) - 1);
        const float value =
            static_cast<float>(
                red[static_cast<std::size_t>(y) * maskWidth + static_cast<std::size_t>(x)]) /
            255.0f;
        // Written as a negated test so that NaN, which fails any comparison, counts as blur. With
        // distance 0.5 and falloff 2, red 51 (0.2) gives 0.6 and blurs, red 204 (0.8) gives -0.6
        // and does not.
        return !((distance - value) * falloff <= 0.0f);
    };
    std::vector<int> firstColumn(width);
    for (std::uint32_t x = 0; x < width; ++x) {
        firstColumn[x] = FirstTexelRead(x, width, maskWidth);
    }
    // The runs of blurred pixels of the rows since `top`, merged while rows repeat them.
    std::vector<std::pair<int, int>> runs;
    std::vector<std::pair<int, int>> open;
    int openTop = 0;
    auto close = [&](int bottom) {
        for (const auto& [left, right] : open) {
            rectangles.emplace_back(
                std::max(left - margin, 0), std::min(right + margin, static_cast<int>(width)),
                std::max(openTop - margin, 0), std::min(bottom + margin, static_cast<int>(height)));
        }
    };
    // FirstTexelRead gives -1 or more, so -2 matches no real row and row 0 is always scanned.
    int rowBand = -2;
    // One step past the last row, with no runs, closes what is still open at the bottom edge.
    for (std::uint32_t y = 0; y <= height; ++y) {
        const int band = y < height ? FirstTexelRead(y, height, maskHeight) : -2;
        // Rows with the same texel pair read the same texels and give the same runs, so one scan
        // serves them.
        if (band == rowBand && y < height) {
            continue;
        }
        runs.clear();
        if (y < height) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const int k = firstColumn[x];
                // The filtered value is a weighted mean of these four texels and the blur amount
                // before clamping is linear in it, so if none of the four blurs, no mix of them
                // can.
                const bool blur = blurs(k, band) || blurs(k + 1, band) || blurs(k, band + 1) ||
                                  blurs(k + 1, band + 1);
                if (!blur) {
                    continue;
                }
                if (!runs.empty() && runs.back().second == static_cast<int>(x)) {
                    ++runs.back().second;
                } else {
                    runs.emplace_back(static_cast<int>(x), static_cast<int>(x) + 1);
                }
            }
        }
        if (runs != open || y == height) {
            close(static_cast<int>(y));
            open = runs;
            openTop = static_cast<int>(y);
        }
        rowBand = band;
    }
    return rectangles;
}

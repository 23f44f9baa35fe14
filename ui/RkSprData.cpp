/*
 * Builds sprite data: parallel lists of frame quads and hit testers, with alpha properties and one
 * texture. The factories make a quad and a tester from a texture rectangle, from a list of
 * rectangles or from layout geometry. A tester remembers the uncut size and texture coordinates of
 * its frame, while resizing changes the shown size and the quad's vertices. Contains uses both
 * sizes to map a point to the mask, and the cut methods start from the remembered coordinates.
 */
#include "ui/RkSprData.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPixelFormat.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTexturingProperty.h"
#include "ui/RkLayoutGeometry.h"

namespace {

// Masks larger than this many texels are not built (the rectangle test stands in).
constexpr std::uint64_t kMaxMaskTexels = std::uint64_t{1} << 24;

// The frame's first quad: its four vertices, or null.
NiPoint3* FirstQuad(NiScreenElementsData* pkData) {
    if (!pkData) {
        return nullptr;
    }
    // Resizing rewrites exactly four corners, so a frame whose first polygon has another vertex
    // count is turned away. Further polygons of the frame are not looked at.
    const NiScreenElementsData::Polygon* pkPolygon = pkData->GetPolygon(0);
    if (!pkPolygon || pkPolygon->m_usNumVertices != 4) {
        return nullptr;
    }
    return pkData->GetVertices(0);
}

// Writes the corners in the order top-left, bottom-left, bottom-right, top-right, which the
// resizing methods read back as v[0] to v[3]. The bound is refreshed because the corners moved.
void SetQuad(NiScreenElementsData* pkData, float fLeft, float fTop, float fRight, float fBottom) {
    pkData->SetVertex(0, 0, NiPoint2(fLeft, fTop));
    pkData->SetVertex(0, 1, NiPoint2(fLeft, fBottom));
    pkData->SetVertex(0, 2, NiPoint2(fRight, fBottom));
    pkData->SetVertex(0, 3, NiPoint2(fRight, fTop));
    pkData->UpdateBound();
}

void SetQuadUV(NiScreenElementsData* pkData, float fLeft, float fTop, float fRight, float fBottom) {
    if (pkData->SetTextureRectangle(0, 0, fLeft, fTop, fRight, fBottom)) {
        pkData->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    }
}

// The mask of a texture rectangle from 32-bit RGBA pixels in memory; null when the
// texture's pixels are not such or the rectangle is too large.
std::unique_ptr<std::uint8_t[]> BuildMask(NiSourceTexture* pkTexture, std::int32_t x,
                                          std::int32_t y, std::uint32_t w, std::uint32_t h) {
    const NiPixelData* pkPixels = pkTexture->GetSourcePixelData();
    // Widened to 64 bits before multiplying: 65537 by 65536 would wrap to 65536 in 32 bits and
    // slip under the limit. 4096 by 4096 is exactly the limit and is still built.
    const std::uint64_t uiTexels = std::uint64_t{w} * h;
    if (!pkPixels || uiTexels == 0 || uiTexels > kMaxMaskTexels) {
        return nullptr;
    }
    const NiPixelFormat& kFormat = pkPixels->GetPixelFormat();
    if (kFormat.GetFormat() != NiPixelFormat::FORMAT_RGBA || kFormat.GetBitsPerPixel() != 32 ||
        pkPixels->GetPixelStride() != 4) {
        return nullptr;
    }
    const std::int64_t iImageW = pkPixels->GetWidth(0);
    const std::int64_t iImageH = pkPixels->GetHeight(0);
    const std::uint8_t* pucBase = pkPixels->GetPixels(0, 0);
    if (!pucBase ||
        std::uint64_t(iImageW) * std::uint64_t(iImageH) * 4 > pkPixels->GetSizeInBytes(0)) {
        return nullptr;
    }
    // Zero-filled, so texels of the rectangle that lie outside the image stay 0 and do not count
    // as hit.
    std::unique_ptr<std::uint8_t[]> pucMask(new std::uint8_t[uiTexels]());
    for (std::uint32_t row = 0; row < h; ++row) {
        const std::int64_t py = std::int64_t{y} + row;
        if (py < 0 || py >= iImageH) {
            continue;
        }
        for (std::uint32_t col = 0; col < w; ++col) {
            const std::int64_t px = std::int64_t{x} + col;
            if (px < 0 || px >= iImageW) {
                continue;
            }
            // Rows are packed, four bytes per pixel with alpha last: px 3, py 2 in an image 100
            // wide reads byte 203 * 4 + 3 = 815. An alpha above 0 counts as solid, however faint.
            const std::uint8_t ucAlpha = pucBase[(py * iImageW + px) * 4 + 3];
            pucMask[std::uint64_t{row} * w + col] = ucAlpha != 0 ? 1 : 0;
        }
    }
    return pucMask;
}

// Makes a tester that knows only the rectangle, with equal mask and shown size. The texture
// coordinates come from the frame's own quad, so that later cuts have a base to start from.
RkSprData::RkHitTesterPtr PlainTester(NiScreenElementsData* pkData, std::uint32_t w,
                                      std::uint32_t h, std::int32_t x, std::int32_t y) {
    RkSprData::RkHitTesterPtr spTester = new RkSprData::RkHitTester;
    spTester->m_iX = x;
    spTester->m_iY = y;
    spTester->m_uiMaskWidth = spTester->m_uiShownWidth = w;
    spTester->m_uiMaskHeight = spTester->m_uiShownHeight = h;
    if (pkData) {
        pkData->GetTextureQuad(0, 0, spTester->m_akUV[0], spTester->m_akUV[1], spTester->m_akUV[2],
                               spTester->m_akUV[3]);
    }
    return spTester;
}

} // namespace

// --- hit tester ---------------------------------------------------------------------------

bool RkSprData::RkHitTester::Contains(std::int32_t x, std::int32_t y) const {
    if (m_uiShownWidth == 0 || m_uiShownHeight == 0) {
        return false;
    }
    // Maps a point of the shown frame to the mask's grid: with a mask 200 wide shown at 50, x 10
    // looks at column 40. The 64-bit product keeps large coordinates from overflowing. x and y are
    // relative to the frame; m_iX and m_iY take no part.
    const std::int64_t mx = std::int64_t{x} * m_uiMaskWidth / m_uiShownWidth;
    const std::int64_t my = std::int64_t{y} * m_uiMaskHeight / m_uiShownHeight;
    if (mx < 0 || my < 0 || mx >= m_uiMaskWidth || my >= m_uiMaskHeight) {
        return false;
    }
    if (!m_pucMask) {
        return true;
    }
    return m_pucMask[my * m_uiMaskWidth + mx] != 0;
}

RkSprData::RkHitTesterPtr CreateHitTester(NiSourceTexture* pkTexture, bool bBuildMask,
                                          std::int32_t x, std::int32_t y, std::int32_t w,
                                          std::int32_t h) {
    // Negative sizes are refused because the tester stores them unsigned; a zero size is accepted
    // and gives a tester that contains nothing.
    if (!pkTexture || w < 0 || h < 0) {
        return nullptr;
    }
    RkSprData::RkHitTesterPtr spTester = new RkSprData::RkHitTester;
    spTester->m_iX = x;
    spTester->m_iY = y;
    spTester->m_uiMaskWidth = spTester->m_uiShownWidth = static_cast<std::uint32_t>(w);
    spTester->m_uiMaskHeight = spTester->m_uiShownHeight = static_cast<std::uint32_t>(h);
    const std::uint32_t uiTexW = pkTexture->GetWidth();
    const std::uint32_t uiTexH = pkTexture->GetHeight();
    const float fLeft = uiTexW ? float(x) / float(uiTexW) : 0.0f;
    const float fRight = uiTexW ? float(std::int64_t{x} + w) / float(uiTexW) : 0.0f;
    const float fTop = uiTexH ? float(y) / float(uiTexH) : 0.0f;
    const float fBottom = uiTexH ? float(std::int64_t{y} + h) / float(uiTexH) : 0.0f;
    spTester->m_akUV[RkSprData::RkHitTester::TOP_LEFT] = NiPoint2(fLeft, fTop);
    spTester->m_akUV[RkSprData::RkHitTester::BOTTOM_LEFT] = NiPoint2(fLeft, fBottom);
    spTester->m_akUV[RkSprData::RkHitTester::BOTTOM_RIGHT] = NiPoint2(fRight, fBottom);
    spTester->m_akUV[RkSprData::RkHitTester::TOP_RIGHT] = NiPoint2(fRight, fTop);
    // A mask that cannot be built is not a failure: m_pucMask stays null and Contains accepts the
    // whole rectangle.
    if (bBuildMask) {
        spTester->m_pucMask =
            BuildMask(pkTexture, x, y, spTester->m_uiMaskWidth, spTester->m_uiMaskHeight);
    }
    return spTester;
}

RkSprData::RkHitTesterPtr CreateHitTesterChain(NiSourceTexture* pkTexture, bool bBuildMask,
                                               const RkSprRect* pkRects, std::uint32_t uiCount) {
    if (!pkRects || uiCount == 0) {
        return nullptr;
    }
    RkSprData::RkHitTesterPtr spFirst;
    RkSprData::RkHitTester* pkLast = nullptr;
    for (std::uint32_t i = 0; i < uiCount; ++i) {
        const RkSprRect& kRect = pkRects[i];
        RkSprData::RkHitTesterPtr spTester = CreateHitTester(
            pkTexture, bBuildMask, kRect.m_iX, kRect.m_iY, kRect.m_iWidth, kRect.m_iHeight);
        // One bad rectangle drops the whole chain, so a returned chain has exactly uiCount testers
        // in rectangle order.
        if (!spTester) {
            return nullptr;
        }
        if (pkLast) {
            pkLast->m_spNext = spTester;
        } else {
            spFirst = spTester;
        }
        pkLast = spTester;
    }
    return spFirst;
}

// --- frames -------------------------------------------------------------------------------

void RkSprData::AddFrameWithTester(NiScreenElementsData* pkData, RkHitTester* pkTester) {
    // Both lists must grow together, since a frame number indexes the quad and its tester alike.
    m_kFrameData.Add(pkData);
    m_kHitTesters.Add(pkTester);
}

void RkSprData::AddFrameData(NiScreenElementsData* pkData, std::uint32_t w, std::uint32_t h,
                             std::int32_t x, std::int32_t y, bool bBuildMask) {
    RkHitTesterPtr spTester;
    // A mask needs the texture, so the texture has to be set before this call. The size limit
    // keeps the casts to signed from turning negative, and a refusal falls back to the plain
    // rectangle.
    if (bBuildMask && m_spTexture && w <= 0x7FFFFFFFu && h <= 0x7FFFFFFFu) {
        spTester = CreateHitTester(m_spTexture, true, x, y, static_cast<std::int32_t>(w),
                                   static_cast<std::int32_t>(h));
    }
    if (!spTester) {
        spTester = PlainTester(pkData, w, h, x, y);
    }
    AddFrameWithTester(pkData, spTester);
}

bool RkSprData::AddFrame(NiAVObject* pkRoot, const char* pcName) {
    if (!pkRoot || !pcName) {
        return false;
    }
    auto* pkGeometry = NiDynamicCast<NiGeometry>(pkRoot->GetObjectByName(pcName));
    if (!pkGeometry) {
        return false;
    }
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    // The layout position in x and y is dropped here. A caller who needs it must read it first,
    // because the build moves the source vertices to the origin.
    NiScreenElementsDataPtr spQuads = BuildScreenQuads(pkGeometry->GetModelData(), x, y, w, h);
    if (!spQuads) {
        return false;
    }
    AddFrameData(spQuads, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 0, 0,
                 false);
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkGeometry->GetProperty(NiProperty::ALPHA));
    // One entry per frame, because RkSpr looks the alpha property up by frame number.
    AddAlphaProperty(pkAlpha ? pkAlpha : NewBlendingAlphaProperty());
    return true;
}

std::uint32_t RkSprData::GetFrameWidth(std::uint32_t uiFrame) const {
    const RkHitTester* pkTester = GetHitTester(uiFrame);
    return pkTester ? pkTester->m_uiShownWidth : 0;
}

std::uint32_t RkSprData::GetFrameHeight(std::uint32_t uiFrame) const {
    const RkHitTester* pkTester = GetHitTester(uiFrame);
    return pkTester ? pkTester->m_uiShownHeight : 0;
}

bool RkSprData::SetFrameWidth(std::uint32_t uiFrame, std::uint32_t w, bool bFromRight) {
    RkHitTester* pkTester = GetHitTester(uiFrame);
    NiScreenElementsData* pkData = GetFrameData(uiFrame);
    const NiPoint3* v = pkTester ? FirstQuad(pkData) : nullptr;
    if (!v) {
        return false;
    }
    const float fWidth = static_cast<float>(w);
    const float fRight = v[2].x;
    float fNewLeft = 0.0f;
    float fNewRight = fWidth;
    // From the right, the right edge stays: a frame from 0 to 100 set to 30 runs from 70 to 100,
    // otherwise from 0 to 30. False is also returned when the compared edge is already in place,
    // so it does not only mean a missing frame.
    if (bFromRight) {
        fNewLeft = fRight - fWidth;
        fNewRight = fRight;
        if (fNewLeft == v[0].x) {
            return false;
        }
    } else if (fWidth == fRight) {
        return false;
    }
    // The mask width stays as it is, so Contains keeps scaling to the full frame's texels.
    pkTester->m_uiShownWidth = w;
    SetQuad(pkData, fNewLeft, 0.0f, fNewRight, v[1].y);
    return true;
}

bool RkSprData::SetFrameHeight(std::uint32_t uiFrame, std::uint32_t h, bool bFromBottom) {
    RkHitTester* pkTester = GetHitTester(uiFrame);
    NiScreenElementsData* pkData = GetFrameData(uiFrame);
    const NiPoint3* v = pkTester ? FirstQuad(pkData) : nullptr;
    if (!v) {
        return false;
    }
    const float fHeight = static_cast<float>(h);
    const float fBottom = v[1].y;
    float fNewTop = 0.0f;
    float fNewBottom = fHeight;
    // With the bottom kept, a frame 40 high set to 10 has its top at 30.
    if (bFromBottom) {
        fNewTop = fBottom - fHeight;
        fNewBottom = fBottom;
        if (fNewTop == v[0].y) {
            return false;
        }
    } else if (fHeight == v[2].y) {
        return false;
    }
    pkTester->m_uiShownHeight = h;
    SetQuad(pkData, 0.0f, fNewTop, v[2].x, fNewBottom);
    return true;
}

namespace {

// The texture range [start, end] of one axis of a frame cut to `share` of its `full`
// texels, kept at the end or at the start of the axis.
void CutRange(float& fStart, float& fEnd, std::uint32_t uiShare, std::uint32_t uiFull,
              bool bKeepEnd) {
    // A share of 0 counts as one texel. For 0.25 to 0.5 with 16 of 64 texels the delta is 0.0625,
    // giving 0.4375 to 0.5 with the end kept and 0.25 to 0.3125 with the start kept. A full size
    // of 0 collapses the range onto the kept edge.
    const float fShare = static_cast<float>(uiShare ? uiShare : 1);
    const float fDelta = uiFull ? (fEnd - fStart) * fShare / static_cast<float>(uiFull) : 0.0f;
    if (bKeepEnd) {
        fStart = fEnd - fDelta;
    } else {
        fEnd = fStart + fDelta;
    }
}

} // namespace

bool RkSprData::CutFrameWidth(std::uint32_t uiFrame, std::uint32_t w, bool bFromRight) {
    // The vertices go first: success proves that the tester and the quad exist, and a false leaves
    // the texture coordinates alone.
    if (!SetFrameWidth(uiFrame, w, bFromRight)) {
        return false;
    }
    const RkHitTester* pkTester = GetHitTester(uiFrame);
    // Starts from the tester's coordinates of the uncut frame, not the quad's current ones, so
    // repeated cuts do not add up: cutting a width of 100 to 50 and then to 80 shows 80 texels.
    NiPoint2 kTopLeft = pkTester->m_akUV[RkHitTester::TOP_LEFT];
    NiPoint2 kBottomRight = pkTester->m_akUV[RkHitTester::BOTTOM_RIGHT];
    CutRange(kTopLeft.x, kBottomRight.x, w, pkTester->m_uiMaskWidth, bFromRight);
    SetQuadUV(GetFrameData(uiFrame), kTopLeft.x, kTopLeft.y, kBottomRight.x, kBottomRight.y);
    return true;
}

bool RkSprData::CutFrameHeight(std::uint32_t uiFrame, std::uint32_t h, bool bFromBottom) {
    if (!SetFrameHeight(uiFrame, h, bFromBottom)) {
        return false;
    }
    const RkHitTester* pkTester = GetHitTester(uiFrame);
    NiPoint2 kTopLeft = pkTester->m_akUV[RkHitTester::TOP_LEFT];
    NiPoint2 kBottomRight = pkTester->m_akUV[RkHitTester::BOTTOM_RIGHT];
    CutRange(kTopLeft.y, kBottomRight.y, h, pkTester->m_uiMaskHeight, bFromBottom);
    SetQuadUV(GetFrameData(uiFrame), kTopLeft.x, kTopLeft.y, kBottomRight.x, kBottomRight.y);
    return true;
}

// --- factories ----------------------------------------------------------------------------

NiAlphaProperty* NewBlendingAlphaProperty() {
    auto* pkAlpha = new NiAlphaProperty;
    // The result is the source times its alpha plus the destination times the rest: alpha 0.25
    // gives a quarter of the sprite over three quarters of the background.
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_INVSRCALPHA);
    return pkAlpha;
}

RkSprDataPtr CreateSprDataFromTexture(NiSourceTexture* pkTexture, bool bBuildMask, std::int32_t x,
                                      std::int32_t y, std::int32_t w, std::int32_t h) {
    RkSprData::RkHitTesterPtr spTester = CreateHitTester(pkTexture, bBuildMask, x, y, w, h);
    // This also covers a null texture, which is dereferenced below for its size.
    if (!spTester) {
        return nullptr;
    }
    RkSprDataPtr spData = new RkSprData;
    spData->SetTexture(pkTexture);
    spData->AddFrameWithTester(
        CreateScreenQuad(pkTexture->GetWidth(), pkTexture->GetHeight(), x, y, w, h), spTester);
    return spData;
}

RkSprDataPtr CreateSprDataFromTextureGrid(NiSourceTexture* pkTexture, bool bBuildMask,
                                          const RkSprRect* pkRects, std::uint32_t uiCount) {
    RkSprData::RkHitTesterPtr spTester =
        CreateHitTesterChain(pkTexture, bBuildMask, pkRects, uiCount);
    if (!spTester) {
        return nullptr;
    }
    RkSprDataPtr spData = new RkSprData;
    spData->SetTexture(pkTexture);
    for (std::uint32_t i = 0; i < uiCount && spTester; ++i) {
        const RkSprRect& kRect = pkRects[i];
        // The next tester must be saved before the link is cleared, or the rest of the chain would
        // be lost. Clearing makes each frame's tester stand alone.
        RkSprData::RkHitTesterPtr spNext = spTester->m_spNext;
        spTester->m_spNext = nullptr;
        spData->AddFrameWithTester(CreateScreenQuad(pkTexture->GetWidth(), pkTexture->GetHeight(),
                                                    kRect.m_iX, kRect.m_iY, kRect.m_iWidth,
                                                    kRect.m_iHeight),
                                   spTester);
        spTester = spNext;
    }
    return spData;
}

RkSprDataPtr CreateSprDataFromLayout(NiAVObject* pkRoot, const char* pcName, std::int32_t& x,
                                     std::int32_t& y, NiSourceTexture* pkTexture) {
    if (!pkRoot || !pcName) {
        return nullptr;
    }
    NiAVObject* pkFound = pkRoot->GetObjectByName(pcName);
    NiAVObject* pkObject = nullptr;
    // The name may belong to a group, whose first geometry is then used, whereas AddFrame needs
    // the named object itself to be a geometry.
    if (!pkFound || !FindFirstGeometry(pkFound, pkObject)) {
        return nullptr;
    }
    auto* pkGeometry = NiDynamicCast<NiGeometry>(pkObject);
    if (!pkGeometry) {
        return nullptr;
    }
    std::int32_t w = 0, h = 0;
    NiScreenElementsDataPtr spQuads = BuildScreenQuads(pkGeometry->GetModelData(), x, y, w, h);
    if (!spQuads) {
        return nullptr;
    }
    RkSprDataPtr spData = new RkSprData;
    if (!pkTexture) {
        auto* pkTexturing =
            NiDynamicCast<NiTexturingProperty>(pkGeometry->GetProperty(NiProperty::TEXTURING));
        if (pkTexturing) {
            pkTexture = NiDynamicCast<NiSourceTexture>(pkTexturing->GetBaseTexture());
        }
    }
    spData->SetTexture(pkTexture);
    auto* pkAlpha = NiDynamicCast<NiAlphaProperty>(pkGeometry->GetProperty(NiProperty::ALPHA));
    spData->AddAlphaProperty(pkAlpha ? pkAlpha : NewBlendingAlphaProperty());
    // The tester starts at 0, 0 because the quad now does; the layout position goes to the caller
    // in x and y.
    spData->AddFrameData(spQuads, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), 0,
                         0, false);
    return spData;
}

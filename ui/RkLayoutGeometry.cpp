/*
 * Turns layout geometry into screen quads in pixels and offers small walks over the scene tree.
 * Vertices are measured into an Extent and rounded to a pixel rectangle, then BuildScreenQuads
 * sorts each group of six triangle indices into the four corners of a new polygon. Building
 * rewrites the source vertices, so a caller that needs the old rectangle must read it with
 * GetLayoutNodeRect beforehand. The recursive tree helpers rely on their own null check to skip
 * empty child slots.
 */
#include "ui/RkLayoutGeometry.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiLight.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiDX9TextureData.h"

#include <cmath>
#include <limits>

namespace {

// Layout coordinates beyond this are not pixels of any screen; refusing them keeps the
// rounding to integers defined.
constexpr float kMaxLayoutCoord = 1.0e7f;

// Rounds half up, truncating toward zero as the layout convention does.
std::int32_t Quantize(float v) {
    // 10.4 becomes 10 and 10.5 becomes 11. The cast is defined because the values come from an
    // extent whose vertices passed IsPixelCoord, so they fit 32 bits.
    return static_cast<std::int32_t>(v + 0.5f);
}

bool IsPixelCoord(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxLayoutCoord;
}

// Starts inverted, minimum at the largest float and maximum at the lowest, so the first vertex
// measured replaces all four values. Without a vertex it is no rectangle, which is why
// MeasureVertices refuses an empty array.
struct Extent {
    float m_fMinX = std::numeric_limits<float>::max();
    float m_fMinY = std::numeric_limits<float>::max();
    float m_fMaxX = std::numeric_limits<float>::lowest();
    float m_fMaxY = std::numeric_limits<float>::lowest();
};

// The extent of the vertices; false when there are none or one is not a pixel coordinate.
bool MeasureVertices(const NiPoint3* pkVertex, std::uint16_t usCount, Extent& kExtent) {
    if (!pkVertex || usCount == 0) {
        return false;
    }
    for (std::uint16_t i = 0; i < usCount; ++i) {
        const NiPoint3& p = pkVertex[i];
        if (!IsPixelCoord(p.x) || !IsPixelCoord(p.y)) {
            return false;
        }
        kExtent.m_fMinX = std::min(kExtent.m_fMinX, p.x);
        kExtent.m_fMinY = std::min(kExtent.m_fMinY, p.y);
        kExtent.m_fMaxX = std::max(kExtent.m_fMaxX, p.x);
        kExtent.m_fMaxY = std::max(kExtent.m_fMaxY, p.y);
    }
    return true;
}

void ExtentToRect(const Extent& kExtent, std::int32_t& x, std::int32_t& y, std::int32_t& w,
                  std::int32_t& h) {
    x = Quantize(kExtent.m_fMinX);
    y = Quantize(kExtent.m_fMinY);
    // The size is the difference of the rounded edges, not the rounded difference, so rectangles
    // that share an edge also share it in pixels. 10.4 to 20.6 gives 10 and 21, width 11, although
    // 10.2 alone would round to 10.
    w = Quantize(kExtent.m_fMaxX) - x;
    h = Quantize(kExtent.m_fMaxY) - y;
}

// The values are both indices into aiCorner and the vertex numbers inside the screen quad, so
// changing the order changes the winding of the quads BuildScreenQuads makes.
enum Corner { TOP_LEFT = 0, BOTTOM_LEFT = 1, BOTTOM_RIGHT = 2, TOP_RIGHT = 3 };

} // namespace

NiScreenElementsDataPtr NewScreenQuadData(std::uint16_t usQuads, std::uint16_t usTextureSets) {
    const int iQuads = usQuads ? usQuads : 1;
    return new NiScreenElementsData(false, true, usTextureSets ? usTextureSets : 1, iQuads, 1,
                                    4 * iQuads, 1, 2 * iQuads, 1);
}

NiScreenElementsDataPtr CreateScreenQuad(std::uint32_t uiTexWidth, std::uint32_t uiTexHeight,
                                         std::int32_t x, std::int32_t y, std::int32_t w,
                                         std::int32_t h) {
    NiScreenElementsDataPtr pkData = NewScreenQuadData();
    const int iHandle = pkData->InsertPolygon(4);
    pkData->SetRectangle(iHandle, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    const float fTexW = static_cast<float>(uiTexWidth);
    const float fTexH = static_cast<float>(uiTexHeight);
    // Texels divided by the texture size give texture coordinates: x 64 and w 32 in a texture 256
    // wide give 0.25 and 0.375.
    const float fLeft = uiTexWidth ? static_cast<float>(x) / fTexW : 0.0f;
    const float fRight = uiTexWidth ? static_cast<float>(x + w) / fTexW : 0.0f;
    const float fTop = uiTexHeight ? static_cast<float>(y) / fTexH : 0.0f;
    const float fBottom = uiTexHeight ? static_cast<float>(y + h) / fTexH : 0.0f;
    pkData->SetTextureRectangle(iHandle, 0, fLeft, fTop, fRight, fBottom);
    pkData->UpdateBound();
    return pkData;
}

NiScreenElementsDataPtr CreateScreenRect(std::int32_t w, std::int32_t h) {
    NiScreenElementsDataPtr pkData = NewScreenQuadData();
    const int iHandle = pkData->InsertPolygon(4);
    pkData->SetRectangle(iHandle, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    pkData->UpdateBound();
    return pkData;
}

NiScreenElementsDataPtr BuildScreenQuads(NiGeometryData* pkData, std::int32_t& x, std::int32_t& y,
                                         std::int32_t& w, std::int32_t& h, float dx, float dy,
                                         std::uint16_t usTextureSets) {
    auto* pkTris = NiDynamicCast<NiTriShapeData>(pkData);
    if (!pkTris) {
        return nullptr;
    }
    const std::uint16_t usVertices = pkTris->GetVertexCount();
    NiPoint3* pkVertex = pkTris->GetVertices();
    const std::uint16_t* pusList = pkTris->GetTriList();
    // Six indices make a quad and leftovers are ignored, so 20 indices give 3 quads.
    const std::uint32_t uiQuads = pusList ? pkTris->GetTriListLength() / 6 : 0;
    // Four vertices per quad must fit the 16-bit counts of screen elements.
    if (!pkVertex || usVertices == 0 || uiQuads == 0 || uiQuads > 0xFFFF / 4 || !IsPixelCoord(dx) ||
        !IsPixelCoord(dy)) {
        return nullptr;
    }
    // Checked before a vertex is touched, so a refusal up to here leaves the source as it was. The
    // loops below index pkVertex without further tests.
    for (std::uint32_t i = 0; i < uiQuads * 6; ++i) {
        if (pusList[i] >= usVertices) {
            return nullptr;
        }
    }
    for (std::uint16_t i = 0; i < usVertices; ++i) {
        pkVertex[i].x += dx;
        pkVertex[i].y += dy;
    }
    Extent kExtent;
    if (!MeasureVertices(pkVertex, usVertices, kExtent)) {
        return nullptr;
    }
    // Moves the common corner to the origin. With x from 100 to 164 and dx 5, the vertices end at
    // 0 to 64 while x reports 105 and w 64. Building again from the same data without an offset
    // therefore reports 0, 0.
    for (std::uint16_t i = 0; i < usVertices; ++i) {
        pkVertex[i].x -= kExtent.m_fMinX;
        pkVertex[i].y -= kExtent.m_fMinY;
    }
    pkTris->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED);
    ExtentToRect(kExtent, x, y, w, h);

    const NiPoint2* pkUV = pkTris->GetTextureSet(0);
    // Room for every quad at once (layouts with many quads would otherwise regrow the
    // arrays once per quad).
    NiScreenElementsDataPtr spOut = NewScreenQuadData(static_cast<std::uint16_t>(uiQuads), usTextureSets);
    for (std::uint32_t q = 0; q < uiQuads; ++q) {
        const std::uint16_t* pusGroup = pusList + q * 6;
        NiPoint3 kCentre(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < 6; ++i) {
            kCentre.x += pkVertex[pusGroup[i]].x;
            kCentre.y += pkVertex[pusGroup[i]].y;
        }
        // Two corners appear in both triangles, but they lie on a diagonal, so the mean is still
        // the centre of a rectangle: x values 0, 0, 64, 64, 64, 0 sum to 192 and give 32.
        kCentre.x /= 6.0f;
        kCentre.y /= 6.0f;
        int aiCorner[4] = {-1, -1, -1, -1};
        for (int i = 0; i < 6; ++i) {
            const NiPoint3& p = pkVertex[pusGroup[i]];
            // y grows downward, so the smaller y is the top. When two vertices fall in one corner
            // the later index wins. A group with no width or no height has all its vertices on one
            // side, leaves corners at -1 and is refused below.
            const bool bRight = p.x > kCentre.x;
            const bool bTop = p.y <= kCentre.y;
            const Corner eCorner =
                bRight ? (bTop ? TOP_RIGHT : BOTTOM_RIGHT) : (bTop ? TOP_LEFT : BOTTOM_LEFT);
            aiCorner[eCorner] = pusGroup[i];
        }
        for (int iCorner : aiCorner) {
            if (iCorner < 0) {
                return nullptr;
            }
        }
        const int iHandle = spOut->InsertPolygon(4);
        if (iHandle < 0) {
            return nullptr;
        }
        NiPoint2 akUV[4];
        for (std::uint16_t c = 0; c < 4; ++c) {
            const NiPoint3& p = pkVertex[aiCorner[c]];
            spOut->SetVertex(iHandle, c, NiPoint2(p.x, p.y));
            // Coordinates follow the chosen vertex, so a picture mirrored in the layout stays
            // mirrored.
            akUV[c] = pkUV ? pkUV[aiCorner[c]] : NiPoint2(0.0f, 0.0f);
        }
        for (std::uint16_t usSet = 0; usSet < spOut->GetTextureSetCount(); ++usSet) {
            spOut->SetTextureQuad(iHandle, usSet, akUV[0], akUV[1], akUV[2], akUV[3]);
        }
        spOut->UpdateBound();
    }
    return spOut;
}

bool GetLayoutNodeRect(NiAVObject* pkRoot, const char* pcName, std::int32_t& x, std::int32_t& y,
                       std::int32_t& w, std::int32_t& h) {
    if (!pkRoot || !pcName) {
        return false;
    }
    auto* pkGeometry = NiDynamicCast<NiGeometry>(pkRoot->GetObjectByName(pcName));
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    Extent kExtent;
    // The vertices are measured as stored, without the node's translation, and the outputs keep
    // their old values when this fails.
    if (!pkData || !MeasureVertices(pkData->GetVertices(), pkData->GetVertexCount(), kExtent)) {
        return false;
    }
    ExtentToRect(kExtent, x, y, w, h);
    return true;
}

NiProperty* FindPropertyInTree(NiAVObject* pkObject, int iType) {
    if (!pkObject) {
        return nullptr;
    }
    if (NiProperty* pkProperty = pkObject->GetProperty(iType)) {
        return pkProperty;
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (NiProperty* pkProperty = FindPropertyInTree(pkNode->GetAt(i), iType)) {
                return pkProperty;
            }
        }
    }
    return nullptr;
}

void RemovePropertyFromTree(NiAVObject* pkObject, int iType) {
    if (!pkObject) {
        return;
    }
    // Repeats until RemoveProperty reports nothing left, so duplicates of the type on one object
    // go too.
    while (pkObject->RemoveProperty(iType)) {
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            RemovePropertyFromTree(pkNode->GetAt(i), iType);
        }
    }
}

void SetLightsSwitch(NiAVObject* pkObject, bool bOn) {
    if (!pkObject) {
        return;
    }
    if (auto* pkLight = NiDynamicCast<NiLight>(pkObject)) {
        pkLight->SetSwitchState(bOn);
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            SetLightsSwitch(pkNode->GetAt(i), bOn);
        }
    }
}

NiAVObject* SetNodePosXY(NiAVObject* pkObject, float x, float y) {
    if (pkObject) {
        const NiPoint3& kOld = pkObject->GetTranslate();
        pkObject->SetTranslate(NiPoint3(x, y, kOld.z));
    }
    return pkObject;
}

IDirect3DBaseTexture9* GetD3DTexture(const NiTexture* pkTexture) {
    // Null renderer data passes through dynamic_cast as null, so it takes the same exit as data of
    // another renderer.
    const auto* pkData =
        pkTexture ? dynamic_cast<const NiDX9TextureData*>(pkTexture->GetRendererData()) : nullptr;
    return pkData ? pkData->GetDeviceTexture() : nullptr;
}

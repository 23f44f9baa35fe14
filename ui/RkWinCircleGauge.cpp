/*
 * Shows a value as a pie-like fill made of 45 degree triangles. Create takes two private copies of
 * a shape: one is drawn and deformed, the other stays whole as the source for restoring it.
 * SetValue limits its input and calls UpdateShape, which turns the value into an angle, restores
 * the triangles up to that angle, slides one corner of the triangle the angle falls in, and
 * collapses those after it. The triangles must follow one another in fill order, with the centre
 * as the first corner of each.
 */
#include "ui/RkWinCircleGauge.h"

#include "engine/geometry/NiTriShapeData.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kSliceDegrees = 45.0f;
constexpr std::uint32_t kSliceCount = 8;

NiTriShapeData* ShapeData(NiTriShape* pkShape) {
    return pkShape ? NiDynamicCast<NiTriShapeData>(pkShape->GetModelData()) : nullptr;
}

// The fill must begin in the first slice; an angle in the other slices (or one that is
// not a number) cannot start a fill.
bool IsStartAngleUsable(float fStart) {
    // The test has no lower bound, so minus infinity passes; Create therefore tests for finite
    // angles as well.
    return fStart < kSliceDegrees || fStart > 360.0f - kSliceDegrees;
}

// The slice index of an angle, toward zero, held to 0 .. uiCount - 1.
std::int32_t SliceOf(float fAngle, std::uint32_t uiCount) {
    // 100 degrees gives 2.2 and so slice 2. A full 360 with 8 slices gives 8 and is held to 7.
    // Negative angles and NaN give 0. The count must be at least 1, since 0 would wrap in the
    // subtraction below.
    const float fSlice = std::trunc(fAngle / kSliceDegrees);
    if (!(fSlice > 0.0f)) {
        return 0;
    }
    const float fLast = static_cast<float>(uiCount - 1);
    return static_cast<std::int32_t>(fSlice < fLast ? fSlice : fLast);
}

} // namespace

// Copies a shape so that each triangle owns its three vertices: 8 triangles around a shared centre
// become 24 separate corners. UpdateShape depends on this, because moving a corner must not pull a
// neighbouring triangle along. Normals, colours and further texture sets are left out, while the
// property objects are shared with the source. Null is returned for a shape without usable
// triangle data.
NiTriShapePtr CopyShapeUnshared(NiTriShape* pkShape) {
    NiTriShapeData* pkData = ShapeData(pkShape);
    if (!pkData || !pkData->GetTriList() || !pkData->GetVertices()) {
        return nullptr;
    }
    const std::uint32_t uiTriangles = pkData->GetTriangleCount();
    const std::uint32_t uiCorners = uiTriangles * 3;
    // The new vertex count and indices are 16 bits wide, hence the upper limit; the last test
    // keeps the loops inside the source list.
    if (uiTriangles == 0 || uiCorners > 0xFFFFu || uiCorners > pkData->GetTriListLength()) {
        return nullptr;
    }
    const std::uint16_t* pusList = pkData->GetTriList();
    const std::uint16_t usVertices = pkData->GetVertexCount();
    // All indices are checked before anything is allocated, so the early return has nothing to
    // free.
    for (std::uint32_t i = 0; i < uiCorners; ++i) {
        if (pusList[i] >= usVertices) {
            return nullptr;
        }
    }
    const NiPoint3* pkSrcPos = pkData->GetVertices();
    const NiPoint2* pkSrcUV = pkData->GetTextureSetCount() ? pkData->GetTextures() : nullptr;
    auto* pkPos = new NiPoint3[uiCorners];
    NiPoint2* pkUV = pkSrcUV ? new NiPoint2[uiCorners] : nullptr;
    auto* pusNewList = new std::uint16_t[uiCorners];
    for (std::uint32_t i = 0; i < uiCorners; ++i) {
        pkPos[i] = pkSrcPos[pusList[i]];
        if (pkUV) {
            pkUV[i] = pkSrcUV[pusList[i]];
        }
        pusNewList[i] = static_cast<std::uint16_t>(i);
    }
    // The new shape takes over the arrays, so they are not deleted here.
    NiTriShapePtr spCopy =
        new NiTriShape(static_cast<std::uint16_t>(uiCorners), pkPos, nullptr, nullptr, pkUV,
                       pkUV ? 1 : 0, 0, static_cast<std::uint16_t>(uiTriangles), pusNewList);
    // Properties are added at the head, so walking from the tail keeps the source order.
    const NiPropertyList& kProps = pkShape->GetPropertyList();
    std::vector<NiProperty*> kOrdered;
    for (auto pos = kProps.GetHeadPos(); pos;) {
        kOrdered.push_back(kProps.GetNext(pos));
    }
    for (auto it = kOrdered.rbegin(); it != kOrdered.rend(); ++it) {
        spCopy->AddProperty(*it);
    }
    spCopy->UpdateProperties();
    spCopy->UpdateEffects();
    return spCopy;
}

RkWinCircleGauge::~RkWinCircleGauge() = default;

RkWinCircleGauge* RkWinCircleGauge::New(std::int32_t x, std::int32_t y, NiTriShape* pkShape,
                                        std::uint32_t uiDirection, float fStartAngle,
                                        float fEndAngle, NiNode* pkParent) {
    return NewRegisteredWindow<RkWinCircleGauge>([&](RkWinCircleGauge& kGauge) {
        return kGauge.Create(x, y, pkShape, uiDirection, fStartAngle, fEndAngle, pkParent);
    });
}

bool RkWinCircleGauge::Create(std::int32_t x, std::int32_t y, NiTriShape* pkShape,
                              std::uint32_t uiDirection, float fStartAngle, float fEndAngle,
                              NiNode* pkParent) {
    if (!IsStartAngleUsable(fStartAngle) || !std::isfinite(fStartAngle) ||
        !std::isfinite(fEndAngle)) {
        return false;
    }
    // Two separate copies are needed: UpdateShape overwrites corners of the first and could not
    // restore them without the second.
    NiTriShapePtr spShape = CopyShapeUnshared(pkShape);
    NiTriShapePtr spSource = CopyShapeUnshared(pkShape);
    if (!spShape || !spSource) {
        return false;
    }
    // The window's size is the rectangle of the shape's corners, each edge rounded.
    NiTriShapeData* pkData = ShapeData(spShape);
    const NiPoint3* pkPos = pkData->GetVertices();
    float fMinX = pkPos[0].x, fMaxX = pkPos[0].x, fMinY = pkPos[0].y, fMaxY = pkPos[0].y;
    for (std::uint16_t i = 1; i < pkData->GetVertexCount(); ++i) {
        fMinX = std::min(fMinX, pkPos[i].x);
        fMaxX = std::max(fMaxX, pkPos[i].x);
        fMinY = std::min(fMinY, pkPos[i].y);
        fMaxY = std::max(fMaxY, pkPos[i].y);
    }
    // Edges are rounded before subtracting: 0.4 and 63.6 become 0 and 64, a width of 64.
    const double dWidth = std::trunc(double{fMaxX} + 0.5) - std::trunc(double{fMinX} + 0.5);
    const double dHeight = std::trunc(double{fMaxY} + 0.5) - std::trunc(double{fMinY} + 0.5);
    // Written so that NaN fails as well; it also keeps the casts to 32 bits below in range.
    if (!(dWidth >= 0.0 && dWidth <= 0xFFFFFFFFu && dHeight >= 0.0 && dHeight <= 0xFFFFFFFFu)) {
        return false;
    }

    // The shape and its size have passed their checks by now, so an earlier shape is given up only
    // for a usable one.
    if (m_spShape) {
        DetachChild(m_spShape);
    }
    m_spShape = spShape;
    AttachChild(m_spShape, true);
    m_spShape->UpdateProperties();
    m_spShape->SetAppCulled(false);
    m_spSourceShape = spSource;
    m_fStartAngle = fStartAngle;
    m_fEndAngle = fEndAngle;
    m_uiDirection = uiDirection;
    return RkWin::Create(x, y, static_cast<std::uint32_t>(dWidth),
                         static_cast<std::uint32_t>(dHeight), pkParent, nullptr, 0);
}

// The maximum comes first here, the reverse of RkWinBar::SetValue. A maximum of 0 or less also
// forces the value to 0, which UpdateShape shows as the start angle.
void RkWinCircleGauge::SetValue(float fMax, float fValue) {
    // Written so that a value that is not a number becomes 0.
    fMax = fMax > 0.0f ? fMax : 0.0f;
    fValue = fValue > 0.0f ? fValue : 0.0f;
    // The comparison uses the value before it is limited: 150 of 100 is stored as 100, so
    // repeating that call cuts the shape again with the same result.
    if (fMax == m_fMax && fValue == m_fValue) {
        return;
    }
    m_fMax = fMax;
    m_fValue = std::min(fValue, fMax);
    UpdateShape();
}

void RkWinCircleGauge::UpdateShape() {
    NiTriShapeData* pkData = ShapeData(m_spShape);
    NiTriShapeData* pkSource = ShapeData(m_spSourceShape);
    if (!IsStartAngleUsable(m_fStartAngle) || !pkData || !pkSource) {
        return;
    }
    float fAngle = m_fStartAngle;
    if (m_fMax != 0.0f) {
        // From 0 to 360 degrees, 25 of 100 gives 90 degrees, which falls in slice 2.
        fAngle += (m_fEndAngle - m_fStartAngle) * m_fValue / m_fMax;
    }
    // Very large or infinite inputs can overflow the product; the gauge then shows the start
    // angle.
    if (!std::isfinite(fAngle)) {
        fAngle = m_fStartAngle;
    }
    // The smaller count keeps every index below valid in both copies.
    const std::uint32_t uiTriangles =
        std::min<std::uint32_t>(pkData->GetTriangleCount(), pkSource->GetTriangleCount());
    // Truncation toward zero lets through only starts strictly between -45 and 45 degrees; for
    // others the shape is left as it is.
    if (uiTriangles == 0 || std::trunc(m_fStartAngle / kSliceDegrees) != 0.0f) {
        return;
    }
    const std::int32_t k = SliceOf(fAngle, uiTriangles);
    const std::int32_t e = SliceOf(m_fEndAngle, uiTriangles);

    NiPoint3* P = pkData->GetVertices();
    NiPoint2* Q = pkData->GetTextureSetCount() ? pkData->GetTextures() : nullptr;
    const NiPoint3* P0 = pkSource->GetVertices();
    const NiPoint2* Q0 = pkSource->GetTextureSetCount() ? pkSource->GetTextures() : nullptr;
    const bool bUV = Q && Q0;

    // Slices up to the angle's own are whole again.
    const std::uint32_t uiRestored = static_cast<std::uint32_t>(k + 1) * 3;
    std::copy(P0, P0 + uiRestored, P);
    if (bUV) {
        std::copy(Q0, Q0 + uiRestored, Q);
    }

    // The moving corner is the rim corner at the slice's far edge: the one that lies on
    // the expected side of the slice's centre in both x and y.
    const std::uint32_t b = static_cast<std::uint32_t>(k) * 3;
    const float fMeanX = (P0[b].x + P0[b + 1].x + P0[b + 2].x) / 3.0f;
    const float fMeanY = (P0[b].y + P0[b + 1].y + P0[b + 2].y) / 3.0f;
    const std::uint32_t uiSlice = static_cast<std::uint32_t>(k);
    // True for slices 7, 0, 1 and 2; direction 1 mirrors the gauge in x and swaps the halves.
    bool bLowX = (uiSlice + 1) % kSliceCount <= 3;
    if (m_uiDirection == 1) {
        bLowX = !bLowX;
    }
    // True for slices 1 to 4, whichever way the gauge runs.
    const bool bLowY = (uiSlice + 7) % kSliceCount <= 3;
    std::int32_t h = -1;
    for (std::int32_t c = 0; c < 3 && h < 0; ++c) {
        const NiPoint3& kP = P0[b + static_cast<std::uint32_t>(c)];
        const bool bX = bLowX ? kP.x < fMeanX : kP.x > fMeanX;
        const bool bY = bLowY ? kP.y < fMeanY : kP.y > fMeanY;
        if (bX && bY) {
            h = c;
        }
    }
    if (h < 0) {
        return;
    }
    const std::uint32_t uiH = b + static_cast<std::uint32_t>(h);
    // Picks the rim corner the fill comes from. With the centre as corner 0, direction 0 pairs
    // moving corner 1 with corner 2, and other directions pair corner 2 with corner 1.
    const std::uint32_t uiU =
        b + static_cast<std::uint32_t>((h + (m_uiDirection == 0 ? 1 : 2)) % 3);

    // The corner slides along the rim edge from the other rim corner; the rim is a square,
    // so the tangent of the angle gives the share of the edge. The constants are the
    // system's own approximations of pi and pi / 2.
    const float t = fAngle * 3.14f / 180.0f;
    // Slices 0, 3, 4 and 7 slide along x, the other four along y. The tangent repeats every 180
    // degrees, so slices 4 to 7 reuse the cases of 0 to 3.
    switch (k % 4) {
    case 0: {
        // At 30 degrees the tangent is about 0.58, so the corner stands 58 percent of the way
        // along its edge.
        const float f = std::tan(t);
        P[uiH].x = P0[uiU].x + (P0[uiH].x - P0[uiU].x) * f;
        if (bUV) {
            Q[uiH].x = Q0[uiU].x + (Q0[uiH].x - Q0[uiU].x) * f;
        }
        break;
    }
    case 3: {
        const float f = std::tan(-t);
        P[uiH].x = P0[uiU].x + (P0[uiH].x - P0[uiU].x) * (1.0f - f);
        if (bUV) {
            Q[uiH].x = Q0[uiU].x + (Q0[uiH].x - Q0[uiU].x) * (1.0f - f);
        }
        break;
    }
    case 1: {
        // Past the square's corner the share is counted from that corner: at 60 degrees f is about
        // 0.58, so the moving corner has covered 42 percent of this edge.
        const float f = std::tan(1.57f - t);
        P[uiH].y = P0[uiU].y + (P0[uiH].y - P0[uiU].y) * (1.0f - f);
        if (bUV) {
            Q[uiH].y = Q0[uiU].y + (Q0[uiH].y - Q0[uiU].y) * (1.0f - f);
        }
        break;
    }
    default: {
        // At 90 degrees f is close to 0, so slice 2 starts with no visible width and grows from
        // there.
        const float f = std::tan(t - 1.57f);
        P[uiH].y = P0[uiU].y + (P0[uiH].y - P0[uiU].y) * f;
        if (bUV) {
            Q[uiH].y = Q0[uiU].y + (Q0[uiH].y - Q0[uiU].y) * f;
        }
        break;
    }
    }

    // The slices after it up to the end angle's slice shrink to their centre corner.
    for (std::int32_t i = k + 1; i <= e; ++i) {
        const std::uint32_t c = static_cast<std::uint32_t>(i) * 3;
        P[c + 1] = P[c];
        P[c + 2] = P[c];
    }
    // The arrays were changed in place, so the marks are needed for the renderer to pick up the
    // new corners.
    pkData->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED | NiGeometryData::TEXTURES_CHANGED);
}

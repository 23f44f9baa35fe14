/*
 * Sorts scene objects into a quad tree that grows on demand under a root the caller supplies. Init
 * must come first, since Insert refuses to work with a zero cell size. Insert turns an object's
 * world bound into a box of cells, Level picks how deep that box may sink, and GetNode walks
 * there, making quads on the way. Optimize then prunes childless quads, and FindCullUpdateNode
 * later walks the same named quads to switch off updates outside a square.
 */
#include "world/WdMakeQuadScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void WdMakeQuadScene::Init(int iMaxLevel, int iGridSize, float fCellSize, NiNode* pkRoot) {
    m_iMaxLevel = iMaxLevel;
    m_iGridSize = iGridSize;
    m_fCellSize = fCellSize;
    m_pkRoot = pkRoot;
    m_iDepth = 0;
    // Counts the bits of the grid size, which is the level of a single cell: 8 passes through 8,
    // 4, 2, 1 and gives 4. A negative size counts as 0.
    for (unsigned int uiSize = static_cast<unsigned int>(std::max(iGridSize, 0)); uiSize != 0;
         uiSize >>= 1) {
        ++m_iDepth;
    }
}

int WdMakeQuadScene::Level(int iXa, int iXb, int iYa, int iYb, bool bStrict) const {
    bool bOutside = false;
    auto hold = [&](int iValue) {
        if (iValue < 0 || iValue > m_iGridSize) {
            bOutside = true;
            return std::clamp(iValue, 0, std::max(m_iGridSize, 0));
        }
        return iValue;
    };
    iXa = hold(iXa);
    iXb = hold(iXb);
    iYa = hold(iYa);
    iYb = hold(iYb);
    if (bOutside && bStrict) {
        return -1;
    }
    // The XOR keeps the bits in which the two ends differ, and each shift climbs one level until
    // both ends share a square. With grid 8 (depth 4), cells 2 and 3 differ by 1, so one shift
    // gives level 3; cells 3 and 4 differ by 7, so three shifts give level 1, the root. Held
    // coordinates have at most m_iDepth bits, so the count cannot fall below 0.
    unsigned int uiDx = static_cast<unsigned int>(iXa ^ iXb);
    unsigned int uiDy = static_cast<unsigned int>(iYa ^ iYb);
    int iLevel = m_iDepth;
    while (uiDx + uiDy != 0) {
        uiDx >>= 1;
        uiDy >>= 1;
        --iLevel;
    }
    return std::min(iLevel, m_iMaxLevel);
}

NiNode* WdMakeQuadScene::MakeQuadNode() {
    auto* pkQuad = new NiNode;
    pkQuad->SetName(kQuadName);
    constexpr std::uint16_t kSelectiveBits =
        NiAVObject::SELECTIVE_UPDATE_MASK | NiAVObject::SELECTIVE_XFORMS_MASK |
        NiAVObject::SELECTIVE_PROP_CONTROLLER_MASK | NiAVObject::SELECTIVE_RIGID_MASK;
    // Clears all four selective bits before setting two, so the node's other flags survive.
    pkQuad->SetFlags(static_cast<std::uint16_t>(
        (pkQuad->GetFlags() & ~kSelectiveBits) | NiAVObject::SELECTIVE_UPDATE_MASK |
        NiAVObject::SELECTIVE_RIGID_MASK));
    return pkQuad;
}

NiNode* WdMakeQuadScene::GetNode(int iLevel, int iX, int iY) {
    if (iLevel < 0 || !m_pkRoot) {
        return nullptr;
    }
    if (iLevel <= 0) {
        return m_pkRoot;
    }
    NiNode* pkNode = m_pkRoot;
    for (int iDepth = 0;;) {
        const int iOuter = m_iGridSize >> iDepth;
        ++iDepth;
        const int iInner = m_iGridSize >> iDepth;
        // Stops before the divisions below would divide by zero: grid 8 at level 4 reaches 8 >> 4
        // = 0.
        if (iOuter <= 0 || iInner <= 0) {
            return pkNode; // deeper than the grid has cells
        }
        // The mathematical remainder: cells left of the grid wrap as cells right of it do.
        iX = ((iX % iOuter) + iOuter) % iOuter;
        iY = ((iY % iOuter) + iOuter) % iOuter;
        // The x half adds 1 and the y half adds 2. In a grid of 8, cell (5, 2) gives child 1, then
        // wraps to (1, 2) in a square of 4 and gives child 2.
        const unsigned int uiChild = static_cast<unsigned int>(iX / iInner + 2 * (iY / iInner));
        if (pkNode->GetChildCount() < 4) {
            for (int i = 0; i < 4; ++i) {
                pkNode->AttachChild(MakeQuadNode(), true);
            }
        }
        if (iDepth == iLevel) {
            return pkNode;
        }
        // A grid size that is no power of two can push the index past 3: size 5 halves to 2, and
        // cell (4, 4) gives 6.
        if (uiChild >= pkNode->GetArrayCount()) {
            return pkNode;
        }
        auto* pkChild = NiDynamicCast<NiNode>(pkNode->GetAt(uiChild));
        if (!pkChild || !pkChild->GetName() || pkChild->GetName()[0] != kQuadName[0]) {
            return pkNode;
        }
        pkNode = pkChild;
    }
}

NiNode* WdMakeQuadScene::Insert(NiAVObject* pkObject) {
    if (!pkObject || m_fCellSize == 0.0f) {
        return nullptr;
    }
    // The bound must be current before the call, as nothing here updates it. Height plays no part.
    const NiBound& kBound = pkObject->GetWorldBound();
    const float fX = kBound.GetCenter().x;
    const float fY = kBound.GetCenter().y;
    const float fR = kBound.GetRadius();
    const float fCell = m_fCellSize;
    auto cell = [](float fValue) {
        // Far outside the grid all cells clamp alike; keep the conversion defined.
        return static_cast<int>(std::clamp(fValue, -1.0e9f, 1.0e9f));
    };
    // With cell size 10 and grid 8, x 25 and radius 6 span cells 1 to 3, which gives level 2 if y
    // stays in one cell.
    const int iLevel = Level(cell((fX - fR) / fCell), cell((fX + fR) / fCell),
                             cell((fY - fR) / fCell), cell((fY + fR) / fCell), false);
    NiNode* pkNode = GetNode(iLevel, cell(fX / fCell), cell(fY / fCell));
    if (pkNode) {
        pkNode->AttachChild(pkObject, true);
    }
    return pkNode;
}

void WdMakeQuadScene::Optimize() {
    Optimizer kOptimizer;
    // GetNode finds quads by slot, so pruning belongs after the last Insert.
    kOptimizer.Traverse(m_pkRoot, &NiNode::ms_RTTI, nullptr);
}

int WdMakeQuadScene::Optimizer::Visit(NiAVObject* pkObject, void*) {
    auto* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (pkNode && pkNode->GetName() && std::strcmp(pkNode->GetName(), kQuadName) == 0 &&
        pkNode->GetChildCount() == 0 && pkNode->GetParent()) {
        // Traverse holds its own reference to the child, so detaching cannot destroy it during
        // this step.
        pkNode->GetParent()->DetachChild(pkNode);
        return SKIP;
    }
    return DESCEND;
}

int FindCullUpdateNode::Visit(NiAVObject* pkObject, void* pvContext) {
    if (!pkObject || !pvContext) {
        return STOP;
    }
    auto* pkNode = NiDynamicCast<NiNode>(pkObject);
    if (!pkNode) {
        return SKIP;
    }
    if (!pkNode->GetName() || std::strcmp(pkNode->GetName(), WdMakeQuadScene::kQuadName) != 0) {
        return DESCEND;
    }
    const auto& kContext = *static_cast<const Context*>(pvContext);
    const NiBound& kBound = pkNode->GetWorldBound();
    const float fCx = kBound.GetCenter().x;
    const float fCy = kBound.GetCenter().y;
    const float fR = kBound.GetRadius();
    const float fX = kContext.m_fCenterX;
    const float fY = kContext.m_fCenterY;
    const float fH = kContext.m_fHalfSize;
    // Tests the square around the bound's circle, and touching counts as overlap: with centre 0
    // and half size 50, a quad at x 80 with radius 30 is still walked into.
    if (fX - fH <= fCx + fR && fX + fH >= fCx - fR && fY - fH <= fCy + fR && fY + fH >= fCy - fR) {
        return DESCEND;
    }
    // A quad already switched off is not listed again, so the list gains just the quads this walk
    // changed.
    if (pkNode->GetSelectiveUpdate()) {
        pkNode->SetFlags(
            static_cast<std::uint16_t>(pkNode->GetFlags() & ~NiAVObject::SELECTIVE_UPDATE_MASK));
        if (kContext.m_pkFound) {
            kContext.m_pkFound->emplace_back(pkNode);
        }
    }
    return SKIP;
}

#include "ui/RkWinSceneSnapshot.h"

#include "engine/core/NiAVObject.h"
#include "engine/core/NiControllerCount.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiTimeController.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "ui/RkTextGeometry.h"
#include "ui/RkFadeTextGeometry.h"
#include "ui/RkWin.h"
#include "ui/SpScreenGeometryClip.h"
#include "ui/SpScreenText.h"

#include <bit>
#include <cstring>

namespace {

// Kinds whose update is exactly the node's or the shape's (no update step of their own).
bool IsPlainNodeKind(const NiRTTI* pkType) {
    return pkType == &NiNode::ms_RTTI || pkType == &NiSortAdjustNode::ms_RTTI;
}

bool IsPlainShapeKind(const NiRTTI* pkType) {
    return pkType == &NiScreenElements::ms_RTTI || pkType == &NiTriShape::ms_RTTI ||
           pkType == &NiTriStrips::ms_RTTI || pkType == &SpScreenGeometryClip::ms_RTTI;
}

// Text nodes lay out their pending text in their update (while shown); with nothing
// pending their update is a node's. Fading text also changes with the clock while its life
// runs down or its fade runs: that counts as pending.
bool IsTextKind(const NiRTTI* pkType) {
    return pkType == &SpScreenText::ms_RTTI || pkType == &RkTextGeometry::ms_RTTI ||
           pkType == &RkEditTextGeometry::ms_RTTI || pkType == &RkPasswdTextGeometry::ms_RTTI ||
           pkType == &RkImeEditTextGeometry::ms_RTTI || pkType == &RkFadeTextGeometry::ms_RTTI;
}

bool HasTextPending(const NiAVObject& kObject) {
    if (kObject.GetTypeObject() == &RkFadeTextGeometry::ms_RTTI &&
        static_cast<const RkFadeTextGeometry&>(kObject).IsRunning()) {
        return true;
    }
    return static_cast<const SpScreenText&>(kObject).IsDirty() && !kObject.GetAppCulled();
}

// Something the update runs on its own: controllers of the object or of its properties.
bool RunsControllers(const NiAVObject& kObject) {
    if (kObject.GetControllers()) {
        return true;
    }
    const NiPropertyList& kProperties = kObject.GetPropertyList();
    for (auto pos = kProperties.GetHeadPos(); pos;) {
        const NiProperty* pkProperty = kProperties.GetNext(pos);
        if (pkProperty && pkProperty->GetControllers()) {
            return true;
        }
    }
    return false;
}

bool SameFloat(float a, float b) {
    // Bit for bit: a value written again unchanged still matches, and nothing is taken
    // for equal that the update would treat differently (0 and -0, NaNs).
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool SamePoint(const NiPoint3& a, const NiPoint3& b) {
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}

bool SameTransform(const NiTransform& a, const NiTransform& b) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (!SameFloat(a.m_kRotate.GetEntry(row, col), b.m_kRotate.GetEntry(row, col))) {
                return false;
            }
        }
    }
    return SamePoint(a.m_kTranslate, b.m_kTranslate) && SameFloat(a.m_fScale, b.m_fScale);
}

bool SameBound(const NiBound& a, const NiBound& b) {
    return SamePoint(a.GetCenter(), b.GetCenter()) && SameFloat(a.GetRadius(), b.GetRadius());
}

} // namespace

void RkWinSceneSnapshot::Clear() {
    m_kEntries.clear();
    m_kProperties.clear();
    m_pkParent = nullptr;
}

bool RkWinSceneSnapshot::Capture(const NiAVObject& kRoot) {
    m_kEntries.clear();
    m_kProperties.clear();
    m_uiControllerCount = NiGetControllerAttachCount();
    const NiNode* pkParent = kRoot.GetParent();
    m_pkParent = pkParent;
    m_kParentWorld = pkParent ? pkParent->GetWorldTransform() : NiTransform();
    if (!CaptureObject(kRoot)) {
        Clear();
        return false;
    }
    return true;
}

bool RkWinSceneSnapshot::CaptureObject(const NiAVObject& kObject) {
    const NiRTTI* pkType = kObject.GetTypeObject();
    const bool bWindow = pkType->IsKindOf(&RkWin::ms_RTTI);
    const bool bText = IsTextKind(pkType);
    const bool bNode = bWindow || bText || IsPlainNodeKind(pkType);
    const bool bShape = !bNode && IsPlainShapeKind(pkType);
    if ((!bNode && !bShape) || RunsControllers(kObject) || kObject.GetCollisionObject() ||
        (bText && HasTextPending(kObject))) {
        return false;
    }
    Entry kEntry;
    kEntry.m_eKind = bWindow ? kWindow : bText ? kText : bNode ? kNode : kShape;
    kEntry.m_pkObject = &kObject;
    kEntry.m_pkType = pkType;
    kEntry.m_usFlags = kObject.GetFlags();
    kEntry.m_kLocal = kObject.GetLocalTransform();
    kEntry.m_kWorld = kObject.GetWorldTransform();
    kEntry.m_kWorldBound = kObject.GetWorldBound();
    kEntry.m_uiFirstProperty = static_cast<std::uint32_t>(m_kProperties.size());
    const NiPropertyList& kProperties = kObject.GetPropertyList();
    for (auto pos = kProperties.GetHeadPos(); pos;) {
        m_kProperties.push_back(kProperties.GetNext(pos));
    }
    kEntry.m_uiProperties =
        static_cast<std::uint32_t>(m_kProperties.size()) - kEntry.m_uiFirstProperty;
    if (bShape) {
        const auto& kShape = static_cast<const NiGeometry&>(kObject);
        if (kShape.GetSkinInstance()) {
            return false;
        }
        kEntry.m_pkModelData = kShape.GetModelData();
        if (kEntry.m_pkModelData) {
            kEntry.m_kModelBound = kEntry.m_pkModelData->GetBound();
        }
        m_kEntries.push_back(kEntry);
        return true;
    }
    // A hidden window's update stops at the window: what lies beneath does not count
    // until it shows again (which changes its flags).
    const auto& kNode = static_cast<const NiNode&>(kObject);
    const bool bStops = bWindow && kObject.GetAppCulled();
    const std::size_t uiAt = m_kEntries.size();
    m_kEntries.push_back(kEntry);
    if (bStops) {
        return true;
    }
    std::uint32_t uiChildren = 0;
    for (unsigned int i = 0; i < kNode.GetArrayCount(); ++i) {
        if (const NiAVObject* pkChild = kNode.GetAt(i)) {
            if (!CaptureObject(*pkChild)) {
                return false;
            }
            ++uiChildren;
        }
    }
    m_kEntries[uiAt].m_uiChildren = uiChildren;
    return true;
}

bool RkWinSceneSnapshot::Matches(const NiAVObject& kRoot) const {
    if (m_kEntries.empty()) {
        return false;
    }
    const NiNode* pkParent = kRoot.GetParent();
    if (pkParent != m_pkParent ||
        (pkParent && !SameTransform(pkParent->GetWorldTransform(), m_kParentWorld))) {
        return false;
    }
    const std::uint32_t uiControllers = NiGetControllerAttachCount();
    const bool bControllers = uiControllers != m_uiControllerCount;
    std::size_t uiIndex = 0;
    if (!MatchObject(kRoot, uiIndex, bControllers) || uiIndex != m_kEntries.size()) {
        return false;
    }
    m_uiControllerCount = uiControllers;
    return true;
}

bool RkWinSceneSnapshot::MatchObject(const NiAVObject& kObject, std::size_t& uiIndex,
                                     bool bControllers) const {
    if (uiIndex >= m_kEntries.size()) {
        return false;
    }
    const Entry& kEntry = m_kEntries[uiIndex++];
    // The same kind at the same place, reading the same and holding what the update wrote.
    if (kEntry.m_pkObject != &kObject || kEntry.m_usFlags != kObject.GetFlags() ||
        !SameTransform(kEntry.m_kLocal, kObject.GetLocalTransform()) ||
        !SameTransform(kEntry.m_kWorld, kObject.GetWorldTransform()) ||
        !SameBound(kEntry.m_kWorldBound, kObject.GetWorldBound()) ||
        kEntry.m_pkType != kObject.GetTypeObject() || kObject.GetCollisionObject() ||
        (bControllers && RunsControllers(kObject))) {
        return false;
    }
    // The same properties: without a new one no controller came in unseen (attaching one
    // to a known property moves the attach count).
    const NiPropertyList& kProperties = kObject.GetPropertyList();
    std::uint32_t uiProperty = kEntry.m_uiFirstProperty;
    const std::uint32_t uiEnd = kEntry.m_uiFirstProperty + kEntry.m_uiProperties;
    for (auto pos = kProperties.GetHeadPos(); pos;) {
        if (uiProperty == uiEnd || m_kProperties[uiProperty++] != kProperties.GetNext(pos)) {
            return false;
        }
    }
    if (uiProperty != uiEnd) {
        return false;
    }
    if (kEntry.m_eKind == kShape) {
        const auto& kShape = static_cast<const NiGeometry&>(kObject);
        const NiGeometryData* pkData = kShape.GetModelData();
        return !kShape.GetSkinInstance() && pkData == kEntry.m_pkModelData &&
               (!pkData || SameBound(pkData->GetBound(), kEntry.m_kModelBound));
    }
    if (kEntry.m_eKind == kText && HasTextPending(kObject)) {
        return false;
    }
    if (kEntry.m_eKind == kWindow && kObject.GetAppCulled()) {
        return true;
    }
    const auto& kNode = static_cast<const NiNode&>(kObject);
    // The walk waits on memory, one object after another: ask for the children's first
    // lines at once, so that their loads overlap.
    for (unsigned int i = 0; i < kNode.GetArrayCount(); ++i) {
        if (const NiAVObject* pkChild = kNode.GetAt(i)) {
            const char* pcChild = reinterpret_cast<const char*>(pkChild);
            __builtin_prefetch(pcChild);
            __builtin_prefetch(pcChild + 64);
            __builtin_prefetch(pcChild + 128);
        }
    }
    std::uint32_t uiChildren = 0;
    for (unsigned int i = 0; i < kNode.GetArrayCount(); ++i) {
        if (const NiAVObject* pkChild = kNode.GetAt(i)) {
            if (++uiChildren > kEntry.m_uiChildren || !MatchObject(*pkChild, uiIndex, bControllers)) {
                return false;
            }
        }
    }
    return uiChildren == kEntry.m_uiChildren;
}

// Binding a sequence's channels to the controllers and blend interpolators of a scene.

#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiStringHelpers.h"

#include <cstring>
#include <utility>

namespace {

// Ties the channels of a sequence to controllers in the scene and to the blend interpolators in
// those controllers' slots. Bind first converts channels of an old layout and looks up the
// accumulation root, then lets SetupMultiTargetController serve the transform channels, and
// afterwards searches a controller for the channels still without a blend. A non-null
// m_pkBlendInterp marks a channel as bound, and the second pass skips it. Interpolator items and
// ID tags are parallel arrays, so index i must mean the same channel in both, and SortItems
// reorders them together at the end.
constexpr const char kSequenceBindTransformType[] = "NiTransformController";

// Null equals only null: a tag without an ID matches a controller without one, but not a
// controller whose ID is an empty string.
bool SequenceBindSame(const char* a, const char* b) {
    return a && b ? std::strcmp(a, b) == 0 : a == b;
}

// The first controller of the target's chain of that class whose id is `id`.
NiInterpController* SequenceBindFindController(NiObjectNET* target, const char* type,
                                               const char* id) {
    for (NiTimeController* walk = target->GetControllers(); walk; walk = walk->GetNext()) {
        auto* controller = NiDynamicCast<NiInterpController>(walk);
        // The exact class name is compared, so a controller of a class derived from `type` does
        // not match.
        if (controller && SequenceBindSame(walk->GetTypeObject()->GetName(), type) &&
            SequenceBindSame(controller->GetControllerID(), id)) {
            return controller;
        }
    }
    return nullptr;
}

// The property of the object's list whose class is `type`; null when none.
NiProperty* SequenceBindFindProperty(NiAVObject* object, const char* type) {
    for (const NiPropertyPtr& property : object->GetPropertyList()) {
        if (property && std::strcmp(property->GetTypeObject()->GetName(), type) == 0) {
            return property;
        }
    }
    return nullptr;
}

} // namespace

// The result tells whether a controller was created, not whether a channel was bound; Bind uses it
// to decide on refreshing the update flags.
bool NiControllerSequence::SetupMultiTargetController(NiAVObject* root,
                                                      NiAVObjectPalette* palette) {
    NiControllerManager* manager = m_pkOwner;
    const bool accumulates = manager && manager->GetCumulative();
    bool changed = false;
    auto* multi = NiDynamicCast<NiMultiTargetTransformController>(
        root->GetController(NiGetRTTI(NiMultiTargetTransformController)));
    if (!multi) {
        unsigned int count = 0;
        for (unsigned int i = 0; i < m_uiArraySize; ++i) {
            const char* type = m_pkIDTagArray[i].GetControllerType();
            count += type && StringCompareNoCase(type, kSequenceBindTransformType) == 0;
        }
        if (count == 0) {
            return false;
        }
        // Counts from 65535 up are cut to 65534 so that the cast cannot wrap: 65536 would
        // otherwise become 0 slots.
        NiMultiTargetTransformControllerPtr created = new NiMultiTargetTransformController(
            static_cast<unsigned short>(count < 0xFFFF ? count : 0xFFFE));
        created->SetTarget(root);
        created->SetManagerControlled(true);
        if (manager && manager->GetTarget() == root) {
            manager->PlaceAfterManager(created);
        }
        multi = created;
        changed = true;
    }
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        const IDTag& tag = m_pkIDTagArray[i];
        if (!SequenceBindSame(tag.GetControllerType(), kSequenceBindTransformType)) {
            continue;
        }
        NiAVObject* object = palette->GetAVObject(tag.GetAVObjectName());
        // With cumulative blending the accumulation root is left to Bind's second pass, which
        // creates its blend with the accumulate flag. This needs m_pkAccumRoot to be set before
        // the call.
        if (!object || (accumulates && object == m_pkAccumRoot) || !multi->CanTarget(object)) {
            continue;
        }
        // An object that already has a slot keeps it, so several channels or sequences that move
        // the same object share one blend.
        unsigned short slot = multi->FindTarget(object);
        if (slot == NiInterpController::INVALID_INDEX) {
            slot = multi->FindFreeSlot();
            if (slot == NiInterpController::INVALID_INDEX) {
                continue;
            }
            multi->SetTargetAt(slot, object);
        }
        // This comes after the slot is secured: an object that finds no free slot keeps its own
        // transform controller, and Bind can still look for it there.
        if (NiTimeController* own = object->GetController(NiGetRTTI(NiTransformController))) {
            object->RemoveController(own);
        }
        auto* blend = static_cast<NiBlendInterpolator*>(multi->GetInterpolator(slot));
        blend->SetManagerControlled(true);
        m_pkInterpArray[i].m_spController = multi;
        m_pkInterpArray[i].m_pkBlendInterp = blend;
    }
    return changed;
}

// True does not mean that anything was bound: a missing root, manager or palette also gives true,
// and channels that cannot be matched are skipped silently.
bool NiControllerSequence::Bind(NiAVObject* root) {
    NiControllerManager* manager = m_pkOwner;
    NiAVObjectPalette* palette = manager ? manager->GetObjectPalette() : nullptr;
    if (!root || !palette) {
        return true;
    }
    ConvertOldItems();
    if (m_kAccumRootName.Get()) {
        m_pkAccumRoot = palette->GetAVObject(m_kAccumRootName.Get());
    }
    const bool accumulates = manager->GetCumulative();
    bool changed = SetupMultiTargetController(root, palette);
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        InterpItem& item = m_pkInterpArray[i];
        const IDTag& tag = m_pkIDTagArray[i];
        // A blend left from an earlier Bind also makes the channel skip this pass, so binding
        // these channels to another scene needs Unbind first.
        if (!item.m_spInterpolator || item.m_pkBlendInterp ||
            !item.m_spInterpolator->ResolveObjectReferences(palette)) {
            continue;
        }
        NiAVObject* object = palette->GetAVObject(tag.GetAVObjectName());
        if (!object) {
            continue;
        }
        NiObjectNET* target = object;
        if (const char* propertyType = tag.GetPropertyType()) {
            if (NiProperty* property = SequenceBindFindProperty(object, propertyType)) {
                target = property;
            }
        }
        NiInterpController* controller =
            SequenceBindFindController(target, tag.GetControllerType(), tag.GetControllerID());
        if (!controller) {
            controller = item.m_spController;
            // The multi-target controller serves the whole model from its root: taking
            // it for one object would tear it from there.
            if (!controller || NiDynamicCast<NiMultiTargetTransformController>(controller)) {
                continue;
            }
            controller->SetTarget(target);
            changed = true;
            if (target == manager->GetTarget()) {
                manager->PlaceAfterManager(controller);
            }
        }
        const unsigned short index = controller->GetInterpolatorIndex(tag.GetInterpolatorID());
        if (index == NiInterpController::INVALID_INDEX) {
            continue;
        }
        NiBlendInterpolatorPtr blend =
            NiDynamicCast<NiBlendInterpolator>(controller->GetInterpolator(index));
        // A blend already in the slot is reused, which is how several sequences come to feed the
        // same one.
        if (!blend) {
            const bool accumulate = accumulates && target == m_pkAccumRoot;
            blend = controller->CreateBlendInterpolator(index, true, accumulate, 0.0f, 2);
            if (!blend) {
                continue;
            }
            controller->SetInterpolator(blend, index);
        }
        controller->SetManagerControlled(true);
        item.m_spController = controller;
        item.m_pkBlendInterp = blend;
    }
    if (changed) {
        if (auto* managed = NiDynamicCast<NiAVObject>(manager->GetTarget())) {
            bool selective = false;
            bool rigid = false;
            managed->SetPartialUpdateFlags(selective, false, rigid);
        }
    }
    SortItems();
    return true;
}

// The controllers are dropped too, so the next Bind has to find them on their targets; its
// fallback to the channel's own controller has nothing left to use.
void NiControllerSequence::Unbind() {
    for (unsigned int i = 0; i < m_uiArraySize; ++i) {
        m_pkInterpArray[i].m_spController = nullptr;
        m_pkInterpArray[i].m_pkBlendInterp = nullptr;
    }
}

void NiControllerSequence::SwapItems(unsigned int a, unsigned int b) {
    std::swap(m_pkInterpArray[a], m_pkInterpArray[b]);
    std::swap(m_pkIDTagArray[a], m_pkIDTagArray[b]);
}

void NiControllerSequence::SortItems() {
    // Ascending blend address (items without a blend first), so the per-frame pass walks
    // the blends in memory order.
    const auto address = [this](unsigned int i) {
        return reinterpret_cast<std::uintptr_t>(m_pkInterpArray[i].m_pkBlendInterp);
    };
    // Before step i the items below i are in order, and swapping item i with each larger one
    // inserts it. Addresses 3, 5, 2 become 2, 5, 3 and then 2, 3, 5 in the last step. Channel
    // indices taken before Bind may therefore mean other channels afterwards.
    for (unsigned int i = 1; i < m_uiArraySize; ++i) {
        for (unsigned int j = 0; j < i; ++j) {
            if (address(j) > address(i)) {
                SwapItems(i, j);
            }
        }
    }
}

/*
 * Animates many scene objects through numbered slots, where a slot pairs a blend interpolator with
 * a target object. Update asks the slots' blends for transforms and writes them to the targets.
 * The blends are held by counted pointers, the targets by plain ones that the model keeps alive,
 * so the slots are emptied when the model goes. Both arrays have m_usNumInterps entries and are
 * made by SetNumInterps, which has to run before a target can be set. Cloning fills the targets in
 * a second step, once the target objects have clones of their own.
 */
#include "engine/animation/NiMultiTargetTransformController.h"

#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

NiImplementRTTI(NiMultiTargetTransformController, NiInterpController);

namespace {

// The controllers whose targets are being compared on this thread. A target may hold the
// controller itself (a model root animated by it): comparing it again from there would
// never end, so a comparison already under way counts as equal.
thread_local std::vector<const NiMultiTargetTransformController*> t_kMultiTargetComparing;

} // namespace

NiMultiTargetTransformController::~NiMultiTargetTransformController() = default;

void NiMultiTargetTransformController::SetNumInterps(unsigned short count) {
    m_usNumInterps = count;
    m_pkBlendInterps.reset(count ? new NiBlendTransformInterpolatorPtr[count] : nullptr);
    // The trailing () makes the new pointers null, which the other methods read as an empty slot.
    // With a count of 0 both arrays are null and the loops over the slots do not run.
    m_ppkTargets.reset(count ? new NiAVObject*[count]() : nullptr);
    for (unsigned short i = 0; i < count; ++i) {
        m_pkBlendInterps[i] = new NiBlendTransformInterpolator;
    }
}

NiAVObject* NiMultiTargetTransformController::GetTargetAt(unsigned short index) const {
    return index < m_usNumInterps ? m_ppkTargets[index] : nullptr;
}

// CanTarget is not consulted here, so that check is up to the caller. A null target frees the slot
// for FindFreeSlot.
bool NiMultiTargetTransformController::SetTargetAt(unsigned short index, NiAVObject* target) {
    if (index >= m_usNumInterps) {
        return false;
    }
    m_ppkTargets[index] = target;
    return true;
}

unsigned short NiMultiTargetTransformController::FindTarget(const NiAVObject* target) const {
    // The null test in the loop condition makes a null target end in INVALID_INDEX instead of
    // matching the first empty slot.
    for (unsigned short i = 0; target && i < m_usNumInterps; ++i) {
        if (m_ppkTargets[i] == target) {
            return i;
        }
    }
    return INVALID_INDEX;
}

unsigned short NiMultiTargetTransformController::FindFreeSlot() const {
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        if (!m_ppkTargets[i]) {
            return i;
        }
    }
    return INVALID_INDEX;
}

// Climbs the parent links until it meets the controller's own target or runs out of parents. A
// null object, an object in another tree or a controller without a target leaves walk null and
// gives false.
bool NiMultiTargetTransformController::CanTarget(const NiAVObject* object) const {
    const NiObjectNET* model = GetTarget();
    const NiAVObject* walk = object;
    while (walk && walk != model) {
        walk = walk->GetParent();
    }
    return walk != nullptr;
}

void NiMultiTargetTransformController::OnTargetDestroyed() {
    NiInterpController::OnTargetDestroyed();
    // The slots hold uncounted pointers, so they must be emptied here or a later Update would
    // write through dangling ones. The slot count and the blends stay.
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        m_ppkTargets[i] = nullptr;
    }
}

void NiMultiTargetTransformController::Update(float time) {
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        NiAVObject* target = m_ppkTargets[i];
        if (!target || !target->GetSelectiveUpdate()) {
            continue;
        }
        NiQuatTransform value;
        // The blend gets the time as it came in. When it returns false, the target keeps the
        // transform it had.
        if (m_pkBlendInterps[i]->UpdateTransform(time, target, value)) {
            NiTransformController::ApplyTransform(target, value);
        }
    }
}

bool NiMultiTargetTransformController::TargetIsRequiredType() const {
    return NiDynamicCast<NiAVObject>(GetTarget()) != nullptr;
}

const char* NiMultiTargetTransformController::GetInterpolatorID(unsigned short index) const {
    const NiAVObject* target = GetTargetAt(index);
    return target ? target->GetName() : nullptr;
}

// Reverses GetInterpolatorID, but not exactly when targets share a name: if slots 1 and 3 both
// hold an object called Arm, the ID of slot 3 leads back to index 1. Unnamed targets are passed
// over, since strcmp needs two strings.
unsigned short NiMultiTargetTransformController::GetInterpolatorIndex(const char* id) const {
    for (unsigned short i = 0; id && i < m_usNumInterps; ++i) {
        const NiAVObject* target = m_ppkTargets[i];
        if (target && target->GetName() && std::strcmp(target->GetName(), id) == 0) {
            return i;
        }
    }
    return INVALID_INDEX;
}

NiInterpolator* NiMultiTargetTransformController::GetInterpolator(unsigned short index) const {
    return index < m_usNumInterps ? m_pkBlendInterps[index].Get() : nullptr;
}

// Takes the span that covers the blends' active ranges: 0 to 2 and 1 to 5 give 0 to 5. Under a
// manager the times are left as they are.
void NiMultiTargetTransformController::ResetTimeExtrema() {
    if (GetManagerControlled()) {
        return;
    }
    // The limits start inverted so that the first real range replaces both. If they are still
    // untouched after the loop, as with zero slots, the base class sets the range.
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        float start = 0.0f;
        float end = 0.0f;
        m_pkBlendInterps[i]->GetActiveTimeRange(start, end);
        low = start < low ? start : low;
        high = end > high ? end : high;
    }
    if (low == FLT_MAX && high == -FLT_MAX) {
        NiInterpController::ResetTimeExtrema();
        return;
    }
    SetBeginKeyTime(low);
    SetEndKeyTime(high);
}

NiInterpolatorPtr NiMultiTargetTransformController::CreatePoseInterpolator(unsigned short index) {
    const NiAVObject* target = GetTargetAt(index);
    if (!target) {
        return nullptr;
    }
    return new NiTransformInterpolator(NiTransformController::PoseOf(target));
}

// The arguments that would shape a new blend are ignored, because the slot's blend already exists
// and is handed out as it is.
NiBlendInterpolatorPtr
NiMultiTargetTransformController::CreateBlendInterpolator(unsigned short index, bool, bool, float,
                                                          unsigned char) const {
    return index < m_usNumInterps ? m_pkBlendInterps[index].Get() : nullptr;
}

void NiMultiTargetTransformController::GuaranteeTimeRange(float start, float end) {
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        m_pkBlendInterps[i]->GuaranteeTimeRange(start, end);
    }
}

bool NiMultiTargetTransformController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                                 unsigned short) const {
    return interpolator && interpolator->IsTransformValueSupported();
}

// --- stream -----------------------------------------------------------------------------

bool NiMultiTargetTransformController::LoadBinary(NiStream& stream) {
    std::uint16_t count = 0;
    if (!NiInterpController::LoadBinary(stream) || !stream.GetInputStream()->ReadUInt16(count)) {
        return false;
    }
    // The links are read before the slots are made, so a count the data cannot back
    // allocates nothing.
    std::vector<NiAVObject*> targets;
    for (std::uint16_t i = 0; i < count; ++i) {
        NiObject* linked = stream.ReadLinkAndResolve();
        auto* target = NiDynamicCast<NiAVObject>(linked);
        // A null link is a valid empty slot; a link to something other than an NiAVObject damages
        // the stream. The check that follows also stops on damage marked before this point.
        if (linked && !target) {
            stream.MarkDamaged("transform target is not a scene object");
        }
        if (stream.IsDamaged()) {
            return false;
        }
        targets.push_back(target);
    }
    SetNumInterps(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        m_ppkTargets[i] = targets[i];
    }
    return true;
}

void NiMultiTargetTransformController::AfterResolveLinks(NiStream& stream) {
    NiInterpController::AfterResolveLinks(stream);
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        // CanTarget needs the parent links and the controller's own target, so the test waits for
        // this pass instead of running in LoadBinary. An emptied slot keeps its index and its
        // blend.
        if (m_ppkTargets[i] && !CanTarget(m_ppkTargets[i])) {
            m_ppkTargets[i] = nullptr;
        }
    }
}

bool NiMultiTargetTransformController::SaveBinary(NiStream& stream) {
    if (!NiInterpController::SaveBinary(stream) ||
        !stream.GetOutputStream()->WriteUInt16(m_usNumInterps)) {
        return false;
    }
    // Empty slots write a link too, so the targets return to the same indexes: A, null, B loads as
    // three slots.
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        if (!stream.SaveLinkID(m_ppkTargets[i])) {
            return false;
        }
    }
    return true;
}

bool NiMultiTargetTransformController::EqualsObject(const NiObject* other) const {
    if (!NiInterpController::EqualsObject(other)) {
        return false;
    }
    const auto* controller = static_cast<const NiMultiTargetTransformController*>(other);
    // The counts must match before the loop, which indexes both target arrays with one counter.
    // The blends take no part in the comparison.
    if (m_usNumInterps != controller->m_usNumInterps) {
        return false;
    }
    std::vector<const NiMultiTargetTransformController*>& comparing = t_kMultiTargetComparing;
    if (std::find(comparing.begin(), comparing.end(), this) != comparing.end()) {
        return true;
    }
    comparing.push_back(this);
    bool equal = true;
    for (unsigned short i = 0; equal && i < m_usNumInterps; ++i) {
        const NiAVObject* mine = m_ppkTargets[i];
        const NiAVObject* theirs = controller->m_ppkTargets[i];
        // Both slots must be empty or both filled, and filled ones are compared by content. The
        // loop ends through equal, not through a return, which would skip pop_back and make later
        // comparisons of this controller report equality.
        equal = (mine == nullptr) == (theirs == nullptr) && (!mine || mine->EqualsObject(theirs));
    }
    comparing.pop_back();
    return equal;
}

void NiMultiTargetTransformController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiMultiTargetTransformController"));
    strings.push_back(NiMakeDebugUShort("m_usNumInterps", m_usNumInterps));
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        if (m_ppkTargets[i]) {
            const std::string name = "Target" + std::to_string(i);
            strings.push_back(NiMakeDebugPointer(name.c_str(), m_ppkTargets[i]));
        }
    }
}

// --- cloning ----------------------------------------------------------------------------

NiObject* NiMultiTargetTransformController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiMultiTargetTransformController;
    CopyFieldsInto(clone, context);
    clone->SetNumInterps(m_usNumInterps);
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        clone->m_pkBlendInterps[i] =
            static_cast<NiBlendTransformInterpolator*>(m_pkBlendInterps[i]->MakeClone(context));
    }
    return clone;
}

// Runs on the source, not on the clone: it finds its own clone in the map and fills that clone's
// slots.
void NiMultiTargetTransformController::FinishClone(NiCloneContext& context) {
    NiInterpController::FinishClone(context);
    for (unsigned short i = 0; i < m_usNumInterps; ++i) {
        m_pkBlendInterps[i]->FinishClone(context);
    }
    NiObject* found = nullptr;
    if (!context.m_kCloneMap.Lookup(this, found)) {
        return;
    }
    auto* clone = static_cast<NiMultiTargetTransformController*>(found);
    for (unsigned short i = 0; i < m_usNumInterps && i < clone->m_usNumInterps; ++i) {
        NiObject* targetClone = nullptr;
        // A target without a clone stays null; copying the source's pointer instead would make the
        // clone drive the source's object.
        if (m_ppkTargets[i] && context.m_kCloneMap.Lookup(m_ppkTargets[i], targetClone)) {
            clone->m_ppkTargets[i] = NiDynamicCast<NiAVObject>(targetClone);
        }
    }
}

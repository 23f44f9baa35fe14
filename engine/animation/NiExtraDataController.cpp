/*
 * Ties a controller to one named extra data object on its target and keeps that tie through
 * retargeting, loading and cloning. m_kExtraDataName is the lasting key and m_spExtraData the
 * cached result of looking it up: FindExtraData fills the cache from GetTarget(), so it has to run
 * after the base class has settled the target. Loading restores only the name, and
 * AfterResolveLinks does the lookup once the links stand. Cloning copies the name first, and
 * FinishClone then sets the cloned extra data through the clone map.
 */
#include "engine/animation/NiExtraDataController.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiObjectNET.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringHelpers.h"

#include <cstring>

NiImplementRTTI(NiExtraDataController, NiSingleInterpController);

NiExtraDataController::~NiExtraDataController() = default;

// The cache is cleared first, so a missing target, name or match leaves null and not the object of
// an earlier target. With the name "glow" and extra data called "Glow" and "GLOW", the exact
// search fails and the loop stops at whichever of the two comes first in the list.
void NiExtraDataController::FindExtraData() {
    m_spExtraData = nullptr;
    NiObjectNET* target = GetTarget();
    const char* name = m_kExtraDataName.Get();
    if (!target || !name) {
        return;
    }
    m_spExtraData = target->GetExtraData(name);
    // The object's own search compares exactly; names written by hand often differ
    // only in letter case, and the controller still finds those.
    for (unsigned int i = 0; !m_spExtraData && i < target->GetExtraDataCount(); ++i) {
        NiExtraData* extra = target->GetExtraDataAt(i);
        if (extra && extra->GetName() && StringCompareNoCase(extra->GetName(), name) == 0) {
            m_spExtraData = extra;
        }
    }
}

void NiExtraDataController::SetTarget(NiObjectNET* target) {
    m_spExtraData = nullptr;
    // The base goes first because FindExtraData asks GetTarget(), not the argument.
    NiSingleInterpController::SetTarget(target);
    if (target) {
        FindExtraData();
    }
}

// Tests the object passed in, not the current target or m_spExtraData, so it can be asked before
// SetTarget.
bool NiExtraDataController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    const char* name = m_kExtraDataName.Get();
    if (!NiDynamicCast<NiObjectNET>(target) || !name) {
        return false;
    }
    for (unsigned int i = 0; i < target->GetExtraDataCount(); ++i) {
        const NiExtraData* extra = target->GetExtraDataAt(i);
        if (extra && extra->GetName() && std::strcmp(extra->GetName(), name) == 0) {
            return true;
        }
    }
    return false;
}

bool NiExtraDataController::LoadBinary(NiStream& stream) {
    return NiSingleInterpController::LoadBinary(stream) && stream.ReadCString(m_kExtraDataName);
}

bool NiExtraDataController::SaveBinary(NiStream& stream) {
    return NiSingleInterpController::SaveBinary(stream) && stream.WriteCString(m_kExtraDataName);
}

void NiExtraDataController::AfterResolveLinks(NiStream& stream) {
    NiSingleInterpController::AfterResolveLinks(stream);
    if (GetTarget()) {
        FindExtraData();
    }
}

bool NiExtraDataController::EqualsObject(const NiObject* other) const {
    if (!NiSingleInterpController::EqualsObject(other)) {
        return false;
    }
    const auto* controller = static_cast<const NiExtraDataController*>(other);
    // Two missing objects count as equal and a single missing one as different; two present ones
    // are compared through their own EqualsObject, not by address.
    if (!m_spExtraData || !controller->m_spExtraData) {
        if (m_spExtraData || controller->m_spExtraData) {
            return false;
        }
    } else if (!m_spExtraData->EqualsObject(controller->m_spExtraData)) {
        return false;
    }
    return m_kExtraDataName == controller->m_kExtraDataName;
}

void NiExtraDataController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSingleInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiExtraDataController"));
    strings.push_back(NiMakeDebugString("Extra Data Name", m_kExtraDataName.Get()));
}

void NiExtraDataController::CopyFieldsInto(NiExtraDataController* clone,
                                           NiCloneContext& context) const {
    NiSingleInterpController::CopyFieldsInto(clone, context);
    clone->m_kExtraDataName = m_kExtraDataName;
}

void NiExtraDataController::FinishClone(NiCloneContext& context) {
    NiSingleInterpController::FinishClone(context);
    NiObject* found = nullptr;
    if (!GetTarget() || !m_spExtraData || !context.m_kCloneMap.Lookup(this, found)) {
        return;
    }
    auto* clone = static_cast<NiExtraDataController*>(found);
    NiObject* extraClone = nullptr;
    // The clone must drive its own copy: given m_spExtraData itself, both controllers would
    // animate one object. If the extra data has no entry in the clone map, the clone's pointer is
    // left as it is.
    if (clone->GetTarget() && context.m_kCloneMap.Lookup(m_spExtraData, extraClone)) {
        clone->m_spExtraData = static_cast<NiExtraData*>(extraClone);
    }
}

/*
 * Gives a time controller its own float key data and carries it through loading, saving, comparing
 * and cloning. On load the link id is read first and becomes m_spFloatData in ResolveLinks; on
 * save, RegisterForSaving hands the data to the stream before SaveBinary writes a link to it. Each
 * override runs the base part first, which keeps fields and links in the same order on both sides.
 */
#include "engine/animation/NiFloatController.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiFloatController, NiTimeController);

NiFloatController::~NiFloatController() = default;

NiAnimKey* NiFloatController::GetKeys(unsigned int& count, NiKeyType& type,
                                      unsigned char& size) const {
    return NiFloatData::GetKeysOf(m_spFloatData, count, type, size);
}

bool NiFloatController::LoadBinary(NiStream& stream) {
    return NiTimeController::LoadBinary(stream) && stream.ReadLinkId();
}

void NiFloatController::ResolveLinks(NiStream& stream) {
    NiTimeController::ResolveLinks(stream);
    // One link is taken for the one id read, even when it is null; skipping it would shift the
    // links taken after it.
    NiObject* linked = stream.TakeNextLinkedObject();
    m_spFloatData = NiDynamicCast<NiFloatData>(linked);
    // A null link simply means no data; only an object of another kind counts as damage.
    if (linked && !m_spFloatData) {
        stream.MarkDamaged("float controller's data link names another kind of object");
    }
}

bool NiFloatController::RegisterForSaving(NiStream& stream) {
    if (!NiTimeController::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spFloatData) {
        m_spFloatData->RegisterForSaving(stream);
    }
    return true;
}

bool NiFloatController::SaveBinary(NiStream& stream) {
    return NiTimeController::SaveBinary(stream) && stream.SaveLinkID(m_spFloatData);
}

bool NiFloatController::EqualsObject(const NiObject* other) const {
    if (!NiTimeController::EqualsObject(other)) {
        return false;
    }
    const NiFloatData* theirs = static_cast<const NiFloatController*>(other)->m_spFloatData;
    // Two controllers without data are equal here; data on one side only makes them differ.
    if (!m_spFloatData || !theirs) {
        return !m_spFloatData && !theirs;
    }
    return m_spFloatData->EqualsObject(theirs);
}

void NiFloatController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFloatController"));
}

void NiFloatController::CopyFieldsInto(NiFloatController* clone, NiCloneContext& context) const {
    NiTimeController::CopyFieldsInto(clone, context);
    if (m_spFloatData) {
        clone->m_spFloatData = static_cast<NiFloatData*>(m_spFloatData->MakeClone(context));
    }
}

void NiFloatController::FinishClone(NiCloneContext& context) {
    NiTimeController::FinishClone(context);
    // CopyFieldsInto cloned the data along with the controller, so the data needs its finishing
    // pass too.
    if (m_spFloatData) {
        m_spFloatData->FinishClone(context);
    }
}

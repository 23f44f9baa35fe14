/*
 * Holds two key channels from loading until the emitter controller's link step moves them into
 * interpolators. LoadBinary fills the channels, and the two Hand methods then pass each array on
 * and empty the channel once the interpolator holds it. A channel that has been handed over is
 * empty for saving, comparison and debug output as well.
 */
#include "engine/particles/NiPSysEmitterCtlrData.h"

#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiPSysEmitterCtlrData, NiObject);

NiObject* NiPSysEmitterCtlrData::CreateObject() {
    return new NiPSysEmitterCtlrData;
}

void NiPSysEmitterCtlrData::ReplaceBirthRateKeys(NiAnimKey* keys, unsigned int count,
                                                 NiKeyType type) {
    m_kBirthRate.Replace(keys, count, type);
}

void NiPSysEmitterCtlrData::ReplaceEmitterActiveKeys(NiAnimKey* keys, unsigned int count,
                                                     NiKeyType type) {
    m_kEmitterActive.Replace(keys, count, type);
}

// Without keys the interpolator is left untouched, so a second call after a successful handover
// does nothing.
void NiPSysEmitterCtlrData::HandBirthRateKeysTo(NiFloatInterpolator& interpolator) {
    NiAnimKey* keys = m_kBirthRate.GetKeys();
    if (!keys) {
        return;
    }
    interpolator.ReplaceKeys(keys, m_kBirthRate.GetNumKeys(), m_kBirthRate.GetType());
    // Keys the interpolator refused stay here and go with this object.
    if (interpolator.GetKeyArray(0) == keys) {
        // From here on the interpolator owns the array; a pointer kept in the channel would give
        // the same keys two owners.
        m_kBirthRate.Set(nullptr, 0, NOINTERPKEY);
    }
}

// Follows the same handover as the birth-rate keys, including the check that the interpolator
// really holds this array before the channel lets go.
void NiPSysEmitterCtlrData::HandEmitterActiveKeysTo(NiBoolInterpolator& interpolator) {
    NiAnimKey* keys = m_kEmitterActive.GetKeys();
    if (!keys) {
        return;
    }
    interpolator.ReplaceKeys(keys, m_kEmitterActive.GetNumKeys(), m_kEmitterActive.GetType());
    if (interpolator.GetKeyArray(0) == keys) {
        m_kEmitterActive.Set(nullptr, 0, NOINTERPKEY);
    }
}

// The birth-rate keys come first in every version, and a failed read ends the load at once. Only
// the form of the active keys depends on the file version.
bool NiPSysEmitterCtlrData::LoadBinary(NiStream& stream) {
    if (!NiObject::LoadBinary(stream) || !m_kBirthRate.LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 1, 0, 104)) {
        return m_kEmitterActive.LoadBinary(stream);
    }
    // Older files stream no key type for the active keys: they are step keys.
    std::uint32_t count = 0;
    // The count has to be read before the records, as it tells LoadRecords how many to expect; the
    // short circuit skips them when that read fails.
    return stream.GetInputStream()->ReadUInt32(count) &&
           m_kEmitterActive.LoadRecords(stream, count, STEPKEY);
}

bool NiPSysEmitterCtlrData::SaveBinary(NiStream& stream) {
    return NiObject::SaveBinary(stream) && m_kBirthRate.SaveBinary(stream) &&
           m_kEmitterActive.SaveBinary(stream);
}

bool NiPSysEmitterCtlrData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* data = static_cast<const NiPSysEmitterCtlrData*>(other);
    // Keys are compared only once the layouts agree, so the order of each pair of calls matters.
    return m_kBirthRate.SameLayout(data->m_kBirthRate) &&
           m_kBirthRate.KeysEqual(data->m_kBirthRate) &&
           m_kEmitterActive.SameLayout(data->m_kEmitterActive) &&
           m_kEmitterActive.KeysEqual(data->m_kEmitterActive);
}

void NiPSysEmitterCtlrData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysEmitterCtlrData"));
    strings.push_back(NiMakeDebugUInt("Num Birth Rate Keys", m_kBirthRate.GetNumKeys()));
    // Stays in place for any type not listed below, including that of a channel whose keys were
    // handed over.
    const char* type = "Unknown";
    switch (m_kBirthRate.GetType()) {
    case LINKEY:
        type = "LINKEY";
        break;
    case BEZKEY:
        type = "BEZKEY";
        break;
    case TCBKEY:
        type = "TCBKEY";
        break;
    default:
        break;
    }
    strings.push_back(NiMakeDebugString("Birth Rate Key Type", type));
    strings.push_back(NiMakeDebugUInt("Num Emitter Active Keys", m_kEmitterActive.GetNumKeys()));
}

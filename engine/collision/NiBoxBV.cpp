/*
 * Streams, transforms, copies and compares an oriented box. Operations that take another volume
 * check its type before casting, so a volume of a different kind is ignored or reported as
 * unequal.
 */
#include "engine/collision/NiBoxBV.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"
#include "engine/core/NiTransform.h"

// Reads stop at the first failure, leaving the fields read so far changed. There is no base call
// to match the one in SaveBinary, so whatever the base writes must be consumed beforehand.
bool NiBoxBV::LoadBinary(NiStream& stream) {
    NiBinaryStream* in = stream.GetInputStream();
    return in && m_kCenter.LoadBinary(*in) && m_akAxis[0].LoadBinary(*in) &&
           m_akAxis[1].LoadBinary(*in) && m_akAxis[2].LoadBinary(*in) &&
           in->ReadValues(m_afExtent, 3);
}

bool NiBoxBV::SaveBinary(NiStream& stream) const {
    NiBinaryStream* out = stream.GetOutputStream();
    return NiBoundingVolume::SaveBinary(stream) && m_kCenter.SaveBinary(*out) &&
           m_akAxis[0].SaveBinary(*out) && m_akAxis[1].SaveBinary(*out) &&
           m_akAxis[2].SaveBinary(*out) && out->WriteValues(m_afExtent, 3);
}

// Everything is computed from `model`, not from the previous world values, so repeated updates do
// not accumulate. With scale 2, an extent of 1.5 becomes 3.
void NiBoxBV::UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) {
    if (model.Type() != BOX_BV) {
        return;
    }
    const auto& box = static_cast<const NiBoxBV&>(model);
    m_kCenter = world * box.m_kCenter;
    for (unsigned int i = 0; i < 3; ++i) {
        m_akAxis[i] = world.m_kRotate * box.m_akAxis[i];
        m_afExtent[i] = world.m_fScale * box.m_afExtent[i];
    }
}

std::unique_ptr<NiBoundingVolume> NiBoxBV::CreateEmpty() const {
    return std::make_unique<NiBoxBV>();
}

std::unique_ptr<NiBoundingVolume> NiBoxBV::Clone() const {
    return std::make_unique<NiBoxBV>(*this);
}

void NiBoxBV::Copy(const NiBoundingVolume& other) {
    if (other.Type() == BOX_BV) {
        *this = static_cast<const NiBoxBV&>(other);
    }
}

// Axes are compared slot by slot, so the same box with its axes listed in another order is
// unequal.
bool NiBoxBV::IsEqual(const NiBoundingVolume& other) const {
    if (other.Type() != BOX_BV) {
        return false;
    }
    const auto& box = static_cast<const NiBoxBV&>(other);
    for (unsigned int i = 0; i < 3; ++i) {
        if (m_akAxis[i] != box.m_akAxis[i] || m_afExtent[i] != box.m_afExtent[i]) {
            return false;
        }
    }
    return m_kCenter == box.m_kCenter;
}

void NiBoxBV::AddDebugStrings(const char* name, NiDebugStringArray& strings) const {
    strings.push_back(NiFormatString("%s = BOX_BV", name));
}

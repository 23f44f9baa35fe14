/*
 * Supplies the functions behind the bool key kinds: evaluating, loading and saving. A table built
 * at compile time and laid out by key type holds them, and the two static lookups pass the search
 * to NiKeyOps with false as the answer for no keys. Load and Save mirror each other, five bytes
 * per key.
 */
#include "engine/animation/NiBoolKey.h"

#include "engine/animation/NiKeyOps.h"

namespace {

void False(float, const NiAnimKey*, const NiAnimKey*, void* out) {
    *static_cast<bool*>(out) = false;
}

float BoolNoCurvature(const NiAnimKey*, unsigned int) {
    return 0.0f;
}

// Holds the first key's value right up to the second key: u = 0.99 still gives key0, u = 1.0 gives
// key1.
void BoolInterpolateStep(float u, const NiAnimKey* key0, const NiAnimKey* key1, void* out) {
    *static_cast<bool*>(out) = u < 1.0f ? static_cast<const NiBoolKey*>(key0)->m_bValue
                                        : static_cast<const NiBoolKey*>(key1)->m_bValue;
}

constexpr NiKeyKind BoolMakeNoInterp() {
    NiKeyKind kind = NiKeyOps::NoInterpKind<NiBoolKey>();
    kind.m_pfnInterpolate = &False;
    kind.m_pfnFirstDerivative = &False;
    kind.m_pfnSecondDerivative = &False;
    kind.m_pfnCurvature = &BoolNoCurvature;
    return kind;
}

constexpr NiKeyKind MakeStep() {
    NiKeyKind kind = NiKeyOps::ArrayKind<NiBoolKeyStep>();
    kind.m_pfnInterpolate = &BoolInterpolateStep;
    kind.m_pfnLoad = &NiBoolKeyStep::Load;
    kind.m_pfnSave = &NiBoolKeyStep::Save;
    return kind;
}

} // namespace

// The empty kinds hold the places of key types that bools do not have, so step stays sixth.
constinit const NiKeyKind g_akBoolKeyKinds[NUMKEYTYPES] = {
    BoolMakeNoInterp(), NiKeyKind{}, NiKeyKind{}, NiKeyKind{}, NiKeyKind{}, MakeStep(),
};

bool NiBoolKey::InterpolateAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                              unsigned int& lastIndex, unsigned char size) {
    return NiKeyOps::InterpolateAt<NiBoolKey>(time, keys, type, count, lastIndex, size, false);
}

bool NiBoolKey::ValueAt(float time, const NiAnimKey* keys, NiKeyType type, unsigned int count,
                        unsigned char size) {
    return NiKeyOps::ValueAt<NiBoolKey>(time, keys, type, count, size, false);
}

// The records are gathered as they are read, so a damaged count fails at the end of the
// data instead of reserving memory for it.
bool NiBoolKeyStep::Load(NiStream& stream, unsigned int count, NiAnimKey*& keys) {
    keys = nullptr;
    if (count == 0) {
        return true;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    std::vector<NiBoolKeyStep> read;
    // A count of 10 reserves 10 records, one of 1,000,000 only 4096; the vector grows past that as
    // records really arrive.
    read.reserve(count < 4096 ? count : 4096);
    for (unsigned int i = 0; i < count; ++i) {
        NiBoolKeyStep key;
        std::uint8_t value = 0;
        if (!in.ReadFloat(key.m_fTime) || !in.ReadUInt8(value)) {
            return false;
        }
        key.m_bValue = value != 0;
        read.push_back(key);
    }
    // Allocated only once every record is in, so a failed read leaves `keys` null with nothing to
    // free. The caller takes over the array.
    auto* array = new NiBoolKeyStep[count];
    for (unsigned int i = 0; i < count; ++i) {
        array[i] = read[i];
    }
    keys = array;
    return true;
}

bool NiBoolKeyStep::Save(NiStream& stream, const NiAnimKey* keys, unsigned int count) {
    NiBinaryStream& out = *stream.GetOutputStream();
    const auto* array = static_cast<const NiBoolKeyStep*>(keys);
    for (unsigned int i = 0; i < count; ++i) {
        if (!out.WriteFloat(array[i].m_fTime) || !out.WriteUInt8(array[i].m_bValue ? 1 : 0)) {
            return false;
        }
    }
    return true;
}

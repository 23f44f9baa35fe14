/*
 * Turns three independent float curves into one rotation and manages the memory of those curves.
 * SetAxisKeys is the single point where new arrays enter the key: copying, range copying and
 * loading all build local arrays first and then hand them over there. The array, count, type and
 * record size of an axis must agree, because the type selects the functions that walk and free the
 * array and the size is the stride between records. Evaluate reads the curves through a remembered
 * key index per axis, which is reset whenever the keys are replaced or inserted into.
 */
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiKeyTypeTable.h"
#include "engine/animation/NiRotKey.h"
#include "engine/core/NiStream.h"

#include <cmath>

namespace {

// Looks the type up among the float kinds, not the rotation kinds: the records of an axis are
// plain float keys even though this class is itself a rotation key.
const NiKeyKind& AxisKind(NiKeyType type) {
    return NiKeyTypeTable::Get(KC_FLOAT, type);
}

} // namespace

NiRotKeyEuler::~NiRotKeyEuler() {
    ReleaseAxisKeys();
}

void NiRotKeyEuler::SetAxisKeys(const unsigned int counts[3], const NiKeyType types[3],
                                NiAnimKey* keys[3]) {
    // Must come before the loop: the old arrays are freed through the functions of the old
    // m_eType, which the loop overwrites. For the same reason the caller must not pass in arrays
    // this key already holds.
    ReleaseAxisKeys();
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const bool present = keys[axis] && counts[axis] != 0;
        m_uiNumKeys[axis] = present ? counts[axis] : 0;
        m_eType[axis] = present ? types[axis] : NOINTERPKEY;
        m_apkKeys[axis] = present ? keys[axis] : nullptr;
        m_ucKeySize[axis] = present ? AxisKind(types[axis]).m_ucSize : 0;
        m_uiLastIdx[axis] = 0;
        if (keys[axis] && !present) {
            // An array handed over with count 0 is still ours to free.
            if (const NiKeyKind& kind = AxisKind(types[axis]); kind.m_pfnDelete) {
                kind.m_pfnDelete(keys[axis]);
            }
        }
    }
}

// The type of each axis stays as it was, which does no harm since the array is null and the count
// 0. A second call finds null pointers and frees nothing.
void NiRotKeyEuler::ReleaseAxisKeys() {
    for (unsigned int axis = 0; axis < 3; ++axis) {
        if (m_apkKeys[axis]) {
            if (const NiKeyKind& kind = AxisKind(m_eType[axis]); kind.m_pfnDelete) {
                kind.m_pfnDelete(m_apkKeys[axis]);
            }
        }
        m_apkKeys[axis] = nullptr;
        m_uiNumKeys[axis] = 0;
        m_ucKeySize[axis] = 0;
        m_uiLastIdx[axis] = 0;
    }
}

void NiRotKeyEuler::CopyFrom(const NiRotKeyEuler& source) {
    if (&source == this) {
        return;
    }
    m_fTime = source.m_fTime;
    m_kQuat = source.m_kQuat;
    unsigned int counts[3] = {0, 0, 0};
    NiKeyType types[3] = {NOINTERPKEY, NOINTERPKEY, NOINTERPKEY};
    NiAnimKey* arrays[3] = {nullptr, nullptr, nullptr};
    // The copies are made in local arrays, so this key keeps its old curves until SetAxisKeys
    // swaps them at the end.
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const NiKeyKind& kind = AxisKind(source.m_eType[axis]);
        const unsigned int count = source.m_uiNumKeys[axis];
        types[axis] = source.m_eType[axis];
        // Skipping leaves the count at 0, so an axis that is empty, or whose kind cannot be
        // created or copied, comes out empty in the copy.
        if (count == 0 || !source.m_apkKeys[axis] || !kind.m_pfnCreate || !kind.m_pfnCopy) {
            continue;
        }
        arrays[axis] = kind.m_pfnCreate(count);
        if (!arrays[axis]) {
            continue;
        }
        counts[axis] = count;
        for (unsigned int i = 0; i < count; ++i) {
            kind.m_pfnCopy(GetKeyAt(arrays[axis], i, kind.m_ucSize),
                           GetKeyAt(source.m_apkKeys[axis], i, kind.m_ucSize));
        }
    }
    SetAxisKeys(counts, types, arrays);
}

// Exact comparison of time, counts, types and records; the quaternion, the cached indices and the
// record sizes take no part. A kind without an equality function counts as equal once its count
// and type match.
bool NiRotKeyEuler::Equals(const NiRotKeyEuler& other) const {
    if (m_fTime != other.m_fTime) {
        return false;
    }
    for (unsigned int axis = 0; axis < 3; ++axis) {
        if (m_uiNumKeys[axis] != other.m_uiNumKeys[axis] || m_eType[axis] != other.m_eType[axis]) {
            return false;
        }
        const NiKeyKind& kind = AxisKind(m_eType[axis]);
        for (unsigned int i = 0; i < m_uiNumKeys[axis] && kind.m_pfnEqual; ++i) {
            if (!kind.m_pfnEqual(*GetKeyAt(m_apkKeys[axis], i, kind.m_ucSize),
                                 *GetKeyAt(other.m_apkKeys[axis], i, kind.m_ucSize))) {
                return false;
            }
        }
    }
    return true;
}

NiQuaternion NiRotKeyEuler::Evaluate(float time) const {
    float angles[3] = {0.0f, 0.0f, 0.0f};
    for (unsigned int axis = 0; axis < 3; ++axis) {
        if (m_uiNumKeys[axis] != 0) {
            // The remembered index is handed to the lookup from a const method, which is why it is
            // mutable. Evaluations of the same key therefore share this state.
            angles[axis] =
                NiFloatKey::InterpolateAt(time, m_apkKeys[axis], m_eType[axis], m_uiNumKeys[axis],
                                          m_uiLastIdx[axis], m_ucKeySize[axis]);
        }
    }
    const float cx = std::cos(0.5f * angles[0]), sx = std::sin(0.5f * angles[0]);
    const float cy = std::cos(0.5f * angles[1]), sy = std::sin(0.5f * angles[1]);
    const float cz = std::cos(0.5f * angles[2]), sz = std::sin(0.5f * angles[2]);
    // Product of the half-angle quaternions z * y * x, so the x rotation acts first. With angles
    // (pi/2, 0, 0), cx and sx are about 0.7071, the other cosines 1 and the other sines 0, giving
    // (0.7071, 0.7071, 0, 0): a quarter turn about x.
    return NiQuaternion(cz * cy * cx + sz * sy * sx, cz * cy * sx - sz * sy * cx,
                        cx * sy * cz + sx * sz * cy, cx * sz * cy - sx * sy * cz);
}

void NiRotKeyEuler::FillDerivedValues() {
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const NiKeyKind& kind = AxisKind(m_eType[axis]);
        // A kind with no fill function has its keys left as they are.
        if (m_uiNumKeys[axis] != 0 && kind.m_pfnFill) {
            kind.m_pfnFill(m_apkKeys[axis], m_uiNumKeys[axis], m_ucKeySize[axis]);
        }
    }
}

bool NiRotKeyEuler::InsertAxisKeys(float time) {
    bool inserted = false;
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const NiKeyKind& kind = AxisKind(m_eType[axis]);
        if (m_apkKeys[axis] && kind.m_pfnInsert) {
            // The |= does not short-circuit, so a later axis still gets its key after an earlier
            // one accepted. The result is true even if only one of the three did.
            inserted |= kind.m_pfnInsert(time, m_apkKeys[axis], m_uiNumKeys[axis]);
            // An insert can shift the keys, so an index remembered from before may point at the
            // wrong segment.
            m_uiLastIdx[axis] = 0;
        }
    }
    return inserted;
}

void NiRotKeyEuler::InsertBoundaryKeys(float start, float end) {
    for (unsigned int axis = 0; axis < 3; ++axis) {
        if (m_uiNumKeys[axis] != 0) {
            NiAnimKey::InsertBoundaryKeys(KC_FLOAT, m_eType[axis], m_apkKeys[axis],
                                          m_uiNumKeys[axis], start, end);
            // Read again from the table so that the stride matches the type as it stands after the
            // call.
            m_ucKeySize[axis] = AxisKind(m_eType[axis]).m_ucSize;
            m_uiLastIdx[axis] = 0;
        }
    }
}

NiRotKeyEuler* NiRotKeyEuler::CopyRange(const NiRotKeyEuler& source, float start, float end) {
    unsigned int counts[3] = {0, 0, 0};
    NiKeyType types[3];
    NiAnimKey* arrays[3] = {nullptr, nullptr, nullptr};
    for (unsigned int axis = 0; axis < 3; ++axis) {
        types[axis] = source.m_eType[axis];
        NiAnimKey::CopyKeyRange(KC_FLOAT, source.m_eType[axis], source.m_apkKeys[axis],
                                source.m_uiNumKeys[axis], start, end, arrays[axis], counts[axis]);
    }
    // Allocated as an array of one, so it has to be released with delete[] and not with plain
    // delete.
    auto* key = new NiRotKeyEuler[1];
    key->SetAxisKeys(counts, types, arrays);
    return key;
}

bool NiRotKeyEuler::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (stream.GetFileVersion() < NiStream::GetVersion(10, 1, 0, 104)) {
        std::uint32_t unused = 0;
        if (!in.ReadUInt32(unused)) {
            return false;
        }
    }
    unsigned int counts[3] = {0, 0, 0};
    NiKeyType types[3] = {NOINTERPKEY, NOINTERPKEY, NOINTERPKEY};
    NiAnimKey* arrays[3] = {nullptr, nullptr, nullptr};
    bool ok = true;
    for (unsigned int axis = 0; ok && axis < 3; ++axis) {
        std::uint32_t count = 0;
        ok = in.ReadUInt32(count);
        // An axis with count 0 is stored as the count alone, with no type after it. A failed read
        // also passes here, and the loop condition then ends the loop.
        if (!ok || count == 0) {
            continue;
        }
        std::uint32_t type = 0;
        ok = in.ReadUInt32(type);
        // Only float kinds that stream their records can be axis curves.
        const NiKeyKind& kind = AxisKind(static_cast<NiKeyType>(type));
        // A kind without a load function fails the load. Count and type are recorded even then, so
        // that SetAxisKeys can take over whatever array the loader left behind.
        ok = ok && kind.m_pfnLoad && kind.m_pfnLoad(stream, count, arrays[axis]);
        counts[axis] = count;
        types[axis] = static_cast<NiKeyType>(type);
    }
    // Arrays read before a failure are freed with the key.
    SetAxisKeys(counts, types, arrays);
    return ok;
}

bool NiRotKeyEuler::SaveBinary(NiStream& stream) const {
    NiBinaryStream& out = *stream.GetOutputStream();
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const std::uint32_t count = m_uiNumKeys[axis];
        if (!out.WriteUInt32(count)) {
            return false;
        }
        if (count == 0) {
            continue;
        }
        const NiKeyKind& kind = AxisKind(m_eType[axis]);
        if (!out.WriteUInt32(m_eType[axis]) || !kind.m_pfnSave ||
            !kind.m_pfnSave(stream, m_apkKeys[axis], count)) {
            return false;
        }
    }
    return true;
}

/*
 * Stores the target shapes for morphing and moves them to and from streams. LoadBinary reads the
 * counts, then has LoadTarget fill one target at a time in the layout the file's version calls
 * for; older weight keys become a float interpolator on the target. Each target's vertex array
 * must be m_uiNumVertsPerTarget long, a rule that SetTargets and a completed load establish and
 * that SaveBinary depends on. Lookups by index are checked against the number of targets.
 */
#include "engine/animation/NiMorphData.h"

#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiKeyChannel.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringHelpers.h"

#include <algorithm>
#include <cstdio>

NiImplementRTTI(NiMorphData, NiObject);

namespace {

constexpr std::uint32_t kMorphDataNamedVersion = NiStream::GetVersion(10, 1, 0, 104);
// Vertices are read in runs, the arrays growing only with what the file really holds.
constexpr unsigned int kMorphDataRun = 1024;

} // namespace

NiMorphData::~NiMorphData() = default;

void NiMorphData::SetTargets(unsigned int count, unsigned int verts) {
    m_uiNumVertsPerTarget = verts;
    // Clearing before resizing makes every target new. Resizing alone would let the surviving ones
    // keep their names, weights and interpolators.
    m_kTargets.clear();
    m_kTargets.resize(count);
    for (MorphTarget& target : m_kTargets) {
        target.m_kVerts.assign(verts, NiPoint3(0.0f, 0.0f, 0.0f));
    }
}

// Also null for a target without vertices, so callers need not deal with the data pointer of an
// empty array.
NiPoint3* NiMorphData::GetTargetVerts(unsigned int index) {
    return index < m_kTargets.size() && !m_kTargets[index].m_kVerts.empty()
               ? m_kTargets[index].m_kVerts.data()
               : nullptr;
}

const NiPoint3* NiMorphData::GetTargetVerts(unsigned int index) const {
    // The non-const overload only looks the array up, so casting const away changes nothing, and
    // the result is const again on return.
    return const_cast<NiMorphData*>(this)->GetTargetVerts(index);
}

const char* NiMorphData::GetTargetName(unsigned int index) const {
    return index < m_kTargets.size() ? m_kTargets[index].m_kName.Get() : nullptr;
}

void NiMorphData::SetTargetName(unsigned int index, const char* name) {
    if (index < m_kTargets.size()) {
        m_kTargets[index].m_kName.Set(name);
    }
}

float NiMorphData::GetTargetPoseWeight(unsigned int index) const {
    return index < m_kTargets.size() ? m_kTargets[index].m_fPoseWeight : 0.0f;
}

void NiMorphData::SetTargetPoseWeight(unsigned int index, float weight) {
    if (index < m_kTargets.size()) {
        m_kTargets[index].m_fPoseWeight = weight;
    }
}

NiInterpolator* NiMorphData::GetTargetInterpolator(unsigned int index) const {
    return index < m_kTargets.size() ? m_kTargets[index].m_spInterpolator.Get() : nullptr;
}

// The caller must have read m_uiNumVertsPerTarget already, as it sets how many vertices are taken.
// A false return can leave the target partly filled.
bool NiMorphData::LoadTarget(NiStream& stream, unsigned int index, MorphTarget& target) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (stream.GetFileVersion() >= kMorphDataNamedVersion) {
        if (!stream.ReadCString(target.m_kName) || !in.ReadFloat(target.m_fPoseWeight)) {
            return false;
        }
    } else {
        // In the older layout the key type follows the count even when the count is 0, so both are
        // read before deciding whether there are keys.
        std::uint32_t count = 0;
        std::uint32_t type = 0;
        if (!in.ReadUInt32(count) || !in.ReadUInt32(type)) {
            return false;
        }
        if (count != 0) {
            NiKeyChannel keys(KC_FLOAT);
            if (!keys.LoadRecords(stream, count, static_cast<NiKeyType>(type))) {
                return false;
            }
            NiFloatInterpolatorPtr interpolator = new NiFloatInterpolator;
            interpolator->ReplaceKeys(keys.GetKeys(), keys.GetNumKeys(), keys.GetType());
            const NiFloatData* data = interpolator->GetFloatData();
            // Comparing the pointers shows whether the interpolator's data took over the very
            // array that `keys` holds. Only then does `keys` let go of it, so the array has one
            // owner either way.
            if (data && data->GetKeys() == keys.GetKeys()) {
                keys.Set(nullptr, 0, NOINTERPKEY); // the interpolator's data owns them now
            }
            // Collapsing comes last, once the ownership check above no longer needs the data.
            interpolator->Collapse();
            target.m_spInterpolator = interpolator.Get();
        }
        // The longest 32-bit index has ten digits, so the name needs at most 14 bytes with its
        // terminator.
        char name[24];
        std::snprintf(name, sizeof(name), "MT %u", index);
        target.m_kName.Set(name);
    }
    // 2500 vertices are read as runs of 1024, 1024 and 452. A file that claims far more than it
    // holds fails in the run where the data ends, before memory for the full claim is taken. With
    // no vertices the loop does not run.
    for (unsigned int done = 0; done < m_uiNumVertsPerTarget;) {
        const unsigned int take = std::min(kMorphDataRun, m_uiNumVertsPerTarget - done);
        target.m_kVerts.resize(done + take);
        // Reads straight into the points, three floats each, which relies on NiPoint3 being
        // exactly x, y, z without padding. SaveBinary relies on the same.
        if (!in.ReadValues(reinterpret_cast<float*>(target.m_kVerts.data() + done), take * 3)) {
            return false;
        }
        done += take;
    }
    return true;
}

bool NiMorphData::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    std::uint32_t count = 0;
    std::uint8_t relative = 0;
    if (!NiObject::LoadBinary(stream) || !in.ReadUInt32(count) ||
        !in.ReadUInt32(m_uiNumVertsPerTarget) || !in.ReadUInt8(relative)) {
        return false;
    }
    // Only the byte 1 means relative; any other value, 2 for instance, loads as absolute.
    m_bRelativeTargets = relative == 1;
    m_kTargets.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Targets are added one by one, not sized from the count in the file, so a false count
        // cannot claim memory up front. On failure the targets read so far stay in the list.
        m_kTargets.emplace_back();
        if (!LoadTarget(stream, i, m_kTargets.back())) {
            return false;
        }
    }
    return true;
}

bool NiMorphData::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiObject::SaveBinary(stream) || !out.WriteUInt32(GetNumTargets()) ||
        !out.WriteUInt32(m_uiNumVertsPerTarget) || !out.WriteUInt8(m_bRelativeTargets ? 1 : 0)) {
        return false;
    }
    for (const MorphTarget& target : m_kTargets) {
        if (!stream.WriteCString(target.m_kName) || !out.WriteFloat(target.m_fPoseWeight) ||
            !out.WriteValues(reinterpret_cast<const float*>(target.m_kVerts.data()),
                             static_cast<unsigned int>(target.m_kVerts.size() * 3))) {
            return false;
        }
    }
    return true;
}

bool NiMorphData::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* theirs = static_cast<const NiMorphData*>(other);
    // Settled before the loop, since the loop uses this object's indices on the other's targets.
    if (m_kTargets.size() != theirs->m_kTargets.size() ||
        m_uiNumVertsPerTarget != theirs->m_uiNumVertsPerTarget ||
        m_bRelativeTargets != theirs->m_bRelativeTargets) {
        return false;
    }
    for (std::size_t i = 0; i < m_kTargets.size(); ++i) {
        const MorphTarget& mine = m_kTargets[i];
        const MorphTarget& their = theirs->m_kTargets[i];
        if (mine.m_kVerts.size() != their.m_kVerts.size()) {
            return false;
        }
        for (std::size_t j = 0; j < mine.m_kVerts.size(); ++j) {
            const NiPoint3& a = mine.m_kVerts[j];
            const NiPoint3& b = their.m_kVerts[j];
            // Exact comparison without tolerance, so a NaN coordinate makes even identical data
            // unequal. Pose weights and interpolators are not compared.
            if (a.x != b.x || a.y != b.y || a.z != b.z) {
                return false;
            }
        }
        const char* a = mine.m_kName.Get();
        const char* b = their.m_kName.Get();
        // An unnamed target matches only another unnamed one. The null test comes first so that
        // the string comparison gets two real names.
        if ((a == nullptr) != (b == nullptr) || (a && StringCompareNoCase(a, b) != 0)) {
            return false;
        }
    }
    return true;
}

void NiMorphData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiMorphData"));
    strings.push_back(NiMakeDebugUInt("m_uiNumTargets", GetNumTargets()));
    strings.push_back(NiMakeDebugUInt("m_uiNumVertsPerTarget", m_uiNumVertsPerTarget));
    strings.push_back("MorphTargets");
    for (const MorphTarget& target : m_kTargets) {
        strings.push_back(NiMakeDebugString("m_pcName", target.m_kName.Get()));
    }
}

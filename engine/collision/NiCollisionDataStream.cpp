// Collision data in NIF files, clones, comparison and debug strings.

#include "engine/collision/NiCollisionData.h"

#include "engine/collision/NiOBBRoot.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringFormat.h"

#include <cstddef>

namespace {

// From this version on a file holds propagation and collision mode as two integers; older files
// hold a single code that ConvertOldData maps later.
constexpr std::uint32_t kCollisionDataModesVersion = NiStream::GetVersion(10, 0, 1, 6);
// Files older than this get their geometry marked in ResolveLinks to keep its arrays.
constexpr std::uint32_t kCollisionDataKeepFlagsVersion = NiStream::GetVersion(10, 0, 1, 16);

// The debug names of the modes, by value.
constexpr const char* kCollisionDataModeNames[] = {"USE_OBB", "USE_TRI", "USE_ABV", "NOTEST",
                                                   "USE_NIBOUND"};
// The order must follow the enum values, since CollisionDataName indexes the table with the mode
// itself.
constexpr const char* kCollisionDataPropagationNames[] = {
    "PROPAGATE_ON_SUCCESS", "PROPAGATE_ON_FAILURE", "PROPAGATE_ALWAYS", "PROPAGATE_NEVER"};

// N is deduced from the table, so the range check follows its length: with the five collision
// names, 4 gives USE_NIBOUND, while 5 and -1 give UNKNOWN!!!.
template <std::size_t N> const char* CollisionDataName(const char* const (&names)[N], int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : "UNKNOWN!!!";
}

} // namespace

NiObject* NiCollisionData::MakeClone(NiCloneContext& context) {
    auto* clone = new NiCollisionData;
    // The clone starts from the default constructor, so whatever is not set from here on, such as
    // velocities, callback and always-report flag, keeps its default.
    CopyFieldsInto(clone, context);
    clone->m_ePropagationMode = m_ePropagationMode;
    clone->m_eCollisionMode = m_eCollisionMode;
    if (m_pkModelABV) {
        clone->SetLocalBoundingVolume(m_pkModelABV->Clone());
        // The flag goes along with the volume, so that RebuildWorldData on the clone also drops a
        // box that was only fitted to the vertices.
        clone->m_bFittedABV = m_bFittedABV;
    }
    // The clone's object shares this object's model data: its own tree over it at once.
    if (m_pkOBBRoot && GetSceneObject()) {
        clone->MakeOBBTree(*GetSceneObject(), 1);
    }
    return clone;
}

bool NiCollisionData::LoadBinary(NiStream& stream) {
    if (!NiCollisionObject::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream* in = stream.GetInputStream();
    std::int32_t propagation = 0;
    // An old file has no separate collision mode, so NOTEST stands until ConvertOldData replaces
    // it.
    std::int32_t collision = NOTEST;
    if (stream.GetFileVersion() >= kCollisionDataModesVersion) {
        if (!in->ReadValue(propagation) || !in->ReadValue(collision)) {
            return false;
        }
    } else if (!in->ReadValue(propagation)) {
        return false; // the legacy code, mapped once the scene object has it
    }
    m_ePropagationMode = propagation;
    m_eCollisionMode = collision;
    bool hasVolume = false;
    if (!stream.ReadBool(hasVolume)) {
        return false;
    }
    if (hasVolume) {
        std::unique_ptr<NiBoundingVolume> volume;
        // A volume that cannot be read marks the stream as damaged and fails the load; the modes
        // are already set by then, but no volume is.
        if (!ReadBoundingVolume(stream, 0, volume)) {
            stream.MarkDamaged("NiCollisionData: bad bounding volume");
            return false;
        }
        SetLocalBoundingVolume(std::move(volume));
    }
    return true;
}

void NiCollisionData::ResolveLinks(NiStream& stream) {
    NiCollisionObject::ResolveLinks(stream);
    if (stream.GetFileVersion() < kCollisionDataKeepFlagsVersion) {
        // Called for its side effect alone: in modes USE_OBB and USE_TRI it marks the geometry's
        // data to keep the arrays that the triangle tests need.
        GetGeometryData(GetSceneObject(), m_eCollisionMode);
    }
}

void NiCollisionData::AfterResolveLinks(NiStream& stream) {
    NiCollisionObject::AfterResolveLinks(stream);
    // The link names the scene object, but only the object's own link makes it hold this
    // data; without that, the pointer back would outlive the object.
    NiAVObject* object = GetSceneObject();
    if (object && object->GetCollisionObject() != this) {
        // The base version is named explicitly, so this class's own override does not run.
        NiCollisionObject::SetSceneObject(nullptr);
    }
}

bool NiCollisionData::SaveBinary(NiStream& stream) {
    if (!NiCollisionObject::SaveBinary(stream)) {
        return false;
    }
    NiBinaryStream* out = stream.GetOutputStream();
    const bool hasVolume = m_pkModelABV != nullptr;
    // The order must match LoadBinary: propagation, collision, volume byte, volume. The chain
    // stops at the first failed write, and the volume is written only after a byte of 1.
    return out->WriteValue(static_cast<std::int32_t>(m_ePropagationMode)) &&
           out->WriteValue(static_cast<std::int32_t>(m_eCollisionMode)) &&
           out->WriteValue(static_cast<std::uint8_t>(hasVolume ? 1 : 0)) &&
           (!hasVolume || m_pkModelABV->SaveBinary(stream));
}

bool NiCollisionData::EqualsObject(const NiObject* other) const {
    if (!NiCollisionObject::EqualsObject(other)) {
        return false;
    }
    const auto* data = NiDynamicCast<const NiCollisionData>(other);
    if (!data || m_ePropagationMode != data->m_ePropagationMode ||
        m_eCollisionMode != data->m_eCollisionMode) {
        return false;
    }
    if (!m_pkModelABV || !data->m_pkModelABV) {
        // With at least one volume missing, the two are equal only if both are; a volume on one
        // side alone makes them differ.
        return !m_pkModelABV && !data->m_pkModelABV;
    }
    return m_pkModelABV->Type() == data->m_pkModelABV->Type();
}

void NiCollisionData::AddDebugStrings(NiDebugStringArray& strings) const {
    NiCollisionObject::AddDebugStrings(strings);
    strings.push_back(
        NiFormatString("%s = %s", "m_ePropagationMode",
                       CollisionDataName(kCollisionDataPropagationNames, m_ePropagationMode)));
    strings.push_back(NiFormatString("%s = %s", "m_eCollisionMode",
                                     CollisionDataName(kCollisionDataModeNames, m_eCollisionMode)));
    // Without a volume no line is added for it, so the number of strings varies.
    if (m_pkModelABV) {
        m_pkModelABV->AddDebugStrings("m_pkModelABV->Type", strings);
    }
    strings.push_back(m_kLocalVelocity.GetDebugString("m_kLocalVelocity"));
    strings.push_back(m_kWorldVelocity.GetDebugString("m_kWorldVelocity"));
}

// Stream, equality, cloning and debug strings of scene objects.

#include "engine/core/NiAVObject.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiStream.h"

namespace {

using Version = std::uint32_t;
// Packs four version parts into one integer, so that the tests below can compare file versions
// with plain < and >=.
constexpr Version V(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}

// The flag conversions of old files, in the order they were introduced.
std::uint16_t ConvertOldFlags(std::uint16_t flags, Version version) {
    std::uint32_t value = flags;
    if (version < V(4, 1, 0, 11)) {
        value = ((value & ~7u) << 1) | (value & 7u); // bit 3 becomes 0
    }
    // Bits 0-3 stay, bits 4-6 are new and start set, bit 7 starts clear, and the old bits from 4
    // up move to 8 and beyond.
    if (version < V(4, 1, 0, 12)) {
        value = (value & 0xFu) | 0x70u | ((value >> 4) << 8);
    }
    if (version < V(5, 0, 0, 1)) {
        value = (value & 0xFFu) | ((value >> 8) << 9);
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace

// Links are read here only as ids; ResolveLinks turns them into pointers afterwards and must take
// them in the same order. On failure the object may be partly filled, but m_usFlags is assigned
// only at the end.
bool NiAVObject::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    const Version version = stream.GetFileVersion();
    std::uint16_t flags = 0;
    if (!NiObjectNET::LoadBinary(stream) || !in.ReadUInt16(flags) ||
        !m_kLocal.m_kTranslate.LoadBinary(in) || !m_kLocal.m_kRotate.LoadBinary(in) ||
        !in.ReadFloat(m_kLocal.m_fScale)) {
        return false;
    }
    flags = ConvertOldFlags(flags, version);

    if (version >= V(5, 0, 0, 19)) {
        if (!stream.ReadLinkIdList() || !stream.ReadLinkId()) {
            return false;
        }
    } else {
        const std::uint32_t propagation = (flags >> 1) & 7u;
        flags = static_cast<std::uint16_t>(((flags >> 4) << 1) | (flags & 1u));
        NiPoint3 velocity;
        if (!velocity.LoadBinary(in) || !stream.ReadLinkIdList()) {
            return false;
        }
        bool hasBoundingVolume = false;
        if (version >= V(4, 1, 0, 0)) {
            if (!stream.ReadBool(hasBoundingVolume)) {
                return false;
            }
        } else {
            std::uint32_t value = 0;
            if (!in.ReadUInt32(value)) {
                return false;
            }
            hasBoundingVolume = value != 0;
        }
        // A collision object is made only when the old data differs from the plain case: no
        // volume, zero velocity, propagation 2. The velocity serves this test alone and is not
        // passed on in the record.
        if (hasBoundingVolume || velocity != NiPoint3::ZERO || propagation != 2) {
            NiObjectPtr created = NiStream::CreateObjectByName("NiCollisionData");
            auto* collision = NiDynamicCast<NiCollisionObject>(created.Get());
            if (!collision) {
                stream.MarkDamaged("NiCollisionData: cannot find create function.");
                return false;
            }
            // Attached before it is initialized, so the object already has its collision object
            // while the record, which points back to this object and to the stream, is read.
            SetCollisionObject(collision);
            const NiCollisionObject::Record record{this, propagation, hasBoundingVolume, &stream};
            if (!collision->InitializeFromRecord(record)) {
                return false;
            }
        }
    }
    if (version < V(10, 0, 1, 2)) {
        // The stream gets the flags before the mask cuts them to the low six bits; the other way
        // round the upper bits would be lost to it. 0x004E is handed over whole and kept as
        // 0x000E.
        stream.SetLastObjectFlags(flags);
        flags &= 0x3Fu;
    }
    if (version < V(10, 0, 1, 6) && m_spCollisionObject) {
        m_spCollisionObject->ConvertOldData(version, nullptr);
    }
    if (version < V(20, 0, 0, 4)) {
        flags &= static_cast<std::uint16_t>(~NO_SORT_MASK);
    }
    m_usFlags = flags;
    return true;
}

// Takes the links in the order LoadBinary read their ids: the properties, then the collision
// object. A null link is skipped quietly; one to the wrong kind of object marks the stream
// damaged, and the loop goes on so that the later links still match.
void NiAVObject::ResolveLinks(NiStream& stream) {
    NiObjectNET::ResolveLinks(stream);
    const Version version = stream.GetFileVersion();
    const std::uint32_t count = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        NiProperty* property = NiDynamicCast<NiProperty>(linked);
        if (linked && !property) {
            stream.MarkDamaged("property link to another kind of object");
        }
        if (!property) {
            continue;
        }
        // Newer files list the properties in reverse; the list comes out in save order.
        if (version <= V(4, 1, 0, 7)) {
            m_kPropertyList.AddTail(property);
        } else {
            m_kPropertyList.AddHead(property);
        }
    }
    // Older files hold no collision link, and taking one for them would use up a link that belongs
    // to something else. Their collision object was already made in LoadBinary.
    if (version >= V(5, 0, 0, 19)) {
        NiObject* linked = stream.TakeNextLinkedObject();
        m_spCollisionObject = NiDynamicCast<NiCollisionObject>(linked);
        if (linked && !m_spCollisionObject) {
            stream.MarkDamaged("collision link to another kind of object");
        }
        if (m_spCollisionObject) {
            m_spCollisionObject->ConvertOldData(version, nullptr);
        }
    }
}

bool NiAVObject::RegisterForSaving(NiStream& stream) {
    if (!NiObjectNET::RegisterForSaving(stream)) {
        return false;
    }
    // In the order SaveBinary writes the links (properties from the tail): the order of
    // registration is the order of the objects in the file.
    for (auto pos = m_kPropertyList.GetTailPos(); pos; pos = m_kPropertyList.GetPrevPos(pos)) {
        if (NiProperty* property = m_kPropertyList.GetAt(pos)) {
            property->RegisterForSaving(stream);
        }
    }
    if (m_spCollisionObject) {
        m_spCollisionObject->RegisterForSaving(stream);
    }
    return true;
}

// Writes the layout LoadBinary reads for current versions. The count includes null entries, and
// the loop writes a link for each of them too, so count and links agree. The first failed write
// stops the rest.
bool NiAVObject::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObjectNET::SaveBinary(stream) && out.WriteUInt16(m_usFlags) &&
              m_kLocal.m_kTranslate.SaveBinary(out) && m_kLocal.m_kRotate.SaveBinary(out) &&
              out.WriteFloat(m_kLocal.m_fScale) && out.WriteUInt32(m_kPropertyList.GetSize());
    // From the tail, so that a load (which adds at the head) restores the order.
    for (auto pos = m_kPropertyList.GetTailPos(); ok && pos; pos = m_kPropertyList.GetPrevPos(pos)) {
        ok = stream.SaveLinkID(m_kPropertyList.GetAt(pos));
    }
    return ok && stream.SaveLinkID(m_spCollisionObject);
}

// Of the flags only the culling bit counts, and world transform and bound are left out. The cast
// below relies on the base comparison having accepted the other object.
bool NiAVObject::EqualsObject(const NiObject* other) const {
    if (!NiObjectNET::EqualsObject(other)) {
        return false;
    }
    const auto* object = static_cast<const NiAVObject*>(other);
    if (GetAppCulled() != object->GetAppCulled() || m_kLocal != object->m_kLocal ||
        m_kPropertyList.GetSize() != object->m_kPropertyList.GetSize()) {
        return false;
    }
    // Compares position by position, so equal properties in a different order do not match. Two
    // null entries match; a null and a property do not.
    for (auto a = m_kPropertyList.GetHeadPos(), b = object->m_kPropertyList.GetHeadPos(); a && b;
         a = m_kPropertyList.GetNextPos(a), b = object->m_kPropertyList.GetNextPos(b)) {
        const NiProperty* mine = m_kPropertyList.GetAt(a);
        const NiProperty* theirs = object->m_kPropertyList.GetAt(b);
        if ((mine == nullptr) != (theirs == nullptr) || (mine && !mine->EqualsObject(theirs))) {
            return false;
        }
    }
    const NiCollisionObject* theirCollision = object->m_spCollisionObject;
    if ((m_spCollisionObject == nullptr) != (theirCollision == nullptr)) {
        return false;
    }
    return !m_spCollisionObject || m_spCollisionObject->EqualsObject(theirCollision);
}

void NiAVObject::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObjectNET::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiAVObject"));
    strings.push_back(NiMakeDebugBool("m_bAppCulled", GetAppCulled()));
    strings.push_back(m_kLocal.m_kTranslate.GetDebugString("m_localTranslate"));
    strings.push_back(NiMakeDebugMatrix("m_localRotate", m_kLocal.m_kRotate));
    strings.push_back(NiMakeDebugFloat("m_fLocalScale", m_kLocal.m_fScale));
    strings.push_back(m_kWorld.m_kTranslate.GetDebugString("m_worldTranslate"));
    strings.push_back(NiMakeDebugMatrix("m_worldRotate", m_kWorld.m_kRotate));
    strings.push_back(NiMakeDebugFloat("m_worldScale", m_kWorld.m_fScale));
    strings.push_back(NiMakeDebugBound("m_kWorldBound", m_kWorldBound));
    strings.push_back(NiMakeDebugBool("SelUpdate", GetSelectiveUpdate()));
    strings.push_back(NiMakeDebugBool("SelUpdateTransforms", GetSelectiveUpdateTransforms()));
    strings.push_back(NiMakeDebugBool("SelUpdateRigid", GetSelectiveUpdateRigid()));
    strings.push_back(
        NiMakeDebugBool("SelUpdatePropControllers", GetSelectiveUpdatePropertyControllers()));
    for (const NiPropertyPtr& property : m_kPropertyList) {
        if (property) {
            strings.push_back(NiMakeDebugPointer(property->GetTypeObject()->GetName(), property));
        }
    }
    if (m_spCollisionObject) {
        strings.push_back(NiMakeDebugPointer("m_spCollisionObject", m_spCollisionObject));
    }
}

// Null properties are left out, so the clone's list can be shorter. World transform and world
// bound are not among the fields copied here.
void NiAVObject::CopyFieldsInto(NiAVObject* clone, NiCloneContext& context) const {
    NiObjectNET::CopyFieldsInto(clone, context);
    clone->m_usFlags = m_usFlags;
    clone->m_kLocal = m_kLocal;
    // Each clone goes to the head, so the clone's list runs in reverse.
    for (const NiPropertyPtr& property : m_kPropertyList) {
        if (property) {
            clone->m_kPropertyList.AddHead(static_cast<NiProperty*>(property->GetClone(context)));
        }
    }
    if (m_spCollisionObject) {
        clone->SetCollisionObject(
            static_cast<NiCollisionObject*>(m_spCollisionObject->MakeClone(context)));
    }
}

void NiAVObject::FinishClone(NiCloneContext& context) {
    NiObjectNET::FinishClone(context);
    bool processed = false;
    for (const NiPropertyPtr& property : m_kPropertyList) {
        // A property can be reached from several objects, so one that already has an entry in the
        // process map is skipped. Only the presence of the entry matters; the value found is not
        // used.
        if (property && !context.m_kProcessMap.Lookup(property, processed)) {
            property->FinishClone(context);
        }
    }
    if (m_spCollisionObject) {
        m_spCollisionObject->FinishClone(context);
    }
}

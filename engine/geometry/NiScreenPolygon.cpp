/*
 * Implements a polygon that owns its vertex, texture and colour arrays and a property state
 * holding its render properties. A null texture or colour array means that the polygon has none,
 * and this is what the presence flags in the stream record. Loading takes two steps: LoadBinary
 * reads the arrays and link ids, then ResolveLinks turns the links into properties. Saving mirrors
 * this, with RegisterForSaving visiting the properties whose links SaveBinary writes.
 */
#include "engine/geometry/NiScreenPolygon.h"

#include "engine/core/NiArrayStream.h"

NiImplementRTTI(NiScreenPolygon, NiObject);

// Both constructors create a property state, because the other methods dereference it without a
// check.
NiScreenPolygon::NiScreenPolygon() : m_spPropertyState(new NiPropertyState) {}

NiScreenPolygon::NiScreenPolygon(std::uint16_t vertexCount, const NiPoint3* vertices,
                                 const NiPoint2* textures, const NiColorA* colors)
    : m_spPropertyState(new NiPropertyState), m_usVertices(vertexCount),
      m_pkVertex(NiCopyArray(vertices, vertexCount)),
      m_pkTexture(NiCopyArray(textures, vertexCount)), m_pkColor(NiCopyArray(colors, vertexCount)) {
    // With a count but no source vertices, the polygon still gets an array of that size, which can
    // be filled through GetVertices. Textures and colours are left null in the same case.
    if (!m_pkVertex && vertexCount) {
        m_pkVertex = new NiPoint3[vertexCount];
    }
}

NiScreenPolygon::~NiScreenPolygon() {
    NiDeleteArray(m_pkVertex);
    NiDeleteArray(m_pkTexture);
    NiDeleteArray(m_pkColor);
}

NiObject* NiScreenPolygon::CreateObject() {
    return new NiScreenPolygon;
}

// The constructor copies the three arrays, so the clone can be edited or destroyed independently;
// CopyFieldsInto then handles the property state.
NiObject* NiScreenPolygon::MakeClone(NiCloneContext& context) {
    auto* clone = new NiScreenPolygon(m_usVertices, m_pkVertex, m_pkTexture, m_pkColor);
    CopyFieldsInto(clone, context);
    return clone;
}

void NiScreenPolygon::CopyFieldsInto(NiScreenPolygon* clone, NiCloneContext& context) const {
    NiObject::CopyFieldsInto(clone, context);
    // Replaces the default state made by the constructor. As the state is a separate object, a
    // later SetProperty on the clone leaves the original's state alone.
    clone->m_spPropertyState = new NiPropertyState(*m_spPropertyState);
}

bool NiScreenPolygon::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (!NiObject::LoadBinary(stream) || !in.ReadUInt16(m_usVertices) ||
        !NiReadArray<NiPoint3, float>(in, m_usVertices, m_pkVertex)) {
        return false;
    }
    bool present = false;
    // One variable serves both flags, each read just before the array it governs. An absent array
    // leaves its pointer as it was, which is null on a new object.
    if (!NiReadPresence(stream, present) ||
        (present && !NiReadArray<NiPoint2, float>(in, m_usVertices, m_pkTexture)) ||
        !NiReadPresence(stream, present) ||
        (present && !NiReadArray<NiColorA, float>(in, m_usVertices, m_pkColor))) {
        return false;
    }
    return stream.ReadLinkIdList();
}

void NiScreenPolygon::ResolveLinks(NiStream& stream) {
    NiObject::ResolveLinks(stream);
    const std::uint32_t count = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each pass takes one link, even a null or unsuitable one, so the following links stay in
        // step. A null link leaves the state untouched, and the position in the list does not
        // choose the slot.
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* property = NiDynamicCast<NiProperty>(linked);
        if (linked && !property) {
            stream.MarkDamaged("screen polygon links a non-property object");
        }
        if (property) {
            m_spPropertyState->SetProperty(property);
        }
    }
}

bool NiScreenPolygon::RegisterForSaving(NiStream& stream) {
    // If the base returns false, the properties are not visited. The results of registering the
    // properties themselves are ignored.
    if (!NiObject::RegisterForSaving(stream)) {
        return false;
    }
    for (int type = 0; type < NiProperty::MAX_TYPES; ++type) {
        if (NiProperty* property = m_spPropertyState->GetProperty(type)) {
            property->RegisterForSaving(stream);
        }
    }
    return true;
}

bool NiScreenPolygon::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiObject::SaveBinary(stream) && out.WriteUInt16(m_usVertices) &&
              NiWriteArray<NiPoint3, float>(out, m_pkVertex, m_pkVertex ? m_usVertices : 0) &&
              stream.WriteBool(m_pkTexture != nullptr) &&
              NiWriteArray<NiPoint2, float>(out, m_pkTexture, m_pkTexture ? m_usVertices : 0) &&
              stream.WriteBool(m_pkColor != nullptr) &&
              NiWriteArray<NiColorA, float>(out, m_pkColor, m_pkColor ? m_usVertices : 0) &&
              out.WriteUInt32(NiProperty::MAX_TYPES);
    // The count written before is MAX_TYPES, so an unset type must still write a link, or the list
    // would be shorter than announced.
    for (int type = 0; ok && type < NiProperty::MAX_TYPES; ++type) {
        ok = stream.SaveLinkID(m_spPropertyState->GetProperty(type));
    }
    return ok;
}

bool NiScreenPolygon::EqualsObject(const NiObject* other) const {
    if (!NiObject::EqualsObject(other)) {
        return false;
    }
    const auto* polygon = static_cast<const NiScreenPolygon*>(other);
    if (m_usVertices != polygon->m_usVertices ||
        !NiArraysEqual(m_pkVertex, polygon->m_pkVertex, m_usVertices) ||
        !NiArraysEqual(m_pkTexture, polygon->m_pkTexture, m_usVertices) ||
        !NiArraysEqual(m_pkColor, polygon->m_pkColor, m_usVertices)) {
        return false;
    }
    // Properties are compared by content, so polygons with separate but equal properties match. A
    // type set on one side only makes them differ, and that test also keeps null away from the
    // call.
    for (int type = 0; type < NiProperty::MAX_TYPES; ++type) {
        const NiProperty* mine = m_spPropertyState->GetProperty(type);
        const NiProperty* theirs = polygon->m_spPropertyState->GetProperty(type);
        if ((mine == nullptr) != (theirs == nullptr) || (mine && !mine->EqualsObject(theirs))) {
            return false;
        }
    }
    return true;
}

void NiScreenPolygon::GetDebugStrings(NiDebugStringArray& strings) const {
    NiObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiScreenPolygon"));
    strings.push_back(NiMakeDebugUShort("m_usVertices", m_usVertices));
    strings.push_back(NiMakeDebugPointer("m_pkVertex", m_pkVertex));
    strings.push_back(NiMakeDebugPointer("m_pkTexture", m_pkTexture));
    strings.push_back(NiMakeDebugPointer("m_pkColor", m_pkColor));
    // Only types that are set get a line, labelled with the property's runtime type name.
    for (int type = 0; type < NiProperty::MAX_TYPES; ++type) {
        if (const NiProperty* property = m_spPropertyState->GetProperty(type)) {
            strings.push_back(NiMakeDebugPointer(property->GetTypeObject()->GetName(), property));
        }
    }
}

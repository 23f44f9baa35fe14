/*
 * Lets a culling pass look through a polygon into another part of the scene, the adjoiner. The
 * model vertices are the source data; the model bound is recomputed when they change, and
 * ComputeWorldTransform derives the world vertices from them. When an active portal is visible,
 * the culler's frustum is clipped, the adjoiner is culled with it and the former frustum is put
 * back. A flag bit marks a portal being traversed and is kept out of files and clones.
 */
#include "engine/core/NiPortal.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiPassedTransform.h"
#include "engine/core/NiStream.h"

NiImplementRTTI(NiPortal, NiAVObject);

NiPortal::NiPortal() = default;

NiObject* NiPortal::CreateObject() {
    return new NiPortal;
}

void NiPortal::SetActive(bool active) {
    m_usPortalFlags = static_cast<std::uint16_t>(active ? (m_usPortalFlags | ACTIVE_MASK)
                                                        : (m_usPortalFlags & ~ACTIVE_MASK));
}

// Too many vertices are refused before anything is touched, so the old polygon stays whole.
bool NiPortal::SetVertices(const std::vector<NiPoint3>& vertices) {
    if (vertices.size() > MAX_VERTICES) {
        return false;
    }
    m_kModelVertices = vertices;
    // World vertices are zero placeholders of the right count until the next
    // ComputeWorldTransform.
    m_kWorldVertices.assign(m_kModelVertices.size(), NiPoint3::ZERO);
    m_kModelBound.ComputeFromData(static_cast<int>(m_kModelVertices.size()),
                                  m_kModelVertices.data());
    return true;
}

// --- world data and culling -----------------------------------------------------------

void NiPortal::ComputeWorldTransform() {
    NiAVObject::ComputeWorldTransform();
    m_kWorldVertices.resize(m_kModelVertices.size());
    for (size_t i = 0; i < m_kModelVertices.size(); ++i) {
        m_kWorldVertices[i] = m_kWorld * m_kModelVertices[i];
    }
}

void NiPortal::ComputeWorldBound() {
    m_kWorldBound.SetTransformed(m_kModelBound, m_kWorld);
}

void NiPortal::OnVisible(NiCullingProcess& culler) {
    // The traversal bit ends cycles. If this portal shows a room whose own portal leads back here,
    // the second visit returns at once instead of recursing without end.
    if (!GetActive() || GetInTraversal()) {
        return;
    }
    m_usPortalFlags |= IN_TRAVERSAL_MASK;
    // A copy taken before ClipFrustum works on the culler, so the frustum can be restored below.
    const NiFrustum saved = culler.GetFrustum();
    if (m_pkAdjoiner && ClipFrustum(culler)) {
        m_pkAdjoiner->Cull(culler);
        // Whatever is culled after this portal must be tested against the full frustum again, not
        // the one clipped to the opening.
        culler.SetFrustum(saved);
    }
    m_usPortalFlags &= static_cast<std::uint16_t>(~IN_TRAVERSAL_MASK);
}

// Bakes the passed transform into the model vertices, rotation before translation. World vertices
// are not touched and follow at the next ComputeWorldTransform.
void NiPortal::ApplyTransform(const NiMatrix3& rotation, const NiPoint3& translation,
                              bool applyHere) {
    const NiPassedTransform passed =
        NiComputePassedTransform(m_kLocal, rotation, translation, applyHere);
    for (NiPoint3& vertex : m_kModelVertices) {
        vertex = passed.m_kRotate * vertex + passed.m_kTranslate;
    }
    m_kModelBound.ComputeFromData(static_cast<int>(m_kModelVertices.size()),
                                  m_kModelVertices.data());
}

// --- stream and clone -----------------------------------------------------------------

NiObject* NiPortal::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPortal;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiPortal::CopyFieldsInto(NiPortal* clone, NiCloneContext& context) const {
    NiAVObject::CopyFieldsInto(clone, context);
    // A clone made during a culling pass would otherwise keep the bit set, and its OnVisible would
    // return early every time, never reaching the line that clears it.
    clone->m_usPortalFlags = static_cast<std::uint16_t>(m_usPortalFlags & ~IN_TRAVERSAL_MASK);
    clone->m_kModelVertices = m_kModelVertices;
    clone->m_kWorldVertices = m_kWorldVertices;
    clone->m_kModelBound = m_kModelBound;
    // Points at the original's adjoiner for now; FinishClone redirects it if that object was
    // cloned too.
    clone->m_pkAdjoiner = m_pkAdjoiner;
}

void NiPortal::FinishClone(NiCloneContext& context) {
    NiAVObject::FinishClone(context);
    NiObject* clone = nullptr;
    NiObject* adjoinerClone = nullptr;
    // A clone looks into the clone of its adjoiner when that was cloned too.
    if (m_pkAdjoiner && context.m_kCloneMap.Lookup(this, clone) &&
        context.m_kCloneMap.Lookup(m_pkAdjoiner, adjoinerClone)) {
        static_cast<NiPortal*>(clone)->m_pkAdjoiner = static_cast<NiAVObject*>(adjoinerClone);
    }
}

bool NiPortal::LoadBinary(NiStream& stream) {
    if (!NiAVObject::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    if (stream.GetFileVersion() >= NiStream::GetVersion(10, 0, 1, 2)) {
        if (!in.ReadUInt16(m_usPortalFlags)) {
            return false;
        }
    } else {
        // Older files keep the portal flags in bits 6 to 13 of the object flags: 0x0040 becomes
        // 0x0001 here.
        m_usPortalFlags = static_cast<std::uint16_t>((stream.GetLastObjectFlags() >> 6) & 0xFF);
    }
    // The traversal bit belongs to a culling pass in progress, never to a file.
    m_usPortalFlags &= static_cast<std::uint16_t>(~IN_TRAVERSAL_MASK);
    // Read just to step over the field, which SaveBinary writes as 0.
    std::uint16_t reserved = 0;
    std::uint16_t count = 0;
    if (!in.ReadUInt16(reserved) || !in.ReadUInt16(count)) {
        return false;
    }
    std::vector<float> values;
    const bool complete = in.ReadArray(values, count * 3u);
    // Three floats make a vertex and an incomplete last one is dropped: 7 floats would give 2
    // vertices.
    std::vector<NiPoint3> vertices(values.size() / 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i] = NiPoint3(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
    }
    SetVertices(vertices);
    // The link is read only after a complete vertex array; ResolveLinks later turns it into the
    // adjoiner.
    return complete && stream.ReadLinkId();
}

void NiPortal::ResolveLinks(NiStream& stream) {
    NiAVObject::ResolveLinks(stream);
    // Links are taken in the order they were read, so the base class must resolve its own first.
    NiObject* linked = stream.TakeNextLinkedObject();
    m_pkAdjoiner = NiDynamicCast<NiAVObject>(linked);
    // A null link is accepted as a portal without an adjoiner; an object of the wrong class leaves
    // the pointer null and marks the stream.
    if (linked && !m_pkAdjoiner) {
        stream.MarkDamaged("portal adjoiner links a non-scene object");
    }
}

bool NiPortal::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    bool ok = NiAVObject::SaveBinary(stream) &&
              out.WriteUInt16(static_cast<std::uint16_t>(m_usPortalFlags & ~IN_TRAVERSAL_MASK)) &&
              out.WriteUInt16(0) &&
              out.WriteUInt16(static_cast<std::uint16_t>(m_kModelVertices.size()));
    // Testing ok in the loop condition stops at the first failed write.
    for (size_t i = 0; ok && i < m_kModelVertices.size(); ++i) {
        ok = m_kModelVertices[i].SaveBinary(out);
    }
    // The adjoiner is not registered here: it is saved when something holds it.
    return ok && stream.SaveLinkID(m_pkAdjoiner);
}

bool NiPortal::EqualsObject(const NiObject* other) const {
    if (!NiAVObject::EqualsObject(other)) {
        return false;
    }
    const auto* portal = static_cast<const NiPortal*>(other);
    // Compares the active bit rather than all flags, so a traversal in progress makes no
    // difference. The adjoiner is not compared.
    return GetActive() == portal->GetActive() && m_kModelVertices == portal->m_kModelVertices;
}

void NiPortal::GetDebugStrings(NiDebugStringArray& strings) const {
    NiAVObject::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPortal"));
    strings.push_back(NiMakeDebugBool("m_bActive", GetActive()));
    strings.push_back(
        NiMakeDebugUInt("m_usVertices", static_cast<unsigned int>(m_kModelVertices.size())));
    strings.push_back(NiMakeDebugPointer("m_pkAdjoiner", m_pkAdjoiner));
}

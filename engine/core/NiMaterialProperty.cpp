/*
 * Implements a scene property that holds four colours and two floats: how it is created, cloned,
 * saved, loaded, compared and printed. The constructor draws an index from a shared atomic
 * counter, and the destructor tells the renderer to release what it holds for the object. Saving
 * and loading both run the base class first and then the same field order, so the two chains must
 * change together.
 */
#include "engine/core/NiMaterialProperty.h"

#include "engine/core/NiRenderer.h"
#include "engine/core/NiStream.h"

#include <atomic>

NiImplementRTTI(NiMaterialProperty, NiProperty);

namespace {
std::atomic<std::uint32_t> g_uiNextMaterialIndex{0};
} // namespace

// fetch_add returns the old value, so the first material gets index 1; being atomic, it gives
// materials built on two threads different indices.
NiMaterialProperty::NiMaterialProperty() : m_uiIndex(g_uiNextMaterialIndex.fetch_add(1) + 1) {}

NiMaterialProperty::~NiMaterialProperty() {
    NiRenderer::ReleaseMaterialData(this);
}

NiObject* NiMaterialProperty::CreateObject() {
    return new NiMaterialProperty;
}

NiObject* NiMaterialProperty::MakeClone(NiCloneContext& context) {
    // The constructor gives the clone its own index, revision 1 and a null renderer pointer;
    // copying that pointer would tie two materials to one block of renderer data.
    auto* clone = new NiMaterialProperty;
    CopyFieldsInto(clone, context);
    clone->m_amb = m_amb;
    clone->m_diff = m_diff;
    clone->m_spec = m_spec;
    clone->m_emit = m_emit;
    clone->m_fZarun = m_fZarun;
    clone->m_fAlpha = m_fAlpha;
    return clone;
}

bool NiMaterialProperty::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    return NiProperty::LoadBinary(stream) && m_amb.LoadBinary(in) && m_diff.LoadBinary(in) &&
           m_spec.LoadBinary(in) && m_emit.LoadBinary(in) && in.ReadFloat(m_fZarun) &&
           in.ReadFloat(m_fAlpha);
}

bool NiMaterialProperty::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiProperty::SaveBinary(stream) && m_amb.SaveBinary(out) && m_diff.SaveBinary(out) &&
           m_spec.SaveBinary(out) && m_emit.SaveBinary(out) && out.WriteFloat(m_fZarun) &&
           out.WriteFloat(m_fAlpha);
}

bool NiMaterialProperty::EqualsObject(const NiObject* other) const {
    if (!NiProperty::EqualsObject(other)) {
        return false;
    }
    // static_cast checks nothing itself, so it relies on the base comparison above having refused
    // null and other classes.
    const auto* material = static_cast<const NiMaterialProperty*>(other);
    return m_amb == material->m_amb && m_diff == material->m_diff && m_spec == material->m_spec &&
           m_emit == material->m_emit && m_fZarun == material->m_fZarun &&
           m_fAlpha == material->m_fAlpha;
}

void NiMaterialProperty::GetDebugStrings(NiDebugStringArray& strings) const {
    NiProperty::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiMaterialProperty"));
    strings.push_back(m_amb.GetDebugString("m_amb"));
    strings.push_back(m_diff.GetDebugString("m_diff"));
    strings.push_back(m_spec.GetDebugString("m_spec"));
    strings.push_back(m_emit.GetDebugString("m_emit"));
    strings.push_back(NiMakeDebugFloat("m_fZarun", m_fZarun));
    strings.push_back(NiMakeDebugFloat("m_fAlpha", m_fAlpha));
}

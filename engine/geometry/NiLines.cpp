/*
 * Adds one flag byte per vertex to the base geometry data for loading, saving and comparing, and
 * hands line sets to the renderer's line drawing. Effects passed down to lines are first reduced
 * to their lights by a helper that copies the state only when it has to.
 */
#include "engine/geometry/NiLines.h"

#include "engine/core/NiArrayStream.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiRenderer.h"

NiImplementRTTI(NiLinesData, NiGeometryData);
NiImplementRTTI(NiLines, NiGeometry);

NiLinesData::NiLinesData(std::uint16_t vertexCount, NiPoint3* vertices, NiColorA* colors,
                         NiPoint2* textures, std::uint16_t textureSets, std::uint8_t* flags)
    : NiGeometryData(vertexCount, vertices, nullptr, colors, textures, textureSets, 0),
      m_pkFlags(flags) {}

// The data owns the flags, including an array passed to the constructor, so the caller must not
// free it.
NiLinesData::~NiLinesData() {
    NiDeleteArray(m_pkFlags);
}

NiObject* NiLinesData::CreateObject() {
    return new NiLinesData;
}

bool NiLinesData::LoadBinary(NiStream& stream) {
    return NiGeometryData::LoadBinary(stream) &&
           NiReadArray<std::uint8_t, std::uint8_t>(*stream.GetInputStream(), m_usVertices,
                                                   m_pkFlags);
}

bool NiLinesData::SaveBinary(NiStream& stream) {
    if (!NiGeometryData::SaveBinary(stream)) {
        return false;
    }
    NiBinaryStream& out = *stream.GetOutputStream();
    if (m_pkFlags) {
        return NiWriteArray<std::uint8_t, std::uint8_t>(out, m_pkFlags, m_usVertices);
    }
    bool ok = true;
    // LoadBinary reads a flag for each vertex without asking whether there are any, so missing
    // flags are written as zeros: 3 vertices give three zero bytes.
    for (std::uint16_t i = 0; ok && i < m_usVertices; ++i) {
        ok = out.WriteUInt8(0);
    }
    return ok;
}

bool NiLinesData::EqualsObject(const NiObject* other) const {
    // The cast and the flag comparison are reached only after the base comparison has succeeded.
    return NiGeometryData::EqualsObject(other) &&
           NiArraysEqual(m_pkFlags, static_cast<const NiLinesData*>(other)->m_pkFlags,
                         m_usVertices);
}

void NiLinesData::GetDebugStrings(NiDebugStringArray& strings) const {
    NiGeometryData::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLinesData"));
    strings.push_back(NiMakeDebugPointer("m_pkFlags", m_pkFlags));
}

NiDynamicEffectStatePtr NiLightsOnlyEffectState(NiDynamicEffectState* state) {
    // A null state, or one without texture effects, is passed back as it is and stays shared; only
    // a mixed state costs a new object.
    if (!state || !state->HasTextureEffects()) {
        return state;
    }
    NiDynamicEffectStatePtr lights = new NiDynamicEffectState;
    // GetNextLight moves pos on, which is why the loop has no step of its own.
    for (auto pos = state->GetLightHeadPos(); pos;) {
        lights->AddEffect(state->GetNextLight(pos));
    }
    return lights;
}

NiObject* NiLines::CreateObject() {
    return new NiLines;
}

void NiLines::RenderImmediate(NiRenderer* renderer) {
    NiGeometry::RenderImmediate(renderer);
    if (CanDraw(renderer)) {
        renderer->RenderLines(this);
    }
}

void NiLines::PropagateEffectsDown(NiDynamicEffectState* state) {
    m_spEffectState = NiLightsOnlyEffectState(state);
}

bool NiLines::AcceptsModelData(const NiGeometryData* data) const {
    return NiDynamicCast<const NiLinesData>(data) != nullptr;
}

NiObject* NiLines::MakeClone(NiCloneContext& context) {
    auto* clone = new NiLines;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiLines::GetDebugStrings(NiDebugStringArray& strings) const {
    NiGeometry::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLines"));
}

/*
 * Collects the geometry that survives culling and draws it in one sorted batch, so that a texture
 * shared by several geometries is met in one run. AddVisibleObjects only appends to the shared
 * list and can be called repeatedly; FinishSorting then orders the list through Sort, draws it and
 * empties it before the base class finishes.
 */
#include "world/NiTextureAccumulator.h"

#include "engine/core/NiCloneContext.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVisibleArray.h"

#include <algorithm>
#include <cstdint>

NiImplementRTTI(NiTextureAccumulator, NiAccumulator);

namespace {

const NiTexturingProperty* TexturingOf(const NiGeometry* geometry) {
    const NiPropertyState* state = geometry->GetRenderPropertyState();
    return state ? state->GetTexturing() : nullptr;
}

std::uintptr_t BaseTextureKey(const NiTexturingProperty& texturing) {
    const NiTexturingProperty::Map* base = texturing.GetBaseMap();
    return base ? reinterpret_cast<std::uintptr_t>(base->GetTexture()) : 0;
}

} // namespace

NiObject* NiTextureAccumulator::CreateObject() {
    return new NiTextureAccumulator;
}

void NiTextureAccumulator::AddVisibleObjects(const NiVisibleArray& objects) {
    for (unsigned int i = 0; i < objects.GetCount(); ++i) {
        // Grows by half the capacity but by at least one slot: an empty list goes from 0 to 1, a
        // full list of 8 to 12.
        if (m_kItems.size() == m_kItems.capacity()) {
            m_kItems.reserve(m_kItems.capacity() +
                             std::max<std::size_t>(m_kItems.capacity() / 2, 1));
        }
        m_kItems.push_back(&objects.GetAt(i));
    }
}

void NiTextureAccumulator::Sort() {
    std::sort(m_kItems.begin(), m_kItems.end(), [](const NiGeometry* a, const NiGeometry* b) {
        const NiTexturingProperty* ta = TexturingOf(a);
        // Never less than anything, so untextured geometry ends up last and two such entries count
        // as equivalent, as the strict ordering of std::sort needs.
        if (!ta) {
            return false;
        }
        const NiTexturingProperty* tb = TexturingOf(b);
        return !tb || BaseTextureKey(*tb) < BaseTextureKey(*ta);
    });
}

void NiTextureAccumulator::FinishSorting() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    if (!renderer) {
        return;
    }
    Sort();
    for (NiGeometry* geometry : m_kItems) {
        geometry->RenderImmediate(renderer);
    }
    m_kItems.clear();
    NiAccumulator::FinishSorting();
}

NiObject* NiTextureAccumulator::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTextureAccumulator;
    NiObject::CopyFieldsInto(clone, context);
    clone->m_pkCamera = m_pkCamera;
    return clone;
}

// Particle data: active counts, removal, array replacement; particle drawing.

#include "engine/geometry/NiParticles.h"

#include "engine/core/NiArrayStream.h"
#include "engine/core/NiRenderer.h"
#include "engine/geometry/NiLines.h"

#include <algorithm>

// Keeps a set of particles in parallel arrays, where entry i of each array present belongs to
// particle i and the entries below the active count are in use. Removal and the active count work
// on that shared prefix, while the replace methods hand whole arrays over to the data, which frees
// them when destroyed. The geometry class accepts only this kind of data and draws it as points.
NiImplementRTTI(NiParticlesData, NiGeometryData);
NiImplementRTTI(NiParticles, NiGeometry);

NiParticlesData::NiParticlesData() {
    SetConsistency(VOLATILE);
}

NiParticlesData::~NiParticlesData() {
    NiDeleteArray(m_pfRadii);
    NiDeleteArray(m_pfSizes);
    NiDeleteArray(m_pkRotations);
    NiDeleteArray(m_pfRotationAngles);
    NiDeleteArray(m_pkRotationAxes);
}

NiObject* NiParticlesData::CreateObject() {
    return new NiParticlesData;
}

// The flag sends LoadBinary down its own rotation branch, so it has to be set before loading.
NiObject* NiParticlesData::CreateRotatingObject() {
    auto* data = new NiParticlesData;
    data->m_bLegacyRotations = true;
    return data;
}

void NiParticlesData::SetActiveVertexCount(std::uint16_t count) {
    m_usActive = std::min(count, m_usVertices);
}

// Order is not kept: with 5 active, removing 1 copies entry 4 over entry 1 and leaves 4 active, so
// a loop must look at the same index again. The range check also turns away an empty set, where
// the active count minus one would wrap.
void NiParticlesData::RemoveParticle(std::uint16_t particle) {
    if (particle >= m_usActive) {
        return;
    }
    const std::uint16_t last = static_cast<std::uint16_t>(m_usActive - 1);
    if (particle != last) {
        auto move = [&](auto* array) {
            if (array) {
                array[particle] = array[last];
            }
        };
        move(m_pkVertex);
        move(m_pkColor);
        move(m_pkNormal);
        move(m_pfRadii);
        move(m_pfSizes);
        move(m_pkRotations);
        move(m_pfRotationAngles);
        move(m_pkRotationAxes);
    }
    --m_usActive;
}

// Passing the array already held does nothing, as freeing it would leave a dead pointer. Passing
// null drops the array. The other replace methods work alike.
void NiParticlesData::ReplaceRadii(float* radii) {
    if (radii != m_pfRadii) {
        NiDeleteArray(m_pfRadii);
        m_pfRadii = radii;
    }
}

void NiParticlesData::ReplaceSizes(float* sizes) {
    if (sizes != m_pfSizes) {
        NiDeleteArray(m_pfSizes);
        m_pfSizes = sizes;
    }
}

void NiParticlesData::ReplaceRotations(NiQuaternion* rotations) {
    if (rotations != m_pkRotations) {
        NiDeleteArray(m_pkRotations);
        m_pkRotations = rotations;
    }
}

void NiParticlesData::ReplaceRotationAngles(float* angles) {
    if (angles != m_pfRotationAngles) {
        NiDeleteArray(m_pfRotationAngles);
        m_pfRotationAngles = angles;
    }
}

void NiParticlesData::ReplaceRotationAxes(NiPoint3* axes) {
    if (axes != m_pkRotationAxes) {
        NiDeleteArray(m_pkRotationAxes);
        m_pkRotationAxes = axes;
    }
}

// --- particles ------------------------------------------------------------------------

NiObject* NiParticles::CreateObject() {
    return new NiParticles;
}

void NiParticles::RenderImmediate(NiRenderer* renderer) {
    NiGeometry::RenderImmediate(renderer);
    if (CanDraw(renderer)) {
        renderer->RenderPoints(this);
    }
}

void NiParticles::PropagateEffectsDown(NiDynamicEffectState* state) {
    m_spEffectState = NiLightsOnlyEffectState(state);
}

void NiParticles::SetDefaultConsistency(bool) {
    if (m_spModelData) {
        m_spModelData->SetConsistency(NiGeometryData::VOLATILE);
    }
}

// GetParticleData casts without a check, so other data has to be turned down here.
bool NiParticles::AcceptsModelData(const NiGeometryData* data) const {
    return NiDynamicCast<const NiParticlesData>(data) != nullptr;
}

// A derived class needs its own MakeClone, or its clones would be plain NiParticles.
NiObject* NiParticles::MakeClone(NiCloneContext& context) {
    auto* clone = new NiParticles;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiParticles::GetDebugStrings(NiDebugStringArray& strings) const {
    NiGeometry::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiParticles"));
}

/*
 * Refreshes the particles' bounding sphere by measuring one slice of them per update and merging
 * in the spheres remembered for the other slices. Update picks the step, has ComputePointSlice or
 * ComputeMeshSlice measure the slice at m_usCurrentSlice, stores the result in m_pkSliceBounds and
 * moves on to the next slice. The merged sphere goes to the mesh node when there is one, otherwise
 * to the data. Remembered spheres can be several updates old, so the merged one may trail fast
 * particles.
 */
#include "engine/particles/NiPSysBoundUpdateModifier.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/particles/NiMeshPSysData.h"

#include <algorithm>
#include <cmath>

NiImplementRTTI(NiPSysBoundUpdateModifier, NiPSysModifier);

namespace {

float ExtentOf(const NiPSysData& data, unsigned int slot) {
    const float radius = data.GetRadii() ? data.GetRadii()[slot] : 1.0f;
    const float size = data.GetSizes() ? data.GetSizes()[slot] : 1.0f;
    return radius * size;
}

} // namespace

NiPSysBoundUpdateModifier::NiPSysBoundUpdateModifier() {
    // Makes the array for one slice; the member defaults alone would leave it null with a count of
    // 0.
    SetUpdateSkip(0);
}

NiPSysBoundUpdateModifier::~NiPSysBoundUpdateModifier() = default;

NiObject* NiPSysBoundUpdateModifier::CreateObject() {
    return new NiPSysBoundUpdateModifier;
}

void NiPSysBoundUpdateModifier::SetUpdateSkip(std::int16_t skip) {
    m_sUpdateSkip = skip;
    m_uiSliceCount = static_cast<unsigned int>(std::max<int>(skip, 1));
    m_pkSliceBounds = std::make_unique<NiBound[]>(m_uiSliceCount);
}

NiBound NiPSysBoundUpdateModifier::ComputePointSlice(const NiPSysData& data,
                                                     unsigned int step) const {
    const NiPoint3* positions = data.GetVertices();
    const unsigned int live = data.GetActiveVertexCount();
    // Seeding from slot 0 needs at least one live particle, which Update checks first, and keeps
    // that position inside the box whichever slice is measured.
    NiPoint3 low = positions[0];
    NiPoint3 high = positions[0];
    for (unsigned int h = m_usCurrentSlice; h < live; h += step) {
        const float extent = ExtentOf(data, h);
        for (unsigned int axis = 0; axis < 3; ++axis) {
            const float p = positions[h][axis];
            if (!(low[axis] < p - extent)) {
                low[axis] = p - extent;
            }
            if (!(p + extent < high[axis])) {
                high[axis] = p + extent;
            }
        }
    }
    // The sphere encloses the box, so its radius is half the diagonal. Points at x = 0 and x = 10
    // with extent 1 give a box of 12 by 2 by 2: centre x = 5, radius about 6.16.
    return NiBound((low + high) * 0.5f, (high - low).Length() * 0.5f);
}

NiBound NiPSysBoundUpdateModifier::ComputeMeshSlice(const NiPSysData& data,
                                                    unsigned int step) const {
    const NiNode* node = data.GetParticleMeshNode();
    NiBound bound;
    const NiAVObject* first = node->GetArrayCount() ? node->GetAt(0) : nullptr;
    if (first) {
        bound = first->GetWorldBound();
    }
    // Child h stands for particle h; the node may have fewer children than there are live
    // particles, so the smaller count ends the walk.
    const unsigned int live =
        std::min<unsigned int>(data.GetActiveVertexCount(), node->GetArrayCount());
    for (unsigned int h = m_usCurrentSlice; h < live; h += step) {
        if (const NiAVObject* mesh = node->GetAt(h)) {
            bound.Merge(mesh->GetWorldBound());
        }
    }
    return bound;
}

void NiPSysBoundUpdateModifier::Update(float, NiPSysData* data) {
    const unsigned int live = data->GetActiveVertexCount();
    if (live == 0 || !data->GetVertices()) {
        data->SetBound(NiBound());
        m_usCurrentSlice = 0;
        return;
    }
    NiNode* meshes = NiDynamicCast<NiMeshPSysData>(data) ? data->GetParticleMeshNode() : nullptr;
    const unsigned int perSlice = meshes ? 20 : 50;
    // This overwrites the -1, so the choice is made once: a maximum of 1000 points gives 1000 / 50
    // + 1 = 21 slices.
    if (m_sUpdateSkip == -1) {
        SetUpdateSkip(static_cast<std::int16_t>(data->GetMaxParticleCount() / perSlice + 1));
    }
    // Few live particles need fewer slices: with a skip of 21 and 120 live points the step is 120
    // / 50 + 1 = 3. A skip of 0 is raised to 1, which measures everything in one slice. The step
    // never exceeds m_uiSliceCount.
    const unsigned int step = static_cast<unsigned int>(
        std::max<int>(std::min<int>(m_sUpdateSkip, static_cast<int>(live / perSlice + 1)), 1));
    // A slice past the array (the skip shrank since the last update) starts again.
    if (m_usCurrentSlice >= m_uiSliceCount) {
        m_usCurrentSlice = 0;
    }
    const NiBound slice = meshes ? ComputeMeshSlice(*data, step) : ComputePointSlice(*data, step);
    m_pkSliceBounds[m_usCurrentSlice] = slice;
    // Spheres from the step upward were measured with a larger step and would be stale if the step
    // grew again.
    for (unsigned int i = step; i < m_uiSliceCount; ++i) {
        m_pkSliceBounds[i] = NiBound();
    }
    NiBound result = slice;
    for (unsigned int i = 0; i < step && i < m_uiSliceCount; ++i) {
        // A radius of 0 marks a slice with nothing measured; merging it could pull in a point that
        // no particle occupies.
        if (i != m_usCurrentSlice && m_pkSliceBounds[i].GetRadius() != 0.0f) {
            result.Merge(m_pkSliceBounds[i]);
        }
    }
    if (result.GetRadius() == 0.0f) {
        result.SetRadius(ExtentOf(*data, 0));
    }
    if (meshes) {
        meshes->SetWorldBound(result);
    } else {
        data->SetBound(result);
    }
    ++m_usCurrentSlice;
    if (m_usCurrentSlice >= step) {
        m_usCurrentSlice = 0;
    }
}

NiObject* NiPSysBoundUpdateModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysBoundUpdateModifier;
    CopyFieldsInto(clone, context);
    // Gives the clone its own slice array; its bounds are measured anew from slice 0.
    clone->SetUpdateSkip(m_sUpdateSkip);
    return clone;
}

bool NiPSysBoundUpdateModifier::LoadBinary(NiStream& stream) {
    std::uint16_t skip = 0;
    if (!NiPSysModifier::LoadBinary(stream) || !stream.GetInputStream()->ReadUInt16(skip)) {
        return false;
    }
    // The stream holds the skip unsigned; the cast turns 65535 back into -1.
    SetUpdateSkip(static_cast<std::int16_t>(skip));
    return true;
}

bool NiPSysBoundUpdateModifier::SaveBinary(NiStream& stream) {
    return NiPSysModifier::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt16(static_cast<std::uint16_t>(m_sUpdateSkip));
}

bool NiPSysBoundUpdateModifier::EqualsObject(const NiObject* other) const {
    return NiPSysModifier::EqualsObject(other) &&
           m_sUpdateSkip == static_cast<const NiPSysBoundUpdateModifier*>(other)->m_sUpdateSkip;
}

void NiPSysBoundUpdateModifier::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPSysModifier::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiPSysBoundUpdateModifier"));
    strings.push_back(NiMakeDebugShort("Update Skip", m_sUpdateSkip));
}

/*
 * Blends the vertex targets of an NiMorphData into the vertices of the target geometry, each
 * target scaled by its own weight. The work is split in two: Update only decides whether a morph
 * is due, and DeferredUpdate later reads the weights from the interpolators, sums the targets and
 * marks the geometry as changed. There is one interpolator slot per morph target, sized by
 * SetMorphData, so the data must be set before interpolators are. The weights themselves are kept
 * in the morph data, not in the controller.
 */
#include "engine/animation/NiGeomMorpherController.h"

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/core/NiBound.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringHelpers.h"

#include <algorithm>
#include <cfloat>

NiImplementRTTI(NiGeomMorpherController, NiInterpController);

namespace {

constexpr std::uint32_t kMorpherFlagsVersion = NiStream::GetVersion(10, 0, 1, 2);
constexpr std::uint32_t kMorpherAlwaysUpdateVersion = NiStream::GetVersion(4, 0, 0, 2);
// LoadBinary and ResolveLinks must branch on this version alike, or links would be taken that were
// not read.
constexpr std::uint32_t kMorpherInterpolatorsVersion = NiStream::GetVersion(10, 1, 0, 104);
// Unlike the constants above, this is the last version that gets the treatment, hence the <= in
// ResolveLinks.
constexpr std::uint32_t kMorpherGuaranteeRangeLast = NiStream::GetVersion(4, 1, 0, 12);

} // namespace

NiGeomMorpherController::~NiGeomMorpherController() = default;

// Every call drops the interpolators and leaves one null slot per target, even when the data is
// the same as before. Set interpolators afterwards.
void NiGeomMorpherController::SetMorphData(NiMorphData* data, bool updateBound) {
    m_spMorphData = data;
    m_kInterpolators.assign(data ? data->GetNumTargets() : 0, nullptr);
    if (updateBound) {
        UpdateTargetBound();
    }
}

// The array belongs to the geometry data and is written in place by MorphVertices. Callers should
// test the pointer, since it is what tells whether there are vertices.
NiPoint3* NiGeomMorpherController::GetTargetVertices(unsigned int& count) const {
    count = 0;
    const auto* geometry = NiDynamicCast<NiGeometry>(GetTarget());
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data) {
        return nullptr;
    }
    count = data->GetVertexCount();
    return data->GetVertices();
}

// Merges the bounds of the targets' stored points. Weights play no part, so the bound is set when
// the data or the target changes and not on each morph.
void NiGeomMorpherController::UpdateTargetBound() {
    const auto* geometry = NiDynamicCast<NiGeometry>(GetTarget());
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || !m_spMorphData) {
        return;
    }
    NiBound bound;
    bound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
    const int points = static_cast<int>(m_spMorphData->GetNumVertsPerTarget());
    for (unsigned int i = 0; i < m_spMorphData->GetNumTargets(); ++i) {
        NiBound target;
        target.ComputeFromData(points, m_spMorphData->GetTargetVerts(i));
        // The first target replaces the zero sphere; merging with it would stretch the bound to
        // the origin.
        if (i == 0) {
            bound = target;
        } else {
            bound.Merge(target);
        }
    }
    data->SetBound(bound);
}

// Only raises the pending flag. Several updates before one DeferredUpdate thus cost a single
// morph, made with the latest state.
void NiGeomMorpherController::Update(float time) {
    if (!m_spMorphData) {
        return;
    }
    if (GetManagerControlled()) {
        // Under a manager this controller has no time of its own, and the interpolators are asked
        // with the invalid time instead.
        m_fLastScaledTime = NI_INVALID_FLOAT;
        m_bUpdatePending = true;
    } else if (!ShouldSkipUpdate(time) || m_bAlwaysUpdate) {
        m_bUpdatePending = true;
    }
}

// The order is fixed: MorphVertices reads the weights that UpdateWeights stores, and the normals
// are computed from the vertices already moved.
void NiGeomMorpherController::DeferredUpdate() {
    if (!m_bUpdatePending || !m_spMorphData) {
        return;
    }
    UpdateWeights();
    MorphVertices();
    const auto* geometry = NiDynamicCast<NiGeometry>(GetTarget());
    if (NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr) {
        data->SetChangedMarks(NiGeometryData::POSITIONS_CHANGED);
        if ((m_usMorpherFlags & UPDATE_NORMALS) && data->GetNormals()) {
            data->CalculateNormals();
        }
    }
    m_bUpdatePending = false;
}

// A target without an interpolator, or whose interpolator gives no value, keeps the weight it had.
void NiGeomMorpherController::UpdateWeights() {
    const bool relative = m_spMorphData->GetRelativeTargets();
    for (unsigned int i = 0; i < m_spMorphData->GetNumTargets(); ++i) {
        float weight = m_spMorphData->GetTargetPoseWeight(i);
        // With relative targets, target 0 is the base shape and the others are offsets from it, so
        // its weight is pinned to 1 and its interpolator is not asked.
        if (i == 0 && relative) {
            weight = 1.0f;
        } else if (i < m_kInterpolators.size() && m_kInterpolators[i]) {
            float value = 0.0f;
            if (m_kInterpolators[i]->UpdateFloat(m_fLastScaledTime, GetTarget(), value)) {
                weight = value;
            }
        }
        // Clones share the morph data and so these weights. They hold for this controller only
        // until another one writes its own, which is why MorphVertices follows at once.
        m_spMorphData->SetTargetPoseWeight(i, weight);
    }
}

// Each vertex becomes the weighted sum of its targets. Relative: base x = 2 at weight 1 and offset
// 4 at weight 0.5 give 4. Absolute: x = 2 at 0.25 and x = 6 at 0.75 give 5.
void NiGeomMorpherController::MorphVertices() {
    unsigned int count = 0;
    NiPoint3* vertices = GetTargetVertices(count);
    if (!vertices) {
        return;
    }
    // The loop below adds to the vertices, so the result of the previous morph must be cleared
    // first.
    std::fill(vertices, vertices + count, NiPoint3(0.0f, 0.0f, 0.0f));
    // A file may give targets fewer points than the geometry has: only those move.
    const unsigned int points = std::min(count, m_spMorphData->GetNumVertsPerTarget());
    for (unsigned int i = 0; i < m_spMorphData->GetNumTargets(); ++i) {
        const float weight = m_spMorphData->GetTargetPoseWeight(i);
        const NiPoint3* target = m_spMorphData->GetTargetVerts(i);
        // Weights close to zero on either side are skipped to save the vertex loop. Larger
        // negative weights do count and push the vertices the other way.
        if (!target || (weight < WEIGHT_CUTOFF && weight > -WEIGHT_CUTOFF)) {
            continue;
        }
        for (unsigned int j = 0; j < points; ++j) {
            vertices[j].x += weight * target[j].x;
            vertices[j].y += weight * target[j].y;
            vertices[j].z += weight * target[j].z;
        }
    }
}

// Anything but geometry is replaced by a null target. The bound needs both target and data: when
// the data comes second, SetMorphData updates it.
void NiGeomMorpherController::SetTarget(NiObjectNET* target) {
    if (!NiDynamicCast<NiGeometry>(target)) {
        NiInterpController::SetTarget(nullptr);
        return;
    }
    NiInterpController::SetTarget(target);
    if (m_spMorphData) {
        UpdateTargetBound();
    }
}

bool NiGeomMorpherController::TargetIsRequiredType() const {
    return NiDynamicCast<NiGeometry>(GetTarget()) != nullptr;
}

unsigned short NiGeomMorpherController::GetInterpolatorCount() const {
    // The cap keeps the cast from wrapping: 65536 targets would otherwise turn into 0.
    return static_cast<unsigned short>(std::min(GetMorphTargetCount(), 0xFFFEu));
}

const char* NiGeomMorpherController::GetInterpolatorID(unsigned short index) const {
    return m_spMorphData ? m_spMorphData->GetTargetName(index) : nullptr;
}

// Names are matched without regard to case and the first match wins, so of two targets with one
// name only the lower index can be found this way. Unnamed targets are skipped.
unsigned short NiGeomMorpherController::GetInterpolatorIndex(const char* id) const {
    if (!id) {
        return INVALID_INDEX;
    }
    // The loop body reads the morph data unchecked and relies on the count being 0 without it.
    for (unsigned short i = 0; i < GetInterpolatorCount(); ++i) {
        const char* name = m_spMorphData->GetTargetName(i);
        if (name && StringCompareNoCase(name, id) == 0) {
            return i;
        }
    }
    return INVALID_INDEX;
}

NiInterpolator* NiGeomMorpherController::GetInterpolator(unsigned short index) const {
    return index < m_kInterpolators.size() ? m_kInterpolators[index].Get() : nullptr;
}

// An index past the slots is ignored; a null interpolator clears its slot.
void NiGeomMorpherController::SetInterpolator(NiInterpolator* interpolator, unsigned short index) {
    if (index < m_kInterpolators.size()) {
        m_kInterpolators[index] = interpolator;
    }
}

void NiGeomMorpherController::ResetTimeExtrema() {
    if (GetManagerControlled()) {
        return;
    }
    // The extremes start inverted so that the first interpolator replaces both. Ranges 0 to 2 and
    // 1 to 5 give 0 to 5. With no interpolator the begin time stays above the end time.
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (const NiInterpolatorPtr& interpolator : m_kInterpolators) {
        if (interpolator) {
            float start = 0.0f;
            float end = 0.0f;
            interpolator->GetActiveTimeRange(start, end);
            low = std::min(low, start);
            high = std::max(high, end);
        }
    }
    SetBeginKeyTime(low);
    SetEndKeyTime(high);
}

// The pose starts at the target's present weight, or 0 without morph data. It is a snapshot that
// follows later changes only through SynchronizePoseInterpolator.
NiInterpolatorPtr NiGeomMorpherController::CreatePoseInterpolator(unsigned short index) {
    return new NiFloatInterpolator(m_spMorphData ? m_spMorphData->GetTargetPoseWeight(index) : 0.0f);
}

void NiGeomMorpherController::SynchronizePoseInterpolator(NiInterpolator* interpolator,
                                                          unsigned short index) {
    if (auto* pose = NiDynamicCast<NiFloatInterpolator>(interpolator)) {
        pose->SetPoseValue(m_spMorphData ? m_spMorphData->GetTargetPoseWeight(index) : 0.0f);
    }
}

NiBlendInterpolatorPtr
NiGeomMorpherController::CreateBlendInterpolator(unsigned short, bool managerControlled, bool,
                                                 float weightThreshold,
                                                 unsigned char arraySize) const {
    return new NiBlendFloatInterpolator(managerControlled, weightThreshold, arraySize);
}

void NiGeomMorpherController::GuaranteeTimeRange(float start, float end) {
    for (const NiInterpolatorPtr& interpolator : m_kInterpolators) {
        if (interpolator) {
            interpolator->GuaranteeTimeRange(start, end);
        }
    }
}

bool NiGeomMorpherController::InterpolatorIsCorrectType(NiInterpolator* interpolator,
                                                        unsigned short) const {
    // The test is for the ability to give floats, not for one class. Null is refused.
    return interpolator && interpolator->IsFloatValueSupported();
}

NiObject* NiGeomMorpherController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiGeomMorpherController;
    CopyFieldsInto(clone, context);
    clone->m_usMorpherFlags = m_usMorpherFlags;
    // The morph data is shared, not cloned. This call has to come after CopyFieldsInto, because it
    // asks for the clone's target, and before the loop, because it empties the slots that the loop
    // fills.
    clone->SetMorphData(m_spMorphData, clone->GetTarget() != nullptr);
    for (std::size_t i = 0; i < m_kInterpolators.size() && i < clone->m_kInterpolators.size(); ++i) {
        if (m_kInterpolators[i]) {
            clone->m_kInterpolators[i] =
                static_cast<NiInterpolator*>(m_kInterpolators[i]->GetClone(context));
        }
    }
    return clone;
}

void NiGeomMorpherController::FinishClone(NiCloneContext& context) {
    NiInterpController::FinishClone(context);
    for (const NiInterpolatorPtr& interpolator : m_kInterpolators) {
        if (interpolator) {
            interpolator->FinishClone(context);
        }
    }
}

bool NiGeomMorpherController::LoadBinary(NiStream& stream) {
    if (!NiInterpController::LoadBinary(stream)) {
        return false;
    }
    NiBinaryStream& in = *stream.GetInputStream();
    const std::uint32_t version = stream.GetFileVersion();
    if (version >= kMorpherFlagsVersion) {
        if (!in.ReadUInt16(m_usMorpherFlags)) {
            return false;
        }
    } else {
        // Older files keep these flags in six bits of the general object flags, from bit 5 up:
        // 0x20 there becomes 1 here.
        m_usMorpherFlags = static_cast<std::uint16_t>((stream.GetLastObjectFlags() >> 5) & 0x3Fu);
    }
    if (!stream.ReadLinkId()) {
        return false;
    }
    if (version >= kMorpherAlwaysUpdateVersion && !stream.ReadBool(m_bAlwaysUpdate)) {
        return false;
    }
    // In older files the interpolators come with the morph data, so there is no list to read.
    return version < kMorpherInterpolatorsVersion || stream.ReadLinkIdList();
}

// Linked objects are taken in the order LoadBinary read them: base links, morph data, then
// interpolators.
void NiGeomMorpherController::ResolveLinks(NiStream& stream) {
    NiInterpController::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    auto* data = NiDynamicCast<NiMorphData>(linked);
    if (linked && !data) {
        stream.MarkDamaged("morpher's data link names another kind of object");
    }
    // Sizes the slots, so it must precede the loops below. The base class has resolved its links
    // by now, so the target can be asked for.
    SetMorphData(data, GetTarget() != nullptr);
    const std::uint32_t version = stream.GetFileVersion();
    if (version < kMorpherInterpolatorsVersion) {
        for (unsigned int i = 0; data && i < m_kInterpolators.size(); ++i) {
            m_kInterpolators[i] = data->GetTargetInterpolator(i);
        }
    } else {
        const std::uint32_t count = stream.ReadLinkCount();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Every listed link is taken, even one beyond the last slot, which is then dropped.
            // Stopping early would leave links behind for the next reader.
            NiObject* object = stream.TakeNextLinkedObject();
            auto* interpolator = NiDynamicCast<NiInterpolator>(object);
            if (object && !interpolator) {
                stream.MarkDamaged("morpher's interpolator link names another kind of object");
            }
            if (i < m_kInterpolators.size()) {
                m_kInterpolators[i] = interpolator;
            }
        }
    }
    // Runs last because it works on the interpolators installed above, using the key times of the
    // controller.
    if (version <= kMorpherGuaranteeRangeLast && data) {
        GuaranteeTimeRange(GetBeginKeyTime(), GetEndKeyTime());
    }
}

bool NiGeomMorpherController::RegisterForSaving(NiStream& stream) {
    if (!NiInterpController::RegisterForSaving(stream)) {
        return false;
    }
    // SaveBinary writes links to the morph data and the interpolators, so these objects have to be
    // registered too.
    if (m_spMorphData) {
        m_spMorphData->RegisterForSaving(stream);
    }
    for (const NiInterpolatorPtr& interpolator : m_kInterpolators) {
        if (interpolator) {
            interpolator->RegisterForSaving(stream);
        }
    }
    return true;
}

// Writes the newest layout whatever version was loaded: flags, data link, update flag, then the
// count and the interpolator links.
bool NiGeomMorpherController::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiInterpController::SaveBinary(stream) || !out.WriteUInt16(m_usMorpherFlags) ||
        !stream.SaveLinkID(m_spMorphData) || !stream.WriteBool(m_bAlwaysUpdate) ||
        !out.WriteUInt32(static_cast<std::uint32_t>(m_kInterpolators.size()))) {
        return false;
    }
    // Empty slots are written as well, so that slot i still belongs to target i after loading.
    for (const NiInterpolatorPtr& interpolator : m_kInterpolators) {
        if (!stream.SaveLinkID(interpolator)) {
            return false;
        }
    }
    return true;
}

bool NiGeomMorpherController::EqualsObject(const NiObject* other) const {
    if (!NiInterpController::EqualsObject(other)) {
        return false;
    }
    const auto* theirs = static_cast<const NiGeomMorpherController*>(other);
    // Two nulls match, a null and an object do not, and two objects are compared by content, so
    // separate but equal copies pass.
    const auto same = [](const NiObject* a, const NiObject* b) {
        return (!a && !b) || (a && b && a->EqualsObject(b));
    };
    if (!same(m_spMorphData, theirs->m_spMorphData) ||
        m_kInterpolators.size() != theirs->m_kInterpolators.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_kInterpolators.size(); ++i) {
        if (!same(m_kInterpolators[i], theirs->m_kInterpolators[i])) {
            return false;
        }
    }
    return true;
}

void NiGeomMorpherController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiInterpController::GetDebugStrings(strings);
}

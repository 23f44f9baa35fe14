/*
 * Animates texture coordinates in two stages: Update sets a mark, and DeferredUpdate evaluates the
 * curves and rewrites the whole set from the stored base coordinates. The values used are recorded
 * in the UV data, which lets CaptureBase undo them when it has to recover the base from
 * coordinates that were already changed. Capturing must therefore come before new values are
 * written and recorded.
 */
#include "engine/animation/NiUVController.h"

#include "engine/animation/NiFloatKey.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiStream.h"

#include <algorithm>
#include <cfloat>

NiImplementRTTI(NiUVController, NiTimeController);

NiUVController::NiUVController(NiUVData* data, std::uint16_t textureSet)
    : m_usTextureSet(textureSet) {
    SetUVData(data);
}

NiUVController::~NiUVController() = default;

// The base coordinates are kept, since they belong to the geometry and not to the curves.
void NiUVController::SetUVData(NiUVData* data) {
    m_spUVData = data;
    std::fill(std::begin(m_auiLastIndex), std::end(m_auiLastIndex), 0u);
    ResetKeyTimes();
}

void NiUVController::ResetKeyTimes() {
    float low = FLT_MAX;
    float high = -FLT_MAX;
    for (unsigned int c = 0; m_spUVData && c < NiUVData::NUM_CHANNELS; ++c) {
        const NiKeyChannel& channel = m_spUVData->GetChannel(static_cast<NiUVData::Channel>(c));
        if (channel.IsEmpty()) {
            continue;
        }
        const unsigned char size = channel.GetKeySize();
        // Reading just the first and last key relies on the keys being sorted by time. Curves
        // running from 1 to 4 and from 0 to 2 give a low of 0 and a high of 4.
        low = std::min(low, NiAnimKey::GetKeyAt(channel.GetKeys(), 0, size)->GetTime());
        high = std::max(high, NiAnimKey::GetKeyAt(channel.GetKeys(), channel.GetNumKeys() - 1,
                                                  size)->GetTime());
    }
    SetBeginKeyTime(low);
    SetEndKeyTime(high);
}

void NiUVController::Update(float time) {
    // A skipped update leaves an earlier mark standing; only a finished rewrite clears it.
    if (!ShouldSkipUpdate(time)) {
        m_bUpdatePending = true;
    }
}

// The caller must have checked m_spUVData. The value passed as none is the one without effect: 0
// for an offset, 1 for a tiling.
float NiUVController::ChannelValue(NiUVData::Channel channel, float none) {
    const NiKeyChannel& keys = m_spUVData->GetChannel(channel);
    if (keys.IsEmpty()) {
        return none;
    }
    return NiFloatKey::InterpolateAt(m_fLastScaledTime, keys.GetKeys(), keys.GetType(),
                                     keys.GetNumKeys(), m_auiLastIndex[channel],
                                     keys.GetKeySize());
}

// Inverts the formula of DeferredUpdate with the recorded values. A tiling of 0 maps all
// coordinates of an axis to one value and cannot be inverted, so that axis is taken as it stands.
void NiUVController::CaptureBase(const NiGeometryData* data, const NiPoint2* coordinates) {
    const float uo = m_spUVData->GetAppliedUOffset();
    const float vo = m_spUVData->GetAppliedVOffset();
    const float ut = m_spUVData->GetAppliedUTiling();
    const float vt = m_spUVData->GetAppliedVTiling();
    m_kBase.assign(coordinates, coordinates + data->GetVertexCount());
    for (NiPoint2& base : m_kBase) {
        // u = 0.5 + (a - 0.5) * Ut - Uo, v = 0.5 + (b - 0.5) * Vt + Vo, solved for a and b.
        if (ut != 0.0f) {
            // With a tiling of 2 and an offset of 0.25, an original 0.6 was written as 0.45, and
            // 0.5 + (0.45 + 0.25 - 0.5) / 2 gives 0.6 again.
            base.x = 0.5f + (base.x + uo - 0.5f) / ut;
        }
        if (vt != 0.0f) {
            base.y = 0.5f + (base.y - vo - 0.5f) / vt;
        }
    }
    m_pkBaseData = data;
}

void NiUVController::DeferredUpdate() {
    // This and the other early returns leave the pending mark as it is, so a marked controller
    // tries again at the next call.
    if (!m_bUpdatePending || !m_spUVData) {
        return;
    }
    const auto* geometry = NiDynamicCast<NiGeometry>(GetTarget());
    NiGeometryData* data = geometry ? geometry->GetModelData() : nullptr;
    if (!data || m_usTextureSet >= data->GetTextureSetCount()) {
        return;
    }
    NiPoint2* coordinates = data->GetTextureSet(m_usTextureSet);
    if (!coordinates) {
        return;
    }
    // The size test also catches a change of texture set, because SetTextureSet empties the base.
    if (m_pkBaseData != data || m_kBase.size() != data->GetVertexCount()) {
        CaptureBase(data, coordinates);
    }
    const float uo = ChannelValue(NiUVData::U_OFFSET, 0.0f);
    const float vo = ChannelValue(NiUVData::V_OFFSET, 0.0f);
    const float ut = ChannelValue(NiUVData::U_TILING, 1.0f);
    const float vt = ChannelValue(NiUVData::V_TILING, 1.0f);
    for (std::size_t i = 0; i < m_kBase.size(); ++i) {
        // A base of 0.75 with a tiling of 2 and an offset of 0.1 becomes 0.9 in u and 1.1 in v, as
        // the offsets have opposite signs.
        coordinates[i].x = 0.5f + (m_kBase[i].x - 0.5f) * ut - uo;
        coordinates[i].y = 0.5f + (m_kBase[i].y - 0.5f) * vt + vo;
    }
    // The record must match the coordinates just written, or a later capture would recover a wrong
    // base.
    m_spUVData->SetApplied(uo, vo, ut, vt);
    data->SetChangedMarks(NiGeometryData::TEXTURES_CHANGED);
    m_bUpdatePending = false;
}

void NiUVController::SetTarget(NiObjectNET* target) {
    if (m_spUVData) {
        // With these values CaptureBase returns its input, so the coordinates found at the next
        // capture count as untouched.
        m_spUVData->SetApplied(0.0f, 0.0f, 1.0f, 1.0f);
    }
    // The same target keeps the coordinates it had before the controller changed them.
    if (target != GetTarget()) {
        m_kBase.clear();
        m_pkBaseData = nullptr;
    }
    NiTimeController::SetTarget(target);
}

bool NiUVController::TargetIsRequiredType() const {
    return NiDynamicCast<NiGeometry>(GetTarget()) != nullptr;
}

NiObject* NiUVController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiUVController;
    CopyFieldsInto(clone, context);
    std::copy(std::begin(m_auiLastIndex), std::end(m_auiLastIndex), clone->m_auiLastIndex);
    clone->m_usTextureSet = m_usTextureSet;
    // The clone shares the UV data and has no base yet, so it captures one at its first rewrite.
    clone->SetUVData(m_spUVData);
    return clone;
}

bool NiUVController::LoadBinary(NiStream& stream) {
    return NiTimeController::LoadBinary(stream) &&
           stream.GetInputStream()->ReadUInt16(m_usTextureSet) && stream.ReadLinkId();
}

void NiUVController::ResolveLinks(NiStream& stream) {
    // Links are taken in the order they were read, so the base class goes first.
    NiTimeController::ResolveLinks(stream);
    NiObject* linked = stream.TakeNextLinkedObject();
    // Assigned directly, so unlike SetUVData this leaves the key times alone.
    m_spUVData = NiDynamicCast<NiUVData>(linked);
    if (linked && !m_spUVData) {
        stream.MarkDamaged("UV controller's data link names another kind of object");
    }
}

bool NiUVController::RegisterForSaving(NiStream& stream) {
    if (!NiTimeController::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spUVData) {
        m_spUVData->RegisterForSaving(stream);
    }
    return true;
}

bool NiUVController::SaveBinary(NiStream& stream) {
    return NiTimeController::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt16(m_usTextureSet) && stream.SaveLinkID(m_spUVData);
}

bool NiUVController::EqualsObject(const NiObject* other) const {
    if (!NiTimeController::EqualsObject(other)) {
        return false;
    }
    const auto* theirs = static_cast<const NiUVController*>(other);
    if (m_usTextureSet != theirs->m_usTextureSet) {
        return false;
    }
    // The pending mark, key indices and base coordinates are working state and do not take part in
    // the comparison.
    if (!m_spUVData || !theirs->m_spUVData) {
        return !m_spUVData && !theirs->m_spUVData;
    }
    return m_spUVData->EqualsObject(theirs->m_spUVData);
}

void NiUVController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTimeController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiUVController"));
    strings.push_back(NiMakeDebugUInt("m_usTextureSet", m_usTextureSet));
}

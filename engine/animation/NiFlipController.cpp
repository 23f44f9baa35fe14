/*
 * Turns a float curve into a choice of texture. When the curve yields a value and there are
 * textures, Update picks a frame, records it in m_uiCurrentFrame and puts that texture into the
 * map chosen by m_uiAffectedMap. Loading takes two steps: LoadBinary reads the plain fields and
 * link ids, then ResolveLinks fills the texture array and, for legacy files, builds step keys from
 * the frame timing. Clones share the textures with their source, and saving writes links to them.
 */
#include "engine/animation/NiFlipController.h"

#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/animation/NiLegacyDataLink.h"
#include "engine/core/NiTexturingProperty.h"

#include <cstdio>

NiImplementRTTI(NiFlipController, NiFloatInterpController);

NiFlipController::NiFlipController() : m_kTextures(1, 1) {}

NiFlipController::~NiFlipController() = default;

void NiFlipController::Update(float time) {
    float value = 0.0f;
    const unsigned int count = m_kTextures.GetSize();
    // The value is asked for before the count is tested, so the update gate runs even without
    // textures. Past this point count is at least 1 and count - 1 cannot wrap.
    if (!UpdateFloatValue(time, value) || count == 0) {
        return;
    }
    // Truncated toward zero as an unsigned number: a negative frame wraps to a large
    // index, which the clamp then takes to the last texture (only -1 < value < 0 shows
    // the first).
    const float frame = value + 0.01f;
    std::uint32_t index = 0;
    // The ranges are handled apart because converting a float that does not fit the integer type
    // is undefined in C++. With 4 textures, a frame of -1.5 becomes -1, then 4294967295, and is
    // clamped to index 3. A NaN fails every comparison and takes the last branch.
    if (frame >= 4294967296.0f) {
        index = count - 1;
    } else if (frame > -1.0f) {
        index = static_cast<std::uint32_t>(frame);
    } else if (frame > -2147483648.0f) {
        index = static_cast<std::uint32_t>(static_cast<std::int32_t>(frame));
    } else {
        index = 0x80000000u;
    }
    if (index >= count) {
        index = count - 1;
    }
    // Stored before the property is tested, so GetTargetFloatValue reports the frame even when no
    // texture could be set.
    m_uiCurrentFrame = index;
    auto* property = NiDynamicCast<NiTexturingProperty>(GetTarget());
    if (!property) {
        return;
    }
    NiTexture* texture = m_kTextures.GetAt(index);
    if (m_uiAffectedMap < property->GetMaps().GetSize()) {
        if (NiTexturingProperty::Map* map = property->GetMap(m_uiAffectedMap)) {
            map->SetTexture(texture);
            return;
        }
    }
    // An index below 1024 that found no base map wraps to a huge number here (3 gives 4294966275)
    // and fails the test below; 1026 gives shader map 2.
    const std::uint32_t shader = m_uiAffectedMap - SHADER_MAP_BASE;
    if (shader < property->GetShaderArrayCount()) {
        if (NiTexturingProperty::ShaderMap* map = property->GetShaderMap(shader)) {
            map->SetTexture(texture);
        }
    }
}

const char* NiFlipController::GetControllerID() const {
    // Built on the first request and kept; SetAffectedMap clears it so that the next call writes
    // the new number. The longest int, -2147483648, takes 12 characters with its terminator, so 15
    // are enough.
    if (!m_kControllerID.Get()) {
        char text[15];
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(m_uiAffectedMap));
        m_kControllerID.Set(text);
    }
    return m_kControllerID.Get();
}

NiBlendInterpolatorPtr NiFlipController::CreateBlendInterpolator(unsigned short index,
                                                                 bool managerControlled,
                                                                 bool accumulate,
                                                                 float weightThreshold,
                                                                 unsigned char arraySize) const {
    NiBlendInterpolatorPtr blend = NiFloatInterpController::CreateBlendInterpolator(
        index, managerControlled, accumulate, weightThreshold, arraySize);
    if (blend) {
        // Two sequences of equal weight at frames 2 and 6 would otherwise average to frame 4,
        // which neither asked for.
        blend->SetOnlyUseHighestWeight(true);
    }
    return blend;
}

bool NiFlipController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiTexturingProperty::ms_RTTI, target);
}

void NiFlipController::GetTargetFloatValue(float& value) const {
    value = static_cast<float>(m_uiCurrentFrame);
}

// The textures are not cloned: the new array refers to the same objects. The current frame is not
// copied either, so it stays 0 until the clone's own update picks one.
NiObject* NiFlipController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiFlipController;
    CopyFieldsInto(clone, context);
    clone->m_uiAffectedMap = m_uiAffectedMap;
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i) {
        clone->m_kTextures.Add(m_kTextures.GetAt(i));
    }
    return clone;
}

bool NiFlipController::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    if (!NiFloatInterpController::LoadBinary(stream) || !in.ReadUInt32(m_uiAffectedMap)) {
        return false;
    }
    // The timing lies between the map index and the link list, so it must be read here; otherwise
    // ReadLinkIdList would start at the wrong bytes.
    if (NiIsLegacyDataFile(stream) &&
        (!in.ReadFloat(m_fStartTime) || !in.ReadFloat(m_fSecondsPerFrame))) {
        return false;
    }
    return stream.ReadLinkIdList();
}

void NiFlipController::ResolveLinks(NiStream& stream) {
    // Links are taken in the order LoadBinary read them, so the base takes its own first.
    NiFloatInterpController::ResolveLinks(stream);
    const std::uint32_t count = stream.ReadLinkCount();
    m_kTextures.RemoveAll();
    m_kTextures.SetSize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* texture = NiDynamicCast<NiTexture>(linked);
        // A null link is allowed and keeps its slot, so the textures after it keep their frame
        // numbers. A link to another kind of object also leaves a null slot but marks the stream
        // damaged.
        if (linked && !texture) {
            stream.MarkDamaged("flip controller's texture link names another kind of object");
        }
        m_kTextures.SetAt(i, texture);
    }
    if (!NiIsLegacyDataFile(stream)) {
        return;
    }
    // Frame k from t(k) on, the last frame held to one frame time past its start.
    NiFloatInterpolatorPtr interpolator = new NiFloatInterpolator;
    if (count > 0) {
        // One key more than there are frames. With start 1.0, 0.5 seconds per frame and 3
        // textures, the keys are (1.0, 0), (1.5, 1), (2.0, 2) and (2.5, 2), and the key range ends
        // at 2.5.
        auto* keys = new NiFloatKeyStep[count + 1];
        float t = m_fStartTime;
        for (std::uint32_t k = 0; k < count; ++k) {
            keys[k].m_fTime = t;
            keys[k].m_fValue = static_cast<float>(k);
            t += m_fSecondsPerFrame;
        }
        keys[count].m_fTime = t;
        keys[count].m_fValue = static_cast<float>(count - 1);
        SetBeginKeyTime(m_fStartTime);
        SetEndKeyTime(t);
        interpolator->ReplaceKeys(keys, count + 1, STEPKEY);
    } else {
        interpolator->SetFloatData(new NiFloatData);
    }
    SetInterpolator(interpolator);
    interpolator->Collapse();
}

bool NiFlipController::RegisterForSaving(NiStream& stream) {
    if (!NiFloatInterpController::RegisterForSaving(stream)) {
        return false;
    }
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i) {
        if (NiTexture* texture = m_kTextures.GetAt(i)) {
            texture->RegisterForSaving(stream);
        }
    }
    return true;
}

bool NiFlipController::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    if (!NiFloatInterpController::SaveBinary(stream) || !out.WriteUInt32(m_uiAffectedMap) ||
        !out.WriteUInt32(m_kTextures.GetSize())) {
        return false;
    }
    // Null slots are written as well, because the number of links has to agree with the count
    // written before them.
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i) {
        if (!stream.SaveLinkID(m_kTextures.GetAt(i))) {
            return false;
        }
    }
    return true;
}

bool NiFlipController::EqualsObject(const NiObject* other) const {
    return NiFloatInterpController::EqualsObject(other) &&
           m_uiAffectedMap == static_cast<const NiFlipController*>(other)->m_uiAffectedMap;
}

void NiFlipController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiFloatInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiFlipController"));
}

/*
 * Drives a light from an interpolator: one controller sets the dimmer, the other the ambient or
 * the diffuse and specular colours. On each update the inherited gate decides whether there is a
 * new value, and it is written only if the target is a light. The colour controller's mode is a
 * flag bit that also decides its ID, the colour it reads back and what it writes. In older files
 * its key data arrives as a link, which becomes an interpolator in the link step.
 */
#include "engine/animation/NiLightColorController.h"

#include "engine/animation/NiLegacyDataLink.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/core/NiLight.h"

#include <algorithm>

NiImplementRTTI(NiLightDimmerController, NiFloatInterpController);
NiImplementRTTI(NiLightColorController, NiPoint3InterpController);

namespace {

// From this version on the light flags are a field of their own in the file; before it they share
// the controller's flag word.
constexpr std::uint32_t kLightColorFlagsVersion = NiStream::GetVersion(10, 0, 1, 2);

} // namespace

// --- dimmer -------------------------------------------------------------------------------

NiLightDimmerController::~NiLightDimmerController() = default;

void NiLightDimmerController::Update(float time) {
    float value = 0.0f;
    // Without a new value the light keeps its present dimmer; the 0 above is never written.
    if (!UpdateFloatValue(time, value)) {
        return;
    }
    if (auto* light = NiDynamicCast<NiLight>(GetTarget())) {
        light->SetDimmer(value);
    }
}

bool NiLightDimmerController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiLight::ms_RTTI, target);
}

// For a target that is not a light, `value` stays as the caller set it.
void NiLightDimmerController::GetTargetFloatValue(float& value) const {
    if (const auto* light = NiDynamicCast<NiLight>(GetTarget())) {
        value = light->GetDimmer();
    }
}

NiObject* NiLightDimmerController::MakeClone(NiCloneContext& context) {
    // This class adds no fields, so the inherited copy is enough.
    auto* clone = new NiLightDimmerController;
    CopyFieldsInto(clone, context);
    return clone;
}

void NiLightDimmerController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiFloatInterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLightDimmerController"));
}

// --- colour -------------------------------------------------------------------------------

NiLightColorController::~NiLightColorController() = default;

void NiLightColorController::Update(float time) {
    NiPoint3 value;
    // The order matters: the interpolator is touched only once the gate has agreed, and it is
    // asked at the scaled time, not at `time`.
    if (!ShouldAskInterpolator(time) ||
        !m_spInterpolator->UpdatePoint3(m_fLastScaledTime, GetTarget(), value)) {
        return;
    }
    auto* light = NiDynamicCast<NiLight>(GetTarget());
    if (!light) {
        return;
    }
    // A value of (1.5, 0.25, -0.2) becomes the colour (1, 0.25, 0).
    const NiColor color(std::clamp(value.x, 0.0f, 1.0f), std::clamp(value.y, 0.0f, 1.0f),
                        std::clamp(value.z, 0.0f, 1.0f));
    const NiColor black(0.0f, 0.0f, 0.0f);
    // Both modes write all three colours. With an ambient and a diffuse controller on one light,
    // the one updated last decides the result.
    if (GetAmbient()) {
        light->SetAmbientColor(color);
        light->SetDiffuseColor(black);
        light->SetSpecularColor(black);
    } else {
        light->SetAmbientColor(black);
        light->SetDiffuseColor(color);
        light->SetSpecularColor(color);
    }
}

// The ID follows the flag, so SetAmbient changes it too.
const char* NiLightColorController::GetControllerID() const {
    return GetAmbient() ? "Ambient" : "Diffuse";
}

bool NiLightColorController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiLight::ms_RTTI, target);
}

void NiLightColorController::GetTargetPoint3Value(NiPoint3& value) const {
    if (const auto* light = NiDynamicCast<NiLight>(GetTarget())) {
        // In diffuse mode the diffuse colour stands for the specular one as well, since Update
        // gives both the same value.
        const NiColor& color = GetAmbient() ? light->GetAmbientColor() : light->GetDiffuseColor();
        value = NiPoint3(color.r, color.g, color.b);
    }
}

NiObject* NiLightColorController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiLightColorController;
    CopyFieldsInto(clone, context);
    // The inherited copy cannot reach this private field; without this line an ambient
    // controller's clone would animate the diffuse colour.
    clone->m_usFlags = m_usFlags;
    return clone;
}

bool NiLightColorController::LoadBinary(NiStream& stream) {
    if (!NiPoint3InterpController::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= kLightColorFlagsVersion) {
        if (!stream.GetInputStream()->ReadUInt16(m_usFlags)) {
            return false;
        }
    } else {
        // Takes bits 5 to 10 of the word the base load has just read: 0x002C shifted by 5 gives 1,
        // which is ambient mode.
        m_usFlags = static_cast<std::uint16_t>((stream.GetLastObjectFlags() >> 5) & 0x3Fu);
    }
    return NiLoadLegacyDataLink(stream);
}

void NiLightColorController::ResolveLinks(NiStream& stream) {
    // The base class read its links first, so it must also take them first; the data link is next
    // in turn.
    NiPoint3InterpController::ResolveLinks(stream);
    NiResolveLegacyInterpolator<NiPoint3Interpolator, NiPosData>(stream, this);
}

bool NiLightColorController::SaveBinary(NiStream& stream) {
    return NiPoint3InterpController::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt16(m_usFlags);
}

bool NiLightColorController::EqualsObject(const NiObject* other) const {
    // The cast relies on the base comparison having rejected other types. Of the flags only the
    // mode bit counts: 0x0001 and 0x0003 are equal.
    return NiPoint3InterpController::EqualsObject(other) &&
           GetAmbient() == static_cast<const NiLightColorController*>(other)->GetAmbient();
}

void NiLightColorController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPoint3InterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiLightColorController"));
}

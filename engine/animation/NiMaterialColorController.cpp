/*
 * Samples a 3-vector interpolator and writes the result to one colour of the target material. The
 * selector's low two bits index a table of ids and accessors that Update, GetControllerID and
 * GetTargetPoint3Value share, while NO_FIELD_BIT switches all three off. Loading accepts an older
 * layout as well, whose position data ResolveLinks turns into an interpolator.
 */
#include "engine/animation/NiMaterialColorController.h"

#include "engine/animation/NiLegacyDataLink.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/core/NiMaterialProperty.h"

#include <algorithm>

NiImplementRTTI(NiMaterialColorController, NiPoint3InterpController);

namespace {

constexpr std::uint32_t kMaterialColorSelectorVersion = NiStream::GetVersion(10, 0, 1, 2);
// The material's colours by selector: the id a sequence binds by, and how to read and
// write the colour.
struct MaterialColorField {
    const char* m_pcID;
    const NiColor& (NiMaterialProperty::*m_pfnGet)() const;
    void (NiMaterialProperty::*m_pfnSet)(const NiColor&);
};
// The order must follow the Field enum, since the selector is used directly as the index. Users
// mask it with 3, which keeps the index inside these four entries.
const MaterialColorField kMaterialColorFields[] = {
    {"AMB", &NiMaterialProperty::GetAmbientColor, &NiMaterialProperty::SetAmbientColor},
    {"DIFF", &NiMaterialProperty::GetDiffuseColor, &NiMaterialProperty::SetDiffuseColor},
    {"SPEC", &NiMaterialProperty::GetSpecularColor, &NiMaterialProperty::SetSpecularColor},
    {"SELF_ILLUM", &NiMaterialProperty::GetEmittance, &NiMaterialProperty::SetEmittance},
};

} // namespace

void NiMaterialColorController::Update(float time) {
    NiPoint3 value;
    // The gate has to be asked first: past it the interpolator is used without a null test of its
    // own.
    if (!ShouldAskInterpolator(time) ||
        !m_spInterpolator->UpdatePoint3(m_fLastScaledTime, GetTarget(), value)) {
        return;
    }
    auto* material = NiDynamicCast<NiMaterialProperty>(GetTarget());
    if (!material || (m_usSelector & NO_FIELD_BIT)) {
        return;
    }
    // A sample of (1.5, 0.25, -0.2) is stored as (1, 0.25, 0).
    const NiColor color(std::clamp(value.x, 0.0f, 1.0f), std::clamp(value.y, 0.0f, 1.0f),
                        std::clamp(value.z, 0.0f, 1.0f));
    (material->*kMaterialColorFields[m_usSelector & 3u].m_pfnSet)(color);
}

const char* NiMaterialColorController::GetControllerID() const {
    return (m_usSelector & NO_FIELD_BIT) ? nullptr : kMaterialColorFields[m_usSelector & 3u].m_pcID;
}

bool NiMaterialColorController::InterpTargetIsCorrectType(NiObjectNET* target) const {
    return IsKindOf(&NiMaterialProperty::ms_RTTI, target);
}

void NiMaterialColorController::GetTargetPoint3Value(NiPoint3& value) const {
    const auto* material = NiDynamicCast<NiMaterialProperty>(GetTarget());
    // Without a material or a selected colour, `value` keeps what the caller put in it.
    if (!material || (m_usSelector & NO_FIELD_BIT)) {
        return;
    }
    const NiColor& color = (material->*kMaterialColorFields[m_usSelector & 3u].m_pfnGet)();
    value = NiPoint3(color.r, color.g, color.b);
}

NiObject* NiMaterialColorController::MakeClone(NiCloneContext& context) {
    auto* clone = new NiMaterialColorController;
    CopyFieldsInto(clone, context);
    clone->m_usSelector = m_usSelector;
    return clone;
}

bool NiMaterialColorController::LoadBinary(NiStream& stream) {
    if (!NiPoint3InterpController::LoadBinary(stream)) {
        return false;
    }
    if (stream.GetFileVersion() >= kMaterialColorSelectorVersion) {
        if (!stream.GetInputStream()->ReadUInt16(m_usSelector)) {
            return false;
        }
    } else {
        // Flags of 0x0040 shifted right by 5 give 2, the specular colour.
        m_usSelector = static_cast<std::uint16_t>((stream.GetLastObjectFlags() >> 5) & 0xFFu);
    }
    return NiLoadLegacyDataLink(stream);
}

void NiMaterialColorController::ResolveLinks(NiStream& stream) {
    NiPoint3InterpController::ResolveLinks(stream);
    // The base class links first, then the data link noted by LoadBinary is made into this
    // controller's interpolator.
    NiResolveLegacyInterpolator<NiPoint3Interpolator, NiPosData>(stream, this);
}

bool NiMaterialColorController::SaveBinary(NiStream& stream) {
    // Writes the selector as a field of its own, the newer layout, whatever version the object was
    // loaded from.
    return NiPoint3InterpController::SaveBinary(stream) &&
           stream.GetOutputStream()->WriteUInt16(m_usSelector);
}

bool NiMaterialColorController::EqualsObject(const NiObject* other) const {
    // Only the three bits the code uses take part: selectors 2 and 10 are equal because they
    // differ in bit 3 alone. 4 and 5 count as different although both select no colour.
    return NiPoint3InterpController::EqualsObject(other) &&
           ((m_usSelector ^ static_cast<const NiMaterialColorController*>(other)->m_usSelector) &
            7u) == 0;
}

void NiMaterialColorController::GetDebugStrings(NiDebugStringArray& strings) const {
    NiPoint3InterpController::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiMaterialColorController"));
}

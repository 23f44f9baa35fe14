#include "engine/particles/NiPSysGravityModifier.h"

NiImplementRTTI(NiPSysGravityModifier, NiPSysModifier);

void NiPSysGravityModifier::Update(float, NiPSysData*) {}

NiObject* NiPSysGravityModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysGravityModifier;
    CopyFieldsInto(clone, context);
    clone->m_pkGravityObject = m_pkGravityObject;
    clone->m_kGravityAxis = m_kGravityAxis;
    clone->m_fDecay = m_fDecay;
    clone->m_fStrength = m_fStrength;
    clone->m_eForceType = m_eForceType;
    clone->m_fTurbulence = m_fTurbulence;
    clone->m_fTurbulenceScale = m_fTurbulenceScale;
    return clone;
}

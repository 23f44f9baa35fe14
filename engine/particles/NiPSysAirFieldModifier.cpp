#include "engine/particles/NiPSysAirFieldModifier.h"

NiImplementRTTI(NiPSysAirFieldModifier, NiPSysFieldModifier);

void NiPSysAirFieldModifier::SetDirection(const NiPoint3& direction) {
    m_kDirection = direction;
    m_kUnitDirection = direction;
    m_kUnitDirection.Normalize();
    if (m_kUnitDirection == NiPoint3::ZERO) {
        m_kUnitDirection = NiPoint3::UNIT_X;
    }
}

void NiPSysAirFieldModifier::Update(float, NiPSysData*) {}

NiObject* NiPSysAirFieldModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysAirFieldModifier;
    CopyFieldsInto(clone, context);
    clone->SetDirection(m_kDirection);
    clone->m_fAirFriction = m_fAirFriction;
    clone->m_fInheritVelocity = m_fInheritVelocity;
    clone->m_bInheritRotation = m_bInheritRotation;
    clone->m_bComponentOnly = m_bComponentOnly;
    clone->m_bEnableSpread = m_bEnableSpread;
    clone->m_fSpread = m_fSpread;
    return clone;
}

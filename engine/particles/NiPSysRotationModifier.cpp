#include "engine/particles/NiPSysRotationModifier.h"

NiImplementRTTI(NiPSysRotationModifier, NiPSysModifier);

void NiPSysRotationModifier::Update(float, NiPSysData*) {}

NiObject* NiPSysRotationModifier::MakeClone(NiCloneContext& context) {
    auto* clone = new NiPSysRotationModifier;
    CopyFieldsInto(clone, context);
    clone->m_fInitialRotSpeed = m_fInitialRotSpeed;
    clone->m_fInitialRotSpeedVar = m_fInitialRotSpeedVar;
    clone->m_fInitialRotAngle = m_fInitialRotAngle;
    clone->m_fInitialRotAngleVar = m_fInitialRotAngleVar;
    clone->m_kInitialAxis = m_kInitialAxis;
    clone->m_bRandomInitialAxis = m_bRandomInitialAxis;
    clone->m_bRandomRotSpeedSign = m_bRandomRotSpeedSign;
    return clone;
}

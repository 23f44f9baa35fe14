/*
 * Switches a pass on or off; a failed start stays off and is tried again next time.
 */
#include "effects/CPostProcessEffect.h"

NiImplementRootRTTI(CPostProcessEffect);

bool CPostProcessEffect::SetEnabled(bool enable) {
    if (!enable) {
        m_bEnabled = false;
        return false;
    }
    if (!m_bInitialized) {
        m_bEnabled = Initialize();
    } else {
        m_bEnabled = true;
    }
    return m_bEnabled;
}

#include "engine/shaders/WdRkToonRegister.h"

NiImplementRootRTTI(IJqShader);
NiImplementRTTI(WdRkToonExtraData, NiExtraData);
NiImplementRTTI(WdRkToonRegister_v2, IJqShader);

void WdRkToonRegister_v2::SetUp(NiRenderer* renderer, std::uint32_t value) {
    m_pkRenderer = renderer;
    m_uiSetUpValue = value;
    m_bSetUp = true;
}

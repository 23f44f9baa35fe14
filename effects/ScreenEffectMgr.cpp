#include "effects/ScreenEffectMgr.h"

ScreenEffectMgr* ScreenEffectMgr::ms_pkInstance = nullptr;

ScreenEffectMgr* ScreenEffectMgr::GetInstance() {
    if (!ms_pkInstance) {
        ms_pkInstance = new ScreenEffectMgr();
    }
    return ms_pkInstance;
}

void ScreenEffectMgr::Release() {
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
}

void ScreenEffectMgr::Resize(std::int32_t width, std::int32_t height) {
    m_iWidth = width;
    m_iHeight = height;
}

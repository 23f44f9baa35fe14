#include "ui/RkWinMgr.h"

RkWinMgr* RkWinMgr::ms_pkInstance = nullptr;

RkWinMgr::RkWinMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

RkWinMgr::~RkWinMgr() {
    Shutdown();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

bool RkWinMgr::Init() {
    m_spCamera = new NiCamera();
    m_spRoot = new NiNode();
    m_spOverlay = new NiNode();
    return true;
}

void RkWinMgr::Shutdown() {
    m_spKeyboard = nullptr;
    m_spMouse = nullptr;
    m_spOverlay = nullptr;
    m_spRoot = nullptr;
    m_spCamera = nullptr;
}

void RkWinMgr::SetInputDevices(NiInputKeyboard* keyboard, NiInputMouse* mouse) {
    m_spKeyboard = keyboard;
    m_spMouse = mouse;
}

#include "ui/RkImeCtrl.h"

RkImeCtrl& RkImeCtrl::Instance() {
    static RkImeCtrl controller;
    return controller;
}

void RkImeCtrl::Reset() {
    m_hWnd = nullptr;
    m_bEnabled = false;
}

#include "ui/RkWinMgr.h"

RkWinMgr* RkWinMgr::ms_pkInstance = nullptr;

RkWinMgr::RkWinMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

RkWinMgr::~RkWinMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

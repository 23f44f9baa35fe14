#include "windows/character/ShortCutMgr.h"

ShortCutMgr* ShortCutMgr::ms_pkInstance = nullptr;

ShortCutMgr::ShortCutMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

ShortCutMgr::~ShortCutMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

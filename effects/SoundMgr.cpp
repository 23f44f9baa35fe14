#include "effects/SoundMgr.h"

SoundMgr* SoundMgr::ms_pkInstance = nullptr;

SoundMgr::SoundMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

SoundMgr::~SoundMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

#include "effects/EffectMgr.h"

EffectMgr* EffectMgr::ms_pkInstance = nullptr;
TextEffMgr* TextEffMgr::ms_pkInstance = nullptr;

EffectMgr::EffectMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

EffectMgr::~EffectMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

TextEffMgr::TextEffMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

TextEffMgr::~TextEffMgr() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

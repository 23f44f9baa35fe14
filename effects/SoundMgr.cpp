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

bool SoundMgr::Init() {
    m_bInitialized = true;
    // Silent mode: without an audio back end there is no system to hold.
    m_bHasAudioSystem = false;
    return m_bHasAudioSystem;
}

void SoundMgr::Shutdown() {
    m_bHasAudioSystem = false;
    m_bInitialized = false;
}

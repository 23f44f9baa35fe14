#include "effects/SoundMgr.h"

#include "data/AccountCharData.h"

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

void SoundMgr::PlayInterfaceSoundByName(std::string_view name) {
    PlayNamedSound("interface\\" + std::string(name) + ".wav");
}

void SoundMgr::PlayGenderVoice(std::string_view name) {
    if (name.empty()) {
        return;
    }
    const bool male = AccountCharData::Instance().GetGender() == 1;
    PlayNamedSound((male ? "MaleVoice\\" : "FemaleVoice\\") + std::string(name) + ".wav");
}

void SoundMgr::PlayNamedSound(std::string key) {
    // No audio system plays it yet; the request is still counted.
    m_kLastNamedSound = std::move(key);
    ++m_uiNamedSoundCount;
}

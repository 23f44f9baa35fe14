#include "effects/SoundMgr.h"

#include "data/AccountCharData.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundGroupInterface.h"
#include "engine/core/NiCamera.h"
#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSystem.h"
#include "platform/AudioBackend.h"

SoundMgr* SoundMgr::ms_pkInstance = nullptr;

SoundMgr::SoundMgr() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

SoundMgr::~SoundMgr() {
    DeleteGroups();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

std::int32_t SoundMgr::TakeVoices(std::int32_t wanted) {
    if (wanted <= m_iVoiceBudget) {
        m_iVoiceBudget -= wanted;
        return wanted;
    }
    const std::int32_t granted = m_iVoiceBudget;
    m_iVoiceBudget = 0;
    return granted;
}

bool SoundMgr::CreateGroups() {
    bool ok = true;
    m_pkBgm = new SoundGroupBgm;
    ok = m_pkBgm->Init(this, 2) && ok;
    m_pkInterface = new SoundGroupInterface;
    ok = m_pkInterface->Init(this, 6) && ok;
    m_pkFieldEffect = new SoundGroupFieldEffect;
    ok = m_pkFieldEffect->Init(this, 6) && ok;
    m_pkFieldEffect->SetMinDistance(100.0f);
    m_pkMainChar = new SoundGroupMainChar;
    ok = m_pkMainChar->Init(this, 1) && ok;
    m_pkNpcVoice = new SoundGroupNPCVoice;
    ok = m_pkNpcVoice->Init(this, 1) && ok;
    m_pkNpcVoice->SetCacheLimit(2);
    return ok;
}

void SoundMgr::DeleteGroups() {
    delete m_pkBgm;
    delete m_pkFieldEffect;
    delete m_pkInterface;
    delete m_pkMainChar;
    delete m_pkNpcVoice;
    m_pkBgm = nullptr;
    m_pkFieldEffect = nullptr;
    m_pkInterface = nullptr;
    m_pkMainChar = nullptr;
    m_pkNpcVoice = nullptr;
}

bool SoundMgr::FailStartup() {
    m_bEnabled = false;
    SoundGroup::EnableAllGroups(false);
    return false;
}

bool SoundMgr::Init() {
    m_bInitialized = true;
    m_pkAudioSystem = NiAudioSystem::GetAudioSystem();
    NiMilesAudioSystem* miles = NiDynamicCast<NiMilesAudioSystem>(m_pkAudioSystem);
    if (miles) {
        miles->SetWindowHandle(nullptr);
    }
    m_iVoiceBudget = kVoiceBudget;
    DeleteGroups();
    if (!CreateGroups() || !miles) {
        m_bEnabled = false;
        return false;
    }
    if (!miles->Startup("miles")) {
        return FailStartup();
    }
    std::size_t cursor = 0;
    NiProviderInfo* chosen = nullptr;
    for (NiProviderInfo* provider = miles->GetFirstProvider(cursor); provider;
         provider = miles->GetNextProvider(cursor)) {
        if (provider->GetName().find(kPreferredProvider) != std::string::npos) {
            chosen = provider;
            break;
        }
    }
    if (!chosen) {
        chosen = miles->GetFirstProvider(cursor);
    }
    if (!chosen) {
        return FailStartup();
    }
    miles->SetCurrentProvider(chosen);
    miles->SetUnitsPerMeter(1.0f);
    m_pkListener = miles->GetListener();
    if (NiMilesListener* listener = NiDynamicCast<NiMilesListener>(m_pkListener)) {
        listener->Open(chosen);
    }
    if (m_pkListener) {
        m_pkListener->SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
        m_pkListener->SetUp(NiPoint3(0.0f, 0.0f, 1.0f));
    }
    miles->SelectBestSpeakerType();
    m_bEnabled = true;
    SoundGroup::EnableAllGroups(true);
    // Volumes set before start-up reach the new groups.
    SoundGroup::SetMasterVolumeAll(m_bMute ? 0.0f : m_fMasterVolume);
    SetBgmVolume(m_fBgmVolume);
    SetEffectVolume(m_fEffectVolume);
    return true;
}

void SoundMgr::Shutdown() {
    SoundGroup::StopAllGroups();
    m_pkListener = nullptr;
    NiAudioSystem* system = m_pkAudioSystem;
    m_pkAudioSystem = nullptr;
    DeleteGroups();
    SoundGroup::DeleteAllGroups();
    if (system) {
        system->Shutdown();
    }
    m_bEnabled = false;
    m_bInitialized = false;
}

void SoundMgr::SetEnabled(bool enabled) {
    m_bEnabled = enabled;
    SoundGroup::EnableAllGroups(enabled);
}

void SoundMgr::Update(float time, NiCamera* camera) {
    if (camera && m_pkListener) {
        m_pkListener->SetTranslate(camera->GetWorldTranslate() * m_fListenerScale);
        m_pkListener->SetUp(camera->GetWorldRotate().GetCol(1));
        m_pkListener->SetDirection(camera->GetWorldRotate().GetCol(0));
        m_pkListener->Update(time, true);
        m_pkListener->Update();
    }
    if (m_pkAudioSystem) {
        m_pkAudioSystem->Update(time, true);
        if (m_bEnabled) {
            platform::GetAudioBackend().Update();
        }
    }
    SoundGroup::UpdateAllGroups(time);
}

bool SoundMgr::PlayBgm(const char* name) {
    return PlayBgmEx(name, true);
}

bool SoundMgr::PlayBgmEx(const char* name, bool loop) {
    if (m_pkBgm) {
        m_pkBgm->Play(name, loop, 1.0f);
    }
    return true;
}

void SoundMgr::StopBgm() {
    if (m_pkBgm) {
        m_pkBgm->Stop();
    }
}

void SoundMgr::StopAll() {
    SoundGroup::StopAllGroups();
}

void SoundMgr::SetMute(bool mute) {
    m_bMute = mute;
    if (!HasGroups()) {
        return;
    }
    if (mute) {
        m_fSavedMasterVolume = SoundGroup::GetMasterVolume();
        SoundGroup::SetMasterVolumeAll(0.0f);
    } else {
        SoundGroup::SetMasterVolumeAll(m_fSavedMasterVolume);
    }
}

void SoundMgr::SetMasterVolume(float volume) {
    m_fMasterVolume = volume;
    SoundGroup::SetMasterVolumeAll(volume);
}

void SoundMgr::SetBgmVolume(float volume) {
    m_fBgmVolume = volume;
    if (m_pkBgm) {
        m_pkBgm->SetVolume(volume);
    }
}

void SoundMgr::SetEffectVolume(float volume) {
    m_fEffectVolume = volume;
    SoundGroup* groups[] = {m_pkFieldEffect, m_pkInterface, m_pkNpcVoice, m_pkMainChar};
    for (SoundGroup* group : groups) {
        if (group) {
            group->SetVolume(volume);
        }
    }
}

// The ambience groups are not made yet; the volume is kept for them.
void SoundMgr::SetAmbientVolume(float volume) {
    m_fAmbientVolume = volume;
}

void SoundMgr::ReapplyFirstGroupVolume() {
    ++m_uiReapplyCount;
    const std::vector<SoundGroup*>& groups = SoundGroup::GetGroups();
    if (!groups.empty()) {
        groups.front()->SetVolume(groups.front()->GetVolume());
    }
}

void SoundMgr::PlayInterfaceSound(std::uint32_t index) {
    m_uiLastInterfaceSound = index;
    ++m_uiInterfaceSoundCount;
    if (m_pkInterface) {
        m_pkInterface->PlayByKey(SoundKey::Index(index), false, false);
    }
}

void SoundMgr::PlayInterfaceSoundByName(std::string_view name) {
    const std::string text(name);
    m_kLastNamedSound = "interface\\" + text + ".wav";
    ++m_uiNamedSoundCount;
    if (m_pkInterface) {
        m_pkInterface->PlayByName(text.c_str());
    }
}

void SoundMgr::PlayGenderVoice(std::string_view name) {
    if (name.empty()) {
        return;
    }
    const std::uint8_t gender = AccountCharData::Instance().GetGender();
    if (gender > 1) {
        return;
    }
    m_kLastNamedSound = (gender == 1 ? "MaleVoice\\" : "FemaleVoice\\") + std::string(name) + ".wav";
    ++m_uiNamedSoundCount;
    if (m_pkNpcVoice) {
        m_pkNpcVoice->PlayByKey(SoundKey::Name(m_kLastNamedSound.c_str()), false, false);
    }
}

void SoundMgr::PlaySoundAt(const char* name, const NiPoint3& position) {
    if (!m_pkFieldEffect || !name) {
        return;
    }
    const std::string key = std::string(name) + ".wav";
    m_pkFieldEffect->PlayAtPosition(SoundKey::Name(key.c_str()), position, false);
}

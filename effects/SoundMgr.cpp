/*
 * Turns the game's requests for music, interface sounds, voices and field sounds into keys and
 * positions, and hands them to the sound group that plays them. Init has to come first: it creates
 * the groups, starts the audio system, picks a provider and passes on the stored volumes. Update
 * then runs each frame and moves the listener before the groups. The play methods test their group
 * pointer, so before Init and after Shutdown a request plays nothing. Volumes and the mute flag
 * live in this object and so outlast the groups. Many sound names come from table rows and action
 * records, read at fixed byte offsets.
 */
#include "effects/SoundMgr.h"

#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/DataRow.h"
#include "data/ItemInfoTab.h"
#include "effects/SoundGroupAmbient.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundGroupInterface.h"
#include "engine/core/NiCamera.h"
#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSystem.h"
#include "platform/AudioBackend.h"
#include "platform/PathResolver.h"
#include "platform/SystemFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

SoundMgr* SoundMgr::ms_pkInstance = nullptr;

namespace {
// The sound-name field of an ActionEffectInfo row.
constexpr std::size_t kTextKeySoundOffset = 56;
constexpr std::size_t kTextKeySoundSize = 32;
// The sound names of an ItemViewInfo row.
constexpr std::size_t kItemDropSoundOffset = 280;
// The three name fields lie end to end, 32 bytes each: 280, 312, 344. A change to the size moves
// the later offsets too.
constexpr std::size_t kItemEquipSoundOffset = 312;
constexpr std::size_t kItemMoveSoundOffset = 344;
constexpr std::size_t kItemSoundSize = 32;
// The mob's name in its MobInfo row: its voice folder and file stem.
constexpr std::size_t kMobNameOffset = 2;
constexpr std::size_t kMobNameSize = 32;
// Voice files are numbered with two digits.
constexpr std::uint32_t kMaxNumberedFiles = 99;

// The sound part of an action record.
constexpr std::size_t kActionRecordSize = 352;
// The second name follows the first directly (264 + 33 = 297) and ends at 330, just before the
// first position kind at 332.
constexpr std::size_t kActionSoundNameOffsets[2] = {264, 297};
constexpr std::size_t kActionSoundNameSize = 33;
constexpr std::size_t kActionSoundKindOffsets[2] = {332, 336};
constexpr std::size_t kActionSoundRandomOffset = 348;

bool SoundMgrHasVoiceFolder() {
    const std::string folder = std::string(GetResourcePath(ResourceFolder::Sound)) + "resvoice";
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(folder);
    // With the error code passed in, a failed directory query gives false instead of throwing,
    // which matters because the constructor runs this.
    std::error_code error;
    return resolved && std::filesystem::is_directory(resolved.path, error);
}

// The node whose world position an action sound plays at.
const NiAVObject* SoundMgrActionNode(std::int32_t kind, const SoundActorNodes& actor,
                                     const SoundActorNodes& target) {
    const auto attachment = [](const SoundActorNodes& who, int index) {
        return who.m_apkAttach[index] ? who.m_apkAttach[index] : who.m_pkSceneNode;
    };
    // Kinds 0 to 5 choose a node of the actor. Kinds 0 and 3 share attachment 0, so from kind 4 on
    // the attachment index is one less than the kind: 4 gives 3, 5 gives 4. Kinds 6, 7, 9 and 10
    // choose a node of the target instead.
    switch (kind) {
    case 0:
    case 3:
        return attachment(actor, 0);
    case 1:
        return attachment(actor, 1);
    case 2:
        return attachment(actor, 2);
    case 4:
        return attachment(actor, 3);
    case 5:
        return attachment(actor, 4);
    case 6:
    case 7:
    case 10:
        return attachment(target, 1);
    case 9:
        return target.m_pkSceneNode;
    default: // 8, and kinds no record should carry: the actor itself
        return actor.m_pkSceneNode;
    }
}
} // namespace

ActionSoundEntry ActionSoundEntry::FromRecord(const std::uint8_t* record, std::size_t size) {
    ActionSoundEntry entry;
    // The size test covers every read below: the last field starts at 348 and its four bytes end
    // at 352, the record size.
    if (!record || size < kActionRecordSize) {
        return entry;
    }
    const DataRow row(record, static_cast<std::uint32_t>(size));
    for (int i = 0; i < 2; ++i) {
        entry.m_akNames[i] = std::string(row.Text(kActionSoundNameOffsets[i], kActionSoundNameSize));
        entry.m_aiPositionKinds[i] = row.I32(kActionSoundKindOffsets[i]);
    }
    entry.m_bRandom = row.I32(kActionSoundRandomOffset) != 0;
    return entry;
}

// The first manager publishes itself and a second one leaves that pointer alone. The destructor
// mirrors this by clearing the pointer only if it is its own.
SoundMgr::SoundMgr() : m_bVoiceFolder(SoundMgrHasVoiceFolder()) {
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

// Grants what is left when the budget is too small: with 4 voices remaining, a request for 6 gets
// 4 and leaves 0. The caller learns of the shortage only by comparing the result with its request.
std::int32_t SoundMgr::TakeVoices(std::int32_t wanted) {
    if (wanted <= m_iVoiceBudget) {
        m_iVoiceBudget -= wanted;
        return wanted;
    }
    const std::int32_t granted = m_iVoiceBudget;
    m_iVoiceBudget = 0;
    return granted;
}

// Each Init call stands before "&& ok", so one group's failure does not keep the later groups from
// being set up. The voice counts here add up to 27, and the interface group passes 5 more to its
// embedded group: 32 against a budget of 100.
bool SoundMgr::CreateGroups() {
    bool ok = true;
    m_pkBgm = new SoundGroupBgm;
    ok = m_pkBgm->Init(this, 2) && ok;
    m_pkInterface = new SoundGroupInterface;
    ok = m_pkInterface->Init(this, 6) && ok;
    m_pkFieldEffect = new SoundGroupFieldEffect;
    ok = m_pkFieldEffect->Init(this, 6) && ok;
    m_pkFieldEffect->SetMinDistance(100.0f);
    m_pkFieldEffect->SetCacheLimit(kFieldEffectCacheLimit);
    m_pkAmbient = new SoundGroupAmbient;
    ok = m_pkAmbient->Init(this, 8) && ok;
    m_pkAmbient3D = new SoundGroup3DAmbient;
    ok = m_pkAmbient3D->Init(this, 3) && ok;
    m_pkAmbient3D->SetCacheLimit(10);
    m_pkMainChar = new SoundGroupMainChar;
    ok = m_pkMainChar->Init(this, 1) && ok;
    m_pkNpcVoice = new SoundGroupNPCVoice;
    ok = m_pkNpcVoice->Init(this, 1) && ok;
    m_pkNpcVoice->SetCacheLimit(2);
    return ok;
}

// Nulling the pointers makes a repeated call harmless, as when the destructor runs after Shutdown,
// and it is what the null tests in the play and volume methods rely on.
void SoundMgr::DeleteGroups() {
    delete m_pkBgm;
    delete m_pkFieldEffect;
    delete m_pkInterface;
    delete m_pkAmbient;
    delete m_pkAmbient3D;
    delete m_pkMainChar;
    delete m_pkNpcVoice;
    m_pkBgm = nullptr;
    m_pkAmbient = nullptr;
    m_pkAmbient3D = nullptr;
    m_pkFieldEffect = nullptr;
    m_pkInterface = nullptr;
    m_pkMainChar = nullptr;
    m_pkNpcVoice = nullptr;
}

// The groups stay in existence but disabled, so later calls still find valid pointers. The
// constant false lets Init return this call directly.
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
    // CreateGroups stands first in the test, so the groups are made even when there is no Miles
    // audio system.
    if (!CreateGroups() || !miles) {
        m_bEnabled = false;
        return false;
    }
    if (!miles->Startup("miles")) {
        return FailStartup();
    }
    // The cursor holds the place in the provider list between calls. The walk stops at the first
    // name that contains the preferred text; otherwise the list is started again and its first
    // entry taken. An empty list leaves the choice null, and start-up fails.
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
        // A starting pose, looking along +y with +z up, that holds until Update is given a camera.
        m_pkListener->SetDirection(NiPoint3(0.0f, 1.0f, 0.0f));
        m_pkListener->SetUp(NiPoint3(0.0f, 0.0f, 1.0f));
    }
    miles->SelectBestSpeakerType();
    m_bEnabled = true;
    SoundGroup::EnableAllGroups(true);
    // Volumes set before start-up reach the new groups.
    SoundGroup::SetMasterVolumeAll(m_bMute ? 0.0f : m_fMasterVolume);
    // Each setter gets its own stored value, so no setting changes here; the calls only carry the
    // values to groups that did not exist when they were set.
    SetBgmVolume(m_fBgmVolume);
    SetEffectVolume(m_fEffectVolume);
    SetAmbientVolume(m_fAmbientVolume);
    return true;
}

// Sounds stop while their groups still exist, and the groups go before the audio system they play
// through is shut down. The system pointer is copied to a local first because the member is
// cleared early.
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
        // Rotation column 0 serves as the viewing direction and column 1 as up. The position is
        // scaled first: at scale 0.5 a camera at (10, 20, 4) puts the listener at (5, 10, 2).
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
    // Groups run last, so their work in this frame uses the listener position just set.
    SoundGroup::UpdateAllGroups(time);
}

bool SoundMgr::PlayBgm(const char* name) {
    return PlayBgmEx(name, true);
}

// The result is true with or without a music group, so it does not tell whether music started.
bool SoundMgr::PlayBgmEx(const char* name, bool loop) {
    if (m_pkBgm) {
        m_pkBgm->Play(name, loop, 1.0f);
    }
    return true;
}

void SoundMgr::PlayMapBgm(std::uint16_t mapId) {
    if (m_pkBgm) {
        m_pkBgm->PlayMapTracks(mapId, false);
    }
}

// StopAll ends the music as well, so the new map's music has to be started after this call.
// Without an ambience group the result is false, but everything has been stopped all the same.
bool SoundMgr::LoadMapAmbience(std::string_view mapName) {
    StopAll();
    return m_pkAmbient && m_pkAmbient->LoadMapAmbience(mapName);
}

void SoundMgr::SetPlayerPosition(const NiPoint3& position) {
    if (m_pkAmbient) {
        m_pkAmbient->SetPlayerPosition(position);
    }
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
    // Before Init there is no group to silence, so only the flag is kept; Init reads it and then
    // starts the groups at master volume 0.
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
    // Any of these may be null before Init, hence the test in the loop. The interface group hands
    // the value on to its embedded group, so sounds played by name follow too.
    SoundGroup* groups[] = {m_pkFieldEffect, m_pkInterface, m_pkNpcVoice, m_pkMainChar};
    for (SoundGroup* group : groups) {
        if (group) {
            group->SetVolume(volume);
        }
    }
}

void SoundMgr::SetAmbientVolume(float volume) {
    m_fAmbientVolume = volume;
    SoundGroup* groups[] = {m_pkAmbient, m_pkAmbient3D};
    for (SoundGroup* group : groups) {
        if (group) {
            group->SetVolume(volume);
        }
    }
}

void SoundMgr::RefreshAmbientVolumes() {
    if (m_pkAmbient) {
        m_pkAmbient->RefreshVolumes();
    }
}

void SoundMgr::ReapplyFirstGroupVolume() {
    ++m_uiReapplyCount;
    const std::vector<SoundGroup*>& groups = SoundGroup::GetGroups();
    if (!groups.empty()) {
        // Setting the volume to its present value changes no setting; the call is made for its
        // effect on the group's sources.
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
    // This is the key that PlayByName builds again for itself. The group gets the bare name,
    // because passing the full key would add the prefix and the ending twice.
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
    // An empty name or a gender above 1 leaves before the counter, so such a request does not show
    // in the count or the last name.
    if (gender > 1) {
        return;
    }
    m_kLastNamedSound = (gender == 1 ? "MaleVoice\\" : "FemaleVoice\\") + std::string(name) + ".wav";
    ++m_uiNamedSoundCount;
    if (m_pkNpcVoice) {
        m_pkNpcVoice->PlayByKey(SoundKey::Name(m_kLastNamedSound.c_str()), false, false);
    }
}

// Leaves the named-sound count and the last name untouched, so text-key and actor sounds, which
// come through here, do not appear in them.
void SoundMgr::PlaySoundAt(const char* name, const NiPoint3& position) {
    if (!m_pkFieldEffect || !name) {
        return;
    }
    const std::string key = std::string(name) + ".wav";
    m_pkFieldEffect->PlayAtPosition(SoundKey::Name(key.c_str()), position, false);
}

// Only the first character decides: "0hit" is refused and "hit0" is accepted. The test for an
// empty name comes first.
bool SoundMgr::IsPlayableSoundName(const std::string& name) {
    return !name.empty() && name[0] != ' ' && name[0] != '-' && name[0] != '0';
}

void SoundMgr::PlayTextKeySound(const DataRow& actionEffectInfo, const NiPoint3& position) {
    if (!actionEffectInfo) {
        return;
    }
    const std::string name(actionEffectInfo.Text(kTextKeySoundOffset, kTextKeySoundSize));
    if (IsPlayableSoundName(name)) {
        PlaySoundAt(name.c_str(), position);
    }
}

void SoundMgr::PlayActorSound(const char* name, const NiAVObject* actorNode) {
    // The null test must stand first, because the next test builds a std::string from the pointer,
    // which is not allowed for null.
    if (!name || !IsPlayableSoundName(name) || !actorNode) {
        return;
    }
    PlaySoundAt(name, actorNode->GetWorldTranslate());
}

void SoundMgr::PlayActionSound(const ActionSoundEntry& entry, std::uint32_t index,
                               const SoundActorNodes& actor, const SoundActorNodes* target) {
    if (!m_pkFieldEffect) {
        return;
    }
    // In random mode the index is ignored: an odd draw picks name 0, an even one name 1. If the
    // picked name is empty nothing plays; the other is not tried.
    const std::uint32_t pick = entry.m_bRandom ? (std::rand() % 2 == 1 ? 0u : 1u) : index;
    if (pick > 1 || entry.m_akNames[pick].empty()) {
        return;
    }
    // With no target the actor stands in for it, so kind 6 then uses the actor's own attachment 1,
    // or its scene node if that is missing.
    const NiAVObject* node =
        SoundMgrActionNode(entry.m_aiPositionKinds[pick], actor, target ? *target : actor);
    if (!node) {
        return;
    }
    const std::string key = entry.m_akNames[pick] + ".wav";
    m_kLastNamedSound = key;
    ++m_uiNamedSoundCount;
    m_pkFieldEffect->PlayAtPosition(SoundKey::Name(key.c_str()), node->GetWorldTranslate(), false);
}

void SoundMgr::PlayItemMoveSound(std::uint16_t itemId) {
    if (const ItemViewInfo row = GetItemViewInfo(itemId)) {
        const std::string_view name = row.Text(kItemMoveSoundOffset, kItemSoundSize);
        if (!name.empty()) {
            PlayInterfaceSoundByName(name);
        }
    }
}

void SoundMgr::PlayItemEquipSound(std::uint16_t itemId) {
    if (const ItemViewInfo row = GetItemViewInfo(itemId)) {
        const std::string_view name = row.Text(kItemEquipSoundOffset, kItemSoundSize);
        if (!name.empty()) {
            PlayInterfaceSoundByName(name);
        }
    }
}

// Unlike the move and equip sounds, this one needs the field group before anything is counted: a
// missing row, group or name leaves the count and last name as they were.
void SoundMgr::PlayItemDropSound(std::uint16_t itemId, const NiPoint3& position) {
    const ItemViewInfo row = GetItemViewInfo(itemId);
    if (!row || !m_pkFieldEffect) {
        return;
    }
    const std::string name(row.Text(kItemDropSoundOffset, kItemSoundSize));
    if (name.empty()) {
        return;
    }
    m_kLastNamedSound = name + ".wav";
    ++m_uiNamedSoundCount;
    m_pkFieldEffect->PlayAtPosition(SoundKey::Name(m_kLastNamedSound.c_str()), position, false);
}

std::uint32_t SoundMgr::CountNumberedFiles(const std::string& stem) {
    const std::string folder(GetResourcePath(ResourceFolder::Sound));
    std::uint32_t count = 0;
    while (count < kMaxNumberedFiles) {
        char number[16];
        // The number tried is one above the count so far, so a count of 2 looks for "03.wav". With
        // files 01, 02 and 04 the result is 2. The limit of 99 keeps the number at two digits.
        std::snprintf(number, sizeof(number), "%02u.wav", count + 1);
        const platform::ResolvedPath resolved =
            platform::PathResolver::Instance().Resolve(folder + stem + number);
        // Only a readable plain file counts: a folder of the name is no voice.
        if (!resolved || platform::IsSpecialFile(resolved.path) ||
            !std::ifstream(resolved.path, std::ios::binary)) {
            break;
        }
        ++count;
    }
    return count;
}

// Looks for the files again at each call, so the draw covers what is on disk at that moment. The
// folder flag, read once at construction, spares the search when there are no voices.
void SoundMgr::PlayNpcVoice(std::uint16_t mobId) {
    const MobInfoTab* table = MobInfoTab::GetInstance();
    if (!m_bVoiceFolder || !table) {
        return;
    }
    const DataRow row = table->GetRowById(mobId);
    const std::string name(row.Text(kMobNameOffset, kMobNameSize));
    if (name.empty()) {
        return;
    }
    const std::string stem = "resvoice\\" + name + "\\" + name;
    const std::uint32_t count = CountNumberedFiles(stem);
    // Besides having nothing to play, a zero count must leave here because the draw below divides
    // by it.
    if (count == 0) {
        return;
    }
    // Maps the draw to 1 up to count: with 3 files and a draw of 7, 7 % 3 + 1 = 2 picks "02.wav".
    const std::uint32_t pick = static_cast<std::uint32_t>(std::rand()) % count + 1;
    char number[16];
    std::snprintf(number, sizeof(number), "%02u.wav", pick);
    m_kLastNamedSound = stem + number;
    ++m_uiNamedSoundCount;
    if (m_pkNpcVoice) {
        m_pkNpcVoice->PlayByKey(SoundKey::Name(m_kLastNamedSound.c_str()), false, false);
    }
}

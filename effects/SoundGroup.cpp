/*
 * Loads, plays and tracks sounds in groups, each with its own voice limit, volume and audible
 * radius. Every group enters a shared registry on construction, through which the static functions
 * reach all groups. A play call checks the limits, takes the source from the cache or loads it,
 * starts it and records it in m_kPlaying; Update later drops what has stopped. Init must succeed
 * in finding the audio system, and the group must be enabled, before anything loads. In static
 * groups m_kCache owns the sources, while m_kPlaying holds plain pointers to them.
 */
#include "effects/SoundGroup.h"

#include "app/ResourcePaths.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiNode.h"
#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSystem.h"

#include <algorithm>

// A factor on top of each group's own volume: a group at 0.5 under a master of 0.4 plays at a gain
// of 0.2.
float SoundGroup::ms_fMasterVolume = 1.0f;

namespace {
// The list is created on first use, so a group constructed during static initialisation can
// already register itself.
std::vector<SoundGroup*>& SoundGroupRegistry() {
    static std::vector<SoundGroup*> groups;
    return groups;
}

// False for an audio system that is not the Miles one, or that has no provider selected;
// CreateSource then makes no sources.
bool SoundGroupHasProvider(NiAudioSystem* system) {
    const NiMilesAudioSystem* miles = NiDynamicCast<NiMilesAudioSystem>(system);
    return miles && miles->GetCurrentProvider();
}
} // namespace

SoundGroup::SoundGroup() {
    SoundGroupRegistry().push_back(this);
}

SoundGroup::~SoundGroup() {
    m_kNames.clear();
    m_kNameSet.clear();
    std::vector<SoundGroup*>& groups = SoundGroupRegistry();
    // Without this the static functions would go on calling a deleted group. When DeleteAllGroups
    // has already taken the entry out, nothing is found and nothing changes.
    groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
    m_kPlaying.clear();
}

const std::vector<SoundGroup*>& SoundGroup::GetGroups() {
    return SoundGroupRegistry();
}

void SoundGroup::SetMasterVolumeAll(float volume) {
    ms_fMasterVolume = volume;
    for (SoundGroup* group : SoundGroupRegistry()) {
        // Setting the group's unchanged volume again makes it recompute the gain of its playing
        // sources with the new master volume.
        group->SetVolume(group->m_fVolume);
    }
}

void SoundGroup::StopAllGroups() {
    for (SoundGroup* group : SoundGroupRegistry()) {
        group->StopAll();
    }
}

void SoundGroup::UpdateAllGroups(float time) {
    for (SoundGroup* group : SoundGroupRegistry()) {
        group->Update(time);
    }
}

void SoundGroup::EnableAllGroups(bool enabled) {
    for (SoundGroup* group : SoundGroupRegistry()) {
        group->SetEnabled(enabled);
    }
}

void SoundGroup::DeleteAllGroups() {
    std::vector<SoundGroup*>& groups = SoundGroupRegistry();
    // The destructor edits this same list, so the loop takes the front entry out first and tests
    // for emptiness instead of iterating. Groups must have been created with new.
    while (!groups.empty()) {
        SoundGroup* group = groups.front();
        groups.erase(groups.begin());
        delete group;
    }
}

void SoundGroup::ReleaseAllGroups() {
    for (SoundGroup* group : SoundGroupRegistry()) {
        group->ReleaseAll();
    }
}

void SoundGroup::DetachAllGroups() {
    for (SoundGroup* group : SoundGroupRegistry()) {
        group->DetachAll();
    }
}

bool SoundGroup::Init(SoundMgr* manager, std::int32_t voices) {
    m_pkAudioSystem = NiAudioSystem::GetAudioSystem();
    if (!m_pkAudioSystem || !manager) {
        return false;
    }
    // The voices from an earlier Init go back first, so that calling it again does not count them
    // twice. The new capacity may be smaller than requested; the group then returns false but
    // keeps what it was granted.
    manager->ReturnVoices(m_iCapacity);
    m_iCapacity = manager->TakeVoices(voices);
    return m_iCapacity == voices;
}

NiAudioSourcePtr SoundGroup::CreateSource(std::uint32_t type) {
    if (!m_bEnabled || !m_pkAudioSystem || !SoundGroupHasProvider(m_pkAudioSystem)) {
        return nullptr;
    }
    return m_pkAudioSystem->CreateSource(type);
}

// Creates a source of the type on the file under the sound folder and loads it.
NiAudioSourcePtr SoundGroup::LoadSourceOfType(std::uint32_t type, const char* name, bool streamed) {
    if (!m_pkAudioSystem || !m_bEnabled || !name) {
        return nullptr;
    }
    // The virtual CreateSource is used, so a derived group can change how sources are made. The
    // enabled flag is tested here as well as there.
    NiAudioSourcePtr source = CreateSource(type);
    if (!source) {
        return nullptr;
    }
    const std::string file = std::string(GetResourcePath(ResourceFolder::Sound)) + name;
    source->SetFilename(file.c_str());
    source->SetStreamed(streamed);
    // On failure the smart pointer gives up the new source on return, so callers see either a
    // loaded source or null.
    if (!source->Load()) {
        return nullptr;
    }
    return source;
}

NiAudioSourcePtr SoundGroup::LoadSource3D(const char* name, bool streamed) {
    NiAudioSourcePtr source = LoadSourceOfType(NiAudioSystem::TYPE_3D, name, streamed);
    if (source) {
        source->SetGain(m_fVolume * ms_fMasterVolume);
        source->SetMinMaxDistance(m_fMinDistance, kGlobalMaxDistance);
    }
    return source;
}

NiAudioSourcePtr SoundGroup::LoadSource2D(const char* name, bool streamed) {
    NiAudioSourcePtr source = LoadSourceOfType(NiAudioSystem::TYPE_2D, name, streamed);
    if (!source) {
        return nullptr;
    }
    const NiMilesSource* miles = NiDynamicCast<NiMilesSource>(static_cast<NiAudioSource*>(source));
    // A 2D source that is not streamed must have its sample data in memory after loading,
    // otherwise it counts as failed. Streamed sources skip this test.
    if (!source->IsStreamed() && !(miles && miles->GetSampleData())) {
        return nullptr;
    }
    source->SetGain(m_fVolume * ms_fMasterVolume);
    return source;
}

void SoundGroup::AllocNameTable(std::int32_t count) {
    // A negative count is treated as 0, which leaves an empty table. Existing names are discarded,
    // and all slots start as unset.
    const std::size_t size = static_cast<std::size_t>(std::max(count, 0));
    m_kNames.assign(size, std::string());
    m_kNameSet.assign(size, false);
}

void SoundGroup::SetName(std::int32_t index, const char* name) {
    if (index < 0 || index >= GetNameCount()) {
        return;
    }
    // A null name empties the slot and marks it unset, so GetName returns null for it. An empty
    // but non-null name still counts as set.
    m_kNames[static_cast<std::size_t>(index)] = name ? name : "";
    m_kNameSet[static_cast<std::size_t>(index)] = name != nullptr;
}

const char* SoundGroup::GetName(const SoundKey& key) const {
    // An explicit name takes precedence over the index. A pointer returned from the table is valid
    // only until that slot or the table changes.
    if (key.m_pcName) {
        return key.m_pcName;
    }
    if (key.m_uiIndex < m_kNames.size() && m_kNameSet[key.m_uiIndex]) {
        return m_kNames[key.m_uiIndex].c_str();
    }
    return nullptr;
}

void SoundGroup::FreeNameTable() {
    m_kNames.clear();
    m_kNameSet.clear();
}

bool SoundGroup::IsOutOfRange(const NiPoint3& position) const {
    if (!m_pkAudioSystem) {
        return false;
    }
    const NiAudioListener* listener = m_pkAudioSystem->GetListener();
    // Without a listener, distance is measured from the world origin.
    const NiPoint3 ear = listener ? listener->GetWorldTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
    const NiPoint3 d = position - ear;
    // Squares are compared to avoid a square root. With the default radius of 5000, an offset of
    // (3000, 4000, 0) gives 25,000,000 on both sides and is still in range; the limit itself is
    // included.
    return m_fRadius * m_fRadius < d.x * d.x + d.y * d.y + d.z * d.z;
}

bool SoundGroup::CanPlayAt(const NiPoint3& position) {
    return !IsFull() && !IsOutOfRange(position);
}

// Stopped sources stay in m_kPlaying, and so keep counting towards the voice limit, until
// RemoveStopped runs.
void SoundGroup::StopAll() {
    for (NiAudioSource* source : m_kPlaying) {
        source->Stop();
    }
}

void SoundGroup::SetVolume(float volume) {
    m_fVolume = volume;
    for (NiAudioSource* source : m_kPlaying) {
        source->SetGain(volume * ms_fMasterVolume);
    }
}

void SoundGroup::Update(float /*time*/) {
    for (NiAudioSource* source : m_kPlaying) {
        // Only 3D sources have a position to test; 2D ones play on wherever the listener is.
        // Sources stopped here are removed by the RemoveStopped call that follows the loop.
        if (source->GetType() == NiAudioSystem::TYPE_3D &&
            IsOutOfRange(source->GetWorldTranslate())) {
            source->Stop();
        }
    }
    RemoveStopped();
}

void SoundGroup::DetachFromParent(NiAudioSource* source) {
    if (NiNode* parent = source->GetParent()) {
        // The caller holds a reference, so the source outlives the detach.
        parent->DetachChild(source);
    }
}

void SoundGroup::RemoveStopped() {
    // The survivors are gathered in a second list and swapped in, which keeps their order and
    // avoids erasing during iteration. Sources that have finished also leave their scene node
    // here.
    std::vector<NiAudioSource*> kept;
    kept.reserve(m_kPlaying.size());
    for (NiAudioSource* source : m_kPlaying) {
        if (source->GetStatus() == NiAudioSource::PLAYING) {
            kept.push_back(source);
        } else {
            DetachFromParent(source);
        }
    }
    m_kPlaying.swap(kept);
}

void SoundGroup::RemoveFirstPlaying(const NiAudioSource* source) {
    auto it = std::find(m_kPlaying.begin(), m_kPlaying.end(), source);
    if (it != m_kPlaying.end()) {
        m_kPlaying.erase(it);
    }
}

void SoundGroup::SetMinDistance(float distance) {
    // The value is stored for 3D sources loaded later, and the loop brings the ones now playing
    // into line.
    m_fMinDistance = distance;
    for (NiAudioSource* source : m_kPlaying) {
        source->SetMinMaxDistance(distance, kGlobalMaxDistance);
    }
}

void SoundGroup::SetMaxDistance(float distance) {
    m_fMaxDistanceOverride = distance;
    for (NiAudioSource* source : m_kPlaying) {
        source->SetMinMaxDistance(m_fMinDistance, distance);
    }
}

void SoundGroup::GetDistances(float& minimum, float& maximum) const {
    minimum = m_fMinDistance;
    maximum = kGlobalMaxDistance;
}

// --- static groups --------------------------------------------------------------------

SoundGroupStatic::~SoundGroupStatic() {
    // The release has to happen in this destructor: the cache belongs to this class and is gone by
    // the time the base destructor runs. The qualified call clears only the names, and ReleaseAll
    // then lets go of the sources.
    SoundGroup::FreeNameTable();
    ReleaseAll();
    m_kCache.clear();
}

void SoundGroupStatic::AllocNameTable(std::int32_t count) {
    SoundGroup::AllocNameTable(count);
    // The cache gets the same length as the name table, so one index serves both. Sources cached
    // under the old table are given up.
    m_kCache.assign(static_cast<std::size_t>(std::max(count, 0)), nullptr);
}

NiAudioSource* SoundGroupStatic::GetCachedSource(std::uint32_t index) const {
    return index < m_kCache.size() ? static_cast<NiAudioSource*>(m_kCache[index]) : nullptr;
}

NiAudioSource* SoundGroupStatic::GetOrLoadCached2D(const SoundKey& key, bool streamed) {
    // A key with an explicit name is refused, because the cache is organised by slot and such a
    // key has none.
    if (key.m_pcName || key.m_uiIndex >= m_kNames.size() || key.m_uiIndex >= m_kCache.size()) {
        return nullptr;
    }
    const char* name = GetName(key);
    if (!name) {
        return nullptr;
    }
    if (!m_kCache[key.m_uiIndex]) {
        // A failed load leaves the slot null, so the next request tries again. The streamed flag
        // matters only for this first load; later calls return the cached source as it is.
        m_kCache[key.m_uiIndex] = LoadSource2D(name, streamed);
    }
    return m_kCache[key.m_uiIndex];
}

NiAudioSource* SoundGroupStatic::GetOrLoadCached3D(const SoundKey& key) {
    if (key.m_pcName || key.m_uiIndex >= m_kNames.size() || key.m_uiIndex >= m_kCache.size()) {
        return nullptr;
    }
    const char* name = GetName(key);
    if (!name) {
        return nullptr;
    }
    if (!m_kCache[key.m_uiIndex]) {
        // 2D and 3D sources share the same slots. Whichever kind loaded first is returned to both
        // getters until it is released, so a slot should be used for one kind only.
        m_kCache[key.m_uiIndex] = LoadSource3D(name, false);
    }
    return m_kCache[key.m_uiIndex];
}

NiAudioSource* SoundGroupStatic::PlayByKey(const SoundKey& key, bool loop, bool streamed) {
    if (!m_bEnabled || IsFull()) {
        return nullptr;
    }
    NiAudioSource* source = GetOrLoadCached2D(key, streamed);
    if (!source) {
        return nullptr;
    }
    // A loop count of 0 repeats without end and 1 plays once.
    source->SetLoopCount(loop ? 0 : 1);
    // The cached source may have been idle while the group or master volume changed, and SetVolume
    // reaches only playing sources, so the gain is set again here.
    source->SetGain(m_fVolume * ms_fMasterVolume);
    source->Play();
    m_kPlaying.push_back(source);
    return source;
}

NiAudioSource* SoundGroupStatic::PlayOnObject(const SoundKey& key, NiNode* node, bool loop) {
    // The null test comes before the position is read, and the voice limit and range are checked
    // before any file is loaded.
    if (!m_bEnabled || !node || !CanPlayAt(node->GetWorldTranslate())) {
        return nullptr;
    }
    NiAudioSource* source = GetOrLoadCached3D(key);
    if (!source) {
        return nullptr;
    }
    source->SetLoopCount(loop ? 0 : 1);
    // A scene object has one parent at a time, so the source leaves its old node before joining
    // this one. Replaying on the same node skips the move.
    if (source->GetParent() != node) {
        DetachFromParent(source);
        node->AttachChild(source);
        // Updating the node passes its world position down to the newly attached source before
        // playback starts.
        node->Update(0.0f, true);
    }
    source->Play();
    source->Update(0.0f);
    m_kPlaying.push_back(source);
    return source;
}

NiAudioSource* SoundGroupStatic::PlayAtPosition(const SoundKey& key, const NiPoint3& position,
                                                bool loop) {
    if (!m_bEnabled || !CanPlayAt(position)) {
        return nullptr;
    }
    NiAudioSource* source = GetOrLoadCached3D(key);
    if (!source) {
        return nullptr;
    }
    source->SetLoopCount(loop ? 0 : 1);
    source->Play();
    // The current transform is copied and only its translation replaced, so rotation and scale
    // stay as they were.
    NiTransform world = source->GetWorldTransform();
    world.m_kTranslate = position;
    source->SetWorldTransform(world);
    source->Update(0.0f);
    m_kPlaying.push_back(source);
    return source;
}

bool SoundGroupStatic::IsUniqueSource(const NiAudioSource* source) const {
    const NiMilesSource* miles = NiDynamicCast<NiMilesSource>(const_cast<NiAudioSource*>(source));
    // A source without sample data has nothing to share and counts as unique.
    if (!miles || !miles->GetSampleData()) {
        return true;
    }
    for (const NiAudioSourcePtr& cached : m_kCache) {
        const NiMilesSource* other = NiDynamicCast<NiMilesSource>(static_cast<NiAudioSource*>(cached));
        // Two sources are duplicates when they point to the same sample data, not when their names
        // match. The source itself is skipped, since it may be in the cache too.
        if (other && other != miles && other->GetSampleData() == miles->GetSampleData()) {
            return false;
        }
    }
    return true;
}

void SoundGroupStatic::ReleaseCached(const SoundKey& key) {
    NiAudioSource* source = key.m_pcName ? nullptr : GetCachedSource(key.m_uiIndex);
    if (!source) {
        return;
    }
    if (source->GetStatus() == NiAudioSource::PLAYING) {
        source->Stop();
    }
    // The plain pointer is taken out of the playing list before the cache gives up its reference
    // below, as that may destroy the source.
    RemoveFirstPlaying(source);
    m_kCache[key.m_uiIndex] = nullptr;
}

void SoundGroupStatic::StopCached(const SoundKey& key) {
    if (NiAudioSource* source = key.m_pcName ? nullptr : GetCachedSource(key.m_uiIndex)) {
        // The source stays cached and can be replayed without loading; its entry in the playing
        // list goes at the next RemoveStopped.
        source->Stop();
    }
}

void SoundGroupStatic::DetachCached(const SoundKey& key) {
    if (NiAudioSource* source = key.m_pcName ? nullptr : GetCachedSource(key.m_uiIndex)) {
        DetachFromParent(source);
    }
}

void SoundGroupStatic::DetachAll() {
    // This walks the cache and not the playing list, because an idle source can still be attached
    // to the node it last played on.
    for (const NiAudioSourcePtr& source : m_kCache) {
        if (source) {
            DetachFromParent(source);
        }
    }
}

void SoundGroupStatic::ReleaseAll() {
    // Detaching comes first, while the cache still keeps the sources alive. The plain pointers are
    // cleared next, and only then are the references dropped. The slots themselves remain, so a
    // later request loads its sound again.
    DetachAll();
    m_kPlaying.clear();
    for (NiAudioSourcePtr& source : m_kCache) {
        source = nullptr;
    }
}

void SoundGroupStatic::FreeNameTable() {
    SoundGroup::FreeNameTable();
    ReleaseAll();
    // Unlike ReleaseAll, this removes the slots too, so cached lookups return null until
    // AllocNameTable is called again.
    m_kCache.clear();
}

bool SoundGroupMainChar::Init(SoundMgr* manager, std::int32_t voices) {
    const bool granted = SoundGroup::Init(manager, voices);
    // The table must exist before SetName, which ignores indices outside it. It is set up even
    // when fewer voices were granted than requested; slot 1 stays unset here.
    AllocNameTable(2);
    SetName(0, "run_nor.wav");
    return granted;
}

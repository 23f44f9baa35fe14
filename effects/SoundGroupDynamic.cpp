/*
 * Plays sounds that may overlap, with a source for each play call, and reuses the sources
 * afterwards. A started source enters m_kPlaying and m_kLive, and its sample data moves to the
 * front of m_kDataList, which is ordered by last use. Stopped sources are unloaded into a pool for
 * their type, from which CreateSource serves later requests, and Trim drops the data unused for
 * longest. m_kLive owns its sources while m_kPlaying holds plain pointers, so a source must not
 * lose its last owner while it is still listed as playing.
 */
#include "effects/SoundGroupDynamic.h"

#include "engine/core/NiNode.h"
#include "engine/devices/NiAudioSystem.h"

#include <algorithm>

namespace {
const NiAudioSampleData* DynamicSampleData(const NiAudioSource* source) {
    // The cast needs a non-const pointer; the source is only read. A source of another kind yields
    // null.
    const NiMilesSource* miles = NiDynamicCast<NiMilesSource>(const_cast<NiAudioSource*>(source));
    return miles ? miles->GetSampleData().get() : nullptr;
}
} // namespace

SoundGroupDynamic::~SoundGroupDynamic() {
    // The plain pointers go before the lists that own the sources.
    m_kPlaying.clear();
    m_kDataList.clear();
    m_kLive.clear();
    m_kPool2D.clear();
    m_kPool3D.clear();
}

NiAudioSourcePtr SoundGroupDynamic::CreateSource(std::uint32_t type) {
    if (!m_bEnabled) {
        return nullptr;
    }
    std::deque<NiAudioSourcePtr>* pool = type == NiAudioSystem::TYPE_2D   ? &m_kPool2D
                                         : type == NiAudioSystem::TYPE_3D ? &m_kPool3D
                                                                          : nullptr;
    if (!pool) {
        return nullptr;
    }
    if (!pool->empty()) {
        // This reference keeps the source alive when pop_front removes the pool's own.
        NiAudioSourcePtr source = pool->front();
        pool->pop_front();
        return source;
    }
    return SoundGroup::CreateSource(type);
}

bool SoundGroupDynamic::IsUniqueSource(const NiAudioSource* source) const {
    const NiAudioSampleData* data = DynamicSampleData(source);
    for (const NiAudioSourcePtr& live : m_kLive) {
        // The source itself is in m_kLive too and must not count as its own twin.
        if (live != source && DynamicSampleData(live) == data) {
            return false;
        }
    }
    return true;
}

NiAudioSource* SoundGroupDynamic::StartLoaded(NiAudioSourcePtr source) {
    source->Play();
    m_kPlaying.push_back(source);
    m_kLive.push_back(source);
    NoteSampleData(source);
    return source;
}

NiAudioSource* SoundGroupDynamic::PlayByKey(const SoundKey& key, bool /*loop*/, bool /*streamed*/) {
    if (!m_bEnabled || IsFull()) {
        return nullptr;
    }
    const char* name = GetName(key);
    NiAudioSourcePtr source = name ? LoadSource2D(name, false) : nullptr;
    if (!source) {
        return nullptr;
    }
    return StartLoaded(source);
}

NiAudioSource* SoundGroupDynamic::PlayOnObject(const SoundKey& key, NiNode* node, bool loop) {
    if (!m_bEnabled || !node || !CanPlayAt(node->GetWorldTranslate())) {
        return nullptr;
    }
    const char* name = GetName(key);
    NiAudioSourcePtr source = name ? LoadSource3D(name, false) : nullptr;
    if (!source) {
        return nullptr;
    }
    // A count of 0 repeats without end, 1 plays once.
    source->SetLoopCount(loop ? 0 : 1);
    node->AttachChild(source);
    // Updating the node after attaching gives the source its place in the world before it starts.
    node->Update(0.0f, true);
    source->Play();
    source->Update(0.0f);
    m_kPlaying.push_back(source);
    m_kLive.push_back(source);
    NoteSampleData(source);
    return source;
}

NiAudioSource* SoundGroupDynamic::PlayAtPosition(const SoundKey& key, const NiPoint3& position,
                                                 bool loop) {
    if (!m_bEnabled || !CanPlayAt(position)) {
        return nullptr;
    }
    const char* name = GetName(key);
    NiAudioSourcePtr source = name ? LoadSource3D(name, false) : nullptr;
    if (!source) {
        return nullptr;
    }
    source->SetLoopCount(loop ? 0 : 1);
    // The source has no parent here to take a place from, so its world transform is written
    // directly. Only the translation changes; rotation and scale stay.
    NiTransform world = source->GetWorldTransform();
    world.m_kTranslate = position;
    source->SetWorldTransform(world);
    source->Play();
    source->Update(0.0f);
    m_kPlaying.push_back(source);
    m_kLive.push_back(source);
    NoteSampleData(source);
    return source;
}

void SoundGroupDynamic::Recycle(NiAudioSource* source) {
    // The parent may hold a reference that detaching drops, so this one carries the source through
    // Unload and into the pool.
    NiAudioSourcePtr keep = source;
    DetachFromParent(source);
    source->Unload();
    if (source->GetType() == NiAudioSystem::TYPE_2D) {
        m_kPool2D.push_back(keep);
    } else if (source->GetType() == NiAudioSystem::TYPE_3D) {
        m_kPool3D.push_back(keep);
    }
}

// Moves the data to the front, adding it if it is new: with A, B, C in the list, playing C gives
// C, A, B, and B is now the next to be trimmed. The entries serve only for comparison and keep no
// data alive.
void SoundGroupDynamic::NoteSampleData(NiAudioSource* source) {
    const NiAudioSampleData* data = DynamicSampleData(source);
    auto it = std::find(m_kDataList.begin(), m_kDataList.end(), data);
    if (it != m_kDataList.end()) {
        m_kDataList.erase(it);
    }
    m_kDataList.push_front(data);
}

void SoundGroupDynamic::RemoveLive(NiAudioSource* source) {
    auto it = std::find(m_kLive.begin(), m_kLive.end(), source);
    if (it != m_kLive.end()) {
        m_kLive.erase(it);
    }
}

void SoundGroupDynamic::RemoveStopped() {
    std::vector<NiAudioSource*> kept;
    for (NiAudioSource* source : m_kPlaying) {
        if (source->GetStatus() == NiAudioSource::PLAYING) {
            kept.push_back(source);
            continue;
        }
        // The last live source with some data stays in m_kLive, so the data stays loaded for
        // later. If three sources of one sound have stopped, the first two are recycled and the
        // third is kept.
        if (!IsUniqueSource(source)) {
            // A type without a pool would lose its last owner in RemoveLive; this holds the source
            // until the block ends.
            NiAudioSourcePtr hold = source;
            Recycle(source);
            RemoveLive(source);
        }
    }
    m_kPlaying.swap(kept);
}

void SoundGroupDynamic::Update(float time) {
    SoundGroup::Update(time);
    Trim(m_iCacheLimit);
}

// Drops at most one entry per call: with a limit of 10 and 12 entries, two updates are needed if
// nothing with that data is playing. A negative limit turns trimming off.
void SoundGroupDynamic::Trim(std::int32_t limit) {
    if (limit < 0 || m_kDataList.size() <= static_cast<std::size_t>(limit)) {
        return;
    }
    const NiAudioSampleData* data = m_kDataList.back();
    bool allRecycled = true;
    // The index moves only when a source is kept, because erasing brings the next one to the same
    // place.
    for (std::size_t i = 0; i < m_kLive.size();) {
        NiAudioSourcePtr source = m_kLive[i];
        if (DynamicSampleData(source) != data) {
            ++i;
            continue;
        }
        if (source->GetStatus() == NiAudioSource::PLAYING) {
            allRecycled = false;
            ++i;
            continue;
        }
        Recycle(source);
        m_kLive.erase(m_kLive.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // While a source still plays this data the entry stays listed, so a later call can finish the
    // job.
    if (allRecycled) {
        m_kDataList.pop_back();
    }
}

void SoundGroupDynamic::DetachAll() {
    for (const NiAudioSourcePtr& source : m_kLive) {
        DetachFromParent(source);
    }
}

void SoundGroupDynamic::ReleaseAll() {
    // Must run while m_kLive still lists the sources: clearing the list alone would leave them
    // attached to their nodes, which hold references of their own.
    DetachAll();
    m_kPlaying.clear();
    m_kDataList.clear();
    m_kLive.clear();
    m_kPool2D.clear();
    m_kPool3D.clear();
}

void SoundGroupDynamic::FreeNameTable() {
    SoundGroup::FreeNameTable();
    // The sources were loaded by names from the table, so they are dropped along with it.
    ReleaseAll();
}

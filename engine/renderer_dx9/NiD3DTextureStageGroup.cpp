/*
 * Keeps the states of one texture stage in two parallel sets, saved and unsaved, each made of a
 * value array, a flag array and a count of raised flags. The flag alone tells whether an entry is
 * held, so a removed state may leave an old value behind in its array. Setting, reading and
 * removing keep the flags and counts in step, and the static functions pass whole groups to and
 * from a shared pool.
 */
#include "engine/renderer_dx9/NiD3DTextureStageGroup.h"

#include "engine/renderer_dx9/NiD3DPool.h"

namespace {

// Stores the value in one of two sets and takes it out of the other.
void StoreStageState(std::uint32_t index, std::uint32_t value, bool save,
                     std::uint32_t* savedValues, bool* savedFlags, std::uint32_t& savedCount,
                     std::uint32_t* unsavedValues, bool* unsavedFlags,
                     std::uint32_t& unsavedCount) {
    // The other set is left first, so a state is never counted twice. If state 5 is held unsaved
    // (counts 0 saved, 1 unsaved), storing it with save true gives 1 and 0; storing it as saved
    // again only replaces the value.
    if (save) {
        if (unsavedFlags[index]) {
            unsavedFlags[index] = false;
            --unsavedCount;
        }
        if (!savedFlags[index]) {
            savedFlags[index] = true;
            ++savedCount;
        }
        savedValues[index] = value;
    } else {
        if (savedFlags[index]) {
            savedFlags[index] = false;
            --savedCount;
        }
        if (!unsavedFlags[index]) {
            unsavedFlags[index] = true;
            ++unsavedCount;
        }
        unsavedValues[index] = value;
    }
}
} // namespace

void NiD3DTextureStageGroup::SetStageState(std::uint32_t state, std::uint32_t value, bool save) {
    if (state >= STAGE_STATE_COUNT) {
        return;
    }
    StoreStageState(state, value, save, m_auiSavedStage, m_abSavedStage, m_uiSavedStageCount,
                    m_auiUnsavedStage, m_abUnsavedStage, m_uiUnsavedStageCount);
}

bool NiD3DTextureStageGroup::GetStageState(std::uint32_t state, std::uint32_t& value,
                                           bool& save) const {
    if (state >= STAGE_STATE_COUNT) {
        return false;
    }
    if (m_abUnsavedStage[state]) {
        value = m_auiUnsavedStage[state];
        save = false;
        return true;
    }
    if (m_abSavedStage[state]) {
        value = m_auiSavedStage[state];
        save = true;
        return true;
    }
    return false;
}

void NiD3DTextureStageGroup::RemoveStageState(std::uint32_t state) {
    if (state >= STAGE_STATE_COUNT) {
        return;
    }
    if (m_abUnsavedStage[state]) {
        m_abUnsavedStage[state] = false;
        --m_uiUnsavedStageCount;
    }
    if (m_abSavedStage[state]) {
        m_abSavedStage[state] = false;
        --m_uiSavedStageCount;
    }
}

void NiD3DTextureStageGroup::SetSamplerState(std::uint32_t state, std::uint32_t value, bool save,
                                             bool useMapValue) {
    if (state >= SAMPLER_STATE_COUNT) {
        return;
    }
    StoreStageState(state, value, save, m_auiSavedSampler, m_abSavedSampler, m_uiSavedSamplerCount,
                    m_auiUnsavedSampler, m_abUnsavedSampler, m_uiUnsavedSamplerCount);
    // The count moves only when the flag flips, so repeated calls with the same flag don't inflate
    // it. Leaving the argument out passes false and therefore withdraws an earlier request.
    if (useMapValue != m_abUseMapValue[state]) {
        m_abUseMapValue[state] = useMapValue;
        useMapValue ? ++m_uiUseMapValueCount : --m_uiUseMapValueCount;
    }
}

bool NiD3DTextureStageGroup::GetSamplerState(std::uint32_t state, std::uint32_t& value, bool& save,
                                             bool& useMapValue) const {
    if (state >= SAMPLER_STATE_COUNT) {
        return false;
    }
    // Written even when the state is in neither set and the result is false; value and save are
    // left untouched in that case.
    useMapValue = m_abUseMapValue[state];
    if (m_abUnsavedSampler[state]) {
        value = m_auiUnsavedSampler[state];
        save = false;
        return true;
    }
    if (m_abSavedSampler[state]) {
        value = m_auiSavedSampler[state];
        save = true;
        return true;
    }
    return false;
}

void NiD3DTextureStageGroup::RemoveSamplerState(std::uint32_t state) {
    if (state >= SAMPLER_STATE_COUNT) {
        return;
    }
    if (m_abUnsavedSampler[state]) {
        m_abUnsavedSampler[state] = false;
        --m_uiUnsavedSamplerCount;
    }
    if (m_abSavedSampler[state]) {
        m_abSavedSampler[state] = false;
        --m_uiSavedSamplerCount;
    }
    if (m_abUseMapValue[state]) {
        m_abUseMapValue[state] = false;
        --m_uiUseMapValueCount;
    }
}

void NiD3DTextureStageGroup::RemoveAll() {
    // The assignment of a default group resets this flag to false too, so it is carried across.
    // Without that, ReturnToPool, which reads the flag after clearing, would delete a pooled
    // group.
    const bool fromPool = m_bFromPool;
    *this = NiD3DTextureStageGroup();
    m_bFromPool = fromPool;
}

void NiD3DTextureStageGroup::CreatePool() {
    NiD3DPool<NiD3DTextureStageGroup>::Get();
}

void NiD3DTextureStageGroup::DestroyPool() {
    NiD3DPool<NiD3DTextureStageGroup>::Destroy();
}

NiTObjectPool<NiD3DTextureStageGroup>* NiD3DTextureStageGroup::GetPool() {
    return NiD3DPool<NiD3DTextureStageGroup>::Get();
}

NiD3DTextureStageGroup* NiD3DTextureStageGroup::CreateFromPool() {
    return GetPool()->Take();
}

void NiD3DTextureStageGroup::ReturnToPool(NiD3DTextureStageGroup* group) {
    if (!group) {
        return;
    }
    // Cleared before the flag is tested, so a group that goes back to the pool carries no states
    // over to its next user.
    group->RemoveAll();
    if (!group->m_bFromPool) {
        delete group;
        return;
    }
    NiD3DPool<NiD3DTextureStageGroup>::Return(group);
}

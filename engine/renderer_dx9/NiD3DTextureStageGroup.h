#pragma once
// The texture-stage states (33, by device state number) and sampler states (14, by the
// engine's sampler number) of one texture stage, each either saved or unsaved, never
// both. Sampler states can ask for their value to be taken from the texture map's own
// clamp or filter mode (the binary shader resolves those).

#include "engine/core/NiTObjectPool.h"

#include <cstdint>

class NiD3DTextureStageGroup {
public:
    static constexpr std::uint32_t STAGE_STATE_COUNT = 33;
    // Address U, V, W, border colour, magnification, minification and mip filter, mip
    // bias, maximum mip level, maximum anisotropy, sRGB, element index, displacement
    // offset, alpha kill.
    enum SamplerState : std::uint32_t {
        SAMP_ADDRESSU = 0,
        SAMP_ADDRESSV = 1,
        SAMP_ADDRESSW = 2,
        SAMP_BORDERCOLOR = 3,
        SAMP_MAGFILTER = 4,
        SAMP_MINFILTER = 5,
        SAMP_MIPFILTER = 6,
        SAMP_MIPMAPLODBIAS = 7,
        SAMP_MAXMIPLEVEL = 8,
        SAMP_MAXANISOTROPY = 9,
        SAMP_SRGBTEXTURE = 10,
        SAMP_ELEMENTINDEX = 11,
        SAMP_DMAPOFFSET = 12,
        SAMP_ALPHAKILL = 13,
        SAMPLER_STATE_COUNT = 14,
    };

    NiD3DTextureStageGroup() = default;

    // Ignored past the last state; moves the state between the sets when needed.
    void SetStageState(std::uint32_t state, std::uint32_t value, bool save);
    // Unsaved set first; false when held by neither or past the last state.
    bool GetStageState(std::uint32_t state, std::uint32_t& value, bool& save) const;
    void RemoveStageState(std::uint32_t state);
    void SetSamplerState(std::uint32_t state, std::uint32_t value, bool save,
                         bool useMapValue = false);
    bool GetSamplerState(std::uint32_t state, std::uint32_t& value, bool& save,
                         bool& useMapValue) const;
    bool GetSamplerState(std::uint32_t state, std::uint32_t& value) const {
        bool save = false;
        bool useMap = false;
        return GetSamplerState(state, value, save, useMap);
    }
    void RemoveSamplerState(std::uint32_t state);
    // Both sets, their counts and the use-map-value flags cleared.
    void RemoveAll();

    std::uint32_t GetSavedStageStateCount() const { return m_uiSavedStageCount; }
    std::uint32_t GetUnsavedStageStateCount() const { return m_uiUnsavedStageCount; }
    std::uint32_t GetSavedSamplerStateCount() const { return m_uiSavedSamplerCount; }
    std::uint32_t GetUnsavedSamplerStateCount() const { return m_uiUnsavedSamplerCount; }
    std::uint32_t GetUseMapValueCount() const { return m_uiUseMapValueCount; }
    bool GetFromPool() const { return m_bFromPool; }
    void SetFromPool(bool fromPool) { m_bFromPool = fromPool; }

    static NiD3DTextureStageGroup* CreateFromPool();
    // Null does nothing; a group not from the pool is deleted.
    static void ReturnToPool(NiD3DTextureStageGroup* group);
    static void CreatePool();
    static void DestroyPool();
    static NiTObjectPool<NiD3DTextureStageGroup>* GetPool();

private:
    bool m_bFromPool = false;
    std::uint32_t m_uiSavedStageCount = 0;
    std::uint32_t m_uiUnsavedStageCount = 0;
    std::uint32_t m_auiSavedStage[STAGE_STATE_COUNT] = {};
    std::uint32_t m_auiUnsavedStage[STAGE_STATE_COUNT] = {};
    bool m_abSavedStage[STAGE_STATE_COUNT] = {};
    bool m_abUnsavedStage[STAGE_STATE_COUNT] = {};
    std::uint32_t m_uiSavedSamplerCount = 0;
    std::uint32_t m_uiUnsavedSamplerCount = 0;
    std::uint32_t m_auiSavedSampler[SAMPLER_STATE_COUNT] = {};
    std::uint32_t m_auiUnsavedSampler[SAMPLER_STATE_COUNT] = {};
    bool m_abSavedSampler[SAMPLER_STATE_COUNT] = {};
    bool m_abUnsavedSampler[SAMPLER_STATE_COUNT] = {};
    std::uint32_t m_uiUseMapValueCount = 0;
    bool m_abUseMapValue[SAMPLER_STATE_COUNT] = {};
};

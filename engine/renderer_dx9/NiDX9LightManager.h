#pragma once
// The scene's lights as the device's fixed-function lights. Before each geometry drawn
// with fixed-function lighting the shader hands over the geometry's effect state,
// texturing and vertex-colour properties; the manager decides whether lighting is on,
// which material colour sources the device uses, which device light slots are enabled
// (at most eight non-ambient lights) and the ambient colour. Each light that reaches the
// device owns an entry with its own device light index (0..4095), rebuilt only when the
// light's revision changes; a light stays enabled across geometries while they use it.

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiTMap.h"
#include "engine/core/NiTPointerList.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiD3DRenderState;
class NiDynamicEffect;
class NiDynamicEffectState;
class NiLight;
class NiTexturingProperty;
class NiVertexColorProperty;

class NiDX9LightManager {
public:
    static constexpr std::uint32_t MAX_INDICES = 4096;
    static constexpr std::uint32_t MAX_ACTIVE_LIGHTS = 8;
    // No light index could be claimed (every index is in use).
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFFu;

    class LightEntry {
    public:
        D3DLIGHT9 m_kD3DLight{};
        std::int32_t m_iRevision = 0;
        std::uint32_t m_uiIndex = 0;
        bool m_bStale = false;
        bool m_bEnabled = false;

        // Fills the device record from the light when its revision changed; true then.
        bool Update(const NiLight* light);
    };

    NiDX9LightManager(NiD3DRenderState* renderState, IDirect3DDevice9* device);
    ~NiDX9LightManager();
    NiDX9LightManager(const NiDX9LightManager&) = delete;
    NiDX9LightManager& operator=(const NiDX9LightManager&) = delete;

    // Lighting off, colour sources from the material, no effect state remembered.
    void ResetLighting();
    void ApplyLighting(const NiDynamicEffectState* effects, const NiTexturingProperty* texturing,
                       const NiVertexColorProperty* vertexColors);
    // Every enabled light off; the next geometry updates its lights whatever it shares.
    void DisableActiveLights();
    // A light that is going away: off, forgotten, its index freed. Any other effect (or a
    // light that never reached the device) is ignored. Safe from the effect's destructor:
    // the effect is found by its address, no virtual operation is called.
    void RemoveLight(NiDynamicEffect* light);
    // The same for every light (before a device reset).
    void RemoveAllLights();

    // The entry of a light (null when it never reached the device).
    const LightEntry* GetEntry(const NiLight* light) const;
    std::uint32_t GetEntryCount() const { return m_kLights.GetCount(); }
    std::uint32_t GetActiveCount() const { return m_kActiveLights.GetSize(); }
    std::uint32_t GetUsedIndexCount() const { return m_uiUsedIndices; }
    bool GetLightingFlag() const { return m_bLighting; }
    // Lights that found no free index (all 4,096 in use) and were left out.
    std::uint32_t GetRefusedCount() const { return m_uiRefused; }

    // The index allocator: the first free index from the rover on (wrapping), or NO_INDEX
    // when all are taken; FreeIndex ignores indexes outside the table.
    std::uint32_t ClaimIndex();
    void FreeIndex(std::uint32_t index);

private:
    void UpdateLights(const NiDynamicEffectState* effects);
    void SendColourSources(std::uint32_t mode);
    void DeleteEntry(NiDynamicEffect* light, LightEntry* entry);

    // Keyed by the light as an effect, so that a light being destroyed is found by address.
    NiTPointerMap<NiDynamicEffect*, LightEntry*> m_kLights{37};
    NiTPointerList<NiDynamicEffect*> m_kActiveLights;
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiD3DRenderState* m_pkRenderState = nullptr;
    // The effect state handled last (none after a reset or DisableActiveLights). It is
    // held so that a new state cannot take its address and pass for it.
    bool m_bHaveLastEffectState = false;
    NiDynamicEffectStatePtr m_spLastEffectState;
    bool m_bLastLighting = false;
    bool m_bLighting = false;
    std::uint32_t m_uiApplyMode = 0;
    std::uint32_t m_uiSourceMode = 0;
    std::uint32_t m_uiRover = 0;
    std::uint32_t m_uiUsedIndices = 0;
    std::uint32_t m_uiRefused = 0;
    std::uint32_t m_auiUsed[MAX_INDICES / 32] = {};
};

#pragma once
// The effect manager and the text-effect manager (damage numbers and the like). So far
// their lifetime and the start-up and shut-down steps: the start-up list makes them, they
// are published while they live, the application initialises and clears them.

#include "engine/core/NiTexturePalette.h"

class EffectMgr {
public:
    EffectMgr();
    ~EffectMgr();
    EffectMgr(const EffectMgr&) = delete;
    EffectMgr& operator=(const EffectMgr&) = delete;
    static EffectMgr* GetInstance() { return ms_pkInstance; }

    // Makes the texture palette the effects share; true.
    bool Initialize();
    // Empties the effect lists and the texture palette.
    void ClearLists();
    NiTexturePalette* GetTexturePalette() const { return m_spTexturePalette; }

private:
    static EffectMgr* ms_pkInstance;
    NiTexturePalettePtr m_spTexturePalette;
};

class TextEffMgr {
public:
    TextEffMgr();
    ~TextEffMgr();
    TextEffMgr(const TextEffMgr&) = delete;
    TextEffMgr& operator=(const TextEffMgr&) = delete;
    static TextEffMgr* GetInstance() { return ms_pkInstance; }

    // Ready for damage numbers; true.
    bool Init();
    void Shutdown();
    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;
    static TextEffMgr* ms_pkInstance;
};

#pragma once
// One texture stage of a binary shader's pass: its unit, where its texture comes from
// (the object's texturing property or a texture effect), its stage and sampler states
// and its texture transform.

#include "engine/core/NiHeapString.h"
#include "engine/shaders/NSBStateGroup.h"

#include <cstdint>
#include <memory>

class NiBinaryStream;
class NiD3DTextureStage;

class NSBTextureStage {
public:
    NSBTextureStage();

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);
    std::uint32_t GetStage() const { return m_uiStage; }
    void SetStage(std::uint32_t stage) { m_uiStage = stage; }
    // Object texture flags: bits 28-31 the source (1 also takes the map's coordinates),
    // bits 24-27 the map kind (0 standard, 1 decal, 2 shader map), bits 20-23 the
    // standard map (2 base .. 7 bump), bits 0-15 the decal or shader map index.
    std::uint32_t GetTextureFlags() const { return m_uiTextureFlags; }
    void SetTextureFlags(std::uint32_t flags) { m_uiTextureFlags = flags; }
    // High byte the effect kind (5 environment, 6 projected shadow, 7 projected light,
    // 8 fog), low byte the index among the geometry's projected shadows or lights.
    std::uint16_t GetDynamicEffectTextureFlags() const { return m_usDynamicEffectFlags; }
    void SetDynamicEffectTextureFlags(std::uint16_t flags) { m_usDynamicEffectFlags = flags; }
    bool GetUseTextureTransform() const { return m_bUseTextureTransform; }
    void SetUseTextureTransform(bool use) { m_bUseTextureTransform = use; }
    // Row by row, the fourth row the translation.
    const float* GetTextureTransform() const { return m_afTransform; }
    void SetTextureTransform(const float* matrix);
    std::uint32_t GetTextureTransformFlags() const { return m_uiTransformFlags; }
    void SetTextureTransformFlags(std::uint32_t flags) { m_uiTransformFlags = flags; }
    const char* GetGlobalName() const { return m_kGlobalName.Get(); }
    void SetGlobalName(const char* name);

    // Made on first request.
    NSBStateGroup* GetTextureStageGroup();
    NSBStateGroup* GetSamplerStageGroup();
    NSBStateGroup* FindTextureStageGroup() const { return m_pkStageGroup.get(); }
    NSBStateGroup* FindSamplerStageGroup() const { return m_pkSamplerGroup.get(); }

    bool SaveBinary(NiBinaryStream& stream);
    bool LoadBinary(NiBinaryStream& stream);

    // Fills a Direct3D stage: unit, texture sources, transform, states and samplers.
    bool SetupNiD3DTextureStage(NiD3DTextureStage& stage) const;

private:
    NiHeapString m_kName;
    std::uint32_t m_uiStage = 0;
    std::uint32_t m_uiTextureFlags = 0;
    std::unique_ptr<NSBStateGroup> m_pkStageGroup;
    std::unique_ptr<NSBStateGroup> m_pkSamplerGroup;
    std::uint16_t m_usDynamicEffectFlags = 0;
    bool m_bUseTextureTransform = false;
    float m_afTransform[16];
    std::uint32_t m_uiTransformFlags = 0;
    NiHeapString m_kGlobalName;
};

#pragma once
// The shader of every geometry that names none. It has no programs: per geometry it turns
// the texturing, vertex-colour, alpha and fog properties and the texture effects that
// reach the geometry into fixed-function passes fitted to the device's stage and texture
// limits (one pass when everything fits, else several blended passes), rebuilt from the
// pools on every UpdatePipeline.

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiD3DShader.h"

#include <cstdint>

class NiTextureEffect;

class NiD3DDefaultShader : public NiD3DShader {
    NiDeclareRTTI;

public:
    NiD3DDefaultShader();
    ~NiD3DDefaultShader() override;

    // True at once when already initialized for this renderer; reads the texture-op caps.
    bool Initialize(NiDX9Renderer* renderer) override;
    std::uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound) override;
    // Rebuilds the passes; 0, or -1 when the inputs are missing.
    std::uint32_t UpdatePipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                 NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                 NiDynamicEffectState* effects, const NiTransform& world,
                                 const NiBound& bound) override;
    std::uint32_t PostProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                      NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                      NiDynamicEffectState* effects, const NiTransform& world,
                                      const NiBound& bound) override;
    // The device may have changed under the reset: the caps are read again.
    void HandleResetDevice() override;

    // Empties the effect lists and forgets the effect state they came from (every frame).
    void ResetEffectLists();
    void SetDynamicEffectState(NiDynamicEffectState* effects);

    bool GetBlendTextureAlpha() const { return m_bBlendTextureAlpha; }
    std::uint32_t GetBumpOp() const { return m_uiBumpOp; }
    bool GetSinglePassDecals() const { return m_bSinglePassDecals; }
    void SetSinglePassDecals(bool allowed) { m_bSinglePassDecals = allowed; }

    std::uint32_t GetProjLightCount(bool clipped) const {
        return (clipped ? m_kClippedProjLights : m_kUnclippedProjLights).GetSize();
    }
    std::uint32_t GetProjShadowCount(bool clipped) const {
        return (clipped ? m_kClippedProjShadows : m_kUnclippedProjShadows).GetSize();
    }
    std::uint32_t GetEnvironmentMapCount() const { return m_kEnvironmentMaps.GetSize(); }
    std::uint32_t GetFogMapCount() const { return m_kFogMaps.GetSize(); }

protected:
    using EffectList = NiTArray<NiTextureEffect*>;

    // Pass building blocks (subclasses build on them).
    bool OpenPass(std::uint32_t srcBlend, std::uint32_t destBlend, bool reserveFinalStage,
                  bool firstStageAlphaFromDiffuse);
    void ClosePass(NiTexturingProperty::Map* baseMap);
    NiD3DTextureStage* AddMapStage(NiTexturingProperty::Map* map, std::uint32_t texCoordIndex);
    NiD3DTextureStage* AddBumpStage(NiTexturingProperty::BumpMap* map, std::uint32_t texCoordIndex);
    NiD3DTextureStage* AddProjectedTextureStage(NiTextureEffect* effect);
    NiD3DTextureStage* AddClippingStage(NiTextureEffect* effect);
    bool CurrentPassBlendIs(std::uint32_t srcBlend, std::uint32_t destBlend) const;
    std::uint32_t ClampIndex(std::uint32_t index) const {
        return index > m_usHighestTextureSet ? m_usHighestTextureSet : index;
    }

    EffectList m_kClippedProjLights{0, 4};
    EffectList m_kUnclippedProjLights{0, 4};
    EffectList m_kClippedProjShadows{0, 4};
    EffectList m_kUnclippedProjShadows{0, 4};
    EffectList m_kEnvironmentMaps{0, 1};
    EffectList m_kFogMaps{0, 1};
    bool m_bReserveFinalStage = false;
    bool m_bFirstStageAlphaFromDiffuse = false;
    std::uint16_t m_usHighestTextureSet = 0;
    std::uint32_t m_uiRemainingStages = 0;
    std::uint32_t m_uiRemainingTextures = 0;
    std::uint32_t m_uiOldLightingValue = 0;
    bool* m_pbFogPasses = nullptr;
    std::uint32_t m_uiFogPassCapacity = 0;
    bool m_bBlendTextureAlpha = false;
    std::uint32_t m_uiBumpOp = 1; // D3DTOP_DISABLE
    bool m_bSinglePassDecals = true;
    // Held so that a new state cannot take its address and reuse these lists.
    NiDynamicEffectStatePtr m_spLastEffectState;

private:
    NiD3DTextureStage* TakeStage(bool needsTexture);
    std::uint32_t AlphaArg2();
    bool BuildPasses(NiGeometry* geometry, NiDX9GeometryBufferData* buffer,
                     NiPropertyState* properties, NiDynamicEffectState* effects);
    void AddMultipassFog(NiPropertyState* properties, bool useMaps);
};

using NiD3DDefaultShaderPtr = NiPointer<NiD3DDefaultShader>;

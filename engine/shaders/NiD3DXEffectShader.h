#pragma once
// The engine shader that draws a geometry with one technique of an effect file. It has
// no passes of its own: the renderer's per-geometry steps map onto the effect (the
// technique before, Begin for the pass count, per pass the parameter values, BeginPass
// and CommitChanges, EndPass after the draw, End after the last pass). State changes the
// effect makes in BeginPass reach the device through NiD3DXEffectStateManager, which
// routes them through the renderer's render-state and constant managers so that their
// caches stay true.

#include "engine/renderer_dx9/NiD3DShader.h"

#include <cstdint>

class ID3DXBaseEffect;
class ID3DXEffect;
class NiD3DXEffectTechnique;

using D3DXHANDLE = const void*;

class NiD3DXEffectShader : public NiD3DShader {
    NiDeclareRTTI;

public:
    NiD3DXEffectShader();
    ~NiD3DXEffectShader() override;

    bool SetupGeometry(NiGeometry* geometry) override;
    bool Initialize(NiDX9Renderer* renderer) override;
    // Non-zero (the renderer skips the geometry) when the effect cannot be acquired.
    std::uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound) override;
    std::uint32_t UpdatePipeline(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                 NiPropertyState*, NiDynamicEffectState*, const NiTransform&,
                                 const NiBound&) override {
        return 0;
    }
    std::uint32_t SetupRenderingPass(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                     NiPropertyState*, NiDynamicEffectState*, const NiTransform&,
                                     const NiBound&) override {
        return 0;
    }
    std::uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin,
                                       NiSkinPartition::Partition* partition,
                                       NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                       NiDynamicEffectState* effects, const NiTransform& world,
                                       const NiBound& bound) override;
    std::uint32_t SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin,
                                      NiSkinPartition::Partition* partition,
                                      NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                      NiDynamicEffectState* effects, const NiTransform& world,
                                      const NiBound& bound) override;
    std::uint32_t PostRender(NiGeometry* geometry, NiSkinInstance* skin,
                             NiSkinPartition::Partition* partition, NiDX9GeometryBufferData* buffer,
                             NiPropertyState* properties, NiDynamicEffectState* effects,
                             const NiTransform& world, const NiBound& bound) override;
    // The window's first pass (every pass without a window); per geometry the set-up the
    // first pass does (bones, stage coordinates, vertex format) is done by the first pass
    // drawn.
    std::uint32_t FirstPass() override;
    std::uint32_t NextPass() override;
    // Probed once per effect from the states its passes set.
    std::uint32_t GetPassMajorPassCount() override;
    void SetPassWindow(std::uint32_t first, std::uint32_t count) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // Releases the effect (the file's and this shader's hold on it).
    void HandleLostDevice() override;
    // Acquires the file's effect (compiling it when the file has none).
    void HandleResetDevice() override;
    bool VertexShaderPresentAllPasses() const override;
    bool VertexShaderPresentAnyPass() const override;
    bool PixelShaderPresentAllPasses() const override;
    bool PixelShaderPresentAnyPass() const override;

    void SetTechnique(NiD3DXEffectTechnique* technique) { m_pkTechnique = technique; }
    NiD3DXEffectTechnique* GetTechnique() const { return m_pkTechnique; }
    void SetActualImplementation(std::uint32_t implementation) {
        m_uiActualImplementation = implementation;
    }
    std::uint32_t GetActualImplementation() const { return m_uiActualImplementation; }
    void SetBoneParameters(std::uint32_t rows, bool transpose) {
        m_uiBoneRows = rows;
        m_uiBoneTranspose = transpose ? 1u : 0u;
    }
    std::uint32_t GetBoneRows() const { return m_uiBoneRows; }
    bool GetBoneTranspose() const { return m_uiBoneTranspose != 0; }
    void SetSoftwareVP(bool software) { m_bSoftwareVP = software; }
    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    ID3DXEffect* GetEffect() const { return m_pkD3DXEffect; }

private:
    // The declaration from the distinct input semantics of the technique's vertex
    // programs (only when the shader has none).
    void BuildShaderDeclaration();

    NiD3DXEffectTechnique* m_pkTechnique = nullptr;
    D3DXHANDLE m_pkTechniqueHandle = nullptr;
    ID3DXBaseEffect* m_pkEffectObject = nullptr; // not held: the file holds it
    ID3DXEffect* m_pkD3DXEffect = nullptr;       // one reference
    std::uint32_t m_uiActualImplementation = 0;
    std::uint32_t m_uiBoneRows = 0;
    std::uint32_t m_uiBoneTranspose = 0;
    bool m_bSoftwareVP = false;
    std::uint32_t m_uiWindowFirst = 0;
    std::uint32_t m_uiWindowCount = 0; // 0: every pass
    std::uint32_t m_uiFirstDrawnPass = 0;
    std::uint32_t m_uiPassEnd = 0;
    // The effect and technique m_uiPassMajorCount was probed on.
    const void* m_pkProbedEffect = nullptr;
    const void* m_pkProbedTechnique = nullptr;
    std::uint32_t m_uiPassMajorCount = 0;
};

using NiD3DXEffectShaderPtr = NiPointer<NiD3DXEffectShader>;

/*
 * Declares a multi-pass shader's shared state and the calls that drive it over a geometry. The
 * pass list, its count and the current-pass cursor belong together: ResetPasses clears all three,
 * and SetPass keeps the count in step with the slots. The declaration, constant maps and passes
 * are held through reference-counted pointers, while the render-state group is a raw pointer that
 * the shader itself owns. A new shader has no passes, no current pass and both update flags off,
 * so it must be filled in before use.
 */
#pragma once
// A shader made of an ordered list of passes, with an optional shader-wide render-state
// group, constant maps and vertex declaration. PreProcessPipeline applies the
// geometry's properties and lights when asked to; each pass sets its states, stages
// and programs.

#include "engine/core/NiTArray.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderInterface.h"

// A forward declaration is enough because this header only stores and passes pointers to the
// group.
class NiD3DRenderStateGroup;

class NiD3DShader : public NiD3DShaderInterface {
    NiDeclareRTTI;

public:
    NiD3DShader();
    ~NiD3DShader() override;

    bool SetupGeometry(NiGeometry* geometry) override;
    // False without a renderer.
    bool Initialize(NiDX9Renderer* renderer) override;
    std::uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound) override;
    // This call receives no skin partition, so work that depends on one belongs in
    // SetupTransformations or SetupShaderPrograms, which do.
    std::uint32_t SetupRenderingPass(NiGeometry* geometry, NiSkinInstance* skin,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound) override;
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
    NiDX9GeometryBufferData* PrepareGeometry(NiGeometry* geometry,
                                             NiSkinPartition::Partition* partition,
                                             NiDX9GeometryBufferData* buffer,
                                             NiPropertyState* properties) override;
    std::uint32_t PostProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                      NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                      NiDynamicEffectState* effects, const NiTransform& world,
                                      const NiBound& bound) override;
    std::uint32_t FirstPass() override;
    std::uint32_t NextPass() override;

    NiD3DShaderDeclaration* GetShaderDecl() const override { return m_spShaderDecl; }
    // Assigning to the smart pointer drops the reference to the previous declaration, so a raw
    // pointer obtained earlier from GetShaderDecl may no longer be valid afterwards.
    void SetShaderDecl(NiD3DShaderDeclaration* declaration) override {
        m_spShaderDecl = declaration;
    }
    // Direct3D 9 cannot reset a device while default-pool resources are still held, so any such
    // resource has to be released here and recreated in HandleResetDevice.
    void HandleLostDevice() override;
    void HandleResetDevice() override;
    bool VertexShaderPresentAllPasses() const override;
    bool VertexShaderPresentAnyPass() const override;
    bool PixelShaderPresentAllPasses() const override;
    bool PixelShaderPresentAnyPass() const override;

    // Releases every pass; no current pass, count and index 0.
    virtual void ResetPasses();

    // The array of passes: resize, store (reference counted; the count follows the
    // highest slot filled), read.
    void SetPassCount(std::uint32_t count);
    bool SetPass(std::uint32_t index, NiD3DPass* pass);
    // The index is not compared with m_uiPassCount here. Because the count follows the highest
    // slot filled, a lower slot may still be empty, so callers should be ready for null.
    NiD3DPass* GetPass(std::uint32_t index) const { return m_kPasses.GetAt(index); }
    std::uint32_t GetPassCount() const { return m_uiPassCount; }
    std::uint32_t GetCurrentPassIndex() const { return m_uiCurrentPass; }
    // Null until a pass has been made current, and again after ResetPasses. The pointer is
    // borrowed; keep a reference to use it beyond the next change of pass.
    NiD3DPass* GetCurrentPass() const { return m_spCurrentPass; }

    // Reads the same flag that SetUpdateRenderStates writes, although the member is named for use
    // rather than update.
    bool GetUpdateRenderStates() const { return m_bUsesNiRenderState; }
    void SetUpdateRenderStates(bool on) { m_bUsesNiRenderState = on; }
    bool GetUpdateLights() const { return m_bUsesNiLightState; }
    void SetUpdateLights(bool on) { m_bUsesNiLightState = on; }
    // The shader owns its group (returned to the pool with the shader).
    NiD3DRenderStateGroup* GetRenderStateGroup() const { return m_pkRenderStateGroup; }
    void SetRenderStateGroup(NiD3DRenderStateGroup* group);
    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    // The map is shared by reference count, unlike the render-state group, so one map can serve
    // several shaders.
    void SetPixelConstantMap(NiD3DShaderConstantMap* map) { m_spPixelConstantMap = map; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* map) { m_spVertexConstantMap = map; }

    // The extra data holding a geometry's attribute constants.
    static constexpr const char* SCM_EXTRA_DATA_NAME = "__NDL_SCMData";

protected:
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    NiPointer<NiD3DShaderDeclaration> m_spShaderDecl;
    // Not a smart pointer: replacing or dropping it by plain assignment would lose the group
    // without returning it to the pool.
    NiD3DRenderStateGroup* m_pkRenderStateGroup = nullptr;
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    // Index that goes with m_spCurrentPass; code that moves one must move the other.
    std::uint32_t m_uiCurrentPass = 0;
    std::uint32_t m_uiPassCount = 0;
    NiD3DPassPtr m_spCurrentPass;
    // Each filled slot keeps its pass alive. The array's size says nothing about how many passes
    // exist; m_uiPassCount does.
    NiTArray<NiD3DPassPtr> m_kPasses{2, 2};
};

using NiD3DShaderPtr = NiPointer<NiD3DShader>;

#pragma once
// One rendering pass of a shader: its texture stages, a render-state group, vertex and
// pixel programs with their constant maps, and the software-vertex-processing choice.
// Passes have plain (non-atomic) reference counts and come from a pool, since the
// default shader rebuilds its passes for every geometry; the last release sends a
// pooled pass back.

#include "engine/core/NiBound.h"
#include "engine/core/NiHeapString.h"
#include "engine/core/NiTArray.h"
#include "engine/core/NiTObjectPool.h"
#include "engine/core/NiTransform.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderProgram.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"

#include <cstdint>

class NiDX9Renderer;
class NiDX9RenderState;
class NiD3DRenderStateGroup;
class NiDX9GeometryBufferData;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;

class NiD3DPass {
public:
    static constexpr std::uint32_t NAME_LENGTH = 16;

    NiD3DPass();
    virtual ~NiD3DPass();
    NiD3DPass(const NiD3DPass&) = delete;
    NiD3DPass& operator=(const NiD3DPass&) = delete;

    void IncRefCount() { ++m_iRefCount; }
    void DecRefCount();
    std::int32_t GetRefCount() const { return m_iRefCount; }
    bool GetFromPool() const { return m_bFromPool; }
    void SetFromPool(bool fromPool) { m_bFromPool = fromPool; }

    static NiD3DPass* CreateFromPool();
    static void ReturnToPool(NiD3DPass* pass);

    const char* GetName() const { return m_acName; }
    // Cut to 15 characters.
    void SetName(const char* name);

    // 1 (nothing changed) past the sampler stages; else stores the stage (null empties
    // the slot) and returns 0.
    std::uint32_t SetStage(std::uint32_t index, NiD3DTextureStage* stage);
    // The stage with a reference added (the caller releases it), or null.
    NiD3DTextureStage* GetStage(std::uint32_t index) const;
    std::uint32_t GetStageCount() const { return m_uiCurrentStage; }
    std::uint32_t GetStagesSet() const { return m_uiStageCount; }
    std::uint32_t GetTexturedStageCount() const { return m_uiTextureCount; }
    std::uint32_t GetStageArraySize() const { return m_kStages.GetAllocatedSize(); }
    bool CanAddStages(std::uint32_t stages, std::uint32_t textures) const;

    // The pass owns its group (returned to the group pool with the pass).
    NiD3DRenderStateGroup* GetRenderStateGroup() const { return m_pkRenderStateGroup; }
    void SetRenderStateGroup(NiD3DRenderStateGroup* group);

    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    void SetPixelConstantMap(NiD3DShaderConstantMap* map) { m_spPixelConstantMap = map; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* map) { m_spVertexConstantMap = map; }
    NiD3DPixelShader* GetPixelShader() const { return m_spPixelShader; }
    void SetPixelShader(NiD3DPixelShader* shader) { m_spPixelShader = shader; }
    NiD3DVertexShader* GetVertexShader() const { return m_spVertexShader; }
    void SetVertexShader(NiD3DVertexShader* shader) { m_spVertexShader = shader; }

    // Program sources: null or empty leaves none.
    void SetPixelShaderProgramFileName(const char* text) { SetText(m_kPSFile, text); }
    void SetPixelShaderProgramEntryPoint(const char* text) { SetText(m_kPSEntry, text); }
    void SetPixelShaderProgramShaderTarget(const char* text) { SetText(m_kPSTarget, text); }
    void SetVertexShaderProgramFileName(const char* text) { SetText(m_kVSFile, text); }
    void SetVertexShaderProgramEntryPoint(const char* text) { SetText(m_kVSEntry, text); }
    void SetVertexShaderProgramShaderTarget(const char* text) { SetText(m_kVSTarget, text); }
    const char* GetPixelShaderProgramFileName() const { return m_kPSFile.Get(); }
    const char* GetPixelShaderProgramEntryPoint() const { return m_kPSEntry.Get(); }
    const char* GetPixelShaderProgramShaderTarget() const { return m_kPSTarget.Get(); }
    const char* GetVertexShaderProgramFileName() const { return m_kVSFile.Get(); }
    const char* GetVertexShaderProgramEntryPoint() const { return m_kVSEntry.Get(); }
    const char* GetVertexShaderProgramShaderTarget() const { return m_kVSTarget.Get(); }

    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool software) { m_bSoftwareVP = software; }

    virtual std::uint32_t
    SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin,
                        NiSkinPartition::Partition* partition, NiDX9GeometryBufferData* buffer,
                        NiPropertyState* properties, NiDynamicEffectState* effects,
                        const NiTransform& world, const NiBound& bound, std::uint32_t pass);
    // States, then the stages up to the first empty slot; every later stage is disabled.
    // The result of the last configured stage (true when none).
    virtual bool SetupRenderingPass(NiGeometry* geometry, NiSkinInstance* skin,
                                    NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                    NiDynamicEffectState* effects, const NiTransform& world,
                                    const NiBound& bound);
    virtual std::uint32_t PostProcessRenderingPass();

    // Shared state of all passes.
    static void SetD3DRenderer(NiDX9Renderer* renderer);
    static NiDX9Renderer* GetD3DRenderer();
    static NiDX9RenderState* GetD3DRenderState();
    // Limits (2 each until the renderer reads the device).
    static std::uint32_t GetMaxTextureStages();
    static std::uint32_t GetMaxSimultaneousTextures();
    static std::uint32_t GetMaxSamplerStages();
    static void SetMaxTextureStages(std::uint32_t count);
    static void SetMaxSimultaneousTextures(std::uint32_t count);
    static void SetMaxSamplerStages(std::uint32_t count);

    static void CreatePool();
    static void DestroyPool();
    static NiTObjectPool<NiD3DPass>* GetPool();

protected:
    static void SetText(NiHeapString& string, const char* text) {
        string.Set(text && *text ? text : nullptr);
    }
    void ClearForReuse();

    char m_acName[NAME_LENGTH] = {};
    std::uint32_t m_uiCurrentStage = 0;
    std::uint32_t m_uiStageCount = 0;
    std::uint32_t m_uiTextureCount = 0;
    NiTArray<NiD3DTextureStagePtr> m_kStages;
    NiD3DRenderStateGroup* m_pkRenderStateGroup = nullptr;
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    NiHeapString m_kPSFile;
    NiHeapString m_kPSEntry;
    NiHeapString m_kPSTarget;
    NiD3DPixelShaderPtr m_spPixelShader;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    NiHeapString m_kVSFile;
    NiHeapString m_kVSEntry;
    NiHeapString m_kVSTarget;
    NiD3DVertexShaderPtr m_spVertexShader;
    bool m_bSoftwareVP = false;
    bool m_bFromPool = false;
    std::int32_t m_iRefCount = 0;
};

using NiD3DPassPtr = NiPointer<NiD3DPass>;

#pragma once
// The renderer's side of a shader: binds it to the renderer, its device and its
// render-state manager, and fixes the per-geometry calls the renderer makes:
//   PreProcessPipeline (non-zero: skip the geometry), UpdatePipeline,
//   n = FirstPass; while n: SetupRenderingPass, then per geometry SetupTransformations,
//   PrepareGeometry, SetupShaderPrograms, the constant commit, the draw, PostRender;
//   n = NextPass; finally PostProcessPipeline.
// The interface itself does nothing in these steps; NiD3DShader builds them from passes.

#include "engine/core/NiBound.h"
#include "engine/core/NiShader.h"
#include "engine/core/NiTransform.h"
#include "engine/geometry/NiSkinPartition.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiDX9Renderer;
class NiDX9RenderState;
class NiD3DShaderDeclaration;
class NiDX9GeometryBufferData;
class NiDynamicEffectState;
class NiGeometry;
class NiPropertyState;
class NiSkinInstance;

class NiD3DShaderInterface : public NiShader {
    NiDeclareRTTI;

public:
    NiD3DShaderInterface() = default;
    ~NiD3DShaderInterface() override;
    NiD3DShaderInterface(const NiD3DShaderInterface&) = delete;
    NiD3DShaderInterface& operator=(const NiD3DShaderInterface&) = delete;

    // With a renderer: keeps it, takes its device (one reference, any previous one
    // released) and its render-state manager; null detaches.
    void SetD3DRenderer(NiDX9Renderer* renderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9RenderState* GetD3DRenderState() const { return m_pkD3DRenderState; }

    virtual bool SetupGeometry(NiGeometry* geometry);
    bool IsInitialized() override { return m_bInitialized; }
    // Attaches to the renderer; true.
    virtual bool Initialize(NiDX9Renderer* renderer);

    virtual std::uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                             NiDX9GeometryBufferData* buffer,
                                             NiPropertyState* properties,
                                             NiDynamicEffectState* effects,
                                             const NiTransform& world, const NiBound& bound);
    virtual std::uint32_t UpdatePipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                         NiDX9GeometryBufferData* buffer,
                                         NiPropertyState* properties, NiDynamicEffectState* effects,
                                         const NiTransform& world, const NiBound& bound);
    virtual std::uint32_t SetupRenderingPass(NiGeometry* geometry, NiSkinInstance* skin,
                                             NiDX9GeometryBufferData* buffer,
                                             NiPropertyState* properties,
                                             NiDynamicEffectState* effects,
                                             const NiTransform& world, const NiBound& bound);
    virtual std::uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin,
                                               NiSkinPartition::Partition* partition,
                                               NiDX9GeometryBufferData* buffer,
                                               NiPropertyState* properties,
                                               NiDynamicEffectState* effects,
                                               const NiTransform& world, const NiBound& bound);
    virtual std::uint32_t SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin,
                                              NiSkinPartition::Partition* partition,
                                              NiDX9GeometryBufferData* buffer,
                                              NiPropertyState* properties,
                                              NiDynamicEffectState* effects,
                                              const NiTransform& world, const NiBound& bound);
    virtual NiDX9GeometryBufferData* PrepareGeometry(NiGeometry* geometry,
                                                     NiSkinPartition::Partition* partition,
                                                     NiDX9GeometryBufferData* buffer,
                                                     NiPropertyState* properties);
    virtual std::uint32_t PostRender(NiGeometry* geometry, NiSkinInstance* skin,
                                     NiSkinPartition::Partition* partition,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound);
    virtual std::uint32_t PostProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                              NiDX9GeometryBufferData* buffer,
                                              NiPropertyState* properties,
                                              NiDynamicEffectState* effects,
                                              const NiTransform& world, const NiBound& bound);
    // Number of passes; passes left (0 when done).
    virtual std::uint32_t FirstPass() { return 0; }
    virtual std::uint32_t NextPass() { return 0; }

    virtual NiD3DShaderDeclaration* GetShaderDecl() const { return nullptr; }
    virtual void SetShaderDecl(NiD3DShaderDeclaration*) {}

    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}
    virtual void HandleLostDevice() {}
    virtual void HandleResetDevice() {}

    virtual bool VertexShaderPresentAllPasses() const { return false; }
    virtual bool VertexShaderPresentAnyPass() const { return false; }
    virtual bool PixelShaderPresentAllPasses() const { return false; }
    virtual bool PixelShaderPresentAnyPass() const { return false; }

    bool IsBestImplementation() const { return m_bIsBestImplementation; }
    void SetBestImplementation(bool best) { m_bIsBestImplementation = best; }

    // The renderer's shared set-up of passes, stages and render-state groups: attach
    // (renderer made or made again) and detach (null: renderer going away).
    static void SetD3DRendererStatics(NiDX9Renderer* renderer);
    // The library's start-up and shut-down of the pools.
    static void CreatePools();
    static void DestroyPools();

protected:
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9RenderState* m_pkD3DRenderState = nullptr;
    bool m_bInitialized = false;
    bool m_bIsBestImplementation = false;
};

using NiD3DShaderInterfacePtr = NiPointer<NiD3DShaderInterface>;

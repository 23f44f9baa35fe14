#pragma once
// One texture unit of a pass: its texture, its stage and sampler states (a stage-state
// group), and an optional texture transform, either the stage's own matrix or one
// computed per draw from the camera. Stages have plain (non-atomic) reference counts and
// come from a pool; the last release sends a pooled stage back there.

#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiTObjectPool.h"
#include "engine/core/NiTexture.h"
#include "engine/renderer_dx9/NiD3DTextureStageGroup.h"
#include "platform/D3D9Interfaces.h"

#include <cstdint>

class NiDX9Renderer;
class NiD3DRenderState;

class NiD3DTextureStage {
public:
    // Texture transform flags: bits 28-31 the matrix source, bits 0-27 a computed kind.
    enum : std::uint32_t {
        TT_SOURCE_MASK = 0xF0000000,
        TT_SOURCE_STAGE = 0x00000000,
        TT_SOURCE_GLOBAL = 0x10000000,
        TT_SOURCE_CONSTANT = 0x20000000,
        TT_KIND_MASK = 0x0FFFFFFF,
        TT_NONE = 0,
        TT_WORLD_PARALLEL = 1,
        TT_WORLD_PERSPECTIVE = 2,
        TT_WORLD_SPHERE_MAP = 3,
        TT_CAMERA_SPHERE_MAP = 4,
        TT_SPECULAR_CUBE_MAP = 5,
        TT_DIFFUSE_CUBE_MAP = 6,
    };
    // Texture-effect projection modes (the projection table's index).
    enum : std::uint32_t {
        PROJ_WORLD_PARALLEL = 0,
        PROJ_WORLD_PERSPECTIVE = 1,
        PROJ_SPHERE_MAP = 2,
        PROJ_SPECULAR_CUBE_MAP = 3,
        PROJ_DIFFUSE_CUBE_MAP = 4,
        PROJ_COUNT = 5,
    };

    // Stage 0, no texture, no flags, a stage-state group from its pool, no reference.
    NiD3DTextureStage();
    ~NiD3DTextureStage();
    NiD3DTextureStage(const NiD3DTextureStage&) = delete;
    NiD3DTextureStage& operator=(const NiD3DTextureStage&) = delete;

    void IncRefCount() { ++m_iRefCount; }
    // At zero the stage goes back to its pool (or is deleted when made directly).
    void DecRefCount();
    std::int32_t GetRefCount() const { return m_iRefCount; }
    bool GetFromPool() const { return m_bFromPool; }
    void SetFromPool(bool fromPool) { m_bFromPool = fromPool; }

    static NiD3DTextureStage* CreateFromPool();
    static void ReturnToPool(NiD3DTextureStage* stage);

    std::uint32_t GetStage() const { return m_uiStage; }
    void SetStage(std::uint32_t stage) { m_uiStage = stage; }
    NiTexture* GetTexture() const { return m_spTexture; }
    void SetTexture(NiTexture* texture) { m_spTexture = texture; }
    std::uint32_t GetObjTextureFlags() const { return m_uiObjTextureFlags; }
    void SetObjTextureFlags(std::uint32_t flags) { m_uiObjTextureFlags = flags; }
    std::uint16_t GetDynamicEffectTextureFlags() const { return m_usDynEffectFlags; }
    void SetDynamicEffectTextureFlags(std::uint16_t flags) { m_usDynEffectFlags = flags; }
    NiD3DTextureStageGroup* GetTextureStageGroup() const { return m_pkGroup; }

    // Any non-zero flags turn the transform on. The global name is kept for the shaders
    // that look the matrix up among the global constants.
    void SetTextureTransformFlags(std::uint32_t flags, const char* globalName = nullptr);
    std::uint32_t GetTextureTransformFlags() const { return m_uiTextureTransformFlags; }
    bool GetUseTextureTransform() const { return m_bUseTextureTransform; }
    void SetUseTextureTransform(bool use) { m_bUseTextureTransform = use; }
    // Direct3D row-vector layout, fourth row the translation.
    const D3DMATRIX& GetTextureTransformation() const { return m_kTextureMatrix; }
    void SetTextureTransformation(const D3DMATRIX& matrix) { m_kTextureMatrix = matrix; }
    // A global constant's matrix for the global source (null: none found).
    void SetGlobalTransform(const D3DMATRIX* matrix);
    const D3DMATRIX* GetGlobalTransform() const {
        return m_bHasGlobalMatrix ? &m_kGlobalMatrix : nullptr;
    }

    // Unsaved address U and V from the clamp table; magnification, minification and mip
    // filter from the filter table. Modes outside the tables are ignored.
    void SetClampMode(std::uint32_t mode);
    void SetFilterMode(std::uint32_t mode);

    // Puts the stage on the device: states, texture, mip and non-power-of-two fixes and
    // the texture transform. True on success.
    bool ConfigureStage();

    // The computed texture transform of a kind from a source matrix and the camera's
    // world matrix; false for a kind that computes nothing.
    static bool ComputeTextureTransform(std::uint32_t kind, const D3DMATRIX& source,
                                        const D3DMATRIX& cameraToWorld, D3DMATRIX& result);
    // A texture effect's projection (world projection P, translation T) into the stage:
    // coordinate source, transform flags and matrix. False for a mode past the table.
    static bool ApplyProjection(std::uint32_t mode, const NiMatrix3& projection,
                                const NiPoint3& translation, NiD3DTextureStage* stage, bool save,
                                NiDX9Renderer* renderer);

    // Shared state: renderer, device (one reference) and render-state manager.
    static void SetD3DRenderer(NiDX9Renderer* renderer);
    static NiDX9Renderer* GetD3DRenderer();
    // Tables the renderer fills from the device's capabilities.
    static void InitializeTables(bool projectedTextures);
    static std::uint32_t GetClampValue(std::uint32_t mode, bool v);
    static std::uint32_t GetFilterValue(std::uint32_t mode, std::uint32_t which);
    static std::uint32_t GetPerspectiveProjectionFlags();

    static void CreatePool();
    static void DestroyPool();
    static NiTObjectPool<NiD3DTextureStage>* GetPool();

private:
    void ApplyTextureTransform();
    void ClearForReuse();

    std::uint32_t m_uiStage = 0;
    NiTexturePtr m_spTexture;
    std::uint32_t m_uiObjTextureFlags = 0;
    NiD3DTextureStageGroup* m_pkGroup = nullptr;
    std::uint32_t m_uiTextureTransformFlags = 0;
    bool m_bHasGlobalMatrix = false;
    D3DMATRIX m_kGlobalMatrix{};
    D3DMATRIX m_kTextureMatrix{};
    std::uint16_t m_usDynEffectFlags = 0;
    bool m_bUseTextureTransform = false;
    bool m_bFromPool = false;
    std::int32_t m_iRefCount = 0;
};

using NiD3DTextureStagePtr = NiPointer<NiD3DTextureStage>;

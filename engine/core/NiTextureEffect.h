/*
 * Keeps two sets of values: the model-side settings that callers change and the world-side results
 * that they read back. The setters just store, so a new projection, coordinate mode or plane
 * reaches the world getters at the next ComputeWorldTransform or UpdateProjection. Modes are held
 * as plain 32-bit integers, so a value from a file is kept even when no enumerator matches it.
 */
#pragma once
// A texture projected onto the geometry an effect reaches: as a projected light or
// shadow, an environment map or a fog map. The model projection (matrix and translation)
// and the clipping plane are turned into world terms at every world update.

#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiPlane.h"
#include "engine/core/NiTexture.h"

#include <cstdint>

class NiTextureEffect : public NiDynamicEffect {
    NiDeclareRTTI;

public:
    // These numbers are written to files and index the debug name table, so existing values must
    // not be renumbered.
    enum TextureType : std::uint32_t {
        PROJECTED_LIGHT = 0,
        PROJECTED_SHADOW = 1,
        ENVIRONMENT_MAP = 2,
        FOG_MAP = 3,
    };
    // Selects the formula in UpdateProjection. SPHERE_MAP ignores the model projection, the two
    // cube maps use its matrix with the world rotation alone, and the remaining modes, unknown
    // values included, use the full projection with translation and scale.
    enum CoordGenType : std::uint32_t {
        WORLD_PARALLEL = 0,
        WORLD_PERSPECTIVE = 1,
        SPHERE_MAP = 2,
        SPECULAR_CUBE_MAP = 3,
        DIFFUSE_CUBE_MAP = 4,
    };

    NiTextureEffect();
    ~NiTextureEffect() override;
    static NiObject* CreateObject();

    int GetEffectType() const override { return TEXTURE_EFFECT; }

    const NiMatrix3& GetModelProjectionMatrix() const { return m_kModelProjMat; }
    void SetModelProjectionMatrix(const NiMatrix3& matrix) { m_kModelProjMat = matrix; }
    const NiPoint3& GetModelProjectionTranslation() const { return m_kModelProjTrans; }
    void SetModelProjectionTranslation(const NiPoint3& translation) {
        m_kModelProjTrans = translation;
    }
    const NiMatrix3& GetWorldProjectionMatrix() const { return m_kWorldProjMat; }
    const NiPoint3& GetWorldProjectionTranslation() const { return m_kWorldProjTrans; }

    NiTexture* GetEffectTexture() const { return m_spTexture; }
    // The effect holds a counted reference to the texture; null drops it.
    void SetEffectTexture(NiTexture* texture) { m_spTexture = texture; }
    // Filter and clamp modes use the texturing property's value sets.
    std::uint32_t GetTextureFilter() const { return m_eFilter; }
    void SetTextureFilter(std::uint32_t filter) { m_eFilter = filter; }
    std::uint32_t GetTextureClamp() const { return m_eClamp; }
    void SetTextureClamp(std::uint32_t clamp) { m_eClamp = clamp; }
    std::uint32_t GetTextureType() const { return m_eTextureMode; }
    void SetTextureType(std::uint32_t type) { m_eTextureMode = type; }
    std::uint32_t GetTextureCoordGen() const { return m_eCoordMode; }
    void SetTextureCoordGen(std::uint32_t mode) { m_eCoordMode = mode; }

    bool GetClippingPlaneEnable() const { return m_bPlaneEnable; }
    void SetClippingPlaneEnable(bool on) { m_bPlaneEnable = on; }
    const NiPlane& GetModelClippingPlane() const { return m_kModelPlane; }
    void SetModelClippingPlane(const NiPlane& plane) { m_kModelPlane = plane; }
    // Kept up to date whether or not the plane is enabled, so callers check GetClippingPlaneEnable
    // before using it.
    const NiPlane& GetWorldClippingPlane() const { return m_kWorldPlane; }

    void ComputeWorldTransform() override;
    // The world projection and world plane from the world transform; raises the revision.
    void UpdateProjection();

    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    NiMatrix3 m_kModelProjMat = NiMatrix3::IDENTITY;
    NiPoint3 m_kModelProjTrans;
    // Derived along with m_kWorldProjTrans and m_kWorldPlane; none of the three is saved.
    NiMatrix3 m_kWorldProjMat = NiMatrix3::IDENTITY;
    NiPoint3 m_kWorldProjTrans;
    NiTexturePtr m_spTexture;
    std::uint32_t m_eFilter = 0;
    // 3 is WRAP_S_WRAP_T in the debug name table, and filter 0 above is FILTER_NEAREST.
    std::uint32_t m_eClamp = 3;
    std::uint32_t m_eTextureMode = PROJECTED_LIGHT;
    std::uint32_t m_eCoordMode = WORLD_PARALLEL;
    bool m_bPlaneEnable = false;
    NiPlane m_kModelPlane{NiPoint3::UNIT_X, 0.0f};
    // Starts equal to the model plane, which is right for an identity world transform.
    NiPlane m_kWorldPlane{NiPoint3::UNIT_X, 0.0f};
};

NiSmartPointer(NiTextureEffect);

/*
 * Turns the model-space projection and clipping plane into world space each time the world
 * transform is computed, and clones, compares, loads and saves the effect. Files hold the
 * model-side values and the modes; the world values are derived and are rebuilt by
 * UpdateProjection. Loading has two stages: LoadBinary reads the fields and a link id, then
 * ResolveLinks fetches the texture that the id stands for.
 */
#include "engine/core/NiTextureEffect.h"

#include "engine/core/NiStream.h"

NiImplementRTTI(NiTextureEffect, NiDynamicEffect);

namespace {
// In these tables a name's position is its numeric value, so FOG_MAP sits at 3; the order must
// follow the enums.
const char* const kTextureTypeNames[] = {"PROJECTED_LIGHT", "PROJECTED_SHADOW", "ENVIRONMENT_MAP",
                                         "FOG_MAP"};
const char* const kCoordGenNames[] = {"WORLD_PARALLEL", "WORLD_PERSPECTIVE", "SPHERE_MAP",
                                      "SPECULAR_CUBE_MAP", "DIFFUSE_CUBE_MAP"};
const char* const kFilterNames[] = {
    "FILTER_NEAREST",         "FILTER_BILERP",
    "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
    "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST",
};
const char* const kClampNames[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T",
                                   "WRAP_S_WRAP_T"};

// Files older than this hold two extra 16-bit words after the plane; those older than the next
// constant hold one more.
constexpr std::uint32_t kTwoSkippedWordsVersion = NiStream::GetVersion(10, 3, 0, 4);
constexpr std::uint32_t kOneSkippedWordVersion = NiStream::GetVersion(4, 1, 0, 16);
} // namespace

NiTextureEffect::NiTextureEffect() = default;

NiTextureEffect::~NiTextureEffect() {
    m_spTexture = nullptr;
}

NiObject* NiTextureEffect::CreateObject() {
    return new NiTextureEffect;
}

void NiTextureEffect::ComputeWorldTransform() {
    // Must come first: UpdateProjection reads the rotation, translation and scale in m_kWorld.
    NiAVObject::ComputeWorldTransform();
    UpdateProjection();
}

void NiTextureEffect::UpdateProjection() {
    const NiMatrix3& rotation = m_kWorld.m_kRotate;
    const NiPoint3& translation = m_kWorld.m_kTranslate;
    const float scale = m_kWorld.m_fScale;
    switch (m_eCoordMode) {
    case SPHERE_MAP:
        // For a unit direction d this gives u = 0.5 + 0.5 * (column 2 . d) and v = 0.5 - 0.5 *
        // (column 1 . d), so dot products from -1 to 1 land in 0 to 1. The model projection is not
        // used in this mode.
        m_kWorldProjMat.SetRow(0, rotation.GetCol(2) * 0.5f);
        m_kWorldProjMat.SetRow(1, rotation.GetCol(1) * -0.5f);
        m_kWorldProjMat.SetRow(2, NiPoint3::ZERO);
        m_kWorldProjTrans = NiPoint3(0.5f, 0.5f, 0.0f);
        break;
    case SPECULAR_CUBE_MAP:
    case DIFFUSE_CUBE_MAP:
        // The transpose undoes the world rotation. A cube map is looked up by direction, so world
        // position and scale play no part.
        m_kWorldProjMat = m_kModelProjMat * rotation.Transpose();
        m_kWorldProjTrans = NiPoint3::ZERO;
        break;
    default:
        // A world point p goes back to model space as transpose(R) * (p - T) / scale and then
        // through the model projection; this is the part that multiplies p. The scale must not be
        // zero.
        m_kWorldProjMat = (m_kModelProjMat * rotation.Transpose()) * (1.0f / scale);
        // The constant part of the same expression, so it needs the matrix just stored. With
        // identity matrices, scale 2, T = (4, 0, 0) and no model translation, the matrix is 0.5 *
        // identity and this is (-2, 0, 0): world x = 6 gives 3 - 2 = 1, the same as (6 - 4) / 2.
        m_kWorldProjTrans = m_kModelProjTrans - m_kWorldProjMat * translation;
        break;
    }
    IncRevision();
    const NiPoint3 normal = rotation * m_kModelPlane.GetNormal();
    m_kWorldPlane.SetNormal(normal);
    // The plane holds points with normal . p = constant, so the constant scales and then shifts
    // along the normal. Model plane x = 1 with scale 2, no rotation and translation (4, 0, 0)
    // becomes x = 4 + 2 = 6.
    m_kWorldPlane.SetConstant(normal.Dot(translation) + m_kModelPlane.GetConstant() * scale);
}

NiObject* NiTextureEffect::MakeClone(NiCloneContext& context) {
    auto* clone = new NiTextureEffect;
    CopyFieldsInto(clone, context);
    clone->m_kModelProjMat = m_kModelProjMat;
    clone->m_kModelProjTrans = m_kModelProjTrans;
    // World values are copied as well, so the clone matches the source before its own first
    // update. The texture below is shared, not cloned.
    clone->m_kWorldProjMat = m_kWorldProjMat;
    clone->m_kWorldProjTrans = m_kWorldProjTrans;
    clone->m_spTexture = m_spTexture;
    clone->m_eFilter = m_eFilter;
    clone->m_eClamp = m_eClamp;
    clone->m_eTextureMode = m_eTextureMode;
    clone->m_eCoordMode = m_eCoordMode;
    clone->m_bPlaneEnable = m_bPlaneEnable;
    clone->m_kModelPlane = m_kModelPlane;
    clone->m_kWorldPlane = m_kWorldPlane;
    return clone;
}

bool NiTextureEffect::LoadBinary(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    // The read order is the file layout and must stay in step with SaveBinary. The link id lies
    // between the coordinate mode and the plane flag; m_spTexture is not set until ResolveLinks.
    if (!NiDynamicEffect::LoadBinary(stream) || !m_kModelProjMat.LoadBinary(in) ||
        !m_kModelProjTrans.LoadBinary(in) || !in.ReadUInt32(m_eFilter) ||
        !in.ReadUInt32(m_eClamp) || !in.ReadUInt32(m_eTextureMode) ||
        !in.ReadUInt32(m_eCoordMode) || !stream.ReadLinkId() || !stream.ReadBool(m_bPlaneEnable) ||
        !m_kModelPlane.LoadBinary(in)) {
        return false;
    }
    const std::uint32_t version = stream.GetFileVersion();
    std::uint16_t skipped[3] = {};
    const unsigned int skippedCount = (version < kTwoSkippedWordsVersion ? 2u : 0u) +
                                      (version < kOneSkippedWordVersion ? 1u : 0u);
    return skippedCount == 0 || in.ReadValues(skipped, skippedCount);
}

void NiTextureEffect::ResolveLinks(NiStream& stream) {
    NiDynamicEffect::ResolveLinks(stream);
    // Takes one object for the one id read in LoadBinary, after the base class has taken its own;
    // changing either count or the order would shift later links.
    NiObject* linked = stream.TakeNextLinkedObject();
    m_spTexture = NiDynamicCast<NiTexture>(linked);
    // A null link is a valid effect without a texture. An object of another kind leaves the
    // texture null and marks the stream damaged.
    if (linked && !m_spTexture) {
        stream.MarkDamaged("texture-effect texture link to another kind of object");
    }
}

bool NiTextureEffect::RegisterForSaving(NiStream& stream) {
    if (!NiDynamicEffect::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spTexture) {
        // Registers the texture too, so that the link id written by SaveBinary has an object to
        // refer to.
        m_spTexture->RegisterForSaving(stream);
    }
    return true;
}

bool NiTextureEffect::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiDynamicEffect::SaveBinary(stream) && m_kModelProjMat.SaveBinary(out) &&
           m_kModelProjTrans.SaveBinary(out) && out.WriteUInt32(m_eFilter) &&
           out.WriteUInt32(m_eClamp) && out.WriteUInt32(m_eTextureMode) &&
           out.WriteUInt32(m_eCoordMode) && stream.SaveLinkID(m_spTexture) &&
           stream.WriteBool(m_bPlaneEnable) && m_kModelPlane.SaveBinary(out);
}

bool NiTextureEffect::EqualsObject(const NiObject* other) const {
    if (!NiDynamicEffect::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison having accepted `other` as the same kind of object.
    // The texture and the derived world values are not compared.
    const auto* effect = static_cast<const NiTextureEffect*>(other);
    return m_kModelProjMat == effect->m_kModelProjMat &&
           m_kModelProjTrans == effect->m_kModelProjTrans && m_eFilter == effect->m_eFilter &&
           m_eClamp == effect->m_eClamp && m_eTextureMode == effect->m_eTextureMode &&
           m_eCoordMode == effect->m_eCoordMode && m_bPlaneEnable == effect->m_bPlaneEnable &&
           m_kModelPlane == effect->m_kModelPlane;
}

void NiTextureEffect::GetDebugStrings(NiDebugStringArray& strings) const {
    NiDynamicEffect::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiTextureEffect"));
    strings.push_back(NiMakeDebugMatrix("m_kModelProjMat", m_kModelProjMat));
    strings.push_back(m_kModelProjTrans.GetDebugString("m_kModelProjTrans"));
    strings.push_back(NiMakeDebugEnum("m_eTextureMode", m_eTextureMode, kTextureTypeNames));
    strings.push_back(NiMakeDebugEnum("m_eFilter", m_eFilter, kFilterNames));
    strings.push_back(NiMakeDebugEnum("m_eClamp", m_eClamp, kClampNames));
    strings.push_back(NiMakeDebugEnum("m_eCoordMode", m_eCoordMode, kCoordGenNames));
    strings.push_back(NiMakeDebugBool("m_bPlaneEnable", m_bPlaneEnable));
    strings.push_back(NiMakeDebugPlane("m_kModelPlane", m_kModelPlane));
}

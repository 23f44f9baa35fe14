/*
 * Adds an outline pass after the passes of NiD3DDefaultShader. Initialize creates the two vertex
 * programs and the pass; SetupGeometry then picks the program and builds the constant map for
 * skinned or static geometry. For a draw, PreProcessPipeline works out a matrix per bone,
 * UpdatePipeline appends the pass and fills in its colours, width and texture or takes it out
 * again, and SetupTransformations and SetupShaderPrograms supply the model transform and the bone
 * palette. The maps refer to arrays in this object, so those arrays are rewritten in place between
 * draws.
 */
#include "engine/shaders/WdRkCatoonShader.h"

#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiStringHelpers.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiD3DTextureStageGroup.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/shaders/WdRkToonExtraData.h"

#include <cmath>
#include <cstdio>
#include <cstring>

NiImplementRTTI(WdRkCatoonShader, NiD3DDefaultShader);

namespace {

// Registers 0 and 1, copied once into the maps.
constexpr float kCatoonConstants0[4] = {1.0f, -1.0f, 0.0f, 1020.01f};
constexpr float kCatoonConstants1[4] = {0.00390625f, 256.0f, 4.0f, 1020.01f};

using CatoonEntry = NiD3DShaderConstantMapEntry;
// The entry kind and the attribute type share one word, with the kind shifted above the type.
constexpr std::uint32_t kCatoonConstantFlags =
    (CatoonEntry::SCM_CONSTANT << CatoonEntry::KIND_SHIFT) | CatoonEntry::ATTRIB_POINT4;

// Adds one register of four floats, 16 bytes. Pass `copy` as true for fixed values and false for
// member arrays that change after the map is built; those must stay at the same address while the
// map is in use.
void CatoonAddConstant(NiD3DShaderConstantMap& map, const char* key, std::uint32_t reg,
                       const float* values, bool copy) {
    map.AddEntry(key, kCatoonConstantFlags, 0, reg, 1, nullptr, 16, 4, values, copy);
}

} // namespace

// The bone palette gets its full size here and must never be resized, since the skinned map's
// entries point into it.
WdRkCatoonShader::WdRkCatoonShader(const char* folder)
    : m_kFolder(folder ? folder : ""), m_afBones(MAX_BONES * 16, 0.0f) {
    const std::string::size_type slash = m_kFolder.rfind('\\');
    // A backslash is added unless the last character already is one: "data\fx" becomes "data\fx\",
    // while "data\fx\" stays as it is.
    if (slash == std::string::npos || slash + 1 != m_kFolder.size()) {
        m_kFolder += '\\';
    }
}

WdRkCatoonShader::~WdRkCatoonShader() = default;

// Null until SetupGeometry has handled a skinned geometry; each later skinned one replaces the
// map.
NiD3DShaderConstantMap* WdRkCatoonShader::GetSkinnedMap() const {
    return m_spSkinnedMap;
}

NiD3DShaderConstantMap* WdRkCatoonShader::GetStaticMap() const {
    return m_spStaticMap;
}

bool WdRkCatoonShader::Initialize(NiDX9Renderer* renderer) {
    if (!NiD3DDefaultShader::Initialize(renderer)) {
        return false;
    }
    // The pass is built last, so its presence marks a finished setup, and a repeated call does not
    // load the programs again.
    if (m_spOutlinePass) {
        return true;
    }
    static constexpr struct {
        const char* m_pcFile;
        const char* m_pcName;
        bool m_bSkinned;
    } kPrograms[] = {{"RkAniLine.vsh", "RkAniLine", true}, {"RkLine.vsh", "RkLine", false}};
    for (const auto& program : kPrograms) {
        m_kPath = MakeFullPath(m_kFolder, program.m_pcFile);
        NiD3DVertexShader* made = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
            m_kPath.c_str(), program.m_pcName, nullptr, nullptr, GetShaderDecl(), 0, false);
        (program.m_bSkinned ? m_spSkinnedProgram : m_spStaticProgram) = made;
    }
    BuildOutlinePass();
    return true;
}

// Builds the one pass that the outlines of this shader's geometries share. Its colour and alpha
// are texture times diffuse; the texture itself is set per draw by UpdatePipeline.
void WdRkCatoonShader::BuildOutlinePass() {
    NiD3DPass* pass = NiD3DPass::CreateFromPool();
    NiD3DTextureStage* stage = NiD3DTextureStage::CreateFromPool();
    NiD3DTextureStageGroup* group = stage->GetTextureStageGroup();
    group->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    group->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
    group->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE, false);
    group->SetStageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
    group->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, false);
    group->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE, false);
    group->SetStageState(D3DTSS_TEXCOORDINDEX, 0, false);
    group->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, false);
    pass->SetStage(0, stage);
    // The pass holds the stage from here on, so the reference obtained at creation is given back.
    stage->DecRefCount();
    NiD3DRenderStateGroup* states = NiD3DRenderStateGroup::CreateFromPool();
    // Blending is off and the alpha test on, so a pixel is either written whole or dropped: alpha
    // 15 of 255 fails the test and 16 passes.
    static constexpr std::pair<std::uint32_t, std::uint32_t> kStates[] = {
        {D3DRS_CULLMODE, D3DCULL_CCW},       {D3DRS_ZENABLE, 1},
        {D3DRS_ZWRITEENABLE, 1},             {D3DRS_ALPHABLENDENABLE, 0},
        {D3DRS_FOGENABLE, 0},                {D3DRS_LIGHTING, 1},
        {D3DRS_ALPHATESTENABLE, 1},          {D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
        {D3DRS_ALPHAREF, 16},
    };
    for (const auto& [state, value] : kStates) {
        states->SetRenderState(state, value, true);
    }
    pass->SetRenderStateGroup(states);
    // The smart pointer takes its reference before the creation reference is released; in the
    // other order the pass could be gone before it is stored.
    m_spOutlinePass = pass;
    pass->DecRefCount();
}

// Needs the renderer, so it is called only once the outline pass exists. The two fixed constants
// are copied into the map, while the line, light and bone arrays are referenced, because
// UpdatePipeline and SetupShaderPrograms write them after the map is made.
NiD3DShaderConstantMap* WdRkCatoonShader::MakeMap(bool skinned) {
    NiD3DShaderConstantMap* map = new NiD3DSCM_Vertex(m_pkD3DRenderer);
    CatoonAddConstant(*map, skinned ? "Rk_Ani_Constants0" : "Rk_Constants0", 0, kCatoonConstants0,
                      true);
    CatoonAddConstant(*map, skinned ? "Rk_Ani_Constants1" : "Rk_Constants1", 1, kCatoonConstants1,
                      true);
    CatoonAddConstant(*map, skinned ? "Rk_Ani_Constants3" : "Rk_Constants3", 3, m_afLineColor,
                      false);
    CatoonAddConstant(*map, skinned ? "Rk_Ani_Constants4" : "Rk_Constants4", 4,
                      m_afLineParameters, false);
    CatoonAddConstant(*map, "Rk_Ani_Constants5", 5, m_afLightColor, false);
    CatoonAddConstant(*map, "Rk_Ani_Constants6", 6, m_afAmbientColor, false);
    // Four registers from 10 on hold the matrix. Skinned vertices are already in world space after
    // their bone matrix, so they need only view and projection; static ones need the world
    // transform as well.
    map->AddEntry(skinned ? "ViewProjTranspose" : "WorldViewProjTranspose",
                  CatoonEntry::SCM_DEFINED << CatoonEntry::KIND_SHIFT, 0, 10, 4, nullptr, 0, 0,
                  nullptr, false);
    if (skinned) {
        for (std::uint32_t i = 0; i < MAX_BONES; ++i) {
            char key[32];
            std::snprintf(key, sizeof(key), "Rk_Ani_BoneMatrix%u", i);
            // Each matrix fills four registers, so bone 2 starts at BONE_REGISTER + 8 and reads
            // its 16 floats from m_afBones[32]. The key fits its buffer: 17 letters, at most 10
            // digits and the terminator make 28 characters.
            map->AddEntry(key,
                          (CatoonEntry::SCM_CONSTANT << CatoonEntry::KIND_SHIFT) |
                              CatoonEntry::ATTRIB_MATRIX4,
                          0, BONE_REGISTER + 4 * i, 4, nullptr, 64, 4, &m_afBones[i * 16], false);
        }
    }
    return map;
}

// The geometry's skin instance decides which program the shared pass runs and which map is
// rebuilt. Before Initialize has made the pass, only the base class's setup runs.
bool WdRkCatoonShader::SetupGeometry(NiGeometry* geometry) {
    if (!geometry) {
        return false;
    }
    if (m_spOutlinePass) {
        if (geometry->GetSkinInstance()) {
            m_spOutlinePass->SetVertexShader(m_spSkinnedProgram);
            m_spSkinnedMap = MakeMap(true);
        } else {
            m_spOutlinePass->SetVertexShader(m_spStaticProgram);
            m_spStaticMap = MakeMap(false);
        }
    }
    return NiD3DDefaultShader::SetupGeometry(geometry);
}

// Computes the matrices for all bones of the skin; SetupShaderPrograms later picks from them for
// each partition, so this has to run first for a skinned draw.
std::uint32_t WdRkCatoonShader::PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                                   NiDX9GeometryBufferData* buffer,
                                                   NiPropertyState* properties,
                                                   NiDynamicEffectState* effects,
                                                   const NiTransform& world, const NiBound& bound) {
    if (skin && skin->GetSkinData()) {
        NiSkinData* data = skin->GetSkinData();
        NiTransform rootInverse;
        if (const NiAVObject* root = skin->GetRootParent()) {
            root->GetWorldTransform().Invert(rootInverse);
        }
        // Read from right to left together with the bone product below: a vertex goes from skin to
        // bone space, by the bone into the world, back through the root parent into skin space,
        // and out by `world`. The part that is the same for all bones is multiplied once, outside
        // the loop.
        const NiTransform t = world * data->GetRootParentToSkin() * rootInverse;
        const std::uint32_t bones = data->GetBoneCount();
        m_kBoneMatrices.assign(static_cast<std::size_t>(bones) * 16, 0.0f);
        const std::vector<NiAVObject*>& boneObjects = skin->GetBones();
        for (std::uint32_t i = 0; i < bones; ++i) {
            NiTransform boneWorld;
            if (i < boneObjects.size() && boneObjects[i]) {
                boneWorld = boneObjects[i]->GetWorldTransform();
            }
            const NiTransform b = t * boneWorld * data->GetBone(i).m_kSkinToBone;
            // Rows are stored one after another with the translation in the fourth column, so
            // elements 3, 7 and 11 are x, y and z. The last row stays 0, 0, 0 from the assign
            // above and gets its 1 after the loop.
            float* m = &m_kBoneMatrices[static_cast<std::size_t>(i) * 16];
            const float translation[3] = {b.m_kTranslate.x, b.m_kTranslate.y, b.m_kTranslate.z};
            for (unsigned row = 0; row < 3; ++row) {
                for (unsigned col = 0; col < 3; ++col) {
                    m[row * 4 + col] = b.m_fScale * b.m_kRotate.GetEntry(row, col);
                }
                m[row * 4 + 3] = translation[row];
            }
            m[15] = 1.0f;
        }
    }
    return NiD3DDefaultShader::PreProcessPipeline(geometry, skin, buffer, properties, effects,
                                                  world, bound);
}

// The base class builds its passes first and the outline goes after them. A nonzero result from
// the base is passed on unchanged, and no outline is added then.
std::uint32_t WdRkCatoonShader::UpdatePipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                               NiDX9GeometryBufferData* buffer,
                                               NiPropertyState* properties,
                                               NiDynamicEffectState* effects,
                                               const NiTransform& world, const NiBound& bound) {
    const std::uint32_t result = NiD3DDefaultShader::UpdatePipeline(geometry, skin, buffer,
                                                                    properties, effects, world,
                                                                    bound);
    // Cleared before the early return, so the outline flag of an earlier draw cannot carry over.
    m_bOutline = false;
    if (result != 0 || !m_spOutlinePass) {
        return result;
    }
    m_bSkinned = skin != nullptr;
    // The index is taken before SetPass adds the pass: after base passes 0 and 1 the outline gets
    // index 2, and removing it sets the count back to 2.
    m_uiOutlinePass = m_uiPassCount;
    SetPass(m_uiOutlinePass, m_spOutlinePass);
    m_bOutline = true;
    m_spOutlinePass->SetVertexConstantMap(m_bSkinned ? m_spSkinnedMap : m_spStaticMap);

    if (effects) {
        for (auto pos = effects->GetLightHeadPos(); pos;) {
            const NiDynamicEffect* effect = effects->GetNextLight(pos);
            // A switched-off light lights nothing, so it gives the outline no colour either.
            if (!effect || !effect->GetSwitchState()) {
                continue;
            }
            // Kinds are compared exactly, so derived or other lights are ignored. Each match
            // overwrites the colour, so the last light of a kind in the list decides it.
            float* target = IsExactKindOf(&NiDirectionalLight::ms_RTTI, effect) ? m_afLightColor
                            : IsExactKindOf(&NiAmbientLight::ms_RTTI, effect) ? m_afAmbientColor
                                                                               : nullptr;
            if (target) {
                const NiColor& c = static_cast<const NiLight*>(effect)->GetAmbientColor();
                target[0] = c.r;
                target[1] = c.g;
                target[2] = c.b;
                target[3] = 1.0f;
            }
        }
    }

    // Undoes the SetPass above and returns 0, because a geometry without an outline is a normal
    // case and its other passes still draw.
    const auto removeOutline = [this] {
        m_kPasses.SetAt(m_uiOutlinePass, nullptr);
        m_uiPassCount = m_uiOutlinePass;
        m_bOutline = false;
        return 0u;
    };
    // Extra data of another type under this name casts to null and is treated like missing
    // settings.
    const auto* settings = geometry ? NiDynamicCast<WdRkToonExtraData>(
                                          geometry->GetExtraData(WdRkToonExtraData::SETTINGS_NAME))
                                    : nullptr;
    if (!settings || !settings->m_bOn) {
        return removeOutline();
    }
    // The colour is reloaded for each draw because the revision below changes it in place;
    // otherwise the changes would pile up.
    m_afLineColor[0] = settings->m_kLineColor.r;
    m_afLineColor[1] = settings->m_kLineColor.g;
    m_afLineColor[2] = settings->m_kLineColor.b;
    m_afLineColor[3] = settings->m_kLineColor.a;
    float width = 0.0f;
    float t = 0.0f;
    if (!settings->OutlineAt(world.m_kTranslate, width, t)) {
        return removeOutline();
    }
    if (settings->m_bLineColorRevision && t >= 0.0f) {
        for (int k = 0; k < 3; ++k) {
            const float c = m_afLineColor[k];
            // Moves the colour towards 1 by t, then scales it by the light: 0.2 with t 0.5 gives
            // 0.6, and with light 0.5 plus ambient 0.3 the result is 0.48. A negative t skips this
            // step.
            m_afLineColor[k] = (c + t * (1.0f - c)) * (m_afLightColor[k] + m_afAmbientColor[k]);
        }
        m_afLineColor[3] *= m_afLightColor[3] + m_afAmbientColor[3];
    }
    m_afLineParameters[0] = width;

    NiTexture* texture = nullptr;
    if (settings->m_bSelfTexture && properties && properties->GetTexturing()) {
        if (NiTexturingProperty::Map* base = properties->GetTexturing()->GetBaseMap()) {
            texture = base->GetTexture();
        }
    }
    if (NiD3DTextureStage* stage = m_spOutlinePass->GetStage(0)) {
        // Set even when null, since the shared stage would otherwise keep the texture of the
        // geometry drawn before. GetStage hands out a reference, which is released afterwards.
        stage->SetTexture(texture);
        stage->DecRefCount();
    }
    return 0;
}

std::uint32_t WdRkCatoonShader::SetupTransformations(
    NiGeometry* geometry, NiSkinInstance* skin, NiSkinPartition::Partition* partition,
    NiDX9GeometryBufferData* buffer, NiPropertyState* properties, NiDynamicEffectState* effects,
    const NiTransform& world, const NiBound& bound) {
    // The outline pass bypasses the base class here. Static geometry sets its model transform
    // itself, with the blend bone count at 0, for the world-view-projection entry in its map.
    if (!IsOutlinePass()) {
        return NiD3DDefaultShader::SetupTransformations(geometry, skin, partition, buffer,
                                                        properties, effects, world, bound);
    }
    // The bones carry the world transform of skinned geometry.
    if (!m_bSkinned && m_pkD3DRenderer && m_pkD3DRenderState) {
        m_pkD3DRenderState->SetBlendBoneCount(0);
        m_pkD3DRenderer->SetModelTransform(world, true);
    }
    return 0;
}

std::uint32_t WdRkCatoonShader::SetupShaderPrograms(
    NiGeometry* geometry, NiSkinInstance* skin, NiSkinPartition::Partition* partition,
    NiDX9GeometryBufferData* buffer, NiPropertyState* properties, NiDynamicEffectState* effects,
    const NiTransform& world, const NiBound& bound) {
    if (IsOutlinePass() && partition) {
        // Capped at the number of matrices m_afBones has room for.
        const std::uint32_t bones = std::min<std::uint32_t>(partition->m_usBones, MAX_BONES);
        const std::size_t known = m_kBoneMatrices.size() / 16;
        for (std::uint32_t i = 0; i < bones; ++i) {
            // The partition's list maps palette slots to skin bones: with the list 5, 9, slot 0
            // gets matrix 5 and slot 1 gets matrix 9. Without a list, slot and bone number are the
            // same.
            const std::uint32_t bone = partition->m_pusBones ? partition->m_pusBones[i] : i;
            // A palette entry past the skin's bones would read past the matrices.
            if (bone < known) {
                std::memcpy(&m_afBones[static_cast<std::size_t>(i) * 16],
                            &m_kBoneMatrices[static_cast<std::size_t>(bone) * 16],
                            16 * sizeof(float));
            }
        }
    }
    return NiD3DDefaultShader::SetupShaderPrograms(geometry, skin, partition, buffer, properties,
                                                   effects, world, bound);
}

// Both outline programs drop their device data before the base class handles the loss.
// HandleResetDevice must cover the same two programs, or one would stay without its data.
void WdRkCatoonShader::HandleLostDevice() {
    for (NiD3DVertexShader* program : {m_spSkinnedProgram.Get(), m_spStaticProgram.Get()}) {
        if (program) {
            program->DestroyRendererData();
        }
    }
    NiD3DDefaultShader::HandleLostDevice();
}

// Restores the programs before the base class handles the reset; either may be null, for example
// when Initialize has not run.
void WdRkCatoonShader::HandleResetDevice() {
    for (NiD3DVertexShader* program : {m_spSkinnedProgram.Get(), m_spStaticProgram.Get()}) {
        if (program) {
            program->RecreateRendererData();
        }
    }
    NiD3DDefaultShader::HandleResetDevice();
}

/*
 * Drives a D3D9 shader whose passes name vertex and pixel program files and whose stages pick
 * their textures through packed flag words. Initialize loads the programs once, after the base
 * class has succeeded. SetupGeometry prepares a geometry for the shader, adding an alpha property
 * and a time controller where the shader's states and constants call for them. While drawing,
 * UpdatePipeline resolves the textures and sampler states of each stage from the geometry's
 * properties and effects, and SetupTransformations sends the world and bone transforms. Both work
 * on the pass list that InsertPass fills, or on the current pass taken from the base class's
 * state.
 */
#include "engine/shaders/NiBinaryShader.h"

#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiDynamicEffectState.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPropertyState.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiDX9RenderState.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/renderer_dx9/NiD3DShaderConstantMap.h"
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"
#include "engine/renderer_dx9/NiD3DShaderProgramFactory.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/renderer_dx9/NiD3DTimeSyncController.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "platform/D3D9States.h"

#include <filesystem>
#include <string>

NiImplementRTTI(NiBinaryShader, NiD3DShader);

namespace {

// The texture-source fields of a stage's object texture flags.
constexpr std::uint32_t kBinaryShaderSourceWithCoords = 1;
// Map kinds, read from bits 24 to 27 of the flags. Kind 0 picks its map by the code in bits 20 to
// 23, the other two by the index in the low 16 bits.
constexpr std::uint32_t kBinaryShaderMapStandard = 0;
constexpr std::uint32_t kBinaryShaderMapDecal = 1;
constexpr std::uint32_t kBinaryShaderMapShader = 2;
// The dynamic effect kinds of a stage's effect texture flags.
constexpr std::uint32_t kBinaryShaderEffectEnvironment = 5;
constexpr std::uint32_t kBinaryShaderEffectShadow = 6;
constexpr std::uint32_t kBinaryShaderEffectLight = 7;
constexpr std::uint32_t kBinaryShaderEffectFog = 8;

// The constants whose values follow the clock.
constexpr const char* kBinaryShaderTimeKeys[] = {"time", "sin_time", "cos_time", "tan_time",
                                                  "time_sin_cos_tan"};

// Decodes the flags into one of the property's maps, or null when the kind, code or index selects
// nothing. For example, 0x10300000 has kind 0 and code 3, which gives GetMap(1), while 0x11000002
// has kind 1 and index 2, which gives the third decal.
NiTexturingProperty::Map* BinaryShaderObjectMap(std::uint32_t flags,
                                                const NiTexturingProperty& texturing) {
    const std::uint32_t kind = (flags >> 24) & 0xF;
    const std::uint32_t index = flags & 0xFFFF;
    if (kind == kBinaryShaderMapStandard) {
        // Codes 2 to 7 stand for maps 0 to 5. Any other code yields null, which also keeps the
        // unsigned subtraction from wrapping.
        const std::uint32_t code = (flags >> 20) & 0xF;
        return (code >= 2 && code <= 7) ? texturing.GetMap(code - 2) : nullptr;
    }
    if (kind == kBinaryShaderMapDecal) {
        const std::uint32_t slots = texturing.GetMaps().GetSize();
        // The map array holds the decals from DECAL_BASE on. The comparison guards the unsigned
        // subtraction: a shorter array would otherwise wrap to a huge decal count and let any
        // index through.
        const std::uint32_t decalSlots =
            slots > NiTexturingProperty::DECAL_BASE ? slots - NiTexturingProperty::DECAL_BASE : 0;
        return index < decalSlots ? texturing.GetDecalMap(index) : nullptr;
    }
    if (kind == kBinaryShaderMapShader) {
        return texturing.GetShaderMap(index);
    }
    return nullptr;
}

// Walks the projected shadow or projected light list to its entry n, counted from 0. The GetNext
// call moves the iterator on, so the loop ends with the list, and a list of n or fewer entries
// gives null.
NiTextureEffect* BinaryShaderNthEffect(NiDynamicEffectState& effects, bool shadows,
                                       std::uint32_t n) {
    NiDynamicEffectState::Iterator position =
        shadows ? effects.GetProjShadowHeadPos() : effects.GetProjLightHeadPos();
    for (std::uint32_t i = 0; position; ++i) {
        NiTextureEffect* effect =
            shadows ? effects.GetNextProjShadow(position) : effects.GetNextProjLight(position);
        if (i == n) {
            return effect;
        }
    }
    return nullptr;
}

// The high byte of the flags is the effect kind and the low byte an index that only the shadow and
// light lists use. For example, 0x0601 is kind 6 with index 1, the second projected shadow. A null
// effect state or an unknown kind gives null.
NiTextureEffect* BinaryShaderEffect(std::uint16_t flags, NiDynamicEffectState* effects) {
    if (!effects) {
        return nullptr;
    }
    switch (static_cast<std::uint32_t>(flags >> 8)) {
    case kBinaryShaderEffectEnvironment:
        return effects->GetEnvironmentMap();
    case kBinaryShaderEffectShadow:
        return BinaryShaderNthEffect(*effects, true, flags & 0xFF);
    case kBinaryShaderEffectLight:
        return BinaryShaderNthEffect(*effects, false, flags & 0xFF);
    case kBinaryShaderEffectFog:
        return effects->GetFogMap();
    default:
        return nullptr;
    }
}

// A state counts as on only if the group exists, holds the state and its value is exactly 1, so a
// state the group does not set reads as off.
bool BinaryShaderStateIsOn(const NiD3DRenderStateGroup* group, std::uint32_t state) {
    std::uint32_t value = 0;
    bool save = false;
    return group && group->GetRenderState(state, value, save) && value == 1;
}

// Looks only for the presence of an entry under one of the time keys; the entry's value plays no
// part. A null map uses no time.
bool BinaryShaderMapUsesTime(NiD3DShaderConstantMap* map) {
    if (!map) {
        return false;
    }
    for (const char* key : kBinaryShaderTimeKeys) {
        if (map->GetEntry(key)) {
            return true;
        }
    }
    return false;
}

// The program file's name without its folder, with the default extension when it has
// none.
std::string BinaryShaderProgramFile(const char* fileName, const char* defaultExtension) {
    std::filesystem::path path(fileName);
    std::string name = path.filename().string();
    if (!path.has_extension()) {
        name += defaultExtension;
    }
    return name;
}

// Joins the stored name, folder included, and the entry point, so two entry points of one file get
// different program names: "fx/a.vsh" with "main" becomes "fx/a.vsh##main". A null or empty entry
// point leaves the name as it is. The file name must not be null, which both callers check first.
std::string BinaryShaderProgramName(const char* fileName, const char* entryPoint) {
    std::string name = fileName;
    if (entryPoint && *entryPoint) {
        name += "##";
        name += entryPoint;
    }
    return name;
}

} // namespace

NiBinaryShader::NiBinaryShader() = default;

// Drops the user data here, while the object is still whole, ahead of the member and base class
// destructors.
NiBinaryShader::~NiBinaryShader() {
    m_kPassUserData.RemoveAll();
    m_spImplementationUserData = nullptr;
    m_spShaderUserData = nullptr;
}

void NiBinaryShader::SetPassUserDefinedDataSet(std::uint32_t pass, NSBUserDefinedDataSet* set) {
    if (pass >= m_kPassUserData.GetAllocatedSize()) {
        m_kPassUserData.SetSize(pass + m_kPassUserData.GetGrowBy());
    }
    m_kPassUserData.SetAt(pass, set);
}

// Puts a pass into a slot, replacing what was there. The count rises only if the slot was past the
// end or empty: with passes in slots 0 and 1, inserting at 1 again leaves the count at 2, and
// inserting at 2 makes it 3. That test has to read the slot before SetAt overwrites it.
void NiBinaryShader::InsertPass(std::uint32_t index, NiD3DPass* pass) {
    if (index >= m_kPasses.GetSize() || !m_kPasses.GetAt(index)) {
        ++m_uiPassCount;
    }
    if (index >= m_kPasses.GetAllocatedSize()) {
        // Grows beyond the requested slot to spare the next inserts a reallocation: index 4 with a
        // grow step of 2 allocates 6 slots.
        m_kPasses.SetAllocatedSize(index + m_kPasses.GetGrowBy());
    }
    m_kPasses.SetAt(index, pass);
    m_kPassUserData.SetSize(m_uiPassCount);
}

// Later calls return at once after a success. If the base class fails, this returns before setting
// the flag and before any program is created.
bool NiBinaryShader::Initialize(NiDX9Renderer* renderer) {
    if (m_bInitialized) {
        return true;
    }
    if (!NiD3DShader::Initialize(renderer)) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
        if (NiD3DPass* pass = m_kPasses.GetAt(i)) {
            // A program that fails leaves its pass without one; the shader still runs.
            CreateVertexShader(*pass);
            CreatePixelShader(*pass);
        }
    }
    m_bInitialized = true;
    return true;
}

// Returns true when the pass names no vertex program, since there is nothing to load, and false
// only when the factory yields none. The file is asked for without its folder, so "fx/a" is loaded
// as "a.vsh", while the program name is built from the full stored string.
bool NiBinaryShader::CreateVertexShader(NiD3DPass& pass) {
    const char* stored = pass.GetVertexShaderProgramFileName();
    if (!stored || !*stored) {
        return true;
    }
    const std::string file = BinaryShaderProgramFile(stored, ".vsh");
    const std::string name =
        BinaryShaderProgramName(stored, pass.GetVertexShaderProgramEntryPoint());
    NiD3DVertexShader* program = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
        file.c_str(), name.c_str(), pass.GetVertexShaderProgramEntryPoint(),
        pass.GetVertexShaderProgramShaderTarget(), m_spShaderDecl, 0,
        pass.GetSoftwareVertexProcessing());
    if (!program) {
        return false;
    }
    pass.SetVertexShader(program);
    return true;
}

// Follows the same steps as CreateVertexShader with ".psh" as the default extension, but needs
// neither the shader declaration nor the software processing setting.
bool NiBinaryShader::CreatePixelShader(NiD3DPass& pass) {
    const char* stored = pass.GetPixelShaderProgramFileName();
    if (!stored || !*stored) {
        return true;
    }
    const std::string file = BinaryShaderProgramFile(stored, ".psh");
    const std::string name =
        BinaryShaderProgramName(stored, pass.GetPixelShaderProgramEntryPoint());
    NiD3DPixelShader* program = NiD3DShaderProgramFactory::CreatePixelShaderFromFile(
        file.c_str(), name.c_str(), pass.GetPixelShaderProgramEntryPoint(),
        pass.GetPixelShaderProgramShaderTarget());
    if (!program) {
        return false;
    }
    pass.SetPixelShader(program);
    return true;
}

// Gives the geometry an alpha property that matches the shader's blend and test states. It looks
// at the shader-wide group and the first pass's group; later passes are not consulted. A state
// that is on in either group counts, so blending from one and testing from the other set both.
void NiBinaryShader::AttachAlphaProperty(NiGeometry& geometry) const {
    const NiD3DPass* first = m_kPasses.GetSize() ? m_kPasses.GetAt(0) : nullptr;
    const NiD3DRenderStateGroup* groups[] = {m_pkRenderStateGroup,
                                             first ? first->GetRenderStateGroup() : nullptr};
    bool blend = false;
    bool test = false;
    for (const NiD3DRenderStateGroup* group : groups) {
        blend = BinaryShaderStateIsOn(group, D3DRS_ALPHABLENDENABLE) || blend;
        test = BinaryShaderStateIsOn(group, D3DRS_ALPHATESTENABLE) || test;
    }
    if (!blend && !test) {
        return;
    }
    auto* own = static_cast<NiAlphaProperty*>(geometry.GetProperty(NiProperty::ALPHA));
    // A property that already blends or tests wins over the shader's states. One with both
    // switched off is replaced by a new object, not changed in place, so anything else holding it
    // sees no difference.
    if (own && (own->GetAlphaBlending() || own->GetAlphaTesting())) {
        return;
    }
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(blend);
    alpha->SetAlphaTesting(test);
    if (own) {
        geometry.RemoveProperty(NiProperty::ALPHA);
    }
    geometry.AddProperty(alpha);
}

// Checks the shader-wide constant maps first, then those of each pass, and stops at the first time
// constant found.
bool NiBinaryShader::UsesTime() const {
    if (BinaryShaderMapUsesTime(m_spPixelConstantMap) ||
        BinaryShaderMapUsesTime(m_spVertexConstantMap)) {
        return true;
    }
    for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
        const NiD3DPass* pass = m_kPasses.GetAt(i);
        if (pass && (BinaryShaderMapUsesTime(pass->GetPixelConstantMap()) ||
                     BinaryShaderMapUsesTime(pass->GetVertexConstantMap()))) {
            return true;
        }
    }
    return false;
}

bool NiBinaryShader::SetupGeometry(NiGeometry* geometry) {
    if (!geometry) {
        return false;
    }
    AttachAlphaProperty(*geometry);
    if (UsesTime()) {
        NiD3DTimeSyncControllerPtr controller = new NiD3DTimeSyncController;
        controller->SetTarget(geometry);
        // Marks the geometry and each ancestor up to the root. Only the parents attached at this
        // moment are reached; a node placed above them later is not marked here.
        for (NiAVObject* object = geometry; object; object = object->GetParent()) {
            object->SetFlags(object->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK);
        }
    }
    if (m_spShaderDecl) {
        // The passes share one declaration, so a single pass with software vertex processing turns
        // it on for all of them. The result is also written when it is false, clearing an earlier
        // setting.
        bool software = false;
        for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
            const NiD3DPass* pass = m_kPasses.GetAt(i);
            software = software || (pass && pass->GetSoftwareVertexProcessing());
        }
        m_spShaderDecl->SetSoftwareVertexProcessing(software);
    }
    return NiD3DShader::SetupGeometry(geometry);
}

// Runs over each stage of each pass for the geometry being drawn. Without properties the texturing
// property is null, and stages can then take a texture only from a dynamic effect.
std::uint32_t NiBinaryShader::UpdatePipeline(NiGeometry*, NiSkinInstance*, NiDX9GeometryBufferData*,
                                             NiPropertyState* properties,
                                             NiDynamicEffectState* effects, const NiTransform&,
                                             const NiBound&) {
    NiTexturingProperty* texturing = properties ? properties->GetTexturing() : nullptr;
    for (std::uint32_t p = 0; p < m_kPasses.GetSize(); ++p) {
        NiD3DPass* pass = m_kPasses.GetAt(p);
        for (std::uint32_t s = 0; pass && s < pass->GetStagesSet(); ++s) {
            // GetStage hands out a reference: a stage kept past the pass would keep the
            // last drawn texture alive after every owner let it go.
            if (NiD3DTextureStage* stage = pass->GetStage(s)) {
                SetupObjectTexture(*stage, texturing, effects);
                stage->DecRefCount();
            }
        }
    }
    return 0;
}

// Finds the stage's texture and fills in the sampler states that depend on it. Nonzero effect
// flags take precedence: the object flags then no longer choose a map, even if the effect is not
// found. When no source is found, the clamp and filter modes stay 0.
void NiBinaryShader::SetupObjectTexture(NiD3DTextureStage& stage, NiTexturingProperty* texturing,
                                        NiDynamicEffectState* effects) const {
    std::uint32_t clamp = 0;
    std::uint32_t filter = 0;
    NiTexture* texture = nullptr;
    NiD3DTextureStageGroup* group = stage.GetTextureStageGroup();
    const std::uint32_t flags = stage.GetObjTextureFlags();
    const std::uint16_t effectFlags = stage.GetDynamicEffectTextureFlags();
    const bool withCoords = (flags >> 28) == kBinaryShaderSourceWithCoords;
    std::uint32_t index = 0;
    bool save = false;
    const bool hasIndex = group && group->GetStageState(D3DTSS_TEXCOORDINDEX, index, save);

    if (effectFlags == 0) {
        NiTexturingProperty::Map* map =
            (flags != 0 && texturing) ? BinaryShaderObjectMap(flags, *texturing) : nullptr;
        if (map) {
            texture = map->GetTexture();
            clamp = map->GetClampMode();
            filter = map->GetFilterMode();
            if (withCoords && group) {
                // In D3D9 the high word of this state holds the coordinate generation mode and the
                // low word the coordinate set, so only the low word is replaced: 0x00020001 with
                // map index 3 becomes 0x00020003. Without a stored state the stage number stands
                // in, whose high word is 0.
                const std::uint32_t present = hasIndex ? index : stage.GetStage();
                group->SetStageState(D3DTSS_TEXCOORDINDEX,
                                     (present & 0xFFFF0000u) | (map->GetTextureIndex() & 0xFFFF),
                                     save);
            }
        }
    } else if (NiTextureEffect* effect = BinaryShaderEffect(effectFlags, effects)) {
        texture = effect->GetEffectTexture();
        filter = effect->GetTextureFilter();
        clamp = effect->GetTextureClamp();
        if (withCoords) {
            // The save mark is passed on only if the group really held a coordinate index state.
            NiD3DTextureStage::ApplyProjection(effect->GetTextureCoordGen(),
                                               effect->GetWorldProjectionMatrix(),
                                               effect->GetWorldProjectionTranslation(), &stage,
                                               hasIndex && save, m_pkD3DRenderer);
        }
    }
    // With no texture found the stage keeps the one it has, and setting the same texture again is
    // skipped.
    if (texture && texture != stage.GetTexture()) {
        stage.SetTexture(texture);
    }
    if (!group || group->GetUseMapValueCount() == 0) {
        return;
    }
    // Every use-map-value state keeps its mark, so the next geometry resolves it again.
    for (std::uint32_t state = 0; state < NiD3DTextureStageGroup::SAMPLER_STATE_COUNT; ++state) {
        std::uint32_t value = 0;
        bool stateSave = false;
        bool useMap = false;
        // States with a fixed value of their own are left alone; only those marked to follow the
        // map are rewritten.
        if (!group->GetSamplerState(state, value, stateSave, useMap) || !useMap) {
            continue;
        }
        switch (state) {
        case NiD3DTextureStageGroup::SAMP_ADDRESSU:
            value = NiD3DTextureStage::GetClampValue(clamp, false);
            break;
        case NiD3DTextureStageGroup::SAMP_ADDRESSV:
            value = NiD3DTextureStage::GetClampValue(clamp, true);
            break;
        case NiD3DTextureStageGroup::SAMP_MAGFILTER:
            value = NiD3DTextureStage::GetFilterValue(filter, 0);
            break;
        case NiD3DTextureStageGroup::SAMP_MINFILTER:
            value = NiD3DTextureStage::GetFilterValue(filter, 1);
            break;
        case NiD3DTextureStageGroup::SAMP_MIPFILTER:
            value = NiD3DTextureStage::GetFilterValue(filter, 2);
            break;
        default:
            continue;
        }
        group->SetSamplerState(state, value, stateSave, true);
    }
}

// Computes the bone matrices on the first pass only. Later passes of the same geometry rely on
// that result, so pass 0 has to come first.
void NiBinaryShader::SendBoneMatrices(NiSkinInstance* skin, const NiTransform& world) {
    if (m_uiCurrentPass == 0 && m_pkD3DRenderer) {
        m_pkD3DRenderer->CalculateBoneMatrices(skin, world, true, m_uiBoneMatrixRegisters,
                                               m_uiBoneCalcMethod == 1);
    }
}

std::uint32_t NiBinaryShader::SetupTransformations(
    NiGeometry* geometry, NiSkinInstance* skin, NiSkinPartition::Partition* partition,
    NiDX9GeometryBufferData* buffer, NiPropertyState* properties, NiDynamicEffectState* effects,
    const NiTransform& world, const NiBound& bound) {
    if (!m_pkD3DRenderer || !m_pkD3DRenderState) {
        return 0;
    }
    // With more than four bones per partition, skinned geometry takes this path even if the
    // current pass has no vertex shader, so the base class's version is never reached for it.
    if (m_uiBonesPerPartition > 4 && partition) {
        SendBoneMatrices(skin, world);
        m_pkD3DRenderState->SetBlendBoneCount(partition->m_usBonesPerVertex);
        m_pkD3DRenderer->SetModelTransform(world, false);
        return 0;
    }
    // A pass without a vertex shader leaves its transforms to the base class.
    if (!m_spCurrentPass || !m_spCurrentPass->GetVertexShader()) {
        return NiD3DShader::SetupTransformations(geometry, skin, partition, buffer, properties,
                                                 effects, world, bound);
    }
    if (partition) {
        SendBoneMatrices(skin, world);
    }
    // Geometry without a partition sets the count to 0, so the bone count of a skinned geometry
    // drawn before it does not carry over.
    m_pkD3DRenderState->SetBlendBoneCount(partition ? partition->m_usBonesPerVertex : 0);
    m_pkD3DRenderer->SetModelTransform(world, false);
    return 0;
}

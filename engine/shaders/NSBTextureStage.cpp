/*
 * Holds one texture stage as plain data, moves it to and from a binary shader file, and copies it
 * into a renderer stage when a shader is built. Saving and loading walk the same fields in the
 * same order, with the two state groups stored as optional parts. The groups belong to the stage,
 * whether made through the getters or by loading, and an absent one means there are no states to
 * apply.
 */
#include "engine/shaders/NSBTextureStage.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "engine/renderer_dx9/NiD3DTextureStage.h"
#include "engine/shaders/NSBUtility.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr float kNSBIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Reads an optional group into the member, replacing what it held.
bool LoadNSBStageGroup(NiBinaryStream& stream, std::unique_ptr<NSBStateGroup>& group) {
    // Cleared first because a presence flag of 0 leaves the raw pointer null, and the stage must
    // then end up without a group. A failed load leaves it empty too.
    group.reset();
    NSBStateGroup* read = nullptr;
    const bool ok = LoadOptionalStateGroup(stream, read);
    group.reset(read);
    return ok;
}

} // namespace

NSBTextureStage::NSBTextureStage() {
    std::copy_n(kNSBIdentity, 16, m_afTransform);
}

void NSBTextureStage::SetName(const char* name) {
    NSBSetText(m_kName, name);
}

void NSBTextureStage::SetGlobalName(const char* name) {
    NSBSetText(m_kGlobalName, name);
}

void NSBTextureStage::SetTextureTransform(const float* matrix) {
    if (matrix) {
        std::copy_n(matrix, 16, m_afTransform);
    }
}

// Asking for the group also changes what is saved: even without states in it, the file then gets a
// presence flag of 1. The Find methods look without creating.
NSBStateGroup* NSBTextureStage::GetTextureStageGroup() {
    if (!m_pkStageGroup) {
        m_pkStageGroup = std::make_unique<NSBStateGroup>();
    }
    return m_pkStageGroup.get();
}

NSBStateGroup* NSBTextureStage::GetSamplerStageGroup() {
    if (!m_pkSamplerGroup) {
        m_pkSamplerGroup = std::make_unique<NSBStateGroup>();
    }
    return m_pkSamplerGroup.get();
}

// The write order is the file format, so a field added or moved here needs the same change in
// LoadBinary. The 16-bit effect flags are widened to a 32-bit word.
bool NSBTextureStage::SaveBinary(NiBinaryStream& stream) {
    return NSBWriteText(stream, m_kName) && stream.WriteUInt32(m_uiStage) &&
           stream.WriteUInt32(m_uiTextureFlags) &&
           SaveOptionalStateGroup(stream, m_pkStageGroup.get()) &&
           SaveOptionalStateGroup(stream, m_pkSamplerGroup.get()) &&
           NSBWriteBool(stream, m_bUseTextureTransform) && stream.WriteValues(m_afTransform, 16) &&
           stream.WriteUInt32(m_uiTransformFlags) && NSBWriteText(stream, m_kGlobalName) &&
           stream.WriteUInt32(m_usDynamicEffectFlags);
}

bool NSBTextureStage::LoadBinary(NiBinaryStream& stream) {
    // Reading stops at the first failure, with the members read so far already replaced.
    if (!NSBReadText(stream, m_kName) || !stream.ReadUInt32(m_uiStage) ||
        !stream.ReadUInt32(m_uiTextureFlags) || !LoadNSBStageGroup(stream, m_pkStageGroup) ||
        !LoadNSBStageGroup(stream, m_pkSamplerGroup) ||
        !NSBReadBool(stream, m_bUseTextureTransform) || !stream.ReadValues(m_afTransform, 16) ||
        !stream.ReadUInt32(m_uiTransformFlags) || !NSBReadText(stream, m_kGlobalName)) {
        return false;
    }
    // Files older than kDynamicEffect do not hold this word, and reading it would consume the data
    // that follows the stage. The member then keeps its value, 0 in a new stage.
    if (NSBGetReadVersion() >= NSBVersion::kDynamicEffect) {
        std::uint32_t flags = 0;
        if (!stream.ReadUInt32(flags)) {
            return false;
        }
        m_usDynamicEffectFlags = static_cast<std::uint16_t>(flags);
    }
    return true;
}

bool NSBTextureStage::SetupNiD3DTextureStage(NiD3DTextureStage& stage) const {
    stage.SetStage(m_uiStage);
    stage.SetObjTextureFlags(m_uiTextureFlags);
    stage.SetTextureTransformFlags(m_uiTransformFlags, m_kGlobalName.Get());
    // A global source: the stage keeps its own copy of the global constant's matrix,
    // which the shader registered for the time its stages are built.
    std::uint32_t size = 0;
    const void* global = nullptr;
    // The size test guards the copy below, which reads sizeof(D3DMATRIX) bytes. When one of the
    // tests fails, no global matrix is set here and the setup goes on.
    if ((m_uiTransformFlags & NiD3DTextureStage::TT_SOURCE_MASK) ==
            NiD3DTextureStage::TT_SOURCE_GLOBAL &&
        m_kGlobalName.Get() && GetGlobalShaderConstant(m_kGlobalName.Get(), size, global) &&
        global && size >= sizeof(D3DMATRIX)) {
        D3DMATRIX matrix{};
        std::memcpy(&matrix, global, sizeof(matrix));
        stage.SetGlobalTransform(&matrix);
    }
    stage.SetDynamicEffectTextureFlags(m_usDynamicEffectFlags);
    // An absent or empty group is skipped before the renderer stage is asked for its own.
    if (m_pkStageGroup && m_pkStageGroup->GetStateCount() != 0) {
        m_pkStageGroup->SetupTextureStageGroup(*stage.GetTextureStageGroup());
    }
    if (m_pkSamplerGroup && m_pkSamplerGroup->GetStateCount() != 0) {
        // Sampler states go into the same renderer group as the stage states, through their own
        // conversion.
        m_pkSamplerGroup->SetupSamplerStageGroup(*stage.GetTextureStageGroup());
    }
    D3DMATRIX matrix{};
    std::memcpy(&matrix, m_afTransform, sizeof(m_afTransform));
    stage.SetTextureTransformation(matrix);
    return true;
}

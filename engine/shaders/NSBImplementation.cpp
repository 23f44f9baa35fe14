/*
 * Loads and saves one implementation of a binary shader and sets up an NiBinaryShader from it. The
 * requirements, render states, constant maps and passes are optional parts, created when first
 * asked for or when a stream contains them. LoadBinary follows the version from NSBGetReadVersion,
 * which must be in place beforehand, while SaveBinary writes a single layout. SetupNiBinaryShader
 * then passes the requirements on, has the maps and states converted to renderer objects, and
 * builds a renderer pass from each stored one.
 */
#include "engine/shaders/NSBImplementation.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/shaders/NSBUtility.h"
#include "engine/shaders/NiBinaryShader.h"

// The order must match LoadBinary. The two software processing flags stand last, so that reading
// an older file can stop in front of them.
bool NSBHardwareRequirements::SaveBinary(NiBinaryStream& stream) const {
    return stream.WriteUInt32(m_uiPSVersion) && stream.WriteUInt32(m_uiVSVersion) &&
           stream.WriteUInt32(m_uiUserVersion) && stream.WriteUInt32(m_uiPlatformFlags) &&
           NSBWriteBool(stream, m_bUsesNiRenderState) &&
           NSBWriteBool(stream, m_bUsesNiLightState) &&
           stream.WriteUInt32(m_uiBonesPerPartition) &&
           stream.WriteUInt32(m_uiBoneMatrixRegisters) && stream.WriteUInt32(m_uiBoneCalcMethod) &&
           stream.WriteUInt32(m_uiBinormalTangentMethod) &&
           NSBWriteBool(stream, m_bSoftwareVPAcceptable) &&
           NSBWriteBool(stream, m_bSoftwareVPRequired);
}

bool NSBHardwareRequirements::LoadBinary(NiBinaryStream& stream) {
    if (!stream.ReadUInt32(m_uiPSVersion) || !stream.ReadUInt32(m_uiVSVersion) ||
        !stream.ReadUInt32(m_uiUserVersion) || !stream.ReadUInt32(m_uiPlatformFlags) ||
        !NSBReadBool(stream, m_bUsesNiRenderState) || !NSBReadBool(stream, m_bUsesNiLightState) ||
        !stream.ReadUInt32(m_uiBonesPerPartition) || !stream.ReadUInt32(m_uiBoneMatrixRegisters) ||
        !stream.ReadUInt32(m_uiBoneCalcMethod) || !stream.ReadUInt32(m_uiBinormalTangentMethod)) {
        return false;
    }
    // Files before this version hold no software processing flags; both members keep the values
    // they had.
    if (NSBGetReadVersion() < NSBVersion::kSoftwareVP) {
        return true;
    }
    return NSBReadBool(stream, m_bSoftwareVPAcceptable) &&
           NSBReadBool(stream, m_bSoftwareVPRequired);
}

NSBImplementation::NSBImplementation() = default;

// The array holds plain pointers, so the passes have to be deleted by hand; the smart pointer
// members release their objects themselves.
NSBImplementation::~NSBImplementation() {
    DeletePasses();
}

// The array may have empty slots, and deleting null does nothing. Emptying it afterwards leaves no
// pointers to deleted passes.
void NSBImplementation::DeletePasses() {
    for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
        delete m_kPasses.GetAt(i);
    }
    m_kPasses.RemoveAll();
}

void NSBImplementation::SetName(const char* name) {
    NSBSetText(m_kName, name);
}

void NSBImplementation::SetDesc(const char* description) {
    NSBSetText(m_kDesc, description);
}

void NSBImplementation::SetClassName(const char* name) {
    NSBSetText(m_kClassName, name);
}

void NSBImplementation::SetPackingDef(const char* name) {
    NSBSetText(m_kPackingDef, name);
}

// Asking creates the object, and SaveBinary will then write a requirements block. To look without
// that effect, use GetEffectiveRequirements.
NSBHardwareRequirements* NSBImplementation::GetRequirements() {
    if (!m_pkRequirements) {
        m_pkRequirements = std::make_unique<NSBHardwareRequirements>();
    }
    return m_pkRequirements.get();
}

// Works on a copy, or on defaults when there are no requirements. The need for software processing
// that LoadBinary gathered from the passes is merged into the copy only, so it doesn't reach a
// saved file.
NSBHardwareRequirements NSBImplementation::GetEffectiveRequirements() const {
    NSBHardwareRequirements requirements =
        m_pkRequirements ? *m_pkRequirements : NSBHardwareRequirements{};
    requirements.m_bSoftwareVPRequired =
        requirements.m_bSoftwareVPRequired || m_bPassesNeedSoftwareVP;
    return requirements;
}

NSBStateGroup* NSBImplementation::GetRenderStateGroup() {
    if (!m_pkRenderStates) {
        m_pkRenderStates = std::make_unique<NSBStateGroup>();
    }
    return m_pkRenderStates.get();
}

// The map is created with the pixel type because GetD3DSCM_Pixel returns null for any other; the
// vertex getter does the same with its own type.
NSBConstantMap* NSBImplementation::GetPixelConstantMap() {
    if (!m_spPixelMap) {
        m_spPixelMap = new NSBConstantMap(NSBConstantMap::PROGRAM_PIXEL);
    }
    return m_spPixelMap;
}

NSBConstantMap* NSBImplementation::GetVertexConstantMap() {
    if (!m_spVertexMap) {
        m_spVertexMap = new NSBConstantMap(NSBConstantMap::PROGRAM_VERTEX);
    }
    return m_spVertexMap;
}

// With create, an empty slot gets a new pass that the array owns. Asking for a high index first
// leaves the slots below it empty, which the loops over the passes allow for.
NSBPass* NSBImplementation::GetPass(std::uint32_t index, bool create) {
    if (NSBPass* pass = m_kPasses.GetAt(index)) {
        return pass;
    }
    if (!create) {
        return nullptr;
    }
    // The new size is the index plus the grow step: index 4 with a step of 1 gives 5 slots, the
    // last of them being the one needed.
    if (index >= m_kPasses.GetAllocatedSize()) {
        m_kPasses.SetAllocatedSize(index + m_kPasses.GetGrowBy());
    }
    auto* pass = new NSBPass;
    m_kPasses.SetAt(index, pass);
    return pass;
}

// Optional requirements are preceded by 1 or 0, which LoadBinary reads to know whether the block
// follows.
bool NSBImplementation::SaveBinary(NiBinaryStream& stream) {
    if (!NSBWriteText(stream, m_kName) || !NSBWriteText(stream, m_kDesc) ||
        !NSBWriteText(stream, m_kClassName) ||
        !stream.WriteUInt32(static_cast<std::uint32_t>(m_iIndex)) ||
        !stream.WriteUInt32(m_pkRequirements ? 1u : 0u) ||
        (m_pkRequirements && !m_pkRequirements->SaveBinary(stream)) ||
        !NSBSaveUserData(stream, m_spUserData) || !NSBWriteText(stream, m_kPackingDef) ||
        !SaveOptionalStateGroup(stream, m_pkRenderStates.get()) ||
        !SaveOptionalConstantMap(stream, m_spPixelMap) ||
        !SaveOptionalConstantMap(stream, m_spVertexMap) ||
        !stream.WriteUInt32(m_kPasses.GetEffectiveSize())) {
        return false;
    }
    // Empty slots are skipped and positions are not stored, so passes in slots 0 and 2 come back
    // in slots 0 and 1.
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
        if (NSBPass* pass = m_kPasses.GetAt(i)) {
            if (!pass->SaveBinary(stream)) {
                return false;
            }
            ++written;
        }
    }
    // The pass count went out before the passes, so it has to equal the number really written;
    // otherwise a reader would stop early or run into the flag that follows.
    return written == m_kPasses.GetEffectiveSize() && NSBWriteBool(stream, m_bSoftwareVP);
}

bool NSBImplementation::LoadBinary(NiBinaryStream& stream) {
    // Dropped before anything is read, so that an early failure doesn't leave the previous states
    // and maps beside newly read names.
    m_pkRenderStates.reset();
    m_spPixelMap = nullptr;
    m_spVertexMap = nullptr;
    const std::uint32_t version = NSBGetReadVersion();
    std::uint32_t index = 0;
    std::uint32_t present = 0;
    if (!NSBReadText(stream, m_kName) || !NSBReadText(stream, m_kDesc) ||
        (version >= NSBVersion::kClassName && !NSBReadText(stream, m_kClassName)) ||
        !stream.ReadUInt32(index) || !stream.ReadUInt32(present)) {
        return false;
    }
    // The index travels as unsigned; the cast restores negative values, so -1 is stored as
    // 0xFFFFFFFF and becomes -1 again.
    m_iIndex = static_cast<std::int32_t>(index);
    if (present == 1 && !GetRequirements()->LoadBinary(stream)) {
        return false;
    }
    if (version >= NSBVersion::kUserData && !NSBLoadUserData(stream, m_spUserData)) {
        return false;
    }
    NSBStateGroup* states = nullptr;
    NSBConstantMap* pixel = nullptr;
    NSBConstantMap* vertex = nullptr;
    std::uint32_t count = 0;
    const bool read = NSBReadText(stream, m_kPackingDef) &&
                      LoadOptionalStateGroup(stream, states) &&
                      LoadOptionalConstantMap(stream, pixel) &&
                      LoadOptionalConstantMap(stream, vertex) && stream.ReadUInt32(count);
    // The parts are handed to their owners before the result is checked, so those loaded ahead of
    // a failure are still released.
    m_pkRenderStates.reset(states);
    m_spPixelMap = pixel;
    m_spVertexMap = vertex;
    if (!read) {
        return false;
    }
    // The old passes go only after everything before the new ones has been read. The flag restarts
    // with them, as the loop below only ever turns it on.
    DeletePasses();
    m_bPassesNeedSoftwareVP = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* pass = new NSBPass;
        // The array grows with the passes read, not with the count announced.
        if (i >= m_kPasses.GetAllocatedSize()) {
            // Starts with 4 slots and doubles when full: pass 4 makes it 8, pass 8 makes it 16.
            m_kPasses.SetAllocatedSize(i < 4 ? 4 : i * 2);
        }
        // Stored before its contents are read, so that if the read fails the array already owns
        // the pass and DeletePasses will free it.
        m_kPasses.SetAt(i, pass);
        if (!pass->LoadBinary(stream)) {
            return false;
        }
        m_bPassesNeedSoftwareVP = m_bPassesNeedSoftwareVP || pass->GetSoftwareVertexProcessing();
    }
    // Older files end with the passes and leave this false; newer ones have the flag as their last
    // field.
    m_bSoftwareVP = false;
    return version < NSBVersion::kSoftwareVP || NSBReadBool(stream, m_bSoftwareVP);
}

// Settings are applied as it goes and not undone, so after a false result the shader may be partly
// set up.
bool NSBImplementation::SetupNiBinaryShader(NiBinaryShader& shader, NiShaderDesc* description) {
    const NSBHardwareRequirements requirements = GetEffectiveRequirements();
    shader.SetUpdateRenderStates(requirements.m_bUsesNiRenderState);
    shader.SetUpdateLights(requirements.m_bUsesNiLightState);
    shader.SetBonesPerPartition(requirements.m_uiBonesPerPartition);
    shader.SetBinormalTangentMethod(requirements.m_uiBinormalTangentMethod);
    shader.SetBoneMatrixRegisters(requirements.m_uiBoneMatrixRegisters);
    shader.SetBoneCalcMethod(requirements.m_uiBoneCalcMethod);

    NiDX9Renderer* renderer = shader.GetD3DRenderer();
    shader.SetPixelConstantMap(
        m_spPixelMap ? m_spPixelMap->GetD3DSCM_Pixel(renderer, description) : nullptr);
    shader.SetVertexConstantMap(
        m_spVertexMap ? m_spVertexMap->GetD3DSCM_Vertex(renderer, description) : nullptr);

    NiD3DRenderStateGroup* group = nullptr;
    // A group without states counts as none, since GetRenderStateGroup creates an empty one just
    // by being called. The shader is then given null.
    if (m_pkRenderStates && m_pkRenderStates->GetStateCount() != 0) {
        group = new NiD3DRenderStateGroup;
        if (!m_pkRenderStates->SetupRenderStateGroup(*group)) {
            // The shader has not received the group yet, so it must be freed here.
            delete group;
            return false;
        }
    }
    shader.SetRenderStateGroup(group);

    for (std::uint32_t i = 0; i < m_kPasses.GetSize(); ++i) {
        NSBPass* source = m_kPasses.GetAt(i);
        if (!source) {
            continue;
        }
        // A vertex program file for either platform is enough to require a packing definition.
        const bool vertexPrograms = source->GetVertexShaderProgramFile() ||
                                    source->GetVertexShaderProgramFileXenon();
        if (vertexPrograms && !m_kPackingDef.Get()) {
            NiShaderFactory::ReportError(
                1, false,
                "* ERROR: NSBImplementation::SetupNiBinaryShader\n"
                "    Failed to find packing definition for implementation that uses vertex "
                "shaders.\n"
                "    Shader %s, implementation %s\n",
                shader.GetName() ? shader.GetName() : "", m_kName.Get() ? m_kName.Get() : "");
            return false;
        }
        // Changes the stored pass itself, so the setting remains after this call. It comes before
        // SetupNiD3DPass so that the renderer pass is built from the updated source.
        if (m_bSoftwareVP) {
            source->SetSoftwareVertexProcessing(true);
        }
        NiD3DPassPtr pass = new NiD3DPass;
        if (!source->SetupNiD3DPass(*pass, description)) {
            return false;
        }
        // Inserting at the current count appends, so the shader's passes stay in order and without
        // gaps even where empty slots were skipped.
        shader.InsertPass(shader.GetPassCount(), pass);
    }
    return true;
}

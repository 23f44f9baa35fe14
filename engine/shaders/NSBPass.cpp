/*
 * Holds one pass between the caller or file that describes it and the Direct3D pass built from it.
 * Render states and constant maps stay null until a getter asks for them or a file supplies them.
 * LoadBinary reads the parts in the order SaveBinary writes them, with branches for older layouts
 * chosen by NSBGetReadVersion, which must be set beforehand. SetupNiD3DPass then carries the
 * result over into a given NiD3DPass. The pass owns its stages as raw pointers, which DeleteStages
 * frees.
 */
#include "engine/shaders/NSBPass.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiD3DRenderStateGroup.h"
#include "engine/shaders/NSBUtility.h"

namespace {

// The group takes over whatever the read handed back before the result is returned, so a group
// from a failed read is freed too.
bool LoadNSBPassStates(NiBinaryStream& stream, std::unique_ptr<NSBStateGroup>& group) {
    NSBStateGroup* read = nullptr;
    const bool ok = LoadOptionalStateGroup(stream, read);
    group.reset(read);
    return ok;
}

bool LoadNSBPassMap(NiBinaryStream& stream, NSBConstantMapPtr& map) {
    NSBConstantMap* read = nullptr;
    const bool ok = LoadOptionalConstantMap(stream, read);
    map = read;
    return ok;
}

} // namespace

NSBPass::NSBPass() = default;

NSBPass::~NSBPass() {
    DeleteStages();
}

void NSBPass::DeleteStages() {
    for (std::uint32_t i = 0; i < m_kStages.GetSize(); ++i) {
        delete m_kStages.GetAt(i);
    }
    m_kStages.RemoveAll();
}

void NSBPass::SetName(const char* name) {
    NSBSetText(m_kName, name);
}

NSBStateGroup* NSBPass::GetRenderStateGroup() {
    if (!m_pkRenderStates) {
        m_pkRenderStates = std::make_unique<NSBStateGroup>();
    }
    return m_pkRenderStates.get();
}

NSBConstantMap* NSBPass::GetPixelConstantMap() {
    if (!m_spPixelMap) {
        m_spPixelMap = new NSBConstantMap(NSBConstantMap::PROGRAM_PIXEL);
    }
    return m_spPixelMap;
}

NSBConstantMap* NSBPass::GetVertexConstantMap() {
    if (!m_spVertexMap) {
        m_spVertexMap = new NSBConstantMap(NSBConstantMap::PROGRAM_VERTEX);
    }
    return m_spVertexMap;
}

void NSBPass::SetPixelShaderProgramFile(const char* file) {
    NSBSetText(m_kPSFile, file);
}
void NSBPass::SetPixelShaderProgramFileXenon(const char* file) {
    NSBSetText(m_kPSFileXenon, file);
}
void NSBPass::SetPixelShaderEntryPoint(const char* entry) {
    NSBSetText(m_kPSEntry, entry);
}
void NSBPass::SetPixelShaderTarget(const char* target) {
    NSBSetText(m_kPSTarget, target);
}
void NSBPass::SetVertexShaderProgramFile(const char* file) {
    NSBSetText(m_kVSFile, file);
}
void NSBPass::SetVertexShaderProgramFileXenon(const char* file) {
    NSBSetText(m_kVSFileXenon, file);
}
void NSBPass::SetVertexShaderEntryPoint(const char* entry) {
    NSBSetText(m_kVSEntry, entry);
}
void NSBPass::SetVertexShaderTarget(const char* target) {
    NSBSetText(m_kVSTarget, target);
}

// Asking an empty pass for stage 2 with create makes stages 0, 1 and 2, numbered so, and returns
// the last. An index of 16 or more is refused before the array is touched, which bounds its
// growth.
NSBTextureStage* NSBPass::GetStage(std::uint32_t index, bool create) {
    if (index >= kMaxStages) {
        return nullptr;
    }
    if (NSBTextureStage* stage = m_kStages.GetAt(index)) {
        return stage;
    }
    if (!create) {
        return nullptr;
    }
    if (index >= m_kStages.GetAllocatedSize()) {
        m_kStages.SetAllocatedSize(index + 1);
    }
    // Every missing stage up to the index is made, so no slot below the count is empty.
    for (std::uint32_t i = 0; i <= index; ++i) {
        if (!m_kStages.GetAt(i)) {
            auto* stage = new NSBTextureStage;
            stage->SetStage(i);
            m_kStages.SetAt(i, stage);
        }
    }
    return m_kStages.GetAt(index);
}

// Writes the newest of the layouts LoadProgramBlock knows: file, Xenon file, entry point, target.
// A change here needs a new version and a branch there.
bool NSBPass::SaveProgramBlock(NiBinaryStream& stream, const NiHeapString& file,
                               const NiHeapString& xenon, const NiHeapString& entry,
                               const NiHeapString& target) const {
    return NSBWriteText(stream, file) && NSBWriteText(stream, xenon) &&
           NSBWriteText(stream, entry) && NSBWriteText(stream, target);
}

// The number of texts depends on the version: one for a pixel and three for a vertex program in
// the first, five in those before kTwoPlatforms, four since. Reading a wrong number would put
// everything after it out of step.
bool NSBPass::LoadProgramBlock(NiBinaryStream& stream, NiHeapString& file, NiHeapString& xenon,
                               NiHeapString& entry, NiHeapString& target, bool vertex) {
    const std::uint32_t version = NSBGetReadVersion();
    if (version == NSBVersion::kFirst) {
        // One file name for both platforms; only vertex programs name an entry point
        // and a target.
        if (!NSBReadText(stream, file)) {
            return false;
        }
        xenon = file;
        return !vertex || (NSBReadText(stream, entry) && NSBReadText(stream, target));
    }
    if (version < NSBVersion::kTwoPlatforms) {
        // Two leading texts are read just to get past them; the third is the file name, and xenon
        // stays as it was.
        NiHeapString dropped;
        if (!NSBReadText(stream, dropped) || !NSBReadText(stream, dropped) ||
            !NSBReadText(stream, file)) {
            return false;
        }
    } else if (!NSBReadText(stream, file) || !NSBReadText(stream, xenon)) {
        return false;
    }
    return NSBReadText(stream, entry) && NSBReadText(stream, target);
}

bool NSBPass::SaveBinary(NiBinaryStream& stream) {
    if (!NSBWriteText(stream, m_kName) || !NSBSaveUserData(stream, m_spUserData) ||
        !SaveOptionalStateGroup(stream, m_pkRenderStates.get()) ||
        !SaveProgramBlock(stream, m_kPSFile, m_kPSFileXenon, m_kPSEntry, m_kPSTarget) ||
        !SaveOptionalConstantMap(stream, m_spPixelMap) ||
        !SaveProgramBlock(stream, m_kVSFile, m_kVSFileXenon, m_kVSEntry, m_kVSTarget) ||
        !SaveOptionalConstantMap(stream, m_spVertexMap) || !NSBWriteBool(stream, m_bSoftwareVP) ||
        !stream.WriteUInt32(m_kStages.GetEffectiveSize())) {
        return false;
    }
    // Empty slots are skipped without a trace in the file, so LoadBinary packs the stages from
    // slot 0 on. The tally has to match the count already written, or the reader would look for a
    // different number of stages.
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < m_kStages.GetSize(); ++i) {
        if (NSBTextureStage* stage = m_kStages.GetAt(i)) {
            if (!stage->SaveBinary(stream)) {
                return false;
            }
            ++written;
        }
    }
    return written == m_kStages.GetEffectiveSize();
}

bool NSBPass::LoadBinary(NiBinaryStream& stream) {
    // Dropped before the first read, so an early failure leaves no old states or maps; the old
    // stages go only after the fixed part has been read.
    m_pkRenderStates.reset();
    m_spPixelMap = nullptr;
    m_spVertexMap = nullptr;
    if (!NSBReadText(stream, m_kName)) {
        return false;
    }
    // Older files hold no user data here; trying to read it would consume the bytes of the next
    // part.
    if (NSBGetReadVersion() >= NSBVersion::kUserData && !NSBLoadUserData(stream, m_spUserData)) {
        return false;
    }
    std::uint32_t count = 0;
    if (!LoadNSBPassStates(stream, m_pkRenderStates) ||
        !LoadProgramBlock(stream, m_kPSFile, m_kPSFileXenon, m_kPSEntry, m_kPSTarget, false) ||
        !LoadNSBPassMap(stream, m_spPixelMap) ||
        !LoadProgramBlock(stream, m_kVSFile, m_kVSFileXenon, m_kVSEntry, m_kVSTarget, true) ||
        !LoadNSBPassMap(stream, m_spVertexMap) || !NSBReadBool(stream, m_bSoftwareVP) ||
        !stream.ReadUInt32(count)) {
        return false;
    }
    DeleteStages();
    if (count > kMaxStages) {
        return false;
    }
    // Stages are stored at their file positions as they are read.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* stage = new NSBTextureStage;
        // From an empty array, ten stages size it to 8 at i = 0 and to 16 at i = 8; count is at
        // most 16, so no further step is needed.
        if (i >= m_kStages.GetAllocatedSize()) {
            m_kStages.SetAllocatedSize(i < 8 ? 8 : kMaxStages);
        }
        // Stored before it is read, so that on failure the pass already owns the stage and frees
        // it later.
        m_kStages.SetAt(i, stage);
        // The stage's own number is not set from i here, so it is checked against the limit
        // separately.
        if (!stage->LoadBinary(stream) || stage->GetStage() >= kMaxStages) {
            return false;
        }
    }
    return true;
}

bool NSBPass::SetupNiD3DPass(NiD3DPass& pass, NiShaderDesc* description) {
    NiD3DRenderStateGroup* group = nullptr;
    // A group without states counts as none: the Direct3D pass then gets null.
    if (m_pkRenderStates && m_pkRenderStates->GetStateCount() != 0) {
        group = NiD3DRenderStateGroup::CreateFromPool();
        if (!m_pkRenderStates->SetupRenderStateGroup(*group)) {
            // Not yet handed to the pass, so it has to go back to the pool here.
            NiD3DRenderStateGroup::ReturnToPool(group);
            return false;
        }
    }
    pass.SetRenderStateGroup(group);

    NiDX9Renderer* renderer = NiD3DPass::GetD3DRenderer();
    pass.SetPixelConstantMap(m_spPixelMap ? m_spPixelMap->GetD3DSCM_Pixel(renderer, description)
                                          : nullptr);
    pass.SetVertexConstantMap(
        m_spVertexMap ? m_spVertexMap->GetD3DSCM_Vertex(renderer, description) : nullptr);

    pass.SetVertexShaderProgramFileName(m_kVSFile.Get());
    pass.SetVertexShaderProgramEntryPoint(m_kVSEntry.Get());
    pass.SetVertexShaderProgramShaderTarget(m_kVSTarget.Get());
    pass.SetPixelShaderProgramFileName(m_kPSFile.Get());
    pass.SetPixelShaderProgramEntryPoint(m_kPSEntry.Get());
    pass.SetPixelShaderProgramShaderTarget(m_kPSTarget.Get());
    pass.SetSoftwareVertexProcessing(m_bSoftwareVP);

    // The device may sample fewer textures than kMaxStages allows, so a pass that loaded well can
    // still fail here, with its states, maps and names already set.
    if (m_kStages.GetSize() > NiD3DPass::GetMaxSamplerStages()) {
        return false;
    }
    for (std::uint32_t i = 0; i < m_kStages.GetSize(); ++i) {
        const NSBTextureStage* source = m_kStages.GetAt(i);
        if (!source) {
            continue;
        }
        NiD3DTextureStage* stage = pass.GetStage(i);
        if (!stage) {
            // The reference holds a new stage through its setup; if that fails, the release below
            // lets the stage go.
            stage = new NiD3DTextureStage;
            stage->IncRefCount();
        }
        const bool ok = source->SetupNiD3DTextureStage(*stage);
        if (ok) {
            pass.SetStage(i, stage);
        }
        stage->DecRefCount();
        if (!ok) {
            return false;
        }
    }
    return true;
}

/*
 * Keeps a shader's packing definitions and implementations, moves them to and from a file, and
 * describes the shader to the rest of the engine. Save and Load open a file and hand over to
 * SaveBinary and LoadBinary, which deal with the header and the byte order and leave the content
 * to SaveBody and LoadBody. Each implementation loaded widens the version ranges through
 * AddRequirements, and GetShaderDesc reads those ranges, so it belongs after loading or building.
 * Both containers hold raw pointers that the shader owns and DeleteContents frees.
 */
#include "engine/shaders/NSBShader.h"

#include "engine/core/NiBinaryStream.h"
#include "engine/core/NiFile.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "engine/shaders/NSBUtility.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kNSBFileBufferSize = 32768;

} // namespace

NSBShader::NSBShader() = default;

NSBShader::~NSBShader() {
    ShaderDebugMessage("Killing NSBShader %s\n", m_kName.Get() ? m_kName.Get() : "");
    m_spShaderDesc = nullptr;
    DeleteContents();
    m_spUserData = nullptr;
}

void NSBShader::DeleteContents() {
    // The map holds plain pointers, so each definition is deleted before RemoveAll; the walk has
    // already moved past an entry by the time it is deleted.
    for (auto pos = m_kPackingDefs.GetFirstPos(); pos;) {
        const char* key = nullptr;
        NSBPackingDef* definition = nullptr;
        m_kPackingDefs.GetNext(pos, key, definition);
        delete definition;
    }
    m_kPackingDefs.RemoveAll();
    for (std::uint32_t i = 0; i < m_kImplementations.GetSize(); ++i) {
        delete m_kImplementations.GetAt(i);
    }
    m_kImplementations.RemoveAll();
}

void NSBShader::SetName(const char* name) {
    NSBSetText(m_kName, name);
}

void NSBShader::SetDescription(const char* description) {
    NSBSetText(m_kDescription, description);
}

// Ranges only widen here. With 0xFFFF0200 at both ends, a version 0xFFFF0300 raises the high end
// alone; a version of 0, which asks for none, pulls the low end to 0. Platform flags gather by OR,
// so a 0 for any platform adds nothing.
void NSBShader::AddRequirements(const NSBHardwareRequirements& requirements) {
    const auto widen = [](std::uint32_t& low, std::uint32_t& high, std::uint32_t version) {
        low = std::min(low, version);
        high = std::max(high, version);
    };
    widen(m_uiMinPSVersion, m_uiMaxPSVersion, requirements.m_uiPSVersion);
    widen(m_uiMinVSVersion, m_uiMaxVSVersion, requirements.m_uiVSVersion);
    widen(m_uiMinUserVersion, m_uiMaxUserVersion, requirements.m_uiUserVersion);
    m_uiPlatformFlags |= requirements.m_uiPlatformFlags;
}

// Names compare with case. An unnamed implementation or a null name matches nothing, and empty
// slots are passed over.
NSBImplementation* NSBShader::GetImplementationByName(const char* name) const {
    for (std::uint32_t i = 0; i < m_kImplementations.GetSize(); ++i) {
        NSBImplementation* implementation = m_kImplementations.GetAt(i);
        if (implementation && implementation->GetName() && name &&
            std::strcmp(implementation->GetName(), name) == 0) {
            return implementation;
        }
    }
    return nullptr;
}

// A name already present wins and the index is ignored. Otherwise the new one takes the slot, and
// pointers to an implementation that stood there become invalid.
NSBImplementation* NSBShader::GetImplementation(const char* name, bool create,
                                                std::uint32_t index) {
    if (NSBImplementation* found = GetImplementationByName(name)) {
        return found;
    }
    if (!create) {
        return nullptr;
    }
    if (index >= m_kImplementations.GetAllocatedSize()) {
        // With a grow step of 1, index 4 gives five slots, 0 to 4.
        m_kImplementations.SetAllocatedSize(index + m_kImplementations.GetGrowBy());
    }
    // An occupied slot is overwritten: its implementation goes.
    delete m_kImplementations.GetAt(index);
    auto* implementation = new NSBImplementation;
    implementation->SetName(name);
    implementation->SetIndex(static_cast<std::int32_t>(index));
    m_kImplementations.SetAt(index, implementation);
    return implementation;
}

// A null name gets null even with create, as the name is the map's key.
NSBPackingDef* NSBShader::GetPackingDef(const char* name, bool create) {
    NSBPackingDef* definition = nullptr;
    if (name && m_kPackingDefs.Lookup(name, definition)) {
        return definition;
    }
    if (!create || !name) {
        return nullptr;
    }
    definition = new NSBPackingDef(name);
    m_kPackingDefs.SetAt(name, definition);
    return definition;
}

NiShaderDesc* NSBShader::GetShaderDesc() {
    // Built once and kept: changes to the name, attributes, implementations or ranges after the
    // first call do not reach the description.
    if (m_spShaderDesc) {
        return m_spShaderDesc;
    }
    m_spShaderDesc = new NiShaderDesc;
    NiShaderDesc& description = *m_spShaderDesc;
    description.SetName(m_kName.Get());
    description.SetDescription(m_kDescription.Get());
    // Only the two ends of each range are passed on, not the versions between.
    description.AddPixelShaderVersion(m_uiMinPSVersion);
    description.AddPixelShaderVersion(m_uiMaxPSVersion);
    description.AddVertexShaderVersion(m_uiMinVSVersion);
    description.AddVertexShaderVersion(m_uiMaxVSVersion);
    description.AddUserVersion(m_uiMinUserVersion);
    description.AddUserVersion(m_uiMaxUserVersion);
    description.AddPlatformFlags(m_uiPlatformFlags);
    for (std::uint32_t i = 0; i < m_kAttributes.GetAttributeCount(); ++i) {
        if (NiShaderAttributeDesc* attribute =
                m_kAttributes.GetAttributeAt(i)->GetShaderAttributeDesc()) {
            description.AddAttribute(attribute);
        }
    }
    description.SetNumberOfImplementations(m_kImplementations.GetEffectiveSize());
    for (std::uint32_t i = 0; i < m_kImplementations.GetSize(); ++i) {
        NSBImplementation* implementation = m_kImplementations.GetAt(i);
        if (!implementation) {
            continue;
        }
        const NSBHardwareRequirements requirements = implementation->GetEffectiveRequirements();
        // The shader as a whole takes its bone count and tangent method from the implementation in
        // slot 0; the others state theirs only in their own descriptions.
        if (i == 0) {
            description.SetBonesPerPartition(requirements.m_uiBonesPerPartition);
            description.SetBinormalTangentMethod(requirements.m_uiBinormalTangentMethod);
        }
        NiShaderRequirementDescPtr implementationDesc = new NiShaderRequirementDesc;
        implementationDesc->SetName(implementation->GetName());
        implementationDesc->SetDescription(implementation->GetDesc());
        implementationDesc->AddPixelShaderVersion(requirements.m_uiPSVersion);
        implementationDesc->AddVertexShaderVersion(requirements.m_uiVSVersion);
        implementationDesc->AddUserVersion(requirements.m_uiUserVersion);
        implementationDesc->AddPlatformFlags(requirements.m_uiPlatformFlags);
        implementationDesc->SetBonesPerPartition(requirements.m_uiBonesPerPartition);
        implementationDesc->SetBinormalTangentMethod(requirements.m_uiBinormalTangentMethod);
        implementationDesc->SetSoftwareVertexProcessingAcceptable(
            requirements.m_bSoftwareVPAcceptable);
        implementationDesc->SetSoftwareVertexProcessingRequired(
            requirements.m_bSoftwareVPRequired);
        description.SetImplementationDescription(i, implementationDesc);
    }
    return m_spShaderDesc;
}

// --- the file ------------------------------------------------------------------------

bool NSBShader::Save(const char* fileName, bool swap) {
    std::unique_ptr<NiBinaryStream> file =
        NiFile::Open(fileName, NiFile::WRITE_ONLY, kNSBFileBufferSize);
    if (!file || !file->IsGood()) {
        return false;
    }
    const bool saved = SaveBinary(*file, swap);
    if (!saved || !file->IsGood()) {
        return false;
    }
    // The file is committed when it closes; a failed flush keeps the old one.
    auto* written = dynamic_cast<NiFile*>(file.get());
    // A stream of another type has nothing to flush here and counts as saved.
    return !written || written->Flush();
}

bool NSBShader::Load(const char* fileName) {
    std::unique_ptr<NiBinaryStream> file =
        NiFile::Open(fileName, NiFile::READ_ONLY, kNSBFileBufferSize);
    if (!file || !file->IsGood()) {
        return false;
    }
    return LoadBinary(*file);
}

bool NSBShader::SaveBinary(NiBinaryStream& stream, bool swap) {
    // Magic, version and order byte are written unswapped, because the reader needs them before it
    // can know the order. The byte is 1 for an unswapped body and 0 for a swapped one.
    stream.SetEndianSwap(false);
    if (!stream.WriteUInt32(NSBVersion::kMagic) || !stream.WriteUInt32(NSBVersion::kCurrent) ||
        !stream.WriteUInt8(swap ? 0 : 1)) {
        return false;
    }
    stream.SetEndianSwap(swap);
    const bool saved = SaveBody(stream);
    // Reset on failure too, so the caller gets the stream back unswapped.
    stream.SetEndianSwap(false);
    return saved;
}

bool NSBShader::LoadBinary(NiBinaryStream& stream) {
    stream.SetEndianSwap(false);
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    // Versions above kCurrent are refused, since their layout is unknown here.
    if (!stream.ReadUInt32(magic) || magic != NSBVersion::kMagic || !stream.ReadUInt32(version) ||
        version > NSBVersion::kCurrent) {
        return false;
    }
    // Shared with the loaders of the parts, such as NSBPass::LoadBinary, which choose their layout
    // by it; it has to be set before LoadBody and hold until that returns.
    NSBSetReadVersion(version);
    // Files older than kByteOrder have no order byte and are read unswapped. In the others
    // anything but 1 means swapped, matching the 0 that SaveBinary writes.
    if (version >= NSBVersion::kByteOrder) {
        std::uint8_t order = 0;
        if (!stream.ReadUInt8(order)) {
            return false;
        }
        stream.SetEndianSwap(order != 1);
    }
    const bool loaded = LoadBody(stream);
    stream.SetEndianSwap(false);
    return loaded;
}

// The order of these calls is the file layout, which LoadBody repeats; the first failure ends the
// chain.
bool NSBShader::SaveBody(NiBinaryStream& stream) {
    return NSBWriteText(stream, m_kName) && NSBWriteText(stream, m_kDescription) &&
           NSBSaveUserData(stream, m_spUserData) && m_kGlobalAttributes.SaveBinary(stream) &&
           m_kAttributes.SaveBinary(stream) && SavePackingDefs(stream) &&
           SaveImplementations(stream);
}

bool NSBShader::LoadBody(NiBinaryStream& stream) {
    if (!NSBReadText(stream, m_kName) || !NSBReadText(stream, m_kDescription)) {
        return false;
    }
    if (NSBGetReadVersion() >= NSBVersion::kUserData && !NSBLoadUserData(stream, m_spUserData)) {
        return false;
    }
    return m_kGlobalAttributes.LoadBinary(stream) && m_kAttributes.LoadBinary(stream) &&
           LoadPackingDefs(stream) && LoadImplementations(stream);
}

bool NSBShader::SavePackingDefs(NiBinaryStream& stream) {
    const std::uint32_t count = m_kPackingDefs.GetCount();
    if (!stream.WriteUInt32(count)) {
        return false;
    }
    std::uint32_t written = 0;
    for (auto pos = m_kPackingDefs.GetFirstPos(); pos;) {
        const char* key = nullptr;
        NSBPackingDef* definition = nullptr;
        m_kPackingDefs.GetNext(pos, key, definition);
        if (!definition || !definition->SaveBinary(stream)) {
            return false;
        }
        ++written;
    }
    // The reader relies on the count written first, so a walk that met a different number makes
    // the save fail.
    return written == count;
}

bool NSBShader::LoadPackingDefs(NiBinaryStream& stream) {
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count)) {
        return false;
    }
    // Read whole first, then put in the map from the last to the first: the map puts a
    // new name at the head of its bucket, so the names of one bucket come out in file
    // order, and the file saves back as it was read.
    std::vector<std::unique_ptr<NSBPackingDef>> read;
    bool ok = true;
    // A failed read ends the loop, but the definitions before it still go in the map; the caller
    // learns of the failure from ok.
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        auto definition = std::make_unique<NSBPackingDef>();
        ok = definition->LoadBinary(stream);
        if (ok) {
            read.push_back(std::move(definition));
        }
    }
    // Walking backwards meets the last definition of a name first: of A, B and a second A in the
    // file, the second A and B are placed, and the first A is freed with the vector.
    std::set<std::string> placed;
    for (auto walk = read.rbegin(); walk != read.rend(); ++walk) {
        const char* name = (*walk)->GetName() ? (*walk)->GetName() : "";
        // A later definition of a name replaces an earlier one.
        if (!placed.insert(name).second) {
            continue;
        }
        NSBPackingDef* previous = nullptr;
        // A definition held under the name from before is freed, since SetAt replaces just the
        // pointer.
        if (m_kPackingDefs.Lookup(name, previous)) {
            delete previous;
        }
        m_kPackingDefs.SetAt(name, walk->release());
    }
    return ok;
}

bool NSBShader::SaveImplementations(NiBinaryStream& stream) {
    const std::uint32_t count = m_kImplementations.GetEffectiveSize();
    if (!stream.WriteUInt32(count)) {
        return false;
    }
    std::uint32_t written = 0;
    for (std::uint32_t i = 0; i < m_kImplementations.GetSize(); ++i) {
        if (NSBImplementation* implementation = m_kImplementations.GetAt(i)) {
            if (!implementation->SaveBinary(stream)) {
                return false;
            }
            ++written;
        }
    }
    return written == count;
}

bool NSBShader::LoadImplementations(NiBinaryStream& stream) {
    std::uint32_t count = 0;
    if (!stream.ReadUInt32(count)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Stored at its position in the file, whatever index it carries; the array grows
        // with what is read.
        if (i >= m_kImplementations.GetAllocatedSize()) {
            // Doubling leaves room for slot i: i = 4 gives 8 slots, i = 8 gives 16.
            m_kImplementations.SetAllocatedSize(i < 4 ? 4 : i * 2);
        }
        delete m_kImplementations.GetAt(i);
        auto* implementation = new NSBImplementation;
        // Stored before it is read, so the shader owns it and later frees it even when the read
        // fails.
        m_kImplementations.SetAt(i, implementation);
        if (!implementation->LoadBinary(stream)) {
            return false;
        }
        // The ranges are not in the file, so they are built up again from each implementation
        // read.
        AddRequirements(implementation->GetEffectiveRequirements());
    }
    return true;
}

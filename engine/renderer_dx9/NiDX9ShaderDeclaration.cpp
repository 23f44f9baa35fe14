/*
 * Keeps a table of vertex entries per stream and turns it on demand into a Direct3D 9 vertex
 * declaration. Changing or removing an entry drops the built declaration and raises m_bModified.
 * GetVertexDeclaration and GetVertexStride then go through UpdateD3DDeclaration, which walks the
 * valid entries, gives them packing offsets, adds up the strides and asks the device for the
 * object. Offsets and strides are products of that walk, so they say nothing about new entries
 * until it has run.
 */
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"

#include "engine/renderer_dx9/NiDX9Renderer.h"

NiImplementRTTI(NiDX9ShaderDeclaration, NiD3DShaderDeclaration);

namespace {

// The engine's enumerations as Direct3D's (the identity, kept as tables so that every
// translation goes through one place).
std::uint8_t TypeToD3D(std::uint32_t type) {
    // D3DVERTEXELEMENT9 holds type, method and usage in one byte, so a value above 255 would lose
    // its upper bits here.
    return static_cast<std::uint8_t>(type);
}
std::uint8_t MethodToD3D(std::uint32_t method) {
    return static_cast<std::uint8_t>(method);
}
std::uint8_t UsageToD3D(std::uint32_t usage) {
    return static_cast<std::uint8_t>(usage);
}

} // namespace

NiDX9ShaderDeclaration* NiDX9ShaderDeclaration::Create(NiDX9Renderer* renderer,
                                                       std::uint32_t maxEntriesPerStream,
                                                       std::uint32_t streamCount) {
    if (!renderer || !renderer->GetD3DDevice() || streamCount > renderer->GetMaxStreams()) {
        return nullptr;
    }
    auto* declaration = new NiDX9ShaderDeclaration;
    declaration->m_pkRenderer = renderer;
    declaration->m_pkVBManager = renderer->GetVBManager();
    declaration->m_pkDevice = renderer->GetD3DDevice();
    // The pointer is kept and used again whenever UpdateD3DDeclaration builds, so the declaration
    // takes its own reference on the device.
    declaration->m_pkDevice->AddRef();
    declaration->m_uiMaxStreamEntryCount = maxEntriesPerStream;
    declaration->m_uiStreamCount = streamCount;
    // A count of zero leaves a null array. That is enough because the range checks and loops use
    // the same two counts, so a null array is not indexed.
    declaration->m_pkStreamEntries.reset(streamCount ? new StreamDesc[streamCount] : nullptr);
    for (std::uint32_t stream = 0; stream < streamCount; ++stream) {
        declaration->m_pkStreamEntries[stream].m_pkEntries.reset(
            maxEntriesPerStream ? new ShaderRegisterEntry[maxEntriesPerStream] : nullptr);
    }
    return declaration;
}

// The outputs are written only for a usage that is accepted; on false they keep what the caller
// had. The index matters for texture coordinates alone: TEXCOORD with index 3 gives IP_TEXCOORD0 +
// 3 as FLOAT2.
bool NiDX9ShaderDeclaration::UsageToInput(std::uint32_t usage, std::uint32_t usageIndex,
                                          std::uint32_t& input, std::uint32_t& type,
                                          std::uint32_t& outUsage, std::uint32_t& method) {
    switch (usage) {
    case D3DDECLUSAGE_POSITION:
        input = IP_POSITION;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BLENDWEIGHT:
        input = IP_BLENDWEIGHTS;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BLENDINDICES:
        input = IP_BLENDINDICES;
        type = SPTYPE_UBYTECOLOR;
        break;
    case D3DDECLUSAGE_NORMAL:
        input = IP_NORMAL;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_TEXCOORD:
        if (usageIndex > 7) {
            return false;
        }
        input = IP_TEXCOORD0 + usageIndex;
        type = SPTYPE_FLOAT2;
        break;
    case D3DDECLUSAGE_TANGENT:
        input = IP_TANGENT;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_BINORMAL:
        input = IP_BINORMAL;
        type = SPTYPE_FLOAT3;
        break;
    case D3DDECLUSAGE_COLOR:
        input = IP_COLOR;
        type = SPTYPE_UBYTECOLOR;
        break;
    default:
        return false;
    }
    outUsage = usage;
    method = D3DDECLMETHOD_DEFAULT;
    return true;
}

NiDX9ShaderDeclaration::~NiDX9ShaderDeclaration() {
    if (m_pkD3DDecl) {
        m_pkD3DDecl->Release();
        m_pkD3DDecl = nullptr;
    }
}

// Both SetEntry and RemoveEntry end here. The device object goes at once, while m_pkElements stays
// so that the next build can reuse the array.
void NiDX9ShaderDeclaration::MarkModified() {
    m_bModified = true;
    if (m_pkD3DDecl) {
        m_pkD3DDecl->Release();
        m_pkD3DDecl = nullptr;
    }
}

bool NiDX9ShaderDeclaration::SetEntry(std::uint32_t stream, std::uint32_t entry, std::uint32_t,
                                      std::uint32_t input, std::uint32_t type, std::uint32_t usage,
                                      std::uint32_t usageIndex, std::uint32_t method) {
    if (stream >= m_uiStreamCount || entry >= m_uiMaxStreamEntryCount) {
        return false;
    }
    // The type is forced before the comparison below; otherwise a caller passing another type for
    // blend weights would look like a change on every call.
    if (input == IP_BLENDWEIGHTS) {
        type = SPTYPE_FLOAT3;
    }
    ShaderRegisterEntry& record = m_pkStreamEntries[stream].m_pkEntries[entry];
    // Returning here keeps the built declaration. Going on would release it and cost a rebuild at
    // the next query.
    if (record.m_eInput == input && record.m_eType == type && record.m_eUsage == usage &&
        record.m_uiUsageIndex == usageIndex && record.m_eMethod == method) {
        return true;
    }
    record.m_eInput = input;
    record.m_eType = type;
    record.m_eUsage = usage;
    record.m_uiUsageIndex = usageIndex;
    record.m_eMethod = method;
    MarkModified();
    return true;
}

// The reverse of UsageToInput: it derives usage and index from the input, then leaves range checks
// and storing to the other overload. An unknown input fails before any entry is touched.
bool NiDX9ShaderDeclaration::SetEntry(std::uint32_t entry, std::uint32_t shaderRegister,
                                      std::uint32_t input, std::uint32_t type,
                                      std::uint32_t stream) {
    std::uint32_t usage = 0;
    std::uint32_t usageIndex = 0;
    switch (input) {
    case IP_POSITION:
        usage = D3DDECLUSAGE_POSITION;
        break;
    case IP_BLENDWEIGHTS:
        usage = D3DDECLUSAGE_BLENDWEIGHT;
        break;
    case IP_BLENDINDICES:
        usage = D3DDECLUSAGE_BLENDINDICES;
        break;
    case IP_NORMAL:
        usage = D3DDECLUSAGE_NORMAL;
        break;
    case IP_COLOR:
        usage = D3DDECLUSAGE_COLOR;
        break;
    case IP_TANGENT:
        usage = D3DDECLUSAGE_TANGENT;
        break;
    case IP_BINORMAL:
        usage = D3DDECLUSAGE_BINORMAL;
        break;
    default:
        // The eight texture inputs must be consecutive values, since the index is the distance
        // from the first: IP_TEXCOORD0 + 2 gives index 2.
        if (input < IP_TEXCOORD0 || input > IP_TEXCOORD7) {
            return false;
        }
        usage = D3DDECLUSAGE_TEXCOORD;
        usageIndex = input - IP_TEXCOORD0;
        break;
    }
    return SetEntry(stream, entry, shaderRegister, input, type, usage, usageIndex,
                    D3DDECLMETHOD_DEFAULT);
}

bool NiDX9ShaderDeclaration::RemoveEntry(std::uint32_t entry, std::uint32_t stream) {
    if (stream >= m_uiStreamCount || entry >= m_uiMaxStreamEntryCount) {
        return false;
    }
    ShaderRegisterEntry& record = m_pkStreamEntries[stream].m_pkEntries[entry];
    // Usage, index and method keep their old values. SetEntry compares the input as well, so
    // putting the removed entry back still counts as a change.
    record.m_eInput = IP_NONE;
    record.m_eType = SPTYPE_NONE;
    MarkModified();
    return true;
}

bool NiDX9ShaderDeclaration::RemoveAllEntries(std::uint32_t stream) {
    if (stream >= m_uiStreamCount) {
        return false;
    }
    for (std::uint32_t entry = 0; entry < m_uiMaxStreamEntryCount; ++entry) {
        RemoveEntry(entry, stream);
    }
    return true;
}

std::uint32_t NiDX9ShaderDeclaration::GetVertexStride(std::uint32_t stream) {
    if (stream >= m_uiStreamCount) {
        return 0;
    }
    // Strides are added up while the elements are laid out, so a pending change must be built
    // before the value is read.
    if (m_bModified) {
        UpdateD3DDeclaration();
    }
    return m_pkStreamEntries[stream].m_uiStride;
}

// The stream count is the number of slots, including those without a valid entry, and is written
// even when the declaration is null.
bool NiDX9ShaderDeclaration::GetVertexDeclaration(IDirect3DVertexDeclaration9*& declaration,
                                                  std::uint32_t& streamCount) {
    declaration = UpdateD3DDeclaration();
    streamCount = m_uiStreamCount;
    return declaration != nullptr;
}

IDirect3DVertexDeclaration9* NiDX9ShaderDeclaration::UpdateD3DDeclaration() {
    if (!m_bModified) {
        return m_pkD3DDecl;
    }
    if (m_pkD3DDecl) {
        m_pkD3DDecl->Release();
        m_pkD3DDecl = nullptr;
    }
    // The first pass sizes the array and marks the streams that the second pass has to visit.
    // Streams with 3 and 2 valid entries give 5, and the end marker makes 6.
    std::uint32_t count = 0;
    for (std::uint32_t stream = 0; stream < m_uiStreamCount; ++stream) {
        StreamDesc& desc = m_pkStreamEntries[stream];
        std::uint32_t valid = 0;
        for (std::uint32_t entry = 0; entry < m_uiMaxStreamEntryCount; ++entry) {
            valid += desc.m_pkEntries[entry].IsValid() ? 1 : 0;
        }
        desc.m_bInUse = valid != 0;
        count += valid;
    }
    if (count) {
        ++count; // the end marker
    }
    // The array is replaced only when it is too small. One made for 6 elements serves a later
    // build of 4, and m_uiDeclSize stays 6.
    if (m_uiDeclSize < count) {
        m_pkElements.reset();
    }
    if (count == 0) {
        // A recorded size of 0 makes the next build with entries drop the old array and allocate
        // one that fits. m_bModified stays set, so the next call counts again.
        m_uiDeclSize = 0;
        m_uiCurrDeclIndex = 0;
        return nullptr;
    }
    if (!m_pkElements) {
        m_pkElements.reset(new D3DVERTEXELEMENT9[count]);
        m_uiDeclSize = count;
    }
    std::uint32_t element = 0;
    for (std::uint32_t stream = 0; stream < m_uiStreamCount; ++stream) {
        StreamDesc& desc = m_pkStreamEntries[stream];
        if (!desc.m_bInUse) {
            continue;
        }
        std::uint32_t offset = 0;
        for (std::uint32_t entry = 0; entry < m_uiMaxStreamEntryCount; ++entry) {
            ShaderRegisterEntry& record = desc.m_pkEntries[entry];
            if (!record.IsValid()) {
                continue;
            }
            // PackVertexStream writes the entry at this offset, so it must match the element given
            // to the device. If GetTypeSize returns 12 and then 8 for two entries, their offsets
            // are 0 and 12 and the stride is 20.
            record.m_uiPackingOffset = offset;
            m_pkElements[element++] =
                D3DVERTEXELEMENT9{static_cast<std::uint16_t>(stream),
                                  static_cast<std::uint16_t>(offset),
                                  TypeToD3D(record.m_eType),
                                  MethodToD3D(record.m_eMethod),
                                  UsageToD3D(record.m_eUsage),
                                  static_cast<std::uint8_t>(record.m_uiUsageIndex)};
            offset += GetTypeSize(record.m_eType);
        }
        desc.m_uiStride = offset;
    }
    m_uiCurrDeclIndex = element;
    // The marker goes right behind the last element written, not at the end of the array, which
    // may be longer than this build needs.
    m_pkElements[element] = D3DDECL_END();
    IDirect3DVertexDeclaration9* made = nullptr;
    if (Failed(m_pkDevice->CreateVertexDeclaration(m_pkElements.get(), &made)) || !made) {
        return nullptr;
    }
    // The device hands over one reference, which MarkModified or the destructor gives back.
    // Callers receive the pointer without a reference of their own, so the next change to an entry
    // can end its life.
    m_pkD3DDecl = made;
    m_bModified = false;
    return m_pkD3DDecl;
}

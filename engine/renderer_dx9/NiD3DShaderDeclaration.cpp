/*
 * Turns one declaration entry into vertex data in a destination buffer. PackEntry picks the source
 * array by the entry's input, describes it in a PackingParameters record, checks that the vertices
 * to be read exist in the source, and hands the record to the conversion function GetPacker finds
 * for the output and source types. With a skin partition, geometry arrays are read through its
 * vertex map, while blend weights and indices are read directly. A return of 0 means nothing was
 * packed.
 */
#include "engine/renderer_dx9/NiD3DShaderDeclaration.h"

#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiAdditionalGeometryData.h"

#include <algorithm>

NiImplementRTTI(NiD3DShaderDeclaration, NiObject);

namespace {

// Bytes of one component of a source data type.
std::uint32_t ComponentBytes(std::uint32_t source) {
    // One size per group of four source types, so SDT_INT16_3 (15) gives (15 - 1) / 4 = 3, which
    // is 2 bytes. SDT_NONE would wrap below zero, so callers must rule it out first.
    static constexpr std::uint32_t kBytes[8] = {4, 4, 4, 2, 2, 1, 1, 4};
    return kBytes[(source - 1) / 4];
}

} // namespace

NiD3DShaderDeclaration::~NiD3DShaderDeclaration() {
    // Gives back the reference held on the device, before the members, including the buffer
    // manager pointer, are destroyed.
    if (m_pkDevice) {
        m_pkDevice->Release();
        m_pkDevice = nullptr;
    }
}

// The pointer leads into the declaration's own array, and the record may be an unset one: test
// IsValid before using it.
const NiD3DShaderDeclaration::ShaderRegisterEntry*
NiD3DShaderDeclaration::GetEntry(std::uint32_t stream, std::uint32_t entry) const {
    if (stream >= m_uiStreamCount || entry >= m_uiMaxStreamEntryCount) {
        return nullptr;
    }
    return &m_pkStreamEntries[stream].m_pkEntries[entry];
}

std::uint32_t NiD3DShaderDeclaration::PackEntry(std::uint16_t count, NiGeometryData* data,
                                                NiSkinInstance*,
                                                NiSkinPartition::Partition* partition,
                                                const ShaderRegisterEntry& entry,
                                                std::uint32_t stride,
                                                std::uint8_t* destination) const {
    if (entry.m_eType >= SPTYPE_NONE || !data || !destination) {
        return 0;
    }
    PackingParameters p;
    p.m_eOutputType = entry.m_eType;
    p.m_uiOutputSize = GetTypeSize(entry.m_eType);
    p.m_uiOutputStride = stride;
    p.m_usVertexCount = count;
    p.m_pvDestination = destination;

    const std::uint32_t input = entry.m_eInput;
    const std::uint32_t vertices = data->GetVertexCount();
    // The vertices the source must hold (the map was checked against the geometry).
    std::uint32_t available = vertices;
    // The bytes an additional-data stream spans.
    bool extraStream = false;
    std::uint32_t spanned = 0;
    switch (input) {
    case IP_POSITION:
        // The assignment replaces the whole record in member order and leaves the vertex map null;
        // the map is filled in after the switch.
        p = {p.m_eOutputType,  SDT_FLOAT3, count,      nullptr, data->GetVertices(), 12, 12,
             p.m_uiOutputSize, stride,     destination};
        break;
    case IP_NORMAL:
        p = {p.m_eOutputType,  SDT_FLOAT3, count,      nullptr, data->GetNormals(), 12, 12,
             p.m_uiOutputSize, stride,     destination};
        break;
    case IP_COLOR:
        p = {p.m_eOutputType,  SDT_FLOAT4, count,      nullptr, data->GetColors(), 16, 16,
             p.m_uiOutputSize, stride,     destination};
        break;
    case IP_TANGENT:
    case IP_BINORMAL: {
        // Behind the normals only when the geometry keeps binormals and tangents.
        const NiPoint3* normals = data->GetNormals();
        // The array holds normals, then binormals, then tangents, one block per vertex count: with
        // 100 vertices, binormals start at 100, tangents at 200, and 300 entries are required.
        const bool present = normals && data->GetNormalEntryCount() >= 3u * vertices;
        const NiPoint3* source =
            present ? normals + (input == IP_TANGENT ? 2u : 1u) * vertices : nullptr;
        p = {p.m_eOutputType,  SDT_FLOAT3, count,      nullptr, source, 12, 12,
             p.m_uiOutputSize, stride,     destination};
        break;
    }
    case IP_BLENDWEIGHTS:
    case IP_BLENDINDICES: {
        // The range 1 to 4 keeps the type arithmetic below inside its group of four.
        if (!partition || partition->m_usBonesPerVertex < 1 || partition->m_usBonesPerVertex > 4) {
            return 0;
        }
        const std::uint32_t bones = partition->m_usBonesPerVertex;
        available = partition->m_usVertices;
        if (input == IP_BLENDWEIGHTS) {
            // At most three weights are packed, but the stride still steps over those stored: four
            // bones give SDT_FLOAT3, size 12, stride 16.
            const std::uint32_t kept = std::min<std::uint32_t>(bones, 3);
            p.m_eSourceType = SDT_FLOAT1 + kept - 1;
            p.m_pvSource = partition->m_pfWeights.get();
            p.m_uiSourceSize = 4 * kept;
            p.m_uiSourceStride = 4 * bones;
        } else {
            if (!partition->m_pucBonePalette) {
                return 0;
            }
            p.m_eSourceType = SDT_UINT8_1 + bones - 1;
            p.m_pvSource = partition->m_pucBonePalette.get();
            p.m_uiSourceSize = p.m_uiSourceStride = bones;
        }
        break;
    }
    default:
        if (input >= IP_TEXCOORD0 && input <= IP_TEXCOORD7) {
            p = {p.m_eOutputType,
                 SDT_FLOAT2,
                 count,
                 nullptr,
                 data->GetTextureSet(static_cast<std::uint16_t>(input - IP_TEXCOORD0)),
                 8,
                 8,
                 p.m_uiOutputSize,
                 stride,
                 destination};
        } else if (input != IP_NONE && (input & IP_EXTRA_DATA)) {
            // IP_NONE has the IP_EXTRA_DATA bit too, hence its separate exclusion. Clearing the
            // bit leaves the stream number: 0x80000002 reads stream 2.
            auto* extra =
                NiDynamicCast<NiAdditionalGeometryData>(data->GetAdditionalGeometryData());
            void* source = nullptr;
            std::uint32_t type = 0;
            std::uint16_t streamVertices = 0;
            std::uint32_t total = 0;
            std::uint32_t unit = 0;
            std::uint32_t sourceStride = 0;
            // The type range is tested before ComponentBytes indexes its table. A unit must hold
            // the whole element: SDT_INT16_3 needs 2 * 3 = 6 bytes.
            if (extra &&
                extra->GetDataStream(input & ~IP_EXTRA_DATA, source, type, streamVertices, total,
                                     unit, sourceStride) &&
                type > SDT_NONE && type < SDT_COUNT &&
                unit >= ComponentBytes(type) * ((type - 1) % 4 + 1)) {
                p.m_eSourceType = type;
                p.m_pvSource = source;
                p.m_uiSourceSize = unit;
                p.m_uiSourceStride = sourceStride;
                available = streamVertices;
                spanned = total;
                extraStream = true;
            } else {
                p.m_eSourceType = SDT_NONE;
            }
        } else {
            return 0; // IP_NONE and inputs without a source
        }
        break;
    }
    // Blend data is already in partition order; the other sources are in geometry order and need
    // the map.
    if (partition && input != IP_BLENDWEIGHTS && input != IP_BLENDINDICES) {
        p.m_pusVertexMap = partition->m_pusVertexMap.get();
    }
    // Every vertex read must exist in the source.
    if (p.m_pvSource) {
        // Highest index read plus one: a map of 5, 2, 9 needs 10 vertices.
        std::uint32_t needed = count;
        if (p.m_pusVertexMap) {
            needed = 0;
            for (std::uint32_t i = 0; i < count; ++i) {
                needed = std::max<std::uint32_t>(needed, p.m_pusVertexMap[i] + 1u);
            }
        }
        if (needed > available) {
            return 0;
        }
        // The last element counts by size, not stride: 10 vertices at stride 16 and size 12 need 9
        // * 16 + 12 = 156 bytes. Testing needed first keeps needed - 1 from wrapping, and 64 bits
        // keep the product from overflowing.
        if (extraStream && needed &&
            std::uint64_t{needed - 1} * p.m_uiSourceStride + p.m_uiSourceSize > spanned) {
            return 0;
        }
    }
    const PackFunction function = GetPacker(p.m_eOutputType, p.m_eSourceType);
    return function ? function(p) : 0;
}

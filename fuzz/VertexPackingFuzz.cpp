// Packing vertex data whose descriptions come from files: additional-data streams (type,
// unit size, stride, span, block and offset), skin partitions (vertex maps, bones per
// vertex, weights and bone indices) and declaration entries of any input and type. Every
// combination either packs inside the arrays it reads and the range it writes, or packs
// nothing; the fixed-function packers likewise.
// Input: vertex count, flags, the partition, the streams with their block, the entries.

#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NullRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace vertex_packing_target {

namespace {

// Hands out the input byte by byte. Once the input is used up every further read gives 0, so an
// input of any length describes a complete case and no caller has to check for the end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_pucData(data), m_uiSize(size) {}
    std::uint8_t Byte() { return m_uiAt < m_uiSize ? m_pucData[m_uiAt++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    // The signed byte divided by 64 gives -2.0 to 1.984375, always finite: 0x40 becomes 1.0 and
    // 0xC0 becomes -1.0.
    float Float() { return static_cast<float>(static_cast<std::int8_t>(Byte())) / 64.0f; }

private:
    const std::uint8_t* m_pucData;
    std::size_t m_uiSize;
    std::size_t m_uiAt = 0;
};

using fuzzing::Check;

// Builds one geometry with its optional partition, streams and declaration, then packs it through
// the declaration and through the fixed-function packers, each into a buffer with a guard byte at
// its end.
void PackAll(Reader& in, NiDX9Renderer* renderer) {
    // The count runs from 1 to 64 and is never zero: byte 63 gives 64, byte 64 gives 1 again.
    const std::uint16_t vertices = static_cast<std::uint16_t>(in.Byte() % 64 + 1);
    const std::uint8_t flags = in.Byte();
    const std::uint16_t sets = flags & 3;
    const bool nbt = (flags & 8) != 0;
    auto* positions = new NiPoint3[vertices];
    // With bit 8 set each vertex has three vectors, hence the triple size. Bit 8 without bit 4
    // leaves this null while 0x1000 is still passed to the geometry data.
    NiPoint3* normals = (flags & 4) ? new NiPoint3[nbt ? 3u * vertices : vertices] : nullptr;
    NiColorA* colours = (flags & 16) ? new NiColorA[vertices] : nullptr;
    NiPoint2* textures = sets ? new NiPoint2[std::size_t{vertices} * sets] : nullptr;
    for (std::uint16_t v = 0; v < vertices; ++v) {
        positions[v] = NiPoint3(in.Float(), in.Float(), in.Float());
        if (colours) {
            colours[v] = NiColorA(in.Float(), in.Float(), in.Float(), in.Float());
        }
    }
    NiGeometryDataPtr data =
        new NiGeometryData(vertices, positions, normals, colours, textures, sets, nbt ? 0x1000 : 0);

    // The partition.
    NiSkinPartition::Partition partition;
    const bool usePartition = (flags & 32) != 0;
    if (usePartition) {
        // Drawn apart from the geometry's own count, so the partition may have more or fewer
        // vertices than the geometry it belongs to.
        partition.m_usVertices = static_cast<std::uint16_t>(in.Byte() % 64 + 1);
        partition.m_usBonesPerVertex = in.Byte() % 7;
        partition.m_usBones = in.Byte() % 5;
        partition.m_pusVertexMap.reset(new std::uint16_t[partition.m_usVertices]);
        for (std::uint16_t i = 0; i < partition.m_usVertices; ++i) {
            partition.m_pusVertexMap[i] = in.Byte() % 80; // may lie past the vertices
        }
        // The count comes from the partition's own fields, so those must be set first. When it is
        // 0, one element is still allocated and the arrays are not null.
        const std::uint32_t weights = partition.GetWeightCount();
        partition.m_pfWeights.reset(new float[weights ? weights : 1]);
        partition.m_pucBonePalette.reset(new std::uint8_t[weights ? weights : 1]);
        for (std::uint32_t i = 0; i < weights; ++i) {
            partition.m_pfWeights[i] = in.Float();
            // Any byte value is kept, so an index may lie far past m_usBones, which is at most 4.
            partition.m_pucBonePalette[i] = in.Byte();
        }
    }

    // Additional streams in one block.
    const std::uint8_t streamCount = in.Byte() % 4;
    std::vector<NiAdditionalGeometryData::NiAGDDataStream> streams(streamCount);
    // The fields are drawn independently and may contradict each other: a unit of 39 bytes with a
    // stride of 2, or an offset of 4000 in a block of 100 bytes.
    for (auto& stream : streams) {
        stream.m_uiType = in.Byte() % 40;
        stream.m_uiUnitSize = in.Byte() % 40;
        stream.m_uiStride = in.Byte() % 40;
        stream.m_uiTotalSize = in.Word() % 4096;
        stream.m_uiBlockOffset = in.Word() % 4096;
    }
    NiPointer<NiAdditionalGeometryData> extra =
        new NiAdditionalGeometryData(static_cast<std::uint16_t>(in.Byte() % 80));
    extra->SetStreams(streams);
    const std::uint16_t blockSize = in.Word() % 4096;
    // A size of 0 sets no block at all, so the streams above are left describing data that is not
    // there.
    if (blockSize) {
        std::uint8_t* block = extra->SetBlock(0, blockSize);
        // At most 256 bytes are taken from the input, so a large block does not use up what the
        // declaration needs.
        for (std::uint16_t i = 0; i < blockSize && i < 256; ++i) {
            block[i] = in.Byte();
        }
    }
    data->SetAdditionalGeometryData(extra);

    // The declaration.
    NiDX9ShaderDeclarationPtr declaration = NiDX9ShaderDeclaration::Create(renderer, 8, 1);
    // 0 to 8 entries, so the last index is 7 and stays within the 8 passed to Create.
    const std::uint8_t entries = in.Byte() % 9;
    for (std::uint8_t e = 0; e < entries; ++e) {
        const std::uint8_t input = in.Byte() % 20;
        const std::uint32_t type = in.Byte() % 19;
        // 0 to 14 pass unchanged, 15 to 18 become extra data 0 to 3, and 19 is none. So 17 gives
        // extra data 2, and 18 gives extra data 3, which no stream backs as there are at most
        // three.
        const std::uint32_t value = input < 15 ? input
                                    : input < 19
                                        ? (NiD3DShaderDeclaration::IP_EXTRA_DATA | (input - 15u))
                                        : NiD3DShaderDeclaration::IP_NONE;
        declaration->SetEntry(0, e, 0, value, type, D3DDECLUSAGE_TEXCOORD, e, 0);
    }

    NiD3DGeometryGroupManager* groups = renderer->GetGeometryGroupManager();
    NiGeometryGroup* group = renderer->GetDefaultGroup();
    Check(groups->AddObjectToGroup(group, data));
    if (usePartition) {
        group->AddObject(data, nullptr, &partition);
    }
    // With a partition the packers write one vertex per partition vertex, so its count sizes both
    // buffers.
    const std::uint32_t count = usePartition ? partition.m_usVertices : vertices;

    const std::uint32_t stride = declaration->GetVertexStride(0);
    // The extra last byte is the guard: a stride of 24 and 10 vertices give 241 bytes with the
    // guard at index 240. It also keeps the buffer non-empty when the stride is 0.
    std::vector<std::uint8_t> out(std::size_t{stride} * count + 1, 0xA5);
    declaration->PackVertexStream(data, nullptr, usePartition ? &partition : nullptr,
                                  NiD3DShaderDeclaration::DIRTY_ALL, nullptr, 0, out.data());
    Check(out.back() == 0xA5); // nothing written past the vertices

    NiDX9VertexBufferManager* manager = renderer->GetVBManager();
    std::uint32_t fvf, ffStride, p, w, n, c, t;
    // Fills all seven variables by reference; only ffStride is used afterwards, to size the
    // buffer.
    manager->GetFVFLayout(data, usePartition ? &partition : nullptr, fvf, ffStride, p, w, n, c, t);
    std::vector<std::uint8_t> fixed(std::size_t{ffStride} * count + 1, 0xA5);
    if (usePartition) {
        manager->PackSkinPartition(data, nullptr, &partition, 0xFFF, nullptr, fixed.data());
    } else {
        manager->PackVertices(data, nullptr, 0xFFF, nullptr, fixed.data());
    }
    Check(fixed.back() == 0xA5);

    // The partition is a local of this function, so the group must let go of it before the return.
    // Removal runs in the reverse order of adding.
    if (usePartition) {
        group->RemoveObject(&partition);
    }
    Check(groups->RemoveObjectFromGroup(data));
}

} // namespace

// Longest input: the description reads at most a few kilobytes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 4096);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NiDX9Renderer* renderer = fuzzing::NullRenderer("modern");
    Check(renderer != nullptr);
    // An empty input works too: it reads as zeros, giving one vertex with positions only, no
    // partition, no streams and no entries.
    Reader in(data, size);
    PackAll(in, renderer);
    return 0;
}

} // namespace vertex_packing_target

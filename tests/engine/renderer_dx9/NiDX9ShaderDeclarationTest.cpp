// Shader declarations: entries, the device declaration built from them, and packing a
// geometry's streams through them.

#include "engine/renderer_dx9/NiDX9ShaderDeclaration.h"
#include "engine/geometry/NiAdditionalGeometryData.h"
#include "tests/engine/renderer_dx9/BufferTestSupport.h"

namespace {

using DeclD = NiD3DShaderDeclaration;

// The cast is unchecked, so pass renderer data that a DX9 geometry group attached. In these tests
// the geometry is added to a group first; before that there may be nothing to look at.
NiDX9GeometryBufferData* DeclDataOf(void* rendererData) {
    return static_cast<NiDX9GeometryBufferData*>(rendererData);
}

} // namespace

class DeclarationTest : public BufferTest {
protected:
    // Builds on the fixture's renderer. With the default of one stream, stream 0 is the sole valid
    // stream index. A refused creation comes back as null.
    NiDX9ShaderDeclarationPtr Make(std::uint32_t entries, std::uint32_t streams = 1) {
        return NiDX9ShaderDeclaration::Create(m_spRenderer, entries, streams);
    }
    // Counts the logged device calls, so a test compares the count before and after a step to
    // learn whether that step built a declaration.
    std::size_t Builds() const { return m_spLog->Matching("CreateVertexDeclaration(").size(); }
};

TEST_F(DeclarationTest, CreationAndEntryLimits) {
    // One stream more than the renderer reports is refused at creation, as is a missing renderer
    // below.
    EXPECT_EQ(NiDX9ShaderDeclaration::Create(m_spRenderer, 4, m_spRenderer->GetMaxStreams() + 1),
              nullptr);
    EXPECT_EQ(NiDX9ShaderDeclaration::Create(nullptr, 4, 1), nullptr);
    NiDX9ShaderDeclarationPtr declaration = Make(2, 2);
    ASSERT_NE(declaration, nullptr);
    EXPECT_FALSE(declaration->IsModified());
    // With two entries and two streams the valid indices are 0 and 1, so 2 is the first bad one.
    // The short form takes the stream last, the long form takes it first; here the stream is bad,
    // in the next call the entry is.
    EXPECT_FALSE(declaration->SetEntry(0, 0, DeclD::IP_POSITION, DeclD::SPTYPE_FLOAT3, 2));
    EXPECT_FALSE(declaration->SetEntry(0, 2, 0, DeclD::IP_POSITION, DeclD::SPTYPE_FLOAT3, 0, 0, 0));
    EXPECT_FALSE(declaration->RemoveEntry(2, 0));
    EXPECT_FALSE(declaration->RemoveAllEntries(2));
    // An unknown stream reads as stride 0, the same answer as a stream without a layout.
    EXPECT_EQ(declaration->GetVertexStride(2), 0u);
    // Extra data needs the long form, which names usage and index.
    EXPECT_FALSE(declaration->SetEntry(0, 0, DeclD::IP_EXTRA_DATA | 1, DeclD::SPTYPE_FLOAT4, 0));
    EXPECT_TRUE(declaration->SetEntry(0, 0, 0, DeclD::IP_EXTRA_DATA | 1, DeclD::SPTYPE_FLOAT4,
                                      D3DDECLUSAGE_TEXCOORD, 3, 0));
    // Blend weights are always three floats.
    EXPECT_TRUE(declaration->SetEntry(1, 0, DeclD::IP_BLENDWEIGHTS, DeclD::SPTYPE_FLOAT1, 0));
    // The call above asked for FLOAT1 and still succeeded: the type is replaced, not refused.
    // GetEntry takes the stream first, then the entry.
    EXPECT_EQ(declaration->GetEntry(0, 1)->m_eType, DeclD::SPTYPE_FLOAT3);
    EXPECT_EQ(declaration->GetEntry(0, 1)->m_eUsage, D3DDECLUSAGE_BLENDWEIGHT);
    EXPECT_TRUE(declaration->ReservedOperation(1, 2, 3));
}

// Checks that offsets follow from the sizes of the entries before them. Stream 0 holds 12 + 4 + 8
// = 24 bytes, and stream 1 holds four half floats, 8 bytes.
TEST_F(DeclarationTest, ElementsLaidOutBackToBack) {
    NiDX9ShaderDeclarationPtr declaration = Make(4, 2);
    ASSERT_TRUE(declaration->SetEntry(0, 0, DeclD::IP_POSITION, DeclD::SPTYPE_FLOAT3, 0));
    // Entry 1 of stream 0 stays unset on purpose: a gap in the entry numbers must add neither an
    // element nor bytes.
    ASSERT_TRUE(declaration->SetEntry(2, 0, DeclD::IP_COLOR, DeclD::SPTYPE_UBYTECOLOR, 0));
    ASSERT_TRUE(declaration->SetEntry(3, 0, DeclD::IP_TEXCOORD1, DeclD::SPTYPE_FLOAT2, 0));
    ASSERT_TRUE(declaration->SetEntry(0, 0, DeclD::IP_NORMAL, DeclD::SPTYPE_FLOAT16_4, 1));
    EXPECT_EQ(declaration->GetVertexStride(0), 24u);
    EXPECT_EQ(declaration->GetVertexStride(1), 8u);
    // Three elements in stream 0 and one in stream 1; the end marker is not counted.
    EXPECT_EQ(declaration->GetElementCount(), 4u);
    EXPECT_FALSE(declaration->IsModified());
    // Elements are ordered by stream, then by entry. The set number of IP_TEXCOORD1 becomes usage
    // index 1, and UBYTECOLOR becomes the D3DCOLOR type.
    const D3DVERTEXELEMENT9 expected[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
        {1, 0, D3DDECLTYPE_FLOAT16_4, 0, D3DDECLUSAGE_NORMAL, 0},
        D3DDECL_END(),
    };
    // A byte compare works because D3DVERTEXELEMENT9 is two 16-bit and four 8-bit fields, 8 bytes
    // without padding. The end marker is compared too.
    EXPECT_EQ(std::memcmp(declaration->GetElements(), expected, sizeof(expected)), 0);
    // Entry 3 starts after position (12) and colour (4), so at 16; the unset entry 1 takes no
    // room.
    EXPECT_EQ(declaration->GetEntry(0, 3)->m_uiPackingOffset, 16u);

    // The same values again change nothing and build nothing.
    const std::size_t builds = Builds();
    EXPECT_TRUE(declaration->SetEntry(2, 0, DeclD::IP_COLOR, DeclD::SPTYPE_UBYTECOLOR, 0));
    EXPECT_FALSE(declaration->IsModified());
    IDirect3DVertexDeclaration9* d3d = nullptr;
    std::uint32_t streams = 0;
    EXPECT_TRUE(declaration->GetVertexDeclaration(d3d, streams));
    EXPECT_EQ(streams, 2u);
    EXPECT_EQ(Builds(), builds);

    // Without valid entries there is no declaration; the strides stay from the last build.
    EXPECT_TRUE(declaration->RemoveAllEntries(0));
    // Stream 1 has to be emptied as well, since its normal would still be a valid entry to build
    // from.
    EXPECT_TRUE(declaration->RemoveAllEntries(1));
    EXPECT_EQ(declaration->UpdateD3DDeclaration(), nullptr);
    // The failed build leaves the change pending, so the flag stays set.
    EXPECT_TRUE(declaration->IsModified());
    EXPECT_EQ(declaration->GetVertexStride(0), 24u);
    EXPECT_FALSE(declaration->GetVertexDeclaration(d3d, streams));
    // A new declaration without entries has no earlier build to take a stride from, hence 0 and
    // not a leftover value.
    EXPECT_EQ(Make(2)->GetVertexStride(0), 0u);
}

// Checks the way back from a Direct3D usage and index to a shader input with its default type, and
// which usages have no input.
TEST_F(DeclarationTest, UsagesMapToInputs) {
    // For a case with m_bResult false the input and type are placeholders that the loop does not
    // compare.
    struct Case {
        std::uint32_t m_uiUsage, m_uiIndex;
        bool m_bResult;
        std::uint32_t m_uiInput, m_uiType;
    };
    // The edges are texture set 7, the last that maps, and set 8, the first that does not. Colour
    // index 1 still gives IP_COLOR, so the index does not tell colours apart.
    const Case cases[] = {
        {D3DDECLUSAGE_POSITION, 0, true, DeclD::IP_POSITION, DeclD::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDWEIGHT, 0, true, DeclD::IP_BLENDWEIGHTS, DeclD::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_BLENDINDICES, 0, true, DeclD::IP_BLENDINDICES, DeclD::SPTYPE_UBYTECOLOR},
        {D3DDECLUSAGE_NORMAL, 0, true, DeclD::IP_NORMAL, DeclD::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_TEXCOORD, 7, true, DeclD::IP_TEXCOORD7, DeclD::SPTYPE_FLOAT2},
        {D3DDECLUSAGE_TEXCOORD, 8, false, 0, 0},
        {D3DDECLUSAGE_TANGENT, 0, true, DeclD::IP_TANGENT, DeclD::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_BINORMAL, 0, true, DeclD::IP_BINORMAL, DeclD::SPTYPE_FLOAT3},
        {D3DDECLUSAGE_COLOR, 1, true, DeclD::IP_COLOR, DeclD::SPTYPE_UBYTECOLOR},
        {D3DDECLUSAGE_PSIZE, 0, false, 0, 0},
        {D3DDECLUSAGE_FOG, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        // 99 matches no expected usage or method, so a call that succeeds without writing these
        // outputs fails the checks below.
        std::uint32_t input = 0, type = 0, usage = 99, method = 99;
        ASSERT_EQ(NiDX9ShaderDeclaration::UsageToInput(c.m_uiUsage, c.m_uiIndex, input, type, usage,
                                                       method),
                  c.m_bResult)
            << c.m_uiUsage;
        if (c.m_bResult) {
            EXPECT_EQ(input, c.m_uiInput);
            EXPECT_EQ(type, c.m_uiType);
            EXPECT_EQ(usage, c.m_uiUsage);
            EXPECT_EQ(method, 0u);
        }
    }
}

// Packs one vertex layout that mixes present arrays, missing arrays and converted types, to show
// what lands in the bytes of each kind.
TEST_F(DeclarationTest, PackingFillsEveryEntryKind) {
    // Eight entries are reserved and seven are set; entry 7 stays empty and adds nothing to the
    // stride.
    NiDX9ShaderDeclarationPtr declaration = Make(8);
    // position, colour, set 0 as FLOAT4, set 5 (missing), tangent (missing), a missing
    // extra-data stream, set 0 as half floats.
    ASSERT_TRUE(declaration->SetEntry(0, 0, DeclD::IP_POSITION, DeclD::SPTYPE_FLOAT2, 0));
    ASSERT_TRUE(declaration->SetEntry(1, 0, DeclD::IP_COLOR, DeclD::SPTYPE_UBYTECOLOR, 0));
    ASSERT_TRUE(declaration->SetEntry(2, 0, DeclD::IP_TEXCOORD0, DeclD::SPTYPE_FLOAT4, 0));
    ASSERT_TRUE(declaration->SetEntry(3, 0, DeclD::IP_TEXCOORD5, DeclD::SPTYPE_FLOAT2, 0));
    ASSERT_TRUE(declaration->SetEntry(4, 0, DeclD::IP_TANGENT, DeclD::SPTYPE_FLOAT3, 0));
    // The low bits of the input name the extra-data stream, here 2. The geometry gets no
    // additional data, so there is nothing to read for it.
    ASSERT_TRUE(declaration->SetEntry(0, 5, 0, DeclD::IP_EXTRA_DATA | 2, DeclD::SPTYPE_FLOAT1,
                                      D3DDECLUSAGE_TEXCOORD, 6, 0));
    ASSERT_TRUE(declaration->SetEntry(6, 0, DeclD::IP_TEXCOORD0, DeclD::SPTYPE_FLOAT16_2, 0));
    const std::uint32_t stride = declaration->GetVertexStride(0);
    // The sum is 56, in entry order. Arrays the geometry lacks still take their room, so later
    // offsets do not depend on the data.
    ASSERT_EQ(stride, 8u + 4 + 16 + 8 + 12 + 4 + 4);

    NiGeometryDataPtr data = MakeData(3, true, 1);
    // Adding the data to a group gives it the renderer data that is read further down, so this
    // comes before packing.
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data));
    // The fill byte tells bytes that were left alone from zeros that were written.
    std::vector<std::uint8_t> out(3 * stride, 0xCD);
    EXPECT_EQ(declaration->PackVertexStream(data, nullptr, nullptr, DeclD::DIRTY_ALL, nullptr, 0,
                                            out.data()),
              nullptr);               // no chip given, none needed
    const std::size_t v = 2 * stride; // vertex 2
    // Position was declared as FLOAT2, so x and y are packed and z is dropped; the colour follows
    // at once at offset 8.
    EXPECT_EQ(At<float>(out, v + 0), 2.0f);
    EXPECT_EQ(At<float>(out, v + 4), 4.0f);
    // A D3DCOLOR read as a number is alpha, red, green, blue from the top byte down: FF, FF, 80,
    // 00.
    EXPECT_EQ(At<std::uint32_t>(out, v + 8), 0xFFFF8000u);
    EXPECT_EQ(At<float>(out, v + 12), 2.0f); // (u, v, 0, 0)
    EXPECT_EQ(At<float>(out, v + 16), 20.0f);
    EXPECT_EQ(At<float>(out, v + 20), 0.0f);
    EXPECT_EQ(At<float>(out, v + 24), 0.0f);
    EXPECT_EQ(At<float>(out, v + 28), 0.0f);                // no set 5: zeros
    EXPECT_EQ(At<float>(out, v + 40), 0.0f);                // no tangents: zeros
    EXPECT_EQ(At<std::uint32_t>(out, v + 48), 0xCDCDCDCDu); // no stream: nothing written
    EXPECT_EQ(At<std::uint16_t>(out, v + 52), 0x4000u);     // 2.0 as a half float

    NiDX9GeometryBufferData* buffer = DeclDataOf(data->GetRendererData());
    // Packing also records the layout in the geometry's buffer data: a declaration with its
    // stride, and no FVF code.
    EXPECT_EQ(buffer->GetFVF(), 0u);
    EXPECT_NE(buffer->GetVertexDeclaration(), nullptr);
    EXPECT_EQ(buffer->GetVertexStride(0), stride);

    // Only the marked arrays are repacked.
    std::vector<std::uint8_t> again(3 * stride, 0xEE);
    declaration->PackVertexStream(data, nullptr, nullptr, DeclD::DIRTY_COLORS, nullptr, 0,
                                  again.data());
    // The position is not marked, so its bytes keep the fill of this second buffer.
    EXPECT_EQ(At<std::uint32_t>(again, 0), 0xEEEEEEEEu);
    EXPECT_EQ(At<std::uint32_t>(again, 8), 0xFFFF8000u);
    // Byte 12 is the first after the four colour bytes, so the colour write must stop exactly
    // there.
    EXPECT_EQ(again[12], 0xEE);
}

// Reads a valid extra-data stream first, then changes its description twice so that it no longer
// covers the three vertices.
TEST_F(DeclarationTest, ExtraDataStreamsAreCheckedBeforeReading) {
    NiDX9ShaderDeclarationPtr declaration = Make(1);
    ASSERT_TRUE(declaration->SetEntry(0, 0, 0, DeclD::IP_EXTRA_DATA | 0, DeclD::SPTYPE_FLOAT2,
                                      D3DDECLUSAGE_TEXCOORD, 1, 0));
    NiGeometryDataPtr data = MakeData(3, false, 0);
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data));

    // Three UINT8_2 elements, stride 2, in one block.
    NiPointer<NiAdditionalGeometryData> extra = new NiAdditionalGeometryData(3);
    NiAdditionalGeometryData::NiAGDDataStream stream;
    stream.m_uiType = DeclD::SDT_UINT8_2;
    stream.m_uiUnitSize = 2;
    stream.m_uiStride = 2;
    stream.m_uiTotalSize = 6;
    extra->SetStreams({stream});
    std::uint8_t* block = extra->SetBlock(0, 6);
    // Bytes are scaled by 1/255 when read as floats: 0 gives 0, 255 gives 1 and 51 gives 0.2. The
    // pairs are (0, 1), (0.2, 0) and (1, 1).
    const std::uint8_t values[6] = {0, 255, 51, 0, 255, 255};
    std::memcpy(block, values, 6);
    data->SetAdditionalGeometryData(extra);

    std::vector<std::uint8_t> out(24, 0xCD);
    declaration->PackVertexStream(data, nullptr, nullptr, DeclD::DIRTY_ALL, nullptr, 0, out.data());
    EXPECT_EQ(At<float>(out, 0), 0.0f);
    EXPECT_EQ(At<float>(out, 4), 1.0f);
    EXPECT_NEAR(At<float>(out, 8), 0.2f, 1e-6f);

    // A stream that claims more than its bytes hold is not read.
    stream.m_uiStride = 4;
    // The list holds a copy of the description, so an edit to the local one needs another
    // SetStreams. With stride 4 the third element would end at 2 * 4 + 2 = 10, past the 6 bytes.
    extra->SetStreams({stream});
    std::vector<std::uint8_t> refused(24, 0xCD);
    declaration->PackVertexStream(data, nullptr, nullptr, DeclD::DIRTY_ALL, nullptr, 0,
                                  refused.data());
    EXPECT_EQ(At<std::uint32_t>(refused, 0), 0xCDCDCDCDu);

    // Nor one that claims no bytes at all at the end of its block.
    stream.m_uiStride = 2;
    stream.m_uiTotalSize = 0;
    stream.m_uiBlockOffset = 6;
    extra->SetStreams({stream});
    declaration->PackVertexStream(data, nullptr, nullptr, DeclD::DIRTY_ALL, nullptr, 0,
                                  refused.data());
    EXPECT_EQ(At<std::uint32_t>(refused, 0), 0xCDCDCDCDu);
}

// Packs a skin partition of two vertices drawn from a geometry of four, where positions and blend
// data are indexed differently.
TEST_F(DeclarationTest, BlendDataComesFromThePartition) {
    NiDX9ShaderDeclarationPtr declaration = Make(3);
    ASSERT_TRUE(declaration->SetEntry(0, 0, DeclD::IP_POSITION, DeclD::SPTYPE_FLOAT3, 0));
    ASSERT_TRUE(declaration->SetEntry(1, 0, DeclD::IP_BLENDWEIGHTS, DeclD::SPTYPE_FLOAT4, 0));
    ASSERT_TRUE(declaration->SetEntry(2, 0, DeclD::IP_BLENDINDICES, DeclD::SPTYPE_UBYTECOLOR, 0));
    // 12 + 12 + 4: the weights were asked for as FLOAT4 but take three floats.
    ASSERT_EQ(declaration->GetVertexStride(0), 28u);

    NiGeometryDataPtr data = MakeData(4, false, 0);
    NiSkinPartition::Partition partition;
    partition.m_usVertices = 2;
    partition.m_usBones = 4;
    partition.m_usBonesPerVertex = 4;
    partition.m_pusVertexMap.reset(new std::uint16_t[2]{3, 1});
    // Four weights per vertex, 16 bytes apart; the fourth is left to the hardware.
    partition.m_pfWeights.reset(new float[8]{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.25f, 0.125f, 0.125f});
    partition.m_pucBonePalette.reset(new std::uint8_t[8]{0, 1, 2, 3, 4, 5, 6, 7});
    Manager()->SetHardwareSkinning(true);
    NiGeometryGroup* group = m_spRenderer->GetDefaultGroup();
    group->AddObject(data, nullptr, &partition);
    ASSERT_NE(partition.m_pvRendererData, nullptr);

    std::vector<std::uint8_t> out(56, 0xCD);
    declaration->PackVertexStream(data, nullptr, &partition, DeclD::DIRTY_ALL, nullptr, 0,
                                  out.data());
    // Positions through the vertex map; weights and indices per partition vertex.
    EXPECT_EQ(At<float>(out, 0), 3.0f);
    EXPECT_EQ(At<float>(out, 28), 1.0f);
    // Vertex 1 starts at the fifth source weight, because the source advances four floats a vertex
    // while the packed form holds three.
    EXPECT_EQ(At<float>(out, 12 + 28), 0.5f);
    EXPECT_EQ(At<float>(out, 16 + 28), 0.25f);
    EXPECT_EQ(At<float>(out, 20 + 28), 0.125f);
    // The palette bytes 4, 5, 6, 7 keep their order in memory and read as this number on a
    // little-endian machine.
    EXPECT_EQ(At<std::uint32_t>(out, 24 + 28), 0x07060504u);

    // A vertex map past the geometry's vertices packs nothing.
    partition.m_pusVertexMap[0] = 4;
    std::vector<std::uint8_t> refused(56, 0xCD);
    EXPECT_EQ(declaration->PackVertexStream(data, nullptr, &partition, DeclD::DIRTY_ALL, nullptr, 0,
                                            refused.data()),
              nullptr);
    // The null result alone proves little, since packing into a given buffer without a chip
    // returns null too. The untouched fill shows the refusal.
    EXPECT_EQ(refused[0], 0xCD);
    // The partition is a local object, so it leaves the group before it goes out of scope.
    group->RemoveObject(&partition);
}

TEST_F(DeclarationTest, ChipsAreKeptUnlessTheDataIsVolatile) {
    NiDX9ShaderDeclarationPtr declaration = Make(1);
    ASSERT_TRUE(declaration->SetEntry(0, 0, DeclD::IP_POSITION, DeclD::SPTYPE_FLOAT3, 0));
    NiGeometryDataPtr data = MakeData(4, false, 0);
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data));
    NiDX9GeometryBufferData* buffer = DeclDataOf(data->GetRendererData());
    // The chip is sized from this count: 4 vertices of 12 bytes are 48.
    buffer->SetVertexCount(4);

    // Without an output buffer the packer writes into a vertex buffer chip and returns it; with no
    // chip passed in, it makes one.
    NiVBChip* chip = declaration->PackVertexStream(data, nullptr, nullptr, 0, nullptr, 0, nullptr);
    ASSERT_NE(chip, nullptr);
    // A new chip gets everything even though nothing was marked.
    EXPECT_EQ(At<float>(ChipBytes(chip), 36 + 8), 9.0f);
    const std::size_t made = m_spLog->Matching("CreateVertexBuffer(").size();
    // Passing the chip back with nothing marked returns the same chip, and the log count shows
    // that no buffer was made.
    EXPECT_EQ(declaration->PackVertexStream(data, nullptr, nullptr, 0, chip, 0, nullptr), chip);
    EXPECT_EQ(m_spLog->Matching("CreateVertexBuffer(").size(), made);
    EXPECT_TRUE(buffer->IsValid());

    NiGeometryDataPtr dynamic = MakeData(4, false, 0);
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDynamicGroup(), dynamic));
    DeclDataOf(dynamic->GetRendererData())->SetVertexCount(4);
    NiVBChip* first =
        declaration->PackVertexStream(dynamic, nullptr, nullptr, 0, nullptr, 0, nullptr);
    ASSERT_NE(first, nullptr);
    // Copied now, because the next pack is handed this chip and the comparison needs the old
    // offset.
    const std::uint32_t offset = first->m_uiOffset;
    NiVBChip* second =
        declaration->PackVertexStream(dynamic, nullptr, nullptr, 0, first, 0, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_uiOffset, offset + 48); // new space every time
    // This flag promises Direct3D that data already in use is not overwritten, which holds because
    // the second copy lies behind the first.
    EXPECT_EQ(second->m_uiLockFlags, D3DLOCK_NOOVERWRITE);
    EXPECT_EQ(At<float>(ChipBytes(second), 12 + 4), 2.0f);
}

// The vertex buffer manager's fixed-function packers and the renderer's buffer wiring.

#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"
#include "tests/engine/renderer_dx9/BufferTestSupport.h"

namespace {

using VB = NiDX9VertexBufferManager;

// The cast is unchecked, so the pointer must have been stored as NiDX9GeometryBufferData. Renderer
// data of a geometry or of a skin partition that was added to a buffer group meets this, which is
// where the tests below take it from.
NiDX9GeometryBufferData* FixedDataOf(void* rendererData) {
    return static_cast<NiDX9GeometryBufferData*>(rendererData);
}

} // namespace

using FixedFunctionPackTest = BufferTest;

// Each row gives the geometry's contents and the exact format code, stride and offsets expected
// from GetFVFLayout. Nothing is packed here, so a failure points at the layout arithmetic and not
// at the copying of vertices.
TEST_F(FixedFunctionPackTest, LayoutsFollowTheGeometry) {
    struct Case {
        bool m_bColors;
        std::uint16_t m_usSets;
        bool m_bNormals;
        bool m_bBones;
        std::uint32_t m_uiFVF, m_uiStride, m_uiNormal, m_uiColor, m_uiTexture;
    };
    // Offsets are running sums in the order position, weights, normal, colour, texture sets. The
    // last row adds up as 12 bytes of position, 12 of weights (normal at 24), 12 of normal (colour
    // at 36), 4 of colour (textures at 40) and two sets of 8, giving 56. In the third row nine
    // sets are cut to eight: 12 + 8 * 8 = 76.
    const Case cases[] = {
        {false, 0, false, false, D3DFVF_XYZ | D3DFVF_TEX(1), 20, 0, 0, 12}, // one set reserved
        {true, 1, true, false, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX(1), 36, 12,
         24, 28},
        {false, 9, false, false, D3DFVF_XYZ | D3DFVF_TEX(8), 76, 0, 0, 12}, // 8 stages
        {true, 2, true, true, D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX(2), 56, 24,
         36, 40},
    };
    NiSkinPartition::Partition bones;
    // The bone count alone is filled in. Even with two bones the layout reserves three weights, as
    // the XYZB3 code and the normal offset of 24 in the last row show.
    bones.m_usBones = 2;
    for (const Case& c : cases) {
        NiGeometryDataPtr data = MakeData(2, c.m_bColors, c.m_usSets, c.m_bNormals);
        std::uint32_t fvf, stride, position, weight, normal, color, texture;
        VBManager()->GetFVFLayout(data, c.m_bBones ? &bones : nullptr, fvf, stride, position,
                                  weight, normal, color, texture);
        EXPECT_EQ(fvf, c.m_uiFVF);
        EXPECT_EQ(stride, c.m_uiStride);
        EXPECT_EQ(position, 0u);
        // The weight offset is 12 in every row, with or without bones, because it is simply the
        // end of the position. It says nothing about whether weights are present; the format code
        // does.
        EXPECT_EQ(weight, 12u);
        // An absent normal or colour is reported as offset 0, which is also the position's offset.
        // A caller has to look at the format code before using these offsets.
        EXPECT_EQ(normal, c.m_uiNormal);
        EXPECT_EQ(color, c.m_uiColor);
        EXPECT_EQ(texture, c.m_uiTexture);
    }
}

// Packs once with everything marked into a newly allocated chip, then again into the same chip
// with one array marked, and reads the chip's bytes back after each pass.
TEST_F(FixedFunctionPackTest, PackVerticesWritesTheMarkedArrays) {
    NiGeometryDataPtr data = MakeData(3, true, 1);
    // Adding the geometry to a group is what gives it renderer data, so this must come before
    // GetRendererData.
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data));
    NiDX9GeometryBufferData* buffer = FixedDataOf(data->GetRendererData());
    // The vertex count is set by hand because the chip's size follows from it: 3 vertices of 36
    // bytes make the 108 bytes checked below.
    buffer->SetVertexCount(3);
    NiVBChip* chip = VBManager()->PackVertices(data, nullptr, VB::DIRTY_ALL, nullptr, nullptr);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(buffer->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
    EXPECT_EQ(buffer->GetVertexStride(0), 36u);
    EXPECT_EQ(buffer->GetVBChip(0), chip);
    auto bytes = ChipBytes(chip);
    ASSERT_EQ(bytes.size(), 108u);
    // Vertex 2 starts at 2 * 36 = 72. Within a vertex the position is at 0, the normal at 12, the
    // colour at 24 and the texture pair at 28, so 72 + 8 is z, 72 + 20 is the normal's z and 72 +
    // 32 is the second texture coordinate.
    EXPECT_EQ(At<float>(bytes, 72 + 8), 6.0f);  // position z of vertex 2
    EXPECT_EQ(At<float>(bytes, 72 + 20), 1.0f); // normal z
    // Colours are packed as one 32-bit value with alpha in the top byte, then red, green and blue.
    // This one reads as alpha FF, red FF, green 80, blue 00.
    EXPECT_EQ(At<std::uint32_t>(bytes, 72 + 24), 0xFFFF8000u);
    EXPECT_EQ(At<float>(bytes, 72 + 32), 20.0f);

    // The chip is kept and only the marked arrays are rewritten.
    data->GetColors()[0] = NiColorA(0, 0, 1, 1);
    // The position changes too but is left unmarked. Its old value of 0 at offset 0 after the next
    // pack proves that unmarked arrays are skipped.
    data->GetVertices()[0] = NiPoint3(9, 9, 9);
    EXPECT_EQ(VBManager()->PackVertices(data, nullptr, VB::DIRTY_COLORS, chip, nullptr), chip);
    bytes = ChipBytes(chip);
    EXPECT_EQ(At<std::uint32_t>(bytes, 24), 0xFF0000FFu);
    EXPECT_EQ(At<float>(bytes, 0), 0.0f);
    // Packing has to unlock the buffer it wrote, or the manager would still count as locked for
    // whatever packs next.
    EXPECT_FALSE(VBManager()->IsLocked());
}

// Geometry without texture sets still gets room for one in its layout, and the packer must leave
// those bytes alone because it has no source for them.
TEST_F(FixedFunctionPackTest, AReservedSetIsNotWritten) {
    NiGeometryDataPtr data = MakeData(2, false, 0, false);
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data));
    // Two vertices of 20 bytes make 40. The 0xCD fill makes untouched bytes recognisable, which
    // zeros would not, since zero is a plausible texture coordinate.
    std::vector<std::uint8_t> out(40, 0xCD);
    // With a destination pointer the vertices go into the caller's memory, so no chip is needed to
    // see the result. The memory must hold stride times vertex count bytes.
    VBManager()->PackVertices(data, nullptr, VB::DIRTY_ALL, nullptr, out.data());
    EXPECT_EQ(At<float>(out, 20 + 4), 2.0f);
    // Offset 20 + 12 is where the reserved set of vertex 1 begins. Both of its floats still hold
    // the fill pattern.
    EXPECT_EQ(At<std::uint32_t>(out, 20 + 12), 0xCDCDCDCDu);
    EXPECT_EQ(At<std::uint32_t>(out, 20 + 16), 0xCDCDCDCDu);
}

// A partition has its own renderer data and picks its vertices out of the shared geometry through
// a map, while its weights are stored in the partition's own vertex order.
TEST_F(FixedFunctionPackTest, SkinPartitionWeightsAndTheirSum) {
    NiGeometryDataPtr data = MakeData(4, false, 0);
    NiSkinPartition::Partition partition;
    partition.m_usVertices = 2;
    partition.m_usBones = 3;
    partition.m_usBonesPerVertex = 3;
    // Partition vertex 0 is geometry vertex 2 and partition vertex 1 is geometry vertex 0. The
    // geometry has four vertices, of which two are packed.
    partition.m_pusVertexMap.reset(new std::uint16_t[2]{2, 0});
    // Three weights for each partition vertex. The first triple sums to 0.99 and the second to 1,
    // so exactly one vertex should be reported.
    partition.m_pfWeights.reset(new float[6]{0.5f, 0.25f, 0.24f, 0.5f, 0.25f, 0.25f});
    m_spRenderer->GetDefaultGroup()->AddObject(data, nullptr, &partition);
    // The count belongs to the partition's buffer data and is the partition's two vertices, not
    // the geometry's four.
    FixedDataOf(partition.m_pvRendererData)->SetVertexCount(2);

    NiVBChip* chip =
        VBManager()->PackSkinPartition(data, nullptr, &partition, VB::DIRTY_ALL, nullptr, nullptr);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(FixedDataOf(partition.m_pvRendererData)->GetFVF(),
              D3DFVF_XYZB3 | D3DFVF_NORMAL | D3DFVF_TEX(1));
    const auto bytes = ChipBytes(chip);
    EXPECT_EQ(At<float>(bytes, 0), 2.0f); // position of geometry vertex 2
    EXPECT_EQ(At<float>(bytes, 12), 0.5f);
    EXPECT_EQ(At<float>(bytes, 16), 0.25f);
    EXPECT_EQ(At<float>(bytes, 20), 0.24f); // three weights: all written
    // Weights that do not sum to one are reported and packed as they are.
    EXPECT_EQ(Traces("ILLEGAL WEIGHTS!"),
              std::vector<std::string>{
                  "ILLEGAL WEIGHTS! Vertex    0 - Weight Sum  0.99000  ( 0.01000)\n"});
    // The partition is a local, so it is taken out of the group before it goes out of scope.
    m_spRenderer->GetDefaultGroup()->RemoveObject(&partition);
}

TEST_F(FixedFunctionPackTest, ScreenVerticesArePreTransformed) {
    NiDX9GeometryBufferData buffer;
    m_spRenderer->GetDefaultGroup()->RegisterBufferData(&buffer);
    buffer.SetVertexCount(2);
    // Screen positions are x and y pairs; z and the reciprocal w are not supplied and are filled
    // in by the packer as 0 and 1.
    const float positions[4] = {10, 20, 30, 40};
    const NiColorA colors[2] = {NiColorA(1, 0, 0, 1), NiColorA(0, 1, 0, 0.5f)};
    const float textures[4] = {0, 0, 1, 1};
    NiVBChip* chip = VBManager()->PackScreenVertices(&buffer, 2, positions, colors, textures, 0x0F,
                                                     nullptr, nullptr);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(buffer.GetFVF(), D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
    // The stride is 16 bytes for the four position floats, 4 for the colour and 8 for one texture
    // pair, so vertex 1 starts at 28.
    EXPECT_EQ(buffer.GetVertexStride(0), 28u);
    const auto bytes = ChipBytes(chip);
    EXPECT_EQ(At<float>(bytes, 28), 30.0f);
    EXPECT_EQ(At<float>(bytes, 32), 40.0f);
    EXPECT_EQ(At<float>(bytes, 36), 0.0f); // z
    EXPECT_EQ(At<float>(bytes, 40), 1.0f); // rhw
    // Vertex 1 is green with alpha 0.5. Scaled by 255 that is 127.5 and it is packed as 0x80,
    // followed by 00 for red, FF for green and 00 for blue.
    EXPECT_EQ(At<std::uint32_t>(bytes, 44), 0x8000FF00u);
    EXPECT_EQ(At<float>(bytes, 48), 1.0f);
    // Nothing to pack: the chip comes back as given.
    EXPECT_EQ(VBManager()->PackScreenVertices(&buffer, 0, positions, nullptr, nullptr, 0x0F, chip,
                                              nullptr),
              chip);
    EXPECT_EQ(
        VBManager()->PackScreenVertices(&buffer, 2, nullptr, nullptr, nullptr, 0x0F, chip, nullptr),
        chip);
    // The buffer data lives on the stack and was registered with a group that outlives it, so it
    // has to be unregistered before the test returns.
    m_spRenderer->GetDefaultGroup()->UnregisterBufferData(&buffer);
}

TEST_F(FixedFunctionPackTest, TheRendererOwnsManagersAndCountsFrames) {
    ASSERT_NE(VBManager(), nullptr);
    ASSERT_NE(m_spRenderer->GetIBManager(), nullptr);
    EXPECT_TRUE(Manager()->GetHardwareSkinning()); // four blend matrices on this profile
    EXPECT_EQ(VBManager()->GetFrameCount(), 0u);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(VBManager()->GetFrameCount(), 1u);

    // Geometry dropped while the renderer lives gives its buffers back.
    const std::uint32_t objects = platform::GetNullD3D9ObjectCount();
    {
        // The smart pointer is the test's hold on the geometry, so leaving this block drops it and
        // should bring the device object count back down.
        NiGeometryDataPtr data = MakeData(2, false, 0);
        ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), data));
        FixedDataOf(data->GetRendererData())->SetVertexCount(2);
        ASSERT_NE(VBManager()->PackVertices(data, nullptr, VB::DIRTY_ALL, nullptr, nullptr),
                  nullptr);
        EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects + 1);
    }
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects);
    // The group must also forget the geometry, or it would keep an entry for an object that is
    // gone.
    EXPECT_EQ(m_spRenderer->GetDefaultGroup()->GetObjectCount(), 0u);
}

// Uses buffer data with hand-made chips and no renderer, so validity is tested by itself: it needs
// at least one stream, and a vertex buffer behind every counted stream.
TEST(GeometryBufferData, StreamsDeclarationsAndValidity) {
    NiDX9GeometryBufferData data;
    EXPECT_FALSE(data.IsValid());
    EXPECT_EQ(data.GetType(), D3DPT_TRIANGLELIST);
    EXPECT_EQ(data.GetStream(0), nullptr);

    NiVBChip chips[3];
    ScriptedVertexBuffer* buffer = MakeScriptedVB(16);
    for (NiVBChip& chip : chips) {
        chip.m_pkVB = buffer;
    }
    data.SetStreamCount(3);
    for (std::uint32_t s = 0; s < 3; ++s) {
        data.SetVertexStride(s, 10 + s);
        data.SetVBChip(s, &chips[s]);
    }
    EXPECT_TRUE(data.IsValid());
    // One counted stream without a vertex buffer is enough to make the whole data invalid.
    // Lowering the count to 2 then takes that stream out of the check.
    chips[2].m_pkVB = nullptr;
    EXPECT_FALSE(data.IsValid());
    data.SetStreamCount(2);
    EXPECT_TRUE(data.IsValid());
    EXPECT_EQ(data.GetVertexStride(1), 11u);
    EXPECT_EQ(data.GetVBChip(1), &chips[1]);
    EXPECT_EQ(data.GetStream(2), nullptr);
    data.SetStreamCount(0);
    EXPECT_FALSE(data.IsValid());
    buffer->Release();
}

// Follows the null device's object count to see who holds references while a vertex format code
// and a declaration replace each other.
TEST_F(FixedFunctionPackTest, FormatCodeAndDeclarationExcludeEachOther) {
    NiDX9GeometryBufferData data;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    ASSERT_EQ(Device()->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    data.SetFVF(D3DFVF_XYZ);
    data.SetVertexDeclaration(declaration);
    EXPECT_EQ(data.GetFVF(), 0u);
    EXPECT_EQ(data.GetVertexDeclaration(), declaration);
    const std::uint32_t objects = platform::GetNullD3D9ObjectCount();
    declaration->Release(); // the data holds its own reference
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects);
    // Setting a format code drops the declaration. The test gave up its own reference above, so
    // this releases the last one and the object count falls by one.
    data.SetFVF(D3DFVF_XYZRHW);
    EXPECT_EQ(data.GetVertexDeclaration(), nullptr);
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects - 1);

    IDirect3DIndexBuffer9* indices = nullptr;
    ASSERT_EQ(Device()->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices),
              D3D_OK);
    // Twelve bytes hold six 16-bit indices. The test does not release the index buffer itself, yet
    // the count is back down after RemoveIndexBuffer, so SetIB takes over the caller's reference.
    data.SetIB(indices, 6, 12);
    EXPECT_EQ(data.GetIndexCount(), 6u);
    data.RemoveIndexBuffer();
    EXPECT_EQ(data.GetIB(), nullptr);
    EXPECT_EQ(data.GetIndexCount(), 0u);
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects - 1);
}

// Three streams each get space of their own, then the count is lowered to two. The dropped
// stream's space must be released while the remaining two keep their chips and strides.
TEST_F(FixedFunctionPackTest, ShrinkingStreamsGivesBackOnlyTheDroppedOnes) {
    NiGeometryDataPtr geometry = MakeData(2, false, 0);
    ASSERT_TRUE(Manager()->AddObjectToGroup(m_spRenderer->GetDefaultGroup(), geometry));
    NiDX9GeometryBufferData* data = FixedDataOf(geometry->GetRendererData());
    data->SetVertexCount(2);
    data->SetStreamCount(3);
    for (std::uint32_t s = 0; s < 3; ++s) {
        data->SetVertexStride(s, 12);
        ASSERT_TRUE(VBManager()->AllocateBufferSpace(data, s));
    }
    // Counted after all three allocations, so that the single release made by the shrink is
    // visible as exactly one object less.
    const std::uint32_t objects = platform::GetNullD3D9ObjectCount();
    NiVBChip* first = data->GetVBChip(0);
    data->SetStreamCount(2);
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects - 1);
    EXPECT_EQ(data->GetVBChip(0), first);
    EXPECT_EQ(data->GetVertexStride(1), 12u);
    EXPECT_TRUE(data->IsValid());
    // A stream past the count has nowhere to keep its space: refused, nothing kept.
    EXPECT_FALSE(VBManager()->AllocateBufferSpace(data, 5));
    EXPECT_EQ(platform::GetNullD3D9ObjectCount(), objects - 1);
    EXPECT_EQ(data->GetStreamCount(), 2u);
}

// What the packers write, drawn by the OpenGL device (llvmpipe, offscreen video driver):
// a mesh packed into a shared static block (drawn through its base vertex), a skin
// partition in its blended layout, and pre-transformed screen vertices, compared with
// the image they must make.

#include "engine/core/NiGeometryData.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/renderer_dx9/NiD3DGeometryGroupManager.h"
#include "engine/renderer_dx9/NiDX9GeometryBufferData.h"
#include "engine/renderer_dx9/NiDX9IndexBufferManager.h"
#include "engine/renderer_dx9/NiDX9VertexBufferManager.h"
#include "engine/renderer_dx9/NiGeometryGroup.h"
#include "engine/renderer_dx9/NiVBSet.h"
#include "tests/platform/gl/GlDeviceFixture.h"

#include <array>

namespace {

// One distinct colour for each quad of the static mesh, so that swapped or misplaced quads show up
// in the image.
constexpr std::uint32_t kColours[8] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                       0xFF00FFFF, 0xFFFF00FF, 0xFF808080, 0xFFFFFFFF};

// Splits 0xAARRGGBB into floats from 0 to 1: 0xFF40C080 gives red 64/255, green 192/255, blue
// 128/255 and alpha 1.
NiColorA ToColour(std::uint32_t argb) {
    return NiColorA(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
                    (argb & 0xFF) / 255.0f, (argb >> 24) / 255.0f);
}

// Quads over pixel rectangles [x1, x2) x [y1, y2) of one colour each, as a triangle list:
// world units are pixels, corners on pixel edges.
NiTriShapeData* MakeQuads(const std::vector<std::array<float, 4>>& rects,
                          const std::vector<std::uint32_t>& colours) {
    // The vertex count 4 * count is also kept in 16 bits, so at most 16383 quads fit. colours
    // needs an entry for each rectangle.
    const auto count = static_cast<std::uint16_t>(rects.size());
    // The three arrays are handed to the NiTriShapeData below and are not deleted here.
    auto* positions = new NiPoint3[4u * count];
    auto* colourArray = new NiColorA[4u * count];
    auto* triangles = new std::uint16_t[6u * count];
    for (std::uint16_t q = 0; q < count; ++q) {
        const auto [x1, y1, x2, y2] = rects[q];
        const float corners[4][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
        for (int c = 0; c < 4; ++c) {
            // Direct3D 9 puts pixel centres on whole coordinates, so half a pixel is taken off to
            // bring the corners onto pixel edges. A quad from 0 to 16 runs from -0.5 to 15.5 and
            // covers exactly the pixels 0 to 15.
            positions[4 * q + c] = NiPoint3(corners[c][0] - 0.5f, corners[c][1] - 0.5f, 0.5f);
            colourArray[4 * q + c] = ToColour(colours[q]);
        }
        const std::uint16_t base = static_cast<std::uint16_t>(4 * q);
        // Two triangles over the corners top left, top right, bottom left, bottom right, both
        // wound the same way so that culling treats them alike. Quad 3 gives 12, 13, 14 and 14,
        // 13, 15.
        const std::uint16_t six[6] = {base,
                                      static_cast<std::uint16_t>(base + 1),
                                      static_cast<std::uint16_t>(base + 2),
                                      static_cast<std::uint16_t>(base + 2),
                                      static_cast<std::uint16_t>(base + 1),
                                      static_cast<std::uint16_t>(base + 3)};
        std::memcpy(triangles + 6 * q, six, sizeof(six));
    }
    return new NiTriShapeData(static_cast<std::uint16_t>(4 * count), positions, nullptr,
                              colourArray, nullptr, 0, 0, static_cast<std::uint16_t>(2 * count),
                              triangles);
}

} // namespace

// Fixture that adds the buffer managers, the group manager and a pixel-sized projection to the
// device of GlDeviceTest. A test packs its vertices first and then calls DrawIndexed, which packs
// the indices and draws from the resulting buffer data.
class PackedMeshGlTest : public GlDeviceTest {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the device is
        // checked again before it is used.
        ASSERT_NE(m_pkDevice, nullptr);
        m_spVB = new NiDX9VertexBufferManager(m_pkDevice);
        m_spIB = new NiDX9IndexBufferManager(m_pkDevice);
        m_pkGroups = NiD3DGeometryGroupManager::Create(m_pkDevice, m_spVB);
        // An orthographic set-up in pixels, y down: x' = 2x / 64 - 1, y' = 1 - 2y / 64.
        D3DMATRIX identity{};
        identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
        D3DMATRIX projection = identity;
        // Direct3D multiplies row vectors, so the translation stands in the fourth row. Depth
        // passes through unchanged, and the 0.5 from MakeQuads stays within the visible range of 0
        // to 1.
        projection._11 = 2.0f / kSize;
        projection._22 = -2.0f / kSize;
        projection._41 = -1.0f;
        projection._42 = 1.0f;
        m_pkDevice->SetTransform(D3DTS_WORLD, &identity);
        m_pkDevice->SetTransform(D3DTS_VIEW, &identity);
        m_pkDevice->SetTransform(D3DTS_PROJECTION, &projection);
        // The Clear below resets only the colour target, so depth testing must be off or old depth
        // values could reject pixels.
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, 0);
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }

    void TearDown() override {
        // The device may be null after a failed SetUp. Otherwise it still holds references to the
        // last bound buffers, which are dropped before the managers go.
        if (m_pkDevice) {
            m_pkDevice->SetStreamSource(0, nullptr, 0, 0);
            m_pkDevice->SetIndices(nullptr);
        }
        // The group manager was created with the vertex buffer manager, so it is deleted first.
        // The base TearDown comes last because all of these were made on its device.
        delete m_pkGroups;
        m_spIB = nullptr;
        m_spVB = nullptr;
        GlDeviceTest::TearDown();
    }

    // Packs the indices into the buffer data and draws its triangle list.
    void DrawIndexed(NiDX9GeometryBufferData* buffer, const std::uint16_t* indices,
                     std::uint32_t indexCount, std::uint32_t vertexCount) {
        std::uint32_t size = 0;
        IDirect3DIndexBuffer9* ib =
            m_spIB->PackBuffer(indices, indexCount, indexCount, nullptr, size, D3DPOOL_MANAGED, 0);
        ASSERT_NE(ib, nullptr);
        buffer->SetIB(ib, indexCount, size);
        // The vertices must be packed before this call, since the chip, the vertex format and the
        // stride are read from the buffer data.
        const NiVBChip* chip = buffer->GetVBChip(0);
        ASSERT_EQ(m_pkDevice->SetFVF(buffer->GetFVF()), D3D_OK);
        ASSERT_EQ(m_pkDevice->SetStreamSource(0, chip->m_pkVB, 0, buffer->GetVertexStride(0)),
                  D3D_OK);
        ASSERT_EQ(m_pkDevice->SetIndices(ib), D3D_OK);
        // The stream offset stays 0 and the place in a shared block is given by the base vertex:
        // with a base of 4, index 0 reads vertex 4. The same indices therefore work wherever the
        // block manager put the mesh.
        ASSERT_EQ(m_pkDevice->DrawIndexedPrimitive(
                      D3DPT_TRIANGLELIST, static_cast<std::int32_t>(buffer->GetBaseVertexIndex()),
                      0, vertexCount, 0, indexCount / 3),
                  D3D_OK);
    }

    NiDX9VertexBufferManagerPtr m_spVB;
    NiDX9IndexBufferManagerPtr m_spIB;
    NiD3DGeometryGroupManager* m_pkGroups = nullptr;
};

TEST_F(PackedMeshGlTest, PackedGeometryDrawsItsGoldenImage) {
    // The expected image starts in the colour that SetUp clears to, and each part paints its own
    // area as it is prepared.
    std::vector<std::uint32_t> golden(kSize * kSize, 0xFF000000);
    auto paint = [&](const std::array<float, 4>& r, std::uint32_t colour) {
        // Right and bottom edges are left out, as in MakeQuads: {16, 0, 32, 16} paints x from 16
        // to 31.
        for (auto y = static_cast<std::uint32_t>(r[1]); y < r[3]; ++y) {
            for (auto x = static_cast<std::uint32_t>(r[0]); x < r[2]; ++x) {
                golden[y * kSize + x] = colour;
            }
        }
    };

    // 1. A mesh of eight quads over the left half, packed behind another geometry of the
    // same layout in a static block, so that it is drawn through a base vertex.
    NiGeometryGroup* statics = m_pkGroups->CreateGroup(NiGeometryGroupManager::STATIC);
    // The filler is never drawn or painted into the expected image. It only takes the first four
    // vertices of the block, so that drawing the mesh without its base vertex would give a wrong
    // picture.
    NiGeometryDataPtr filler = MakeQuads({{0, 0, 1, 1}}, {0xFF123456});
    std::vector<std::array<float, 4>> rects;
    std::vector<std::uint32_t> colours;
    for (int q = 0; q < 8; ++q) {
        // Two columns and four rows: quad 5 lands at x = 16, y = 32.
        const float x = 16.0f * (q % 2);
        const float y = 16.0f * (q / 2);
        rects.push_back({x, y, x + 16, y + 16});
        colours.push_back(kColours[q]);
        paint(rects.back(), kColours[q]);
    }
    NiPointer<NiTriShapeData> mesh = MakeQuads(rects, colours);
    // The order matters: the filler has to be packed first for the mesh to start at vertex 4.
    // Adding to the group comes before packing, as the buffer data is fetched from the geometry
    // right after it.
    for (NiGeometryData* data : {filler.Get(), static_cast<NiGeometryData*>(mesh)}) {
        ASSERT_TRUE(m_pkGroups->AddObjectToGroup(statics, data));
        auto* buffer = static_cast<NiDX9GeometryBufferData*>(data->GetRendererData());
        buffer->SetVertexCount(data->GetVertexCount());
        ASSERT_NE(m_spVB->PackVertices(data, nullptr, NiDX9VertexBufferManager::DIRTY_ALL, nullptr,
                                       nullptr),
                  nullptr);
    }
    auto* meshBuffer = static_cast<NiDX9GeometryBufferData*>(mesh->GetRendererData());
    EXPECT_EQ(meshBuffer->GetBaseVertexIndex(), 4u);
    // MakeQuads fills only positions and colours, yet the expected layout has one texture
    // coordinate set.
    EXPECT_EQ(meshBuffer->GetFVF(), D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
    DrawIndexed(meshBuffer, mesh->GetTriList(), 48, 32);

    // 2. A skin partition over the top right, in the blended layout (three weights).
    NiGeometryDataPtr skinned = MakeQuads({{32, 0, 64, 32}}, {0xFF40C080});
    paint({32, 0, 64, 32}, 0xFF40C080);
    NiSkinPartition::Partition partition;
    partition.m_usVertices = 4;
    partition.m_usBones = 1;
    partition.m_usBonesPerVertex = 1;
    // The map is the identity and each vertex hangs on one bone with full weight, so the partition
    // has the same four corners as the shape.
    partition.m_pusVertexMap.reset(new std::uint16_t[4]{0, 1, 2, 3});
    partition.m_pfWeights.reset(new float[4]{1, 1, 1, 1});
    NiGeometryGroup* unshared = m_pkGroups->CreateGroup(NiGeometryGroupManager::UNSHARED);
    unshared->AddObject(skinned, nullptr, &partition);
    // With a partition given, the buffer data is taken from the partition and not from the shape.
    auto* partitionBuffer = static_cast<NiDX9GeometryBufferData*>(partition.m_pvRendererData);
    partitionBuffer->SetVertexCount(4);
    ASSERT_NE(m_spVB->PackSkinPartition(skinned, nullptr, &partition,
                                        NiDX9VertexBufferManager::DIRTY_ALL, nullptr, nullptr),
              nullptr);
    // The layout has room for three weights although the partition uses one bone per vertex.
    EXPECT_EQ(partitionBuffer->GetFVF(), D3DFVF_XYZB3 | D3DFVF_DIFFUSE | D3DFVF_TEX(1));
    const std::uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
    DrawIndexed(partitionBuffer, quad, 6, 4);

    // 3. Pre-transformed screen vertices over the bottom right (the transforms do not
    // apply to them).
    NiDX9GeometryBufferData screen;
    // There is no geometry object here, so the buffer data is registered with the group by hand.
    // It lives on the stack and has to be unregistered before the test ends.
    unshared->RegisterBufferData(&screen);
    screen.SetVertexCount(4);
    // Screen positions in pixels with the same half pixel taken off, so 31.5 to 63.5 covers pixels
    // 32 to 63. The corners are in strip order, and four vertices make the two triangles without
    // indices.
    const float positions[8] = {31.5f, 31.5f, 63.5f, 31.5f, 31.5f, 63.5f, 63.5f, 63.5f};
    const NiColorA screenColours[4] = {ToColour(0xFFC04020), ToColour(0xFFC04020),
                                       ToColour(0xFFC04020), ToColour(0xFFC04020)};
    paint({32, 32, 64, 64}, 0xFFC04020);
    NiVBChip* chip = m_spVB->PackScreenVertices(&screen, 4, positions, screenColours, nullptr, 0x0F,
                                                nullptr, nullptr);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(screen.GetFVF(), D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_pkDevice->SetFVF(screen.GetFVF()), D3D_OK);
    ASSERT_EQ(m_pkDevice->SetStreamSource(0, chip->m_pkVB, 0, screen.GetVertexStride(0)), D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);

    const std::vector<std::uint32_t> pixels = ReadBackBuffer();
    std::uint32_t off = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Alpha is forced to 0xFF, as it is throughout the expected image, so only the colours are
        // compared.
        off += Near(pixels[i] | 0xFF000000, golden[i]) ? 0 : 1;
    }
    EXPECT_EQ(off, 0u) << "first pixel 0x" << std::hex << pixels[0];

    // screen and partition are locals, so the group has to let go of them while they still exist.
    // The group manager itself is deleted later, in TearDown.
    unshared->UnregisterBufferData(&screen);
    unshared->RemoveObject(&partition);
    m_pkGroups->RemoveObjectFromGroup(mesh);
    m_pkGroups->RemoveObjectFromGroup(filler);
    m_pkGroups->RemoveObjectFromGroup(skinned);
}

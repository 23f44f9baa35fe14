// Triangle lists and strips: triangle numbering, winding, normals and the strip lookup.

#include "engine/geometry/NiTriBasedGeom.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

#include <array>

namespace {

using Tri = std::array<std::uint16_t, 3>;

// Checks how strip and list geometry data turn index arrays into numbered triangles, and what is
// built on that numbering: normals, the flat triangle list and vertex pointers. Most tests start
// from the three strips of MakeStrips, whose four triangles are numbered straight through from
// strip to strip. At reads one triangle by number, so the expected tables can be compared in any
// order. List data, with a fixed or an active triangle count, goes through the same calls for
// contrast.
class NiTriStripsTest : public GeometryTest {
protected:
    // Five vertices on a zigzag; strip A (length 2) has no triangle, strip B (length 5)
    // three, strip C (length 3) one.
    static NiTriStripsData* MakeStrips() {
        // A strip of n indices gives n - 2 triangles, so lengths 2, 5 and 3 give 0 + 3 + 1 = 4.
        // The lengths must add up to the ten entries of the index array, which holds the strips
        // end to end: {0, 1}, {0, 1, 2, 3, 4}, {2, 3, 4}.
        return new NiTriStripsData(
            5, NewArray<NiPoint3>({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}), nullptr,
            nullptr, nullptr, 0, 0, 3, NewArray<std::uint16_t>({2, 5, 3}),
            NewArray<std::uint16_t>({0, 1, 0, 1, 2, 3, 4, 2, 3, 4}));
    }
    static Tri At(const NiTriBasedGeomData& data, std::uint16_t t) {
        Tri tri{};
        // EXPECT, not ASSERT: gtest's fatal assertions return without a value and so cannot stand
        // in a function that returns one. After a failed lookup the test goes on with the
        // zero-filled triangle.
        EXPECT_TRUE(data.GetTriangleIndices(t, tri[0], tri[1], tri[2]));
        return tri;
    }
};

TEST_F(NiTriStripsTest, StripsBecomeTrianglesOfOneWinding) {
    NiTriStripsDataPtr data = MakeStrips();
    ASSERT_EQ(data->GetTriangleCount(), 4);
    EXPECT_EQ(data->GetStripIndexCount(), 10u);
    // Every second triangle of a strip has its first two indices swapped: strip B's window 1, 2, 3
    // is reported as {2, 1, 3}. The swap starts afresh with each strip, so strip C's only triangle
    // stays {2, 3, 4}, although its number, 3, is odd.
    const std::vector<Tri> expected = {{0, 1, 2}, {2, 1, 3}, {2, 3, 4}, {2, 3, 4}};
    for (std::uint16_t t = 0; t < 4; ++t) {
        EXPECT_EQ(At(*data, t), expected[t]) << t;
    }
    // Out of order (no cached walk to resume) gives the same triangles.
    for (std::uint16_t t : {3, 1, 0, 2, 2}) {
        // The order jumps from strip C back into strip B, steps backwards, then asks for triangle
        // 2 twice, so a lookup that only moves forward from its last place would fail here.
        EXPECT_EQ(At(*data, t), expected[t]) << t;
    }
    std::uint16_t i0 = 9;
    std::uint16_t i1 = 9;
    std::uint16_t i2 = 9;
    // Triangles are numbered 0 to 3, so 4 is the first number past the end.
    EXPECT_FALSE(data->GetTriangleIndices(4, i0, i1, i2));

    // The caller owns the returned array and frees it with delete[], hence the array form of
    // unique_ptr. It holds 4 * 3 = 12 indices, already in the common winding.
    std::unique_ptr<std::uint16_t[]> list(data->MakeTriangleList());
    EXPECT_EQ(std::vector<std::uint16_t>(list.get(), list.get() + 12),
              (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3, 2, 3, 4, 2, 3, 4}));

    std::uint16_t strips = 0;
    const std::uint16_t* lengths = nullptr;
    const std::uint16_t* indices = nullptr;
    std::uint32_t count = 0;
    // For strips the return value is the number of indices, 10, not the number of triangles; list
    // data returns its triangle count instead.
    EXPECT_EQ(data->GetStripData(strips, lengths, indices, count), 10);
    EXPECT_EQ(strips, 3);
    EXPECT_EQ(count, 10u);
}

TEST_F(NiTriStripsTest, StripNormalsFaceOneWayAndSkipDegenerateTriangles) {
    NiTriStripsDataPtr data =
        new NiTriStripsData(4, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                            nullptr, nullptr, nullptr, 0, 0, 1, NewArray<std::uint16_t>({6}),
                            NewArray<std::uint16_t>({0, 1, 2, 3, 3, 3}));
    // The six indices give (0, 1, 2), (2, 1, 3) and two triangles that repeat vertex 3. The first
    // two both face +z. Without the swap in the second, vertex 3 would point to -z, and the
    // repeated ones must add nothing.
    data->CalculateNormals();
    for (int v = 0; v < 4; ++v) {
        EXPECT_NEAR(data->GetNormals()[v].z, 1.0f, 0.01f) << v;
    }
    EXPECT_TRUE(data->GetChangedMarks() & NiGeometryData::NORMALS_CHANGED);
}

TEST_F(NiTriStripsTest, ListNormalsUseSharedGroupsAndCoincidentVerticesGiveZero) {
    // Triangle 0 is flat in z = 0 (normal +z); triangle 1 collapses to one point, so
    // vertex 5, touched only by it, keeps a zero normal.
    NiTriShapeDataPtr data = new NiTriShapeData(
        6, NewArray<NiPoint3>({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}}),
        nullptr, nullptr, nullptr, 0, 0, 2, NewArray<std::uint16_t>({0, 1, 2, 3, 4, 5}));
    std::vector<std::vector<std::uint16_t>> groups(6);
    groups[0] = {3}; // vertex 3 shares vertex 0's face normals
    // One group per vertex, six in all. Vertex 3 belongs only to the collapsed triangle, so its +z
    // normal below can come only from the group that ties it to vertex 0.
    data->SetSharedNormals(groups);
    data->CalculateNormals();
    EXPECT_NEAR(data->GetNormals()[0].z, 1.0f, 0.01f);
    EXPECT_NEAR(data->GetNormals()[3].z, 1.0f, 0.01f);
    // The comparison is exact: a zero sum has to stay zero and not be divided by its own length.
    EXPECT_EQ(data->GetNormals()[5], NiPoint3::ZERO);
}

TEST_F(NiTriStripsTest, DynamicDataCountsOnlyTheActiveTriangles) {
    std::vector<std::uint16_t> list(30);
    for (std::uint16_t i = 0; i < 30; ++i) {
        // The modulo keeps every index below the 12 vertices, while the 30 entries make up the ten
        // allocated triangles.
        list[i] = static_cast<std::uint16_t>(i % 12);
    }
    auto* vertices = new NiPoint3[12];
    for (int i = 0; i < 12; ++i) {
        vertices[i] = NiPoint3(float(i), float(i * i % 5), 0.0f);
    }
    auto* indices = new std::uint16_t[30];
    std::copy(list.begin(), list.end(), indices);
    NiTriShapeDynamicDataPtr data =
        new NiTriShapeDynamicData(12, vertices, nullptr, nullptr, nullptr, 0, 0, 10, indices, 6, 4);
    EXPECT_EQ(data->GetActiveTriangleCount(), 4);
    std::uint16_t strips = 0;
    const std::uint16_t* lengths = nullptr;
    const std::uint16_t* out = nullptr;
    std::uint32_t count = 0;
    // Only the active part is reported: 4 triangles and 4 * 3 = 12 indices, out of the 30 stored.
    EXPECT_EQ(data->GetStripData(strips, lengths, out, count), 4);
    EXPECT_EQ(count, 12u);
    data->SetActiveTriangleCount(50);
    EXPECT_EQ(data->GetActiveTriangleCount(), 10); // held to the allocated count
}

TEST_F(NiTriStripsTest, TriangleVerticesPointIntoTheModelData) {
    NiTriStripsPtr strips = new NiTriStrips(MakeStrips());
    NiPoint3* p0 = nullptr;
    NiPoint3* p1 = nullptr;
    NiPoint3* p2 = nullptr;
    ASSERT_TRUE(strips->GetTriangleVertices(1, p0, p1, p2));
    NiPoint3* base = strips->GetModelData()->GetVertices();
    // Triangle 1 is {2, 1, 3}, so the pointers follow the swapped order. They address the model's
    // own array, not copies, and writing through them would move the vertices.
    EXPECT_EQ(p0, base + 2);
    EXPECT_EQ(p1, base + 1);
    EXPECT_EQ(p2, base + 3);
    EXPECT_FALSE(strips->GetTriangleVertices(7, p0, p1, p2));

    NiTriShapePtr shape = new NiTriShape(MakeQuadData());
    ASSERT_TRUE(shape->GetTriangleVertices(1, p0, p1, p2));
    EXPECT_EQ(*p2, NiPoint3(0, 1, 0));
}

TEST_F(NiTriStripsTest, GivenUpIndexArraysAnswerNoTriangle) {
    NiTriStripsDataPtr data = MakeStrips();
    // The strip count stays at 3 while both arrays go, so a lookup that trusted the count alone
    // would read through null.
    data->ReplaceStripData(3, nullptr, nullptr);
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint16_t c = 0;
    EXPECT_FALSE(data->GetTriangleIndices(0, a, b, c));
    NiTriShapeDataPtr list = MakeQuadData();
    list->ReplaceTriangles(2, nullptr);
    EXPECT_FALSE(list->GetTriangleIndices(0, a, b, c));
}

} // namespace

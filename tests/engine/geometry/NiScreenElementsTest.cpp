// Screen elements: polygon insertion and fans, capacity growth, rectangles, colours,
// texture rectangles, handles after RemoveAll, bounds and drawing.

#include "engine/geometry/NiScreenElements.h"
#include "tests/engine/geometry/GeometryTestSupport.h"

namespace {

// Checks the polygon container behind screen-space quads without a real device: polygons go in by
// vertex count, come back as integer handles, and those handles are then used to write rectangles,
// colours and texture coordinates. Each test builds its own small data object through MakeData,
// whose capacities are tight enough that a second quad forces the arrays to grow. The changed
// marks and the dirty bound are watched alongside the values, since they tell later stages what to
// refresh. The last test wraps the data in an element and draws it through a recording renderer.
class NiScreenElementsTest : public GeometryTest {
protected:
    // The window framework's data: room for one rectangle, growing one step at a time.
    static NiScreenElementsData* MakeData(bool colors = true, std::uint16_t sets = 1) {
        // Capacity and growth step come in pairs: one polygon growing by 1, four vertices growing
        // by 1, two triangles growing by 1. A single quad therefore fills all three exactly.
        return new NiScreenElementsData(false, colors, sets, 1, 1, 4, 1, 2, 1);
    }
    static std::vector<std::uint16_t> Triangles(const NiScreenElementsData& data) {
        return std::vector<std::uint16_t>(data.GetTriList(),
                                          data.GetTriList() + data.GetTriListLength());
    }
};

TEST_F(NiScreenElementsTest, PolygonsAreFansAroundTheirFirstVertex) {
    NiScreenElementsDataPtr data = MakeData();
    // Fewer than three vertices make no triangle. The refused calls use up no handle, which is why
    // the first good insertion still returns 0.
    EXPECT_EQ(data->InsertPolygon(2), -1);
    EXPECT_EQ(data->InsertPolygon(4, 1, nullptr), -1); // triangles promised, none given
    EXPECT_EQ(data->InsertPolygon(4), 0);
    EXPECT_EQ(data->InsertPolygon(5), 1);
    EXPECT_EQ(data->GetVertexCount(), 9);
    EXPECT_EQ(data->GetTriangleCount(), 5);
    EXPECT_EQ(Triangles(*data),
              (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 4, 7, 8}));
    const NiScreenElementsData::Polygon* second = data->GetPolygon(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_usVertexStart, 4);
    // This is an offset into the index list, not a triangle number: the quad before it took 2
    // triangles x 3 indices = 6.
    EXPECT_EQ(second->m_usTriangleStart, 6);
    EXPECT_EQ(data->GetChangedMarks(), 0); // insertion marks nothing
}

TEST_F(NiScreenElementsTest, GivenTrianglesAreCheckedAgainstTheVertices) {
    NiScreenElementsDataPtr data = MakeData();
    const std::uint16_t good[] = {0, 2, 1};
    // Index 7 lies outside the three vertices being inserted. Given indices count from the
    // polygon's own first vertex.
    const std::uint16_t bad[] = {0, 2, 7};
    EXPECT_EQ(data->InsertPolygon(3, 1, bad), -1);
    EXPECT_EQ(data->GetPolygonCount(), 0);
    EXPECT_EQ(data->InsertPolygon(3, 1, good), 0);
    // The caller's order 0, 2, 1 is kept; the default fan would have produced 0, 1, 2.
    EXPECT_EQ(Triangles(*data), (std::vector<std::uint16_t>{0, 2, 1}));
}

TEST_F(NiScreenElementsTest, CapacitiesGrowByRoundedStepsPlusOne) {
    NiScreenElementsDataPtr data = MakeData();
    EXPECT_EQ(data->GetMaxVertexCount(), 4);
    EXPECT_EQ(data->GetMaxIndexCount(), 6);
    ASSERT_EQ(data->InsertPolygon(4), 0);
    // Filling the arrays exactly does not trigger growth; the next insertion does.
    EXPECT_EQ(data->GetMaxVertexCount(), 4);
    ASSERT_EQ(data->InsertPolygon(4), 1);
    // need 4 over capacity 4 with grow-by 1: 1 x (trunc(4.5) + 1) = 5 more.
    EXPECT_EQ(data->GetMaxVertexCount(), 9);
    // indices: need 6 over 6 with grow-by 3: 3 x (trunc(2.5) + 1) = 9 more.
    EXPECT_EQ(data->GetMaxIndexCount(), 15);
    // The polygon table gains just one entry here, from 1 to 2, unlike the vertex and index arrays
    // above.
    EXPECT_EQ(data->GetMaxPolygonCount(), 2);
    // Earlier polygons survive the reallocation.
    ASSERT_TRUE(data->SetRectangle(0, 0.1f, 0.2f, 0.3f, 0.4f));
    // Twelve vertices exceed the capacity of 9 and eighteen indices exceed 15, so both arrays move
    // again after rectangle 0 was written.
    ASSERT_EQ(data->InsertPolygon(4), 2);
    ASSERT_EQ(data->InsertPolygon(4), 3);
    float left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(data->GetRectangle(0, left, top, width, height));
    EXPECT_FLOAT_EQ(left, 0.1f);
    EXPECT_FLOAT_EQ(height, 0.4f);
}

TEST_F(NiScreenElementsTest, RectanglesRunTopLeftBottomLeftBottomRightTopRight) {
    NiScreenElementsDataPtr data = MakeData();
    const int quad = data->InsertPolygon(4);
    const int triangle = data->InsertPolygon(3);
    // The arguments are left, top, width and height, with y growing downwards: right is 10 + 30 =
    // 40 and bottom is 20 + 40 = 60.
    ASSERT_TRUE(data->SetRectangle(quad, 10, 20, 30, 40));
    const NiPoint3* v = data->GetVertices(quad);
    EXPECT_EQ(v[0], NiPoint3(10, 20, 0));
    EXPECT_EQ(v[1], NiPoint3(10, 60, 0));
    EXPECT_EQ(v[2], NiPoint3(40, 60, 0));
    EXPECT_EQ(v[3], NiPoint3(40, 20, 0));
    EXPECT_EQ(data->GetChangedMarks(), NiGeometryData::POSITIONS_CHANGED);
    EXPECT_TRUE(data->IsBoundDirty());

    // A copy, not a pointer, so that the comparison after the refused call can detect a stray
    // write. A rectangle needs exactly the four corners that a triangle lacks.
    const NiPoint3 before = data->GetVertices(triangle)[0];
    EXPECT_FALSE(data->SetRectangle(triangle, 0, 0, 1, 1));
    EXPECT_EQ(data->GetVertices(triangle)[0], before);

    data->UpdateBound();
    EXPECT_FALSE(data->IsBoundDirty());
}

TEST_F(NiScreenElementsTest, TextureRectanglesTakeRightAndBottom) {
    NiScreenElementsDataPtr data = MakeData();
    const int quad = data->InsertPolygon(4);
    data->ClearChangedMarks();
    // Unlike SetRectangle, the last two values are the right and bottom edges, not a size: 0.75
    // and 1.0 appear unchanged in the corners below.
    ASSERT_TRUE(data->SetTextureRectangle(quad, 0, 0.25f, 0.5f, 0.75f, 1.0f));
    NiPoint2 a, b, c, d;
    ASSERT_TRUE(data->GetTextureQuad(quad, 0, a, b, c, d));
    EXPECT_EQ(a, NiPoint2(0.25f, 0.5f));
    EXPECT_EQ(b, NiPoint2(0.25f, 1.0f));
    EXPECT_EQ(c, NiPoint2(0.75f, 1.0f));
    EXPECT_EQ(d, NiPoint2(0.75f, 0.5f));
    EXPECT_EQ(data->GetChangedMarks(), 0); // the caller marks the coordinates
    // One texture set exists, so set 1 is out of range.
    EXPECT_FALSE(data->SetTextureRectangle(quad, 1, 0, 0, 1, 1));

    NiScreenElementsDataPtr untextured = MakeData(true, 0);
    const int plain = untextured->InsertPolygon(4);
    EXPECT_FALSE(untextured->SetTextureRectangle(plain, 0, 0, 0, 1, 1));
    EXPECT_EQ(untextured->GetTextureCoords(plain, 0), nullptr);
}

TEST_F(NiScreenElementsTest, ColoursNeedAColourArray) {
    NiScreenElementsDataPtr data = MakeData();
    const int quad = data->InsertPolygon(4);
    ASSERT_TRUE(data->SetColors(quad, NiColorA(1, 0.5f, 0.25f, 1)));
    // Index 3 is the quad's last vertex, which shows that the single colour reached the end of the
    // polygon.
    EXPECT_EQ(data->GetColors()[3], NiColorA(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(data->GetChangedMarks(), NiGeometryData::COLORS_CHANGED);

    NiScreenElementsDataPtr colourless = MakeData(false);
    EXPECT_FALSE(colourless->SetColors(colourless->InsertPolygon(4), NiColorA(1, 1, 1, 1)));
}

TEST_F(NiScreenElementsTest, BadHandlesFailEveryOperation) {
    NiScreenElementsDataPtr data = MakeData();
    ASSERT_EQ(data->InsertPolygon(4), 0);
    float f = 0;
    NiPoint2 p;
    // Handle 0 is the sole valid one. The list covers the -1 that a failed insertion returns, the
    // first handle past the end, and values far beyond it.
    for (int handle : {-1, 1, 5, 1000}) {
        EXPECT_FALSE(data->SetVertex(handle, 0, NiPoint2(1, 1))) << handle;
        EXPECT_FALSE(data->SetRectangle(handle, 0, 0, 1, 1)) << handle;
        EXPECT_FALSE(data->GetRectangle(handle, f, f, f, f)) << handle;
        EXPECT_FALSE(data->SetColors(handle, NiColorA(1, 1, 1, 1))) << handle;
        EXPECT_FALSE(data->SetVertexTextureCoord(handle, 0, 0, p)) << handle;
        EXPECT_FALSE(data->SetTextureRectangle(handle, 0, 0, 0, 1, 1)) << handle;
        EXPECT_EQ(data->GetVertices(handle), nullptr) << handle;
    }
    EXPECT_FALSE(data->SetVertex(0, 4, NiPoint2(1, 1))); // vertex past the polygon
}

TEST_F(NiScreenElementsTest, RemoveAllRestartsHandlesAndKeepsTheBound) {
    NiScreenElementsDataPtr data = MakeData();
    ASSERT_EQ(data->InsertPolygon(4), 0);
    ASSERT_EQ(data->InsertPolygon(4), 1);
    data->SetRectangle(0, 0, 0, 2, 2);
    data->UpdateBound();
    // Copied by value, because the data's own bound could change during the calls below.
    const NiBound bound = data->GetBound();

    data->RemoveAll();
    EXPECT_EQ(data->GetChangedMarks(), NiGeometryData::ALL_CHANGED);
    EXPECT_EQ(data->GetVertexCount(), 0);
    EXPECT_EQ(data->GetVertices(1), nullptr); // a stale handle names an empty record
    EXPECT_FALSE(data->SetRectangle(1, 0, 0, 1, 1));
    // With no vertices left there is nothing to compute from, so the earlier bound stays instead
    // of collapsing to an empty one.
    data->UpdateBound();
    EXPECT_EQ(data->GetBound(), bound);
    EXPECT_EQ(data->InsertPolygon(4), 0);
    EXPECT_EQ(data->GetMaxVertexCount(), 9); // capacities stay
}

TEST_F(NiScreenElementsTest, LaterTextureSetsStayInPlaceWhenPolygonsAreAdded) {
    NiScreenElementsDataPtr data = MakeData(false, 2);
    const int first = data->InsertPolygon(4);
    ASSERT_TRUE(data->SetTextureRectangle(first, 1, 0.1f, 0.2f, 0.3f, 0.4f));
    // Set 0 is written after set 1, so an overlap between the two would overwrite the values
    // checked at the end.
    ASSERT_TRUE(data->SetTextureRectangle(first, 0, 0.5f, 0.6f, 0.7f, 0.8f));
    // The vertex count goes from 4 to 8 and the capacity from 4 to 9. Coordinates of set 1 must
    // still be found for the first quad although the arrays have been enlarged.
    const int second = data->InsertPolygon(4);
    ASSERT_TRUE(data->SetTextureRectangle(second, 1, 0.9f, 0.9f, 1.0f, 1.0f));
    NiPoint2 a, b, c, d;
    ASSERT_TRUE(data->GetTextureQuad(first, 1, a, b, c, d));
    EXPECT_EQ(a, NiPoint2(0.1f, 0.2f));
    EXPECT_EQ(c, NiPoint2(0.3f, 0.4f));
    ASSERT_TRUE(data->GetTextureQuad(first, 0, a, b, c, d));
    EXPECT_EQ(a, NiPoint2(0.5f, 0.6f));
}

TEST_F(NiScreenElementsTest, DrawReachesTheRendererInsideAGroup) {
    NiPointer<GeometryRenderer> renderer = new GeometryRenderer;
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(1, renderer);
    NiScreenElementsPtr element = new NiScreenElements(MakeData());
    element->GetScreenData()->InsertPolygon(4);
    // Outside a frame and a render target group the draw is dropped silently, so the recorded list
    // stays empty.
    element->Draw(renderer);
    EXPECT_TRUE(renderer->m_kDrawn.empty());
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingRenderTargetGroup(group, 0));
    element->Draw(renderer);
    renderer->EndUsingRenderTargetGroup();
    renderer->EndFrame();
    EXPECT_EQ(renderer->m_kDrawn, std::vector<const void*>{element.Get()});

    NiScreenElementsPtr clone = static_cast<NiScreenElements*>(element->Clone());
    // The clone points at the same data object, so a change made through one element shows in the
    // other.
    EXPECT_EQ(clone->GetScreenData(), element->GetScreenData());
    group = nullptr;
}

} // namespace

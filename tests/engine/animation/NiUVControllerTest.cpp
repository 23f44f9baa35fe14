// Texture-coordinate scrolling and tiling: the values written, that they are written only
// when the geometry is drawn, and that they stay exact however long it runs.

#include "engine/animation/NiUVController.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/engine/animation/InterpolatorTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"
#include "tests/engine/animation/VertexControllerSupport.h"

#include <gtest/gtest.h>

namespace {

// A shape with known texture coordinates is drawn through a recording renderer while a controller
// scrolls and tiles them. The work has two stages: Update evaluates the curves and marks a change
// as pending, and drawing the shape writes the coordinates and clears the mark. Tests that look at
// coordinates must therefore update first and draw second, which Frame does in one call. The cases
// cover each channel alone, thousands of frames through a tiling of 0, and a texture set the shape
// lacks.
class NiUVControllerTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        m_spRenderer = new RecordingRenderer;
        m_spShape = new VertexTestShape(VertexTestData({{0, 0}, {1, 1}, {0.3f, 0.9f}}));
    }
    void TearDown() override {
        // Released in the reverse order of SetUp, so both objects are gone before the base class
        // tears down.
        m_spShape = nullptr;
        m_spRenderer = nullptr;
        AnimationTest::TearDown();
    }
    NiPoint2 UV(unsigned int i) const { return m_spShape->GetModelData()->GetTextureSet(0)[i]; }
    void Frame(NiUVController* controller, float time) {
        controller->Update(time);
        m_spShape->RenderImmediate(m_spRenderer);
    }

    NiPointer<RecordingRenderer> m_spRenderer;
    NiPointer<VertexTestShape> m_spShape;
};

// One key holds its value at every time, so the tests using it can pick any frame time.
NiAnimKey* UVConstant(float value) { return KeyArrayOf({FloatKey(0.0f, value)}); }

TEST_F(NiUVControllerTest, ConstantTilingAndOffsetsMoveTheCoordinatesOnTheFirstDraw) {
    // Tiling scales around 0.5: with 2, u = 0 becomes (0 - 0.5) * 2 + 0.5 = -0.5 and u = 1 becomes
    // 1.5. The offsets have opposite signs: 0.25 is subtracted from u but added to v.
    const struct {
        NiUVData::Channel m_eChannel;
        float m_fValue;
        NiPoint2 m_kFirst;  // (0, 0) becomes
        NiPoint2 m_kSecond; // (1, 1) becomes
    } cases[] = {
        {NiUVData::U_TILING, 2.0f, {-0.5f, 0.0f}, {1.5f, 1.0f}},
        {NiUVData::V_TILING, 2.0f, {0.0f, -0.5f}, {1.0f, 1.5f}},
        {NiUVData::U_OFFSET, 0.25f, {-0.25f, 0.0f}, {0.75f, 1.0f}},
        {NiUVData::V_OFFSET, 0.25f, {0.0f, 0.25f}, {1.0f, 1.25f}},
    };
    for (const auto& c : cases) {
        // Drawing changes the coordinates in place, so every case needs a shape of its own.
        m_spShape = new VertexTestShape(VertexTestData({{0, 0}, {1, 1}}));
        NiUVDataPtr data = new NiUVData;
        switch (c.m_eChannel) {
        case NiUVData::U_TILING:
            data->ReplaceUTilingKeys(UVConstant(c.m_fValue), 1, LINKEY);
            break;
        case NiUVData::V_TILING:
            data->ReplaceVTilingKeys(UVConstant(c.m_fValue), 1, LINKEY);
            break;
        case NiUVData::U_OFFSET:
            data->ReplaceUOffsetKeys(UVConstant(c.m_fValue), 1, LINKEY);
            break;
        default:
            data->ReplaceVOffsetKeys(UVConstant(c.m_fValue), 1, LINKEY);
            break;
        }
        NiUVControllerPtr controller = new NiUVController(data, 0);
        controller->SetTarget(m_spShape);
        controller->Update(0.1f);
        EXPECT_TRUE(controller->IsUpdatePending());
        EXPECT_EQ(UV(1), NiPoint2(1, 1)) << "nothing changes before the geometry is drawn";
        m_spShape->RenderImmediate(m_spRenderer);
        EXPECT_FALSE(controller->IsUpdatePending());
        EXPECT_EQ(UV(0), c.m_kFirst) << c.m_eChannel;
        EXPECT_EQ(UV(1), c.m_kSecond) << c.m_eChannel;
        EXPECT_NE(m_spShape->GetModelData()->GetChangedMarks() & NiGeometryData::TEXTURES_CHANGED, 0);
        // The result must not build up. Applying a U tiling of 2 to the already moved 1.5 would
        // give 2.5.
        Frame(controller, 0.2f); // the same values again
        EXPECT_EQ(UV(0), c.m_kFirst) << c.m_eChannel;
        EXPECT_EQ(UV(1), c.m_kSecond) << c.m_eChannel;
    }
}

TEST_F(NiUVControllerTest, LongRunsAndAZeroTilingLeaveNoTrace) {
    // Tiling through 0 and back, offsets there and back, for many frames; at the end the
    // curves stand where they began and so must the coordinates.
    NiUVDataPtr data = new NiUVData;
    data->ReplaceUTilingKeys(KeyArrayOf({FloatKey(0, 1), FloatKey(1, 0), FloatKey(2, 1)}), 3, LINKEY);
    data->ReplaceVTilingKeys(KeyArrayOf({FloatKey(0, 1), FloatKey(1.3f, -2), FloatKey(2, 1)}), 3, LINKEY);
    data->ReplaceUOffsetKeys(KeyArrayOf({FloatKey(0, 0), FloatKey(0.5f, 0.37f), FloatKey(2, 0)}), 3, LINKEY);
    data->ReplaceVOffsetKeys(KeyArrayOf({FloatKey(0, 0), FloatKey(1.7f, -0.61f), FloatKey(2, 0)}), 3, LINKEY);
    NiUVControllerPtr controller = new NiUVController(data, 0);
    // The key range comes from the data, whose curves run from 0 to 2.
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(controller->GetEndKeyTime(), 2.0f);
    controller->SetTarget(m_spShape);
    // At time 1 each u becomes 0.5 minus the offset of about 0.247, so the differences between the
    // points are gone from the stored coordinates. They can't be won back by dividing by the old
    // tiling, yet the end of the test expects them exactly.
    Frame(controller, 1.0f); // U tiling 0: every u becomes the same
    EXPECT_EQ(UV(0).x, UV(1).x);
    EXPECT_EQ(UV(0).x, UV(2).x);
    for (int i = 1; i < 3000; ++i) {
        // The times sweep from 1 to about 1.945 and jump back every 70 frames, so small rounding
        // errors would add up if each frame built on the last.
        Frame(controller, 1.0f + 0.0137f * static_cast<float>(i % 70));
    }
    controller->SetTarget(m_spShape); // the same target again changes nothing
    // At time 2 both tilings are 1 and both offsets 0, which must give the starting coordinates.
    Frame(controller, 2.0f);
    const NiPoint2 expected[] = {{0, 0}, {1, 1}, {0.3f, 0.9f}};
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(UV(i).x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(UV(i).y, expected[i].y) << i;
    }
}

TEST_F(NiUVControllerTest, AGeometryWithoutTheSetStaysPendingAndTheDataTravels) {
    NiUVDataPtr data = new NiUVData;
    data->ReplaceUOffsetKeys(UVConstant(0.5f), 1, LINKEY);
    NiUVControllerPtr controller = new NiUVController(data, 1); // the shape has set 0 only
    controller->SetTarget(m_spShape);
    Frame(controller, 0.1f);
    // The shape is drawn, but set 1 does not exist, so the change stays pending and set 0 is not
    // touched in its place.
    EXPECT_TRUE(controller->IsUpdatePending());
    EXPECT_EQ(UV(0), NiPoint2(0, 0));

    // Without a target, the round trip carries just the controller and its data, not the shape.
    NiUVControllerPtr loose = new NiUVController(data, 1);
    NiObjectPtr loaded = RoundTrip(loose);
    auto* copy = NiDynamicCast<NiUVController>(loaded.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTextureSet(), 1);
    ASSERT_NE(copy->GetUVData(), nullptr);
    EXPECT_TRUE(copy->EqualsObject(loose));
    NiObjectPtr clone = loose->Clone();
    EXPECT_TRUE(clone->EqualsObject(loose));
}

} // namespace

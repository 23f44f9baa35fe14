/*
 * Checks an accumulator that collects visible geometries, sorts them by base texture and draws
 * them when the pass is finished. Shapes write their names to a shared list as they are drawn, so
 * the draw order can be compared as plain strings. A pass gathers the properties of the scene,
 * then calls BeginSorting with a camera, AddVisibleObjects one or more times, and FinishSorting.
 * The accumulator is never handed a renderer: it draws while the fixture holds one and keeps its
 * items while there is none.
 */
#include "world/NiTextureAccumulator.h"

#include "engine/core/NiCamera.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Global because a shape has no link to the fixture that made it. SetUp empties it, so names drawn
// in one test do not show up in the next.
std::vector<std::string> g_kTextureAccumulatorDrawn;

// Geometry that notes when it is drawn.
class DrawnShape : public NiGeometry {
public:
    explicit DrawnShape(const char* name) { SetName(name); }
    void RenderImmediate(NiRenderer* renderer) override {
        NiGeometry::RenderImmediate(renderer);
        g_kTextureAccumulatorDrawn.emplace_back(GetName());
    }
};

// Holds the renderer, the camera and the scene for one test. The scene keeps the attached shapes
// alive, which lets the tests work with raw pointers to them.
class NiTextureAccumulatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_kTextureAccumulatorDrawn.clear();
        m_spRenderer = new RecordingRenderer;
        m_spCamera = new NiCamera;
        m_spScene = new NiNode;
    }
    void TearDown() override {
        // Released by hand because the members would otherwise live until the fixture is
        // destroyed, which is after EngineTest::TearDown has run.
        m_spScene = nullptr;
        m_spCamera = nullptr;
        m_spRenderer = nullptr;
        EngineTest::TearDown();
    }

    // With a null texture the shape gets no texturing property of its own. The returned pointer is
    // valid only as long as the scene holds the shape.
    DrawnShape* Shape(const char* name, NiTexture* texture) {
        auto* shape = new DrawnShape(name);
        if (texture) {
            auto* texturing = new NiTexturingProperty;
            texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0));
            shape->AddProperty(texturing);
        }
        m_spScene->AttachChild(shape);
        return shape;
    }

    // One pass over the shapes, in the order given.
    void Pass(NiAccumulator& accumulator, const std::vector<DrawnShape*>& shapes) {
        // Must come after the shapes were attached and before they are sorted: the sort looks at
        // the gathered properties, and a shape that was left out counts as having no texturing
        // property.
        m_spScene->UpdateProperties();
        NiVisibleArray visible(8, 8);
        for (DrawnShape* shape : shapes) {
            visible.Add(*shape);
        }
        accumulator.BeginSorting(m_spCamera);
        accumulator.AddVisibleObjects(visible);
        accumulator.FinishSorting();
    }

    NiPointer<RecordingRenderer> m_spRenderer;
    NiPointer<NiCamera> m_spCamera;
    NiNodePtr m_spScene;
};

TEST_F(NiTextureAccumulatorTest, GeometriesSharingABaseTextureAreDrawnTogetherUntexturedLast) {
    NiPointer<NiTexture> t1 = static_cast<NiTexture*>(NiSourceTexture::CreateObject());
    NiPointer<NiTexture> t2 = static_cast<NiTexture*>(NiSourceTexture::CreateObject());
    DrawnShape* plain = Shape("plain", nullptr);
    DrawnShape* first = Shape("T1 a", t1);
    DrawnShape* second = Shape("T2", t2);
    DrawnShape* third = Shape("T1 b", t1);
    // A geometry whose properties were never gathered has no texturing property at all.
    auto* bare = new DrawnShape("bare");

    NiPointer<NiTextureAccumulator> accumulator = new NiTextureAccumulator;
    // The shape stays outside the scene, so the UpdateProperties call below does not reach it. It
    // is added first and still expected last, which shows that the order comes from the sort and
    // not from the order of adding.
    NiVisibleArray extra(1, 1);
    extra.Add(*bare);
    m_spScene->UpdateProperties();
    NiVisibleArray visible(8, 8);
    for (DrawnShape* shape : {plain, first, second, third}) {
        visible.Add(*shape);
    }
    accumulator->BeginSorting(m_spCamera);
    accumulator->AddVisibleObjects(extra);
    // Adds to the items of the call before instead of replacing them: 1 + 4 = 5.
    accumulator->AddVisibleObjects(visible);
    EXPECT_EQ(accumulator->GetItemCount(), 5u);
    accumulator->FinishSorting();

    const std::vector<std::string>& drawn = g_kTextureAccumulatorDrawn;
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(drawn[3], "plain") << "no base map: key 0, after every base texture";
    EXPECT_EQ(drawn[4], "bare") << "no texturing property: last";
    // Which texture has the larger address changes from run to run, so both group orders are
    // accepted. The T1 pair starts at 0 if its group leads, otherwise at 1, behind the single T2
    // shape: T2, T1, T1, plain, bare.
    const bool t1First = drawn[0] == "T1 a" || drawn[0] == "T1 b";
    const std::size_t t1At = t1First ? 0 : 1;
    // The order inside the pair is left open, since both shapes have the same key.
    EXPECT_EQ((std::vector<std::string>(drawn.begin() + t1At, drawn.begin() + t1At + 2) ==
                   std::vector<std::string>{"T1 a", "T1 b"} ||
               std::vector<std::string>(drawn.begin() + t1At, drawn.begin() + t1At + 2) ==
                   std::vector<std::string>{"T1 b", "T1 a"}),
              true)
        << drawn[0] << ", " << drawn[1] << ", " << drawn[2];
    EXPECT_EQ(drawn[t1First ? 2 : 0], "T2");
    // The larger texture address comes first.
    EXPECT_EQ(t1First, t1.Get() > t2.Get());
    // Finishing a pass with a renderer empties the list and lets go of the camera.
    EXPECT_EQ(accumulator->GetItemCount(), 0u);
    EXPECT_EQ(accumulator->GetCamera(), nullptr);
    // No parent owns this shape, so it is deleted by hand, and only after the accumulator has
    // emptied its list.
    delete bare;
}

TEST_F(NiTextureAccumulatorTest, AnEmptyFrameDrawsNothingAndWithoutARendererTheListStays) {
    NiPointer<NiTextureAccumulator> accumulator = new NiTextureAccumulator;
    Pass(*accumulator, {});
    EXPECT_TRUE(g_kTextureAccumulatorDrawn.empty());
    EXPECT_EQ(accumulator->GetItemCount(), 0u);

    DrawnShape* shape = Shape("kept", nullptr);
    // Dropping the fixture's pointer is enough to leave the accumulator without a renderer.
    m_spRenderer = nullptr; // no renderer any more
    Pass(*accumulator, {shape});
    EXPECT_TRUE(g_kTextureAccumulatorDrawn.empty());
    EXPECT_EQ(accumulator->GetItemCount(), 1u) << "kept for the next pass";
    m_spRenderer = new RecordingRenderer;
    // The kept item is drawn without another BeginSorting or AddVisibleObjects.
    accumulator->FinishSorting();
    EXPECT_EQ(g_kTextureAccumulatorDrawn, std::vector<std::string>{"kept"});
}

TEST_F(NiTextureAccumulatorTest, IsMadeByItsClassAndClonesWithAnEmptyList) {
    NiPointer<NiObject> made = NiTextureAccumulator::CreateObject();
    ASSERT_TRUE(IsKindOf(&NiAccumulator::ms_RTTI, made.Get()));
    EXPECT_STREQ(made->GetTypeObject()->GetName(), "NiTextureAccumulator");

    NiPointer<NiTextureAccumulator> accumulator = new NiTextureAccumulator;
    DrawnShape* shape = Shape("pending", nullptr);
    m_spScene->UpdateProperties();
    NiVisibleArray visible(1, 1);
    visible.Add(*shape);
    accumulator->BeginSorting(m_spCamera);
    accumulator->AddVisibleObjects(visible);
    NiCloneContext context;
    NiPointer<NiObject> clone = accumulator->MakeClone(context);
    auto* copy = NiDynamicCast<NiTextureAccumulator>(clone.Get());
    ASSERT_NE(copy, nullptr);
    // Pending items stay with the original, so a clone made in the middle of a pass does not draw
    // them a second time. The camera is carried over.
    EXPECT_EQ(copy->GetItemCount(), 0u);
    EXPECT_EQ(copy->GetCamera(), m_spCamera.Get());
    // Ends the pass that was opened above, so that the original does not keep its pending shape.
    accumulator->FinishSorting();
}

} // namespace

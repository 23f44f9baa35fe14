#include "engine/core/NiAccumulator.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiShader.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/core/NiZBufferProperty.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/engine/core/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_drawn;

// Geometry with a fixed bound that notes when it is drawn.
class NamedShape : public NiGeometry {
public:
    NamedShape(const char* name, float x, float radius = 0.5f) : m_fRadius(radius) {
        SetName(name);
        SetTranslate(NiPoint3(x, 0.0f, 0.0f));
    }
    void ComputeWorldBound() override {
        m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, m_fRadius);
    }
    void RenderImmediate(NiRenderer* renderer) override {
        NiGeometry::RenderImmediate(renderer);
        g_drawn.emplace_back(GetName());
    }
    float m_fRadius;
};

NiAlphaProperty* Blended(bool on, bool noSortHint = false) {
    auto* alpha = new NiAlphaProperty;
    alpha->SetAlphaBlending(on);
    alpha->SetNoSorter(noSortHint);
    return alpha;
}

class NiAccumulatorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_drawn.clear();
        m_spRenderer = new RecordingRenderer;
        m_spCamera = new NiCamera; // looks along +x
        m_spCamera->SetViewFrustum(NiFrustum(-1, 1, 1, -1, 1.0f, 100.0f));
        m_spCamera->Update(0.0f);
    }
    void TearDown() override {
        m_spCamera = nullptr;
        m_spRenderer = nullptr;
        EngineTest::TearDown();
    }

    // Culls and renders `scene` through an alpha accumulator.
    unsigned int Render(NiAVObject* scene, NiAlphaAccumulator* accumulator) {
        m_spRenderer->SetAccumulator(accumulator);
        scene->UpdateProperties();
        scene->Update(0.0f);
        NiVisibleArray visible(4, 4);
        NiCullingProcess culler(&visible);
        const unsigned int count = NiCullAndRenderScene(m_spCamera, scene, culler, nullptr);
        m_spRenderer->SetAccumulator(nullptr);
        return count;
    }

    NiPointer<RecordingRenderer> m_spRenderer;
    NiPointer<NiCamera> m_spCamera;
};

TEST_F(NiAccumulatorTest, OpaqueAndUnsortedAreDrawnAtOnceBlendedFarthestLast) {
    NiPointer<NiNode> scene = new NiNode;
    auto* opaque = new NamedShape("opaque", 5.0f);
    opaque->AddProperty(Blended(false));
    auto* blended = new NamedShape("blended", 6.0f);
    blended->AddProperty(Blended(true));
    auto* adjust = new NiSortAdjustNode;
    adjust->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    auto* unsorted = new NamedShape("unsorted", 7.0f);
    unsorted->AddProperty(Blended(true));
    adjust->AttachChild(unsorted);
    auto* bare = new NamedShape("no alpha property at all", 8.0f);
    scene->AttachChild(opaque);
    scene->AttachChild(blended);
    scene->AttachChild(adjust);
    scene->AttachChild(bare);

    // The property state of a tree without alpha property still holds the default one:
    // the bare shape is opaque, drawn at once.
    EXPECT_EQ(Render(scene, new NiAlphaAccumulator), 4u);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"opaque", "unsorted", "no alpha property at all",
                                                 "blended"}));
    EXPECT_TRUE(unsorted->GetFlags() & NiAVObject::NO_SORT_MASK);
}

TEST_F(NiAccumulatorTest, BlendedGeometryIsDrawnFarthestFirstOrByClosestPoint) {
    NiPointer<NiNode> scene = new NiNode;
    auto* nearer = new NamedShape("at 5, radius 1", 5.0f, 1.0f);
    auto* farther = new NamedShape("at 10, radius 8", 10.0f, 8.0f);
    for (NamedShape* shape : {nearer, farther}) {
        shape->AddProperty(Blended(true));
        scene->AttachChild(shape);
    }
    Render(scene, new NiAlphaAccumulator);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"at 10, radius 8", "at 5, radius 1"}));

    // By closest point the depths are 4 and 2: the first is now the farthest.
    g_drawn.clear();
    NiPointer<NiAlphaAccumulator> closest = new NiAlphaAccumulator;
    closest->SetSortByClosestPoint(true);
    Render(scene, closest);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"at 5, radius 1", "at 10, radius 8"}));
}

TEST_F(NiAccumulatorTest, TheNoSortHintIsObservedOnlyWhenAsked) {
    NiPointer<NiNode> scene = new NiNode;
    auto* hinted = new NamedShape("hinted", 20.0f);
    hinted->AddProperty(Blended(true, true));
    auto* sorted = new NamedShape("sorted", 10.0f);
    sorted->AddProperty(Blended(true));
    scene->AttachChild(sorted);
    scene->AttachChild(hinted);
    Render(scene, new NiAlphaAccumulator);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"hinted", "sorted"}));
    g_drawn.clear();
    NiPointer<NiAlphaAccumulator> ignoring = new NiAlphaAccumulator;
    ignoring->SetObserveNoSortHint(false);
    Render(scene, ignoring);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"hinted", "sorted"})); // 20 is farther
}

// An underlay (a sky behind the opaque scene) goes after the geometry that hides what
// follows it and before the first geometry that could show where nothing is drawn: the
// sorted geometry, geometry drawn at once through the no-sort hint, or geometry that
// writes no depth. Layers of a subtree drawn unsorted count as hiding.
TEST_F(NiAccumulatorTest, AnUnderlayGoesBetweenTheHidingAndTheShowingGeometry) {
    enum Kind { kOpaque, kBlended, kHinted, kNoDepthWrite, kUnsortedLayer };
    struct Case {
        const char* m_pcName;
        std::vector<Kind> m_kScene; // at 10, 11, 12, ... along the view
        std::vector<std::string> m_kDrawn;
    };
    const Case cases[] = {
        {"opaque then blended", {kOpaque, kBlended, kOpaque},
         {"0", "2", "underlay", "1"}},
        {"nothing at all", {}, {"underlay"}},
        {"only sorted", {kBlended, kBlended}, {"underlay", "1", "0"}},
        {"a hinted one cuts in", {kOpaque, kHinted, kOpaque, kBlended},
         {"0", "underlay", "1", "2", "3"}},
        {"no depth written", {kNoDepthWrite, kOpaque}, {"underlay", "0", "1"}},
        {"unsorted layers hide", {kUnsortedLayer, kUnsortedLayer, kBlended},
         {"0", "1", "underlay", "2"}},
    };
    for (const Case& c : cases) {
        g_drawn.clear();
        NiPointer<NiNode> scene = new NiNode;
        auto* layers = new NiSortAdjustNode;
        layers->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
        scene->AttachChild(layers);
        for (std::size_t i = 0; i < c.m_kScene.size(); ++i) {
            auto* shape = new NamedShape(std::to_string(i).c_str(), 10.0f + static_cast<float>(i));
            const Kind kind = c.m_kScene[i];
            shape->AddProperty(Blended(kind == kBlended || kind == kHinted || kind == kUnsortedLayer,
                                       kind == kHinted));
            if (kind == kNoDepthWrite) {
                auto* depth = new NiZBufferProperty;
                depth->SetZBufferWrite(false);
                shape->AddProperty(depth);
            }
            (kind == kUnsortedLayer ? static_cast<NiNode*>(layers) : scene.Get())->AttachChild(shape);
        }
        NiPointer<NiAlphaAccumulator> accumulator = new NiAlphaAccumulator;
        accumulator->SetUnderlay([] { g_drawn.emplace_back("underlay"); });
        Render(scene, accumulator);
        EXPECT_EQ(g_drawn, c.m_kDrawn) << c.m_pcName;
        EXPECT_FALSE(accumulator->HasUnderlay()) << c.m_pcName << ": it runs once";
        // The next pass runs without it.
        g_drawn.clear();
        Render(scene, accumulator);
        EXPECT_EQ(std::count(g_drawn.begin(), g_drawn.end(), "underlay"), 0) << c.m_pcName;
    }
}

// The underlay may sort a pass of its own through the same accumulator: it draws only its
// own blended geometry, and the scene's sorted geometry, kept aside meanwhile, is drawn
// once after it, sorted with the scene's camera.
TEST_F(NiAccumulatorTest, AnUnderlaySortsItsOwnPassWhileTheSceneWaits) {
    NiPointer<NiNode> scene = new NiNode;
    auto* ground = new NamedShape("ground", 5.0f);
    ground->AddProperty(Blended(false));
    scene->AttachChild(ground);
    for (const auto& [name, x] : {std::pair{"near glass", 6.0f}, std::pair{"far glass", 9.0f}}) {
        auto* glass = new NamedShape(name, x);
        glass->AddProperty(Blended(true));
        scene->AttachChild(glass);
    }
    NiPointer<NiNode> sky = new NiNode;
    auto* dome = new NamedShape("dome", 50.0f);
    dome->AddProperty(Blended(false));
    auto* cloud = new NamedShape("cloud", 40.0f);
    cloud->AddProperty(Blended(true));
    sky->AttachChild(dome);
    sky->AttachChild(cloud);
    sky->UpdateProperties();
    sky->Update(0.0f);

    NiPointer<NiAlphaAccumulator> accumulator = new NiAlphaAccumulator;
    const NiCamera* cameraDuring = nullptr;
    accumulator->SetUnderlay([&] {
        NiVisibleArray visible(4, 4);
        NiCullingProcess culler(&visible);
        NiCullAndRenderScene(m_spCamera, sky, culler, &visible);
        cameraDuring = accumulator->GetCamera();
    });
    m_spRenderer->SetAccumulator(accumulator);
    scene->UpdateProperties();
    scene->Update(0.0f);
    NiVisibleArray visible(4, 4);
    NiCullingProcess culler(&visible);
    accumulator->BeginSorting(m_spCamera);
    culler.Process(m_spCamera, scene, &visible);
    NiSubmitVisibleArray(visible);
    EXPECT_EQ(accumulator->GetItemCount(), 2u);
    accumulator->FinishSorting();
    m_spRenderer->SetAccumulator(nullptr);
    EXPECT_EQ(cameraDuring, nullptr) << "the underlay's own pass finished";
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"ground", "dome", "cloud", "far glass", "near glass"}));
    EXPECT_EQ(accumulator->GetItemCount(), 0u);
    EXPECT_EQ(accumulator->GetCamera(), nullptr);
}

TEST_F(NiAccumulatorTest, ManyEqualAndShuffledDepthsSortBackToFront) {
    NiPointer<NiNode> scene = new NiNode;
    const float depths[] = {7, 3, 9, 3, 12, 5, 5, 5, 30, 2, 8, 8, 15, 4};
    for (float depth : depths) {
        auto* shape = new NamedShape(std::to_string(static_cast<int>(depth)).c_str(), depth, 0.1f);
        shape->AddProperty(Blended(true));
        scene->AttachChild(shape);
    }
    Render(scene, new NiAlphaAccumulator);
    ASSERT_EQ(g_drawn.size(), std::size(depths));
    for (size_t i = 1; i < g_drawn.size(); ++i) {
        EXPECT_GE(std::stoi(g_drawn[i - 1]), std::stoi(g_drawn[i])) << i;
    }
}

TEST_F(NiAccumulatorTest, WithoutARendererTheItemsWait) {
    NiPointer<NiAlphaAccumulator> accumulator = new NiAlphaAccumulator;
    NamedShape shape("waiting", 5.0f);
    shape.IncRefCount(); // on the stack: never deleted by a reference
    shape.AddProperty(Blended(true));
    shape.UpdateProperties();
    shape.Update(0.0f);
    NiVisibleArray visible;
    visible.Add(shape);
    accumulator->BeginSorting(m_spCamera);
    accumulator->AddVisibleObjects(visible);
    m_spRenderer = nullptr; // no global renderer any more
    accumulator->FinishSorting();
    EXPECT_EQ(accumulator->GetItemCount(), 1u);
    EXPECT_TRUE(g_drawn.empty());
    shape.RemoveAllProperties();
}

TEST_F(NiAccumulatorTest, ScenesThatCannotBeCulledRenderNothing) {
    NiPointer<NiNode> scene = new NiNode;
    scene->AttachChild(new NamedShape("hidden", 5.0f));
    scene->SetAppCulled(true);
    EXPECT_EQ(Render(scene, new NiAlphaAccumulator), 0u);
    NiCullingProcess noArray(nullptr);
    EXPECT_EQ(NiCullAndRenderScene(m_spCamera, scene, noArray, nullptr), 0u);
    EXPECT_EQ(NiCullAndRenderScene(nullptr, scene, noArray, nullptr), 0u);
}

TEST_F(NiAccumulatorTest, ALoadedClusterAccumulatorIsAnAlphaAccumulator) {
    NiObjectPtr created = NiStream::CreateObjectByName("NiClusterAccumulator");
    EXPECT_TRUE(IsExactKindOf(NiGetRTTI(NiAlphaAccumulator), created.Get()));
}

TEST_F(NiAccumulatorTest, SortAdjustNodesStreamTheirMode) {
    NiPointer<NiSortAdjustNode> node = new NiSortAdjustNode;
    node->SetSortingMode(NiSortAdjustNode::SORTING_OFF);
    std::vector<std::uint8_t> bytes = Save({node});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
    EXPECT_TRUE(loader.GetObjectAt(0)->EqualsObject(node));

    // A mode above 1 reads as 0; files before 20.0.0.4 carry an accumulator link.
    NifBytes old;
    old.U32(1).ClassTable({"NiSortAdjustNode"}, {0}).Groups({});
    old.NamedBody("Adjust").U16(0x10);
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
        old.F32(v);
    }
    old.U32(0).Link(NiStream::NULL_LINKID).U32(0).U32(0); // properties, collision, children, effects
    old.U32(7).Link(NiStream::NULL_LINKID).TopObjects({0});
    VersionedStream stream(NiStream::GetVersion(20, 0, 0, 3));
    ASSERT_TRUE(stream.LoadBody(old.Bytes())) << stream.GetLastErrorMessage();
    EXPECT_EQ(static_cast<NiSortAdjustNode*>(stream.GetObjectAt(0))->GetSortingMode(),
              NiSortAdjustNode::SORTING_INHERIT);
}

TEST_F(NiAccumulatorTest, ANodeWhollyInsideLetsItsChildrenSkipThePlanes) {
    struct Probe : NiAVObject {
        void ComputeWorldBound() override { m_kWorldBound.SetCenterAndRadius(m_kWorld.m_kTranslate, 0.1f); }
        void OnVisible(NiCullingProcess& culler) override { m_uiMask = culler.GetActivePlanes(); }
        std::uint32_t m_uiMask = 99;
    };
    NiPointer<NiNode> scene = new NiNode;
    auto* probe = new Probe;
    probe->SetTranslate(NiPoint3(50.0f, 0.0f, 0.0f));
    scene->AttachChild(probe);
    scene->Update(0.0f);
    NiVisibleArray visible;
    NiCullingProcess culler(&visible);
    culler.Process(m_spCamera, scene, nullptr);
    EXPECT_EQ(probe->m_uiMask, 0u);
}

} // namespace

namespace {

// A shader whose passes the accumulator may draw pass-major; the shapes drawn with it
// note the pass window they were drawn in.
class PassMajorShader : public NiShader {
public:
    explicit PassMajorShader(std::uint32_t passes) : m_uiPasses(passes) {}
    std::uint32_t GetPassMajorPassCount() override { return m_uiPasses; }
    void SetPassWindow(std::uint32_t first, std::uint32_t count) override {
        m_iWindow = count ? static_cast<int>(first) : -1;
    }
    std::uint32_t m_uiPasses;
    int m_iWindow = -1; // -1: every pass
};

class PassNotingShape : public NamedShape {
public:
    using NamedShape::NamedShape;
    void RenderImmediate(NiRenderer* renderer) override {
        NiGeometry::RenderImmediate(renderer);
        const auto* shader = static_cast<const PassMajorShader*>(GetShader());
        std::string note = GetName();
        if (shader && shader->m_iWindow >= 0) {
            note += "/" + std::to_string(shader->m_iWindow);
        }
        g_drawn.push_back(note);
    }
};

} // namespace

// Consecutive opaque geometry whose shaders' passes may go pass-major is drawn shader by
// shader, each shader's geometry every first pass, then every second; geometry of another
// such shader joins the run and is drawn with its own shader's group. Anything else between
// them (blended geometry drawn at once, a shader that may not go pass-major, a depth test
// or stencil the run cannot reorder, blended geometry kept for sorting) ends the run and
// keeps its place; a group of one is drawn whole.
TEST_F(NiAccumulatorTest, RunsOfMultiPassGeometryAreDrawnPassMajor) {
    NiPointer<PassMajorShader> outline = new PassMajorShader(2);
    NiPointer<PassMajorShader> other = new PassMajorShader(2);
    NiPointer<PassMajorShader> single = new PassMajorShader(0);
    enum Kind { RUN, BLENDED_AT_ONCE, BLENDED_SORTED, OTHER_SHADER, ONE_PASS, GREATER_TEST, STENCIL };
    struct Case {
        const char* name;
        std::vector<Kind> parts;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases = {
        {"three parts", {RUN, RUN, RUN}, {"0/0", "1/0", "2/0", "0/1", "1/1", "2/1"}},
        {"one part", {RUN}, {"0"}},
        {"blended at once between",
         {RUN, RUN, BLENDED_AT_ONCE, RUN, RUN},
         {"0/0", "1/0", "0/1", "1/1", "2", "3/0", "4/0", "3/1", "4/1"}},
        {"blended kept for sorting between", {RUN, BLENDED_SORTED, RUN}, {"0", "2", "1"}},
        {"another shader between",
         {RUN, RUN, OTHER_SHADER, RUN},
         {"0/0", "1/0", "3/0", "0/1", "1/1", "3/1", "2"}},
        {"two shaders alternating",
         {RUN, OTHER_SHADER, RUN, OTHER_SHADER},
         {"0/0", "2/0", "0/1", "2/1", "1/0", "3/0", "1/1", "3/1"}},
        {"a one-pass shader between", {RUN, ONE_PASS, RUN}, {"0", "1", "2"}},
        {"a greater depth test between",
         {RUN, GREATER_TEST, RUN, RUN},
         {"0", "1", "2/0", "3/0", "2/1", "3/1"}},
        {"a stencil between", {RUN, STENCIL, RUN}, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_drawn.clear();
        NiPointer<NiNode> scene = new NiNode;
        for (size_t i = 0; i < c.parts.size(); ++i) {
            auto* part = new PassNotingShape(std::to_string(i).c_str(), 5.0f + static_cast<float>(i));
            const Kind kind = c.parts[i];
            part->AddProperty(Blended(kind == BLENDED_AT_ONCE || kind == BLENDED_SORTED,
                                      kind == BLENDED_AT_ONCE));
            part->SetShader(kind == OTHER_SHADER ? other.Get()
                            : kind == ONE_PASS   ? single.Get()
                                                 : outline.Get());
            if (kind == GREATER_TEST) {
                auto* depth = new NiZBufferProperty;
                depth->SetTestFunction(NiAlphaProperty::TEST_GREATER);
                part->AddProperty(depth);
            }
            if (kind == STENCIL) {
                auto* stencil = new NiStencilProperty;
                stencil->SetStencilOn(true);
                part->AddProperty(stencil);
            }
            scene->AttachChild(part);
        }
        Render(scene, new NiAlphaAccumulator);
        EXPECT_EQ(g_drawn, c.drawn);
        EXPECT_EQ(outline->m_iWindow, -1);
    }
}

// Within a shader's group of a run the geometry of one base texture is drawn together in
// each pass, the textures in the order they first appear and each texture's geometry in
// its own order; geometry without a texture is a group of its own.
TEST_F(NiAccumulatorTest, ARunIsDrawnTextureByTextureInEachPass) {
    NiPointer<PassMajorShader> outline = new PassMajorShader(2);
    NiPointer<PassMajorShader> plain = new PassMajorShader(1);
    NiPointer<NiPixelData> pixels = new NiPixelData(1, 1, NiPixelFormat::RGBA32, 1, 1);
    NiPointer<NiSourceTexture> a = NiSourceTexture::CreateFromPixelData(pixels, NiTexture::FormatPrefs());
    NiPointer<NiSourceTexture> b = NiSourceTexture::CreateFromPixelData(pixels, NiTexture::FormatPrefs());
    struct Case {
        const char* name;
        PassMajorShader* shader;
        std::vector<NiTexture*> textures; // one per part, in scene order
        std::vector<std::string> drawn;
        PassMajorShader* oddShader = nullptr; // the odd parts' shader, when not `shader`
    };
    const std::vector<Case> cases = {
        {"alternating",
         outline,
         {a, b, a, b},
         {"0/0", "2/0", "1/0", "3/0", "0/1", "2/1", "1/1", "3/1"}},
        {"already grouped", outline, {a, a, b}, {"0/0", "1/0", "2/0", "0/1", "1/1", "2/1"}},
        {"untextured among them",
         outline,
         {nullptr, a, nullptr, a},
         {"0/0", "2/0", "1/0", "3/0", "0/1", "2/1", "1/1", "3/1"}},
        {"one texture", outline, {b, b, b}, {"0/0", "1/0", "2/0", "0/1", "1/1", "2/1"}},
        // A single pass (the crowd's distant bodies) is grouped just the same.
        {"one pass, alternating", plain, {a, b, a, b, a}, {"0/0", "2/0", "4/0", "1/0", "3/0"}},
        // Distant bodies drawn plain among outlined near parts: shader by shader, and
        // texture by texture within each.
        {"two shaders",
         outline,
         {a, a, b, b, a, b},
         {"0/0", "4/0", "2/0", "0/1", "4/1", "2/1", "1/0", "3/0", "5/0"},
         plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_drawn.clear();
        NiPointer<NiNode> scene = new NiNode;
        for (size_t i = 0; i < c.textures.size(); ++i) {
            auto* part = new PassNotingShape(std::to_string(i).c_str(), 5.0f + static_cast<float>(i));
            part->AddProperty(Blended(false));
            if (c.textures[i]) {
                auto* texturing = new NiTexturingProperty;
                texturing->SetBaseTexture(c.textures[i]);
                part->AddProperty(texturing);
            }
            part->SetShader(i % 2 == 1 && c.oddShader ? c.oddShader : c.shader);
            scene->AttachChild(part);
        }
        Render(scene, new NiAlphaAccumulator);
        EXPECT_EQ(g_drawn, c.drawn);
    }
}

// Haze (its accumulator, its source, its map's neutral clear), the after-image's frame
// rhythm and priming, and the depth of field's passes, shader and mask, on the recording
// renderer.

#include "effects/CAfterImageEffect.h"
#include "effects/CDepthOfFieldEffect.h"
#include "effects/CHazeScreenEffect.h"
#include "effects/ScreenOverlayQuad.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiVisibleArray.h"
#include "engine/geometry/NiSkinInstance.h"
#include "tests/effects/ScreenEffectTestSupport.h"
#include "tests/support/TestDataRoot.h"

namespace {

using screen_effect_test::ScreenEffectTest;
using Log = std::vector<std::string>;

// Tests haze, the after-image and the depth of field by what the recording renderer logs. A
// rendering test enables the effect, names its quads and targets, ends the render target group in
// use, renders into the default group and looks at the begin, draw, end and copy lines. Names have
// to be given before the render, since the lines are matched by name. Where a log is compared as a
// whole it is emptied just before the render; elsewhere single lines are searched for. The blur
// rectangles are plain arithmetic and are tested without a renderer.
bool Contains(const Log& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// --- haze -------------------------------------------------------------------------------

class HazeTest : public ScreenEffectTest {
protected:
    // A textured quad named `name`, with a skin when asked.
    NiPointer<NiScreenElements> Piece(const std::string& name, bool textured, bool skinned) {
        NiPointer<NiScreenElements> quad = BuildOverlayQuad(1, 0);
        if (textured) {
            quad->AddProperty(new NiTexturingProperty());
        }
        if (skinned) {
            quad->SetSkinInstance(new NiSkinInstance());
        }
        // A shader of its own gives the test something to find again after the haze shader has
        // taken its place for the draw.
        quad->SetShader(new NiShader("OwnShader", 0));
        // Named directly, the piece is logged as "draw plain", without the " quad" that follows
        // the names given by NameEffect.
        m_spRenderer->Name(quad, name);
        return quad;
    }
};

TEST_F(HazeTest, TheAccumulatorDrawsUnskinnedTexturedGeometryWithTheHazeShaderOnly) {
    // Creating the accumulator already writes both scales; nothing has been drawn at this point.
    HazeAccumulatorPtr accumulator = new HazeAccumulator;
    EXPECT_EQ(Constant("g_Haze_X_Scale"), (std::vector<float>{100.0f}));
    EXPECT_EQ(Constant("g_Haze_Y_Scale"), (std::vector<float>{100.0f}));
    auto plain = Piece("plain", true, false);
    auto skinned = Piece("skinned", true, true);
    auto bare = Piece("bare", false, false);
    auto second = Piece("second", true, false);
    // A piece without a shader must have null put back, or it would keep the haze shader.
    second->SetShader(nullptr);
    NiVisibleArray visible(8, 8);
    for (NiScreenElements* piece : {plain.Get(), skinned.Get(), bare.Get(), second.Get()}) {
        visible.Add(*piece);
    }
    accumulator->AddVisibleObjects(visible);
    // All four are pending: the skinned and the untextured piece are passed over in FinishSorting,
    // not when they are added.
    EXPECT_EQ(accumulator->GetPendingCount(), 4u);
    m_spRenderer->TakeLog();
    accumulator->FinishSorting();
    EXPECT_EQ(m_spRenderer->TakeLog(), (Log{"draw plain", "draw second"}));
    EXPECT_EQ(m_spRenderer->m_kDrawShaders, (Log{"FxHazeRender", "FxHazeRender"}));
    // The pieces that were passed over leave the list too, so they do not pile up from frame to
    // frame.
    EXPECT_EQ(accumulator->GetPendingCount(), 0u);
    ASSERT_NE(plain->GetShader(), nullptr);
    EXPECT_STREQ(plain->GetShader()->GetName(), "OwnShader") << "its own shader comes back";
    EXPECT_EQ(second->GetShader(), nullptr) << "none when it had none";
}

TEST_F(HazeTest, DistortsTheSceneByTheHazeMapClearedToNeutral) {
    // The cast gives null if kind 1 belongs to another class.
    auto* haze = dynamic_cast<CHazeScreenEffect*>(ScreenEffectMgr::GetInstance()->FindByKind(1));
    ASSERT_NE(haze, nullptr);
    ASSERT_TRUE(haze->SetEnabled(true));
    NameEffect(haze, "haze");
    NameEffect(haze->GetHazeMap(), "map");
    EXPECT_EQ(haze->GetQuadMap(0), haze->GetTarget()) << "the scene, read where it was drawn";
    EXPECT_EQ(haze->GetQuadMap(1), haze->GetHazeMap()->GetTarget());

    // A colour unlike the neutral one, so that a background left changed would show.
    m_spRenderer->SetBackgroundColor(NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->m_kClearColours.clear();
    m_spRenderer->TakeLog();
    // Without a source: the map is cleared once, then keeps what it holds.
    haze->Render(m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(m_spRenderer->TakeLog(),
              (Log{"begin map 7", "end map", "begin back 0", "draw haze quad"}));
    // Two groups are begun but one colour is recorded, the map's: beginning the back buffer with 0
    // clears nothing.
    ASSERT_EQ(m_spRenderer->m_kClearColours.size(), 1u);
    EXPECT_EQ(m_spRenderer->m_kClearColours[0], NiColorA(0.5f, 0.5f, 0.0f, 0.0f));
    NiColorA background;
    m_spRenderer->GetBackgroundColor(background);
    EXPECT_EQ(background, NiColorA(0.1f, 0.2f, 0.3f, 1.0f)) << "the background comes back";
    NextFrame();
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->TakeLog();
    haze->Render(m_spRenderer->GetDefaultRenderTargetGroup());
    // Nothing was drawn into the map since its clear, so it is still neutral and needs no second
    // one.
    EXPECT_FALSE(Contains(m_spRenderer->TakeLog(), "begin map 7"));

    // With a source whose only geometry is skinned: the map is cleared, nothing drawn.
    NiNodePtr scene = new NiNode;
    auto skinned = Piece("skinned", true, true);
    scene->AttachChild(skinned);
    NiCameraPtr camera = new NiCamera;
    // Update works out the world transforms and bounds that culling against the camera relies on.
    scene->Update(0.0f);
    haze->SetHazeSource(scene, camera);
    NextFrame();
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->TakeLog();
    haze->Render(m_spRenderer->GetDefaultRenderTargetGroup());
    const Log log = m_spRenderer->TakeLog();
    EXPECT_TRUE(Contains(log, "begin map 7"));
    EXPECT_FALSE(Contains(log, "draw skinned"));
    EXPECT_EQ(m_spRenderer->GetAccumulator(), nullptr) << "the renderer's sorter comes back";

    // After a release the source has to be set again before geometry can reach the map.
    haze->ReleaseResources();
    EXPECT_EQ(haze->GetHazeScene(), nullptr) << "releasing drops the source";
    EXPECT_EQ(haze->GetHazeCamera(), nullptr);
}

// --- after-image ------------------------------------------------------------------------

class AfterImageTest : public ScreenEffectTest {
protected:
    void SetUp() override {
        ScreenEffectTest::SetUp();
        m_pkAfter = dynamic_cast<CAfterImageEffect*>(ScreenEffectMgr::GetInstance()->FindByKind(7));
        ASSERT_NE(m_pkAfter, nullptr);
    }
    // Renders one frame; what the quad showed ("scene", "A" or "B") and whether a history
    // was updated.
    std::string RenderFrame(bool& updated) {
        // The log is not emptied here, so the first call also sees lines written while the effect
        // was enabled. The searches below pick out just history draws and copies.
        NextFrame();
        m_spRenderer->EndUsingRenderTargetGroup();
        m_pkAfter->Render(m_spRenderer->GetDefaultRenderTargetGroup());
        const Log log = m_spRenderer->TakeLog();
        // A history is updated by drawing its own quad. NameAll must have run before, or neither
        // line could be found.
        updated = Contains(log, "draw A quad") || Contains(log, "draw B quad");
        m_uiCopies = static_cast<std::size_t>(std::count_if(
            log.begin(), log.end(), [](const std::string& line) { return line.rfind("copy", 0) == 0; }));
        // Map 0 still holds after the render what the quad showed. "B" is the remaining case,
        // returned for whatever is neither the scene nor A.
        NiTexture* shown = m_pkAfter->GetQuadMap(0);
        return shown == m_pkAfter->GetTarget()                ? "scene"
               : shown == m_pkAfter->GetHistory(0)->GetTarget() ? "A"
                                                                 : "B";
    }
    void NameAll() {
        NameEffect(m_pkAfter, "after");
        NameEffect(m_pkAfter->GetHistory(0), "A");
        NameEffect(m_pkAfter->GetHistory(1), "B");
    }

    CAfterImageEffect* m_pkAfter = nullptr;
    // The buffer copies of the last frame.
    std::size_t m_uiCopies = 0;
};

TEST_F(AfterImageTest, ShowsTheLiveSceneThreeFramesThenEveryThirdFrameUpdatesAHistory) {
    ASSERT_TRUE(m_pkAfter->SetEnabled(true));
    NameAll();
    // The histories read each other through map 1, so an update does not sample the texture it is
    // drawing into.
    EXPECT_EQ(m_pkAfter->GetHistory(0)->GetQuadMap(1), m_pkAfter->GetHistory(1)->GetTarget());
    EXPECT_EQ(m_pkAfter->GetHistory(1)->GetQuadMap(1), m_pkAfter->GetHistory(0)->GetTarget());
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(m_pkAfter->GetHistory(i)->GetQuadMap(0), m_pkAfter->GetTarget())
            << "an update reads the scene where it was drawn";
    }
    std::vector<std::string> shown;
    std::vector<int> updates;
    // Frames 1 to 3 show the scene. Frame 4 updates A and shows it at once, 5 and 6 keep it, 7
    // updates and shows B, and 10 goes back to A. The updates are three frames apart and alternate
    // between the two.
    for (int frame = 1; frame <= 10; ++frame) {
        bool updated = false;
        shown.push_back(RenderFrame(updated));
        if (updated) {
            updates.push_back(frame);
        }
        // The first frame copies the scene into both histories and sets the flag, which keeps
        // later frames from copying again.
        if (frame == 1) {
            EXPECT_TRUE(m_pkAfter->GetReset()) << "the first frame seeds the histories";
            EXPECT_EQ(m_uiCopies, 2u);
        } else {
            EXPECT_EQ(m_uiCopies, 0u) << "frame " << frame;
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"scene", "scene", "scene", "A", "A", "A", "B",
                                               "B", "B", "A"}));
    EXPECT_EQ(updates, (std::vector<int>{4, 7, 10}));
    // A resize brings a new scene target. A history still bound to the old one would go on
    // blending in a picture that is no longer drawn.
    ASSERT_TRUE(m_pkAfter->Resize(320, 240));
    for (std::int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(m_pkAfter->GetHistory(i)->GetQuadMap(0), m_pkAfter->GetTarget())
            << "the new scene target after a resize";
    }
}

TEST_F(AfterImageTest, TheFirstFrameSeedsBothHistoriesAndTheCounterMovesOnlyWhenInitialised) {
    // The counter is static and may hold a value left by another test.
    CAfterImageEffect::SetFrameCounter(0);
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->TakeLog();
    m_pkAfter->Render(m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(CAfterImageEffect::GetFrameCounter(), 0) << "not initialised: nothing moves";
    EXPECT_EQ(m_spRenderer->TakeLog(), Log{});
    // The group ended above is begun again, so the effect is enabled in the same state as in the
    // other tests.
    m_spRenderer->BeginUsingRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup(), 0);
    ASSERT_TRUE(m_pkAfter->SetEnabled(true));
    NameAll();
    bool updated = false;
    RenderFrame(updated);
    EXPECT_EQ(CAfterImageEffect::GetFrameCounter(), 1);
    // The seeding frame counts as an update at counter 0, and the counter then moves to 1. The
    // next update falls three later, at counter 3, which is the fourth frame.
    EXPECT_EQ(m_pkAfter->GetLastUpdateFrame(), 0);
}

TEST_F(AfterImageTest, EnableAndResetTrueFromAFilePrimeWithoutSeeding) {
    TestDataRoot root("after_image_keys");
    // Keys act in name order, so Enable sets the effect up first and Reset then marks the
    // histories as already seeded. With Enable alone the first frame would copy the scene into
    // both.
    root.WriteText("after.conf", "[AfterImageEffect]\r\nEnable=TRUE\r\nReset=TRUE\r\n");
    ASSERT_TRUE(GetWorldConfigList()->Load("after.conf"));
    ASSERT_TRUE(m_pkAfter->IsEnabled());
    EXPECT_TRUE(m_pkAfter->GetReset());
    NameAll();
    NextFrame();
    m_spRenderer->EndUsingRenderTargetGroup();
    m_pkAfter->Render(m_spRenderer->GetDefaultRenderTargetGroup());
    const Log log = m_spRenderer->TakeLog();
    EXPECT_FALSE(Contains(log, "copy after target > A target")) << "no seeding";
    EXPECT_FALSE(Contains(log, "copy after target > B target"));

    // Without an Enable key the effect stays on. True differs from TRUE in case alone, which is
    // enough, since the value is compared exactly.
    root.WriteText("after.conf", "[AfterImageEffect]\r\nReset=True\r\n");
    ASSERT_TRUE(GetWorldConfigList()->Load("after.conf"));
    EXPECT_FALSE(m_pkAfter->GetReset()) << "anything but TRUE cuts the trail";
    // With the flag cleared, the next frame copies the scene into both histories again.
    NextFrame();
    m_spRenderer->EndUsingRenderTargetGroup();
    m_pkAfter->Render(m_spRenderer->GetDefaultRenderTargetGroup());
    const Log seeded = m_spRenderer->TakeLog();
    EXPECT_TRUE(Contains(seeded, "copy after target > A target"));
    EXPECT_TRUE(Contains(seeded, "copy after target > B target"));
}

// --- depth of field ---------------------------------------------------------------------

class DepthOfFieldTest : public ScreenEffectTest {};

TEST_F(DepthOfFieldTest, SupportIsCheckedOnTheFirstShaderAndTheQuadDrawsWithTheSecond) {
    m_spFactory->Drop("FxDOFEffect");
    // Destroying the manager makes GetInstance build the effects anew, so they meet the factory
    // without the shader. Pointers taken from the old manager must not be used afterwards.
    ScreenEffectMgr::Destroy();
    auto* unsupported = ScreenEffectMgr::GetInstance()->FindByKind(6);
    EXPECT_FALSE(unsupported->IsSupported());
    EXPECT_FALSE(unsupported->SetEnabled(true));

    m_spFactory->Add("FxDOFEffect");
    // This ends the life of unsupported as well; the effect is looked up again below.
    ScreenEffectMgr::Destroy();
    auto* dof = dynamic_cast<CDepthOfFieldEffect*>(ScreenEffectMgr::GetInstance()->FindByKind(6));
    ASSERT_TRUE(dof->SetEnabled(true));
    // Losing the first shader turned the effect off, although the quad draws with this second one.
    EXPECT_EQ(dof->GetShaderName(), "FxDOFEffectWithNoMRT");
    EXPECT_STREQ(dof->GetScreenQuad()->GetShader()->GetName(), "FxDOFEffectWithNoMRT");
}

TEST_F(DepthOfFieldTest, WithoutItsMaskItStillBlursTwiceAndDraws) {
    // A data root with no mask file in it, so the effect finds no mask to load.
    TestDataRoot root("dof_no_mask");
    auto* dof = dynamic_cast<CDepthOfFieldEffect*>(ScreenEffectMgr::GetInstance()->FindByKind(6));
    ASSERT_TRUE(dof->SetEnabled(true));
    EXPECT_EQ(dof->GetMaskTexture(), nullptr);
    EXPECT_EQ(dof->GetQuadMap(1), nullptr) << "no map 1";
    EXPECT_EQ(dof->GetQuadMap(0), dof->GetTarget());
    // The blurred picture keeps slot 2 even though slot 1 is empty. It gets there in a chain: A
    // reads the scene, B reads A, and the quad reads B.
    EXPECT_EQ(dof->GetQuadMap(2), dof->GetBlurPassB()->GetTarget());
    EXPECT_EQ(dof->GetBlurPassA()->GetQuadMap(0), dof->GetTarget());
    EXPECT_EQ(dof->GetBlurPassB()->GetQuadMap(0), dof->GetBlurPassA()->GetTarget());
    NameEffect(dof, "dof");
    NameEffect(dof->GetBlurPassA(), "A");
    NameEffect(dof->GetBlurPassB(), "B");
    m_spRenderer->EndUsingRenderTargetGroup();
    m_spRenderer->TakeLog();
    dof->Render(m_spRenderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(m_spRenderer->TakeLog(),
              (Log{"begin A 0", "draw A quad", "end A", "begin B 0", "draw B quad", "end B",
                   "begin back 0", "draw dof quad"}));
}

// A 4 x 4 mask over a 16 x 16 screen: each texel is read (filtered) by the pixels from
// two before its centre to two past the next one's, so texel 0 reaches pixels 0-5 and
// texel 3 pixels 10-15.
TEST(DepthOfFieldBlurRectangles, CoverEveryPixelTheMaskCanBlurAndNoOther) {
    using Rects = std::vector<NiRect<int>>;
    // Builds the red values of 4 x 4 texels row by row, 255 for white and 0 for the texels listed:
    // {3, 1} sets index 1 * 4 + 3 = 7.
    auto mask = [](std::initializer_list<std::pair<int, int>> black) {
        std::vector<std::uint8_t> red(16, 255);
        for (const auto& [x, y] : black) {
            red[static_cast<std::size_t>(y * 4 + x)] = 0;
        }
        return red;
    };
    std::vector<std::uint8_t> allBlack(16, 0);
    struct Case {
        const char* m_pcName;
        std::vector<std::uint8_t> m_kRed;
        float m_fFalloff;
        // Pixels added on each side of a rectangle, cut off at the screen's edge.
        int m_iMargin;
        // The order is left, right, top, bottom, and right and bottom lie just outside: pixels 0
        // to 5 are written as 0, 6.
        Rects m_kExpected;
    };
    // A texel spans 16 / 4 = 4 pixels, so the centres are at 2, 6, 10 and 14, and filtering
    // carries a texel as far as the neighbouring centres. Row 1 therefore covers 2 to 10. With
    // texels 0 and 3 black in it, columns 0 to 6 and 10 to 16 blur and 6 to 10 stay sharp, which
    // takes two rectangles. Equal runs in successive rows join into one. A list that is too short
    // yields no rectangles.
    const Case cases[] = {
        {"all sharp", mask({}), 2.0f, 0, {}},
        {"all blurred", allBlack, 2.0f, 0, {NiRect<int>(0, 16, 0, 16)}},
        {"first texel", mask({{0, 0}}), 2.0f, 0, {NiRect<int>(0, 6, 0, 6)}},
        {"grown within the screen", mask({{0, 0}}), 2.0f, 2, {NiRect<int>(0, 8, 0, 8)}},
        {"last texel", mask({{3, 3}}), 2.0f, 0, {NiRect<int>(10, 16, 10, 16)}},
        {"rows of equal runs merge",
         mask({{0, 0}, {0, 1}, {0, 2}, {0, 3}}),
         2.0f,
         0,
         {NiRect<int>(0, 6, 0, 16)}},
        {"two runs in a row",
         mask({{0, 1}, {3, 1}}),
         2.0f,
         0,
         {NiRect<int>(0, 6, 2, 10), NiRect<int>(10, 16, 2, 10)}},
        {"no falloff blurs nothing", allBlack, 0.0f, 0, {}},
        {"a negative falloff blurs the white", mask({}), -2.0f, 0, {NiRect<int>(0, 16, 0, 16)}},
        {"too few values", std::vector<std::uint8_t>(15, 0), 2.0f, 0, {}},
    };
    for (const Case& c : cases) {
        // The sign of the falloff picks what is blurred: 2 the black texels, -2 the white ones, 0
        // neither.
        EXPECT_EQ(CDepthOfFieldEffect::BlurRectangles(c.m_kRed, 4, 4, 16, 16, 0.5f, c.m_fFalloff,
                                                      c.m_iMargin),
                  c.m_kExpected)
            << c.m_pcName;
    }
}

TEST_F(DepthOfFieldTest, BlurPassesDrawOnlyTheirRectangles) {
    CScreenEffect pass("FxBlur", true, CPostProcessEffect::KIND_AUXILIARY);
    // A size of 0 by 0 takes the screen's, 640 x 480 here, as the fractions below show.
    ASSERT_TRUE(pass.CreateResources(0, 0));
    NiScreenElementsData* data = pass.GetScreenQuad()->GetScreenData();
    // Every polygon as its rectangle and the texture coordinates of two opposite corners.
    auto polygons = [data] {
        std::vector<std::vector<float>> found;
        // Handles are tried one by one, and those without a polygon are passed over, so the test
        // does not depend on which handles the rectangles were given.
        for (int handle = 0; handle < 16; ++handle) {
            float l = 0.0f, t = 0.0f, w = 0.0f, h = 0.0f;
            NiPoint2 a, b, c, d;
            if (data->GetRectangle(handle, l, t, w, h) &&
                data->GetTextureQuad(handle, 0, a, b, c, d)) {
                found.push_back({l, t, w, h, a.x, a.y, c.x, c.y});
            }
        }
        return found;
    };
    // Pixels become fractions of the target: 64 / 640 and 48 / 480 are 0.1, and 320 / 640 and 240
    // / 480 are 0.5. The texture corners match them, so a part of the target reads the same part
    // of its maps.
    ASSERT_TRUE(
        pass.SetQuadRectangles({NiRect<int>(0, 64, 0, 48), NiRect<int>(320, 640, 240, 480)}));
    EXPECT_EQ(data->GetPolygonCount(), 2u);
    EXPECT_EQ(polygons(),
              (std::vector<std::vector<float>>{{0.0f, 0.0f, 0.1f, 0.1f, 0.0f, 0.0f, 0.1f, 0.1f},
                                               {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f}}))
        << "each rectangle reads the maps at its own place";
    // An empty list brings back the full quad; it does not mean "draw nothing". BlurRectangles
    // returns an empty list when no pixel blurs, so a caller has to tell that case apart before
    // passing the list on.
    ASSERT_TRUE(pass.SetQuadRectangles({}));
    EXPECT_EQ(polygons(),
              (std::vector<std::vector<float>>{{0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f}}))
        << "none: the whole target";
}

} // namespace

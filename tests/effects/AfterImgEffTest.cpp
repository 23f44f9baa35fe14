// Weapon trails: the parameter text of the trail node, the sample ring of the ribbon, the
// sub-steps of a fast dummy, the "on"/"off" cues of the node's keys, the ribbon geometry of
// both shapes and the report of an index fault.

#include "effects/AfterImgEff.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiTexturingProperty.h"
#include "tests/effects/EffectTestSupport.h"
#include "tools/dds/DdsWriter.h"

#include <filesystem>
#include <span>
#include <string>

namespace {

// A trail node as the effect scenes carry it: a geometry, the dummies and the text keys
// whose first key holds the parameters.
NiNodePtr TrailNode(const char* params, bool twoDummies,
                    std::vector<NiTextKey> cues = {}) {
    NiNodePtr node = new NiNode;
    node->SetName("AfterImg000");
    auto* vertices = new NiPoint3[3]{NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), NiPoint3(0, 1, 0)};
    auto* triangles = new std::uint16_t[3]{0, 1, 2};
    NiTriShapePtr shape = new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, triangles);
    NiAlphaPropertyPtr alpha = new NiAlphaProperty;
    alpha->SetFlags(0x00ED);
    shape->AddProperty(alpha);
    node->AttachChild(shape);
    for (const char* name : {"AftImgDummy0", "AftImgDummy1"}) {
        if (std::string(name) == "AftImgDummy1" && !twoDummies) {
            break;
        }
        NiNodePtr dummy = new NiNode;
        dummy->SetName(name);
        node->AttachChild(dummy);
    }
    if (params) {
        NiPointer<NiTextKeyExtraData> keys = new NiTextKeyExtraData;
        std::vector<NiTextKey> all{NiTextKey(0.0f, params)};
        all.insert(all.end(), cues.begin(), cues.end());
        keys->SetKeys(std::move(all));
        node->AddExtraDataAutoName(keys);
    }
    node->Update(0.0f);
    return node;
}

void MoveDummy(NiNode& node, const char* name, const NiPoint3& to) {
    node.GetObjectByName(name)->SetTranslate(to);
    node.Update(0.0f);
}

class AfterImgEffTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        AfterImgShape1::SetViewSource([](NiPoint3& view) {
            view = NiPoint3(0, 1, 0);
            return true;
        });
        AfterImgShape::SetFaultSink([this](std::string_view text) { m_kFaults.emplace_back(text); });
    }
    void TearDown() override {
        AfterImgShape1::SetViewSource(nullptr);
        AfterImgShape::SetFaultSink(nullptr);
        EffectTestFixture::TearDown();
    }
    std::vector<std::string> m_kFaults;
};

TEST(TrailParamsTest, TheFirstKeyNamesTypeExpandTimeAndWidth) {
    struct Case {
        const char* m_pcText;
        bool m_bValid;
        int m_iType;
        float m_fExpand;
        float m_fWidth;
    };
    const Case cases[] = {
        {"Type 0 Width 12", true, 0, 0.3f, 12.0f},
        {"Type 1", true, 1, 0.3f, 8.0f},
        {"  ExpandTime 0.5\r\n\tWidth 3  ", true, 1, 0.5f, 3.0f},
        {"Width 4 Type 0 Width 6", true, 0, 0.3f, 6.0f}, // a repeated keyword: the last wins
        {"Type 1 Width", false, 0, 0, 0},                // a keyword without its value
        {"Type 1 Length 3", false, 0, 0, 0},             // a word that is not a keyword
        {"type 1", false, 0, 0, 0},                      // case-sensitive
        {"Type x", false, 0, 0, 0},
        {"Width abc", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {" \t\r\n", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto params = TrailParams::Parse(c.m_pcText);
        ASSERT_EQ(params.has_value(), c.m_bValid) << "'" << c.m_pcText << "'";
        if (params) {
            EXPECT_EQ(params->m_iType, c.m_iType) << c.m_pcText;
            EXPECT_FLOAT_EQ(params->m_fExpandTime, c.m_fExpand) << c.m_pcText;
            EXPECT_FLOAT_EQ(params->m_fWidth, c.m_fWidth) << c.m_pcText;
        }
    }
    // Only the first 255 characters are read: a bad word beyond them is not seen.
    EXPECT_TRUE(TrailParams::Parse("Type 0" + std::string(260, ' ') + "Bad").has_value());
}

TEST_F(AfterImgEffTest, NodesGiveTrailsOnlyWithAValidFirstKey) {
    EXPECT_EQ(AfterImgEff::CreateTrailFromNode(TrailNode(nullptr, true)), nullptr);
    EXPECT_EQ(AfterImgEff::CreateTrailFromNode(TrailNode("Type 1 Width", true)), nullptr);
    const NiNodePtr two = TrailNode("Type 0 Width 12", true);
    AfterImgEffPtr trail = AfterImgEff::CreateTrailFromNode(two);
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(trail->GetShape(), nullptr);
    EXPECT_NE(dynamic_cast<AfterImgShape0*>(trail->GetShape()), nullptr);
    EXPECT_TRUE(trail->HasTextKeys());
    NiTriShape* ribbon = trail->GetShape()->GetGeometry();
    EXPECT_STREQ(ribbon->GetName(), "The Swoosh");
    EXPECT_EQ(ribbon->GetParent(), trail->GetNode());
    auto* alpha = static_cast<NiAlphaProperty*>(ribbon->GetProperty(NiProperty::ALPHA));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->GetFlags(), 0x00ED) << "the model's blending replaces the ribbon's own";
    EXPECT_EQ(trail->GetShape()->GetCapacity(), 300);

    // A one-dummy trail; a two-dummy trail without its second dummy draws nothing.
    AfterImgEffPtr one = AfterImgEff::CreateTrailFromNode(TrailNode("Type 1", false));
    ASSERT_NE(one, nullptr);
    EXPECT_NE(dynamic_cast<AfterImgShape1*>(one->GetShape()), nullptr);
    AfterImgEffPtr lame = AfterImgEff::CreateTrailFromNode(TrailNode("Type 0", false));
    ASSERT_NE(lame, nullptr);
    EXPECT_EQ(lame->GetShape(), nullptr);
    lame->Start(0.0f);
    lame->Update(0.1f);

    AfterImgEffPtr untimed = AfterImgEff::CreateTrailFromNodeEx(two);
    ASSERT_NE(untimed, nullptr);
    EXPECT_FALSE(untimed->HasTextKeys());
    untimed->SetLifeTime(1.0f);
    untimed->Start(0.0f);
    EXPECT_FALSE(untimed->IsFinished(1.0f));
    EXPECT_TRUE(untimed->IsFinished(1.01f));
    trail->Start(0.0f);
    EXPECT_FALSE(trail->IsFinished(100.0f)) << "a trail with keys ends with its owner";
}

// An upgraded item dresses the ribbon in its level's look: the look model's blending and
// texturing with the level's texture as base. Each level's files are read once; without
// them, at level 255 or with the level byte outside the record the model's look stays.
TEST_F(AfterImgEffTest, AnUpgradedItemDressesTheRibbonInItsLevelsLook) {
    EffectSceneDesc look;
    look.m_bParticles = false;
    look.m_kTrailParams = "Type 1";
    // Level 255 has files too: it is the mark of an item never upgraded all the same.
    for (const char* level : {"03", "255"}) {
        WriteScene(std::string("UpAftImgEf") + level, look);
        m_kRoot.WriteBytes(std::string("ResEffect/UpAftImgEf") + level + ".dds",
                           WriteDds32(2, 2, std::vector<std::uint8_t>(16, 0x80)));
    }
    const NiNodePtr node = TrailNode("Type 1", false);
    auto blending = [](const AfterImgEff& trail) {
        const auto* alpha = static_cast<NiAlphaProperty*>(
            trail.GetShape()->GetGeometry()->GetProperty(NiProperty::ALPHA));
        return alpha ? alpha->GetFlags() : 0;
    };
    auto baseTexture = [](const AfterImgEff& trail) -> NiTexture* {
        const auto* texturing = static_cast<NiTexturingProperty*>(
            trail.GetShape()->GetGeometry()->GetProperty(NiProperty::TEXTURING));
        return texturing ? texturing->GetBaseTexture() : nullptr;
    };
    const std::uint8_t item[4] = {0, 0, 3, 255};

    AfterImgEffPtr upgraded = AfterImgEff::CreateTrailFromNodeEx(node, item, 2);
    ASSERT_NE(upgraded, nullptr);
    ASSERT_NE(upgraded->GetShape(), nullptr);
    EXPECT_NE(blending(*upgraded), 0x00ED) << "the look's blending replaces the model's";
    EXPECT_NE(baseTexture(*upgraded), nullptr);

    struct Plain {
        const char* what;
        std::span<const std::uint8_t> item;
        std::size_t index;
    };
    const std::uint8_t level4[1] = {4};
    const Plain plains[] = {
        {"no item", {}, 0},
        {"never upgraded", item, 3},
        {"level byte outside the record", item, 4},
        {"a level without its files", level4, 0},
    };
    for (const Plain& plain : plains) {
        SCOPED_TRACE(plain.what);
        AfterImgEffPtr trail = AfterImgEff::CreateTrailFromNodeEx(node, plain.item, plain.index);
        ASSERT_NE(trail, nullptr);
        EXPECT_EQ(blending(*trail), 0x00ED);
        EXPECT_EQ(baseTexture(*trail), nullptr);
    }

    // Read once: the look outlives its files until the caches are emptied.
    std::filesystem::remove(m_kRoot.Real("ResEffect/UpAftImgEf03.dds"));
    std::filesystem::remove(m_kRoot.Real("ResEffect/UpAftImgEf03.nif"));
    EXPECT_NE(baseTexture(*AfterImgEff::CreateTrailFromNodeEx(node, item, 2)), nullptr);
    AfterImgEff::ClearUpgradeCaches();
    EXPECT_EQ(baseTexture(*AfterImgEff::CreateTrailFromNodeEx(node, item, 2)), nullptr);
}

TEST_F(AfterImgEffTest, TheRingDropsItsOldestAndTrimKeepsOneSample) {
    AfterImgShape0 shape;
    shape.Init(300);
    shape.Start();
    EXPECT_EQ(shape.GetCount(), 0);
    shape.Trim(5);
    EXPECT_EQ(shape.GetCount(), 0);
    for (int i = 0; i < 300; ++i) {
        shape.AddSample(NiPoint3(float(i), 0, 0), NiPoint3(float(i), 1, 0));
    }
    EXPECT_EQ(shape.GetCount(), 300);
    EXPECT_FLOAT_EQ(shape.GetSampleA(0).x, 0.0f);
    shape.AddSample(NiPoint3(300, 0, 0), NiPoint3(300, 1, 0));
    EXPECT_EQ(shape.GetCount(), 300);
    EXPECT_FLOAT_EQ(shape.GetSampleA(0).x, 1.0f) << "a full ring drops its oldest";
    EXPECT_FLOAT_EQ(shape.GetSampleA(299).x, 300.0f);
    shape.AddSample(NiPoint3(301, 0, 0), NiPoint3(301, 1, 0));
    EXPECT_EQ(shape.GetCount(), 300);
    EXPECT_FLOAT_EQ(shape.GetSampleA(0).x, 2.0f) << "one new sample drops one old one";
    shape.Trim(10);
    EXPECT_EQ(shape.GetCount(), 290);
    EXPECT_FLOAT_EQ(shape.GetSampleA(0).x, 12.0f);
    shape.Trim(1000);
    EXPECT_EQ(shape.GetCount(), 1);
    EXPECT_FLOAT_EQ(shape.GetSampleA(0).x, 301.0f);

    // The ribbon: two vertices a sample, fading along its length; one sample is doubled.
    EXPECT_TRUE(shape.Update(0.0f));
    NiTriShapeDynamicData* data = shape.GetData();
    EXPECT_EQ(data->GetActiveVertexCount(), 4);
    EXPECT_EQ(data->GetActiveTriangleCount(), 2);
    EXPECT_EQ(data->GetVertices()[2], NiPoint3(301, 0, 0));
    shape.AddSample(NiPoint3(302, 0, 0), NiPoint3(302, 1, 0));
    shape.AddSample(NiPoint3(303, 0, 0), NiPoint3(303, 1, 0));
    EXPECT_TRUE(shape.Update(0.0f));
    EXPECT_EQ(data->GetActiveVertexCount(), 6);
    EXPECT_EQ(data->GetActiveTriangleCount(), 4);
    EXPECT_EQ(data->GetVertices()[1], NiPoint3(301, 1, 0));
    EXPECT_FLOAT_EQ(data->GetTextures()[0].x, 1.0f);
    EXPECT_FLOAT_EQ(data->GetTextures()[2].x, 0.5f);
    EXPECT_FLOAT_EQ(data->GetTextures()[4].x, 0.0f);
    EXPECT_FLOAT_EQ(data->GetTextures()[5].y, 0.0f);
    shape.SetPaused(true);
    EXPECT_FALSE(shape.Update(0.0f));
    EXPECT_TRUE(m_kFaults.empty());
}

// A one-dummy trail widens its centre line across the view by half its width each side.
TEST_F(AfterImgEffTest, OneDummyRibbonsAreWidenedAcrossTheView) {
    AfterImgShape1 shape;
    shape.Init(8);
    shape.SetWidth(12.0f);
    shape.Start();
    shape.AddSample(NiPoint3(0, 0, 0), NiPoint3(0, 0, 0));
    ASSERT_TRUE(shape.Update(0.0f));
    EXPECT_EQ(shape.GetData()->GetVertices()[0], NiPoint3(0, 0, 0)) << "one sample: no side";
    shape.AddSample(NiPoint3(10, 0, 0), NiPoint3(10, 0, 0));
    ASSERT_TRUE(shape.Update(0.0f));
    const NiPoint3* v = shape.GetData()->GetVertices();
    // d = (-10, 0, 0), view (0, 1, 0): side = d x view = (0, 0, -1).
    EXPECT_EQ(v[0], NiPoint3(0, 0, -6));
    EXPECT_EQ(v[1], NiPoint3(0, 0, 6));
    EXPECT_EQ(v[2], NiPoint3(10, 0, -6));
    AfterImgShape1::SetViewSource([](NiPoint3&) { return false; });
    EXPECT_FALSE(shape.Update(0.0f)) << "nothing is built without a camera";
}

// A dummy that moves 10 units gives 1 + 3 sub-steps 3 units apart; the rest of the move
// is carried to the next update. Samples age out at one per 0.009 s.
TEST_F(AfterImgEffTest, FastDummiesAreSampledEveryThreeUnits) {
    NiNodePtr node = TrailNode("Type 1 Width 4", false);
    AfterImgEffPtr trail = AfterImgEff::CreateTrailFromNode(node);
    ASSERT_NE(trail, nullptr);
    trail->Start(1.0f);
    MoveDummy(*node, "AftImgDummy0", NiPoint3(10, 0, 0));
    trail->Update(1.001f);
    AfterImgShape* shape = trail->GetShape();
    ASSERT_EQ(shape->GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(shape->GetSampleA(i).x, 3.0f * float(i)) << i;
    }
    // The next update starts from 9: a move of 1 gives one sample there.
    trail->Update(1.002f);
    ASSERT_EQ(shape->GetCount(), 5);
    EXPECT_FLOAT_EQ(shape->GetSampleA(4).x, 9.0f);
    // 0.05 s later five whole sample ages have passed: five samples go, one comes.
    trail->Update(1.052f);
    EXPECT_EQ(shape->GetCount(), 1);
}

// The node's "on" and "off" keys show and hide the ribbon; at the first update every key
// due by then is applied in order (the last one wins).
TEST_F(AfterImgEffTest, OnAndOffKeysShowAndHideTheRibbon) {
    NiNodePtr node = TrailNode("Type 0 Width 2", true,
                               {NiTextKey(0.1f, "off"), NiTextKey(0.2f, "on"),
                                NiTextKey(0.3f, "off"), NiTextKey(0.5f, "on")});
    AfterImgEffPtr trail = AfterImgEff::CreateTrailFromNode(node);
    ASSERT_NE(trail, nullptr);
    trail->Start(10.0f);
    trail->Update(10.35f);
    EXPECT_TRUE(trail->GetNode()->GetAppCulled()) << "off, on, off: off";
    trail->Update(10.4f);
    EXPECT_TRUE(trail->GetNode()->GetAppCulled());
    trail->Update(10.5f);
    EXPECT_FALSE(trail->GetNode()->GetAppCulled());
    // Two dummies: each update adds the pair of dummy points.
    MoveDummy(*node, "AftImgDummy1", NiPoint3(0, 0, 20));
    trail->Update(10.501f);
    const AfterImgShape* shape = trail->GetShape();
    const int count = shape->GetCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(shape->GetSampleB(count - 1), NiPoint3(0, 0, 20));
}

TEST_F(AfterImgEffTest, FaultsGoToTheServerLogAsTheClientLogBody) {
    const std::vector<std::uint8_t> body = AfterImgShape::BuildClientLogBody(0x1234, "ab");
    const std::vector<std::uint8_t> expected{0x34, 0x12, 3, 0, 'a', 'b', 0};
    EXPECT_EQ(body, expected);
    // Without a sink the text goes to the zone connection as department 2, command 15.
    AfterImgShape::SetFaultSink(nullptr);
    std::vector<std::uint8_t> sent;
    GetDataServices().m_kSendToZone = [&](std::uint8_t d, std::uint8_t c, const std::uint8_t* b,
                                          std::size_t n) {
        EXPECT_EQ(d, 2);
        EXPECT_EQ(c, 15);
        sent.assign(b, b + n);
    };
    struct BrokenShape : AfterImgShape0 {
        void Break() { m_iOldest = 400; m_iNewest = 3; }
    } shape;
    shape.Init(8);
    shape.Start();
    shape.AddSample(NiPoint3(0, 0, 0), NiPoint3(0, 0, 0));
    shape.Break();
    EXPECT_FALSE(shape.Update(0.0f)) << "an index outside the ring skips the frame";
    GetDataServices().m_kSendToZone = nullptr;
    ASSERT_GT(sent.size(), 4u);
    const std::string text(sent.begin() + 4, sent.end() - 1);
    EXPECT_EQ(text.rfind("AfterImgShape0::Update() nPosStart is 400", 0), 0u) << text;
}

} // namespace

// The field scene's per-frame character pass: the sight sphere of each char, the light
// groups by colour key and the skill area's key, the chars' trees left to their own clocks
// but for their fades, the hostile chars in front of the camera, the animated placed objects that wait for their effect, the far quads, and the
// pooled blob shadows under the nearest chars.

#include "engine/core/NiCamera.h"
#include "engine/core/NiLight.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriShapeData.h"
#include "tests/support/TimeLogController.h"
#include "tests/world/FieldSceneTestSupport.h"
#include "world/CRkTerrain.h"
#include "world/Shadow.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

class FieldCharPass : public ::testing::Test {
protected:
    void SetUp() override {
        DecalModelSpec shadow;
        shadow.m_kObjectName = "Editable Mesh";
        std::vector<std::uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(WriteDecalModelNif(shadow, bytes, error)) << error;
        m_kData.WriteBytes("Misc/DecalPlane_Shadow.nif", bytes);
        ASSERT_TRUE(m_kScene.Init(1024.0f, 768.0f));

        // The camera stands at the origin and looks along +y, z up.
        NiCamera* camera = m_kScene.GetCamera();
        camera->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        camera->SetRotate(NiMatrix3(NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                                    NiPoint3(1.0f, 0.0f, 0.0f)));
        m_kScene.GetCameraParent()->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
        m_kScene.GetCameraParent()->SetRotate(NiMatrix3::IDENTITY);
        m_kScene.GetCameraParent()->Update(0.0f);

        WorldServices& services = GetWorldServices();
        services.m_kPassCharOfNode = [this](NiAVObject* node, FieldPassChar& pass) {
            const auto it = m_kChars.find(node);
            if (it == m_kChars.end()) {
                return false;
            }
            pass = it->second;
            return true;
        };
        services.m_kSetCharHidden = [this](Char* actor, bool hidden) { m_kHidden[actor] = hidden; };
        services.m_kSetCharEffectRoot = [this](Char* actor, NiNode* root, bool rehung) {
            m_kRoots[actor] = root;
            m_kRehung[actor] = rehung;
        };
        services.m_kMainCharNode = [this] { return static_cast<NiAVObject*>(m_spPlayer); };
        services.m_kShadowCasters = [this](std::vector<FieldShadowCaster>& casters) {
            casters.insert(casters.end(), m_kCasters.begin(), m_kCasters.end());
        };
        services.m_kShadowHouses = [this](std::vector<FieldShadowCaster>& houses) {
            houses.insert(houses.end(), m_kHouses.begin(), m_kHouses.end());
        };
    }
    void TearDown() override { m_kScene.Release(); }

    // A char of the set at the point, seen and not hostile unless changed; its node's
    // world bound has the radius.
    FieldPassChar& AddChar(const NiPoint3& at, float radius = 0.0f) {
        NiNodePtr node = new NiNode;
        node->SetWorldBound(NiBound(at, radius));
        return AddCharNode(node, at);
    }
    // The same with a node of the caller's.
    FieldPassChar& AddCharNode(NiNode* node, const NiPoint3& at) {
        node->SetTranslate(at);
        m_kNodes.push_back(node);
        m_kScene.AddChar(node);
        FieldPassChar& pass = m_kChars[node];
        pass.m_pkChar = reinterpret_cast<Char*>(&m_acHandles[m_kChars.size()]);
        pass.m_bVisible = true;
        pass.m_kPosition = at;
        pass.m_kHeadPoint = at + NiPoint3(0.0f, 0.0f, 10.0f);
        return pass;
    }
    NiNode* NodeOf(const FieldPassChar& pass) const {
        for (const auto& [node, entry] : m_kChars) {
            if (entry.m_pkChar == pass.m_pkChar) {
                return static_cast<NiNode*>(node);
            }
        }
        return nullptr;
    }
    // The colour key of the light group the char hangs in; 0 under the plain root, and
    // ~0 when it hangs nowhere.
    std::uint32_t KeyOf(const FieldPassChar& pass) const {
        NiNode* parent = NodeOf(pass)->GetParent();
        if (parent == m_kScene.GetCharRoot()) {
            return 0;
        }
        for (int i = 0; i < FieldScene::kLightGroupCount; ++i) {
            if (parent && parent == m_kScene.GetLightGroup(i).m_spLightNode) {
                return m_kScene.GetLightGroup(i).m_uiKey;
            }
        }
        return ~0u;
    }
    // A char ahead at the angle (degrees, toward +x) and distance.
    static NiPoint3 Ahead(float degrees, float distance) {
        return NiPoint3(distance * std::sin(degrees * kDegrees),
                        distance * std::cos(degrees * kDegrees), 0.0f);
    }
    void WidenView() {
        m_kScene.GetCamera()->SetViewFrustum(NiFrustum(-2.0f, 2.0f, 2.0f, -2.0f, 1.0f, 10000.0f));
    }

    FieldSceneData m_kData{"field_frame"};
    WorldServicesReset m_kReset;
    TestFieldScene m_kScene;
    NiNodePtr m_spPlayer = new NiNode;
    std::vector<NiNodePtr> m_kNodes;
    std::map<NiAVObject*, FieldPassChar> m_kChars;
    std::map<Char*, bool> m_kHidden;
    std::map<Char*, NiNode*> m_kRoots;
    std::map<Char*, bool> m_kRehung;
    std::vector<FieldShadowCaster> m_kCasters;
    std::vector<FieldShadowCaster> m_kHouses;
    char m_acHandles[64] = {};
};

// ---- sight ----------------------------------------------------------------------------

TEST_F(FieldCharPass, EachCharIsTestedWithASphereOfAtLeast30) {
    // The right side plane leans out by a quarter: at 500 ahead it passes x = 125, and a
    // sphere is out once its centre lies its radius beyond (x - 125) * 0.970.
    m_kScene.GetCamera()->SetViewFrustum(
        NiFrustum(-0.25f, 0.25f, 0.1875f, -0.1875f, 10.0f, 6000.0f));
    struct Case {
        float x;
        float radius;
        bool hiddenBySkill;
        bool hidden;
    } const cases[] = {
        {150.0f, 12.0f, false, false}, // a radius of 12 is tested as 30
        {150.0f, 0.0f, false, false},  // no bound at all: 30 as well
        {160.0f, 12.0f, false, true},  // 33.9 beyond: out of the 30
        {165.0f, 45.0f, false, false}, // a larger bound is taken as it is
        {175.0f, 45.0f, false, true},
        {0.0f, 30.0f, true, true}, // in the middle, but a skill keeps it away
    };
    std::vector<FieldPassChar*> chars;
    for (const Case& c : cases) {
        FieldPassChar& pass = AddChar(NiPoint3(c.x, 500.0f, 0.0f), c.radius);
        pass.m_bHiddenBySkill = c.hiddenBySkill;
        chars.push_back(&pass);
    }
    m_kScene.UpdateCharacters(0.0f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("x " + std::to_string(cases[i].x) + " radius " +
                     std::to_string(cases[i].radius));
        ASSERT_EQ(m_kHidden.count(chars[i]->m_pkChar), 1u);
        EXPECT_EQ(m_kHidden[chars[i]->m_pkChar], cases[i].hidden);
        // Hidden or not, the char hangs in the tree and is told where.
        EXPECT_EQ(m_kRoots[chars[i]->m_pkChar], m_kScene.GetCharRoot());
    }
}

// A hidden char's tree keeps its pose, so a char is hidden only when its drawn bound lies
// outside the view too, not only the sphere about its feet.
TEST_F(FieldCharPass, ACharWhoseBoundReachesIntoTheViewIsNotHidden) {
    // The right side plane passes x = 125 at 500 ahead (as above).
    m_kScene.GetCamera()->SetViewFrustum(
        NiFrustum(-0.25f, 0.25f, 0.1875f, -0.1875f, 10.0f, 6000.0f));
    struct Case {
        const char* name;
        float boundX;
        float radius;
        bool hidden;
    } const cases[] = {
        {"bound about the feet", 170.0f, 20.0f, true},
        {"bound leaning into the view", 100.0f, 20.0f, false},
        {"bound leaning further out", 240.0f, 20.0f, true},
    };
    std::vector<FieldPassChar*> chars;
    for (const Case& c : cases) {
        NiNodePtr node = new NiNode;
        node->SetWorldBound(NiBound(NiPoint3(c.boundX, 500.0f, 0.0f), c.radius));
        chars.push_back(&AddCharNode(node, NiPoint3(170.0f, 500.0f, 0.0f)));
    }
    m_kScene.UpdateCharacters(0.0f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(m_kHidden.count(chars[i]->m_pkChar), 1u);
        EXPECT_EQ(m_kHidden[chars[i]->m_pkChar], cases[i].hidden);
    }
}

// A char keeps its pose while hidden and poses itself at its clock in the step the effect
// root tells it: each char must learn this frame's sight result before that step, or a char
// coming back into view would be drawn one frame in its old pose.
TEST_F(FieldCharPass, EachCharLearnsItsSightBeforeItsAnimationStep) {
    m_kScene.GetCamera()->SetViewFrustum(
        NiFrustum(-0.25f, 0.25f, 0.1875f, -0.1875f, 10.0f, 6000.0f));
    FieldPassChar& walker = AddChar(NiPoint3(400.0f, 500.0f, 0.0f), 20.0f);
    AddChar(NiPoint3(0.0f, 500.0f, 0.0f), 20.0f);
    std::vector<std::pair<Char*, bool>> told;   // (char, hidden) as each step ran
    GetWorldServices().m_kSetCharEffectRoot = [this, &told](Char* actor, NiNode*, bool) {
        told.emplace_back(actor, m_kHidden.at(actor));
        m_kHidden.erase(actor);
    };
    m_kScene.UpdateCharacters(0.0f);
    // The walker comes into view.
    walker.m_kPosition = NiPoint3(0.0f, 500.0f, 0.0f);
    NodeOf(walker)->SetWorldBound(NiBound(walker.m_kPosition, 20.0f));
    m_kScene.UpdateCharacters(0.1f);
    std::vector<bool> walkerSteps;
    for (const auto& [actor, hidden] : told) {
        if (actor == walker.m_pkChar) {
            walkerSteps.push_back(hidden);
        }
    }
    EXPECT_EQ(told.size(), 4u) << "every step found its char's sight result of the frame";
    EXPECT_EQ(walkerSteps, (std::vector<bool>{true, false}));
}

TEST_F(FieldCharPass, UnseenAndUnknownCharsAreNotHung) {
    FieldPassChar& unseen = AddChar(NiPoint3(0.0f, 500.0f, 0.0f));
    unseen.m_bVisible = false;
    NiNodePtr stranger = new NiNode;
    m_kScene.AddChar(stranger);
    ASSERT_EQ(m_kScene.GetCharRoot()->GetChildCount(), 2u);
    m_kScene.UpdateCharacters(0.0f);
    EXPECT_EQ(m_kScene.GetCharRoot()->GetChildCount(), 0u);
    EXPECT_EQ(NodeOf(unseen)->GetParent(), nullptr);
    EXPECT_TRUE(m_kHidden.empty());
    EXPECT_TRUE(m_kScene.HasChar(stranger)) << "they stay in the set";
}

// Effects a char updated while it hung nowhere (between passes, or on frames it was not
// seen) lack the scene's lights: the pass tells it when it hangs again after such a time.
TEST_F(FieldCharPass, ACharHungAgainAfterATimeOutOfTheTreeIsToldSo) {
    FieldPassChar& steady = AddChar(NiPoint3(0.0f, 500.0f, 0.0f));
    FieldPassChar& away = AddChar(NiPoint3(10.0f, 500.0f, 0.0f));
    struct Step {
        bool awaySeen;
        bool steadyRehung;
        bool awayRehung; // unused while away is not seen
    } const steps[] = {
        {true, true, true},    // the first pass hangs both for the first time
        {true, false, false},  // hung in the last pass as well
        {false, false, false}, // away hangs nowhere
        {true, false, true},   // and comes back
        {true, false, false},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i));
        away.m_bVisible = steps[i].awaySeen;
        m_kRehung.clear();
        m_kScene.UpdateCharacters(0.0f);
        EXPECT_EQ(m_kRehung[steady.m_pkChar], steps[i].steadyRehung);
        if (steps[i].awaySeen) {
            EXPECT_EQ(m_kRehung[away.m_pkChar], steps[i].awayRehung);
        } else {
            EXPECT_EQ(m_kRehung.count(away.m_pkChar), 0u);
        }
    }
    // A map's chars taken out and put back count as new.
    m_kScene.ClearCharNodes();
    m_kScene.AddChar(NodeOf(steady));
    m_kRehung.clear();
    m_kScene.UpdateCharacters(0.0f);
    EXPECT_TRUE(m_kRehung[steady.m_pkChar]);
}

TEST_F(FieldCharPass, TheWorldEffectsRunOnceInThePassAtTheFramesTime) {
    std::vector<float> times;
    GetWorldServices().m_kUpdateEffects = [&times](float time) { times.push_back(time); };
    m_kScene.UpdateCharacters(3.0f);
    EXPECT_EQ(times, std::vector<float>{3.0f});
}

// Each char updates its own tree on its own clock (the char's step, told through the effect
// root): the pass runs none of a char's controllers at the frame's time, in the plain root
// or a light group, so the pose drawn is the one its actions are timed on. A fade still runs
// on the frame clock and ends while the char's own clock stands.
TEST_F(FieldCharPass, CharTreesKeepTheirOwnClockButTheirFadesEndOnTheFrameClock) {
    struct FadingChar {
        NiPointer<WdFadeNode> m_spNode = new WdFadeNode(false);
        NiPointer<NiNode> m_spBody = new NiNode;
        NiPointer<TimeLogController> m_spLog = new TimeLogController;
    };
    FadingChar still;
    FadingChar fading;
    FadingChar tinted;
    for (FadingChar* entry : {&still, &fading, &tinted}) {
        entry->m_spNode->AttachChild(entry->m_spBody);
        entry->m_spLog->SetTarget(entry->m_spBody);
        entry->m_spNode->Update(0.0f);
        entry->m_spLog->m_kTimes.clear();
    }
    AddCharNode(still.m_spNode, NiPoint3(0.0f, 500.0f, 0.0f));
    AddCharNode(fading.m_spNode, NiPoint3(20.0f, 500.0f, 0.0f));
    AddCharNode(tinted.m_spNode, NiPoint3(-20.0f, 500.0f, 0.0f)).m_uiTint = 0xFF00FF00u;
    fading.m_spNode->StartFade(10.0f, false);
    tinted.m_spNode->StartFade(10.0f, false);

    // The controllers count from the first pass after their start.
    m_kScene.UpdateCharacters(10.0f);
    m_kScene.UpdateCharacters(11.0f);
    EXPECT_NEAR(fading.m_spNode->GetMaterialAlpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(tinted.m_spNode->GetMaterialAlpha(), 0.5f, 1e-5f);
    m_kScene.UpdateCharacters(12.5f);
    m_kScene.UpdateCharacters(12.6f);
    for (const FadingChar* entry : {&still, &fading, &tinted}) {
        EXPECT_EQ(entry->m_spNode->GetFadeState(), WdFadeNode::FADE_NONE);
        EXPECT_FALSE(entry->m_spNode->GetSwappedIn());
        EXPECT_FALSE(entry->m_spNode->GetAppCulled());
        // (A light group is made with its tree updated at 0, the char it was made for in it.)
        const std::vector<float>& times = entry->m_spLog->m_kTimes;
        EXPECT_EQ(std::count_if(times.begin(), times.end(), [](float t) { return t != 0.0f; }), 0)
            << "a char's tree ran at the frame's time";
    }
    EXPECT_NE(tinted.m_spNode->GetParent(), m_kScene.GetCharRoot()) << "hung in a light group";
}

// The chars' roots are culled by their bounds: a char hung this frame whose tree was
// updated while it hung nowhere (or under the other root) is inside its root's bound.
TEST_F(FieldCharPass, TheCharRootsBoundsTakeTheCharsHungThisFrame) {
    AddChar(NiPoint3(0.0f, 500.0f, 0.0f), 30.0f);
    AddChar(NiPoint3(-20.0f, 500.0f, 0.0f), 30.0f).m_uiTint = 0x00336699u;
    m_kScene.UpdateCharacters(0.0f);
    const FieldPassChar& plain = AddChar(NiPoint3(400.0f, 900.0f, 0.0f), 30.0f);
    FieldPassChar& tinted = AddChar(NiPoint3(-400.0f, 900.0f, 50.0f), 30.0f);
    tinted.m_uiTint = 0x00336699u;
    m_kScene.UpdateCharacters(0.1f);
    const auto inside = [](const NiBound& own, const NiBound& root) {
        return (own.GetCenter() - root.GetCenter()).Length() + own.GetRadius() <= root.GetRadius() + 1e-3f;
    };
    EXPECT_TRUE(inside(NodeOf(plain)->GetWorldBound(), m_kScene.GetCharRoot()->GetWorldBound()));
    ASSERT_EQ(KeyOf(tinted), 0x00336699u) << "hung in the group the first frame made";
    EXPECT_TRUE(inside(NodeOf(tinted)->GetWorldBound(), m_kScene.GetCharLightRoot()->GetWorldBound()));
}

// ---- light groups -----------------------------------------------------------------------

TEST_F(FieldCharPass, CharsOfOneTintShareALightGroupOfItsColour) {
    FieldPassChar& plain = AddChar(NiPoint3(0.0f, 500.0f, 0.0f));
    FieldPassChar& first = AddChar(NiPoint3(10.0f, 500.0f, 0.0f));
    FieldPassChar& second = AddChar(NiPoint3(20.0f, 500.0f, 0.0f));
    first.m_uiTint = second.m_uiTint = 0x00336699u;
    m_kScene.UpdateCharacters(0.0f);

    EXPECT_EQ(KeyOf(plain), 0u);
    EXPECT_EQ(KeyOf(first), 0x00336699u);
    EXPECT_EQ(NodeOf(first)->GetParent(), NodeOf(second)->GetParent());
    const FieldScene::LightGroup& group = m_kScene.GetLightGroup(0);
    EXPECT_EQ(group.m_spGroup->GetParent(), m_kScene.GetCharLightRoot());
    EXPECT_EQ(group.m_spLightNode->GetParent(), group.m_spGroup);
    EXPECT_EQ(m_kRoots[first.m_pkChar], group.m_spLightNode);
    // The light: red from the lowest byte, green the next, blue the third.
    NiAmbientLight* light = nullptr;
    for (unsigned int i = 0; i < group.m_spGroup->GetArrayCount(); ++i) {
        light = light ? light : NiDynamicCast<NiAmbientLight>(group.m_spGroup->GetAt(i));
    }
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->GetSwitchState());
    EXPECT_FLOAT_EQ(light->GetDimmer(), 1.0f);
    EXPECT_EQ(light->GetAmbientColor(), NiColor(0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f));
    EXPECT_EQ(light->GetDiffuseColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(light->GetSpecularColor(), NiColor(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(light->GetAffectedNodeList().FindPos(group.m_spGroup.Get()) != nullptr);

    // The next frame reuses the group; a cured char goes back to the plain root.
    first.m_uiTint = 0;
    m_kScene.UpdateCharacters(0.1f);
    EXPECT_EQ(KeyOf(first), 0u);
    EXPECT_EQ(KeyOf(second), 0x00336699u);
    EXPECT_EQ(m_kScene.GetLightGroup(0).m_spGroup, group.m_spGroup);
    EXPECT_EQ(m_kScene.GetLightGroup(1).m_uiKey, 0u);
}

TEST_F(FieldCharPass, ThirtyColoursFillTheSlotsAndTheRestIsDrawnPlain) {
    std::vector<FieldPassChar*> chars;
    for (std::uint32_t i = 0; i < 32; ++i) {
        FieldPassChar& pass = AddChar(NiPoint3(static_cast<float>(i), 500.0f, 0.0f));
        pass.m_uiTint = 0x100u + i;
        chars.push_back(&pass);
    }
    m_kScene.UpdateCharacters(0.0f);
    int grouped = 0;
    for (const FieldPassChar* pass : chars) {
        const std::uint32_t key = KeyOf(*pass);
        EXPECT_TRUE(key == 0 || key == pass->m_uiTint);
        grouped += key != 0 ? 1 : 0;
    }
    EXPECT_EQ(grouped, FieldScene::kLightGroupCount);
    EXPECT_EQ(m_kScene.GetCharRoot()->GetChildCount(), 2u);
    EXPECT_EQ(m_kScene.GetCharLightRoot()->GetChildCount(), 30u);

    // A removed char leaves its group; the slots stay taken until the map goes.
    NiNode* grouped0 = nullptr;
    for (const FieldPassChar* pass : chars) {
        if (KeyOf(*pass) != 0) {
            grouped0 = NodeOf(*pass);
            break;
        }
    }
    m_kScene.RemoveChar(grouped0);
    EXPECT_EQ(grouped0->GetParent(), nullptr);
    m_kScene.ClearCharNodes();
    EXPECT_EQ(m_kScene.GetCharLightRoot()->GetChildCount(), 30u);
    for (const FieldPassChar* pass : chars) {
        EXPECT_EQ(NodeOf(*pass)->GetParent(), nullptr);
    }
    // The next map starts with every slot free.
    m_kScene.ClearMap();
    EXPECT_EQ(m_kScene.GetCharLightRoot()->GetChildCount(), 0u);
    for (int i = 0; i < FieldScene::kLightGroupCount; ++i) {
        EXPECT_EQ(m_kScene.GetLightGroup(i).m_uiKey, 0u);
    }
}

TEST_F(FieldCharPass, TheAimedSkillsAreaGlowsOnItsTargetsOnlyWhileShown) {
    int aimedKind = 0;
    GetWorldServices().m_kAimedSkillTargetKind = [&aimedKind] { return aimedKind; };
    m_kScene.SetSkillAreaPosition(NiPoint3(0.0f, 500.0f, 10.0f));
    m_kScene.SetSkillAreaSize(200.0f); // reaches 100 from its centre
    struct Case {
        const char* name;
        int kind;
        float x;
        bool hostile;
        bool party;
        bool glows;
    } const cases[] = {
        {"an enemy inside", 0, 50.0f, true, false, true},
        {"an enemy on the edge", 0, 100.0f, true, false, false},
        {"a friend inside", 0, 50.0f, false, true, false},
        {"a party member inside", 2, 50.0f, false, true, true},
        {"an enemy for a party skill", 2, 50.0f, true, false, false},
        {"anyone for a skill of no targets", 1, 0.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        aimedKind = c.kind;
        FieldPassChar& pass = AddChar(NiPoint3(c.x, 500.0f, 0.0f));
        pass.m_bHostile = c.hostile;
        pass.m_bPartyMember = c.party;
        pass.m_uiTint = 0x0000FF00u;
        m_kScene.ShowSkillArea(true);
        m_kScene.UpdateSkillArea(0.0f);
        m_kScene.UpdateCharacters(0.0f);
        EXPECT_EQ(KeyOf(pass), c.glows ? FieldScene::kSkillAreaKey : 0x0000FF00u);
        m_kScene.ShowSkillArea(false);
        m_kScene.UpdateSkillArea(0.0f);
        m_kScene.UpdateCharacters(0.0f);
        EXPECT_EQ(KeyOf(pass), 0x0000FF00u) << "the circle is gone";
        m_kScene.RemoveChar(NodeOf(pass));
    }
}

// ---- front enemies ----------------------------------------------------------------------

TEST_F(FieldCharPass, EnemiesWithin28DegreesOfTheViewAreInFront) {
    WidenView();
    struct Case {
        const char* name;
        float degrees;
        void (*change)(FieldPassChar&);
        bool inFront;
    } const cases[] = {
        {"straight ahead", 0.0f, nullptr, true},
        {"27 degrees", 27.0f, nullptr, true},
        {"27.9 degrees", 27.9f, nullptr, true},
        {"28 degrees", 28.0f, nullptr, false},
        {"28.1 degrees", 28.1f, nullptr, false},
        {"behind", 180.0f, nullptr, false},
        {"not hostile", 0.0f, [](FieldPassChar& p) { p.m_bHostile = false; }, false},
        {"an NPC", 0.0f, [](FieldPassChar& p) { p.m_bNpc = true; }, false},
        {"a gathering object", 0.0f, [](FieldPassChar& p) { p.m_bGatherObject = true; }, false},
        {"dying", 0.0f, [](FieldPassChar& p) { p.m_bDying = true; }, false},
        {"hidden by a skill", 0.0f, [](FieldPassChar& p) { p.m_bHiddenBySkill = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldPassChar& pass = AddChar(Ahead(c.degrees, 400.0f));
        pass.m_bHostile = true;
        if (c.change) {
            c.change(pass);
        }
        m_kScene.UpdateCharacters(0.0f);
        const std::vector<Char*>& front = m_kScene.GetFrontEnemies();
        EXPECT_EQ(front.size(), c.inFront ? 1u : 0u);
        m_kScene.RemoveChar(NodeOf(pass));
    }
}

TEST_F(FieldCharPass, TheNearestFiveFrontEnemiesComeFirstInOrder) {
    WidenView();
    const float distances[] = {700.0f, 100.0f, 500.0f, 300.0f, 600.0f, 200.0f, 400.0f};
    std::map<Char*, float> distanceOf;
    for (std::size_t i = 0; i < std::size(distances); ++i) {
        FieldPassChar& pass = AddChar(Ahead(-10.0f + 3.0f * static_cast<float>(i), distances[i]));
        pass.m_bHostile = true;
        distanceOf[pass.m_pkChar] = distances[i];
    }
    m_kScene.UpdateCharacters(0.0f);
    const std::vector<Char*>& front = m_kScene.GetFrontEnemies();
    ASSERT_EQ(front.size(), 7u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(distanceOf[front[i]], 100.0f * static_cast<float>(i + 1));
    }
    EXPECT_GT(distanceOf[front[5]], 500.0f);
    EXPECT_GT(distanceOf[front[6]], 500.0f);
    // The list lives for one frame.
    for (auto& [node, pass] : m_kChars) {
        pass.m_bHostile = false;
    }
    m_kScene.UpdateCharacters(0.1f);
    EXPECT_TRUE(m_kScene.GetFrontEnemies().empty());
}

TEST_F(FieldCharPass, TheSkyIsCarriedAlongWithThePlayer) {
    m_spPlayer->SetTranslate(NiPoint3(300.0f, 400.0f, 50.0f));
    m_kScene.FollowPlayer(1.0f);
    // Drawn in a pass of its own, the sky must arrive in its world place as well.
    EXPECT_EQ(m_kScene.GetSkyRoot()->GetWorldTranslate(), NiPoint3(300.0f, 400.0f, 50.0f));
    m_spPlayer = nullptr;
    m_kScene.FollowPlayer(2.0f);
    EXPECT_EQ(m_kScene.GetSkyRoot()->GetWorldTranslate(), NiPoint3(300.0f, 400.0f, 50.0f))
        << "without a player it stays";
}

// ---- animated objects and far quads -------------------------------------------------------

TEST_F(FieldCharPass, AnAnimatedObjectJoinsItsQuadSceneWhenItsEffectEnds) {
    NiNode* animated = m_kScene.GetAnimatedObjectRoot();
    m_kScene.GetAnimatedQuadScene().Init(5, 512, 50.0f, animated);
    // The map load hangs it where its bound lies while its effect runs ...
    NiNodePtr object = new NiNode;
    object->SetWorldBound(NiBound(NiPoint3(125.0f, 125.0f, 0.0f), 5.0f));
    NiNode* waitingIn = m_kScene.GetAnimatedQuadScene().Insert(object);
    ASSERT_NE(waitingIn, nullptr);
    m_kScene.GetAnimatedObjects().push_back(object);
    m_kScene.GetAnimatedTimings()[object] = FieldScene::AnimatedObjectTiming{2.0f, 1.0f};
    // ... and it settles where its saved bound lies.
    m_kScene.GetSavedBounds()[object] = NiBound(NiPoint3(10025.0f, 10025.0f, 0.0f), 10.0f);

    m_kScene.UpdateCullSet(2.5f); // 1.5 s of 2 have run
    ASSERT_EQ(m_kScene.GetAnimatedObjects().size(), 1u);
    ASSERT_NE(m_kScene.FindInterimBound(object), nullptr);
    EXPECT_FLOAT_EQ(m_kScene.FindInterimBound(object)->GetRadius(), 10.0f);
    EXPECT_EQ(object->GetParent(), waitingIn);

    m_kScene.UpdateCullSet(3.0f); // the effect has run its 2 s
    EXPECT_TRUE(m_kScene.GetAnimatedObjects().empty());
    EXPECT_TRUE(m_kScene.GetAnimatedTimings().empty());
    EXPECT_TRUE(m_kScene.GetSavedBounds().empty());
    EXPECT_EQ(m_kScene.FindInterimBound(object), nullptr);
    ASSERT_NE(object->GetParent(), nullptr);
    EXPECT_STREQ(object->GetParent()->GetName(), WdMakeQuadScene::kQuadName);
    EXPECT_NE(object->GetParent(), waitingIn) << "the saved bound placed it";
    EXPECT_EQ(object->GetParent(), m_kScene.GetAnimatedQuadScene().GetNode(5, 200, 200));
    (void)animated;
}

// Whether a quad above the object has its update switched off.
bool QuadAboveIsOff(const NiAVObject* object) {
    for (NiNode* node = object->GetParent(); node; node = node->GetParent()) {
        if (node->GetName() && std::string(node->GetName()) == WdMakeQuadScene::kQuadName &&
            !node->GetSelectiveUpdate()) {
            return true;
        }
    }
    return false;
}

TEST_F(FieldCharPass, QuadsFarFromThePlayerStopUpdatingUntilHeComesNear) {
    WdMakeQuadScene& quads = m_kScene.GetStaticQuadScene();
    quads.Init(5, 512, 50.0f, m_kScene.GetStaticObjectRoot());
    // One object near the origin and one 10,000 away.
    NiNodePtr nearObject = MakeBoundedTarget(5.0f);
    nearObject->SetTranslate(NiPoint3(125.0f, 125.0f, 0.0f));
    NiNodePtr farObject = MakeBoundedTarget(5.0f);
    farObject->SetTranslate(NiPoint3(10025.0f, 10025.0f, 0.0f));
    nearObject->Update(0.0f);
    farObject->Update(0.0f);
    ASSERT_NE(quads.Insert(nearObject), nullptr);
    ASSERT_NE(quads.Insert(farObject), nullptr);
    quads.Optimize();
    m_kScene.GetObjectRoot()->Update(0.0f);

    m_kScene.UpdateCullSet(0.0f);
    EXPECT_TRUE(QuadAboveIsOff(farObject));
    EXPECT_FALSE(QuadAboveIsOff(nearObject));
    EXPECT_FALSE(m_kScene.GetCulledQuads().empty());

    // The player walks over: the far quads update again, those he left stop.
    m_spPlayer->SetTranslate(NiPoint3(10000.0f, 10000.0f, 0.0f));
    m_kScene.UpdateCullSet(0.1f);
    EXPECT_FALSE(QuadAboveIsOff(farObject));
    EXPECT_TRUE(QuadAboveIsOff(nearObject));
    m_kScene.ClearAnimatedObjects();
    EXPECT_FALSE(QuadAboveIsOff(nearObject)) << "a cleared map gives every quad back";
}

// ---- shadows ------------------------------------------------------------------------------

class FieldShadowPool : public FieldCharPass {
protected:
    FieldShadowCaster& AddCaster(std::vector<FieldShadowCaster>& list, float distance) {
        NiNodePtr owner = new NiNode;
        m_kNodes.push_back(owner);
        FieldShadowCaster caster;
        caster.m_pkOwner = owner;
        caster.m_kPosition = NiPoint3(distance, 0.0f, 0.0f);
        list.push_back(caster);
        return list.back();
    }
    // The x of each shown shadow's place, in pool order; -1 for a hidden one.
    std::vector<float> Placed() const {
        std::vector<float> placed;
        for (const NiPointer<Shadow>& shadow : m_kScene.GetShadows()) {
            placed.push_back(shadow->GetModel()->GetAppCulled()
                                 ? -1.0f
                                 : shadow->GetBuilder().GetProbe()->GetTranslate().x);
        }
        return placed;
    }
};

TEST_F(FieldShadowPool, TheNearestCharsWithin1000TakeThePool) {
    struct Case {
        const char* name;
        std::size_t pool;
        std::vector<float> distances;
        std::vector<float> placed;
    } const cases[] = {
        {"1000 is in, 1000.5 is out", 2, {1000.5f, 1000.0f}, {1000.0f, -1.0f}},
        {"8 of 10, nearest first",
         8,
         {900.0f, 100.0f, 1000.0f, 300.0f, 200.0f, 700.0f, 500.0f, 400.0f, 800.0f, 600.0f},
         {100.0f, 200.0f, 300.0f, 400.0f, 500.0f, 600.0f, 700.0f, 800.0f}},
        {"more shadows than chars", 3, {50.0f}, {50.0f, -1.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_kCasters.clear();
        for (float distance : c.distances) {
            AddCaster(m_kCasters, distance);
        }
        m_kScene.SetShadowPoolSize(c.pool);
        m_kScene.ClearShadowPool();
        m_kScene.UpdateShadows(0.0f);
        ASSERT_EQ(m_kScene.GetShadows().size(), c.pool);
        EXPECT_EQ(Placed(), c.placed);
        for (const NiPointer<Shadow>& shadow : m_kScene.GetShadows()) {
            EXPECT_EQ(shadow->GetModel()->GetParent(), m_kScene.GetShadowRoot());
        }
    }
}

TEST_F(FieldShadowPool, PlainCharsArePassedOverAndHiddenOnesKeepTheirShadowHidden) {
    m_kScene.SetShadowPoolSize(4);
    AddCaster(m_kCasters, 100.0f).m_bPlainShader = true; // passed over: takes none
    AddCaster(m_kCasters, 200.0f).m_fSize = 0.0f;        // takes one, shows none
    AddCaster(m_kCasters, 300.0f).m_bShown = false;      // the same
    AddCaster(m_kCasters, 400.0f).m_fSize = 80.0f;
    AddCaster(m_kHouses, 50.0f); // houses come after every char
    AddCaster(m_kHouses, 60.0f);
    m_kScene.UpdateShadows(0.0f);
    EXPECT_EQ(Placed(), (std::vector<float>{-1.0f, -1.0f, 400.0f, 50.0f}));
    EXPECT_FLOAT_EQ(m_kScene.GetShadows()[2]->GetBuilder().GetXSize(), 80.0f);
    EXPECT_FLOAT_EQ(m_kScene.GetShadows()[3]->GetBuilder().GetXSize(), Shadow::kSize);

    // Without a player no shadow is shown.
    m_spPlayer = nullptr;
    m_kScene.UpdateShadows(0.0f);
    EXPECT_EQ(Placed(), (std::vector<float>{-1.0f, -1.0f, -1.0f, -1.0f}));
}

TEST_F(FieldShadowPool, ThePlayersShadowLiesOnTheTerrainUnderHim) {
    m_kData.WriteHillTerrain("Hill");
    m_kScene.SetMapName("Hill");
    ASSERT_TRUE(m_kScene.LoadTerrain());
    const NiPoint3 at(800.0f, 800.0f, 200.0f);
    m_spPlayer->SetTranslate(at);
    FieldShadowCaster& player = AddCaster(m_kCasters, 0.0f);
    player.m_pkOwner = m_spPlayer;
    player.m_kPosition = at;
    m_kScene.UpdateShadows(0.0f);

    ASSERT_EQ(m_kScene.GetShadows().size(), 1u) << "one shadow unless the options ask more";
    NiNode* model = m_kScene.GetShadows()[0]->GetModel();
    EXPECT_FALSE(model->GetAppCulled());
    // The terrain's piece of the decal: shown, filled, on the hill's cells (100 across)
    // that the 50 x 50 square under the player touches.
    constexpr float kReach = 100.0f + Shadow::kSize / 2.0f;
    std::uint32_t filled = 0;
    for (unsigned int i = 0; i < model->GetArrayCount(); ++i) {
        auto* piece = NiDynamicCast<NiTriShape>(model->GetAt(i));
        auto* data = piece ? NiDynamicCast<NiTriShapeDynamicData>(piece->GetModelData()) : nullptr;
        if (!data || piece->GetAppCulled()) {
            continue;
        }
        for (std::uint16_t v = 0; v < data->GetActiveVertexCount(); ++v) {
            const NiPoint3& corner = data->GetVertices()[v];
            EXPECT_LE(std::fabs(corner.x - at.x), kReach);
            EXPECT_LE(std::fabs(corner.y - at.y), kReach);
            EXPECT_GT(corner.z, 0.0f) << "on the hill, not the flat plane";
            ++filled;
        }
    }
    EXPECT_GT(filled, 0u);
}

TEST_F(FieldShadowPool, AClearedMapKeepsThePoolOnItsNewTerrain) {
    m_kScene.SetShadowPoolSize(2);
    AddCaster(m_kCasters, 100.0f);
    m_kScene.UpdateShadows(0.0f);
    ASSERT_EQ(m_kScene.GetShadows().size(), 2u);
    const NiPointer<Shadow> kept = m_kScene.GetShadows()[0];

    // The old terrain is deleted with the map: the shadows must not lay themselves on it.
    m_kScene.ClearMap();
    EXPECT_EQ(m_kScene.GetShadows()[0], kept) << "the pool outlives the map";
    for (const NiPointer<Shadow>& shadow : m_kScene.GetShadows()) {
        EXPECT_EQ(shadow->GetBuilder().GetTerrain(), m_kScene.GetOwnTerrain());
        EXPECT_EQ(shadow->GetModel()->GetParent(), m_kScene.GetShadowRoot());
    }
    m_kScene.UpdateShadows(0.1f);
    EXPECT_EQ(Placed(), (std::vector<float>{100.0f, -1.0f}));

    // A larger wanted pool rebuilds it whole.
    m_kScene.SetShadowPoolSize(3);
    m_kScene.UpdateShadows(0.2f);
    EXPECT_EQ(m_kScene.GetShadows().size(), 3u);
    EXPECT_EQ(m_kScene.GetShadowRoot()->GetChildCount(), 3u);
}

} // namespace

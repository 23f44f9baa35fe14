// Effects by kind: the 17 link-point kinds with and without a target, skill effects as
// decals (life from the "Hit" key, size from the skill's area), bound to the caster's
// action with "*", attached or free; the attach-kind fallback, scaled attached effects
// (the cached scene keeps its scale) and effects that follow a character by handle.

#include "actors/ActionInfoSet.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/SkillTables.h"
#include "effects/AttachEff.h"
#include "effects/CharDecal.h"
#include "effects/ClientEffect.h"
#include "effects/DecalMgr.h"
#include "effects/EffectLinkKinds.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "platform/Log.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/effects/EffectTestSupport.h"
#include "world/WdFadeNode.h"

#include <array>
#include <algorithm>
#include <cstring>

namespace {

// An ActionEffectInfo row: name at 4, link point at 36, attach, rotate and decal flags.
struct EffectRow {
    // Zeroed, which also ends the two strings: the constructor copies them without a terminator.
    std::array<std::uint8_t, 120> m_aucBytes{};
    // Only the low byte of the id is stored, so ids must stay below 256. The name has 32 bytes
    // before the link point begins at 36, and the link point has 17 before the flags at 53.
    EffectRow(std::uint16_t id, const char* name, const char* link, bool attach = false,
              bool rotate = false, bool decal = false) {
        m_aucBytes[0] = static_cast<std::uint8_t>(id);
        std::memcpy(m_aucBytes.data() + 4, name, std::strlen(name));
        std::memcpy(m_aucBytes.data() + 36, link, std::strlen(link));
        m_aucBytes[53] = attach;
        m_aucBytes[54] = rotate;
        m_aucBytes[55] = decal;
    }
    DataRow Row() const { return DataRow(m_aucBytes.data(), m_aucBytes.size()); }
};

// Sets a caster (handle 5) at the origin and a target (handle 6) at (100, 0, 0), so an effect's x
// tells which of the two it was placed on. "Flash" is a 2 second scene that loads; "Missing" is
// never written, so it stands for a scene that does not.
class EffectMgrPlayTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        m_kChars.CreateMainChar();
        FieldScene::Instance().SetViewCenter(NiPoint3(0, 0, 0));
        m_pkCaster = m_kChars.CreatePlayerChar(CharTestPlayerRecord(5, "Ann"));
        m_pkTarget = m_kChars.CreatePlayerChar(CharTestPlayerRecord(6, "Bob"));
        ASSERT_NE(m_pkCaster, nullptr);
        ASSERT_NE(m_pkTarget, nullptr);
        Place(*m_pkCaster, NiPoint3(0, 0, 0));
        Place(*m_pkTarget, NiPoint3(100, 0, 0));
        WriteScene("Flash", Scene(2.0f));
    }
    // The decal list and the skill table are shared instances, so both are cleared here to keep
    // one test's decals and rows out of the next.
    void TearDown() override {
        DecalMgr::Instance().RemoveAll();
        m_kChars.ReleaseAll();
        ActSkillInfoTab::ReleaseInstance();
        EffectTestFixture::TearDown();
    }
    static void Place(Char& actor, const NiPoint3& point) {
        actor.SetPositionAndHeading(point, NiPoint3(0, 1, 0));
        actor.GetRootNode()->Update(0.0f);
    }
    // Adds a named link node to a character and refreshes its world position. The returned raw
    // pointer stays good because the root node holds the child after the local reference ends.
    static NiNode* AddLink(Char& actor, const char* name, const NiPoint3& at) {
        NiNodePtr node = new NiNode;
        node->SetName(name);
        node->SetTranslate(at);
        actor.GetRootNode()->AttachChild(node);
        actor.GetRootNode()->Update(0.0f);
        return node;
    }
    // New effects go to the end of the live list, so the last entry is the one just created; null
    // when there is none.
    Effect* Newest() const {
        return m_pkManager->GetLiveCount() ? m_pkManager->GetLiveEffects().back().Get() : nullptr;
    }

    CharacterManager m_kChars;
    Char* m_pkCaster = nullptr;
    Char* m_pkTarget = nullptr;
};

TEST_F(EffectMgrPlayTest, EveryLinkKindHasItsPlaceAnchorAndNode) {
    // Only these three links exist. The other kinds have to use their fallback heights, so both
    // ways of finding a place are covered by one table.
    NiNode* hair = AddLink(*m_pkCaster, "HairLink", NiPoint3(0, 0, 60));
    NiNode* world = AddLink(*m_pkTarget, "World", NiPoint3(0, 0, 5));
    NiNode* targetTop = AddLink(*m_pkTarget, "TopLink", NiPoint3(0, 0, 70));
    struct Case {
        int m_iKind;
        bool m_bNeedsTarget;
        NiPoint3 m_kPoint;
        Char* m_pkAnchor;
        NiAVObject* m_pkNode;
    };
    const NiPoint3 c(0, 0, 0);
    const NiPoint3 t(100, 0, 0);
    // In kinds 6 and 7 the place is at the target while the anchor is still the caster. Kinds
    // outside the known ones, 17 and -1, succeed and give the origin, with or without a target.
    const Case cases[] = {
        {0, false, NiPoint3(0, 0, 60), m_pkCaster, hair},
        {1, false, c + NiPoint3(0, 0, 30), m_pkCaster, nullptr},
        {2, false, c + NiPoint3(0, 0, 25), m_pkCaster, nullptr},
        {3, false, c + NiPoint3(0, 0, 25), m_pkCaster, nullptr},
        {4, false, c + NiPoint3(0, 0, 10), m_pkCaster, nullptr},
        {5, false, c + NiPoint3(0, 0, 10), m_pkCaster, nullptr},
        {6, true, NiPoint3(100, 0, 30), m_pkCaster, nullptr},
        {7, true, NiPoint3(100, 0, 30), m_pkCaster, nullptr},
        {8, false, c, m_pkCaster, nullptr},
        {9, true, t, m_pkTarget, nullptr},
        {10, true, t + NiPoint3(0, 0, 30), m_pkTarget, nullptr},
        {11, false, c + NiPoint3(0, 0, 10), m_pkCaster, nullptr},
        {12, true, t + NiPoint3(0, 0, 5), m_pkTarget, world},
        {13, false, NiPoint3(0, 0, 0), nullptr, nullptr},
        {14, true, t, m_pkTarget, nullptr},
        {15, false, c + NiPoint3(0, 0, 53), m_pkCaster, nullptr},
        {16, true, t + NiPoint3(0, 0, 70), m_pkTarget, targetTop},
        {17, false, NiPoint3(0, 0, 0), nullptr, nullptr},
        {-1, false, NiPoint3(0, 0, 0), nullptr, nullptr},
    };
    for (const Case& k : cases) {
        EffectLinkPlace place;
        // Without a target, exactly the kinds marked as needing one must fail; the others resolve
        // from the caster alone.
        EXPECT_EQ(ResolveEffectLinkPlace(k.m_iKind, m_pkCaster, nullptr, false, place),
                  !k.m_bNeedsTarget)
            << "kind " << k.m_iKind << " without a target";
        ASSERT_TRUE(ResolveEffectLinkPlace(k.m_iKind, m_pkCaster, m_pkTarget, false, place));
        EXPECT_EQ(place.m_kPoint, k.m_kPoint) << "kind " << k.m_iKind;
        // For kinds outside 0 to 16 only the point is checked, so their null anchor in the table
        // is not a promise.
        if (k.m_iKind >= 0 && k.m_iKind <= 16) {
            EXPECT_EQ(place.m_pkAnchor, k.m_pkAnchor) << "kind " << k.m_iKind;
        }
        // A null node in the table means "not checked", not "must be null".
        if (k.m_pkNode) {
            EXPECT_EQ(place.m_pkAttachNode, k.m_pkNode) << "kind " << k.m_iKind;
        }
    }
    EXPECT_EQ(GetLinkPointIndex("Op_Chest"), 10);
    EXPECT_EQ(GetLinkPointIndex("-"), 9);
    // An unknown link name gives kind 8, which the table above places at the caster's own
    // position.
    EXPECT_EQ(GetLinkPointIndex("Elsewhere"), 8);
}

// "Op_Chest" needs the target; with one the free effect stands at its chest. A name with
// "*" ends as soon as the caster's action code changes.
TEST_F(EffectMgrPlayTest, SkillEffectsStandAtTheirLinkPointAndBindToTheAction) {
    const EffectRow chest(1, "Flash", "Op_Chest");
    m_pkManager->PlaySkillEffect(chest.Row(), 0, 0.0f, m_pkCaster, nullptr, 0, nullptr);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u) << "no target";
    m_pkManager->PlaySkillEffect(chest.Row(), 0, 0.0f, m_pkCaster, m_pkTarget, 0, nullptr);
    ASSERT_EQ(m_pkManager->GetLiveCount(), 1u);
    Effect* effect = Newest();
    // The target's x of 100 with the chest fallback of 30, as the target has no chest link.
    EXPECT_EQ(effect->GetTranslate(), NiPoint3(100, 0, 30));
    EXPECT_TRUE(effect->IsAttachedToScene());
    EXPECT_EQ(effect->GetOwnerActionCode(), 0);
    // The call refused for want of a target is counted too, so the count is 2 with one live
    // effect.
    EXPECT_EQ(m_pkManager->GetSkillEffectCount(), 2u);

    const std::int32_t code = m_pkCaster->GetActionCode(false, nullptr, nullptr);
    const EffectRow bound(2, "*Flash", "Chest", false, true);
    // One above the caster's current code, so the effect is bound to an action the caster is not
    // playing and the first update must stop it.
    m_pkManager->PlaySkillEffect(bound.Row(), code + 1, 0.0f, m_pkCaster, nullptr, 0, nullptr);
    Effect* star = Newest();
    ASSERT_NE(star, effect);
    // The "*" only marks the binding and is cut off before the scene is looked up.
    EXPECT_EQ(star->GetName(), "Flash");
    EXPECT_EQ(star->GetOwnerActionCode(), code + 1);
    EXPECT_EQ(*star->GetRotateAngles(), m_pkCaster->GetFacing()) << "the rotate flag";
    m_pkManager->Update(0.1f); // the owner plays another action: hidden and stopped
    EXPECT_FALSE(star->IsVisible());
    // Keeps the object in existence, so that asking the manager about it after the removal is
    // still valid.
    EffectPtr held = star;
    // Ending takes two updates: the first hides and stops the effect, the second removes it from
    // the live list.
    m_pkManager->Update(0.2f);
    EXPECT_FALSE(m_pkManager->IsLive(held));

    // An attach row follows the anchor's link node.
    NiNode* hair = AddLink(*m_pkCaster, "HairLink", NiPoint3(0, 0, 60));
    const EffectRow attached(3, "Flash", "HairLink", true);
    m_pkManager->PlaySkillEffect(attached.Row(), 0, 0.0f, m_pkCaster, nullptr, 0, nullptr);
    auto* follower = NiDynamicCast<AttachEff>(Newest());
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->GetFollowNode(), hair);
}

// A decal row lays a ground decal: life from the sequence's "Hit" key (each key before it
// says so once), side from the skill's area (0 without a skill row).
TEST_F(EffectMgrPlayTest, DecalRowsTakeTheirLifeFromHitAndTheirSizeFromTheSkill) {
    const EffectRow decal(4, "Flash", "Ground", false, false, true);
    NiControllerSequencePtr sequence = new NiControllerSequence("Swing", 1, 1);
    sequence->SetEndKeyTime(1.5f);
    NiPointer<NiTextKeyExtraData> keys = new NiTextKeyExtraData;
    // One key stands before "Hit", so one log line is expected below. "End" comes after it and is
    // not reached.
    keys->SetKeys({NiTextKey(0.0f, "Start"), NiTextKey(0.4f, "Hit"), NiTextKey(1.0f, "End")});
    sequence->SetTextKeys(keys);
    std::vector<std::string> logged;
    // The sink writes to a local vector, so it is taken out again right after the call and before
    // the vector can go.
    platform::SetLogSink([&](platform::LogLevel, std::string_view text) {
        logged.emplace_back(text);
    });
    m_fNow = 10.0f;
    m_pkManager->PlaySkillEffect(decal.Row(), 0, 0.0f, m_pkCaster, nullptr, 77, sequence);
    platform::SetLogSink(nullptr);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u) << "a decal, not an effect";
    ASSERT_EQ(DecalMgr::Instance().GetCount(), 1u);
    const CharDecal& laid = *DecalMgr::Instance().GetDecals().back();
    // The clock's 10 plus the key time of 0.4. The sequence's own end at 1.5 plays no part; it
    // would give 11.5.
    EXPECT_NEAR(laid.GetEndTime(), 10.4f, 1e-5f);
    EXPECT_EQ(laid.GetCharHandle(), 5);
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& text) { return text.find("HitTime") == 0; }),
              1);
    // Without keys: life 0.
    sequence->SetTextKeys(nullptr);
    m_pkManager->PlaySkillEffect(decal.Row(), 0, 0.0f, m_pkCaster, nullptr, 77, sequence);
    ASSERT_EQ(DecalMgr::Instance().GetCount(), 2u);
    // With life 0 the end is the moment of laying, 10 + 0.
    EXPECT_NEAR(DecalMgr::Instance().GetDecals().back()->GetEndTime(), 10.0f, 1e-5f);
}

TEST_F(EffectMgrPlayTest, AttachKindsFallBackToTheModelRoot) {
    struct Case {
        int m_iKind;
        const char* m_pcLink;
    };
    NiNode* chest = AddLink(*m_pkCaster, "Chest", NiPoint3(0, 0, 30));
    NiNode* hair = AddLink(*m_pkCaster, "HairLink", NiPoint3(0, 0, 60));
    NiNode* top = AddLink(*m_pkCaster, "TopLink", NiPoint3(0, 0, 70));
    EXPECT_EQ(EffectMgr::GetCharAttachNode(2, m_pkCaster), chest);
    EXPECT_EQ(EffectMgr::GetCharAttachNode(3, m_pkCaster), hair);
    EXPECT_EQ(EffectMgr::GetCharAttachNode(7, m_pkCaster), top);
    // The links added above do not help these kinds: they have no attach node at all, and it is
    // left to the caller to choose another one.
    for (int kind : {4, 5, 8, -1}) {
        EXPECT_EQ(EffectMgr::GetCharAttachNode(kind, m_pkCaster), nullptr) << kind;
    }
    Effect* out = nullptr;
    // Kind 4 has no attach node, so the effect must go to the model root instead of failing. The
    // second call below passes the opposite of each flag, so both settings of the flags are seen.
    ASSERT_TRUE(m_pkManager->AttachEffectToChar(out, "Flash", m_pkCaster, 4, 1.0f, true, true,
                                                false, true));
    auto* effect = NiDynamicCast<AttachEff>(out);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFollowNode(), GetCharModelRoot(m_pkCaster)) << "kind 4: the model root";
    EXPECT_EQ(effect->GetCharHandle(), 5);
    EXPECT_TRUE(effect->IsHideable());
    EXPECT_EQ(effect->GetShowMode(), 1);
    EXPECT_TRUE(effect->IsStarted());
    EXPECT_EQ(effect->GetHolder(), static_cast<IEffectHolder*>(m_pkCaster));
    ASSERT_TRUE(m_pkManager->AttachEffectToChar(out, "Flash", m_pkCaster, 2, 1.0f, false, false,
                                                true, false));
    effect = NiDynamicCast<AttachEff>(out);
    EXPECT_EQ(effect->GetFollowNode(), chest);
    // Of the four flags in this call only the third is set, so that is the one that freezes the
    // translation.
    EXPECT_TRUE(effect->IsTranslationFrozen());
    EXPECT_FALSE(effect->IsStarted());
    // The out pointer still holds the previous effect here. A scene that does not load must clear
    // it, so a caller cannot mistake the old effect for a new one.
    EXPECT_FALSE(m_pkManager->AttachEffectToChar(out, "Missing", m_pkCaster, 2, 1.0f, false,
                                                 false, false, true));
    EXPECT_EQ(out, nullptr);
}

// Scaling an attached effect scales its own clone: the cached scene, and so every later
// clone of that name, keeps the scale it was loaded with.
TEST_F(EffectMgrPlayTest, ScaledEffectsLeaveTheCachedSceneAlone) {
    // A loose node that is in no scene is enough, as the test reads scales and does not update the
    // effects.
    NiNodePtr mount = new NiNode;
    Effect* two = nullptr;
    Effect* three = nullptr;
    ASSERT_TRUE(m_pkManager->AttachScaledEffect(two, "Flash", mount, 2.0f, 0.0f));
    // The size of the scale is used without its sign, so -3 becomes 3.
    ASSERT_TRUE(m_pkManager->AttachScaledEffect(three, "Flash", mount, -3.0f, 0.0f));
    EXPECT_FLOAT_EQ(two->GetScene()->GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(three->GetScene()->GetScale(), 3.0f);
    // Both clones were already scaled by now, so a scale written to the shared scene would show
    // here as 2 or 3.
    EXPECT_FLOAT_EQ(m_pkManager->GetEffectNif("Flash")->GetScale(), 1.0f);
    ASSERT_TRUE(m_pkManager->PlayEffectAt("Flash", NiPoint3(1, 2, 3), NiPoint3(1, 0, 0), 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(Newest()->GetScene()->GetScale(), 1.0f) << "a later clone is not scaled";
    EXPECT_TRUE(two->IsKeepAlive());
    EXPECT_EQ(NiDynamicCast<AttachEff>(two)->GetFollowNode(), mount.Get());
}

// An effect created by name for a handle follows that character, unstarted until its
// creator starts it.
TEST_F(EffectMgrPlayTest, AttachedEffectsByNameFollowTheirCharacter) {
    Effect* effect = m_pkManager->CreateAttachEffectByName("Flash", 6, NiPoint3(0, 1, 0));
    auto* follower = NiDynamicCast<AttachEff>(effect);
    ASSERT_NE(follower, nullptr);
    EXPECT_EQ(follower->GetCharHandle(), 6);
    EXPECT_FALSE(follower->IsStarted());
    EXPECT_FALSE(follower->IsAttachedToScene());
    EXPECT_EQ(*follower->GetRotateAngles(), NiPoint3(0, 1, 0));
    // Starting is left to the creator, and the position below is only worked out once the effect
    // is started and updated.
    m_pkManager->StartEffect(follower);
    m_pkManager->Update(0.1f);
    // The target's (100, 0, 0), plus 30 * (0, 1, 0) along the direction and 35 up.
    EXPECT_EQ(follower->GetTranslate(), NiPoint3(100, 30, 35)) << "35 up, 30 along its direction";
    EXPECT_EQ(m_pkManager->CreateAttachEffectByName("Missing", 6, NiPoint3(0, 1, 0)), nullptr);
}

// Markers over a character follow it by handle; a look-at marker also faces its point. Both
// are added unstarted; a scene that does not load or a missing character gives none.
TEST_F(EffectMgrPlayTest, MarkersFollowTheirCharacterAndLookAtTheirPoint) {
    // Counts are compared with this start value, so the test shows both that each success adds one
    // effect and that failures add none.
    const std::size_t before = m_pkManager->GetLiveCount();
    ClientEffect* marker = m_pkManager->CreateClientEffect("Flash", 6);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetFollowHandle(), 6);
    EXPECT_FALSE(marker->IsStarted());
    // The marker is already in the manager's list although it has not been started.
    EXPECT_EQ(Newest(), marker);

    LookAtEffect* looker = m_pkManager->CreateLookAtEffect("Flash", 100, 0, 0, m_pkCaster);
    ASSERT_NE(looker, nullptr);
    EXPECT_EQ(looker->GetFollowHandle(), m_pkCaster->GetHandle());
    EXPECT_EQ(looker->GetTarget(), NiPoint3(100, 0, 0));
    EXPECT_FALSE(looker->IsStarted());
    EXPECT_EQ(m_pkManager->GetLiveCount(), before + 2);

    EXPECT_EQ(m_pkManager->CreateClientEffect("Missing", 6), nullptr);
    // A look-at marker needs its character at creation, so null is refused even though the scene
    // loads.
    EXPECT_EQ(m_pkManager->CreateLookAtEffect("Flash", 0, 0, 0, nullptr), nullptr);
    EXPECT_EQ(m_pkManager->CreateLookAtEffect("Missing", 0, 0, 0, m_pkCaster), nullptr);
    // Still two more than at the start: the three refused calls leave no half-made effect in the
    // list.
    EXPECT_EQ(m_pkManager->GetLiveCount(), before + 2);
}

} // namespace

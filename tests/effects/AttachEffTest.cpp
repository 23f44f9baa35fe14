// Attached effects and their holders: following a node (or freezing its translation),
// falling back to the character when the node leaves, the two show modes, the life rule,
// showing a holder's effects together and removing them with their holder.

#include "effects/AttachEff.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "effects/IEffectHolder.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/effects/EffectTestSupport.h"
#include "world/WdFadeNode.h"

#include <memory>

namespace {

// Drives attached effects by hand: a test builds them with Attached(), moves a node, a character
// or an option, then calls Update at a chosen time and reads the result. Ann stands at (100, 0, 0)
// with the view centre at the origin, so her x is her distance from the view. A node's world
// transform only changes when its tree is updated, so tests refresh the tree before they update
// the effect. The manager keeps the effects alive, and the raw pointers in the tests last only as
// long as it does.
class AttachEffTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        m_kChars.CreateMainChar();
        FieldScene::Instance().SetViewCenter(NiPoint3(0, 0, 0));
        m_pkAnn = m_kChars.CreatePlayerChar(CharTestPlayerRecord(5, "Ann"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_pkAnn
        // without checking it again.
        ASSERT_NE(m_pkAnn, nullptr);
        Place(*m_pkAnn, NiPoint3(100, 0, 0));
    }
    void TearDown() override {
        m_kChars.ReleaseAll();
        EffectTestFixture::TearDown();
    }
    // Setting the position alone is not enough for code that reads world transforms, so the root
    // node is updated at once.
    static void Place(Char& actor, const NiPoint3& point) {
        actor.SetPositionAndHeading(point, NiPoint3(0, 1, 0));
        actor.GetRootNode()->Update(0.0f);
    }
    // A live attached effect of a scene running `length` seconds, started at 0.
    AttachEff* Attached(NiAVObject* node, IEffectHolder* holder, float length = 5.0f) {
        // The local smart pointer holds the effect until the manager has it. Its reference ends on
        // return, so the caller's raw pointer must not be used after the manager removes the
        // effect.
        NiPointer<AttachEff> effect = new AttachEff(BuildEffectScene(Scene(length)));
        effect->Attach(node, holder);
        m_pkManager->AddEffect(effect);
        m_pkManager->StartEffect(effect);
        return effect;
    }

    CharacterManager m_kChars;
    Char* m_pkAnn = nullptr;
};

TEST_F(AttachEffTest, FollowsItsNodeOrKeepsTheTranslationItTookOnce) {
    NiNodePtr parent = new NiNode;
    NiNodePtr node = new NiNode;
    parent->AttachChild(node);
    node->SetTranslate(NiPoint3(10, 0, 0));
    node->SetScale(2.0f);
    // With the parent at -1 the node's world scale is 2 * -1 = -2. The effect must show 2, so the
    // sign is dropped.
    parent->SetScale(-1.0f);
    parent->Update(0.0f);
    AttachEff* effect = Attached(node, nullptr);
    effect->Update(0.1f);
    EXPECT_EQ(effect->GetNode()->GetTranslate(), node->GetWorldTranslate());
    EXPECT_FLOAT_EQ(effect->GetNode()->GetScale(), 2.0f) << "the world scale's size";

    node->SetTranslate(NiPoint3(20, 0, 0));
    parent->Update(0.0f);
    // Freezing reads the node at the moment of the call: no effect update runs between the move
    // and this line, yet the new place is already taken.
    effect->FreezeTranslation(true);
    const NiPoint3 kept = effect->GetNode()->GetTranslate();
    EXPECT_EQ(kept, node->GetWorldTranslate());
    NiMatrix3 turn;
    turn.MakeZRotation(0.5f);
    node->SetTranslate(NiPoint3(30, 0, 0));
    node->SetRotate(turn);
    parent->Update(0.0f);
    effect->Update(0.2f);
    // The node's world x went from -20 to -30 (local 30 times the parent's -1), while the effect
    // stays at -20.
    EXPECT_EQ(effect->GetNode()->GetTranslate(), kept);
    EXPECT_EQ(effect->GetNode()->GetRotate(), node->GetWorldRotate()) << "the turn still follows";

    // The node leaves its scene: the effect lets it go and follows its character, 35
    // above and 30 along its direction.
    effect->SetCharHandle(m_pkAnn->GetHandle());
    effect->SetRotateAngles(NiPoint3(1, 0, 0));
    // Dropping both references takes the node out of its tree. The effect notices this in its next
    // update, so the follow node is only checked after that.
    parent = nullptr;
    node = nullptr;
    effect->Update(0.3f);
    EXPECT_EQ(effect->GetFollowNode(), nullptr);
    // Ann's place plus the offset: x is 100 + 30 * 1 along the direction (1, 0, 0), and z is 0 +
    // 35.
    EXPECT_EQ(effect->GetTranslate(), NiPoint3(130, 0, 35));
    effect->SetFollowOffset(false);
    effect->Update(0.4f);
    EXPECT_EQ(effect->GetTranslate(), NiPoint3(100, 0, 0));
}

TEST_F(AttachEffTest, ShowModesHideByViewRangeAndByTheEffectOption) {
    AttachEff* effect = Attached(m_pkAnn->GetRootNode(), nullptr);
    effect->SetCharHandle(m_pkAnn->GetHandle());
    const float range = m_pkAnn->GetSightRange();
    // The distances are built from the character's own range, so the cases hold if the range
    // changes, as long as it stays above 200. The last case shows that hiding is undone when the
    // character comes back.
    const struct {
        const char* m_pcName;
        float m_fX;
        bool m_bVisible;
    } cases[] = {
        {"within range", range - 10.0f, true},
        {"10 beyond the range", range + 10.0f, false},
        {"back in range", 200.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        Place(*m_pkAnn, NiPoint3(c.m_fX, 0, 0));
        // The time is the same in all three cases, so only the character's place can change the
        // outcome.
        effect->Update(1.0f);
        EXPECT_EQ(effect->IsVisible(), c.m_bVisible);
    }

    SystemOptionRecord& options = GetSystemOptions();
    // The options record is shared beyond this test, so the old value is put back at the end. Only
    // EXPECT checks stand in between, so a failed one does not skip the restore.
    const std::uint8_t before = options.m_ucCharacterAuras;
    effect->SetShowMode(1);
    options.m_ucCharacterAuras = 0;
    for (float time : {1.1f, 1.2f}) {
        // Made visible again before each update, so the hidden state can only come from that
        // update and not from the one before.
        effect->SetVisible(true);
        effect->Update(time);
        EXPECT_FALSE(effect->IsVisible()) << "hidden at every update";
    }
    options.m_ucCharacterAuras = 1;
    effect->Update(1.3f);
    EXPECT_TRUE(effect->IsVisible()) << "an ordinary char near the view";
    effect->SetShowMode(2);
    effect->SetVisible(false);
    // At 200 the effect's first show mode made it visible again, so staying hidden here shows that
    // mode 2 does not touch visibility.
    Place(*m_pkAnn, NiPoint3(200, 0, 0));
    effect->Update(1.4f);
    EXPECT_FALSE(effect->IsVisible()) << "other modes leave it alone";
    options.m_ucCharacterAuras = before;
}

TEST_F(AttachEffTest, EndsWithItsLifeElseWithItsScene) {
    // The scene runs 5 seconds. A life of 2 ends the effect between 1.9 and 2.1, well before the
    // scene; a life of -1 is ignored and the end falls between 4.9 and 5.1.
    const struct {
        float m_fLife;
        float m_fBefore;
        float m_fAfter;
    } cases[] = {{2.0f, 1.9f, 2.1f}, {-1.0f, 4.9f, 5.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_fLife);
        AttachEff* effect = Attached(nullptr, nullptr, 5.0f);
        effect->SetLifeTime(c.m_fLife);
        EXPECT_FALSE(effect->IsFinished(c.m_fBefore));
        EXPECT_TRUE(effect->IsFinished(c.m_fAfter));
        // Keeping alive overrides both the life and the scene length, so the effect has to be
        // removed by hand below.
        effect->SetKeepAlive(true);
        EXPECT_FALSE(effect->IsFinished(100.0f));
        m_pkManager->RemoveEffect(effect);
    }
}

TEST_F(AttachEffTest, HoldersShowTheirEffectsTogetherAndTakeThemAlong) {
    auto holder = std::make_unique<IEffectHolder>();
    AttachEff* first = Attached(nullptr, holder.get());
    // A 1 second scene, so that this effect alone is finished when the manager is updated at 2
    // seconds; the others run for 5.
    AttachEff* second = Attached(nullptr, holder.get(), 1.0f);
    ASSERT_EQ(holder->GetEffects().size(), 2u);

    holder->SetEffectsVisible(false);
    for (AttachEff* effect : {first, second}) {
        EXPECT_FALSE(effect->IsVisible());
        EXPECT_FALSE(effect->IsAttachedToScene());
    }
    // Shown behind the holder's back. The holder still remembers "hidden", so asking it to hide
    // again is no change and does not reach the effect.
    first->SetVisible(true);
    holder->SetEffectsVisible(false);
    EXPECT_TRUE(first->IsVisible()) << "the same value changes nothing";
    holder->SetEffectsVisible(true);
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(second->IsAttachedToScene());
    // A new effect takes the holder's visibility.
    holder->SetEffectsVisible(false);
    AttachEff* third = Attached(nullptr, holder.get());
    EXPECT_FALSE(third->IsVisible());

    // The manager's removal of a finished effect takes it out of its holder.
    m_pkManager->Update(2.0f);
    EXPECT_FALSE(m_pkManager->IsLive(second));
    // Three effects were attached and the finished one is gone, which leaves the first and the
    // third.
    EXPECT_EQ(holder->GetEffects().size(), 2u);
    holder.reset();
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u) << "the holder's effects went with it";

    // A char is a holder: removing the char removes its effects.
    Attached(m_pkAnn->GetRootNode(), m_pkAnn);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 1u);
    // Ann is destroyed with her effects, so m_pkAnn must not be used after this call.
    m_kChars.RemoveChar(m_pkAnn);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
}

// The main character's own effects stay as they are while it wears a world costume.
TEST_F(AttachEffTest, TheCostumedPlayersOwnEffectsKeepTheirLook) {
    AttachEff* own = Attached(nullptr, g_pkMainChar);
    own->SetCharHandle(g_pkMainChar->GetHandle());
    // Same holder as the first effect but Ann's handle, so the handle alone decides which of the
    // two is spared when the holder hides its effects.
    AttachEff* plain = Attached(nullptr, g_pkMainChar);
    plain->SetCharHandle(m_pkAnn->GetHandle());
    std::vector<std::uint8_t> costume = CharTestShapeRecord(0xFFFF);
    // An item id takes two bytes, low byte first: 77 + 0 * 256 = 77.
    costume[2 * CharShape::POS_WORLD_COS] = 77;
    costume[2 * CharShape::POS_WORLD_COS + 1] = 0;
    g_pkMainChar->GetShape().SetShapeRecord(costume.data());
    // Without the costume in place the checks below would not test the exception at all, so this
    // stops the test.
    ASSERT_EQ(g_pkMainChar->GetShape().GetItemId(CharShape::POS_WORLD_COS), 77);
    g_pkMainChar->SetEffectsVisible(false);
    EXPECT_TRUE(own->IsVisible());
    EXPECT_FALSE(plain->IsVisible());
}

TEST_F(AttachEffTest, AnchorPointsUseTheirLinkElseTheFallbackHeight) {
    Place(*m_pkAnn, NiPoint3(10, 20, 30));
    using Anchor = NiPoint3& (Char::*)(NiPoint3&) const;
    const struct {
        const char* m_pcLink;
        Anchor m_pfnAnchor;
        float m_fHeight;
    } cases[] = {
        {"HairLink", &Char::GetHairLinkPoint, 53.0f},
        {"LeftHand", &Char::GetLeftHandPoint, 25.0f},
        {"LeftShoesAcc", &Char::GetLeftShoesAccPoint, 10.0f},
        {"RightShoesAcc", &Char::GetRightShoesAccPoint, 10.0f},
        {"TopLink", &Char::GetTopLinkPoint, 53.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcLink);
        NiPoint3 out;
        EXPECT_EQ(&(m_pkAnn->*c.m_pfnAnchor)(out), &out);
        // No link nodes exist yet, so each point is the character's position raised by the
        // fallback: 30 + 53 = 83 for the hair, 30 + 25 = 55 for the hand.
        EXPECT_EQ(out, NiPoint3(10, 20, 30 + c.m_fHeight));
    }
    // A link node in the char's tree gives its world position.
    NiNodePtr hand = new NiNode;
    hand->SetName("LeftHand");
    hand->SetTranslate(NiPoint3(1, 2, 3));
    m_pkAnn->GetRootNode()->AttachChild(hand);
    // The new node has no valid world position until the tree is updated.
    m_pkAnn->GetRootNode()->Update(0.0f);
    NiPoint3 out;
    m_pkAnn->GetLeftHandPoint(out);
    EXPECT_EQ(out, hand->GetWorldTranslate());
}

} // namespace

// Effects that follow a character's name board: the viewing distance of the player or of
// an NPC owner, staying put when the character leaves, leaving the keyed map when they
// go, and turning towards a point.

#include "effects/ClientEffect.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/effects/EffectTestSupport.h"
#include "world/WdFadeNode.h"

#include <cmath>

namespace {

// Exercises effects that place themselves: by view distance, over a character's name board, or
// turned towards a point. Most tests hold the effect in a smart pointer and call Start and Update
// themselves; the keyed map test goes through the manager instead. A follow handle is looked up
// among the characters of m_kChars, so those must exist before the effect is updated and are
// released before the base fixture is torn down.
class ClientEffectTest : public EffectTestFixture {
protected:
    void SetUp() override {
        EffectTestFixture::SetUp();
        m_kChars.CreateMainChar();
        FieldScene::Instance().SetViewCenter(NiPoint3(0, 0, 0));
    }
    void TearDown() override {
        m_kChars.ReleaseAll();
        EffectTestFixture::TearDown();
    }
    CharacterManager m_kChars;
};

TEST_F(ClientEffectTest, HidesBeyondThePlayersOrTheNpcOwnersReach) {
    // The distances below are chosen around 1000, so a changed default range stops the test here.
    ASSERT_FLOAT_EQ(g_pkMainChar->GetSightRange(), 1000.0f);
    Char npc;
    npc.SetModeByte(4);
    ASSERT_TRUE(npc.IsNpc());
    // The 1200 rows are the telling pair: the same place is hidden for the player's 1000 and
    // visible for the NPC's 1500.
    const struct {
        const char* m_pcName;
        Char* m_pkOwner;
        float m_fX;
        bool m_bVisible;
    } cases[] = {
        {"the player's reach", nullptr, 900.0f, true},
        {"beyond the player's 1000", nullptr, 1200.0f, false},
        {"an NPC owner reaches 1500", &npc, 1200.0f, true},
        {"beyond the NPC's reach", &npc, 1600.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        EffectPtr effect = new ClientEffect(nullptr, false, c.m_pkOwner);
        effect->SetTranslate(NiPoint3(0, c.m_fX, 0));
        effect->Start(0.0f);
        effect->Update(0.1f);
        EXPECT_EQ(effect->IsVisible(), c.m_bVisible);
    }
}

TEST_F(ClientEffectTest, FollowsTheNameBoardAndStaysWhenTheCharLeaves) {
    Char* ann = m_kChars.CreatePlayerChar(CharTestPlayerRecord(5, "Ann"));
    ASSERT_NE(ann, nullptr);
    ann->SetPositionAndHeading(NiPoint3(40, 50, 60), NiPoint3(0, 1, 0));
    NiPointer<ClientEffect> effect = new ClientEffect();
    effect->SetFollowHandle(5);
    effect->Start(0.0f);
    effect->Update(0.1f);
    const NiPoint3 board = ann->GetNameBoardPosition();
    EXPECT_EQ(effect->GetTranslate(), board);
    // The board stands straight above the character: the same x, a greater z.
    EXPECT_EQ(board.x, 40.0f);
    EXPECT_GT(board.z, 60.0f) << "above the char";
    // A new handle: first placed at the old char's feet.
    effect->SetFollowHandle(6);
    EXPECT_EQ(effect->GetTranslate(), NiPoint3(40, 50, 60));
    effect->SetFollowHandle(5);
    // Handle 5 no longer finds anyone at the next update, so the effect keeps its last place
    // instead of jumping to the origin.
    m_kChars.RemoveChar(ann);
    effect->Update(0.2f);
    EXPECT_EQ(effect->GetTranslate(), NiPoint3(40, 50, 60)) << "where it was last placed";
}

TEST_F(ClientEffectTest, AGoneEffectLeavesTheKeyedMap) {
    auto* first = new ClientEffect();
    auto* second = new LookAtEffect();
    // The casts give both pointers one type, which the braced list needs.
    for (Effect* effect : {static_cast<Effect*>(first), static_cast<Effect*>(second)}) {
        m_pkManager->AddEffect(effect);
        m_pkManager->StartEffect(effect);
        // Kept alive, so the effects do not end by themselves and the stop by key has to be what
        // removes the second one.
        effect->SetKeepAlive(true);
        m_pkManager->AddKeyedEffect(1, effect);
    }
    // Removing an effect directly must also clear its entry under the key; otherwise the later
    // stop would reach an effect that is gone.
    m_pkManager->RemoveEffect(first);
    EXPECT_EQ(m_pkManager->GetKeyedCount(1), 1u);
    m_pkManager->StopKeyedEffects(1);
    m_pkManager->Update(1.0f);
    EXPECT_EQ(m_pkManager->GetLiveCount(), 0u);
}

TEST_F(ClientEffectTest, LookAtEffectsTurnTowardsTheirTarget) {
    NiPointer<LookAtEffect> effect = new LookAtEffect();
    effect->SetTranslate(NiPoint3(10, 0, 0));
    effect->SetTarget(NiPoint3(10, 50, 0));
    effect->Start(0.0f);
    // From (10, 0, 0) to (10, 50, 0) is (0, 50, 0), which has the unit direction (0, 1, 0). The
    // rotate angles thus hold a direction, not angles.
    EXPECT_LT((*effect->GetRotateAngles() - NiPoint3(0, 1, 0)).Length(), 1e-3f);
    effect->SetTarget(NiPoint3(-20, 0, 0));
    // A new target takes effect at the next update: (-20, 0, 0) minus (10, 0, 0) is (-30, 0, 0),
    // so the direction is (-1, 0, 0).
    effect->Update(0.1f);
    EXPECT_LT((*effect->GetRotateAngles() - NiPoint3(-1, 0, 0)).Length(), 1e-3f);
    EXPECT_EQ(effect->GetPosNode()->GetRotate(), MakeFacingRotation(*effect->GetRotateAngles()));
}

} // namespace

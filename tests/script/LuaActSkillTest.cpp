// cActSkill as the tutorial scripts call it: the caster starts the named skill on the
// target as the server's chase report would, and one skill use without damage is queued
// for it; a missing target, an unknown skill or a missing caster leave every actor as it
// was.

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "script/LuaHostFunctions.h"
#include "script/LuaScript.h"
#include "tests/actors/CharTestSupport.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The scripts below write these handles as plain numbers, as in cActSkill(10, 11, 'Slash01'), so a
// change here has to be made in their text as well.
constexpr std::uint16_t kCaster = 10;
constexpr std::uint16_t kTarget = 11;
constexpr std::uint16_t kBystander = 12;
// A skill with its view row (it starts) and one without (it is only queued).
constexpr std::uint16_t kViewedSkill = 30;
// The expected state texts spell out 30 and 31 as well.
constexpr std::uint16_t kBareSkill = 31;

// Each test gets three wolves that differ only in handle and place, which lets the state text of
// one stand as the reference for the others.
class LuaActSkillTest : public CharEngineTest {
protected:
    // The order matters: the model and table files are written before they are loaded, and the
    // cache and tables are in place before the first actor is created.
    void SetUp() override {
        CharEngineTest::SetUp();
        ASSERT_TRUE(m_kWindows.Init());
        m_pkTables = std::make_unique<CharTestTables>();
        WriteCharOneClipModel(m_pkTables->Root(), "ResChar/Wolf", "Wolf.kfm", false);
        // The id is at offset 0 and a 32 byte name at offset 2. That name is what the script
        // passes to cActSkill.
        ZrnRowBuilder viewed(700);
        viewed.U16(0, kViewedSkill).Text(2, 32, "Slash01");
        ZrnRowBuilder bare(700);
        bare.U16(0, kBareSkill).Text(2, 32, "Kick01");
        m_pkTables->Write("ActiveSkill", ActSkillInfoTab::kTableId, {viewed, bare});
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        // Only the viewed skill gets a row here. The bare one is left out on purpose, which is the
        // whole difference between the two skills.
        ZrnRowBuilder view(400);
        view.U16(0, kViewedSkill).Text(2, 32, "Slash01").Text(159, 32, "ActionSword");
        m_pkTables->Write("ActiveSkillView", ActSkillViewInfoTab::kTableId, {view});
        ASSERT_TRUE(ActSkillViewInfoTab::Load("ResSystem\\ActiveSkillView.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        // Both stand beside the view centre, in each other's sight.
        const NiPoint3 centre = FieldScene::Instance().GetViewCenter();
        // The offset follows the handle: 10, 11 and 12 stand 0, 30 and 60 units along x from the
        // centre.
        for (std::uint16_t handle : {kCaster, kTarget, kBystander}) {
            const NiPoint3 at = centre + NiPoint3(static_cast<float>(handle - kCaster) * 30.0f, 0.0f, 0.0f);
            ASSERT_NE(m_pkManager->CreateMob(MOB_WOLF, handle, at, NiPoint3(0.0f, 1.0f, 0.0f), false, false),
                      nullptr)
                << handle;
        }
    }
    // Takes things down roughly in reverse: the script first, then the actors, and after them the
    // model cache and the tables they were made from.
    void TearDown() override {
        m_kScript.Close();
        m_pkManager.reset();
        // The field scene is shared between tests, so character nodes are cleared from it here
        // instead of being carried into the next one.
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        ActSkillViewInfoTab::ReleaseInstance();
        m_pkTables.reset();
        m_kWindows.Shutdown();
        CharEngineTest::TearDown();
    }

    // Each call loads the text as a new main chunk and runs it at once. A failed ASSERT in this
    // helper leaves only the helper, so the test body goes on to its own checks.
    void Run(const std::string& text) {
        ASSERT_TRUE(m_kScript.LoadText(text.data(), text.size(), "skill")) << m_kScript.GetLastError();
    }
    // The result is dereferenced without a check, so it may be used only for the three handles
    // created in SetUp, not for the 99 of the missing actor cases.
    Char& Actor(std::uint16_t handle) { return *m_pkManager->FindByHandle(handle); }
    // What a skill start or a queued use changes on the actor.
    std::string StateOf(std::uint16_t handle) {
        // Packs the fields into one text so that a single comparison covers them and a failure
        // prints them together. A started skill reads "skill 30, target 11, uses 1, queued 30 with
        // 0 damage". Without a queued use the last part is left out.
        Char& actor = Actor(handle);
        const SkillSequence* queued = actor.FindSkillSequence(0);
        return "skill " + std::to_string(actor.GetActionMgr(0).m_iSkillId) + ", target " +
               std::to_string(actor.GetTargetHandle()) + ", uses " + std::to_string(actor.GetSkillCount()) +
               (queued ? ", queued " + std::to_string(queued->m_usSkillId) + " with " +
                             std::to_string(queued->m_kDamage.GetCount()) + " damage"
                       : std::string());
    }

    RkWinMgr m_kWindows;
    std::unique_ptr<CharTestTables> m_pkTables;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    LuaScriptTutorial m_kScript;
};

TEST_F(LuaActSkillTest, TheCasterStartsTheSkillOnTheTargetAndQueuesOneUse) {
    const std::string untouched = StateOf(kCaster);
    Run("cActSkill(10, 11, 'Slash01')");
    // The four parts show the separate effects: the action runs skill 30, the caster aims at 11,
    // one use is counted, and that use carries no damage entries.
    EXPECT_EQ(StateOf(kCaster), "skill 30, target 11, uses 1, queued 30 with 0 damage");
    EXPECT_EQ(Actor(kCaster).GetSkillPhase(), 0) << "the phase machine starts from its first step";
    // The bystander was not named in the call, so a target with the same state text was not
    // changed by being aimed at.
    EXPECT_EQ(StateOf(kTarget), StateOf(kBystander)) << "the target is only aimed at";
}

TEST_F(LuaActSkillTest, ASkillWithoutItsViewIsQueuedButNotStarted) {
    Run("cActSkill(10, 11, 'Kick01')");
    // Skill -1 means that no action was started, yet the target is set and the use is queued as
    // with a viewed skill.
    EXPECT_EQ(StateOf(kCaster), "skill -1, target 11, uses 1, queued 31 with 0 damage");
}

TEST_F(LuaActSkillTest, AMissingTargetSkillOrCasterChangesNothing) {
    // One text taken from the caster serves for all three actors, because they were created alike
    // and the handle is not part of it.
    const std::string untouched = StateOf(kCaster);
    const struct {
        const char* m_pcCall;
        const char* m_pcWhy;
    } cases[] = {{"cActSkill(10, 99, 'Slash01')", "no actor of the target handle"},
                 {"cActSkill(10, 11, 'Slash02')", "no skill of that name"},
                 {"cActSkill(10, 11, 'slash01')", "names are compared exactly"},
                 {"cActSkill(10, 11)", "no name given"},
                 {"cActSkill(10, nil, 'Slash01')", "no target given"},
                 {"cActSkill(99, 11, 'Slash01')", "no actor of the caster handle"}};
    // The cases run one after another on the same actors without a reset, so a change made by one
    // case would also fail those after it.
    for (const auto& c : cases) {
        Run(c.m_pcCall);
        // The bystander is checked too, so a call that falls back to some other actor does not go
        // unnoticed.
        for (std::uint16_t handle : {kCaster, kTarget, kBystander}) {
            EXPECT_EQ(StateOf(handle), untouched) << c.m_pcWhy << ": actor " << handle;
        }
    }
}

} // namespace

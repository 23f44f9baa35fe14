// Action codes and playback of a Char: the effective code, the class and weapon variants,
// the entries of its action set, and playing codes through a real actor manager over a
// model, KF files and an animation set written by our writers.

#include "actors/Char.h"
#include "tests/actors/CharTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace {

// Checks how a Char turns group, sub, class and weapon into one action code, and what happens when
// that code is played. The tests on a bare Char cover arithmetic and table lookups and need no
// animation. The CharPlaybackTest ones play through m_spActor, where a play sets the target and
// the codes at once but the current sequence follows only after ticks. Base code, overlay code and
// action state together decide what the queries answer, so many checks depend on the plays made
// before them. Item and mob lookups rely on a CharTestTables object staying alive for the whole
// test.
TEST(CharActionCodes, EffectiveCodeAndItsParts) {
    Char actor;
    std::int32_t group = 7;
    std::int32_t sub = 7;
    EXPECT_EQ(actor.GetActionCode(false, &group, &sub), -2);
    EXPECT_EQ(group, -1);
    EXPECT_EQ(sub, -1);
    // With nothing played both parts are -1, so -1 fits the group and the sub alike. The answer is
    // 1, the group's, which shows that the group is compared first.
    EXPECT_EQ(actor.MatchActionCode(-1), 1);
}

// A Char whose codes the test sets directly.
class CharActionsCodeChar : public Char {
public:
    // Writing the members directly skips the play rules, so code combinations can be set up
    // without an actor manager or loaded sequences.
    void SetCodes(std::int32_t current, std::int32_t overlay, std::int32_t state) {
        m_iCurrentCode = current;
        m_iOverlayCode = overlay;
        m_iActionState = state;
    }
};

TEST(CharActionCodes, OverlayWinsUnlessBaseOnlyOrSpecialState) {
    CharActionsCodeChar actor;
    actor.SetCodes(100010, 602000, 0);
    std::int32_t group = 0;
    std::int32_t sub = 0;
    // 602000 splits into group 600000 and sub 2000, the thousands and hundreds below the group.
    EXPECT_EQ(actor.GetActionCode(false, &group, &sub), 602000);
    EXPECT_EQ(group, 600000);
    EXPECT_EQ(sub, 2000);
    EXPECT_EQ(actor.GetActionCode(true, &group, &sub), 100010);
    EXPECT_EQ(group, 100000);
    // 100010 has no sub: the trailing 10 is the variant, and it is dropped from the parts.
    EXPECT_EQ(sub, 0);
    // Matching uses the effective code, here the overlay 602000: 1 means the group fits, 2 the
    // sub, 0 neither. The base group 100000 gives 0 because the overlay hides it.
    EXPECT_EQ(actor.MatchActionCode(600000), 1);
    EXPECT_EQ(actor.MatchActionCode(2000), 2);
    EXPECT_EQ(actor.MatchActionCode(100000), 0);
    // An overlay of -2 means none, so the base code counts. 302510 is group 300000, sub 2500 and
    // variant 10, so the sub keeps its hundreds and loses only the last two digits.
    actor.SetCodes(302510, -2, 0);
    actor.GetActionCode(false, &group, &sub);
    EXPECT_EQ(sub, 2500);
    actor.SetCodes(302510, 602000, 4);
    // The 9s are markers that no split could produce, so finding them afterwards proves that state
    // 4 returns before writing the outputs.
    group = sub = 9;
    EXPECT_EQ(actor.GetActionCode(false, &group, &sub), 302510) << "state 4: the current code";
    EXPECT_EQ(group, 9) << "and the outputs are left alone";
    EXPECT_EQ(sub, 9);
}

TEST(CharActionCodes, VariantsByClassLineAndWeapon) {
    CharTestTables tables;
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucClass;
        std::uint16_t m_usWeapon;
        // The variant is the number added to group + sub: for the bow archer's walk, 200000 + 1000
        // + 60 gives 201060. Zero means that the plain code is played.
        std::int32_t m_iGroup, m_iSub, m_iVariant;
    };
    // A weapon of 0xFFFF means an empty hand. The same weapon can give different variants by
    // class, and by group and sub within a class: the joker's claw gives 90 in the battle idle
    // (sub 2000) but 0 in the peaceful idle (sub 1000).
    const Case cases[] = {
        {"fighter idle, no weapon", 1, 0xFFFF, 100000, 1000, 10},
        {"fighter idle, great sword", 2, ITEM_TWO_SWORD, 100000, 1000, 20},
        {"fighter alt swing, sword", 3, ITEM_SWORD, 300000, 1500, 10},
        {"fighter alt swing, no weapon", 3, 0xFFFF, 300000, 2500, 20},
        {"fighter death", 1, ITEM_SWORD, 500000, 1000, 0},
        {"cleric run keeps the weapon", 6, 0xFFFF, 200000, 2000, 0},
        {"archer idle", 11, 0xFFFF, 100000, 2000, 40},
        {"archer walk", 12, 0xFFFF, 200000, 1000, 30},
        {"archer walk, bow", 12, ITEM_BOW, 200000, 1000, 60},
        {"mage walk", 16, 0xFFFF, 200000, 1000, 60},
        {"joker battle idle, claw", 21, ITEM_CLAW, 100000, 2000, 90},
        {"joker peaceful idle, claw", 21, ITEM_CLAW, 100000, 1000, 0},
        {"joker battle idle, sword", 21, ITEM_SWORD, 100000, 2000, 0},
        {"joker alt swing, sword", 22, ITEM_SWORD, 300000, 3500, 20},
        {"joker run, claw", 22, ITEM_CLAW, 200000, 2000, 90},
        {"sentinel battle idle, blade", 26, ITEM_BLADE, 100000, 2000, 20},
        {"sentinel alt swing, sword", 27, ITEM_SWORD, 300000, 1500, 10},
        {"skill without weapon variant", 1, ITEM_SWORD, 600000, 9000, 0},
        {"skill with weapon variant", 1, ITEM_SWORD, 700000, 1000, 10},
        {"other action", 1, ITEM_SWORD, 800000, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        Char actor;
        actor.GetShape().SetClassByte(c.m_ucClass);
        const auto record = CharTestShapeRecord(c.m_usWeapon);
        // The weapon reaches the Char through the shape record while the class byte is set
        // separately. Both must be in place before the variant is asked for.
        actor.SetShapeData(nullptr, record.data());
        EXPECT_EQ(actor.MakeActionCode(c.m_iGroup, c.m_iSub), c.m_iVariant);
    }
    // Being set up from a mob row switches the variants off, whatever the class or weapon tables
    // would give.
    Char wolf;
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 1));
    EXPECT_EQ(wolf.MakeActionCode(100000, 1000), 0) << "a mob plays group + sub exactly";
    Char mounted;
    mounted.GetShape().SetClassByte(11);
    const auto bow = CharTestShapeRecord(ITEM_BOW);
    mounted.SetShapeData(nullptr, bow.data());
    // The bow is still in the shape record, yet riding makes the walk resolve to 30, the value of
    // an archer with empty hands, and not to the bow's 60.
    mounted.SetMounted(true);
    EXPECT_EQ(mounted.MakeActionCode(200000, 1000), 30) << "mounted: no weapon, the line's own";
}

TEST(CharActionSets, EntriesNamesAndWeaponMatching) {
    CharTestTables tables;
    ActionFileWriter writer;
    // The arguments are entry name, action name, weapon mask and code. A mask of -1 fits any
    // weapon and 0 fits the empty hand; otherwise the weapon's bit must be in the mask.
    writer.Add("Stand", "ActionStand", -1, 101010);
    writer.Add("JumpStand_JumpStart", "Run_Bow", 0x8, 100300);
    writer.Add("Collect_Hoe", "ActionCollect", 0x800, 801000);
    // The mask decides, not the entry name: this entry is found for ITEM_PICK but not for
    // ITEM_AXE, whose bit neither Collect entry has.
    writer.Add("Collect_Any", "ActionCollect", 0x200, 801100);
    writer.Add("Attack_Non", "ActionAttack", 0, 301000);
    writer.Add("Attack_Sword", "ActionAttack", 0x61, 301010);
    writer.Add("Attack_Blade", "ActionAttack", 0x20000, 301020);
    const auto bytes = writer.Build();
    std::unique_ptr<ActionInfoSet> set(ActionInfoSet::LoadFromBytes(bytes.data(), bytes.size()));
    ASSERT_NE(set, nullptr);

    struct Case {
        const char* m_pcName;
        std::uint16_t m_usItem;
        // True demands an entry whose mask fits the weapon. False takes the first entry with the
        // action name, so the bow gets 301000 although no attack entry fits it.
        bool m_bMatch;
        std::int32_t m_iCode; // 0: none
    };
    // Action names are compared without regard to case, as the lower-case "actionattack" row
    // shows.
    const Case cases[] = {
        {"ActionAttack", 0xFFFF, true, 301000},  {"actionattack", ITEM_SWORD, true, 301010},
        {"ActionAttack", ITEM_BLADE, true, 301020}, {"ActionAttack", ITEM_BOW, true, 0},
        {"ActionAttack", ITEM_BOW, false, 301000}, {"ActionCollect", ITEM_HOE, true, 801000},
        {"ActionCollect", ITEM_PICK, true, 801100}, {"ActionCollect", ITEM_AXE, true, 0},
        {"ActionStand", ITEM_CLAW, true, 101010}, {"Nothing", 0xFFFF, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_pcName) + " " + std::to_string(c.m_usItem));
        // The result points at the raw record inside the set, so ActionInfoRecord is needed to
        // read its code. Null becomes 0, which no entry here uses as a code.
        const std::uint8_t* found =
            set->FindByActionName(c.m_pcName, GetItemInfo(c.m_usItem), c.m_bMatch);
        EXPECT_EQ(found ? ActionInfoRecord(found).GetActionCode() : 0, c.m_iCode);
    }

    Char actor;
    // The Char is given a plain pointer while the unique_ptr stays the owner. The set is declared
    // before the Char and is therefore destroyed after it.
    actor.SetActionSet(set.get());
    actor.GetShape().SetClassByte(1);
    EXPECT_EQ(actor.GetJumpStartCode(), 100300);
    EXPECT_EQ(actor.FindActionEntry(100000, 1000), set->GetRecord(0)) << "101000 + variant 10";
    EXPECT_EQ(actor.FindActionEntry(900000, 1000), nullptr);
    EXPECT_FALSE(actor.IsRunAction());
    Char bare;
    EXPECT_EQ(bare.FindActionEntry(100000, 1000), nullptr);
    EXPECT_EQ(bare.GetJumpStartCode(), 0);
}

// A Char over the fixture's animated model.
class CharPlaybackTest : public CharModelTest {
protected:
    // Gives the playback tests their named actions. The codes are reused clips, so "ActionCollect"
    // plays the walk and "ActionSit" the chain step. The "&" in an entry name marks an action that
    // has to be left through idle.
    void AddActions(ActionFileWriter& writer) override {
        writer.Add("Stand", "ActionStand", -1, CODE_IDLE);
        writer.Add("Swing", "ActionSwing", -1, CODE_SWING);
        writer.Add("Goal", "ActionGoal", -1, CODE_GOAL);
        writer.Add("Collect", "ActionCollect", -1, CODE_WALK);
        writer.Add("&Sit", "ActionSit", -1, CODE_STEP);
        writer.Add("Wave", "ActionWave", -1, CODE_LAYER);
    }
    // One frame: the actor manager, then the model's animation.
    void Tick(float t) {
        // The argument is absolute time, not a step, so successive calls within a test must not go
        // backwards. The manager goes first because it decides which sequences are active before
        // the controllers evaluate them.
        m_spActor->Update(t);
        m_spActor->GetControllerManager()->Update(t);
    }
};

TEST_F(CharPlaybackTest, PlayActionGoesThroughTheActorManagerWithItsRules) {
    Char& actor = *m_pkChar;
    // The second argument forces the play past the killed check, and the third asks for a restart
    // that loops.
    EXPECT_FALSE(actor.PlayAction(CODE_GONE, false, false)) << "no KF file for it";
    EXPECT_EQ(actor.GetCurrentCode(), -2) << "a failed play keeps the code";
    ASSERT_TRUE(actor.PlayAction(CODE_IDLE, false, false));
    EXPECT_EQ(m_spActor->GetTargetSequenceID(), CODE_IDLE);
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_IDLE));
    // The play only set the target. The manager needs these updates to bring the sequence in and
    // report it as current.
    Tick(0.0f);
    Tick(0.5f);
    EXPECT_EQ(m_spActor->GetCurrentSequenceID(), CODE_IDLE);

    // The current code played again starts over.
    NiControllerSequence* idle = m_spActor->GetSequence(CODE_IDLE);
    ASSERT_EQ(idle->GetState(), NiControllerSequence::ANIMATING);
    ASSERT_TRUE(actor.PlayAction(CODE_IDLE, false, false));
    // An invalid offset means that the start time is not fixed yet. The next update sets it, which
    // makes the clip begin again from its first key.
    EXPECT_EQ(idle->GetTimeOffset(), NiControllerSequence::INVALID_TIME);

    // 301000 plays once and holds; a restart play repeats.
    ASSERT_TRUE(actor.PlayAction(CODE_SWING, false, false));
    EXPECT_EQ(m_spActor->GetSequence(CODE_SWING)->GetCycleType(), NiControllerSequence::CLAMP);
    // The cycle type is written to the shared sequence object on every play, so the same clip
    // changes from CLAMP to LOOP by the last argument alone.
    ASSERT_TRUE(actor.PlayAction(CODE_SWING, false, true));
    EXPECT_EQ(m_spActor->GetSequence(CODE_SWING)->GetCycleType(), NiControllerSequence::LOOP);

    // Killed: only forced plays; busy: none.
    actor.SetKilled(true);
    EXPECT_FALSE(actor.PlayAction(CODE_WALK, false, false));
    // Nothing here asks for force, yet the play succeeds on a killed Char: group 500000 brings its
    // own force, otherwise a dead Char could not show its death.
    EXPECT_TRUE(actor.PlayActionGroup(500000, 1000)) << "the death action is always forced";
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_DEATH));
    actor.SetHP(50);
    EXPECT_EQ(actor.GetHP(), 0) << "no hit points change while the death action plays";
    // The killed flag is cleared first so that the next refusal can only come from the busy flag,
    // which even a forced play does not pass.
    actor.SetKilled(false);
    actor.SetBusy(true);
    EXPECT_FALSE(actor.PlayAction(CODE_WALK, true, false));
    actor.SetBusy(false);

    Char bare;
    EXPECT_FALSE(bare.PlayAction(CODE_IDLE, true, false)) << "no actor manager";
    // Without an animation there is nothing to wait for, so the sync counts as finished.
    EXPECT_TRUE(bare.SyncActionSequence());
}

TEST_F(CharPlaybackTest, MissingSequencesAndChainStepsLoadOnDemand) {
    Char& actor = *m_pkChar;
    m_spActor->UnloadSequence(CODE_WALK);
    ASSERT_EQ(m_spActor->GetSequence(CODE_WALK), nullptr);
    // The lookup also registers what it loads with the actor manager, so the next check finds the
    // same object there.
    NiControllerSequence* walk = actor.FindActionSequence(CODE_WALK);
    ASSERT_NE(walk, nullptr) << "loaded from the KF file the set names";
    EXPECT_EQ(m_spActor->GetSequence(CODE_WALK), walk);
    EXPECT_STREQ(walk->GetName(), "walk");

    // A metamorphosed char shows a monster: it never loads missing codes.
    m_spActor->UnloadSequence(CODE_BATTLE);
    // A player class together with a mob id makes a metamorphosed Char. Setting the id back to
    // 0xFFFF below ends that before the chain is tried.
    actor.GetShape().SetClassByte(3);
    actor.SetMobId(MOB_WOLF);
    EXPECT_EQ(actor.FindActionSequence(CODE_BATTLE), nullptr);
    actor.SetMobId(0xFFFF);

    // From idle, the goal is reached through a chain over the step: the step is loaded.
    ASSERT_TRUE(actor.PlayAction(CODE_IDLE, false, false));
    // Idle has to be the running sequence before the goal is played, because the chain belongs to
    // the transition from idle to goal.
    Tick(0.0f);
    m_spActor->UnloadSequence(CODE_STEP);
    ASSERT_TRUE(actor.PlayAction(CODE_GOAL, false, false));
    EXPECT_NE(m_spActor->GetSequence(CODE_STEP), nullptr);
    // The target is the goal from the start; the step is only passed on the way, so its code does
    // not appear here.
    EXPECT_EQ(m_spActor->GetTargetSequenceID(), CODE_GOAL);
}

TEST_F(CharPlaybackTest, OverlaysReplaceEachOther) {
    Char& actor = *m_pkChar;
    ASSERT_TRUE(actor.PlayAction(CODE_IDLE, false, false));
    Tick(0.0f);
    ASSERT_TRUE(actor.PlayOverlayAction(CODE_LAYER, 1));
    EXPECT_EQ(actor.GetOverlayCode(), static_cast<std::int32_t>(CODE_LAYER));
    EXPECT_EQ(actor.GetActionCode(false, nullptr, nullptr), static_cast<std::int32_t>(CODE_LAYER));
    EXPECT_EQ(actor.GetActionCode(true, nullptr, nullptr), static_cast<std::int32_t>(CODE_IDLE));
    EXPECT_EQ(m_spActor->GetLayeredSequences().size(), 1u);
    ASSERT_TRUE(actor.PlayOverlayAction(CODE_BATTLE, 2));
    EXPECT_EQ(m_spActor->GetLayeredSequences().size(), 1u) << "the old layer went";
    EXPECT_EQ(m_spActor->GetLayeredSequences()[0], CODE_BATTLE);
    // A failed overlay play leaves the running layer's code in place instead of resetting it to
    // -2.
    EXPECT_FALSE(actor.PlayOverlayAction(CODE_GONE, 1));
    EXPECT_EQ(actor.GetOverlayCode(), static_cast<std::int32_t>(CODE_BATTLE));

    ASSERT_TRUE(actor.PlayActionWithOverlay(CODE_WALK, 1));
    EXPECT_EQ(actor.GetOverlayCode(), -2) << "overlay 1 clears the layer";
    EXPECT_TRUE(m_spActor->GetLayeredSequences().empty());
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_WALK));
    // The second argument is either 1, which removes the layer, or an action code, which is played
    // as the new layer over the base.
    ASSERT_TRUE(actor.PlayActionWithOverlay(CODE_WALK, CODE_LAYER));
    EXPECT_EQ(actor.GetOverlayCode(), static_cast<std::int32_t>(CODE_LAYER));
}

TEST_F(CharPlaybackTest, GroupAndNamedPlaysSetTheCurrentEntry) {
    Char& actor = *m_pkChar;
    ASSERT_TRUE(actor.PlayActionGroup(100000, 1000));
    EXPECT_TRUE(actor.HasActionTarget());
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_IDLE));
    EXPECT_FALSE(actor.PlayActionGroup(900000, 2000)) << "no sequence for 902000";
    EXPECT_FALSE(actor.HasActionTarget()) << "a failed group play sets no entry";

    ASSERT_TRUE(actor.PlayNamedAction("actionswing", false));
    EXPECT_EQ(actor.GetCurrentCode(), static_cast<std::int32_t>(CODE_SWING));
    ASSERT_TRUE(actor.PlayNamedAction("ActionCollect", false));
    // The entry's code is the walk clip, so collecting is not recognised by a code from the 800000
    // group.
    EXPECT_TRUE(actor.IsCollecting());
    EXPECT_EQ(m_spActor->GetSequence(CODE_WALK)->GetCycleType(), NiControllerSequence::LOOP);
    EXPECT_FALSE(actor.PlayNamedAction("NoSuchAction", false));
    EXPECT_FALSE(actor.HasActionTarget()) << "every named play clears the entry first";

    // Leaving an "&" action goes through idle first.
    ASSERT_TRUE(actor.PlayNamedAction("ActionSit", false));
    // With true the named action becomes the overlay and the body below gets a loop of its own, so
    // the overlay and current codes differ afterwards.
    ASSERT_TRUE(actor.PlayNamedAction("ActionWave", true));
    EXPECT_EQ(actor.GetOverlayCode(), static_cast<std::int32_t>(CODE_LAYER));
    EXPECT_EQ(actor.GetCurrentCode(), 102000) << "idle, then the moving skill's base loop";

    // State 4 blocks group and named plays alike, even for actions that played earlier in this
    // test.
    actor.SetState(4);
    EXPECT_FALSE(actor.PlayActionGroup(100000, 1000));
    EXPECT_FALSE(actor.PlayNamedAction("ActionSwing", false));
}

TEST_F(CharPlaybackTest, MobPlaysUseRandomIdlesAndConditions) {
    Char& wolf = *m_pkChar;
    ASSERT_TRUE(wolf.InitFromMobInfo(MOB_WOLF, 1));
    // The wolf's random idles (110010, 110020) are not in its set: the play fails.
    EXPECT_FALSE(wolf.PlayActionGroup(100000, 1000));
    // The key selects a replacement code for the walk: 200000 + 1000 would give CODE_WALK, but key
    // 3 turns it into CODE_STEP. Key 4 has no replacement, so the plain code is played.
    wolf.SetConditionKey(3);
    ASSERT_TRUE(wolf.PlayActionGroup(200000, 1000)) << "walk replaced by the condition's code";
    EXPECT_EQ(wolf.GetCurrentCode(), static_cast<std::int32_t>(CODE_STEP));
    wolf.SetConditionKey(4);
    ASSERT_TRUE(wolf.PlayActionGroup(200000, 1000)) << "another key: the plain walk";
    EXPECT_EQ(wolf.GetCurrentCode(), static_cast<std::int32_t>(CODE_WALK));
}

TEST_F(CharPlaybackTest, SyncReportsTheEndOfTheEffectiveSequence) {
    Char& actor = *m_pkChar;
    EXPECT_TRUE(actor.SyncActionSequence()) << "nothing played";
    // Without the restart argument the swing is clamped, so it can reach an end. A looping clip
    // would not.
    ASSERT_TRUE(actor.PlayAction(CODE_SWING, false, false));
    Tick(0.0f);
    Tick(1.0f);
    EXPECT_FALSE(actor.SyncActionSequence());
    Tick(2.5f);
    EXPECT_TRUE(actor.SyncActionSequence()) << "held at its end";

    // The clock must be set first, because the offset is the wanted action time less the clock:
    // 0.25 - 1.0 = -0.75. Adding the clock back then gives 0.25.
    actor.SetActorClock(1.0f);
    actor.SetActionTime(0.25f);
    EXPECT_EQ(m_spActor->GetSequence(CODE_SWING)->GetTimeOffset(), -0.75f);
}

} // namespace

namespace {

TEST(CharActionSets, MobSetsLoadOnDemandAndFailuresAreTriedAgain) {
    CharTestTables tables;
    const auto wolfFile = ActionFileWriter::DemoClassSet().Build();
    tables.Root().WriteBytes("ResChar/Action/Wolf.dat", wolfFile);
    ActionInfoSet* wolf = ActionInfoSets::GetMobSet(MOB_WOLF);
    ASSERT_NE(wolf, nullptr);
    EXPECT_EQ(ActionInfoSets::GetMobSet(MOB_WOLF), wolf) << "cached";
    EXPECT_EQ(ActionInfoSets::GetCachedCount(ActionInfoSets::CACHE_MOB), 1u);
    EXPECT_EQ(ActionInfoSets::GetMobSet(999), nullptr) << "no MobInfo row";
    EXPECT_EQ(ActionInfoSets::GetMobSet(MOB_NOVIEW), nullptr) << "no MobViewInfo row";
    EXPECT_EQ(ActionInfoSets::GetMobSet(MOB_ARCHER), nullptr) << "its file is missing";
    // The three failed lookups left no entry behind, so the count is still the wolf's single one.
    // That is what lets a later call try the file again.
    EXPECT_EQ(ActionInfoSets::GetCachedCount(ActionInfoSets::CACHE_MOB), 1u);
    tables.Root().WriteBytes("ResChar/Action/Missing.dat", wolfFile);
    EXPECT_NE(ActionInfoSets::GetMobSet(MOB_ARCHER), nullptr) << "a failed load is tried again";
    EXPECT_EQ(ActionInfoSets::GetRideSet(3), nullptr) << "no riding table";
    EXPECT_EQ(ActionInfoSets::GetPetSet(3), nullptr);
    EXPECT_EQ(ActionInfoSets::GetMoverSet(3), nullptr);

    // Paths past 255 characters are not opened.
    const std::string longest(236, 'a'); // "ResChar\Action\" + 236 + ".dat" = 255
    // 15 characters of folder, 237 of name and 4 of extension make 256, one more than is accepted.
    const std::string tooLong(237, 'b');
    tables.Root().WriteBytes("ResChar/Action/" + longest + ".dat", wolfFile);
    // The too long file is written as well, so the null result comes from the length check and not
    // from a missing file.
    tables.Root().WriteBytes("ResChar/Action/" + tooLong + ".dat", wolfFile);
    // Load hands over a new set that the caller must delete, hence the unique_ptr. Sets from
    // GetMobSet stay with the cache and must not be deleted.
    EXPECT_NE(std::unique_ptr<ActionInfoSet>(ActionInfoSet::Load(longest)), nullptr);
    EXPECT_EQ(ActionInfoSet::Load(tooLong), nullptr);
}

TEST(CharActionSets, LinkPointNames) {
    // Names are compared with case, so "hairlink" misses index 0. Unknown and empty names fall
    // back to 8, the index of "Ground", while "-" and "0" are accepted as other spellings of index
    // 9.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"HairLink", 0}, {"RightHand", 3}, {"BC_ChestToChest", 7}, {"Ground", 8},
        {"Op_Ground", 9}, {"-", 9}, {"0", 9}, {"World", 11}, {"OP_TopLink", 16},
        {"hairlink", 8}, {"Nowhere", 8}, {"", 8},
    };
    for (const auto& [name, index] : cases) {
        EXPECT_EQ(GetLinkPointIndex(name), index) << name;
    }
}

} // namespace

namespace {

TEST_F(CharPlaybackTest, EmoteQueriesFollowTheCurrentSequenceAndTheEmoteState) {
    Char& actor = *m_pkChar;
    EXPECT_EQ(actor.GetActionId(), -1) << "state 0 has no emote";
    // True asks for a seek to the given time, but in state 0 there is no emote to seek, so the
    // state stays untouched.
    EXPECT_FALSE(actor.IsActionRunning(true, 0.5f));
    EXPECT_EQ(actor.GetActionState(), 0) << "no seek outside an emote";

    // State 1 is set at once, while the id is reported only when the manager has made the clip
    // current. The ticks below close that gap.
    actor.StartAction(CODE_SWING);
    ASSERT_EQ(actor.GetActionState(), 1);
    EXPECT_EQ(actor.GetActionId(), -1) << "the emote is not the current sequence yet";
    Tick(0.0f);
    Tick(0.5f);
    ASSERT_EQ(m_spActor->GetCurrentSequenceID(), CODE_SWING);
    EXPECT_EQ(actor.GetActionId(), static_cast<std::int32_t>(CODE_SWING));
    EXPECT_EQ(actor.GetActionKind(), 0xFFFF) << "no action view row";
    EXPECT_EQ(actor.GetActionEndTime(), FLT_MAX) << "only a frozen emote has an end time";

    // Asking whether it runs answers yes and freezes it where it stands.
    NiControllerSequence* swing = m_spActor->GetSequence(CODE_SWING);
    // This query changes state: the first call answers true and moves state 1 to 2 with frequency
    // 0, so an identical second call answers false. The order of these checks therefore matters.
    EXPECT_TRUE(actor.IsActionRunning(false, -1.0f));
    EXPECT_EQ(actor.GetActionState(), 2);
    EXPECT_EQ(swing->GetFrequency(), 0.0f);
    EXPECT_EQ(actor.GetActionEndTime(), swing->GetEndKeyTime());
    EXPECT_FALSE(actor.IsActionRunning(false, -1.0f)) << "a frozen emote does not run";

    // A seek restarts the emote frozen at the time, relative to the actor clock.
    actor.SetActorClock(3.0f);
    // The seek succeeds although the answer is false: the emote is left frozen in state 2, and a
    // frozen emote does not count as running. The offset becomes 0.75 - 3.0 = -2.25.
    EXPECT_FALSE(actor.IsActionRunning(true, 0.75f));
    EXPECT_EQ(actor.GetActionState(), 2);
    EXPECT_FLOAT_EQ(swing->GetTimeOffset(), 0.75f - 3.0f);

    // A suspended emote (state 4) neither runs, seeks nor has a kind.
    actor.SetActionState(4);
    EXPECT_FALSE(actor.IsActionRunning(true, 0.1f));
    EXPECT_EQ(actor.GetActionState(), 4);
    EXPECT_EQ(actor.GetActionKind(), 0xFFFF);
    // -FLT_MAX is the answer when no remaining time can be given, which keeps it apart from a clip
    // that has just reached 0.
    EXPECT_EQ(actor.GetActionRemaining(), -FLT_MAX);

    Char bare;
    bare.SetActionState(1);
    EXPECT_EQ(bare.GetActionId(), -1);
    EXPECT_EQ(bare.GetActionEndTime(), FLT_MAX);
    EXPECT_TRUE(bare.IsActionRunning(false, 0.0f)) << "without animation nothing can end";
    EXPECT_FALSE(bare.RestartActionAt(1.0f));
}

TEST_F(CharPlaybackTest, ActionEffectsStartAfterTheSequenceOnlyWhileASkillPhaseRuns) {
    Char& actor = *m_pkChar;
    // The services are shared by all Chars, so the fixed clock of 10 seconds is removed again at
    // the end of the test.
    Char::GetServices().m_kFrameTime = [] { return 10.0f; };
    ASSERT_TRUE(actor.PlayAction(CODE_SWING, false, false));
    Tick(0.0f);
    Tick(0.5f);
    const NiControllerSequence* swing = actor.GetCurrentActionSequence();
    ASSERT_NE(swing, nullptr);
    // The time left is the end key less the last scaled time. It must be above zero, or the phases
    // with and without the addition would give the same start.
    const float left = swing->GetEndKeyTime() - swing->GetLastScaledTime();
    ASSERT_GT(left, 0.0f);

    // Phase 0 starts the effects at the frame time itself, while phases 1 and 3 add what is left
    // of the clip: with 1.5 seconds left, 10 becomes 11.5.
    const struct {
        std::int32_t phase;
        float start;
    } cases[] = {{0, 10.0f}, {1, 10.0f + left}, {3, 10.0f + left}};
    for (const auto& c : cases) {
        actor.SetActionEffectStartTime(c.phase);
        EXPECT_FLOAT_EQ(actor.GetActionMgr(0).m_fStartTime, c.start) << "phase " << c.phase;
    }

    Char bare;
    // Phase 2 is a running phase, but a Char without a sequence has no time left to add, so the
    // start stays at the frame time.
    bare.SetActionEffectStartTime(2);
    EXPECT_FLOAT_EQ(bare.GetActionMgr(0).m_fStartTime, 10.0f) << "no sequence, nothing added";
    Char::GetServices().m_kFrameTime = nullptr;
}

} // namespace

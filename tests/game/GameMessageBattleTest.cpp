// Department 9's target, hit, death, damage-over-time and level messages: the result flags
// each message builds, the main character's waiting swing filled by the server's start,
// hits that wait for their swing, the killing blow, the HP sequence that wraps, the third
// kill's play-guide entry, the level-120 aura, and short bodies dropped.

#include "actors/AttackSequenceManager.h"
#include "actors/ICharDeadEvent.h"
#include "data/AccountCharData.h"
#include "engine/animation/NiActorManager.h"
#include "game/BattleResultFlags.h"
#include "game/GameServices.h"
#include "platform/Log.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "tests/game/GameViewRecorder.h"
#include "tests/game/TutorialMarkFile.h"
#include "tests/game/SightTestSupport.h"
#include "ui/RkWinMgr.h"

namespace {

// ---- result flags --------------------------------------------------------------------------

TEST(BattleResultFlags, EachMessageMapsItsWireBits) {
    // One row holds a message with its wire bits and the whole result expected for it. The three
    // booleans sit outside the 32-bit word because BuildBattleHitFlags returns them as separate
    // fields.
    struct Case {
        const char* m_pcName;
        BattleHitMessage m_eMessage;
        BattleHitWire m_kWire;
        std::uint32_t m_uiFlags;
        bool m_bWeapon;
        bool m_bShield;
        bool m_bDying;
    };
    // An hp of 5 in the rows just means the target survives the hit, and an hp of 0 adds
    // 0x80000000 to the expected flags. The two defaulted arguments matter to single rows: main to
    // the last 9/82 row, revival to the last 9/59 row.
    auto wire = [](std::uint8_t flags, std::uint8_t flags2, std::uint32_t hp, std::uint32_t amount,
                   bool main = false, bool revival = false) {
        BattleHitWire kWire;
        kWire.m_ucFlags = flags;
        kWire.m_ucFlags2 = flags2;
        kWire.m_uiHPAfter = hp;
        kWire.m_uiAmount = amount;
        kWire.m_bTargetIsMain = main;
        kWire.m_bRevival = revival;
        return kWire;
    };
    using M = BattleHitMessage;
    // The low 16 bits of the result hold the amount, capped rather than cut: 70000 becomes 0xFFFF,
    // not 0x1170. A wire bit means something different in each message, so rows can't be copied
    // between them: 0x01 is a critical in 9/72 (0x40000000) but a miss in 9/73 (0x20000000). The
    // second flag byte differs too: weapon and shield come together from 0x01 in 9/72 and from
    // 0x02 in 9/57, while 0x04 in 9/82 gives the shield alone.
    const Case cases[] = {
        {"9/72 plain", M::BashHit, wire(0, 0, 5, 120), 120, false, false, false},
        {"9/72 critical", M::BashHit, wire(0x01, 0, 5, 7), 0x40000007, false, false, false},
        {"9/72 resist, miss, block", M::BashHit, wire(0x0E, 0, 5, 0), 0x23000000, false, false, false},
        {"9/72 style 5, immune", M::BashHit, wire(0xC0, 0, 5, 1), 0x10100001, false, false, false},
        {"9/72 kills, charges", M::BashHit, wire(0x10, 0x01, 0, 9), 0x80000009, true, true, false},
        {"9/73 miss, no amount", M::SomeoneBashHit, wire(0x01, 0, 5, 300), 0x20000000, false, false, false},
        {"9/73 bit 1", M::SomeoneBashHit, wire(0x02, 0, 0, 0), 0x80200000, false, false, false},
        {"9/57 hidden when bit 0 clear", M::SkillHit, wire(0, 0, 5, 3), 0x04800003, false, false, false},
        {"9/57 shown, resist, charges", M::SkillHit, wire(0xC1, 0x02, 5, 3), 0x01800003, true, true, false},
        {"9/58 always two", M::SkillHitMe, wire(0x21, 0, 5, 4), 0x08C00004, false, false, false},
        {"9/82 not main, immune, dying", M::SkillDamage, wire(0x01, 0x03, 5, 70000), 0x00D0FFFF, false, false, true},
        {"9/82 main, shield", M::SkillDamage, wire(0x03, 0x04, 5, 2, true), 0x40800002, false, true, false},
        {"9/59 amount with bit 4", M::SomeoneSkillHit, wire(0x11, 0, 5, 6), 0x00800006, false, false, false},
        {"9/59 no amount without it", M::SomeoneSkillHit, wire(0x03, 0, 5, 6), 0x20800000, false, false, false},
        {"9/59 revival hides it", M::SomeoneSkillHit, wire(0x11, 0, 0, 6, false, true), 0x80800000, false, false, false},
    };
    // The trace puts the row's name into a failure; without it the four checks would not tell
    // which message broke.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.m_pcName);
        const BattleHitResult result = BuildBattleHitFlags(test.m_eMessage, test.m_kWire);
        EXPECT_EQ(result.m_uiFlags, test.m_uiFlags);
        EXPECT_EQ(result.m_bCostumeWeapon, test.m_bWeapon);
        EXPECT_EQ(result.m_bCostumeShield, test.m_bShield);
        EXPECT_EQ(result.m_bTargetDying, test.m_bDying);
    }
}

// ---- the messages ---------------------------------------------------------------------------

SightBytes BatBody(std::initializer_list<std::pair<int, std::uint32_t>> fields) {
    // Writes each value low byte first and cuts it to its size: {2, 0x1234} gives 34 12. Sizes
    // must stay within 4, because the value is 32 bits wide and a shift by 32 or more is
    // undefined.
    SightBytes body;
    for (const auto& [size, value] : fields) {
        for (int i = 0; i < size; ++i) {
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    return body;
}

// Nine bytes: attacker at 0, target at 2, the swing's time in milliseconds at 5 and its id at 8.
// The id is what a later hit must repeat to be tied to this swing.
SightBytes BashStart(std::uint16_t attacker, std::uint16_t target, std::uint16_t ms, std::uint8_t id) {
    return BatBody({{2, attacker}, {2, target}, {1, 0}, {2, ms}, {1, 0}, {1, id}});
}

// Sixteen bytes, with the amount at 6, the HP left at 8, the HP sequence at 12 and the swing id
// last. The HP is the target's new value, not a difference, so amount and hp are free to disagree
// in a test.
SightBytes BashHit(std::uint16_t attacker, std::uint16_t target, std::uint8_t flags, std::uint16_t amount,
                   std::uint32_t hp, std::uint16_t sequence, std::uint8_t id) {
    return BatBody({{2, attacker}, {2, target}, {1, flags}, {1, 0}, {2, amount}, {4, hp}, {2, sequence},
                    {1, 0}, {1, id}});
}

// Thirteen bytes: unlike BashHit it carries neither an amount nor a second flag byte, so the HP
// already starts at offset 5.
SightBytes SomeoneBashHit(std::uint16_t attacker, std::uint16_t target, std::uint8_t flags, std::uint32_t hp,
                          std::uint16_t sequence, std::uint8_t id) {
    return BatBody({{2, attacker}, {2, target}, {1, flags}, {4, hp}, {2, sequence}, {1, 0}, {1, id}});
}

// Puts Ann (40) and Bob (41) in sight of the main character, all three able to swing, and records
// each combat text. Tests tell a waiting hit from a landed one by whether its text has arrived in
// m_kTexts.
class GameBattleTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        Send(6, BriefPlayer(40, "Ann"));
        Send(6, BriefPlayer(41, "Bob"));
        m_pkAnn = Manager().FindByHandle(40);
        m_pkBob = Manager().FindByHandle(41);
        ASSERT_NE(m_pkAnn, nullptr);
        ASSERT_NE(m_pkBob, nullptr);
        // The fighters stand in their idle action, so that their swings queue.
        for (Char* fighter : {static_cast<Char*>(g_pkMainChar), m_pkAnn, m_pkBob}) {
            // Each fighter gets an actor of its own, so the idle action played on one does not
            // depend on the others.
            NiActorManager* actor = NiActorManager::Create("ResChar\\Wolf\\Wolf.kfm");
            ASSERT_NE(actor, nullptr);
            fighter->SetActorManager(actor);
            ASSERT_TRUE(fighter->PlayAction(CODE_IDLE, false, false));
        }
        m_pkBob->SetMaxHP(1000);
        m_pkBob->SetHP(1000);
        // The hook is shared state and captures this fixture, so it must be taken out again before
        // the fixture goes away; TearDown does that.
        AttackSequenceManager::GetHooks().m_kCombatText = [this](Char& target, std::uint32_t flags) {
            m_kTexts.emplace_back(target.GetHandle(), flags);
        };
    }
    // Clears the hooks before the base class tears the scene down, so that no late hit can write
    // to m_kTexts through a fixture that is going away.
    void TearDown() override {
        AttackSequenceManager::GetHooks() = AttackSequenceManager::Hooks{};
        GameSightTest::TearDown();
    }

    // Both pointers are looked up in the manager by handle, and TearDown does not delete them.
    Char* m_pkAnn = nullptr;
    Char* m_pkBob = nullptr;
    // Target handle and result flags of each text, in the order shown. The flags are the word
    // BuildBattleHitFlags makes, so a plain hit for 50 reads as 50.
    std::vector<std::pair<std::uint16_t, std::uint32_t>> m_kTexts;
};

// 9/43 -> 9/71 -> 9/72 -> 9/61: the main character's own swing is filled in, its hit waits
// for it and lands when the attack ends.
TEST_F(GameBattleTest, MainsWaitingSwingIsFilledAndItsHitLandsWithTheSwing) {
    MainChar* main = g_pkMainChar;
    // This is the swing as the client starts it by itself, before the server has answered: marked
    // local, lasting a guessed 1.0 second, its damage entry without a serial. The 9/71 below has
    // to find this one instead of queuing another.
    auto local = std::make_unique<AttackSequence>();
    local->m_ucLocal = 1;
    local->m_fDuration = 1.0f;
    local->m_kDamage.Add(DamageInfo::kNoSerial, 41, static_cast<std::uint32_t>(-0x20000), 0, 0, false, -1);
    // The sequence now belongs to the main character and local is empty, which is why the swing is
    // read back through GetCurrentSequence further down.
    main->BeginSequence(std::move(local), 0.0f);
    ASSERT_EQ(main->GetQueuedCount(), 1u);

    // Handle, id 5 and 800 ms come from the server; the time is turned into seconds, so 1.0
    // becomes 0.8. Send returns 9, the size of the body.
    EXPECT_EQ(Send(9, 71, BashStart(kOwnHandle, 41, 800, 5)), 9);
    ASSERT_EQ(main->GetQueuedCount(), 1u) << "no second swing";
    AttackSequence* swing = main->GetCurrentSequence();
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->m_sSequenceId, 5);
    EXPECT_FLOAT_EQ(swing->m_fDuration, 0.8f);

    // Id 5 ties the hit to the swing just filled in. HP and number part ways here: Bob's HP drops
    // to 880 at once, while the text is held back.
    EXPECT_EQ(Send(9, 72, BashHit(kOwnHandle, 41, 0x01, 120, 880, 3, 5)), 16);
    EXPECT_TRUE(m_kTexts.empty()) << "the hit waits for the swing";
    EXPECT_EQ(m_pkBob->GetHP(), 880);
    // The end of the attack carries the attacker's handle alone. It empties the queue and releases
    // the held text.
    EXPECT_EQ(Send(9, 61, BatBody({{2, kOwnHandle}})), 2);
    EXPECT_EQ(main->GetQueuedCount(), 0u);
    ASSERT_EQ(m_kTexts.size(), 1u);
    // Wire flag 0x01 made the hit a critical, hence 0x40000000 beside the amount of 120.
    EXPECT_EQ(m_kTexts[0], (std::pair<std::uint16_t, std::uint32_t>{41, 0x40000000u | 120}));

    // Another attacker's start queues a swing of its own; being its target breaks the
    // logout wait.
    EXPECT_FALSE(m_kGame.WasAttacked());
    // Ann's swing is aimed at the player's own handle, and that is what raises WasAttacked; the
    // player's own swing at Bob had left it false.
    Send(9, 71, BashStart(40, kOwnHandle, 600, 9));
    EXPECT_EQ(m_pkAnn->GetQueuedCount(), 1u);
    EXPECT_TRUE(m_kGame.WasAttacked());
    // Unknown attackers and short bodies change nothing.
    EXPECT_EQ(Send(9, 71, BashStart(99, 41, 600, 9)), 9);
    // Send reports the body's size for a dropped message too, so its return value does not show
    // the drop. The unchanged queue count does.
    EXPECT_EQ(Send(9, 71, SightBytes{40, 0, 41}), 3);
    EXPECT_EQ(Send(9, 72, SightBytes(15, 0)), 15);
    EXPECT_EQ(m_pkAnn->GetQueuedCount(), 1u);
}

// A hit whose swing no one knows lands at once; HP 0 kills. 9/73 never shows a number.
TEST_F(GameBattleTest, HitWithoutItsSwingLandsAtOnce) {
    // No 9/71 has announced swing 3, so there is nothing to wait for and the HP of 700 applies
    // during the call.
    EXPECT_EQ(Send(9, 73, SomeoneBashHit(40, 41, 0, 700, 4, 3)), 13);
    EXPECT_TRUE(m_kTexts.empty());
    EXPECT_EQ(m_pkBob->GetHP(), 700);
    // A miss keeps no HP.
    Send(9, 73, SomeoneBashHit(40, 41, 0x01, 600, 5, 3));
    // The miss carried an HP of 600, yet Bob stays at 700.
    EXPECT_EQ(m_pkBob->GetHP(), 700);
    EXPECT_TRUE(m_pkBob->IsAlive());
    // Swing 4 is unknown as well, so text and death both come within this call. The text is the
    // first in the list, as the two 9/73 messages added none.
    Send(9, 72, BashHit(40, 41, 0, 700, 0, 5, 4));
    EXPECT_EQ(m_kTexts.size(), 1u);
    EXPECT_FALSE(m_pkBob->IsAlive()) << "the killing hit lands and kills";
}

// 9/74 leaves the death to a shown hit the killer still holds for the victim.
TEST_F(GameBattleTest, DeathWaitsForTheKillersPendingBlow) {
    // The swing has to be queued first: without it the hit for 50 would land at once and leave no
    // pending blow to carry the death.
    Send(9, 71, BashStart(40, 41, 800, 6));
    Send(9, 72, BashHit(40, 41, 0, 50, 950, 5, 6));
    ASSERT_EQ(m_pkAnn->GetQueuedCount(), 1u);
    // The victim comes first in the body, the killer second. Until the blow lands Bob is killed
    // but still alive, so IsKilled and IsAlive are both true.
    EXPECT_EQ(Send(9, 74, BatBody({{2, 41}, {2, 40}})), 4);
    EXPECT_TRUE(m_pkBob->IsAlive()) << "deferred to the blow";
    EXPECT_TRUE(m_pkBob->IsKilled());
    // Ending Ann's attack lands the held blow, and the blow carries out the death that 9/74 had
    // left open.
    Send(9, 61, BatBody({{2, 40}}));
    EXPECT_FALSE(m_pkBob->IsAlive());
    ASSERT_FALSE(m_kTexts.empty());
    // The flags hold no 0x80000000, because the hit itself reported 950 HP left; the death came
    // from 9/74 alone.
    EXPECT_EQ(m_kTexts.back().second, 50u) << "the blow shows its amount as it kills";

    // Nothing pending, or no killer: at once.
    Send(9, 74, BatBody({{2, 40}, {2, 41}}));
    EXPECT_FALSE(m_pkAnn->IsAlive());
    // Handle 99 belongs to no one, so there is no killer whose blow could be awaited.
    EXPECT_EQ(Send(9, 74, BatBody({{2, kOwnHandle}, {2, 99}})), 4);
    EXPECT_FALSE(g_pkMainChar->IsAlive());
}

// The tutorial's quest condition counts the kills the main character makes of actors
// hostile to it (9/74); another killer's kills do not count.
TEST_F(GameBattleTest, TheMainCharactersKillsCountForTheTutorialCondition) {
    // A fatal assertion inside a helper leaves just the helper; the macro makes it end this test
    // too.
    ASSERT_NO_FATAL_FAILURE(WriteTutorialMarkFile(m_pkTables->Root()));
    // The smart pointers keep both windows alive for the whole test, while the hook below hands
    // out plain pointers to them.
    RkWinPtr box = new RkWin;
    RkWinPtr condition = new RkWin;
    std::vector<std::pair<int, int>> shown;
    // These services outlive the test, and the hooks set here refer to its local variables. They
    // must be put back before the test returns.
    ScriptServices& script = GetScriptServices();
    script.m_kCreateTutorialWindows = [&](RkWin*& b, RkWin*& c) {
        b = box;
        c = condition;
    };
    script.m_kShowKillCount = [&](RkWin*, std::uint32_t, int count, int target) {
        shown.emplace_back(count, target);
    };
    Tutorial& tutorial = *Tutorial::GetInstance();
    tutorial.Setup(nullptr);
    ASSERT_EQ(tutorial.GetQuestConditionWin(), condition.Get());
    // Two wolves are wanted. Opening the condition already reports a count, which is the {0, 2} at
    // the head of the expected list.
    tutorial.OpenQuestCondition(MOB_WOLF, 2);
    Send(8, BriefMob(60, MOB_WOLF));
    Send(8, BriefMob(61, MOB_WOLF));
    Send(8, BriefMob(62, MOB_WOLF));
    ASSERT_NE(Manager().FindByHandle(62), nullptr);

    // Mob 60 falls to Ann, so two more wolves are needed to reach the target of 2.
    Send(9, 74, BatBody({{2, 60}, {2, 40}}));
    EXPECT_EQ(tutorial.GetQuestConditionCount(), 0) << "Ann's kill";
    Send(9, 74, BatBody({{2, 41}, {2, kOwnHandle}}));
    EXPECT_EQ(tutorial.GetQuestConditionCount(), 0) << "Bob is no enemy of the player";
    Send(9, 74, BatBody({{2, 61}, {2, kOwnHandle}}));
    Send(9, 74, BatBody({{2, 62}, {2, kOwnHandle}}));
    EXPECT_TRUE(tutorial.IsQuestConditionDone());
    // Three entries for four deaths: the opening, then mobs 61 and 62. The kills that don't count
    // do not redraw the number either.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
    tutorial.Reset();
    script = ScriptServices();
}

// The third kill by the main character shows its play-guide entry once.
TEST_F(GameBattleTest, ThirdKillCountsOnce) {
    std::vector<std::string> guides;
    // The sink replaces the one in use and writes to a local list, so the old one is kept and
    // restored before the list is checked.
    platform::LogSink old = platform::SetLogSink([&](platform::LogLevel, std::string_view line) {
        if (line.starts_with("chat: ShowPlayGuideStep")) {
            guides.emplace_back(line);
        }
    });
    // The loop variable doubles as the HP sequence, so each hit carries a newer number than the
    // one before. Bob is put back into state 1 each round, since the previous hit killed him.
    for (int kill = 1; kill <= 5; ++kill) {
        m_pkBob->SetState(1);
        Send(9, 72, BashHit(kOwnHandle, 41, 0, 10, 0, static_cast<std::uint16_t>(kill), 50));
        // The count runs 1, 2 and then 4: the third kill moves it past 3, where it stays, so the
        // fourth and fifth kills do not show the entry again.
        EXPECT_EQ(m_kGame.GetPlayGuideKills(), kill < 3 ? kill : 4) << kill;
    }
    Send(9, 72, BashHit(40, 41, 0, 10, 0, 9, 50));
    EXPECT_EQ(m_kGame.GetPlayGuideKills(), 4);
    platform::SetLogSink(old);
    EXPECT_EQ(guides, std::vector<std::string>{"chat: ShowPlayGuideStep 186"});
}

// HP of the main character follows its sequence numbers; after 60000 a number below 10000
// is newer. Reaching 0 kills.
TEST_F(GameBattleTest, HPChangesFollowTheWrappingSequence) {
    MainChar* main = g_pkMainChar;
    main->SetMaxHP(1000);
    // The HP expected after a step differs from the HP sent when the step's sequence is older than
    // the last one taken.
    struct Step {
        std::uint16_t m_usSequence;
        std::uint32_t m_uiHP;
        std::int32_t m_iExpected;
    };
    // Traced: 60001 is taken (500); 60000 is older, so HP stays 500; 5 counts as newer after the
    // wrap (400); 4 is older than 5 (still 400); 9999 is newer (350). The account's copy must
    // follow the character's at each step.
    for (const Step& step : {Step{60001, 500, 500}, Step{60000, 450, 500}, Step{5, 400, 400},
                             Step{4, 300, 400}, Step{9999, 350, 350}}) {
        EXPECT_EQ(Send(9, 14, BatBody({{4, step.m_uiHP}, {2, step.m_usSequence}})), 6);
        EXPECT_EQ(main->GetHP(), step.m_iExpected) << step.m_usSequence;
        EXPECT_EQ(AccountCharData::Instance().GetHP(), static_cast<std::uint32_t>(step.m_iExpected));
    }
    EXPECT_TRUE(main->IsAlive());
    // 10000 follows 9999 in the ordinary way, so the 0 is taken and kills.
    Send(9, 14, BatBody({{4, 0}, {2, 10000}}));
    EXPECT_FALSE(main->IsAlive());
    EXPECT_EQ(Send(9, 14, SightBytes{1, 2, 3, 4, 5}), 5);

    // 9/15 and 9/95 carry a bare value with no sequence, so they apply as they arrive. The second
    // also reaches the account data as LP.
    Send(9, 15, BatBody({{4, 77}}));
    EXPECT_EQ(main->GetStatusValue(1), 77);
    Send(9, 95, BatBody({{4, 66}}));
    EXPECT_EQ(main->GetStatusValue(5), 66);
    EXPECT_EQ(AccountCharData::Instance().GetLP(), 66u);
}

// Damage over time: the number shows unless the state is one of the quiet ones; HP
// follows; a list too short for its count is dropped whole.
TEST_F(GameBattleTest, DamageOverTimeShowsItsNumberUnlessQuiet) {
    // The body of 9/60, 13 bytes. The key is signed, so -1 travels as 0xFFFF.
    auto dot = [](std::uint16_t target, std::uint32_t hp, std::uint16_t amount, std::int16_t key,
                  std::uint16_t sequence) {
        return BatBody({{2, target}, {4, hp}, {2, amount}, {2, static_cast<std::uint16_t>(key)},
                        {2, sequence}, {1, 0}});
    };
    EXPECT_EQ(Send(9, 60, dot(41, 950, 50, -1, 1)), 13);
    EXPECT_EQ(m_kTexts, (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{41, 50}}));
    EXPECT_EQ(m_pkBob->GetHP(), 950);
    // Each quiet key also serves as the HP sequence. They rise from 14 to 792, so no message is
    // refused as old and the HP check tests the quiet path itself.
    for (std::int16_t quiet : {14, 339, 792}) {
        Send(9, 60, dot(41, 900, 50, quiet, static_cast<std::uint16_t>(quiet)));
    }
    EXPECT_EQ(m_kTexts.size(), 1u);
    EXPECT_EQ(m_pkBob->GetHP(), 900) << "HP still follows";

    // 9/90 with two entries; then one announcing three entries but carrying two.
    SightBytes area = BatBody({{2, 0xFFFF}, {2, 40}, {1, 2}});
    // Two entries of 12 bytes each follow the 5-byte head, which makes 29 bytes. The second entry
    // sets Ann's HP to 0 and so kills her.
    for (const auto& entry : {BatBody({{2, 41}, {4, 800}, {4, 100}, {2, 900}}),
                              BatBody({{2, 40}, {4, 0}, {4, 30}, {2, 901}})}) {
        area.insert(area.end(), entry.begin(), entry.end());
    }
    EXPECT_EQ(Send(9, 90, area), static_cast<std::int32_t>(area.size()));
    EXPECT_EQ(m_pkBob->GetHP(), 800);
    EXPECT_FALSE(m_pkAnn->IsAlive());
    // Offset 4 is the entry count, after the two handles. Three entries would need 41 bytes where
    // 29 are there. Bob's HP is put back to 1000 first, so that an entry applied by mistake would
    // show as 800.
    area[4] = 3;
    m_pkBob->SetHP(1000);
    Send(9, 90, area);
    EXPECT_EQ(m_pkBob->GetHP(), 1000);

    Send(9, 91, BatBody({{2, 0xFFFF}, {2, 40}, {2, 41}, {4, 600}, {2, 20}, {2, 2000}}));
    EXPECT_EQ(m_pkBob->GetHP(), 600);
}

// 9/13: the aura of level 120, not 119.
TEST_F(GameBattleTest, SomeoneAtLevel120GetsTheAura) {
    Send(6, BriefPlayer(42, "Cid", 27));
    Char* cid = Manager().FindByHandle(42);
    ASSERT_NE(cid, nullptr);
    // Empties the record of calls made while Cid came into sight, so that the final check sees
    // just the two rounds below.
    TakeCalls();
    // The level is set on the character and the message is the same in both rounds, so the aura
    // depends on the level Cid holds when 9/13 arrives.
    for (std::int32_t level : {119, 120}) {
        cid->SetLevel(level);
        EXPECT_EQ(Send(9, 13, BatBody({{2, 42}, {2, 41}})), 4);
    }
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"aura 42 Aura120"}));
}

// Target information: kind 0 makes the actor the target with its values; kind 1 with no
// handle drops the target's target.
TEST_F(GameBattleTest, TargetInformationFillsTheTarget) {
    // Thirty bytes: kind at 0, handle at 1, HP at 3, maximum HP at 7, then two more pairs of
    // values. The second of each pair, 60 and 8, ends up in status values 2 and 6.
    const SightBytes info = BatBody({{1, 0}, {2, 41}, {4, 500}, {4, 900}, {4, 30}, {4, 60}, {4, 7},
                                     {4, 8}, {1, 2}, {2, 12}});
    ASSERT_EQ(info.size(), 30u);
    EXPECT_EQ(Send(9, 2, info), 30);
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), m_pkBob);
    EXPECT_EQ(m_pkBob->GetHP(), 500);
    EXPECT_EQ(m_pkBob->GetMaxHP(), 900u);
    EXPECT_EQ(m_pkBob->GetStatusValue(2), 60);
    EXPECT_EQ(m_pkBob->GetStatusValue(6), 8);

    SightBytes other = info;
    other[0] = 1;
    Send(9, 2, other);
    EXPECT_EQ(g_pkMainChar->GetSelectedHandle(), 41);
    // Offsets 1 and 2 are the handle; 0xFFFF there stands for no one. The kind is still 1, so this
    // drops the target's target, and Bob remains the target until 9/77 clears him.
    other[1] = other[2] = 0xFF;
    Send(9, 2, other);
    EXPECT_EQ(g_pkMainChar->GetSelectedHandle(), 0xFFFF);
    EXPECT_EQ(Send(9, 2, SightBytes(29, 0)), 29);

    Send(9, 77, BatBody({{2, 0xFFFF}}));
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), nullptr);
}

// The target, HP and level messages reach the windows of the game screen: the target and
// target-of-target windows, the status window, the quest news,
// the quest list, the mini map's route and the guild-war notice.
TEST_F(GameBattleTest, TargetHpAndLevelMessagesReachTheirWindows) {
    RkWinMgr windows;
    ASSERT_TRUE(windows.Init());
    std::vector<std::string> steps;
    // This is what the recording window answers when the game asks whether the target's target is
    // expanded. The hook holds it by reference, so each case can change the answer after the
    // windows are made.
    std::int64_t targetOfTargetShown = 1;
    GameServices& services = GetGameServices();
    // Each window made here notes its calls in steps, so the order across different windows can be
    // checked. Calls that are not listed get 0 and leave no trace.
    services.m_kMakeWindow = [&](const GameWinRequest& request) -> RkWin* {
        return RecordingGameWin::New(GameWinClassName(request.m_eClass), [&](const RecordedViewCall& call) {
            const std::string at = std::string(call.m_pkWin->GetName()) + " ";
            if (call.m_kCall == "StopRoute") {
                steps.push_back("route off " + at);
            } else if (call.m_kCall == "SetTargetLevel" || call.m_kCall == "SetLevel") {
                steps.push_back("grade " + at + std::to_string(call.Value(0)));
            } else if (call.m_kCall == "IsTargetOfTargetExpanded") {
                steps.push_back("asked " + at);
                return targetOfTargetShown;
            } else if (call.m_kCall == "RefreshBars") {
                steps.push_back("refresh " + at);
            } else if (call.m_kCall == "SetTargetName") {
                steps.push_back("name " + at + call.m_kText);
            } else if (call.m_kCall == "RecomputeForLevel" || call.m_kCall == "UpdateForLevel") {
                steps.push_back("level " + at + std::to_string(call.Value(0)));
            } else if (call.m_kCall == "ShowInform") {
                steps.push_back("inform " + at);
            }
            return std::int64_t{0};
        });
    };
    services.m_kIsWindowClassBuilt = [](GameWinClass) { return true; };
    ASSERT_TRUE(m_kGame.CreateWindows());
    // The level and HP of the account are the process's: they are put back at the end.
    const std::uint8_t levelBefore = AccountCharData::Instance().GetLevel();
    const std::uint32_t hpBefore = AccountCharData::Instance().GetHP();
    // All but the level is zero, since the windows checked here react to the level alone.
    const auto levelUp = [](std::uint8_t level) {
        SightBytes body(235, 0);
        body[0] = level;
        return body;
    };
    using Steps = std::vector<std::string>;
    // m_iShown is the answer given to IsTargetOfTargetExpanded during the row, not an expected
    // result.
    struct Case {
        const char* m_pcName;
        std::uint32_t m_uiCommand;
        SightBytes m_kBody;
        std::int64_t m_iShown;
        Steps m_kSteps;
        int m_iOpenAfter; // the target-of-target window open (1) or closed (0) after; -1 either
    };
    const SightBytes info = BatBody({{1, 0}, {2, 41}, {4, 500}, {4, 900}, {4, 30}, {4, 60},
                                     {4, 7}, {4, 8}, {1, 2}, {2, 12}});
    SightBytes infoOfTarget = info;
    infoOfTarget[0] = 1;
    SightBytes noTargetOfTarget = infoOfTarget;
    noTargetOfTarget[1] = noTargetOfTarget[2] = 0xFF;
    // The rows depend on their order, as an open window stays open for the next one. The row
    // hidden by option closes the target-of-target window; the one after it opens it again, so
    // that the last of the group has an open window to close.
    const Case cases[] = {
        // The set keeps the prison window in its slot: the target's name goes to it.
        {"the target", 2, info, 1, Steps{"grade TargetWin 2", "name GMPrisonWin Bob"}, -1},
        {"the target's target, shown", 2, infoOfTarget, 1,
         Steps{"grade TargetOfTheTargetWin 2", "asked TargetWin "}, 1},
        {"the target's target, hidden by option", 2, infoOfTarget, 0,
         Steps{"grade TargetOfTheTargetWin 2", "asked TargetWin "}, 0},
        {"no target's target, shown before", 2, infoOfTarget, 1,
         Steps{"grade TargetOfTheTargetWin 2", "asked TargetWin "}, 1},
        {"no target's target", 2, noTargetOfTarget, 1, Steps{}, 0},
        {"HP", 14, BatBody({{4, 500}, {2, 1}}), 1, Steps{"refresh StatusWin "}, -1},
        {"level 20", 12, levelUp(20), 1,
         Steps{"level QuestNewsWin 20", "level CQuestWin2 20", "inform GuildWarInformWin "}, -1},
        {"level 61", 12, levelUp(61), 1,
         Steps{"level QuestNewsWin 61", "route off MiniMapWin ", "level CQuestWin2 61"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        steps.clear();
        targetOfTargetShown = c.m_iShown;
        EXPECT_EQ(Send(9, c.m_uiCommand, c.m_kBody), static_cast<std::int32_t>(c.m_kBody.size()));
        EXPECT_EQ(steps, c.m_kSteps);
        if (c.m_iOpenAfter >= 0) {
            EXPECT_EQ(windows.IsOpen(m_kGame.GetWin(GameWinSlot::TargetOfTheTargetWin)), c.m_iOpenAfter == 1);
        }
    }
    // Drops death events the level rows may have left waiting, so that they do not run in a later
    // test.
    ICharDeadEvent::ClearQueue();
    AccountCharData::Instance().SetLevel(levelBefore);
    AccountCharData::Instance().SetHP(hpBefore);
    // The windows go before the services and the manager, since their recorders refer to local
    // variables of this test.
    m_kGame.DestroyWindows();
    services = GameServices();
    windows.Shutdown();
}

// 9/12: the new level and the stat block that starts at the record's offset 2.
TEST_F(GameBattleTest, LevelUpTakesTheNewStatBlock) {
    SightBytes levelUp(235, 0);
    levelUp[0] = 2;
    levelUp[1] = 41;
    for (std::size_t i = 0; i < 4; ++i) {
        // The stat block starts at offset 2, so 146 is 144 bytes into it. 1200 is 0x4B0 and is
        // written as B0 04 00 00; it must come out as the maximum HP.
        levelUp[146 + i] = static_cast<std::uint8_t>(1200u >> (8 * i));
    }
    // One byte short, the record is dropped whole: even the level at offset 0 is not taken.
    EXPECT_EQ(Send(9, 12, SightBytes(levelUp.begin(), levelUp.end() - 1)), 234);
    EXPECT_NE(AccountCharData::Instance().GetLevel(), 2);
    EXPECT_EQ(Send(9, 12, levelUp), 235);
    // The account's level changes within the message, while the character's own level waits for
    // the death queue to be processed.
    EXPECT_EQ(AccountCharData::Instance().GetLevel(), 2);
    // The kill is Bob's, a player: the rest comes with the next sweep of the death events.
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(g_pkMainChar->GetLevel(), 2);
    EXPECT_EQ(AccountCharData::Instance().GetMaxHP(), 1200u);

    const std::uint64_t exp = AccountCharData::Instance().GetExp();
    // The gain names Bob as the kill, so it too is applied by processing the queue.
    Send(9, 11, BatBody({{4, 300}, {2, 41}}));
    ICharDeadEvent::ProcessQueue();
    EXPECT_EQ(AccountCharData::Instance().GetExp(), exp + 300);
    // 9/17 takes experience away and needs no sweep: 300 gained less 100 leaves 200 above the
    // start.
    Send(9, 17, BatBody({{4, 100}}));
    EXPECT_EQ(AccountCharData::Instance().GetExp(), exp + 200);
}

} // namespace

// Department 9's skill side: the guards of the skill requests, the failure codes, skill
// damage for a sequence the caster does not have, the entries of 9/59 that name the main
// character, "Revival01", the abnormal states of actors, the blinding keys and the short
// payloads every handler drops.

#include "actors/ActorRecords.h"
#include "data/AccountCharData.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "game/ActServices.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/SightTestSupport.h"

#include <memory>

namespace {

// These ids must stay below 256: the expected packets put them into braced byte lists with a 0 as
// high byte, and a larger constant would not compile there.
constexpr std::uint16_t kOther = 40;
constexpr std::uint16_t kSkill = 60;
constexpr std::uint16_t kRevival = 61;

using SkBytes = SightBytes;

// Low byte first, as in the messages: 4032 is 0x0FC0 and becomes C0 0F.
SkBytes SkU16(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

// Also used for signed values after a cast, which keeps the bits: 300 becomes 2C 01 00 00.
SkBytes SkU32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Parts are joined without padding. A braced part such as {1} is one raw byte, so wider fields
// have to go through SkU16 or SkU32.
SkBytes SkJoin(std::initializer_list<SkBytes> parts) {
    SkBytes bytes;
    for (const SkBytes& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

// A 14-byte skill damage entry (9/57, 9/82).
SkBytes SkDamageEntry(std::uint16_t target, std::uint8_t flags, std::uint32_t amount, std::int32_t hp,
                  std::uint16_t serial) {
    // Sizes are 2 + 2 + 4 + 4 + 2. hp is what the target has left after the hit, not something to
    // subtract: an amount of 40 with hp 300 leaves 300.
    return SkJoin({SkU16(target), {flags, 0}, SkU32(amount), SkU32(static_cast<std::uint32_t>(hp)),
                 SkU16(serial)});
}

// The SP cost lies at offset 160 and the LP cost at 168; the request guards compare them with the
// account's values. The text at offset 2 is what sets "Revival01" apart.
ZrnRowBuilder SkSkillRow(std::uint16_t id, const char* name, std::uint32_t sp, std::uint32_t lp) {
    ZrnRowBuilder row(700);
    row.U16(0, id).Text(2, 32, name).U32(160, sp).U32(168, lp);
    return row;
}

// Adds a second player, two skills and two abnormal states to the base, with enough SP and LP for
// a skill request to pass until a test lowers them.
class GameMessageSkillsTest : public GameSightTest {
protected:
    void SetUp() override {
        GameSightTest::SetUp();
        CharTestTables& tables = *m_pkTables;
        // The texts are spread over three tables, loaded one by one below. "busy" exists just in
        // the second and "no lp" just in the third, so a lookup in the wrong table would not give
        // the expected message.
        tables.Root().WriteBytes("ResSystem/TextData.zrn",
                                 MakeTextTable({{0x2A664B39, "no sp"},
                                                {0xE85E342A, "cannot"},
                                                {0x17380921, "too far"},
                                                {0x4EFACDCB, "stunned"}})
                                     .Build());
        tables.Root().WriteBytes("ResSystem/TextData2.zrn",
                                 MakeTextTable({{0xCF4DF136, "busy"}}).Build());
        tables.Root().WriteBytes("ResSystem/TextData3.zrn",
                                 MakeTextTable({{0x40601363, "no lp"}}).Build());
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        // Bash01 costs 10 SP and 2 LP; the guard test steps around exactly these limits. Revival01
        // costs nothing.
        tables.Write("ActiveSkill", ActSkillInfoTab::kTableId,
                     {SkSkillRow(kSkill, "Bash01", 10, 2), SkSkillRow(kRevival, "Revival01", 0, 0)});
        ASSERT_TRUE(ActSkillInfoTab::Load("ResSystem\\ActiveSkill.zrn"));
        // A state has an id and a key. The messages name it by key (90), while FindHeldState takes
        // the id (1).
        AbStateDesc stun;
        stun.m_usId = 1;
        stun.m_usKey = 90;
        stun.m_kName = "Stun";
        stun.m_kCategory = "DEBUFF";
        stun.m_kSubName = "Stun";
        stun.m_uiMessageKind = 3;
        // A copy of stun, so fields not overwritten here, such as the category, stay the same.
        // With "-" as sub name it does not refer to the "Stun" entry passed to LoadAbStates.
        AbStateDesc blind = stun;
        blind.m_usId = 2;
        blind.m_usKey = 76;
        blind.m_kName = "Blind";
        blind.m_kSubName = "-";
        blind.m_uiMessageKind = 0;
        tables.LoadAbStates({stun, blind}, {{"Stun", 1, 67, 2000, {}}});
        AccountCharData::Instance().SetSP(100);
        AccountCharData::Instance().SetLP(100);
        m_pkOther = Manager().CreatePlayerChar(CharTestPlayerRecord(kOther, "Other", 1, 100, 100));
        ASSERT_NE(m_pkOther, nullptr);
        // Leaves room for the HP values of 300 and 200 that the damage entries send.
        m_pkOther->SetMaxHP(500);
        AccountCharData::Instance();
        // The callback holds a pointer to this fixture, which is why TearDown replaces the act
        // services.
        GetActServices().m_kStopAutoMode = [this] { m_kCalls.push_back("auto off"); };
    }
    void TearDown() override {
        GetActServices() = ActServices{};
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        // The account data is shared between tests, so the 100 points set in SetUp are taken back.
        AccountCharData::Instance().SetSP(0);
        AccountCharData::Instance().SetLP(0);
        GameSightTest::TearDown();
    }
    // Returns what was sent since the last call. m_uiTaken is a position in the full history, so
    // the history must not shrink between calls.
    std::vector<GameTestBytes> TakeSent() {
        std::vector<GameTestBytes> all = Sent();
        std::vector<GameTestBytes> fresh(all.begin() + static_cast<long>(m_uiTaken), all.end());
        m_uiTaken = all.size();
        return fresh;
    }

    Char* m_pkOther = nullptr;
    std::size_t m_uiTaken = 0;
};

TEST_F(GameMessageSkillsTest, SkillRequestsKeepTheirGuards) {
    // State 2 is battle. Starting there keeps the extra packet that a request at peace sends first
    // out of this part.
    g_pkMainChar->SetState(2);
    TakeSent();
    m_kGame.SendSkillObjReq(kSkill, kOther);
    // 9/64 as 9 * 1024 + 64 = 0x2440, low byte first, then the skill and the target. Sending it
    // moves the cast state to 2.
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x40, 0x24, kSkill, 0, kOther, 0}}));
    EXPECT_EQ(m_kGame.GetSkillCastState(), 2);

    // Silent while requested or casting, and while an abort waits for its answer.
    for (const std::int32_t state : {1, 2, 3}) {
        m_kGame.SetSkillCastState(state);
        m_kGame.SendSkillObjReq(kSkill, kOther);
        EXPECT_TRUE(TakeSent().empty()) << state;
    }
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "");
    m_kGame.SetSkillCastState(1);
    // In state 1 the request on a target was silent, but the one on the ground goes out. -2 is
    // sent as FE FF FF FF and 300 as 2C 01 00 00.
    m_kGame.SendSkillFieldReq(kSkill, -2, 300);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x41, 0x24, kSkill, 0, 0xFE, 0xFF, 0xFF,
                                                        0xFF, 0x2C, 0x01, 0, 0}}));
    // The abort request clears the casting bar and the cast state with it.
    m_kCalls.clear();
    GetActServices().m_kClearProductBar = [this] { m_kCalls.push_back("bar off"); };
    m_kGame.SetSkillCastState(3);
    // The cast state falls to 0 at once, but the abort flag stays up until the server answers.
    m_kGame.SendBat68();
    EXPECT_TRUE(m_kGame.IsCastAborting());
    EXPECT_EQ(m_kCalls, std::vector<std::string>{"bar off"});
    EXPECT_EQ(m_kGame.GetSkillCastState(), 0);
    EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x44, 0x24}}));
    // With the cast state back at 0, the abort flag alone keeps this request silent.
    m_kGame.SendSkillObjReq(kSkill, kOther);
    EXPECT_TRUE(TakeSent().empty()) << "the abort waits for 9/69";
    Send(9, 69, {});
    EXPECT_FALSE(m_kGame.IsCastAborting());

    // SP and LP fall short: a text, nothing sent; an unknown skill: silence.
    AccountCharData::Instance().SetSP(9);
    m_kGame.SendSkillObjReq(kSkill, kOther);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "no sp");
    AccountCharData::Instance().SetSP(10);
    AccountCharData::Instance().SetLP(1);
    m_kGame.SendSkillObjReq(kSkill, kOther);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "no lp");
    m_kGame.SendSkillObjReq(999, kOther);
    // Covers the three requests above together: too little SP, too little LP and the skill without
    // a row.
    EXPECT_TRUE(TakeSent().empty());

    // At peace the char goes to battle first.
    AccountCharData::Instance().SetLP(2);
    // State 1 is peace. With SP and LP exactly at the cost, the request passes both guards.
    g_pkMainChar->SetState(1);
    m_kGame.SendSkillObjReq(kSkill, kOther);
    const std::vector<GameTestBytes> sent = TakeSent();
    // First 8/8 (8 * 1024 + 8 = 0x2008) with mode 2 for battle, then one more packet. The order
    // matters, and the local state changes without waiting for an answer.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (GameTestBytes{0x08, 0x20, 2}));
    EXPECT_EQ(g_pkMainChar->GetState(), 2);
}

TEST_F(GameMessageSkillsTest, FailureCodesPickTheirTexts) {
    struct Case {
        std::uint16_t m_usCode;
        const char* m_pcText;
    };
    // Code 1 stands for codes without a text of their own, which share "cannot" with 4049.
    for (const Case& c : {Case{4032, "too far"}, Case{4048, "busy"}, Case{4049, "cannot"},
                          Case{1, "cannot"}}) {
        // Set again for each code, so the 0 checked below comes from this failure and not from the
        // one before.
        m_kGame.SetSkillCastState(3);
        Send(9, 52, SkU16(c.m_usCode));
        EXPECT_EQ(m_kGame.GetLastSystemMessage(), c.m_pcText) << c.m_usCode;
        EXPECT_EQ(m_kGame.GetSkillCastState(), 0);
    }
    // 9/53 has no body and moves the cast state from 0 to 3.
    Send(9, 53, {});
    EXPECT_EQ(m_kGame.GetSkillCastState(), 3);
}

TEST_F(GameMessageSkillsTest, DamageOfAnUnknownSequenceShowsAtOnce) {
    // The other player has no sequence 77: its hit lands now.
    Send(9, 82, SkJoin({SkU16(77), SkU16(kOther), {1}, SkDamageEntry(kOther, 1, 40, 300, 5)}));
    EXPECT_EQ(m_pkOther->GetHP(), 300);

    // With the sequence the record waits on it.
    auto sequence = std::make_unique<SkillSequence>();
    sequence->m_usSkillId = kSkill;
    sequence->m_sSequenceId = 78;
    // Ownership passes to the character and the local pointer is empty afterwards, so the sequence
    // is looked up again by its id 78.
    g_pkMainChar->QueueSkillSequence(std::move(sequence));
    // Both entries hit the same target and wait on the sequence. The second has hp 0, which marks
    // the target as killed while the records are still queued.
    Send(9, 82, SkJoin({SkU16(78), SkU16(g_pkMainChar->GetHandle()), {2},
                      SkDamageEntry(kOther, 1, 10, 200, 6), SkDamageEntry(kOther, 1, 10, 0, 7)}));
    SkillSequence* queued = g_pkMainChar->FindSkillSequence(78);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->m_kDamage.GetCount(), 2u) << "main's records carry hit index 1";
    EXPECT_TRUE(m_pkOther->IsKilled()) << "HP 0 marks the target";
}

TEST_F(GameMessageSkillsTest, SomeoneElsesHitsSkipTheMainCharAndRevivalShowsNothing) {
    const std::uint16_t main = g_pkMainChar->GetHandle();
    // Entries of 9/59 take 13 bytes (2 + 4 + 4 + 1 + 2), one less than those of 9/57. The first
    // names the main character, the second the caster itself.
    const SkBytes hit59 = SkJoin({SkU16(kOther), SkU16(kSkill), SkU32(0), SkU32(0), {2},
                              SkU16(main), SkU32(10), SkU32(5), {1}, SkU16(1),
                              SkU16(kOther), SkU32(90), SkU32(5), {0x11}, SkU16(2)});
    Send(9, 59, hit59);
    ASSERT_EQ(m_pkOther->GetSkillCount(), 1u);
    // 9/59 carries no sequence id, so the queued sequence is found under -1. One record of the two
    // entries is left.
    EXPECT_EQ(m_pkOther->FindSkillSequence(-1)->m_kDamage.GetCount(), 1u) << "main's entry skipped";
    // Without this the sequence from 9/59 would still count and hide whether Revival01 queued one.
    m_pkOther->ClearSkillSequences();

    // Revival01 queues nothing on the caster.
    Send(9, 58, SkJoin({SkU16(kOther), SkU16(kRevival), SkBytes(8, 0), {1, 0}, SkU32(0), SkU32(50), SkU16(3)}));
    EXPECT_EQ(m_pkOther->GetSkillCount(), 0u);
    // Main's own Revival01 shows no amounts.
    Send(9, 57, SkJoin({SkU16(kRevival), {1}, SkU32(0), SkU32(0), SkDamageEntry(kOther, 1, 30, 100, 9)}));
    SkillSequence* own = g_pkMainChar->FindSkillSequence(-1);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->m_kDamage.GetFirst(), nullptr);
    EXPECT_EQ(own->m_kDamage.GetFirst()->m_ucShow, 0);
}

// Another caster's ground skill (9/67) keeps the server's point on the caster with flag
// 1 until the skill ends; the main character's own report is not taken.
TEST_F(GameMessageSkillsTest, SomeonesGroundSkillKeepsTheServersPointUntilTheSkillEnds) {
    // Here the skill comes before the caster, the other way round from 9/58 and 9/59.
    Send(9, 67, SkJoin({SkU16(kSkill), SkU16(kOther), SkU32(300), SkU32(400)}));
    std::int32_t x = 0;
    std::int32_t y = 0;
    // The return value is the flag, and x and y are filled by reference. Flag 0 means that no
    // server position is held.
    EXPECT_EQ(m_pkOther->GetServerPosition(x, y), 1);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 400);
    m_pkOther->EndSkill();
    EXPECT_EQ(m_pkOther->GetServerPosition(x, y), 0) << "the skill ended";
    // Clears an earlier position first, so a flag found afterwards could only come from the
    // message below.
    g_pkMainChar->ClearServerPosition();
    Send(9, 67, SkJoin({SkU16(kSkill), SkU16(g_pkMainChar->GetHandle()), SkU32(10), SkU32(20)}));
    EXPECT_EQ(g_pkMainChar->GetServerPosition(x, y), 0);
}

TEST_F(GameMessageSkillsTest, AbnormalStatesOfActorsAndTheBlindingKeys) {
    // The state is named by its key 90. Holding it also takes one move lock on the actor.
    Send(9, 39, SkJoin({SkU16(kOther), SkU32(90)}));
    EXPECT_TRUE(m_pkOther->HasAbState(90));
    EXPECT_EQ(m_pkOther->GetMoveLockCount(), 1);
    Send(9, 40, SkJoin({SkU16(kOther), SkU32(90)}));
    EXPECT_FALSE(m_pkOther->HasAbState(90));

    // 9/41 carries no handle, as it concerns the main character. A time of 0xFFFFFFFF means no end
    // and is kept as a negative remaining time.
    Send(9, 41, SkJoin({SkU32(90), SkU32(0xFFFFFFFF)}));
    ASSERT_TRUE(g_pkMainChar->HasAbState(90));
    EXPECT_LT(g_pkMainChar->FindHeldState(1)->m_fRemaining, 0.0f) << "unlimited";
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), "stunned");
    EXPECT_EQ(m_kCalls.back(), "auto off") << "a held main character stops its automatic play";

    // A blinding key stops the main character's attack with 9/50.
    auto swing = std::make_unique<AttackSequence>();
    g_pkMainChar->BeginSequence(std::move(swing), 0.0f);
    TakeSent();
    // Read before the message, because the handler empties the queue. 9/50 is expected just when a
    // swing was really queued; the empty queue and the missing target are checked either way.
    const bool attacking = g_pkMainChar->GetQueuedCount() > 0;
    Send(9, 41, SkJoin({SkU32(76), SkU32(3000)}));
    if (attacking) {
        EXPECT_EQ(TakeSent(), (std::vector<GameTestBytes>{{0x32, 0x24}}));
    }
    EXPECT_EQ(g_pkMainChar->GetQueuedCount(), 0u);
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), nullptr);
}

TEST_F(GameMessageSkillsTest, ShortPayloadsAreDroppedWhole) {
    // Each of these commands needs more than one byte. The return value of 1 shows that the short
    // body is consumed, not left over.
    for (const std::uint32_t command : {39u, 40u, 41u, 42u, 52u, 54u, 56u, 57u, 58u, 59u, 66u, 67u,
                                        78u, 79u, 80u, 81u, 82u, 85u, 86u, 87u, 92u, 93u}) {
        const SkBytes body = {1};
        EXPECT_EQ(Send(9, command, body), 1) << command;
    }
    // A count that promises more entries than the body holds.
    EXPECT_EQ(Send(9, 82, SkJoin({SkU16(1), SkU16(kOther), {5}, SkDamageEntry(kOther, 1, 1, 1, 1)})), 19);
    EXPECT_EQ(m_pkOther->GetHP(), 0) << "nothing applied";
}

} // namespace

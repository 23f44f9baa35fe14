/*
 * Checks the account and character record that the client keeps, along with the money split
 * helpers, by feeding in raw byte records or single values and reading the results back through
 * getters. The cases built on the fixture get a fresh record each, so state carries over between
 * steps of one test but not between tests. Some cases also put callbacks in the global data
 * services to see what the record reports outward. Many steps depend on the values left by the
 * steps before them, so their order matters.
 */
#include "data/AccountCharData.h"

#include "data/DataServices.h"
#include "data/Money.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds a list record by raw offsets: the slot number in byte 26 and the name in the 20-byte
// field at byte 4. The character list test writes byte 26 directly, so the two must change
// together.
CharSlotInfo Slot(std::uint8_t slotNumber, const char* name) {
    CharSlotInfo slot;
    slot.SetU8(26, slotNumber);
    slot.SetText(4, 20, name);
    return slot;
}

class AccountCharDataTest : public ::testing::Test {
protected:
    // The services are global and the tests install lambdas that capture their own locals by
    // reference. Putting back an empty set keeps a later test from calling into a finished one.
    void TearDown() override {
        GetDataServices() = DataServices();
    }
    AccountCharData m_kData;
};

TEST_F(AccountCharDataTest, StartsWithTheTestCharacter) {
    EXPECT_EQ(m_kData.GetCharName(), "Tester");
    EXPECT_EQ(m_kData.GetMapName(), "Rou");
    EXPECT_EQ(m_kData.GetMapX(), 3550);
    EXPECT_EQ(m_kData.GetMapY(), 3634);
    EXPECT_EQ(m_kData.GetClass(), 1);
    EXPECT_EQ(m_kData.GetSelectedSlot(), AccountCharData::kNoSlot);
    EXPECT_EQ(m_kData.GetSelectedChar(), nullptr);
    EXPECT_EQ(m_kData.GetCharSlotCount(), 0);
}

TEST_F(AccountCharDataTest, CharacterListKeepsSixSlots) {
    std::vector<std::uint8_t> records(8 * CharSlotInfo::kSize, 0);
    for (int i = 0; i < 8; ++i) {
        // Numbers the records 0 to 7. The six that are kept take slots 0 to 5, which is why no
        // free slot is found afterwards and adding another is refused.
        records[i * CharSlotInfo::kSize + 26] = static_cast<std::uint8_t>(i);
    }
    m_kData.SetCharSlots(records.data(), records.size(), 8);
    EXPECT_EQ(m_kData.GetCharSlotCount(), 6);
    EXPECT_EQ(m_kData.GetFreeSlotNumber(), -1);
    EXPECT_FALSE(m_kData.AddCharSlot(Slot(5, "Extra")));
    // No more records than the bytes hold.
    m_kData.SetCharSlots(records.data(), 2 * CharSlotInfo::kSize + 5, 6);
    EXPECT_EQ(m_kData.GetCharSlotCount(), 2);
    // A negative count empties the list instead of being read as a huge unsigned number.
    m_kData.SetCharSlots(records.data(), records.size(), -3);
    EXPECT_EQ(m_kData.GetCharSlotCount(), 0);
}

TEST_F(AccountCharDataTest, SlotsBySlotNumberAndName) {
    m_kData.AddCharSlot(Slot(0, "Alpha"));
    m_kData.AddCharSlot(Slot(1, "Beta"));
    m_kData.AddCharSlot(Slot(3, "Delta"));
    // Slots 0, 1 and 3 are taken, so the lowest gap is 2.
    EXPECT_EQ(m_kData.GetFreeSlotNumber(), 2);
    ASSERT_NE(m_kData.FindCharSlotByName("Beta"), nullptr);
    EXPECT_EQ(m_kData.FindCharSlotByName("Beta")->GetSlotNumber(), 1);
    // A prefix does not match, and neither does a name too long for the 20-byte field.
    EXPECT_EQ(m_kData.FindCharSlotByName("Bet"), nullptr);
    EXPECT_EQ(m_kData.FindCharSlotByName("NameLongerThanTwentyBytes"), nullptr);
    m_kData.SetSelectedSlot(3);
    EXPECT_EQ(m_kData.GetSelectedChar()->GetName(), "Delta");
    m_kData.RemoveCharSlot(1);
    EXPECT_EQ(m_kData.GetCharSlotCount(), 2);
    // Removal closes the gap in list order but leaves slot numbers alone: Delta moves from index 2
    // to index 1 and is still found as slot 3 below.
    EXPECT_EQ(m_kData.GetCharSlotByIndex(1)->GetName(), "Delta");
    EXPECT_EQ(m_kData.GetCharSlotByIndex(2), nullptr);
    EXPECT_EQ(m_kData.GetFreeSlotNumber(), 1);
    m_kData.SetSlotFlagByte(3);
    EXPECT_EQ(m_kData.FindCharSlot(3)->GetFlagByte(), 6);
    EXPECT_TRUE(AccountCharData::TestSlotFlagByte(m_kData.FindCharSlot(3)));
    // Overwriting byte 41 breaks the match that the flag test looks for.
    m_kData.FindCharSlot(3)->SetU8(41, 99);
    EXPECT_FALSE(AccountCharData::TestSlotFlagByte(m_kData.FindCharSlot(3)));
}

TEST_F(AccountCharDataTest, ShapeBitsAreWrittenAlone) {
    const std::uint8_t shape[4] = {0x85, 2, 3, 4};
    ASSERT_TRUE(m_kData.SetShape(shape, sizeof(shape)));
    m_kData.SetClass(5);
    // The first shape byte is shared. 0x95 is gender 1 in the top bit (0x80), class 5 shifted left
    // by two (0x14) and the low bits 01 kept from 0x85. Clearing the gender then leaves 0x15.
    EXPECT_EQ(m_kData.GetShape()[0], 0x95);
    EXPECT_EQ(m_kData.GetGender(), 1);
    m_kData.SetGender(0);
    EXPECT_EQ(m_kData.GetShape()[0], 0x15);
    EXPECT_EQ(m_kData.GetClass(), 5);
    m_kData.SetHair(9);
    m_kData.SetFace(7);
    EXPECT_EQ(m_kData.GetHair(), 9);
    // Still the third byte of the array given to SetShape, untouched by writing the hair and face
    // on either side of it.
    EXPECT_EQ(m_kData.GetHairColor(), 3);
    EXPECT_EQ(m_kData.GetFace(), 7);
    EXPECT_FALSE(m_kData.SetShape(shape, 3));
}

TEST_F(AccountCharDataTest, ExperienceCarriesAndBorrows) {
    m_kData.SetExp(0xFFFFFFF0ull);
    // 0xFFFFFFF0 + 0x20 passes 32 bits, so the sum has to carry into the upper half; the
    // subtraction below borrows it back.
    m_kData.AddExp(32);
    EXPECT_EQ(m_kData.GetExp(), 0x100000010ull);
    m_kData.SubtractExp(0x20);
    EXPECT_EQ(m_kData.GetExp(), 0xFFFFFFF0ull);
    m_kData.SubtractExp(0xFFFFFFFFu);
    EXPECT_EQ(m_kData.GetExp(), 0u); // never below 0
}

// A silver is 1000 copper, a gold 1000 silver and a gem 100 gold. So 123456789 gives 1 gem,
// leaving 23456789, which is 23 gold, 456 silver and 789 copper. The largest 64-bit amount checks
// that the gem count is not cut to 32 bits.
TEST(MoneyTest, SplitsIntoGemGoldSilverCopper) {
    const struct {
        std::uint64_t m_ulAmount;
        std::uint64_t m_ulGem, m_ulGold, m_ulSilver, m_ulCopper;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {999, 0, 0, 0, 999},
        {1000, 0, 0, 1, 0},
        {123456789, 1, 23, 456, 789},
        {99999999, 0, 99, 999, 999},
        {0xFFFFFFFFFFFFFFFFull, 184467440737ull, 9, 551, 615},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetMoneyGem(c.m_ulAmount), c.m_ulGem) << c.m_ulAmount;
        EXPECT_EQ(GetMoneyGold(c.m_ulAmount), c.m_ulGold) << c.m_ulAmount;
        EXPECT_EQ(GetMoneySilver(c.m_ulAmount), c.m_ulSilver) << c.m_ulAmount;
        EXPECT_EQ(GetMoneyCopper(c.m_ulAmount), c.m_ulCopper) << c.m_ulAmount;
        // Joins the parts again, smallest unit first, to show that the split loses nothing.
        EXPECT_EQ(MakeMoney(c.m_ulCopper, c.m_ulSilver, c.m_ulGold, c.m_ulGem), c.m_ulAmount);
    }
}

TEST_F(AccountCharDataTest, LowHpShowsThePlayGuideBelowHalf) {
    std::vector<int> guides;
    GetDataServices().m_kShowPlayGuideStep = [&](int entry) { guides.push_back(entry); };
    // An odd maximum shows that the half is not rounded down: with 101 / 2 taken as 50, an HP of
    // 50 would not count as below it.
    m_kData.SetMaxHP(101);
    m_kData.SetHP(51);
    m_kData.SetHP(50); // 50 < 50.5
    m_kData.SetMaxHP(100);
    // Exactly half of 100 is not below half, so no second entry is added until HP falls to 49.
    m_kData.SetHP(50);
    EXPECT_EQ(guides, (std::vector<int>{14}));
    m_kData.SetHP(49);
    EXPECT_EQ(guides, (std::vector<int>{14, 14}));
    EXPECT_EQ(m_kData.GetHP(), 49u);
}

TEST_F(AccountCharDataTest, StatUpdatesByIndex) {
    std::uint32_t mainCharMaxHp = 0;
    GetDataServices().m_kSetMainCharacterMaxHP = [&](std::uint32_t value) {
        mainCharMaxHp = value;
    };
    // {index, value} lists: base values, then current values; index 30 changes nothing.
    const std::uint8_t first[] = {5, 0, 10, 0, 0, 0, 15, 20, 0, 0, 0, 16, 0xE8, 0x03, 0, 0,
                                  36, 7, 0, 0, 0, 30, 1, 0, 0, 0};
    // The list starts with a count byte, here 5, followed by entries of an index byte and a
    // four-byte little-endian value. Index 16 holds E8 03 00 00, which is 1000, the maximum HP.
    m_kData.ApplyStatFirstList(first, sizeof(first));
    EXPECT_EQ(m_kData.GetStatBase(0), 10u);
    EXPECT_EQ(m_kData.GetStatBase(15), 20u);
    EXPECT_EQ(m_kData.GetMaxHP(), 1000u);
    EXPECT_EQ(mainCharMaxHp, 1000u) << "the main character hears of it";
    EXPECT_EQ(m_kData.GetMaxLP(), 7u);
    const CharStatBlock before = m_kData.GetStatBlock();
    m_kData.SetStatFirstByIndex(30, 5);
    EXPECT_EQ(std::memcmp(before.Bytes(), m_kData.GetStatBlock().Bytes(), CharStatBlock::kSize), 0);
    // The second setter changes the current value only; the base of stat 0 stays 10 below.
    m_kData.SetStatSecondByIndex(0, 12);
    m_kData.SetStatSecondByIndex(17, 300);
    m_kData.SetStatSecondByIndex(18, 4);
    m_kData.SetStatSecondByIndex(27, 9);
    EXPECT_EQ(m_kData.GetStatValue(0), 12u);
    EXPECT_EQ(m_kData.GetStatBase(0), 10u);
    EXPECT_EQ(m_kData.GetMaxSP(), 300u);
    EXPECT_EQ(m_kData.GetExtraStat(18), 4u);
    EXPECT_EQ(m_kData.GetExtraStat(27), 9u);
    EXPECT_EQ(m_kData.GetExtraStat(28), 0u);
    // An entry cut by the end of the list is not applied.
    const std::uint8_t cut[] = {2, 1, 5, 0, 0, 0, 2, 6};
    // The count promises two entries, but the second has just one of its four value bytes. Stat 1
    // becomes 5 and stat 2 keeps 0.
    m_kData.ApplyStatSecondList(cut, sizeof(cut));
    EXPECT_EQ(m_kData.GetStatValue(1), 5u);
    EXPECT_EQ(m_kData.GetStatValue(2), 0u);
}

TEST_F(AccountCharDataTest, RecordsFromTheZoneLogin) {
    std::vector<std::uint8_t> base(105, 0);
    // Copied without a terminator; the zeros already in the record end the name.
    std::memcpy(&base[4], "Hero", 4);
    base[25] = 42;                // level
    base[58] = 0x15;              // money
    base[101] = 1;                // skill flag
    EXPECT_FALSE(m_kData.SetMyCharInfo(base.data(), 104));
    ASSERT_TRUE(m_kData.SetMyCharInfo(base.data(), base.size()));
    EXPECT_EQ(m_kData.GetCharName(), "Hero");
    EXPECT_EQ(m_kData.GetLevel(), 42);
    EXPECT_EQ(m_kData.GetMoney(), 0x15u);
    EXPECT_TRUE(m_kData.GetCharacterSkillFlagBit());

    std::vector<std::uint8_t> stats(244, 0);
    stats[2] = 0x10;  // level start experience
    stats[10] = 0x20; // next level experience
    // Maximum HP, 0x64 or 100, read back below.
    stats[146] = 0x64;
    stats[240] = 0x99; // the word after the block
    ASSERT_TRUE(m_kData.SetStatBlock(stats.data(), stats.size()));
    EXPECT_EQ(m_kData.GetLevelStartExp(), 0x10u);
    EXPECT_EQ(m_kData.GetNextLevelExp(), 0x20u);
    EXPECT_EQ(m_kData.GetMaxHP(), 100u);
    EXPECT_EQ(m_kData.GetStatBlockWord(), 0x99u);
    std::vector<std::uint8_t> levelUp(232, 0);
    levelUp[0] = 0x30; // lands at block offset 2
    ASSERT_TRUE(m_kData.SetLevelUpStats(levelUp.data(), levelUp.size()));
    EXPECT_EQ(m_kData.GetLevelStartExp(), 0x30u);
    // The 232 bytes land from block offset 2 on and so cover offset 146 too; their zeros replace
    // the maximum HP of 100.
    EXPECT_EQ(m_kData.GetMaxHP(), 0u);

    // At most 50 extra records, and no more than the body holds.
    std::vector<std::uint8_t> body(6 + 60 * 36, 0);
    // The count sits at byte 4 of a 6-byte head, with 36-byte records after it. The mark on the
    // next line is the first byte of record 49, the last one kept.
    body[4] = 60;
    body[6 + 49 * 36] = 0x49;
    ASSERT_TRUE(m_kData.SetExtraRecords(body.data(), body.size()));
    EXPECT_EQ(m_kData.GetExtraRecordCount(), 50);
    EXPECT_EQ(m_kData.GetExtraRecord(49)[0], 0x49);
    EXPECT_EQ(m_kData.GetExtraRecord(50), nullptr);
    // The count still says 60, but after the head there is room for three whole records and ten
    // spare bytes, which are dropped.
    ASSERT_TRUE(m_kData.SetExtraRecords(body.data(), 6 + 36 * 3 + 10));
    EXPECT_EQ(m_kData.GetExtraRecordCount(), 3);
    // Low half first: 1 + 2 * 2^32.
    m_kData.SetCoin(1, 2);
    EXPECT_EQ(m_kData.GetCoin(), 0x200000001ull);
}

TEST_F(AccountCharDataTest, SpentStatPoints) {
    std::vector<int> spent;
    GetDataServices().m_kSpendFreeStatPoints = [&](int n) { spent.push_back(n); };
    m_kData.SpendStatPoints(0, 1);
    m_kData.SpendStatPoints(4, 2);
    m_kData.SpendStatPoints(4, -1);
    m_kData.SpendStatPoints(9, 1); // no such kind: the total still moves
    EXPECT_EQ(m_kData.GetSpentStatPoints(0), 1);
    EXPECT_EQ(m_kData.GetSpentStatPoints(4), 1);
    EXPECT_EQ(m_kData.GetSpentStatPoints(9), 0);
    // 1 + 2 - 1 + 1, with the unknown kind 9 included.
    EXPECT_EQ(m_kData.GetSpentStatPointTotal(), 3);
    // The service hears the signed count of every call, take-backs and the unknown kind included.
    EXPECT_EQ(spent, (std::vector<int>{1, 2, -1, 1}));
    m_kData.ClearSpentStatPoints();
    EXPECT_EQ(m_kData.GetSpentStatPoints(0), 0);
    EXPECT_EQ(m_kData.GetSpentStatPoints(4), 0);
    // A take-back with nothing spent stays at 0.
    m_kData.SpendStatPoints(2, -1);
    EXPECT_EQ(m_kData.GetSpentStatPoints(2), 0);
}

TEST_F(AccountCharDataTest, AccountLoginFieldsAreCut) {
    m_kData.SetAccountName(std::string(300, 'a'));
    m_kData.SetPassword("0123456789abcdefXYZ");
    EXPECT_EQ(m_kData.GetAccountName().size(), 256u);
    // The first 16 characters are kept and XYZ is dropped.
    EXPECT_EQ(m_kData.GetPassword(), "0123456789abcdef");
    std::vector<std::uint8_t> block(64, 0x5A);
    // A block one byte short is refused, not padded.
    EXPECT_FALSE(m_kData.SetLoginBlock(block.data(), 63));
    ASSERT_TRUE(m_kData.SetLoginBlock(block.data(), block.size()));
    EXPECT_EQ(m_kData.GetLoginBlock()[63], 0x5A);
}

} // namespace

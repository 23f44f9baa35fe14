/*
 * Checks which hair styles, faces, hair colours and creation equipment are offered, using small
 * tables that each test writes to disk and loads itself. The fixture's helpers turn row specs into
 * a table file and load it, after which the free listing and lookup functions are called without
 * being handed a table. The loaded tables are therefore state shared by the whole process, and a
 * test must load before it queries. Expected lists hold row positions, not row ids, so the order
 * in which rows are written is part of each expectation.
 */
#include "login/AppearanceOptions.h"

#include "data/ActorTables.h"
#include "data/DataTableRegistry.h"
#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// An availability value works like a gender mask: 1 admits gender 1, 2 admits gender 0 and 3
// admits both, while 0 and 7 admit nobody.
struct HairRowSpec {
    std::uint8_t m_ucId;
    std::uint8_t m_ucGrade;
    // Availability for the lines 1, 11, 6, 16, 21, 26 in this order.
    std::array<std::int32_t, 6> m_aiAvailability;
};

// Hair, face and colour tables written with the .zrn writer and loaded.
class AppearanceOptionsTest : public ::testing::Test {
protected:
    // The fixture object is new for each test but the loaded tables are not part of it; without
    // this release, the test that expects no tables could see rows left by an earlier one.
    void TearDown() override { ReleaseDataTables(); }

    void LoadHair(const std::vector<HairRowSpec>& rows) {
        ZrnWriter writer(HairInfoTab::kTableId);
        for (const HairRowSpec& spec : rows) {
            ZrnRowBuilder row(90);
            row.U8(kHairInfoIdOffset, spec.m_ucId)
                .Text(kHairInfoNameOffset, 32, "Hair" + std::to_string(spec.m_ucId))
                .U8(kHairInfoGradeOffset, spec.m_ucGrade);
            for (std::size_t i = 0; i < 6; ++i) {
                row.I32(kHairInfoAvailabilityOffset + 4 * i, spec.m_aiAvailability[i]);
            }
            writer.AddRow(row);
        }
        m_kRoot.Write("ResSystem/HairInfo.zrn", writer);
        // A failed ASSERT returns from this helper only, so the calling test runs on and its later
        // expectations fail too.
        ASSERT_TRUE(HairInfoTab::Load("ResSystem\\HairInfo.zrn"));
    }
    // One row per grade, in the order given.
    template <class Table>
    void LoadGraded(const char* file, std::size_t gradeOffset, const std::vector<int>& grades) {
        ZrnWriter writer(Table::kTableId);
        for (int grade : grades) {
            // Only the grade byte is set, since these listings are checked by grade alone.
            ZrnRowBuilder row(64);
            row.U8(gradeOffset, static_cast<std::uint8_t>(grade));
            writer.AddRow(row);
        }
        m_kRoot.Write(std::string("ResSystem/") + file, writer);
        ASSERT_TRUE(Table::Load(std::string("ResSystem\\") + file));
    }

    DataTestRoot m_kRoot;
};

// Starts from an empty list on every call, so the result can be compared as a whole although the
// listing appends.
AppearanceList AppearanceHair(std::uint8_t jobClass, std::uint8_t gender, std::uint8_t lowest,
                              std::uint8_t highest) {
    AppearanceList list;
    ListHairStylesInGrades(jobClass, gender, lowest, highest, list);
    return list;
}

} // namespace

TEST(AppearanceOptions, EveryClassBelongsToTheFirstClassOfItsLine) {
    // Lines start at 1, 6, 11, 16 and 21 and span five classes, so 10 still gives 6; the last line
    // has only 26 and 27, and 0 or anything from 28 up gives 0.
    const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {5, 1},   {6, 6},   {10, 6},
                                         {11, 11}, {15, 11}, {16, 16}, {20, 16}, {21, 21},
                                         {25, 21}, {26, 26}, {27, 26}, {28, 0},  {255, 0}};
    for (const auto& [jobClass, base] : cases) {
        EXPECT_EQ(GetBaseClass(static_cast<std::uint8_t>(jobClass)), base) << jobClass;
    }
}

TEST_F(AppearanceOptionsTest, HairStylesFollowTheClassLineGenderAndGrade) {
    LoadHair({
        {10, 0, {3, 3, 3, 3, 3, 3}}, // row 0: everyone
        {11, 0, {1, 2, 0, 3, 7, 3}}, // row 1: line 1 gender 1, line 11 gender 0, not line 6
        {12, 1, {3, 3, 3, 3, 3, 3}}, // row 2: grade 1
        {13, 4, {2, 2, 2, 2, 2, 2}}, // row 3: grade 4, gender 0 only
    });
    struct Case {
        const char* m_pcWhat;
        std::uint8_t m_ucClass;
        std::uint8_t m_ucGender;
        std::uint8_t m_ucLowest;
        std::uint8_t m_ucHighest;
        AppearanceList m_kRows;
    };
    const Case cases[] = {
        {"line 1, gender 1, creation grades", 3, 1, 0, 0, {0, 1}},
        {"line 1, gender 0", 3, 0, 0, 0, {0}},
        {"line 11 (the second column), gender 0", 12, 0, 0, 0, {0, 1}},
        {"line 11, gender 1", 12, 1, 0, 0, {0}},
        {"line 6 (the third column): value 0 is for nobody", 7, 0, 0, 0, {0}},
        {"line 21: value 7 is for nobody", 21, 1, 0, 0, {0}},
        {"line 26", 27, 0, 0, 255, {0, 1, 2, 3}},
        {"grades up to 1", 1, 0, 0, 1, {0, 2}},
        {"only grade 4", 16, 0, 4, 4, {3}},
        {"line 0 is offered nothing", 28, 0, 0, 255, {}},
        {"class 0", 0, 1, 0, 255, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AppearanceHair(c.m_ucClass, c.m_ucGender, c.m_ucLowest, c.m_ucHighest), c.m_kRows)
            << c.m_pcWhat;
    }
    // The 99 is a marker that must survive in front of the new rows.
    AppearanceList list{99};
    ListHairStyles(3, 1, 0, list);
    EXPECT_EQ(list, (AppearanceList{99, 0, 1})) << "the list is appended to";

    // Lookup goes by the id stored in the row: id 12 sits at position 2.
    EXPECT_EQ(FindHairInfoById(12).Text(kHairInfoNameOffset), "Hair12");
    EXPECT_FALSE(FindHairInfoById(99));
}

TEST_F(AppearanceOptionsTest, FacesAndColoursByGradeOnly) {
    LoadGraded<FaceInfoTab>("FaceInfo.zrn", kFaceInfoGradeOffset, {0, 2, 0, 4, 1});
    LoadGraded<HairColorInfoTab>("HairColorInfo.zrn", kHairColorInfoGradeOffset, {4, 0, 4, 3});
    AppearanceList faces;
    ListFaces(0, faces);
    EXPECT_EQ(faces, (AppearanceList{0, 2}));
    faces.clear();
    ListFacesInGrades(1, 2, faces);
    // Matches keep table order and are not sorted by grade: row 1 has grade 2 and row 4 has grade
    // 1.
    EXPECT_EQ(faces, (AppearanceList{1, 4}));
    AppearanceList colors;
    ListHairColorsInGrades(4, 4, colors);
    EXPECT_EQ(colors, (AppearanceList{0, 2}));
    colors.clear();
    ListHairColors(3, colors);
    EXPECT_EQ(colors, (AppearanceList{1, 3}));
}

TEST_F(AppearanceOptionsTest, WithoutTablesNothingIsOffered) {
    // One list serves all three calls, so a row added by any of them would show.
    AppearanceList list;
    ListHairStyles(1, 0, 255, list);
    ListFaces(255, list);
    ListHairColors(255, list);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(FindHairInfoById(0));
    EXPECT_FALSE(FindChrCreateEquip(1, 1));
    EXPECT_EQ(GetChrCreateEquipCount(), 0u);
}

TEST_F(AppearanceOptionsTest, CreationEquipmentIsFoundByBothKeys) {
    ZrnWriter writer(ChrCreateEquipTab::kTableId);
    // Keys 6 and 0 each occur, but never in the same row, so the lookup of (6, 0) must fail; (1,
    // 1) occurs at positions 1 and 3.
    const std::pair<std::int32_t, std::uint8_t> keys[] = {{1, 0}, {1, 1}, {6, 1}, {1, 1}};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        ZrnRowBuilder row(200);
        row.I32(0, keys[i].first).U8(4, keys[i].second);
        // The text carries the row's position, which lets the lookups below tell the two (1, 1)
        // rows apart.
        row.Text(kChrCreateEquipItemOffset, kChrCreateEquipItemSize, "Item" + std::to_string(i));
        writer.AddRow(row);
    }
    m_kRoot.Write("ResSystem/ChrCreateEquip.zrn", writer);
    ASSERT_TRUE(ChrCreateEquipTab::Load("ResSystem\\ChrCreateEquip.zrn"));
    EXPECT_EQ(GetChrCreateEquipCount(), 4u);
    EXPECT_EQ(FindChrCreateEquip(1, 1).Text(kChrCreateEquipItemOffset, kChrCreateEquipItemSize),
              "Item1")
        << "the first of two matching rows";
    EXPECT_EQ(FindChrCreateEquip(6, 1).Text(kChrCreateEquipItemOffset, kChrCreateEquipItemSize),
              "Item2");
    EXPECT_FALSE(FindChrCreateEquip(6, 0));
}

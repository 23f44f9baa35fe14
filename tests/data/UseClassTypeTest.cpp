#include "data/UseClassType.h"

#include "data/DataTableRegistry.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "tests/data/DemoDataRoot.h"
#include "tools/demodata/DemoTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The demo data: ClassName.zrn names the 27 classes, UseClassTypeInfo.zrn rows 1 (every
// class), 2 (classes 1-5), 3 (class 3), 4 (classes 4 and 5); TextData holds the two
// texts of the line.
class UseClassTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseDataTables();
        DemoDataRoot::Use();
        ASSERT_TRUE(CharClass::Load("ResSystem\\ClassName.zrn"));
        ASSERT_TRUE(UseCalssTypeTable::Load("ResSystem\\UseClassTypeInfo.zrn"));
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
    }
    void TearDown() override { ReleaseDataTables(); }

    static std::string Line(std::uint64_t mask, std::size_t size = 256) {
        std::string buffer(size, '#');
        ClassMaskToText(mask, buffer.data(), size);
        return buffer.c_str();
    }
    static std::string Name(int jobClass) {
        return std::string(GetClassNameText(static_cast<std::uint8_t>(jobClass)));
    }
    static std::string CanUse() { return TextData::GetText(kClassesCanUseTextId); }
};

std::uint64_t Bits(std::initializer_list<int> classes) {
    std::uint64_t mask = 0;
    for (int n : classes) {
        mask |= std::uint64_t{1} << n;
    }
    return mask;
}

TEST_F(UseClassTypeTest, MasksFromRows) {
    EXPECT_EQ(GetUseClassMask(1), 0x0FFFFFFEu);
    EXPECT_EQ(GetUseClassMask(2), Bits({1, 2, 3, 4, 5}));
    EXPECT_EQ(GetUseClassMask(77), 0u);
    EXPECT_EQ(Name(3), DemoText("워리어"));
}

TEST_F(UseClassTypeTest, AllowedClassesLine) {
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(GetUseClassMask(1)), TextData::GetText(kAllClassesTextId));
    EXPECT_EQ(Line(GetUseClassMask(3)), Name(3) + " " + CanUse());
    // The group's first allowed class is its fourth with more allowed: names listed.
    EXPECT_EQ(Line(GetUseClassMask(4)), Name(4) + ", " + Name(5) + " " + CanUse());
    // One first class per present group, in the order 1, 11, 6, 16, 21, 26.
    EXPECT_EQ(Line(Bits({2, 7, 12, 26})),
              Name(2) + " " + Name(12) + " " + Name(7) + " " + Name(26) + " " + CanUse());
    // A buffer too small for a name stops the list but keeps the closing text if it fits.
    EXPECT_EQ(Line(Bits({1}), 4), "");
}

TEST_F(UseClassTypeTest, NamesTextStopsAtTwoNames) {
    std::string buffer(64, '#');
    ClassMaskNamesText(Bits({1, 6, 11}), buffer.data(), buffer.size());
    EXPECT_EQ(std::string(buffer.c_str()), Name(1) + ", " + Name(6));
    ClassMaskNamesText(Bits({1, 6}), buffer.data(), Name(1).size() + 3);
    EXPECT_EQ(std::string(buffer.c_str()), Name(1));
}

TEST_F(UseClassTypeTest, ClassesWithoutANameRowGiveEmptyNames) {
    ReleaseDataTables(); // no ClassName table: every name is empty
    std::string buffer(64, '#');
    ClassMaskNamesText(Bits({1, 6}), buffer.data(), buffer.size());
    EXPECT_EQ(std::string(buffer.c_str()), ", ");
    EXPECT_EQ(Line(Bits({3})), " " + CanUse());
}

TEST(ClassGroupTest, GroupsRacesAndFirstClasses) {
    EXPECT_TRUE(IsClassGroupInMask(Bits({28}), 0));
    EXPECT_FALSE(IsClassGroupInMask(std::uint64_t{1} << 40, 0)); // bits 32-63 are not read
    EXPECT_TRUE(IsClassGroupInMask(Bits({27}), 26));
    EXPECT_FALSE(IsClassGroupInMask(Bits({27}), 21));
    EXPECT_EQ(FirstClassInMask(Bits({3, 9}), 1), 3);
    EXPECT_EQ(FirstClassInMask(Bits({3, 9}), 4), 9);
    EXPECT_EQ(FirstClassInMask(~std::uint64_t{0}, 28), 0);
    EXPECT_EQ(GetRaceOfClass(1), 1);
    EXPECT_EQ(GetRaceOfClass(2), 0);
    EXPECT_EQ(GetRaceOfClass(26), 2);
    EXPECT_EQ(GetRaceOfClass(18), 3);
    EXPECT_EQ(GetClassGroup(14), 11);
    EXPECT_EQ(GetClassGroup(28), 0);
}

} // namespace

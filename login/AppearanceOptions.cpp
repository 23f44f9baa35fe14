/*
 * Chooses rows of the appearance tables by grade, and hair styles also by class line and gender,
 * and looks up single rows by their keys. Two templates walk a table in row order: one appends the
 * indices of the accepted rows to the caller's list, the other returns the first match. The list
 * functions do not clear the list they receive, so results can be joined. A table that is not
 * loaded counts as having no rows.
 */
#include "login/AppearanceOptions.h"

#include "data/ActorTables.h"
#include "data/UseClassType.h"

namespace {

// The gender bit must be 0 or 1; any other value passes with availability 3 alone. With bit 1,
// availability 1 passes and 2 does not.
bool HairAvailabilityAdmits(std::int32_t availability, std::uint8_t genderBit) {
    return availability == 3 || (availability == 1 && genderBit == 1) ||
           (availability == 2 && genderBit == 0);
}

// Appends the index of every row of the table that `admits` accepts.
template <class Table, class Admits> void AppendAppearanceRows(AppearanceList& out, Admits admits) {
    const Table* table = Table::GetInstance();
    const std::uint32_t count = table ? table->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (admits(table->GetRow(i))) {
            out.push_back(i);
        }
    }
}

// The first row of the table that `matches` accepts; empty when none.
template <class Table, class Matches> DataRow FirstAppearanceRow(Matches matches) {
    const Table* table = Table::GetInstance();
    const std::uint32_t count = table ? table->GetRowCount() : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const DataRow row = table->GetRow(i);
        if (matches(row)) {
            return row;
        }
    }
    return {};
}

// Both bounds are inclusive, so 0 to 0 lists grade 0 alone, and a lowest grade above the highest
// lists nothing.
template <class Table>
void AppendGradedAppearanceRows(std::size_t gradeOffset, std::uint8_t lowest, std::uint8_t highest,
                                AppearanceList& out) {
    AppendAppearanceRows<Table>(out, [&](const DataRow& row) {
        const std::uint8_t grade = row.U8(gradeOffset);
        return grade >= lowest && grade <= highest;
    });
}

} // namespace

std::uint8_t GetBaseClass(std::uint8_t jobClass) {
    return GetClassGroup(jobClass);
}

// The order is not numeric, as 11 comes before 6. Class 8 has the first class 6 and so gets index
// 2.
std::int32_t GetClassLineIndex(std::uint8_t firstClass) {
    switch (firstClass) {
    case 1:
        return 0;
    case 11:
        return 1;
    case 6:
        return 2;
    case 16:
        return 3;
    case 21:
        return 4;
    case 26:
        return 5;
    default:
        return -1;
    }
}

void ListHairStylesInGrades(std::uint8_t jobClass, std::uint8_t genderBit, std::uint8_t lowestGrade,
                            std::uint8_t highestGrade, AppearanceList& out) {
    const int column = GetClassLineIndex(GetBaseClass(jobClass));
    if (column < 0) {
        return;
    }
    // For class 13 the first class is 11 and the column 1, so the value is read at offset 66 + 4 =
    // 70.
    const std::size_t availability =
        kHairInfoAvailabilityOffset + 4 * static_cast<std::size_t>(column);
    AppendAppearanceRows<HairInfoTab>(out, [&](const DataRow& row) {
        const std::uint8_t grade = row.U8(kHairInfoGradeOffset);
        return HairAvailabilityAdmits(row.I32(availability), genderBit) && grade >= lowestGrade &&
               grade <= highestGrade;
    });
}

void ListHairStyles(std::uint8_t jobClass, std::uint8_t genderBit, std::uint8_t highestGrade,
                    AppearanceList& out) {
    ListHairStylesInGrades(jobClass, genderBit, 0, highestGrade, out);
}

void ListFacesInGrades(std::uint8_t lowestGrade, std::uint8_t highestGrade, AppearanceList& out) {
    AppendGradedAppearanceRows<FaceInfoTab>(kFaceInfoGradeOffset, lowestGrade, highestGrade, out);
}

void ListFaces(std::uint8_t highestGrade, AppearanceList& out) {
    ListFacesInGrades(0, highestGrade, out);
}

void ListHairColorsInGrades(std::uint8_t lowestGrade, std::uint8_t highestGrade,
                            AppearanceList& out) {
    AppendGradedAppearanceRows<HairColorInfoTab>(kHairColorInfoGradeOffset, lowestGrade,
                                                 highestGrade, out);
}

void ListHairColors(std::uint8_t highestGrade, AppearanceList& out) {
    ListHairColorsInGrades(0, highestGrade, out);
}

DataRow FindHairInfoById(std::uint8_t hair) {
    return FirstAppearanceRow<HairInfoTab>([hair](const DataRow& row) {
        // The length test comes first, so a row too short to hold an id is passed over instead of
        // read.
        return row.Has(kHairInfoIdOffset, 1) && row.U8(kHairInfoIdOffset) == hair;
    });
}

DataRow FindChrCreateEquip(std::int32_t lineKey, std::uint8_t secondKey) {
    return FirstAppearanceRow<ChrCreateEquipTab>([lineKey, secondKey](const DataRow& row) {
        // Five bytes cover both keys: the line key in bytes 0 to 3 and the second key in byte 4.
        return row.Has(0, 5) && row.I32(0) == lineKey && row.U8(4) == secondKey;
    });
}

std::uint32_t GetChrCreateEquipCount() {
    const ChrCreateEquipTab* table = ChrCreateEquipTab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

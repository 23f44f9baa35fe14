#pragma once
// What character creation and the hair shop may offer: the hair styles, faces and hair
// colours a character can pick (row indices of their tables, in table order), the first
// class of a job-class line and the default creation equipment. Everything is read from
// the data tables; nothing is kept.

#include "data/DataRow.h"

#include <cstdint>
#include <vector>

// Row indices of an appearance table, in table order; the first is the default choice.
using AppearanceList = std::vector<std::uint32_t>;

// HairInfo.zrn row fields.
inline constexpr std::size_t kHairInfoIdOffset = 0;
inline constexpr std::size_t kHairInfoNameOffset = 33;
inline constexpr std::size_t kHairInfoGradeOffset = 65;
// Six 32-bit availability values, for the class lines 1, 11, 6, 16, 21 and 26 in this
// order: 3 both genders, 1 gender bit 1 only, 2 gender bit 0 only, else not offered.
inline constexpr std::size_t kHairInfoAvailabilityOffset = 66;
// FaceInfo.zrn and HairColorInfo.zrn row fields.
inline constexpr std::size_t kFaceInfoNameOffset = 1;
inline constexpr std::size_t kFaceInfoGradeOffset = 33;
inline constexpr std::size_t kHairColorInfoNameOffset = 16;
inline constexpr std::size_t kHairColorInfoGradeOffset = 61;
// ChrCreateEquip.zrn row fields: a 32-bit line key, a second key byte and six item
// index names of 32 bytes.
inline constexpr std::size_t kChrCreateEquipItemOffset = 5;
inline constexpr std::size_t kChrCreateEquipItemSize = 32;
inline constexpr std::size_t kChrCreateEquipItemCount = 6;

// The first class of a job class's line: 1-5 → 1, 6-10 → 6, 11-15 → 11, 16-20 → 16,
// 21-25 → 21, 26-27 → 26, anything else → 0.
std::uint8_t GetBaseClass(std::uint8_t jobClass);
// The place of a line's first class in the order 1, 11, 6, 16, 21, 26: the hair
// availability column and the default-equipment line key of the line; -1 for any other
// class.
std::int32_t GetClassLineIndex(std::uint8_t firstClass);

// Appends every hair style offered to the class's line and gender whose grade lies in
// the range (nothing for a class of line 0).
void ListHairStyles(std::uint8_t jobClass, std::uint8_t genderBit, std::uint8_t highestGrade,
                    AppearanceList& out);
void ListHairStylesInGrades(std::uint8_t jobClass, std::uint8_t genderBit, std::uint8_t lowestGrade,
                            std::uint8_t highestGrade, AppearanceList& out);
// Faces and hair colours depend on neither class nor gender.
void ListFaces(std::uint8_t highestGrade, AppearanceList& out);
void ListFacesInGrades(std::uint8_t lowestGrade, std::uint8_t highestGrade, AppearanceList& out);
void ListHairColors(std::uint8_t highestGrade, AppearanceList& out);
void ListHairColorsInGrades(std::uint8_t lowestGrade, std::uint8_t highestGrade,
                            AppearanceList& out);

// The first HairInfo row whose id is the shape record's hair byte; empty when none.
DataRow FindHairInfoById(std::uint8_t hair);
// The first ChrCreateEquip row with both keys; empty when none.
DataRow FindChrCreateEquip(std::int32_t lineKey, std::uint8_t secondKey);
// The number of ChrCreateEquip rows (0 when the table is not loaded).
std::uint32_t GetChrCreateEquipCount();

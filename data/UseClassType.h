#pragma once
// Job-class masks. Items and skills name an id of "UseClassTypeInfo.zrn", whose row holds
// one flag byte per job class (1-27); the mask has bit N set for an allowed class N. Job
// classes form six groups of consecutive numbers named by their first class: 1 (1-5),
// 6 (6-10), 11 (11-15), 16 (16-20), 21 (21-25), 26 (26-27); 28 and above: group 0.

#include "data/ITableBase.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Row view: 0 u32 id, 3 + N the flag byte of class N (N = 1-27).
class UseClassTypeInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint32_t GetId() const { return U32(0); }
    std::uint8_t GetClassFlag(int jobClass) const {
        return jobClass >= 1 && jobClass <= 27 ? U8(3 + static_cast<std::size_t>(jobClass)) : 0;
    }
};

class UseCalssTypeTable : public ITableBase<UseClassTypeInfo, UseCalssTypeTable> {
public:
    static constexpr std::uint32_t kTableId = 1162;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

    // The first row whose id equals the key; empty when none or no table.
    static UseClassTypeInfo Find(std::uint32_t id);
};

constexpr int kLastJobClass = 27;
// The texts of the allowed-classes line of the item tooltip (TextData).
constexpr std::uint32_t kAllClassesTextId = 0x96FED6E1;
constexpr std::uint32_t kClassesCanUseTextId = 0xEA04D9F3;

// The class mask of a row id: the sum over N = 1-27 of the flag byte of N shifted left
// by N; 0 when no row has the id.
std::uint64_t GetUseClassMask(std::uint32_t id);
// The group of a job class (1, 6, 11, 16, 21, 26, or 0 for 28 and above and for 0).
std::uint8_t GetClassGroup(std::uint8_t jobClass);
// Whether some bit N (1-31) of the mask's low 32 bits belongs to the group.
bool IsClassGroupInMask(std::uint64_t mask, std::uint8_t group);
// The smallest allowed N with start <= N <= 27; 0 when none.
std::uint8_t FirstClassInMask(std::uint64_t mask, std::uint8_t start);
// 1 for classes 1, 3, 5, 6, 8, 9, 21-25; 2 for 11, 13, 15, 26, 27; 3 for 16, 18, 20; 0
// for every other class.
std::uint8_t GetRaceOfClass(std::uint8_t jobClass);
// The display name of a job class: the text at offset 21 of the ClassName.zrn row whose
// number is the class; empty without a row.
std::string_view GetClassNameText(std::uint8_t jobClass);
// The names of the first allowed classes joined by ", " (at most two, and only what fits
// the buffer).
void ClassMaskNamesText(std::uint64_t mask, char* buffer, std::size_t size);
// The tooltip's allowed-classes line.
void ClassMaskToText(std::uint64_t mask, char* buffer, std::size_t size);

/*
 * Turns the class flags of a table row into a bit mask, and a mask into the tooltip line of who
 * may use something. ClassMaskToText picks between one text for all groups, one class name per
 * group and a short list of names. Text is built in the caller's buffer by appending whole pieces,
 * so a piece that does not fit is left out, not cut.
 */
#include "data/UseClassType.h"

#include "data/RowScanTables.h"
#include "data/TextData.h"

#include <cstring>

namespace {

// The order in which the groups appear in the line: 11 comes before 6.
constexpr std::uint8_t kGroupOrder[] = {1, 11, 6, 16, 21, 26};

// The fourth class of each group of kGroupOrder: a first allowed class there means the
// line lists names instead of the group.
std::uint8_t FourthClassOfGroup(std::uint8_t group) {
    switch (group) {
    case 1:
        return 4;
    case 11:
        return 14;
    case 6:
        return 9;
    case 16:
        return 19;
    case 21:
        return 24;
    case 26:
        return 27;
    default:
        return 0;
    }
}

// Appends the text when it fits whole with its terminator; false otherwise.
bool AppendClassType(char* buffer, std::size_t size, std::string_view text) {
    // The buffer must already hold a terminated text. With size 8 and "abc" in it, 4 more
    // characters fit.
    const std::size_t length = std::strlen(buffer);
    if (length + text.size() >= size) {
        return false;
    }
    std::memcpy(buffer + length, text.data(), text.size());
    buffer[length + text.size()] = '\0';
    return true;
}

} // namespace

UseClassTypeInfo UseCalssTypeTable::Find(std::uint32_t id) {
    const UseCalssTypeTable* table = GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const UseClassTypeInfo row = table->GetRow(i);
        if (row.Has(0, 4) && row.GetId() == id) {
            return row;
        }
    }
    return {};
}

std::uint64_t GetUseClassMask(std::uint32_t id) {
    const UseClassTypeInfo row = UseCalssTypeTable::Find(id);
    if (!row) {
        return 0;
    }
    std::uint64_t mask = 0;
    for (int n = 1; n <= kLastJobClass; ++n) {
        // Bit N stands for class N as long as the flags are 0 or 1: flags for classes 1 and 3 give
        // 2 + 8 = 10.
        mask += static_cast<std::uint64_t>(row.GetClassFlag(n)) << n;
    }
    return mask;
}

std::uint8_t GetClassGroup(std::uint8_t jobClass) {
    if (jobClass >= 1 && jobClass <= 25) {
        // Integer division drops the place within the group: 13 gives 12 / 5 * 5 + 1 = 11.
        return static_cast<std::uint8_t>((jobClass - 1) / 5 * 5 + 1);
    }
    return jobClass == 26 || jobClass == 27 ? 26 : 0;
}

bool IsClassGroupInMask(std::uint64_t mask, std::uint8_t group) {
    for (std::uint8_t n = 1; n <= 31; ++n) {
        if ((mask >> n & 1) && GetClassGroup(n) == group) {
            return true;
        }
    }
    return false;
}

std::uint8_t FirstClassInMask(std::uint64_t mask, std::uint8_t start) {
    // The search runs on past the group of `start`: with mask 64, start 1 gives 6. ClassMaskToText
    // asks just for groups that are present, so there the result lies in the group.
    for (int n = start; n <= kLastJobClass; ++n) {
        if (n >= 0 && (mask >> n & 1)) {
            return static_cast<std::uint8_t>(n);
        }
    }
    return 0;
}

std::uint8_t GetRaceOfClass(std::uint8_t jobClass) {
    switch (jobClass) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 8:
    case 9:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        return 1;
    case 11:
    case 13:
    case 15:
    case 26:
    case 27:
        return 2;
    case 16:
    case 18:
    case 20:
        return 3;
    default:
        return 0;
    }
}

std::string_view GetClassNameText(std::uint8_t jobClass) {
    const CharClass* table = CharClass::GetInstance();
    return table ? table->GetRow(jobClass).Text(21) : std::string_view();
}

void ClassMaskNamesText(std::uint64_t mask, char* buffer, std::size_t size) {
    if (!buffer || size == 0) {
        return;
    }
    buffer[0] = '\0';
    int taken = 0;
    for (int n = 1; n <= kLastJobClass; ++n) {
        if (!(mask >> n & 1)) {
            continue;
        }
        const std::string_view name = GetClassNameText(static_cast<std::uint8_t>(n));
        // Stops at the third allowed class. Room for ", " is counted even for the first name, and
        // before anything is appended, so a separator is not written without room for its name.
        if (++taken == 3 || std::strlen(buffer) + name.size() + 2 >= size) {
            return;
        }
        if (taken > 1) {
            AppendClassType(buffer, size, ", ");
        }
        AppendClassType(buffer, size, name);
    }
}

void ClassMaskToText(std::uint64_t mask, char* buffer, std::size_t size) {
    if (!buffer || size == 0) {
        return;
    }
    buffer[0] = '\0';
    bool present[6];
    bool all = true;
    bool any = false;
    for (int g = 0; g < 6; ++g) {
        present[g] = IsClassGroupInMask(mask, kGroupOrder[g]);
        // One allowed class in each group is enough for the all-classes text.
        all = all && present[g];
        any = any || present[g];
    }
    if (all) {
        AppendClassType(buffer, size, TextData::GetText(kAllClassesTextId));
        return;
    }
    for (int g = 0; g < 6; ++g) {
        if (!present[g]) {
            continue;
        }
        const std::uint8_t first = FirstClassInMask(mask, kGroupOrder[g]);
        // Holds when the group's first allowed class is its fourth and another bit is set too:
        // bits 4 and 5 give 48 > 16, while bit 4 alone gives 16 > 16, which fails, and the class
        // is named as a group.
        if (first == FourthClassOfGroup(kGroupOrder[g]) &&
            static_cast<std::int64_t>(mask) > static_cast<std::int64_t>(1) << first) {
            // Starts the buffer afresh, so group names appended in earlier rounds are replaced.
            ClassMaskNamesText(mask, buffer, size);
            const char* tail = TextData::GetText(kClassesCanUseTextId);
            if (std::strlen(buffer) + std::strlen(tail) + 2 < size) {
                AppendClassType(buffer, size, " ");
                AppendClassType(buffer, size, tail);
            }
            return;
        }
        const std::string_view name = GetClassNameText(first);
        if (std::strlen(buffer) + name.size() + 1 >= size) {
            // The closing text is still tried below and is left out if it does not fit.
            break;
        }
        AppendClassType(buffer, size, name);
        AppendClassType(buffer, size, " ");
    }
    if (any) {
        AppendClassType(buffer, size, TextData::GetText(kClassesCanUseTextId));
    }
}

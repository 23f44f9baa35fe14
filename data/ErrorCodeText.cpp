/*
 * Turns a 16-bit result code into display text. Sorted range lists decide which of three text
 * tables holds the code, and the row id is then formed from the code itself or from the code whose
 * text it shares. GetErrorCodeText answers the fixed codes first, then asks FindErrorCodeText for
 * table and row, reads the text and fills in a value for three format codes. A code without a row
 * gets the generic text and its number. The range and sharing lists are binary searched, so they
 * must stay in ascending order.
 */
#include "data/ErrorCodeText.h"

#include "data/DataServices.h"
#include "data/FormatTempString.h"
#include "data/SingleDataTable.h"
#include "data/TextData.h"

#include <algorithm>
#include <iterator>

namespace {

// Both ends are inclusive; a single code is written with the same number twice, as in {66, 66}.
struct CodeRange {
    std::uint16_t m_usFirst;
    std::uint16_t m_usLast;
};

// Result codes whose text is a row of TextData, TextData2 and TextData3.
constexpr CodeRange kTextDataCodes[] = {
    {66, 66},     {68, 69},       {71, 75},       {81, 81},       {1218, 1225},   {1227, 1235},
    {1793, 1793}, {1796, 1796},   {1800, 1805},   {1808, 1809},   {1811, 1811},   {1815, 1815},
    {1821, 1821}, {4611, 4611},   {4801, 4809},   {4865, 4874},   {4929, 4931},   {4993, 4995},
    {5000, 5000}, {5761, 5772},   {5953, 5961},   {5963, 5963},   {5965, 5966},   {5968, 5968},
    {5976, 5976}, {5984, 5984},   {5992, 5997},   {6594, 6596},   {6722, 6723},   {6746, 6747},
    {7879, 7879}, {12585, 12585}, {12587, 12588}, {12590, 12590}, {12592, 12594}, {14279, 14279},
};
// Ranges within a list must ascend and not overlap, because InRanges tests only one candidate
// range per code.
constexpr CodeRange kTextData2Codes[] = {
    {844, 846},     {911, 912},     {1238, 1238},   {1369, 1369},   {1794, 1794},   {1818, 1820},
    {2130, 2130},   {2888, 2888},   {4291, 4291},   {4482, 4512},   {4546, 4559},   {4561, 4569},
    {4571, 4575},   {4577, 4578},   {5379, 5379},   {5825, 5829},   {5834, 5838},   {5900, 5903},
    {5964, 5964},   {5998, 5998},   {6727, 6734},   {6751, 6756},   {6769, 6774},   {6776, 6781},
    {6977, 6982},   {6984, 6996},   {7017, 7018},   {7171, 7172},   {7175, 7176},   {7209, 7211},
    {7242, 7242},   {7300, 7304},   {7318, 7318},   {7353, 7357},   {7368, 7369},   {7371, 7372},
    {7384, 7384},   {7616, 7616},   {7618, 7620},   {7809, 7815},   {7877, 7878},   {7881, 7886},
    {7888, 7888},   {7898, 7898},   {7906, 7907},   {7921, 7923},   {7928, 7930},   {7936, 7938},
    {7944, 7946},   {7952, 7954},   {7961, 7961},   {8004, 8005},   {8012, 8012},   {8193, 8197},
    {8201, 8201},   {8321, 8326},   {8328, 8328},   {8337, 8341},   {8353, 8357},   {8545, 8547},
    {8554, 8555},   {8562, 8562},   {9749, 9749},   {9751, 9751},   {9755, 9755},   {9782, 9783},
    {9786, 9787},   {9799, 9800},   {9802, 9802},   {9814, 9814},   {10370, 10370}, {10372, 10373},
    {10375, 10375}, {10378, 10383}, {11009, 11010}, {11073, 11075}, {11137, 11138}, {11153, 11158},
    {11169, 11171}, {11177, 11182}, {11201, 11203}, {12393, 12399}, {12417, 12422}, {12433, 12438},
    {12456, 12456}, {12458, 12459}, {12586, 12586}, {12591, 12591},
};
// The three format codes are left out here and matched by name in FindErrorCodeText; 12884, for
// example, lies in the gap between {12882, 12883} and {12885, 12886}.
constexpr CodeRange kTextData3Codes[] = {
    {1242, 1242},   {3355, 3355},   {8327, 8327},   {12400, 12400}, {12460, 12460},
    {12697, 12702}, {12843, 12843}, {12846, 12846}, {12882, 12883}, {12885, 12886},
    {13377, 13382}, {13400, 13400}, {13404, 13406}, {13408, 13408}, {13441, 13442},
    {13521, 13526}, {13528, 13533}, {13913, 13916}, {14274, 14276}, {14278, 14278},
};

// Codes that show the text of another code: {code, code whose text it shows}.
constexpr struct {
    // The search key of SharedTextCode: entries ascend by this field, and a code may appear here
    // once.
    std::uint16_t m_usCode;
    // Used as it is, without a second search, so it must be a code that has its own row and not
    // one that is itself redirected.
    std::uint16_t m_usSharedWith;
} kSharedTexts[] = {
    {912, 911},     {2888, 2130},   {4488, 1820},   {4550, 1819},   {4552, 1818},   {4563, 4548},
    {4806, 4805},   {4865, 4801},   {4866, 4801},   {4869, 4803},   {4929, 4801},   {4993, 4801},
    {5838, 5835},   {6723, 5766},   {6728, 6727},   {6729, 6727},   {6731, 6730},   {6734, 6733},
    {6746, 6722},   {6747, 5766},   {6752, 6751},   {6753, 6751},   {6754, 6730},   {6755, 6730},
    {6781, 6769},   {7175, 7172},   {7176, 7171},   {7813, 7812},   {7814, 7812},   {7815, 7812},
    {7879, 1220},   {7883, 7882},   {7884, 7882},   {7885, 7877},   {7888, 1238},   {7907, 7877},
    {7922, 7877},   {7928, 7877},   {7929, 7921},   {7936, 7877},   {7937, 7921},   {7938, 7930},
    {7944, 7877},   {7945, 7921},   {7952, 7877},   {7953, 7921},   {8196, 844},    {8337, 8321},
    {8338, 8322},   {8353, 8321},   {8354, 8322},   {8356, 8340},   {8554, 8545},   {8562, 8545},
    {9749, 7301},   {9751, 7304},   {9755, 7302},   {9782, 7355},   {9783, 7356},   {9786, 7353},
    {9787, 7354},   {9799, 7368},   {9800, 7369},   {9802, 7371},   {9814, 7384},   {10378, 10372},
    {10379, 10372}, {10381, 10380}, {10382, 10380}, {10383, 10375}, {12393, 4291},  {12585, 1793},
    {12586, 1794},  {12587, 1808},  {12588, 1800},  {12698, 3355},  {12883, 12882}, {12886, 12885},
    {13378, 13377}, {13380, 13379}, {13382, 13381}, {13405, 13404}, {13406, 13377}, {13408, 13377},
    {13522, 13521}, {13525, 13521}, {13528, 13526}, {13529, 13526}, {13530, 13526}, {13531, 13526},
    {13532, 13526}, {13533, 13521}, {13915, 13914}, {14279, 1821},
};

// Finds the first range whose end is not below the code, then checks that range's start. In
// kTextDataCodes, 69 stops at {68, 69} and is inside; 70 stops at {71, 75} and fails because 71 is
// greater than 70.
template <std::size_t N> bool InRanges(const CodeRange (&ranges)[N], std::uint16_t code) {
    const auto found =
        std::lower_bound(std::begin(ranges), std::end(ranges), code,
                         [](const CodeRange& r, std::uint16_t c) { return r.m_usLast < c; });
    // A code above the last range gives the end iterator, which must be ruled out before it is
    // read.
    return found != std::end(ranges) && found->m_usFirst <= code;
}

std::uint16_t SharedTextCode(std::uint16_t code) {
    const auto found =
        std::lower_bound(std::begin(kSharedTexts), std::end(kSharedTexts), code,
                         [](const auto& s, std::uint16_t c) { return s.m_usCode < c; });
    // The search stops at the next larger key when there is no exact match, so equality is tested
    // too: 913 stops at {2888, 2130} and comes back as 913.
    return found != std::end(kSharedTexts) && found->m_usCode == code ? found->m_usSharedWith
                                                                      : code;
}

const char* LookUp(const ErrorCodeTextRef& ref) {
    switch (ref.m_ucTable) {
    case 1:
        return TextData::GetText(ref.m_uiTextId);
    case 2:
        return TextData2::GetText(ref.m_uiTextId);
    case 3:
        return TextData3::GetText(ref.m_uiTextId);
    default:
        // FindErrorCodeText stores only 1 to 3; any other table number yields an empty text
        // instead of a null pointer.
        return "";
    }
}

} // namespace

bool FindErrorCodeText(std::uint16_t code, ErrorCodeTextRef& ref) {
    std::uint8_t table = 0;
    if (InRanges(kTextDataCodes, code)) {
        table = 1;
    } else if (InRanges(kTextData2Codes, code)) {
        table = 2;
    } else if (InRanges(kTextData3Codes, code) || code == kLimitRandomOptionCode ||
               code == kMixMinUpgradeCode || code == kAddMixItemCode) {
        table = 3;
    } else {
        // The caller's ref is left unwritten on this path.
        return false;
    }
    // The table comes from the code itself, not from the code it shares with, so both codes of a
    // pair must belong to the same table: 7879 and 1220 are both in kTextDataCodes.
    ref.m_ucTable = table;
    // Code 4866 shares the text of 4801 and gets id 204801; code 71 has no sharing entry and gets
    // 200071.
    ref.m_uiTextId = kErrorCodeTextIdBase + SharedTextCode(code);
    return true;
}

const char* GetErrorCodeText(std::uint16_t code) {
    // None of these codes lies in a range list, so without this switch they would show the generic
    // text.
    switch (code) {
    case 67:
    case 70:
        return "DB error";
    case 1822:
    case 3275:
    case 5313:
    case 5314:
    case 5315:
    case 7009:
        return "";
    default:
        break;
    }
    ErrorCodeTextRef ref;
    if (!FindErrorCodeText(code, ref)) {
        // The table text is passed as an argument, not as the format, so a percent sign in it is
        // printed unchanged.
        return FormatTempString("%s: %d", TextData::GetText(kGenericErrorTextId),
                                static_cast<int>(code));
    }
    const char* text = LookUp(ref);
    switch (code) {
    case kLimitRandomOptionCode:
        return FormatTempStringChecked(
            text, {static_cast<int>(SingleDataTable::GetValue("LimitRandomOption"))});
    case kMixMinUpgradeCode:
        return FormatTempStringChecked(
            text, {static_cast<int>(SingleDataTable::GetValue("MixMinUpgrade"))});
    case kAddMixItemCode: {
        const std::uint16_t itemId = SingleDataTable::GetValue("AddMixItem");
        const DataServices& services = GetDataServices();
        // The name callback may be unset; the name is then empty and the text is still formatted.
        const std::string name =
            services.m_kItemNameById ? services.m_kItemNameById(itemId) : std::string();
        // The view into the local name is needed only during this call, since the result is copied
        // into a static buffer.
        return FormatTempStringChecked(text, {std::string_view(name)});
    }
    default:
        return text;
    }
}

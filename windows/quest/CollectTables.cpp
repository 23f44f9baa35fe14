/*
 * Reads the collection tables row by row and turns their fields into lookups, counts and display
 * strings. Single-row finds go through FirstTableRow, while the counts and indexed reads share two
 * templates that treat an unloaded table as having no rows. Nothing is cached: each call walks its
 * table again, and a failed lookup gives an empty DataRow that callers test before using.
 */
#include "windows/quest/CollectTables.h"

#include "app/ResourcePaths.h"
#include "data/CheckedFormat.h"
#include "data/GameInfoTables.h"
#include "data/TextData.h"

namespace {

constexpr std::uint32_t kCollectSerialLineText2 = 0x73A0CCBB;
// Indexed by grade, so the order must stay that of grades 0 to 3.
constexpr std::uint32_t kCollectGradeNameText2[kCollectGradeCount] = {0xFF43606C, 0xFF434E6C, 0xFF434F6C,
                                                                       0xFF43506C};

template <class Tab> std::uint32_t CollectRows() {
    const Tab* pkTable = Tab::GetInstance();
    return pkTable ? pkTable->GetRowCount() : 0;
}

template <class Tab> DataRow CollectRowAt(std::uint32_t uiIndex) {
    const Tab* pkTable = Tab::GetInstance();
    // The table is tested before its row count, so an unloaded table and an index past the end
    // both give an empty row.
    return pkTable && uiIndex < pkTable->GetRowCount() ? pkTable->GetRow(uiIndex) : DataRow();
}

} // namespace

// The column holds 16 bits, so a card id above 65,535 finds nothing.
DataRow FindCollectCard(std::uint32_t uiCardId) {
    return FirstTableRow<CollectCardTab>(
        [uiCardId](const DataRow& kRow) { return kRow.U16(CollectCardRow::kIdAt) == uiCardId; });
}

DataRow FindCollectCardView(std::uint32_t uiCardId) {
    return FirstTableRow<CollectCardViewTab>(
        [uiCardId](const DataRow& kRow) { return kRow.U16(CollectCardViewRow::kIdAt) == uiCardId; });
}

DataRow FindCollectCardByName(std::string_view kInxName) {
    return FirstTableRow<CollectCardTab>([kInxName](const DataRow& kRow) {
        return kRow.Text(CollectCardRow::kNameAt, CollectCardRow::kNameSize) == kInxName;
    });
}

// Titles refer to cards by inx name, not id; a caller holding an id has to find the card row first
// and pass its name.
DataRow FindCollectCardTitle(std::string_view kInxName) {
    return FirstTableRow<CollectCardTitleTab>([kInxName](const DataRow& kRow) {
        return kRow.Text(CollectTitleRow::kCardAt, CollectTitleRow::kCardSize) == kInxName;
    });
}

DataRow FindCollectCardGroupDesc(std::uint32_t uiGroupId) {
    return FirstTableRow<CollectCardGroupDescTab>(
        [uiGroupId](const DataRow& kRow) { return kRow.U32(CollectGroupRow::kIdAt) == uiGroupId; });
}

std::uint32_t CollectCardRowCount() {
    return CollectRows<CollectCardTab>();
}

DataRow CollectCardRowAt(std::uint32_t uiIndex) {
    return CollectRowAt<CollectCardTab>(uiIndex);
}

std::uint32_t CollectRewardRowCount() {
    return CollectRows<CollectCardRewardTab>();
}

DataRow CollectRewardRowAt(std::uint32_t uiIndex) {
    return CollectRowAt<CollectCardRewardTab>(uiIndex);
}

std::uint32_t CountCollectCards() {
    return CollectCardRowCount();
}

std::uint32_t CountCollectCardsOfGrade(std::uint32_t uiGrade) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < CollectCardRowCount(); ++i) {
        const DataRow kRow = CollectCardRowAt(i);
        if (kRow && kRow.U32(CollectCardRow::kGradeAt) == uiGrade) {
            ++uiCount;
        }
    }
    return uiCount;
}

// A reward has one row per item, so repeated ids must count once: matching rows with ids 7, 7, 8
// give 2. uiLast moves only on a counted row, so rows of other categories in between do not make a
// reward count twice. As it starts at 0, a leading id of 0 is not counted.
std::uint32_t CountCollectRewards(std::uint32_t uiCategory) {
    std::uint32_t uiCount = 0;
    std::uint32_t uiLast = 0;
    for (std::uint32_t i = 0; i < CollectRewardRowCount(); ++i) {
        const DataRow kRow = CollectRewardRowAt(i);
        const std::uint32_t uiId = kRow.U16(CollectRewardRow::kIdAt);
        if (kRow && uiId != uiLast && kRow.U32(CollectRewardRow::kCategoryAt) == uiCategory) {
            ++uiCount;
            uiLast = uiId;
        }
    }
    return uiCount;
}

std::uint32_t CountCollectRewardRows(std::uint32_t uiRewardId) {
    std::uint32_t uiCount = 0;
    for (std::uint32_t i = 0; i < CollectRewardRowCount(); ++i) {
        const DataRow kRow = CollectRewardRowAt(i);
        if (kRow && kRow.U16(CollectRewardRow::kIdAt) == uiRewardId) {
            ++uiCount;
        }
    }
    return uiCount;
}

DataRow FindCollectRewardRow(std::uint32_t uiRewardId, std::uint32_t uiIndex) {
    std::uint32_t uiSeen = 0;
    for (std::uint32_t i = 0; i < CollectRewardRowCount(); ++i) {
        const DataRow kRow = CollectRewardRowAt(i);
        // uiSeen grows only on rows of this reward, because the id test comes first. For index 1
        // the first match compares 0 and goes on, and the second compares 1 and is returned.
        if (kRow && kRow.U16(CollectRewardRow::kIdAt) == uiRewardId && uiSeen++ == uiIndex) {
            return kRow;
        }
    }
    return {};
}

// Serial 1,234,567 gives 64 + 1 = 65, the letter A, then 234,567 / 10,000 = 23 and the last part
// 4,567. Letters A to Z cover serials 1,000,000 to 26,999,999; below that the character is @. The
// parts are plain numbers, so any zero padding is up to the format text.
CollectSerialParts SplitCollectSerial(std::uint32_t uiSerial) {
    CollectSerialParts kParts;
    // 4,294 million at most: the letter stays a byte.
    kParts.m_cLetter = static_cast<char>(64 + uiSerial / 1000000);
    kParts.m_uiMiddle = (uiSerial % 1000000) / 10000;
    kParts.m_uiLast = uiSerial % 10000;
    return kParts;
}

std::string CollectGradeName(std::uint32_t uiGrade) {
    return uiGrade < kCollectGradeCount ? std::string(TextData2::GetText(kCollectGradeNameText2[uiGrade]))
                                        : std::string();
}

// The argument order is fixed by the format text. The letter is passed as a one-character string,
// and the serial head is widened from a byte so that it is formatted as a number.
std::string FormatCollectSerialLine(const DataRow& kView, std::uint32_t uiGrade, std::uint32_t uiSerial) {
    const CollectSerialParts kParts = SplitCollectSerial(uiSerial);
    const std::string kGrade = CollectGradeName(uiGrade);
    const char acLetter[2] = {kParts.m_cLetter, '\0'};
    return FormatChecked(TextData2::GetText(kCollectSerialLineText2),
                         {FormatArg(static_cast<std::uint32_t>(kView.U8(CollectCardViewRow::kSerialHeadAt))),
                          FormatArg(kGrade.c_str()), FormatArg(acLetter), FormatArg(kParts.m_uiMiddle),
                          FormatArg(kParts.m_uiLast)});
}

// A view row with image a01 gives Collect\Max\a01.png when bLarge is set, behind the menu resource
// path.
std::string CollectPicturePath(const DataRow& kView, bool bLarge) {
    return std::string(GetMenuResourcePath()) + (bLarge ? "Collect\\Max\\" : "Collect\\Min\\") +
           std::string(kView.Text(CollectCardViewRow::kImageAt, CollectCardViewRow::kImageSize)) + ".png";
}

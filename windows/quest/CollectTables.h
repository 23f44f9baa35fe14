#pragma once
// The five collection tables as the collection windows read them: cards, their views,
// group descriptions, rewards (one row per item of a reward, the rows of one reward next
// to each other) and the cards that grant a character title. Every lookup walks the rows
// in order and takes the first match; an unloaded table matches nothing.

#include "data/DataRow.h"

#include <cstdint>
#include <string>
#include <string_view>

// Card grades 0-3 (S, A, B, C); reward categories 0 (all grades) and grade + 1.
inline constexpr std::uint32_t kCollectGradeCount = 4;
inline constexpr std::uint32_t kCollectCategoryCount = 5;
// The letters of the grades in layout node names, in grade order.
inline constexpr const char* kCollectGradeLetters[kCollectGradeCount] = {"S", "A", "B", "C"};

// CollectCard rows: id, inx name, grade, group.
struct CollectCardRow {
    static constexpr std::size_t kIdAt = 0;
    static constexpr std::size_t kNameAt = 2;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kGradeAt = 34;
    static constexpr std::size_t kGroupAt = 38;
};
// CollectCardView rows: id, picture name, shown name, description, monster, serial head.
struct CollectCardViewRow {
    static constexpr std::size_t kIdAt = 0;
    static constexpr std::size_t kImageAt = 2;
    static constexpr std::size_t kImageSize = 32;
    static constexpr std::size_t kNameAt = 34;
    static constexpr std::size_t kNameSize = 64;
    static constexpr std::size_t kDescAt = 98;
    static constexpr std::size_t kDescSize = 256;
    static constexpr std::size_t kMobAt = 354;
    static constexpr std::size_t kMobSize = 32;
    static constexpr std::size_t kSerialHeadAt = 386;
};
// CollectCardReward rows: reward id, category, required count, item inx name, count.
struct CollectRewardRow {
    static constexpr std::size_t kIdAt = 0;
    static constexpr std::size_t kCategoryAt = 2;
    static constexpr std::size_t kRequiredAt = 6;
    static constexpr std::size_t kItemAt = 8;
    static constexpr std::size_t kItemSize = 64;
    static constexpr std::size_t kCountAt = 72;
};
// CollectCardGroupDesc rows: group id, description; CollectCardTitle rows: title index,
// card inx name.
struct CollectGroupRow {
    static constexpr std::size_t kIdAt = 0;
    static constexpr std::size_t kTextAt = 4;
    static constexpr std::size_t kTextSize = 72;
};
struct CollectTitleRow {
    static constexpr std::size_t kTitleAt = 0;
    static constexpr std::size_t kCardAt = 4;
    static constexpr std::size_t kCardSize = 32;
};

DataRow FindCollectCard(std::uint32_t uiCardId);
DataRow FindCollectCardView(std::uint32_t uiCardId);
DataRow FindCollectCardByName(std::string_view kInxName);
DataRow FindCollectCardTitle(std::string_view kInxName);
DataRow FindCollectCardGroupDesc(std::uint32_t uiGroupId);
std::uint32_t CountCollectCards();
std::uint32_t CountCollectCardsOfGrade(std::uint32_t uiGrade);
// The rewards of the category: a row counts when its id differs from the last counted
// one and its category matches.
std::uint32_t CountCollectRewards(std::uint32_t uiCategory);
// The rows (items) of the reward.
std::uint32_t CountCollectRewardRows(std::uint32_t uiRewardId);
// The n-th row (0-based) of the reward; none past its rows.
DataRow FindCollectRewardRow(std::uint32_t uiRewardId, std::uint32_t uiIndex);
// The number of CollectCard rows.
std::uint32_t CollectCardRowCount();
DataRow CollectCardRowAt(std::uint32_t uiIndex);
std::uint32_t CollectRewardRowCount();
DataRow CollectRewardRowAt(std::uint32_t uiIndex);

// The three parts of a serial number: the letter (64 + serial / 1,000,000), the middle
// number (serial mod 1,000,000) / 10,000 and the last number serial mod 10,000.
struct CollectSerialParts {
    char m_cLetter = 'A';
    std::uint32_t m_uiMiddle = 0;
    std::uint32_t m_uiLast = 0;
};
CollectSerialParts SplitCollectSerial(std::uint32_t uiSerial);
// The grade's name shown to the player (TextData2); empty for a grade above 3.
std::string CollectGradeName(std::uint32_t uiGrade);
// The serial line of a card: TextData2 0x73A0CCBB with the view row's serial head, the
// grade name, the letter, the middle and the last number.
std::string FormatCollectSerialLine(const DataRow& kView, std::uint32_t uiGrade, std::uint32_t uiSerial);
// "Collect\Min\<image>.png" or "Collect\Max\<image>.png" under the menu resources.
std::string CollectPicturePath(const DataRow& kView, bool bLarge);

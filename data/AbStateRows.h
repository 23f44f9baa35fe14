#pragma once
// The rows that describe abnormal states: AbState.zrn (the state and its 16-bit key),
// AbStateView.zrn (by the same id: effects, action, tint and category) and SubAbState.zrn
// (by name and level: type, duration and four key/value pairs). The field offsets of all
// three live here; readers go through these look-ups and the named offsets.

#include "data/DataRow.h"

#include <cstdint>
#include <string_view>

namespace AbStateRow {
constexpr std::size_t kId = 0;
constexpr std::size_t kName = 2;
constexpr std::size_t kKey = 34;
constexpr std::size_t kSubName = 212;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kCountShown = 288;
// The text the local player gets when the state starts or ends (kinds 1-7), a second
// kind (8 stops the automatic modes too) and whether the state's time is hidden.
constexpr std::size_t kMessageKind = 292;
constexpr std::size_t kSecondKind = 296;
constexpr std::size_t kHide = 300;
} // namespace AbStateRow

namespace AbStateViewRow {
constexpr std::size_t kId = 0;
constexpr std::size_t kName = 2;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kStartEffect = 326;
constexpr std::size_t kStartAttach = 358;
constexpr std::size_t kKeepEffect = 362;
constexpr std::size_t kKeepAttach = 394;
constexpr std::size_t kEndEffect = 398;
constexpr std::size_t kEndAttach = 430;
constexpr std::size_t kRestart = 434;
constexpr std::size_t kTint = 435;
constexpr std::size_t kAction = 439;
constexpr std::size_t kCategory = 471;
constexpr std::size_t kCategorySize = 8;
constexpr std::size_t kViewFlag = 479;
constexpr std::size_t kDisplayGroup = 522;
} // namespace AbStateViewRow

namespace SubAbStateRow {
constexpr std::size_t kName = 2;
constexpr std::size_t kNameSize = 32;
constexpr std::size_t kLevel = 34;
constexpr std::size_t kType = 38;
constexpr std::size_t kDuration = 43;
constexpr std::size_t kRate = 51;
constexpr std::size_t kPairs = 55;
constexpr int kPairCount = 4;
constexpr std::size_t kRowSize = kPairs + kPairCount * 8;
} // namespace SubAbStateRow

// Through the tables' id indexes.
DataRow GetAbState(std::uint16_t id);
DataRow GetAbStateView(std::uint16_t id);
// The AbState row whose 32-bit field at 34 equals the key (as 16 bits).
DataRow FindAbStateByKey(std::uint32_t key);
// The SubAbState row of the index name (at 2); empty for an empty name.
DataRow FindSubAbStateByName(std::string_view name);
// The first SubAbState row of the name whose level word is `level`; none for an empty
// name or level 0.
DataRow FindSubAbStateByNameAndLevel(std::string_view name, std::int32_t level);

// The fields of the rows, empty or 0 for an empty row.
std::uint16_t AbStateKey(const DataRow& state);
std::string_view AbStateSubName(const DataRow& state);
std::string_view AbStateText(const DataRow& row, std::size_t offset);
std::uint32_t SubAbStateType(const DataRow& sub);
std::uint32_t SubAbStateDuration(const DataRow& sub);
// Finds the key among the row's four (key, value) pairs in order; false without it.
bool GetSubAbStateValue(const DataRow& sub, std::uint32_t key, std::int32_t& value);

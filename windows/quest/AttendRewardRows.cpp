/*
 * Looks up reward rows by id or by table position and decodes both through ReadAttendReward. The
 * table is fetched on each call; while it is absent the lookups give none and the count is 0, so a
 * loop over the positions simply does nothing.
 */
#include "windows/quest/AttendRewardRows.h"

#include "data/SmallIdTables.h"

namespace {

// Byte layout of a row: id at 0, kind in 1..4, count at 5, item name in 6..37.
constexpr std::size_t kAttendKindAt = 1;
constexpr std::size_t kAttendCountAt = 5;
constexpr std::size_t kAttendItemAt = 6;
constexpr std::size_t kAttendItemSize = 32;

std::optional<AttendRewardRow> ReadAttendReward(const DataRow& kRow) {
    if (!kRow || kRow.Size() < 1) {
        return std::nullopt;
    }
    AttendRewardRow kReward;
    kReward.m_ucId = kRow.U8(0);
    kReward.m_uiKind = kRow.U32(kAttendKindAt);
    kReward.m_ucCount = kRow.U8(kAttendCountAt);
    kReward.m_kItem = std::string(kRow.Text(kAttendItemAt, kAttendItemSize));
    return kReward;
}

} // namespace

std::optional<AttendRewardRow> FindAttendReward(std::uint32_t uiId) {
    const AttendRewardTab* pkTable = AttendRewardTab::GetInstance();
    // Ids are one byte in the row. Rejecting larger ones also keeps the 16-bit cast below from
    // turning 0x10001 into 1.
    if (!pkTable || uiId > 0xFF) {
        return std::nullopt;
    }
    return ReadAttendReward(pkTable->GetRowById(static_cast<unsigned short>(uiId)));
}

std::optional<AttendRewardRow> AttendRewardAt(std::uint32_t uiIndex) {
    const AttendRewardTab* pkTable = AttendRewardTab::GetInstance();
    if (!pkTable || uiIndex >= pkTable->GetRowCount()) {
        return std::nullopt;
    }
    return ReadAttendReward(pkTable->GetRow(uiIndex));
}

std::uint32_t AttendRewardCount() {
    const AttendRewardTab* pkTable = AttendRewardTab::GetInstance();
    return pkTable ? pkTable->GetRowCount() : 0;
}

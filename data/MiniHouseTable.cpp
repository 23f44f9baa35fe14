/*
 * Looks up rows of the mini house tables by scanning them from the first row. Each lookup fetches
 * its table's shared instance and gives an empty row when there is no table or no match, so
 * callers test the row before using it. The scans check with Has that a row is long enough before
 * they compare its fields, which keeps short rows from matching by accident. Nothing is cached, so
 * each call costs a pass over the table.
 */
#include "data/MiniHouseTable.h"
#include "data/MiniHouseTables.h"

#include "data/ItemInfoTab.h"

MiniHouseInfo FindMiniHouseInfoByName(std::string_view name) {
    const MiniHouseTable* table = MiniHouseTable::GetInstance();
    // An empty name is refused here because it would equal the first row whose name field is
    // blank.
    if (!table || name.empty()) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const MiniHouseInfo row = table->GetRow(i);
        if (row.Has(2, 1) && row.GetIndexName() == name) {
            return row;
        }
    }
    return {};
}

// ---- the furniture and object-animation rows --------------------------------------------

DataRow FindMiniHouseFurniture(std::string_view name) {
    using Row = MiniHouseFurnitureRow;
    const MiniHouseFuritureInfoTab* table = MiniHouseFuritureInfoTab::GetInstance();
    if (!table || name.empty()) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Has(Row::kNameOffset, 1) && row.Text(Row::kNameOffset, Row::kNameSize) == name) {
            return row;
        }
    }
    return {};
}

// Goes from item id to item row to index name, and that name is the key into the furniture table.
DataRow FindMiniHouseFurnitureOfItem(std::uint16_t usItemId) {
    const ItemInfo info = GetItemInfo(usItemId);
    return info ? FindMiniHouseFurniture(info.GetIndexName()) : DataRow{};
}

DataRow FindMiniHouseObjAni(std::uint16_t usKey, std::uint16_t usKind, std::uint32_t uiNth,
                            std::uint32_t* puiIndex) {
    using Row = MiniHouseObjAniRow;
    const MiniHouseObjAniInfoTab* table = MiniHouseObjAniInfoTab::GetInstance();
    if (!table) {
        return {};
    }
    std::uint32_t uiSeen = 0;
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        // The kind is the later of the two fields (bytes 5-6), so this one length check covers the
        // key at bytes 2-3 as well.
        if (!row.Has(Row::kKindOffset, 2) || row.U16(Row::kKeyOffset) != usKey ||
            row.U16(Row::kKindOffset) != usKind) {
            continue;
        }
        // Only matching rows reach this count. With uiNth 1 the first match compares 0 and moves
        // on, the second compares 1 and is returned.
        if (uiSeen++ == uiNth) {
            // Written only on a hit; otherwise the caller's value stays as it was. The index can
            // be given to GetMiniHouseObjAni later to get the same row without a search.
            if (puiIndex) {
                *puiIndex = i;
            }
            return row;
        }
    }
    return {};
}

DataRow GetMiniHouseObjAni(std::uint32_t uiIndex) {
    const MiniHouseObjAniInfoTab* table = MiniHouseObjAniInfoTab::GetInstance();
    if (!table || uiIndex >= table->GetRowCount()) {
        return {};
    }
    return table->GetRow(uiIndex);
}

DataRow FindMiniHouseObjAniById(std::uint16_t usId) {
    const MiniHouseObjAniInfoTab* table = MiniHouseObjAniInfoTab::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.Has(MiniHouseObjAniRow::kIdOffset, 2) && row.U16(MiniHouseObjAniRow::kIdOffset) == usId) {
            return row;
        }
    }
    return {};
}

DataRow FindMiniHouseEmotion(std::uint16_t usHouse, std::uint8_t ucAction) {
    const MiniHouseEmotionTab* table = MiniHouseEmotionTab::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        // Three bytes cover the u16 house and the action byte after it. Marked menu rows hold 0xFF
        // in that same byte, so they can match only an action of 0xFF.
        if (row.Has(MiniHouseEmotionRow::kHouseOffset, 3) && row.U16(MiniHouseEmotionRow::kHouseOffset) == usHouse &&
            row.U8(MiniHouseEmotionRow::kActionOffset) == ucAction) {
            return row;
        }
    }
    return {};
}

DataRow FindMarkedMiniHouseEmotion(std::uint16_t usGroup, std::uint32_t uiNth) {
    using Row = MiniHouseMenuEmotionRow;
    const MiniHouseEmotionTab* table = MiniHouseEmotionTab::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        // Requires the whole menu layout, 45 + 32 = 77 bytes, so a returned row also holds its
        // name, cell and icon fields.
        if (!row.Has(Row::kGroupOffset, Row::kSize) || row.U16(Row::kGroupOffset) != usGroup ||
            row.U8(Row::kMarkerOffset) != Row::kMarker) {
            continue;
        }
        // Counts down over the marked rows of the group: uiNth 2 passes two of them and returns
        // the third.
        if (uiNth-- == 0) {
            return row;
        }
    }
    return {};
}

DataRow FindMiniHouseEndure(std::uint16_t usKey) {
    const MiniHouseEndureInfoTable* table = MiniHouseEndureInfoTable::GetInstance();
    if (!table) {
        return {};
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        // Four bytes take in the lifetime after the key, so a found row can be read for both.
        if (row.Has(MiniHouseEndureRow::kKeyOffset, 4) && row.U16(MiniHouseEndureRow::kKeyOffset) == usKey) {
            return row;
        }
    }
    return {};
}

// Counts every row of the shared table, house rows and menu rows alike.
std::uint32_t GetMiniHouseEmotionCount() {
    const MiniHouseEmotionTab* table = MiniHouseEmotionTab::GetInstance();
    return table ? table->GetRowCount() : 0;
}

bool MiniHouseAllowsAction(std::int32_t iHouseKey, std::uint8_t ucAction) {
    // The range is checked before the cast, which would otherwise wrap: -1 would become house
    // 65535 and 65536 house 0.
    return iHouseKey >= 0 && iHouseKey <= 0xFFFF &&
           static_cast<bool>(FindMiniHouseEmotion(static_cast<std::uint16_t>(iHouseKey), ucAction));
}

#pragma once
// "ActionViewInfo.zrn": the emote and action views, found by their 8-bit id (the row's
// first byte) or by name (from row byte 1). The emotion filter sends the id of the
// action it finds by name.

#include "data/ITableBase.h"

// Row view of "ActionViewInfo.zrn".
class ActionViewInfo : public DataRow {
public:
    using DataRow::DataRow;
    std::uint8_t GetId() const { return U8(0); }
    std::string_view GetName() const { return Text(1, 32); }
    // The text shown for the action (the 32 bytes after the name).
    std::string_view GetDisplayText() const { return Text(33, 32); }
    static constexpr std::uint16_t kNoParent = 0xFFFF;
    // The action this row belongs under (kNoParent for a top-level action).
    std::uint16_t GetParentId() const { return U16(65); }
    // 0 basic action, 1 emote, 2 premium action.
    std::uint32_t GetType() const { return U32(101); }
    // The action key the actors play (the action code) and the code of its loop.
    std::int32_t GetActionKey() const { return I32(105); }
    std::int32_t GetLoopCode() const { return I32(109); }
};

class ActionViewTable : public IIDTableBase<ActionViewInfo, ActionViewTable> {
public:
    static constexpr std::uint32_t kTableId = 587;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }

    // The id is the row's first byte (0-255), not its first 16-bit field.
    unsigned short int GetRowId(const DataRow& row) const override { return row.U8(0); }
};

// The row of an action id through the id index (an id the index knows, with its row);
// empty otherwise or before the table is loaded.
ActionViewInfo GetActionViewInfo(std::uint16_t id);
// The first row (in table order) whose action key equals `key`; empty when none.
ActionViewInfo FindActionViewInfoByKey(std::int32_t key);
// The row whose name equals `name` exactly; empty for an empty name, no match or no table.
ActionViewInfo FindActionViewByName(std::string_view name);
// Rows of the table; 0 before it is loaded.
std::uint32_t GetActionViewCount();

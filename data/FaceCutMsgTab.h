#pragma once
// "ScriptMsg.zrn" (the script messages) and "FaceCutMsg.zrn" (the faces shown with
// messages of display kind 4). Every script message of kind 4 must name a face row:
// loading the face table checks it.
//
//   ScriptMsg row: 0 u16 id, 2 index name (32), 34 message text (512), 546 u32 display
//   kind (0-5), 550-552 text colour, 554 u32 display time (ms).
//   FaceCutMsg row: 0 name (32), 32 face picture name (32), 64 u8 flag.

#include "data/ITableBase.h"

#include <string_view>

class ScriptMsg : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr std::uint32_t kFaceCutKind = 4;
    std::uint16_t GetId() const { return U16(0); }
    std::string_view GetIndexName() const { return Text(2, 32); }
    std::string_view GetText() const { return Text(34, 512); }
    std::uint32_t GetDisplayKind() const { return U32(546); }
};

class FaceCutMsg : public DataRow {
public:
    using DataRow::DataRow;
    std::string_view GetName() const { return Text(0, 32); }
    std::string_view GetFaceName() const { return Text(32, 32); }
    bool IsFlagSet() const { return U8(64) != 0; }
};

class ScriptMsgTab : public ITableBase<ScriptMsg, ScriptMsgTab> {
public:
    static constexpr std::uint32_t kTableId = 1273;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

class FaceCutMsgTab : public ITableBase<FaceCutMsg, FaceCutMsgTab> {
public:
    static constexpr std::uint32_t kTableId = 51;
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

// The first face row whose name equals the name exactly; empty when none.
FaceCutMsg FindFaceCutMsgByName(std::string_view name);
// The start-up step: loads the face table, then checks that every script message of
// display kind 4 names a face row.
bool LoadFaceCutMsg(std::string_view path);

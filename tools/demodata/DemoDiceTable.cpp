// The dice table of the mini house (item 6800): its item rows and its furniture row, whose
// value 1 makes a double click on the placed piece join the table's game. It stands on the
// demo table's model until a model of its own is made.

#include "data/MiniHouseTables.h"
#include "tools/demodata/DemoTables.h"

void BuildDemoDiceTable(DemoTables& tables) {
    using Row = MiniHouseFurnitureRow;
    constexpr std::uint16_t kDemoDiceTableId = 6800;
    constexpr const char* kDemoDiceTableName = "DemoDiceTable";
    ZrnRowBuilder info = tables.NewRow("ItemInfo.zrn");
    info.U16(0, kDemoDiceTableId)
        .Text(2, 32, kDemoDiceTableName)
        .Text(34, 64, DemoText("주사위 테이블"))
        .U32(102, 9)
        .U32(106, 1)
        .U32(110, 255)
        .U32(118, 1)
        .U32(127, 1);
    tables.Add("ItemInfo.zrn", info);
    ZrnRowBuilder view = tables.NewRow("ItemViewInfo.zrn");
    view.U16(0, kDemoDiceTableId)
        .Text(2, 32, kDemoDiceTableName)
        .U32(34, kDemoDiceTableId % 64)
        .Text(38, 32, "ItemIcon01")
        .Text(70, 32, "-")
        .U32(102, 0xFFFFFFFF)
        .Text(106, 32, "-")
        .U32(138, 0xFFFFFFFF);
    tables.Add("ItemViewInfo.zrn", view);
    ZrnRowBuilder row = tables.NewRow("MiniHouseFurniture.zrn");
    row.U16(0, 3)
        .Text(Row::kNameOffset, Row::kNameSize, kDemoDiceTableName)
        .Text(Row::kKindOffset, Row::kKindSize, "MINIGAME")
        .U32(Row::kValueOffset, 1)
        .Text(Row::kModelOffset, Row::kModelSize, "DemoTable")
        .U8(Row::kFlagOffset, 1)
        .U16(143, 3);
    tables.Add("MiniHouseFurniture.zrn", row);
    ZrnRowBuilder endure = tables.NewRow("MiniHouseEndure.zrn");
    endure.U16(0, 3).U16(2, 720);
    tables.Add("MiniHouseEndure.zrn", endure);
}

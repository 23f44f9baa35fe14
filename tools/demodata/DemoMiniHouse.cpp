// The mini house's demo rows: the furniture rows of the chair and the table (their models
// lie in the furniture model folder, written by tools/mapgen/MiniHouseWriter), the chair's
// paid effect and the lifetime of its furniture key. The house-visit scenario
// (tools/devserver/scenarios/house.txt) furnishes the room with them.

#include "data/MiniHouseTables.h"
#include "tools/demodata/DemoTables.h"

namespace {

struct FurnitureRowSpec {
    std::uint16_t m_usKey;
    const char* m_pcName; // the item's index name and the model's name
    std::uint8_t m_ucSeats;
};

} // namespace

void BuildDemoMiniHouse(DemoTables& tables) {
    using Row = MiniHouseFurnitureRow;
    for (const FurnitureRowSpec& spec : {FurnitureRowSpec{1, "DemoChair", 1}, FurnitureRowSpec{2, "DemoTable", 0}}) {
        ZrnRowBuilder row = tables.NewRow("MiniHouseFurniture.zrn");
        row.U16(0, spec.m_usKey)
            .Text(Row::kNameOffset, Row::kNameSize, spec.m_pcName)
            .Text(Row::kKindOffset, Row::kKindSize, "FloorChair")
            .Text(Row::kModelOffset, Row::kModelSize, spec.m_pcName)
            .U8(Row::kFlagOffset, 1)
            .U8(Row::kSeatCountOffset, spec.m_ucSeats)
            .U16(143, spec.m_usKey);
        tables.Add("MiniHouseFurniture.zrn", row);
        ZrnRowBuilder endure = tables.NewRow("MiniHouseEndure.zrn");
        endure.U16(0, spec.m_usKey).U16(2, 720);
        tables.Add("MiniHouseEndure.zrn", endure);
    }
    // Sitting on the chair costs 1 gold 234 silver 567 copper from level 1 to 99.
    ZrnRowBuilder effect = tables.NewRow("MiniHouseFurnitureObjEffect.zrn");
    effect.U16(0, 1).Text(2, 32, "DemoChair").U32(102, 1).U32(106, 99).Text(110, 32, "-").U32(142, 1234567).Text(146, 32, "-");
    tables.Add("MiniHouseFurnitureObjEffect.zrn", effect);
}

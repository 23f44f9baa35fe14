// The mini house's demo rows: the furniture rows of the chair and the table (their models
// lie in the furniture model folder, written by tools/mapgen/MiniHouseWriter), the chair's
// paid effect and the lifetime of its furniture key. The house-visit scenario
// (tools/devserver/scenarios/house.txt) furnishes the room with them.

#include "data/MiniHouseTables.h"
#include "tools/demodata/DemoTables.h"

namespace {

struct HouseText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// The menu, the entrance form and the password prompt.
constexpr HouseText kHouseTexts[] = {
    {"TextData.zrn", 0xE539443F, "마이 홈"},
    {"TextData.zrn", 0x92B1FCEF, "휴식"},
    {"TextData.zrn", 0xE0F65B33, "일어서기"},
    {"TextData.zrn", 0x9CE9FCEB, "개인 상점"},
    {"TextData.zrn", 0xFAF63B39, "마이 홈 입장"},
    {"TextData2.zrn", 0xFA4A423F, "마이 홈 나가기"},
    {"TextData.zrn", 0x798D9488, "가구 보관함"},
    {"TextData.zrn", 0x3C359B91, "닫기"},
    {"TextData.zrn", 0x87EBC3DC, "마이 홈 안에서는 개인 상점을 열 수 없습니다."},
    {"TextData2.zrn", 0x2218767D, "제목"},
    {"TextData2.zrn", 0x9DAEF6E1, "잠금"},
    {"TextData.zrn", 0xA7F6EEE4, "비밀번호"},
    {"TextData2.zrn", 0x7EC0BBE2, "최대 방문자"},
    {"TextData2.zrn", 0xEA563B2F, "방문 알림"},
    {"TextData2.zrn", 0x725F917B, "사용"},
    {"TextData.zrn", 0x9798BBB1, "인사말"},
    {"TextData.zrn", 0x88B298A0, "취소"},
    {"TextData2.zrn", 0xECF6DCD4, "어서 오세요! 편히 쉬다 가세요."},
    {"TextData2.zrn", 0x5A8C7393, "방문자는 15명까지 받을 수 있습니다."},
    {"TextData.zrn", 0x24663F86, "쓸 수 없는 말이 들어 있습니다."},
    {"TextData.zrn", 0xF54A3532, "나의 마이 홈"},
    {"TextData2.zrn", 0xDCEC2C18, "변신 중에는 마이 홈에 들어갈 수 없습니다."},
};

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
    for (const HouseText& text : kHouseTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}

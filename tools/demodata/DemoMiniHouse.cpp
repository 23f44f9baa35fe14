// The mini house's demo rows: the furniture rows of the chair, the table and the animated
// lamp with its animation rows (their models lie in the furniture model folder, written
// by tools/mapgen/MiniHouseWriter), the chair's
// paid effect and the lifetime of its furniture key. The house-visit scenario
// (tools/devserver/scenarios/house.txt) furnishes the room with them.

#include "data/MiniHouseTables.h"
#include "tools/dds/DdsWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/mapgen/MiniHouseWriter.h"

#include <cmath>
#include <vector>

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
    {"TextData2.zrn", 0xFA4A423F, "나가기"},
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
    // The house's pages and item window.
    {"TextData2.zrn", 0x9BA8F7E2, "정보"},
    {"TextData2.zrn", 0x4C494A23, "방명록"},
    {"TextData2.zrn", 0xE6EC4424, "꾸미기"},
    {"TextData2.zrn", 0xD7F24143, "포털"},
    {"TextData2.zrn", 0xDEE82F0D, "설정"},
    {"TextData2.zrn", 0xE0F1FCEF, "주인"},
    {"TextData2.zrn", 0xA2FAFBE1, "방문자"},
    {"TextData2.zrn", 0xB606500D, "가구"},
    {"TextData2.zrn", 0xA31F47F8, "소품"},
    {"TextData2.zrn", 0xA2C7F5FE, "벽지"},
    {"TextData2.zrn", 0xE8F1CDE4, "기타"},
    {"TextData2.zrn", 0x01275B71, "가구를 옮기는 중에는 쓸 수 없습니다."},
    {"TextData2.zrn", 0x839089AE, "설정을 바꾸시겠습니까?"},
    {"TextData2.zrn", 0x3F4F363A, "기한 없음"},
    {"TextData.zrn", 0x96F8F4F0, "마이 홈 아이템"},
    {"TextData2.zrn", 0xD7F9364E, "창 다시 열기"},
    // The furniture menu and the furniture repair window.
    {"TextData2.zrn", 0xE4EAF2C1, "사용하기"},
    {"TextData2.zrn", 0x7B955F84, "게임하기"},
    {"TextData2.zrn", 0x2B4A44A7, "옮기기"},
    {"TextData2.zrn", 0x5599F7CB, "회수하기"},
    {"TextData2.zrn", 0xBCED2F29, "가구 수리"},
    {"TextData2.zrn", 0x538ED2DD, "수리"},
    {"TextData2.zrn", 0x768D99ED, "수리하면 가구의 최대 기간을 넘습니다. 그래도 수리하시겠습니까?"},
    {"TextData2.zrn", 0x08240C3A, "기한이 없는 가구는 수리할 수 없습니다."},
};

// The house's own items (16-bit item ids 6700-6709): the mushroom house (a house item,
// class 10) and the portal items of the portal list (two share a name, so that the lower
// id answers for both).
struct HouseItemSpec {
    std::uint16_t m_usId;
    const char* m_pcIndex;
    const char* m_pcName;
    std::uint32_t m_uiClass;
};

constexpr HouseItemSpec kHouseItems[] = {
    {6700, "House_MushRoom", "버섯 집", 10},
    {6701, "HousePortalRou", "포털: 로우", 0},
    {6702, "HousePortalForest", "포털: 숲", 0},
    {6703, "HousePortalForest2", "포털: 숲", 0},
    // The furniture repair kit: used in the own house it starts the repair pick; its
    // charged-effect row repairs 60 hours.
    {6704, "HouseRepairKit", "가구 수리 키트", 0},
};
constexpr std::uint16_t kHouseRepairKitId = 6704;
constexpr std::uint32_t kHouseRepairKitHours = 60;
// The chair's emotion group: the furniture menu offers its marked emotion rows.
constexpr std::uint8_t kChairEmotionGroup = 5;

// The chair's menu actions: the emote's action id, its name and its cell of the action
// icons.
struct HouseEmotionSpec {
    std::uint8_t m_ucMarker;
    std::uint8_t m_ucAction;
    const char* m_pcName;
    std::uint8_t m_ucCell;
};
constexpr HouseEmotionSpec kChairEmotions[] = {
    // Not marked: the menu neither shows nor counts it.
    {0, 9, "숨은 동작", 4},
    {0xFF, 11, "앉기", 3},
    {0xFF, 20, "인사", 0},
    {0xFF, 21, "웃기", 1},
};

// The mushroom house's picture: a red cap with white spots on a pale stem, on the sky.
std::vector<std::uint8_t> DemoMushroomPicture() {
    constexpr int kW = 64;
    constexpr int kH = 48;
    std::vector<std::uint8_t> rgba(std::size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            int r = 150, g = 200, b = 240;
            if (y >= 40) {
                r = 90, g = 150, b = 70;
            }
            const double cx = (x - 32) / 26.0;
            const double cy = (y - 22) / 16.0;
            if (y <= 22 && cx * cx + cy * cy <= 1.0) {
                r = 200, g = 40, b = 40;
                const double sx = (x - 24) / 4.0, sy = (y - 14) / 3.0;
                const double tx = (x - 40) / 4.0, ty = (y - 12) / 3.0;
                if (sx * sx + sy * sy <= 1.0 || tx * tx + ty * ty <= 1.0) {
                    r = g = b = 245;
                }
            } else if (y > 22 && y < 42 && std::abs(x - 32) <= 9) {
                r = 235, g = 220, b = 190;
                if (y > 30 && std::abs(x - 32) <= 3) {
                    r = 120, g = 80, b = 50;
                }
            }
            std::uint8_t* p = &rgba[(std::size_t(y) * kW + std::size_t(x)) * 4];
            p[0] = static_cast<std::uint8_t>(r), p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(b), p[3] = 255;
        }
    }
    return WriteDds32(kW, kH, rgba);
}

struct FurnitureRowSpec {
    std::uint16_t m_usKey;
    const char* m_pcName; // the item's index name and the model's name
    std::uint8_t m_ucSeats;
    bool m_bAnimated = false; // a KFM model
};

// The lamp's animation rows (its model's sequences: tools/mapgen/MiniHouseWriter): it
// grows in (appear, then the glow), glows on in a loop (chained to itself) and shrinks
// away when it is removed (disappear).
struct LampAnimationSpec {
    std::uint16_t m_usId;
    std::uint16_t m_usKind;
    std::uint32_t m_uiSequence;
    std::uint16_t m_usNext;
};
constexpr LampAnimationSpec kLampAnimations[] = {
    {kDemoLampAppearRow, 10001, mapgen::kDemoLampAppear, kDemoLampGlowRow},
    {kDemoLampGlowRow, 10000, mapgen::kDemoLampGlow, kDemoLampGlowRow},
    {kDemoLampDisappearRow, 10002, mapgen::kDemoLampDisappear, 0xFFFF},
};

} // namespace

void BuildDemoMiniHouse(DemoTables& tables) {
    using Row = MiniHouseFurnitureRow;
    for (const FurnitureRowSpec& spec : {FurnitureRowSpec{1, "DemoChair", 1}, FurnitureRowSpec{2, "DemoTable", 0},
                                         FurnitureRowSpec{3, "DemoLamp", 0, true}}) {
        ZrnRowBuilder row = tables.NewRow("MiniHouseFurniture.zrn");
        row.U16(0, spec.m_usKey)
            .Text(Row::kNameOffset, Row::kNameSize, spec.m_pcName)
            .Text(Row::kKindOffset, Row::kKindSize, "FloorChair")
            .Text(Row::kModelOffset, Row::kModelSize, spec.m_pcName)
            .U8(Row::kAnimatedOffset, spec.m_bAnimated ? 1 : 0)
            .U8(Row::kFlagOffset, 1)
            .U8(Row::kSeatCountOffset, spec.m_ucSeats)
            .U16(MiniHouseFurnitureMore::kEndureKeyOffset, spec.m_usKey)
            .U8(MiniHouseFurnitureMore::kEmotionGroupOffset, spec.m_ucSeats != 0 ? kChairEmotionGroup : 0);
        tables.Add("MiniHouseFurniture.zrn", row);
        ZrnRowBuilder endure = tables.NewRow("MiniHouseEndure.zrn");
        endure.U16(0, spec.m_usKey).U16(2, 720);
        tables.Add("MiniHouseEndure.zrn", endure);
    }
    using Ani = MiniHouseObjAniRow;
    for (const LampAnimationSpec& spec : kLampAnimations) {
        ZrnRowBuilder row = tables.NewRow("MiniHouseObjAni.zrn");
        row.U16(Ani::kIdOffset, spec.m_usId)
            .U16(Ani::kKeyOffset, kDemoLampItemId)
            .U8(Ani::kCountOffset, 1)
            .U16(Ani::kKindOffset, spec.m_usKind)
            .U32(Ani::kSequenceOffset, spec.m_uiSequence)
            .U16(Ani::kNextOffset, spec.m_usNext);
        tables.Add("MiniHouseObjAni.zrn", row);
    }
    // Sitting on the chair costs 1 gold 234 silver 567 copper from level 1 to 99.
    ZrnRowBuilder effect = tables.NewRow("MiniHouseFurnitureObjEffect.zrn");
    effect.U16(0, 1).Text(2, 32, "DemoChair").U32(102, 1).U32(106, 99).Text(110, 32, "-").U32(142, 1234567).Text(146, 32, "-");
    tables.Add("MiniHouseFurnitureObjEffect.zrn", effect);
    for (const HouseItemSpec& item : kHouseItems) {
        ZrnRowBuilder info = tables.NewRow("ItemInfo.zrn");
        info.U16(0, item.m_usId)
            .Text(2, 32, item.m_pcIndex)
            .Text(34, 64, DemoText(item.m_pcName))
            .U32(102, item.m_uiClass)
            .U32(106, 1)
            .U32(110, 255)
            .U32(118, 1)
            .U32(127, 1);
        if (item.m_usId == kHouseRepairKitId) {
            // A furniture repair kit: a right click uses it (type 1), after its question
            // (use kind 4, confirm flag), whatever the class.
            info.U32(98, 1).U32(195, 2).U32(199, 4).U32(207, 1).U32(243, 1);
        }
        tables.Add("ItemInfo.zrn", info);
        ZrnRowBuilder view = tables.NewRow("ItemViewInfo.zrn");
        view.U16(0, item.m_usId)
            .Text(2, 32, item.m_pcIndex)
            .U32(34, item.m_usId % 64)
            .Text(38, 32, "ItemIcon01")
            .Text(70, 32, "-")
            .U32(102, 0xFFFFFFFF)
            .Text(106, 32, "-")
            .U32(138, 0xFFFFFFFF);
        tables.Add("ItemViewInfo.zrn", view);
    }
    ZrnRowBuilder kit = tables.NewRow("ChargedEffect.zrn");
    kit.U16(0, kHouseRepairKitId).Text(2, 32, "HouseRepairKit").U16(34, 720).U32(36, 0).U32(40, kHouseRepairKitHours);
    tables.Add("ChargedEffect.zrn", kit);
    for (const HouseEmotionSpec& emotion : kChairEmotions) {
        using Emotion = MiniHouseMenuEmotionRow;
        ZrnRowBuilder row = tables.NewRow("MHEmotion.zrn");
        row.U16(Emotion::kGroupOffset, kChairEmotionGroup)
            .U8(Emotion::kMarkerOffset, emotion.m_ucMarker)
            .U8(Emotion::kActionOffset, emotion.m_ucAction)
            .Text(Emotion::kNameOffset, Emotion::kNameSize, DemoText(emotion.m_pcName))
            .U8(Emotion::kCellOffset, emotion.m_ucCell)
            .Text(Emotion::kIconOffset, Emotion::kIconSize, "ActionIcon01");
        tables.Add("MHEmotion.zrn", row);
    }
    // The house row with key 0 names the picture the house's item window starts with.
    ZrnRowBuilder house = tables.NewRow("MiniHouse.zrn");
    house.U16(0, 0).Text(2, 32, "House_MushRoom").Text(34, 32, "SFX_DemoHouse").Text(66, 32, "mushroom");
    tables.Add("MiniHouse.zrn", house);
    tables.AddFile("ResMenu/game/MiniHouse/mushroom.dds", DemoMushroomPicture());
    for (const HouseText& text : kHouseTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}

// The item working windows of the demo: the item upgrade window and its confirmation
// (their layouts, result scenes and texts) and the game constants they read. The
// upgrade's stones, materials and bracelet are items of DemoItems.cpp.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kDemoSmithNpc = 49;
constexpr const char* kWorkPanelUv = "64 0 64 64";
constexpr const char* kWorkDarkUv = "128 0 64 32";
constexpr const char* kWorkFieldUv = "0 64 64 16";
constexpr const char* kWorkSlotUv = "128 32 64 32";
// The light button look, the red and the yellow marks of the interface atlas.
constexpr const char* kWorkHighlightUv = "32 96 16 8";
constexpr const char* kWorkMarkUv = "40 160 8 8";
constexpr const char* kWorkGoldUv = "6 164 4 12";

// The upgrade window: a ring of eight stone slots round the item slot (index 0 at the
// top, clockwise, so the ring position opposite a stone is four steps on), the three
// material slots below, the caption under them and Ok / Cancel.
std::string DemoItemUpgradeLayout() {
    std::string d = ProdHead("ItemUpgrade", "Frame", 300, 392);
    d += DemoAtlasQuad("Panel01", 8, 28, 284, 212, kWorkPanelUv);
    d += DemoAtlasQuad("Object01", 96, 80, 108, 108, kWorkDarkUv);
    constexpr int kCentreX = 150 - 19;
    constexpr int kCentreY = 134 - 19;
    constexpr double kRadius = 84.0;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * 3.14159265358979 / 4.0;
        const int x = kCentreX + static_cast<int>(std::lround(std::sin(angle) * kRadius));
        const int y = kCentreY - static_cast<int>(std::lround(std::cos(angle) * kRadius));
        d += DemoAtlasQuad("ForgeSlot0" + std::to_string(i + 1), x, y, 38, 38, kWorkSlotUv);
    }
    d += DemoAtlasQuad("ForgeSlot09", kCentreX, kCentreY, 38, 38, kWorkSlotUv);
    d += DemoAtlasQuad("Panel02", 8, 244, 284, 50, kWorkPanelUv);
    const int materialX[] = {58, 131, 204};
    for (int i = 0; i < 3; ++i) {
        d += DemoAtlasQuad("ForgeSlot1" + std::to_string(i), materialX[i], 250, 38, 38, kWorkSlotUv);
    }
    d += DemoAtlasQuad("Panel03", 8, 298, 284, 56, kWorkDarkUv);
    // Its two captions stand 1 and 20 pixels lower.
    d += DemoAtlasQuad("ForgeText", 12, 310, 276, 18, kWorkDarkUv);
    d += DemoQuad("IconSlot", kCentreX, kCentreY, 38, 38);
    d += DemoAtlasQuad("SlotOn", kCentreX, kCentreY - 84, 38, 38, kWorkHighlightUv);
    // The success marks stand 45, 85 and 125 pixels right of this node until they are
    // moved onto their slots.
    d += DemoAtlasQuad("SlotBomb", 4, 30, 38, 38, kWorkMarkUv);
    d += DemoAtlasButton("Ok", 56, 360, 88, 24);
    d += DemoAtlasButton("Cancel", 156, 360, 88, 24);
    return d;
}

// The confirmation: the question, the warning panel with its three marks (no red, blue or
// gold protection) and Yes / No.
std::string DemoItemUpgradeMsgLayout() {
    std::string d = "root ItemUpgradeMsg\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture theme color 120 140 220 40 size 8 8\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 280, 190, "0 0 64 64");
    d += DemoQuad("Theme", 4, 4, 272, 18, "texture theme alpha");
    d += DemoQuad("Text01", 14, 28, 252, 48);
    d += DemoAtlasQuad("Panel02", 10, 80, 260, 70, kWorkDarkUv);
    d += DemoAtlasQuad("RedEye", 22, 88, 24, 24, kWorkMarkUv);
    d += DemoAtlasQuad("BlueMile", 54, 88, 24, 24, "48 160 8 8");
    d += DemoAtlasQuad("GoldNine", 86, 88, 24, 24, kWorkGoldUv);
    d += DemoQuad("Text02", 14, 116, 252, 32);
    d += DemoAtlasButton("Btn01", 40, 156, 90, 24);
    d += DemoAtlasButton("Btn02", 150, 156, 90, 24);
    return d;
}

// A result scene: a square of light over the item slot.
std::string DemoUpgradeScene(const char* root, int r, int g, int b) {
    std::string d = std::string("root ") + root + "\ntexture glow color " + std::to_string(r) + " " +
                    std::to_string(g) + " " + std::to_string(b) + " 170 size 8 8\n";
    d += "quad Glow -4 -4 46 46 texture glow alpha\n";
    return d;
}

// The random option window: the item slot with the column heads beside it, the fifteen
// option rows (name, before, after), the rolls left, the explanation and Ok.
std::string DemoRandomOptionLayout() {
    std::string d = ProdHead("RandomOptionWin", "Frame", 330, 470);
    d += DemoAtlasQuad("Panel01", 8, 28, 314, 56, kWorkPanelUv);
    d += DemoAtlasQuad("ForgeSlot", 16, 36, 38, 38, kWorkSlotUv);
    d += DemoQuad("IconSlot", 16, 36, 38, 38);
    d += DemoQuad("Text01", 166, 62, 70, 16);
    d += DemoQuad("Text02", 246, 62, 70, 16);
    d += DemoQuad("Text04", 64, 40, 250, 18);
    d += DemoAtlasQuad("Panel02", 8, 88, 314, 282, kWorkDarkUv);
    for (int i = 0; i < 15; ++i) {
        const std::string n = (i < 9 ? "0" : "") + std::to_string(i + 1);
        const int y = 94 + 18 * i;
        d += DemoQuad("ItemText" + n, 16, y, 146, 16);
        d += DemoQuad("BeforeCount" + n, 166, y, 70, 16);
        d += DemoQuad("AfterCount" + n, 246, y, 70, 16);
    }
    d += DemoAtlasQuad("Panel03", 8, 374, 314, 52, kWorkPanelUv);
    d += DemoQuad("Text03", 14, 378, 302, 44);
    d += DemoAtlasButton("Ok", 121, 436, 88, 24);
    return d;
}

// The Karis making window: the slot with its glow, the explanation, the amount and Ok /
// Cancel.
std::string DemoMakeKarisLayout() {
    std::string d = ProdHead("makekaris", "Frame", 260, 250);
    d += DemoAtlasQuad("Panel01", 8, 28, 244, 110, kWorkPanelUv);
    d += DemoAtlasQuad("ImageBack01", 80, 36, 100, 94, kWorkDarkUv);
    d += DemoAtlasQuad("Panel02", 8, 142, 244, 64, kWorkPanelUv);
    d += DemoQuad("IconSlot", 111, 64, 38, 38);
    d += DemoAtlasQuad("ForgeSlot01", 111, 64, 38, 38, kWorkSlotUv);
    d += DemoAtlasQuad("ForgeSlot02", 107, 60, 46, 46, kWorkGoldUv);
    d += DemoAtlasQuad("ForgeText01", 14, 148, 232, 28, kWorkFieldUv);
    d += DemoAtlasQuad("ForgeText", 14, 180, 232, 20, kWorkFieldUv);
    d += DemoAtlasButton("Ok", 30, 216, 90, 24);
    d += DemoAtlasButton("Cancel", 140, 216, 90, 24);
    return d;
}

struct WorkText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

const WorkText kUpgradeTexts[] = {
    {"TextData.zrn", 0x33598174, "아이템 강화"},
    {"TextData.zrn", 0x9D06FADC, "강화"},
    {"TextData.zrn", 0xCF06FADC, "강화"},
    {"TextData.zrn", 0x30798C95, "강화 중"},
    {"TextData.zrn", 0x97A4A8DF, "취소"},
    {"TextData.zrn", 0x333F8F7E, "강화할 장비와 강화석을 올려 주세요."},
    {"TextData.zrn", 0xDFD9E4D8, "보호석은 아래 칸에 올립니다."},
    {"TextData.zrn", 0xD5174325, "강화석을 올리는 칸"},
    {"TextData.zrn", 0x92B9FCD4, "강화할 장비를 올리는 칸"},
    {"TextData2.zrn", 0x0CF1BF12, "붉은 보호석 칸"},
    {"TextData2.zrn", 0xF0361326, "푸른 보호석 칸"},
    {"TextData2.zrn", 0xF6351520, "황금 보호석 칸"},
    {"TextData.zrn", 0xB6E3E423, "강화할 수 없는 아이템입니다."},
    {"TextData.zrn", 0x0726426A, "강화석만 올릴 수 있습니다."},
    {"TextData.zrn", 0x09233929, "붉은 보호석만 올릴 수 있습니다."},
    {"TextData.zrn", 0x1527306F, "푸른 보호석만 올릴 수 있습니다."},
    {"TextData.zrn", 0x0C2A356E, "황금 보호석만 올릴 수 있습니다."},
    {"TextData.zrn", 0xC7E4E718, "강화가 진행 중입니다."},
    {"TextData.zrn", 0x699587F8, "강화할 장비를 올려 주세요."},
    {"TextData.zrn", 0xCB510E0B, "강화석을 올려 주세요."},
    {"TextData.zrn", 0xCBFD210A, "이 강화석을 쓰기에는 강화 단계가 낮습니다."},
    {"TextData.zrn", 0xB9DFB7B5, "장비와 강화석의 등급이 다릅니다."},
    {"TextData.zrn", 0xC7FA2512, "이 강화석을 쓰기에는 강화 단계가 높습니다."},
    {"TextData.zrn", 0xBFDF0804, "붉은 보호석의 등급이 맞지 않습니다."},
    {"TextData.zrn", 0xA641020E, "푸른 보호석의 등급이 맞지 않습니다."},
    {"TextData.zrn", 0xA5380513, "황금 보호석의 등급이 맞지 않습니다."},
    {"TextData.zrn", 0x96CCDCC7, "붉은 보호석의 단계가 맞지 않습니다."},
    {"TextData.zrn", 0x90D6C329, "푸른 보호석의 단계가 맞지 않습니다."},
    {"TextData.zrn", 0x93DBC220, "황금 보호석의 단계가 맞지 않습니다."},
    {"TextData.zrn", 0xD5BED8EF, "붉은 보호석의 개수가 맞지 않습니다."},
    {"TextData.zrn", 0xE1C2CF35, "푸른 보호석의 개수가 맞지 않습니다."},
    {"TextData.zrn", 0xD8C5D434, "황금 보호석의 개수가 맞지 않습니다."},
    {"TextData.zrn", 0x946B8C9C, "강화석의 개수가 맞지 않습니다."},
    {"TextData.zrn", 0x2B91B779, "강화석을 다시 올려 주세요."},
    {"TextData.zrn", 0x957ADDD1, "강화에 필요한 조건이 맞지 않습니다."},
    {"TextData.zrn", 0x23664B7C, "강화에 성공했습니다."},
    {"TextData.zrn", 0x24664B7C, "강화에 크게 성공했습니다."},
    {"TextData.zrn", 0x729AA57A, "강화에 실패했습니다."},
    {"TextData.zrn", 0x12B4A27B, "강화에 실패하여 단계가 내려갔습니다."},
    {"TextData.zrn", 0x24524480, "강화에 실패하여 장비가 부서졌습니다."},
    {"TextData3.zrn", 0x4779B4D5, "가방의 아이템만 올릴 수 있습니다."},
    {"TextData3.zrn", 0xF4333A4C, "%s에는 팔찌 강화석을 쓸 수 없습니다."},
    {"TextData3.zrn", 0x5FFCC4C7, "%s만 쓸 수 있습니다."},
    {"TextData3.zrn", 0xED462021, "장비와 강화석의 등급이 맞지 않습니다."},
    {"TextData3.zrn", 0x4EA8C4C2, "더 이상 강화할 수 없습니다."},
    {"TextData3.zrn", 0xEF71897F, "이 강화에는 보호석을 쓰지 않습니다."},
    {"TextData3.zrn", 0xBCE0AFCF, "보호석 없이 장비와 강화석만으로 강화합니다."},
    {"TextData3.zrn", 0xF4333A4B, "%s에 %s을(를) 쓸 수 없습니다. %s이(가) 필요합니다."},
    // The confirmation.
    {"TextData.zrn", 0x4F5F499F, "확인"},
    {"TextData3.zrn", 0xA1867FCF, "강화하시겠습니까? 강화석은 사라집니다."},
    {"TextData3.zrn", 0x236A4146, "보호석 없이 강화하면 실패할 때 손해를 볼 수 있습니다."},
    {"TextData3.zrn", 0x2701DC06, "황금 보호석 없음"},
    {"TextData3.zrn", 0x2200E502, "푸른 보호석 없음"},
    {"TextData3.zrn", 0xD3CED007, "붉은 보호석 없음"},
    {"TextData3.zrn", 0xB95AF4F3, "%s을(를) 사용했습니다."},
    // The random option window (the names of rows 0-12 are the character sheet's).
    {"TextData3.zrn", 0x858292DE, "옵션 변경"},
    {"TextData3.zrn", 0xD024FA45, "변경 전"},
    {"TextData3.zrn", 0xDEE0F93B, "변경 후"},
    {"TextData3.zrn", 0x2D2AF24A, "옵션 변경서 한 장으로 장비의 추가 옵션을 다시 정합니다. 새 옵션은 적용할지 고를 수 있습니다."},
    {"TextData3.zrn", 0x0F591F37, "변경"},
    {"TextData3.zrn", 0x0939BE20, "치명타율"},
    {"TextData3.zrn", 0x65C9A5E5, "시전 시간"},
    {"TextData3.zrn", 0x37482A69, "추가 옵션이 없는 아이템입니다."},
    {"TextData3.zrn", 0xE5E9C8F5, "더 이상 옵션을 변경할 수 없습니다."},
    {"TextData3.zrn", 0xE24C1B1F, "옵션을 변경할 장비를 올려 주세요."},
    {"TextData3.zrn", 0x23515B58, "%s이(가) 없습니다."},
    {"TextData3.zrn", 0x8AE9ADF6, "옵션을 변경하시겠습니까?"},
    {"TextData3.zrn", 0x99D2D6C4, "새 옵션을 적용하시겠습니까?"},
    {"TextData3.zrn", 0xEA36301C, "%s의 옵션이 바뀌었습니다."},
    {"TextData3.zrn", 0x217D8867, "옵션 변경이 끝나지 않았습니다."},
    {"TextData3.zrn", 0xD7E3063F, "남은 변경 횟수 %d회"},
    {"TextData3.zrn", 0xE5E9C8C3, "옵션을 변경하지 못했습니다."},
    // The Karis making window.
    {"TextData.zrn", 0x3F367F81, "카리스 만들기"},
    {"TextData.zrn", 0x847C8683, "강화된 장비를 분해하여 카리스를 얻습니다."},
    {"TextData.zrn", 0x403C7D83, "얻는 카리스: %d"},
    {"TextData.zrn", 0x6D874F7A, "분해"},
    {"TextData.zrn", 0x3675817E, "분해가 진행 중입니다."},
    {"TextData.zrn", 0x3814292E, "분해할 장비를 올려 주세요."},
    {"TextData.zrn", 0xA7D2B8D9, "분해할 수 없는 아이템입니다."},
    {"TextData.zrn", 0x2E988872, "카리스를 얻었습니다."},
    {"TextData2.zrn", 0x5B4D2295, "분해할 장비를 올리는 칸"},
};

} // namespace

std::vector<DemoWindowLayout> DemoItemWorkLayouts() {
    return {
        {"ResMenu/Game/ItemUpgrade.nif", DemoItemUpgradeLayout()},
        {"ResMenu/Game/ItemUpgradeMsg.nif", DemoItemUpgradeMsgLayout()},
        {"ResMenu/Game/RandomOptionWin.nif", DemoRandomOptionLayout()},
        {"ResMenu/Game/makekaris.nif", DemoMakeKarisLayout()},
    };
}

void BuildDemoItemWork(DemoTables& tables) {
    // The smith: its dialogue (DemoNpcDialogs.cpp) opens the upgrade window. It stands nowhere
    // of its own; the upgrade scenario's zone opens its menu with 8/28.
    tables.Add("MobViewInfo.zrn", AddDemoMob(tables, kDemoSmithNpc, "NpcSmith", "대장장이", 30, 10000, 1));
    AddDemoLayout(tables, "ResEffect/SUCC_1.nif", DemoUpgradeScene("SUCC_1", 255, 240, 150));
    AddDemoLayout(tables, "ResEffect/SUCC_2.nif", DemoUpgradeScene("SUCC_2", 255, 200, 80));
    AddDemoLayout(tables, "ResEffect/FAIL_0.nif", DemoUpgradeScene("FAIL_0", 140, 140, 160));
    AddDemoLayout(tables, "ResEffect/FAIL_1.nif", DemoUpgradeScene("FAIL_1", 110, 90, 160));
    AddDemoLayout(tables, "ResEffect/DESTROY.nif", DemoUpgradeScene("DESTROY", 220, 40, 30));
    AddDemoLayout(tables, "ResEffect/RandomOptionProgress.nif", DemoUpgradeScene("RandomOptionProgress", 150, 200, 255));
    AddDemoLayout(tables, "ResEffect/Karis_Effect01.nif", DemoUpgradeScene("Karis_Effect01", 255, 210, 90));
    // The Karis of dismantling, by upgrade level: classes 6, 8, 7, 5, 4, grades 1-5 each; a
    // sword (class 5) of grade 1 at level 0 yields nothing.
    for (std::uint8_t level = 0; level <= 12; ++level) {
        ZrnRowBuilder row = tables.NewRow("ItemDismantle.zrn");
        row.U8(1, level);
        for (int column = 0; column < 5; ++column) {
            for (int grade = 1; grade <= 5; ++grade) {
                const bool nothing = level == 0 && column == 3 && grade == 1;
                const std::int32_t amount = nothing ? 0 : 10 * level + 2 * grade + column + 1;
                row.I32(static_cast<std::size_t>(2 + 20 * column + 4 * (grade - 1)), amount);
            }
        }
        tables.Add("ItemDismantle.zrn", row);
    }
    for (const WorkText& text : kUpgradeTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
    // The bracelet stones (the first is the demo's), read by the upgrade window.
    const std::pair<const char*, std::uint16_t> constants[] = {
        {"BR_UPSORCE01", kDemoBraceletStoneId}, {"BR_UPSORCE02", 0}, {"BR_UPSORCE03", 0}, {"BR_UPSORCE04", 0}};
    for (const auto& [name, value] : constants) {
        ZrnRowBuilder row = tables.NewRow("SingleData.zrn");
        row.Text(0, 32, name).U16(32, value);
        tables.Add("SingleData.zrn", row);
    }
}

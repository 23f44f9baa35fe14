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
        const std::string n = DemoTwoDigits(i + 1);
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

// The item mix window: the two items either side of the material, the result below with
// its arrow panel, and Ok (with its disabled look).
std::string DemoItemMixLayout() {
    std::string d = ProdHead("ItemMix", "Frame", 260, 236);
    d += DemoAtlasQuad("Plan01", 8, 28, 244, 160, kWorkPanelUv);
    d += DemoAtlasQuad("Panel01", 96, 100, 68, 84, kWorkDarkUv);
    d += DemoQuad("IconSlot", 111, 128, 38, 38);
    d += DemoAtlasQuad("MixItemSlot01", 30, 48, 38, 38, kWorkSlotUv);
    d += DemoAtlasQuad("MaterialSlot", 111, 48, 38, 38, kWorkSlotUv);
    d += DemoAtlasQuad("MixItemSlot02", 192, 48, 38, 38, kWorkSlotUv);
    d += DemoAtlasQuad("CplMixItem", 111, 128, 38, 38, kWorkSlotUv);
    d += DemoAtlasButton("Ok", 86, 200, 88, 24);
    d += DemoAtlasQuad("OkDisable", 86, 200, 88, 24, kWorkDarkUv);
    return d;
}

// The mount upgrade window: the main and the sub mount side by side with their names, the
// explanation and Ok / Cancel.
std::string DemoMoverUpgradeLayout() {
    std::string d = ProdHead("MoverUpgrade", "Frame", 280, 250);
    d += DemoAtlasQuad("Panel01", 8, 28, 264, 96, kWorkPanelUv);
    d += DemoAtlasQuad("Panel02", 8, 128, 264, 70, kWorkDarkUv);
    d += DemoAtlasQuad("Panel03", 40, 60, 200, 4, kWorkFieldUv);
    d += DemoQuad("IconSlot", 46, 40, 38, 38);
    d += DemoAtlasQuad("MainSlot", 46, 40, 38, 38, kWorkSlotUv);
    d += DemoAtlasQuad("SubSlot", 196, 40, 38, 38, kWorkSlotUv);
    d += DemoQuad("MainText", 14, 86, 120, 18);
    d += DemoQuad("SubText", 150, 86, 120, 18);
    d += DemoQuad("Text01", 14, 134, 252, 58);
    d += DemoAtlasButton("Ok", 40, 212, 90, 24);
    d += DemoAtlasButton("Cancel", 150, 212, 90, 24);
    return d;
}

// The term extension window: the item slot with its name and date beside it, the
// extension's description below and Ok / Cancel.
std::string DemoTermExtendLayout() {
    std::string d = ProdHead("TermExtendWin", "Frame", 280, 236);
    d += DemoAtlasQuad("Panel01", 8, 28, 264, 64, kWorkPanelUv);
    d += DemoAtlasQuad("Panel02", 62, 36, 202, 48, kWorkDarkUv);
    d += DemoAtlasQuad("Panel03", 8, 96, 264, 90, kWorkPanelUv);
    d += DemoQuad("IconSlot", 16, 40, 38, 38);
    d += DemoAtlasQuad("MainSlot", 16, 40, 38, 38, kWorkSlotUv);
    d += DemoQuad("NoticeText01", 66, 40, 194, 18);
    d += DemoQuad("NoticeText02", 66, 62, 194, 18);
    d += DemoQuad("NoticeText03", 14, 102, 252, 78);
    d += DemoAtlasButton("Ok", 40, 200, 90, 24);
    d += DemoAtlasQuad("OkDisable", 40, 200, 90, 24, kWorkDarkUv);
    d += DemoAtlasButton("Cancel", 150, 200, 90, 24);
    return d;
}

// The random option recovery dialogue: the item, the count between minus and plus, its
// two lines and Ok / Cancel.
std::string DemoRecoverLayout() {
    std::string d = ProdHead("MessageWin03", "Frame", 260, 220);
    d += DemoAtlasQuad("Panel01", 8, 28, 244, 144, kWorkPanelUv);
    d += DemoAtlasQuad("ItemSlot", 16, 36, 38, 38, kWorkSlotUv);
    d += DemoQuad("Text01", 62, 36, 184, 38);
    d += DemoAtlasButton("FrontPage", 70, 84, 20, 20);
    d += DemoAtlasQuad("MyGoldInput", 96, 84, 68, 20, kWorkFieldUv);
    d += DemoAtlasButton("NextPage", 170, 84, 20, 20);
    d += DemoQuad("Text02", 14, 112, 232, 18);
    d += DemoQuad("Text03", 14, 136, 232, 18);
    d += DemoAtlasButton("Btn01", 30, 184, 90, 24);
    d += DemoAtlasButton("Btn02", 140, 184, 90, 24);
    return d;
}

// The minimon's automatic item use window: the buff list (its icon, tip, two rows of six
// slots and its button), the charged list below it, the tip and Cancel.
std::string DemoMinimonAutoUseLayout() {
    std::string d = ProdHead("Minimon_AutoItemUse", "Frame", 300, 372);
    d += DemoAtlasQuad("Panel01", 8, 28, 284, 300, kWorkPanelUv);
    const char* lists[] = {"Buff", "Charged"};
    for (int list = 0; list < 2; ++list) {
        const int top = 34 + 136 * list;
        const std::string name = lists[list];
        d += DemoAtlasQuad(name + "Icon", 14, top, 20, 20, kWorkMarkUv);
        d += DemoQuad(name + "TipText", 40, top + 2, 150, 16);
        d += DemoAtlasButton(name + "Btn", 200, top, 84, 20);
        for (int i = 0; i < 12; ++i) {
            const std::string n = DemoTwoDigits(i + 1);
            d += DemoAtlasQuad(name + "Slot" + n, 14 + 46 * (i % 6), top + 26 + 46 * (i / 6), 38, 38, kWorkSlotUv);
        }
    }
    d += DemoQuad("TipText", 14, 306, 272, 18);
    d += DemoAtlasButton("Cancel", 105, 338, 90, 24);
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
    // The item mix window.
    {"TextData3.zrn", 0x36483349, "아이템 조합"},
    {"TextData3.zrn", 0x7D90A894, "조합"},
    {"TextData3.zrn", 0x6DA5857B, "두 아이템과 조합석을 모두 올려야 조합할 수 있습니다."},
    {"TextData3.zrn", 0xD962211E, "조합할 아이템을 올리는 칸"},
    {"TextData3.zrn", 0xD4622226, "조합으로 얻는 아이템"},
    {"TextData3.zrn", 0x6A928276, "착용 중인 아이템은 조합할 수 없습니다."},
    {"TextData3.zrn", 0x6B9B8770, "조합할 수 없는 아이템입니다."},
    {"TextData3.zrn", 0xBD1B1B26, "%d단계 이상 강화된 아이템만 조합할 수 있습니다."},
    {"TextData3.zrn", 0x49B8E0C8, "같은 종류의 아이템끼리만 조합할 수 있습니다."},
    {"TextData3.zrn", 0x9EF2D52B, "%s만 조합석 칸에 올릴 수 있습니다."},
    {"TextData3.zrn", 0x6C8BA3D6, "%s을(를) 만드시겠습니까?"},
    {"TextData3.zrn", 0x78FFDAE2, "%s을(를) 조합하여 %s을(를) 얻었습니다."},
    // The mount upgrade window.
    {"TextData3.zrn", 0x83908ECD, "탈것 강화"},
    {"TextData3.zrn", 0x0C555975, "강화"},
    {"TextData3.zrn", 0x957066D1, "강화할 탈것을 올리는 칸"},
    {"TextData3.zrn", 0xAB6C7377, "먹일 탈것을 올리는 칸"},
    {"TextData3.zrn", 0xCCDDB835, "생명의 가루를 먹는 탈것끼리 강화할 수 있습니다. 오른쪽 탈것은 사라집니다."},
    {"TextData3.zrn", 0xE2CEEF05, "탈것을 탄 채로는 강화할 수 없습니다."},
    {"TextData3.zrn", 0x442A727E, "탈것만 올릴 수 있습니다."},
    {"TextData3.zrn", 0x846E64D5, "두 탈것을 모두 올려 주세요."},
    {"TextData3.zrn", 0xE8BE0E22, "강화할 수 없는 탈것입니다."},
    {"TextData3.zrn", 0xD6180728, "생명의 가루를 먹는 탈것만 강화할 수 있습니다."},
    {"TextData3.zrn", 0x509DA7D8, "탈것을 강화하시겠습니까? 오른쪽 탈것은 사라집니다."},
    {"TextData3.zrn", 0x8C8B5BCA, "%s의 강화에 성공했습니다."},
    {"TextData3.zrn", 0xF3B4B5BE, "%s의 능력이 올랐습니다."},
    {"TextData3.zrn", 0x2D3C166D, "탈것 강화에 실패했습니다."},
    {"TextData3.zrn", 0x1D6C8675, "탈것 강화가 진행 중입니다."},
    // The term extension window.
    {"TextData3.zrn", 0x3F8C848E, "기간 연장"},
    {"TextData3.zrn", 0xB3EE354E, "연장"},
    {"TextData3.zrn", 0xD0F48A22, "기간을 늘릴 아이템을 올려 주세요."},
    {"TextData3.zrn", 0x7EF6C3CE, "%s의 기간을 %d일 늘립니다."},
    {"TextData3.zrn", 0x51E5D2C7, "기간을 늘릴 수 없는 아이템입니다."},
    {"TextData3.zrn", 0xA4CCCE21, "이 연장권으로는 기간을 늘릴 수 없는 아이템입니다."},
    {"TextData3.zrn", 0xC6071319, "아이템의 기간을 늘리시겠습니까?"},
    {"TextData3.zrn", 0xE2E8E424, "아이템의 기간이 늘어났습니다."},
    // The random option recovery dialogue and the inventory's recovery mode.
    {"TextData3.zrn", 0x4A7F7C86, "옵션 변경 횟수 복구"},
    {"TextData3.zrn", 0x2E80A77D, "복구할 횟수를 고르세요."},
    {"TextData3.zrn", 0x636E9D6D, "복구할 횟수: %d"},
    {"TextData3.zrn", 0x646E9D6D, "필요한 옵션 복구: %d개"},
    {"TextData3.zrn", 0x97BEF7C3, "옵션 복구가 모자랍니다."},
    {"TextData3.zrn", 0x87819CBE, "%s의 옵션 변경 횟수가 복구되었습니다."},
    {"TextData3.zrn", 0x96BEF7C3, "옵션을 바꾼 적이 없는 아이템입니다. (최대 %d회)"},
    {"TextData3.zrn", 0x98BEF7C3, "옵션 변경 횟수를 복구할 수 없는 아이템입니다."},
    // The minimon's automatic item use window.
    {"TextData3.zrn", 0xCD29242F, "미니몬 자동 사용"},
    {"TextData3.zrn", 0x2E2E2861, "버프 아이템"},
    {"TextData3.zrn", 0x3161264C, "유료 아이템"},
    {"TextData3.zrn", 0x2F415D72, "가방의 아이템을 칸에 끌어다 놓으세요."},
    {"TextData3.zrn", 0x0F857E8A, "닫기"},
    {"TextData3.zrn", 0x55807E8A, "시작"},
    {"TextData3.zrn", 0x0F887E8A, "중지"},
    {"TextData3.zrn", 0x4B4B6849, "자동으로 쓸 버프 아이템 칸"},
    {"TextData3.zrn", 0x4C4B6849, "자동으로 쓸 유료 아이템 칸"},
    {"TextData3.zrn", 0xB7CF1B03, "자동으로 쓸 수 없는 아이템입니다."},
    {"TextData3.zrn", 0xB8C81404, "버프 아이템만 올릴 수 있습니다."},
    {"TextData3.zrn", 0xF0102043, "유료 아이템만 올릴 수 있습니다."},
    {"TextData3.zrn", 0xFB855966, "이미 목록에 있는 아이템입니다."},
    {"TextData3.zrn", 0xD0D71223, "버프 아이템 자동 사용을 시작합니다."},
    {"TextData3.zrn", 0xD01D0A23, "버프 아이템 자동 사용을 멈춥니다."},
    {"TextData3.zrn", 0x0842035A, "유료 아이템 자동 사용을 시작합니다."},
    {"TextData3.zrn", 0x08424952, "유료 아이템 자동 사용을 멈춥니다."},
    {"TextData3.zrn", 0x0C1F181B, "%s을(를) 모두 사용했습니다."},
    {"TextData3.zrn", 0x0B282A8A, "자동 사용을 시작할 수 없습니다."},
};

} // namespace

std::vector<DemoWindowLayout> DemoItemWorkLayouts() {
    return {
        {"ResMenu/Game/ItemUpgrade.nif", DemoItemUpgradeLayout()},
        {"ResMenu/Game/ItemUpgradeMsg.nif", DemoItemUpgradeMsgLayout()},
        {"ResMenu/Game/RandomOptionWin.nif", DemoRandomOptionLayout()},
        {"ResMenu/Game/makekaris.nif", DemoMakeKarisLayout()},
        {"ResMenu/Game/ItemMix.nif", DemoItemMixLayout()},
        {"ResMenu/Game/MoverUpgrade.nif", DemoMoverUpgradeLayout()},
        {"ResMenu/Game/TermExtendWin.nif", DemoTermExtendLayout()},
        {"ResMenu/Game/MessageWin03.nif", DemoRecoverLayout()},
        {"ResMenu/Game/Minimon_AutoItemUse.nif", DemoMinimonAutoUseLayout()},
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
    // The mix: two blades (or two rings) of upgrade level 2 or more with a mix stone make
    // the finer blade.
    const std::pair<const char*, std::uint16_t> mixConstants[] = {{"MixMinUpgrade", kDemoMixMinUpgrade},
                                                                  {"AddMixItem", kDemoMixStoneId}};
    for (const auto& [name, value] : mixConstants) {
        ZrnRowBuilder row = tables.NewRow("SingleData.zrn");
        row.Text(0, 32, name).U16(32, value);
        tables.Add("SingleData.zrn", row);
    }
    for (const char* mixable : {"DemoMixBlade", "DemoMixRing"}) {
        ZrnRowBuilder row = tables.NewRow("ItemMix.zrn");
        row.Text(0, 32, mixable).Text(32, 32, "DemoMixBladePlus");
        tables.Add("ItemMix.zrn", row);
    }
    // The mounts of the mount upgrade: the pony and the foal eat life dust, the mule the
    // demo feed (refused at Ok).
    AddDemoLayout(tables, "ResEffect/MoverUpgrade_Start.nif", DemoUpgradeScene("MoverUpgrade_Start", 120, 220, 160));
    const std::pair<std::uint16_t, const char*> mounts[][2] = {
        {{kDemoPonyId, "DemoPony"}, {0, "LifeDust"}},
        {{kDemoFoalId, "DemoFoal"}, {0, "LifeDust"}},
        {{kDemoMuleId, "DemoMule"}, {0, "DemoFeed"}},
    };
    for (const auto& mount : mounts) {
        ZrnRowBuilder main = tables.NewRow("MoverMain.zrn");
        main.U32(0, mount[0].first).Text(4, 32, mount[0].second).U16(44, 70).U16(48, 0);
        tables.Add("MoverMain.zrn", main);
        ZrnRowBuilder hunger = tables.NewRow("MoverHG.zrn");
        hunger.Text(0, 32, mount[0].second).Text(32, 32, mount[1].second).U16(66, 100);
        tables.Add("MoverHG.zrn", hunger);
    }
    // The term extensions: ten days for the cape (a charged item of kind 37), thirty days for
    // the lamp.
    AddDemoLayout(tables, "ResEffect/TermExtend.nif", DemoUpgradeScene("TermExtend", 200, 230, 255));
    const struct {
        std::uint16_t m_usEffect;
        const char* m_pcGroup;
        std::uint16_t m_usHours;
        const char* m_pcItem;
        const char* m_pcDescription;
    } terms[] = {{30, "TermExtend10", 240, "DemoTermCape", "기간제 장식품"},
                 {31, "TermExtend30", 720, "DemoTermLamp", "기간제 등불"}};
    for (const auto& term : terms) {
        ZrnRowBuilder effect = tables.NewRow("ChargedEffect.zrn");
        effect.U16(0, term.m_usEffect).Text(2, 32, term.m_pcGroup).U16(34, term.m_usHours).U32(36, 37).U32(40, term.m_usHours);
        tables.Add("ChargedEffect.zrn", effect);
        ZrnRowBuilder match = tables.NewRow("TermExtendMatch.zrn");
        match.Text(0, 32, term.m_pcGroup).Text(32, 32, term.m_pcItem);
        tables.Add("TermExtendMatch.zrn", match);
        ZrnRowBuilder group = tables.NewRow("TermExtendMatchGroupDesc.zrn");
        group.Text(0, 32, term.m_pcGroup).Text(32, 128, DemoText(term.m_pcDescription));
        tables.Add("TermExtendMatchGroupDesc.zrn", group);
    }
    // The minimon that uses items by itself (MinimonInfo kind 2), a buff scroll and a
    // charged potion it may use.
    ZrnRowBuilder minimon = tables.NewRow("MinimonInfo.zrn");
    minimon.Text(0, 32, "DemoAutoMinimon").U32(36, 2);
    tables.Add("MinimonInfo.zrn", minimon);
    const std::pair<std::uint32_t, const char*> autoUse[] = {{2, "DemoBuffScroll"}, {1, "DemoChargedPotion"}};
    for (const auto& [kind, name] : autoUse) {
        ZrnRowBuilder row = tables.NewRow("MinimonAutoUseItem.zrn");
        row.U32(0, kind).Text(4, 32, name);
        tables.Add("MinimonAutoUseItem.zrn", row);
    }
    for (const auto& [name, value] : constants) {
        ZrnRowBuilder row = tables.NewRow("SingleData.zrn");
        row.Text(0, 32, name).U16(32, value);
        tables.Add("SingleData.zrn", row);
    }
}

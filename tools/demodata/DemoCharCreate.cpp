// The demo data of the character creation screen: the creation room (a floor and a
// backdrop around the preview's anchor "Avatar01") with its two camera files, the six
// window layouts, the stat chart's animation set (one sequence per class line), the
// preview's class models, the default equipment of every class line, looks rows of the
// higher grades and the texts the screen shows.

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiStream.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/kfm/KfmWriter.h"
#include "tools/layout/LayoutDescription.h"
#include "tools/layout/LayoutWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The room: the floor lies in the ground plane around the anchor; the backdrop stands
// behind it (turned upright after the build).
constexpr const char* kDemoCreateRoom = R"(root CreatBack
texture floor color 70 64 58 255 size 8 8
paint floor 0 0 4 4 84 78 70 255
paint floor 4 4 4 4 84 78 70 255
texture wall color 40 48 78 255 size 8 8
paint wall 0 0 8 2 60 70 110 255
quad Floor -160 -160 320 320 texture floor
node Backdrop
quad Wall -240 0 480 200 texture wall
end
node Avatar01 turn 180
end
)";

// The cameras look at the preview from its front, a little above its middle, and take in
// the whole figure (about 111 units tall at the anchor's scale) between the top window and
// the buttons.
std::string DemoCreateCamera(float halfWidth) {
    char line[200];
    std::snprintf(line, sizeof(line),
                  "root CreatCam\ncamera CreatCamera at 0 -280 64 look 0 0 60 up 0 0 1 "
                  "frustum %.3f %.3f 0.3 -0.3 1 2000\n",
                  -halfWidth, halfWidth);
    return line;
}

constexpr const char* kDemoCreatePanel = R"(texture panel color 28 32 50 230 size 64 16
paint panel 0 0 64 2 170 170 200 255
paint panel 16 8 16 8 52 54 74 255
paint panel 32 8 16 8 120 126 164 255
paint panel 48 8 16 8 70 70 70 255
paint panel 0 8 16 8 84 88 116 255
)";

// A button of the panel texture's four looks (prefix + Nor, Click, Over, Disable).
std::string DemoCreateButton(const std::string& prefix, int x, int y, int w, int h,
                             const char* states = "Nor Click Over Disable") {
    return "button " + prefix + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture panel uv 0 8 16 8 states " +
           states + "\n";
}

std::string DemoCreateQuad(const std::string& name, int x, int y, int w, int h,
                           const char* uv = "4 2 8 4") {
    return "quad " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture panel uv " + uv + "\n";
}

std::string DemoCreateClassLayout() {
    std::string d = "root CreatCharClass\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane", 0, 0, 460, 120, "0 0 16 8");
    d += DemoCreateQuad("Plane_Name", 120, 80, 220, 30);
    const char* classes[5] = {"Class_Fighter", "Class_Archer", "Class_Cleric", "Class_Mage",
                              "Class_Joker"};
    for (int i = 0; i < 5; ++i) {
        d += DemoCreateButton(classes[i], 10 + 74 * i, 10, 68, 56);
    }
    d += DemoCreateButton("Class_Sentinel", 380, 10, 68, 56);
    d += DemoCreateQuad("Job", 10, 70, 100, 10);
    d += DemoCreateQuad("Name", 124, 84, 212, 22);
    d += DemoCreateQuad("Job01", 350, 70, 100, 10);
    return d;
}

std::string DemoCreateTreeLayout() {
    std::string d = "root ClassTree\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane", 0, 0, 420, 330, "0 0 16 8");
    const char* icons[6] = {"Fighter", "Archer", "Cleric", "Mage", "Joker", "Sentinel"};
    for (const char* icon : icons) {
        d += DemoCreateQuad(std::string("ClassSmall_") + icon, 10, 10, 32, 32, "0 8 16 8");
    }
    for (int i = 1; i <= 5; ++i) {
        const int x = 50 + 74 * (i - 1);
        d += DemoCreateQuad("ClassTree0" + std::to_string(i), x + 15, 10, 40, 40, "32 8 16 8");
        d += DemoCreateQuad("Text0" + std::to_string(i), x, 52, 70, 16);
    }
    for (int i = 0; i < 4; ++i) {
        // Arrow 0 leads from the icon to the first picture, the others between pictures.
        const int x = i == 0 ? 44 : 107 + 74 * (i - 1);
        d += DemoCreateQuad("arrow_0" + std::to_string(i), x, 26, 14, 8, "48 8 16 8");
    }
    d += DemoCreateQuad("TextBox_ClassExp", 10, 80, 380, 240);
    d += DemoCreateButton("Column", 10, 80, 380, 20, "Nor");
    d += DemoCreateQuad("Column", 12, 82, 376, 16);
    d += DemoCreateQuad("SlideBar", 394, 96, 16, 208);
    d += DemoCreateButton("SlideBar_UpBtn", 394, 80, 16, 16, "Nor Click Over");
    d += DemoCreateButton("SlideBar_DnBtn", 394, 304, 16, 16, "Nor Click Over");
    d += DemoCreateQuad("SlideBar_SlideBtnMiddle", 394, 96, 16, 24, "32 8 16 8");
    return d;
}

std::string DemoCreateInfoLayout() {
    std::string d = "root CreatCharInfo\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane", 0, 0, 220, 170, "0 0 16 8");
    d += DemoCreateQuad("Plane01", 6, 6, 208, 158);
    const char* rows[4] = {"Face", "Hair", "Color", "Gender"};
    for (int i = 0; i < 4; ++i) {
        const int y = 14 + 38 * i;
        d += DemoCreateButton(std::string(rows[i]) + "ArrowL", 12, y, 28, 28);
        d += DemoCreateQuad(rows[i], 48, y, 124, 28, "0 8 16 8");
        d += DemoCreateButton(std::string(rows[i]) + "ArrowR", 180, y, 28, 28);
    }
    return d;
}

std::string DemoCreateStatLayout() {
    std::string d = "root ClassStat\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane01", 0, 0, 240, 220, "0 0 16 8");
    d += DemoCreateQuad("Plane02", 20, 20, 200, 180);
    const char* stats[6] = {"Stat01_middle", "Stat02_right", "Stat03_right",
                            "Stat04_middle", "Stat05_left",  "Stat06_left"};
    const int places[6][2] = {{90, 8}, {170, 60}, {170, 150}, {90, 196}, {10, 150}, {10, 60}};
    for (int i = 0; i < 6; ++i) {
        d += DemoCreateQuad(stats[i], places[i][0], places[i][1], 60, 18, "0 8 16 8");
    }
    return d;
}

std::string DemoCreateTurnLayout() {
    std::string d = "root CreatCharTurnButton\n";
    d += kDemoCreatePanel;
    d += DemoCreateButton("TurnL", 0, 0, 40, 40);
    d += DemoCreateButton("TurnR", 160, 0, 40, 40);
    return d;
}

std::string DemoCreateExitLayout() {
    std::string d = "root CreatCharExitButton\n";
    d += kDemoCreatePanel;
    d += DemoCreateButton("Btn01", 0, 0, 120, 34);
    d += DemoCreateButton("Btn02", 130, 0, 120, 34);
    return d;
}

// A layout scene built from its description (a bad one is a bug of the demo data).
NiNodePtr DemoCreateScene(const char* what, const std::string& text) {
    LayoutDescription description;
    std::string error;
    if (!ParseLayoutDescription(text, description, error)) {
        std::fprintf(stderr, "demodata: %s: %s\n", what, error.c_str());
        std::abort();
    }
    return BuildLayoutScene(description);
}

std::vector<std::uint8_t> DemoCreateSave(const char* what, NiNode* root) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!SaveLayoutScene(root, bytes, error)) {
        std::fprintf(stderr, "demodata: %s: %s\n", what, error.c_str());
        std::abort();
    }
    return bytes;
}

void AddDemoCreateRoom(DemoTables& tables) {
    NiNodePtr root = DemoCreateScene("creation room", kDemoCreateRoom);
    // The backdrop stands upright behind the preview.
    if (NiAVObject* backdrop = root->GetObjectByName("Backdrop")) {
        NiMatrix3 upright;
        upright.MakeXRotation(-1.5707964f);
        backdrop->SetRotate(upright);
        backdrop->SetTranslate(NiPoint3(0.0f, 120.0f, 0.0f));
    }
    auto* material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    root->AddProperty(material);
    auto* stencil = new NiStencilProperty;
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    root->AddProperty(stencil);
    root->UpdateProperties();
    root->Update(0.0f);
    tables.AddFile("ResMenu/CharCreate/CreatBack.nif", DemoCreateSave("creation room", root));
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCam_4_3.nif", DemoCreateCamera(0.4f));
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCam_16_9.nif", DemoCreateCamera(0.5333f));
}

// The chart: a bar whose height each class line's sequence sets.
void AddDemoCreateChart(DemoTables& tables) {
    NiNodePtr root =
        DemoCreateScene("stat chart", "root class_stat\n"
                                      "texture bar color 220 180 90 255\n"
                                      "node Chart\nquad Bar 60 40 120 120 texture bar\n"
                                      "end\n");
    tables.AddFile("ResMenu/CharCreate/class_stat/class_stat.nif",
                   DemoCreateSave("stat chart", root));
    KfmWriter set;
    set.m_kModelPath = "class_stat.nif";
    set.m_kModelRoot = "class_stat";
    NiStream stream;
    for (std::uint32_t line = 0; line < 6; ++line) {
        KfWriter clip("class_stat_" + std::to_string(line));
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Chart";
        const float scale = 0.5f + 0.1f * static_cast<float>(line);
        channel.m_kScales = {{0.0f, 0.1f}, {1.0f, scale}};
        clip.AddChannel(channel);
        clip.SetKeyRange(0.0f, 1.0f);
        clip.SetCycleType(NiControllerSequence::CLAMP);
        stream.InsertObject(clip.Build());
        set.AddSequence(line, "class_stat.kf", static_cast<int>(line));
    }
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        std::fprintf(stderr, "demodata: stat chart sequences cannot be saved\n");
        std::abort();
    }
    tables.AddFile("ResMenu/CharCreate/class_stat/class_stat.kf",
                   std::vector<std::uint8_t>(block.get(), block.get() + size));
    tables.AddFile("ResMenu/CharCreate/class_stat/class_stat.kfm", set.SaveBinary("2.0.0.0"));
}

// Every class line (keys 0-5) with the second key 1 wears a weapon, an armour and boots.
void AddDemoCreateEquipment(DemoTables& tables) {
    const char* items[3] = {"DemoWeapon", "DemoArmor", "DemoBoot"};
    for (std::int32_t line = 0; line < 6; ++line) {
        ZrnRowBuilder row = tables.NewRow("ChrCreateEquip.zrn");
        row.I32(0, line).U8(4, 1);
        for (std::size_t i = 0; i < 3; ++i) {
            row.Text(5 + 32 * i, 32, items[i]);
        }
        tables.Add("ChrCreateEquip.zrn", row);
    }
}

// Looks of the hair shop's grades 1, 4 and 5 (the creation screen offers grade 0 only):
// hair 5-7, colours and faces 3-5.
void AddDemoCreateGradedLooks(DemoTables& tables) {
    const std::uint8_t grades[3] = {1, 4, 5};
    for (std::uint8_t i = 0; i < 3; ++i) {
        const std::uint8_t id = static_cast<std::uint8_t>(3 + i);
        // Hair rows 3 and 4 are the world's hair of one gender each: these follow them.
        const std::uint8_t hairId = static_cast<std::uint8_t>(5 + i);
        const std::string suffix = " " + std::to_string(grades[i]);
        ZrnRowBuilder hair = tables.NewRow("HairInfo.zrn");
        hair.U8(0, hairId).Text(1, 32, "Hair").Text(33, 32, "Hair" + suffix).U8(65, grades[i]);
        for (std::size_t line = 0; line < 6; ++line) {
            hair.I32(66 + 4 * line, 3);
        }
        tables.Add("HairInfo.zrn", hair);
        ZrnRowBuilder color = tables.NewRow("HairColorInfo.zrn");
        color.U8(0, id)
            .Text(1, 15, "HairColor")
            .Text(16, 32, "HairColor" + suffix)
            .U8(61, grades[i]);
        tables.Add("HairColorInfo.zrn", color);
        ZrnRowBuilder face = tables.NewRow("FaceInfo.zrn");
        face.U8(0, id).Text(1, 32, "Face" + suffix).U8(33, grades[i]);
        tables.Add("FaceInfo.zrn", face);
    }
}

// The preview's models: the class models of every line and gender with their animation
// sets, in the creation screen's own folder.
void AddDemoCreatePreviewModels(DemoTables& tables) {
    const char* const folders[6] = {"Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel"};
    for (const char* folder : folders) {
        for (bool male : {true, false}) {
            const std::string stem = std::string(folder) + (male ? "-m" : "-f");
            for (charmodel::File& file : charmodel::BuildClassFolder(folder, male)) {
                const std::string name = file.m_kPath.substr(file.m_kPath.rfind('/') + 1);
                if (name == stem + ".nif" || name == stem + ".kf" || name == stem + ".kfm") {
                    tables.AddFile("ResMenu/CharCreate/CharCreateAni/" + name,
                                   std::move(file.m_kBytes));
                }
            }
        }
    }
}

struct DemoCreateText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText; // UTF-8
};

void AddDemoCreateTexts(DemoTables& tables) {
    const DemoCreateText texts[] = {
        {"TextData.zrn", 0x45B392AC, "돌아가기"},
        {"TextData.zrn", 0xA5A096A3, "여자"},
        {"TextData.zrn", 0x4D5F9795, "남자"},
        {"TextData.zrn", 0xF5FDE01B, "얼굴 없음"},
        {"TextData.zrn", 0xEAF5E746, "이름을 입력해 주세요."},
        {"TextData.zrn", 0xFAC40730, "이름이 너무 짧습니다."},
        {"TextData.zrn", 0x329D7E83, "사용할 수 없는 이름입니다."},
        {"TextData.zrn", 0xCEFE072F, "이미 있는 이름입니다."},
        {"TextData.zrn", 0xCBCCB516, "빈 캐릭터 자리가 없습니다."},
        {"TextData.zrn", 0x0C896A91, "캐릭터를 만들 수 없습니다."},
        {"TextData.zrn", 0xC6C2C0D7, "지금은 캐릭터를 만들 수 없습니다."},
        {"TextData2.zrn", 0xD204354D,
         "Fighters stand in front and take the blows meant for "
         "their friends; their sword and shield hold the line."},
        {"TextData2.zrn", 0xD205354D, "They grow into warriors and gladiators."},
        {"TextData2.zrn", 0xD206354D, "Strength and endurance are theirs."},
        {"TextData3.zrn", 0x78E5BEEA, "STR"},
        {"TextData3.zrn", 0x78E4BBEA, "END"},
        {"TextData3.zrn", 0x78F4B4EA, "DEX"},
        {"TextData3.zrn", 0x78E5A8EA, "INT"},
        {"TextData3.zrn", 0x78EABBEA, "SPR"},
        {"TextData3.zrn", 0x78E3B4EA, "MND"},
        {"TextData3.zrn", 0xCBBAA1E2, "레벨 60 캐릭터가 있어야 합니다."},
    };
    for (const DemoCreateText& text : texts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}

} // namespace

void BuildDemoCharCreate(DemoTables& tables) {
    AddDemoCreateRoom(tables);
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCharClass.nif", DemoCreateClassLayout());
    AddDemoLayout(tables, "ResMenu/CharCreate/ClassTree.nif", DemoCreateTreeLayout());
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCharInfo.nif", DemoCreateInfoLayout());
    AddDemoLayout(tables, "ResMenu/CharCreate/ClassStat.nif", DemoCreateStatLayout());
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCharTurnButton.nif", DemoCreateTurnLayout());
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCharExitButton.nif", DemoCreateExitLayout());
    AddDemoCreateChart(tables);
    AddDemoCreatePreviewModels(tables);
    AddDemoCreateEquipment(tables);
    AddDemoCreateGradedLooks(tables);
    AddDemoCreateTexts(tables);
}

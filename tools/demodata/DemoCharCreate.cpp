// The demo data of the character creation screen: the creation room (a floor and a
// backdrop around the preview's anchor "Avatar01") with its two camera files, the six
// window layouts, the stat chart's animation set (one sequence per class line), the
// preview's class models, the default equipment of every class line, looks rows of the
// higher grades and the texts the screen shows.

#include "engine/animation/NiKFMTool.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriBasedGeomData.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoPicture.h"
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
node Avatar01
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
texture art file "CharCreate\CreatCharArt.tga" size 1024 512
)";

// The creation windows' captioned pictures ("CharCreate\CreatCharArt.tga", 1024 x 512):
// the class buttons, the looks and turn arrows, the class icons, the name plate and the
// stat chart's grid, each at the texels below. Buttons lie as the layout writer reads
// them: normal, pressed, mouse over and disabled side by side.
constexpr std::uint16_t kDemoCreateArtWidth = 1024;
constexpr std::uint16_t kDemoCreateArtHeight = 512;

struct DemoCreateClassArt {
    const char* m_pcPrefix;
    const char* m_pcCaption;
    const char* m_pcIcon; // the class icon's first syllable
};
// In the order of the class window's buttons (commands 0-5).
const DemoCreateClassArt kDemoCreateClasses[6] = {
    {"Class_Fighter", "\xC6\xC4\xC0\xCC\xC5\xCD", "\xC6\xC4"}, // 파이터, 파
    {"Class_Archer", "\xBE\xC6\xC3\xB3", "\xBE\xC6"},           // 아처, 아
    {"Class_Cleric", "\xC5\xAC\xB7\xB9\xB8\xAF", "\xC5\xAC"},   // 클레릭, 클
    {"Class_Mage", "\xB8\xDE\xC0\xCC\xC1\xF6", "\xB8\xDE"},     // 메이지, 메
    {"Class_Joker", "\xC1\xB6\xC4\xBF", "\xC1\xB6"},           // 조커, 조
    {"Class_Sentinel", "\xBC\xBE\xC6\xBC\xB3\xDA", "\xBC\xBE"}, // 센티넬, 센
};
constexpr int kDemoCreateClassW = 68;
constexpr int kDemoCreateClassH = 56;
// A pressed class button is the chosen class: it glows gold.
const DemoButtonLooks kDemoCreateClassLooks = {
    {{84, 88, 116, 255}, {150, 118, 50, 255}, {120, 126, 164, 255}, {60, 60, 64, 255}},
    {170, 170, 200, 255},
    {240, 240, 250, 255},
    {140, 140, 140, 255},
};
constexpr const char* kDemoCreateLeft = "\xA2\xB8";  // ◀
constexpr const char* kDemoCreateRight = "\xA2\xBA"; // ▶
constexpr const char* kDemoCreateNameCaption = "\xC0\xCC\xB8\xA7"; // 이름
// Texel places in the picture.
constexpr int kDemoCreateArrowU = 300;  // looks arrows, 28 x 28: left at v 0, right at v 30
constexpr int kDemoCreateTurnU = 300;   // turn arrows, 40 x 40: left at v 60, right at v 102
constexpr int kDemoCreateIconU = 300;   // class icons, 32 x 32 side by side at v 150
constexpr int kDemoCreateIconV = 150;
constexpr int kDemoCreatePlateU = 300;  // the name plate, 220 x 34, at v 190
constexpr int kDemoCreatePlateV = 190;
constexpr int kDemoCreateFieldU = 300;  // the name field, 160 x 22, at v 230
constexpr int kDemoCreateFieldV = 230;
constexpr int kDemoCreateGridU = 600;   // the stat chart's grid, 200 x 180, at v 0
constexpr int kDemoCreateGridV = 0;

std::vector<std::uint8_t> DemoCreateArt() {
    DemoPicture art(kDemoCreateArtWidth, kDemoCreateArtHeight);
    for (int i = 0; i < 6; ++i) {
        art.Button(0, kDemoCreateClassH * i, kDemoCreateClassW, kDemoCreateClassH,
                   kDemoCreateClasses[i].m_pcCaption, 4, kDemoCreateClassLooks);
        art.Panel(kDemoCreateIconU + 32 * i, kDemoCreateIconV, 32, 32, 1, {150, 118, 50, 255},
                  {230, 200, 120, 255});
        art.Caption(kDemoCreateIconU + 32 * i, kDemoCreateIconV, 32, 32,
                    kDemoCreateClasses[i].m_pcIcon, {250, 245, 230, 255}, 16, true);
    }
    art.Button(kDemoCreateArrowU, 0, 28, 28, kDemoCreateLeft, 4, kDemoButtonLooks, 14);
    art.Button(kDemoCreateArrowU, 30, 28, 28, kDemoCreateRight, 4, kDemoButtonLooks, 14);
    art.Button(kDemoCreateTurnU, 60, 40, 40, kDemoCreateLeft, 4, kDemoButtonLooks, 20);
    art.Button(kDemoCreateTurnU, 102, 40, 40, kDemoCreateRight, 4, kDemoButtonLooks, 20);
    // The name plate: its caption left of the field, which the plate's field sprite draws.
    art.Panel(kDemoCreatePlateU, kDemoCreatePlateV, 220, 34, 1, {40, 44, 66, 240},
              {170, 170, 200, 255});
    art.Caption(kDemoCreatePlateU + 4, kDemoCreatePlateV, 50, 34, kDemoCreateNameCaption,
                {225, 225, 235, 255}, 13);
    art.Panel(kDemoCreateFieldU, kDemoCreateFieldV, 160, 22, 1, {8, 8, 14, 255},
              {150, 150, 190, 255});
    // The chart's grid: a frame and two cross lines over a clear middle, so the chart
    // behind it shows.
    const DemoColour line = {150, 150, 190, 160};
    const int gu = kDemoCreateGridU;
    const int gv = kDemoCreateGridV;
    art.Fill(gu, gv, 200, 1, line);
    art.Fill(gu, gv + 179, 200, 1, line);
    art.Fill(gu, gv, 1, 180, line);
    art.Fill(gu + 199, gv, 1, 180, line);
    art.Fill(gu + 100, gv, 1, 180, line);
    art.Fill(gu, gv + 90, 200, 1, line);
    return art.ToTga();
}

// A button of the panel texture's four looks (prefix + Nor, Click, Over, Disable).
std::string DemoCreateButton(const std::string& prefix, int x, int y, int w, int h,
                             const char* states = "Nor Click Over Disable") {
    return "button " + prefix + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture panel uv 0 8 16 8 states " +
           states + "\n";
}

// A button of the creation picture: its four looks side by side from the texel (u, v).
std::string DemoCreateArtButton(const std::string& prefix, int x, int y, int w, int h, int u,
                                int v) {
    return "button " + prefix + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture art uv " + std::to_string(u) +
           " " + std::to_string(v) + " " + std::to_string(w) + " " + std::to_string(h) +
           " states Nor Click Over Disable\n";
}

std::string DemoCreateQuad(const std::string& name, int x, int y, int w, int h,
                           const char* uv = "4 2 8 4") {
    return "quad " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture panel uv " + uv + "\n";
}

// A picture of the creation picture at the texel (u, v), shown at its own size.
std::string DemoCreateArtQuad(const std::string& name, int x, int y, int w, int h, int u, int v) {
    return "quad " + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture art uv " + std::to_string(u) +
           " " + std::to_string(v) + " " + std::to_string(w) + " " + std::to_string(h) +
           " alpha\n";
}

std::string DemoCreateClassLayout() {
    std::string d = "root CreatCharClass\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane", 0, 0, 460, 120, "0 0 16 8");
    d += DemoCreateArtQuad("Plane_Name", 120, 78, 220, 34, kDemoCreatePlateU, kDemoCreatePlateV);
    for (int i = 0; i < 6; ++i) {
        d += DemoCreateArtButton(kDemoCreateClasses[i].m_pcPrefix, 10 + 74 * i, 10,
                                 kDemoCreateClassW, kDemoCreateClassH, 0, kDemoCreateClassH * i);
    }
    d += DemoCreateQuad("Job", 10, 70, 100, 4);
    d += DemoCreateArtQuad("Name", 176, 84, 160, 22, kDemoCreateFieldU, kDemoCreateFieldV);
    d += DemoCreateQuad("Job01", 350, 70, 100, 4);
    return d;
}

std::string DemoCreateTreeLayout() {
    std::string d = "root ClassTree\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane", 0, 0, 420, 330, "0 0 16 8");
    const char* icons[6] = {"Fighter", "Archer", "Cleric", "Mage", "Joker", "Sentinel"};
    for (int i = 0; i < 6; ++i) {
        d += DemoCreateArtQuad(std::string("ClassSmall_") + icons[i], 10, 10, 32, 32,
                               kDemoCreateIconU + 32 * i, kDemoCreateIconV);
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

// The looks window: per row a left arrow, the label and a right arrow. "Plane01", the
// labels' column, is made after the arrows and would take their clicks: it stays between
// them.
std::string DemoCreateInfoLayout() {
    std::string d = "root CreatCharInfo\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane", 0, 0, 220, 170, "0 0 16 8");
    d += DemoCreateQuad("Plane01", 44, 8, 132, 154);
    const char* rows[4] = {"Face", "Hair", "Color", "Gender"};
    for (int i = 0; i < 4; ++i) {
        const int y = 14 + 38 * i;
        d += DemoCreateArtButton(std::string(rows[i]) + "ArrowL", 12, y, 28, 28,
                                 kDemoCreateArrowU, 0);
        d += DemoCreateQuad(rows[i], 48, y, 124, 28, "0 8 16 8");
        d += DemoCreateArtButton(std::string(rows[i]) + "ArrowR", 180, y, 28, 28,
                                 kDemoCreateArrowU, 30);
    }
    return d;
}

// The stat window: the chart (class_stat.nif) is drawn beneath the window's pictures, so
// "Plane02" over it is the grid with a clear middle.
std::string DemoCreateStatLayout() {
    std::string d = "root ClassStat\n";
    d += kDemoCreatePanel;
    d += DemoCreateQuad("Plane01", 0, 0, 240, 220, "0 0 16 8");
    d += DemoCreateArtQuad("Plane02", 20, 20, 200, 180, kDemoCreateGridU, kDemoCreateGridV);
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
    d += DemoCreateArtButton("TurnL", 0, 0, 40, 40, kDemoCreateTurnU, 60);
    d += DemoCreateArtButton("TurnR", 120, 0, 40, 40, kDemoCreateTurnU, 102);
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
    PaintDemoSceneUnlit(root);
    root->UpdateProperties();
    root->Update(0.0f);
    tables.AddFile("ResMenu/CharCreate/CreatBack.nif", DemoCreateSave("creation room", root));
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCam_4_3.nif", DemoCreateCamera(0.4f));
    AddDemoLayout(tables, "ResMenu/CharCreate/CreatCam_16_9.nif", DemoCreateCamera(0.5333f));
}

// The stat chart's values of each class line (sequence 0-5: fighter, cleric, archer, mage,
// joker, sentinel), 0 to 1 along the six axes clockwise from the top as the window's
// captions stand: strength, endurance, dexterity, intelligence, spirit, wisdom.
constexpr float kDemoChartStats[6][6] = {
    {0.90f, 0.85f, 0.45f, 0.25f, 0.35f, 0.30f}, {0.45f, 0.75f, 0.35f, 0.50f, 0.90f, 0.55f},
    {0.40f, 0.45f, 0.95f, 0.35f, 0.40f, 0.45f}, {0.25f, 0.35f, 0.40f, 0.95f, 0.80f, 0.55f},
    {0.75f, 0.40f, 0.90f, 0.30f, 0.30f, 0.35f}, {0.85f, 0.60f, 0.40f, 0.35f, 0.40f, 0.85f}};
// The chart's largest reach from its middle (the grid is 200 x 180).
constexpr float kDemoChartRadius = 80.0f;

// The hexagon of a class line as two quads of the layout writer, (v0 v1 v2 v3) and
// (v3 v4 v5 v0): each quad's corners TL, TR, BL, BR become its polygon's first, second,
// fourth and third points, so its two triangles cover that four-sided piece.
void DemoChartHexagon(NiNode* chart, int line) {
    NiPoint3 points[6];
    for (int axis = 0; axis < 6; ++axis) {
        const float angle = 1.0471976f * static_cast<float>(axis); // clockwise from the top
        const float reach = kDemoChartRadius * kDemoChartStats[line][axis];
        points[axis] = NiPoint3(reach * std::sin(angle), -reach * std::cos(angle), 0.0f);
    }
    const int pieces[2][4] = {{0, 1, 3, 2}, {3, 4, 0, 5}};
    for (int piece = 0; piece < 2; ++piece) {
        auto* quad = NiDynamicCast<NiTriShape>(chart->GetAt(static_cast<unsigned int>(piece)));
        NiPoint3* vertices = quad ? quad->GetModelData()->GetVertices() : nullptr;
        if (!vertices) {
            std::fprintf(stderr, "demodata: the stat chart has no quads\n");
            std::abort();
        }
        for (int corner = 0; corner < 4; ++corner) {
            vertices[corner] = points[pieces[piece][corner]];
        }
        NiBound bound;
        bound.ComputeFromData(4, vertices);
        quad->GetModelData()->SetBound(bound);
    }
}

// The chart: a hexagon per class line ("Chart0" to "Chart5") in the middle of the stat
// window's grid; each line's sequence grows its own hexagon and keeps the others at
// nothing, so the chart shows the chosen class's shape alone.
void AddDemoCreateChart(DemoTables& tables) {
    std::string description = "root class_stat\ntexture bar color 220 180 90 220\n";
    for (int line = 0; line < 6; ++line) {
        const std::string n = std::to_string(line);
        description += "node Chart" + n + "\nquad Bar" + n + "a -1 -1 2 2 texture bar alpha\nquad Bar" + n +
                       "b -1 -1 2 2 texture bar alpha\nend\n";
    }
    NiNodePtr root = DemoCreateScene("stat chart", description);
    for (int line = 0; line < 6; ++line) {
        auto* chart = NiDynamicCast<NiNode>(root->GetObjectByName(("Chart" + std::to_string(line)).c_str()));
        if (!chart) {
            std::fprintf(stderr, "demodata: the stat chart lost its hexagon %d\n", line);
            std::abort();
        }
        DemoChartHexagon(chart, line);
        // The chart grows from the grid's middle (the window's "Plane02" is 200 x 180 at
        // 20, 20); until a sequence runs no hexagon shows.
        chart->SetTranslate(NiPoint3(120.0f, 110.0f, 0.0f));
        chart->SetScale(0.0f);
    }
    // The interface's camera, too, sees the layout writer's quads from behind.
    PaintDemoSceneUnlit(root);
    root->UpdateProperties();
    root->Update(0.0f);
    tables.AddFile("ResMenu/CharCreate/class_stat/class_stat.nif",
                   DemoCreateSave("stat chart", root));
    KfmWriter set;
    set.m_kModelPath = "class_stat.nif";
    set.m_kModelRoot = "class_stat";
    NiStream stream;
    for (std::uint32_t line = 0; line < 6; ++line) {
        KfWriter clip("class_stat_" + std::to_string(line));
        for (std::uint32_t other = 0; other < 6; ++other) {
            KfWriter::TransformChannel channel;
            channel.m_kObjectName = "Chart" + std::to_string(other);
            if (other == line) {
                channel.m_kScales = {{0.0f, 0.1f}, {1.0f, 1.0f}};
            } else {
                channel.m_kScales = {{0.0f, 0.0f}, {1.0f, 0.0f}};
            }
            clip.AddChannel(channel);
        }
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
    // Each class line's chart fades into the next one's (the set's shared transition).
    set.AddTransitionsBetweenAll(NiKFMTool::TRANS_DEFAULT_NONSYNC, 0.25f);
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
// sets and the screen's poses, in the creation screen's own folder.
void AddDemoCreatePreviewModels(DemoTables& tables) {
    const char* const folders[6] = {"Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel"};
    for (const char* folder : folders) {
        for (bool male : {true, false}) {
            const std::string stem = std::string(folder) + (male ? "-m" : "-f");
            for (charmodel::File& file : charmodel::BuildClassFolder(folder, male, charmodel::CreatePoseSequences())) {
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
    const char* m_pcText; // code page 949
};

void AddDemoCreateTexts(DemoTables& tables) {
    // clang-format off
    const DemoCreateText texts[] = {
        {"TextData.zrn", 0x45B392AC, "\xB5\xB9\xBE\xC6\xB0\xA1\xB1\xE2"}, // 돌아가기
        {"TextData.zrn", 0xA5A096A3, "\xBF\xA9\xC0\xDA"}, // 여자
        {"TextData.zrn", 0x4D5F9795, "\xB3\xB2\xC0\xDA"}, // 남자
        {"TextData.zrn", 0xF5FDE01B, "\xBE\xF3\xB1\xBC \xBE\xF8\xC0\xBD"}, // 얼굴 없음
        // 이름을 입력해 주세요.
        {"TextData.zrn", 0xEAF5E746, "\xC0\xCC\xB8\xA7\xC0\xBB \xC0\xD4\xB7\xC2\xC7\xD8 \xC1\xD6\xBC\xBC\xBF\xE4."},
        // 이름이 너무 짧습니다.
        {"TextData.zrn", 0xFAC40730, "\xC0\xCC\xB8\xA7\xC0\xCC \xB3\xCA\xB9\xAB \xC2\xAA\xBD\xC0\xB4\xCF\xB4\xD9."},
        // 사용할 수 없는 이름입니다.
        {"TextData.zrn", 0x329D7E83, "\xBB\xE7\xBF\xEB\xC7\xD2 \xBC\xF6 \xBE\xF8\xB4\xC2 \xC0\xCC\xB8\xA7\xC0\xD4\xB4\xCF\xB4\xD9."},
        // 이미 있는 이름입니다.
        {"TextData.zrn", 0xCEFE072F, "\xC0\xCC\xB9\xCC \xC0\xD6\xB4\xC2 \xC0\xCC\xB8\xA7\xC0\xD4\xB4\xCF\xB4\xD9."},
        // 빈 캐릭터 자리가 없습니다.
        {"TextData.zrn", 0xCBCCB516, "\xBA\xF3 \xC4\xB3\xB8\xAF\xC5\xCD \xC0\xDA\xB8\xAE\xB0\xA1 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."},
        // 캐릭터를 만들 수 없습니다.
        {"TextData.zrn", 0x0C896A91, "\xC4\xB3\xB8\xAF\xC5\xCD\xB8\xA6 \xB8\xB8\xB5\xE9 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."},
        // 지금은 캐릭터를 만들 수 없습니다.
        {"TextData.zrn", 0xC6C2C0D7, "\xC1\xF6\xB1\xDD\xC0\xBA \xC4\xB3\xB8\xAF\xC5\xCD\xB8\xA6 \xB8\xB8\xB5\xE9 \xBC\xF6 \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9."},
        // The class descriptions, three lines per class line.
        // 파이터는 맨 앞에 서서 동료를 노리는 공격을 대신 받아 냅니다. 검과 방패로 전열을 지킵니다.
        {"TextData2.zrn", 0xD204354D, "\xC6\xC4\xC0\xCC\xC5\xCD\xB4\xC2 \xB8\xC7 \xBE\xD5\xBF\xA1 \xBC\xAD\xBC\xAD \xB5\xBF\xB7\xE1\xB8\xA6 \xB3\xEB\xB8\xAE\xB4\xC2 \xB0\xF8\xB0\xDD\xC0\xBB \xB4\xEB\xBD\xC5 \xB9\xDE\xBE\xC6 \xB3\xC0\xB4\xCF\xB4\xD9. \xB0\xCB\xB0\xFA \xB9\xE6\xC6\xD0\xB7\xCE \xC0\xFC\xBF\xAD\xC0\xBB \xC1\xF6\xC5\xB5\xB4\xCF\xB4\xD9."},
        // 클레버파이터, 워리어, 글래디에이터, 나이트로 성장합니다.
        {"TextData2.zrn", 0xD205354D, "\xC5\xAC\xB7\xB9\xB9\xF6\xC6\xC4\xC0\xCC\xC5\xCD, \xBF\xF6\xB8\xAE\xBE\xEE, \xB1\xDB\xB7\xA1\xB5\xF0\xBF\xA1\xC0\xCC\xC5\xCD, \xB3\xAA\xC0\xCC\xC6\xAE\xB7\xCE \xBC\xBA\xC0\xE5\xC7\xD5\xB4\xCF\xB4\xD9."},
        // 힘과 체력이 뛰어납니다.
        {"TextData2.zrn", 0xD206354D, "\xC8\xFB\xB0\xFA \xC3\xBC\xB7\xC2\xC0\xCC \xB6\xD9\xBE\xEE\xB3\xB3\xB4\xCF\xB4\xD9."},
        // 클레릭은 신의 힘으로 동료의 상처를 치유하고 몸을 지켜 줍니다.
        {"TextData2.zrn", 0xDBCAF847, "\xC5\xAC\xB7\xB9\xB8\xAF\xC0\xBA \xBD\xC5\xC0\xC7 \xC8\xFB\xC0\xB8\xB7\xCE \xB5\xBF\xB7\xE1\xC0\xC7 \xBB\xF3\xC3\xB3\xB8\xA6 \xC4\xA1\xC0\xAF\xC7\xCF\xB0\xED \xB8\xF6\xC0\xBB \xC1\xF6\xC4\xD1 \xC1\xDD\xB4\xCF\xB4\xD9."},
        // 하이클레릭, 팔라딘, 홀리나이트, 가디언으로 성장합니다.
        {"TextData2.zrn", 0xDBCAF947, "\xC7\xCF\xC0\xCC\xC5\xAC\xB7\xB9\xB8\xAF, \xC6\xC8\xB6\xF3\xB5\xF2, \xC8\xA6\xB8\xAE\xB3\xAA\xC0\xCC\xC6\xAE, \xB0\xA1\xB5\xF0\xBE\xF0\xC0\xB8\xB7\xCE \xBC\xBA\xC0\xE5\xC7\xD5\xB4\xCF\xB4\xD9."},
        // 정신과 체력이 뛰어납니다.
        {"TextData2.zrn", 0xDBCAFA47, "\xC1\xA4\xBD\xC5\xB0\xFA \xC3\xBC\xB7\xC2\xC0\xCC \xB6\xD9\xBE\xEE\xB3\xB3\xB4\xCF\xB4\xD9."},
        // 아처는 먼 곳에서 활을 쏘아 적이 다가오기 전에 쓰러뜨립니다.
        {"TextData2.zrn", 0xD9DFF23D, "\xBE\xC6\xC3\xB3\xB4\xC2 \xB8\xD5 \xB0\xF7\xBF\xA1\xBC\xAD \xC8\xB0\xC0\xBB \xBD\xEE\xBE\xC6 \xC0\xFB\xC0\xCC \xB4\xD9\xB0\xA1\xBF\xC0\xB1\xE2 \xC0\xFC\xBF\xA1 \xBE\xB2\xB7\xAF\xB6\xDF\xB8\xB3\xB4\xCF\xB4\xD9."},
        // 호크아처, 스카우트, 샤프슈터, 레인저로 성장합니다.
        {"TextData2.zrn", 0xD9DFF33D, "\xC8\xA3\xC5\xA9\xBE\xC6\xC3\xB3, \xBD\xBA\xC4\xAB\xBF\xEC\xC6\xAE, \xBB\xFE\xC7\xC1\xBD\xB4\xC5\xCD, \xB7\xB9\xC0\xCE\xC0\xFA\xB7\xCE \xBC\xBA\xC0\xE5\xC7\xD5\xB4\xCF\xB4\xD9."},
        // 민첩이 뛰어납니다.
        {"TextData2.zrn", 0xD9DFF43D, "\xB9\xCE\xC3\xB8\xC0\xCC \xB6\xD9\xBE\xEE\xB3\xB3\xB4\xCF\xB4\xD9."},
        // 메이지는 원소의 마법으로 여러 적을 한꺼번에 공격합니다.
        {"TextData2.zrn", 0xAEDEE8D8, "\xB8\xDE\xC0\xCC\xC1\xF6\xB4\xC2 \xBF\xF8\xBC\xD2\xC0\xC7 \xB8\xB6\xB9\xFD\xC0\xB8\xB7\xCE \xBF\xA9\xB7\xAF \xC0\xFB\xC0\xBB \xC7\xD1\xB2\xA8\xB9\xF8\xBF\xA1 \xB0\xF8\xB0\xDD\xC7\xD5\xB4\xCF\xB4\xD9."},
        // 위즈메이지, 인챈터, 워록, 위자드로 성장합니다.
        {"TextData2.zrn", 0xAFDEE8D8, "\xC0\xA7\xC1\xEE\xB8\xDE\xC0\xCC\xC1\xF6, \xC0\xCE\xC3\xA6\xC5\xCD, \xBF\xF6\xB7\xCF, \xC0\xA7\xC0\xDA\xB5\xE5\xB7\xCE \xBC\xBA\xC0\xE5\xC7\xD5\xB4\xCF\xB4\xD9."},
        // 지능과 정신이 뛰어납니다.
        {"TextData2.zrn", 0xB0DEE8D8, "\xC1\xF6\xB4\xC9\xB0\xFA \xC1\xA4\xBD\xC5\xC0\xCC \xB6\xD9\xBE\xEE\xB3\xB3\xB4\xCF\xB4\xD9."},
        // 조커는 그림자 속을 움직이며 빠른 단검으로 적의 빈틈을 찌릅니다.
        {"TextData2.zrn", 0xDBF2CF11, "\xC1\xB6\xC4\xBF\xB4\xC2 \xB1\xD7\xB8\xB2\xC0\xDA \xBC\xD3\xC0\xBB \xBF\xF2\xC1\xF7\xC0\xCC\xB8\xE7 \xBA\xFC\xB8\xA5 \xB4\xDC\xB0\xCB\xC0\xB8\xB7\xCE \xC0\xFB\xC0\xC7 \xBA\xF3\xC6\xB4\xC0\xBB \xC2\xEE\xB8\xA8\xB4\xCF\xB4\xD9."},
        // 체이서, 크루얼, 클로저, 어쌔신으로 성장합니다.
        {"TextData2.zrn", 0xDBF2CF12, "\xC3\xBC\xC0\xCC\xBC\xAD, \xC5\xA9\xB7\xE7\xBE\xF3, \xC5\xAC\xB7\xCE\xC0\xFA, \xBE\xEE\xBD\xD8\xBD\xC5\xC0\xB8\xB7\xCE \xBC\xBA\xC0\xE5\xC7\xD5\xB4\xCF\xB4\xD9."},
        // 민첩과 힘이 뛰어납니다.
        {"TextData2.zrn", 0xDBF2CF13, "\xB9\xCE\xC3\xB8\xB0\xFA \xC8\xFB\xC0\xCC \xB6\xD9\xBE\xEE\xB3\xB3\xB4\xCF\xB4\xD9."},
        // 센티넬은 레벨 60 캐릭터가 있는 계정만 만들 수 있는 수호자입니다.
        {"TextData3.zrn", 0x2745FE41, "\xBC\xBE\xC6\xBC\xB3\xDA\xC0\xBA \xB7\xB9\xBA\xA7 60 \xC4\xB3\xB8\xAF\xC5\xCD\xB0\xA1 \xC0\xD6\xB4\xC2 \xB0\xE8\xC1\xA4\xB8\xB8 \xB8\xB8\xB5\xE9 \xBC\xF6 \xC0\xD6\xB4\xC2 \xBC\xF6\xC8\xA3\xC0\xDA\xC0\xD4\xB4\xCF\xB4\xD9."},
        // 세이비어로 성장합니다.
        {"TextData3.zrn", 0x2745FE42, "\xBC\xBC\xC0\xCC\xBA\xF1\xBE\xEE\xB7\xCE \xBC\xBA\xC0\xE5\xC7\xD5\xB4\xCF\xB4\xD9."},
        // 힘과 지혜가 뛰어납니다.
        {"TextData3.zrn", 0x2745FE43, "\xC8\xFB\xB0\xFA \xC1\xF6\xC7\xFD\xB0\xA1 \xB6\xD9\xBE\xEE\xB3\xB3\xB4\xCF\xB4\xD9."},
        // The stat chart's captions.
        {"TextData3.zrn", 0x78E5BEEA, "\xC8\xFB"},         // 힘
        {"TextData3.zrn", 0x78E4BBEA, "\xC3\xBC\xB7\xC2"}, // 체력
        {"TextData3.zrn", 0x78F4B4EA, "\xB9\xCE\xC3\xB8"}, // 민첩
        {"TextData3.zrn", 0x78E5A8EA, "\xC1\xF6\xB4\xC9"}, // 지능
        {"TextData3.zrn", 0x78EABBEA, "\xC1\xA4\xBD\xC5"}, // 정신
        {"TextData3.zrn", 0x78E3B4EA, "\xC1\xF6\xC7\xFD"}, // 지혜
        // 레벨 60 캐릭터가 있어야 합니다.
        {"TextData3.zrn", 0xCBBAA1E2, "\xB7\xB9\xBA\xA7 60 \xC4\xB3\xB8\xAF\xC5\xCD\xB0\xA1 \xC0\xD6\xBE\xEE\xBE\xDF \xC7\xD5\xB4\xCF\xB4\xD9."},
    };
    // clang-format on
    for (const DemoCreateText& text : texts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, text.m_pcText);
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
    tables.AddFile("ResMenu/CharCreate/CreatCharArt.tga", DemoCreateArt());
    AddDemoCreateChart(tables);
    AddDemoCreatePreviewModels(tables);
    AddDemoCreateEquipment(tables);
    AddDemoCreateGradedLooks(tables);
    AddDemoCreateTexts(tables);
}

// The demo data of the character select screen: the room ("selectBack.nif": a back wall,
// a floor and the six spots "Avatar0" to "Avatar5", each with a box of collision data so a
// click finds the character standing on it), the two camera files (16:9 and 4:3), the
// menu panel's layout, the select-mode animation sets of the class lines and the
// screen's texts.

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoTables.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The spots stand in a shallow arc across the room, 55 units apart.
constexpr float kCharSelectSpotGap = 55.0f;
constexpr float kCharSelectWallY = 140.0f;
const char* const kCharSelectFolders[6] = {"Fighter", "Cleric", "Archer", "Mage", "Joker",
                                           "Sentinel"};
// The pose line of each folder's classes (the Sentinel poses as the third line).
constexpr int kCharSelectPoseLines[6] = {1, 2, 3, 4, 5, 3};

std::vector<std::uint8_t> CharSelectSave(NiObject* top) {
    NiStream stream;
    stream.InsertObject(top);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        std::fprintf(stderr, "demodata: the character select room cannot be written\n");
        std::abort();
    }
    return std::vector<std::uint8_t>(block.get(), block.get() + size);
}

// A flat-coloured quad through four corners (counter-clockwise seen from the camera).
NiTriShape* CharSelectQuad(const char* name, const NiPoint3 (&corners)[4], const NiColor& colour) {
    auto* positions = new NiPoint3[4]{corners[0], corners[1], corners[2], corners[3]};
    const NiPoint3 normal = (corners[1] - corners[0]).NormalizedCross(corners[2] - corners[0]);
    auto* normals = new NiPoint3[4]{normal, normal, normal, normal};
    auto* triangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    auto* shape = new NiTriShape(4, positions, normals, nullptr, nullptr, 0, 0, 2, triangles);
    shape->SetName(name);
    auto* material = new NiMaterialProperty;
    material->SetEmittance(colour);
    material->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    material->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    shape->AddProperty(material);
    return shape;
}

std::vector<std::uint8_t> BuildCharSelectRoom() {
    NiNodePtr root = new NiNode;
    root->SetName("selectBack");
    const float w = 400.0f;
    const NiPoint3 wall[4] = {NiPoint3(-w, kCharSelectWallY, -20.0f),
                              NiPoint3(w, kCharSelectWallY, -20.0f),
                              NiPoint3(w, kCharSelectWallY, 260.0f),
                              NiPoint3(-w, kCharSelectWallY, 260.0f)};
    root->AttachChild(CharSelectQuad("BackWall", wall, NiColor(0.16f, 0.19f, 0.32f)));
    const NiPoint3 floor[4] = {NiPoint3(-w, -600.0f, 0.0f), NiPoint3(w, -600.0f, 0.0f),
                               NiPoint3(w, kCharSelectWallY, 0.0f),
                               NiPoint3(-w, kCharSelectWallY, 0.0f)};
    root->AttachChild(CharSelectQuad("Floor", floor, NiColor(0.27f, 0.25f, 0.22f)));
    char name[24];
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof(name), "Avatar%d", i);
        auto* spot = new NiNode;
        spot->SetName(name);
        const float x = (static_cast<float>(i) - 2.5f) * kCharSelectSpotGap;
        const float y = (i == 0 || i == 5) ? -10.0f : ((i == 1 || i == 4) ? 5.0f : 15.0f);
        spot->SetTranslate(NiPoint3(x, y, 0.0f));
        // The character on the spot faces the camera: the preview stands with its front
        // (the figure's -Y) along the spot's -Y, which looks at the camera unturned.
        // A box around a standing character: 44 wide, 30 deep, 80 high.
        auto* collision = new NiCollisionData(spot);
        collision->SetCollisionMode(NiCollisionData::USE_ABV);
        collision->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        collision->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
            NiPoint3(0.0f, 0.0f, 40.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f),
            NiPoint3(0.0f, 0.0f, 1.0f), NiPoint3(22.0f, 15.0f, 40.0f)));
        // The spot's own mark on the floor.
        const NiPoint3 mark[4] = {NiPoint3(-20.0f, -14.0f, 0.5f), NiPoint3(20.0f, -14.0f, 0.5f),
                                  NiPoint3(20.0f, 14.0f, 0.5f), NiPoint3(-20.0f, 14.0f, 0.5f)};
        std::snprintf(name, sizeof(name), "Spot%d", i);
        spot->AttachChild(CharSelectQuad(name, mark, NiColor(0.45f, 0.40f, 0.30f)));
        root->AttachChild(spot);
    }
    root->Update(0.0f);
    return CharSelectSave(root);
}

// A camera in front of the room, looking along +Y with +Z up; the frustum's width
// follows the aspect.
std::vector<std::uint8_t> BuildCharSelectCamera(float fAspect) {
    NiNodePtr root = new NiNode;
    root->SetName("SelectCam");
    auto* camera = new NiCamera;
    camera->SetName("SelectCamera");
    const float half = 0.3f;
    camera->SetViewFrustum(NiFrustum(-half * fAspect, half * fAspect, half, -half, 1.0f, 3000.0f, false));
    camera->SetTranslate(NiPoint3(0.0f, -420.0f, 80.0f));
    camera->Update(0.0f, false);
    camera->LookAt(NiPoint3(0.0f, 0.0f, 40.0f), NiPoint3(0.0f, 0.0f, 1.0f));
    root->AttachChild(camera);
    root->Update(0.0f);
    return CharSelectSave(root);
}

// The menu panel: the information text over the four buttons.
std::string DemoSelectPanelLayout() {
    std::string d = R"(root SelectPanel
texture panel color 24 28 44 230 size 8 8
texture text color 12 14 24 255 size 8 8
texture btn color 84 88 116 255 size 48 8
paint btn 16 0 16 8 52 54 74 255
paint btn 32 0 16 8 120 126 164 255
quad Plane01 0 0 560 110 texture panel alpha
quad TextPanel 10 8 540 52 texture text
)";
    const char* buttons[4] = {"CreatChar", "DelChar", "Start", "PrePage"};
    for (int i = 0; i < 4; ++i) {
        d += "button " + std::string(buttons[i]) + " " + std::to_string(10 + 137 * i) +
             " 70 126 30 texture btn uv 0 0 16 8 states Nor Click Over\n";
    }
    return d;
}

struct CharSelectDemoText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText; // UTF-8
};

const CharSelectDemoText kCharSelectTexts[] = {
    {"TextData.zrn", 0x5EFDC1BF, "캐릭터를 선택하세요."},
    {"TextData.zrn", 0xE9EECF07, "캐릭터가 없습니다. 캐릭터를 만드세요."},
    {"TextData.zrn", 0x4A8F8F6E, "%s  Lv.%d  %s  <%s>"},
    {"TextData.zrn", 0x3051484A, "%s  <%s>"},
    {"TextData.zrn", 0xDFE33F2C, "만들기"},
    {"TextData.zrn", 0xE0E7461F, "삭제"},
    {"TextData.zrn", 0x88ADEBE6, "시작"},
    {"TextData.zrn", 0xE803E037, "뒤로"},
    {"TextData.zrn", 0x24304892, "게임에 접속하는 중입니다..."},
    {"TextData.zrn", 0x807B787E, "게임을 시작할 수 없습니다."},
    {"TextData.zrn", 0xCF16104B, "서버와의 연결이 끊어졌습니다."},
    {"TextData.zrn", 0x8190D6C7, "더 이상 캐릭터를 만들 수 없습니다."},
    {"TextData.zrn", 0x6D768ADF, "캐릭터를 선택하세요."},
    {"TextData.zrn", 0xE2E29DB9, "새 이름을 입력하세요."},
    {"TextData.zrn", 0xFAC40730, "이름이 너무 짧습니다."},
    {"TextData.zrn", 0x329D7E83, "사용할 수 없는 이름입니다."},
    {"TextData.zrn", 0x867B86D0, "길드에 가입한 캐릭터는 삭제할 수 없습니다."},
    {"TextData.zrn", 0x402F9560, "캐릭터를 삭제할 수 없습니다."},
    {"TextData.zrn", 0x3095528A, "이미 사용 중인 이름입니다."},
    {"TextData.zrn", 0xA9BFDEC5, "사용할 수 없는 이름입니다."},
    {"TextData.zrn", 0x0E452836, "이 캐릭터로는 접속할 수 없습니다."},
    {"TextData.zrn", 0x325B828F, "맵 서버가 혼잡합니다."},
    {"TextData.zrn", 0x2B4E8FA1, "맵 서버 점검 중입니다."},
    {"TextData2.zrn", 0x719584DD, "접속이 제한된 캐릭터입니다."},
    {"TextData2.zrn", 0xE1B0CB2D, "삭제할 캐릭터의 이름을 입력하세요."},
    {"TextData2.zrn", 0xA44706DC, "지금 이름과 같습니다."},
    {"TextData2.zrn", 0x3CB8C4C9, "이름이 맞지 않습니다."},
    {"TextData2.zrn", 0x796E65B8, "이름을 바꾸어야 합니다."},
    {"TextData2.zrn", 0xD6E60B0F, "이름을 바꾸었습니다."},
    {"TextData2.zrn", 0x0A25201D, "이미 사용 중인 이름입니다."},
    {"TextData2.zrn", 0xA7D8C2F0, "이름을 바꿀 수 없습니다. (%d)"},
    {"TextData3.zrn", 0x1E498394, "계속하시겠습니까?"},
    // The zone server refuses the client's data tables (6/4 with code 327).
    {"TextData.zrn", 0x8899DAD5, "게임 데이터가 서버와 다릅니다. 게임을 다시 설치해 주세요."},
};

// The texts of the start refusals 1410 to 1429 (4/2), each with its code.
const std::pair<std::uint16_t, std::uint32_t> kCharSelectStartRefusalTexts[] = {
    {1410, 0xE08E774B}, {1411, 0x36996552}, {1412, 0x3C92CBA8}, {1413, 0x209DBCA0},
    {1414, 0x3D956D55}, {1415, 0x439C695F}, {1416, 0x2B9C7959}, {1417, 0x328E6DA0},
    {1418, 0x4099779B}, {1419, 0x29956D5F}, {1420, 0x289566A4}, {1421, 0xEE49784F},
    {1422, 0x2097695C}, {1423, 0x32A069A1}, {1424, 0x05706D45}, {1425, 0xE796695E},
    {1426, 0x7EE9AEA6}, {1427, 0x37957853}, {1428, 0x398A715B}, {1429, 0xB24FEB22},
};

} // namespace

void BuildDemoCharSelect(DemoTables& tables) {
    tables.AddFile("ResMenu/CharSelect/selectBack.nif", BuildCharSelectRoom());
    tables.AddFile("ResMenu/CharSelect/SelectCam_16_9.nif", BuildCharSelectCamera(16.0f / 9.0f));
    tables.AddFile("ResMenu/CharSelect/SelectCam_4_3.nif", BuildCharSelectCamera(4.0f / 3.0f));
    AddDemoLayout(tables, "ResMenu/CharSelect/SelectPanel.nif", DemoSelectPanelLayout());
    // The select-mode animation sets: each class line's body and sequences with the
    // screen's poses, read from the screen's own folder.
    for (int f = 0; f < 6; ++f) {
        const char* folder = kCharSelectFolders[f];
        for (bool male : {true, false}) {
            const std::string prefix = std::string(folder) + (male ? "-m" : "-f");
            for (charmodel::File& file : charmodel::BuildClassFolder(
                     folder, male, charmodel::SelectPoseSequences(kCharSelectPoseLines[f], male))) {
                const std::string base = file.m_kPath.substr(file.m_kPath.rfind('/') + 1);
                if (base.compare(0, prefix.size(), prefix) == 0) {
                    tables.AddFile("ResMenu/CharSelect/CharSelectAni/" + base,
                                   std::move(file.m_kBytes));
                }
            }
        }
    }
    for (const CharSelectDemoText& text : kCharSelectTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
    for (const auto& [code, id] : kCharSelectStartRefusalTexts) {
        AddDemoText(tables, "TextData.zrn", id,
                    DemoText("이 캐릭터로 게임을 시작할 수 없습니다. (") + std::to_string(code) +
                        ")");
    }
}

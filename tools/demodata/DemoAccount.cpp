// The demo data of the account screen: its 3D background (a camera over a sky, a ground
// and the logo), the account window's layout with its buttons and boxes, the sign-up
// windows' layouts, the four picture layers, the interface textures of the login
// screen, the screen's world settings and the sign-up targets.

#include "app/ScrambledListFile.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "tools/decalmodel/DecalModelWriter.h"
#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"
#include "tools/layout/LayoutWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The background: an orthographic camera over a 1024 x 768 world rectangle, so the scene
// fills any screen; a sky, the ground pieces the shadows fall on, the casters and the
// two logos (the intro and the one that stays).
constexpr const char* kDemoLoginBackground = R"(root LoginBackground
texture sky color 36 52 96 255 size 8 8
paint sky 0 0 8 3 22 30 64 255
texture ground color 52 70 58 255 size 8 8
texture caster color 150 120 90 255 size 8 8
texture logo color 230 200 120 255 size 64 16
paint logo 4 4 56 8 120 60 30 255
texture intro color 200 220 240 255 size 64 16
camera LoginCamera at 0 0 -100 look 0 0 100 up 0 -1 0 frustum -512 512 384 -384 1 1000 ortho
quad Sky -512 -384 1024 560 texture sky
node LOGIN_BG_1_C
quad Object05 -512 176 1024 208 texture ground
quad Object049 -400 220 300 60 texture ground
quad Object04 120 240 300 60 texture ground
end
quad dragon -300 40 120 120 texture caster
quad cat 200 110 60 60 texture caster
quad Sphere01 -20 152 24 24 texture caster
quad logo01 -256 -300 512 128 texture logo alpha
quad logo02 -256 -300 512 128 texture intro alpha
)";

// The account window's picture ("Account\Login.tga", 512 x 512): the panel (280 x 170)
// with its two fields and their captions, then the four buttons' looks (normal, pressed,
// mouse over side by side), each with its caption.
struct DemoAccountButtonArt {
    const char* m_pcPrefix;
    const char* m_pcNormal; // the normal look's suffix
    const char* m_pcCaption;
    int m_iX, m_iY, m_iW, m_iH; // on the panel
    int m_iTexelY;              // the looks' row in the picture
};
const DemoAccountButtonArt kDemoAccountButtons[] = {
    {"Login", "", "\xB7\xCE\xB1\xD7\xC0\xCE", 20, 90, 115, 26, 176},           // 로그인
    {"Quit", "", "\xC1\xBE\xB7\xE1", 145, 90, 115, 26, 204},                   // 종료
    {"Register", "Nomal", "\xC8\xB8\xBF\xF8 \xB0\xA1\xC0\xD4", 20, 128, 115, 22, 232}, // 회원 가입
    {"ForgotPW", "Nomal", "\xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3 \xC3\xA3\xB1\xE2", 145, 128, 115,
     22, 256}, // 비밀번호 찾기
};
// The fields: their places on the panel and their captions.
struct DemoAccountField {
    const char* m_pcNode;
    const char* m_pcCaption;
    int m_iY;
};
const DemoAccountField kDemoAccountFields[] = {
    {"ID", "\xBE\xC6\xC0\xCC\xB5\xF0", 20},                   // 아이디
    {"Password", "\xBA\xF1\xB9\xD0\xB9\xF8\xC8\xA3", 52},     // 비밀번호
};
constexpr int kDemoAccountFieldX = 70;
constexpr int kDemoAccountFieldW = 190;
constexpr int kDemoAccountFieldH = 22;
const DemoColour kDemoAccountPanelFill = {28, 32, 50, 235};
const DemoColour kDemoAccountPanelEdge = {170, 170, 200, 255};
const DemoColour kDemoAccountFieldFill = {8, 8, 14, 255};
const DemoColour kDemoAccountFieldEdge = {150, 150, 190, 255};
const DemoColour kDemoAccountCaption = {225, 225, 235, 255};

std::vector<std::uint8_t> DemoLoginPicture() {
    DemoPicture picture(512, 512);
    picture.Panel(0, 0, 280, 170, 3, kDemoAccountPanelFill, kDemoAccountPanelEdge);
    for (const DemoAccountField& field : kDemoAccountFields) {
        picture.Caption(6, field.m_iY, kDemoAccountFieldX - 10, kDemoAccountFieldH,
                        field.m_pcCaption, kDemoAccountCaption, 12);
        picture.Panel(kDemoAccountFieldX, field.m_iY, kDemoAccountFieldW, kDemoAccountFieldH, 1,
                      kDemoAccountFieldFill, kDemoAccountFieldEdge);
    }
    for (const DemoAccountButtonArt& button : kDemoAccountButtons) {
        picture.Button(0, button.m_iTexelY, button.m_iW, button.m_iH, button.m_pcCaption);
    }
    return picture.ToTga();
}

// A button whose looks lie side by side from the texel (u, v) of the window's picture.
std::string DemoAccountButton(const std::string& prefix, const std::string& normal, int x, int y,
                              int w, int h, int u, int v) {
    return "button " + prefix + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture panel uv " +
           std::to_string(u) + " " + std::to_string(v) + " " + std::to_string(w) + " " +
           std::to_string(h) + " states " + (normal.empty() ? "\"\"" : normal) + " Click Over\n";
}

std::string DemoLoginInputPanel() {
    std::string d = R"(root LoginInputPanel
texture panel file "Account\Login.tga" size 512 512
quad InputPanel 0 0 280 170 texture panel uv 0 0 280 170
)";
    // The boxes' places: the panel's picture draws them.
    for (const DemoAccountField& field : kDemoAccountFields) {
        d += "quad " + std::string(field.m_pcNode) + " " + std::to_string(kDemoAccountFieldX) +
             " " + std::to_string(field.m_iY) + " " + std::to_string(kDemoAccountFieldW) + " " +
             std::to_string(kDemoAccountFieldH) + "\n";
    }
    for (const DemoAccountButtonArt& button : kDemoAccountButtons) {
        d += DemoAccountButton(button.m_pcPrefix, button.m_pcNormal, button.m_iX, button.m_iY,
                               button.m_iW, button.m_iH, 0, button.m_iTexelY);
    }
    return d;
}

// The sign-up windows' picture ("Account\SignUp.tga", 256 x 128): their frame (64 x 64),
// the sign-up button's looks and the notice's close button's looks.
constexpr const char* kDemoSignUpTexture = "texture panel file \"Account\\SignUp.tga\" size 256 128\n";
constexpr const char* kDemoSignUpCaption = "\xC8\xB8\xBF\xF8 \xB0\xA1\xC0\xD4"; // 회원 가입
constexpr const char* kDemoCloseCaption = "\xB4\xDD\xB1\xE2";                   // 닫기

std::vector<std::uint8_t> DemoSignUpPicture() {
    DemoPicture picture(256, 128);
    picture.Panel(0, 0, 64, 64, 2, kDemoAccountPanelFill, kDemoAccountPanelEdge);
    picture.Button(0, 64, 80, 24, kDemoSignUpCaption);
    picture.Button(0, 90, 80, 26, kDemoCloseCaption);
    return picture.ToTga();
}

std::string DemoSpawnAppsButton() {
    std::string d = "root SpawnAppsButton\n";
    d += kDemoSignUpTexture;
    d += "quad Frame 0 0 140 40 texture panel uv 0 0 64 64\n";
    d += DemoAccountButton("Register", "Nor", 30, 8, 80, 24, 0, 64);
    return d;
}

std::string DemoSpawnAppsNotice() {
    std::string d = "root SpawnAppsNotice\n";
    d += kDemoSignUpTexture;
    d += "quad Frame 0 0 420 320 texture panel uv 0 0 64 64\n";
    d += "quad Title 10 8 400 20\n";
    d += "quad WebPage 10 34 400 240\n";
    d += DemoAccountButton("Cls", "Nor", 330, 284, 80, 26, 0, 90);
    return d;
}

// A picture of one colour inside a 2-texel border, with an optional caption.
std::vector<std::uint8_t> DemoAccountMark(std::uint16_t w, std::uint16_t h, DemoColour fill,
                                          DemoColour border, const char* caption = nullptr) {
    DemoPicture picture(w, h);
    picture.Panel(0, 0, w, h, 2, fill, border);
    if (caption) {
        picture.Caption(0, 0, w, h, caption, border, 16, true);
    }
    return picture.ToTga();
}

// The background is lit by nothing: its pieces shine by their own (white) emissive
// colour, so their pictures show as painted. The layout writer's quads face a camera
// whose up is -y away from it, so they are drawn from both sides.
void AddDemoAccountBackground(DemoTables& tables) {
    LayoutDescription description;
    std::string error;
    if (!ParseLayoutDescription(kDemoLoginBackground, description, error)) {
        std::fprintf(stderr, "demodata: login background: %s\n", error.c_str());
        std::abort();
    }
    NiNodePtr root = BuildLayoutScene(description);
    PaintDemoSceneUnlit(root);
    NiProperty* material = root->GetProperty(NiProperty::MATERIAL);
    NiProperty* stencil = root->GetProperty(NiProperty::STENCIL);
    // The ground pieces receive the blob shadows: their triangles are found through
    // collision data. The screen moves them out of this root, so they carry its look
    // themselves.
    for (const char* name : {"Object05", "Object049", "Object04"}) {
        NiAVObject* ground = root->GetObjectByName(name);
        if (!ground) {
            continue;
        }
        auto* collision = new NiCollisionData(ground);
        collision->SetCollisionMode(NiCollisionData::USE_OBB);
        collision->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
        ground->AddProperty(static_cast<NiProperty*>(material->Clone()));
        ground->AddProperty(static_cast<NiProperty*>(stencil->Clone()));
    }
    root->UpdateProperties();
    root->Update(0.0f);
    std::vector<std::uint8_t> bytes;
    if (!SaveLayoutScene(root, bytes, error)) {
        std::fprintf(stderr, "demodata: login background: %s\n", error.c_str());
        std::abort();
    }
    tables.AddFile("ResMenu/Account/LoginBackground.nif", std::move(bytes));
}

} // namespace

void PaintDemoSceneUnlit(NiNode* root) {
    auto* material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    root->AddProperty(material);
    auto* stencil = new NiStencilProperty;
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    root->AddProperty(stencil);
}

void AddDemoLayout(DemoTables& tables, const char* path, const std::string& description) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!WriteLayoutNif(description, bytes, error)) {
        // The descriptions are part of the program: a bad one is a bug to fix at once.
        std::fprintf(stderr, "demodata: %s: %s\n", path, error.c_str());
        std::abort();
    }
    tables.AddFile(path, std::move(bytes));
}

void BuildDemoAccountScreen(DemoTables& tables) {
    AddDemoAccountBackground(tables);
    // The blob shadow under the background's casters.
    DecalModelSpec shadow;
    shadow.m_kRootName = "DecalPlane_Shadow";
    shadow.m_kObjectName = "Editable Mesh";
    shadow.m_bTwoSided = true; // the background's ground faces away from its camera
    std::vector<std::uint8_t> shadowBytes;
    std::string error;
    if (!WriteDecalModelNif(shadow, shadowBytes, error)) {
        std::fprintf(stderr, "demodata: shadow model: %s\n", error.c_str());
        std::abort();
    }
    tables.AddFile("Misc/DecalPlane_Shadow.nif", std::move(shadowBytes));
    AddDemoLayout(tables, "ResMenu/Account/LoginInputPanel.nif", DemoLoginInputPanel());
    AddDemoLayout(tables, "ResMenu/Account/SpawnAppsButton.nif", DemoSpawnAppsButton());
    AddDemoLayout(tables, "ResMenu/Account/SpawnAppsNotice.nif", DemoSpawnAppsNotice());

    tables.AddFile("ResMenu/Account/Login.tga", DemoLoginPicture());
    tables.AddFile("ResMenu/Account/SignUp.tga", DemoSignUpPicture());
    // The picture layers: a dimming veil, the age mark, the corner logo, the publisher.
    const DemoColour veil = {0, 0, 0, 64};
    const DemoColour white = {240, 240, 240, 255};
    tables.AddFile("ResMenu/Account/darkround.tga", DemoAccountMark(16, 16, veil, veil));
    tables.AddFile("ResMenu/Account/age12.tga",
                   DemoAccountMark(30, 30, {200, 60, 40, 255}, white, "12"));
    tables.AddFile("ResMenu/Account/logo.tga", DemoAccountMark(96, 32, {220, 180, 90, 255}, white));
    tables.AddFile("ResMenu/Account/publisher.tga",
                   DemoAccountMark(96, 24, {120, 120, 130, 255}, white));

    const std::string conf = "[LoginScreen]\nFogStart=1000\nFogEnd=5000\n";
    tables.AddFile("ResMenu/Account/Account.conf", std::vector<std::uint8_t>(conf.begin(), conf.end()));

    ScrambledListFile spawnApps;
    spawnApps.Insert(1, 0, "https://example.com/signup");
    spawnApps.Insert(1, 1, "https://example.com/notice");
    tables.AddFile("ResSystem/SpawnApps.hb", spawnApps.ToBytes());
}

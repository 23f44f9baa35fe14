// The demo data of the account screen: its 3D background (a camera over a sky, a ground
// and the logo), the account window's layout with its buttons and boxes, the sign-up
// windows' layouts, the four picture layers, the interface textures of the login
// screen, the screen's world settings and the sign-up targets.

#include "app/ScrambledListFile.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "tools/decalmodel/DecalModelWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"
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

constexpr const char* kDemoButtonColours = R"(texture btn color 84 88 116 255 size 48 8
paint btn 16 0 16 8 52 54 74 255
paint btn 32 0 16 8 120 126 164 255
)";

std::string DemoAccountButton(const std::string& prefix, const std::string& normal, int x, int y,
                              int w, int h) {
    return "button " + prefix + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(w) + " " + std::to_string(h) + " texture btn uv 0 0 16 8 states " +
           (normal.empty() ? "\"\"" : normal) + " Click Over\n";
}

std::string DemoLoginInputPanel() {
    std::string d = R"(root LoginInputPanel
texture panel file "Account\Login.tga" size 64 64
texture field color 12 12 18 255 size 8 8
)";
    d += kDemoButtonColours;
    d += "quad InputPanel 0 0 280 170 texture panel uv 0 0 64 64\n";
    d += "quad ID 70 20 190 22 texture field\n";
    d += "quad Password 70 52 190 22 texture field\n";
    d += DemoAccountButton("Login", "", 20, 90, 115, 26);
    d += DemoAccountButton("Quit", "", 145, 90, 115, 26);
    d += DemoAccountButton("Register", "Nomal", 20, 128, 115, 22);
    d += DemoAccountButton("ForgotPW", "Nomal", 145, 128, 115, 22);
    return d;
}

std::string DemoSpawnAppsButton() {
    std::string d = "root SpawnAppsButton\n";
    d += "texture panel file \"Account\\SignUp.tga\" size 64 64\n";
    d += kDemoButtonColours;
    d += "quad Frame 0 0 140 40 texture panel uv 0 0 64 64\n";
    d += DemoAccountButton("Register", "Nor", 10, 8, 120, 24);
    return d;
}

std::string DemoSpawnAppsNotice() {
    std::string d = "root SpawnAppsNotice\n";
    d += "texture panel file \"Account\\SignUp.tga\" size 64 64\n";
    d += kDemoButtonColours;
    d += "quad Frame 0 0 420 320 texture panel uv 0 0 64 64\n";
    d += "quad Title 10 8 400 20\n";
    d += "quad WebPage 10 34 400 240\n";
    d += DemoAccountButton("Cls", "Nor", 330, 284, 80, 26);
    return d;
}

// A picture with a border, the frame of the screen's panels.
std::vector<std::uint8_t> DemoAccountPanel(std::uint16_t w, std::uint16_t h,
                                           const std::uint8_t fill[4],
                                           const std::uint8_t border[4]) {
    std::vector<std::uint8_t> rgba(std::size_t{w} * h * 4);
    for (std::uint16_t y = 0; y < h; ++y) {
        for (std::uint16_t x = 0; x < w; ++x) {
            const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            const std::uint8_t* c = edge ? border : fill;
            std::copy(c, c + 4, &rgba[(std::size_t{y} * w + x) * 4]);
        }
    }
    return rgba;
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
    auto* material = new NiMaterialProperty;
    material->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
    root->AddProperty(material);
    auto* stencil = new NiStencilProperty;
    stencil->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    root->AddProperty(stencil);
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

    const std::uint8_t panel[4] = {28, 32, 50, 230};
    const std::uint8_t edge[4] = {170, 170, 200, 255};
    for (const char* name : {"Login", "SignUp"}) {
        tables.AddFile(std::string("ResMenu/Account/") + name + ".tga",
                       WriteTga32(64, 64, DemoAccountPanel(64, 64, panel, edge)));
    }
    // The picture layers: a dimming veil, the age mark, the corner logo, the publisher.
    const std::uint8_t veil[4] = {0, 0, 0, 64};
    const std::uint8_t mark[4] = {200, 60, 40, 255};
    const std::uint8_t white[4] = {240, 240, 240, 255};
    const std::uint8_t gold[4] = {220, 180, 90, 255};
    const std::uint8_t grey[4] = {120, 120, 130, 255};
    tables.AddFile("ResMenu/Account/darkround.tga",
                   WriteTga32(16, 16, DemoAccountPanel(16, 16, veil, veil)));
    tables.AddFile("ResMenu/Account/age12.tga",
                   WriteTga32(48, 48, DemoAccountPanel(48, 48, mark, white)));
    tables.AddFile("ResMenu/Account/logo.tga",
                   WriteTga32(96, 32, DemoAccountPanel(96, 32, gold, white)));
    tables.AddFile("ResMenu/Account/publisher.tga",
                   WriteTga32(96, 24, DemoAccountPanel(96, 24, grey, white)));

    const std::string conf = "[LoginScreen]\nFogStart=1000\nFogEnd=5000\n";
    tables.AddFile("ResMenu/Account/Account.conf", std::vector<std::uint8_t>(conf.begin(), conf.end()));

    ScrambledListFile spawnApps;
    spawnApps.Insert(1, 0, "https://example.com/signup");
    spawnApps.Insert(1, 1, "https://example.com/notice");
    tables.AddFile("ResSystem/SpawnApps.hb", spawnApps.ToBytes());
}

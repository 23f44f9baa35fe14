// The files the client's start-up reads besides the tables: the loading picture and its
// progress bar, the world configuration defaults, and the game font with the slot table
// that names it. The font is the system's DejaVu Sans, enciphered with the font-file key
// the client deciphers it with, and named by "font.ini" so the client takes the
// enciphered files rather than an installed face.

#include "app/AppSettings.h"
#include "app/Encrypt.h"
#include "engine/core/NiMemStream.h"
#include "engine/shaders/NSBShader.h"
#include "platform/FontRegistry.h"
#include "tools/demodata/DemoEffects.h"
#include "tools/demodata/DemoScreenEffects.h"
#include "tools/demodata/DemoShaders.h"
#include "tools/demodata/DemoSkinningEffects.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"
#include "tools/dds/DdsWriter.h"
#include "ui/FontSlots.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint16_t kPictureSide = 512;
constexpr std::uint16_t kBarWidth = 256;
constexpr std::uint16_t kBarHeight = 16;
// The maps' loading picture: the 1024 x 768 picture and the bar strips below it.
constexpr std::uint16_t kMapPictureSide = 1024;

} // namespace

std::vector<std::uint8_t> DemoBinaryShader() {
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("RkDemoBlend");
    shader->SetDescription("Alpha-blended texture times vertex colour");
    shader->GetAttributeList()->AddAttribDesc_Float("Fade", "blend strength", false, 1.0f,
                                                    0.0f, 1.0f);
    NSBImplementation* implementation = shader->GetImplementation("FixedFunction", true, 0);
    implementation->SetDesc("no programs");
    implementation->GetRequirements()->m_bUsesNiRenderState = true;
    implementation->GetRequirements()->m_bUsesNiLightState = true;
    shader->AddRequirements(*implementation->GetRequirements());
    NSBStateGroup* states = implementation->GetRenderStateGroup();
    states->SetState(13, 1, true); // alpha blending on
    states->SetState(6, 4, true);  // source: source alpha
    states->SetState(7, 5, true);  // destination: inverse source alpha
    NSBTextureStage* stage = implementation->GetPass(0, true)->GetStage(0, true);
    stage->SetTextureFlags(0x00200000); // the base map
    NSBStateGroup* stageStates = stage->GetTextureStageGroup();
    stageStates->SetState(0, 3, false);          // colour operation: modulate
    stageStates->SetState(2, 5, false);          // argument 1: the texture
    stageStates->SetState(3, 1, false);          // argument 2: the vertex colour
    stage->GetSamplerStageGroup()->SetState(4, 0, false, true); // filter of the map
    NiMemStream stream;
    shader->SaveBinary(stream);
    return std::vector<std::uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetDataSize());
}

namespace {

std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0) + 0.5);
}

// Night blue fading to black, a pale ring in the middle and a darker band where the
// progress bar runs, so a squeezed or misplaced picture shows in a capture.
std::vector<std::uint8_t> LoadingPicture() {
    std::vector<std::uint8_t> rgba(std::size_t{kPictureSide} * kPictureSide * 4);
    const double centre = kPictureSide / 2.0;
    for (std::uint16_t y = 0; y < kPictureSide; ++y) {
        for (std::uint16_t x = 0; x < kPictureSide; ++x) {
            const double fade = 1.0 - y / static_cast<double>(kPictureSide);
            double r = 20 * fade, g = 40 * fade, b = 40 + 120 * fade;
            const double distance = std::hypot(x - centre, y - centre * 0.8);
            if (std::abs(distance - kPictureSide * 0.2) < 6.0) {
                r = 230, g = 220, b = 170;
            }
            if (y > kPictureSide * 0.74 && y < kPictureSide * 0.78) {
                r *= 0.4, g *= 0.4, b *= 0.4;
            }
            std::uint8_t* p = &rgba[(std::size_t{y} * kPictureSide + x) * 4];
            p[0] = Channel(r), p[1] = Channel(g), p[2] = Channel(b), p[3] = 255;
        }
    }
    return rgba;
}

// A map's loading picture, laid out the way the loading screen cuts it: the picture for a
// 1024 x 768 screen in the top left, and below it the two bar strips (465 x 77 at rows 780
// and 870). Dusk teal over dark ground with a pale ring above the middle and a dark well
// where the bars are shown; the first (blinking) bar bright orange to yellow, the second
// (steady, under it) the same bar dimmed, both with a pale rim.
std::vector<std::uint8_t> MapLoadingPicture() {
    constexpr int kSide = kMapPictureSide;
    std::vector<std::uint8_t> rgba(std::size_t{kSide} * kSide * 4, 0);
    auto put = [&](int x, int y, double r, double g, double b) {
        std::uint8_t* p = &rgba[(std::size_t(y) * kSide + x) * 4];
        p[0] = Channel(r), p[1] = Channel(g), p[2] = Channel(b), p[3] = 255;
    };
    for (int y = 0; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            const double fade = 1.0 - y / 768.0;
            double r = 10 + 20 * fade, g = 40 + 90 * fade, b = 50 + 100 * fade;
            if (std::abs(std::hypot(x - 512.0, y - 300.0) - 150.0) < 8.0) {
                r = 235, g = 225, b = 180;
            }
            if (x >= 55 && x < 536 && y >= 479 && y < 572) {
                r *= 0.3, g *= 0.3, b *= 0.3;
            }
            put(x, y, r, g, b);
        }
    }
    for (const int top : {780, 870}) {
        const double strength = top == 780 ? 1.0 : 0.35;
        for (int y = top; y < top + 77; ++y) {
            for (int x = 0; x < 465; ++x) {
                const bool rim = x < 3 || x >= 462 || y < top + 3 || y >= top + 74;
                const double t = x / 464.0;
                if (rim) {
                    put(x, y, 240, 230, 200);
                } else {
                    put(x, y, 255 * strength, (90 + 150 * t) * strength, 20 * strength);
                }
            }
        }
    }
    return rgba;
}

// Dark orange on the left to yellow on the right: the revealed part shows which end of
// the picture is drawn.
std::vector<std::uint8_t> ProgressBar() {
    std::vector<std::uint8_t> rgba(std::size_t{kBarWidth} * kBarHeight * 4);
    for (std::uint16_t y = 0; y < kBarHeight; ++y) {
        const double shade = 1.0 - 0.3 * std::abs(y - kBarHeight / 2.0) / kBarHeight;
        for (std::uint16_t x = 0; x < kBarWidth; ++x) {
            const double t = x / static_cast<double>(kBarWidth - 1);
            std::uint8_t* p = &rgba[(std::size_t{y} * kBarWidth + x) * 4];
            p[0] = Channel(255 * shade), p[1] = Channel((80 + 160 * t) * shade);
            p[2] = Channel(20 * shade), p[3] = 255;
        }
    }
    return rgba;
}

// The strip along the foot of the game's loading frames: blue to white, darker at its top
// and bottom edges; the frames show its left part as the load goes on.
std::vector<std::uint8_t> LoadingStrip() {
    constexpr std::uint16_t kWidth = 512;
    constexpr std::uint16_t kHeight = 32;
    std::vector<std::uint8_t> rgba(std::size_t{kWidth} * kHeight * 4);
    for (std::uint16_t y = 0; y < kHeight; ++y) {
        const double shade = 1.0 - 0.5 * std::abs(y - kHeight / 2.0) / kHeight;
        for (std::uint16_t x = 0; x < kWidth; ++x) {
            const double t = x / static_cast<double>(kWidth - 1);
            std::uint8_t* p = &rgba[(std::size_t{y} * kWidth + x) * 4];
            p[0] = Channel((40 + 200 * t) * shade), p[1] = Channel((90 + 150 * t) * shade);
            p[2] = Channel(230 * shade), p[3] = 255;
        }
    }
    return rgba;
}

std::vector<std::uint8_t> Text(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

ZrnRowBuilder FontSetRow(DemoTables& tables, std::string_view key, std::uint8_t height,
                         std::uint8_t bold, std::uint8_t outline) {
    ZrnRowBuilder row = tables.NewRow("FontSet.zrn");
    row.Text(0, FontSetTab::kKeySize, key);
    row.U8(FontSetTab::kHeightOffset, height).U8(FontSetTab::kBoldOffset, bold);
    row.U8(FontSetTab::kOutlineOffset, outline);
    return row; // empty face: the game face
}

void AddGameFont(DemoTables& tables) {
    tables.Add("FontSet.zrn", FontSetRow(tables, "FS_NamePanel", 13, 1, 1));
    tables.Add("FontSet.zrn", FontSetRow(tables, "FS_GM", 14, 1, 1));
    // '#' stands for the blank of the face name; 1 asks for the enciphered files.
    tables.AddFile("ResSystem/font.ini", Text("DejaVu#Sans 1\r\n"));

    auto face = platform::FontRegistry::Instance().MatchSystem("DejaVu Sans", false, false);
    if (!face || !face->GetBytes() || face->GetBytes()->empty()) {
        return; // without the system font the client reports "Font Initialize Fail!"
    }
    const Encrypt::EncryptMethodXor cipher(AppSettings::FontFileKey());
    const Encrypt::Stream plain(*face->GetBytes());
    Encrypt::Stream enciphered;
    if (cipher.Encode(plain, enciphered)) {
        tables.AddFile("ResSystem/npctext.dat", enciphered.GetBytes());
        tables.AddFile("ResSystem/npctextbox.dat", enciphered.GetBytes());
    }
}

// The depth of field's mask: white (sharp) in an ellipse around the centre, fading to
// black (blurred) towards the edges.
std::vector<std::uint8_t> DepthOfFieldMask() {
    constexpr std::uint32_t kSide = 64;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(kSide * kSide * 4);
    for (std::uint32_t y = 0; y < kSide; ++y) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float sharp = std::clamp((1.0f - distance) / 0.5f, 0.0f, 1.0f);
            const auto value = static_cast<std::uint8_t>(std::lround(sharp * 255.0f));
            rgba.insert(rgba.end(), {value, value, value, 255});
        }
    }
    return rgba;
}

} // namespace

void BuildDemoStartupFiles(DemoTables& tables) {
    tables.AddFile("ResMenu/loading/NowLoading.TGA",
                   WriteTga32(kPictureSide, kPictureSide, LoadingPicture()));
    tables.AddFile("ResMenu/loading/ProgressBar.tga",
                   WriteTga32(kBarWidth, kBarHeight, ProgressBar()));
    tables.AddFile("ResMenu/loading/MapLoading.tga",
                   WriteTga32Rle(kMapPictureSide, kMapPictureSide, MapLoadingPicture()));
    tables.AddFile("ResMenu/loading/NowLoadingTextColor.tga", WriteTga32(512, 32, LoadingStrip()));
    // The map light stays off unless a map's own configuration turns it on.
    tables.AddFile("Default.conf", Text("[WorldSetting]\r\nGround_DL_Enable=FALSE\r\n"));
    // The shader folder the start-up loads: one binary shader and the toon outline's two
    // programs.
    tables.AddFile("shader/ReadMe.txt",
                   Text("Shader libraries (.nsb, .fx) and text shaders (.nsf) go here.\r\n"));
    tables.AddFile("shader/RkLine.vsh", Text(kDemoLineProgram));
    tables.AddFile("shader/RkAniLine.vsh", Text(kDemoAniLineProgram));
    tables.AddFile("shader/RkDemoBlend.nsb", DemoBinaryShader());
    tables.AddFile(std::string("shader/") + kDemoEffectFile, Text(kDemoEffect));
    // The screen effects' full-screen passes.
    tables.AddFile(std::string("shader/") + kDemoScreenEffectsFile, Text(kDemoScreenEffects));
    tables.AddFile("ResEffect/MaskMap01.dds", WriteDds32(64, 64, DepthOfFieldMask()));
    // The cartoon shading's skinned character shaders, plain and outlined.
    tables.AddFile(std::string("shader/") + kDemoSkinningEffectFile, Text(kDemoSkinningEffect));
    // Text shaders, compiled into the user's cache at start-up.
    tables.AddFile("shader/RkTerrain.nsf", Text(kDemoTerrainShaderSource));
    tables.AddFile("shader/effect/RkDemoEffects.nsf", Text(kDemoEffectShadersSource));
    AddGameFont(tables);
}

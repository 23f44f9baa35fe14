// The travel dialogs' demo data: the gate channel and town portal layouts, the town
// portal's rows and destination pictures (Rou, Eld and RouN on page 0, the prison on page
// 1), and their texts.

#include "tools/dds/DdsWriter.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kDemoLinkTownNpc = 40;
constexpr const char* kTravelFrameUv = "0 0 64 64";
constexpr const char* kTravelPanelUv = "64 0 64 64";
constexpr const char* kTravelDarkUv = "128 0 64 32";

// The gate channel question over two destination buttons and a cancel button.
std::string DemoGateChannelLayout() {
    std::string d = "root GateChannel\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 300, 132, kTravelFrameUv);
    d += DemoAtlasQuad("Theme", 6, 6, 288, 120, kTravelPanelUv);
    d += DemoAtlasQuad("Textbox", 14, 12, 272, 40, kTravelDarkUv);
    d += DemoButton("Btn01Nor", "Btn01Click", "Btn01Over", 14, 64, 130, 24, "iface",
                    kDemoAtlasButtonV);
    d += DemoButton("Btn02Nor", "Btn02Click", "Btn02Over", 156, 64, 130, 24, "iface",
                    kDemoAtlasButtonV);
    d += DemoButton("Btn03Nor", "Btn03Click", "Btn03Over", 85, 96, 130, 24, "iface",
                    kDemoAtlasButtonV);
    return d;
}

// Three destination slots of 120 x 90 side by side, their captions, the two lines above
// and the page arrows below.
std::string DemoMapLinkGateLayout() {
    std::string d = "root MapLinkGate\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture slot color 60 60 80 255 size 8 8\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 420, 250, kTravelFrameUv);
    d += DemoAtlasQuad("Panel02", 8, 64, 404, 130, kTravelPanelUv);
    d += DemoButton("Cls_Nor", "Cls_Click", "Cls_Over", 398, 4, 16, 16, "iface", kDemoAtlasButtonV);
    for (int i = 1; i <= 3; ++i) {
        const std::string number = DemoTwoDigits(i);
        const int x = 16 + 132 * (i - 1);
        for (const char* state : {"_Nor", "_Click", "_Over"}) {
            d += DemoQuad("MapSlot" + number + state, x, 84, 120, 90, "texture slot");
        }
    }
    d += DemoQuad("Text01", 10, 8, 380, 22);
    d += DemoQuad("Text02", 10, 34, 400, 22);
    d += DemoButton("Page_Nor00", "Page_Click00", "Page_Over00", 300, 212, 60, 22, "iface",
                    kDemoAtlasButtonV);
    d += DemoButton("Page_Nor01", "Page_Click01", "Page_Over01", 60, 212, 60, 22, "iface",
                    kDemoAtlasButtonV);
    return d;
}

// The class change offer: the two class names with their emblems either side of the arrow,
// the cost in four parts, the explanation and the caution, OK and Cancel.
std::string DemoClassChangeLayout() {
    std::string d = "root ClassChangeWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture emblemA color 200 160 60 255 size 8 8\ntexture emblemB color 90 160 220 255 size "
         "8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 360, 330, kTravelFrameUv);
    d += DemoAtlasQuad("Theme", 6, 22, 348, 302, kTravelPanelUv);
    d += DemoQuad("WinTitle", 10, 3, 300, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 338, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel01", 12, 28, 336, 110, kTravelDarkUv);
    d += DemoAtlasQuad("Panel02", 12, 144, 336, 70, kTravelDarkUv);
    d += DemoAtlasQuad("ClassChangeImage", 150, 40, 60, 60, kTravelPanelUv);
    d += DemoAtlasQuad("ArrowIcon", 165, 60, 30, 20, kTravelFrameUv);
    const char* const emblems[] = {"Gladiator",    "Knight",   "Holyknight", "Guardian",
                                   "Sharpshooter", "Ranger",   "Warlock",    "Wizard",
                                   "Closer",       "Assassin", "Sentinel"};
    for (const char* emblem : emblems) {
        d += DemoQuad(std::string("ClassEmblem") + emblem, 40, 40, 60, 60, "texture emblemA");
        d += DemoQuad(std::string("ClassEmblem") + emblem + "01", 260, 40, 60, 60,
                      "texture emblemB");
    }
    d += DemoQuad("ClassNameText01", 20, 108, 100, 20);
    d += DemoQuad("ClassNameText02", 240, 108, 100, 20);
    const char* const money[] = {"Gem", "Gold", "Silver", "Copper"};
    for (int i = 0; i < 4; ++i) {
        const int x = 20 + 82 * i;
        d += DemoAtlasQuad(std::string(money[i]) + "Btn", x, 152, 14, 14, kTravelPanelUv);
        d += DemoAtlasQuad(std::string(money[i]) + "Input", x + 16, 150, 60, 18, kTravelFrameUv);
    }
    d += DemoAtlasQuad("IconSlot", 20, 176, 32, 32, kTravelPanelUv);
    d += DemoQuad("RecompenseText", 60, 182, 280, 20);
    d += DemoAtlasQuad("Text01", 12, 220, 322, 44, kTravelDarkUv);
    d += DemoAtlasQuad("SlideBar", 336, 232, 12, 20, kTravelDarkUv);
    d += DemoAtlasButton("SlideBar_UpBtn", 336, 220, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", 336, 252, 12, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 336, 232, 12, 12, kTravelPanelUv);
    d += DemoQuad("CautionText", 12, 266, 336, 20);
    d += DemoAtlasButton("Ok", 90, 294, 80, 24);
    d += DemoAtlasButton("Cancel", 190, 294, 80, 24);
    return d;
}

// The wing-stone dialog: the carried stones' slot and the explanation, the selected saved
// position on the list button, and the fly, save and preview buttons.
std::string DemoGoddessWingLayout() {
    std::string d = "root GoddessWing\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 300, 220, kTravelFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 22, 288, 192, kTravelPanelUv);
    d += DemoQuad("WinTitle", 10, 3, 250, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Slot00", 14, 30, 36, 36, kTravelDarkUv);
    d += DemoAtlasQuad("Textbox_Exp", 58, 30, 228, 56, kTravelDarkUv);
    d += DemoAtlasButton("List", 14, 100, 272, 24);
    d += DemoButton("BtnNor02", "BtnClick02", "BtnOver02", 14, 180, 84, 24, "iface",
                    kDemoAtlasButtonV);
    d += DemoButton("BtnNor01", "BtnClick01", "BtnOver01", 108, 180, 84, 24, "iface",
                    kDemoAtlasButtonV);
    d += DemoButton("BtnNor03", "BtnClick03", "BtnOver03", 202, 180, 84, 24, "iface",
                    kDemoAtlasButtonV);
    return d;
}

// The class change window's animations, drawn in the window's coordinates: a soft light
// over the class picture while the offer is shown, a bright flash over the arrow on
// confirming.
std::string DemoClassChangeLoopEffect() {
    return "root ClassChangeWin_loop\ntexture light color 255 230 150 90 size 8 8\n"
           "quad Light 146 36 68 68 texture light alpha\n";
}

std::string DemoClassChangeEndEffect() {
    return "root ClassChangeWin_end\ntexture flash color 255 255 220 200 size 8 8\n"
           "quad Flash 160 56 40 28 texture flash alpha\n";
}

// The chat colour spin: the title, the swatch in its slot, the explanation, Ok and the
// close button; the reveal effect's place.
std::string DemoChatColorSpinLayout() {
    std::string d = "root ChatColorSpin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += "texture swatch color 255 255 255 255 size 8 8\n";
    d += DemoAtlasQuad("Frame", 0, 0, 260, 220, kTravelFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 22, 248, 192, kTravelPanelUv);
    d += DemoAtlasQuad("Theme", 6, 22, 248, 192, kTravelPanelUv);
    d += DemoQuad("WinTitle", 10, 3, 220, 16);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 238, 3, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("BaseSlot", 100, 34, 60, 60, kTravelDarkUv);
    d += DemoQuad("Slot01", 104, 38, 52, 52, "texture swatch");
    d += DemoAtlasQuad("Deco01", 96, 30, 68, 4, kTravelFrameUv);
    d += DemoQuad("Effect01", 104, 38, 1, 1);
    d += DemoQuad("Text01", 14, 104, 232, 68);
    d += DemoAtlasButton("Ok", 90, 184, 80, 24);
    return d;
}

// The reveal effect: a ring of light that the window plays on the swatch.
std::string DemoChatColorSpinEffect() {
    std::string d = "root ChatColorSpinEffect\ntexture glow color 255 250 200 160 size 8 8\n";
    d += "quad Glow 0 0 52 52 texture glow alpha\n";
    return d;
}

// A destination picture, 120 x 90: the map's colour with a lighter horizon band, greyed
// for the disabled look.
std::vector<std::uint8_t> DemoPortalPicture(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                            bool disabled) {
    constexpr int kW = 120;
    constexpr int kH = 90;
    std::vector<std::uint8_t> rgba(std::size_t{kW} * kH * 4);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            int cr = r, cg = g, cb = b;
            if (y < kH / 3) {
                cr = (cr + 255) / 2, cg = (cg + 255) / 2, cb = (cb + 255) / 2;
            }
            if (disabled) {
                const int grey = (cr + cg + cb) / 6;
                cr = cg = cb = grey;
            }
            if (x < 2 || y < 2 || x >= kW - 2 || y >= kH - 2) {
                cr = cg = cb = 30;
            }
            std::uint8_t* p = &rgba[(std::size_t(y) * kW + std::size_t(x)) * 4];
            p[0] = static_cast<std::uint8_t>(cr), p[1] = static_cast<std::uint8_t>(cg);
            p[2] = static_cast<std::uint8_t>(cb), p[3] = 255;
        }
    }
    return WriteDds32(kW, kH, rgba);
}

struct PortalSpec {
    std::uint8_t m_ucLink;
    std::uint8_t m_ucMinLevel;
    std::uint8_t m_ucPage;
    const char* m_pcMap;
    std::uint8_t m_aucColour[3];
};

// Rou is where the demo character stands (shown as here), RouN needs level 20, the
// prison sits alone on the second page.
const PortalSpec kPortals[] = {
    {1, 1, 0, "Rou", {90, 150, 80}},
    {2, 5, 0, "Eld", {150, 120, 70}},
    {3, 20, 0, "RouN", {80, 120, 160}},
    {4, 1, 1, "EldPri", {120, 80, 90}},
};

void AddTravelText(DemoTables& tables, const char* file, std::uint32_t id, const char* utf8) {
    const std::string text = DemoText(utf8);
    ZrnRowBuilder row(68 + text.size() + 1);
    row.U32(0, id).Text(4, 32, "None").Text(36, 32, "None").Text(68, text.size() + 1, text);
    tables.Add(file, row);
}

} // namespace

std::vector<DemoWindowLayout> DemoTravelLayouts() {
    return {
        {"ResMenu/Game/GateChannel.nif", DemoGateChannelLayout()},
        {"ResMenu/Game/MapLinkGate.nif", DemoMapLinkGateLayout()},
        {"ResMenu/Game/ClassChangeWin.nif", DemoClassChangeLayout()},
        {"ResMenu/Game/GoddessWing.nif", DemoGoddessWingLayout()},
        {"ResMenu/Game/ChatColorSpin.nif", DemoChatColorSpinLayout()},
    };
}

void BuildDemoTravel(DemoTables& tables) {
    // The link-town NPC (view kind 23): talking to it opens the town portal. It stands
    // nowhere of its own; the travel scenario's zone names it in 8/28.
    ZrnRowBuilder linkTown =
        AddDemoMob(tables, kDemoLinkTownNpc, "NpcLinkTown", "마을 이동 안내인", 30, 10000, 1);
    linkTown.U32(170, 23);
    tables.Add("MobViewInfo.zrn", linkTown);
    AddDemoLayout(tables, "ResEffect/ChatColorSpinEffect.nif", DemoChatColorSpinEffect());
    AddDemoLayout(tables, "ResEffect/ClassChangeWin_loop.nif", DemoClassChangeLoopEffect());
    AddDemoLayout(tables, "ResEffect/ClassChangeWin_end.nif", DemoClassChangeEndEffect());
    // The charged effects of the chat colour item (kind 36, mode 1) and of the class
    // change item (kind 39).
    const struct {
        std::uint16_t m_usId;
        const char* m_pcName;
        std::uint32_t m_uiKind;
        std::uint32_t m_uiValue;
    } charged[] = {{5, "ChatColor01", 36, 1}, {6, "ClassChange01", 39, 0}};
    for (const auto& c : charged) {
        ZrnRowBuilder row = tables.NewRow("ChargedEffect.zrn");
        row.U16(0, c.m_usId)
            .Text(2, 32, c.m_pcName)
            .U16(34, 720)
            .U32(36, c.m_uiKind)
            .U32(40, c.m_uiValue);
        tables.Add("ChargedEffect.zrn", row);
    }
    for (const PortalSpec& portal : kPortals) {
        ZrnRowBuilder row = tables.NewRow("TownPortal.zrn");
        row.U8(0, portal.m_ucLink)
            .U8(1, portal.m_ucMinLevel)
            .U8(2, portal.m_ucPage)
            .Text(3, 12, portal.m_pcMap);
        tables.Add("TownPortal.zrn", row);
        const std::string base = std::string("ResMenu/TownPortal/") + portal.m_pcMap;
        const auto& c = portal.m_aucColour;
        tables.AddFile(base + ".DDS", DemoPortalPicture(c[0], c[1], c[2], false));
        tables.AddFile(base + "_disable.DDS", DemoPortalPicture(c[0], c[1], c[2], true));
    }
    tables.AddFile("ResMenu/TownPortal/NoneMap.dds", DemoPortalPicture(40, 40, 48, false));
    AddTravelText(tables, "TextData.zrn", 0x97A4A8DF, "취소");
    AddTravelText(tables, "TextData2.zrn", 0x2F51786B, "%s(으)로 이동하시겠습니까?");
    AddTravelText(tables, "TextData2.zrn", 0x7FA494E1, "마을 이동");
    AddTravelText(tables, "TextData2.zrn", 0x6EF2EBE0, "이동할 마을을 선택하세요.");
    AddTravelText(tables, "TextData2.zrn", 0xCA2B4841, "%d 레벨 이상");
    AddTravelText(tables, "TextData3.zrn", 0x7CA1DBE4, "현재 위치");
    // The wing stones.
    AddTravelText(tables, "TextData.zrn", 0xF00AF4F0, "여신의 날개");
    AddTravelText(tables, "TextData.zrn", 0x91A78CD3, "날개석을 사용해 저장한 위치로 이동합니다.");
    AddTravelText(tables, "TextData.zrn", 0x37388C78, "날개석이 없습니다.");
    AddTravelText(tables, "TextData.zrn", 0x9DBEF9F3, "이동");
    AddTravelText(tables, "TextData.zrn", 0xA9A2E0DE, "위치 저장");
    AddTravelText(tables, "TextData.zrn", 0xF2073F2E, "미리 보기");
    AddTravelText(tables, "TextData.zrn", 0x4E3E2E25, " %d. 빈 자리");
    AddTravelText(tables, "TextData.zrn", 0x9BEBE5D9, "빈 자리");
    AddTravelText(tables, "TextData.zrn", 0x3E4F2E49, "저장된 위치가 없습니다.");
    AddTravelText(tables, "TextData.zrn", 0x68A78683, "이곳은 위치를 저장할 수 없습니다.");
    AddTravelText(tables, "TextData.zrn", 0x4C44427D, "위치를 저장했습니다.");
    AddTravelText(tables, "TextData.zrn", 0xA39E7DA5, "저장한 위치로 이동합니다.");
    // The chat colour spin.
    AddTravelText(tables, "TextData3.zrn", 0x69F5B6E7, "채팅 색상 변경");
    AddTravelText(tables, "TextData3.zrn", 0xB4E3B739, "채팅 색상 변경 (고급)");
    AddTravelText(tables, "TextData3.zrn", 0xF52BFA8D, "채팅 색상 변경 (특급)");
    AddTravelText(tables, "TextData3.zrn", 0xDFCCCECE,
                  "확인을 누르면 채팅 색상이 무작위로 바뀝니다.\n색상은 바꿀 수 없습니다.");
    AddTravelText(tables, "TextData3.zrn", 0x9FE2D7BB, "채팅 색상을 바꾸시겠습니까?");
    AddTravelText(tables, "TextData3.zrn", 0x06955D6E, "아이템이 없습니다.");
    AddTravelText(tables, "TextData3.zrn", 0xF136F6A4, "채팅 색상이 바뀌었습니다.");
    AddTravelText(tables, "TextData3.zrn", 0xF2884192, "채팅 색상이 바뀌었습니다.");
    AddTravelText(tables, "TextData3.zrn", 0x35DC82DA, "채팅 색상이 바뀌었습니다.");
    // The pet name editor.
    AddTravelText(tables, "TextData3.zrn", 0x09403039, "확인");
    AddTravelText(tables, "TextData3.zrn", 0xC2E04238, "취소");
    AddTravelText(tables, "TextData3.zrn", 0x504B6C8E, "펫의 새 이름을 입력하세요. (4-16 바이트)");
    // The class change offer.
    AddTravelText(tables, "TextData3.zrn", 0xBBCA1A3B, "전직");
    AddTravelText(tables, "TextData3.zrn", 0xB2E6EFC5, "전직");
    AddTravelText(tables, "TextData3.zrn", 0xF41F3213, "취소");
    AddTravelText(tables, "TextData3.zrn", 0x4620F773, "전직 후에는 되돌릴 수 없습니다.");
    AddTravelText(tables, "TextData3.zrn", 0x204CFC4C, "현재 직업");
    AddTravelText(tables, "TextData3.zrn", 0x1F420A08, "새 직업");
    AddTravelText(tables, "TextData3.zrn", 0x68DCA5A8, "전직 증서가 필요합니다.");
    AddTravelText(tables, "TextData3.zrn", 0x9BCCAEDA,
                  "장비를 모두 벗고 전직 증서를 가지고 있어야 합니다.");
    AddTravelText(tables, "TextData3.zrn", 0xEF1FF512, "%s(으)로 전직하시겠습니까?");
    AddTravelText(tables, "TextData3.zrn", 0x54A4445F, "전직 증서를 사용할 수 없습니다.");
    AddTravelText(tables, "TextData3.zrn", 0x079E4867, "전직 증서가 없습니다.");
    AddTravelText(tables, "TextData3.zrn", 0x539A5864, "장비를 모두 벗어야 합니다.");
}

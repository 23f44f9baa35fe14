// The layouts of the quest window, its description panel, the epic quest window and the
// quest notices (finish, news, start item) with their flashes, the reward panel.
// The pictures come from the interface atlas's shared regions (frame, panel, dark field,
// light field and the button looks), the quest marks' row and the quest-news mark.

#include "tools/demodata/DemoWindowLayouts.h"

#include <utility>

namespace {

constexpr const char* kDemoQuestFrameUv = "0 0 64 64";
constexpr const char* kDemoQuestPanelUv = "64 0 64 64";
constexpr const char* kDemoQuestDarkUv = "128 0 64 32";
constexpr const char* kDemoQuestFieldUv = "0 64 64 16";
// A clear cell: the finish notice's flash has no picture of its own yet.
constexpr const char* kDemoQuestGlowUv = "64 64 16 16";

std::string DemoQuestNumber(int value) {
    return std::to_string(value);
}

// A scroll bar whose step buttons carry the number after the state ("SlideBar_UpBtnNor01").
std::string DemoQuestNumberedBar(const std::string& number, int x, int y, int h) {
    std::string d = DemoAtlasQuad("SlideBar" + number, x, y, 10, h, kDemoQuestFieldUv);
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(std::string("SlideBar_UpBtn") + state + number, x, y - 12, 10, 12, kDemoQuestPanelUv);
        d += DemoAtlasQuad(std::string("SlideBar_DnBtn") + state + number, x, y + h, 10, 12, kDemoQuestPanelUv);
    }
    return d;
}

std::string DemoQuestColumn(const std::string& name, int x, int y, int w) {
    return "quad " + name + " " + DemoQuestNumber(x) + " " + DemoQuestNumber(y) + " " + DemoQuestNumber(w) + " 14\n";
}

// The icons of the quest kinds and the new-quest label, stacked under the panel (the
// windows place them beside their rows).
std::string DemoQuestIcons(std::initializer_list<std::pair<const char*, DemoQuestMark>> icons, int y) {
    std::string d;
    int x = 10;
    for (const auto& [name, mark] : icons) {
        d += DemoAtlasQuad(name, x, y, 14, 14, DemoQuestMarkUv(mark).c_str());
        x += 16;
    }
    return d;
}

// The quest window: two tabs, four column titles over the quest list, the description
// under it with its auto-run button, a scroll bar for each, the action, epic quest and
// map buttons and the new-quest sprites.
std::string DemoQuestWinLayout() {
    std::string d = "root QuestWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 420, 560, kDemoQuestFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 24, 408, 530, kDemoQuestPanelUv);
    d += DemoAtlasQuad("Theme", 4, 4, 412, 18, kDemoQuestDarkUv);
    d += DemoAtlasQuad("IconSlot", 10, 5, 16, 16, kDemoQuestFieldUv);
    d += "quad WinTitle 30 5 300 18\n";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 396, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Tab01_Off", 12, 28, 110, 20, kDemoQuestDarkUv);
    d += DemoAtlasQuad("Tab01_On", 12, 28, 110, 20, kDemoQuestFieldUv);
    d += DemoAtlasQuad("Tab02_Off", 126, 28, 110, 20, kDemoQuestDarkUv);
    d += DemoAtlasQuad("Tab02_On", 126, 28, 110, 20, kDemoQuestFieldUv);
    const int titles[][2] = {{12, 50}, {64, 200}, {266, 100}, {368, 30}};
    for (int i = 0; i < 4; ++i) {
        d += DemoAtlasButton("Title0" + DemoQuestNumber(i + 1), titles[i][0], 52, titles[i][1], 18);
    }
    // The list's columns: level, name, status and the kind icon.
    d += DemoAtlasQuad("SubText01", 12, 72, 386, 160, kDemoQuestDarkUv);
    d += DemoAtlasButton("ColumnBar", 12, 72, 386, 15);
    d += DemoQuestColumn("Column02", 14, 73, 48) + DemoQuestColumn("Column03", 66, 73, 198) +
         DemoQuestColumn("Column04", 268, 73, 96) + DemoQuestColumn("Column01", 370, 73, 26);
    d += DemoAtlasQuad("SlideBar", 400, 72, 10, 160, kDemoQuestFieldUv);
    d += DemoAtlasButton("SlideBar_UpBtn", 400, 60, 10, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", 400, 232, 10, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 400, 72, 10, 20, kDemoQuestPanelUv);
    d += DemoAtlasQuad("SubText02", 12, 250, 386, 250, kDemoQuestDarkUv);
    d += DemoAtlasQuad("ColumnBar01Nor", 12, 250, 386, 15, kDemoQuestDarkUv);
    d += DemoQuestColumn("Column05", 16, 251, 378);
    d += DemoQuestNumberedBar("01", 400, 262, 226);
    for (const char* state : {"Nor", "Click", "Over", "Disable"}) {
        const bool lit = std::string(state) == "Click" || std::string(state) == "Over";
        d += DemoAtlasQuad(std::string("AutoRun") + state, 16, 251, 14, 14,
                           DemoQuestMarkUv(lit ? kQuestMarkAutoRunLit : kQuestMarkAutoRun).c_str());
    }
    for (const char* state : {"Nor", "Click", "Over", "Disable"}) {
        d += DemoAtlasQuad(std::string("Giveup") + state, 300, 512, 100, 26,
                           std::string(state) == "Disable" ? kDemoQuestDarkUv : "0 96 16 8");
    }
    for (const char* state : {"Nor", "Click", "Over", "Disable"}) {
        d += DemoAtlasQuad(std::string("EpicQuest") + state, 12, 512, 90, 26, "0 96 16 8");
    }
    for (const char* state : {"Nor", "Over", "Click"}) {
        d += DemoAtlasQuad(std::string("Btn01") + state, 196, 512, 96, 26, "0 96 16 8");
    }
    d += DemoAtlasQuad("NewQuest_ready", 240, 30, 16, 16, kDemoAtlasQuestNewsUv);
    d += DemoQuestIcons({{"IconQstNor", kQuestMarkNormal},
                         {"IconQstEpic", kQuestMarkEpic},
                         {"IconQstJob", kQuestMarkJob},
                         {"IconQstEvent", kQuestMarkEvent},
                         {"IconQstDaily", kQuestMarkDaily},
                         {"IconQstInDun", kQuestMarkInDungeon},
                         {"NewQuest_Text", kQuestMarkNew}},
                        540);
    return d;
}

// The epic quest window: the list on the left, the description on the right, the accept
// button under them.
std::string DemoEpicQuestWinLayout() {
    std::string d = "root EpicQuestWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 560, 400, kDemoQuestFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 24, 270, 370, kDemoQuestPanelUv);
    d += DemoAtlasQuad("Panel02", 280, 24, 274, 370, kDemoQuestPanelUv);
    d += DemoAtlasQuad("Theme", 4, 4, 552, 18, kDemoQuestDarkUv);
    d += DemoAtlasQuad("IconSlot", 10, 5, 16, 16, kDemoQuestFieldUv);
    d += "quad WinTitle 30 5 440 18\n";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 536, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Title01Nor", 12, 28, 246, 18, kDemoQuestDarkUv);
    d += DemoAtlasQuad("SubText01", 12, 50, 246, 300, kDemoQuestDarkUv);
    d += DemoAtlasButton("ColumnBar", 12, 50, 246, 15);
    d += DemoQuestColumn("Column03", 14, 51, 150) + DemoQuestColumn("Column01", 166, 51, 26) +
         DemoQuestColumn("Column02", 194, 51, 62);
    d += DemoQuestNumberedBar("01", 260, 62, 276);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 260, 62, 10, 20, kDemoQuestPanelUv);
    d += DemoAtlasQuad("SubText02", 286, 28, 250, 322, kDemoQuestDarkUv);
    d += DemoAtlasQuad("ColumnBar02Nor", 286, 28, 250, 15, kDemoQuestDarkUv);
    d += DemoQuestColumn("Column04", 290, 29, 242);
    d += DemoQuestNumberedBar("02", 540, 40, 298);
    for (const char* state : {"Nor", "Over", "Click", "Disable"}) {
        d += DemoAtlasQuad(std::string("Btn") + state, 440, 362, 100, 26,
                           std::string(state) == "Disable" ? kDemoQuestDarkUv : "0 96 16 8");
    }
    d += DemoQuestIcons({{"IconQstNor", kQuestMarkNormal},
                         {"IconQstEpic", kQuestMarkEpic},
                         {"IconQstJob", kQuestMarkJob},
                         {"IconQstEvent", kQuestMarkEvent},
                         {"IconQstInDun", kQuestMarkInDungeon}},
                        370);
    return d;
}

// The quest finish notice: the NPC's portrait (plain and masked looks over one place),
// the ten quest buttons in two rows of five under it.
std::string DemoQuestFinishWinLayout() {
    std::string d = "root QuestFinishWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Plane01", 0, 0, 92, 136, kDemoQuestFrameUv);
    d += DemoAtlasQuad("NPCFaceBack", 6, 6, 80, 80, kDemoQuestDarkUv);
    d += DemoAtlasQuad("Face_Mask", 6, 6, 80, 80, kDemoQuestFieldUv);
    d += DemoButton("Face_Panel_Nor", "Face_Panel_Click", "Face_Panel_Over", 6, 6, 80, 80, "iface", kDemoAtlasButtonV);
    d += DemoButton("NPCFaceNor", "NPCFaceClick", "NPCFaceOver", 6, 6, 80, 80, "iface", kDemoAtlasButtonV);
    for (int i = 0; i < 10; ++i) {
        d += DemoAtlasQuad("Quest" + std::string(i < 9 ? "0" : "") + DemoQuestNumber(i + 1), 7 + 16 * (i % 5),
                           94 + 18 * (i / 5), 14, 14, "0 96 16 8");
    }
    return d;
}

// The flash over the finish notice's portrait.
std::string DemoQuestFinishEffectLayout() {
    std::string d = "root QuestFinishEffect\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Glow", 2, 2, 88, 88, kDemoQuestGlowUv);
    return d;
}

// The new-quest notice: a sign with its clickable place, and the flash over it.
std::string DemoNewQuestLayout() {
    std::string d = "root NewQuest\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Plane04", 0, 0, 40, 40, kDemoQuestPanelUv);
    d += "quad Picking 4 4 32 32\n";
    return d;
}

std::string DemoNewQuestEffectLayout() {
    std::string d = "root NewQuestEffect02\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Mark", 8, 8, 24, 24, kDemoAtlasQuestNewsUv);
    return d;
}

// The quest start window of a quest item: the description with its scroll bar, the accept
// and dismiss buttons under it.
std::string DemoQuestQuickStartLayout() {
    std::string d = "root QuestWin_QuickStart\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 300, 330, kDemoQuestFrameUv);
    d += DemoAtlasQuad("Panel01", 6, 24, 288, 300, kDemoQuestPanelUv);
    d += DemoAtlasQuad("Theme", 4, 4, 292, 18, kDemoQuestDarkUv);
    // The window draws this node as a picture under its title text: a dark strip.
    d += DemoAtlasQuad("WinTitle", 30, 5, 240, 18, kDemoQuestDarkUv);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("SubText02", 12, 30, 262, 250, kDemoQuestDarkUv);
    d += DemoAtlasQuad("ColumnBar01Nor", 12, 30, 262, 15, kDemoQuestDarkUv);
    d += DemoQuestColumn("Column04", 16, 31, 254);
    d += DemoQuestNumberedBar("01", 296, 42, 226);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 296, 42, 10, 20, kDemoQuestPanelUv);
    for (const char* state : {"Nor", "Click", "Over"}) {
        d += DemoAtlasQuad(std::string("Giveup") + state, 180, 290, 100, 26, "0 96 16 8");
        d += DemoAtlasQuad(std::string("EpicQuest") + state, 20, 290, 100, 26, "0 96 16 8");
    }
    return d;
}

// The reward panel: a row of ten boxes for the rewards always given, a second row for
// those to choose from, each under its caption.
std::string DemoRewardWinLayout() {
    std::string d = "root RewardWin\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Panel01", 0, 0, 356, 102, kDemoQuestPanelUv);
    d += "quad RewardTxt 4 2 200 14\n";
    d += "quad RewardSelectTxt 4 52 200 14\n";
    for (int i = 0; i < 10; ++i) {
        const std::string number = (i < 9 ? "00" : "0") + DemoQuestNumber(i + 1);
        d += DemoAtlasQuad("IconSlot" + number, 4 + i * 35, 17, 34, 34, kDemoQuestDarkUv);
        d += DemoAtlasQuad("SelectIconSlot" + number, 4 + i * 35, 67, 34, 34, kDemoQuestFieldUv);
    }
    return d;
}

// The NPC quest window: a title, two tabs over a panel, a close button. Its layout lies in
// the menu folder itself, so the atlas is named by its path from there.
std::string DemoNpcQuestWinLayout() {
    std::string d = "root NpcQuestWin\ntexture iface file \"Game/MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, 260, 320, kDemoQuestFrameUv);
    d += DemoAtlasQuad("panel", 6, 48, 248, 230, kDemoQuestPanelUv);
    d += DemoAtlasQuad("line", 6, 46, 248, 2, kDemoQuestFieldUv);
    d += DemoAtlasQuad("title1", 12, 26, 110, 20, kDemoQuestDarkUv);
    d += DemoAtlasQuad("title2", 126, 26, 110, 20, kDemoQuestDarkUv);
    d += DemoAtlasQuad("tab1", 12, 26, 110, 20, kDemoQuestDarkUv);
    d += DemoAtlasQuad("tab1On", 12, 26, 110, 20, kDemoQuestFieldUv);
    d += DemoAtlasQuad("tab2", 126, 26, 110, 20, kDemoQuestDarkUv);
    d += DemoAtlasQuad("tab2On", 126, 26, 110, 20, kDemoQuestFieldUv);
    d += DemoAtlasQuad("CloseButton", 238, 5, 16, 16, "0 96 16 8");
    d += DemoAtlasQuad("CloseButtonClick", 238, 5, 16, 16, "16 96 16 8");
    d += DemoAtlasQuad("button1", 80, 286, 100, 26, "0 96 16 8");
    d += DemoAtlasQuad("button1Click", 80, 286, 100, 26, "16 96 16 8");
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoQuestLayouts() {
    std::vector<DemoWindowLayout> layouts = {
        {"ResMenu/Game/QuestWin.nif", DemoQuestWinLayout()},
        {"ResMenu/Game/EpicQuestWin.nif", DemoEpicQuestWinLayout()},
        {"ResMenu/Game/QuestFinishWin.nif", DemoQuestFinishWinLayout()},
        {"ResMenu/Game/QuestFinishEffect.nif", DemoQuestFinishEffectLayout()},
        {"ResMenu/Game/NewQuest.nif", DemoNewQuestLayout()},
        {"ResMenu/Game/NewQuestEffect02.nif", DemoNewQuestEffectLayout()},
        {"ResMenu/Game/QuestWin_QuickStart.nif", DemoQuestQuickStartLayout()},
        {"ResMenu/NpcQuestWin.nif", DemoNpcQuestWinLayout()},
        {"ResMenu/Game/RewardWin.nif", DemoRewardWinLayout()},
    };
    for (DemoWindowLayout& layout : DemoPlayGuideLayouts()) {
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

// The layouts of the NPC dialogue window and its speech bubble and quest list.

#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

namespace {

// The speech bubble: nine pieces round a 60 x 60 frame, each corner with its two arrow
// looks (a lighter colour that stands out when the bubble points at the speaker).
std::string DemoSpeechBubbleLayout() {
    std::string d = R"(root SpeechBubbleWin
texture edge color 236 228 204 235 size 8 8
texture arrow color 250 214 120 255 size 8 8
texture none color 0 0 0 0 size 8 8
quad Frame 0 0 60 60 texture none alpha
)";
    const struct {
        const char* corner;
        const char* arrowA;
        const char* arrowB;
        int x, y;
    } corners[] = {{"Corner01Nor", "Corner01ArrowUp", "Corner01ArrowLeft01", 0, 0},
                   {"Corner02Nor", "Corner02ArrowUp", "Corner02ArrowRight01", 50, 0},
                   {"Corner03Nor", "Corner03ArrowDown", "Corner03ArrowLeft01", 0, 50},
                   {"Corner04Nor", "Corner04ArrowDown", "Corner04ArrowRight01", 50, 50}};
    for (const auto& c : corners) {
        d += DemoQuad(c.corner, c.x, c.y, 10, 10, "texture edge alpha");
        d += DemoQuad(c.arrowA, c.x, c.y, 10, 10, "texture arrow alpha");
        d += DemoQuad(c.arrowB, c.x, c.y, 10, 10, "texture arrow alpha");
    }
    d += DemoQuad("Middle_Up", 10, 0, 40, 10, "texture edge alpha");
    d += DemoQuad("Middle_Left", 0, 10, 10, 40, "texture edge alpha");
    d += DemoQuad("Middle_Down", 10, 50, 40, 10, "texture edge alpha");
    d += DemoQuad("Middle_Right", 50, 10, 10, 40, "texture edge alpha");
    d += DemoQuad("Center", 10, 10, 40, 40, "texture edge alpha");
    return d;
}

// The dialogue's buttons: the reply icon (three looks), the separator line, the menu
// button's three pieces and the blinking more-quests button's.
std::string DemoDialogButtonLayout() {
    return R"(root DialogBtn
texture reply color 70 110 200 255 size 8 8
texture replyDown color 40 70 150 255 size 8 8
texture replyOver color 120 160 240 255 size 8 8
texture line color 120 100 70 255 size 8 8
texture menu color 92 70 48 255 size 8 8
texture menuEnd color 70 52 36 255 size 8 8
texture more color 170 60 40 255 size 8 8
)" + DemoQuad("BtnNor", 0, 0, 12, 12, "texture reply") +
           DemoQuad("BtnClick", 0, 0, 12, 12, "texture replyDown") + DemoQuad("BtnOver", 0, 0, 12, 12, "texture replyOver") +
           DemoQuad("Line", 0, 16, 100, 2, "texture line") + DemoQuad("BtnLeft", 0, 24, 6, 22, "texture menuEnd") +
           DemoQuad("BtnRight", 26, 24, 6, 22, "texture menuEnd") + DemoQuad("BtnMiddle", 6, 24, 20, 22, "texture menu") +
           DemoQuad("BtnLeft01", 0, 50, 6, 22, "texture more") + DemoQuad("BtnRight01", 26, 50, 6, 22, "texture more") +
           DemoQuad("BtnMiddle01", 6, 50, 20, 22, "texture more");
}

// The face picture's place: the whole interface texture until a face is loaded.
std::string DemoNpcFaceLayout() {
    return R"(root NPCFaceCut
texture iface file "MainInterface.tga" size 256 256
quad NPCFace 0 0 192 192 texture iface uv 0 0 256 256
)";
}

// The NPC's quest list: frame, title, the one-column list and its scroll bar.
std::string DemoQuestListLayout() {
    std::string d = R"(root QuestList
texture iface file "MainInterface.tga" size 256 256
texture theme color 120 140 220 40 size 8 8
texture row color 60 60 80 255 size 8 8
texture rowDown color 90 90 120 255 size 8 8
quad Frame 0 0 320 260 texture iface uv 0 0 64 64
quad Theme 4 4 312 18 texture theme alpha
quad WinTitle 20 4 280 18
quad Panel01 8 28 304 224 texture iface uv 128 0 64 32
quad Panel02 8 28 304 20 texture iface uv 128 32 64 32
quad IconSlot 12 30 16 16 texture row
quad Title01Nor 32 30 270 16 texture row
quad SubText01 12 52 280 196 texture row
quad ColumnBarNor 12 52 280 18 texture row
quad ColumnBarClick 12 52 280 18 texture rowDown
quad Column01 14 52 276 18
quad SlideBar01 298 66 12 168 texture row
quad SlideBar_UpBtnNor01 298 52 12 12 texture rowDown
quad SlideBar_UpBtnClick01 298 52 12 12 texture row
quad SlideBar_UpBtnOver01 298 52 12 12 texture rowDown
quad SlideBar_DnBtnNor01 298 236 12 12 texture rowDown
quad SlideBar_DnBtnClick01 298 236 12 12 texture row
quad SlideBar_DnBtnOver01 298 236 12 12 texture rowDown
)";
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 298, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

} // namespace

std::vector<DemoWindowLayout> DemoNpcDialogLayouts() {
    return {
        {"ResMenu/Game/SpeechBubbleWin.nif", DemoSpeechBubbleLayout()},
        {"ResMenu/Game/DialogBtn.nif", DemoDialogButtonLayout()},
        {"ResMenu/Game/NPCFace.nif", DemoNpcFaceLayout()},
        {"ResMenu/Game/QuestList.nif", DemoQuestListLayout()},
    };
}

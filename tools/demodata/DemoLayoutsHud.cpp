// The layouts of the target frames, the HP and SP bars, the status window, the progress bars
// the server and prison clocks and the mount status windows.

#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

namespace {

// The pictures the HUD layouts share: the gauges' colours, their dark backgrounds, the
// portrait's frame and its mask (all of the portrait shows).
constexpr const char* kHudTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture face color 20 20 28 255 size 8 8
texture mask color 255 255 255 255 size 8 8
texture ground color 12 12 18 255 size 8 8
texture hp color 200 40 40 255 size 8 8
texture hpcap color 255 120 110 255 size 8 8
texture sp color 40 90 220 255 size 8 8
texture spcap color 120 170 255 255 size 8 8
texture lp color 200 160 60 255 size 8 8
texture lpcap color 250 210 120 255 size 8 8
)";

// The casting bar and the production bar: a frame, the gauge's background, the gauge and
// its two caps; the production bar also has the gathering bar's pick zone.
std::string ProgressBarLayout(const char* root, bool pickZone) {
    std::string d = std::string("root ") + root + "\n" + kHudTextures;
    d += R"(texture pick color 90 220 90 150 size 8 8
quad Panel01 0 0 240 24 texture iface uv 0 0 64 64
quad Panel02 4 6 232 12 texture ground
quad Fill_HP 6 8 228 8 texture hp
quad Fill_HP_Start 6 8 3 8 texture hpcap
quad Fill_HP_End 231 8 3 8 texture hpcap
)";
    if (pickZone) {
        d += "quad PickPoint 6 4 57 16 texture pick alpha\n";
    }
    return d;
}

// The status window: portrait, level and name, nine experience segments, the HP and SP
// (or LP) bars with their caps and numbers, and the two soul-stone buttons.
std::string MainGaugeLayout() {
    std::string d = std::string("root MainGauge\n") + kHudTextures;
    d += R"(texture exp color 240 200 80 255 size 8 8
texture stone color 70 70 110 255 size 8 8
texture light color 255 255 160 160 size 8 8
texture crown color 255 215 0 255 size 8 8
quad Frame 0 0 290 98 texture iface uv 0 0 64 64
quad Face_panel 6 6 68 68 texture face
quad FaceCut_Mask 8 8 64 64 texture mask
quad FaceCut_Mon 8 8 64 64 texture face
quad Panel01 6 6 68 68
quad Chief_Party 58 2 16 10 texture crown
quad Num_Level 6 76 68 18
quad CharName 80 6 150 18
repeat 9 step 17 0 first 1
quad Exp%02d 80 86 15 6 texture exp alpha
quad SPground 80 50 152 16 texture ground
quad SP_Panel 240 48 40 20 texture stone
quad SPLight 240 48 40 20 texture light alpha
quad HP_Panel 240 26 40 20 texture stone
quad HPLight 240 26 40 20 texture light alpha
quad Panel02 80 28 152 16 texture ground
quad Fill_SP_03 228 52 2 12 texture spcap
quad Fill_SP_01 82 52 2 12 texture spcap
quad Fill_HP_01 82 30 2 12 texture hpcap
quad Fill_HP_03 228 30 2 12 texture hpcap
quad Fill_SP_02 82 52 148 12 texture sp
quad Fill_HP_02 82 30 148 12 texture hp
quad LPground 80 50 152 16 texture ground
quad Fill_LP_03 228 52 2 12 texture lpcap
quad Fill_LP_01 82 52 2 12 texture lpcap
quad Fill_LP_02 82 52 148 12 texture lp
quad Num_SP 82 50 148 16
quad Num_HP 82 28 148 16
)";
    return d;
}

// The target frame: portrait with its level-colour strip, name, grade and class icons,
// the HP gauge over the SP (or LP) gauge, two rows of 15 state boxes, seven souls and the
// fold buttons of the target-of-target frame.
std::string TargetWinLayout() {
    std::string d = std::string("root TargetWin\n") + kHudTextures;
    d += R"(texture box color 30 30 40 255 size 8 8
texture red color 190 37 29 255 size 8 8
texture orange color 255 160 37 255 size 8 8
texture yellow color 255 243 50 255 size 8 8
texture green color 90 231 86 255 size 8 8
texture gray color 192 192 192 255 size 8 8
texture soulOff color 60 60 80 255 size 8 8
texture soulOn color 150 220 255 255 size 8 8
texture fold color 84 88 116 255 size 48 8
paint fold 16 0 16 8 52 54 74 255
paint fold 32 0 16 8 120 126 164 255
quad Frame 0 0 344 112 texture iface uv 0 0 64 64
quad Face_Mask 6 6 68 68 texture face
quad FaceCut_Mask 8 10 64 64 texture mask
quad MonLevelRed 8 74 64 4 texture red
quad MonLevelOrange 8 74 64 4 texture orange
quad MonLevelYellow 8 74 64 4 texture yellow
quad MonLevelGreen 8 74 64 4 texture green
quad MonLevelGray 8 74 64 4 texture gray
quad FaceCut_Mon 8 8 64 64 texture face
quad Panel01 80 24 204 14 texture ground
quad SPground 80 40 204 14 texture ground
quad LPground 80 40 204 14 texture ground
quad Fill_HP_02 82 26 200 10 texture hp
quad Fill_HP_03 280 26 2 10 texture hpcap
quad Fill_HP_01 82 26 2 10 texture hpcap
quad Fill_SP_02 82 42 200 10 texture sp
quad Fill_SP_01 82 42 2 10 texture spcap
quad Fill_SP_03 280 42 2 10 texture spcap
quad Fill_LP_02 82 42 200 10 texture lp
quad Fill_LP_01 82 42 2 10 texture lpcap
quad Fill_LP_03 280 42 2 10 texture lpcap
repeat 15 step 17 0 first 0
quad CharBuffBox%02d 80 58 16 16 texture box
repeat 15 step 17 0 first 0
quad CharDBuffBox%02d 80 76 16 16 texture box
quad CharName 80 4 160 18
quad MonLev_Mask 246 5 16 16
quad MonClass_Mask 266 5 16 16
quad Level 8 80 64 16
quad Level_over 8 80 64 16 texture red
repeat 7 step 12 0 first 1
quad SoulOff%02d 80 96 10 10 texture soulOff
repeat 7 step 12 0 first 1
quad SoulOn%02d 80 96 10 10 texture soulOn
)";
    d += DemoButton("MinBtnNor", "MinBtnClick", "MinBtnOver", 318, 6, 18, 12, "fold");
    d += DemoButton("MaxBtnNor", "MaxBtnClick", "MaxBtnOver", 318, 6, 18, 12, "fold");
    return d;
}

// The target-of-target frame: portrait, level, name and HP gauge.
std::string TargetOppositeLayout() {
    std::string d = std::string("root TargetOppositeWin\n") + kHudTextures;
    d += R"(texture red color 190 37 29 255 size 8 8
quad Frame 0 0 200 48 texture iface uv 0 0 64 64
quad Face_Mask 4 4 40 40 texture face
quad FaceCut_Mask 6 6 36 36 texture mask
quad FaceCut_Mon 6 6 36 36 texture face
quad Panel01 48 26 146 14 texture ground
quad Fill_HP_02 50 28 142 10 texture hp
quad Fill_HP_01 50 28 2 10 texture hpcap
quad Fill_HP_03 190 28 2 10 texture hpcap
quad Level 53 4 24 18
quad CharName 80 2 114 18
quad Level_over 48 4 24 18 texture red
)";
    return d;
}

// The mount status windows (riding pet and mover share the file): the portrait under its
// ring at the left, the name's strip, the hunger gauge with its caps and value, the speed
// line under it; the feed hint covers the portrait.
std::string PetFaceLayout() {
    std::string d = std::string("root PetFace\n") + kHudTextures;
    // The portrait's stand-in is of the portraits' own size, so that a portrait put in its
    // place shows whole.
    d += R"(texture hunger color 70 170 60 255 size 8 8
texture hungercap color 170 240 140 255 size 8 8
texture portrait color 20 20 28 255 size 48 48
texture ring color 70 76 100 255 size 28 28
paint ring 2 2 24 24 0 0 0 0
quad Frame 0 0 214 64 texture iface uv 0 0 64 64
quad Panel04 4 4 56 56 texture ring alpha
quad FaceCut_Mon 8 8 48 48 texture portrait
quad Panel03 64 4 146 20 texture ground
quad Panel02 64 27 146 16 texture ground
quad Fill_HP 66 29 142 12 texture hunger
quad Fill_HP_Start 66 29 3 12 texture hungercap
quad Fill_HP_End 205 29 3 12 texture hungercap
quad CharName 68 5 138 18
quad Num_Hungry 70 27 136 16
quad Num_Velocity 68 45 138 16
quad Picking01 8 8 48 48
)";
    return d;
}

// The server clock: a dark strip with the lock's two looks (open, pinned) at its right end.
std::string TimeserverLayout() {
    return R"(root Timeserver
texture strip color 20 22 36 200 size 8 8
texture lock color 110 116 150 255 size 16 8
paint lock 8 0 8 8 230 190 70 255
quad Panel01 0 0 130 22 texture strip alpha
quad TimeLockNor 110 3 16 16 texture lock uv 0 0 8 8
quad TimeLockLock 110 3 16 16 texture lock uv 8 0 8 8
)";
}

// The prison clock: a frame with the time's plate and the day count under it.
std::string PrisonTimeLayout() {
    return R"(root PrisonTime
texture frame color 30 20 24 220 size 8 8
texture plate color 60 36 40 255 size 8 8
quad Frame 0 0 132 60 texture frame alpha
quad Time 8 6 116 26 texture plate
quad Day 8 36 116 18
)";
}

} // namespace

std::vector<DemoWindowLayout> DemoHudLayouts() {
    return {
        {"ResMenu/Game/CastingBar.nif", ProgressBarLayout("CastingBar", false)},
        {"ResMenu/Game/ProductBar.nif", ProgressBarLayout("ProductBar", true)},
        {"ResMenu/Game/MainGauge.nif", MainGaugeLayout()},
        {"ResMenu/Game/TargetWin.nif", TargetWinLayout()},
        {"ResMenu/Game/TargetOppositeWin.nif", TargetOppositeLayout()},
        {"ResMenu/Game/Timeserver.nif", TimeserverLayout()},
        {"ResMenu/Game/PrisonTime.nif", PrisonTimeLayout()},
        {"ResMenu/Game/PetFace.nif", PetFaceLayout()},
    };
}

// The gamble house of the demo data: the exchange row of GBHouse (100 copper a coin, a fee
// of 5 per mille), the slot machine's reel strip (nine symbols under each other), its
// sounds and music, the texts of the slot machine, its help, the money windows and the
// coin exchange; the dice table and the slot machine that stand in the gamble house (mobs
// 8660 and 8661, objects of the gamble-house kinds 23 and 26, with their seats) and the
// usher who takes the player there from Rou (mob 8662). The map itself is
// tools/mapgen/GambleHouseWriter's; the gamble scenario (tools/devserver/scenarios/
// gamble.txt) places them all.

#include "engine/core/NiMatrix3.h"
#include "tools/combattext/CombatTextWriter.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"
#include "tools/wav/WavWriter.h"

#include <numbers>
#include <string>
#include <utility>

namespace {

constexpr std::uint32_t kGambleSoundRate = 11025;
// The two gamble objects: mob id, name, display name, MobInfo type, colour, shape.
struct GambleObjectSpec {
    std::uint16_t m_usId;
    const char* m_pcName;
    const char* m_pcDisplay; // UTF-8
    std::int32_t m_iType;
    std::uint8_t m_aucColour[3];
    charmodel::MobShape m_eShape;
};
constexpr GambleObjectSpec kGambleObjects[] = {
    {kDemoGambleDiceTableMob, "GBDiceTable", "주사위 테이블", 23, {30, 120, 60}, charmodel::MobShape::DiceTable},
    {kDemoGambleSlotMachineMob, "GBSlotMachine", "슬롯 머신", 26, {170, 30, 40}, charmodel::MobShape::SlotMachine},
};
// The slot machine's interface sounds by file (entries 50-61 of the interface sounds, the
// reel's end played by its name): short tones, a rising pair for a win.
struct GambleSoundSpec {
    const char* m_pcName;
    std::vector<float> m_kNotes;
    std::uint32_t m_uiFramesPerNote;
};

void BuildGambleSounds(DemoTables& tables) {
    const GambleSoundSpec sounds[] = {
        {"GB_SM_Bet", {880}, kGambleSoundRate / 20},
        {"GB_SM_Cancle", {440}, kGambleSoundRate / 20},
        {"GB_SM_FullBet", {880, 1175}, kGambleSoundRate / 20},
        {"GB_SM_Lose", {330, 262}, kGambleSoundRate / 6},
        {"GB_SM_Open", {523, 659, 784}, kGambleSoundRate / 10},
        {"GB_SM_ReelEnd", {196}, kGambleSoundRate / 25},
        {"GB_SM_ReelLoop", {247, 262, 247, 262}, kGambleSoundRate / 12},
        {"GB_SM_ReelStart", {262, 392}, kGambleSoundRate / 12},
        {"GB_SM_Reset", {587, 440}, kGambleSoundRate / 20},
        {"GB_SM_Spin", {392, 523}, kGambleSoundRate / 15},
        {"GB_SM_Stop", {523, 392}, kGambleSoundRate / 15},
        {"GB_SM_Win", {523, 659, 784, 1047}, kGambleSoundRate / 8},
    };
    for (const GambleSoundSpec& sound : sounds) {
        tables.AddFile(std::string("ResSound/interface/") + sound.m_pcName + ".wav",
                       wav::WritePcmWav(1, kGambleSoundRate,
                                        wav::MakeMelody(kGambleSoundRate, sound.m_kNotes, sound.m_uiFramesPerNote)));
    }
    // The machine's music (silent frames: we have no encoder of our own).
    tables.AddFile("ResSound/GB_SlotMachine.mp3", wav::WriteSilentMp3(80));
}

// The slot machine's six effects ("ResEffect\GB_Slot*.nif"). The machine plays them on its
// panel: the results at the panel's corner, the lever's 856 right of it and 225 down. The
// demo's machine is narrower than that, so each picture stands where the demo layout has
// room for it: the result banners over the middle of the board, the lever's knob in the
// lane between the board and the pay table. The one-line banner is laid out for the turn
// the machine plays it with (a half-unit axis: a turn that shrinks it too).
void BuildSlotEffects(DemoTables& tables) {
    constexpr float kPanelX = 8.0f;
    constexpr float kPanelY = 26.0f;
    constexpr float kBoardMiddleX = 222.0f - kPanelX;
    constexpr float kBoardMiddleY = 190.0f - kPanelY;
    constexpr float kLeverX = 374.0f - kPanelX - 856.0f;
    constexpr float kLeverY = 190.0f - kPanelY - 225.0f;
    combattext::OverlayLook board;
    board.m_fCentreX = kBoardMiddleX;
    board.m_fCentreY = kBoardMiddleY;
    board.m_bClearGround = true;
    combattext::OverlayLook oneLine = board;
    NiMatrix3 turn;
    turn.MakeRotation(std::numbers::pi_v<float> / 2.0f, 0.0f, 0.5f, 0.0f);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            oneLine.m_afPlayedTurn[row * 3 + column] = turn.GetEntry(static_cast<unsigned int>(row), static_cast<unsigned int>(column));
        }
    }
    combattext::OverlayLook idle;
    idle.m_fCentreX = kLeverX;
    idle.m_fCentreY = kLeverY;
    idle.m_bPulse = true;
    combattext::OverlayLook pulled = idle;
    pulled.m_bPulse = false;
    pulled.m_fCentreY += 60.0f;
    tables.AddFile("ResEffect/GB_SlotOneline.nif", combattext::BuildBannerNif("ONE LINE!", 255, 230, 80, 2.5f, oneLine));
    tables.AddFile("ResEffect/GB_SlotAllLine.nif", combattext::BuildBannerNif("ALL LINES!", 255, 160, 40, 3.0f, board));
    tables.AddFile("ResEffect/GB_SlotCenter.nif", combattext::BuildBannerNif("CENTER!", 120, 220, 255, 2.5f, board));
    tables.AddFile("ResEffect/GB_SlotJackPot.nif", combattext::BuildBannerNif("JACKPOT!", 255, 80, 200, 4.0f, board));
    tables.AddFile("ResEffect/GB_SlotLeverIdle.nif", combattext::BuildQuizMarkNif(true, 230, 50, 50, 1.6f, 40, idle));
    tables.AddFile("ResEffect/GB_SlotLeverAction.nif",
                   combattext::BuildQuizMarkNif(true, 255, 220, 60, 1.0f, 48, pulled));
}

void BuildGambleObjects(DemoTables& tables) {
    for (const GambleObjectSpec& object : kGambleObjects) {
        // Furniture, not fighters: no hit points (the target frame's gauges stay empty).
        ZrnRowBuilder info = tables.NewRow("MobInfo.zrn");
        info.U16(0, object.m_usId).Text(2, 32, object.m_pcName).Text(34, 32, DemoText(object.m_pcDisplay))
            .I32(66, 1).U32(70, 0).U8(82, 1).U32(83, 1000).I32(99, object.m_iType);
        tables.Add("MobInfo.zrn", info);
        ZrnRowBuilder view = tables.NewRow("MobViewInfo.zrn");
        view.U16(0, object.m_usId).Text(2, 32, object.m_pcName).Text(34, 32, object.m_pcName)
            .Text(66, 32, object.m_pcName);
        tables.Add("MobViewInfo.zrn", view);
        for (charmodel::File& file :
             charmodel::BuildMobFolder(object.m_pcName, object.m_aucColour[0], object.m_aucColour[1],
                                       object.m_aucColour[2], object.m_eShape)) {
            tables.AddFile(std::move(file.m_kPath), std::move(file.m_kBytes));
        }
    }
}

constexpr std::uint32_t kGambleDemoRate = 100;
constexpr std::uint32_t kGambleDemoFeePermille = 5;
constexpr int kReelSymbolSide = 64;

// Nine symbols of the strip, each a coloured tile with its mark. Symbol 0 is a blank: the
// machine shows it in every cell while it stands (nine sevens looked like a jackpot), and
// the gamble scenario's symbols (47/207) put three sevens, symbol 1, on the top line.
std::vector<std::uint8_t> DemoReelStrip() {
    const DemoColour light = {255, 255, 255, 255};
    const DemoColour dark = {40, 30, 20, 255};
    const struct {
        DemoColour m_kFill;
        const char* m_pcMark; // UTF-8
        DemoColour m_kMark;
    } symbols[] = {
        {{88, 74, 96, 255}, "", light},        {{200, 40, 40, 255}, "7", light},
        {{40, 40, 48, 255}, "BAR", light},     {{210, 60, 120, 255}, "체리", light},
        {{60, 90, 200, 255}, "종", light},     {{50, 160, 70, 255}, "포도", light},
        {{230, 220, 80, 255}, "레몬", dark},   {{120, 60, 170, 255}, "별", light},
        {{250, 200, 20, 255}, "잭팟", dark},
    };
    DemoPicture picture(kReelSymbolSide, kReelSymbolSide * 9);
    int y = 0;
    for (const auto& symbol : symbols) {
        picture.Panel(0, y, kReelSymbolSide, kReelSymbolSide, 3, symbol.m_kFill, {250, 246, 230, 255});
        if (*symbol.m_pcMark) {
            picture.Caption(0, y, kReelSymbolSide, kReelSymbolSide, DemoText(symbol.m_pcMark), symbol.m_kMark, 22,
                            true);
        }
        y += kReelSymbolSide;
    }
    return picture.ToTga();
}

// The command buttons' looks, a row of four states (normal, pressed, over, disabled) each,
// 64 x 24 (DemoLayoutsGamble.cpp reads them by row: BetOne, BetEight, CancelOneBet, Reset,
// Spin, Stop, Change), then the slot machine's hall of fame, help and exit, three states
// of 80 x 24 each.
std::vector<std::uint8_t> DemoGambleButtons() {
    const char* captions[] = {"1 베팅", "8 베팅", "베팅 취소", "초기화", "스핀", "멈춤", "교환"};
    const char* wideCaptions[] = {"명예의 전당", "도움말", "나가기"};
    constexpr int kW = 64;
    constexpr int kWideW = 80;
    constexpr int kH = 24;
    DemoPicture picture(kW * 4, kH * 10);
    int y = 0;
    for (const char* caption : captions) {
        picture.Button(0, y, kW, kH, DemoText(caption), 4);
        y += kH;
    }
    for (const char* caption : wideCaptions) {
        picture.Button(0, y, kWideW, kH, DemoText(caption), 3, kDemoButtonLooks, 12);
        y += kH;
    }
    return picture.ToTga();
}

// The folded windows' buttons: the slot machine's (48 x 48, one look) and the money
// window's (40 x 40, normal, pressed and over side by side), each named by its caption.
std::vector<std::uint8_t> DemoGambleFoldedButtons() {
    DemoPicture picture(3 * 48, 48 + 40);
    picture.Button(0, 0, 48, 48, DemoText("슬롯"), 3, kDemoButtonLooks, 13);
    picture.Button(0, 48, 40, 40, DemoText("코인"), 3, kDemoButtonLooks, 12);
    return picture.ToTga();
}

} // namespace

void BuildDemoGambleHouse(DemoTables& tables) {
    BuildGambleObjects(tables);
    BuildGambleSounds(tables);
    BuildSlotEffects(tables);
    ZrnRowBuilder rate = tables.NewRow("GBHouse.zrn");
    rate.U32(0, kGambleDemoRate).U32(4, kGambleDemoFeePermille);
    tables.Add("GBHouse.zrn", rate);
    tables.AddFile("ResMenu/Game/GB_SlotMachine02.tga", DemoReelStrip());
    tables.AddFile("ResMenu/Game/GB_SlotButtons.tga", DemoGambleButtons());
    tables.AddFile("ResMenu/Game/GB_FoldedButtons.tga", DemoGambleFoldedButtons());
    const std::pair<std::uint32_t, const char*> texts2[] = {
        // The slot machine.
        {0x9ceec8c9, "슬롯 머신"},
        {0x8fbd9882, "베팅 단위 %d 코인"},
        {0xbb02d632, "한 줄 당첨"},
        {0x7c9e7b6d, "두 줄 당첨"},
        {0x6dae81d1, "세 줄 당첨"},
        {0x30642117, "모든 줄 당첨"},
        {0x7aa98967, "가운데 당첨"},
        {0xd9692a0c, "잭팟"},
        {0xd9cbc7d8, "명예의 전당"},
        {0x1883316f, "1 베팅"},
        {0x25bb707a, "8 베팅"},
        {0xb4d603b3, "베팅 1 취소"},
        {0xfc13301a, "스핀"},
        {0xfc15361e, "멈춤"},
        {0xf0592831, "베팅 초기화"},
        {0x6c96ade6, "더 이상 베팅할 수 없습니다."},
        {0x8bdbe3c2, "오랫동안 베팅하지 않아 슬롯 머신을 떠납니다."},
        {0x829f85a6, "베팅을 해 주세요."},
        {0xd905313c, "슬롯 머신 게임을 마쳤습니다."},
        {0x07344739, "%s님이 %u 코인을 걸어 %u 코인을 얻었습니다!"},
        // The slot machine's help, its seventeen paragraphs.
        {0x80D2BEE4, "슬롯 머신은 코인을 걸고 세 줄 세 칸의 그림을 맞추는 게임입니다."},
        {0x80D3BEE4, "한 번에 베팅 단위만큼, 모두 32번까지 걸 수 있습니다."},
        {0x80D4BEE4, "1 베팅(위쪽 화살표)은 한 번, 8 베팅(오른쪽 화살표)은 여덟 번 겁니다."},
        {0x80D5BEE4, "베팅 취소(아래쪽 화살표)는 마지막 베팅을, 초기화(왼쪽 화살표)는 모든 베팅을 돌려줍니다."},
        {0x80D6BEE4, "베팅은 여덟 줄에 차례로 나뉘어 걸립니다."},
        {0x80D7BEE4, "스핀(스페이스)을 누르면 릴이 돌기 시작합니다."},
        {0x80D8BEE4, "2초가 지나면 멈춤(스페이스)으로 릴을 세울 수 있습니다."},
        {0x80D9BEE4, "10초가 지나면 릴은 저절로 멈춥니다."},
        {0x80DABEE4, "칸은 1초에 하나씩 멈춥니다."},
        {0x80D1BFE4, "한 줄에 같은 그림이 셋 나오면 그 줄이 당첨됩니다."},
        {0x80D2BFE4, "모든 줄이 당첨되면 모든 칸이 빛납니다."},
        {0x80D3BFE4, "가운데 칸의 그림으로도 당첨될 수 있습니다."},
        {0x80D4BFE4, "잭팟이 나오면 큰 상금을 받습니다."},
        {0x80D5BFE4, "당첨된 코인은 5초 뒤에 보유 코인에 더해집니다."},
        {0x80D6BFE4, "한 판이 끝나면 같은 수만큼 다시 베팅됩니다."},
        {0x80D7BFE4, "손으로 베팅한 뒤 30초가 지나면 저절로 스핀합니다."},
        {0x80D8BFE4, "5분 동안 베팅하지 않으면 슬롯 머신을 떠납니다."},
        // The money windows.
        {0x31525197, "도박장 나가기"},
        {0x2b548f7f, "코인 정보"},
        {0xd1f84b38, "코인 카드"},
        {0x3544492b, "코인"},
        {0xc2bd3c17, "도박장 코인"},
        // The coin exchange: each tab shows the balance it takes from (the coin tab the
        // gamble-house coins it makes into coins, the money tab the coins it sells).
        {0x2c497e6e, "코인 교환"},
        {0x1d383984, "코인 교환"},
        {0x70d0e1c9, "돈 교환"},
        {0x204f376c, "교환할 수량"},
        {0x40603b82, "받을 코인의 값"},
        {0xcb54363b, "도박장 코인을 코인으로 바꿉니다."},
        {0x828d8f7b, "받을 돈 (수수료를 뺀 값)"},
        {0x2c2a4a36, "코인을 돈으로 바꿉니다. 수수료가 붙습니다."},
        {0xC5CC491B, "코인을 교환했습니다."},
        {0x0619A873, "코인이 부족합니다."},
        {0x768675A6, "돈으로 교환했습니다."},
        {0xDBE95533, "코인 %u개, 도박장 코인 %u개"},
    };
    for (const auto& [id, text] : texts2) {
        AddDemoText(tables, "TextData2.zrn", id, DemoText(text));
    }
    AddDemoText(tables, "TextData.zrn", 0xa7f8ece9, DemoText("교환"));
}

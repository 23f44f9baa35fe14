// The dice game's demo rows: the payout rates of the mini-house table and of the gamble
// house (each the first row of its table: fifteen rates in hundredths, a rate of 200 pays
// twice the stake), and the texts the dice task shows (its lines, announcements, the
// dealer's words and the bet tooltips' formats). The dice scenario
// (tools/devserver/scenarios/dice.txt) plays rounds at the table.

#include "tools/demodata/DemoTables.h"

#include <array>

namespace {

// Even/odd, big/small, a double, a triple, any triple, the totals 4/17, 5/16, 6/15, 7/14,
// 8/13 and 9-12, a pair, and a face shown by one, two or three dice: what the payout sheet
// tells (1 : n pays n + 1 times the stake, the stake with it).
constexpr std::array<std::uint16_t, 15> kDemoDiceRates = {200,  200, 900, 15100, 2500, 5100, 1900, 1500,
                                                          1300, 900, 700, 600,   200,  300,  400};

struct DiceTaskText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

constexpr DiceTaskText kDiceTaskTexts[] = {
    {"TextData2.zrn", 0xCCF40DFD, "베팅한 금액이 있습니다. 게임에서 나가시겠습니까?"},
    {"TextData2.zrn", 0xDFD0BFCD, "이번 판이 끝나면 게임에서 나갑니다."},
    {"TextData2.zrn", 0x7F90C3D5, "%s 님이 주사위 게임에 참가했습니다."},
    {"TextData2.zrn", 0x47351B29, "주사위 게임에서 나왔습니다."},
    {"TextData2.zrn", 0x37452093, "%s 님이 나가서 베팅이 모두 취소되었습니다."},
    {"TextData2.zrn", 0x8AA5ACB9, "테이블에 베팅이 없습니다."},
    {"TextData2.zrn", 0x4746208A, "%s 님이 %s 을(를) 땄습니다!"},
    {"TextData2.zrn", 0x367E5072, "베팅해 주세요. 첫 베팅과 함께 시간이 흐릅니다."},
    {"TextData2.zrn", 0x2232FDAA, "베팅 중입니다. 서둘러 주세요!"},
    {"TextData2.zrn", 0x7D8E7F83, "테이블 한도: %s"},
    {"TextData2.zrn", 0x620EE2AE, "테이블 한도: %d 코인"},
    {"TextData2.zrn", 0x236E0F79, "참가할 수 없습니다. (%d)"},
    {"TextData2.zrn", 0x30481A25, "배당: %s"},
    {"TextData2.zrn", 0xFAE5AB1B, "최대 베팅: %s"},
    {"TextData2.zrn", 0x33521D16, "나의 베팅: %s"},
    {"TextData2.zrn", 0x4E2EFD57, "다른 사람의 베팅: %s"},
    {"TextData2.zrn", 0x96A2F6DF, "코인"},
};

} // namespace

void BuildDemoDiceGame(DemoTables& tables) {
    for (const char* file : {"DiceDividind.zrn", "GBDICEDividind.zrn"}) {
        ZrnRowBuilder row = tables.NewRow(file);
        for (std::size_t slot = 0; slot < kDemoDiceRates.size(); ++slot) {
            row.U16(slot * 2, kDemoDiceRates[slot]);
        }
        tables.Add(file, row);
    }
    for (const DiceTaskText& text : kDiceTaskTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
    BuildDemoDiceEffects(tables);
}

// The slot machine's small mechanisms and the gamble house's numbers: the rolling coin
// counters, the reel cell's run-out and settle, the spin request's line counts, the grouped
// balances and the exchange preview.

#include "engine/core/NiNode.h"
#include "game/GambleSeat.h"
#include "windows/minihouse/EaseRamp.h"
#include "windows/minihouse/GambleMoney.h"
#include "windows/minihouse/RollCounter.h"
#include "windows/minihouse/SlotMachineWin.h"
#include "windows/minihouse/SlotReelCell.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Frames until the shown value reaches the target, with every value passed.
std::vector<std::int64_t> Roll(std::int64_t shown, std::int64_t target) {
    std::vector<std::int64_t> passed;
    for (int i = 0; i < 10000 && shown != target; ++i) {
        shown = RollCounterStep(shown, target);
        passed.push_back(shown);
    }
    return passed;
}

std::string Digits(std::int64_t value, std::size_t n) {
    std::vector<std::uint8_t> digits(n, 9);
    CounterDigits(value, digits);
    std::string text;
    for (std::uint8_t d : digits) {
        text += static_cast<char>('0' + d);
    }
    return text;
}

std::string Grouped(std::int64_t value) {
    char text[64];
    FormatMoneyGrouped(value, text, sizeof(text));
    return text;
}

} // namespace

TEST(RollCounterTest, RollsInDecimalStepsAndClosesAnyGap) {
    const std::vector<std::int64_t> up = Roll(0, 1234567);
    ASSERT_EQ(up.size(), 22u);
    EXPECT_EQ(up[0], 1000000);
    EXPECT_EQ(up[1], 1100000);
    EXPECT_EQ(up[2], 1200000);
    EXPECT_EQ(up[3], 1210000);
    EXPECT_EQ(up[20], 1234560);
    EXPECT_EQ(up.back(), 1234567);
    // Nine steps of 100, then ten of 10.
    const std::vector<std::int64_t> down = Roll(1000, 0);
    ASSERT_EQ(down.size(), 19u);
    EXPECT_EQ(down[8], 100);
    EXPECT_EQ(down.back(), 0);
    // A gap whose low 32 bits are equal still closes (the gap is measured in 64 bits).
    const std::int64_t big = std::int64_t{1} << 32;
    EXPECT_EQ(RollCounterStep(0, big), 1000000);
    EXPECT_EQ(Roll(5, big + 5).back(), big + 5);
    // Nothing moves at the target; nothing goes below 0.
    EXPECT_EQ(RollCounterStep(77, 77), 77);
    EXPECT_EQ(RollCounterStep(-5, -3), 0);
}

TEST(RollCounterTest, DigitsArePaddedOrCutAtTheFront) {
    EXPECT_EQ(Digits(1234, 12), "000000001234");
    EXPECT_EQ(Digits(123456789, 8), "23456789");
    EXPECT_EQ(Digits(0, 8), "00000000");
    EXPECT_EQ(Digits(-4, 3), "000");
}

TEST(GambleMoneyTest, GroupsByThousandsAndKeepsTheSign) {
    const struct {
        std::int64_t m_lValue;
        const char* m_pcText;
    } kCases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {1000000000, "1,000,000,000"},
        {1234567890123, "1234,567,890,123"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {-1234567, "-1,234,567"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Grouped(c.m_lValue), c.m_pcText) << c.m_lValue;
    }
    // A short buffer is cut, still terminated.
    char text[4];
    FormatMoneyGrouped(1234567, text, sizeof(text));
    EXPECT_EQ(std::string(text), "1,2");
}

TEST(GambleMoneyTest, ThePreviewTakesTheFeeOnlyOnTheMoneyTab) {
    const CoinExchangeRate kRate{100, 5};
    EXPECT_EQ(PreviewExchange(kRate, 7, false), 697u);   // 700 less 3 (3.5 cut down)
    EXPECT_EQ(PreviewExchange(kRate, 1, false), 99u);    // a fee of 0 is raised to 1
    EXPECT_EQ(PreviewExchange(kRate, 0, false), 0u);     // nothing to take a fee from
    EXPECT_EQ(PreviewExchange(kRate, 7, true), 700u);
    EXPECT_EQ(PreviewExchange(CoinExchangeRate{1000000, 5}, 3, true), 3000000u); // gold 3
}

TEST(EaseRampTest, EasesToItsTargetAndIgnoresAZeroTime) {
    EaseRamp ramp;
    ramp.StartEase(0.3f, 1.0f, 0.3f);
    bool done = false;
    for (int i = 0; i < 40 && !done; ++i) {
        done = ramp.StepEase(0.01f);
    }
    EXPECT_TRUE(done);
    EXPECT_NEAR(ramp.GetValue(), 1.0f, 0.02f);
    ramp.StartEase(5.0f, 9.0f, 0.0f);
    EXPECT_NEAR(ramp.GetValue(), 1.0f, 0.02f);
}

TEST(SlotReelCellTest, RunsOutOntoItsSymbolAndSettlesBack) {
    for (std::uint32_t random : {0u, 3u, 56u}) {
        SlotReelCell cell;
        cell.SetRandomSource([random] { return random; });
        cell.Reset();
        EXPECT_EQ(cell.GetPhase(), SlotReelCell::kStopped);
        cell.StartSpin();
        float now = 10.0f;
        cell.Step(now);
        EXPECT_FLOAT_EQ(cell.GetTop(), 0.0f) << "the first step only records the time";
        cell.Step(now += 0.5f);
        EXPECT_LT(cell.GetTop(), 0.0f);
        cell.StopAt(4);
        EXPECT_EQ(cell.GetOvershoot(), static_cast<float>(random % 57 / 4));
        EXPECT_FLOAT_EQ(cell.GetTop(), 17.0f / 9.0f);
        bool settled = false;
        for (int i = 0; i < 2000 && cell.GetPhase() != SlotReelCell::kStopped; ++i) {
            settled = settled || cell.GetPhase() == SlotReelCell::kSettling;
            cell.Step(now += 1.0f / 60.0f);
        }
        ASSERT_EQ(cell.GetPhase(), SlotReelCell::kStopped) << random;
        EXPECT_TRUE(settled);
        // Thirteen symbols and back by the overshoot: symbol 4 fills the cell.
        EXPECT_NEAR(cell.GetTop(), 4.0f / 9.0f, 0.5f / 512.0f) << random;
    }
}

TEST(SlotMachineLinesTest, BetsFillTheLinesInTurnAndPackTwoCountsAByte) {
    EXPECT_EQ(SlotMachineWin::PackSpinLines(8), (std::array<std::uint8_t, 4>{0x09, 0x0A, 0x09, 0x09}));
    EXPECT_EQ(SlotMachineWin::PackSpinLines(0), (std::array<std::uint8_t, 4>{0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(SlotMachineWin::PackSpinLines(31), (std::array<std::uint8_t, 4>{0x24, 0x24, 0x24, 0x24}));
    EXPECT_EQ(SlotMachineWin::PackSpinLines(-1), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(SlotMachineWin::LineCells(6), (std::array<std::uint8_t, 3>{0, 4, 8}));
    EXPECT_EQ(SlotMachineWin::LineCells(3), (std::array<std::uint8_t, 3>{0, 3, 6}));
}

TEST(GambleSeatTest, TheHeadingByteIsHalfTheAngleFromNorthMirroredWest) {
    const NiPoint3 from(100.0f, 100.0f, 7.0f);
    const struct {
        float m_fDx;
        float m_fDy;
        std::uint8_t m_ucHeading;
    } kCases[] = {
        {0, 10, 0}, {10, 0, 45}, {0, -10, 90}, {-10, 0, 135}, {10, 10, 22}, {-10, 10, 157}, {-10, -10, 112},
    };
    for (const auto& c : kCases) {
        // The height is left out.
        const NiPoint3 to(from.x + c.m_fDx, from.y + c.m_fDy, -40.0f);
        EXPECT_EQ(GambleHeadingByte(from, to), c.m_ucHeading) << c.m_fDx << " " << c.m_fDy;
    }
    EXPECT_NEAR(GambleHeadingDirection(45).x, 1.0f, 1e-5f);
    EXPECT_NEAR(GambleHeadingDirection(135).x, -1.0f, 1e-5f);
    EXPECT_NEAR(GambleHeadingDirection(0).y, 1.0f, 1e-5f);
}

TEST(GambleSeatTest, TheSeatLiesOneAndAHalfTimesTheNodeOut) {
    const NiPoint3 seat = GambleSeatPoint(NiPoint3(100.0f, 50.0f, 0.0f), NiMatrix3::IDENTITY, NiPoint3(10.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(seat.x, 115.0f);
    EXPECT_FLOAT_EQ(seat.y, 50.0f);
    // A model turned a quarter about the vertical axis turns the node's offset with it.
    const NiMatrix3 quarter(0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const NiPoint3 turned = GambleSeatPoint(NiPoint3(0.0f, 0.0f, 0.0f), quarter, NiPoint3(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(turned.y), 15.0f, 1e-5f);
}

// An actor's model stands half turned under the actor's heading: the seat follows the
// model it belongs to, so it lies on the side where the seat node stands (the actor's
// holder above the model knows only the heading).
TEST(GambleSeatTest, TheSeatLiesWhereTheModelsSeatNodeStands) {
    for (const float fHeading : {0.0f, 1.0f, 2.5f}) {
        SCOPED_TRACE(fHeading);
        NiNodePtr spActor = new NiNode;
        spActor->SetTranslate(NiPoint3(930.0f, 860.0f, 300.0f));
        NiMatrix3 kHeading;
        kHeading.MakeZRotation(fHeading);
        spActor->SetRotate(kHeading);
        NiNode* pkHolder = new NiNode;
        spActor->AttachChild(pkHolder);
        NiNode* pkModel = new NiNode;
        NiMatrix3 kHalfTurn;
        kHalfTurn.MakeZRotation(3.14159265f);
        pkModel->SetRotate(kHalfTurn);
        pkHolder->AttachChild(pkModel);
        NiNode* pkSeat = new NiNode;
        pkSeat->SetTranslate(NiPoint3(0.0f, -36.0f, 0.0f));
        pkModel->AttachChild(pkSeat);
        spActor->Update(0.0f);
        const NiPoint3 kSeat = GambleSeatPoint(spActor->GetTranslate(), *pkSeat);
        const NiPoint3 kOut = pkSeat->GetWorldTranslate() - spActor->GetTranslate();
        const NiPoint3 kWay = kSeat - spActor->GetTranslate();
        EXPECT_NEAR(kWay.x, kOut.x * 1.5f, 1e-3f);
        EXPECT_NEAR(kWay.y, kOut.y * 1.5f, 1e-3f);
        EXPECT_NEAR(kWay.Length(), 54.0f, 1e-3f);
    }
}

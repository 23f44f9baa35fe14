// The character information window on the demo layout: the value lines it writes from the
// own character's record and stat block, the stat point buttons (one request at a time,
// none without a free point), the reload items' minus buttons, LP for the classes that use
// it, and the passive bonus table.

#include "windows/character/CharInfoWin.h"

#include "app/NetMgr.h"
#include "data/AccountCharData.h"
#include "data/DataServices.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/StatPointReqTask.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "windows/character/CharInfoValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string SheetText(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

class CharInfoWinTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const DemoWindowLayout& layout : DemoCharInfoLayouts()) {
            if (std::string(layout.m_pcPath) == "ResMenu/Game/ChrStatus.nif") {
                WriteLayout("ChrStatus", layout.m_kDescription.c_str());
            }
        }
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        GetDataServices().m_kSpendFreeStatPoints = &StatPointReqTask::SpendFreePoints;
        ResetCharacter();
        m_pkWin = CharInfoWin::New(&m_kGame);
        ASSERT_NE(m_pkWin, nullptr);
        m_pkWin->Show(true);
    }
    void TearDown() override {
        m_kMgr.Destroy(m_pkWin);
        m_kMgr.ProcessRequests();
        ResetCharacter();
        GetDataServices().m_kSpendFreeStatPoints = nullptr;
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        DialogTest::TearDown();
    }
    static void ResetCharacter() {
        AccountCharData& data = AccountCharData::Instance();
        for (int i = 0; i < 16; ++i) {
            data.SetStatBase(i, 0);
            data.SetStatValue(i, 0);
        }
        data.ClearSpentStatPoints();
        data.SetFreeStatPoints(0);
        data.SetHP(0);
        data.SetSP(0);
        data.SetLP(0);
        data.SetMaxHP(0);
        data.SetMaxSP(0);
        data.SetMaxLP(0);
        data.SetClass(0);
        data.SetCharName("");
        data.SetExp(0);
    }
    std::string Value(const char* node) const { return SheetText(m_pkWin->GetText(node)); }
    NiColor Colour(const char* node) const {
        RkWinText* text = m_pkWin->GetText(node);
        return text && text->GetTextGeometry() ? text->GetTextGeometry()->GetColorRGB() : NiColor();
    }
    static NiColor Rgb(const NiColorA& colour) { return NiColor(colour.r, colour.g, colour.b); }
    std::vector<GameTestBytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    void Reply(std::int32_t command, const GameTestBytes& body) {
        m_pkWin->GetStatTask()->OnPacket(4, command, static_cast<std::int32_t>(body.size()), body.data());
    }

    GameFrameWork m_kGame;
    GameTestBytes m_kLoginSent;
    GameTestBytes m_kWorldSent;
    GameTestBytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
    CharInfoWin* m_pkWin = nullptr;
};

TEST_F(CharInfoWinTest, ValueLinesFollowTheCharacterRecord) {
    AccountCharData& data = AccountCharData::Instance();
    data.SetCharName("Hero");
    // Strength above its base with 5 points put in, intelligence below, dexterity equal.
    const struct {
        int m_iStat;
        std::uint32_t m_uiBase;
        std::uint32_t m_uiCurrent;
    } stats[] = {{0, 15, 20}, {1, 12, 12}, {2, 10, 10}, {3, 15, 12}, {5, 9, 9},  {6, 30, 30}, {7, 30, 45},
                 {8, 18, 18}, {9, 25, 25}, {10, 11, 11}, {11, 5, 5}, {12, 5, 5}, {13, 6, 6}};
    for (const auto& s : stats) {
        data.SetStatBase(s.m_iStat, s.m_uiBase);
        data.SetStatValue(s.m_iStat, s.m_uiCurrent);
    }
    data.SpendStatPoints(0, 5);
    data.SetFreeStatPoints(2);
    data.SetMaxHP(1000);
    data.SetHP(800);
    data.SetMaxSP(300);
    data.SetSP(120);
    m_pkWin->Update(0.0f);

    const struct {
        const char* m_pcNode;
        const char* m_pcText;
    } lines[] = {{"sIDTxt", "Hero"},      {"GuildTxt", "-"},     {"StrNum", "20 (+5)"}, {"ConNum", "12"},
                 {"DexNum", "10"},        {"IntNum", "12"},      {"MenNum", "9"},       {"WPNum", "30 ~ 45"},
                 {"MANum", "5"},          {"ACNum", "18"},       {"HPNum", "800/1000"}, {"PointNum", "2"},
                 {"PointNum01", "0"},     {"nExpVal", "0/0   0%"}, {"KillPointVal", "0 Point"}};
    for (const auto& line : lines) {
        EXPECT_EQ(Value(line.m_pcNode), line.m_pcText) << line.m_pcNode;
    }
    EXPECT_EQ(Colour("StrNum"), Rgb(CharInfoValues::kGreen));
    EXPECT_EQ(Colour("IntNum"), Rgb(CharInfoValues::kRed));
    EXPECT_EQ(Colour("DexNum"), Rgb(CharInfoValues::kWhite));
    // Without reload items the minus buttons are hidden.
    for (int row = 0; row < CharInfoWin::kStatCount; ++row) {
        ASSERT_NE(m_pkWin->GetLowerButton(row), nullptr);
        EXPECT_FALSE(m_pkWin->GetLowerButton(row)->IsShown()) << row;
    }
}

TEST_F(CharInfoWinTest, LpClassesShowLpInsteadOfSp) {
    AccountCharData& data = AccountCharData::Instance();
    data.SetMaxSP(300);
    data.SetSP(120);
    data.SetMaxLP(50);
    data.SetLP(40);
    for (const std::uint8_t jobClass : {std::uint8_t{1}, std::uint8_t{26}, std::uint8_t{27}}) {
        data.SetClass(jobClass);
        m_pkWin->Update(0.0f);
        const bool lp = jobClass != 1;
        // SP and LP share the "SPNum" place: the shown one of the two texts carries the value.
        std::vector<std::string> shown;
        for (std::int32_t i = 0; RkWin* child = m_pkWin->GetNextChildWin(i);) {
            auto* text = NiDynamicCast<RkWinText>(child);
            if (text && text->IsShown() && SheetText(text).find('/') != std::string::npos &&
                SheetText(text) != Value("HPNum") && SheetText(text) != Value("nExpVal")) {
                shown.push_back(SheetText(text));
            }
        }
        EXPECT_EQ(shown, std::vector<std::string>{lp ? "40/50" : "120/300"}) << int(jobClass);
    }
}

TEST_F(CharInfoWinTest, StatButtonsSendOneRequestAtATime) {
    AccountCharData& data = AccountCharData::Instance();
    // No free point: the plus button sends nothing.
    m_pkWin->OnCommand(CharInfoWin::CMD_RAISE_FIRST, 0);
    EXPECT_TRUE(Zone().empty());

    data.SetFreeStatPoints(2);
    // The second row is dexterity (stat index 2); a quick second click waits for the reply.
    m_pkWin->OnCommand(CharInfoWin::CMD_RAISE_FIRST + 1, 0);
    m_pkWin->OnCommand(CharInfoWin::CMD_RAISE_FIRST + 2, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 92, {2})});
    Reply(95, {2});
    EXPECT_EQ(data.GetFreeStatPoints(), 1u);
    EXPECT_EQ(data.GetSpentStatPoints(2), 1);
    m_pkWin->Update(0.0f);
    EXPECT_EQ(Value("PointNum"), "1");
    EXPECT_EQ(Value("DexNum"), "0 (+1)");

    // Constitution (third row, stat 1) refused: the wait ends, nothing changes.
    m_pkWin->OnCommand(CharInfoWin::CMD_RAISE_FIRST + 2, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 92, {1})});
    Reply(97, {0x2A, 0x01});
    EXPECT_EQ(m_pkWin->GetStatTask()->GetLastText(), "err: 298");
    EXPECT_EQ(data.GetFreeStatPoints(), 1u);

    // Taking a point back needs a reload item in the bag: without one nothing goes.
    m_pkWin->OnCommand(CharInfoWin::CMD_LOWER_FIRST + 1, 0);
    EXPECT_TRUE(Zone().empty());
    // Mental power is the fifth row.
    m_pkWin->OnCommand(CharInfoWin::CMD_RAISE_FIRST + 4, 0);
    EXPECT_EQ(Zone(), std::vector<GameTestBytes>{GameTestMessage(4, 92, {4})});
}

TEST_F(CharInfoWinTest, PassiveBonusEntriesMergeByKindAndStep) {
    const std::uint8_t first[] = {28, 5, 40, 0, 0, 0, 29, 5, 60, 0, 0, 0};
    m_pkWin->AddPassiveBonus(700, 10, first, 2);
    // The same kind and step again replaces the value; another step is appended; the skill
    // is listed once.
    const std::uint8_t second[] = {28, 5, 44, 0, 0, 0, 28, 6, 0xFF, 0xFF, 0xFF, 0xFF};
    m_pkWin->AddPassiveBonus(700, 20, second, 2);
    EXPECT_TRUE(m_pkWin->IsBonusMode());
    EXPECT_EQ(m_pkWin->GetBonusSkills(), std::vector<std::uint16_t>{700});
    EXPECT_EQ(m_pkWin->GetStepWidth(), 20u);
    ASSERT_EQ(m_pkWin->GetBonusTable().size(), 3u);
    std::int32_t value = 0;
    EXPECT_TRUE(m_pkWin->FindBonus(28, 5, value));
    EXPECT_EQ(value, 44);
    EXPECT_TRUE(m_pkWin->FindBonus(28, 6, value));
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(m_pkWin->FindBonus(30, 5, value));
}

TEST_F(CharInfoWinTest, TitleRecordKeepsItsStateBits) {
    m_pkWin->SetCurrentTitle(4, 2, 300);
    EXPECT_EQ(m_pkWin->GetTitleId(), 4);
    EXPECT_EQ(m_pkWin->GetTitleLevelByte(), 2);
    EXPECT_EQ(m_pkWin->GetTitleValue(), 300);
    m_pkWin->SetTitleLabel("Brave");
    EXPECT_EQ(Value("SubNameTxt"), "Brave");
}

} // namespace

// The wedding task and windows on the demo layouts and texts: the state message, the
// wedding page's lines and its polling, the 37-byte text fields, the answer window that
// only closes by answering, the entry offer and its time checks, and the one confirmation
// of notice 4996.

#include "windows/guild/WeddingDialogWins.h"
#include "windows/guild/WeddingInfoWin.h"
#include "windows/guild/WeddingTask.h"

#include "app/GameFrameClock.h"
#include "app/RkFrameMgr.h"
#include "data/CharName.h"
#include "data/CheckedFormat.h"
#include "data/ErrorCodeText.h"
#include "data/RowScanTables.h"
#include "game/GameFrameWork.h"
#include "tests/windows/guild/GuildDemoWinTest.h"
#include "tests/windows/guild/GuildNetTest.h"
#include "ui/EditWin.h"
#include "ui/MsgBox.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes WeddingJoin(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Bytes WeddingU16(std::uint16_t value) { return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)}; }

Bytes WeddingU32(std::uint32_t value) {
    Bytes bytes(4);
    PutU32(bytes.data(), value);
    return bytes;
}

Bytes WeddingField(const std::string& text, std::size_t size) {
    Bytes field(size, 0);
    std::memcpy(field.data(), text.data(), std::min(text.size(), size));
    return field;
}

// The packed date: year since 2000, month, day, hour, minute.
std::uint32_t WeddingPacked(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t hour,
                            std::uint32_t minute) {
    return year | month << 8 | day << 13 | hour << 19 | minute << 25;
}

// 4/129: eight bytes, the status byte at 8, the date at 9, the partner at 17, the value
// at 37.
Bytes WeddingState(std::uint8_t status, std::uint32_t date, const char* partner, std::int32_t value = 7) {
    return WeddingJoin({Bytes(8, 0), {status}, WeddingU32(date), Bytes(4, 0), WeddingField(partner, 20),
                        WeddingU32(static_cast<std::uint32_t>(value))});
}

// 4/148: six bytes, the count, the flag, the packed time and the map id.
Bytes WeddingDetails(std::uint8_t count, std::uint8_t flag, std::uint32_t time, std::uint16_t map) {
    return WeddingJoin({Bytes(6, 0), {count, flag}, WeddingU32(time), WeddingU16(map)});
}

// Nine calendar fields (seconds first); month 0-11, years since 1900.
Bytes WeddingCalendar(std::int32_t minute, std::int32_t hour, std::int32_t day, std::int32_t month,
                      std::int32_t year) {
    Bytes bytes;
    for (const std::int32_t field : {0, minute, hour, day, month, year, 0, 0, 0}) {
        const Bytes word = WeddingU32(static_cast<std::uint32_t>(field));
        bytes.insert(bytes.end(), word.begin(), word.end());
    }
    return bytes;
}

// 8/87: the result, two names, three times.
Bytes WeddingEntry(std::uint16_t result, const Bytes& third) {
    return WeddingJoin({WeddingU16(result), WeddingField("Talker", 20), WeddingField("Demo", 20), Bytes(24, 0),
                        WeddingCalendar(30, 18, 15, 5, 111), WeddingCalendar(0, 19, 15, 5, 111), third});
}

CharName WeddingName(const char* name) {
    CharName field{};
    std::memcpy(field.data(), name, std::min(std::strlen(name), field.size()));
    return field;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class WeddingTest : public GuildDemoWinTest {
protected:
    void SetUp() override {
        GuildDemoWinTest::SetUp();
        RkFrameMgr::Instance().Register(new GameFrameWork);
        m_pkTask = WeddingTask::New(&m_kPosts);
        TickTasks(0.0f);
        ASSERT_NE(m_pkTask->GetProposeInputWin(), nullptr);
        ASSERT_NE(m_pkTask->GetProposeOutputWin(), nullptr);
        ASSERT_NE(m_pkTask->GetProposeResultWin(), nullptr);
        ASSERT_NE(m_pkTask->GetEntryWin(), nullptr);
        m_pkInfo = WeddingInfoWin::New(&m_kPosts);
        ASSERT_NE(m_pkInfo, nullptr);
    }
    void TearDown() override {
        m_kMgr.CloseAll();
        WeddingTask::Release();
        RkFrameMgr::Instance().Shutdown();
        GuildDemoWinTest::TearDown();
    }
    static bool Take(std::int32_t department, std::int32_t command, const Bytes& body) {
        return GuildTaskTree::Take(department, command, body);
    }
    std::string Line(int line) const { return m_pkInfo->GetLineText(line); }
    // The front-most open message box, or null.
    MsgBox* ShownBox() {
        MsgBox* found = nullptr;
        for (RkWin* win : m_kMgr.GetOpenWindows()) {
            if (auto* box = dynamic_cast<MsgBox*>(win)) {
                found = box;
            }
        }
        return found;
    }
    static void Answer(MsgBox* box, std::int32_t answer) {
        ASSERT_NE(box, nullptr);
        box->Send(WeddingTask::kMsgBoxAnswer, &answer, IDirectMessenger::ROUTE_UP);
    }

    GuildPostRecorder m_kPosts;
    WeddingTask* m_pkTask = nullptr;
    WeddingInfoWin* m_pkInfo = nullptr;
};

TEST_F(WeddingTest, TheStateKeepsTheLowFourStatusBitsAndTheDateReadsAsACalendarDate) {
    const std::uint32_t date = WeddingPacked(11, 6, 15, 18, 30);
    EXPECT_TRUE(Take(4, 129, WeddingState(0x12, date, "Talker", 9)));
    const WEDDING_INFO& info = m_pkTask->GetWeddingInfo();
    EXPECT_EQ(info.m_ucStatus, 2);
    EXPECT_EQ(info.m_uiDate, date);
    EXPECT_EQ(info.PartnerName(), "Talker");
    EXPECT_EQ(info.m_iValue, 9);
    EXPECT_EQ(FormatWeddingDate(date, "%Y-%m-%d %H:%M", 64), "2011-06-15 18:30");
    // Fields out of their ranges are not formatted.
    for (const std::uint32_t bad : {WeddingPacked(11, 0, 15, 18, 30), WeddingPacked(11, 13, 15, 18, 30),
                                    WeddingPacked(11, 6, 0, 18, 30), WeddingPacked(11, 6, 15, 24, 30),
                                    WeddingPacked(11, 6, 15, 18, 60)}) {
        EXPECT_EQ(FormatWeddingDate(bad, "%Y-%m-%d %H:%M", 64), "") << std::hex << bad;
    }
    // A state cut short is taken and changes nothing.
    Bytes cut = WeddingState(0x11, 0, "Other");
    cut.resize(40);
    EXPECT_TRUE(Take(4, 129, cut));
    EXPECT_EQ(m_pkTask->GetWeddingInfo().PartnerName(), "Talker");
    EXPECT_EQ(m_pkTask->GetWeddingInfo().m_ucStatus, 2);
}

TEST_F(WeddingTest, TheWeddingPageShowsThePartnerTheDetailsAndTheWeddingDate) {
    ASSERT_TRUE(Take(4, 129, WeddingState(2, WeddingPacked(11, 6, 15, 18, 30), "Talker")));
    m_pkInfo->ShowStatus();
    EXPECT_EQ(Line(WeddingInfoWin::LINE_STATUS), TextData::GetText(0xFD10DFDA));
    m_pkInfo->ShowDetails(WeddingDetails(12, 0, WeddingPacked(26, 12, 24, 14, 5), 0).data(), 14);
    EXPECT_TRUE(Contains(Line(WeddingInfoWin::LINE_PARTNER), "Talker"));
    EXPECT_TRUE(Contains(Line(WeddingInfoWin::LINE_COUNT), "12"));
    EXPECT_TRUE(Contains(Line(WeddingInfoWin::LINE_DATE), "2026-12-24 14:05"));
    EXPECT_EQ(Line(WeddingInfoWin::LINE_PLACE), "");
    EXPECT_EQ(Line(WeddingInfoWin::LINE_WEDDING_DATE), "2011-06-15 18:30");

    // The flag: the third line says so and the fourth names the map; a map without a row
    // leaves the fourth line as it was.
    ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
    const DataRow rou = FindMapInfoRow("Rou");
    ASSERT_TRUE(rou);
    m_pkInfo->ShowDetails(WeddingDetails(12, 1, 0, rou.U16(0)).data(), 14);
    EXPECT_TRUE(Contains(Line(WeddingInfoWin::LINE_DATE), TextData::GetText(0xDF0C2F2B)));
    const std::string place = Line(WeddingInfoWin::LINE_PLACE);
    EXPECT_TRUE(Contains(place, std::string(rou.Text(14, 32))));
    m_pkInfo->ShowDetails(WeddingDetails(12, 1, 0, 0xFFF0).data(), 14);
    EXPECT_EQ(Line(WeddingInfoWin::LINE_PLACE), place);
    // Details cut short change nothing.
    m_pkInfo->ShowDetails(WeddingDetails(3, 0, 0, 0).data(), 13);
    EXPECT_EQ(Line(WeddingInfoWin::LINE_PLACE), place);

    // Status 1: the details and the date empty, its own status text.
    Take(4, 129, WeddingState(1, 0, "Talker"));
    m_pkInfo->ShowStatus();
    EXPECT_EQ(Line(WeddingInfoWin::LINE_PARTNER), "");
    EXPECT_EQ(Line(WeddingInfoWin::LINE_WEDDING_DATE), "");
    EXPECT_EQ(Line(WeddingInfoWin::LINE_STATUS), TextData::GetText(0xF60E213E));
    // Status 0: details empty every line.
    Take(4, 129, WeddingState(0, 0, ""));
    m_pkInfo->ShowDetails(WeddingDetails(12, 0, 0, 0).data(), 14);
    for (int line = 0; line < WeddingInfoWin::kLineCount; ++line) {
        EXPECT_EQ(Line(line), "") << line;
    }
}

TEST_F(WeddingTest, ThePageAsksForDetailsEveryFiveSecondsOnlyWhileShownWithAStatus) {
    const float start = g_fAppTime;
    // Status 0: opening and ticking send nothing.
    m_kMgr.Open(m_pkInfo);
    m_pkInfo->Update(start + 6.0f);
    EXPECT_TRUE(Zone().empty());
    m_kMgr.Close(m_pkInfo);

    Take(4, 129, WeddingState(2, 0, "Talker"));
    g_fAppTime = start + 20.0f;
    m_kMgr.Open(m_pkInfo);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(4, 147)})) << "on opening";
    // The time the page was closed does not count.
    m_pkInfo->Update(start + 24.0f);
    EXPECT_TRUE(Zone().empty()) << "less than five seconds after the opening";
    m_pkInfo->Update(start + 25.5f);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(4, 147)}));
    // Closed, nothing more.
    m_kMgr.Close(m_pkInfo);
    m_pkInfo->Update(start + 40.0f);
    EXPECT_TRUE(Zone().empty());
    g_fAppTime = start;
}

TEST_F(WeddingTest, ADeletedPartnerResetsTheStateAndARenamedOneKeepsIt) {
    Take(4, 129, WeddingState(2, WeddingPacked(11, 6, 15, 18, 30), "Talker"));
    m_pkInfo->ShowDetails(WeddingDetails(1, 0, 0, 0).data(), 14);
    m_pkInfo->RenameName(WeddingName("Other"), WeddingName("Teller"));
    EXPECT_EQ(m_pkTask->GetWeddingInfo().PartnerName(), "Talker");
    m_pkInfo->RenameName(WeddingName("Talker"), WeddingName("Teller"));
    EXPECT_EQ(m_pkTask->GetWeddingInfo().PartnerName(), "Teller");
    EXPECT_EQ(m_pkTask->GetWeddingInfo().m_ucStatus, 2);
    m_pkInfo->RemoveName(WeddingName("Talker"));
    EXPECT_EQ(m_pkTask->GetWeddingInfo().m_ucStatus, 2);
    m_pkInfo->RemoveName(WeddingName("Teller"));
    EXPECT_EQ(m_pkTask->GetWeddingInfo().m_ucStatus, 0);
    EXPECT_EQ(m_pkTask->GetWeddingInfo().m_iValue, -1);
    EXPECT_EQ(m_pkTask->GetWeddingInfo().PartnerName(), "");
    for (int line = 0; line < WeddingInfoWin::kLineCount; ++line) {
        EXPECT_EQ(Line(line), "") << line;
    }
}

TEST_F(WeddingTest, TextFieldsArePaddedAndCutAtThirtySevenBytes) {
    WeddingProposeOutputWin* output = m_pkTask->GetProposeOutputWin();
    // The received proposal is read up to its field's end.
    ASSERT_TRUE(Take(8, 80, WeddingJoin({WeddingU16(0x1F7), Bytes(45, 'p')})));
    EXPECT_TRUE(m_kMgr.IsOpen(output));
    EXPECT_EQ(output->GetProposerHandle(), 0x1F7);
    EXPECT_EQ(std::string(output->GetProposalEdit()->GetText()), std::string(37, 'p'));
    EXPECT_EQ(std::string(output->GetAnswerEdit()->GetText()), "");
    // Out of view the proposer has no name: the line is the text without one.
    EXPECT_EQ(std::string(output->GetProposerLine()->GetText()),
              FormatChecked(TextData::GetText(0x1F64505F), {FormatArg("")}));
    // A short answer goes padded.
    output->GetAnswerEdit()->SetText("yes");
    output->OnCommand(WeddingProposeOutputWin::CMD_ACCEPT, 0);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(8, 81, WeddingJoin({WeddingU16(0x1F7), {1},
                                                                                   WeddingField("yes", 37)}))}));
    EXPECT_FALSE(m_kMgr.IsOpen(output));
    // The field routine both ways.
    std::uint8_t field[37];
    PutWeddingText(field, std::string(50, 'x').c_str());
    EXPECT_EQ(Bytes(field, field + 37), Bytes(37, 'x'));
    PutWeddingText(field, "yes");
    EXPECT_EQ(Bytes(field, field + 37), WeddingField("yes", 37));
    const Bytes unterminated(40, 'y');
    EXPECT_EQ(ReadWeddingText(unterminated.data(), unterminated.size()), std::string(37, 'y'));
    EXPECT_EQ(ReadWeddingText(unterminated.data(), 5), std::string(5, 'y'));
}

TEST_F(WeddingTest, TheAnswerWindowClosesOnlyByAnswering) {
    WeddingProposeOutputWin* output = m_pkTask->GetProposeOutputWin();
    ASSERT_TRUE(Take(8, 80, WeddingJoin({WeddingU16(5), WeddingField("marry me", 37)})));
    ASSERT_TRUE(m_kMgr.IsOpen(output));
    // No close button, and with an empty answer neither button sends or closes.
    output->OnCommand(WeddingProposeOutputWin::CMD_ACCEPT, 0);
    output->OnCommand(WeddingProposeOutputWin::CMD_DECLINE, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(output));
    EXPECT_TRUE(Zone().empty());
    output->GetAnswerEdit()->SetText("no");
    output->OnCommand(WeddingProposeOutputWin::CMD_DECLINE, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(output));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(8, 81, WeddingJoin({WeddingU16(5), {0},
                                                                                   WeddingField("no", 37)}))}));
}

TEST_F(WeddingTest, TheProposalOpensOnceAndWithoutATargetSaysSo) {
    WeddingProposeInputWin* input = m_pkTask->GetProposeInputWin();
    ASSERT_TRUE(Take(8, 78, {}));
    EXPECT_TRUE(m_kMgr.IsOpen(input));
    input->GetProposalEdit()->SetText("typed");
    // A second 8/78 while it is open keeps the text.
    Take(8, 78, {});
    EXPECT_EQ(std::string(input->GetProposalEdit()->GetText()), "typed");
    // Empty: nothing, still open.
    input->GetProposalEdit()->SetText("");
    input->SendProposal();
    EXPECT_TRUE(m_kMgr.IsOpen(input));
    EXPECT_TRUE(m_kPosts.m_kTexts.empty());
    // Without a target the framework is told why; nothing is sent, the window closes.
    input->GetProposalEdit()->SetText("typed");
    input->SendProposal();
    EXPECT_FALSE(m_kMgr.IsOpen(input));
    EXPECT_TRUE(Zone().empty());
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{TextData::GetText(WeddingProposeInputWin::kNoTargetText)}));
    // Opened again, it starts empty.
    Take(8, 78, {});
    EXPECT_EQ(std::string(input->GetProposalEdit()->GetText()), "");
}

TEST_F(WeddingTest, TheResultShowsTheAnswerAndOtherResultsTheirErrorText) {
    WeddingProposeResultWin* result = m_pkTask->GetProposeResultWin();
    ASSERT_TRUE(Take(8, 82, WeddingJoin({WeddingU16(9), WeddingU16(4800), WeddingField("gladly", 37)})));
    EXPECT_TRUE(m_kMgr.IsOpen(result));
    EXPECT_EQ(std::string(result->GetAnswerText()->GetText()), "gladly");
    EXPECT_FALSE(std::string(result->GetMessageEdit()->GetText()).empty());
    result->OnCommand(WeddingProposeResultWin::CMD_CLOSE, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(result));
    Take(8, 82, WeddingJoin({WeddingU16(9), WeddingU16(4801)}));
    EXPECT_FALSE(m_kMgr.IsOpen(result));
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{GetErrorCodeText(4801)}));
    // 8/89 with 4928 shows nothing, another result its error text.
    m_kPosts.Clear();
    Take(8, 89, WeddingU16(4928));
    EXPECT_TRUE(m_kPosts.m_kTexts.empty());
    Take(8, 89, WeddingU16(4929));
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{GetErrorCodeText(4929)}));
}

TEST_F(WeddingTest, TheEntryOpensOnlyWithThreeValidTimesAndEnteringSendsItsRequest) {
    WeddingEntryWin* entry = m_pkTask->GetEntryWin();
    const Bytes badTime = WeddingCalendar(75, 18, 15, 5, 111);
    ASSERT_TRUE(Take(8, 87, WeddingEntry(4928, badTime)));
    EXPECT_FALSE(m_kMgr.IsOpen(entry));
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{TextData3::GetText(0x80703D5D)}));
    // A body without its third time is refused the same way.
    Bytes cut = WeddingEntry(4928, WeddingCalendar(0, 20, 15, 5, 111));
    cut.resize(cut.size() - 1);
    Take(8, 87, cut);
    EXPECT_FALSE(m_kMgr.IsOpen(entry));

    Take(8, 87, WeddingEntry(4928, WeddingCalendar(0, 20, 15, 5, 111)));
    ASSERT_TRUE(m_kMgr.IsOpen(entry));
    EXPECT_EQ(std::string(entry->GetValue(0)->GetText()), "Talker");
    EXPECT_EQ(std::string(entry->GetValue(1)->GetText()), "Demo");
    // The demo's time format is "%m/%d %H:%M".
    EXPECT_EQ(std::string(entry->GetValue(2)->GetText()), "06/15 18:30");
    EXPECT_EQ(std::string(entry->GetValue(3)->GetText()), "06/15 19:00");
    entry->OnCommand(WeddingEntryWin::CMD_ENTER, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(entry));
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(8, 88)}));
}

TEST_F(WeddingTest, TheDateNoticeFormatsOnlyAValidTime) {
    const Bytes head = WeddingJoin({WeddingU16(4864), Bytes(8, 0)});
    Take(8, 84, WeddingJoin({head, WeddingCalendar(30, 18, 15, 5, 111)}));
    MsgBox* box = ShownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Contains(box->GetLine(0)->GetText(), "06/15 18:30"));
    box->OnCommand(0, 0);
    // An hour of 25 is refused with the time text, no box.
    m_kMgr.CloseAll();
    Take(8, 84, WeddingJoin({head, WeddingCalendar(30, 25, 15, 5, 111)}));
    EXPECT_EQ(ShownBox(), nullptr);
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{TextData3::GetText(0x80703D5D)}));
}

TEST_F(WeddingTest, NoticeFourThousandNineHundredNinetySixIsConfirmedOnce) {
    ASSERT_TRUE(Take(8, 93, WeddingU16(WeddingTask::kConfirmNotice)));
    MsgBox* box = ShownBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetStyle(), 5);
    EXPECT_TRUE(m_pkTask->IsConfirmPending());
    Answer(box, 1);
    EXPECT_TRUE(Zone().empty());
    EXPECT_TRUE(m_pkTask->IsConfirmPending());
    Answer(box, 0);
    Answer(box, 0);
    EXPECT_EQ(Zone(), (std::vector<GameTestBytes>{GameTestMessage(8, 94)}));
    EXPECT_FALSE(m_pkTask->IsConfirmPending());
    // 4997's box answers to the task too, but asks nothing of it.
    m_kMgr.CloseAll();
    Take(8, 93, WeddingU16(4997));
    Answer(ShownBox(), 0);
    EXPECT_TRUE(Zone().empty());
    // The texts of the others; an unknown result its error text.
    m_kPosts.Clear();
    for (const std::uint16_t result : {4992, 4998, 4999, 4995}) {
        Take(8, 93, WeddingU16(result));
    }
    EXPECT_EQ(m_kPosts.m_kTexts, (std::vector<std::string>{TextData::GetText(0x69B4ABA3), TextData::GetText(0x7CBCC7B9),
                                                           TextData::GetText(0x1030E51D), GetErrorCodeText(4995)}));
}

TEST_F(WeddingTest, OnlyTheWeddingMessagesAreTaken) {
    EXPECT_FALSE(Take(8, 79, {}));
    EXPECT_FALSE(Take(8, 91, {}));
    EXPECT_FALSE(Take(4, 147, {}));
    EXPECT_TRUE(Take(8, 90, {}));
    EXPECT_TRUE(Take(4, 148, {}));
    // Empty bodies are taken and change nothing.
    for (const int command : {80, 82, 84, 87, 89, 93}) {
        EXPECT_TRUE(Take(8, command, {})) << command;
    }
    EXPECT_TRUE(m_kPosts.m_kTexts.empty());
    EXPECT_EQ(ShownBox(), nullptr);
}

} // namespace

// The development server's report desk: one report at a time under a fresh number, its
// state with the stored text, a withdrawal by its number only, and malformed bodies
// refused without a report taken.

#include "tools/devserver/DevReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devserver::DevReports;

// Lays the text at byte 36 and the log's length, low byte first, at 292, then appends that many
// log bytes. The text has 256 bytes of room before it would run into the length.
std::vector<std::uint8_t> ReportBody(const std::string& text, std::size_t log) {
    std::vector<std::uint8_t> body(DevReports::kFieldsSize, 0);
    std::copy(text.begin(), text.end(), body.begin() + 36);
    body[292] = static_cast<std::uint8_t>(log);
    body[293] = static_cast<std::uint8_t>(log >> 8);
    body.resize(body.size() + log, 'l');
    return body;
}

// Reads a result code, low byte first, without a bounds check. Its place depends on the answer:
// byte 0 for the state (5), 24 for a report (1), 4 for a withdrawal (3).
std::uint16_t Result(const std::vector<std::uint8_t>& body, std::size_t at) {
    return static_cast<std::uint16_t>(body[at] | body[at + 1] << 8);
}

TEST(DevReportsTest, OneReportWaitsUntilItIsWithdrawnByItsNumber) {
    DevReports desk;
    std::string note;
    auto state = desk.Handle(5, {0}, note);
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].command, 6u);
    EXPECT_EQ(Result(state[0].payload, 0), DevReports::kResultNone);

    auto taken = desk.Handle(1, ReportBody("he cheats", 12), note);
    ASSERT_EQ(taken.size(), 1u);
    ASSERT_EQ(taken[0].payload.size(), 26u);
    EXPECT_EQ(Result(taken[0].payload, 24), DevReports::kResultOk);
    const std::uint32_t number = desk.PendingNumber();
    EXPECT_EQ(taken[0].payload[20], static_cast<std::uint8_t>(number));
    // The second report is turned away while the first waits; the state below still shows the
    // first one's text.
    EXPECT_EQ(Result(desk.Handle(1, ReportBody("again", 1), note)[0].payload, 24), DevReports::kResultPending);

    state = desk.Handle(5, {0}, note);
    ASSERT_EQ(state[0].payload.size(), 7u + DevReports::kStoredText);
    EXPECT_EQ(Result(state[0].payload, 0), DevReports::kResultOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(state[0].payload.data() + 7)), "he cheats");

    // One more than the pending number always differs in the low byte, so this can never match by
    // chance.
    std::vector<std::uint8_t> wrong = {static_cast<std::uint8_t>(number + 1), 0, 0, 0};
    EXPECT_EQ(Result(desk.Handle(3, wrong, note)[0].payload, 4), DevReports::kResultMalformed);
    EXPECT_TRUE(desk.HasPending());
    std::vector<std::uint8_t> right = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8), 0, 0};
    EXPECT_EQ(Result(desk.Handle(3, right, note)[0].payload, 4), DevReports::kResultOk);
    EXPECT_FALSE(desk.HasPending());
}

TEST(DevReportsTest, MalformedReportsAreRefused) {
    DevReports desk;
    std::string note;
    std::vector<std::uint8_t> claimsMore = ReportBody("x", 10);
    // The length field still says 10 but only 9 log bytes follow.
    claimsMore.resize(claimsMore.size() - 1);
    // In turn: too short for the fixed fields, a log shorter than its stated length, and a log one
    // byte over the limit.
    for (const std::vector<std::uint8_t>& body :
         {std::vector<std::uint8_t>(100, 0), claimsMore, ReportBody("x", DevReports::kMaxLog + 1)}) {
        EXPECT_EQ(Result(desk.Handle(1, body, note)[0].payload, 24), DevReports::kResultMalformed);
    }
    EXPECT_FALSE(desk.HasPending());
    // A withdrawal without a number still gets one answer, whereas command 9, which is not the
    // desk's, gets none.
    EXPECT_TRUE(desk.Handle(3, {}, note).size() == 1u);
    EXPECT_TRUE(desk.Handle(9, {}, note).empty());
}

} // namespace

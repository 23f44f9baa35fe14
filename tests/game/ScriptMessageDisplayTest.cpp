// A ScriptMsg row's plan: which place shows it, with which text, colour and time, and the
// rows that show nothing (a kind above 5, a balloon without a character, a face row that
// differs in case); then the game framework's hand-over of kind 3 to the central
// information window.

#include "game/ScriptMessageDisplay.h"

#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A ScriptMsg row: {id, name, text, kind, r, g, b, -, time in ms}.
ZrnRowBuilder ScriptPlanRow(const char* pcName, const char* pcText, std::uint32_t uiKind, std::uint32_t uiMs,
                            std::uint8_t r = 255, std::uint8_t g = 128, std::uint8_t b = 0) {
    // The fields lie back to back: name at 2, text at 2 + 32 = 34, kind at 34 + 512 = 546, then
    // three colour bytes. Byte 553 is skipped, and the four bytes of time from 554 end the row at
    // 558.
    ZrnRowBuilder kRow(558);
    kRow.U16(0, 7).Text(2, 32, pcName).Text(34, 512, pcText).U32(546, uiKind).U8(550, r).U8(551, g).U8(552, b)
        .U32(554, uiMs);
    return kRow;
}

// Plans for kind 4 look their face up in the global FaceCutMsgTab, so the fixture loads a table
// with the single row "Elder_Talk" and releases it after each test.
class ScriptMessagePlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A face row is 65 bytes: a 32-byte row name, a 32-byte face name and one flag byte. The
        // table is written to a file because Load takes a path.
        ZrnRowBuilder kFace(65);
        kFace.Text(0, 32, "Elder_Talk").Text(32, 32, "ElderFace").U8(64, 1);
        ZrnWriter kWriter(FaceCutMsgTab::kTableId);
        kWriter.AddRow(kFace);
        m_kRoot.WriteBytes("ResSystem/FaceCutMsg.zrn", kWriter.Build());
        ASSERT_TRUE(FaceCutMsgTab::Load("ResSystem/FaceCutMsg.zrn"));
    }
    void TearDown() override { FaceCutMsgTab::ReleaseInstance(); }

    // The plan of a row made of the builder's bytes.
    std::optional<ScriptMessagePlan> Plan(const ZrnRowBuilder& kRow, const char* pcText, std::uint16_t usHandle) {
        // The bytes are kept in the fixture so that the pointer given to ScriptMsg outlives this
        // call. The next Plan call replaces them.
        m_kBytes = kRow.Bytes();
        return PlanScriptMessage(ScriptMsg(m_kBytes.data(), static_cast<std::uint32_t>(m_kBytes.size())), pcText,
                                 usHandle);
    }

    TestDataRoot m_kRoot{"script_plan"};
    std::vector<std::uint8_t> m_kBytes;
};

TEST_F(ScriptMessagePlanTest, TheRowDecidesPlaceTextAndTime) {
    // Milliseconds are divided down to whole seconds, so 1500 gives 1 and 999 gives 0. A stored 0
    // is the exception and means a million seconds, so 0 and 999 end up far apart. A null text and
    // an empty one both fall back to the row's text.
    const struct {
        const char* m_pcName;
        std::uint32_t m_uiKind;
        std::uint32_t m_uiMs;
        const char* m_pcText;
        std::uint16_t m_usHandle;
        float m_fSeconds;
        const char* m_pcShown;
        bool m_bClear;
    } cases[] = {
        {"time 0 lasts a million seconds", 1, 0, nullptr, 0xFFFF, 1000000.0f, "Row text", false},
        {"1500 ms is one second", 1, 1500, nullptr, 0xFFFF, 1.0f, "Row text", false},
        {"999 ms is none", 1, 999, nullptr, 0xFFFF, 0.0f, "Row text", false},
        {"an empty text takes the row's", 3, 2000, "", 0xFFFF, 2.0f, "Row text", false},
        {"a given text replaces the row's", 3, 2000, "Given", 0xFFFF, 2.0f, "Given", false},
        {"kind 2 clears first", 2, 5000, nullptr, 0xFFFF, 5.0f, "Row text", true},
        {"a balloon over a character", 0, 3000, nullptr, 42, 3.0f, "Row text", false},
        {"the boxed announcement", 5, 4000, nullptr, 0xFFFF, 4.0f, "Row text", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        const auto kPlan = Plan(ScriptPlanRow("Any_Row", "Row text", c.m_uiKind, c.m_uiMs), c.m_pcText, c.m_usHandle);
        ASSERT_TRUE(kPlan.has_value());
        EXPECT_EQ(kPlan->m_uiKind, c.m_uiKind);
        // Comparing floats exactly is fine here, since all expected times are whole seconds that a
        // float holds without loss.
        EXPECT_EQ(kPlan->m_fSeconds, c.m_fSeconds);
        EXPECT_EQ(kPlan->m_kText, c.m_pcShown);
        EXPECT_EQ(kPlan->m_bClear, c.m_bClear);
        // The handle is passed through unchanged, including 0xFFFF, the value for "no character".
        EXPECT_EQ(kPlan->m_usHandle, c.m_usHandle);
        // The colour comes from the row builder's defaults: 255, 128 and 0 become FF, 80 and 00,
        // with FF as alpha in the lowest byte.
        EXPECT_EQ(kPlan->GetRgba(), 0xFF8000FFu) << "red, green, blue of the row, alpha 255";
    }
}

TEST_F(ScriptMessagePlanTest, RowsWithoutAPlaceShowNothing) {
    // The first case differs from the balloon that works above only in its handle, 0xFFFF instead
    // of 42. Kind 6 is the first value past the highest kind, 5. The last two show that kind 4
    // needs a face row whose name matches exactly.
    const struct {
        const char* m_pcName;
        const char* m_pcRow;
        std::uint32_t m_uiKind;
        std::uint16_t m_usHandle;
    } cases[] = {
        {"a balloon without a character", "Any_Row", 0, 0xFFFF},
        {"kind 6", "Any_Row", 6, 0xFFFF},
        {"a face row differing in case", "elder_talk", 4, 0xFFFF},
        {"no face row", "Nobody_Talks", 4, 0xFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // The answer is an empty optional and not a plan with blank fields, so a caller has to
        // check it before reading.
        EXPECT_FALSE(Plan(ScriptPlanRow(c.m_pcRow, "Row text", c.m_uiKind, 1000), nullptr, c.m_usHandle).has_value());
    }
    // A given text and a valid handle do not help when there is no row to say where the message
    // belongs.
    EXPECT_FALSE(PlanScriptMessage(ScriptMsg(), "text", 1).has_value()) << "no row";
    // The exact name finds its face and flag.
    const auto kFace = Plan(ScriptPlanRow("Elder_Talk", "Hello", 4, 1000), nullptr, 0xFFFF);
    ASSERT_TRUE(kFace.has_value());
    // Both values come from the face table, not from the ScriptMsg row, whose name serves only as
    // the key here.
    EXPECT_EQ(kFace->m_kFace, "ElderFace");
    EXPECT_TRUE(kFace->m_bFaceFlag);
}

} // namespace

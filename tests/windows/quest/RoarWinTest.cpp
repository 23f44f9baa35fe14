// What a shout's send checks before it goes: refused while a timed announcement holds its
// thirty-second mark (and sent again once it has passed), refused in its cool-down, a colour
// tag (also one with blanks in it) before the length, 68 characters with a double-byte one
// counting once, the empty text and the unchanged hint; and the refusals' fallback texts.

#include "windows/quest/RoarWin.h"

#include "data/TextData.h"
#include "game/GameLookups.h"
#include "tests/windows/character/AnnounceTestSupport.h"
#include "windows/character/AnnounceWin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Check = RoarWin::SendCheck;

using RoarWinTest = AnnounceDemoTest;

TEST_F(RoarWinTest, AShoutIsRefusedWhileATimedAnnouncementHoldsItsMark) {
    AnnounceWin* pkWin = AnnounceWin::New(nullptr, -1);
    ASSERT_NE(pkWin, nullptr);
    m_kMgr.Open(pkWin);
    pkWin->ShowAnnouncement("plain", GameColor{1, 2, 3, 255}, false, 0.0f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::Send) << "an untimed line holds no mark";
    pkWin->MarkNextTimed();
    pkWin->ShowAnnouncement("server notice", GameColor{1, 2, 3, 255}, false, 0.0f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::GlobalNotice);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", true), Check::GlobalNotice) << "before the cool-down";
    EXPECT_EQ(RoarWin::CheckSend("", "hint", false), Check::GlobalNotice) << "before the text";
    pkWin->Update(100.0f + 29.9f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::GlobalNotice);
    pkWin->Update(100.0f + 30.1f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::Send) << "the mark has passed";
}

TEST_F(RoarWinTest, TheTextIsCheckedForMarkupLengthAndInput) {
    // "\xb0\xa1" is one double-byte character (a Hangul syllable).
    const std::string k68(68, 'a');
    std::string kDouble68;
    for (int i = 0; i < 68; ++i) {
        kDouble68 += "\xb0\xa1";
    }
    const struct {
        const char* m_pcName;
        std::string m_kText;
        bool m_bCoolingDown;
        Check m_eCheck;
    } kCases[] = {
        {"a plain line", "hello", false, Check::Send},
        {"in the cool-down", "hello", true, Check::CoolTime},
        {"68 characters", k68, false, Check::Send},
        {"69 characters", k68 + "a", false, Check::StringOver},
        {"68 double-byte characters", kDouble68, false, Check::Send},
        {"69 with one double-byte", kDouble68 + "\xb0\xa1", false, Check::StringOver},
        {"empty", "", false, Check::NotInput},
        {"the hint unchanged", "Type here", false, Check::NotInput},
        {"a colour tag", "{color,#FF0000,red}", false, Check::ColourMarkup},
        {"a colour tag with blanks", "hi { co lor , #FF0000,red}", false, Check::ColourMarkup},
        {"a colour tag past the length", k68 + "{color,#FF0000,x}", false, Check::ColourMarkup},
        {"a brace without a tag", "{colour} me", false, Check::Send},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        EXPECT_EQ(RoarWin::CheckSend(c.m_kText.c_str(), "Type here", c.m_bCoolingDown), c.m_eCheck);
    }
    EXPECT_EQ(RoarWin::CountChars("a\xb0\xa1z"), 3u);
    EXPECT_EQ(RoarWin::CountChars(nullptr), 0u);
}

TEST_F(RoarWinTest, EachRefusalHasItsTextAndTheOthersNone) {
    TextData::ReleaseInstance();
    EXPECT_STREQ(RoarWin::RefusalText(Check::GlobalNotice), "Error - Global Notice");
    EXPECT_STREQ(RoarWin::RefusalText(Check::CoolTime), "Error - CollTime");
    EXPECT_STREQ(RoarWin::RefusalText(Check::StringOver), "Error - String Over");
    EXPECT_STREQ(RoarWin::RefusalText(Check::NotInput), "Error - Not Input");
    EXPECT_EQ(RoarWin::RefusalText(Check::Send), nullptr);
    EXPECT_EQ(RoarWin::RefusalText(Check::ColourMarkup), nullptr);
}

} // namespace

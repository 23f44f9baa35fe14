// The guild war notice line: a 900-pixel line in the upper middle that takes no input; a
// second notice within three seconds replaces the first and starts the three seconds
// again, and a colour stays for the following notices.

#include "windows/guild/GuildWarInformWin.h"

#include "app/GameFrameClock.h"
#include "data/DataTableRegistry.h"
#include "data/SmallIdTables.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/ui/SpriteTestSupport.h"
#include "ui/FontSlots.h"

#include <gtest/gtest.h>

namespace {

class GuildWarInformWinTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ReleaseDataTables();
        DemoDataRoot::Use();
        SetGameFace("verdana");
        ASSERT_TRUE(ColorInfoTable::Load("ResSystem\\ColorInfo.zrn"));
        m_pkWin = GuildWarInformWin::New(nullptr);
        ASSERT_NE(m_pkWin, nullptr);
    }
    void TearDown() override {
        SpriteTest::TearDown();
        ResetFontSlots();
        ReleaseDataTables();
    }
    void Seconds(float fSeconds) {
        for (float t = 0.0f; t < fSeconds - 1e-3f; t += 0.1f) {
            m_pkWin->GetTextGeometry()->Advance(0.1f);
        }
    }

    GuildWarInformWin* m_pkWin = nullptr;
};

TEST_F(GuildWarInformWinTest, ANewNoticeReplacesTheShownOneAndStartsItsTimeAgain) {
    EXPECT_EQ(m_pkWin->GetWidth(), GuildWarInformWin::kWidth);
    EXPECT_GT(m_pkWin->GetHeight(), 0u);
    EXPECT_FALSE(m_pkWin->IsEnabled());
    RkFadeTextGeometry* text = m_pkWin->GetTextGeometry();
    ASSERT_NE(text, nullptr);

    m_pkWin->ShowInform("War declared");
    Seconds(2.0f);
    m_pkWin->ShowInform("War started");
    EXPECT_STREQ(text->GetText(), "War started");
    EXPECT_EQ(text->GetLifeTime(), 3.0f);
    Seconds(2.5f);
    EXPECT_EQ(text->GetFadeAlpha(), 1.0f) << "still within the new three seconds";
}

TEST_F(GuildWarInformWinTest, AColourStaysForTheFollowingNotices) {
    m_pkWin->SetTextColor(NiColorA(1.0f, 0.5f, 0.0f, 1.0f));
    m_pkWin->ShowInform("one");
    m_pkWin->ShowInform("two");
    EXPECT_FLOAT_EQ(m_pkWin->GetTextGeometry()->GetColorRGB().g, 0.5f);
}

} // namespace

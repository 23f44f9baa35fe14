// The charged item list on the demo data: the active charged effects four rows a page with
// their names and periods, the page text and buttons, and the page moving back when the
// effects it showed are gone.

#include "windows/items/ChargedItemListWin.h"

#include "data/ChargedEffectTable.h"
#include "data/Item.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 2026-12-17 21:05 and 2027-01-16 21:05 packed.
constexpr std::uint32_t kStart = 26u | 12u << 8 | 17u << 13 | 21u << 19 | 5u << 25;
constexpr std::uint32_t kEnd = 27u | 1u << 8 | 16u << 13 | 21u << 19 | 5u << 25;

class ChargedItemListWinTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(ChargedEffectTable::Load("ResSystem\\ChargedEffect.zrn"));
        ClearChargedEffects();
        m_pkWin = ChargedItemListWin::New(nullptr);
        ASSERT_NE(m_pkWin, nullptr) << "built from the demo layout";
    }
    void TearDown() override {
        ClearChargedEffects();
        m_kMgr.Destroy(m_pkWin);
        m_kMgr.ProcessRequests();
        ChargedEffectTable::ReleaseInstance();
        IconTest::TearDown();
    }
    // An effect of the demo table under the key; id 9 has no row.
    static void Add(std::uint32_t key, std::uint16_t id) {
        ChargedEffectRecord record;
        record.m_uiKey = key;
        record.m_usEffectId = id;
        record.m_uiStart = kStart;
        record.m_uiEnd = kEnd;
        AddChargedEffect(record);
    }
    std::string Text(const RkWinText* text) const { return text && text->GetText() ? text->GetText() : ""; }
    std::string Names() const {
        std::string names;
        for (std::size_t i = 0; i < ChargedItemListWin::kRows; ++i) {
            names += Text(m_pkWin->GetRowName(i)) + "|";
        }
        return names;
    }

    ChargedItemListWin* m_pkWin = nullptr;
};

TEST_F(ChargedItemListWinTest, EffectsFillFourRowsAPageWithTheirPeriods) {
    // Effects 1 and 2 name the demo costume weapon and shield.
    for (std::uint32_t key = 1; key <= 4; ++key) {
        Add(key, static_cast<std::uint16_t>((key - 1) % 2 + 1));
    }
    Add(5, 9);
    Add(6, 1);
    m_kMgr.Open(m_pkWin);
    EXPECT_EQ(Text(m_pkWin->GetPageText()), "1 / 2");
    const std::string first = Names();
    EXPECT_EQ(first.find("||"), std::string::npos) << "four named rows: " << first;
    EXPECT_EQ(Text(m_pkWin->GetRowPeriod(0)), "2026-12-17 21:05~2027-01-16 21:05");
    ASSERT_NE(m_pkWin->GetRowIcon(0), nullptr);
    EXPECT_NE(m_pkWin->GetRowIcon(0)->GetItem(), nullptr);

    m_pkWin->OnCommand(ChargedItemListWin::CMD_NEXT, 0);
    EXPECT_EQ(Text(m_pkWin->GetPageText()), "2 / 2");
    // Effect 9 has no row: it counts, but its row stays empty.
    EXPECT_EQ(Text(m_pkWin->GetRowName(0)), "");
    EXPECT_EQ(m_pkWin->GetRowIcon(0)->GetItem(), nullptr);
    EXPECT_NE(Text(m_pkWin->GetRowName(1)), "");
    EXPECT_EQ(Text(m_pkWin->GetRowName(2)), "");
    m_pkWin->OnCommand(ChargedItemListWin::CMD_NEXT, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 1u) << "no page past the last";

    // The effects of the second page gone: the window moves back to the last page.
    RemoveChargedEffect(5);
    RemoveChargedEffect(6);
    m_pkWin->RefreshPage();
    EXPECT_EQ(m_pkWin->GetPage(), 0u);
    EXPECT_EQ(Text(m_pkWin->GetPageText()), "1 / 1");
    m_pkWin->OnCommand(ChargedItemListWin::CMD_PREVIOUS, 0);
    EXPECT_EQ(m_pkWin->GetPage(), 0u);

    ClearChargedEffects();
    m_pkWin->RefreshPage();
    EXPECT_EQ(Text(m_pkWin->GetPageText()), "1 / 1") << "no entries still make one page";
    EXPECT_EQ(Names(), "||||");
}

} // namespace

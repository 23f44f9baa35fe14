// The guild windows on the demo layouts draw each text in its own font slot (titles,
// headers and counts of the lists in one, captions in another, the guild window's page
// labels in a third ...), and their lists shorten the columns meant for long names.

#include "windows/guild/GuildFoundWin.h"
#include "windows/guild/GuildListWin.h"
#include "windows/guild/GuildMenuWin.h"
#include "windows/guild/GuildNoticeEditorWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildSelectWin.h"
#include "windows/guild/GuildWarStateWin.h"
#include "windows/guild/GuildWin.h"

#include "tests/windows/guild/GuildDemoWinTest.h"
#include "ui/ColumnBut.h"
#include "ui/RkWinAbbreviateText.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the fonts and column shortening of the guild windows against tables of expected values.
// For the fonts, each window is built, its tree is flattened into pairs of text and font, and each
// expected text is looked up by table and id and searched for among those pairs. For the columns,
// a row is added to each list and the settings are read back from that row's controls. Both tests
// work on freshly built windows that are never opened.
enum class Table { One, Two, Three };

// Holds an id instead of the wording, so the expectation follows whatever the loaded text tables
// contain. An id may be listed more than once with different slots; each entry then needs a text
// window of its own.
struct ExpectedText {
    Table m_eTable;
    std::uint32_t m_uiId;
    int m_iSlot;
};

// The window is made through a function so that it is built only when its case is reached, inside
// the running test and after the fixture's set-up.
struct WindowCase {
    const char* m_pcName;
    std::function<RkWin*()> m_kMake;
    std::vector<ExpectedText> m_kTexts;
};

// A null result becomes an empty string, because a std::string must not be built from null; the
// font test then refuses the empty string as a missing text.
std::string TextOf(Table eTable, std::uint32_t uiId) {
    const char* text = eTable == Table::One   ? TextData::GetText(uiId)
                       : eTable == Table::Two ? TextData2::GetText(uiId)
                                              : TextData3::GetText(uiId);
    return text ? text : "";
}

// Every text window in the window's tree with its font.
void CollectTexts(RkWin* pkWin, std::vector<std::pair<std::string, RkFont*>>& kTexts) {
    // Each level of the recursion has its own index, so walking a child's subtree does not disturb
    // the place among its siblings.
    std::int32_t index = 0;
    while (RkWin* pkChild = pkWin->GetNextChildWin(index)) {
        if (auto* pkText = NiDynamicCast<RkWinText>(pkChild); pkText && pkText->GetText()) {
            kTexts.emplace_back(pkText->GetText(), pkText->GetFont());
        }
        // Descends into text windows too, and into those skipped above for having no text, since
        // either may have children.
        CollectTexts(pkChild, kTexts);
    }
}

class GuildWinFontsTest : public GuildDemoWinTest {};

// Texts left over after the expected ones are matched are not failures, so this table need not
// name every text of a window.
TEST_F(GuildWinFontsTest, EachTextIsDrawnInItsSlot) {
    const WindowCase cases[] = {
        {"select", [] { return GuildSelectWin::New(nullptr); },
         {{Table::One, 0x9BEAF4F4, 7}, {Table::One, 0x9BEAF4F4, 3}, {Table::One, 0x253B184C, 3}}},
        {"npc menu", [] { return GuildNpcMenuWin::New(nullptr); },
         {{Table::One, 0x363D3C93, 0}, {Table::One, 0x8DD4E1DB, 0}, {Table::Two, 0x4D562842, 0}}},
        {"guild menu", [] { return GuildMenuWin::New(nullptr); }, {{Table::One, 0x363D3C93, 0}}},
        {"founding", [] { return GuildFoundWin::New(nullptr); },
         {{Table::One, 0x8DD4E1DB, 0},
          {Table::One, 0x4F5F499F, 0},
          {Table::One, 0x88A297E1, 0},
          {Table::One, 0x381C213C, 2},
          {Table::One, 0x8A747095, 2}}},
        {"guild list", [] { return GuildListWin::New(nullptr); },
         {{Table::Two, 0x2C5335A1, 7},
          {Table::Two, 0x26B17C8F, 7},
          {Table::Two, 0xD90AE9EE, 7},
          {Table::Two, 0xD90AE9EE, 0}, // the search kind
          {Table::Two, 0x4A8E7A8A, 7}}},
        {"war board", [] { return GuildWarStateWin::New(nullptr); },
         {{Table::One, 0xC9253B46, 0}, // title
          {Table::One, 0xC9253B46, 2}, // the guild list's heading
          {Table::One, 0x20132187, 2},
          {Table::One, 0x88CBE8E1, 7},
          {Table::One, 0x887C7E8D, 7},
          {Table::One, 0xE2CF342C, 0},
          {Table::Three, 0x0B306566, 0},
          {Table::Three, 0x7272A2ED, 0}}},
        {"notice editor", [] { return GuildNoticeEditorWin::New(nullptr); },
         {{Table::One, 0x3D25058E, 0}, {Table::One, 0x4F5F499F, 0}, {Table::One, 0x88A297E1, 0}}},
        {"guild window", [] { return GuildWin::New(nullptr); },
         {{Table::One, 0xE3504941, 7},
          {Table::One, 0x9BEAF4F4, 9},
          {Table::Three, 0x2E4A1B0B, 9},
          {Table::Three, 0x25581D98, 7},
          {Table::Three, 0x8BA56B9D, 7},
          {Table::One, 0xDCF3EDF4, 9},
          {Table::One, 0x1C4B503E, 9}}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        RkWin* pkWin = c.m_kMake();
        ASSERT_NE(pkWin, nullptr);
        std::vector<std::pair<std::string, RkFont*>> texts;
        CollectTexts(pkWin, texts);
        for (const ExpectedText& e : c.m_kTexts) {
            const std::string text = TextOf(e.m_eTable, e.m_uiId);
            SCOPED_TRACE(text);
            ASSERT_FALSE(text.empty()) << "the demo has the text";
            // Text and font pointer must match together: the right text in another font is not
            // found. Two slots sharing one font object would look the same here.
            const auto found = std::find(texts.begin(), texts.end(), std::make_pair(text, GetFontByIndex(e.m_iSlot)));
            ASSERT_NE(found, texts.end()) << "slot " << e.m_iSlot;
            // On the war board 0xC9253B46 is expected in slots 0 and 2, so two windows must show
            // it. Erasing invalidates the iterator, which is why each expectation searches afresh.
            texts.erase(found); // a text shown twice is counted once per expectation
        }
    }
}

// Which columns of a list shorten a long text (with the full text as a tooltip) and at
// how many bytes.
std::vector<std::pair<bool, std::uint32_t>> ColumnShortening(SlideListWin* pkList) {
    std::vector<std::pair<bool, std::uint32_t>> kColumns;
    if (!pkList) {
        // An empty result matches none of the expected columns, so a missing list fails the
        // comparison instead of crashing.
        return kColumns;
    }
    // The settings are read from a row's column texts, so the list needs a row first.
    pkList->AddRow("row");
    ColumnBut* pkRow = pkList->GetRowControl(0);
    for (std::uint32_t i = 0; pkRow && i < pkRow->GetColumnCount(); ++i) {
        const RkWinAbbreviateText* pkText = pkRow->GetColumnText(i);
        // The flag reports the tooltip and the number the byte limit, each read separately: {true,
        // 6} is a tooltip with a limit of 6, {true, 0} a tooltip with a limit of 0. A column
        // without a text control gives {false, 0}.
        kColumns.emplace_back(pkText && pkText->GetTooltip(), pkText ? pkText->GetByteLimit() : 0);
    }
    return kColumns;
}

// Whole vectors are compared, so the number and order of columns are fixed as well; adding a
// column to a list means extending its expectation here.
TEST_F(GuildWinFontsTest, NameColumnsAreShortenedWithTheirFullTextAsTooltip) {
    using Columns = std::vector<std::pair<bool, std::uint32_t>>;
    GuildListWin* list = GuildListWin::New(nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ColumnShortening(list->GetList()),
              (Columns{{true, 0}, {true, 0}, {true, 0}, {false, 0}, {false, 0}, {false, 0}}));
    GuildWarStateWin* war = GuildWarStateWin::New(nullptr);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(ColumnShortening(war->GetWarList()),
              (Columns{{false, 0}, {true, 0}, {false, 0}, {false, 0}, {false, 0}, {false, 0}}));
    EXPECT_EQ(ColumnShortening(war->GetGuildList()), (Columns{{false, 0}, {true, 0}, {false, 0}, {false, 0}, {false, 0}}));
    GuildWin* guild = GuildWin::New(nullptr);
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(ColumnShortening(guild->GetMemberList()),
              (Columns{{true, 0}, {true, 6}, {false, 0}, {true, 0}, {false, 0}}));
}

} // namespace

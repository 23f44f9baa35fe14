#include "tests/ui/FontTestSupport.h"
#include "ui/SpScreenText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fonttest::MakeFont;

// A screen text that notes every layout and whether the font could give every glyph of
// its text at that moment.
class RecordingText : public SpScreenText {
public:
    explicit RecordingText(const char* text) : SpScreenText(text) {}
    void Layout() override {
        SpScreenText::Layout();
        ++m_iLayouts;
        m_iOrder = ++ms_iClock;
        m_kPageCounts.push_back(GetPageCount());
    }
    static inline int ms_iClock = 0;
    int m_iLayouts = 0;
    // When it was last laid out, on a clock shared by every recording text.
    int m_iOrder = 0;
    std::vector<int> m_kPageCounts;
};

// Distinct one-byte characters that are not spaces or braces.
std::string Characters(int count, char first = '0') {
    std::string text;
    for (char c = first; static_cast<int>(text.size()) < count; ++c) {
        if (c != ' ' && c != '{' && c != '}') {
            text.push_back(c);
        }
    }
    return text;
}

// Asks for new characters until one cannot be cached; returns how many were cached.
int FillUntilRefused(CSpFont& font, const std::string& characters) {
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (!font.GetGlyph(characters.substr(i, 1))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST(CSpFontFlush, AFullCacheIsEmptiedAndRegisteredTextsComeBack) {
    // 64-pixel pages and one page: a few rows of small glyphs.
    NiPointer<RkFont> font = MakeFont(12, 0, 64, 1);
    ASSERT_TRUE(font->IsReady());
    NiPointer<RecordingText> first = new RecordingText("ab");
    NiPointer<RecordingText> second = new RecordingText("cd a");
    NiPointer<RecordingText> hidden = new RecordingText("zz");
    first->SetFont(font);
    second->SetFont(font);
    EXPECT_EQ(font->GetRegisteredTextCount(), 2u);
    EXPECT_EQ(first->GetPageCount(), 1);
    first->Layout();
    second->Layout();
    GlyphPageCache& cache = font->GetPageCache();
    ASSERT_EQ(cache.GetGlyphCount(), 4); // a b c d

    const std::string others = Characters(200, 'A');
    const int cached = FillUntilRefused(*font, others);
    ASSERT_GT(cached, 4);
    // The refused character flushed: the texts were laid out again, in list order, with
    // fresh page tables, and only their characters are back.
    EXPECT_EQ(first->m_iLayouts, 2);
    EXPECT_EQ(second->m_iLayouts, 2);
    EXPECT_EQ(hidden->m_iLayouts, 0);
    EXPECT_EQ(cache.GetGlyphCount(), 4);
    EXPECT_FALSE(CSpFont::IsFlushing());
    EXPECT_EQ(font->GetMaxPages(), 1);
    EXPECT_EQ(font->GetPageLimit(), 1);

    // The refused character is not cached; asking again places it.
    const std::string refused = others.substr(static_cast<std::size_t>(cached), 1);
    EXPECT_TRUE(font->GetGlyph(refused));
    EXPECT_EQ(cache.GetGlyphCount(), 5);
    // The texts' glyphs are the ones cached, found by their keys.
    const FontBucket* a = font->GetGlyph("a");
    EXPECT_EQ(font->GetGlyph("a"), a);
    EXPECT_EQ(cache.GetGlyphCount(), 5);

    // A destroyed text leaves the list.
    second = nullptr;
    EXPECT_EQ(font->GetRegisteredTextCount(), 1u);
    first->SetFont(nullptr);
    EXPECT_EQ(font->GetRegisteredTextCount(), 0u);
    EXPECT_EQ(first->GetPageCount(), 0);
}

// The registry holds each text once, in the order registered, whatever order they leave
// in: a text registered twice and then destroyed would otherwise leave a second entry that
// the next flush lays out after the text is gone.
TEST(CSpFontFlush, EachTextIsRegisteredOnceAndLeavesFromAnyPlace) {
    NiPointer<RkFont> font = MakeFont(12, 0, 64, 1);
    ASSERT_TRUE(font->IsReady());
    std::vector<NiPointer<RecordingText>> texts;
    for (const char* text : {"ab", "cd", "ef", "gh", "ij"}) {
        texts.push_back(new RecordingText(text));
        texts.back()->SetFont(font);
    }
    font->RegisterText(texts[2]);
    font->RegisterText(nullptr);
    EXPECT_EQ(font->GetRegisteredTextCount(), 5u);
    // Out of the middle, the head and the tail; one not registered changes nothing.
    texts[2] = nullptr;
    texts[0]->SetFont(nullptr);
    texts[4] = nullptr;
    NiPointer<RecordingText> stranger = new RecordingText("zz");
    font->UnregisterText(stranger);
    EXPECT_EQ(font->GetRegisteredTextCount(), 2u);
    // The ones left are laid out again by a flush, each once; the one put back comes last.
    texts[0]->SetFont(font);
    for (auto& text : texts) {
        if (text) {
            text->m_iLayouts = 0;
        }
    }
    font->RelayoutAllTexts();
    EXPECT_EQ(texts[0]->m_iLayouts, 1);
    EXPECT_EQ(texts[1]->m_iLayouts, 1);
    EXPECT_EQ(texts[3]->m_iLayouts, 1);
    EXPECT_LT(texts[1]->m_iOrder, texts[3]->m_iOrder);
    EXPECT_LT(texts[3]->m_iOrder, texts[0]->m_iOrder);
    EXPECT_EQ(font->GetRegisteredTextCount(), 3u);
}

TEST(CSpFontFlush, AShortFlushGrowsThePageLimitForTheNextFlush) {
    NiPointer<RkFont> font = MakeFont(12, 0, 64, 1);
    ASSERT_TRUE(font->IsReady());
    // A text with more characters than one page holds.
    const std::string many = Characters(60, '!');
    NiPointer<RecordingText> text = new RecordingText(many.c_str());
    text->SetFont(font);
    text->Layout(); // fails part way through: the first flush

    // During that flush the text could not be laid out either: the limit grew by one,
    // for the next flush, and no second flush ran inside the first.
    EXPECT_EQ(text->m_iLayouts, 2);
    EXPECT_EQ(font->GetPageLimit(), 2);
    EXPECT_EQ(font->GetMaxPages(), 1);

    // The next refusal flushes with two pages; the text fits now.
    for (int round = 0; round < 5 && font->GetMaxPages() < 2; ++round) {
        text->Layout();
    }
    EXPECT_EQ(font->GetMaxPages(), 2);
    EXPECT_EQ(text->GetPageCount(), 2);
    SpSize size;
    EXPECT_TRUE(font->MeasureText(many.c_str(), static_cast<int>(many.size()), size, 0, false,
                                  false, nullptr));
    EXPECT_GT(size.cx, 0);
}

TEST(CSpFontFlush, TheLimitGrowsToAtMost32Pages) {
    // 16-pixel pages hold two glyphs each: 120 characters never fit in 32 of them.
    NiPointer<RkFont> font = MakeFont(12, 0, 16, 31);
    ASSERT_TRUE(font->IsReady());
    const std::string many = Characters(120, '!');
    NiPointer<RecordingText> text = new RecordingText(many.c_str());
    text->SetFont(font);
    text->Layout();
    EXPECT_EQ(font->GetPageLimit(), 32);
    EXPECT_EQ(font->GetMaxPages(), 31);
    text->Layout();
    EXPECT_EQ(font->GetPageLimit(), 32);
    EXPECT_EQ(font->GetMaxPages(), 32);
    EXPECT_EQ(text->GetPageCount(), 32);
    EXPECT_EQ(text->m_kPageCounts.back(), 32);
}

TEST(CSpFontFlush, AGlyphOfAnotherHeightIsRefusedLikeFullPages) {
    NiPointer<RkFont> font = MakeFont(12, 0, 512, 3);
    ASSERT_TRUE(font->IsReady());
    NiPointer<RecordingText> text = new RecordingText("ab");
    text->SetFont(font);
    // Cells 1 pixel taller than the font's glyphs: nothing of the font fits any more.
    GlyphPageCache& cache = font->GetPageCache();
    ASSERT_TRUE(cache.AllocSlot(3, font->GetLineHeight() + 1));
    EXPECT_FALSE(font->GetGlyph("a"));
    // The refusal flushed and laid the text out again, which was refused too.
    EXPECT_EQ(text->m_iLayouts, 1);
    EXPECT_EQ(cache.GetGlyphHeight(), font->GetLineHeight() + 1);
    EXPECT_EQ(cache.GetGlyphCount(), 0);
    EXPECT_EQ(font->GetPageLimit(), 4);
    EXPECT_EQ(font->GetMaxPages(), 3);
}

TEST(SpScreenText, ChangesMarkTheTextForLayout) {
    NiPointer<RkFont> font = MakeFont(12);
    NiPointer<SpScreenText> text = new SpScreenText();
    EXPECT_TRUE(text->IsDirty());
    text->SetFont(font);
    text->Layout();
    EXPECT_FALSE(text->IsDirty());
    EXPECT_FALSE(text->SetText(nullptr)); // both absent
    EXPECT_TRUE(text->SetText("abc"));
    EXPECT_TRUE(text->IsDirty());
    text->Layout();
    EXPECT_FALSE(text->SetText("abc"));
    EXPECT_FALSE(text->IsDirty());
    text->SetLineSpacing(3);
    EXPECT_FALSE(text->IsDirty());
    text->SetClipRect(RECT{0, 0, 1600, 1200});
    EXPECT_FALSE(text->IsDirty());
    text->SetClipRect(RECT{0, 0, 100, 20});
    EXPECT_TRUE(text->IsDirty());
    text->Layout();
    text->SetWrap(true);
    EXPECT_TRUE(text->IsDirty());
    EXPECT_STREQ(text->GetText(), "abc");
    EXPECT_EQ(font->GetPageCache().GetGlyphCount(), 3);
}

} // namespace

// The font's hot paths: a cached glyph found by its key, measuring and breaking a long
// mixed Korean and ASCII text with colour markup, and rendering new glyphs into a cache.

#include "ui/RkFont.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Times four paths of one font setup: repeated glyph lookup, text measuring, line breaking and
// first-time glyph rendering. Each benchmark builds its font and its input before the timed loop.
// Lookup and measuring also run once untimed to fill the font, while rendering does the opposite
// and empties the glyph cache every round. The input is computed from indices, not drawn at
// random, so runs stay comparable.
NiPointer<RkFont> MakeFont() {
    NiPointer<RkFont> font = new RkFont();
    font->Init("verdana", 14, 0, 400, 0, 1, 0, 0, 0, 0, 512, 5);
    return font;
}

// A Hangul syllable of code page 949 (lead 0xB0-0xC8, trail 0xA1-0xFE).
std::string Syllable(unsigned int i) {
    std::string syllable;
    syllable.push_back(static_cast<char>(0xB0 + i % 25));
    // 7 shares no factor with 94, so the trail bytes all come up before one repeats, and a pair
    // recurs only after 2350 steps. For i = 26 the bytes are 0xB1 and 0xF9.
    syllable.push_back(static_cast<char>(0xA1 + (i * 7) % 94));
    return syllable;
}

// About `bytes` of chat-like text: Korean words, English words, numbers and colour tags.
std::string MixedText(std::size_t bytes) {
    static const char* const words[] = {
        "the",   "quest", "reward", "{color,yellow,Gold}", "12345", "{color,#FF8000,[Sword]}",
        "party", "x2"};
    std::string text;
    // Whole pieces are appended until the size is reached, so the text can end somewhat longer
    // than asked.
    for (unsigned int i = 0; text.size() < bytes; ++i) {
        if (i % 3 == 0) {
            // i is a multiple of 3 here, and 3 shares no factor with 8, so all eight words get
            // their turn: 0, 3, 6, 1 and so on.
            text += words[i % 8];
        } else {
            // Two to five syllables make a word: i = 7 gives 2 + 3 = 5, which is 10 bytes.
            for (unsigned int k = 0; k < 2 + i % 4; ++k) {
                text += Syllable(i * 5 + k);
            }
        }
        text += i % 17 == 16 ? "\n" : " ";
    }
    return text;
}

void BM_GlyphCacheHit(benchmark::State& state) {
    NiPointer<RkFont> font = MakeFont();
    std::vector<std::string> characters;
    for (unsigned int i = 0; i < 64; ++i) {
        // Odd entries are Hangul, even ones capital letters; the even indices reach just 13
        // letters, so the 64 entries hold 45 different characters.
        characters.push_back(i % 2 ? Syllable(i) : std::string(1, static_cast<char>('A' + i % 26)));
        font->GetGlyph(characters.back());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(font->GetGlyph(characters[i++ % characters.size()]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlyphCacheHit);

void BM_MeasureMixedText(benchmark::State& state) {
    NiPointer<RkFont> font = MakeFont();
    const std::string text = MixedText(static_cast<std::size_t>(state.range(0)));
    const RECT box{0, 0, 300, 2000};
    SpSize size;
    // One untimed call first, so that glyphs made on first use don't count in the loop.
    font->MeasureText(text.c_str(), static_cast<int>(text.size()), size, 2, true, true, &box);
    for (auto _ : state) {
        font->MeasureText(text.c_str(), static_cast<int>(text.size()), size, 2, true, true, &box);
        benchmark::DoNotOptimize(size);
    }
    // Counts the real length, which may exceed the requested one.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_MeasureMixedText)->Arg(4096);

void BM_BreakMixedTextIntoLines(benchmark::State& state) {
    NiPointer<RkFont> font = MakeFont();
    const std::string text = MixedText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        int lines = 0;
        // Each result is the start of the next line; a null pointer or the terminator ends the
        // walk.
        for (const char* p = text.c_str(); p && *p; p = font->FindLineEnd(p, 300, true)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_BreakMixedTextIntoLines)->Arg(4096);

// Rendering new characters: a fresh cache each round, 200 Hangul syllables drawn.
void BM_RenderNewGlyphs(benchmark::State& state) {
    NiPointer<RkFont> font = MakeFont();
    std::vector<std::string> characters;
    for (unsigned int i = 0; i < 200; ++i) {
        // A step of 13 gives 200 different syllables, so no lookup within a round repeats an
        // earlier one.
        characters.push_back(Syllable(i * 13));
    }
    GlyphPageCache& cache = font->GetPageCache();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying and setting up the cache happens with the timer stopped; without it, later
        // rounds would measure cache hits.
        cache.Reset();
        cache.Init(5, 512);
        state.ResumeTiming();
        for (const std::string& character : characters) {
            benchmark::DoNotOptimize(font->GetGlyph(character));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(characters.size()));
}
BENCHMARK(BM_RenderNewGlyphs);

} // namespace

// Laying a screen text out again: the per-change cost of a chat line or a window text
// (page geometries and their properties are reused, only their quads are rebuilt).

#include "ui/RkTextGeometry.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string ChatText(std::size_t bytes) {
    static const char* const words[] = {"{color,yellow,[Party]}",
                                        "the",
                                        "\xC7\xD1\xB1\xDB",
                                        "quest",
                                        "{color,#FF8000,[Sword]}",
                                        "12345",
                                        "reward"};
    std::string text;
    for (unsigned int i = 0; text.size() < bytes; ++i) {
        text += words[i % 7];
        text += i % 11 == 10 ? "\n" : " ";
    }
    return text;
}

void BM_ScreenTextLayout(benchmark::State& state) {
    NiPointer<RkFont> font = new RkFont();
    font->Init("verdana", 14, 0, 400, 0, 1, 0, 0, 0, 0, 512, 5);
    NiPointer<RkTextGeometry> text = new RkTextGeometry(font);
    text->SetMarkup(true);
    text->SetWrap(true);
    text->SetShadow(state.range(1));
    text->SetClipRectLTRB(0, 0, 300, 400);
    const std::string chat = ChatText(static_cast<std::size_t>(state.range(0)));
    text->SetText(chat.c_str());
    for (auto _ : state) {
        text->Layout();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(chat.size()));
}
BENCHMARK(BM_ScreenTextLayout)->Args({64, 0})->Args({512, 0})->Args({512, 2});

} // namespace

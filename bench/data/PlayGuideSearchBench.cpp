// The play guide's search over full tables (goal: under 1 ms a search): 197 pages, 90
// search words of double-byte text and 20 links from every word, 1,800 in all. The guide
// searches when the player presses Enter or its button, and when a help link opens it:
// this is the cost of one such search, for a text that half the words hold (many pages
// found) and for one no word holds.

#include "data/CDataReader.h"
#include "data/GameInfoTables.h"
#include "data/PlayGuideTables.h"
#include "tools/zrn/ZrnWriter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kGuideBenchLinksPerWord = 20;

std::map<std::string, std::vector<std::uint8_t>, std::less<>>& GuideBenchFiles() {
    static std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
    return files;
}

const std::vector<std::uint8_t>* GuideBenchSource(std::string_view path) {
    const auto found = GuideBenchFiles().find(path);
    return found == GuideBenchFiles().end() ? nullptr : &found->second;
}

// "\xB4\xDC\xB0\xE8" and "\xBA\xB8\xBB\xF3" are two double-byte words; every other word
// holds the first, with its number after it.
std::string GuideBenchWord(std::int32_t id) {
    return std::string(id % 2 == 0 ? "\xB4\xDC\xB0\xE8 " : "\xBA\xB8\xBB\xF3 ") + "Step " + std::to_string(id) +
           " \xC4\xF9\xBD\xBA\xC6\xAE";
}

PlayGuideTables MakeFullGuide() {
    ZrnWriter titles(BasicInfoTitleTab::kTableId);
    for (std::uint32_t i = 0; i < PlayGuideTables::kMaxCategories; ++i) {
        titles.AddRow(ZrnRowBuilder(64).U32(0, i).Text(4, 60, "Category " + std::to_string(i)));
    }
    ZrnWriter links(BasicInfoLinkTab::kTableId);
    for (std::int32_t id = 0; id < PlayGuideTables::kPageCount; ++id) {
        links.AddRow(ZrnRowBuilder(909)
                         .I32(0, id / 6)
                         .I32(4, id)
                         .Text(77, 256, "Page " + std::to_string(id))
                         .Text(333, 64, "Picture")
                         .Text(397, 512, std::string(400, 'x')));
    }
    ZrnWriter words(BasicInfoFindWordTab::kTableId);
    ZrnWriter finds(BasicInfoFindTab::kTableId);
    for (std::int32_t id = 0; id < PlayGuideTables::kWordCount; ++id) {
        words.AddRow(ZrnRowBuilder(40).I32(0, id).Text(4, 36, GuideBenchWord(id)));
        for (std::int32_t k = 0; k < kGuideBenchLinksPerWord; ++k) {
            finds.AddRow(ZrnRowBuilder(8).I32(0, (id * 7 + k * 13) % PlayGuideTables::kPageCount).I32(4, id));
        }
    }
    auto& files = GuideBenchFiles();
    files["ResSystem\\BasicInfoTitle.zrn"] = titles.Build();
    files["ResSystem\\BasicInfoLink.zrn"] = links.Build();
    files["ResSystem\\BasicInfoFindWord.zrn"] = words.Build();
    files["ResSystem\\BasicInfoFind.zrn"] = finds.Build();
    const CDataReader::FileSource previous = CDataReader::SetFileSource(GuideBenchSource);
    BasicInfoTitleTab::Load("ResSystem\\BasicInfoTitle.zrn");
    BasicInfoLinkTab::Load("ResSystem\\BasicInfoLink.zrn");
    BasicInfoFindWordTab::Load("ResSystem\\BasicInfoFindWord.zrn");
    BasicInfoFindTab::Load("ResSystem\\BasicInfoFind.zrn");
    CDataReader::SetFileSource(previous);
    PlayGuideTables tables;
    tables.Read();
    return tables;
}

void RunGuideSearch(benchmark::State& state, const std::string& text) {
    const PlayGuideTables tables = MakeFullGuide();
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<std::int32_t> pages = tables.Search(text);
        found = pages.size();
        benchmark::DoNotOptimize(pages.data());
    }
    state.counters["pages"] = static_cast<double>(found);
    BasicInfoTitleTab::ReleaseInstance();
    BasicInfoLinkTab::ReleaseInstance();
    BasicInfoFindWordTab::ReleaseInstance();
    BasicInfoFindTab::ReleaseInstance();
}

void BM_PlayGuideSearchHalfTheWords(benchmark::State& state) {
    RunGuideSearch(state, "\xB4\xDC\xB0\xE8");
}
BENCHMARK(BM_PlayGuideSearchHalfTheWords)->Unit(benchmark::kMicrosecond);

void BM_PlayGuideSearchNoWord(benchmark::State& state) {
    RunGuideSearch(state, "NOTHING");
}
BENCHMARK(BM_PlayGuideSearchNoWord)->Unit(benchmark::kMicrosecond);

} // namespace

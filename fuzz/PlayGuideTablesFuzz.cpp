// The play guide's five tables come from the data folder, which a player can change:
// whatever they hold, their reader keeps every page id inside 0-196 and every word id inside
// 0-89, a page's place inside its count, and a search hands out existing pages, each once.
//
// Input: chunks of {one byte choosing what follows, a 16-bit length, that many bytes}:
// choices 0-4 replace a table file (BasicInfoTitle, BasicInfoLink, BasicInfoFindWord,
// BasicInfoFind, BasicInfoFindUI) for this input, any other choice is a search text. The
// tables not replaced are the demo data's. After the chunks the tables are read and every
// question the guide window asks is asked: each page's place and neighbours, each category's
// first page, each topic's word, and a search for each word, each given text and each of
// their parts.

#include "data/CDataReader.h"
#include "data/GameInfoTables.h"
#include "data/PlayGuideTables.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoData.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace play_guide_tables_target {

namespace {

using fuzzing::Check;

constexpr std::array<const char*, 5> kGuideFiles = {"BasicInfoTitle.zrn", "BasicInfoLink.zrn", "BasicInfoFindWord.zrn",
                                                   "BasicInfoFind.zrn", "BasicInfoFindUI.zrn"};
constexpr std::string_view kGuideFolder = "ResSystem\\";

struct GuideFuzzState {
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> m_kDemo;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> m_kFiles;
};

const std::vector<std::uint8_t>* GuideFileSource(std::string_view path);

GuideFuzzState& State() {
    static GuideFuzzState state = [] {
        GuideFuzzState made;
        bool written = false;
        for (DemoFile& file : fuzzing::UseDemoData(false, written)) {
            for (const char* name : kGuideFiles) {
                if (file.m_kPath == std::string("ResSystem/") + name) {
                    made.m_kDemo[name] = file.m_kBytes;
                }
            }
        }
        Check(written && made.m_kDemo.size() == kGuideFiles.size());
        return made;
    }();
    return state;
}

const std::vector<std::uint8_t>* GuideFileSource(std::string_view path) {
    if (!path.starts_with(kGuideFolder)) {
        return nullptr;
    }
    const auto& files = State().m_kFiles;
    const auto found = files.find(path.substr(kGuideFolder.size()));
    return found == files.end() ? nullptr : &found->second;
}

void LoadGuideTables() {
    const std::string folder(kGuideFolder);
    // A file its loader refuses leaves no table: the guide reads that one as empty.
    BasicInfoTitleTab::Load(folder + kGuideFiles[0]);
    BasicInfoLinkTab::Load(folder + kGuideFiles[1]);
    BasicInfoFindWordTab::Load(folder + kGuideFiles[2]);
    BasicInfoFindTab::Load(folder + kGuideFiles[3]);
    BasicInfoFindUITab::Load(folder + kGuideFiles[4]);
}

void CheckSearch(const PlayGuideTables& tables, std::string_view text) {
    const std::vector<std::int32_t> pages = tables.Search(text);
    std::array<bool, PlayGuideTables::kPageCount> seen{};
    for (std::int32_t page : pages) {
        Check(page >= 0 && page < PlayGuideTables::kPageCount && tables.GetPage(page) != nullptr);
        Check(!seen[static_cast<std::size_t>(page)]);
        seen[static_cast<std::size_t>(page)] = true;
    }
}

void AskEverything(const PlayGuideTables& tables, const std::vector<std::string>& texts) {
    Check(tables.GetCategoryCount() <= PlayGuideTables::kMaxCategories);
    for (std::int32_t id = -1; id <= PlayGuideTables::kPageCount; ++id) {
        std::int32_t count = 0;
        const std::int32_t place = tables.GetPlaceOf(id, count);
        Check(place >= 0 && place <= count && count <= PlayGuideTables::kPageCount);
        Check((tables.GetPage(id) != nullptr) == (id >= 0 && id < PlayGuideTables::kPageCount && count > 0));
        for (const std::int32_t next : {tables.GetPreviousPage(id), tables.GetNextPage(id)}) {
            Check(next == -1 || tables.GetPage(next) != nullptr);
        }
    }
    for (std::int32_t category = -1; category <= tables.GetCategoryCount(); ++category) {
        const std::int32_t first = tables.GetFirstPageOf(category);
        Check(first == -1 || tables.GetPage(first)->m_iCategory == category);
    }
    for (std::int32_t word = -1; word <= PlayGuideTables::kWordCount; ++word) {
        CheckSearch(tables, tables.GetWord(word));
    }
    for (const std::string& text : texts) {
        CheckSearch(tables, text);
        CheckSearch(tables, PlayGuideTables::StripBlanks(text));
        CheckSearch(tables, tables.GetTopicWord(text));
        for (std::size_t cut = 1; cut < text.size() && cut < 4; ++cut) {
            CheckSearch(tables, std::string_view(text).substr(cut));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 65536, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    GuideFuzzState& state = State();
    state.m_kFiles = state.m_kDemo;
    std::vector<std::string> texts;
    for (std::size_t at = 0; at + 3 <= size;) {
        const std::uint8_t choice = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1] | std::size_t{data[at + 2]} << 8, size - at - 3);
        const std::uint8_t* bytes = data + at + 3;
        if (choice < kGuideFiles.size()) {
            state.m_kFiles[kGuideFiles[choice]].assign(bytes, bytes + length);
        } else {
            texts.emplace_back(reinterpret_cast<const char*>(bytes), length);
        }
        at += 3 + length;
    }
    // The replay program runs other targets in the same process: the file source is this
    // input's only while it loads.
    const CDataReader::FileSource previous = CDataReader::SetFileSource(GuideFileSource);
    LoadGuideTables();
    CDataReader::SetFileSource(previous);
    PlayGuideTables tables;
    tables.Read();
    AskEverything(tables, texts);
    return 0;
}

} // namespace play_guide_tables_target

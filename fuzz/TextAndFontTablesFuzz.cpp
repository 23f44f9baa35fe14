// The game's text tables ("TextData.zrn", "TextData2.zrn", "TextData3.zrn") and the font
// set ("FontSet.zrn") come from the data folder: whatever a file holds, its loader either
// refuses it or leaves a table whose lookups hand out terminated texts, and whose voice
// and sound names lie inside their rows; the font slots take their descriptions from the
// font set's rows with face names cut to whole characters of the longest face name.
//
// Input: one byte choosing the file (0-2 the text tables, 3 the font set), then the
// file's bytes, handed to the client's own loader through the table reader's file source.

#include "app/ResourcePaths.h"
#include "data/CDataReader.h"
#include "data/DataFileCheckList.h"
#include "data/TextData.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "ui/FontSlots.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace text_and_font_tables_target {

namespace {

using fuzzing::Check;

const char* const kTextAndFontFiles[] = {"TextData.zrn", "TextData2.zrn", "TextData3.zrn",
                                         "FontSet.zrn"};

struct TextAndFontState {
    std::string m_kPath;
    std::vector<std::uint8_t> m_kBytes;
};

TextAndFontState& State() {
    static TextAndFontState state;
    return state;
}

const std::vector<std::uint8_t>* TextAndFontSource(std::string_view path) {
    return path == State().m_kPath ? &State().m_kBytes : nullptr;
}

// Every row's text by its id, and ids around them; each text must be terminated.
template <class Tab> void RunTextTable(const std::string& path) {
    if (!Tab::Load(path)) {
        Tab::ReleaseInstance();
        return;
    }
    const Tab* table = Tab::GetInstance();
    Check(table != nullptr);
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < table->GetRowCount() && i < 64; ++i) {
        const TextDataType row = table->GetRow(i);
        for (const std::uint32_t id : {row.GetTextId(), row.GetTextId() + 1, row.GetTextId() - 1}) {
            const char* text = Tab::GetText(id);
            Check(text != nullptr);
            sum += static_cast<std::uint32_t>(std::strlen(text));
        }
        Check(row.GetVoiceName().size() <= TextDataType::kNameSize);
        Check(row.GetSoundName().size() <= TextDataType::kNameSize);
    }
    Check(table->GetEntryCount() == table->GetRowCount());
    volatile std::uint32_t kept = sum;
    (void)kept;
    Tab::ReleaseInstance();
    Check(*Tab::GetText(0) == '\0');
}

void RunFontSet() {
    if (!InitFontSlots()) {
        FontSetTab::ReleaseInstance();
        ResetFontSlots();
        return;
    }
    const FontSetTab* table = FontSetTab::GetInstance();
    Check(table != nullptr);
    for (std::uint32_t i = 0; i < table->GetRowCount() && i < 64; ++i) {
        const DataRow row = table->GetRow(i);
        const std::string key(row.Text(0, FontSetTab::kKeySize));
        const DataRow found = FindFontSet(key + "_more");
        Check(static_cast<bool>(found));
        const FontDesc desc = MakeFontDesc(row);
        Check(desc.m_kFaceName.size() <= kMaxFaceNameLength);
        Check(desc.m_iHeight >= 0 && desc.m_iHeight <= 255);
    }
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
        Check(GetFontDesc(slot).m_kFaceName.size() <= kMaxFaceNameLength);
    }
    FontSetTab::ReleaseInstance();
    ResetFontSlots();
}

} // namespace

// Longest input: a text table of about a thousand texts (the demo's main table, the seed,
// is past 64 KiB).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 131072);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        fuzzing::PrivateDataRoot();
        InitResourcePaths();
        CDataReader::SetFileSource(TextAndFontSource);
        return true;
    }();
    (void)started;
    if (size == 0) {
        return 0;
    }
    const std::uint8_t file = data[0] % 4;
    State().m_kPath = std::string(GetSystemResourcePath()) + kTextAndFontFiles[file];
    State().m_kBytes.assign(data + 1, data + size);
    // Every load registers its digest; the list takes as many as one start-up loads.
    DataFileCheckList::Instance().Reset();
    switch (file) {
    case 0:
        RunTextTable<TextData>(State().m_kPath);
        break;
    case 1:
        RunTextTable<TextData2>(State().m_kPath);
        break;
    case 2:
        RunTextTable<TextData3>(State().m_kPath);
        break;
    default:
        RunFontSet();
        break;
    }
    return 0;
}

} // namespace text_and_font_tables_target

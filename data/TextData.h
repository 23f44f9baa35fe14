#pragma once
// The localized texts: every text the program shows comes from "TextData.zrn",
// "TextData2.zrn" or "TextData3.zrn", addressed by a 32-bit text id. Fetching a text
// also plays the voice and the interface sound its row names.

#include "data/ITableBase.h"

#include <deque>
#include <string>
#include <vector>

// Row view shared by the three text tables.
class TextDataType : public DataRow {
public:
    using DataRow::DataRow;
    static constexpr std::size_t kVoiceOffset = 4;
    static constexpr std::size_t kSoundOffset = 36;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kTextOffset = 68;

    std::uint32_t GetTextId() const { return U32(0); }
    // "None" means no voice (no sound).
    std::string_view GetVoiceName() const { return Text(kVoiceOffset, kNameSize); }
    std::string_view GetSoundName() const { return Text(kSoundOffset, kNameSize); }
    std::string_view GetText() const { return Text(kTextOffset); }
};
using TextDataType2 = TextDataType;
using TextDataType3 = TextDataType;

// One row of the sorted lookup array: the texts point into the table's file buffer.
struct TextDataEntry {
    std::uint32_t m_uiTextId;
    const char* m_pcText;
    std::string_view m_kVoiceName;
    std::string_view m_kSoundName;
};

// What the three text tables share; `Tab` is the concrete table.
template <class Tab> class TextDataTable : public ITableBase<TextDataType, Tab> {
public:
    static constexpr std::uint32_t kTableId = 385;

    // Makes the instance when needed, loads the file, checks table id 385, keeps the
    // path and builds the lookup array.
    static bool Load(std::string_view path) {
        return ITableBase<TextDataType, Tab>::LoadTable(path, kTableId);
    }

    // The text of `textId`, "" when the table lacks it (or is not loaded). A found row
    // plays its voice, then its sound, unless they are "None".
    static const char* GetText(std::uint32_t textId);

    // Frees the lookup array.
    void OnRelease() override { ClearIndex(); }
    // Fills the lookup array from the rows and sorts it by text id (unsigned).
    bool BuildIndex() override;

    std::size_t GetEntryCount() const { return m_kEntries.size(); }

protected:
    void ClearIndex() override {
        m_kEntries.clear();
        m_kOwnedTexts.clear();
    }

private:
    std::vector<TextDataEntry> m_kEntries;
    // Copies of texts that lack their terminator inside the row (a damaged file), so that
    // every text handed out is terminated.
    std::deque<std::string> m_kOwnedTexts;
};

class TextData : public TextDataTable<TextData> {};
class TextData2 : public TextDataTable<TextData2> {};
class TextData3 : public TextDataTable<TextData3> {};

extern template class TextDataTable<TextData>;
extern template class TextDataTable<TextData2>;
extern template class TextDataTable<TextData3>;

#pragma once
// The three filter tables and the checks built on them: "SlanderFilter.zrn" replaces
// offensive words in chat text, "EmotionFilter.zrn" turns words in chat text into emote
// actions, "BadNameFilter.zrn" refuses character names. All lie in "ResSystem\".

#include "data/ITableBase.h"

#include <string_view>

// Row views: a 32-byte word, then the replacement text, the action name or the match kind.
class SlanderFilter : public DataRow {
public:
    using DataRow::DataRow;
    std::string_view GetWord() const { return Text(0, 32); }
    std::string_view GetReplacement() const { return Text(32); }
};

class EmotionFilter : public DataRow {
public:
    using DataRow::DataRow;
    std::string_view GetWord() const { return Text(0, 32); }
    std::string_view GetActionName() const { return Text(32); }
};

class BadNameFilter : public DataRow {
public:
    using DataRow::DataRow;
    enum Kind : std::uint32_t { kWholeName = 0, kAnywhere = 1 };
    std::string_view GetWord() const { return Text(0, 32); }
    std::uint32_t GetKind() const { return U32(32); }
};

class SlanderFilterTable : public ITableBase<SlanderFilter, SlanderFilterTable> {
public:
    static constexpr std::uint32_t kTableId = 44;
    static constexpr const char* kPath = "ResSystem\\SlanderFilter.zrn";
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

class EmotionFilterTable : public ITableBase<EmotionFilter, EmotionFilterTable> {
public:
    static constexpr std::uint32_t kTableId = 44;
    static constexpr const char* kPath = "ResSystem\\EmotionFilter.zrn";
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

class BadNameFilterTable : public ITableBase<BadNameFilter, BadNameFilterTable> {
public:
    static constexpr std::uint32_t kTableId = 18;
    static constexpr const char* kPath = "ResSystem\\BadNameFilter.zrn";
    static bool Load(std::string_view path) { return LoadTable(path, kTableId); }
};

class TextFilterTable {
public:
    // Runs the emotion filters over the text (punctuation kept): every occurrence of an
    // emotion word sends its emote. The text is not changed. The list is built on first
    // use; a missing table makes it empty.
    static void FilterEmotion(const char* text);
};

// The chat text with slander words replaced (punctuation removed for matching). The list
// is built on first use; without its table every text passes unchanged. The result lives
// in the list's buffer until the next call; a text of 512 bytes or more is returned as
// it is.
const char* FilterSlanderText(const char* text);

// True when the character name must be refused: a whole-name word equals it ignoring
// case, or an anywhere word occurs in it. Without the name table, and for names of 128
// bytes or more, every name is refused.
bool IsBadName(const char* name);

// True when the text is null, empty, or begins or ends with a blank.
bool IsEmptyOrBlankEdged(const char* text);

// Loads "SlanderFilter.zrn" and frees it again, to prove at start-up that it is readable.
bool CheckSlanderFilterFile();

// Forgets the built lists and the name table, so the next use builds them again.
void ResetTextFilters();

#pragma once
// Chat text filters. A filter list runs each of its filters over a prepared copy of the
// text (the match text: upper-cased, punctuation removed on request) and maps every
// match back to the typed text through a position map, so a replacement covers exactly
// the typed span, punctuation included. Code page 949 double-byte characters are kept
// whole. Main thread only: a list's buffer holds the last text filtered.

#include "engine/core/NiTPointerList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The filter punctuation: "`~!#$^&*()_+|-=\[]{};':",.<>/?". Bytes of double-byte
// characters are never punctuation.
bool IsFilterPunctuation(std::uint8_t byte);

class TextFilterBuffer {
public:
    // The texts hold at most kSize - 1 bytes and a terminator.
    static constexpr std::size_t kSize = 512;

    // Copies the text and builds the match text and the position map. False for a text
    // of kSize bytes or more, which is not taken.
    bool Prepare(const char* text, bool dropPunctuation);

    const char* GetSource() const { return m_acSource; }
    std::size_t GetSourceLength() const { return m_uiSourceLength; }
    std::string_view GetMatchText() const { return {m_acMatch, m_uiMatchLength}; }

    // The source text, the text as matched, and for each match-text byte the index of
    // the source byte it came from.
    char m_acSource[kSize] = {};
    char m_acMatch[kSize] = {};
    std::uint16_t m_ausMap[kSize] = {};
    std::size_t m_uiSourceLength = 0;
    std::size_t m_uiMatchLength = 0;
};

class TextFilter {
public:
    // The pattern is the word upper-cased.
    explicit TextFilter(std::string_view word);

    // Called for each occurrence of the pattern in the match text, at `position`.
    virtual void OnMatch(TextFilterBuffer& buffer, std::size_t position,
                         const std::string& pattern);
    virtual ~TextFilter() = default;

    // Finds each occurrence of the pattern (from just after the previous one) and calls
    // OnMatch for it. An empty pattern matches nothing.
    void Apply(TextFilterBuffer& buffer);

    const std::string& GetPattern() const { return m_kPattern; }

protected:
    std::string m_kPattern;
};

// Replaces whole-word occurrences of its word by its replacement text.
class TextFilterReplace : public TextFilter {
public:
    TextFilterReplace(std::string_view word, std::string_view replacement)
        : TextFilter(word), m_kReplacement(replacement) {}

    void OnMatch(TextFilterBuffer& buffer, std::size_t position,
                 const std::string& pattern) override {
        Replace(buffer, position, pattern);
    }
    // Replaces the source span of the match at match-text index `position` when it
    // passes the whole-word rule, and blanks the match in the match text so that no
    // later filter matches it again. A replacement that would make the text longer than
    // kSize - 1 bytes is refused.
    void Replace(TextFilterBuffer& buffer, std::size_t position, const std::string& pattern);

    const std::string& GetReplacement() const { return m_kReplacement; }

private:
    std::string m_kReplacement;
};

// A filter list and its buffer. The list owns its filters.
class TextFilterList {
public:
    TextFilterList() = default;
    TextFilterList(const TextFilterList&) = delete;
    TextFilterList& operator=(const TextFilterList&) = delete;
    ~TextFilterList() { Clear(); }

    void Add(TextFilter* filter) { m_kFilters.AddTail(filter); }
    void Clear();
    unsigned int GetCount() const { return m_kFilters.GetSize(); }

    NiTList<TextFilter*> m_kFilters;
    TextFilterBuffer m_kBuffer;
};

// Prepares the buffer and runs every filter in list order. Returns the filtered text (the
// list's buffer), or `text` itself, unfiltered, when it is too long to take.
const char* ApplyTextFilters(TextFilterList& list, const char* text, bool dropPunctuation);

/*
 * Replaces listed words in a CP949 text while leaving the rest as typed. Prepare makes two copies:
 * the source text, and an upper-case match text, optionally without punctuation, whose map gives
 * the source offset of each byte. Each filter searches the match text and reports its hits to
 * OnMatch; Replace then edits the source through the map. Both texts and the map must stay in
 * step, because later hits and later filters use them again.
 */
#include "data/TextFilter.h"

#include "platform/Cp949.h"

#include <array>
#include <cstring>

bool IsFilterPunctuation(std::uint8_t byte) {
    static const std::array<bool, 256> flags = [] {
        std::array<bool, 256> table{};
        for (const char* c = "`~!#$^&*()_+|-=\\[]{};':\",.<>/?"; *c; ++c) {
            table[static_cast<std::uint8_t>(*c)] = true;
        }
        return table;
    }();
    return flags[byte];
}

bool TextFilterBuffer::Prepare(const char* text, bool dropPunctuation) {
    const std::size_t length = strnlen(text, kSize);
    if (length >= kSize) {
        return false;
    }
    std::memcpy(m_acSource, text, length);
    m_acSource[length] = '\0';
    m_uiSourceLength = length;
    const std::string_view source(m_acSource, length);
    std::size_t m = 0;
    for (std::size_t k = 0; k < length;) {
        // Both bytes of a double-byte character are copied together, so its second byte is never
        // tested as punctuation.
        if (platform::Cp949CharLength(source, k) == 2) {
            m_acMatch[m] = m_acSource[k];
            m_ausMap[m++] = static_cast<std::uint16_t>(k);
            m_acMatch[m] = m_acSource[k + 1];
            m_ausMap[m++] = static_cast<std::uint16_t>(k + 1);
            k += 2;
            continue;
        }
        if (!dropPunctuation || !IsFilterPunctuation(static_cast<std::uint8_t>(m_acSource[k]))) {
            m_acMatch[m] = m_acSource[k];
            m_ausMap[m++] = static_cast<std::uint16_t>(k);
        }
        ++k;
    }
    m_acMatch[m] = '\0';
    m_uiMatchLength = m;
    // The upper-casing works in place after the map is built, which relies on every byte keeping
    // its position.
    platform::Cp949ToUpper(m_acMatch, m);
    return true;
}

// The pattern is upper-cased like the match text, which makes the search ignore case.
TextFilter::TextFilter(std::string_view word) : m_kPattern(platform::Cp949ToUpper(word)) {}

void TextFilter::OnMatch(TextFilterBuffer&, std::size_t, const std::string&) {}

void TextFilter::Apply(TextFilterBuffer& buffer) {
    if (m_kPattern.empty()) {
        return;
    }
    std::size_t position = platform::Cp949Find(buffer.GetMatchText(), m_kPattern, 0);
    while (position != std::string_view::npos) {
        OnMatch(buffer, position, m_kPattern);
        // The search goes on behind the hit; this works because Replace never changes the length
        // of the match text.
        position =
            platform::Cp949Find(buffer.GetMatchText(), m_kPattern, position + m_kPattern.size());
    }
}

void TextFilterReplace::Replace(TextFilterBuffer& buffer, std::size_t position,
                                const std::string& pattern) {
    const std::size_t n = pattern.size();
    const std::size_t total = buffer.m_uiMatchLength;
    if (n == 0 || position >= total || n > total - position) {
        return;
    }
    char* source = buffer.m_acSource;
    std::uint16_t* map = buffer.m_ausMap;
    const std::size_t first = map[position];
    const std::size_t last = map[position + n - 1];

    // Whole words only: the match is the whole text, or starts at a blank, or is followed
    // by a blank; a match at the end of the text needs a blank before it (or to start at
    // one of the first two bytes).
    bool whole = n == total || source[first] == ' ';
    if (!whole) {
        // The map skips dropped punctuation: for "ab! c" and the pattern "AB", the byte tested is
        // the blank at offset 3, not the "!".
        if (position + n < total) {
            whole = source[map[position + n]] == ' ';
        } else {
            whole = position <= 1 || source[map[position - 1]] == ' ';
        }
    }
    if (!whole) {
        return;
    }

    // The span is counted in source bytes and includes punctuation dropped inside the match. In
    // "a.b c" the pattern "AB" covers offsets 0 to 2, span 3; with "**" the new length is 5 - 3 +
    // 2 = 4, the later map entries drop by 1 and the text becomes "** c".
    const std::size_t span = last - first + 1;
    const std::size_t replacement = m_kReplacement.size();
    const std::size_t newLength = buffer.m_uiSourceLength - span + replacement;
    // The terminator needs a byte too, so a result of kSize or more leaves this match as it was.
    if (newLength >= TextFilterBuffer::kSize) {
        return;
    }
    if (replacement != span) {
        // The tail after the match (with its terminator) moves, and so do the map entries
        // of the match-text bytes after the match.
        std::memmove(source + first + replacement, source + last + 1,
                     buffer.m_uiSourceLength - last);
        const long growth = static_cast<long>(replacement) - static_cast<long>(span);
        for (std::size_t k = position + n; k < total; ++k) {
            map[k] = static_cast<std::uint16_t>(static_cast<long>(map[k]) + growth);
        }
        buffer.m_uiSourceLength = newLength;
    }
    // Blanking the word keeps later filters from finding it again, and writing exactly n bytes
    // keeps the map indexes valid.
    std::memset(buffer.m_acMatch + position, ' ', n);
    std::memcpy(source + first, m_kReplacement.data(), replacement);
}

void TextFilterList::Clear() {
    while (!m_kFilters.IsEmpty()) {
        // The list owns its filters, so they must come from new and not be deleted elsewhere.
        delete m_kFilters.RemoveHead();
    }
}

const char* ApplyTextFilters(TextFilterList& list, const char* text, bool dropPunctuation) {
    if (!text) {
        return "";
    }
    if (!list.m_kBuffer.Prepare(text, dropPunctuation)) {
        return text;
    }
    // Filters run in list order, each on the text the earlier ones left.
    for (auto pos = list.m_kFilters.GetHeadPos(); pos;) {
        TextFilter* filter = list.m_kFilters.GetNext(pos);
        filter->Apply(list.m_kBuffer);
    }
    // The result lies in the list's own buffer and is overwritten by the next call with the same
    // list.
    return list.m_kBuffer.m_acSource;
}

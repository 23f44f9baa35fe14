#include "ui/RkFont.h"

#include "ui/ColorMarkup.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The starts of the most recent characters of a line, newest last.
class RecentStarts {
public:
    void Add(const char* p) {
        m_apStarts[m_uiNext % m_apStarts.size()] = p;
        ++m_uiNext;
    }
    std::size_t GetCount() const { return std::min<std::size_t>(m_uiNext, m_apStarts.size()); }
    // 0 is the newest.
    const char* Get(std::size_t back) const {
        return m_apStarts[(m_uiNext - 1 - back) % m_apStarts.size()];
    }

private:
    std::array<const char*, RkFont::kLookBackBytes + 7> m_apStarts{};
    std::size_t m_uiNext = 0;
};

// Where the line ends when the character at `p` (`bytes` long, the newest recorded start)
// did not fit: at a space that starts the next line, `kLookBackBytes` back at most;
// before the character when the look-back runs out of the line first.
const char* LookBack(const char* pcText, const char* p, int bytes, const RecentStarts& starts) {
    const char* end = p + bytes;
    const char* pos = end;
    for (std::size_t back = 0; back < starts.GetCount(); ++back) {
        const char* start = starts.Get(back);
        if (end - start > RkFont::kLookBackBytes) {
            return pos;
        }
        pos = start;
        if (pos != p && *pos == ' ' && pos > pcText) {
            return pos; // the space begins the next line
        }
    }
    // The start of the line: the line ends before the character, and holds at least one.
    return p > pcText ? p : end;
}

} // namespace

bool RkFont::GetTextExtent(const char* pcText, int n, SpSize& kSize) {
    if (MeasureText(pcText, n, kSize, 0, false, false, nullptr)) {
        return true;
    }
    kSize = SpSize{};
    platform::FontDC* dc = GetDC();
    if (!pcText || !dc) {
        return false;
    }
    const std::size_t length = strnlen(pcText, static_cast<std::size_t>(std::max(n, 0)));
    int width = 0;
    int height = 0;
    dc->GetTextExtent(std::string_view(pcText, length), width, height);
    if (const int outline = GetOutlineWidth(); outline > 0) {
        height += 2 * outline;
        for (std::size_t i = 0; i < length;) {
            const int bytes = ColorMarkup::CharLength(pcText + i);
            if (pcText[i] != ' ') {
                width += 2 * outline;
            }
            i += static_cast<std::size_t>(bytes);
        }
    }
    kSize = SpSize{width, height};
    return true;
}

const char* RkFont::FindLineEnd(const char* pcText, int iWidth, bool bMarkup) {
    if (!pcText || *pcText == '\0') {
        return nullptr;
    }
    const int maxPages = GetMaxPages();
    RecentStarts starts;
    long long lineWidth = 0;
    const char* p = pcText;
    bool afterTag = false;
    while (*p) {
        if (bMarkup && *p == '{' && !afterTag) {
            // Everything up to and including the second comma is hidden.
            int commas = 0;
            ++p;
            while (*p && commas < 2) {
                commas += *p == ',';
                p += ColorMarkup::CharLength(p);
            }
            afterTag = true;
            continue;
        }
        afterTag = false;
        const int bytes = ColorMarkup::CharLength(p);
        starts.Add(p);
        switch (*p) {
        case ' ':
        case '\t': {
            lineWidth += GetSpaceWidth();
            ++p;
            if (lineWidth > iWidth || !WordFits(p, static_cast<int>(iWidth - lineWidth))) {
                return p;
            }
            continue;
        }
        case '\r':
            ++p;
            continue;
        case '\n':
            return p + 1;
        default:
            break;
        }
        const FontBucket* glyph = GetGlyph(std::string_view(p, static_cast<std::size_t>(bytes)));
        if (!glyph || glyph->m_ucPage >= maxPages) {
            return nullptr;
        }
        if (lineWidth + glyph->m_ucWidth > iWidth) {
            return LookBack(pcText, p, bytes, starts);
        }
        lineWidth += glyph->m_ucWidth;
        p += bytes;
    }
    return p;
}

/*
 * Shortens a window's CP949 text to a byte limit or to its pixel width, and passes on clicks and
 * hovering. SetText keeps the full text and may hand it to Abbreviate, which takes the leading
 * part, strips the markup to measure it, works out a limit and builds the cut text in a plain or a
 * tagged form. Measuring and cutting read tags through the same helper, so both skip the same tag
 * words. Abbreviate also switches the tooltip and the enabled state, and ProcessInput checks that
 * state before it claims the mouse-over window.
 */
#include "ui/RkWinAbbreviateText.h"

#include "platform/Cp949.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

#include <algorithm>
#include <cstring>

NiImplementRTTI(RkWinAbbreviateText, RkWinText);

namespace {

constexpr char kDots[] = "...";
constexpr std::size_t kDotsLength = 3;
constexpr std::size_t kMaxKeywordBytes = 63;
// Bytes of a text that take part in shortening.
constexpr std::size_t kTextRoom = RkWinAbbreviateText::kBufferSize - 1;
// Room of the shortened part: "}", "..." and the terminator come after it.
constexpr std::size_t kShortRoom = RkWinAbbreviateText::kBufferSize - 1 - 1 - kDotsLength;

// Only a tag with one of these names counts as a known colour tag. With another name, what follows
// the name is handled as ordinary text.
const char* const kShortenedColors[] = {"red", "blue", "yellow", "lightblue", "lightgreen"};

// A lead byte right before the terminator counts as one byte, so a walk over a C string cannot
// step past its end. Callers step by this size to keep both halves of a character together.
std::size_t AbbreviateCharBytes(const char* p) {
    return platform::IsCp949Lead(*p) && p[1] != '\0' ? 2 : 1;
}

bool AbbreviateEqualsNoCase(const std::string& a, const char* b) {
    const std::size_t length = std::strlen(b);
    if (a.size() != length) {
        return false;
    }
    // The sizes are equal here, so one index is valid for both strings. Only A to Z are folded,
    // without regard to the locale.
    for (std::size_t i = 0; i < length; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool IsShortenedColor(const std::string& name) {
    return std::any_of(std::begin(kShortenedColors), std::end(kShortenedColors),
                       [&](const char* color) { return AbbreviateEqualsNoCase(name, color); });
}

// Reads a tag word up to the next "," (blanks dropped, at most 63 bytes kept); `p` moves
// past the ",", or stays at the end of the text.
std::string ReadTagWord(const std::string& text, std::size_t& p) {
    std::string word;
    for (; p < text.size() && text[p] != ','; ++p) {
        if (text[p] != ' ' && text[p] != '\t' && word.size() < kMaxKeywordBytes) {
            word += text[p];
        }
    }
    if (p < text.size()) {
        ++p;
    }
    return word;
}

// Where a colour tag's known colour name ends, when the tag at `p` (just after its "{")
// is one: the position after the name's ",".
bool ReadShortenedColorTag(const std::string& text, std::size_t& p, std::string* header) {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) {
        ++p;
    }
    // The words are consumed even when the tag turns out to be unknown: `p` is not moved back, so
    // the caller goes on after the last word read.
    const std::string keyword = ReadTagWord(text, p);
    if (!AbbreviateEqualsNoCase(keyword, "color")) {
        return false;
    }
    if (header) {
        *header += "color,";
    }
    const std::string name = ReadTagWord(text, p);
    if (!IsShortenedColor(name)) {
        return false;
    }
    if (header) {
        *header += name + ",";
    }
    return true;
}

// The text without markup and line breaks; `hadTag` tells whether it had a "{".
std::string PlainCopy(const std::string& text, bool& hadTag) {
    // For example, "{color,red,Hero}" gives "Hero" and sets `hadTag`. A "}" is dropped wherever it
    // stands, with or without an open tag.
    std::string plain;
    hadTag = false;
    for (std::size_t p = 0; p < text.size();) {
        const char c = text[p];
        if (c == '\r' || c == '\n' || c == '}') {
            ++p;
        } else if (c == '{') {
            hadTag = true;
            ++p;
            ReadShortenedColorTag(text, p, nullptr);
        } else {
            const std::size_t bytes = AbbreviateCharBytes(text.c_str() + p);
            plain.append(text, p, bytes);
            p += bytes;
        }
    }
    return plain;
}

// The first `limit` bytes (double-byte characters whole) and "...".
std::string ShortPlain(const std::string& plain, std::size_t limit) {
    // A byte limit can be larger than the buffer, so it is capped at 128 - 1 - 1 - 3 = 123 bytes,
    // which leaves room for the dots.
    limit = std::min(limit, kShortRoom);
    std::string out;
    for (std::size_t p = 0; p < plain.size();) {
        const std::size_t bytes = AbbreviateCharBytes(plain.c_str() + p);
        // A character that would pass the limit is left out whole: with a limit of 5 and three
        // double-byte characters, two are kept (4 bytes), since the third would end at 6.
        if (out.size() + bytes > limit) {
            break;
        }
        out.append(plain, p, bytes);
        p += bytes;
    }
    return out + kDots;
}

// The text cut after `limit` visible bytes with its colour tags kept: the character that
// passes the limit stays, an open tag is closed, and "..." follows.
std::string ShortMarked(const std::string& text, std::size_t limit) {
    std::string out;
    // Counts visible bytes only; tag words and braces are not added. With a limit of 5,
    // "{color,red,abcdefgh}" becomes "{color,red,abcdef}...": "f" brings the count to 6, is still
    // copied, and then the tag is closed.
    std::size_t count = 0;
    bool copying = true;
    // Whatever is copied must leave room for "}", "..." and the terminator.
    const auto put = [&](const std::string& piece) {
        // Once a piece does not fit, copying stops for good, so a shorter piece later on cannot
        // slip in after a gap.
        if (out.size() + piece.size() > kShortRoom) {
            copying = false;
        }
        if (copying) {
            out += piece;
        }
    };
    for (std::size_t p = 0; p < text.size();) {
        const char c = text[p];
        if (c == '\r' || c == '\n') {
            ++p;
            continue;
        }
        if (c == '{') {
            put("{");
            ++p;
            std::string header;
            const bool known = ReadShortenedColorTag(text, p, &header);
            // "color," has 6 characters and is added as soon as the keyword matches, so the length
            // tells a matched keyword from an unknown one. For a known tag, the rest from position
            // 6 is the name with its comma, such as "red,".
            if (header.size() >= 6) {
                put("color,"); // the keyword is kept even when the colour name is not
            }
            if (!known) {
                continue; // what follows is ordinary text
            }
            put(header.substr(6));
            while (p < text.size() && text[p] != '}') {
                const std::size_t bytes = AbbreviateCharBytes(text.c_str() + p);
                count += bytes;
                const bool passes = count > limit;
                put(text.substr(p, bytes));
                // The closing brace is added directly, not through `put`, because `kShortRoom`
                // already keeps a byte for it. Clearing `copying` then keeps the tag's own "}"
                // from being copied a second time.
                if (passes && copying) {
                    out += '}';
                    copying = false;
                }
                p += bytes;
            }
            continue;
        }
        if (c == '}') {
            put("}");
            ++p;
            continue;
        }
        const std::size_t bytes = AbbreviateCharBytes(text.c_str() + p);
        count += bytes;
        put(text.substr(p, bytes));
        if (count > limit) {
            copying = false;
        }
        p += bytes;
    }
    // The loop runs on to the end after copying has stopped, but the dots depend only on the
    // visible count having passed the limit.
    if (count > limit) {
        out += kDots;
    }
    return out;
}

// At most the first 127 bytes of a text, double-byte characters whole.
std::string TakePart(const char* text) {
    std::string part;
    for (const char* p = text; *p;) {
        const std::size_t bytes = AbbreviateCharBytes(p);
        if (part.size() + bytes > kTextRoom) {
            break;
        }
        part.append(p, bytes);
        p += bytes;
    }
    return part;
}

} // namespace

// With 8-pixel characters and a width of 100, 12 bytes fit (96 pixels), as a 13th would reach 104.
// If a character cannot be measured, the count so far is returned.
int CountBytesThatFit(RkFont* pkFont, const char* pcText, int iWidth) {
    if (!pkFont || !pcText) {
        return 0;
    }
    long long sum = 0;
    int count = 0;
    // The margin of 2 keeps `count` from overflowing when a double-byte character is added; the
    // 64-bit `sum` does the same for the widths.
    for (const char* p = pcText; *p && count < INT32_MAX - 2;) {
        const auto bytes = static_cast<int>(AbbreviateCharBytes(p));
        SpSize size;
        if (!pkFont->GetTextExtent(p, bytes, size)) {
            break;
        }
        if (sum + size.cx > iWidth) {
            break;
        }
        sum += size.cx;
        count += bytes;
        p += bytes;
    }
    return count;
}

RkWinAbbreviateText* RkWinAbbreviateText::New(std::int32_t x, std::int32_t y, std::uint32_t w,
                                              std::uint32_t h, RkFont* pkFont, NiNode* pkParent,
                                              const char* pcName, std::int32_t iId,
                                              std::uint32_t uiByteLimit, bool bTooltip,
                                              RkWin* pkTooltipWin, std::int32_t iWidthReserve) {
    return NewRegisteredWindow<RkWinAbbreviateText>([&](RkWinAbbreviateText& kWin) {
        return kWin.Create(x, y, w, h, pkFont, pkParent, pcName, iId, uiByteLimit, bTooltip,
                           pkTooltipWin, iWidthReserve);
    });
}

bool RkWinAbbreviateText::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                 RkFont* pkFont, NiNode* pkParent, const char* pcName,
                                 std::int32_t iId, std::uint32_t uiByteLimit, bool bTooltip,
                                 RkWin* pkTooltipWin, std::int32_t iWidthReserve) {
    if (!RkWin::Create(x, y, w, h, pkParent, pcName, iId)) {
        return false;
    }
    if (pkFont) {
        MakeTextGeometry(pkFont);
    }
    m_uiByteLimit = uiByteLimit;
    m_bTooltip = bTooltip;
    // Kept as a bare pointer and used again whenever a text is shortened, so the tooltip window
    // must stay alive as long as texts are set here.
    m_pkFullTextTooltip = pkTooltipWin;
    m_iWidthReserve = iWidthReserve;
    if (m_bTooltip) {
        Enable(true);
    }
    return true;
}

void RkWinAbbreviateText::SetText(const char* pcText) {
    if (!pcText) {
        return;
    }
    // Stored before the geometry check, so GetText returns the new text even when there is nothing
    // to draw it with. A null text leaves the previous one in place.
    m_kFullText = pcText;
    if (!m_spText) {
        return;
    }
    // With neither the tooltip switch nor a byte limit, the text is shown as it is and the tooltip
    // and enabled state stay untouched.
    if (m_bTooltip || m_uiByteLimit != 0) {
        char acShort[kBufferSize];
        if (Abbreviate(pcText, acShort)) {
            RkWinText::SetText(acShort);
        } else {
            RkWinText::SetText("");
            RkWinText::SetText(pcText);
        }
        return;
    }
    RkWinText::SetText(pcText);
}

bool RkWinAbbreviateText::Abbreviate(const char* pcText, char (&acOut)[kBufferSize]) {
    acOut[0] = '\0';
    const std::string text = TakePart(pcText ? pcText : "");
    // The length of the whole text, not of the part taken. An untagged text of 200 bytes is
    // therefore shortened even if the 127 bytes measured all fit the width.
    long long total = static_cast<long long>(std::strlen(pcText ? pcText : ""));
    bool hadTag = false;
    const std::string plain = PlainCopy(text, hadTag);
    long long limit = 0;
    if (m_uiByteLimit != 0) {
        limit = m_uiByteLimit;
    } else {
        // The width limit counts bytes of the plain copy, so a tagged text must be compared by its
        // plain length; otherwise its tag bytes would make it look too long.
        if (hadTag) {
            total = static_cast<long long>(plain.size());
        }
        limit = CountBytesThatFit(GetFont(), plain.c_str(), GetWidth() - m_iWidthReserve);
    }
    // A limit of 0 also ends here, for instance without a font or when not even the first
    // character fits: the text is then left whole instead of becoming bare dots.
    if (limit <= 0 || limit >= total) {
        SetTooltipWin(nullptr);
        Enable(false);
        return false;
    }
    const std::string shortened = hadTag ? ShortMarked(text, static_cast<std::size_t>(limit))
                                         : ShortPlain(plain, static_cast<std::size_t>(limit));
    // Depends on the tooltip window alone, not on the tooltip switch, so a window with just a byte
    // limit can have a tooltip too. It receives the full text, tags included.
    if (m_pkFullTextTooltip) {
        SetTooltipWin(m_pkFullTextTooltip);
        SetTooltipText(pcText);
    }
    Enable(true);
    const std::size_t length = std::min(shortened.size(), kBufferSize - 1);
    std::memcpy(acOut, shortened.data(), length);
    acOut[length] = '\0';
    return true;
}

void RkWinAbbreviateText::ProcessInput(bool& bTook) {
    if (!IsActive()) {
        return;
    }
    bTook = IsInside(ms_iMouseX, ms_iMouseY);
    // A press arms the window wherever the mouse is. A release inside disarms it before the
    // message goes out, so one press gives at most one message.
    if (ms_kLButtonPressed.IsSet()) {
        m_bArmed = true;
    }
    if (ms_kLButtonReleased.IsSet() && bTook && m_bArmed) {
        m_bArmed = false;
        // Without a window as parent the click is dropped, though the window is disarmed all the
        // same. Otherwise its own handler runs first, then the message goes up. The point lives on
        // the stack, so a receiver must copy it to keep it.
        if (RkWin::FromObject(GetParent())) {
            std::int32_t aiPoint[2] = {ms_iMouseX, ms_iMouseY};
            OnMessage(MSG_LBUTTON_RELEASED, aiPoint, this);
            Send(MSG_LBUTTON_RELEASED, aiPoint, ROUTE_UP);
        }
    }
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    // The first window to claim the mouse-over place keeps it; a later one does not replace it
    // here. A text that fits has disabled the window, so it makes no claim.
    if (bTook && m_bHoverTarget && IsEnabled() && pkMgr && !pkMgr->GetMouseOverWin()) {
        pkMgr->SetMouseOverWin(this);
    }
}

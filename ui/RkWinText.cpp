/*
 * Puts a single text geometry inside a window and passes text, font, colour and alignment on to
 * it. Create makes the base window first and the geometry only when a font is given; without one
 * m_spText stays null and the setters have no effect. Formatted and wrapped texts are prepared as
 * plain strings here and then take the same way through SetText.
 */
#include "ui/RkWinText.h"

#include "platform/Cp949.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

NiImplementRTTI(RkWinText, RkWin);

RkWinText* RkWinText::New(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                          RkFont* pkFont, NiNode* pkParent, const char* pcName, std::int32_t iId) {
    return NewRegisteredWindow<RkWinText>(
        [&](RkWinText& kWin) { return kWin.Create(x, y, w, h, pkFont, pkParent, pcName, iId); });
}

bool RkWinText::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                       RkFont* pkFont, NiNode* pkParent, const char* pcName, std::int32_t iId) {
    // The base window comes first because the geometry's clip is taken from its client rectangle.
    if (!RkWin::Create(x, y, w, h, pkParent, pcName, iId)) {
        return false;
    }
    if (pkFont) {
        MakeTextGeometry(pkFont);
    }
    return true;
}

void RkWinText::MakeTextGeometry(RkFont* pkFont) {
    // An earlier geometry is detached while m_spText still points to it; otherwise it would remain
    // a child and go on drawing.
    if (m_spText) {
        DetachChild(m_spText);
    }
    m_spText = new RkTextGeometry(pkFont);
    m_spText->SetMarkup(true);
    ClipToClientRect();
    AttachChild(m_spText);
    UpdateProperties();
}

void RkWinText::ClipToClientRect() {
    if (m_spText) {
        RECT client{};
        GetClientRectLTRB(client);
        m_spText->SetClip(client);
    }
}

void RkWinText::SetWidth(std::uint32_t uiWidth) {
    // The base size has to change first, since the clip is read back from the client rectangle.
    RkWin::SetWidth(uiWidth);
    ClipToClientRect();
}

void RkWinText::SetHeight(std::uint32_t uiHeight) {
    RkWin::SetHeight(uiHeight);
    ClipToClientRect();
}

void RkWinText::SetAlpha(float fAlpha) {
    if (m_spText) {
        m_spText->SetAlpha(fAlpha);
    }
}

float RkWinText::GetAlpha() {
    return m_spText ? m_spText->GetAlpha() : 0.0f;
}

void RkWinText::SetFont(RkFont* pkFont) {
    if (m_spText) {
        m_spText->SetFont(pkFont);
    }
}

RkFont* RkWinText::GetFont() const {
    return m_spText ? m_spText->GetMeasureFont() : nullptr;
}

// The rectangle lasts until the next SetWidth or SetHeight, which sets the clip back to the client
// rectangle.
void RkWinText::SetClipRect(const RECT& kRect) {
    if (m_spText) {
        m_spText->SetClip(kRect);
    }
}

void RkWinText::SetColorRGBA(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    // Maps bytes to the range 0 to 1: 255 gives 1.0 and 128 about 0.502.
    SetColor(NiColorA(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f));
}

void RkWinText::SetColor(const NiColorA& kColor) {
    if (m_spText) {
        m_spText->SetColor(kColor.r, kColor.g, kColor.b, kColor.a);
    }
}

void RkWinText::SetText(const char* pcText) {
    if (m_spText) {
        m_spText->SetText(pcText);
    }
}

void RkWinText::SetTextFormat(const char* pcFormat, ...) {
    if (!pcFormat) {
        return;
    }
    char buffer[kTextBufferSize];
    va_list args;
    va_start(args, pcFormat);
    const int written = std::vsnprintf(buffer, sizeof(buffer), pcFormat, args);
    va_end(args);
    // Only a formatting error is negative. A result that is too long returns its full length, and
    // the buffer holds the first 255 bytes with a terminator.
    if (written < 0) {
        return;
    }
    // A result cut in the middle of a double-byte character loses the lone lead byte.
    std::size_t length = std::strlen(buffer);
    // The walk starts at the front because a trail byte can have the value of a lead byte, so the
    // last byte alone tells nothing. With 127 double-byte characters and a lone lead at 254, 254 +
    // 2 exceeds 255 and the terminator goes to 254.
    std::size_t at = 0;
    while (at < length) {
        const std::size_t bytes = platform::IsCp949Lead(buffer[at]) ? 2 : 1;
        if (at + bytes > length) {
            buffer[at] = '\0';
            break;
        }
        at += bytes;
    }
    SetText(buffer);
}

void RkWinText::FitText(const char* pcText, int iLineSpacing) {
    std::string result;
    RkFont* font = GetFont();
    const char* rest = pcText ? pcText : "";
    const int width = GetWidth();
    while (*rest) {
        const char* end = font ? font->FindLineEnd(rest, width, false) : nullptr;
        // Each pass must move forward: an end at or before rest would repeat the loop forever.
        if (!end || end <= rest) {
            end = rest + std::strlen(rest); // no break found: the rest is one line
        }
        const char* next = end;
        // A line feed inside the piece ends the line earlier and is stepped over, since the break
        // is written again below.
        const void* feed = std::memchr(rest, '\n', static_cast<std::size_t>(end - rest));
        if (feed) {
            end = static_cast<const char*>(feed);
            next = end + 1;
        }
        result.append(rest, static_cast<std::size_t>(end - rest));
        // A break is added only when more text follows, so "ab\n" taken as one piece ends up as
        // "ab".
        if (*next) {
            result += '\n';
        }
        rest = next;
    }
    if (m_spText) {
        m_spText->SetLineSpacing(iLineSpacing);
    }
    SetText(result.c_str());
}

const char* RkWinText::GetText() const {
    return m_spText ? m_spText->GetText() : nullptr;
}

void RkWinText::SetAlign(int iFlags) {
    if (m_spText) {
        m_spText->SetFormat(iFlags);
    }
}

bool RkWinText::GetTextSize(SpSize& kSize) const {
    // Cleared first, so a false answer leaves (0, 0) and not the caller's old values.
    kSize = SpSize{};
    RkFont* font = GetFont();
    if (!m_spText || !font) {
        return false;
    }
    const char* text = m_spText->GetText();
    if (!text) {
        return true;
    }
    // The length is capped before the cast, so a huge text cannot turn into a negative count.
    return font->GetTextExtent(
        text, static_cast<int>(std::min<std::size_t>(std::strlen(text), INT_MAX)), kSize);
}

// Fitting texts to pixel widths and spreading them over one-line text windows.

#include "platform/Cp949.h"
#include "ui/RkWinText.h"

#include <algorithm>
#include <cstring>

namespace {

// After this many steps back in one call, the routine gives what it has.
constexpr int kMaxSteps = 20;

long long ExtentOf(const platform::FontDC& dc, const char* text, std::size_t bytes) {
    int width = 0;
    int height = 0;
    if (!dc.GetTextExtent(std::string_view(text, bytes), width, height)) {
        return 0;
    }
    return width;
}

std::size_t FitCharBytes(const char* p) {
    return platform::IsCp949Lead(*p) && p[1] != '\0' ? 2 : 1;
}

// `count` moved back to the start of a character of the text (the output holds the
// text's first bytes), so that no lone lead byte is left at the end.
std::size_t ToCharStart(const char* text, std::size_t count) {
    std::size_t at = 0;
    while (at < count) {
        const std::size_t next = at + FitCharBytes(text + at);
        if (next > count) {
            return at;
        }
        at = next;
    }
    return count;
}

} // namespace

std::uint32_t FitTextToWidth(char* pcOut, std::size_t uiOutSize, const char* pcText,
                             const platform::FontDC& kDC, std::uint32_t uiWidth) {
    if (!pcOut || uiOutSize == 0) {
        return 0;
    }
    pcOut[0] = '\0';
    if (!pcText) {
        return 0;
    }
    const std::size_t length = std::strlen(pcText);
    if (length < uiOutSize && ExtentOf(kDC, pcText, length) <= uiWidth) {
        std::memcpy(pcOut, pcText, length + 1);
        return static_cast<std::uint32_t>(length);
    }
    const auto limit = static_cast<long long>(uiWidth);
    std::size_t in = 0;
    std::size_t count = 0;
    long long sum = 0;
    int steps = 0;
    while (pcText[in] != '\0') {
        const std::size_t bytes = FitCharBytes(pcText + in);
        const long long width = ExtentOf(kDC, pcText + in, bytes);
        if (sum + width < limit && count + bytes < uiOutSize) {
            std::memcpy(pcOut + count, pcText + in, bytes);
            count += bytes;
            in += bytes;
            sum += width;
            continue;
        }
        if (count == 0) {
            // Not even the first character fits: walking back could never move on.
            pcOut[0] = '\0';
            return 0;
        }
        if (steps == 0 && pcText[in] == ' ') {
            pcOut[count] = '\0'; // the break space is not counted
            return static_cast<std::uint32_t>(count);
        }
        // Walk back over the output to the last space.
        std::size_t pos = count;
        bool first = true;
        for (;;) {
            if (pos == 0) {
                ++steps;
                break; // copy again from where the input is now
            }
            if (steps >= kMaxSteps) {
                count = ToCharStart(pcText, count);
                pcOut[count] = '\0';
                return static_cast<std::uint32_t>(count);
            }
            if (!first && pcOut[pos] == ' ') {
                pcOut[pos] = '\0';
                return static_cast<std::uint32_t>(count);
            }
            pcOut[pos] = '\0';
            --pos;
            --count;
            --in;
            sum -= width;
            ++steps;
            first = false;
        }
    }
    pcOut[count] = '\0';
    return static_cast<std::uint32_t>(count);
}

int FitTextIntoWindows(RkWinText* const* ppkWindows, int iCount, const char* pcText) {
    if (!pcText || !ppkWindows || iCount <= 0 || !ppkWindows[0]) {
        return 0;
    }
    RkFont* font = ppkWindows[0]->GetFont();
    const platform::FontDC* dc = font ? font->GetDC() : nullptr;
    if (!dc) {
        return 0;
    }
    const auto width = static_cast<std::uint32_t>(std::max(ppkWindows[0]->GetWidth(), 0));
    const char* rest = pcText;
    int filled = 0;
    char buffer[RkWinText::kTextBufferSize];
    for (int i = 0; i < iCount; ++i) {
        RkWinText* window = ppkWindows[i];
        const std::uint32_t taken = FitTextToWidth(buffer, sizeof(buffer), rest, *dc, width);
        if (taken == 0 || !window) {
            break;
        }
        const std::size_t restLength = std::strlen(rest);
        if (i == iCount - 1 && taken < restLength) {
            // The last window takes the rest and cuts it itself, within the buffer's room.
            std::size_t bytes = 0;
            while (rest[bytes] != '\0') {
                const std::size_t next = bytes + FitCharBytes(rest + bytes);
                if (next >= sizeof(buffer)) {
                    break;
                }
                bytes = next;
            }
            std::memcpy(buffer, rest, bytes);
            buffer[bytes] = '\0';
            window->SetText(buffer);
            ++filled;
            break;
        }
        buffer[taken] = '\0';
        window->SetText(buffer);
        ++filled;
        rest += taken;
    }
    return filled;
}

void SkipBlanks(const char*& pcCursor) {
    while (pcCursor && (*pcCursor == ' ' || *pcCursor == '\t')) {
        ++pcCursor;
    }
}

/*
 * Holds the tooltip as a fixed array of coloured text lines plus a count of those in use, and
 * offers the writers ways to append, overwrite, space and wrap them. Appending goes through Add,
 * which stops at a full page, and stores by way of Put, which checks the index. The blank-line
 * helpers look at the last counted line, so sections can ask for a gap without knowing what was
 * written before. AddWrapped cuts long text by the current font and wrap width, so the width has
 * to be set before wrapped text is added.
 */
#include "windows/items/ItemInfoText.h"

#include "platform/FontDC.h"
#include "ui/RkWinText.h"

#include <algorithm>

ItemInfoColour ItemInfoColours::OfGrade(std::uint32_t uiGrade) {
    switch (uiGrade) {
    case 1:
        return {0, 255, 0, 255};
    case 2:
    case 5:
        return {13, 194, 254, 255};
    case 3:
        return {255, 228, 0, 255};
    case 4:
        return {253, 32, 239, 255};
    case 6:
        return {255, 128, 0, 255};
    case 7:
        return {255, 0, 255, 255};
    default:
        return kWhite;
    }
}

void ItemInfoPage::Clear() {
    for (Line& kLine : m_akLines) {
        kLine.m_kText.clear();
        kLine.m_kColour = ItemInfoColours::kWhite;
    }
    m_iCount = 0;
}

// Returns false and drops the text when the page is full; callers may ignore that and go on
// adding.
bool ItemInfoPage::Add(std::string_view kText, ItemInfoColour kColour) {
    if (IsFull()) {
        return false;
    }
    Put(m_iCount, kText, kColour);
    ++m_iCount;
    return true;
}

// Leaves m_iCount alone, so a line stored at or past the count is not counted until Add reaches
// it. An index outside the page is ignored.
void ItemInfoPage::Put(int i, std::string_view kText, ItemInfoColour kColour) {
    if (i < 0 || i >= kLineCount) {
        return;
    }
    Line& kLine = m_akLines[static_cast<std::size_t>(i)];
    kLine.m_kText.assign(kText);
    kLine.m_kColour = kColour;
}

bool ItemInfoPage::IsBlank(int i) const {
    return i >= 0 && i < kLineCount && m_akLines[static_cast<std::size_t>(i)].m_kText == kBlank;
}

void ItemInfoPage::BlankUnlessBlank() {
    if (m_iCount > 0 && !IsBlank(m_iCount - 1)) {
        AddBlank();
    }
}

// Differs from BlankUnlessBlank on an empty page: this one writes a blank as the first line, the
// other writes nothing.
void ItemInfoPage::BlankUnlessBlankOrTop() {
    if (m_iCount == 0 || !IsBlank(m_iCount - 1)) {
        AddBlank();
    }
}

void ItemInfoPage::DropTrailingBlank() {
    if (m_iCount > 0 && IsBlank(m_iCount - 1)) {
        // The count goes down first, so the freed line is the one Put then empties.
        --m_iCount;
        Put(m_iCount, "");
    }
}

std::int32_t ItemInfoPage::Measure(std::string_view kText) const {
    int iWidth = 0;
    int iHeight = 0;
    if (!m_pkDC || !m_pkDC->GetTextExtent(kText, iWidth, iHeight)) {
        return 0;
    }
    return iWidth;
}

void ItemInfoPage::AddWrapped(std::string_view kText, ItemInfoColour kColour) {
    // A piece never holds more than a text window shows; the rest goes on the next line.
    constexpr std::size_t kMaxLeadingSpaces = 64;
    std::string kRest(kText);
    std::size_t uiAt = 0;
    char acPiece[RkWinText::kTextBufferSize];
    while (uiAt < kRest.size() && !IsFull()) {
        std::size_t uiSkipped = 0;
        while (uiAt < kRest.size() && kRest[uiAt] == ' ' && uiSkipped < kMaxLeadingSpaces) {
            ++uiAt;
            ++uiSkipped;
        }
        if (uiAt >= kRest.size()) {
            break;
        }
        const char* pcRest = kRest.c_str() + uiAt;
        std::uint32_t uiTaken = 0;
        if (m_pkDC) {
            // The width is raised to at least 1 because a negative one would turn into a huge
            // unsigned width.
            uiTaken = FitTextToWidth(acPiece, sizeof(acPiece), pcRest, *m_pkDC,
                                     static_cast<std::uint32_t>(std::max(m_iWrapWidth, 1)));
        }
        if (uiTaken == 0) {
            // Without a font, or when not even one character fits, the piece is what a
            // line can hold, so the text still moves on.
            const std::size_t uiLeft = kRest.size() - uiAt;
            // With a font, two bytes are taken for a double-byte character, cut to one when the
            // first byte is below 0x80. At least one byte is consumed here, which is what ends the
            // loop.
            uiTaken = static_cast<std::uint32_t>(m_pkDC ? std::min<std::size_t>(uiLeft, 2)
                                                        : std::min(uiLeft, sizeof(acPiece) - 1));
            if (m_pkDC && uiTaken == 2 && static_cast<unsigned char>(pcRest[0]) < 0x80) {
                uiTaken = 1;
            }
            Add(std::string_view(pcRest, uiTaken), kColour);
        } else {
            Add(acPiece, kColour);
        }
        uiAt += uiTaken;
    }
}

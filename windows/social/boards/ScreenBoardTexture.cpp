/*
 * Caches drawn texts in a grid of cells on shared pages. Setup builds the pages and cells and
 * stores the font, so it must succeed before texts can be measured or drawn. GetDesc looks for a
 * text and colour among the cells in use; failing that, it takes the next free cell, and DrawCell
 * composes the text in the staging bitmaps and copies it to the page. m_uiUsed splits m_kCells:
 * cells before it carry cached texts, the rest are free. HasFreeCell moves that border back when
 * the cells run out.
 */
#include "windows/social/boards/ScreenBoardTexture.h"

#include "platform/Cp949.h"
#include "windows/social/boards/BoardFont.h"

#include <algorithm>

// The size test comes before Clear, so a cell that is too large leaves the existing cells as they
// were. The font is stored last: after a page that is not valid the cache has none, and
// MeasureText fails.
bool ScreenBoardTexture::Setup(int iCellWidth, int iCellHeight,
                               std::shared_ptr<const BoardFont> spFont, int iCount) {
    const int width = iCellWidth;
    const int height = iCellHeight + kShadowY;
    // DrawCell composes a cell with its margins in the staging bitmaps, so their size is the
    // limit. The test also leaves at least one column and four rows on a page, so perPage cannot
    // be 0 in the division below.
    if (width <= 0 || height <= 0 || width + kMarginX > kStagingWidth ||
        height + kMarginY > kStagingHeight) {
        return false;
    }
    // Only whole cells count. A width of 100 and a height of 15 plus the shadow row give a pitch
    // of 102 by 18: 10 columns times 56 rows make 560 cells, and 600 wanted cells round up to 2
    // pages.
    const int perPage = (kPageSize / (width + kMarginX)) * (kPageSize / (height + kMarginY));
    const int pages = iCount > 0 ? (iCount + perPage - 1) / perPage : 0;
    if (!m_spStagingA) {
        m_spStagingA = std::make_unique<platform::TextBitmap>(kStagingWidth, kStagingHeight);
        m_spStagingB = std::make_unique<platform::TextBitmap>(kStagingWidth, kStagingHeight);
    }
    Clear();
    m_iCellWidth = width;
    m_iCellHeight = height;
    m_iPages = pages;
    for (int page = 0; page < pages; ++page) {
        m_kPages.push_back(std::make_unique<BoardPage>(kPageSize, kPageSize));
        if (!m_kPages.back()->IsValid()) {
            return false;
        }
        for (int index = 0; index < perPage; ++index) {
            m_kCells.push_back(std::make_shared<DescInfo>(page, index));
        }
    }
    m_spFont = std::move(spFont);
    return m_spFont != nullptr;
}

void ScreenBoardTexture::Clear() {
    m_kCells.clear();
    m_kPages.clear();
    m_uiUsed = 0;
    m_iPages = 0;
    m_spFont.reset();
}

// The results describe the part that fitted even when false is returned. With a cell of 50 pixels
// and characters of 12, it stops after 4 characters at a width of 48, because a fifth would reach
// 60.
bool ScreenBoardTexture::MeasureText(std::string_view kText, std::size_t& uiLength, int& iWidth,
                                     int& iHeight) const {
    uiLength = 0;
    iWidth = 0;
    iHeight = 0;
    if (kText.empty()) {
        return false;
    }
    while (uiLength < kText.size()) {
        const std::size_t bytes = platform::Cp949CharLength(kText, uiLength);
        int width = 0;
        int height = 0;
        if (!m_spFont || !m_spFont->MeasureChar(kText.substr(uiLength, bytes), width, height) ||
            iWidth + width > m_iCellWidth) {
            return false;
        }
        uiLength += bytes;
        iWidth += width;
        if (height > iHeight) {
            iHeight = height;
        }
    }
    return true;
}

ScreenBoardTexture::TextSize ScreenBoardTexture::GetTextSize(std::string_view kText) const {
    std::size_t length = 0;
    TextSize size;
    MeasureText(kText, length, size.m_iWidth, size.m_iHeight);
    // The length decides, not the result of MeasureText, since a cut text still has a size.
    if (length == 0) {
        return {};
    }
    size.m_iWidth += kMarginX;
    // A font taller than the cell is cut at the cell's pitch, never drawn into the next row.
    size.m_iHeight = std::min(size.m_iHeight + kMarginY + (m_bShadow ? kShadowY : 0),
                              m_iCellHeight + kMarginY);
    return size;
}

bool ScreenBoardTexture::HasFreeCell() {
    if (m_uiUsed < m_kCells.size()) {
        return true;
    }
    std::size_t i = 0;
    while (i < m_uiUsed) {
        // A count of 1 means that only m_kCells still refers to the cell. It trades places with
        // the last used cell and the border drops by one; i stays, because the cell swapped in has
        // not been looked at yet.
        if (m_kCells[i].use_count() == 1) {
            std::swap(m_kCells[i], m_kCells[m_uiUsed - 1]);
            --m_uiUsed;
            continue;
        }
        ++i;
    }
    return m_uiUsed < m_kCells.size();
}

// The whole text is the key even if only its first part fits, so a repeated request finds the same
// cell. Drawing happens once, when the cell is taken: a later SetShadow or SetBacking does not
// change cells already drawn.
ScreenBoardTexture::DescPtr ScreenBoardTexture::GetDesc(std::string_view kText,
                                                        std::uint32_t uiColour) {
    for (std::size_t i = 0; i < m_uiUsed; ++i) {
        if (m_kCells[i]->m_uiColour == uiColour && m_kCells[i]->m_kText == kText) {
            return m_kCells[i];
        }
    }
    if (!HasFreeCell()) {
        return nullptr;
    }
    DescPtr& cell = m_kCells[m_uiUsed++];
    cell->m_kText.assign(kText);
    cell->m_uiColour = uiColour;
    std::size_t length = 0;
    int width = 0;
    int height = 0;
    MeasureText(kText, length, width, height);
    const TextSize size = GetTextSize(kText);
    DrawCell(*cell, kText.substr(0, length), size.m_iWidth, size.m_iHeight);
    // The returned copy raises the count to 2, which keeps HasFreeCell from recycling the cell
    // while the caller holds it.
    return cell;
}

BoardPage* ScreenBoardTexture::GetPage(int iPage) const {
    return iPage >= 0 && static_cast<std::size_t>(iPage) < m_kPages.size()
               ? m_kPages[static_cast<std::size_t>(iPage)].get()
               : nullptr;
}

BoardPage* ScreenBoardTexture::GetPage(const DescInfo& kCell) const {
    return GetPage(kCell.GetPage());
}

void ScreenBoardTexture::DrawCell(const DescInfo& kCell, std::string_view kText, int iWidth,
                                  int iHeight) {
    BoardPage* page = GetPage(kCell);
    float cellX = 0.0f;
    float cellY = 0.0f;
    GetCellOrigin(kCell, cellX, cellY);
    const int x = static_cast<int>(cellX);
    const int y = static_cast<int>(cellY);
    if (!page || !m_spStagingA || !m_spFont || iWidth <= 0 || iHeight <= 0 ||
        iWidth > kStagingWidth || iHeight > kStagingHeight) {
        return;
    }
    constexpr std::uint32_t white = 0x00FFFFFF;
    // The staging bitmaps serve every cell in turn, so the area is blanked before each use.
    m_spStagingA->FillRect(0, 0, iWidth, iHeight, 0);
    m_spFont->DrawText(*m_spStagingA, kMarginX / 2, kMarginY / 2, kText, white);
    if (m_bShadow) {
        m_spStagingB->FillRect(0, 0, iWidth, iHeight, 0);
        m_spFont->DrawText(*m_spStagingB, kMarginX / 2, kMarginY / 2 + kShadowY, kText, white);
    }
    const std::uint32_t rgb = platform::ColourRefToPixel(kCell.GetColour());
    m_kTexels.resize(static_cast<std::size_t>(iWidth) * static_cast<std::size_t>(iHeight));
    std::uint32_t* out = m_kTexels.data();
    for (int row = 0; row < iHeight; ++row) {
        const std::uint32_t* text = m_spStagingA->PixelAt(0, row);
        const std::uint32_t* shadow = m_bShadow ? m_spStagingB->PixelAt(0, row) : nullptr;
        for (int column = 0; column < iWidth; ++column) {
            // White on black lets the low byte serve as coverage: 0x80 becomes an alpha of 0x80
            // over the cell's colour. Text wins over shadow, and where both are 0 the backing is
            // written.
            const std::uint32_t a = text[column] & 0xFF;
            const std::uint32_t s = shadow ? shadow[column] & 0xFF : 0;
            if (a > 0) {
                *out++ = a << 24 | rgb;
            } else if (s > 0) {
                *out++ = s << 24 | kShadowRgb;
            } else {
                *out++ = m_uiBacking;
            }
        }
    }
    page->WriteRect(x, y, iWidth, iHeight, m_kTexels.data());
}

// Cells run row by row at the pitch Setup counted with. At 102 by 18 and 10 cells in a row, index
// 23 is column 3 of row 2, which lies at (306, 36).
void ScreenBoardTexture::GetCellOrigin(const DescInfo& kCell, float& fX, float& fY) const {
    fX = 0.0f;
    fY = 0.0f;
    const int pitchX = m_iCellWidth + kMarginX;
    const int pitchY = m_iCellHeight + kMarginY;
    const int perRow = pitchX > 0 ? kPageSize / pitchX : 0;
    if (perRow <= 0) {
        return;
    }
    fX = static_cast<float>(pitchX * (kCell.GetIndex() % perRow));
    fY = static_cast<float>(pitchY * (kCell.GetIndex() / perRow));
}

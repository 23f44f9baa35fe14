#include "windows/social/boards/ScreenBoardTexture.h"

#include "platform/Cp949.h"
#include "windows/social/boards/BoardFont.h"

bool ScreenBoardTexture::Setup(int iCellWidth, int iCellHeight,
                               std::shared_ptr<const BoardFont> spFont, int iCount) {
    const int width = iCellWidth;
    const int height = iCellHeight + kShadowY;
    if (width <= 0 || height <= 0 || width + kMarginX > kStagingWidth ||
        height + kMarginY > kStagingHeight) {
        return false;
    }
    const int perPage = (kPageSize / (width + kMarginX)) * (kPageSize / (height + kMarginY));
    const int pages = iCount > 0 ? (iCount + perPage - 1) / perPage : 0;
    Clear();
    m_iCellWidth = width;
    m_iCellHeight = height;
    m_iPages = pages;
    for (int page = 0; page < pages; ++page) {
        for (int index = 0; index < perPage; ++index) {
            m_kCells.push_back(std::make_shared<DescInfo>(page, index));
        }
    }
    m_spFont = std::move(spFont);
    return m_spFont != nullptr;
}

void ScreenBoardTexture::Clear() {
    m_kCells.clear();
    m_uiUsed = 0;
    m_iPages = 0;
    m_spFont.reset();
}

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
    if (length == 0) {
        return {};
    }
    size.m_iWidth += kMarginX;
    size.m_iHeight += kMarginY + (m_bShadow ? kShadowY : 0);
    return size;
}

bool ScreenBoardTexture::HasFreeCell() {
    if (m_uiUsed < m_kCells.size()) {
        return true;
    }
    std::size_t i = 0;
    while (i < m_uiUsed) {
        if (m_kCells[i].use_count() == 1) {
            std::swap(m_kCells[i], m_kCells[m_uiUsed - 1]);
            --m_uiUsed;
            continue;
        }
        ++i;
    }
    return m_uiUsed < m_kCells.size();
}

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
    return cell;
}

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

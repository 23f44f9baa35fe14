#pragma once
// The text cells of the name boards: every distinct pair of text and colour gets one cell
// of a page, and boards that show the same text in the same colour share it. A cell stays
// cached after its last board went away, so a name that comes back finds its cell again;
// idle cells are recycled only when every cell is taken.
//
// The cache measures texts in the board font: a text wider than a cell is cut at the last
// whole character that fits.

#include "platform/FontDC.h"
#include "windows/social/boards/BoardPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BoardFont;

class ScreenBoardTexture {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kStagingWidth = 1024;
    static constexpr int kStagingHeight = 256;
    static constexpr int kMarginX = 2;
    static constexpr int kMarginY = 2;
    // The shadow lies one pixel below the text.
    static constexpr int kShadowY = 1;
    // The shadow's colour where no text covers it.
    static constexpr std::uint32_t kShadowRgb = 0x00585858;

    struct TextSize {
        int m_iWidth = 0;
        int m_iHeight = 0;
    };

    // One cell: the text and colour it shows and where it lies.
    class DescInfo {
    public:
        DescInfo(int iPage, int iIndex) : m_iPage(iPage), m_iIndex(iIndex) {}
        int GetPage() const { return m_iPage; }
        int GetIndex() const { return m_iIndex; }
        const std::string& GetText() const { return m_kText; }
        std::uint32_t GetColour() const { return m_uiColour; }

    private:
        friend class ScreenBoardTexture;
        int m_iPage;
        int m_iIndex;
        std::string m_kText;
        std::uint32_t m_uiColour = 0;
    };
    // The cache holds one reference to every cell; each line that shows it holds another.
    using DescPtr = std::shared_ptr<DescInfo>;

    ScreenBoardTexture() = default;
    ~ScreenBoardTexture() = default;
    ScreenBoardTexture(const ScreenBoardTexture&) = delete;
    ScreenBoardTexture& operator=(const ScreenBoardTexture&) = delete;

    // Cells of the size (one row more for the shadow) measured in the font, at least
    // `iCount` of them on whole pages; false for a cell that does not fit the drawing area
    // or without a font.
    bool Setup(int iCellWidth, int iCellHeight, std::shared_ptr<const BoardFont> spFont,
               int iCount);
    // Every cell released; no font.
    void Clear();

    // The size a text takes in a cell: the part that fits, the margins and the shadow;
    // (0, 0) for an empty text or without a font.
    TextSize GetTextSize(std::string_view kText) const;
    // The cell showing the text in the colour: a cached one, else the first free one; null
    // when every cell is shown by a line.
    DescPtr GetDesc(std::string_view kText, std::uint32_t uiColour);
    // True while a cell is free; cells no line holds are freed (keeping their text) first.
    bool HasFreeCell();

    // Where the cell lies in its page (pixels).
    void GetCellOrigin(const DescInfo& kCell, float& fX, float& fY) const;
    // The page a cell lies in; null for a page that could not be made.
    BoardPage* GetPage(const DescInfo& kCell) const;
    BoardPage* GetPage(int iPage) const;

    void SetShadow(bool bOn) { m_bShadow = bOn; }
    bool IsShadowOn() const { return m_bShadow; }
    void SetBacking(std::uint32_t uiArgb) { m_uiBacking = uiArgb; }
    std::uint32_t GetBacking() const { return m_uiBacking; }
    int GetCellWidth() const { return m_iCellWidth; }
    int GetCellHeight() const { return m_iCellHeight; }
    std::size_t GetCellCount() const { return m_kCells.size(); }
    std::size_t GetUsedCount() const { return m_uiUsed; }
    int GetPageCount() const { return m_iPages; }

private:
    // The bytes of the text that fit a cell and their extent; false when the text is
    // empty or a character did not fit.
    bool MeasureText(std::string_view kText, std::size_t& uiLength, int& iWidth,
                     int& iHeight) const;
    // Draws the text's fitting part into the cell: white coverage on black in staging A
    // (and one pixel lower in B for the shadow), then recoloured into the page.
    void DrawCell(const DescInfo& kCell, std::string_view kText, int iWidth, int iHeight);

    std::shared_ptr<const BoardFont> m_spFont;
    int m_iCellWidth = 0;
    int m_iCellHeight = 0;
    int m_iPages = 0;
    std::vector<DescPtr> m_kCells;
    std::vector<std::unique_ptr<BoardPage>> m_kPages;
    // The drawing areas, made by the first set-up and kept until the cache is destroyed.
    std::unique_ptr<platform::TextBitmap> m_spStagingA;
    std::unique_ptr<platform::TextBitmap> m_spStagingB;
    std::vector<std::uint32_t> m_kTexels;
    std::size_t m_uiUsed = 0;
    bool m_bShadow = false;
    std::uint32_t m_uiBacking = 0;
};

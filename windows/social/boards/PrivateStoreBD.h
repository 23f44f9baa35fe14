#pragma once
// The sign over a character that runs a private store: a framed box of up to four lines
// (the owner and the kind of store, then the store's title) in one fixed cell of the
// store-sign page. The sign under the mouse that lies nearest the camera is the
// highlighted sign of the frame; the manager redraws it in grey, and a click on it opens
// the store.

#include "engine/core/NiPoint3.h"
#include "engine/geometry/NiScreenElements.h"
#include "windows/social/boards/BoardBox.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BoardFont;
class BoardPage;
namespace platform {
class TextBitmap;
}
class NiCamera;
class ScreenBoardManager;

class PrivateStoreBD {
public:
    static constexpr int kCellWidth = 228;
    static constexpr int kCellHeight = 81;
    static constexpr int kMaxLines = 4;
    static constexpr int kLineWidth = 200;
    static constexpr std::size_t kTextCopySize = 255;
    static constexpr std::uint32_t kSellColour = 0x00BDC2F3; // RGB 243, 194, 189
    static constexpr std::uint32_t kBuyColour = 0x00F0BA91;  // RGB 145, 186, 240
    static constexpr std::uint32_t kHighlightColour = 0x00808080;

    static constexpr int kCellsPerRow = 4;
    static constexpr int kPageWidth = 1024;
    static constexpr int kPageHeight = 1024;
    static constexpr int kStagingSide = 512;
    using Layout = BoardBox::Layout;

    // The sign drawn into the cell of the page (through the staging bitmap, both shared
    // by every sign); without a page it lays its text out only.
    PrivateStoreBD(ScreenBoardManager& kOwner, int iCell, BoardPage* pkPage = nullptr,
                   platform::TextBitmap* pkStaging = nullptr);
    ~PrivateStoreBD();
    PrivateStoreBD(const PrivateStoreBD&) = delete;
    PrivateStoreBD& operator=(const PrivateStoreBD&) = delete;

    // Lays the text out over at most four lines of 200 pixels in the sign font and picks
    // its colour (the highlighted sign keeps the colour the manager gave it); an empty text
    // empties the sign.
    void SetText(std::string_view kText, const BoardFont& kFont);
    // Follows the owner: places the sign over its head, fades it with the distance, marks
    // it dead when the owner is gone or beyond 1,000 units, and takes the highlight when
    // the mouse is inside its frame and no nearer sign has it.
    void Update(float fTime, const NiCamera* pkCamera, const BoardFont& kFont);

    bool IsAlive() const { return m_bAlive; }
    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }
    int GetCell() const { return m_iCell; }
    void SetCreationTime(float fTime) { m_fCreationTime = fTime; }
    float GetCreationTime() const { return m_fCreationTime; }
    void SetTextColour(std::uint32_t uiColour) { m_uiTextColour = uiColour; }
    std::uint32_t GetTextColour() const { return m_uiTextColour; }
    const std::string& GetText() const { return m_kText; }
    const Layout& GetLayout() const { return m_kLayout; }
    // The sign's top-left on the screen and its depth, as placed last.
    const NiPoint3& GetScreenPosition() const { return m_kScreen; }
    bool IsShown() const { return m_bShown; }
    float GetAlpha() const { return m_fAlpha; }
    bool IsHighlighted() const { return m_bHighlighted; }
    // The mouse lies strictly inside the frame where the sign stands now.
    bool ContainsMouse(std::int32_t iX, std::int32_t iY) const;
    // The quad over the sign's cell; the manager hangs it under its store-sign root.
    NiScreenElements* GetQuad() const { return m_spQuad; }

private:
    int CellX() const;
    int CellY() const;

    ScreenBoardManager& m_kOwner;
    int m_iCell;
    BoardPage* m_pkPage;
    platform::TextBitmap* m_pkStaging;
    NiPointer<NiScreenElements> m_spQuad;
    std::vector<std::uint32_t> m_kTexels;
    std::uint16_t m_usHandle = 0xFFFF;
    std::uint32_t m_uiTextColour = 0x00FFFFFF;
    std::string m_kText;
    std::string m_kTextCopy;
    float m_fCreationTime = 0.0f;
    bool m_bAlive = true;
    bool m_bShown = false;
    float m_fAlpha = 1.0f;
    Layout m_kLayout;
    NiPoint3 m_kScreen;
    bool m_bHighlighted = false;
};

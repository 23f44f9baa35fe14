#pragma once
// The speech bubble over a character that said something: its words in a framed,
// translucent box of up to four lines of 120 pixels, in one fixed cell of the bubble
// page, for a few seconds (8 for players, 20 for monsters, or as a script says). The
// manager makes the bubbles, times them out and removes them.

#include "engine/core/NiPoint3.h"
#include "engine/geometry/NiScreenElements.h"
#include "windows/social/boards/BoardBox.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BoardFont;
class BoardPage;
class NiCamera;
class ScreenBoardManager;
namespace platform {
class TextBitmap;
}

class SpeechBD {
public:
    static constexpr int kCellWidth = 148;
    static constexpr int kCellHeight = 81;
    static constexpr int kCellsPerRow = 6;
    static constexpr int kCellCount = 36;
    static constexpr int kPageWidth = 1024;
    static constexpr int kPageHeight = 512;
    static constexpr int kStagingWidth = 256;
    static constexpr int kStagingHeight = 128;
    static constexpr int kLineWidth = 120;
    static constexpr float kDefaultLifetime = 8.0f;
    static constexpr float kMobLifetime = 20.0f;
    // The abnormal-state kind under which other characters' words show as blanks.
    static constexpr std::uint32_t kMuteKind = 337;
    static constexpr std::uint32_t kDefaultFrameRgb = 0x00E1FFFF; // RGB 225, 255, 255
    static constexpr std::uint32_t kDefaultTextRgb = 0x00E4DAB2;  // RGB 228, 218, 178
    using Layout = BoardBox::Layout;

    // The bubble drawn into the cell of the page through the staging bitmap (both shared
    // by every bubble); without a page it lays its text out only.
    SpeechBD(ScreenBoardManager& kOwner, int iCell, BoardPage* pkPage = nullptr,
             platform::TextBitmap* pkStaging = nullptr);
    virtual ~SpeechBD();
    SpeechBD(const SpeechBD&) = delete;
    SpeechBD& operator=(const SpeechBD&) = delete;

    void SetText(std::string_view kText, const BoardFont& kFont);
    // A chat colour number (the ChatColor rows' first byte); 0 or an unknown number
    // keeps the colour.
    void SetTextColor(std::uint8_t ucColour);
    void SetFrameColor(std::uint8_t ucColour);
    // Follows the speaker: over its head, fading with the distance; dead when the speaker
    // is gone or beyond 1,000 units.
    void Update(float fTime, const NiCamera* pkCamera);
    // Alive and no more than the lifetime passed since the bubble was (re)written.
    bool IsAlive(float fTime) const;

    int GetCell() const { return m_iCell; }
    std::uint16_t GetHandle() const { return m_usHandle; }
    void SetHandle(std::uint16_t usHandle) { m_usHandle = usHandle; }
    void SetCreationTime(float fTime) { m_fCreationTime = fTime; }
    float GetCreationTime() const { return m_fCreationTime; }
    void SetLifetime(float fSeconds) { m_fLifetime = fSeconds; }
    float GetLifetime() const { return m_fLifetime; }
    const std::string& GetText() const { return m_kText; }
    const Layout& GetLayout() const { return m_kLayout; }
    std::uint32_t GetTextRgb() const { return m_uiTextRgb; }
    std::uint32_t GetFrameRgb() const { return m_uiFrameRgb; }
    const NiPoint3& GetScreenPosition() const { return m_kScreen; }
    bool IsShown() const { return m_bShown; }
    float GetAlpha() const { return m_fAlpha; }
    NiScreenElements* GetQuad() const { return m_spQuad; }

private:
    int CellX() const { return kCellWidth * (m_iCell % kCellsPerRow); }
    int CellY() const { return kCellHeight * (m_iCell / kCellsPerRow); }

    ScreenBoardManager& m_kOwner;
    int m_iCell;
    std::uint16_t m_usHandle = 0xFFFF;
    std::string m_kText;
    float m_fCreationTime = 0.0f;
    float m_fLifetime = kDefaultLifetime;
    bool m_bAlive = true;
    bool m_bShown = false;
    float m_fAlpha = 1.0f;
    BoardPage* m_pkPage;
    platform::TextBitmap* m_pkStaging;
    NiPointer<NiScreenElements> m_spQuad;
    Layout m_kLayout;
    NiPoint3 m_kScreen;
    std::uint32_t m_uiFrameRgb = kDefaultFrameRgb;
    std::uint32_t m_uiTextRgb = kDefaultTextRgb;
    std::vector<std::uint32_t> m_kTexels;
};

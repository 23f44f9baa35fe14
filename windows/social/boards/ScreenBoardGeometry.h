#pragma once
// One line of a name board: its text and colour, its place relative to the board (the
// bottom centre of the line, screen y growing downwards) and the cache cell that shows it.
// A line the cache cannot serve (no room, a text that measures nothing) shows nothing.

#include "engine/geometry/NiScreenElements.h"
#include "windows/social/boards/ScreenBoardTexture.h"

#include <cstdint>
#include <string>

struct BoardLineDesc {
    std::string m_kText;
    std::uint32_t m_uiColour = 0; // 0x00BBGGRR
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

class ScreenBoardGeometry {
public:
    // The large style samples one texel inside each cell edge (its cells are filtered
    // bilinearly); the small style the whole extent.
    explicit ScreenBoardGeometry(ScreenBoardTexture& kCache, bool bLargeStyle = false)
        : m_kCache(kCache), m_bLargeStyle(bLargeStyle) {}

    void SetText(const BoardLineDesc& kDesc);
    const BoardLineDesc& GetLineDesc() const { return m_kDesc; }
    // The cell shown; null while the line shows nothing.
    const ScreenBoardTexture::DescInfo* GetCell() const { return m_spCell.get(); }
    const ScreenBoardTexture::TextSize& GetSize() const { return m_kSize; }
    void SetAlpha(float fAlpha);
    float GetAlpha() const { return m_fAlpha; }
    // The quad that shows the cell; null while the line shows nothing.
    NiScreenElements* GetNode() const { return m_spQuad; }
    // The line's rectangle relative to its board: left, top, right, bottom.
    void GetRect(float& fLeft, float& fTop, float& fRight, float& fBottom) const;

private:
    ScreenBoardTexture& m_kCache;
    bool m_bLargeStyle;
    NiPointer<NiScreenElements> m_spQuad;
    BoardLineDesc m_kDesc;
    ScreenBoardTexture::TextSize m_kSize;
    ScreenBoardTexture::DescPtr m_spCell;
    float m_fAlpha = 1.0f;
};

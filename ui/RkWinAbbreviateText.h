#pragma once
// A one-line text window for names and titles that may not fit: a text wider than the
// window (or longer than a byte limit) shows its beginning followed by "...", and the
// full text goes to a tooltip window shown on hovering. Colour tags stay intact while a
// text is shortened. A click sends the released-button message up the window tree, so
// lists can react to a click on an entry's name.

#include "ui/RkWinText.h"

#include <cstddef>
#include <cstdint>
#include <string>

class RkWinAbbreviateText : public RkWinText {
    NiDeclareRTTI;

public:
    // Texts are shortened in buffers of this size: at most 127 bytes of a text take part.
    static constexpr std::size_t kBufferSize = 128;
    // The width reserve callers pass: room for the "...".
    static constexpr std::int32_t kDefaultWidthReserve = 30;

    RkWinAbbreviateText() = default;

    static RkWinAbbreviateText* New(std::int32_t x, std::int32_t y, std::uint32_t w,
                                    std::uint32_t h, RkFont* pkFont, NiNode* pkParent,
                                    const char* pcName, std::int32_t iId, std::uint32_t uiByteLimit,
                                    bool bTooltip, RkWin* pkTooltipWin, std::int32_t iWidthReserve);
    // The base window, a text geometry for the font over the client rectangle, then the
    // byte limit (0: fit the width), the tooltip switch (also enables the window), the
    // tooltip window (not held) and the pixels kept free for the "...".
    bool Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h, RkFont* pkFont,
                NiNode* pkParent, const char* pcName, std::int32_t iId, std::uint32_t uiByteLimit,
                bool bTooltip, RkWin* pkTooltipWin, std::int32_t iWidthReserve);
    using RkWinText::Create;

    // Keeps the full text and shows it, shortened when the window asks for it.
    void SetText(const char* pcText) override;
    // The full text as last set.
    const char* GetText() const override { return m_kFullText.c_str(); }
    // Shortens the text into `acOut` when it does not fit; false (and no tooltip, input
    // disabled) when it fits.
    bool Abbreviate(const char* pcText, char (&acOut)[kBufferSize]);
    // Clicks and hovering only: no events, no bringing to front, nothing consumed.
    void ProcessInput(bool& bTook) override;

    std::uint32_t GetByteLimit() const { return m_uiByteLimit; }
    bool GetTooltip() const { return m_bTooltip; }

private:
    std::uint32_t m_uiByteLimit = 0;
    bool m_bTooltip = false;
    bool m_bArmed = false;
    RkWin* m_pkFullTextTooltip = nullptr;
    std::string m_kFullText;
    std::int32_t m_iWidthReserve = 0;
};

NiSmartPointer(RkWinAbbreviateText);

// How many leading bytes of the text fit into `iWidth` pixels in the font: characters are
// measured one by one (a double-byte character whole) and counting stops before the first
// one that would pass the width. 0 for a null or empty text or without a font.
int CountBytesThatFit(RkFont* pkFont, const char* pcText, int iWidth);

#pragma once
// The candidate list of an IME edit box: a small nine-part box under the box (its child)
// that shows the candidates of the input method's current page, "1: ..." to "9: ...",
// the selected one in green, and the page counter "(n/total)" on the tenth line. It
// never takes the mouse (its width and height read 0).
//
// The candidates come from the input method bus (platform/ImeBus.h); without one the
// record of an edit control stays empty and the list hidden, and the system's input
// method shows its own.

#include "ui/FrameBoxWin.h"

#include <cstdint>

class RkWinText;
struct RkImeCandidates;

class ImeCandListWin : public FrameBoxWin {
    NiDeclareRTTI;

public:
    static constexpr int kCandidateLines = 9;
    static constexpr int kLineCount = kCandidateLines + 1;
    static constexpr std::int32_t kBorder = 7;

    ImeCandListWin();
    ~ImeCandListWin() override;

    // A list with interface texture 1 and 7-pixel borders under the edit box; null (and
    // unregistered) when it cannot be made.
    static ImeCandListWin* New(RkWin* pkEditBox);

    std::int32_t GetWidth() const override { return 0; }
    std::int32_t GetHeight() const override { return 0; }

    // The box, then ten disabled lines in font 0 (one "W" wide and high plus 2 per step);
    // disabled and hidden.
    virtual bool CreateList(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                            std::int32_t iBorderWidth, NiNode* pkParent);

    // The record's page: hidden without candidates; otherwise shown with one line per
    // candidate of the page (at most nine) and the counter.
    void ShowCandidates(const RkImeCandidates& kRecord);
    // Line 0-8 shows "<index + 1>: <text>" in the colour; false for another index.
    bool SetLine(int iIndex, const char* pcText, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // Sizes the box around the lines that have text and places it below the edit box at
    // (x, y below) or above the composition (its bottom at y above).
    void FitAndPlace(std::int32_t x, std::int32_t iYAbove, std::int32_t iYBelow);
    void SetBelow(bool bBelow) { m_bBelow = bBelow; }
    bool IsBelow() const { return m_bBelow; }
    void ClearLines();

    RkWinText* GetLine(int iIndex) const;

private:
    NiPointer<RkWinText> m_aspLines[kLineCount];
    bool m_bBelow = false;
};

NiSmartPointer(ImeCandListWin);

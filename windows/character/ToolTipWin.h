#pragma once
// The general text tooltip: a nine-part box with up to 20 lines of text that grows to fit
// them. Windows name it as their tooltip window; when the mouse rests on one of them the
// window framework writes the window's tooltip text into it, fits it, places it next to
// the window and brings it to the front, and hides it again after the frame is drawn.
// Windows that need coloured lines or several lines fill them one by one.
//
// The login road's creation screen and hair shop make one shared instance for their
// windows (MakeShared) and destroy it when they stop (DestroyShared).

#include "ui/FrameBoxWin.h"

#include <array>
#include <cstdint>

class RkWinText;

class ToolTipWin : public FrameBoxWin {
    NiDeclareRTTI;

public:
    static constexpr int kLineCount = 20;
    static constexpr std::uint32_t kLineWidth = 256;
    static constexpr std::uint32_t kLineHeight = 16;
    static constexpr std::int32_t kLineStep = 14;
    // The shared instance's frame: interface texture 1 with 7-pixel borders.
    static constexpr std::uint32_t kSharedTexture = 1;
    static constexpr std::int32_t kSharedBorder = 7;

    ToolTipWin();
    ~ToolTipWin() override;

    // Registered, Create, then OnCreate; null (and unregistered) when the creation fails.
    static ToolTipWin* New(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                           std::int32_t iBorderWidth);

    // The shared tooltip window of the window helpers; when there is none, a new one on
    // the shared frame, opened, hidden and disabled, becomes it. Null when none can be
    // made.
    static RkWin* MakeShared();
    // Destroys the shared tooltip window (when there is one) and forgets it.
    static void DestroyShared();

    // The box at 0, 0 without parent or owner, and the 20 lines: line i a disabled
    // one-line text of 256 x 16 pixels in font slot 0 at (border width, border height +
    // 14 i + 2). The box starts at (2 border width + 128) x (2 border height + 12).
    virtual bool Create(NiSourceTexture* pkTexture, std::int32_t iBorderHeight,
                        std::int32_t iBorderWidth);
    using FrameBoxWin::Create;

    // Empties every line; a text goes into line 0.
    void SetTooltipString(const char* pcText) override;
    // The framework's step when the tooltip is shown: Fit.
    void OnTooltipShown() override;

    // Sizes the box around the lines that have a text: their widest width plus both
    // side borders, their heights (each + 2) plus both top and bottom borders. Without
    // any text the size stays.
    virtual void Fit();
    // False for a line outside 0-19; else the line takes the font of the slot, the colour
    // (r, g, b, 255) and the text.
    virtual bool SetLine(int iLine, const char* pcText, std::uint8_t r, std::uint8_t g,
                         std::uint8_t b, int iFontSlot);
    void ClearText();
    // Nothing for a null owner; else shown for the owner, fitted, brought to the front and
    // made the frame's tooltip.
    virtual void ShowFor(RkWin* pkOwner);
    // The same without an owner.
    virtual void Show();
    using FrameBoxWin::Show;

    RkWinText* GetLine(int iLine) const;
    // The window the tooltip was last shown for by ShowFor (null after Show).
    RkWin* GetShownFor() const { return m_pkShownFor; }

private:
    void Present(RkWin* pkOwner);

    std::array<NiPointer<RkWinText>, kLineCount> m_aspLines;
    RkWin* m_pkShownFor = nullptr; // not counted: only reported
};

NiSmartPointer(ToolTipWin);

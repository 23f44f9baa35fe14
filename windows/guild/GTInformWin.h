#pragma once
// The game's central announcement line: up to five short-lived lines stacked in the
// upper middle of the screen. A new line enters at the bottom and pushes the older ones
// up; each stays for its display time and then fades out in half a second. The window
// takes no input and has no controls; the game framework makes it, opens it and places it.

#include "game/GuildWinViews.h"
#include "ui/RkFadeTextGeometry.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class GTInformWin : public RkWinFrame, public ILargeInformView {
public:
    static constexpr int kLineCount = 5;
    static constexpr float kDefaultSeconds = 3.0f;
    static constexpr std::uint32_t kWidth = 500;
    static constexpr std::uint32_t kHeight = 45;
    static constexpr int kFontSlot = 8;
    static constexpr std::uint32_t kColorRow = 35;

    GTInformWin() = default;
    ~GTInformWin() override;

    static GTInformWin* New(NiNode* pkParent);
    bool Create(NiNode* pkParent);

    // The text at the bottom line for `fSeconds` (0 means 3). Without `bClearFirst` the
    // older lines move up one (the top one leaves); with it they all empty and fade at once.
    void ShowInform(const char* pcText, const NiColorA& kColor, bool bClearFirst, float fSeconds);
    // The text into line `iLine` (1 top .. 5 bottom); only the lines above it move up.
    // A line outside 1..5 shows nothing.
    void ShowInformAt(int iLine, const char* pcText, const NiColorA& kColor, float fSeconds);
    // A large line in the colour (red in bits 24-31, then green, blue and alpha), the older
    // lines moving up.
    void ShowLargeInform(const char* pcText, std::uint32_t uiRgba, float fSeconds) override;
    // Every line empty, fading at once.
    void ClearInform();

    RkFadeTextGeometry* GetLine(int i) const { return m_aspLines[static_cast<std::size_t>(i)]; }

private:
    void SetLine(int i, const char* pcText, const NiColorA& kColor, float fSeconds);

    std::array<RkFadeTextGeometryPtr, kLineCount> m_aspLines;
};

NiSmartPointer(GTInformWin);

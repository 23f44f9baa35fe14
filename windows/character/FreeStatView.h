#pragma once
// The character sheet's free-stat bonus popup: twenty text lines in a box frame (a head
// line, the ten bonus values and five notes) with an OK button that closes it. Nothing in
// the game fills the bonus record it shows, so its values read 0 and 0.0%.

#include "ui/FrameBoxWin.h"

#include <cstdint>

class RkWinBut;
class RkWinText;

class FreeStatView : public FrameBoxWin {
public:
    static constexpr int kLineCount = 20;
    static constexpr int kValueCount = 10;
    static constexpr std::int32_t CMD_OK = 1;

    // Registered and built from the texture; null without the texture or
    // "Game\MessageWin.nif".
    static FreeStatView* New(NiSourceTexture* pkTexture, std::int32_t iMarginX, std::int32_t iMarginY);

    // i 0-19: font, colour and text; above 19 nothing.
    virtual void SetLine(int i, const char* pcText, std::uint8_t r, std::uint8_t g, std::uint8_t b, int iFont);
    virtual void InitLines();
    virtual void SetLineText(int i, const char* pcText);
    virtual bool Create(NiSourceTexture* pkTexture, std::int32_t iMarginX, std::int32_t iMarginY);

    // The ten values into lines 2-11, then the box fitted to its texts.
    void Fill();
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The bonus record (value 1 to value 10).
    void SetValue(int i, std::int32_t iValue) {
        if (i >= 0 && i < kValueCount) {
            m_aiValues[i] = iValue;
        }
    }
    RkWinText* GetLine(int i) const { return i >= 0 && i < kLineCount ? m_apkLines[i] : nullptr; }
    RkWinBut* GetOk() const { return m_pkOk; }

private:
    void FitToText();

    RkWinText* m_apkLines[kLineCount] = {};
    RkWinBut* m_pkOk = nullptr;
    std::int32_t m_iMarginX = 0;
    std::int32_t m_iMarginY = 0;
    std::int32_t m_aiValues[kValueCount] = {};
};

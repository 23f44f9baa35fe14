#pragma once
// The tutorial's announcement box: a borderless half-dark box in the upper middle of the
// screen that shows one line of script text, without a time limit or for a number of
// seconds. The tutorial state makes it when the game screen starts and destroys it when
// the screen stops; scripts fill and open it.

#include "ui/RkWinFrame.h"

class IDirectMessenger;
class RkWinSpr;
class RkWinText;

class BoxAnnounceWin : public RkWinFrame {
public:
    static constexpr int kFontSlot = 1;
    static constexpr std::uint32_t kBoxWidth = 100;
    // Room left and right of the text, together.
    static constexpr std::uint32_t kTextMargin = 30;
    static constexpr float kPlaceX = 0.5f;
    static constexpr float kPlaceY = 0.28f;

    // Registered and built; null without font slot 1.
    static BoxAnnounceWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The text, the box as wide as the text and its margin, centred at (0.5, 0.28) of the
    // screen. Nothing before the box exists.
    void SetText(const char* pcText);
    const char* GetText() const;
    // Closes itself once the seconds have passed from now.
    void ShowFor(float fSeconds);
    bool IsTimed() const { return m_bTimed; }
    void Update(float fTime) override;

private:
    RkWinSpr* m_pkBox = nullptr;
    RkWinText* m_pkText = nullptr;
    bool m_bTimed = false;
    float m_fShownAt = 0.0f;
    float m_fDuration = 0.0f;
};

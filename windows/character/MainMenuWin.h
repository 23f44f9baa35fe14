#pragma once
// The main menu bar at the bottom right of the game screen: ten buttons that open and
// close the main game windows (each queues its framework message on the game framework,
// which does the work), two fold buttons that shorten the bar in two steps, a mark on the
// inventory button for newly arrived items, and a highlight that dims the bar and lets one
// button blink (the tutorial uses it).

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinBut;
class RkWinSpr;

class MainMenuWin : public RkWinFrame, public IMainMenuView {
public:
    static constexpr int kButtonCount = 12;
    static constexpr int kMenuButtonCount = 10;
    enum Button : int {
        BTN_SYSTEM = 0,
        BTN_MINIHOUSE,
        BTN_ACTION,
        BTN_COMMUNITY,
        BTN_QUEST,
        BTN_SKILL,
        BTN_INVENTORY,
        BTN_ITEMMALL,
        BTN_QUESTION,
        BTN_STATUS,
        BTN_PANEL1,
        BTN_PANEL2,
    };
    // The framework message each menu button (0-9) queues.
    static constexpr std::array<std::int32_t, kMenuButtonCount> kButtonMessages = {21, 19, 15, 18, 16,
                                                                                   14, 13, 20, 17, 12};
    static constexpr float kDimmedAlpha = 0.3f;
    static constexpr float kBlinkLowAlpha = 0.5f;

    // Registered and built from "Game\Menu.nif" and "Game\Menu01.nif"; null without them or
    // without interface texture 4.
    static MainMenuWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void ProcessInput(bool& bTook) override;
    // The bar is the strip its shown buttons make, the gaps between them included: a
    // click there is the bar's and never walks the character. Where the folded buttons
    // left nothing, the ground takes the click.
    bool IsInside(std::int32_t iScreenX, std::int32_t iScreenY) const override;
    void Update(float fTime) override;

    // The tooltip text of button N (the key remapping window writes the bound key into it).
    void SetButtonTooltip(int iButton, const char* pcText);
    // On: every button dimmed and button N blinks; off: every button plain.
    void Highlight(bool bOn, int iButton);
    void ShowNewItemMark(bool bOn) override;

    // The tutorial's older name for the highlight.
    void SetBlink(bool bOn, int iButton) { Highlight(bOn, iButton); }
    bool IsBlinking() const { return m_bHighlight; }
    int GetBlinkButton() const { return m_iHighlightButton; }

    int GetFoldState() const { return m_iFoldState; }
    RkWinBut* GetButton(int i) const { return i >= 0 && i < kButtonCount ? m_apButtons[i] : nullptr; }
    RkWinSpr* GetNewItemMark() const { return m_pkNewItemMark; }
    // Where button N stands in the layout.
    void GetHomePos(int i, std::int32_t& x, std::int32_t& y) const;

private:
    // 0 -> 1 -> 2 -> 0.
    void StepFold();

    std::array<RkWinBut*, kButtonCount> m_apButtons{};
    std::array<std::array<std::int32_t, 2>, kButtonCount> m_aiHome{};
    RkWinSpr* m_pkNewItemMark = nullptr;
    // x of "PanelBtn02Nor" in the layout.
    std::int32_t m_iPanel2LayoutX = 0;
    int m_iFoldState = 0;
    bool m_bHighlight = false;
    int m_iHighlightButton = 0;
    bool m_bBlinkRising = false;
    int m_iNestedInput = 0;
    float m_fLastTime = 0.0f;
    bool m_bClockStarted = false;
};

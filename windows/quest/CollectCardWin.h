#pragma once
// One collection card shown large. The game screen keeps four of them so that up to four
// cards stand side by side; the first also plays the roll that opens a closed card and
// the white flash that reveals the card the server gave. This class holds what the game
// screen asks of a card window: which card it shows, whether its roll or flash runs, and
// its clear and reset. Until its layout, drawing and the roll itself are built its
// factory makes nothing (and no roll or flash starts).

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class CollectCardWin : public RkWinFrame, public ICollectCardView {
public:
    static constexpr std::uint32_t kMaxStars = 9;

    static CollectCardWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    // The card becomes the shown one (while a roll runs only the rolled picture changes:
    // nothing is stored). Showing the card already shown, outside a roll or flash, does
    // nothing.
    void ShowCard(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial, bool bUnidentified);
    // The drawn card emptied: no stars, serial, title or unidentified mark.
    void ClearCard();
    // ClearCard, the roll and flash stopped, the overlay clear, movable again.
    void Reset() override;
    // The reveal of an opened card: the window turns white at once (it fades as the flash
    // runs) and cannot be dragged meanwhile; a roll still running ends.
    void StartFlash();
    // Shown, with that card id and serial.
    bool IsShowingCard(std::uint32_t uiCardId, std::uint32_t uiSerial) const override;
    // A hidden window forgets its roll (flash); the flag (a flash still fading counts).
    bool IsRolling();
    bool IsFlashing();
    // Either of the two: no other card may be opened or registered meanwhile.
    bool IsBusy() override { return IsRolling() || IsFlashing(); }
    // The card of the view shown; the opened card of the view revealed (shown, then the
    // flash).
    void ShowCardView(const GameCardView& kCard) override {
        ShowCard(kCard.m_uiCardId, kCard.m_uiStars, kCard.m_uiSerial, kCard.m_bUnidentified);
    }
    void OpenCardView(const GameCardView& kCard) override {
        ShowCardView(kCard);
        StartFlash();
    }

    std::uint32_t GetCardId() const { return m_uiCardId; }
    std::uint32_t GetSerial() const { return m_uiSerial; }
    std::uint32_t GetStars() const { return m_uiStars; }
    // The stars drawn (at most nine); 0 while cleared.
    std::uint32_t GetShownStars() const { return m_uiShownStars; }
    bool IsUnidentifiedShown() const { return m_bUnidentifiedShown; }
    float GetOverlayAlpha() const { return m_fOverlayAlpha; }

private:
    std::uint32_t m_uiCardId = 0;
    std::uint32_t m_uiSerial = 0;
    std::uint32_t m_uiStars = 0;
    std::uint32_t m_uiShownStars = 0;
    bool m_bUnidentifiedShown = false;
    bool m_bRolling = false;
    bool m_bFlashing = false;
    float m_fRollTime = 0.0f;
    float m_fLastSwitch = 0.0f;
    float m_fOverlayAlpha = 0.0f;
    std::uint32_t m_uiRollCard = 0;
};

#pragma once
// The mouse-control sign of the mini house: a set of pictures that follows the cursor in
// the house while a piece of furniture is held, showing the two turning arrows and a
// control-key sign that blinks while the owner turns the piece with the control key. The
// game screen makes it with its window set, opens it when a piece is taken in hand and
// moves it with the cursor.

#include "game/MiniHouseWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class RkWinSpr;

class mhMouseControlWin : public RkWinFrame, public IMouseControlView {
public:
    static constexpr const char* kLayoutFile = "Game\\MyHomeMouseControl.nif";
    // The control sign flips once at most per this many seconds while it blinks.
    static constexpr float kBlinkSeconds = 0.3f;
    // The six pictures, in their order.
    enum Sprite : std::size_t { kTurnL, kTurnLClick, kTurnR, kTurnRClick, kCtrl, kCtrlClick, kSpriteCount };

    // Registered and built from its layout; null (after a message box) when the file does
    // not load.
    static mhMouseControlWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The pictures of a state (0-10, others ignored): 0-5 one of each pair shown and its
    // partner hidden (0 turn-left, 2 turn-right, 4 control: the normal picture; 1, 3, 5 the
    // pressed one), 6 nothing, 7-9 both pictures of a pair, 10 all three pairs.
    void SetSprites(int iState, bool bShow);
    // Turning on or off: the arrows follow the mode and the control sign shows its normal
    // picture; turning blinks the sign.
    void SetMode(int iMode) override;
    int GetMode() const { return m_iMode; }
    bool IsBlinking() const { return m_bBlink; }
    bool IsSpriteShown(Sprite eSprite) const;
    // Where the window stands against the cursor: half the control sign's width plus the
    // left arrow's width, less 5 (1 without the arrow); half the left arrow's height (1
    // without it or when it is flat).
    std::int32_t GetOffsetX() const;
    std::int32_t GetOffsetY() const;
    // Placed so the cursor lies at that anchor.
    void PlaceAtCursor(std::int32_t iX, std::int32_t iY) override {
        SetPos(iX - GetOffsetX(), iY - GetOffsetY());
    }

    void OnOpen() override;
    void OnClose() override;
    void Update(float fTime) override;

private:
    std::array<RkWinSpr*, kSpriteCount> m_apSprites{};
    int m_iMode = 0;
    bool m_bBlink = false;
};

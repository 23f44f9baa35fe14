#pragma once
// The small gauge stack over a character's head in the 3D view: an HP gauge and under it
// an SP gauge or, for the LP classes, an LP gauge, each on a half-transparent background.
// One instance follows the main character; the other follows the main character's target
// and shows only for living monsters, and only after the player switched it on. It takes
// no clicks.

#include "ui/RkWinFrame.h"

#include <cstdint>

class Char;
class RkWinBar;
class RkWinSpr;

class MainCharHPBarWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\PtyWin.nif";
    // The bar rises this far above the character's name-board point.
    static constexpr float kHeadRaise = 3.0f;

    // `bOwnChar`: the main character's bar, else the target's. Null when the interface
    // texture or the layout is missing.
    static MainCharHPBarWin* New(bool bOwnChar);
    bool Create();

    void SetTargetBarShown(bool bShown) { m_ucTargetBarShown = bShown ? 1 : 0; }
    bool IsTargetBarShown() const { return m_ucTargetBarShown != 0; }
    bool IsOwnCharBar() const { return m_ucOwnChar != 0; }

    // The gauges, then the place over the head.
    void Update(float fTime) override;
    // Over the followed character's head, hidden when that point is behind the camera.
    void PlaceOverHead();

    RkWinBar* GetHPBar() const { return m_pkHP; }
    RkWinBar* GetSPBar() const { return m_pkSP; }
    RkWinBar* GetLPBar() const { return m_pkLP; }

private:
    // The gauges' visibility by the two options and the main character's class.
    void ShowByOptions();

    RkWinBar* m_pkHP = nullptr;
    RkWinSpr* m_pkHPGround = nullptr;
    RkWinBar* m_pkSP = nullptr;
    RkWinSpr* m_pkSPGround = nullptr;
    RkWinBar* m_pkLP = nullptr;
    RkWinSpr* m_pkLPGround = nullptr;
    std::uint8_t m_ucTargetBarShown = 0;
    std::uint8_t m_ucOwnChar = 1;
};

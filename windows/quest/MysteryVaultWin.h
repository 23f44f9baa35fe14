#pragma once
// The mystery vault badge: a small fixed window near the right edge that counts down the
// levels still missing before the vault key in the bag opens ("MVault..." keys; the key's
// required level), plays its effect once the level is reached and carries one button. The
// button opens the inventory when the level is reached, and always closes the badge and
// answers the server (16/37 {0}).

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <memory>

class GameFrameWork;
class IDirectMessenger;
class RkWinSpr;
class SpriteEffect;

class MysteryVaultWin : public RkWinFrame {
public:
    static constexpr std::int32_t kButtonCommand = 1;
    static constexpr std::uint32_t kReachedText2 = 0x314B3839;
    static constexpr std::uint32_t kReachedSound = 46;
    static constexpr std::uint32_t kReachedColourRow = 1;

    MysteryVaultWin();
    ~MysteryVaultWin() override;

    // Registered and built from "Game\MysteryVault.nif"; null without the layout, one of
    // its digit frames or the effect.
    static MysteryVaultWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The digits of the levels missing from `iLevel` to `iTarget` (tens only from 10 to
    // 99; the units of what is missing mod 10); reaching it tells the player once; at or
    // past it the digits go. The target is kept.
    void SetLevelCountdown(std::int32_t iLevel, std::int32_t iTarget);
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinSpr* GetTens() const { return m_pkTens; }
    RkWinSpr* GetUnits() const { return m_pkUnits; }
    RkWinSpr* GetPlane() const { return m_pkPlane; }
    bool IsReached() const { return m_bReached; }
    std::int32_t GetTarget() const { return m_iTarget; }
    bool IsEffectPlaying() const;

private:
    GameFrameWork* Game() const;

    RkWinSpr* m_pkTens = nullptr;
    RkWinSpr* m_pkUnits = nullptr;
    RkWinSpr* m_pkPlane = nullptr;
    std::unique_ptr<SpriteEffect> m_upEffect;
    bool m_bReached = false;
    std::int32_t m_iTarget = 0;
};

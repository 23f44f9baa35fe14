#pragma once
// The confirmation of a normal item upgrade ("Game\ItemUpgradeMsg.nif"), opened as the
// modal window by the upgrade window's Ok. It warns of the protections left out: no red
// material ("RedEye"), no blue material while the item already has an upgrade level
// ("BlueMile"), no gold material ("GoldNine"); Yes sends the request and names every
// stone and material the upgrade will use up.

#include "ui/RkWinFrame.h"

#include <cstdint>

class ItemUpgradeWin;
class RkWinSpr;
class RkWinText;

class ItemUpgradeMsgWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\ItemUpgradeMsg.nif";
    static constexpr std::int32_t CMD_YES = 0;
    static constexpr std::int32_t CMD_NO = 1;

    // Registered and built for the upgrade window; null without the layout or "Panel01".
    static ItemUpgradeMsgWin* New(IDirectMessenger* pkOwner, ItemUpgradeWin* pkUpgrade);
    virtual bool Create(IDirectMessenger* pkOwner, ItemUpgradeWin* pkUpgrade);

    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float) override {}

    // Sends the upgrade, names what it uses up and closes.
    void Confirm();

    RkWinSpr* GetRedEye() const { return m_pkRedEye; }
    RkWinSpr* GetBlueMile() const { return m_pkBlueMile; }
    RkWinSpr* GetGoldNine() const { return m_pkGoldNine; }
    RkWinText* GetWarning() const { return m_pkText02; }

private:
    void HideWarnings();
    void CloseSelf();

    ItemUpgradeWin* m_pkUpgrade = nullptr;
    RkWinSpr* m_pkPanel02 = nullptr;
    RkWinSpr* m_pkGoldNine = nullptr;
    RkWinSpr* m_pkBlueMile = nullptr;
    RkWinSpr* m_pkRedEye = nullptr;
    RkWinText* m_pkText02 = nullptr;
};

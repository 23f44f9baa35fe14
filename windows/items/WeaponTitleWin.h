#pragma once
// The weapon title windows ("Game\WTitleWin.nif"): a weapon carries up to three titles,
// each earned against a monster and put on the weapon with a licence item named
// "WTL_<monster>". In the registration window the player drops a weapon (bag or
// equipment) into the target slot, a licence from the bag into the first empty row and
// presses that row's button; the removal window (WeaponTitleDeleteWin, opened by the
// server) takes a title off with a "LicenseClear" item from the bag. Both ask with
// NC_WEAPONTITLE 23/1 and hear the result as 23/2.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class IconSlotWin;
class Item;
class RkWinBut;
class RkWinText;
class UIUtil;

class WeaponTitleWin : public RkWinFrame, public IWeaponTitleView {
public:
    static constexpr const char* kLayoutFile = "Game\\WTitleWin.nif";
    static constexpr int kRowCount = 3;
    // Commands: rows 1-3, the unused fourth button, close.
    static constexpr std::int32_t CMD_ROW_FIRST = 1;
    static constexpr std::int32_t CMD_FOURTH = 4;
    static constexpr std::int32_t CMD_CLOSE = 5;
    static constexpr std::uint32_t MSG_DROP = 22;
    static constexpr std::uint32_t kPlayGuideStep = 159;
    static constexpr std::uint16_t kNoTitle = 0xFFFF;
    // TextData2: a weapon only; a licence only; a slot is empty.
    static constexpr std::uint32_t kNotAWeaponText = 0x8DF3F602;
    static constexpr std::uint32_t kNotALicenceText = 0xD4FCEAF7;
    static constexpr std::uint32_t kEmptySlotText = 0xA896FCE2;

    // Registered and built; null without the layout or "Panel01".
    static WeaponTitleWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);
    // Asks for the row (0-2): registration sends the licence, the removal window takes the
    // row's title off.
    virtual void RequestRow(int iRow);
    // The weapon's three title rows, its maker and the rows' buttons.
    virtual void ShowWeaponTitles(Item* pkWeapon);

    void OnOpen() override;
    void Update(float) override {}
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // IWeaponTitleView.
    void ShowWeapon(Item* pkItem) override;
    void ClearLicenceSlots(std::uint16_t usLocation) override;
    void SetDeleteValue(std::uint16_t usValue) override { m_usDeleteValue = usValue; }

    IconSlotWin* GetTarget() const { return m_pkTarget; }
    IconSlotWin* GetRowSlot(int i) const { return i >= 0 && i < kRowCount ? m_apkSlots[i] : nullptr; }
    RkWinBut* GetRowButton(int i) const { return i >= 0 && i < kRowCount ? m_apkButtons[i] : nullptr; }
    std::string GetRowTitle(int i) const;
    std::string GetMakerName() const;
    std::uint16_t GetDeleteValue() const { return m_usDeleteValue; }
    // The location a slot's item came from (kind << 10 | index); 0xFFFF for an empty slot.
    static std::uint16_t SlotLocation(const IconSlotWin* pkSlot);

protected:
    // The layout with the window's own frame name, title, row button prefix and whether
    // its texts abbreviate.
    bool Build(IDirectMessenger* pkOwner, bool bRemoval);
    void SystemText(std::uint32_t uiText) const;
    bool IsRemoval() const { return m_bRemoval; }

    IDirectMessenger* m_pkOwner = nullptr;
    IconSlotWin* m_pkTarget = nullptr;
    IconSlotWin* m_apkSlots[kRowCount] = {};
    RkWinText* m_apkTitles[kRowCount] = {};
    RkWinBut* m_apkButtons[kRowCount] = {};
    RkWinText* m_pkMaker = nullptr;
    std::uint16_t m_usDeleteValue = 0;
    bool m_bRemoval = false;

private:
    IconSlotWin* MakeSlot(UIUtil& kBuilder, const char* pcNode);
    void ResetRows();
};

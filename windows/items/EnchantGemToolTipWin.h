#pragma once
// The socket panel beside the item tooltip while left Ctrl is held over a weapon: one row
// per socket (its gem's picture and title), and while the weapon may still get a socket
// one more row with its lock marker ("Game\EnchantToolTip.nif").

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IconSlotWin;
class Item;
class RkWinSpr;
class RkWinText;

class EnchantGemToolTipWin : public RkWinFrame, public IEnchantGemToolTipView {
public:
    static constexpr int kRows = 3;
    static constexpr std::uint32_t kFooterText3 = 0x4634170F;
    static constexpr std::uint32_t kEmptySocketTip = 0x6E866EC7;

    static EnchantGemToolTipWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    // A weapon's sockets; false (and nothing shown) for any other item.
    bool SetItem(Item* pkItem);
    // Every row, marker and panel emptied and hidden; the item forgotten.
    void Clear();
    void SetGemTipItem(Item* pkItem) override;
    std::uint16_t GetItemId() const { return m_usItemId; }

    // ---- parts (tests) ----
    bool IsRowShown(int iRow) const;
    RkWinSpr* GetLockMarker(int iRow) const;
    RkWinText* GetRowTitle(int iRow) const;
    IconSlotWin* GetGemIcon(int iRow) const;
    RkWinSpr* GetPanel(int i) const { return m_apPanels[static_cast<std::size_t>(i)]; }

private:
    struct Row {
        RkWinText* m_pkTitle = nullptr;
        RkWinSpr* m_pkSlot = nullptr;
        IconSlotWin* m_pkIcon = nullptr;
        RkWinSpr* m_pkMarker = nullptr;
    };
    void ShowRow(int iRow, bool bShow);

    std::array<Row, kRows> m_akRows{};
    std::array<RkWinSpr*, 2> m_apPanels{};
    std::uint16_t m_usItemId = 0xFFFF;
};

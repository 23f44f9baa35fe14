#pragma once
// The charged-item side inventory: the goods bought in the item mall that the player has
// not taken out yet, one page of at most 24 records at a time (12/33 fills the record
// list, ItemPageRecordList). A right click on a good takes it out through the one
// ChargedItemUseTask (12/34, answered by 12/35).

#include "game/ITask.h"
#include "ui/ItemIcon.h"
#include "windows/items/SideInventoryWin.h"

#include <array>
#include <cstdint>

// One good of the page: the picture, colours and overlay of its ItemShopView.zrn row.
class ChargedItemIcon : public ItemIcon {
public:
    static ChargedItemIcon* New(std::int32_t x, std::int32_t y, NiNode* pkParent);

    // The key is kept; the good is shown, shown and enabled; -1 or an unknown key
    // clears, hides and disables the icon.
    void SetShopGoods(std::int32_t iKey) override;
    std::int32_t GetShopViewKey() const { return m_iKey; }
    // The row's name, a blank line and its description (unless "-") wrapped to 200 pixels
    // in the general tooltip window; without a key the tooltip is emptied.
    void ShowTooltip() override;

private:
    std::int32_t m_iKey = -1;
};

class ChargedItemInvenWin : public SideInventoryWin {
public:
    // The right command of icon n is 4 + n.
    static constexpr std::int32_t kIconCommand = 4;
    static constexpr std::uint32_t kRefreshMessage = 48;

    static ChargedItemInvenWin* New();
    bool Create();

    // The page number shown, every icon emptied, then record n of the list on icon n.
    void Refresh();
    // 12/32 with the page.
    void RequestPage() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // 48: refreshed, and the page asked again.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    ChargedItemIcon* GetIcon(std::int32_t n) const {
        return n >= 0 && n < kIcons ? m_apIcons[static_cast<std::size_t>(n)] : nullptr;
    }

private:
    std::array<ChargedItemIcon*, kIcons> m_apIcons{};
};

// Takes one charged good out: 12/34 with its number when it starts, then the 12/35 answer.
// The task lives while its message box waits, so the box never answers a task that is gone.
class ChargedItemUseTask : public ISingletonTask<ChargedItemUseTask> {
public:
    static constexpr std::uint16_t kTakenOut = 4161;
    static constexpr std::uint16_t kBagFull = 4165;
    static constexpr std::uint32_t kBagFullText = 0x91a8cdce;
    static constexpr std::uint32_t kRefusedText = 0xe90c344b;

    void SetItemNumber(std::uint32_t uiNumber) { m_uiNumber = uiNumber; }
    std::uint32_t GetItemNumber() const { return m_uiNumber; }
    // The window told when a good was taken out (message 48).
    void SetWindow(RkWin* pkWin) { m_spWin = pkWin; }
    void Finish() { SetState(STATE_DONE); }
    RkWin* GetBox() const { return m_spBox; }

    void OnStart() override;
    void OnFinish() override;
    bool OnPacket(std::int32_t iDepartment, std::int32_t iCommand, std::int32_t iLength,
                  const void* pvPayload) override;
    // The box's answer: 0 asks again, anything else ends the task.
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

private:
    void Send() const;
    void CloseBox();

    std::uint32_t m_uiNumber = 0;
    RkWinPtr m_spWin;
    RkWinPtr m_spBox;
};

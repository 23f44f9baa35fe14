#pragma once
// The minimon's automatic item use window ("Game\Minimon_AutoItemUse.nif"): two lists of
// twelve item kinds, the buff list (MinimonAutoUseItem kind 2) and the charged list (kind
// 1). The player drags items from the bag into the slots; each list's button switches its
// automatic use on (4/292, 4/296 with the twelve ids) or off (4/294, 4/298) on the server,
// which keeps the lists and sends them back at login (4/291). The slots show how many of
// each item the bag still holds; an item that runs out (4/301, or a count of 0) leaves its
// slot with a system message. Changing an active list stops it first.

#include "ui/DropContents.h"
#include "ui/RkWinFrame.h"
#include "windows/items/ForgeSlotInvWin.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class GameFrameWork;
class RkWinText;

// One slot of the automatic use lists: a forge slot of list 0 (buff) or 1 (charged) that
// shows the bag's count of its item, refreshed at most every 0.1 s.
class ItemSlot : public ForgeSlotInvWin {
public:
    static constexpr float kRefreshInterval = 0.1f;

    static ItemSlot* New(std::int32_t x, std::int32_t y, std::int32_t iIndex, std::int32_t iList, RkWin* pkParent,
                         IDirectMessenger* pkOwner);
    void Update(float fTime) override;
    void ShowTooltip() override;
    // The icon's count text, shown.
    void SetCountText(const char* pcText);
    std::string GetCountText() const;
    std::int32_t GetList() const { return m_iList; }
    // The bag's count shown now (and the run-out reported at 0), whatever the interval.
    void RefreshCount(float fTime);
    // The count shown (the run-out reported at 0), counted by the caller.
    void ShowCount(int iCount, float fTime);

private:
    std::int32_t m_iList = 0;
    float m_fLastRefresh = -1.0f;
};

class MinimonAutoItemUseWin : public RkWinFrame, public ForgeSlotOwner {
public:
    static constexpr const char* kLayoutFile = "Game\\Minimon_AutoItemUse.nif";
    static constexpr int kListSize = 12;
    enum List : std::int32_t { LIST_BUFF = 0, LIST_CHARGED = 1, LIST_COUNT = 2 };
    // MinimonAutoUseItem kinds of the two lists.
    static constexpr std::uint32_t kBuffKind = 2;
    static constexpr std::uint32_t kChargedKind = 1;
    static constexpr std::int32_t CMD_SLOT_RIGHT = 10;
    static constexpr std::int32_t CMD_SLOT = 11;
    static constexpr std::int32_t CMD_BUFF = 12;
    static constexpr std::int32_t CMD_CHARGED = 13;
    static constexpr std::int32_t CMD_CLOSE = 14;
    static constexpr std::int32_t CMD_HELP = 15;
    static constexpr std::uint16_t kNoItem = 0xFFFF;
    // The saved lists (4/291): the two active bytes and the two lists of twelve ids.
    static constexpr std::size_t kSavedSize = 2 + 2 * kListSize * 2;
    // A drag out of this window.
    static constexpr std::int32_t kOwnDragKind = 6;

    // The MinimonAutoUseItem kind of the item's row; 0 without one.
    static std::uint32_t AutoUseKindOf(const Item& kItem);

    MinimonAutoItemUseWin();
    ~MinimonAutoItemUseWin() override;

    // Registered and built; null without the layout or "Frame".
    static MinimonAutoItemUseWin* New(IDirectMessenger* pkOwner);
    virtual bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // ForgeSlotOwner.
    bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) override;

    bool PlaceItem(ItemSlot& kSlot, RkWinDrop& kDrag);
    void RemoveItem(std::int32_t iSlot);
    void ToggleBuffList();
    void ToggleChargedList();
    void SetBuffListActive(bool bOn);
    void SetChargedListActive(bool bOn);
    // The 4/291 block (at least kSavedSize bytes).
    void ApplySavedLists(const std::uint8_t* pucRecord);
    void RefreshSlots();
    void OnItemRunOut(std::uint16_t usItemId);
    // Every slot's count shown now.
    void RefreshCounts(float fTime);

    // Slot index: buff slots 0-11, charged slots 12-23.
    ItemSlot* GetSlot(std::int32_t iList, int i) const;
    std::uint16_t GetListId(std::int32_t iList, int i) const;
    bool IsListActive(std::int32_t iList) const { return m_abActive[iList == LIST_CHARGED]; }
    std::string GetButtonCaption(std::int32_t iList) const;

private:
    GameFrameWork* Game() const;
    void SystemText(const std::string& kText) const;
    void SendStop(std::int32_t iList) const;
    void SendList(std::int32_t iList);
    void SetListActive(std::int32_t iList, bool bOn);

    IDirectMessenger* m_pkOwner = nullptr;
    std::array<bool, LIST_COUNT> m_abActive = {};
    std::array<std::array<std::uint16_t, kListSize>, LIST_COUNT> m_aausIds = {};
    DropContents m_kDragContents;
    RkWinDrop m_kDrag;
    std::array<std::array<ItemSlot*, kListSize>, LIST_COUNT> m_aapkSlots = {};
    std::array<RkWinText*, LIST_COUNT> m_apkCaptions = {};
};

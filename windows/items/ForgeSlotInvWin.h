#pragma once
// One forge slot of the item working windows (item upgrade, Karis making): an item icon
// that shows an item dragged from a bag slot while the item stays in the bag (its bag slot
// is dimmed). The slot remembers where the item came from, refuses drops while locked,
// and its clicks post the parent's commands with the slot index. What it accepts is the
// parent window's decision (ForgeSlotOwner).

#include "ui/ItemIcon.h"

#include <cstdint>

class DropContents;
class ForgeSlotInvWin;
class IDirectMessenger;

// The window that owns forge slots: asked whether a drop on one of them is taken.
class ForgeSlotOwner {
public:
    virtual ~ForgeSlotOwner() = default;
    // True when the drag is taken (the slot then shows it, through the owner's placing).
    virtual bool DropOnForgeSlot(ForgeSlotInvWin& kSlot, RkWinDrop& kDrag) = 0;
};

class ForgeSlotInvWin : public ItemIcon {
public:
    // The drag source kind of a bag slot of the inventory window.
    static constexpr std::int32_t kFromBag = 0;
    static constexpr std::int32_t kNoSource = -1;

    ForgeSlotInvWin() = default;
    ~ForgeSlotInvWin() override = default;

    // Registered and created as a 32 x 32 icon at (x, y) under the parent with its slot
    // index; null when it cannot be made.
    static ForgeSlotInvWin* New(std::int32_t x, std::int32_t y, std::int32_t iIndex, RkWin* pkParent,
                                IDirectMessenger* pkOwner);
    virtual bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iIndex, RkWin* pkParent,
                            IDirectMessenger* pkOwner);

    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;
    void Update(float) override {}

    // Unlocked, the bag slot undimmed, the source forgotten, the icon emptied.
    void Clear();
    // Takes the drag's source and shows its item; the bag slot is dimmed.
    void Take(const RkWinDrop& kDrag);
    // Takes the item the bag slot holds now as if dragged from there (unlocked, the bag slot
    // dimmed); false, and nothing changed, when the slot holds none.
    bool TakeBagSlot(std::int32_t iBagSlot);
    // The item hangs on the cursor as a drag of its bag slot from the owner window (the
    // contents `kDrag` points to are filled), and the slot is cleared; false when empty.
    bool MoveToCursor(RkWinDrop& kDrag);
    // The bag slot's item as the bag holds it now (unlocked), or Clear when it is gone.
    void RefreshFromSource();
    void SetSourceDimmed(bool bOn) const;
    // The item the bag slot holds now; null without one.
    Item* SourceItem() const;

    void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    bool IsLocked() const { return m_bLocked; }
    std::int32_t GetIndex() const { return m_iIndex; }
    std::int32_t GetMode() const { return m_iMode; }
    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    std::int32_t GetSourceKind() const { return m_iSourceKind; }
    std::int32_t GetSourceSlot() const { return m_iSourceSlot; }
    bool HasItem() const { return GetItem() != nullptr; }

private:
    bool m_bLocked = false;
    IDirectMessenger* m_pkOwner = nullptr;
    std::int32_t m_iSourceKind = kNoSource;
    std::int32_t m_iSourceSlot = kNoSource;
    std::int32_t m_iIndex = -1;
    std::int32_t m_iMode = 1;
    RkWin* m_pkSourceWin = nullptr;
};

#pragma once
// One slot icon of the inventory: a bag slot (shown while its page is on display) or an
// equipment slot. Every slot icon joins one list of the program for as long as it lives,
// so the game screen can ask which item lies under the mouse.

#include "ui/ItemIcon.h"

#include <cstdint>
#include <vector>

class InvWin : public ItemIcon {
    // Its type object stands directly under the window's, as the program's type tree has
    // it.
    NiDeclareRTTI;

public:
    static constexpr std::int32_t kBagKind = 9;
    static constexpr std::int32_t kEquipmentKind = 8;

    InvWin() = default;
    ~InvWin() override;

    // Registered and created as a 32 x 32 slot icon at (x, y) under the parent; null when
    // it cannot be made.
    static InvWin* New(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);
    // The item icon, the slot index, and the icon joins the list of slot icons.
    bool CreateSlot(std::int32_t x, std::int32_t y, std::int32_t iSlot, NiNode* pkParent);

    std::int32_t GetSlotIndex() const { return m_iSlot; }
    std::int32_t GetLocationKind() const { return m_iLocationKind; }
    void SetLocationKind(std::int32_t iKind) { m_iLocationKind = iKind; }
    // The slot belongs to the page on display (bag) or the visible equipment.
    void SetSlotShown(bool bShown) { m_bSlotShown = bShown; }
    bool IsSlotShown() const { return m_bSlotShown; }
    // A dimmed slot takes no clicks, drags or drops and shows no tooltip; its picture is
    // greyed out. Nothing happens when the state does not change.
    void SetSlotDimmed(bool bDimmed);
    bool IsSlotDimmed() const { return m_bDimmed; }

    // The container's item of the slot (bag or equipment by the location kind) replaces a
    // different one; a shown slot is visible and takes drops (hidden while empty), a slot
    // not shown is hidden and takes none.
    void Update(float fTime) override;
    void ShowTooltip() override;
    // Decided by the parent inventory for the drag kinds it takes; refused while dimmed,
    // not shown, without a drag record, or for a record without an item outside the NPC
    // shop mode.
    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    // Nothing while dimmed; otherwise the command with the slot index to the parent.
    void FireCommand() override;
    void FireRightCommand() override;
    // The item the container holds for this slot now.
    Item* ContainerItem() const;

    static const std::vector<InvWin*>& GetSlotIcons() { return ms_kSlotIcons; }
    // The item of the slot icon under the mouse (the window manager's mouse-over window)
    // when that slot is shown and not dimmed, with the slot's right edge and top on the
    // screen; null (and nothing written) otherwise.
    static Item* FindHoveredItem(std::int32_t& iRight, std::int32_t& iTop);

private:
    std::int32_t m_iSlot = -1;
    std::int32_t m_iLocationKind = kBagKind;
    bool m_bSlotShown = false;
    bool m_bDimmed = false;

    static std::vector<InvWin*> ms_kSlotIcons;
};

#pragma once
// A plain 32 x 32 window that holds one icon of any kind (item, skill, action, item by
// id) and accepts dropped contents: a drop asks the slot's listeners with message 22
// whether it is welcome and, when one accepts, the slot shows what was dropped.

#include "ui/DropContents.h"
#include "ui/IconWin.h"
#include "ui/UIUtil.h"

#include <cstdint>

class Item;
class ItemIcon;
class SkillIcon;

// The record of message 22 (the drop query): a listener that welcomes the drop sets
// m_bAccepted.
struct IconSlotDropQuery {
    DropContents* m_pkContents = nullptr;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
    bool m_bAccepted = false;
};

class IconSlotWin : public RkWin {
public:
    static constexpr std::uint32_t MSG_DROP_QUERY = 22;

    IconSlotWin() = default;
    ~IconSlotWin() override;

    static IconSlotWin* New(std::int32_t x, std::int32_t y, NiNode* pkParent);

    bool CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) override;
    void ShowTooltip() override;

    // Null keeps the current icon.
    void SetItem(Item* pkItem, bool bOverlayShown, bool bInteractive);
    void SetSkill(std::uint16_t usSkillId);
    void SetAction(std::uint16_t usActionId);
    void SetVarItem(const std::uint8_t* pucRecord);
    void SetItemById(std::uint16_t usItemId);
    void RemoveIcon();
    void SetFromContents(const DropContents* pkContents);

    Item* GetItem() const;
    std::int32_t GetSkillId() const;
    IconWin* GetIcon() const { return m_spIcon; }
    std::int32_t GetContentKind() const { return m_iContentKind; }
    std::int32_t GetSourceSlot() const { return m_iSourceSlot; }
    std::int32_t GetSourceLocation() const { return m_iSourceLocation; }

    bool m_bKeepDragOnRefusal = false;
    std::int32_t m_iIconX = 0;
    std::int32_t m_iIconY = 0;

    // The shared item information window the item slots show as their tooltip; null
    // until that window exists (ItemInfoWin will answer it).
    static RkWin* ms_pkItemTooltipWin;

protected:
    // Holds the new icon (made at the icon position) instead of the old one.
    void Replace(IconWin* pkIcon);

    std::int32_t m_iContentKind = DropContents::KIND_NONE;
    std::int32_t m_iSourceSlot = 0;
    std::int32_t m_iSourceLocation = 0;
    IconWinPtr m_spIcon;
};

NiSmartPointer(IconSlotWin);

// The builder's icon makers for its icon-slot entry (UIUtil::CreateIconSlot).
class ItemIconMaker : public UIUtil::IconMaker {
public:
    RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) override;
};
class SkillIconMaker : public UIUtil::IconMaker {
public:
    RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) override;
};
class ActionIconMaker : public UIUtil::IconMaker {
public:
    RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) override;
};

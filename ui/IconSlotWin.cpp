/*
 * Lets a small window hold one icon at a time and swap it when something is dropped on it. A
 * setter makes the new icon as a child of the slot and turns off its input, then Replace destroys
 * the old icon and keeps the new one. The content kind stored beside the icon decides which class
 * the getters cast it to. A drop runs through CanDropHere, which asks the listeners, empties the
 * slot and hands the contents to SetFromContents, which picks the setter by kind. The makers at
 * the end offer the same icon classes to a builder through one interface.
 */
#include "ui/IconSlotWin.h"

#include "ui/ActionIcon.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinFactory.h"
#include "ui/SkillIcon.h"

RkWin* IconSlotWin::ms_pkItemTooltipWin = nullptr;

IconSlotWin::~IconSlotWin() {
    m_spIcon = nullptr;
}

IconSlotWin* IconSlotWin::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<IconSlotWin>([&](IconSlotWin& kSlot) {
        if (!kSlot.RkWin::Create(x, y, 32, 32, pkParent, nullptr, 0)) {
            return false;
        }
        kSlot.SetDropTarget(true);
        return true;
    });
}

void IconSlotWin::Replace(IconWin* pkIcon) {
    // The local smart pointer keeps the old icon alive while it is detached and handed to the
    // window manager. A null argument just empties the slot.
    IconWinPtr spOld = m_spIcon;
    if (spOld) {
        DetachChild(spOld);
        if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
            pkMgr->Destroy(spOld);
        }
    }
    m_spIcon = pkIcon;
}

void IconSlotWin::SetItem(Item* pkItem, bool bOverlayShown, bool bInteractive) {
    if (!pkItem) {
        return;
    }
    ItemIcon* pkIcon = ItemIcon::New(m_iIconX, m_iIconY, this);
    // Leaving before Replace means that a failed creation keeps the old icon and its kind.
    if (!pkIcon) {
        return;
    }
    pkIcon->SetItem(pkItem, bInteractive);
    if (!bOverlayShown) {
        pkIcon->HideVarOverlay();
    }
    // Icons start out as drop targets. This is turned off so that a drop on the picture goes to
    // the slot and its CanDropHere.
    pkIcon->SetDropTarget(false);
    pkIcon->Enable(false);
    Replace(pkIcon);
    SetTooltipWin(ms_pkItemTooltipWin);
    m_iContentKind = DropContents::KIND_ITEM;
}

void IconSlotWin::SetSkill(std::uint16_t usSkillId) {
    SkillIcon* pkIcon = SkillIcon::New(m_iIconX, m_iIconY, this);
    if (!pkIcon) {
        return;
    }
    // The icon takes a signed id, so 65535 arrives as -1.
    pkIcon->SetSkill(static_cast<std::int16_t>(usSkillId));
    pkIcon->SetDropTarget(false);
    pkIcon->Enable(false);
    Replace(pkIcon);
    m_iContentKind = DropContents::KIND_SKILL;
}

void IconSlotWin::SetAction(std::uint16_t usActionId) {
    ActionIcon* pkIcon = ActionIcon::New(m_iIconX, m_iIconY, this);
    if (!pkIcon) {
        return;
    }
    pkIcon->SetAction(usActionId);
    pkIcon->SetDropTarget(false);
    pkIcon->Enable(false);
    Replace(pkIcon);
    m_iContentKind = DropContents::KIND_ACTION;
}

void IconSlotWin::SetVarItem(const std::uint8_t* pucRecord) {
    ItemIcon* pkIcon = ItemIcon::New(m_iIconX, m_iIconY, this);
    if (!pkIcon) {
        return;
    }
    pkIcon->SetFromRecord(pucRecord);
    pkIcon->SetDropTarget(false);
    pkIcon->Enable(false);
    Replace(pkIcon);
}

void IconSlotWin::SetItemById(std::uint16_t usItemId) {
    ItemIcon* pkIcon = ItemIcon::New(m_iIconX, m_iIconY, this);
    if (!pkIcon) {
        return;
    }
    pkIcon->SetItemById(usItemId);
    pkIcon->SetDropTarget(false);
    pkIcon->Enable(false);
    Replace(pkIcon);
    SetTooltipWin(ms_pkItemTooltipWin);
    m_iContentKind = DropContents::KIND_ITEM_BY_ID;
}

void IconSlotWin::RemoveIcon() {
    Replace(nullptr);
    // With this kind GetItem returns null and GetSkillId returns -1.
    m_iContentKind = DropContents::KIND_NONE;
}

void IconSlotWin::SetFromContents(const DropContents* pkContents) {
    if (!pkContents) {
        return;
    }
    switch (pkContents->m_iKind) {
    case DropContents::KIND_ITEM:
        SetItem(pkContents->m_pkItem, false, true);
        // The other kinds leave these two as they were, so they describe the source only while the
        // slot shows an item from a drop.
        m_iSourceLocation = pkContents->m_iLocation;
        m_iSourceSlot = pkContents->m_iSlot;
        break;
    case DropContents::KIND_SKILL:
        SetSkill(pkContents->m_usSkillId);
        break;
    case DropContents::KIND_VAR_ITEM:
        SetVarItem(pkContents->m_pucVarRecord);
        break;
    case DropContents::KIND_ACTION:
        SetAction(static_cast<std::uint16_t>(pkContents->m_iActionId));
        break;
    case DropContents::KIND_ITEM_BY_ID:
        // This id makes no icon. After a drop the slot then stays empty, because CanDropHere has
        // already removed the old one.
        if (pkContents->m_usItemId != 0xFFFF) {
            SetItemById(pkContents->m_usItemId);
        }
        break;
    default:
        break;
    }
}

Item* IconSlotWin::GetItem() const {
    // The kind is tested first because the static_cast checks nothing at run time.
    auto* pkIcon = m_iContentKind == DropContents::KIND_ITEM
                       ? static_cast<ItemIcon*>(m_spIcon.Get())
                       : nullptr;
    return pkIcon ? pkIcon->GetItem() : nullptr;
}

std::int32_t IconSlotWin::GetSkillId() const {
    auto* pkIcon = m_iContentKind == DropContents::KIND_SKILL
                       ? static_cast<SkillIcon*>(m_spIcon.Get())
                       : nullptr;
    return pkIcon ? pkIcon->GetSkillId() : -1;
}

bool IconSlotWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t x, std::int32_t y) {
    if (!pkDrag || !pkDrag->m_pkContents) {
        return false;
    }
    // The record lives on the stack and is read right after Send, so a listener must answer during
    // the call. It starts as not accepted: without an answer the drop is refused.
    IconSlotDropQuery kQuery{pkDrag->m_pkContents, x, y, false};
    // The target, up the target's ancestors, then up the slot's own ancestors.
    Send(MSG_DROP_QUERY, &kQuery, ROUTE_UP);
    if (kQuery.m_bAccepted) {
        // The contents belong to the source window: read them before anything changes.
        DropContents* pkContents = pkDrag->m_pkContents;
        RemoveIcon();
        SetFromContents(pkContents);
        return true;
    }
    if (m_bKeepDragOnRefusal) {
        RkWinMgr::ms_bKeepDrag = true;
    }
    return false;
}

void IconSlotWin::ShowTooltip() {
    if (m_iContentKind == DropContents::KIND_ITEM) {
        // The tooltip window is shared between slots, so it is given this slot's item just before
        // it is shown. Items set by id skip this step and go straight to the base class.
        if (!GetTooltipWin()) {
            return;
        }
        if (ItemIcon::ms_kSetTooltipItem) {
            ItemIcon::ms_kSetTooltipItem(GetItem());
        }
    }
    RkWin::ShowTooltip();
}

// --- icon makers ----------------------------------------------------------------------------

RkWinLRBut* ItemIconMaker::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return ItemIcon::New(x, y, pkParent);
}

RkWinLRBut* SkillIconMaker::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return SkillIcon::New(x, y, pkParent);
}

RkWinLRBut* ActionIconMaker::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return ActionIcon::New(x, y, pkParent);
}

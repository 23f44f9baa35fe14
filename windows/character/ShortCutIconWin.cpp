/*
 * Draws the state of one bar slot and passes mouse actions on to the right place. Each Update
 * works out an overlay tint from the shortcut's kind and the character's current SP, LP, stones
 * and items, then applies it. A drop goes to the owning bar, which decides whether the slot takes
 * it. A tooltip is built from fresh lookups by id or bag position, not from anything kept in the
 * icon. The icon is in the shared cool-time list from the end of its creation until its destructor
 * runs.
 */
#include "windows/character/ShortCutIconWin.h"

#include "data/AccountCharData.h"
#include "data/ActionViewTable.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/LearnedSkills.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "ui/FontSlots.h"
#include "ui/IconSlotWin.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/character/ShortCut.h"
#include "windows/character/ShortCutWin.h"
#include "windows/character/SkillInfoWin.h"
#include "windows/character/ToolTipWin.h"

#include <string>

namespace {

constexpr std::int32_t kCountX = 18;
constexpr std::int32_t kCountY = 20;
constexpr std::uint32_t kCountW = 14;
constexpr std::uint32_t kCountH = 12;
constexpr int kCountAlign = 2;
// Production skills that are not gathering skills are never used from a bar.
constexpr std::uint16_t kFirstTradeSkill = 29100;
// Both ends belong to the range.
constexpr std::uint16_t kLastTradeSkill = 29199;
// The basic actions that use a soul stone, by their icon index.
constexpr std::uint32_t kHpStoneIcon = 8;
constexpr std::uint32_t kSpStoneIcon = 9;
constexpr std::uint8_t kStoneFreeBaseClass = 26;
constexpr std::uint32_t kPremiumSlotCount = 42;

// Compares the skill row's index name, so these strings must match the skill table exactly,
// including case.
bool IsGatheringSkillName(std::string_view name) {
    return name == "Herbing" || name == "WoodCutting";
}

ShortCutIconWin::Tint SkillTint(std::uint16_t usSkillId) {
    const ActiveSkillInfo kRow = GetActiveSkillInfo(usSkillId);
    // This test comes before the missing-row test, so an id in the trade range without a row is
    // dark, not untinted. A gathering skill in the range goes on to the cost check like any other
    // skill.
    if (usSkillId >= kFirstTradeSkill && usSkillId <= kLastTradeSkill &&
        !(kRow && IsGatheringSkillName(kRow.GetIndexName()))) {
        return ShortCutIconWin::kTintDark;
    }
    if (!kRow) {
        return ShortCutIconWin::kTintNone;
    }
    const AccountCharData& kChar = AccountCharData::Instance();
    // The SP cost (the row's value at 160) after the skill's SP empowerment.
    const std::uint32_t uiSpCost = GetEmpoweredValue160(usSkillId);
    // A cost equal to what the character has is still met: with a cost of 30, 30 SP gives no tint
    // and 29 SP gives red. Either cost falling short is enough for red.
    const bool bMet = uiSpCost <= kChar.GetSP() && kRow.GetLpCost() <= kChar.GetLP();
    return bMet ? ShortCutIconWin::kTintNone : ShortCutIconWin::kTintRed;
}

ShortCutIconWin::Tint ActionTint(const ShortCutAction& kAction) {
    const ActionViewInfo kRow = GetActionViewInfo(static_cast<std::uint16_t>(kAction.GetActionId()));
    if (!kRow) {
        return ShortCutIconWin::kTintNone;
    }
    const AccountCharData& kChar = AccountCharData::Instance();
    // The stone actions are recognised by their place among the type 0 rows, not by action id.
    // Reordering those rows in the action table therefore means changing the icon constants above.
    const std::uint32_t uiIcon = kAction.GetIconIndex();
    if (kRow.GetType() == 0 && uiIcon == kHpStoneIcon) {
        return kChar.GetHPStoneCount() > 0 ? ShortCutIconWin::kTintNone : ShortCutIconWin::kTintDark;
    }
    if (kRow.GetType() == 0 && uiIcon == kSpStoneIcon) {
        // Classes 26 and 27 are one line whose base class is 26.
        const std::uint8_t ucClass = kChar.GetClass();
        // These two classes skip the SP stone count, so the icon stays bright for them even at
        // zero stones.
        const bool bFree = ucClass == kStoneFreeBaseClass || ucClass == kStoneFreeBaseClass + 1;
        return bFree || kChar.GetSPStoneCount() > 0 ? ShortCutIconWin::kTintNone
                                                     : ShortCutIconWin::kTintDark;
    }
    // Indexes count from 0, so 0-41 stay bright and 42 is the first dark one.
    if (kRow.GetType() == 2 && uiIcon >= kPremiumSlotCount) {
        return ShortCutIconWin::kTintDark;
    }
    return ShortCutIconWin::kTintNone;
}

} // namespace

ShortCutIconWin::ShortCutIconWin() = default;

ShortCutIconWin::~ShortCutIconWin() {
    std::vector<IconWin*>& kIcons = IconWin::GetCoolTimeIcons();
    // The list holds plain pointers, so an icon that stayed in it would be reached after its
    // memory is gone.
    std::erase(kIcons, static_cast<IconWin*>(this));
}

ShortCutIconWin* ShortCutIconWin::New(std::int32_t x, std::int32_t y, ShortCutWin* pkBar,
                                      std::int32_t iPosition) {
    return NewRegisteredWindow<ShortCutIconWin>(
        [&](ShortCutIconWin& kIcon) { return kIcon.CreateIconWin(x, y, pkBar, iPosition); });
}

bool ShortCutIconWin::CreateIconWin(std::int32_t x, std::int32_t y, ShortCutWin* pkBar,
                                    std::int32_t iPosition) {
    // The base window must exist before the count text can become its child. On failure the icon
    // has not joined the cool-time list.
    if (!SkillIcon::Create(x, y, pkBar)) {
        return false;
    }
    m_pkBar = pkBar;
    m_iPosition = iPosition;
    SetDropTarget(true);
    m_pkCount = RkWinText::New(kCountX, kCountY, kCountW, kCountH, GetFontByIndex(0), this, nullptr, 0);
    // A missing count text does not fail the icon; SetCountText checks for null and does nothing.
    if (m_pkCount) {
        m_pkCount->SetAlign(kCountAlign);
        m_pkCount->Enable(false);
        // Hidden until SetCountText gets a text to show.
        m_pkCount->Show(false);
    }
    IconWin::AddCoolTimeIcon(this);
    return true;
}

void ShortCutIconWin::SetShortCut(ShortCut* pkShortCut) {
    m_spShortCut = pkShortCut;
}

void ShortCutIconWin::SetCountText(const char* pcText) {
    if (!m_pkCount) {
        return;
    }
    m_pkCount->SetText(pcText ? pcText : "");
    // Shown only for a non-empty text on an icon with m_bItem set. The flag is read here and not
    // later, so set m_bItem before calling this.
    m_pkCount->Show(pcText && *pcText && m_bItem);
}

// Returning kCurrent means "leave the tint as it is", which is what an empty slot, an unset skill
// id and a soul stone get.
ShortCutIconWin::Tint ShortCutIconWin::ComputeTint(const ShortCut* pkShortCut, const Tint& kCurrent) {
    if (!pkShortCut) {
        return kCurrent;
    }
    switch (pkShortCut->GetKind()) {
    case ShortCut::KIND_SKILL: {
        const std::uint16_t usId = static_cast<const ShortCutSkill*>(pkShortCut)->GetSkillId();
        // 0xFFFF is the id of a skill shortcut that has not been filled yet.
        return usId == 0xFFFF ? kCurrent : SkillTint(usId);
    }
    case ShortCut::KIND_ITEM: {
        const std::uint16_t usId = static_cast<const ShortCutItem*>(pkShortCut)->GetItemId();
        if (usId == 0xFFFF) {
            return kTintNone;
        }
        // An item the character no longer carries is dark; one it carries keeps its tint.
        return ItemContainer::Instance().FindItemById(usId) ? kCurrent : kTintDark;
    }
    case ShortCut::KIND_INV_POS:
        return kTintNone;
    case ShortCut::KIND_ACTION:
        return ActionTint(*static_cast<const ShortCutAction*>(pkShortCut));
    default:
        return kCurrent;
    }
}

void ShortCutIconWin::Update(float fTime) {
    SkillIcon::Update(fTime);
    // m_kTint goes in as the current tint and comes out as the new one, so the cases that return
    // kCurrent carry it over from the frame before.
    m_kTint = ComputeTint(m_spShortCut, m_kTint);
    SetTintColor(m_kTint[0], m_kTint[1], m_kTint[2], m_kTint[3]);
}

bool ShortCutIconWin::CanDropHere(RkWinDrop* pkDrag, std::int32_t, std::int32_t) {
    // The bar is needed to turn the icon's position into a slot, and a drag without contents has
    // nothing to place.
    if (!m_pkBar || m_bHiddenBeyondHandle || !pkDrag || !pkDrag->m_pkContents) {
        return false;
    }
    // The position is the icon's place on the bar; SlotOf turns it into the slot number that
    // DropOnSlot needs.
    return m_pkBar->DropOnSlot(*pkDrag, m_pkBar->SlotOf(m_iPosition));
}

// Each branch chooses the window and its text first and calls RkWin::ShowTooltip last. The call is
// qualified because a plain ShowTooltip would call this override again. Where the data or the
// window is missing, the function returns without showing anything.
void ShortCutIconWin::ShowTooltip() {
    ShortCut* pkShortCut = m_spShortCut;
    if (!pkShortCut) {
        return;
    }
    switch (pkShortCut->GetKind()) {
    case ShortCut::KIND_SKILL:
        if (SkillInfoWin* pkInfo = SkillInfoWin::GetShared()) {
            pkInfo->ShowActiveSkill(static_cast<ShortCutSkill*>(pkShortCut)->GetSkillId(), true, nullptr,
                                    false);
            SetTooltipWin(pkInfo);
            SetTooltipText(nullptr);
            RkWin::ShowTooltip();
        }
        return;
    case ShortCut::KIND_ITEM:
    case ShortCut::KIND_INV_POS: {
        Item* pkItem = nullptr;
        if (pkShortCut->GetKind() == ShortCut::KIND_ITEM) {
            // Searches what the character carries rather than using the shortcut's bound item,
            // which may be a display item made by ShortCutMgr. An item no longer carried therefore
            // shows no tooltip.
            pkItem = ItemContainer::Instance().FindItemById(static_cast<ShortCutItem*>(pkShortCut)->GetItemId());
        } else {
            pkItem = ItemContainer::Instance().GetBagItem(static_cast<ShortCutInvPosItem*>(pkShortCut)->GetPosition());
        }
        if (!pkItem || !IconSlotWin::ms_pkItemTooltipWin) {
            return;
        }
        // The callback is optional; when set, it must fill the shared window before that window is
        // shown.
        if (ItemIcon::ms_kSetTooltipItem) {
            ItemIcon::ms_kSetTooltipItem(pkItem);
        }
        SetTooltipWin(IconSlotWin::ms_pkItemTooltipWin);
        SetTooltipText(nullptr);
        RkWin::ShowTooltip();
        return;
    }
    case ShortCut::KIND_ACTION: {
        const auto* pkAction = static_cast<ShortCutAction*>(pkShortCut);
        const ActionViewInfo kRow = GetActionViewInfo(static_cast<std::uint16_t>(pkAction->GetActionId()));
        RkWin* pkTip = GetSharedTooltipWin();
        if (!kRow || !pkTip) {
            return;
        }
        // The premium actions show their item; the window of those is not built, so they
        // show their description as the other actions do.
        static std::string s_kText;
        // The string is static so that the pointer given to SetTooltipText stays valid after this
        // function returns. The next action tooltip overwrites it, whichever icon shows it.
        s_kText = std::string(kRow.GetDisplayText());
        SetTooltipWin(pkTip);
        SetTooltipText(s_kText.c_str());
        RkWin::ShowTooltip();
        return;
    }
    default:
        return;
    }
}

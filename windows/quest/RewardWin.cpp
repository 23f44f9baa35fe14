/*
 * Lays out two rows of reward icons from a layout file, fills them from a quest's table row and
 * keeps the player's pick. Create has to run first, as it makes the icons; ShowQuestReward then
 * resets the pick and deals the row's entries out to the two rows. A click comes back through
 * OnCommand and changes only m_iSelection, which Update turns into the highlight.
 * GetSelectedRewardIndex translates that icon position back into an entry of the quest's row, and
 * the static queries read the row without needing a window.
 */
#include "windows/quest/RewardWin.h"

#include "data/ItemFactory.h"
#include "data/QuestInfoRow.h"
#include "data/QuestInfoTable.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/QuestWinParts.h"
#include "windows/quest/RewardInvWin.h"

#include <cstdio>
#include <optional>

namespace {

constexpr std::uint32_t kRewardTexture = 4;
constexpr int kRewardFont = 3;
constexpr int kRewardAlignLeft = 0;
const NiColorA kRewardWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The range is tested before the cast because the table is searched by a 16-bit id: without the
// test -1 would become 65535 and 65536 would become 0, and another quest's row could be found.
// Null also when the quest data is not there, which callers treat as a quest without rewards.
const QuestInfoRow* RewardRow(std::int32_t iQuest) {
    const CClientQuest* pkQuests = CClientQuest::GetInstance();
    const QuestInfoTable* pkTable = pkQuests ? pkQuests->GetQuestInfoTable() : nullptr;
    return pkTable && iQuest >= 0 && iQuest <= 0xFFFF ? pkTable->Find(static_cast<std::uint16_t>(iQuest)) : nullptr;
}

// The format must hold exactly one %zu conversion: "IconSlot%03zu" with 1 gives "IconSlot001". The
// text is copied into the returned string, so the local buffer may go.
std::string NodeName(const char* pcFormat, std::size_t uiNumber) {
    char acNode[32];
    std::snprintf(acNode, sizeof(acNode), pcFormat, uiNumber);
    return acNode;
}

// A reward icon inside its box (one pixel in); null without the box. The box's place is
// read before its sprite is made: making a sprite from a node moves the node's quad to the
// sprite's origin, so every icon read afterwards sat on the first box's corner.
RewardInvWin* MakeRewardIcon(UIUtil& kBuilder, NiNode* pkLayout, RkWin* pkParent, const std::string& kBox,
                             std::size_t uiSlot, RkWinSpr*& pkBoxSpr) {
    std::int32_t x = 0, y = 0, w = 0, h = 0, fx = 0, fy = 0;
    kBuilder.GetOrigin(fx, fy);
    pkBoxSpr = nullptr;
    if (!GetLayoutNodeRect(pkLayout, kBox.c_str(), x, y, w, h)) {
        return nullptr;
    }
    pkBoxSpr = kBuilder.CreateSpr(kBox.c_str(), nullptr);
    if (!pkBoxSpr) {
        return nullptr;
    }
    // Node places are in layout coordinates, while the icon is placed relative to its parent, so
    // the frame's origin is taken off. A box at x 120 in a frame at x 100 puts the icon at 21.
    RewardInvWin* pkIcon = RewardInvWin::New(x - fx + 1, y - fy + 1, static_cast<std::int32_t>(uiSlot), pkParent);
    if (pkIcon) {
        pkIcon->SetReward(std::nullopt);
    }
    return pkIcon;
}

RkWinText* MakeRewardCaption(UIUtil& kBuilder, NiNode* pkLayout, const char* pcNode, std::uint32_t uiText) {
    // A layout without the node simply has no caption; Create goes on, and ShowSelectableRewards
    // tests the pointer it keeps.
    if (!pkLayout->GetObjectByName(pcNode)) {
        return nullptr;
    }
    RkWinText* pkText = kBuilder.CreateTextAtNode(pcNode, QuestText1(uiText), kRewardWhite, kRewardAlignLeft);
    if (pkText) {
        pkText->SetFont(GetFontByIndex(kRewardFont));
        pkText->Enable(false);
    }
    return pkText;
}

} // namespace

RewardWin* RewardWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<RewardWin>(pkOwner);
}

bool RewardWin::Create(IDirectMessenger* pkOwner) {
    NiSourceTexture* pkTexture = GetInterfaceTexture(kRewardTexture);
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, w = 0, h = 0;
    // Without the layout or "Panel01" creation fails before any child is made. The panel's corner
    // becomes the origin for every box and caption below.
    if (!LoadLayout(kLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, w, h) ||
        !CreateFrameFromLayout(spLayout, "Panel01", pkOwner, "RewardWin", pkTexture)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(fx, fy);
    for (std::size_t i = 0; i < kIconCount; ++i) {
        RkWinSpr* pkBox = nullptr;
        // Node names count from 1, slots from 0. The box sprite is not kept, since only the
        // selectable boxes are shown and hidden later.
        m_apFixed[i] = MakeRewardIcon(kBuilder, spLayout, this, NodeName("IconSlot%03zu", i + 1), i, pkBox);
    }
    for (std::size_t i = 0; i < kIconCount; ++i) {
        m_apSelectable[i] =
            MakeRewardIcon(kBuilder, spLayout, this, NodeName("SelectIconSlot%03zu", i + 1), i, m_apSelectBoxes[i]);
        if (m_apSelectable[i]) {
            // Only this row gets the pick commands; the icon's slot index arrives with them as the
            // data of OnCommand.
            m_apSelectable[i]->SetCommandId(CMD_SELECT);
            m_apSelectable[i]->SetRightCommandId(CMD_SELECT_RIGHT);
        }
    }
    MakeRewardCaption(kBuilder, spLayout, "RewardTxt", kRewardText);
    m_pkSelectText = MakeRewardCaption(kBuilder, spLayout, "RewardSelectTxt", kSelectText);
    AlignInParentOffset(ms_uiScreenWidth, ms_uiScreenHeight, 0.5f, 0.5f);
    return true;
}

void RewardWin::PlaceUnder(const RkWin& kAbove) {
    constexpr std::int32_t kBelowList = 8;
    // With the list at y 100 and 300 high and this panel 150 high, y becomes 100 + 300 - 150 + 8 =
    // 258, so the bottom edge lies at 408, 8 below the list's 400.
    SetPos(kAbove.GetX(), kAbove.GetY() + kAbove.GetHeight() - GetHeight() + kBelowList);
    SetMovable(false);
}

void RewardWin::Clear() {
    for (std::size_t i = 0; i < kIconCount; ++i) {
        for (RewardInvWin* pkIcon : {m_apFixed[i], m_apSelectable[i]}) {
            if (pkIcon) {
                pkIcon->SetReward(std::nullopt);
            }
        }
    }
}

void RewardWin::ShowQuestReward(std::int32_t iQuest) {
    // The old icons and pick go before the row is looked up, so an unknown quest leaves an empty
    // panel and no stale selection.
    Clear();
    m_bHasSelectable = false;
    m_iSelection = -1;
    m_iQuest = iQuest;
    const QuestInfoRow* pkRow = RewardRow(iQuest);
    std::size_t uiFixed = 0;
    std::size_t uiSelectable = 0;
    for (std::size_t i = 0; pkRow && i < QuestInfoRow::kRewardCount; ++i) {
        const std::uint8_t ucSlot = pkRow->GetRewardSlotKind(i);
        const bool bFixed = ucSlot == QuestInfoRow::kRewardFixed;
        if (!bFixed && ucSlot != QuestInfoRow::kRewardSelectable) {
            continue;
        }
        // A reference, so that the increment at the end moves the right row on. Entries fixed,
        // selectable, fixed land in fixed icons 0 and 1 and selectable icon 0, without gaps.
        std::size_t& uiNext = bFixed ? uiFixed : uiSelectable;
        // Null once the row's ten icons are used up or when the layout had no box for this one;
        // such an entry is skipped further down.
        RewardInvWin* pkIcon = uiNext < kIconCount ? (bFixed ? m_apFixed : m_apSelectable)[uiNext] : nullptr;
        RewardInvItem kReward;
        kReward.m_iKind = pkRow->GetRewardType(i);
        const std::uint32_t uiValue = pkRow->GetRewardValue(i);
        switch (kReward.m_iKind) {
        case RewardInvItem::kAmount:
            kReward.m_llAmount = uiValue;
            break;
        case RewardInvItem::kMoney:
            kReward.m_ulMoney = uiValue;
            break;
        case RewardInvItem::kValue:
            kReward.m_iValue = static_cast<std::int32_t>(uiValue);
            break;
        case RewardInvItem::kItem:
            // Only the low 16 bits of the value are the item id. The item is made before the icon
            // is tested, so a bad id stops the loop even when no icon is left for it.
            kReward.m_spItem = ItemFactory::CreateById(static_cast<std::uint16_t>(uiValue));
            if (!kReward.m_spItem) {
                return; // an id that makes no item ends the filling
            }
            break;
        default:
            continue;
        }
        if (!pkIcon) {
            continue;
        }
        pkIcon->SetReward(std::move(kReward));
        ++uiNext;
        // Set only after an icon has really taken the reward, so the flag means there is something
        // on show to pick.
        m_bHasSelectable = m_bHasSelectable || !bFixed;
    }
}

// Switching picking off keeps a pick already made; only ShowQuestReward resets it.
void RewardWin::SetSelectionEnabled(bool bEnabled) {
    m_bSelectionEnabled = bEnabled;
    for (RewardInvWin* pkIcon : m_apSelectable) {
        if (pkIcon) {
            pkIcon->SetMarked(bEnabled);
        }
    }
}

// ShowQuestReward shows each icon it fills, so a call that hides this part has to come after the
// filling.
void RewardWin::ShowSelectableRewards(bool bShown) {
    if (m_pkSelectText) {
        m_pkSelectText->Show(bShown);
    }
    for (std::size_t i = 0; i < kIconCount; ++i) {
        // An empty icon stays hidden: it has no picture and would draw as a white square.
        if (m_apSelectable[i]) {
            m_apSelectable[i]->Show(bShown && m_apSelectable[i]->GetReward().has_value());
        }
        if (m_apSelectBoxes[i]) {
            m_apSelectBoxes[i]->Show(bShown);
        }
    }
}

std::int32_t RewardWin::GetSelectedRewardIndex() const {
    const QuestInfoRow* pkRow = RewardRow(m_iQuest);
    if (!pkRow || m_iSelection < 0) {
        return -1;
    }
    std::int32_t iNth = 0;
    for (std::size_t i = 0; i < QuestInfoRow::kRewardCount; ++i) {
        // The counter moves only on selectable entries, because && stops at the others. With
        // entries fixed, selectable, fixed, selectable, pick 1 passes entry 1 as number 0 and
        // returns 3.
        if (pkRow->GetRewardSlotKind(i) == QuestInfoRow::kRewardSelectable && iNth++ == m_iSelection) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool RewardWin::HasSelectableReward(std::int32_t iQuest) {
    const QuestInfoRow* pkRow = RewardRow(iQuest);
    for (std::size_t i = 0; pkRow && i < QuestInfoRow::kRewardCount; ++i) {
        if (pkRow->GetRewardSlotKind(i) == QuestInfoRow::kRewardSelectable) {
            return true;
        }
    }
    return false;
}

// Of the items to choose from the player gets one, so they count as one together: two fixed items
// and three selectable ones give 3. Rewards of other kinds are not counted.
std::int32_t RewardWin::CountRewardItems(std::int32_t iQuest) {
    const QuestInfoRow* pkRow = RewardRow(iQuest);
    std::int32_t iCount = 0;
    bool bChosenItem = false;
    for (std::size_t i = 0; pkRow && i < QuestInfoRow::kRewardCount; ++i) {
        if (pkRow->GetRewardType(i) != RewardInvItem::kItem) {
            continue;
        }
        if (pkRow->GetRewardSlotKind(i) == QuestInfoRow::kRewardSelectable) {
            bChosenItem = true;
        } else {
            ++iCount;
        }
    }
    return iCount + (bChosenItem ? 1 : 0);
}

void RewardWin::Update(float fTime) {
    RkWinFrame::Update(fTime);
    if (!m_bHasSelectable) {
        return;
    }
    for (std::size_t i = 0; i < kIconCount; ++i) {
        if (m_apSelectable[i]) {
            // Each icon is told on every update whether it is the pick, so the former pick loses
            // its highlight without OnCommand touching the icons.
            m_apSelectable[i]->ShowSelection(static_cast<std::int32_t>(i) == m_iSelection);
        }
    }
}

void RewardWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_SELECT) {
        const auto iPick = static_cast<std::int32_t>(data);
        // Clicking the picked icon again keeps it picked. A click while picking is off, or with an
        // index outside the row, is dropped here and does not reach the base class.
        if (m_bSelectionEnabled && iPick != m_iSelection && iPick >= 0 && iPick < static_cast<std::int32_t>(kIconCount)) {
            m_iSelection = iPick;
        }
        return;
    }
    RkWinFrame::OnCommand(iId, data);
}

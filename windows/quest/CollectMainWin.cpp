/*
 * Builds the collection's main page from layout nodes and keeps its gauges, tabs and reward button
 * in step with counts handed in from outside. Create makes the child windows and InitGauges sets
 * their ranges. After that SetGradeCount and ShowReward store new figures, and UpdateGauges turns
 * them into bars and labels, so it has to run after both. The grade gauges themselves hold the
 * counts; the All and reward gauges are worked out from them. Clicks arrive in OnCommand, which
 * opens a card or the reward choice through the owner, or posts a page command to the parent.
 */
#include "windows/quest/CollectMainWin.h"

#include "data/CheckedFormat.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/ColumnBut.h"
#include "ui/RkSprData.h"
#include "ui/RkWinBar.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"
#include "windows/quest/CardSlotWin.h"
#include "windows/quest/CollectLayout.h"
#include "windows/quest/CollectRwChoiceWin.h"
#include "windows/quest/CollectRwItemWin.h"
#include "windows/quest/CollectTables.h"
#include "windows/quest/CollectWin.h"

#include <cstdio>

namespace {

// Indexed like the gauges: 0 for all, 1 to 4 for the grades, 5 for the reward. Create appends
// "Gauge" to get the node name, so entry 1 gives "SRankGauge".
constexpr const char* kMainGaugeNames[CollectMainWin::kGauges] = {"AllRank", "SRank", "ARank",
                                                                   "BRank",   "CRank", "Rw"};
// In category order, which the tips and names below share. Create builds two node names from each
// entry, such as "SRankNonSelect" and "SRankSelect".
constexpr const char* kMainTabNames[kCollectCategoryCount] = {"All", "S", "A", "B", "C"};
constexpr std::uint32_t kMainTabTips[kCollectCategoryCount] = {0x61ACD297, 0x5DA17B46, 0x5D8F7B46, 0x5D907B46,
                                                               0x5D917B46};
// The category names (tabs and the category label).
constexpr std::uint32_t kMainCategoryNames[kCollectCategoryCount] = {0x284C2907, 0x2659160A, 0x1459160A,
                                                                     0x1559160A, 0x1659160A};
constexpr std::uint32_t kMainText01 = 0x42B25CC8;
constexpr std::uint32_t kMainText02 = 0x0153107C;
constexpr std::uint32_t kMainText03 = 0xC9F6430B;
constexpr std::uint32_t kMainReceivedTip = 0x14398459;
// This text is used as a format that takes the owned count first and the required count second.
constexpr std::uint32_t kMainLockedTip = 0x1FAC8854;
constexpr std::uint32_t kMainDueTip = 0x80AA90B8;

} // namespace

CollectMainWin* CollectMainWin::New(NiNode* pkLayout, RkWin* pkParent, bool bView) {
    return NewRegisteredWindow<CollectMainWin>(
        [&](CollectMainWin& kWin) { return kWin.Create(pkLayout, pkParent, bView); });
}

// The panel, the Frame node and the four card slots are required, and creation fails without them.
// Gauges, tabs, labels and the reward window may be missing and then stay null, which is why the
// later methods test each pointer.
bool CollectMainWin::Create(NiNode* pkLayout, RkWin* pkParent, bool bView) {
    std::int32_t px = 0, py = 0, fx = 0, fy = 0;
    RkSprDataPtr spData = pkLayout ? CreateSprDataFromLayout(pkLayout, "Panel03", px, py) : nullptr;
    // The page is placed relative to the Frame node, so the parent's corner is expected to stand
    // at that point.
    if (!spData || !CollectNodePos(pkLayout, "Frame", fx, fy) ||
        !RkWinSpr::Create(px - fx, py - fy, spData, pkParent, "CollectMainWin", 0)) {
        return false;
    }
    // From here on places are measured from this page's own corner, the Panel03 point.
    const CollectOrigin kAt{pkLayout, px, py};
    CollectSprite(kAt, "Panel07", this);
    if (!bView) {
        CollectSprite(kAt, "RwGaugeBar", this);
    }
    for (std::uint32_t i = 0; i < kGauges; ++i) {
        char acNode[24];
        std::snprintf(acNode, sizeof(acNode), "%sGauge", kMainGaugeNames[i]);
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spGauge = CreateSprDataFromLayout(pkLayout, acNode, x, y);
        if (spGauge) {
            m_apkGauges[i] = RkWinBar::New(x - px, y - py, spGauge, this, RkWinBar::KEEP_LEFT);
        }
        // Tested apart from the block above, since a missing node and a failed New both leave the
        // pointer null.
        if (m_apkGauges[i]) {
            m_apkGauges[i]->Enable(false);
            m_apkLabels[i] = CollectTextOn(m_apkGauges[i], 0, 6, "");
        }
    }
    for (std::uint32_t i = 0; i < kCollectCategoryCount; ++i) {
        char acOff[24], acOn[24];
        std::snprintf(acOff, sizeof(acOff), "%sRankNonSelect", kMainTabNames[i]);
        std::snprintf(acOn, sizeof(acOn), "%sRankSelect", kMainTabNames[i]);
        std::int32_t x = 0, y = 0;
        RkSprDataPtr spTab = CreateSprDataFromLayout(pkLayout, acOff, x, y);
        if (!spTab) {
            continue;
        }
        spTab->AddFrame(pkLayout, acOn);
        m_apkTabs[i] = ColumnBut::New(x - px, y - py, spTab, this, CMD_CATEGORY, CMD_CATEGORY);
        if (m_apkTabs[i]) {
            // The row index is the category number, the same index that m_apkTabs and the gauges
            // use.
            m_apkTabs[i]->SetRowIndex(static_cast<std::int32_t>(i));
            m_apkTabs[i]->SetTooltipWin(GetSharedTooltipWin());
            m_apkTabs[i]->SetTooltipText(TextData2::GetText(kMainTabTips[i]));
            CollectTextOn(m_apkTabs[i], 0, 5, TextData2::GetText(kMainCategoryNames[i]));
        }
    }
    CollectNodeText(kAt, "Text01", this, 0, 4, TextData2::GetText(kMainText01));
    CollectNodeText(kAt, "Text02", this, 0, 4, TextData2::GetText(kMainText02));
    for (std::uint32_t i = 0; i < 4; ++i) {
        char acNode[16];
        std::snprintf(acNode, sizeof(acNode), "Card%02u", i + 1);
        std::int32_t x = 0, y = 0;
        if (!CollectNodePos(pkLayout, acNode, x, y)) {
            return false;
        }
        m_apkRecent[i] = CardSlotWin::New(x - px, y - py, this, i, CMD_RECENT, CMD_RECENT);
        if (!m_apkRecent[i]) {
            return false;
        }
        // Both data values carry the slot index, which OnCommand hands to GetRecentSlot to find
        // the card.
        m_apkRecent[i]->SetCommandData(static_cast<std::intptr_t>(i));
        m_apkRecent[i]->SetRightCommandData(static_cast<std::intptr_t>(i));
        m_apkRecent[i]->Show(false);
    }
    // In view mode no reward window, category label or browse buttons are made, so ShowReward
    // returns at once and UpdateTabs skips the label. The reward gauge is made all the same and
    // only hidden.
    if (bView) {
        if (m_apkGauges[kRewardGauge]) {
            m_apkGauges[kRewardGauge]->Show(false);
        }
        for (ColumnBut* pkTab : m_apkTabs) {
            if (pkTab) {
                pkTab->SetSelected(false);
                pkTab->Enable(false);
            }
        }
    } else {
        if (m_apkTabs[0]) {
            m_apkTabs[0]->SetSelected(true);
        }
        CollectNodeText(kAt, "Text03", this, 0, 4, TextData2::GetText(kMainText03));
        std::int32_t iAllHeight = 0;
        if (RkWinSpr* pkAll = CollectSprite(kAt, "RwAll", this)) {
            iAllHeight = pkAll->GetHeight();
            m_pkCategoryLabel = CollectTextOn(pkAll, 0, 5, TextData2::GetText(kMainCategoryNames[0]));
        }
        m_pkReward = CollectRwItemWin::New(kAt, "Reward02Able", "Reward02Disable", "Reward02Effect", this, CMD_REWARD);
        if (m_pkReward) {
            // Moved up by the height of the RwAll sprite, or by nothing if that sprite was not
            // made.
            m_pkReward->SetPos(m_pkReward->GetX(), m_pkReward->GetY() - iAllHeight);
            m_pkReward->Show(false);
        }
        CollectButton(kAt, "RwFrontNor", "RwFrontClick", "RwFrontOver", nullptr, this, CMD_BROWSE, 0);
        CollectButton(kAt, "RwNextNor", "RwNextClick", "RwNextOver", nullptr, this, CMD_BROWSE, 1);
    }
    // Comes last because it sets the ranges of the gauges made above.
    InitGauges();
    return true;
}

// Each grade's range is its number of card rows, and the All gauge takes their sum: 10, 20, 30 and
// 40 rows give 100. The reward gauge gets the same sum only until UpdateGauges works out its own
// range.
void CollectMainWin::InitGauges() {
    std::uint32_t uiTotal = 0;
    for (std::uint32_t g = 0; g < kCollectGradeCount; ++g) {
        const std::uint32_t uiRows = CountCollectCardsOfGrade(g);
        uiTotal += uiRows;
        if (m_apkGauges[g + 1]) {
            m_apkGauges[g + 1]->SetValue(0.0f, static_cast<float>(uiRows));
        }
    }
    // The All gauge counts the grades' rows together, as category 0 counts their cards.
    for (std::uint32_t i : {0u, kRewardGauge}) {
        if (m_apkGauges[i]) {
            m_apkGauges[i]->SetValue(0.0f, static_cast<float>(uiTotal));
        }
    }
}

// Changes one bar and nothing else. Labels, the All sum and the reward gauge follow in
// UpdateGauges, so call that once the last grade is set.
void CollectMainWin::SetGradeCount(std::uint32_t uiGrade, std::uint32_t uiCount) {
    // Without the bound, the grade number just past the last one would reach the reward gauge.
    if (uiGrade < kCollectGradeCount && m_apkGauges[uiGrade + 1]) {
        RkWinBar* pkGauge = m_apkGauges[uiGrade + 1];
        pkGauge->SetValue(static_cast<float>(uiCount), pkGauge->GetMax());
    }
}

// An id of zero stands for no reward and hides the button. Otherwise a received reward is
// RECEIVED, and the rest depends on the counts: 18 owned of 30 required is LOCKED, 30 of 30 is
// DUE. Without a reward window nothing is stored.
void CollectMainWin::ShowReward(std::uint32_t uiRewardId, std::uint32_t uiRequired, std::uint32_t uiPrevious,
                                std::uint32_t uiOwned, bool bReceived) {
    if (!m_pkReward) {
        return;
    }
    if (uiRewardId == 0) {
        m_pkReward->Show(false);
        return;
    }
    if (bReceived) {
        m_pkReward->SetRewardState(CollectRwItemWin::RECEIVED);
        m_pkReward->SetTooltipText(TextData2::GetText(kMainReceivedTip));
    } else {
        m_pkReward->SetRewardState(uiOwned >= uiRequired ? CollectRwItemWin::DUE : CollectRwItemWin::LOCKED);
        m_pkReward->SetTooltipText(
            uiOwned < uiRequired
                ? FormatChecked(TextData2::GetText(kMainLockedTip),
                                {FormatArg(static_cast<int>(uiOwned)), FormatArg(static_cast<int>(uiRequired))})
                      .c_str()
                : TextData2::GetText(kMainDueTip));
    }
    m_pkReward->Show(true);
    m_pkReward->SetRewardId(uiRewardId);
    // These two counts are the ends of the reward gauge, which shows them at the next
    // UpdateGauges.
    m_fRequired = static_cast<float>(uiRequired);
    m_fPrevious = static_cast<float>(uiPrevious);
}

void CollectMainWin::UpdateGauges() {
    float fSum = 0.0f;
    for (std::uint32_t g = 1; g <= kCollectGradeCount; ++g) {
        if (RkWinBar* pkGauge = m_apkGauges[g]) {
            fSum += pkGauge->GetValue();
            if (m_apkLabels[g]) {
                m_apkLabels[g]->SetTextFormat("%d/%d", static_cast<int>(pkGauge->GetValue()),
                                              static_cast<int>(pkGauge->GetMax()));
            }
        }
    }
    // Written before the reward gauge, which reads this value when the category is 0.
    if (RkWinBar* pkAll = m_apkGauges[0]) {
        pkAll->SetValue(fSum, pkAll->GetMax());
        if (m_apkLabels[0]) {
            m_apkLabels[0]->SetTextFormat("%d/%d", static_cast<int>(fSum), static_cast<int>(pkAll->GetMax()));
        }
    }
    if (RkWinBar* pkReward = m_apkGauges[kRewardGauge]) {
        const RkWinBar* pkCategory = m_uiCategory < kCollectCategoryCount ? m_apkGauges[m_uiCategory] : nullptr;
        const float fOwned = pkCategory ? pkCategory->GetValue() : 0.0f;
        // The bar covers the stretch from m_fPrevious to m_fRequired: with 10 and 30, 18 owned
        // cards show as 8 of 20. Fewer than 10 owned is held at 0.
        const float fValue = fOwned - m_fPrevious > 0.0f ? fOwned - m_fPrevious : 0.0f;
        pkReward->SetValue(fValue, m_fRequired - m_fPrevious);
        if (m_apkLabels[kRewardGauge]) {
            // The label gives the full requirement, 30 in that example, not the length of the bar.
            m_apkLabels[kRewardGauge]->SetTextFormat("%d", static_cast<int>(m_fRequired));
        }
    }
}

// Follows m_uiCategory, so set that first. A category out of range leaves no tab selected and the
// label text as it was.
void CollectMainWin::UpdateTabs() {
    for (std::uint32_t i = 0; i < kCollectCategoryCount; ++i) {
        if (m_apkTabs[i]) {
            m_apkTabs[i]->SetSelected(i == m_uiCategory);
            m_apkTabs[i]->SetState(i == m_uiCategory ? ColumnBut::STATE_SELECTED : RkWinBut::STATE_NORMAL);
        }
    }
    if (m_pkCategoryLabel && m_uiCategory < kCollectCategoryCount) {
        m_pkCategoryLabel->SetText(TextData2::GetText(kMainCategoryNames[m_uiCategory]));
    }
}

void CollectMainWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    // Null when the parent is not a CollectWin. Recent cards and the reward then do nothing, while
    // browsing and category clicks still post to the parent.
    auto* pkOwner = dynamic_cast<CollectWin*>(GetParentWin());
    switch (iId) {
    case CMD_RECENT:
        // A negative value becomes a large index in the cast, for which GetRecentSlot returns
        // null.
        if (CardSlotWin* pkSlot = GetRecentSlot(static_cast<std::uint32_t>(data)); pkSlot && pkOwner) {
            if (GameFrameWork* pkGame = pkOwner->Game()) {
                pkGame->ShowCollectCard(true, pkSlot->GetCardId(), pkSlot->GetStars(), pkSlot->GetSerial(), false);
            }
        }
        return;
    case CMD_REWARD:
        if (pkOwner && m_pkReward && pkOwner->GetRewardChoice()) {
            CollectRwChoiceWin* pkChoice = pkOwner->GetRewardChoice();
            // The reward is set before the window opens. Locked and received rewards open it too;
            // only a due one passes true.
            pkChoice->SetReward(m_pkReward->GetRewardId(),
                                m_pkReward->GetRewardState() == CollectRwItemWin::DUE);
            if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
                pkMgr->Open(pkChoice);
                pkMgr->BringToFront(pkChoice);
            }
        }
        return;
    case CMD_BROWSE:
        // Zero steps back and stops at index 0; other values step forward as far as m_iLastReward.
        // The compare is signed so that a last index of -1 blocks every forward step.
        if (data == 0) {
            m_uiRewardIndex = m_uiRewardIndex > 0 ? m_uiRewardIndex - 1 : 0;
        } else if (static_cast<std::int32_t>(m_uiRewardIndex) < m_iLastReward) {
            ++m_uiRewardIndex;
        }
        // Posted even when the index did not move.
        PostCommand(GetParentWin(), CollectWin::CMD_MAIN_PAGE, static_cast<std::intptr_t>(m_uiCategory));
        return;
    case CMD_CATEGORY:
        if (data >= 0 && data < static_cast<std::intptr_t>(kCollectCategoryCount)) {
            // m_uiCategory is not changed here; the chosen category travels to the parent as the
            // command's data.
            PostCommand(GetParentWin(), CollectWin::CMD_MAIN_PAGE, data);
        }
        return;
    default:
        return;
    }
}

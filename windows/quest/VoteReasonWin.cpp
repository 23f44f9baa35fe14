/*
 * Shows the pulldown list of vote reasons and reports the chosen one to the vote window. Create
 * places the list from the layout, loads the reason texts and makes one button per slot, whose
 * command data is the slot index that OnCommand hands to ChooseReason.
 */
#include "windows/quest/VoteReasonWin.h"

#include "ui/RkSprData.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFactory.h"
#include "ui/UIUtil.h"
#include "windows/quest/VoteWin.h"

#include <cstdio>

namespace {

constexpr int kReasonAlignCentre = 5;
const NiColorA kReasonWhite(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

VoteReasonWin* VoteReasonWin::New(NiNode* pkLayout, std::int32_t fx, std::int32_t fy, VoteWin* pkVote) {
    return NewRegisteredWindow<VoteReasonWin>(
        [&](VoteReasonWin& kList) { return kList.Create(pkLayout, fx, fy, pkVote); });
}

bool VoteReasonWin::Create(NiNode* pkLayout, std::int32_t fx, std::int32_t fy, VoteWin* pkVote) {
    m_pkVote = pkVote;
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spData = pkLayout ? CreateSprDataFromLayout(pkLayout, "ReasonPulldown", x, y) : nullptr;
    // The layout position is made relative to the parent by taking off fx and fy: 300 with fx 100
    // gives 200.
    if (!spData || !RkWinSpr::Create(x - fx, y - fy, spData, pkVote, "VoteReasonWin", 0)) {
        return false;
    }
    UIUtil kBuilder;
    kBuilder.SetLayout(pkLayout);
    kBuilder.SetParent(this);
    kBuilder.SetOrigin(x, y);
    for (std::int32_t i = 0; i < VoteWin::kReasonCount; ++i) {
        // Slots count from 0 but reasons from 1, so slot 0 holds reason 1 and uses the prefix
        // "Text_ReasonList01". A reason without a row leaves its slot empty.
        const DataRow kRow = VoteWin::FindVoteReason(i + 1);
        m_akSlots[static_cast<std::size_t>(i)] = kRow ? std::string(kRow.Text(1, 64)) : std::string();
        char acPrefix[32] = {};
        std::snprintf(acPrefix, sizeof(acPrefix), "Text_ReasonList%02d", i + 1);
        RkWinBut* pkButton = kBuilder.CreateButByPrefix(CMD_REASON, acPrefix, spData->GetTexture(), 1);
        if (!pkButton) {
            // A missing button is skipped, but its text stays readable through GetSlotText.
            continue;
        }
        pkButton->SetCommandData(i);
        kBuilder.CreateCaption(pkButton, m_akSlots[static_cast<std::size_t>(i)].c_str(), kReasonWhite, kReasonAlignCentre);
    }
    return true;
}

void VoteReasonWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (iId == CMD_REASON && data >= 0 && data < VoteWin::kReasonCount && m_pkVote) {
        m_pkVote->ChooseReason(static_cast<std::int32_t>(data));
    }
}

const std::string& VoteReasonWin::GetSlotText(std::int32_t iSlot) const {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const std::string kNone;
    return iSlot >= 0 && iSlot < kSlotCount ? m_akSlots[static_cast<std::size_t>(iSlot)] : kNone;
}

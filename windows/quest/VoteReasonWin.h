#pragma once
// The vote window's reason pull-down: one button per reason of the vote table (its short
// text as the caption); a click hands the reason to the vote window and hides the list.

#include "ui/RkWinSpr.h"

#include <array>
#include <cstdint>
#include <string>

class VoteWin;

class VoteReasonWin : public RkWinSpr {
public:
    static constexpr std::int32_t kSlotCount = 5;
    static constexpr std::int32_t CMD_REASON = 0;

    // Built from the layout's "ReasonPulldown" node under the vote window (less its origin
    // fx, fy); null when the node is missing.
    static VoteReasonWin* New(NiNode* pkLayout, std::int32_t fx, std::int32_t fy, VoteWin* pkVote);
    bool Create(NiNode* pkLayout, std::int32_t fx, std::int32_t fy, VoteWin* pkVote);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The short text of slot 0-4 ("" outside).
    const std::string& GetSlotText(std::int32_t iSlot) const;

private:
    VoteWin* m_pkVote = nullptr;
    std::array<std::string, kSlotCount> m_akSlots;
};

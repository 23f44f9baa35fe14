#include "game/Party.h"

void Party::Clear() {
    m_ucMainCharIsMaster = 0;
    m_uiMemberCount = 0;
    m_ucInvitationPending = 0;
    m_kInviterName = CharName{};
    m_uiPartySetting = 1;
    m_auiLootRules[0] = 0;
    m_auiLootRules[1] = 0;
    m_kLootMasterName = CharName{};
    m_kMasterName = CharName{};
}

void Party::SetLootRules(std::uint8_t ruleA, std::uint8_t ruleB) {
    if (ruleA >= kLootRuleCount || ruleB >= kLootRuleCount) {
        return;
    }
    m_auiLootRules[0] = ruleB;
    m_auiLootRules[1] = ruleA;
}

void Party::LeaveParty() {
    m_ucMainCharIsMaster = 0;
    m_uiMemberCount = 0;
}

#pragma once
// The player's party: its master, loot master, loot rules, pending invitation and the
// other members. So far the fields and operations the party and loot messages use on it
// directly: the loot rules, leaving the party and the party setting word.

#include "data/CharName.h"

#include <array>
#include <cstdint>

class Party {
public:
    static constexpr std::uint32_t kMaxMembers = 5;
    static constexpr std::uint8_t kLootRuleCount = 4;

    // One other member of the party.
    struct Member {
        CharName m_kName{};
        std::uint8_t m_ucOnline = 0;
        std::uint32_t m_uiLevel = 0;
        std::int32_t m_iHP = 0;
        std::int32_t m_iSP = 0;
        std::int32_t m_iMaxHP = 0;
        std::int32_t m_iMaxSP = 0;
        std::int32_t m_iLP = 0;
        std::int32_t m_iMaxLP = 0;
        std::uint8_t m_ucClass = 0;
        std::uint8_t m_ucSecondInfo = 0;
        float m_fX = 0.0f;
        float m_fY = 0.0f;
        std::uint8_t m_ucInfoValid = 0;
    };

    // Setting word 1, everything else empty.
    Party() = default;
    virtual ~Party() = default;

    // Forgets the party: not master, no members, no invitation, setting word 1, both loot
    // rules 0, both names empty.
    void Clear();
    // Stores both rules when each is below 4 (the record keeps `ruleB` first, then
    // `ruleA`); otherwise nothing changes. The party messages pass the body's first and
    // second byte.
    void SetLootRules(std::uint8_t ruleA, std::uint8_t ruleB);
    // The main character left: it is no longer master and the member list is empty; the
    // names, the invitation, the loot rules and the setting word stay.
    void LeaveParty();
    std::uint32_t GetPartySetting() const { return m_uiPartySetting; }
    void SetPartySetting(std::uint32_t setting) { m_uiPartySetting = setting; }

    // The loot rules in record order (0 and 1).
    std::uint32_t GetLootRule(std::uint32_t index) const {
        return index < 2 ? m_auiLootRules[index] : 0;
    }
    std::uint32_t GetMemberCount() const { return m_uiMemberCount; }
    bool IsMainCharMasterFlag() const { return m_ucMainCharIsMaster != 0; }
    const CharName& GetMasterName() const { return m_kMasterName; }
    const CharName& GetLootMasterName() const { return m_kLootMasterName; }
    void SetLootMasterName(const CharName& name) { m_kLootMasterName = name; }
    // Member `index`; null at or past the member count.
    const Member* GetMember(std::uint32_t index) const {
        return index < m_uiMemberCount && index < kMaxMembers ? &m_akMembers[index] : nullptr;
    }

protected:
    CharName m_kMasterName{};
    CharName m_kLootMasterName{};
    std::uint32_t m_uiPartySetting = 1;
    std::uint32_t m_auiLootRules[2] = {};
    std::uint8_t m_ucInvitationPending = 0;
    CharName m_kInviterName{};
    float m_fInvitationTime = 0.0f;
    std::uint32_t m_uiMemberCount = 0;
    std::array<Member, kMaxMembers> m_akMembers{};
    std::uint8_t m_ucMainCharIsMaster = 0;
    std::uint32_t m_uiSpare = 0;
};

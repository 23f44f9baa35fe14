#pragma once
// The player's party: its master, loot master, loot rules, pending invitation and the
// other members (the main character is never one of them). One instance lives for the
// whole program (made by the start-up list); the party messages write it and the party
// windows read it.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>

class Party {
public:
    // Records held; the party messages add at most kMaxAddedMembers through AddMember.
    static constexpr std::uint32_t kMaxMembers = 5;
    static constexpr std::uint32_t kMaxAddedMembers = 4;
    static constexpr std::uint8_t kLootRuleCount = 4;
    // One entry of the member list message: name, online byte, class byte.
    static constexpr std::size_t kListEntrySize = 22;

    // One other member of the party (68 bytes, as the party windows read it).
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

    // Setting word 1, everything else empty. The first one made is the program's party.
    Party();
    virtual ~Party();
    Party(const Party&) = delete;
    Party& operator=(const Party&) = delete;

    // The program's party (null outside the start-up list's lifetime).
    static Party* GetInstance() { return ms_pkInstance; }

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
    // Same as LeaveParty: member count 0 and not master; names and rules stay.
    void ClearMembers() { LeaveParty(); }
    std::uint32_t GetPartySetting() const { return m_uiPartySetting; }
    void SetPartySetting(std::uint32_t setting) { m_uiPartySetting = setting; }

    // The member list message: a count byte, then `count` entries of 22 bytes, the master
    // first. The main character's own entry is skipped and the count reduced by one. At
    // most five other members are kept; the entries beyond them, and entries the payload
    // does not hold (`length` bytes), are dropped.
    void SetMembers(const std::uint8_t* payload, std::size_t length);
    // Appends a member (online, at 0, 0); null when four others are already in the party
    // or the name is the main character's. The first member makes the main character the
    // master.
    Member* AddMember(const CharName& name, std::uint8_t ucClass);
    // Removes the member of that name, the later ones moving up; nothing when absent.
    void RemoveMember(const CharName& name);
    // The first member of that name (all 20 bytes), or null.
    Member* FindMember(const CharName& name);
    const Member* FindMember(const CharName& name) const;
    void MarkMemberOnline(const CharName& name);
    void MarkMemberOffline(const CharName& name);
    // A member renamed: its record, and the loot master, master and inviter names that
    // name it, take the new name.
    void RenameMember(const CharName& oldName, const CharName& newName);

    // Stores the master; the main character is master when the name is its own.
    void SetMasterName(const CharName& name);
    // Whether the stored master name is the main character's (the names are compared).
    bool IsMainCharMaster() const;

    void SetInvitation(const CharName& inviter, float fGameTime);
    void ClearInvitation();
    bool IsInvitationPending() const { return m_ucInvitationPending != 0; }
    const CharName& GetInviterName() const { return m_kInviterName; }
    float GetInvitationTime() const { return m_fInvitationTime; }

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
    Member* GetMember(std::uint32_t index) {
        return index < m_uiMemberCount && index < kMaxMembers ? &m_akMembers[index] : nullptr;
    }

    // The main character's name (the logged-in character's).
    static CharName MainCharName();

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

private:
    static Party* ms_pkInstance;
};
static_assert(sizeof(Party::Member) == 68, "the party windows read 68-byte member records");

/*
 * Holds one party's state, with the other members in a fixed array whose valid part is set by a
 * count. SetMembers replaces the list from a message, AddMember and RemoveMember change it one by
 * one, and lookups stop at the count, so records past it can hold old data. The master is kept
 * twice, as a name and as a flag for the main character, and not every method that writes one
 * writes the other.
 */
#include "game/Party.h"

#include "data/AccountCharData.h"

#include <algorithm>

Party* Party::ms_pkInstance = nullptr;

Party::Party() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

Party::~Party() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

CharName Party::MainCharName() {
    return MakeCharName(AccountCharData::Instance().GetCharName());
}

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

void Party::SetMembers(const std::uint8_t* payload, std::size_t length) {
    m_uiMemberCount = 0;
    m_ucMainCharIsMaster = 0;
    // An empty payload has to stop here, since the unsigned length - 1 below would wrap.
    if (!payload || length < 1) {
        return;
    }
    // Only the entries the payload really holds count.
    const std::size_t held = (length - 1) / kListEntrySize;
    // With 45 bytes, (45 - 1) / 22 = 2 entries are held, so a count byte of 4 is cut to 2.
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(payload[0], held));
    if (count != 0) {
        m_kMasterName = CharNameAt(payload + 1);
    }
    const CharName self = MainCharName();
    std::uint32_t filled = 0;
    for (std::uint32_t i = 0; i < count && filled < kMaxMembers; ++i) {
        const std::uint8_t* entry = payload + 1 + i * kListEntrySize;
        if (IsSameName(entry, self)) {
            continue;
        }
        Member& member = m_akMembers[filled++];
        // An entry carries only name, online and class; the reset keeps the slot's earlier level
        // and points from showing under the new name.
        member = Member{};
        member.m_kName = CharNameAt(entry);
        member.m_ucOnline = entry[20];
        member.m_ucClass = entry[21];
    }
    // The main character's own entry is in every list the server sends; the count never
    // names more records than were filled.
    const std::uint32_t others = count == 0 ? 0 : count - 1;
    // With eight entries, the main character's among them, others is 7 but only five records were
    // filled, so the count is 5.
    m_uiMemberCount = std::min(others, filled);
}

Party::Member* Party::AddMember(const CharName& name, std::uint8_t ucClass) {
    if (m_uiMemberCount >= kMaxAddedMembers || name == MainCharName()) {
        return nullptr;
    }
    if (m_uiMemberCount == 0) {
        m_ucMainCharIsMaster = 1;
        m_kMasterName = MainCharName();
    }
    Member& member = m_akMembers[m_uiMemberCount++];
    member.m_kName = name;
    member.m_ucOnline = 1;
    member.m_ucClass = ucClass;
    member.m_fX = 0.0f;
    member.m_fY = 0.0f;
    // The pointer names a slot, not a person: a later RemoveMember or SetMembers can put another
    // member there.
    return &member;
}

void Party::RemoveMember(const CharName& name) {
    if (name == MainCharName()) {
        return;
    }
    const std::uint32_t count = std::min(m_uiMemberCount, kMaxMembers);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (m_akMembers[i].m_kName == name) {
            // Closes the gap so that the valid records stay together: of three, removing index 0
            // moves 1 and 2 down and then resets slot 2. Removing the last one moves nothing.
            std::move(m_akMembers.begin() + i + 1, m_akMembers.begin() + count,
                      m_akMembers.begin() + i);
            m_akMembers[count - 1] = Member{};
            --m_uiMemberCount;
            return;
        }
    }
}

Party::Member* Party::FindMember(const CharName& name) {
    const std::uint32_t count = std::min(m_uiMemberCount, kMaxMembers);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (m_akMembers[i].m_kName == name) {
            return &m_akMembers[i];
        }
    }
    return nullptr;
}

const Party::Member* Party::FindMember(const CharName& name) const {
    return const_cast<Party*>(this)->FindMember(name);
}

void Party::MarkMemberOnline(const CharName& name) {
    if (Member* member = FindMember(name)) {
        member->m_ucOnline = 1;
    }
}

void Party::MarkMemberOffline(const CharName& name) {
    if (Member* member = FindMember(name)) {
        member->m_ucOnline = 0;
    }
}

void Party::RenameMember(const CharName& oldName, const CharName& newName) {
    if (Member* member = FindMember(oldName)) {
        member->m_kName = newName;
    }
    // Runs even when no member record matched, since these names need not belong to anyone in the
    // list.
    for (CharName* name : {&m_kLootMasterName, &m_kMasterName, &m_kInviterName}) {
        if (*name == oldName) {
            *name = newName;
        }
    }
}

void Party::SetMasterName(const CharName& name) {
    m_kMasterName = name;
    m_ucMainCharIsMaster = name == MainCharName() ? 1 : 0;
}

// Compares the name and not the flag: LeaveParty clears the flag but keeps the name, so this can
// still be true afterwards.
bool Party::IsMainCharMaster() const {
    return m_kMasterName == MainCharName();
}

void Party::SetInvitation(const CharName& inviter, float fGameTime) {
    m_ucInvitationPending = 1;
    m_kInviterName = inviter;
    m_fInvitationTime = fGameTime;
}

void Party::ClearInvitation() {
    m_ucInvitationPending = 0;
    m_kInviterName = CharName{};
}

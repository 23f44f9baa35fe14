/*
 * Keeps the expedition's member lists, its leading names and its loot rules in step with incoming
 * changes. Each party is a packed array whose live part is given by its size, so insertions go to
 * the end and removals shift later members down. Party index and slot address a member; names tie
 * the lists to the master, loot master and sub-masters. Methods that change the lists finish by
 * calling RecomputeMyParty, which caches the party holding the main character, while Reset sets
 * that cache to -1 itself.
 */
#include "game/RaidInfo.h"

#include <algorithm>

RaidInfo* RaidInfo::ms_pkInstance = nullptr;

// Only the first living object publishes itself; a second one leaves the pointer alone, and the
// destructor clears it only for the object that is published.
RaidInfo::RaidInfo() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

RaidInfo::~RaidInfo() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

std::uint32_t RaidInfo::TotalMembers() const {
    std::uint32_t uiTotal = 0;
    for (std::uint32_t uiSize : m_auiSizes) {
        uiTotal += uiSize;
    }
    return uiTotal;
}

void RaidInfo::Reset() {
    m_aakMembers = {};
    m_auiSizes = {};
    // Zero would read as a real party number to AddMember, so these are filled with kNoParty
    // rather than value-initialised like the arrays around them.
    m_asPartyNumbers.fill(kNoParty);
    m_akSubMasters = {};
    m_kMaster = CharName{};
    m_kLootMaster = CharName{};
    m_ucFirstRule = 0;
    m_ucSecondRule = 0;
    m_iMyParty = -1;
    m_bNoticeShown = true;
}

// The empty check matters because an unset master would otherwise equal a main character name that
// is still blank.
bool RaidInfo::IsMainCharLeader() const {
    return !IsEmptyName(m_kMaster) && m_kMaster == Party::MainCharName();
}

bool RaidInfo::IsMainCharSubLeader() const {
    return IsSubMaster(Party::MainCharName());
}

void RaidInfo::SetMaster(const CharName& kName) {
    m_kMaster = kName;
}

// Removal blanks the place without closing the gap, and adding takes the first blank one. From A,
// B, C, removing B leaves A, blank, C, and adding D then gives A, D, C. When all four places are
// taken, a new name is dropped without notice. GetSubMaster can therefore return an empty name
// ahead of a used index.
void RaidInfo::SetSubMaster(const CharName& kName, bool bAdd) {
    if (IsEmptyName(kName)) {
        return;
    }
    auto it = std::find(m_akSubMasters.begin(), m_akSubMasters.end(), kName);
    if (!bAdd) {
        if (it != m_akSubMasters.end()) {
            *it = CharName{};
        }
        return;
    }
    if (it != m_akSubMasters.end()) {
        return;
    }
    for (CharName& kPlace : m_akSubMasters) {
        if (IsEmptyName(kPlace)) {
            kPlace = kName;
            return;
        }
    }
}

// Free places hold empty names, so without the first test an empty name would be found as a
// sub-master.
bool RaidInfo::IsSubMaster(const CharName& kName) const {
    return !IsEmptyName(kName) &&
           std::find(m_akSubMasters.begin(), m_akSubMasters.end(), kName) != m_akSubMasters.end();
}

const CharName& RaidInfo::GetSubMaster(std::uint32_t uiIndex) const {
    // Static, so the returned reference stays valid after the call when the index is out of range.
    static const CharName kNone{};
    return uiIndex < kSubMasterCount ? m_akSubMasters[uiIndex] : kNone;
}

// Both values are checked before either is stored, so a pair such as 2 and 4 leaves the old rules
// untouched.
void RaidInfo::SetLootRules(std::uint8_t ucSecond, std::uint8_t ucFirst) {
    if (ucSecond >= kLootRuleCount || ucFirst >= kLootRuleCount) {
        return;
    }
    m_ucSecondRule = ucSecond;
    m_ucFirstRule = ucFirst;
}

// The party test must come first, since it guards the index into m_auiSizes. Sizes stay at or
// below kSlotCount, so a slot below the size is also inside the array. The pointer names a place,
// not a person: a later removal or move can put another member there.
RaidInfo::Member* RaidInfo::GetMemberAt(std::uint32_t uiParty, std::uint32_t uiSlot) {
    return uiParty < kPartyCount && uiSlot < m_auiSizes[uiParty] ? &m_aakMembers[uiParty][uiSlot]
                                                                 : nullptr;
}

const RaidInfo::Member* RaidInfo::GetMemberAt(std::uint32_t uiParty, std::uint32_t uiSlot) const {
    // The cast lets both overloads share one body, which only reads the object.
    return const_cast<RaidInfo*>(this)->GetMemberAt(uiParty, uiSlot);
}

RaidInfo::Member* RaidInfo::FindMember(const CharName& kName) {
    for (std::uint32_t uiParty = 0; uiParty < kPartyCount; ++uiParty) {
        // Stops at the list's size, so cleared records behind it cannot match an empty name.
        for (std::uint32_t uiSlot = 0; uiSlot < m_auiSizes[uiParty]; ++uiSlot) {
            if (m_aakMembers[uiParty][uiSlot].m_kName == kName) {
                return &m_aakMembers[uiParty][uiSlot];
            }
        }
    }
    return nullptr;
}

const RaidInfo::Member* RaidInfo::FindMember(const CharName& kName) const {
    return const_cast<RaidInfo*>(this)->FindMember(kName);
}

// Must run after any change to the lists or to a name in them, or GetMyParty reports a stale
// index.
void RaidInfo::RecomputeMyParty() {
    m_iMyParty = -1;
    const CharName kSelf = Party::MainCharName();
    // The break below leaves only the slot loop; the test on m_iMyParty ends the party loop, so
    // the first match wins.
    for (std::uint32_t uiParty = 0; uiParty < kPartyCount && m_iMyParty < 0; ++uiParty) {
        for (std::uint32_t uiSlot = 0; uiSlot < m_auiSizes[uiParty]; ++uiSlot) {
            if (m_aakMembers[uiParty][uiSlot].m_kName == kSelf) {
                m_iMyParty = static_cast<std::int32_t>(uiParty);
                break;
            }
        }
    }
}

// Rebuilds the lists from scratch but leaves the master, loot master, sub-masters and rules as
// they were. Null psNumbers marks all four parties as absent. At least as many names as are used
// must be readable at pkNames.
void RaidInfo::CreateFromParty(const std::int16_t* psNumbers, const CharName* pkNames,
                               std::size_t uiNameCount, const Party& kParty, const Member& kOwn) {
    m_aakMembers = {};
    m_auiSizes = {};
    for (std::uint32_t uiParty = 0; uiParty < kPartyCount; ++uiParty) {
        m_asPartyNumbers[uiParty] = psNumbers ? psNumbers[uiParty] : kNoParty;
    }
    const CharName kSelf = Party::MainCharName();
    // Caps the names at one party's capacity; with seven names only the first five are taken,
    // which keeps the append below inside the array.
    const std::size_t uiCount = std::min<std::size_t>(uiNameCount, kSlotCount);
    for (std::size_t i = 0; i < uiCount; ++i) {
        Member& kRecord = m_aakMembers[0][m_auiSizes[0]++];
        if (pkNames[i] == kSelf) {
            kRecord = kOwn;
        } else if (const Member* pkKnown = kParty.FindMember(pkNames[i])) {
            kRecord = *pkKnown;
        } else {
            kRecord = Member{};
            kRecord.m_ucOnline = 1;
        }
        // Written last so that the given name also replaces the one copied with kOwn;
        // RecomputeMyParty compares against this name.
        kRecord.m_kName = pkNames[i];
    }
    RecomputeMyParty();
}

// Overlays the entries on the existing lists instead of clearing them first: a blank entry leaves
// its slot alone, and an occupied slot keeps its class, level and points. The buffer must hold all
// twenty entries, 20 * 21 = 420 bytes.
void RaidInfo::Load(const std::uint8_t* pucEntries) {
    if (!pucEntries) {
        return;
    }
    for (std::uint32_t uiFlat = 0; uiFlat < kPartyCount * kSlotCount; ++uiFlat) {
        const std::uint8_t* pucEntry = pucEntries + uiFlat * kInfoEntrySize;
        const CharName kName = CharNameAt(pucEntry);
        if (IsEmptyName(kName)) {
            continue;
        }
        // Flat index 13 gives party 13 / 5 = 2 and slot 13 % 5 = 3, read from byte 13 * 21 = 273.
        const std::uint32_t uiParty = uiFlat / kSlotCount;
        const std::uint32_t uiSlot = uiFlat % kSlotCount;
        std::uint32_t& uiSize = m_auiSizes[uiParty];
        Member* pkRecord = nullptr;
        if (uiSlot < uiSize) {
            pkRecord = &m_aakMembers[uiParty][uiSlot];
        } else if (uiSize < kSlotCount) {
            // A slot past the end is appended instead, which keeps the list packed: slot 3 in a
            // list of two members becomes slot 2.
            pkRecord = &m_aakMembers[uiParty][uiSize++];
            *pkRecord = Member{};
        } else {
            continue;
        }
        pkRecord->m_kName = kName;
        // The online byte follows the 20 name bytes. Going offline also drops the info flag, but
        // coming online does not set it.
        pkRecord->m_ucOnline = pucEntry[20];
        if (pkRecord->m_ucOnline == 0) {
            pkRecord->m_ucInfoValid = 0;
        }
    }
    RecomputeMyParty();
}

// The count returned includes entries skipped for a blank name or a gap, but not the one that
// stops the loop. If the fourth of six entries has party 4, the result is 3 and the first three
// remain applied.
std::size_t RaidInfo::UpdateMembers(const MemberValues* pkEntries, std::size_t uiCount) {
    const CharName kSelf = Party::MainCharName();
    std::size_t uiTaken = 0;
    for (; uiTaken < uiCount; ++uiTaken) {
        const MemberValues& kEntry = pkEntries[uiTaken];
        if (kEntry.m_ucParty >= kPartyCount || kEntry.m_ucSlot >= kSlotCount) {
            break;
        }
        // Stored before the name test, so an entry without a name still sets its party's number.
        m_asPartyNumbers[kEntry.m_ucParty] = kEntry.m_sPartyNumber;
        if (IsEmptyName(kEntry.m_kName)) {
            continue;
        }
        std::uint32_t& uiSize = m_auiSizes[kEntry.m_ucParty];
        const bool bSelf = kEntry.m_kName == kSelf;
        Member* pkRecord = nullptr;
        // A slot equal to the size extends the list by one, and one beyond it is skipped because
        // it would leave a gap. Entries for new members must therefore arrive in rising slot
        // order.
        if (kEntry.m_ucSlot == uiSize) {
            pkRecord = &m_aakMembers[kEntry.m_ucParty][uiSize++];
            *pkRecord = Member{};
            pkRecord->m_ucOnline = 1;
            pkRecord->m_ucInfoValid = bSelf ? 1 : 0;
        } else if (kEntry.m_ucSlot < uiSize) {
            pkRecord = &m_aakMembers[kEntry.m_ucParty][kEntry.m_ucSlot];
            // Other members' info is marked invalid until SetMemberPoints runs for them; the main
            // character's flag is kept.
            if (!bSelf) {
                pkRecord->m_ucInfoValid = 0;
            }
        } else {
            continue;
        }
        pkRecord->m_kName = kEntry.m_kName;
        pkRecord->m_ucClass = kEntry.m_ucClass;
        pkRecord->m_uiLevel = kEntry.m_ucLevel;
        pkRecord->m_iMaxHP = kEntry.m_iMaxHP;
        pkRecord->m_iMaxSP = kEntry.m_iMaxSP;
        pkRecord->m_iMaxLP = kEntry.m_iMaxLP;
        pkRecord->m_iHP = kEntry.m_iHP;
        pkRecord->m_iSP = kEntry.m_iSP;
        pkRecord->m_iLP = kEntry.m_iLP;
        pkRecord->m_fX = kEntry.m_fX;
        pkRecord->m_fY = kEntry.m_fY;
    }
    RecomputeMyParty();
    return uiTaken;
}

bool RaidInfo::AddMember(std::int16_t sPartyNumber, std::uint32_t uiParty, std::uint32_t uiSlot,
                         const CharName& kName) {
    if (uiParty >= kPartyCount || uiSlot >= kSlotCount) {
        return false;
    }
    std::int16_t& sNumber = m_asPartyNumbers[uiParty];
    // An unused party is claimed only by a member for slot 0, who brings its number; after that,
    // the number given must match.
    if (sNumber == kNoParty) {
        if (uiSlot != 0) {
            return false;
        }
        sNumber = sPartyNumber;
    } else if (sNumber != sPartyNumber) {
        return false;
    }
    std::uint32_t& uiSize = m_auiSizes[uiParty];
    Member* pkRecord = nullptr;
    if (uiSlot < uiSize) {
        pkRecord = &m_aakMembers[uiParty][uiSlot];
    } else {
        // Here the size is at most uiSlot, which is below five, so there is room. Slot 4 in a list
        // of two lands at slot 2.
        pkRecord = &m_aakMembers[uiParty][uiSize++];
    }
    *pkRecord = Member{};
    pkRecord->m_kName = kName;
    pkRecord->m_ucOnline = 1;
    RecomputeMyParty();
    return true;
}

bool RaidInfo::RemoveMember(std::uint32_t uiParty, std::uint32_t uiSlot) {
    if (!GetMemberAt(uiParty, uiSlot)) {
        return false;
    }
    auto& kList = m_aakMembers[uiParty];
    // Copied because the shift below overwrites this record, while the name is still needed to
    // clear the roles.
    const CharName kName = kList[uiSlot].m_kName;
    // With four members, removing slot 1 moves slots 2 and 3 to 1 and 2, and slot 3 is then
    // cleared. For the last slot the range is empty.
    std::move(kList.begin() + uiSlot + 1, kList.begin() + m_auiSizes[uiParty], kList.begin() + uiSlot);
    kList[--m_auiSizes[uiParty]] = Member{};
    SetSubMaster(kName, false);
    // The loot role falls back to the master, so it does not stay with someone who has left.
    if (IsLootMaster(kName)) {
        m_kLootMaster = m_kMaster;
    }
    RecomputeMyParty();
    return true;
}

bool RaidInfo::MoveMember(std::uint32_t uiFromParty, std::uint32_t uiFromSlot,
                          std::uint32_t uiToParty, std::uint32_t uiToSlot) {
    if (uiToParty >= kPartyCount || uiToSlot >= kSlotCount || !GetMemberAt(uiFromParty, uiFromSlot)) {
        return false;
    }
    auto& kFrom = m_aakMembers[uiFromParty];
    auto& kTo = m_aakMembers[uiToParty];
    // An occupied target trades places with the mover, within one party or across two, and no size
    // changes.
    if (uiToSlot < m_auiSizes[uiToParty]) {
        std::swap(kFrom[uiFromSlot], kTo[uiToSlot]);
    } else if (uiFromParty == uiToParty) {
        // To the end of its own list.
        const Member kMoved = kFrom[uiFromSlot];
        // Moving slot 1 of A, B, C, D to slot 4 gives A, C, D, B. The copy is taken first because
        // the shift overwrites the mover's slot.
        std::move(kFrom.begin() + uiFromSlot + 1, kFrom.begin() + m_auiSizes[uiFromParty],
                  kFrom.begin() + uiFromSlot);
        kFrom[m_auiSizes[uiFromParty] - 1] = kMoved;
    } else {
        if (m_auiSizes[uiToParty] >= kSlotCount) {
            return false;
        }
        // Appended before the source list closes up, while the source slot still holds the mover.
        kTo[m_auiSizes[uiToParty]++] = kFrom[uiFromSlot];
        std::move(kFrom.begin() + uiFromSlot + 1, kFrom.begin() + m_auiSizes[uiFromParty],
                  kFrom.begin() + uiFromSlot);
        kFrom[--m_auiSizes[uiFromParty]] = Member{};
    }
    RecomputeMyParty();
    return true;
}

bool RaidInfo::SetMemberOnline(std::uint32_t uiParty, std::uint32_t uiSlot, const CharName& kName,
                               std::uint8_t ucOnline) {
    Member* pkRecord = GetMemberAt(uiParty, uiSlot);
    // The name check rejects a status meant for someone who no longer holds this slot.
    if (!pkRecord || pkRecord->m_kName != kName) {
        return false;
    }
    pkRecord->m_ucOnline = ucOnline;
    if (ucOnline == 0) {
        pkRecord->m_ucInfoValid = 0;
    }
    return true;
}

// Only the current points change, not the maxima. The name is not compared, so the values go to
// whoever holds the slot.
bool RaidInfo::SetMemberPoints(std::uint32_t uiParty, std::uint32_t uiSlot, std::int32_t iHP,
                               std::int32_t iSP, std::int32_t iLP) {
    Member* pkRecord = GetMemberAt(uiParty, uiSlot);
    if (!pkRecord) {
        return false;
    }
    pkRecord->m_iHP = iHP;
    pkRecord->m_iSP = iSP;
    pkRecord->m_iLP = iLP;
    pkRecord->m_ucInfoValid = 1;
    return true;
}

void RaidInfo::RenameMember(const CharName& kOld, const CharName& kNew) {
    // An empty old name would match free sub-master places and an unset master, and fill them all
    // with the new name.
    if (IsEmptyName(kOld)) {
        return;
    }
    for (std::uint32_t uiParty = 0; uiParty < kPartyCount; ++uiParty) {
        for (std::uint32_t uiSlot = 0; uiSlot < m_auiSizes[uiParty]; ++uiSlot) {
            if (m_aakMembers[uiParty][uiSlot].m_kName == kOld) {
                m_aakMembers[uiParty][uiSlot].m_kName = kNew;
            }
        }
    }
    // The sub-master places are listed by hand, so this list must change together with
    // kSubMasterCount.
    for (CharName* pkName : {&m_kMaster, &m_kLootMaster, &m_akSubMasters[0], &m_akSubMasters[1],
                             &m_akSubMasters[2], &m_akSubMasters[3]}) {
        if (*pkName == kOld) {
            *pkName = kNew;
        }
    }
    RecomputeMyParty();
}

void RaidInfo::DeleteMember(const CharName& kName) {
    if (IsEmptyName(kName)) {
        return;
    }
    for (std::uint32_t uiParty = 0; uiParty < kPartyCount; ++uiParty) {
        for (std::uint32_t uiSlot = 0; uiSlot < m_auiSizes[uiParty]; ++uiSlot) {
            if (m_aakMembers[uiParty][uiSlot].m_kName == kName) {
                RemoveMember(uiParty, uiSlot);
                // Returning at once matters because RemoveMember has shifted the list under these
                // loops; it also clears the sub-master and loot roles.
                return;
            }
        }
    }
}

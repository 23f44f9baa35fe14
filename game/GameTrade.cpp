/*
 * Keeps both sides of a trade slot by slot, answers two lookups on the kingdom-quest state and
 * cuts a vote reason to a byte limit. An own slot pairs an item with its bag slot: PutOwn writes
 * the pair, TakeOwn resets it and hands the bag slot back, and Clear runs TakeOwn over the whole
 * row so that the caller learns which bag slots were on offer.
 */
#include "game/GameTrade.h"

#include <algorithm>
#include <cstring>

// Both numbers are checked before the write, so a refused call leaves the old pair in place. An
// accepted one overwrites a filled slot without reporting its former bag slot; call TakeOwn first
// when that is needed.
bool GameTradeSlots::PutOwn(std::size_t uiSlot, Item* pkItem, std::uint16_t usBagSlot) {
    if (uiSlot >= kSlotCount || usBagSlot >= kBagSlots) {
        return false;
    }
    m_akOwn[uiSlot].m_spItem = pkItem;
    m_akOwn[uiSlot].m_iBagSlot = usBagSlot;
    return true;
}

std::int32_t GameTradeSlots::TakeOwn(std::size_t uiSlot) {
    if (uiSlot >= kSlotCount) {
        return kNoBagSlot;
    }
    // The bag slot is given back even when its item was gone by the time it was offered:
    // the slot was dimmed all the same.
    const std::int32_t iBagSlot = m_akOwn[uiSlot].m_iBagSlot;
    // The fresh OwnSlot drops the item reference and sets kNoBagSlot, so a second take returns -1.
    m_akOwn[uiSlot] = OwnSlot();
    return iBagSlot;
}

bool GameTradeSlots::PutPartner(std::size_t uiSlot, Item* pkItem) {
    if (uiSlot >= kSlotCount) {
        return false;
    }
    m_aspPartner[uiSlot] = pkItem;
    return true;
}

bool GameTradeSlots::ClearPartner(std::size_t uiSlot) {
    return PutPartner(uiSlot, nullptr);
}

std::vector<std::uint16_t> GameTradeSlots::Clear() {
    std::vector<std::uint16_t> kOffered;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        const std::int32_t iBagSlot = TakeOwn(i);
        // Leaves out kNoBagSlot (-1) and keeps the cast to 16 bits lossless.
        if (iBagSlot >= 0 && iBagSlot < kBagSlots) {
            kOffered.push_back(static_cast<std::uint16_t>(iBagSlot));
        }
        m_aspPartner[i] = nullptr;
    }
    m_ucOwnLocked = 0;
    m_ucPartnerLocked = 0;
    m_ucPartnerConfirmed = 0;
    m_ucSpare = 0;
    return kOffered;
}

std::int32_t GameTradeSlots::FindFreeOwn() const {
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        if (!m_akOwn[i].m_spItem) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

bool KingdomQuestState::IsJoinedQuestRunning() const {
    if (m_uiJoinedQuest == kNoQuest) {
        return false;
    }
    const std::uint8_t* pucRecord = m_kQuests.Find(m_uiJoinedQuest);
    return pucRecord && (pucRecord[4] == 3 || pucRecord[4] == 4);
}

const KingdomQuestMark* KingdomQuestState::FindMark(std::uint32_t uiQuestId) const {
    const auto it = std::find_if(m_kMarks.begin(), m_kMarks.end(),
                                 [uiQuestId](const KingdomQuestMark& kMark) { return kMark.m_uiQuestId == uiQuestId; });
    // Points into m_kMarks, so it holds only until that vector changes.
    return it == m_kMarks.end() ? nullptr : &*it;
}

// With limit 2 the bytes 41 B0 A1 give only 41, since the pair would make 3. No terminator is
// added.
std::vector<std::uint8_t> CutVoteReason(const char* pcText, std::size_t uiLimit) {
    std::vector<std::uint8_t> kReason;
    if (!pcText) {
        return kReason;
    }
    const std::size_t uiLength = std::strlen(pcText);
    std::size_t i = 0;
    while (i < uiLength) {
        const auto ucByte = static_cast<std::uint8_t>(pcText[i]);
        const bool bLead = ucByte >= 0x81 && ucByte <= 0xFE;
        if (bLead) {
            // A lead byte goes only with its trail byte, and both must fit.
            if (i + 1 >= uiLength || kReason.size() + 2 > uiLimit) {
                break;
            }
            kReason.push_back(ucByte);
            kReason.push_back(static_cast<std::uint8_t>(pcText[i + 1]));
            i += 2;
            continue;
        }
        if (kReason.size() + 1 > uiLimit) {
            break;
        }
        kReason.push_back(ucByte);
        ++i;
    }
    return kReason;
}

/*
 * Keeps the twenty slots and the title of a store, fills the slots from the player's own items or
 * from packed byte lists, and writes the filled ones out as a request body. SetOwnSlot records the
 * bag slot it is given, while the two Fill methods mark theirs 0xFF; that is above kLastBagSlot,
 * so BuildOpenBody gives an empty body when such a slot lies in its range. The Fill methods touch
 * only the slots their list names, so older contents stay unless ClearSlots runs first.
 */
#include "game/PrivateStore.h"

#include "data/ByteFields.h"
#include "data/ItemFactory.h"

#include <algorithm>
#include <cstring>

namespace {

// The low word comes first: low 5 and high 1 give 4294967301. The high half is widened before the
// shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t ReadPrice(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(GetU32(p)) | static_cast<std::uint64_t>(GetU32(p + 4)) << 32;
}

// A stackable item whose count is 0 holds nothing.
bool IsEmptyStack(const Item& kItem) {
    return kItem.GetMaxStack() > 1 && kItem.GetCount() == 0;
}

} // namespace

void PrivateStore::SetTitle(std::string_view kText, std::uint16_t usValue) {
    // The old text is wiped first because BuildOpenBody copies all 28 bytes, and a shorter title
    // would otherwise carry the tail of the previous one. The array's extra last byte stays 0.
    m_acTitle.fill(0);
    const std::size_t uiLength = std::min(kText.size(), kTitleSize);
    std::memcpy(m_acTitle.data(), kText.data(), uiLength);
    m_usTitleValue = usValue;
}

std::string_view PrivateStore::GetTitle() const {
    return std::string_view(m_acTitle.data(), strnlen(m_acTitle.data(), kTitleSize));
}

void PrivateStore::ClearSlots() {
    for (Slot& kSlot : m_akSlots) {
        kSlot = Slot{};
    }
}

void PrivateStore::ClearSlot(std::size_t uiSlot) {
    if (uiSlot < kSlotCount) {
        m_akSlots[uiSlot] = Slot{};
    }
}

std::size_t PrivateStore::CountFilled() const {
    std::size_t uiCount = 0;
    for (const Slot& kSlot : m_akSlots) {
        uiCount += kSlot.m_spItem ? 1 : 0;
    }
    return uiCount;
}

void PrivateStore::SetOwnSlot(std::size_t uiSlot, Item* pkItem, std::uint8_t ucBagSlot,
                              std::uint64_t ulPrice, std::uint16_t usQuantity) {
    if (uiSlot < kSlotCount) {
        m_akSlots[uiSlot] = Slot{pkItem, ucBagSlot, ulPrice, usQuantity};
    }
}

std::size_t PrivateStore::FillSellEntries(const std::uint8_t* pucEntries, std::size_t uiSize,
                                          std::size_t uiCount) {
    std::size_t uiAt = 0;
    std::size_t uiTaken = 0;
    for (; uiTaken < uiCount; ++uiTaken) {
        if (uiAt + 1 > uiSize) {
            break;
        }
        const std::size_t uiLength = pucEntries[uiAt];
        // The length byte counts what follows it: at offset 0 a length of 20 needs 21 bytes and
        // puts the next entry at 21. The lower bound also keeps uiLength - kSellEntryHead from
        // wrapping below zero.
        if (uiLength < kSellEntryHead + ItemFactory::kPackedHeaderSize || uiAt + 1 + uiLength > uiSize) {
            break;
        }
        const std::uint8_t* pucEntry = pucEntries + uiAt + 1;
        const std::size_t uiSlot = pucEntry[0];
        if (uiSlot >= kSlotCount) {
            break;
        }
        int iConsumed = 0;
        Item* pkItem = ItemFactory::CreateFromPacked(pucEntry + kSellEntryHead, uiLength - kSellEntryHead,
                                                     &iConsumed);
        if (!pkItem) {
            break;
        }
        m_akSlots[uiSlot] = Slot{pkItem, 0xFF, ReadPrice(pucEntry + 1), 0};
        // The slot already holds the item, so clearing the slot drops that reference. The entry
        // still counts as taken.
        if (IsEmptyStack(*pkItem)) {
            m_akSlots[uiSlot] = Slot{};
        }
        uiAt += 1 + uiLength;
    }
    return uiTaken;
}

std::size_t PrivateStore::FillBuyEntries(const std::uint8_t* pucEntries, std::size_t uiSize,
                                         std::size_t uiCount) {
    std::size_t uiTaken = 0;
    // Only whole entries are read: 40 bytes with a count of 5 give three entries, 39 bytes.
    for (; uiTaken < uiCount && (uiTaken + 1) * kBuyEntrySize <= uiSize; ++uiTaken) {
        const std::uint8_t* pucEntry = pucEntries + uiTaken * kBuyEntrySize;
        const std::size_t uiSlot = pucEntry[0];
        if (uiSlot >= kSlotCount) {
            break;
        }
        const std::uint16_t usQuantity = GetU16(pucEntry + 11);
        // Tested before the item is made; the entry still counts as taken, because continue runs
        // the loop's increment.
        if (usQuantity == 0) {
            m_akSlots[uiSlot] = Slot{};
            continue;
        }
        Item* pkItem = ItemFactory::CreateById(GetU16(pucEntry + 1));
        if (!pkItem) {
            break;
        }
        m_akSlots[uiSlot] = Slot{pkItem, 0xFF, ReadPrice(pucEntry + 3), usQuantity};
    }
    return uiTaken;
}

void PrivateStore::SetSlotQuantity(std::size_t uiSlot, std::uint16_t usQuantity) {
    if (uiSlot >= kSlotCount) {
        return;
    }
    if (usQuantity == 0) {
        m_akSlots[uiSlot] = Slot{};
        return;
    }
    m_akSlots[uiSlot].m_usQuantity = usQuantity;
}

std::vector<std::uint8_t> PrivateStore::BuildOpenBody(std::size_t uiUsable) const {
    const bool bSell = m_ucMode == OwnSell;
    std::vector<std::uint8_t> kBody(kTitleSize + 3, 0);
    std::memcpy(kBody.data(), m_acTitle.data(), kTitleSize);
    PutU16(kBody.data() + kTitleSize, m_usTitleValue);
    std::size_t uiCount = 0;
    for (std::size_t i = 0; i < std::min(uiUsable, kSlotCount); ++i) {
        const Slot& kSlot = m_akSlots[i];
        if (!kSlot.m_spItem) {
            continue;
        }
        if (kSlot.m_ucBagSlot > kLastBagSlot) {
            return {};
        }
        std::uint8_t aucEntry[kOpenEntrySize];
        aucEntry[0] = kSlot.m_ucBagSlot;
        aucEntry[1] = static_cast<std::uint8_t>(i);
        PutU32(aucEntry + 2, static_cast<std::uint32_t>(kSlot.m_ulPrice));
        PutU32(aucEntry + 6, static_cast<std::uint32_t>(kSlot.m_ulPrice >> 32));
        PutU16(aucEntry + 10, bSell ? 0 : kSlot.m_usQuantity);
        kBody.insert(kBody.end(), aucEntry, aucEntry + kOpenEntrySize);
        ++uiCount;
    }
    // The count is known only after the loop, so its byte is filled in last. Three sell slots give
    // 3 << 1 | 1 = 7 and a body of 31 + 3 * 12 = 67 bytes; twenty give 41, which still fits the
    // byte.
    kBody[kTitleSize + 2] = static_cast<std::uint8_t>(uiCount << 1 | (bSell ? 1 : 0));
    return kBody;
}

std::uint64_t PrivateStore::BuyTotal() const {
    std::uint64_t ulTotal = 0;
    for (const Slot& kSlot : m_akSlots) {
        if (kSlot.m_spItem) {
            ulTotal += static_cast<std::uint64_t>(kSlot.m_usQuantity) * kSlot.m_ulPrice;
        }
    }
    return ulTotal;
}

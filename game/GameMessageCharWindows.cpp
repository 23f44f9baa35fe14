// The main character's data that the character windows show (department 4): the free
// stat points, the quest lists, the mystery vault, the character information, the
// collection and the mini monster's automatic item use. Every count is checked against the
// body: a body too short for what it announces is dropped whole and changes nothing.

#include "actors/MainChar.h"
#include "app/LittleEndian.h"
#include "data/AccountCharData.h"
#include "data/ErrorCodeText.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemLocation.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/SightServices.h"
#include "login/ZoneCharMessages.h"
#include "platform/Log.h"
#include "script/Tutorial.h"

#include <functional>
#include <span>

using LittleEndian::ReadU16;

namespace {

// Lists share one layout: 4 bytes that only some messages use, a 16-bit count at 4 and the entries
// from 6. The entry sizes below belong to that layout, so a wrong one would misjudge which bodies
// are complete.
constexpr std::size_t kCharWinListCountOffset = 4;
constexpr std::size_t kCharWinListStart = 6;
constexpr std::size_t kCharWinInfoEntrySize = 6;
constexpr std::size_t kCharWinCollectEntrySize = 11;
constexpr std::size_t kCharWinPairSize = 4;
constexpr std::size_t kCharWinKeySize = 2;
// The settings have no count; this is the full size that On_NC_CHAR_AUTOUSE_SETTINGS_CMD asks for.
constexpr std::size_t kCharWinAutoUseBlockSize = 52;
constexpr std::uint16_t kCharWinBagSlots = 144;
// The key's required level (the 32-bit word after the weapon delay at 123).
constexpr std::size_t kCharWinVaultValueOffset = 127;
// HP and SP each have their own code for success and for refusal. AutoUseSwitchedOn picks the
// pair, so a new kind of automatic use would need both.
constexpr std::uint16_t kAutoUseHpOn = 13864;
constexpr std::uint16_t kAutoUseHpRefused = 13867;
constexpr std::uint16_t kAutoUseSpOn = 13880;
constexpr std::uint16_t kAutoUseSpRefused = 13883;
constexpr std::uint16_t kAutoUseItemTaken = 13896;
constexpr std::uint16_t kAutoUseOff = 13912;
constexpr std::uint32_t kAutoUseRefusedText = 0x0B282A8A; // TextData3

// It returns the length it was given, so a handler can return a dropped message just as it returns
// a handled one. The drop shows only in the debug log.
std::int32_t CharWinDropped(const char* pcOperation, std::int32_t iLength) {
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return iLength;
}

// The entries of a list whose u16 count is at byte 4 and whose entries start at 6; -1 when
// the body does not hold them all.
std::int64_t CharWinListCount(std::int32_t iLength, const std::uint8_t* pucPayload,
                              std::size_t uiEntrySize) {
    // The comparison is signed and comes first, so a negative length ends here. Cast to an
    // unsigned size it would look like a huge body and pass the test below.
    if (iLength < static_cast<std::int32_t>(kCharWinListStart)) {
        return -1;
    }
    const std::size_t count = ReadU16(pucPayload + kCharWinListCountOffset);
    // For entries of 6 bytes, a count of 3 needs 6 + 3 * 6 = 24 bytes; with 23 the result is -1.
    // Extra bytes after the last entry are accepted. The wide signed result has room for the full
    // 16-bit count beside the -1.
    return static_cast<std::size_t>(iLength) >= kCharWinListStart + count * uiEntrySize
               ? static_cast<std::int64_t>(count)
               : -1;
}

// A whole list handed to the window's slot, or dropped when the body does not hold it.
std::int32_t CharWinPassList(
    const char* pcOperation, std::int32_t iLength, const std::uint8_t* pucPayload,
    std::size_t uiEntrySize,
    const std::function<void(const std::uint8_t* pucEntries, std::size_t count)>& kSlot) {
    const std::int64_t count = CharWinListCount(iLength, pucPayload, uiEntrySize);
    if (count < 0) {
        return CharWinDropped(pcOperation, iLength);
    }
    // An unset slot ignores the list without logging it. A count of 0 does reach the slot, so an
    // empty list can be told apart from a dropped one. The entries are passed as a pointer into
    // the message body, not as a copy.
    if (kSlot) {
        kSlot(pucPayload + kCharWinListStart, static_cast<std::size_t>(count));
    }
    return iLength;
}

} // namespace

// ---- stat points and quests ---------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_STATPOINT_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (iLength < 1) {
        return CharWinDropped(__func__, iLength);
    }
    // The count is a single byte, so it ranges from 0 to 255, and it replaces the stored value
    // rather than adding to it.
    AccountCharData::Instance().SetFreeStatPoints(pucPayload[0]);
    return iLength;
}

// The quest lists are what the zone login applies too; the quest object checks their
// counts against the body.
std::int32_t GameFrameWork::On_NC_CHAR_QUESTIDLIST_CMD(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    // A negative length is turned into an empty span; cast directly it would become an enormous
    // size. Nothing is dropped here, even for an empty body.
    ZoneCharMessages::Apply(4, 206, std::span<const std::uint8_t>(
                                        pucPayload, static_cast<std::size_t>(std::max(iLength, 0))));
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_QUESTRECORDS_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    ZoneCharMessages::Apply(4, 215, std::span<const std::uint8_t>(
                                        pucPayload, static_cast<std::size_t>(std::max(iLength, 0))));
    return iLength;
}

// ---- the mystery vault and the character information ------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_MYSTERYVAULT_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    if (iLength < 1) {
        return CharWinDropped(__func__, iLength);
    }
    // Values other than 1 are ignored. The result of the call is not used either, so a missing key
    // passes without a message.
    if (pucPayload[0] == 1) {
        ShowMysteryVaultForKey();
    }
    return iLength;
}

bool GameFrameWork::ShowMysteryVaultForKey() {
    std::uint16_t usLocation = 0;
    // The container reports where the key lies as one packed location, which is then split into a
    // kind and a slot.
    if (!ItemContainer::Instance().FindMysteryVaultItem(&usLocation)) {
        return false;
    }
    const std::uint16_t usSlot = ItemLocation::GetSlot(usLocation);
    // Only a key in the bag is accepted, and the slot is compared with the 144 bag slots before it
    // is used as an index. A key anywhere else becomes a null pointer and ends in the return of
    // false below.
    const Item* pkKey = ItemLocation::GetKind(usLocation) == ItemLocation::kBag &&
                                usSlot < kCharWinBagSlots
                            ? ItemContainer::Instance().GetBagItem(usSlot)
                            : nullptr;
    // The required level takes bytes 127 to 130 of the item record. A record too short to hold
    // them counts as having no usable key, so the U32 read below stays inside it.
    if (!pkKey || !pkKey->GetInfo() || !pkKey->GetInfo().Has(kCharWinVaultValueOffset, 4)) {
        return false;
    }
    if (const auto& vault = GetSightServices().m_kMysteryVault) {
        const Tutorial* pkTutorial = Tutorial::GetInstance();
        // The slot gets the character's level, the level the key requires and a flag that is true
        // unless an enabled tutorial is running. It is left to the slot to compare the two levels.
        vault(AccountCharData::Instance().GetLevel(),
              pkKey->GetInfo().U32(kCharWinVaultValueOffset),
              !(pkTutorial && pkTutorial->m_bEnabled));
    }
    // True means that a usable key was found, even if no slot was set to show the vault.
    return true;
}

std::int32_t GameFrameWork::On_NC_CHAR_CHARINFO_CMD(std::int32_t iLength,
                                                    const std::uint8_t* pucPayload) {
    const std::int64_t count = CharWinListCount(iLength, pucPayload, kCharWinInfoEntrySize);
    if (count < 0) {
        return CharWinDropped(__func__, iLength);
    }
    if (const auto& info = GetSightServices().m_kCharInfo) {
        // The second word is divided by ten as an integer, so the remainder is lost: 125 is passed
        // on as 12. Both words lie in the first 4 bytes, which the count check has already
        // covered.
        info(ReadU16(pucPayload), static_cast<std::uint16_t>(ReadU16(pucPayload + 2) / 10),
             pucPayload + kCharWinListStart, static_cast<std::size_t>(count));
    }
    return iLength;
}

// ---- the collection ------------------------------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_COLLECT_LIST_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // The three collection messages differ only in entry size and in the slot that takes them. Ten
    // entries need 116 bytes here (6 + 10 * 11), 46 for the values and 26 for the flags.
    return CharWinPassList(__func__, iLength, pucPayload, kCharWinCollectEntrySize,
                           GetSightServices().m_kCollectList);
}

std::int32_t GameFrameWork::On_NC_CHAR_COLLECT_VALUE_CMD(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    return CharWinPassList(__func__, iLength, pucPayload, kCharWinPairSize,
                           GetSightServices().m_kCollectValues);
}

std::int32_t GameFrameWork::On_NC_CHAR_COLLECT_FLAG_CMD(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    return CharWinPassList(__func__, iLength, pucPayload, kCharWinKeySize,
                           GetSightServices().m_kCollectFlags);
}

// ---- the mini monster's automatic item use -------------------------------------------------

std::int32_t GameFrameWork::On_NC_CHAR_AUTOUSE_SETTINGS_CMD(std::int32_t iLength,
                                                            const std::uint8_t* pucPayload) {
    if (iLength < static_cast<std::int32_t>(kCharWinAutoUseBlockSize)) {
        return CharWinDropped(__func__, iLength);
    }
    if (const auto& settings = GetSightServices().m_kAutoUseSettings) {
        // The slot receives a bare pointer without a length, so the 52-byte check above is the
        // only bound on what it may read.
        settings(pucPayload);
    }
    return iLength;
}

// The answer to switching one kind of automatic use on: its switch on, or the refusal text.
std::int32_t GameFrameWork::AutoUseSwitchedOn(const char* pcOperation, std::int32_t iLength,
                                              const std::uint8_t* pucPayload, bool bHp) {
    // The operation name comes from the caller, because __func__ in here would log this helper
    // instead of the message that was dropped.
    if (iLength < 2) {
        return CharWinDropped(pcOperation, iLength);
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // The code must match the kind that was asked for: 13880 in an HP answer is neither its
    // success nor its refusal and does nothing. The switch changes only on success, so a refusal
    // leaves it as it was.
    if (usCode == (bHp ? kAutoUseHpOn : kAutoUseSpOn)) {
        if (const auto& change = GetSightServices().m_kAutoUseSwitch) {
            change(bHp, true);
        }
    } else if (usCode == (bHp ? kAutoUseHpRefused : kAutoUseSpRefused)) {
        ShowSystemMessage(TextData3::GetText(kAutoUseRefusedText));
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_AUTOUSE_HP_ON_ACK(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    return AutoUseSwitchedOn(__func__, iLength, pucPayload, true);
}

std::int32_t GameFrameWork::On_NC_CHAR_AUTOUSE_SP_ON_ACK(std::int32_t iLength,
                                                         const std::uint8_t* pucPayload) {
    return AutoUseSwitchedOn(__func__, iLength, pucPayload, false);
}

std::int32_t GameFrameWork::On_NC_CHAR_AUTOUSE_HP_OFF_ACK(std::int32_t iLength, const std::uint8_t*) {
    // The answer is taken as the switch being off without looking at the body, so there is no code
    // or length to check.
    if (const auto& change = GetSightServices().m_kAutoUseSwitch) {
        change(true, false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_AUTOUSE_SP_OFF_ACK(std::int32_t iLength, const std::uint8_t*) {
    if (const auto& change = GetSightServices().m_kAutoUseSwitch) {
        change(false, false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_AUTOUSE_ITEM_ACK(std::int32_t iLength,
                                                        const std::uint8_t* pucPayload) {
    // Both words must be present even when the code turns out to be a refusal. A code other than
    // 13896 is ignored without a message.
    if (iLength < 4) {
        return CharWinDropped(__func__, iLength);
    }
    if (ReadU16(pucPayload) == kAutoUseItemTaken) {
        if (const auto& take = GetSightServices().m_kAutoUseItem) {
            take(ReadU16(pucPayload + 2));
        }
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_CHAR_AUTOUSE_OFF_ACK(std::int32_t iLength,
                                                       const std::uint8_t* pucPayload) {
    if (iLength < 2) {
        return CharWinDropped(__func__, iLength);
    }
    const std::uint16_t usCode = ReadU16(pucPayload);
    // Here a failure does get a text, looked up by its code. On success the effect is attached to
    // the main character if there is one and the slot is set; the HP and SP switches are not
    // changed by this handler.
    if (usCode != kAutoUseOff) {
        ShowSystemMessage(GetErrorCodeText(usCode));
    } else if (g_pkMainChar && GetSightServices().m_kAttachEffect) {
        GetSightServices().m_kAttachEffect(*g_pkMainChar, "ChargedOff");
    }
    return iLength;
}

#pragma once
// The game's side of a player trade, of kingdom quests and of their votes: what the trade
// and kingdom-quest windows show, kept by the framework so that the messages work whether
// or not those windows exist. Each change is told to the window through its view
// (game/ItemWinViews.h, game/KingdomQuestWinViews.h).

#include "data/CharName.h"
#include "data/Item.h"
#include "data/KingdomQuestPlayerList.h"
#include "engine/core/NiPointer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Twelve slots a side: the own slots keep the bag slot their item came from (it is dimmed
// in the inventory while the item is offered), the partner's slots keep the item built
// from its record.
class GameTradeSlots {
public:
    static constexpr std::size_t kSlotCount = 12;
    static constexpr std::uint16_t kBagSlots = 144;
    static constexpr std::int32_t kNoBagSlot = -1;

    struct OwnSlot {
        NiPointer<Item> m_spItem;
        std::int32_t m_iBagSlot = kNoBagSlot;
    };

    // The own slot takes the item and its bag slot; false (nothing changed) for a slot
    // past the twelve or a bag slot past the bag.
    bool PutOwn(std::size_t uiSlot, Item* pkItem, std::uint16_t usBagSlot);
    // Empties the own slot; the bag slot it was offered from, or kNoBagSlot.
    std::int32_t TakeOwn(std::size_t uiSlot);
    // The partner's slot takes the item (the one it held is released); false past twelve.
    bool PutPartner(std::size_t uiSlot, Item* pkItem);
    bool ClearPartner(std::size_t uiSlot);
    // Every slot emptied and the four state bytes cleared (not the trading flag); the bag
    // slots the own slots were offered from, in slot order.
    std::vector<std::uint16_t> Clear();
    // The first empty own slot; -1 when all twelve hold an item.
    std::int32_t FindFreeOwn() const;

    const OwnSlot& GetOwn(std::size_t uiSlot) const { return m_akOwn[uiSlot]; }
    Item* GetPartner(std::size_t uiSlot) const { return m_aspPartner[uiSlot]; }

    // The trade's state bytes: the own side locked (19/27, cleared by 19/29), the partner
    // locked (19/28, cleared by 19/30), the partner confirmed (19/34), and one byte no
    // message sets that the trade flow keeps. Whether a trade runs.
    std::uint8_t m_ucOwnLocked = 0;
    std::uint8_t m_ucPartnerLocked = 0;
    std::uint8_t m_ucPartnerConfirmed = 0;
    std::uint8_t m_ucSpare = 0;
    bool m_bTrading = false;

private:
    std::array<OwnSlot, kSlotCount> m_akOwn{};
    std::array<NiPointer<Item>, kSlotCount> m_aspPartner{};
};

// A kingdom-quest mark on the mini map.
struct KingdomQuestMark {
    std::uint32_t m_uiQuestId = 0;
    std::uint16_t m_usMapValue = 0;
    bool m_bInLevelRange = false;
};

// What the kingdom-quest list window, its member lists and the mini map's quest marks
// hold.
struct KingdomQuestState {
    static constexpr std::size_t kMemberNameCapacity = 100;
    static constexpr std::uint32_t kNoQuest = 0xFFFFFFFFu;

    KingdomQuestPlayerList m_kQuests;
    // The quest of the last detail answer and its member names (at most 100).
    std::uint32_t m_uiDetailQuest = kNoQuest;
    std::vector<CharName> m_kMemberNames;
    std::uint32_t m_uiJoinedQuest = kNoQuest;
    // Local time minus server time, in seconds, once the server said its time.
    std::int64_t m_iClockOffset = 0;
    bool m_bClockValid = false;
    // The member lists' selected quest.
    std::uint32_t m_uiPlayerListQuest = kNoQuest;
    std::uint32_t m_uiTeamListQuest = kNoQuest;

    std::vector<KingdomQuestMark> m_kMarks;
    bool m_bMarkQuestRunning = false;
    bool m_bMarkJoined = false;
    bool m_bMarkRedraw = false;

    // The proposer and target names of the last vote notice.
    CharName m_kVoteProposer{};
    CharName m_kVoteTarget{};

    // Whether the joined quest's record is in a running state (3 or 4).
    bool IsJoinedQuestRunning() const;
    const KingdomQuestMark* FindMark(std::uint32_t uiQuestId) const;
};

// The reason of a vote proposal as it goes to the server: at most `uiLimit` bytes, a
// double-byte character (lead byte 0x81-0xFE) taken whole or not at all.
std::vector<std::uint8_t> CutVoteReason(const char* pcText, std::size_t uiLimit);

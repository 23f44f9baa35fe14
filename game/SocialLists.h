#pragma once
// The name lists of the community windows as the game screen keeps them: the friend list
// and its second page, the friend call window's copy, the chat block list and the holy
// promise relation. The friend, chat block and holy promise messages write them and the
// windows draw them; they live with the game framework so that the messages keep them
// whole whether or not a window is open. All names are 20-byte fields compared whole.

#include "data/CharName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A list of 72-byte friend records keyed by the name at offset 4: at most 100 records, a
// known name replaced in place, a new one appended while fewer than 100 are held.
class GameFriendList {
public:
    static constexpr std::size_t kRecordSize = 72;
    static constexpr std::size_t kMaxRecords = 100;
    static constexpr std::size_t kNameAt = 4;
    static constexpr std::size_t kLevelAt = 25;
    static constexpr std::size_t kPresenceAt = 26;
    static constexpr std::size_t kLocationAt = 28;
    static constexpr std::size_t kLocationSize = 12;
    using Record = std::array<std::uint8_t, kRecordSize>;
    enum class PutResult { Added, Replaced, Full };

    GameFriendList() {
        m_kRecords.reserve(kMaxRecords);
        m_asIndex.fill(kNoSlot);
    }

    void Clear() {
        m_kRecords.clear();
        m_asIndex.fill(kNoSlot);
    }
    // The record at `pucRecord` (72 bytes).
    PutResult Put(const std::uint8_t* pucRecord);
    // Removes the record of that name; false when absent.
    bool Remove(const CharName& kName);
    Record* Find(const CharName& kName);
    const Record* Find(const CharName& kName) const;
    // The record's name takes the new one; false when absent.
    bool Rename(const CharName& kOld, const CharName& kNew);
    std::size_t Size() const { return m_kRecords.size(); }
    const Record& At(std::size_t uiIndex) const { return m_kRecords[uiIndex]; }
    static CharName NameOf(const Record& kRecord) { return CharNameAt(kRecord.data() + kNameAt); }

private:
    // Names are found through an open-addressed index of record numbers (a list of a hundred
    // records is refilled whole by one message).
    static constexpr std::size_t kIndexSize = 256;
    static constexpr std::int16_t kNoSlot = -1;
    static std::size_t HashName(const std::uint8_t* pucName);
    std::size_t FindSlot(const std::uint8_t* pucName) const;
    void RebuildIndex();

    std::vector<Record> m_kRecords;
    std::array<std::int16_t, kIndexSize> m_asIndex{};
};

// The chat block list: 22-byte entries {name[20], block kind, byte}. A kind of 1 keeps the
// player's lines visible.
class GameChatBlockList {
public:
    static constexpr std::size_t kEntrySize = 22;
    struct Entry {
        CharName m_kName{};
        std::uint8_t m_ucKind = 0;
        std::uint8_t m_ucExtra = 0;
    };

    GameChatBlockList() { m_kEntries.reserve(64); }

    void Clear() { m_kEntries.clear(); }
    // The entry at `pucEntry` (22 bytes): a listed name is replaced, else appended.
    void Add(const std::uint8_t* pucEntry);
    bool Remove(const CharName& kName);
    const Entry* Find(const CharName& kName) const;
    bool Rename(const CharName& kOld, const CharName& kNew);
    // The lines of that name are dropped: it is listed and its kind is not 1.
    bool HidesLinesOf(const CharName& kName) const {
        const Entry* pkEntry = Find(kName);
        return pkEntry && pkEntry->m_ucKind != 1;
    }
    std::size_t Size() const { return m_kEntries.size(); }
    const Entry& At(std::size_t uiIndex) const { return m_kEntries[uiIndex]; }

private:
    std::vector<Entry> m_kEntries;
};

// The holy promise relation: one upper member and a list of lower members, 26-byte
// entries {name[20], u32 state (bit 0 online), byte, byte}.
class GameHolyPromiseList {
public:
    static constexpr std::size_t kEntrySize = 26;
    static constexpr std::size_t kMaxLower = 20;
    struct Entry {
        CharName m_kName{};
        std::uint32_t m_uiState = 0;
        std::uint8_t m_ucValue = 0;
        std::uint8_t m_ucExtra = 0;
    };

    GameHolyPromiseList() { m_kLower.reserve(kMaxLower); }

    static Entry Read(const std::uint8_t* pucEntry);
    void SetUpper(const Entry& kEntry) { m_kUpper = kEntry; }
    void ClearUpper() { m_kUpper = Entry{}; }
    const Entry& GetUpper() const { return m_kUpper; }
    bool IsUpper(const CharName& kName) const { return kName[0] != 0 && kName == m_kUpper.m_kName; }
    void ClearLower() { m_kLower.clear(); }
    // A listed name is replaced; a new one is added while the list is not full. False when
    // the list was full.
    bool PutLower(const Entry& kEntry);
    // The upper entry when the name is the upper's, else added or replaced in the list.
    void Put(const Entry& kEntry);
    // The upper or listed member of that name, or null.
    Entry* Find(const CharName& kName);
    // The member of that name leaves (the upper entry is cleared when it is the upper's).
    bool Remove(const CharName& kName);
    bool Rename(const CharName& kOld, const CharName& kNew);
    std::size_t LowerCount() const { return m_kLower.size(); }
    const Entry& Lower(std::size_t uiIndex) const { return m_kLower[uiIndex]; }

private:
    Entry m_kUpper{};
    std::vector<Entry> m_kLower;
};

// The lists the game framework holds.
struct SocialLists {
    GameFriendList m_kFriends;
    GameFriendList m_kSecondFriends;
    GameFriendList m_kCallFriends;
    GameChatBlockList m_kChatBlocks;
    GameHolyPromiseList m_kHolyPromise;
};

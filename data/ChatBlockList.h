#pragma once
// The server's chat block list of the character, as the server sends it: up to 100
// entries of 22 bytes (a 20-byte zero-padded name, a block kind, then a second byte). Names
// are compared as all 20 bytes, so names equal only when their padding is equal too. A
// kind of 1 keeps the player's chat lines visible; any other kind hides them.

#include <array>
#include <cstdint>
#include <span>

struct ChatBlockEntry {
    static constexpr std::size_t kNameSize = 20;
    static constexpr std::size_t kSize = 22;

    std::array<std::uint8_t, kNameSize> m_aucName{};
    std::array<std::uint8_t, 2> m_aucFlags{};

    static ChatBlockEntry FromBytes(std::span<const std::uint8_t, kSize> bytes);
    std::uint8_t GetKind() const { return m_aucFlags[0]; }
};

class ChatBlockList {
public:
    static constexpr int kMaxEntries = 100;

    ChatBlockList() = default;
    ~ChatBlockList() { m_iCount = 0; }

    // The first entry whose 20 name bytes equal `name`; null when none.
    const ChatBlockEntry* Find(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name) const;
    // 2: an entry of that name was overwritten (name and flags); 1: appended; 0: the list
    // is full.
    int AddOrUpdate(std::span<const std::uint8_t, ChatBlockEntry::kSize> entry);
    // The same for the 22 bytes at `entry`.
    int AddOrUpdate(const std::uint8_t* entry) {
        return AddOrUpdate(
            std::span<const std::uint8_t, ChatBlockEntry::kSize>(entry, ChatBlockEntry::kSize));
    }
    // Removes the first entry of that name, keeping the order of the others.
    bool Remove(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name);
    // The entry of `from` takes the name `to`; false when `from` is not listed.
    bool Rename(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> from,
                std::span<const std::uint8_t, ChatBlockEntry::kNameSize> to);
    // The chat lines of that name are dropped: it is listed with a kind other than 1.
    bool HidesLinesOf(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name) const {
        const ChatBlockEntry* entry = Find(name);
        return entry && entry->GetKind() != 1;
    }
    // Empties the list (the full-list message starts with this).
    void Clear() { m_iCount = 0; }

    int GetCount() const { return m_iCount; }
    const ChatBlockEntry& GetEntry(int index) const {
        return m_akEntries[static_cast<std::size_t>(index)];
    }

private:
    int FindIndex(std::span<const std::uint8_t, ChatBlockEntry::kNameSize> name) const;

    int m_iCount = 0;
    std::array<ChatBlockEntry, kMaxEntries> m_akEntries{};
};

#pragma once
// The lines the player typed into the chat, oldest first, with the cursor the Up and Down
// keys move through them. A line equal to the last one is not kept twice.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ChatInputHistory {
public:
    void Add(std::string_view kText);
    // The cursor goes past the last entry (the next Prev gives the last one).
    void ResetCursor() { m_iCursor = static_cast<std::int32_t>(m_kEntries.size()); }
    // One entry back (not below the first); nothing when the history is empty.
    std::optional<std::string> Prev();
    // One entry on (not beyond the last); nothing when the history is empty.
    std::optional<std::string> Next();

    const std::vector<std::string>& GetEntries() const { return m_kEntries; }
    std::int32_t GetCursor() const { return m_iCursor; }

private:
    std::vector<std::string> m_kEntries;
    std::int32_t m_iCursor = 0;
};

#pragma once
// The names the player whispered with, oldest first (at most 99), with the cursor that the
// Up and Down keys move while the chat input cycles through them, and the cycling mode
// (0 idle, 1 cycling, 2 the player types the message).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class WhisperNameList {
public:
    static constexpr std::size_t kMaxNames = 99;
    enum Mode : std::int32_t { MODE_IDLE = 0, MODE_CYCLING = 1, MODE_TYPING = 2 };

    // A known name moves to the end, a new one is appended; the oldest leave beyond 99.
    void Add(std::string_view kName);
    // The cursor goes to the last name, which is returned.
    std::optional<std::string> Last();
    // One name back (not below the first) or on (not beyond the last).
    std::optional<std::string> Prev();
    std::optional<std::string> Next();

    bool IsEmpty() const { return m_kNames.empty(); }
    const std::vector<std::string>& GetNames() const { return m_kNames; }
    std::size_t GetCursor() const { return m_uiCursor; }
    std::int32_t GetMode() const { return m_iMode; }
    void SetMode(std::int32_t iMode) { m_iMode = iMode; }

private:
    std::vector<std::string> m_kNames;
    std::size_t m_uiCursor = 0;
    std::int32_t m_iMode = MODE_IDLE;
};

/*
 * Keeps typed lines and clamps the cursor that recalls them; adding a line leaves the cursor where
 * it was until ResetCursor.
 */
#include "game/ChatInputHistory.h"

#include <algorithm>

void ChatInputHistory::Add(std::string_view kText) {
    if (!m_kEntries.empty() && m_kEntries.back() == kText) {
        return;
    }
    m_kEntries.emplace_back(kText);
}

std::optional<std::string> ChatInputHistory::Prev() {
    m_iCursor = std::max(m_iCursor - 1, 0);
    if (m_iCursor >= static_cast<std::int32_t>(m_kEntries.size())) {
        return std::nullopt;
    }
    return m_kEntries[static_cast<std::size_t>(m_iCursor)];
}

std::optional<std::string> ChatInputHistory::Next() {
    // With no entries the cursor becomes -1, and the next Prev brings it back to 0.
    m_iCursor = std::min(m_iCursor + 1, static_cast<std::int32_t>(m_kEntries.size()) - 1);
    if (m_iCursor < 0) {
        return std::nullopt;
    }
    return m_kEntries[static_cast<std::size_t>(m_iCursor)];
}

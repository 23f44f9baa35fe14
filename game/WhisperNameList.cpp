/*
 * Keeps whisper names free of duplicates in order of use and walks an index through them. Add puts
 * the latest name at the back without moving the cursor there; Last starts a walk at that end, and
 * Prev and Next step from wherever the cursor stands.
 */
#include "game/WhisperNameList.h"

#include <algorithm>

void WhisperNameList::Add(std::string_view kName) {
    const auto it = std::find(m_kNames.begin(), m_kNames.end(), kName);
    if (it == m_kNames.end()) {
        m_kNames.emplace_back(kName);
    } else if (it + 1 != m_kNames.end()) {
        // Rotating left by one keeps the order of the others: A B C D with B added again becomes A
        // C D B.
        std::rotate(it, it + 1, m_kNames.end());
    }
    if (m_kNames.size() > kMaxNames) {
        m_kNames.erase(m_kNames.begin(),
                       m_kNames.begin() + static_cast<std::ptrdiff_t>(m_kNames.size() - kMaxNames));
    }
    // At least the added name is present, so size() - 1 cannot wrap below zero.
    m_uiCursor = std::min(m_uiCursor, m_kNames.size() - 1);
}

std::optional<std::string> WhisperNameList::Last() {
    if (m_kNames.empty()) {
        return std::nullopt;
    }
    m_uiCursor = m_kNames.size() - 1;
    return m_kNames[m_uiCursor];
}

std::optional<std::string> WhisperNameList::Prev() {
    if (m_kNames.empty()) {
        return std::nullopt;
    }
    if (m_uiCursor > 0) {
        --m_uiCursor;
    }
    return m_kNames[m_uiCursor];
}

std::optional<std::string> WhisperNameList::Next() {
    if (m_kNames.empty()) {
        return std::nullopt;
    }
    if (m_uiCursor + 1 < m_kNames.size()) {
        ++m_uiCursor;
    }
    return m_kNames[m_uiCursor];
}

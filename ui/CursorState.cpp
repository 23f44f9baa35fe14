/*
 * Keeps one shared item-use state, created on first use.
 */
#include "ui/CursorState.h"

CursorState& CursorState::Instance() {
    static CursorState kState;
    return kState;
}

void CursorState::Clear(std::int32_t) {
    m_iState = 0;
}

#include "ui/CursorState.h"

CursorState& CursorState::Instance() {
    static CursorState state;
    return state;
}

bool CursorState::Init() {
    m_bInitialized = true;
    return true;
}

void CursorState::Clear() {
    *this = CursorState();
}

void CursorState::DrawSoftwareCursor(NiRenderer*) {}

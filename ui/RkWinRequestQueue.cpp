/*
 * Packs each posted window event into one entry of a ring queue and hands the entries back oldest
 * first.
 */
#include "ui/RkWinRequestQueue.h"

void RkWinRequestQueue::Push(RkWin* pkWindow, std::int32_t iKind, std::int32_t a, std::intptr_t b) {
    RkWinRequest kEntry;
    kEntry.pkWindow = pkWindow;
    kEntry.iKind = iKind;
    kEntry.a = a;
    kEntry.b = b;
    m_kItems.Push(kEntry);
}

RkWinRequest RkWinRequestQueue::Pop() {
    RkWinRequest kEntry;
    m_kItems.Pop(kEntry);
    return kEntry;
}

#pragma once
// The one way windows are made by their `New` functions: a window of kind T is
// registered with the window manager before its creation runs (the creation may register
// child windows of its own); a creation that fails takes the window and the child windows
// it made out of the manager again; a created window gets its OnCreate.

#include "ui/RkWinMgr.h"

// Takes a window whose creation failed back out of the manager with its children.
void DiscardFailedWindow(RkWin* pkWin);

// `create` (T&) -> bool runs the creation. Null without a manager or on failure; the
// manager holds the window.
template <class T, class Creation> T* NewRegisteredWindow(Creation&& create) {
    RkWinMgr* pkMgr = RkWinMgr::GetInstance();
    if (!pkMgr) {
        return nullptr;
    }
    NiPointer<T> spWin = new T;
    if (!pkMgr->Register(spWin)) {
        return nullptr;
    }
    if (!create(*spWin)) {
        DiscardFailedWindow(spWin);
        return nullptr;
    }
    spWin->OnCreate();
    return spWin;
}

/*
 * Creates the two kinds of anchor window and hands on what reaches them. The parent is looked up
 * at each call rather than stored, and without one the command or notification is dropped.
 */
#include "ui/ClientWin.h"

#include "ui/RkWinFactory.h"

NiImplementRTTI(ClientWin, RkWin);
NiImplementRTTI(RkWinProxy, RkWin);

ClientWin* ClientWin::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<ClientWin>(
        [&](ClientWin& kWin) { return kWin.CreateAt(x, y, pkParent); });
}

bool ClientWin::CreateAt(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    // A null parent node ends the test before Create runs.
    return pkParent && RkWin::Create(x, y, 1, 1, pkParent, nullptr, 0);
}

void ClientWin::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (RkWin* pkParent = GetParentWin()) {
        pkParent->OnCommand(iId, data);
    }
}

RkWinProxy* RkWinProxy::New(RkWin* pkTarget) {
    // The target is passed as the parent node, which is how the handlers below reach it through
    // GetParentWin.
    return NewAt(0, 0, 1, 1, pkTarget);
}

RkWinProxy* RkWinProxy::NewAt(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                              NiNode* pkParent) {
    return NewRegisteredWindow<RkWinProxy>(
        [&](RkWinProxy& kWin) { return kWin.Create(x, y, w, h, pkParent, nullptr, 0); });
}

void RkWinProxy::OnEditNotify(std::int32_t a, std::intptr_t b) {
    if (RkWin* pkParent = GetParentWin()) {
        PostEvent(pkParent, EVENT_EDIT_NOTIFY, a, b);
    }
}

void RkWinProxy::OnCommand(std::int32_t iId, std::intptr_t data) {
    if (RkWin* pkParent = GetParentWin()) {
        PostCommand(pkParent, iId, data);
    }
}

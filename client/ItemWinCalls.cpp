/*
 * Carries out one operation on a window, chosen first by the operation and then by the window's
 * class. Open and Close go to the window manager whatever the class; the rest is tried against one
 * class after another, and the first match ends the call even if that class has no use for the
 * operation. Arguments come from the call's value array, whose meaning changes with the operation.
 * Every path returns 0, so the result doesn't show whether anything was done.
 */
#include "client/ItemWinCalls.h"

#include "game/ItemWinCall.h"
#include "ui/RkWinMgr.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildTournamentStorageWin.h"
#include "windows/guild/GuildWarStateWin.h"
#include "windows/quest/AnnounceWin.h"
#include "windows/quest/CQuestWin2.h"
#include "windows/quest/NpcDialogWin.h"
#include "windows/quest/RoarWin.h"

std::int64_t RunItemWinCall(RkWin* pkWin, const ItemWinCall& kCall) {
    if (!pkWin) {
        return 0;
    }
    // Values are narrowed to 32 bits as they are read, and the index isn't checked against the
    // array.
    const auto value = [&](int i) { return static_cast<std::int32_t>(kCall.m_aiValues[i]); };
    switch (kCall.m_eOp) {
    case ItemWinOp::Open:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Open(pkWin);
        }
        return 0;
    case ItemWinOp::Close:
        if (RkWinMgr* pkManager = RkWinMgr::GetInstance()) {
            pkManager->Close(pkWin);
        }
        return 0;
    default:
        break;
    }
    if (auto* pkDialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
        // Quest command 2: values quest id, dialogue id, NPC id, the command, the menu flag;
        // the value byte is the command's low byte (2 for the page without face too).
        constexpr std::uint8_t kQuestPageValue = 2;
        if (kCall.m_eOp == ItemWinOp::ShowQuestDialog) {
            // The arguments go out in another order than they are stored: values 10, 20, 30, 2, 1
            // call OpenQuestDialog(30, 20, 10, 2, true).
            pkDialog->OpenQuestDialog(static_cast<std::uint32_t>(value(2)), static_cast<std::uint32_t>(value(1)), value(0),
                                      static_cast<std::uint8_t>(value(3)), value(4) != 0);
        } else if (kCall.m_eOp == ItemWinOp::ShowDialogStep) {
            pkDialog->OpenQuestDialogNoFace(static_cast<std::uint32_t>(value(1)), value(0), kQuestPageValue);
        }
        return 0;
    }
    if (auto* pkQuests = dynamic_cast<CQuestWin2*>(pkWin)) {
        if (kCall.m_eOp == ItemWinOp::SelectPage) {
            pkQuests->ShowTab(value(0));
        } else if (kCall.m_eOp == ItemWinOp::SelectQuest) {
            pkQuests->SelectQuest(value(0));
        }
        return 0;
    }
    if (auto* pkMenu = dynamic_cast<GuildNpcMenuWin*>(pkWin)) {
        if (kCall.m_eOp == ItemWinOp::Reset) {
            pkMenu->Reset();
        }
        return 0;
    }
    if (auto* pkGuildStorage = dynamic_cast<GuildTournamentStorageWin*>(pkWin)) {
        if (kCall.m_eOp == ItemWinOp::Refresh) {
            pkGuildStorage->RefreshItems();
        }
        return 0;
    }
    if (auto* pkRoar = dynamic_cast<RoarWin*>(pkWin)) {
        if (kCall.m_eOp == ItemWinOp::TakeValue) {
            pkRoar->TakeItemValue(value(0));
        }
        return 0;
    }
    if (auto* pkAnnounce = dynamic_cast<AnnounceWin*>(pkWin)) {
        if (kCall.m_eOp == ItemWinOp::ClearLines) {
            pkAnnounce->ClearLines();
        }
        return 0;
    }
    if (auto* pkWarState = dynamic_cast<GuildWarStateWin*>(pkWin)) {
        if (kCall.m_eOp == ItemWinOp::Refresh) {
            // Refresh is shared with the guild storage above, which ignores the values; here value
            // 0 is passed along.
            pkWarState->RefreshList(value(0));
        }
        return 0;
    }
    // The operations of the classes still to be built do nothing.
    return 0;
}

/*
 * Carries out a window operation described by a small record: an operation code, a data pointer
 * with a size, and an array of values. The code selects both the window class expected and the way
 * the record's fields are read. The result is 0 on every path, so a caller cannot tell from it
 * whether the window acted.
 */
#include "client/StoreWinCalls.h"

#include "game/StoreWinCall.h"
#include "windows/guild/GuildWarInformWin.h"
#include "windows/quest/NpcDialogWin.h"
#include "windows/system/KeyRemappingWin.h"
#include "windows/system/OptionSystemWin.h"

std::int64_t RunStoreWinCall(RkWin* pkWin, const StoreWinCall& kCall) {
    const auto* pcText = static_cast<const char*>(kCall.m_pvData);
    switch (kCall.m_eOp) {
    case StoreWinOp::ShowInform:
        // The cast gives null for a null window as well as for one of another class, so a
        // mismatched call falls through to the return without effect. The other cases rely on the
        // same test.
        if (auto* pkInform = dynamic_cast<GuildWarInformWin*>(pkWin)) {
            pkInform->ShowInform(pcText);
        }
        return 0;
    case StoreWinOp::OpenForNpc:
        if (auto* pkDialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
            pkDialog->OpenForNpc(static_cast<std::int32_t>(kCall.m_aiValues[0]), pcText,
                                 kCall.m_aiValues[1] != 0);
        }
        return 0;
    case StoreWinOp::OpenWithFace:
        if (auto* pkDialog = dynamic_cast<NpcDialogWin*>(pkWin)) {
            // Here the first value is not a number but the address of a second text, so that text
            // must still be alive when the call is made.
            pkDialog->OpenWithFace(pcText, reinterpret_cast<const char*>(kCall.m_aiValues[0]), true);
        }
        return 0;
    case StoreWinOp::ApplyKeyTable:
        if (auto* pkKeys = dynamic_cast<KeyRemappingWin*>(pkWin)) {
            // The same data pointer is read as raw bytes in this case, and the size travels with
            // it because a table has no terminator to stop at.
            pkKeys->TakeServerDefaults(static_cast<const std::uint8_t*>(kCall.m_pvData), kCall.m_uiSize);
        }
        return 0;
    case StoreWinOp::ApplyGameOptions:
        if (auto* pkOptions = dynamic_cast<OptionSystemWin*>(pkWin)) {
            // Only a notice: neither the data pointer nor the values are read.
            pkOptions->ServerDefaultsArrived();
        }
        return 0;
    default:
        // The operations of the windows still to be built do nothing.
        return 0;
    }
}

/*
 * Makes the full and the compact party panels: New builds a window and hands it to the panel set
 * under its index, while Create picks the layout and node names.
 */
#include "windows/social/PartyWin.h"
#include "windows/social/MiniPartyWin.h"

#include "ui/RkWinFactory.h"
#include "windows/social/PartyWinSet.h"

PartyWin* PartyWin::New(IDirectMessenger* pkOwner, std::int32_t iIndex) {
    PartyWin* pkWin = NewWindow<PartyWin>(pkOwner);
    // A null window or an index outside 0-3 is ignored there, yet New still returns what it built.
    PartyWinSet::Instance().AdoptPartyWin(iIndex, pkWin);
    return pkWin;
}

bool PartyWin::Create(IDirectMessenger* pkOwner) {
    return CreatePanel(kLayoutFile, "Panel03", "Panel04", true, pkOwner);
}

MiniPartyWin* MiniPartyWin::New(IDirectMessenger* pkOwner, std::int32_t iIndex) {
    MiniPartyWin* pkWin = NewWindow<MiniPartyWin>(pkOwner);
    PartyWinSet::Instance().AdoptMiniPartyWin(iIndex, pkWin);
    return pkWin;
}

bool MiniPartyWin::Create(IDirectMessenger* pkOwner) {
    return CreatePanel(kLayoutFile, "Panel01", "Panel02", false, pkOwner);
}

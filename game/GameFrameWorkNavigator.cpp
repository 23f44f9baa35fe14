// The game screen's side of the map navigator, and of the main character's death.

#include "game/GameFrameWork.h"

#include "game/MapNavigator.h"
#include "game/SystemWinViews.h"
#include "ui/RkWin.h"

void GameFrameWork::StartMapNavigator() {
    CreateMapNavigator();
    if (const MapNavigatorPtr spNavigator = GetMapNavigator()) {
        spNavigator->SetOwner(this);
        // Without its tables the navigator stays unusable; the game goes on.
        spNavigator->BuildRouteTables();
    }
}

void GameFrameWork::CleanUpForDeath() {
    // The private-store set-up and the trade window close; their own clean-up (the
    // inventory given back) comes with their classes.
    for (const GameWinSlot eSlot : {GameWinSlot::PrivateStoreWin, GameWinSlot::UserTradeWin}) {
        if (RkWin* pkWin = GetWin(eSlot)) {
            pkWin->Show(false);
        }
    }
    if (const MapNavigatorPtr spNavigator = GetMapNavigator()) {
        spNavigator->StopWithNotice();
    }
    // A server menu shown with the revive menu gives way to it unless its kind ranks as
    // high as the revive menu's own.
    RkWin* pkMenu = GetWin(GameWinSlot::ServerMenuWin);
    RkWin* pkRevive = GetWin(GameWinSlot::ReviveMenuWin);
    if (pkMenu && pkRevive && pkMenu->IsShown() && pkRevive->IsShown()) {
        auto* pkServerMenu = ViewOf<IServerMenuView>(pkMenu);
        const auto* pkRank = ViewOf<IReviveRankView>(pkRevive);
        if (pkServerMenu && pkRank && pkServerMenu->GetKind() < pkRank->GetMenuPriority()) {
            pkServerMenu->AnswerCancel();
        }
    }
}

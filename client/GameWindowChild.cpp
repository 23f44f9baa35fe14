// The children the game screen's window set holds: the upgrade window's message and the
// kingdom quest window's two lists, reached through their parents.

#include "client/GameWindowFactory.h"

#include "windows/items/ItemUpgradeMsgWin.h"
#include "windows/items/ItemUpgradeWin.h"
#include "windows/quest/KingdomQuestPlayerListWin.h"
#include "windows/quest/KingdomQuestTeamList.h"
#include "windows/quest/KingdomQuestWin.h"

RkWin* GameWindowChild(GameWinChild eChild, RkWin* pkWin) {
    if (auto* pkUpgrade = dynamic_cast<ItemUpgradeWin*>(pkWin); eChild == GameWinChild::ItemUpgradeMsg) {
        return pkUpgrade ? pkUpgrade->GetMsgWin() : nullptr;
    }
    auto* pkKingdom = dynamic_cast<KingdomQuestWin*>(pkWin);
    if (!pkKingdom) {
        return nullptr;
    }
    if (eChild == GameWinChild::KingdomQuestPlayerList) {
        return pkKingdom->GetPlayerList();
    }
    return eChild == GameWinChild::KingdomQuestTeamList ? pkKingdom->GetTeamList() : nullptr;
}

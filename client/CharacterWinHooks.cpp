#include "client/CharacterWinHooks.h"

#include "app/AppServices.h"
#include "game/CharacterWinViews.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "ui/RkWinMgr.h"
#include "game/ItemWinViews.h"
#include "game/SightServices.h"
#include "windows/items/MinimonAutoItemUseWin.h"
#include "windows/quest/CollectWin.h"
#include "windows/quest/MysteryVaultWin.h"

#include <algorithm>

namespace {

// The special item kind of revival items.
constexpr std::int32_t kRevivalItemKind = 3;
// The static interface sound of a field state's announcement.
constexpr int kFieldAnnounceSound = 2;

template <class V> V* GameViewOf(GameWinSlot eSlot) {
    GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? pkGame->GetView<V>(eSlot) : nullptr;
}

MinimonAutoItemUseWin* AutoUseWin() {
    GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? dynamic_cast<MinimonAutoItemUseWin*>(pkGame->GetWin(GameWinSlot::MinimonAutoItemUseWin)) : nullptr;
}

void HookDeathMenu(const DeathMenu& kMenu) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        OpenDeathPrompt(*pkGame, kMenu);
    }
}

// The own collection window of the game screen; null without it.
CollectWin* OwnCollectWin() {
    GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? dynamic_cast<CollectWin*>(pkGame->GetWin(GameWinSlot::CollectWin, 0)) : nullptr;
}

} // namespace

void OpenDeathPrompt(GameFrameWork& kGame, const DeathMenu& kMenu) {
    if (auto* pkRebirth = kGame.GetView<IRebirthMenuView>(GameWinSlot::RebirthMenuWin)) {
        pkRebirth->SetCountdownSeconds(static_cast<float>(kMenu.m_uiRebirthSeconds));
        pkRebirth->SetStartTime(kMenu.m_fStart);
    }
    if (auto* pkRevive = kGame.GetView<IReviveMenuView>(GameWinSlot::ReviveMenuWin)) {
        pkRevive->SetCountdownSeconds(kMenu.m_ucReviveCount);
        pkRevive->SetStartTime(kMenu.m_fStart);
        pkRevive->SetMenuPriority(kMenu.m_ucValue);
        pkRevive->SetButtonEnabled(IReviveMenuView::kSavePointButton, true);
        const IInventoryView* pkInventory = kGame.GetInventoryView();
        pkRevive->SetRevivalItemCount(pkInventory ? pkInventory->CountByToolKind(kRevivalItemKind) : 0);
    }
    kGame.DimInventory(true);
    if (kMenu.m_bRebirth) {
        kGame.ShowRebirthMenuWin(true);
    } else {
        kGame.ShowReviveMenuWin(true);
    }
}

void InstallCharacterWinHooks() {
    SightServices& sight = GetSightServices();
    sight.m_kDeathMenu = &HookDeathMenu;
    sight.m_kReviveMenuByte = [](std::uint8_t ucAllowed) {
        if (auto* pkRevive = GameViewOf<IReviveMenuView>(GameWinSlot::ReviveMenuWin)) {
            pkRevive->SetItemReviveAllowed(ucAllowed);
        }
    };
    // A field state: a timed announcement in the main window and its sound.
    sight.m_kFieldAnnounce = [](const char* pcText, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->MarkNextAnnouncementTimed();
            pkGame->ShowAnnounce(pcText, GameColor{r, g, b, 255});
        }
        if (const auto& kPlay = GetAppServices().m_kPlayStaticSound) {
            kPlay(kFieldAnnounceSound, 0);
        }
    };
    // The server clock shows once a map is entered.
    GetGameServices().m_kShowServerTime = [] {
        GameFrameWork* pkGame = GameFrameWork::Find();
        RkWin* pkClock = pkGame ? pkGame->GetWin(GameWinSlot::ServerTimeWin) : nullptr;
        if (RkWinMgr* pkWindows = RkWinMgr::GetInstance(); pkClock && pkWindows) {
            pkWindows->Open(pkClock);
        }
    };
    // A play-guide step due for the first time: the guide opens at its page.
    GetGameServices().m_kOpenPlayGuideEntry = [](int iEntry) {
        GameFrameWork* pkGame = GameFrameWork::Find();
        IPlayGuideView* pkGuide = pkGame ? pkGame->GetView<IPlayGuideView>(GameWinSlot::PlayGuideWin) : nullptr;
        if (pkGuide) {
            pkGuide->OpenAtPage(iEntry);
            pkGame->ShowPlayGuideWin();
        }
    };
    // The vault badge: shut, counted down again, and shown unless the tutorial runs.
    sight.m_kMysteryVault = [](std::uint8_t ucLevel, std::uint32_t uiKeyLevel, bool bOpen) {
        GameFrameWork* pkGame = GameFrameWork::Find();
        auto* pkVault = pkGame ? dynamic_cast<MysteryVaultWin*>(pkGame->GetWin(GameWinSlot::MysteryVaultWin)) : nullptr;
        if (!pkVault) {
            return;
        }
        if (pkVault->IsShown()) {
            pkGame->CloseMysteryVaultWin();
        }
        pkVault->SetLevelCountdown(ucLevel, static_cast<std::int32_t>(std::min<std::uint32_t>(uiKeyLevel, 0x7FFFFFFF)));
        if (bOpen) {
            pkGame->ShowMysteryVaultWin();
        }
    };
    // The own collection at zone login: its registered cards, its album and the rewards
    // already received (each message changes only what it lists; nothing is redrawn).
    sight.m_kCollectList = [](const std::uint8_t* pucEntries, std::size_t count) {
        if (CollectWin* pkOwn = OwnCollectWin()) {
            pkOwn->TakeLoginCards(pucEntries, count);
        }
    };
    sight.m_kCollectValues = [](const std::uint8_t* pucPairs, std::size_t count) {
        if (CollectWin* pkOwn = OwnCollectWin()) {
            pkOwn->TakeLoginAlbum(pucPairs, count);
        }
    };
    sight.m_kCollectFlags = [](const std::uint8_t* pucKeys, std::size_t count) {
        if (CollectWin* pkOwn = OwnCollectWin()) {
            pkOwn->TakeLoginRewards(pucKeys, count);
        }
    };
    sight.m_kCharInfo = [](std::uint16_t usSkill, std::uint16_t usStepWidth, const std::uint8_t* pucEntries,
                           std::size_t count) {
        if (auto* pkInfo = GameViewOf<ICharInfoView>(GameWinSlot::CharInfoWin)) {
            pkInfo->AddPassiveBonus(usSkill, usStepWidth, pucEntries, count);
        }
    };
    // The minimon's automatic item use: the saved lists at login, a list switched on or off
    // (the buff list is the HP one), an item used up.
    sight.m_kAutoUseSettings = [](const std::uint8_t* pucBlock) {
        if (MinimonAutoItemUseWin* pkWin = AutoUseWin()) {
            pkWin->ApplySavedLists(pucBlock);
        }
    };
    sight.m_kAutoUseSwitch = [](bool bBuff, bool bOn) {
        if (MinimonAutoItemUseWin* pkWin = AutoUseWin()) {
            bBuff ? pkWin->SetBuffListActive(bOn) : pkWin->SetChargedListActive(bOn);
        }
    };
    sight.m_kAutoUseItem = [](std::uint16_t usItem) {
        if (MinimonAutoItemUseWin* pkWin = AutoUseWin()) {
            pkWin->OnItemRunOut(usItem);
        }
    };
}

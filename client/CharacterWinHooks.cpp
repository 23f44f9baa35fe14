#include "client/CharacterWinHooks.h"

#include "game/FeatureWinUpdate.h"
#include "game/GameFrameWork.h"
#include "game/ItemWinCall.h"
#include "game/SightServices.h"
#include "windows/character/CharInfoWin.h"
#include "windows/character/RebirthMenuWin.h"
#include "windows/character/ReviveMenuWin.h"

namespace {

// The special item kind of revival items.
constexpr std::int64_t kRevivalItemKind = 3;

template <class T> T* GameWinOf(GameWinSlot eSlot) {
    GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? dynamic_cast<T*>(pkGame->GetWin(eSlot)) : nullptr;
}

void HookDeathMenu(const DeathMenu& kMenu) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        OpenDeathPrompt(*pkGame, kMenu);
    }
}

} // namespace

void OpenDeathPrompt(GameFrameWork& kGame, const DeathMenu& kMenu) {
    if (auto* pkRebirth = dynamic_cast<RebirthMenuWin*>(kGame.GetWin(GameWinSlot::RebirthMenuWin))) {
        pkRebirth->SetCountdownSeconds(static_cast<float>(kMenu.m_uiRebirthSeconds));
        pkRebirth->SetStartTime(kMenu.m_fStart);
    }
    if (auto* pkRevive = dynamic_cast<ReviveMenuWin*>(kGame.GetWin(GameWinSlot::ReviveMenuWin))) {
        pkRevive->SetCountdownSeconds(kMenu.m_ucReviveCount);
        pkRevive->SetStartTime(kMenu.m_fStart);
        pkRevive->SetMenuPriority(kMenu.m_ucValue);
        pkRevive->SetButtonEnabled(ReviveMenuWin::CMD_SAVE_POINT, true);
        const std::int64_t iCount =
            kGame.CallItemWin(GameWinSlot::InventoryWin, ItemWinOp::CountByToolKind, kRevivalItemKind);
        pkRevive->SetRevivalItemCount(static_cast<std::int32_t>(iCount));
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
        if (auto* pkRevive = GameWinOf<ReviveMenuWin>(GameWinSlot::ReviveMenuWin)) {
            pkRevive->SetItemReviveAllowed(ucAllowed);
        }
    };
    sight.m_kCharInfo = [](std::uint16_t usSkill, std::uint16_t usStepWidth, const std::uint8_t* pucEntries,
                           std::size_t count) {
        if (auto* pkInfo = GameWinOf<CharInfoWin>(GameWinSlot::CharInfoWin)) {
            pkInfo->AddPassiveBonus(usSkill, usStepWidth, pucEntries, count);
        }
    };
}

bool RunCharacterWinCall(RkWin* pkWin, const ItemWinCall& kCall, std::int64_t& iAnswer) {
    iAnswer = 0;
    if (auto* pkRevive = dynamic_cast<ReviveMenuWin*>(pkWin)) {
        if (kCall.m_eOp == ItemWinOp::SetReviveItemCount) {
            pkRevive->SetRevivalItemCount(static_cast<std::int32_t>(kCall.m_aiValues[0]));
        }
        return true;
    }
    return false;
}

bool RunCharacterWinUpdate(RkWin* pkWin, const FeatureWinUpdate& kUpdate, std::int64_t& iAnswer) {
    iAnswer = 0;
    auto* pkInfo = dynamic_cast<CharInfoWin*>(pkWin);
    if (!pkInfo) {
        return false;
    }
    switch (kUpdate.m_eKind) {
    case FeatureWinKind::SetTitleEntry:
        pkInfo->SetCurrentTitle(static_cast<std::uint8_t>(kUpdate.m_iA), static_cast<std::uint8_t>(kUpdate.m_iB),
                                static_cast<std::uint16_t>(kUpdate.m_iC));
        break;
    case FeatureWinKind::SetTitleLabel:
        pkInfo->SetTitleLabel(kUpdate.m_pcText);
        break;
    default:
        // The title list itself is the title window's.
        break;
    }
    return true;
}

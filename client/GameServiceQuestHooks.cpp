// The quest slots of the game and item services: the client quest manager follows the game
// screen, the bag and the server's quest messages; the tracker follows the quests taken.

#include "client/ServiceHookTables.h"

#include "app/GameFrameClock.h"
#include "data/AccountCharData.h"
#include "effects/QuestPigeonEffect.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/ItemServices.h"
#include "windows/quest/CClientQuest.h"
#include "windows/quest/KQuestTimeWin.h"
#include "windows/quest/QuestHelperMapSource.h"
#include "windows/quest/QuestHelperMgr.h"
#include "windows/quest/QuestNewsWin.h"
#include "windows/system/MiniMapMarkWin.h"

#include <algorithm>
#include <cstdint>

namespace {

// The quest manager follows the game screen; the tracker is rebuilt at its start and
// destroyed at its stop.
void HookLinkQuests(GameFrameWork* game) {
    CClientQuest* quests = CClientQuest::GetInstance();
    if (quests) {
        quests->SetFrameWork(game);
    }
    if (game) {
        QuestHelperMgr::GetInstance()->Clear();
        QuestHelperMgr::GetInstance()->Rebuild();
    } else {
        QuestHelperMgr::GetInstance()->Clear();
        QuestHelperMgr::DestroyInstance();
    }
}

// The quest start and finish messages: the tracker follows the quest.
void HookTrackQuest(std::uint16_t quest, bool track) {
    QuestHelperMgr* helper = QuestHelperMgr::GetInstance();
    track ? helper->AddQuest(quest) : helper->RemoveQuest(quest);
}

// A selectable reward picked in a quest dialogue: the finish report shows it.
void HookStoreRewardChoice(std::uint16_t quest, std::int32_t index) {
    if (CClientQuest* quests = CClientQuest::GetInstance()) {
        quests->StoreRewardChoice(quest, index);
    }
}

// 17/12: the client event the server confirmed.
void HookQuestEvent(std::uint16_t code) {
    if (CClientQuest* quests = CClientQuest::GetInstance()) {
        quests->OnNpcGoal(code);
    }
}

// A bag cell changed: the client quest manager hears the item's new total in the bag (its
// item-count operation; counts beyond what a quest counter holds are held at the top).
void HookNoteQuestItemCount(std::uint16_t itemId, std::int32_t count) {
    if (CClientQuest* quests = CClientQuest::GetInstance()) {
        quests->OnItemLost(itemId, static_cast<std::uint16_t>(std::clamp<std::int32_t>(count, 0, 0xFFFF)));
    }
}

} // namespace

void InstallQuestServiceHooks(GameServices& game, ItemServices& items) {
    // The full map's NPC marks show the quest marker the NPC shows (the quest status to
    // take, 6, preferred).
    GetMapMarkHooks().m_kNpcQuestKind = [](std::uint16_t npc, std::int32_t level) -> std::int32_t {
        constexpr std::int32_t kPreferredStatus = 6;
        CClientQuest* quests = CClientQuest::GetInstance();
        return quests ? quests->FindNpcMarker(npc, kPreferredStatus, level, 0).m_iKind : 0;
    };
    // The full map's quest list and marks read the tracker.
    GetMapMarkHooks().m_kQuestSource = []() -> QuestMapSource* { return &QuestHelperMapSource::Instance(); };
    game.m_kLinkQuests = &HookLinkQuests;
    game.m_kStoreRewardChoice = &HookStoreRewardChoice;
    game.m_kQuestMobTooltip = [](std::uint16_t handle, std::uint16_t mob) {
        return QuestHelperMgr::GetInstance()->BuildMobTooltip(handle, mob);
    };
    // The quest pigeon brings the news notice when a quest is still there to take.
    QuestPigeonEffect::SetQuestNewsHook([] {
        GameFrameWork* pkGame = GameFrameWork::Find();
        if (pkGame && HasAvailableNewQuest(AccountCharData::Instance().GetLevel())) {
            pkGame->ShowQuestNewsWin();
        }
    });
    // 2/16 of kind 1: the kingdom quest's count starts again from the given seconds.
    game.m_kRestartKingdomQuestTimer = [](std::uint16_t usSeconds) {
        GameFrameWork* pkGame = GameFrameWork::Find();
        if (auto* pkTime = pkGame ? dynamic_cast<KQuestTimeWin*>(pkGame->GetWin(GameWinSlot::KQuestTimeWin)) : nullptr) {
            pkTime->SetRemainingTime(usSeconds, g_fAppTime);
        }
    };
    items.m_kNoteQuestItemCount = &HookNoteQuestItemCount;
    items.m_kTrackQuest = &HookTrackQuest;
    items.m_kQuestEvent = &HookQuestEvent;
}

#pragma once
// What the item, NPC-menu and quest messages and the item tasks ask of the classes above
// the game that are not calls on the framework's members (those go through the members'
// views, game/*WinViews.h): the shortcut model, the quest work, the dropped items, the
// expedition and the mount windows. The client's start-up installs every slot whose
// answering class exists; an empty slot does nothing, so a message still changes the
// items without it. Each slot names the class that answers it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class Item;

struct ItemServices {
    // ShortCutMgr::MoveInvPosShortcuts (to, from, one-way).
    std::function<void(std::uint32_t uiTo, std::uint32_t uiFrom, bool bOneWay)>
        m_kMoveInvPosShortcuts;
    // The client quest work (CClientQuest) learns the bag count of an item id.
    std::function<void(std::uint16_t usItemId, std::int32_t iCount)> m_kNoteQuestItemCount;
    // ProductionWin refreshes its selected product (the production task's window).
    std::function<void()> m_kRefreshProductionSelection;
    // The guild academy (kind 0) and tournament (kind 4) storages take a cell change
    // (GuildAcademyTask, GuildTask).
    std::function<void(std::uint16_t usLocation, Item* pkItem)> m_kStoreGuildItem;
    // A window action that waited for the equipment runs.
    std::function<void()> m_kRunDeferredEquipAction;
    // The effect attached under an actor's handle is shown or hidden (EffectObjectMgr).
    std::function<void(std::uint16_t usHandle, bool bShown)> m_kShowAttachedEffect;
    // DivideWin's pending split is over.
    std::function<void()> m_kClearDividePending;
    // RaidInfo: an expedition is active and the name is one of its members.
    std::function<bool(const char* pcName)> m_kIsRaidMember;
    // RidePetWin: the speed from the Riding.zrn row of a riding item's index name; the
    // eating face after a feed.
    std::function<void(const char* pcIndexName)> m_kSetRidePetMaximum;
    std::function<void()> m_kRefreshRidePet;
    // The charged-item list: the 16-byte records, emptied first when asked.
    std::function<void(const std::uint8_t* pucRecords, std::size_t uiCount, bool bClear)>
        m_kSetChargedItems;
    // EffectMgr::PlayEffectAt: the effect of the name at the actor's position and
    // rotation, at the current time, scale 1.0.
    std::function<void(const char* pcEffect, class Char* pkActor)> m_kPlayEffectAtActor;
    // mhRepairObjWin and mhEditRoomWin: the selected object takes the durability (the
    // repair effect plays where it stands); false when it is not in the room's list. The
    // repair window's list and the scene's selection are cleared either way.
    std::function<bool(std::uint32_t uiDurability)> m_kRepairMiniHouseObject;
    // The NPC shop's item list from a 12/91 body (FillShopItemObjects).
    std::function<void(const std::uint8_t* pucBody, std::size_t uiSize)> m_kFillShopItemObjects;
    // The actors' gathering and production actions (Char's action work): the gatherer
    // gathers on the target showing the item; an actor's action stops; the target plays
    // its acted-on animation (Char::PlayInteractAnimation); an actor produces; an actor
    // returns to its idle pose.
    std::function<void(class Char& kGatherer, class Char& kTarget, std::uint16_t usItemId)>
        m_kPlayGatherAction;
    std::function<void(class Char& kActor)> m_kStopAction;
    std::function<void(class Char& kTarget)> m_kPlayActedOn;
    std::function<void(class Char& kActor)> m_kPlayProduceAction;
    std::function<void(class Char& kActor)> m_kReturnToIdle;
    // MHDiceGameTask::IsInGame: the player takes part in a mini-house dice game.
    std::function<bool()> m_kIsInDiceGame;
    // The shop windows fill their lists from a shop table's 3-byte entries {slot, u16 id}
    // (kind 0 FillNpcShopLists, 1 FillNpcSellLists, 2 FillSkillShopLists, 3 the NPC item
    // window's general list); each list keeps at most 200 entries.
    std::function<void(std::int32_t iKind, const std::uint8_t* pucEntries, std::size_t uiCount)>
        m_kFillShopLists;
    // The soul-stone shop: its lists cleared and the six u32 prices taken.
    std::function<void(const std::uint8_t* pucPrices)> m_kSetSoulShopPrices;
    // QuestHelperMgr starts (true) or stops tracking a quest.
    std::function<void(std::uint16_t usQuest, bool bTrack)> m_kTrackQuest;
    // The client quest work (CClientQuest): a progress event of a key.
    std::function<void(std::uint16_t usKey)> m_kQuestEvent;
    // The trade window is open (the trade messages' flag).
    std::function<bool()> m_kIsTradeOpen;
    // GuildNameChangeWin: the guild rename dialog opened with its title and message; the
    // callable receives the entered name. False when the dialog could not be made.
    std::function<bool(const char* pcTitle, const char* pcMessage,
                       std::function<void(const std::string&)> kOnName)>
        m_kOpenGuildNameWin;
    // GuildCombatPropensityChangeWin: the propensity dialog opened with its title and three
    // explanation lines; the callable receives the choice (1 or 2).
    std::function<bool(const char* pcTitle, const char* const* ppcLines,
                       std::function<void(std::int32_t)> kOnChoice)>
        m_kOpenGuildTendencyWin;
};

// The installed services (a process-wide object).
ItemServices& GetItemServices();

// The game services: the application state, shortcuts, the screen aspect, production,
// the boards, loot and the name menu (the quest slots in GameServiceQuestHooks.cpp).

#include "client/ServiceHookTables.h"

#include "client/GameWindowFactory.h"
#include "data/ActorTables.h"
#include "data/CharName.h"
#include "data/GuildAcademyStorage.h"
#include "data/ItemContainer.h"
#include "data/ItemPageRecordList.h"
#include "effects/AttachEff.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/GameWindowSet.h"
#include "game/GuildTournamentStorage.h"
#include "game/GuildWinViews.h"
#include "game/ITask.h"
#include "game/ItemServices.h"
#include "game/MHDiceGameTask.h"
#include "game/NameMenu.h"
#include "game/ProductTask.h"
#include "game/RaidInfo.h"
#include "gameapp/MainApp.h"
#include "login/ScreenAspect.h"
#include "platform/AppWindow.h"
#include "ui/RkWinMgr.h"
#include "windows/character/RidePetWin.h"
#include "windows/character/ShortCutMgr.h"
#include "windows/character/WaitingForLogoutWin.h"
#include "windows/guild/GTTSkillWin.h"
#include "windows/guild/GuildAcademyStorageWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildCombatPropensityChangeWin.h"
#include "windows/guild/GuildListTask.h"
#include "windows/guild/GuildNameChangeWin.h"
#include "windows/guild/GuildNpcMenuWin.h"
#include "windows/guild/GuildTask.h"
#include "windows/items/DivideWin.h"
#include "windows/items/InvWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/items/ShopWin.h"
#include "windows/items/NpcShopLists.h"
#include "windows/items/ProductionWin.h"
#include "windows/social/RollingDiceMsgWin.h"
#include "windows/social/boards/ScreenBoardManager.h"
#include "windows/social/chat/ChatDisplayWin2.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// A riding row's speed (tenths) the riding item's use gives the pet.
constexpr std::size_t kRidingSpeedOffset = 206;

// ---- GameServices ------------------------------------------------------------------------

// Without the game application the window counts as active.
bool HookIsApplicationActive() {
    const auto* app = dynamic_cast<const MainApp*>(NiApplication::GetApplication());
    return !app || app->IsActive();
}

void HookTakeScreenshotOfWindow() {
    if (auto* app = dynamic_cast<MainApp*>(NiApplication::GetApplication())) {
        app->TakeScreenshotOfWindow();
    }
}

void HookSendShortCutChanges(float now) {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        shortcuts->SendChanges(now);
    }
}

std::int32_t HookShortCutSkillAt(std::uint32_t slot) {
    const ShortCutMgr* shortcuts = ShortCutMgr::GetInstance();
    const ShortCut* shortcut = shortcuts ? shortcuts->GetShortCut(slot) : nullptr;
    if (!shortcut || shortcut->GetKind() != ShortCut::KIND_SKILL) {
        return -1;
    }
    return static_cast<const ShortCutSkill*>(shortcut)->GetSkillId();
}

// Items go to the inventory's slot use (the first bag slot with the item's id, or the
// shortcut's own bag position); actions wait for the action windows (ActionWin).
void HookUseShortCutSlot(std::uint32_t slot, bool flag) {
    const ShortCutMgr* shortcuts = ShortCutMgr::GetInstance();
    const ShortCut* shortcut = shortcuts ? shortcuts->GetShortCut(slot) : nullptr;
    GameFrameWork* game = GameFrameWork::Find();
    auto* inventory = game ? dynamic_cast<InventoryWin*>(game->GetWin(GameWinSlot::InventoryWin)) : nullptr;
    if (!shortcut || !inventory) {
        return;
    }
    ItemContainer& items = ItemContainer::Instance();
    if (shortcut->GetKind() == ShortCut::KIND_ITEM) {
        const int bagSlot = items.FindInventorySlotById(static_cast<const ShortCutItem*>(shortcut)->GetItemId());
        if (bagSlot >= 0) {
            inventory->HandleSlotClick(bagSlot, true);
        }
    } else if (shortcut->GetKind() == ShortCut::KIND_INV_POS) {
        const std::uint32_t position = static_cast<const ShortCutInvPosItem*>(shortcut)->GetPosition();
        const Item* item = position < 144 ? items.GetBagItem(position) : nullptr;
        if (item && item->GetItemId() != 0xFFFF) {
            inventory->HandleSlotClick(static_cast<std::int32_t>(position), flag);
        }
    }
}

void HookRemoveInvalidSkillShortCuts() {
    if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
        shortcuts->RemoveInvalidSkills();
    }
}

// ---- ScreenAspect ------------------------------------------------------------------------

// The login screens' cameras follow the game framework's resolution table.
} // namespace

std::int32_t HookScreenAspectKind(std::uint32_t uiWidth, std::uint32_t uiHeight) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame ? static_cast<std::int32_t>(pkGame->GetAspectClass(uiWidth, uiHeight)) : 0;
}

namespace {

// 2/69: the chat settings the world manager keeps go to the game screen's tabbed chat window.
static void HookApplyChatSettings(const std::uint8_t* pucBody, std::size_t uiLength) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    if (!pkGame) {
        return;
    }
    if (auto* pkChat = dynamic_cast<ChatDisplayWin2*>(pkGame->GetWin(GameWinSlot::ChatDisplayWin2))) {
        pkChat->ApplySpamSettings(pucBody, uiLength);
    }
}

// The production window refreshes its selection while the production task shows it.
} // namespace

void HookRefreshProduction() {
    if (auto* win = dynamic_cast<ProductionWin*>(ProductTask::GetProductionWin());
        win && win->IsShown()) {
        win->RefreshSelection();
    }
}

namespace {

// The server answered a split: no split of the quantity dialog's requester is pending.
void HookClearDividePending() {
    GameFrameWork* pkGame = GameFrameWork::Find();
    if (auto* divide = pkGame ? dynamic_cast<DivideWin*>(pkGame->GetWin(GameWinSlot::DivideWin)) : nullptr) {
        divide->SetRequesterFlag(0);
    }
}


// The question before picking up an item that binds: the game screen's window takes the
// item and the ground item and opens.
bool HookConfirmLoot(std::uint16_t itemId, std::uint16_t handle) {
    const GameFrameWork* frame = GameFrameWork::Find();
    auto* question = frame ? dynamic_cast<RollingDiceMsgWin*>(frame->GetWin(GameWinSlot::RollingDiceMsgWin)) : nullptr;
    RkWinMgr* manager = RkWinMgr::GetInstance();
    if (!question || !manager) {
        return false;
    }
    question->Set(itemId, handle);
    manager->Open(question);
    return true;
}

// The name menu's facts of the expedition, the dice table, the own guild's rank and the
// chat block list.
void HookFillNameMenuFacts(const char* name, NameMenuFacts& facts) {
    const NiPointer<MHDiceGameTask> dice = GetDiceGameTask();
    facts.m_bInDiceGame = dice && dice->IsInGame();
    const CharName named = MakeCharName(name ? name : "");
    if (const RaidInfo* raid = RaidInfo::GetInstance(); raid && raid->IsActive()) {
        facts.m_bExpeditionActive = true;
        facts.m_bExpeditionMember = raid->FindMember(named) != nullptr;
        facts.m_bExpeditionLeader = raid->IsMainCharLeader();
        facts.m_bExpeditionAssistant = raid->IsMainCharSubLeader();
        facts.m_bMemberIsAssistant = raid->IsSubMaster(named);
        // The name beside the leader's is the loot master's; the leader may hand that role
        // on while the gain method is the loot master's.
        facts.m_bExpeditionSecondName = raid->IsLootMaster(named);
        facts.m_bExpeditionModeTwo = raid->GetFirstLootRule() == RaidInfo::kLootMasterRule;
    }
    const CClientGuild* guild = GuildTask::GetClientGuild();
    facts.m_bGuildRankZero = guild && guild->IsMaster();
    if (const GameFrameWork* frame = GameFrameWork::Find(); frame && name && *name) {
        facts.m_bChatBlocked =
            frame->GetSocialLists().m_kChatBlocks.Find(named) != nullptr;
    }
}

} // namespace

void InstallGameServiceHooks() {
    GameServices& game = GetGameServices();
    game.m_kFillNameMenuFacts = &HookFillNameMenuFacts;
    game.m_kConfirmLoot = &HookConfirmLoot;
    // The dice table: joining, and leaving it when the player leaves the house.
    game.m_kJoinDiceGame = [] {
        if (const NiPointer<MHDiceGameTask> dice = GetDiceGameTask()) {
            dice->RequestJoin();
        }
    };
    game.m_kLeaveDiceGame = [] {
        if (const NiPointer<MHDiceGameTask> dice = GetDiceGameTask()) {
            dice->SetLeaveHouse(true);
            dice->RequestExit();
        }
    };
    game.m_kApplyChatSettings = &HookApplyChatSettings;
    // The item mall: the page address arrives and the frame opens with its page; the page
    // window goes when the connection does.
    game.m_kOpenItemMall = [](const char* pcText, std::size_t uiLength) {
        GameFrameWork* pkGame = GameFrameWork::Find();
        if (auto* pkMall = pkGame ? dynamic_cast<ShopWin*>(pkGame->GetWin(GameWinSlot::ShopWin)) : nullptr) {
            pkMall->SetPageAddress(pcText, uiLength);
            pkGame->ShowShopWin();
        }
    };
    game.m_kCloseShopBrowser = [] {
        GameFrameWork* pkGame = GameFrameWork::Find();
        RkWin* pkWin = pkGame ? pkGame->GetWin(GameWinSlot::ShopWin) : nullptr;
        if (auto* pkMall = dynamic_cast<ShopWin*>(pkWin); pkMall && pkMall->IsShown()) {
            pkMall->DestroyBrowser();
        }
    };
    // The chat commands' view of the expedition.
    game.m_kRaidState = []() -> std::uint32_t {
        const RaidInfo* pkRaid = RaidInfo::GetInstance();
        if (!pkRaid) {
            return 0;
        }
        return (pkRaid->IsActive() ? GameServices::kRaidActive : 0) |
               (pkRaid->IsMainCharLeader() ? GameServices::kRaidLeader : 0) |
               (pkRaid->IsMainCharSubLeader() ? GameServices::kRaidAssistant : 0);
    };
    game.m_kIsApplicationActive = &HookIsApplicationActive;
    game.m_kTakeScreenshotOfWindow = &HookTakeScreenshotOfWindow;
    game.m_kSendShortCutChanges = &HookSendShortCutChanges;
    game.m_kRemoveInvalidSkillShortCuts = &HookRemoveInvalidSkillShortCuts;
    game.m_kShortCutSkillAt = &HookShortCutSkillAt;
    game.m_kUseShortCutSlot = &HookUseShortCutSlot;
    // Mouse look puts the pointer back where the look began.
    game.m_kSetCursorPos = [](std::int32_t x, std::int32_t y) {
        platform::SetCursorClientPosition(x, y);
    };
    InstallBoardHooks(game);
    InstallAcademyServiceHooks(game, GetItemServices());
    // The logout countdown's overlay opens for an exit and closes when it ends.
    game.m_kOpenLogoutWait = &WaitingForLogoutWin::OpenFor;
    game.m_kCloseLogoutWait = &WaitingForLogoutWin::CloseAll;
    InstallGameWindowFactory();
    ItemServices& items = GetItemServices();
    items.m_kIsInDiceGame = [] {
        const NiPointer<MHDiceGameTask> dice = GetDiceGameTask();
        return dice && dice->IsInGame();
    };
    // The bag changed: the chosen recipe's held amounts follow it.
    items.m_kRefreshProductionSelection = [] {
        if (auto* win = dynamic_cast<ProductionWin*>(ProductTask::GetProductionWin()); win && win->IsShown()) {
            win->ReselectRecipe();
        }
    };
    items.m_kClearDividePending = &HookClearDividePending;
    // A riding item's use sets the pet's speed from its riding row (tenths); a feed's use
    // shows the eating face.
    items.m_kSetRidePetMaximum = [](const char* indexName) {
        RidePetWin* ride = GameSlotWin<RidePetWin>(GameWinSlot::RidePetWin);
        const DataRow row = ride && indexName ? FindRidingInfoByName(indexName) : DataRow();
        if (row) {
            ride->SetSpeed(row.U16(kRidingSpeedOffset) / 10);
        }
    };
    items.m_kRefreshRidePet = [] {
        if (RidePetWin* ride = GameSlotWin<RidePetWin>(GameWinSlot::RidePetWin)) {
            ride->StartEating();
        }
    };
    InstallQuestServiceHooks(game, items);
    items.m_kMoveInvPosShortcuts = [](std::uint32_t uiTo, std::uint32_t uiFrom, bool bOneWay) {
        if (ShortCutMgr* shortcuts = ShortCutMgr::GetInstance()) {
            shortcuts->MoveInvPosShortcuts(uiTo, uiFrom, bOneWay);
        }
    };
    // The gathering and production actions are the actors' own; a stopped action returns
    // to idle, which also gives back the hands a collect held.
    items.m_kPlayGatherAction = [](Char& gatherer, Char& target, std::uint16_t itemId) {
        gatherer.StartCollect(&target, itemId);
    };
    items.m_kStopAction = [](Char& actor) { actor.ReturnToIdle(false); };
    items.m_kPlayActedOn = [](Char& target) { target.PlayInteractAnimation(); };
    items.m_kPlayProduceAction = [](Char& actor) { actor.StartProduce(); };
    items.m_kReturnToIdle = [](Char& actor) { actor.ReturnToIdle(false); };
    items.m_kPlayEffectAtActor = [](const char* effect, Char* actor) {
        EffectMgr* effects = EffectMgr::GetInstance();
        if (effects && actor) {
            effects->PlayEffectAt(effect, *actor->GetNodePosition(), *actor->GetHeadingVector(),
                                  HookFrameTime(), 1.0f);
        }
    };
    // The NPC shop lists (kind 0 the item shop's, 1 the title shop's, 2 the skill shop's, 3
    // the general list), the repurchase list and the soul-stone prices.
    items.m_kFillShopLists = [](std::int32_t kind, const std::uint8_t* entries, std::size_t count) {
        switch (kind) {
        case 0:
            NpcShopLists::FillNpcShopLists(entries, count);
            break;
        case 1:
            NpcShopLists::FillNpcSellLists(entries, count);
            break;
        case 2:
            NpcShopLists::FillSkillShopLists(entries, count);
            break;
        case 3:
            NpcShopLists::FillNpcGeneralList(entries, count);
            break;
        default:
            break;
        }
    };
    // The charged-item page's records (16 bytes each); past 24 they are refused.
    items.m_kSetChargedItems = [](const std::uint8_t* records, std::size_t count, bool clear) {
        ItemPageRecordList& list = ItemPageRecordList::Instance();
        if (clear) {
            list.Clear();
        }
        for (std::size_t i = 0; i < count && records; ++i) {
            ItemPageRecord record;
            if (ItemPageRecord::Read(records + i * ItemPageRecord::kWireSize, ItemPageRecord::kWireSize, record)) {
                list.Add(record);
            }
        }
    };
    items.m_kFillShopItemObjects = [](const std::uint8_t* body, std::size_t size) {
        NpcShopLists::FillShopItemObjects(body, size);
    };
    items.m_kSetSoulShopPrices = &NpcShopLists::SetSoulShopInfo;
    items.m_kRunDeferredEquipAction = [] {
        if (GameFrameWork* game = GameFrameWork::Find()) {
            game->RunDeferredEquipAction();
        }
    };
    items.m_kIsTradeOpen = [] {
        const GameFrameWork* game = GameFrameWork::Find();
        return game && game->GetTradeSlots().m_bTrading;
    };
    items.m_kIsRaidMember = [](const char* name) {
        const RaidInfo* raid = RaidInfo::GetInstance();
        return raid && name && raid->IsActive() && raid->FindMember(MakeCharName(name)) != nullptr;
    };
    // The attached effect under the handle (the effect-slot item's) shows or hides.
    items.m_kShowAttachedEffect = [](std::uint16_t handle, bool shown) {
        EffectMgr* effects = EffectMgr::GetInstance();
        if (Effect* effect = effects ? effects->FindAttachEffect(handle) : nullptr) {
            effect->SetVisible(shown);
        }
    };
    items.m_kOpenGuildNameWin = [](const char* title, const char* message,
                                   std::function<void(const std::string&)> onName) {
        GuildNameChangeWin* dialog = GuildNameChangeWin::Open(title);
        if (dialog) {
            dialog->SetMessage(message);
            dialog->SetCallback(std::move(onName));
        }
        return dialog != nullptr;
    };
    items.m_kOpenGuildTendencyWin = [](const char* title, const char* const* lines,
                                       std::function<void(std::int32_t)> onChoice) {
        GuildCombatPropensityChangeWin* dialog = GuildCombatPropensityChangeWin::Open(title);
        if (dialog) {
            dialog->SetTexts(lines[0], lines[1], lines[2]);
            dialog->SetCallback(std::move(onChoice));
        }
        return dialog != nullptr;
    };
}

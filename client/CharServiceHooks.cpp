// The character services and the main character's hooks: party and guild facts, the own
// equipment, character effects, quest markers, emotes and kill counters.

#include "client/ServiceHookTables.h"

#include "actors/AttackSequenceManager.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/GameFrameClock.h"
#include "data/ActorTables.h"
#include "data/CharName.h"
#include "data/ItemClasses.h"
#include "data/ItemContainer.h"
#include "data/SkillCooldown.h"
#include "effects/EffectMgr.h"
#include "game/GameFrameWork.h"
#include "game/GuildIdMap.h"
#include "game/ITask.h"
#include "game/MapNavigator.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/guild/GuildTask.h"
#include "windows/quest/CClientQuest.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- Char::Services ----------------------------------------------------------------------

std::uint32_t HookPartyMemberCount() {
    const Party* party = Party::GetInstance();
    return party ? party->GetMemberCount() : 0;
}

std::uint16_t HookOwnEquipment(int slot) {
    if (slot < 0) {
        return 0xFFFF;
    }
    const Item* item = ItemContainer::Instance().GetEquipItem(static_cast<std::uint32_t>(slot));
    return item ? item->GetItemId() : 0xFFFF;
}

// The relation test's grouping: the own party by name. The expedition's members join it
// with RaidInfo.
bool HookIsGrouped(const char* name) {
    const Party* party = Party::GetInstance();
    return party && name && party->FindMember(MakeCharName(name)) != nullptr;
}


bool HookGuildOfHandle(std::uint16_t handle, std::uint32_t& guild) {
    const std::optional<std::uint32_t> found = GetGuildIdMap().Find(handle);
    if (found) {
        guild = *found;
    }
    return found.has_value();
}

// An effect started on a char by name (the speed trail's images): at the char's model,
// standing where it was made while the char moves on.
void HookStartCharEffect(Char& character, const char* name, float time) {
    if (EffectMgr* effects = EffectMgr::GetInstance()) {
        Effect* effect = nullptr;
        effects->AttachEffectToChar(effect, name, &character, 0, time, false, false, true, true);
    }
}

// The NPC's quest marker: the client quest manager's states derived again, then its
// choice; no marker while the quest tables cannot be loaded.
QuestMarkerHolder::Choice HookFindNpcMarker(std::uint16_t mobId, std::int32_t preferred, std::int32_t level,
                                            std::int32_t flag) {
    CClientQuest* quests = CClientQuest::GetInstance();
    if (!quests) {
        return {};
    }
    quests->RefreshQuestStates();
    const CClientQuest::NpcMarker marker = quests->FindNpcMarker(mobId, preferred, level, flag);
    return {marker.m_iKind, marker.m_pkQuest, marker.m_iLevel};
}

// The map name is the char's own (it asks the field scene itself).
} // namespace

float HookFrameTime() {
    return g_fAppTime;
}

// The party keeps its members by name: the actor of the handle is a member when the party
// has a member of its name.
bool HookIsPartyMember(std::uint16_t handle) {
    const Party* party = Party::GetInstance();
    const CharacterManager* characters = CharacterManager::GetInstance();
    const Char* actor = characters ? characters->FindByHandle(handle) : nullptr;
    return party && actor && party->FindMember(MakeCharName(actor->GetName())) != nullptr;
}

void InstallCharServices() {
    Char::Services& services = Char::GetServices();
    services.m_kPartyMemberCount = &HookPartyMemberCount;
    services.m_kIsPartyMember = &HookIsPartyMember;
    services.m_kOwnEquipment = &HookOwnEquipment;
    services.m_kFrameTime = &HookFrameTime;
    services.m_kIsGrouped = &HookIsGrouped;
    services.m_kGuildOfHandle = &HookGuildOfHandle;
    // The own guild's wars decide hostility between guild members.
    services.m_kHasOwnGuild = [] {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsGuildActive();
    };
    services.m_kIsWarGuild = [](std::uint32_t other) {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsWarGuild(other);
    };
    services.m_kIsWarActiveWith = [](std::uint32_t other) {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsWarActiveWith(other);
    };
    services.m_kIsCurrentWarOpponent = [](std::uint32_t other) {
        const CClientGuild* guild = GuildTask::GetClientGuild();
        return guild && guild->IsCurrentWarOpponent(other);
    };
    // The academy's opposing guilds count while its war list is in force.
    services.m_kAcademyAtWar = [] {
        const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
        return academy && academy->IsWarListActive();
    };
    services.m_kAcademyOpponent = [](std::uint32_t other) {
        const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
        return academy && academy->IsWarActiveWith(other);
    };
    Char::SetCharEffectStarter(&HookStartCharEffect);
    QuestMarkerHolder::GetFinder() = &HookFindNpcMarker;
}

void RemoveCharServices() {
    QuestMarkerHolder::GetFinder() = nullptr;
    Char::SetCharEffectStarter(nullptr);
    Char::Services& services = Char::GetServices();
    services.m_kPartyMemberCount = nullptr;
    services.m_kIsPartyMember = nullptr;
    services.m_kOwnEquipment = nullptr;
    services.m_kFrameTime = nullptr;
    services.m_kIsGrouped = nullptr;
    services.m_kGuildOfHandle = nullptr;
    services.m_kHasOwnGuild = nullptr;
    services.m_kIsWarGuild = nullptr;
    services.m_kIsWarActiveWith = nullptr;
    services.m_kIsCurrentWarOpponent = nullptr;
    services.m_kAcademyAtWar = nullptr;
    services.m_kAcademyOpponent = nullptr;
}

namespace {

// ---- MainChar::Hooks ---------------------------------------------------------------------

// The receivers of a game-wide message read its argument and never write it.
void HookBroadcast(std::uint32_t message, const void* argument) {
    BroadcastMessage(static_cast<std::int32_t>(message), const_cast<void*>(argument));
}

void HookSendEmote(std::int32_t kind) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SendEmoteReq(static_cast<std::uint8_t>(kind));
    }
}

void HookSendMiniHouse101() {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->SendMiniHouse101();
    }
}

bool HookWeaponKillCounters(std::uint16_t (&mobIds)[3], std::uint32_t (&words)[3]) {
    const Item* worn = ItemContainer::Instance().GetEquippedWeapon();
    if (!worn) {
        return false;
    }
    // The equipped weapon is always of the weapon class.
    const auto* weapon = static_cast<const ItemWeapon*>(worn);
    for (int i = 0; i < ItemWeapon::kLicenceCount; ++i) {
        mobIds[i] = weapon->GetLicenceMobId(i);
        words[i] = weapon->GetLicenceCounter(i);
    }
    return true;
}

std::string HookMobTitleText(std::uint16_t mobId, int level) {
    return FormatMobDisplayName(mobId, static_cast<std::uint8_t>(level));
}

} // namespace

void InstallMainCharHooks() {
    MainChar::Hooks& hooks = MainChar::GetHooks();
    hooks.m_kBroadcast = &HookBroadcast;
    hooks.m_kSendEmote = &HookSendEmote;
    hooks.m_kDeathCleanup = [] {
        if (GameFrameWork* pkGame = GameFrameWork::Find()) {
            pkGame->CleanUpForDeath();
        }
    };
    hooks.m_kSkillCooldownOver = &IsSkillCooldownOver;
    hooks.m_kSendMiniHouse101 = &HookSendMiniHouse101;
    hooks.m_kWeaponKillCounters = &HookWeaponKillCounters;
    hooks.m_kMobTitleText = &HookMobTitleText;
}

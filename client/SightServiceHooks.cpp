// The sight services: effects at a place, the minimap's marks and the windows the
// character-data messages tell.

#include "client/ServiceHookTables.h"

#include "actors/Char.h"
#include "client/AttendanceHooks.h"
#include "client/CharacterWinHooks.h"
#include "effects/DecalMgr.h"
#include "effects/EffectMgr.h"
#include "effects/MagicField.h"
#include "game/GameFrameWork.h"
#include "game/GameWindowSet.h"
#include "game/SightServices.h"
#include "gameapp/LinkFrameWork.h"
#include "windows/character/StatusWin.h"
#include "windows/guild/GuildAcademyTask.h"
#include "windows/items/ChargedItemListWin.h"
#include "windows/items/InventoryWin.h"
#include "windows/system/GateChannelWin.h"
#include "windows/system/MiniMapWin.h"
#include "windows/system/WingStoneWin.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- SightServices ---------------------------------------------------------------------

void HookEffectAt(const char* name, const NiPoint3& position) {
    EffectMgr* effects = EffectMgr::GetInstance();
    if (!effects) {
        return;
    }
    if (Effect* effect = effects->CreateEffectByName(name, position, NiMatrix3::IDENTITY)) {
        effects->StartEffect(effect);
    }
}

// The minimap's marks: players in sight as kingdom-quest team marks, NPCs in sight as NPC
// marks (a repeated record adds nothing), the map change's clean-up and the event mode of
// 6/44. Nothing while the game screen has no minimap.
static MiniMapWin* HookMiniMap() {
    return GameSlotWin<MiniMapWin>(GameWinSlot::MiniMapWin);
}

static void InstallMiniMapHooks(SightServices& sight) {
    sight.m_kAddCharMark = [](std::uint16_t handle) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->AddKQTeamMark(handle);
        }
    };
    // Every monster coming into sight may be the kingdom quest's boss (the full map marks
    // it); on maps that mark them, NPCs coming into sight one by one get their marks.
    sight.m_kAddMobRecord = [](const std::uint8_t* record) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->ForwardKQBossMark(record);
        }
    };
    sight.m_kAddNpcRecord = [](const std::uint8_t* record) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->AddNpcMark(record);
        }
    };
    sight.m_kAddMobList = [](const std::uint8_t* body, std::size_t size) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->AddNpcMarks(body, size);
        }
    };
    sight.m_kRemoveCharMark = [](std::uint16_t handle) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->RemoveKQTeamMark(handle);
        }
    };
    sight.m_kRemoveMobMark = [](std::uint16_t handle) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->RemoveNpcMark(handle);
        }
    };
    sight.m_kClearMiniMap = [] {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->ClearForMapChange();
        }
    };
    sight.m_kMiniMapBossGone = [] {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->SetKQBossMarksHidden(true);
        }
    };
    sight.m_kMiniMapValue = [](std::uint32_t value) {
        if (MiniMapWin* miniMap = HookMiniMap()) {
            miniMap->SetEventMode(value);
        }
    };
}

// The effects shown on actors: the aura (one per char, kept under a key of its handle), the
// timing of an abnormal state's effect, the held states' remaining times and a named
// effect on the char's root.
constexpr std::int32_t kAuraKeyBase = 0x40000000;

void HookSetAura(Char& actor, const char* name) {
    EffectMgr* effects = EffectMgr::GetInstance();
    if (!effects) {
        return;
    }
    const std::int32_t key = kAuraKeyBase | actor.GetHandle();
    effects->StopKeyedEffects(key);
    if (name && *name) {
        if (Effect* aura = effects->AttachEffectByKind(name, &actor, 0, effects->GetTime(), true)) {
            effects->AddKeyedEffect(key, aura);
        }
    }
}

void InstallEffectDisplayHooks(SightServices& sight) {
    sight.m_kSetAura = &HookSetAura;
    sight.m_kShowAbState = [](std::uint16_t handle, const std::uint32_t (&record)[3]) {
        // The message's record is {kind, strength, remaining}; the timing keeps
        // {kind, remaining, strength}.
        const std::uint32_t timing[3] = {record[0], record[2], record[1]};
        if (EffectMgr* effects = EffectMgr::GetInstance()) {
            effects->SetAbStateTiming(handle, timing);
        }
    };
    sight.m_kSetAbStateRemaining = [](Char& actor, std::uint32_t kind, std::uint32_t remaining) {
        actor.SetRemainingOfKey(kind, remaining);
    };
    sight.m_kAttachEffect = [](Char& actor, const char* name) {
        if (EffectMgr* effects = EffectMgr::GetInstance(); effects && name) {
            effects->AttachEffectByKind(name, &actor, 0, effects->GetTime(), true);
        }
    };
}

// The travel dialogs: the gate channel list of 6/31 and its closing; the wing stone's
// saved position (6/21) and flight (6/23).
void InstallTravelHooks(SightServices& sight) {
    sight.m_kWingStoneSaved = [] {
        if (auto* wing = GameSlotWin<WingStoneWin>(GameWinSlot::WingStoneWin)) {
            wing->MarkSaved();
        }
    };
    sight.m_kWingStoneUsed = [] {
        if (auto* wing = GameSlotWin<WingStoneWin>(GameWinSlot::WingStoneWin)) {
            wing->SetSelectionMade(true);
        }
    };
    sight.m_kGateChannelList = [](const std::uint8_t* body, std::size_t size) {
        if (auto* gate = GameSlotWin<GateChannelWin>(GameWinSlot::GateChannelWin)) {
            gate->Open(body, size);
        }
    };
    sight.m_kCloseGateChannel = [] {
        if (auto* gate = GameSlotWin<GateChannelWin>(GameWinSlot::GateChannelWin)) {
            gate->Forget();
        }
    };
}

} // namespace

void InstallSightServiceHooks() {
    SightServices& sight = GetSightServices();
    sight.m_kEffectAt = &HookEffectAt;
    sight.m_kPushLinkFrameWork = &LinkFrameWork::PushOverGame;
    sight.m_kRemoveDecal = [](std::uint16_t id) { DecalMgr::Instance().RemoveDecalById(id); };
    sight.m_kCreateMagicField = [](const std::uint8_t* record, const Char* caster) {
        if (const auto field = MagicFieldRecord::Read(record, MagicFieldRecord::kSize)) {
            CreateMagicFieldOfCaster(*field, caster);
        }
    };
    sight.m_kRemoveMagicField = &RemoveMagicField;
    sight.m_kChargedEffectsChanged = [] {
        if (auto* list = GameSlotWin<ChargedItemListWin>(GameWinSlot::ChargedItemListWin)) {
            list->RefreshPage();
        }
    };
    sight.m_kRefreshStatusBars = [] {
        if (auto* status = GameSlotWin<StatusWin>(GameWinSlot::StatusWin)) {
            status->RefreshBars();
        }
    };
    // The mini monster's view switch as the zone answered it, announced in the inventory.
    sight.m_kOwnMiniMonster = [](bool on) {
        const GameFrameWork* frame = GameFrameWork::Find();
        if (auto* inventory = frame ? dynamic_cast<InventoryWin*>(frame->GetWin(GameWinSlot::InventoryWin)) : nullptr) {
            inventory->SetMiniMonSwitch(on, true);
        }
    };
    // The guild academy: its master's buff on a character coming into view, and whether
    // the academy selection window is shown (members' changes then ask for its list).
    sight.m_kAcademyBuff = [](Char& actor, std::string_view name) {
        const CClientGuildAcademy* academy = GuildAcademyTask::GetClientGuildAcademy();
        const CharName key = MakeCharName(name);
        if (academy && !name.empty() && academy->IsMaster(key.data())) {
            PlayGuildAcademyBuffEffect(&actor);
        }
    };
    sight.m_kAcademySelectionShown = &GuildAcademySelectTask::IsSelectWinShown;
    InstallCharacterWinHooks();
    InstallAttendanceHooks();
    InstallMiniMapHooks(sight);
    InstallEffectDisplayHooks(sight);
    InstallTravelHooks(sight);
}

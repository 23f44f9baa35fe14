// The world services: the main character's node, look and path, the picked characters,
// hit sounds and shadow casters.

#include "client/ServiceHookTables.h"

#include "actors/AttackSequenceManager.h"
#include "actors/CharacterManager.h"
#include "app/OptionFiles.h"
#include "data/AccountCharData.h"
#include "data/ActorTables.h"
#include "data/CharName.h"
#include "data/ItemClasses.h"
#include "data/WorldTables.h"
#include "effects/DecalMgr.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "effects/TextEffMgr.h"
#include "game/EffectObjectMgr.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "login/LoginInfo.h"
#include "world/DropItemManager.h"
#include "world/FieldScene.h"
#include "world/Oscillation.h"
#include "world/WorldServices.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- WorldServices -----------------------------------------------------------------------

bool HookMainCharLookAt(NiPoint3& point) {
    if (!g_pkMainChar) {
        return false;
    }
    g_pkMainChar->GetLookAtPoint(point);
    return true;
}

NiAVObject* HookMainCharNode() {
    return g_pkMainChar ? g_pkMainChar->GetRootNode() : nullptr;
}

bool HookMainCharHasMovePath() {
    return g_pkMainChar && g_pkMainChar->GetPathCount() > 0;
}

bool HookTargetInfo(FieldTargetInfo& info) {
    const Char* target = g_pkMainChar ? g_pkMainChar->GetTarget() : nullptr;
    if (!target || !target->GetRootNode()) {
        return false;
    }
    info = FieldTargetInfo();
    info.m_kPosition = target->GetRootNode()->GetTranslate();
    if (target == g_pkMainChar) {
        info.m_iKind = FieldTargetInfo::TARGET_SELF;
    } else if (target->IsNpc()) {
        info.m_iKind = FieldTargetInfo::TARGET_NPC;
    } else if (target->IsMob()) {
        info.m_iKind = FieldTargetInfo::TARGET_MONSTER;
        info.m_iLevelDifference =
            target->GetMobLevel() - static_cast<int>(AccountCharData::Instance().GetLevel());
    }
    info.m_bPartyMember = target != g_pkMainChar && HookIsPartyMember(target->GetHandle());
    return true;
}

// The char whose root ("_CharZarun_") node this is.
bool HookCharOfNode(NiAVObject* node, FieldPickedChar& picked) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    if (!node || !characters) {
        return false;
    }
    for (Char* actor : characters->GetCharList()) {
        if (actor && actor->GetRootNode() == node) {
            picked.m_pkChar = actor;
            picked.m_bMainChar = actor == g_pkMainChar;
            picked.m_bMonster = actor->IsMob();
            picked.m_bAlive = actor->IsAlive();
            return true;
        }
    }
    return false;
}

// The sound of a hit: DamageSoundInfo holds one row per weapon class (1-21) with one
// 32-byte sound name per armour type (1-11); "-" (or nothing) is silence. It plays at the
// target's hit point.
void HookHitSound(Char* attacker, Char& target) {
    constexpr std::int32_t kWeaponClasses = 21;
    constexpr std::int32_t kArmourTypes = 11;
    constexpr std::size_t kNameSize = 32;
    const DmgSndTab* table = DmgSndTab::GetInstance();
    SoundMgr* sound = SoundMgr::GetInstance();
    if (!attacker || !table || !sound) {
        return;
    }
    const std::int32_t weapon = attacker->GetWeaponClass();
    const std::int32_t armour = target.GetArmorType();
    if (weapon < 1 || weapon > kWeaponClasses || armour < 1 || armour > kArmourTypes ||
        static_cast<std::uint32_t>(weapon) > table->GetRowCount()) {
        return;
    }
    const DataRow row = table->GetRow(static_cast<std::uint32_t>(weapon - 1));
    const std::string name(row.Text(static_cast<std::size_t>(armour - 1) * kNameSize, kNameSize));
    if (!name.empty() && name[0] != '-') {
        sound->PlaySoundAt(name.c_str(), target.GetHitPoint());
    }
}

// What the frame's character pass reads of the char behind a node of the character set.
bool HookPassCharOfNode(NiAVObject* node, FieldPassChar& pass) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    Char* actor = characters && node ? characters->FindByNode(node) : nullptr;
    if (!actor) {
        return false;
    }
    pass.m_pkChar = actor;
    pass.m_bVisible = actor->IsVisible();
    // The vanish skill's hiding comes with the char's skill-hidden byte.
    pass.m_bHiddenBySkill = false;
    actor->GetPosition(pass.m_kPosition);
    pass.m_uiTint = actor->GetAbStateFlags();
    pass.m_bHostile = g_pkMainChar && g_pkMainChar->GetRelation(actor) == 3;
    pass.m_bNpc = actor->IsNpc();
    pass.m_bGatherObject = actor->IsGatherObject();
    pass.m_bDying = actor->IsKilled();
    const Party* party = Party::GetInstance();
    // Without members there is no name to make and look up for every char every frame.
    pass.m_bPartyMember = party && party->GetMemberCount() != 0 &&
                          party->FindMember(MakeCharName(actor->GetName())) != nullptr;
    // The overhead anchor comes with the name boards; until then the head is 10 up.
    pass.m_kHeadPoint = pass.m_kPosition + NiPoint3(0.0f, 0.0f, 10.0f);
    return true;
}

void HookShadowCasters(std::vector<FieldShadowCaster>& casters) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    if (!characters) {
        return;
    }
    for (Char* actor : characters->GetCharList()) {
        if (!actor || !actor->GetRootNode()) {
            continue;
        }
        FieldShadowCaster caster;
        caster.m_pkOwner = actor->GetRootNode();
        caster.m_kPosition = *actor->GetNodePosition();
        caster.m_bPlainShader = actor->UsesPlainShaderEx();
        if (actor->IsMob() || actor->IsNpc()) {
            if (const MobViewInfo* view = actor->GetMobViewInfo()) {
                caster.m_fSize = static_cast<float>(view->GetMarkSize());
            }
        }
        caster.m_bShown = actor->GetShape().GetRenderFlag() == 0 && actor->IsActionBlocked();
        casters.push_back(caster);
    }
}

// The root nodes of the characters whose monster view row stops the camera.
void HookCameraBlockNodes(std::vector<NiAVObject*>& nodes) {
    const CharacterManager* characters = CharacterManager::GetInstance();
    if (!characters) {
        return;
    }
    for (Char* actor : characters->GetCharList()) {
        const MobViewInfo* view = actor ? actor->GetMobViewInfo() : nullptr;
        if (view && *view && view->GetCameraBlockWord() != 0 && actor->GetRootNode()) {
            nodes.push_back(actor->GetRootNode());
        }
    }
}

DropItem* HookDropItemOfNode(NiAVObject* node) {
    DropItemManager* drops = DropItemManager::GetInstance();
    return drops ? drops->FindByNode(node) : nullptr;
}

// A cleared map keeps no dropped item and no effect object placed by the map's messages.
void HookClearMapObjects() {
    if (DropItemManager* drops = DropItemManager::GetInstance()) {
        drops->Clear();
    }
    if (EffectObjectMgr* objects = EffectObjectMgr::GetInstance()) {
        objects->RemoveAll();
    }
}

} // namespace

void InstallWorldServices() {
    WorldServices& world = GetWorldServices();
    world.m_kUpdateGameClock = [](float now) { return LoginInfo::Instance().UpdateGameClock(now); };
    world.m_kGameDayLength = [] { return LoginInfo::Instance().m_fGameDayLength; };
    world.m_kMainCharLookAt = &HookMainCharLookAt;
    world.m_kMainCharNode = &HookMainCharNode;
    world.m_kMainCharHasMovePath = &HookMainCharHasMovePath;
    world.m_kTargetInfo = &HookTargetInfo;
    world.m_kCharOfNode = &HookCharOfNode;
    world.m_kCameraBlockNodes = &HookCameraBlockNodes;
    world.m_kDropItemOfNode = &HookDropItemOfNode;
    world.m_kClearMapObjects = &HookClearMapObjects;
    world.m_kUpdateDecals = [](float time) { DecalMgr::Instance().UpdateDecals(time); };
    world.m_kRemoveDecals = [] { DecalMgr::Instance().RemoveAll(); };
    world.m_kPassCharOfNode = &HookPassCharOfNode;
    world.m_kSetCharHidden = [](Char* actor, bool hidden) { actor->SetHiddenInView(hidden); };
    world.m_kSetCharEffectRoot = [](Char* actor, NiNode* root, bool rehung) {
        actor->SetEffectRoot(root, rehung);
    };
    world.m_kShadowCasters = &HookShadowCasters;
    world.m_kAimedSkillTargetKind = [] {
        const GameFrameWork* game = GameFrameWork::Find();
        return game ? game->GetAimedSkillTargetKind() : -1;
    };
    world.m_kUpdateEffects = [](float time) {
        if (EffectMgr* effects = EffectMgr::GetInstance()) {
            effects->Update(time);
        }
    };
    AttackSequenceManager::GetHooks().m_kHitSound = &HookHitSound;
    AttackSequenceManager::GetHooks().m_kCombatText = [](Char& target, std::uint32_t flags) {
        if (TextEffMgr* texts = TextEffMgr::GetInstance()) {
            texts->ShowCombatText(target.GetHandle(), flags);
        }
    };
    // A critical hit's chest effect: attached to the chest node (kind 2) and started.
    TextEffMgr::SetChestEffectStarter([](Char& target, const char* name, float time) {
        EffectMgr* effects = EffectMgr::GetInstance();
        return effects && effects->AttachEffectByKind(name, &target, 2, time, true) != nullptr;
    });
    // The local player's hard hits shake the camera with shake record 1 when the option
    // allows it.
    AttackSequenceManager::GetHooks().m_kCameraShake = [] {
        if (GetSystemOptions().m_ucCameraShake != 0) {
            FieldScene::Instance().StartCameraShake(FindShakeInfo(1));
        }
    };
}

// The data services: voices, music, the zone link, item names, cool times, the main
// character's facts and the play guide.

#include "client/ServiceHookTables.h"

#include "actors/ActionInfoSet.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "data/DataServices.h"
#include "data/ItemInfoTab.h"
#include "effects/SoundMgr.h"
#include "game/GameFrameWork.h"
#include "game/StatPointReqTask.h"
#include "ui/IconWin.h"
#include "ui/SkillIcon.h"
#include "world/FieldScene.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- DataServices ------------------------------------------------------------------------

void HookPlayGenderVoice(std::string_view name) {
    // The manager is looked up at each call, so a sound asked for while there is none is dropped
    // without an error. The other sound and music hooks do the same.
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayGenderVoice(name);
    }
}

void HookPlayInterfaceSound(std::string_view name) {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayInterfaceSoundByName(name);
    }
}

void HookPlayMapMusic(std::uint16_t mapId) {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->PlayMapBgm(mapId);
    }
}

void HookStopMusic() {
    if (SoundMgr* sound = SoundMgr::GetInstance()) {
        sound->StopBgm();
    }
}

int HookMainCharacterState() {
    // -1 means there is no main character.
    return g_pkMainChar ? g_pkMainChar->GetState() : -1;
}

void HookSendToZone(std::uint8_t department, std::uint8_t command, const std::uint8_t* body,
                    std::size_t size) {
    // The size is narrowed to 32 bits for the network call.
    NetMgr::Instance().SendToZone(department, command, body, static_cast<std::uint32_t>(size));
}

std::string HookItemNameById(std::uint16_t itemId) {
    // The caller gets a string of its own, independent of how long the item table keeps its text.
    return std::string(GetItemInfo(itemId).GetName());
}

float HookApplicationTime() {
    return g_fAppTime;
}

void HookSetIconCoolTimeByKey(std::uint16_t skillId, float now, float length, float elapsed) {
    // The cast keeps the 16 bits but not the value above 32767: skill id 40000 is passed on as
    // -25536. The group variant below keeps its id unsigned.
    SetIconCoolTimeByKey(static_cast<std::int16_t>(skillId), now, length, elapsed);
}

void HookSetIconCoolTimeByGroup(std::uint16_t itemActionId, float now, float length,
                                float elapsed) {
    SetIconCoolTimeByGroup(itemActionId, now, length, elapsed);
}

void HookRefreshSkillIcons() {
    SkillIcon::RefreshAll();
}

void HookSetMainCharacterMaxHP(std::uint32_t maxHp) {
    // Without a main character the new maximum is dropped; it is not kept for one created later.
    if (g_pkMainChar) {
        g_pkMainChar->SetMaxHP(maxHp);
    }
}

// Three answers: true, false, and nullopt when there is no main character, so a caller can tell
// "outside the area" from "nobody to test".
std::optional<bool> HookIsMainCharacterInArea(std::string_view area) {
    const Char* mainChar = g_pkMainChar;
    if (!mainChar) {
        return std::nullopt;
    }
    const NiPoint3* position = mainChar->GetNodePosition();
    // Only x and y are passed on, so the height of the character plays no part in the test.
    return FieldScene::Instance().IsInArea(area, position->x, position->y);
}

bool HookLoadClassActionSets() {
    return ActionInfoSets::LoadClassSets();
}

} // namespace

// The play guide of the game screen, while it runs (the script services answer with it too).
void HookShowPlayGuideStep(int entry) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        pkGame->ShowPlayGuideStep(entry);
    }
}

// Without a game screen no step counts as pending, so the answer is false.
bool HookIsPlayGuideEntryPending(int entry) {
    const GameFrameWork* pkGame = GameFrameWork::Find();
    return pkGame && pkGame->IsPlayGuideStepDue(entry);
}

void HookEnablePlayGuide(bool on) {
    if (GameFrameWork* pkGame = GameFrameWork::Find()) {
        // The switch is set on the game screen before any guide window is opened or closed.
        pkGame->SetPlayGuideEnabled(on);
        // The small guide button follows the switch; switched off, the guide closes first.
        if (on) {
            pkGame->ShowPlayGuideMinWin();
        } else {
            pkGame->ClosePlayGuideWin();
            pkGame->ClosePlayGuideMinWin();
        }
    }
}

// Only stores function addresses. The hooks look up the sound manager, the game screen and the
// main character when they are called, so the table can be filled before those exist.
// HookIsPlayGuideEntryPending and HookEnablePlayGuide get no slot here.
void InstallDataServices() {
    DataServices& data = GetDataServices();
    data.m_kPlayGenderVoice = &HookPlayGenderVoice;
    data.m_kPlayInterfaceSound = &HookPlayInterfaceSound;
    data.m_kPlayMapMusic = &HookPlayMapMusic;
    data.m_kStopMusic = &HookStopMusic;
    data.m_kMainCharacterState = &HookMainCharacterState;
    data.m_kSendToZone = &HookSendToZone;
    data.m_kItemNameById = &HookItemNameById;
    data.m_kApplicationTime = &HookApplicationTime;
    data.m_kSetIconCoolTimeByKey = &HookSetIconCoolTimeByKey;
    data.m_kSetIconCoolTimeByGroup = &HookSetIconCoolTimeByGroup;
    data.m_kRefreshSkillIcons = &HookRefreshSkillIcons;
    data.m_kSetMainCharacterMaxHP = &HookSetMainCharacterMaxHP;
    data.m_kIsMainCharacterInArea = &HookIsMainCharacterInArea;
    data.m_kLoadClassActionSets = &HookLoadClassActionSets;
    data.m_kShowPlayGuideStep = &HookShowPlayGuideStep;
    // Goes in without a wrapper, unlike the other slots, so its signature has to fit the slot
    // directly.
    data.m_kSpendFreeStatPoints = &StatPointReqTask::SpendFreePoints;
}

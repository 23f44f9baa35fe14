// The char's model, placement and per-frame step as the character manager drives them.

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/ActorRecords.h"
#include "actors/CarToonShader.h"
#include "actors/Char.h"
#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/core/NiNode.h"
#include "world/WdFadeNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void CharModelEmpty(NiNode* node) {
    while (node->GetArrayCount() > 0) {
        node->DetachChildAt(node->GetArrayCount() - 1);
    }
}

} // namespace

bool Char::LoadModel(bool, int mode) {
    if (IsMetamorphosed()) {
        EndMetamorphosis();
    }
    if (IsInMode45()) {
        // The mini-house model stands in for the body.
        m_ucAppearanceDirty = 1;
        return true;
    }
    m_akActionMgr[0].ClearAction();
    m_akActionMgr[2].ClearAction();
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor;
    const ActionInfoSet* actions = nullptr;
    if (IsPlayerType()) {
        const std::uint8_t classByte = m_kShape.GetClassByte();
        actor = cache ? cache->GetPlayerActor(classByte, m_kShape.GetGender(), mode) : nullptr;
        actions = ActionInfoSets::GetClassSet(classByte, m_kShape.GetGender());
    } else {
        const std::uint16_t mobId = m_kShape.GetMobId();
        actor = cache ? cache->GetMobActor(mobId) : nullptr;
        actions = ActionInfoSets::GetMobSet(mobId);
    }
    m_akActionMgr[0].m_pkActionSet = actions;
    if (IsNpcOfViewKind5() || m_ucAlwaysShown) {
        m_spRoot->SetAppCulled(false);
    }
    return BindModel(actor);
}

bool Char::BindModel(NiActorManager* actor) {
    if (!actor) {
        return false;
    }
    SetActorManager(actor);
    CharModelEmpty(m_spNodeB);
    if (NiAVObject* model = actor->GetNIFRoot()) {
        m_spNodeB->AttachChild(model);
    }
    m_spRoot->SetSetup(false);
    m_spRoot->Update(0.0f);
    m_kShape.SetReady(true);
    // Gathering objects of types 9 and 10 and the "KQ_Gate5" gate keep their own shading.
    const MobInfo* info = GetMobInfo();
    const bool ownShading =
        info && (info->GetType() == 9 || info->GetType() == 10 || info->GetIdName() == "KQ_Gate5");
    if (!ownShading) {
        CarToonShader& toon = CarToonShader::GetInstance();
        if (UsesPlainShader() || IsGatherObject()) {
            toon.ApplyPlain(m_spRoot);
        } else {
            toon.Apply(m_spRoot);
        }
    }
    return true;
}

bool Char::StartEmoteAt(std::uint8_t rowId, std::int32_t elapsedMs) {
    const ActionViewTable* table = ActionViewTable::GetInstance();
    if (rowId == 0xFF || !table || !table->GetRowById(rowId)) {
        return false;
    }
    StartAction(rowId);
    if (elapsedMs >= 0) {
        IsActionRunning(true, static_cast<float>(elapsedMs) / 1000.0f);
    }
    return true;
}

void Char::ApplyPlayerMode(const PlayerRecord* record) {
    if (!record) {
        return;
    }
    SetState(record->GetState());
    m_ucAppearanceDirty = 1;
    if (IsInMode45()) {
        m_usModeModelId = record->GetModeModelId();
        if (IsInMode5()) {
            m_ucMode5Flag = record->GetMode5Flag() != 0 ? 1 : 0;
        }
        return;
    }
    m_spRoot->SetAppCulled(true);
    StartEmoteAt(record->U8(84), record->U16(85));
}

bool Char::Metamorphose(std::uint16_t mobId) {
    if (IsMetamorphosed() || IsDirectionRunning()) {
        return false;
    }
    ActorModelCache* cache = ActorModelCache::GetInstance();
    NiActorManagerPtr actor = cache ? cache->GetMobActor(mobId) : nullptr;
    if (!actor) {
        return false;
    }
    ClearCurrentAction();
    SetActorManager(actor);
    if (!m_ucSavedClass) {
        m_ucSavedClass = m_kShape.GetClassByte();
    }
    m_akActionMgr[1].m_pkActionSet = ActionInfoSets::GetMobSet(mobId);
    m_kShape.SetClassByte(0);
    SetMobId(mobId);
    CharModelEmpty(m_spNodeB);
    if (NiAVObject* model = actor->GetNIFRoot()) {
        m_spNodeB->AttachChild(model);
    }
    ReturnToIdle(true);
    return true;
}

bool Char::IsFading() const {
    return m_spRoot->GetFadeState() != WdFadeNode::FADE_NONE;
}

bool Char::IsFadingIn() const {
    return m_spRoot->GetFadeState() == WdFadeNode::FADE_IN;
}

bool Char::IsFadingOut() const {
    return m_spRoot->GetFadeState() == WdFadeNode::FADE_OUT;
}

void Char::ShowDoorOpen() {
    if (m_ucAlwaysShown) {
        m_fClockRate = 1.0f;
        PlayRideIdle();
    }
}

void Char::ShowDoorClosed() {
    if (m_ucAlwaysShown) {
        m_fClockRate = 1.0f;
        PlayStandAction();
    }
}

void Char::SetObjectName(std::string_view name) {
    const std::size_t length = std::min(name.size(), sizeof(m_acObjectName) - 1);
    std::memcpy(m_acObjectName, name.data(), length);
    m_acObjectName[length] = '\0';
}

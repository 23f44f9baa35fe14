/*
 * Looks the followed character up by handle at every update, moves the effect to its name-board
 * point, and shows it only within sight range of the view centre. The followed character's pointer
 * is not kept, so one that has gone is simply not found and the effect stays put. The turning
 * variant faces its target before the update or start it passes on to.
 */
#include "effects/ClientEffect.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "effects/EffectMgr.h"
#include "world/FieldScene.h"

namespace {

Char* ClientEffectChar(std::uint16_t usHandle) {
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    return pkChars ? pkChars->FindByHandle(usHandle) : nullptr;
}

} // namespace

ClientEffect::~ClientEffect() {
    if (EffectMgr* pkManager = EffectMgr::GetInstance()) {
        pkManager->ForgetKeyedEffect(this);
    }
}

// The owner decides before the main character; with neither, the effect counts as visible. A
// distance equal to the sight range is still inside.
bool ClientEffect::IsInViewRange() const {
    const Char* pkReference = m_pkOwner ? m_pkOwner : static_cast<const Char*>(g_pkMainChar);
    if (!pkReference) {
        return true;
    }
    // The char's sight range already reaches 500 farther for an NPC.
    const float fDistance = (GetTranslate() - FieldScene::Instance().GetViewCenter()).Length();
    return fDistance <= pkReference->GetSightRange();
}

void ClientEffect::Update(float fTime) {
    Effect::Update(fTime);
    SetVisible(IsInViewRange());
    if (const Char* pkChar = ClientEffectChar(m_usFollowHandle)) {
        SetTranslate(pkChar->GetNameBoardPosition());
    }
}

void ClientEffect::SetFollowHandle(std::uint16_t usHandle) {
    if (const Char* pkChar = ClientEffectChar(m_usFollowHandle)) {
        SetTranslate(*pkChar->GetNodePosition());
    }
    m_usFollowHandle = usHandle;
}

void LookAtEffect::FaceTarget() {
    // Target (10, 0, 0) seen from (4, 0, 0) gives (6, 0, 0), unitized to (1, 0, 0).
    NiPoint3 kDirection = m_kTarget - GetTranslate();
    kDirection.Unitize();
    SetRotateAngles(kDirection);
}

void LookAtEffect::Update(float fTime) {
    FaceTarget();
    ClientEffect::Update(fTime);
}

void LookAtEffect::Start(float fTime) {
    FaceTarget();
    Effect::Start(fTime);
}

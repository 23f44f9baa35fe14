/*
 * Keeps an effect in place on a followed node, or on a character when there is no node. Attach
 * sets the node and enters the effect in the holder's list; each Update then runs the base update,
 * copies the node's transform and decides visibility by show mode. Once the node is dropped,
 * Update only places the effect at the character's position. OnRemove and the destructor both
 * leave the holder, whichever comes first.
 */
#include "effects/AttachEff.h"

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/Mover.h"
#include "app/OptionFiles.h"
#include "effects/IEffectHolder.h"
#include "world/FieldScene.h"

#include <cmath>

NiImplementRTTI(AttachEff, Effect);

namespace {

Char* AttachFindChar(std::uint16_t usHandle) {
    const CharacterManager* pkChars = CharacterManager::GetInstance();
    return pkChars ? pkChars->FindByHandle(usHandle) : nullptr;
}

bool AttachWearsCostume(const Char& kChar) {
    return kChar.GetShape().GetItemId(CharShape::POS_WORLD_COS) != CharShape::kNoItem;
}

// A seated char is seen while its seat on the vehicle is active.
bool AttachSeatIsActive(const Char& kChar) {
    // The cast gives null for a character without a vehicle or on one that is no Mover, so both
    // count as not seen.
    const auto* pkVehicle = dynamic_cast<const Mover*>(kChar.GetVehicle());
    return pkVehicle && pkVehicle->IsSlotActive(static_cast<std::uint32_t>(kChar.GetSeat()), false);
}

} // namespace

AttachEff::AttachEff(NiAVObject* pkScene, bool bAfterImage, Char* pkOwner)
    : Effect(pkScene, bAfterImage, pkOwner) {
    // A negative life makes IsFinished go by the end time of the animation instead.
    m_fLifeTime = -1.0f;
    m_bKeepAlive = false;
}

AttachEff::~AttachEff() {
    // Still set only if OnRemove has not run and the holder has not been forgotten, so the list is
    // left once.
    if (m_pkHolder) {
        m_pkHolder->Remove(this);
        m_pkHolder = nullptr;
    }
    m_usCharHandle = kNoHandle;
    m_ucShowMode = 0;
    m_bFreezeTranslation = false;
    m_spFollowNode = nullptr;
}

void AttachEff::Attach(NiAVObject* pkNode, IEffectHolder* pkHolder) {
    m_spFollowNode = pkNode;
    m_pkHolder = pkHolder;
    if (pkHolder) {
        pkHolder->Add(this);
    }
}

void AttachEff::FreezeTranslation(bool bFreeze) {
    // The position is taken before the flag is set, because Update stops copying the translation
    // from then on; rotation and scale still follow the node.
    if (bFreeze && m_spFollowNode && m_spRoot) {
        m_spRoot->SetTranslate(m_spFollowNode->GetWorldTranslate());
    }
    m_bFreezeTranslation = bFreeze;
}

void AttachEff::OnRemove(float) {
    if (m_pkHolder) {
        m_pkHolder->Remove(this);
        m_pkHolder = nullptr;
    }
}

bool AttachEff::IsFinished(float fTime) const {
    // A stop wins even over keep-alive.
    if (m_bStopped) {
        return true;
    }
    if (m_bKeepAlive || !m_bStarted) {
        return false;
    }
    const float fElapsed = fTime - m_fStartTime;
    // With a life of 2 started at 10, the effect still runs at 12 and ends just after.
    if (m_fLifeTime > 0.0f) {
        return fElapsed > m_fLifeTime;
    }
    return m_kCtrl.GetEndTime() < fElapsed;
}

bool AttachEff::IsInViewRange() const {
    if (m_usCharHandle == kNoHandle) {
        return true;
    }
    const Char* pkChar = AttachFindChar(m_usCharHandle);
    if (!pkChar || pkChar->IsNpcOfViewKind5()) {
        return true;
    }
    const NiPoint3* pkPosition = pkChar->GetNodePosition();
    if (!pkPosition) {
        return true;
    }
    const float fDistance = (*pkPosition - FieldScene::Instance().GetViewCenter()).Length();
    return fDistance <= pkChar->GetSightRange();
}

void AttachEff::UpdateShowMode1(Char& kChar) {
    // The main character's costume, not that of kChar, decides whether the seat test is made; with
    // it on, a seated character's visibility is left as it was.
    const bool bMainCostume = g_pkMainChar && AttachWearsCostume(*g_pkMainChar);
    const bool bMain = g_pkMainChar && &kChar == static_cast<Char*>(g_pkMainChar);
    if (bMain) {
        if (kChar.GetShape().GetRenderFlag() != 0 || kChar.IsMetamorphosed()) {
            SetVisible(false);
        } else if (kChar.GetVehicle() && !bMainCostume) {
            SetVisible(AttachSeatIsActive(kChar));
        }
        return;
    }
    if (!kChar.IsActionBlocked() || AttachWearsCostume(kChar) || kChar.IsMetamorphosed()) {
        SetVisible(false);
    } else if (kChar.GetVehicle()) {
        if (!bMainCostume) {
            SetVisible(AttachSeatIsActive(kChar));
        }
    } else {
        SetVisible(IsInViewRange());
    }
}

void AttachEff::Update(float fTime) {
    Effect::Update(fTime);
    // A count of one means that this effect's own pointer is the last one holding the node.
    if (m_spFollowNode && m_spFollowNode->GetRefCount() == 1) {
        // The node has left its scene; from now on the character is followed.
        m_spFollowNode = nullptr;
    }
    if (m_spFollowNode) {
        NiNode* pkRoot = GetNode();
        if (!pkRoot) {
            return;
        }
        if (!m_bFreezeTranslation) {
            pkRoot->SetTranslate(m_spFollowNode->GetWorldTranslate());
        }
        pkRoot->SetRotate(m_spFollowNode->GetWorldRotate());
        pkRoot->SetScale(std::fabs(m_spFollowNode->GetWorldScale()));
        if (m_ucShowMode == 1) {
            if (GetSystemOptions().m_ucCharacterAuras == 0) {
                SetVisible(false);
            } else if (Char* pkChar = AttachFindChar(m_usCharHandle)) {
                UpdateShowMode1(*pkChar);
            }
        } else if (m_ucShowMode == 0) {
            SetVisible(IsInViewRange());
        }
        return;
    }
    const Char* pkChar = AttachFindChar(m_usCharHandle);
    const NiPoint3* pkPosition = pkChar ? pkChar->GetNodePosition() : nullptr;
    if (!pkPosition) {
        return;
    }
    NiPoint3 kPoint = *pkPosition;
    if (m_bFollowOffset) {
        // A character at (100, 200, 10) with the stored direction (1, 0, 0) puts the effect at
        // (130, 200, 45).
        kPoint += NiPoint3(0.0f, 0.0f, kFollowHeight) + *GetRotateAngles() * kFollowReach;
    }
    SetTranslate(kPoint);
}

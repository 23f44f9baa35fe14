/*
 * Flies a shot towards a target character and delivers its damage on arrival. Each Update advances
 * the mover, aims it again at the target's current hit point, then places the node and feeds the
 * trail. OnRemove plays the hit and applies the damage if the shot has arrived; the destructor
 * applies whatever records are still held. Shooter and target are kept as handles and looked up at
 * each use, so either may be gone by then.
 */
#include "effects/ArrowEff.h"

#include "actors/Char.h"
#include "data/DataServices.h"
#include "effects/EffectMgr.h"
#include "effects/EffectTexts.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiMatrix3.h"
#include "platform/Log.h"
#include "world/FieldScene.h"

#include <algorithm>

NiImplementRTTI(ArrowEff, Effect);

namespace {

// A null name becomes empty, and a long one is cut to kNameSize - 1 characters.
std::string ArrowName(const char* pcName) {
    std::string name = pcName ? pcName : "";
    if (name.size() >= ArrowEff::kNameSize) {
        name.resize(ArrowEff::kNameSize - 1);
    }
    return name;
}

} // namespace

ArrowEff::ArrowEff(NiAVObject* pkScene, bool bAfterImage, Char* pkOwner)
    : Effect(pkScene, bAfterImage, pkOwner) {
    m_kMover.SetSpeed(m_fSpeed);
}

ArrowEff::~ArrowEff() {
    ReleaseTrail();
    // Damage is never lost: a shot removed before it arrived lands its hits now.
    if (!m_kDamageList.IsEmpty()) {
        // Hits are applied through the shooter; if its handle finds no character, the records are
        // deleted unapplied.
        if (Char* pkShooter = AttackSequenceManager::FindChar(m_usShooterHandle)) {
            m_kDamageList.ApplyAll(pkShooter, 1);
        }
        m_kDamageList.DeleteAll();
    }
}

// An effect that is not an arrow gives 0xFFFF, which is also what an attack id of -1 converts to.
std::uint16_t ArrowEff::AttackIdOf(const Effect& kEffect) {
    const auto* pkArrow = NiDynamicCast<ArrowEff>(const_cast<Effect*>(&kEffect));
    return pkArrow ? static_cast<std::uint16_t>(pkArrow->m_sAttackId) : 0xFFFF;
}

NiPointer<Effect> ArrowEff::Clone() const {
    NiPointer<Effect> spCopy = new ArrowEff();
    CopyTo(*spCopy);
    return spCopy;
}

void ArrowEff::CopyTo(Effect& kOther) const {
    Effect::CopyTo(kOther);
    // Only the speed and the user flag are carried over from the arrow's own fields; a clone
    // starts without this shot's damage records, handles or hit names.
    if (auto* pkArrow = NiDynamicCast<ArrowEff>(&kOther)) {
        pkArrow->SetSpeed(m_fSpeed);
        pkArrow->m_bUserFlag = m_bUserFlag;
    }
}

void ArrowEff::SetSpeed(float fSpeed) {
    m_fSpeed = fSpeed;
    m_kMover.SetSpeed(fSpeed);
}

void ArrowEff::SetHitEffectName(const char* pcName) {
    m_kHitEffect = ArrowName(pcName);
}

void ArrowEff::SetHitSoundName(const char* pcName) {
    m_kHitSound = ArrowName(pcName);
}

void ArrowEff::AddDamage(std::uint32_t uiFlags, std::uint16_t usTarget, std::uint32_t uiHPSerial,
                         std::uint32_t uiHP, std::uint8_t ucShow, bool bReuse,
                         std::int16_t sSequenceId) {
    m_kDamageList.Add(uiFlags, usTarget, uiHPSerial, uiHP, ucShow, bReuse, sSequenceId);
}

void ArrowEff::SetDamageInfo(std::int16_t sAttackId, const DamageInfoList* pkRecords) {
    if (pkRecords) {
        // Records are added to those already held, so repeated calls accumulate. The attack id is
        // replaced even when no records are given.
        m_kDamageList.AppendCopies(*pkRecords);
    } else {
        platform::Log(platform::LogLevel::Debug, "%s", kEffectTextNoShotDamage);
    }
    m_sAttackId = sAttackId;
}

DamageInfo* ArrowEff::FindOpenDamage() {
    return m_kDamageList.FindLastWithSequence(-1);
}

void ArrowEff::ReleaseTrail() {
    if (m_spTrail) {
        // The trail's node is attached to the field scene separately from the arrow, so it must be
        // detached before the pointer is dropped.
        FieldScene::Instance().DetachEffectNode(m_spTrail->GetNode());
        m_spTrail = nullptr;
    }
}

void ArrowEff::Start(float fTime) {
    Effect::Start(fTime);
    // A restarted arrow drops its earlier trail first, or the old node would stay in the scene.
    ReleaseTrail();
    NiAVObject* pkNode = GetNode() ? GetNode()->GetObjectByName("AfterImg000") : nullptr;
    if (!pkNode) {
        return;
    }
    m_spTrail = AfterImgEff::CreateTrailFromNodeEx(pkNode);
    if (m_spTrail) {
        m_spTrail->SetLifeTime(1.0f);
        m_spTrail->Start(GetApplicationTime());
        FieldScene::Instance().AttachEffectNode(m_spTrail->GetNode());
    }
}

void ArrowEff::Update(float fTime) {
    // The first update, marked by a negative previous time, and a clock running backwards both
    // give a step of 0, so the weapon does not jump in its spin.
    const float fDelta = m_fPreviousUpdate < 0.0f ? 0.0f : std::max(0.0f, fTime - m_fPreviousUpdate);
    m_fPreviousUpdate = fTime;
    Effect::Update(fTime);
    m_kMover.Update(fTime);
    Char* pkTarget = AttackSequenceManager::FindChar(m_usTargetHandle);
    if (!pkTarget || !pkTarget->IsVisible()) {
        m_kMover.Stop();
        ReleaseTrail();
        return;
    }
    const NiPoint3 kHit = pkTarget->GetHitPoint();
    if (m_kMover.IsMoving()) {
        // Restarting from the current position towards the target's present hit point makes the
        // shot follow a moving target. A stopped mover is left alone, or it would set off again.
        m_kMover.Start(fTime, m_kMover.GetPositionRef(), kHit);
    }
    if (GetNode()) {
        const NiPoint3 kPosition = m_kMover.GetPositionRef();
        SetTranslate(kPosition);
        if ((kHit - kPosition).Length() < kArrivalDistance) {
            m_kMover.Stop();
            ReleaseTrail();
        }
        NiAVObject* pkWeapon = GetPosNode() ? GetPosNode()->GetObjectByName(kWeaponName) : nullptr;
        if (pkWeapon) {
            NiMatrix3 kSpin;
            kSpin.MakeYRotation(fDelta * kSpinRate);
            pkWeapon->SetRotate(pkWeapon->GetRotate() * kSpin);
        } else {
            // The direction points from the target back to the shot: a shot at the origin with its
            // target at (10, 0, 0) gives (-1, 0, 0).
            NiPoint3 kAlong = kPosition - kHit;
            kAlong.Unitize();
            SetRotateAnglesAlt(kAlong);
        }
    }
    if (m_spTrail) {
        if (m_spTrail->IsFinished(fTime)) {
            ReleaseTrail();
        } else {
            m_spTrail->Update(fTime);
        }
    }
}

// The comparison is strict: a life time of 2 started at 10 is still running at 12 and finished
// just after.
bool ArrowEff::IsFinished(float fTime) const {
    return HasArrived() || m_fLifeTime < fTime - m_fStartTime;
}

void ArrowEff::OnRemove(float fTime) {
    // A shot that has not arrived, or whose target is gone, keeps its records here and leaves them
    // to the destructor.
    Char* pkTarget = HasArrived() ? AttackSequenceManager::FindChar(m_usTargetHandle) : nullptr;
    if (pkTarget) {
        // A hit effect name starting with "-" silences the hit sound as well as the effect.
        if (!m_kHitEffect.starts_with("-")) {
            if (SoundMgr* pkSounds = SoundMgr::GetInstance(); pkSounds && !m_kHitSound.empty()) {
                pkSounds->PlaySoundAt(m_kHitSound.c_str(), GetTranslate());
            }
            if (EffectMgr* pkEffects = EffectMgr::GetInstance(); pkEffects && !m_kHitEffect.empty()) {
                const NiPoint3 kAt =
                    m_uiAimKind == 0 ? pkTarget->GetHitPoint() : *pkTarget->GetNodePosition();
                pkEffects->PlayEffectAt(m_kHitEffect.c_str(), kAt, -*GetRotateAngles(), fTime, 1.0f);
            }
        }
        if (Char* pkShooter = AttackSequenceManager::FindChar(m_usShooterHandle)) {
            m_kDamageList.ApplyAll(pkShooter, 1);
        }
        // Emptying the list keeps the destructor from applying the same hits a second time.
        m_kDamageList.DeleteAll();
    }
    ReleaseTrail();
}

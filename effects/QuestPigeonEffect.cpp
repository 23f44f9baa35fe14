/*
 * Flies a pigeon to a character and lets it land there, moving through the states FLYING, CATCHING
 * and DONE. Start picks a starting point and heading, then loops the flight sequence; Update
 * spirals the bird inwards until it is close enough and switches to the catch sequence. Text keys
 * of the running sequence are read into m_kKeys and fire effects and sounds as its time passes
 * them. Whenever the sequence changes, m_iSequenceId and m_bKeepAlive have to change with it,
 * because the cue code depends on both.
 */
#include "effects/QuestPigeonEffect.h"

#include "actors/AttackSequenceManager.h"
#include "actors/Char.h"
#include "actors/MainChar.h"
#include "data/DataServices.h"
#include "data/WorldTables.h"
#include "effects/EffectMgr.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/core/NiCamera.h"
#include "engine/core/RandomMath.h"
#include "platform/Log.h"
#include "world/FieldScene.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <numbers>

NiImplementRTTI(QuestPigeonEffect, Effect);

namespace {

// Multiplying by this turns degrees into radians: 180 becomes about 3.14159.
constexpr float kPigeonDegrees = 0.017453292f;

float PigeonDegreesOf(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

NiActorManager::SequenceID PigeonSequence(std::int32_t id) {
    return static_cast<NiActorManager::SequenceID>(id);
}

} // namespace

QuestPigeonEffect::QuestPigeonEffect(NiActorManager* pkActorManager, Char* pkTarget)
    : Effect(pkActorManager ? pkActorManager->GetNIFRoot() : nullptr, false, pkTarget),
      m_spActorManager(pkActorManager) {
    m_fLastUpdateTime = 0.0f;
}

QuestPigeonEffect::~QuestPigeonEffect() {
    m_spActorManager = nullptr;
    m_kKeys.clear();
}

QuestPigeonEffect::QuestNewsHook& QuestPigeonEffect::GetQuestNewsHook() {
    static QuestNewsHook hook;
    return hook;
}

void QuestPigeonEffect::ShowQuestNews() {
    if (const QuestNewsHook& hook = GetQuestNewsHook()) {
        hook();
    }
}

// Looks the target up by handle on each call and keeps no pointer, so a character that has gone
// comes back as null.
Char* QuestPigeonEffect::FindTarget() const {
    return GetOwnerHandle() == kNoHandle ? nullptr
                                         : AttackSequenceManager::FindChar(GetOwnerHandle());
}

void QuestPigeonEffect::PlacePigeon() {
    Char* pkTarget = FindTarget();
    if (!pkTarget) {
        m_bPlaced = false;
        return;
    }
    ProjectSeedRand(static_cast<std::uint32_t>(std::time(nullptr)));
    NiPoint3 p;
    pkTarget->GetPosition(p);
    const NiCamera* pkCamera = FieldScene::Instance().GetCamera();
    const NiPoint3 c = pkCamera ? pkCamera->GetTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
    const bool bMain = g_pkMainChar && pkTarget->GetHandle() == g_pkMainChar->GetHandle();
    if (bMain) {
        NiPoint3 d = c - p;
        d.Unitize();
        const float u1 = RandomSigned();
        const float u2 = RandomSigned();
        // The unit vector d points from the target to the camera, so the start lies beyond the
        // camera as seen from the target. With u1 = 0.5 the x offset is 2.5 * d.x; x and y use
        // separate draws, and the height is the camera's.
        m_kStartPos = NiPoint3(c.x + (2.0f + u1) * d.x, c.y + (2.0f + u2) * d.y, c.z);
        const NiPoint3 kWest(-1.0f, 0.0f, 0.0f);
        float fAngle = PigeonDegreesOf(SafeAcos(kWest.Dot(d)));
        // SafeAcos gives only 0 to 180 degrees, so the sign of the cross product picks the side.
        // For d = (0, 1, 0) the angle is 90 and the cross z is -1, which makes 270; Update then
        // places the bird on the +y side of the target, towards the camera.
        if (kWest.Cross(d).z <= 0.0f) {
            fAngle = 360.0f - fAngle;
        }
        m_fHeading = fAngle + RandomSigned() * 20.0f;
    } else {
        const NiPoint3 d = p - c;
        const auto k1 = static_cast<float>(ProjectRand() % 10);
        const auto k2 = static_cast<float>(ProjectRand() % 10);
        // Here d keeps its full length, so the offset grows with the distance between camera and
        // target. A k1 of 4 gives the factor 3.0: with the target 10 units from the camera along
        // x, the bird starts 30 units beyond it.
        m_kStartPos = NiPoint3(p.x + (k1 * 0.25f + 2.0f) * d.x, p.y + (k2 * 0.25f + 2.0f) * d.y, p.z);
        NiPoint3 w(d.x, d.y, 0.0f);
        w.Unitize();
        float fAngle = RandomSigned() * 90.0f + PigeonDegreesOf(SafeAcos(w.x));
        // For w = (0, 1, 0) the angle is 90 and half a turn is added, giving 270 before the random
        // part.
        if (w.y > 0.0f) {
            fAngle += 180.0f;
        }
        m_fHeading = fAngle;
    }
    SetTranslate(m_kStartPos);
    m_bPlaced = true;
}

void QuestPigeonEffect::Start(float fTime) {
    PlacePigeon();
    if (!m_bPlaced) {
        Stop();
    }
    Effect::Start(fTime);
    m_fLastUpdateTime = fTime;
    // Without its flight sequence the bird still flies, without cues.
    m_iState = FLYING;
    NiControllerSequence* pkFlight =
        m_spActorManager ? m_spActorManager->GetSequence(PigeonSequence(kFlightSequence)) : nullptr;
    if (!pkFlight) {
        return;
    }
    pkFlight->SetCycleType(NiControllerSequence::LOOP);
    pkFlight->SetTimeOffset(NiControllerSequence::INVALID_TIME);
    m_spActorManager->SetTargetSequence(PigeonSequence(kFlightSequence));
    m_iSequenceId = kFlightSequence;
    // While this is set, fired cues are kept and can fire again on the next loop of the flight
    // sequence.
    m_bKeepAlive = true;
    ReadSequenceKeys();
    ShowQuestNews();
}

void QuestPigeonEffect::Update(float fTime) {
    const float dt = fTime - m_fLastUpdateTime;
    m_fLastUpdateTime = fTime;
    m_fHeading += dt * kTurnRate;
    // Without a target the bird stays where it is, but its animation, cues and children are still
    // updated below.
    if (Char* pkTarget = FindTarget()) {
        NiPoint3 tp;
        pkTarget->GetPosition(tp);
        tp.z += kTargetHeight;
        const NiPoint3 kOld = GetTranslate();
        const float fDistance = (tp - kOld).Length();
        if (m_iState == FLYING) {
            if (fDistance < kCatchDistance) {
                // The bird moves right over the target but keeps its own height.
                SetTranslate(NiPoint3(tp.x, tp.y, kOld.z));
                if (NiControllerSequence* pkCatch =
                        m_spActorManager ? m_spActorManager->GetSequence(PigeonSequence(kCatchSequence))
                                         : nullptr) {
                    pkCatch->SetTimeOffset(NiControllerSequence::INVALID_TIME);
                }
                if (m_spActorManager) {
                    m_spActorManager->SetTargetSequence(PigeonSequence(kCatchSequence));
                }
                // The catch cues play once: with the flag off, ProcessSequenceKeys erases each one
                // when its time has passed. The new sequence id has to be set before
                // ReadSequenceKeys, which looks the keys up by it.
                m_bKeepAlive = false;
                m_iState = CATCHING;
                m_iSequenceId = kCatchSequence;
                ReadSequenceKeys();
            } else {
                // m_fSpeed is the distance taken off the radius in this call. Far away it grows
                // with the flight time; closer in it is multiplied by kSlowFactor on each call,
                // but never falls below kMinStep.
                if (fDistance > kSlowDistance) {
                    m_fSpeed = (fTime - m_fStartTime) * kApproachRate;
                } else {
                    m_fSpeed = std::max(m_fSpeed * kSlowFactor, kMinStep);
                }
                const float r = std::max(fDistance - m_fSpeed, 0.0f);
                const float h = m_fHeading * kPigeonDegrees;
                // The bird sits on a circle of radius r around the target, and the turning heading
                // makes its path a spiral. At heading 270, distance 10 and speed 1, r is 9 and the
                // new place is (tp.x, tp.y + 9) at the target's raised height.
                const NiPoint3 kNew(tp.x - std::cos(h) * r, tp.y - std::sin(h) * r, tp.z);
                SetTranslate(kNew);
                NiPoint3 kFacing(kNew.x - kOld.x, kNew.y - kOld.y, 0.0f);
                kFacing.Unitize();
                SetRotateAngles(kFacing);
            }
        } else {
            SetTranslate(NiPoint3(tp.x, tp.y, GetTranslate().z));
            NiControllerSequence* pkCatch =
                m_spActorManager ? m_spActorManager->GetSequence(PigeonSequence(kCatchSequence))
                                 : nullptr;
            // This reads the time left by the previous manager update, as the manager is updated
            // further down. If there is no catch sequence, DONE is not reached and the time limit
            // in IsFinished ends the effect.
            if (pkCatch && pkCatch->GetState() == NiControllerSequence::ANIMATING &&
                pkCatch->GetLastScaledTime() == pkCatch->GetEndKeyTime()) {
                // Without a sequence id ProcessSequenceKeys returns at once, so no more cues fire
                // from here on.
                m_iSequenceId = kNoSequence;
                ShowQuestNews();
                m_iState = DONE;
            }
        }
    }
    // Has to run before ProcessSequenceKeys, which compares the cues with the sequence time this
    // call sets.
    if (m_spActorManager) {
        m_spActorManager->Update(fTime);
    }
    ProcessSequenceKeys(fTime);
    for (const EffectPtr& spChild : m_kChildren) {
        spChild->Update(fTime);
    }
}

bool QuestPigeonEffect::IsFinished(float fTime) const {
    return m_bStopped || fTime - m_fStartTime > kTimeLimit || m_iState == DONE;
}

void QuestPigeonEffect::ReadSequenceKeys() {
    m_kKeys.clear();
    if (!m_spActorManager) {
        platform::Log(platform::LogLevel::Debug, "QuestPigeon Effect CatchAEEff Fail");
        return;
    }
    NiControllerSequence* pkSequence = m_spActorManager->GetSequence(PigeonSequence(m_iSequenceId));
    NiTextKeyExtraData* pkKeys = pkSequence ? pkSequence->GetTextKeys() : nullptr;
    if (!pkKeys) {
        return;
    }
    for (unsigned int i = 0; i < pkKeys->GetNumKeys(); ++i) {
        const NiTextKey& key = pkKeys->GetKeys()[i];
        const char* pcText = key.GetText();
        // A cue key is "AE" followed by five characters, and the digits after the prefix form the
        // id: "AE00123" gives 123. Other text keys are ignored.
        if (!pcText || std::strlen(pcText) != 7 || std::strncmp(pcText, "AE", 2) != 0) {
            continue;
        }
        int iId = 0;
        for (const char* pc = pcText + 2; *pc >= '0' && *pc <= '9'; ++pc) {
            iId = iId * 10 + (*pc - '0');
        }
        m_kKeys.push_back({false, key.GetTime(), FindActionEffectInfo(static_cast<std::uint16_t>(iId))});
    }
}

void QuestPigeonEffect::ProcessSequenceKeys(float fTime) {
    if (m_kKeys.empty() || m_iSequenceId == kNoSequence || !m_spActorManager) {
        return;
    }
    NiControllerSequence* pkSequence = m_spActorManager->GetSequence(PigeonSequence(m_iSequenceId));
    if (!pkSequence) {
        return;
    }
    const float t = pkSequence->GetLastScaledTime();
    if (t < 0.0f || pkSequence->GetState() != NiControllerSequence::ANIMATING) {
        return;
    }
    EffectMgr* pkEffects = EffectMgr::GetInstance();
    for (auto it = m_kKeys.begin(); it != m_kKeys.end();) {
        Cue& kCue = *it;
        // A fired cue that lies ahead again means the loop has wrapped. A cue at 0.8 fired at t =
        // 0.9 is armed again when t is back at 0.1, and fires once more when t reaches 0.8.
        if (kCue.m_fTime > t) {
            if (m_bKeepAlive && kCue.m_bFired) {
                kCue.m_bFired = false;
            }
            ++it;
            continue;
        }
        // Each cue plays once per pass of the sequence (the effect as well as the sound).
        if (!kCue.m_bFired && kCue.m_kRow && pkEffects) {
            const std::string_view name = kCue.m_kRow.Text(4, 32);
            // An empty name or one that begins with "-" creates no effect, but the cue's sound is
            // still played.
            if (!name.empty() && !name.starts_with("-")) {
                const std::string kName(name);
                if (Effect* pkEffect = pkEffects->CreateEffectByName(
                        kName.c_str(), GetTranslate(), -*GetRotateAngles(), true)) {
                    pkEffects->AttachToScene(pkEffect);
                    pkEffect->Start(fTime);
                }
            }
        }
        if (!kCue.m_bFired) {
            if (SoundMgr* pkSounds = SoundMgr::GetInstance(); pkSounds && kCue.m_kRow) {
                pkSounds->PlayTextKeySound(kCue.m_kRow, GetTranslate());
            }
            // Marked even when the row or a manager is missing, so such a cue is not tried again
            // in the same pass.
            kCue.m_bFired = true;
        }
        // Erasing returns the next iterator, so both branches move on by exactly one cue.
        it = m_bKeepAlive ? std::next(it) : m_kKeys.erase(it);
    }
}

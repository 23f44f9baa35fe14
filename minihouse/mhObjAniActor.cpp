/*
 * Steps a furniture model through its animation rows. Play makes a row current and sets its
 * sequence as the manager's target; Update watches for the target's end, chooses the following row
 * from the queue or the row's own next id, and then advances the manager.
 */
#include "minihouse/mhObjAniActor.h"

#include "data/MiniHouseTables.h"
#include "engine/animation/NiControllerSequence.h"

namespace {

// A missing row reads as kind 0, as ObjAniNext reads it as id 0, so callers need no check of their
// own.
std::uint16_t ObjAniKind(const DataRow& kRow) {
    return kRow ? kRow.U16(MiniHouseObjAniRow::kKindOffset) : 0;
}

std::uint16_t ObjAniNext(const DataRow& kRow) {
    return kRow ? kRow.U16(MiniHouseObjAniRow::kNextOffset) : 0;
}

} // namespace

bool mhObjAniActor::Play(std::uint16_t usAnimationId, std::uint16_t usNextId, NiActorManager* pkActor) {
    if (!pkActor) {
        return false;
    }
    const DataRow row = FindMiniHouseObjAniById(usAnimationId);
    if (!row) {
        // An unknown id changes the manager's target, but the current and queued ids stay as they
        // were.
        pkActor->SetTargetSequence(kNoRowSequence);
        return false;
    }
    m_usQueued = usNextId;
    m_usCurrent = usAnimationId;
    pkActor->SetTargetSequence(row.U32(MiniHouseObjAniRow::kSequenceOffset));
    return true;
}

// Ended means still animating with its last scaled time at or past the end key; a sequence in
// another state does not count.
bool mhObjAniActor::TargetEnded(const NiActorManager* pkActor) {
    const NiControllerSequence* sequence = pkActor ? pkActor->GetSequence(pkActor->GetTargetSequenceID()) : nullptr;
    return sequence && sequence->GetState() == NiControllerSequence::ANIMATING &&
           sequence->GetLastScaledTime() >= sequence->GetEndKeyTime();
}

int mhObjAniActor::Update(float fTime, NiActorManager* pkActor) {
    if (!pkActor || !pkActor->GetSequence(pkActor->GetTargetSequenceID())) {
        return kNotAnimated;
    }
    if (m_usCurrent != kNone && TargetEnded(pkActor)) {
        const DataRow current = FindMiniHouseObjAniById(m_usCurrent);
        const std::uint16_t kind = ObjAniKind(current);
        if (kind == kDisappearKind) {
            // The piece is gone once its disappear animation has played: nothing follows.
            return kDisappeared;
        }
        if (m_usQueued == kNone) {
            const std::uint16_t next = ObjAniNext(current);
            if (kind != kChainKind) {
                Play(next, kNone, pkActor);
            } else if (next != m_usCurrent && next <= kChainKind) {
                // A chained row moves on; a next id above 10000 (or its own) holds it.
                Play(next, kNone, pkActor);
            }
        } else {
            // The queue is emptied first and Play refills it with the following id: with 5 current
            // and 7 queued, whose next is 9, row 7 plays and 9 is queued. Nothing new plays if
            // that next id is the current row.
            const std::uint16_t queued = m_usQueued;
            m_usQueued = kNone;
            const std::uint16_t next = ObjAniNext(FindMiniHouseObjAniById(queued));
            if (m_usCurrent != next && ObjAniKind(FindMiniHouseObjAniById(next)) <= kChainKind) {
                Play(queued, next, pkActor);
            }
        }
    }
    pkActor->Update(fTime);
    return kAnimated;
}

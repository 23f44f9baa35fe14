/*
 * Starts a die's face sequence on the actor manager it is handed and then advances the manager and
 * its NIF scene together.
 */
#include "minihouse/MHDiceAniActor.h"

#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiAVObject.h"

int MHDiceAniActor::Update(float fTime, NiActorManager* pkActor) {
    if (m_usSequence == kNoSequence || !pkActor || !pkActor->GetSequence(pkActor->GetCurrentSequenceID())) {
        return 0;
    }
    pkActor->Update(fTime);
    if (NiAVObject* pkRoot = pkActor->GetNIFRoot()) {
        pkRoot->Update(fTime);
    }
    return 1;
}

bool MHDiceAniActor::PlaySequence(std::uint32_t uiOffset, NiActorManager* pkActor, float fTime) {
    const std::uint32_t uiId = m_usDie + uiOffset;
    // The id is kept in 16 bits, so one above 65535 is refused before the cast; a refusal leaves
    // the previous sequence recorded.
    if (!pkActor || uiId > 0xFFFF || !pkActor->GetSequence(uiId)) {
        return false;
    }
    m_usSequence = static_cast<std::uint16_t>(uiId);
    pkActor->Reset();
    pkActor->SetTargetSequence(uiId);
    pkActor->Update(fTime);
    if (NiAVObject* pkRoot = pkActor->GetNIFRoot()) {
        pkRoot->Update(fTime);
    }
    return true;
}

#include "actors/CharJump.h"

#include "actors/Char.h"

#include <cstring>

void CharJump::Configure(std::uint32_t standStart, std::uint32_t runStart, std::uint32_t downhill,
                         std::uint32_t standLand, std::uint32_t runLand) {
    m_auiActions[STAND_START] = standStart;
    m_auiActions[RUN_START] = runStart;
    m_auiActions[DOWNHILL] = downhill;
    m_auiActions[STAND_LAND] = standLand;
    m_auiActions[RUN_LAND] = runLand;
}

bool CharJump::Start(float, float x, float y, float z) {
    if (!m_pkOwner || !m_pkOwner->FindActionSequence(m_auiActions[RUN_START]) ||
        !m_pkOwner->FindActionSequence(m_auiActions[STAND_START])) {
        return false;
    }
    if (m_uiPhase != 0) {
        return true;
    }
    m_fWorkA = 0.0f;
    m_fWorkB = 0.0f;
    m_fStartX = x;
    m_fStartY = y;
    m_fStartZ = z;
    m_ucActive = 1;
    m_uiPhase = 0;
    m_ucStep = 0;
    m_uiStepValue = 0;
    return true;
}

void CharJump::Reset(std::int32_t) {
    m_uiPhase = 0;
    m_ucStep = 0;
    m_ucEnded = 1;
}

void CharJump::SetCurrentPosition(const NiPoint3& position) {
    const float words[3] = {position.x, position.y, position.z};
    std::memcpy(m_auiCurrent, words, sizeof(m_auiCurrent));
}

bool CharJump::TakeEnded() {
    if (!m_ucEnded) {
        return false;
    }
    m_ucEnded = 0;
    return true;
}

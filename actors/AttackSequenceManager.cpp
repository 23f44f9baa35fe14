#include "actors/AttackSequenceManager.h"

AttackSequenceManager::~AttackSequenceManager() = default;

void AttackSequenceManager::ApplySequenceHit(std::uint16_t targetHandle) {
    m_usLastTarget = targetHandle;
}

void AttackSequenceManager::StopAndClear() {
    m_uiQueued = 0;
}

#include "actors/AbStateInfectee.h"

#include "actors/MainChar.h"

AbStateInfectee::~AbStateInfectee() = default;

void AbStateInfectee::OnAbStateAdded(std::uint32_t) {
    ++m_uiStateCount;
}

void AbStateInfectee::OnAbStateRemoved(std::uint32_t) {
    if (m_uiStateCount > 0) {
        --m_uiStateCount;
    }
}

void AbStateInfectee::ApplyAbStateKind(std::uint32_t, bool) {}

bool AbStateInfectee::IsActionBlocked() const {
    return false;
}

bool AbStateInfectee::IsSeenUnderStates() const {
    // Seen unless hidden, or stealthed against a local player who cannot see through it.
    return m_ucVisible != 0 &&
           (m_ucShownToOthers != 0 || (g_pkMainChar && g_pkMainChar->GetClassId() == 15));
}

void AbStateInfectee::OnAbStateViewStart(std::uint16_t stateId) {
    OnAbStateAdded(stateId);
}

void AbStateInfectee::OnAbStateViewEnd(std::uint16_t stateId) {
    OnAbStateRemoved(stateId);
}

std::uint32_t AbStateInfectee::GetAbStateFlags() const {
    return m_uiTint;
}

void AbStateInfectee::RemoveAllQuietly() {
    m_uiStateCount = 0;
    m_uiTint = 0;
}

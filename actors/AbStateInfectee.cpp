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

namespace {
constexpr std::uint32_t kAbStateUntouchableKind = 335;
}

void AbStateInfectee::ApplyAbStateKind(std::uint32_t kind, bool on) {
    const auto found = m_kHeldKinds.find(kind);
    if (on) {
        ++m_kHeldKinds[kind];
    } else if (found != m_kHeldKinds.end() && --found->second <= 0) {
        m_kHeldKinds.erase(found);
    } else if (found == m_kHeldKinds.end()) {
        return; // a kind that was never on: nothing to take back
    }
    if (kind == kAbStateUntouchableKind) {
        m_iKind335Sum += on ? 1 : -1;
    }
}

bool AbStateInfectee::HasAbState(std::uint32_t kind) const {
    return m_kHeldKinds.count(kind) != 0;
}

bool AbStateInfectee::IsFreeToAct() const {
    return m_iKind335Sum <= 0 && m_iMoveLockCount == 0 && m_iActLockCount <= 0;
}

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
    m_kHeldKinds.clear();
    m_iKind335Sum = 0;
}

/*
 * Turns key presses and the auto-run switch into walk orders, one Update per frame. Position, view
 * direction and presses go in first; Update compares the keys and position with those of the last
 * issued walk and computes a new direction and destination when they differ enough. It then
 * consumes the presses, so a held key has to be pressed again every frame.
 */
#include "game/AutoMode.h"

#include "actors/Char.h"

#include <algorithm>
#include <iterator>

AutoMode::AutoMode() {
    Reset();
}

void AutoMode::Reset() {
    std::fill(std::begin(m_aucKeys), std::end(m_aucKeys), std::uint8_t{0});
    m_ucActiveLastFrame = 0;
    m_ucPressed = 0;
    m_ucAutoRun = 0;
    std::fill(std::begin(m_aucLastKeys), std::end(m_aucLastKeys), std::uint8_t{0});
    // No point yet: the first walk is never taken for one issued where the character
    // already stands.
    m_kLastStart = Char::kUnsetPoint;
    m_kPosition = Char::kUnsetPoint;
    m_kViewDirection = Char::kUnsetPoint;
    m_kWalkDirection = Char::kUnsetPoint;
    m_kDestination = Char::kUnsetPoint;
}

bool AutoMode::Set(bool bOn) {
    if (IsAutoRun() == bOn) {
        return false;
    }
    m_ucAutoRun = bOn ? 1 : 0;
    if (bOn) {
        m_kWalkDirection = m_kViewDirection;
        PressKey(FORWARD);
    }
    return true;
}

NiPoint3 AutoMode::ComputeDirection(const World& kWorld, bool bKeysUnchanged) const {
    NiPoint3 base = m_kViewDirection;
    if (bKeysUnchanged && !IsPressed() && IsAutoRun()) {
        base = m_kWalkDirection;
    }
    // Dropping the height before normalising keeps these directions level, however far the view
    // tilts.
    base.z = 0.0f;
    base.Normalize();
    const NiPoint3 back = -base;
    const NiPoint3 sideA = base.NormalizedCross(NiPoint3::UNIT_Z);
    const NiPoint3 sideB = NiPoint3::UNIT_Z.NormalizedCross(base);
    // The heading replaces forward only; back and the sides are already derived from the earlier
    // base.
    if (kWorld.m_bFollowHeading) {
        base = kWorld.m_kHeading;
    }
    NiPoint3 sum = NiPoint3::ZERO;
    const NiPoint3* const directions[KEY_COUNT] = {&base, &back, &sideA, &sideB};
    for (std::size_t key = 0; key < KEY_COUNT; ++key) {
        if (m_aucKeys[key]) {
            sum += *directions[key];
        }
        // Keeps diagonals at unit length: (1,0) plus a side (0,1) becomes about (0.71,0.71), so
        // the walk still reaches 100 units.
        sum.Normalize();
    }
    return IsPressed() ? sum : m_kWalkDirection;
}

std::int32_t AutoMode::Update(const World& kWorld) {
    if (IsAutoRun() && !kWorld.m_bInputBlocked) {
        m_ucPressed = 1;
        // Forward is filled in only when no other direction is held, so the player can steer
        // without ending auto-run.
        if (!m_aucKeys[BACKWARD] && !m_aucKeys[SIDE_A] && !m_aucKeys[SIDE_B]) {
            m_aucKeys[FORWARD] = 1;
        }
    }
    std::int32_t result = IDLE;
    if (!IsPressed() && !IsAutoRun()) {
        if (WasActive()) {
            result = RELEASED;
            // Forgetting the keys makes the same key count as a change when pressed again, which
            // issues a walk at once.
            std::fill(std::begin(m_aucLastKeys), std::end(m_aucLastKeys), std::uint8_t{0});
        }
    } else {
        result = HELD;
        const bool unchanged = std::equal(std::begin(m_aucKeys), std::end(m_aucKeys),
                                          std::begin(m_aucLastKeys));
        // Turning the view alone issues nothing; it takes effect at the next key change or beyond
        // 50 units.
        if (!unchanged || (m_kPosition - m_kLastStart).Length() > kReissueDistance) {
            result = NEW_WALK;
            const NiPoint3 direction = ComputeDirection(kWorld, unchanged);
            m_kWalkDirection = direction;
            const NiPoint3 start = m_kPosition;
            NiPoint3 destination = start + direction * kWalkAhead;
            const auto& blocked = kWorld.m_kIsBlocked;
            if (blocked && blocked(destination.x, destination.y)) {
                // The last free unit step before the first blocked one; the destination
                // itself is the hundredth step, so a block only there cuts to 99.
                for (int i = 1; i <= kWalkSteps; ++i) {
                    const NiPoint3 point = start + direction * static_cast<float>(i);
                    if (blocked(point.x, point.y)) {
                        // If step 37 is the first blocked one, the walk ends at 36; if step 1 is,
                        // it ends at the start.
                        destination = start + direction * static_cast<float>(i - 1);
                        break;
                    }
                }
            }
            m_kDestination = destination;
            m_kLastStart = start;
            std::copy(std::begin(m_aucKeys), std::end(m_aucKeys), std::begin(m_aucLastKeys));
        }
    }
    // Saved before the clearing below, so the first frame without a press can report RELEASED, and
    // only once.
    m_ucActiveLastFrame = m_ucPressed;
    m_ucPressed = 0;
    std::fill(std::begin(m_aucKeys), std::end(m_aucKeys), std::uint8_t{0});
    return result;
}

/*
 * Shows one demo monster walking to and fro under floating numbers, as messages whose bodies are
 * written low byte first at fixed offsets. Start registers the connection in m_runs and returns
 * the opening messages; Tick hands Step to m_runs for the runs that are due. Place, direction and
 * amount follow from the run's point and step number, so Step changes no state.
 */
#include "tools/devserver/DevCombatText.h"

#include "tools/devserver/DevSight.h"

#include <algorithm>

namespace devserver {

namespace {

// The buffer must already hold at + 2 bytes, as nothing here grows it.
void CombatPut16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void CombatPut32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    CombatPut16(bytes, at, static_cast<std::uint16_t>(value));
    CombatPut16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

// A coordinate of the point moved by the offset, at least 0.
std::uint32_t CombatShift(std::uint32_t value, std::int64_t offset) {
    // The sum is signed and 64 bits wide, so 100 moved by -255 becomes -155 and then 0 instead of
    // wrapping.
    return static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::int64_t{value} + offset));
}

// The walker's end (0 west, 1 east).
std::uint32_t CombatWalkerX(std::uint32_t x, int end) {
    // From x = 1000 the ends are 745 and 985. Each end is clamped by itself, so x = 100 gives 0
    // and 85, a shorter walk.
    return CombatShift(x, std::int64_t{DevCombatText::kWalkerOffsetX} +
                              (end ? std::int64_t{DevCombatText::kWalkLength} : 0));
}

std::uint32_t CombatWalkerY(std::uint32_t y) {
    return CombatShift(y, DevCombatText::kWalkerOffsetY);
}

} // namespace

DevReply DevCombatText::Number(std::uint16_t handle, std::uint16_t amount, bool healing) {
    std::vector<std::uint8_t> body(5, 0);
    CombatPut16(body, 0, handle);
    body[2] = healing ? 1 : 0;
    CombatPut16(body, 3, amount);
    return {8, 111, body};
}

DevReply DevCombatText::Banner(std::uint32_t index) {
    std::vector<std::uint8_t> body(4, 0);
    CombatPut32(body, 0, index);
    return {8, 119, body};
}

DevReply DevCombatText::Walk(std::uint16_t handle, std::uint32_t fromX, std::uint32_t fromY,
                             std::uint32_t toX, std::uint32_t toY, std::uint16_t speed) {
    std::vector<std::uint8_t> body(20, 0);
    CombatPut16(body, 0, handle);
    CombatPut32(body, 2, fromX);
    CombatPut32(body, 6, fromY);
    CombatPut32(body, 10, toX);
    CombatPut32(body, 14, toY);
    CombatPut16(body, 18, speed);
    return {8, 24, body};
}

std::uint16_t DevCombatText::AmountOf(int step) {
    // Step 1 gives 1296 and step 2 gives 2533; the final + 1 keeps 0 out.
    return static_cast<std::uint16_t>((static_cast<unsigned>(step) * 1237u + 58u) % 9999u + 1u);
}

std::vector<DevReply> DevCombatText::Start(int connection, std::uint32_t x, std::uint32_t y,
                                           long long nowMs, int paceMs) {
    if (!m_runs.Begin(connection, x, y, nowMs, paceMs)) {
        return {};
    }
    // The walker: a demo monster's record with its own handle and place.
    std::vector<std::uint8_t> walker = DevSight::MobRecord(DevSight::kPlayerCount, x, y);
    // Only the handle, kind and place are overwritten, so these offsets must keep to the layout of
    // DevSight's record.
    CombatPut16(walker, 0, kWalkerHandle);
    CombatPut16(walker, 3, kWalkerMob);
    CombatPut32(walker, 5, CombatWalkerX(x, 0));
    CombatPut32(walker, 9, CombatWalkerY(y));
    std::vector<DevReply> replies = {{7, 8, walker}};
    if (paceMs <= 0) {
        // The still scene: one number of each kind and the first banner.
        replies.push_back(Number(kWalkerHandle, AmountOf(1), false));
        replies.push_back(Number(kWalkerHandle, AmountOf(2), true));
        replies.push_back(Banner(0));
    }
    return replies;
}

std::vector<DevReply> DevCombatText::Step(const Run& run) const {
    // Steps count from 1.
    const int step = run.step + 1;
    std::vector<DevReply> replies;
    // Steps 1, 7 and 13 start a walk, from the west, east and west ends in turn. Step 1 must leave
    // from the west, where Start placed the walker.
    if (step % kStepsPerWalk == 1) {
        // Each walk goes to the other end.
        const int from = (step / kStepsPerWalk) % 2;
        replies.push_back(Walk(kWalkerHandle, CombatWalkerX(run.x, from), CombatWalkerY(run.y),
                               CombatWalkerX(run.x, 1 - from), CombatWalkerY(run.y), kWalkSpeed));
    }
    replies.push_back(Number(kWalkerHandle, AmountOf(step), step % 3 == 0));
    return replies;
}

std::vector<std::pair<int, DevReply>> DevCombatText::Tick(long long nowMs) {
    return m_runs.Tick(nowMs, [this](const Run& run) { return Step(run); });
}

} // namespace devserver

#pragma once
// Generator of "jump.nif": the height curve of an actor's jump. The root holds the node
// "Jump", whose transform controller lifts it from 0 to `peak` at half the rise time and
// back to 0 at the rise time (the controller's end key time), played once.

#include <cstdint>
#include <vector>

namespace jumpnif {

constexpr float kDefaultPeak = 40.0f;
constexpr float kDefaultRiseTime = 0.8f;

std::vector<std::uint8_t> BuildJumpNif(float peak = kDefaultPeak, float riseTime = kDefaultRiseTime);

} // namespace jumpnif

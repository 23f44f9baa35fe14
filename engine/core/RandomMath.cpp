/*
 * Generates repeatable pseudo-random numbers from one shared state and offers an arc cosine that
 * tolerates out-of-range input.
 */
#include "engine/core/RandomMath.h"

#include <cmath>

namespace {
std::uint32_t g_uiRandomState = 1;
} // namespace

std::int32_t ProjectRand() {
    g_uiRandomState = g_uiRandomState * 214013u + 2531011u;
    // From state 1 the new state is 2745024, and its upper half gives 41.
    return static_cast<std::int32_t>((g_uiRandomState >> 16) & 0x7FFFu);
}

void ProjectSeedRand(std::uint32_t uiSeed) {
    g_uiRandomState = uiSeed;
}

float SafeAcos(float x) {
    if (!(x > -1.0f)) { // also a not-a-number
        return 3.14159265358979323846f;
    }
    if (x >= 1.0f) {
        return 0.0f;
    }
    return std::acos(x);
}

float RandomSignedOf(std::int32_t r) {
    // Maps 0 to -1 and kRandomMax to 1.
    return static_cast<float>(static_cast<double>(r) * 2.0 / kRandomMax - 1.0);
}

float RandomSigned() {
    return RandomSignedOf(ProjectRand());
}

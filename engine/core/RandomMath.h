#pragma once
// The project's pseudo-random generator, with the range and behaviour of the C library
// generator the game was made with (0 to 32767, the same sequence for the same seed,
// seed 1 at start), and the small math routines built on it and on the arc cosine.

#include <cstdint>

inline constexpr std::int32_t kRandomMax = 32767;

// The next value of the sequence, 0 to 32767.
std::int32_t ProjectRand();
void ProjectSeedRand(std::uint32_t uiSeed);

// An angle from 0 to pi for any input: pi at or below -1 and for not-a-number, 0 at or
// above 1, otherwise the arc cosine.
float SafeAcos(float x);
// r * 2 / 32767 - 1, worked in double precision: -1 for 0, 1 for 32767, never 0.
float RandomSignedOf(std::int32_t r);
// RandomSignedOf of the generator's next value (one value taken per call).
float RandomSigned();

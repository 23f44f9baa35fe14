/*
 * Defines the run-time type information for TestModifier, derived from NiPSysModifier.
 */
#include "tests/engine/particles/ParticleTestSupport.h"

NiImplementRTTI(TestModifier, NiPSysModifier);

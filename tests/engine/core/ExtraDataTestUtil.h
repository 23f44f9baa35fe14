#pragma once
// The extra-data tests run with the engine's main library started (which registers
// every extra-data kind) and build their files with the shared NIF test support.

#include "engine/core/NiExtraDataKinds.h"

#include "tests/engine/core/NifTestSupport.h"

using ExtraDataTest = EngineTest;

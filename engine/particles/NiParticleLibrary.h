#pragma once
// The particle library's start-up: registers the NIF class names of the particle classes
// with the stream's loader registry, in the library's order.

#include <span>

// Adds the library's init and shut-down to the engine's library registry (once); call
// before NiInit.
void NiRegisterParticleLibrary();

// The init and shut-down themselves (for tests that run the engine piecewise). Each does
// its work once until the other has run.
void NiParticleInit();
void NiParticleShutdown();

// The class names the start-up registers, in registration order.
std::span<const char* const> NiParticleClassNames();

#pragma once
// The animation library's start-up: registers the NIF class names of its classes (and the
// older names that load as them) with the stream's loader registry.

// Adds the library's init and shut-down to the engine's library registry (once); call
// before NiInit.
void NiRegisterAnimationLibrary();

// The init and shut-down themselves (for tests that run the engine piecewise). Each does
// its work once until the other has run.
void NiAnimationInit();
void NiAnimationShutdown();

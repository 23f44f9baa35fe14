#pragma once
// The geometry library's start-up: registers the NIF class names of its classes (and the
// older names that load as them) with the stream's loader registry.

// Adds the library's init and shut-down to the engine's library registry (once); call
// before NiInit.
void NiRegisterGeometryLibrary();

// The init and shut-down themselves (for tests that run the engine piecewise).
void NiGeometryInit();
void NiGeometryShutdown();

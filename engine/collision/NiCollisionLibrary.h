#pragma once
// The collision library's start-up: makes collision data loadable from NIF files under
// the class name "NiCollisionData" (the volume readers and the pair-test tables are
// constants and need no set-up).

// Adds the library's init and shut-down to the engine's library registry (once); call
// before NiInit.
void NiRegisterCollisionLibrary();

// The init and shut-down themselves (for tests that run the engine piecewise). Init
// registers the loader once; shut-down removes it.
void NiCollisionInit();
void NiCollisionShutdown();

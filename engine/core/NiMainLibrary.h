#pragma once
// The engine's main library: the scene graph classes and the loader registry.

// Registers the main library with the start-up registry (once; later calls do nothing).
void NiRegisterMainLibrary();

// Run by NiInit / NiShutdown; each does its work once until the other has run.
void NiMainInit();
void NiMainShutdown();

#pragma once
// The portal library: rooms, room groups, portals and the walls of old files. Its
// start-up registers their class names with the NIF loader ("NiPortal", "NiRoom",
// "NiRoomGroup", and "NiWall", which makes an NiOldWall); its shut-down removes them.

// Adds the library's start-up and shut-down pair to the engine's library registry
// (once; later calls do nothing). The process entry calls it for the libraries it uses.
void NiRegisterPortalLibrary();

// Run by NiInit / NiShutdown; each does its work once until the other has run.
void NiPortalInit();
void NiPortalShutdown();

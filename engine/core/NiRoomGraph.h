#pragma once
// What holds what in a scene with rooms: children, a room's portals and fixtures, a room
// group's shell and rooms are held by reference; a portal looks into its adjoiner
// without holding it. Loading uses these checks so that a damaged file can neither make
// objects hold each other forever (such a file is refused) nor leave a portal looking
// into freed memory.

class NiObject;
class NiStream;

// Whether `target` is `from` or is held, directly or through others, by `from`.
bool NiHoldsOnTo(NiObject* from, const NiObject* target);

// A post-process function of the NIF stream, run on each top object after a load: a
// portal whose adjoiner nothing under the same top object holds loses the adjoiner,
// which would otherwise be freed with the stream while the portal still points at it.
void NiCheckLoadedRoomGraph(NiStream& stream, NiObject* top);

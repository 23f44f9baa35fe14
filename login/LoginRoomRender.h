#pragma once
// One frame of a login road scene (the account screen, character select, creation, the hair
// shop): the scene through its camera, then the windows over it.

class NiCamera;
class NiNode;

namespace LoginRoomRender {

// The room is drawn only with a camera, a root and a renderer; the windows always are.
// With `bScreenEffects` the room goes through the screen-effect chain.
void Draw(NiCamera* pkCamera, NiNode* pkRoot, bool bScreenEffects = false);

} // namespace LoginRoomRender

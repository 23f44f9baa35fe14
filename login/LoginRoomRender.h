#pragma once
// One frame of a login road room (character select, creation, hair shop): the room through
// its camera, then the windows over it.

class NiCamera;
class NiNode;

namespace LoginRoomRender {

// The room is drawn only with a camera, a root and a renderer; the windows always are.
void Draw(NiCamera* pkCamera, NiNode* pkRoot);

} // namespace LoginRoomRender

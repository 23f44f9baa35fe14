#pragma once
// The light of the login road's rooms (character select, creation, hair shop): a node lit
// by an ambient light of the given grey and a white directional light, both switched on
// and affecting only that node, which holds them.

#include "engine/core/NiNode.h"

namespace LoginRoomLights {

NiNodePtr MakeLitNode(float fAmbientGrey);

} // namespace LoginRoomLights

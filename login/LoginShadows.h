#pragma once
// The blob shadows of the screens with a 3D stage (the account screen, the hair shop): the
// node that gives the shadows their multiplying blend, the node "ShadowNode" that gathers
// the ground pieces they are laid on, and the per-frame placement under their casters.

#include "engine/core/NiNode.h"
#include "engine/core/NiPointer.h"

#include <cstdint>
#include <functional>
#include <vector>

class NiAVObject;
class Shadow;

namespace LoginShadows {

// A node whose children multiply what lies under them by their texture (alpha test
// greater than 8, emissive vertex colours, no fog).
NiNode* NewPropertyNode();
// The shadow node's children are replaced by `count` new shadows' decal nodes.
void MakeShadows(NiNode* pkPropertyNode, std::uint32_t uiCount,
                 std::vector<NiPointer<Shadow>>& kShadows);
// A new node "ShadowNode" holding the ground pieces, each taken from its parent.
NiNodePtr GatherGround(const std::vector<NiAVObject*>& kGround);
// Shadow i below the count lies under caster i at the point `pointOf` gives and shows;
// the others hide. The toon outline is off while they are placed.
void Place(const std::vector<NiPointer<Shadow>>& kShadows, std::uint32_t uiCount,
           const std::vector<NiAVObject*>& kCasters,
           const std::function<NiPoint3(NiAVObject*)>& pointOf);

} // namespace LoginShadows

#pragma once
// Writes the small models ground decals take their look from: a top node holding one
// hidden flat square named after the object the decal owners read ("Editable Mesh" for
// the blob shadow, "Plane01" for the skill-area circle), which carries the decal's
// properties: a clamped texture of a disc (or a ring) whose outside is fully
// transparent, optionally alpha blending and both faces drawn.

#include "engine/core/NiNode.h"

#include <cstdint>
#include <string>
#include <vector>

struct DecalModelSpec {
    std::string m_kRootName = "DecalPlane";
    std::string m_kObjectName = "Editable Mesh";
    std::uint32_t m_uiTextureSize = 32;
    std::uint8_t m_aucInner[4] = {40, 40, 40, 255}; // at the centre
    std::uint8_t m_aucOuter[4] = {160, 160, 160, 255}; // at the rim
    // Only the outer quarter of the disc is painted.
    bool m_bRing = false;
    // Source-alpha blending on the object (a shadow takes its blending from its parent).
    bool m_bAlphaBlend = false;
    // Both faces of the decal's triangles drawn.
    bool m_bTwoSided = false;
    // Lit by itself: a white emissive material with the vertex colours ignored, so the
    // texture shows in its own colours whatever the scene's lights (a mark, not a shadow).
    bool m_bSelfLit = false;
};

NiNodePtr BuildDecalModel(const DecalModelSpec& spec);
bool WriteDecalModelNif(const DecalModelSpec& spec, std::vector<std::uint8_t>& bytes,
                        std::string& error);

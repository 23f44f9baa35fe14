#pragma once
// The layout writer: window layout scenes made from a text description
// (LayoutDescription.h) and written through the engine's own NIF stream, the way the
// client reads them. Every quad is a triangle-list geometry of two triangles (TL, TR, BL)
// and (BL, TR, BR) with its picture in a texturing property, so the window framework
// finds its pictures, buttons and text places by name.

#include "engine/core/NiNode.h"
#include "tools/layout/LayoutDescription.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NiTriShape;

// One quad of a layout geometry: where it stands and the corners of its picture in
// texture coordinates.
struct LayoutQuadSpec {
    LayoutRect m_kRect;
    float m_fU0 = 0.0f;
    float m_fV0 = 0.0f;
    float m_fU1 = 1.0f;
    float m_fV1 = 1.0f;
};

// A triangle-list geometry (unnamed, no properties) of the quads, each drawn as the
// triangles (TL, BL, TR) and (BL, BR, TR): counter-clockwise on the screen (y grows
// downwards), the side the interface's camera draws as the front. Geometry a window draws
// as it stands (a masked window's picture, whose shader culls the back) shows only so.
NiPointer<NiTriShape> MakeLayoutQuads(const std::vector<LayoutQuadSpec>& quads);

// The scene of a description: a root node holding the layout's objects in order.
NiNodePtr BuildLayoutScene(const LayoutDescription& description);
// The scene written as NIF bytes by the engine's stream.
bool SaveLayoutScene(NiNode* root, std::vector<std::uint8_t>& bytes, std::string& error);
// Description text to NIF bytes in one step; false with `error` for a bad description.
bool WriteLayoutNif(std::string_view description, std::vector<std::uint8_t>& bytes,
                    std::string& error);
// The same written to a file (through a temporary file and a rename).
bool WriteLayoutFile(std::string_view description, const std::string& path, std::string& error);

// The names of the scene objects at and below `root` (nodes, geometries, cameras),
// depth first in child order; objects without a name are left out.
std::vector<std::string> ListLayoutNames(NiAVObject* root);

#pragma once
// Geometry helpers of the interface: screen quads in pixels for sprites, the conversion of
// a layout scene's quads (triangle lists drawn as two triangles per quad) into screen
// quads, the rectangle of a layout node, and small scene-tree helpers.
//
// Every screen quad made here runs its corners top-left, bottom-left, bottom-right,
// top-right, in pixels relative to the quad's own top-left corner.

#include "engine/core/NiGeometryData.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiTexture.h"
#include "engine/geometry/NiScreenElementsData.h"

#include <cstdint>

class IDirect3DBaseTexture9;

// One quad over the rectangle (x, y, w, h) of a texture of the given size: vertices
// (0, 0), (0, h), (w, h), (w, 0) and the rectangle's texture coordinates (0 when the
// texture size is 0). Bound updated.
NiScreenElementsDataPtr CreateScreenQuad(std::uint32_t uiTexWidth, std::uint32_t uiTexHeight,
                                         std::int32_t x, std::int32_t y, std::int32_t w,
                                         std::int32_t h);
// The same quad over (0, 0, w, h) with no texture coordinates set.
NiScreenElementsDataPtr CreateScreenRect(std::int32_t w, std::int32_t h);
// Empty screen-element data with the settings every interface quad uses (no normals,
// vertex colours, one texture set, growing by one), with room for `usQuads` quads; a
// picture drawn through a mask takes a second texture set.
NiScreenElementsDataPtr NewScreenQuadData(std::uint16_t usQuads = 1, std::uint16_t usTextureSets = 1);

// Converts a layout geometry's quads into screen quads whose common top-left corner is
// the origin; x, y, w, h receive the quads' rectangle in the layout. The source vertices
// are moved by (dx, dy) and then so that its top-left corner lies at the origin (read a
// node's rectangle before building from it). Null for missing data, data that is not an
// indexed triangle list, indices past the vertices, coordinates that are not finite
// pixels, no complete quad, or a group of six indices that misses a corner. Each of the
// `usTextureSets` texture sets takes the layout's coordinates.
NiScreenElementsDataPtr BuildScreenQuads(NiGeometryData* pkData, std::int32_t& x, std::int32_t& y,
                                         std::int32_t& w, std::int32_t& h, float dx = 0.0f,
                                         float dy = 0.0f, std::uint16_t usTextureSets = 1);

// The rectangle of the named geometry's vertices (each edge rounded half up); false when
// the object is missing, is not a geometry, or has no usable vertices.
bool GetLayoutNodeRect(NiAVObject* pkRoot, const char* pcName, std::int32_t& x, std::int32_t& y,
                       std::int32_t& w, std::int32_t& h);

// The first property of the type on the object or, depth first in child order, below it.
NiProperty* FindPropertyInTree(NiAVObject* pkObject, int iType);
// Removes every property of the type from the object and all its descendants.
void RemovePropertyFromTree(NiAVObject* pkObject, int iType);
// Switches every light of the subtree on or off.
void SetLightsSwitch(NiAVObject* pkObject, bool bOn);
// Sets x and y of the object's local translation (z stays); returns the object.
NiAVObject* SetNodePosXY(NiAVObject* pkObject, float x, float y);
// The device texture held by the texture's renderer data; null without a texture, without
// renderer data, or with renderer data of another renderer.
IDirect3DBaseTexture9* GetD3DTexture(const NiTexture* pkTexture);

#pragma once
// Wireframe display geometry of bounding volumes, for inspecting collision set-ups. The
// display is plain scene-graph content: a node holding triangle shapes, with a wireframe
// property, a vertex-colour property that ignores vertex colours and lights with the
// emissive colour only, and a material whose emissive colour is the requested colour.
// The node carries collision data of its own (NOTEST, PROPAGATE_NEVER), so collision
// groups walking the scene never test it or anything below it.
//
// Meshes, with k = 1.05 × scale: a sphere is a once-subdivided icosahedron of radius
// r·k (72 vertices, 80 triangles); a box has its extents times the scale (8, 12); a
// capsule is four rings of 16 vertices and two tips around its segment lengthened by
// k, radius r·k (66, 128), or the sphere mesh of radius r·k for a zero-length segment;
// a half-space is a square in its plane sized by the owner's world bound radius with a
// thin cross along the normal (12, 6); a union is a node holding the meshes of its
// sphere, box and capsule children and a nested node per union child.

class NiAVObject;
class NiBoundingVolume;
class NiColor;
class NiNode;

// A new display node for the volume (no reference held yet), or null for a volume kind
// without a mesh. `owner` is the object the volume belongs to (may be null).
NiNode* CreateBoundingVolumeGeometry(const NiBoundingVolume& volume, const NiColor& color,
                                     float scale, NiAVObject* owner);

// Walks the subtree: a node whose collision data has a model volume gets that volume's
// display as a new child named `name`; with showTriShapeBoxes, a triangle shape tested by
// its triangles gets the display of a box fitted to its vertices, hung under its parent
// with the shape's local transform (and not walked further).
void AttachBoundingVolumeGeometry(NiAVObject* object, const NiColor& color, float scale,
                                  const char* name, bool showTriShapeBoxes);

#pragma once
// Free functions between the game and the engine: loading a NIF file into a node (window
// layouts, model parts and effects are all loaded this way), a one-pixel texture of a
// colour, and finding the first controller of a kind in a tree.

#include "engine/core/NiCamera.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturePalette.h"

#include <cstdint>

// Succeeds only for a file whose single top object is a node; `node` then holds it and
// otherwise is null. The palette, when given, shares textures with other loads. Pixel
// data of the file's textures is released once the renderer has it.
bool LoadNifNode(const char* fileName, NiNodePtr& node, NiTexturePalette* palette = nullptr);
// The same over the bytes of a file already read, which stood at `fileName` (external
// pictures are looked for beside it, as a load of the file looks for them).
bool LoadNifNodeFromMemory(const void* bytes, std::uint32_t size, const char* fileName,
                           NiNodePtr& node, NiTexturePalette* palette = nullptr);

// A new node holding, in top-object order, every top object of the file that is a node or
// a geometry (others are dropped), updated once; null when the file cannot be loaded.
NiNode* LoadNifObject(const char* fileName, NiTexturePalette* palette = nullptr);

// A 1 x 1 RGBA texture of the colour (no mipmaps); null when the renderer refuses it.
NiSourceTexture* CreateSolidColorTexture(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                         std::uint8_t alpha);

// The first geometry of a tree, depth first (children in slot order); false when none.
bool FindFirstGeometry(NiAVObject* object, NiAVObject*& geometry);

// The first camera of a tree, depth first (children in slot order); false when none.
bool FindFirstCamera(NiAVObject* object, NiAVObject*& camera);

// Pixel position (y down) and a depth from 1 at the near plane to 10000 at the far plane
// of a world point seen by `camera` on a screen of the given size; false for a null
// camera or a point behind or too close to it.
bool ProjectToScreen(const NiCamera* camera, float screenWidth, float screenHeight,
                     const NiPoint3& worldPoint, NiPoint3& screenPoint);

// The first controller of the kind: the object's own chain first, then its children in
// slot order, depth first; null when the tree has none.
NiTimeController* FindControllerInTree(NiObjectNET* object, const NiRTTI* type);

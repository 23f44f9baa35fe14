#pragma once
// Writes the models of dropped items: the ground model every item shows (a flat square
// whose texture coordinates span 0..1; the item's icon becomes its picture at run time)
// and the two glows of a large drop, one looping and one played once.

#include "tools/mapgen/TerrainWriter.h"

#include "engine/core/NiNode.h"

#include <string>
#include <utility>
#include <vector>

namespace mapgen {

// The ground model: a square of `side` units lying flat, slightly above the ground.
NiNodePtr BuildGroundItemModel(float side);
// A glow: an additive square of `side` units named "Glow".
NiNodePtr BuildGroundItemGlow(float side);

// "ResItem\GroundItem\GrdNIFLarge.nif", "...\GrdNIFLargeEffect_Loop.nif" and
// "...\GrdNIFLargeEffect_Noloop.nif"; empty when a model cannot be written.
std::vector<MapFile> GroundItemFiles();

// The models as NIF files "<folder><name>.nif"; empty when one cannot be written.
std::vector<MapFile> WriteModelFiles(const std::string& folder,
                                     const std::vector<std::pair<std::string, NiNodePtr>>& models);

} // namespace mapgen

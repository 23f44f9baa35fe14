#pragma once
// The whole-screen polygon of the screen overlays (the blind vignette, the camera fade):
// one four-corner polygon over the rectangle (0, 0, 1, 1) in normalised screen units, lit
// by its vertex colours alone, with an alpha property of the given flags. Drawn at once
// after the windows, in screen space.

#include "engine/core/NiPointer.h"
#include "engine/geometry/NiScreenElements.h"

#include <cstdint>

class NiRenderer;

// With `textureSets` 1 the polygon has texture coordinates (the caller sets them).
NiPointer<NiScreenElements> BuildOverlayQuad(std::uint16_t textureSets, std::uint16_t alphaFlags);
// The polygon's colour (all four corners).
void SetOverlayQuadColor(NiScreenElements& quad, const NiColorA& color);
// The polygon's colour of its first corner; transparent black without one.
NiColorA GetOverlayQuadColor(const NiScreenElements& quad);
// Draws the quad at once in normalised screen space; nothing without a renderer or
// outside a frame.
void DrawOverlayQuad(NiScreenElements& quad, NiRenderer* renderer);

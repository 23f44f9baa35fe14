#pragma once
// The two pictures of a loading frame (the full-screen picture and its progress bar) are
// each one textured four-vertex screen element, drawn without blending and in full
// colour.

#include "engine/core/NiPointer.h"

class NiRenderer;
class NiScreenElements;
class NiTexture;

// An element over the screen rectangle (0..1 coordinates) showing the texture from u = 0
// to `textureRight` and from v = 0 to `textureBottom`.
NiPointer<NiScreenElements> MakeLoadingScreenElement(float left, float top, float width,
                                                     float height, float textureRight,
                                                     NiTexture* texture, float textureBottom = 1.0f);

// Draws the picture and its bar as one whole frame (beginning the frame when none is
// open, clearing everything) and presents it.
void PresentLoadingScreen(NiRenderer* pkRenderer, NiScreenElements* pkPicture,
                          NiScreenElements* pkBar);

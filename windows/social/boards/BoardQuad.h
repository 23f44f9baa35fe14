#pragma once
// The screen quads the boards are made of: a rectangle in pixels relative to its parent
// node (y down) showing a rectangle of a page texture, modulated by a white emissive
// material whose alpha fades the quad.

#include "engine/geometry/NiScreenElements.h"

#include <cstdint>

class BoardPage;
class NiTexture;

struct BoardQuadRect {
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};

// A quad at `kPlace` showing the texels `kTexels` (pixels) of the texture of the given
// size, filtered nearest or bilinear; properties and transforms updated.
NiPointer<NiScreenElements> MakeBoardQuad(NiTexture* pkTexture, int iTexWidth, int iTexHeight,
                                          const BoardQuadRect& kPlace,
                                          const BoardQuadRect& kTexels, bool bBilinear);
// The alpha of the quad's material (kept when it has none).
void SetBoardQuadAlpha(NiAVObject* pkQuad, float fAlpha);
float GetBoardQuadAlpha(const NiAVObject* pkQuad);

// A hidden quad of w x h pixels over the cell at (x, y) of the page (null without a page).
NiPointer<NiScreenElements> MakeCellQuad(const BoardPage* pkPage, int iX, int iY, int iWidth,
                                         int iHeight);
// Takes the quad off its parent, if it has one.
void DetachBoardQuad(NiAVObject* pkQuad);
// Shows the quad with its top-left at (x, y); a quad without a parent is updated at once
// (under a root, the root's pass places it). Or hides it.
void PlaceBoardQuad(NiAVObject* pkQuad, float fX, float fY, float fTime);
void HideBoardQuad(NiAVObject* pkQuad);

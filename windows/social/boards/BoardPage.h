#pragma once
// A page texture the boards draw their texts into: 32-bit texels (ARGB, alpha on top)
// with one level. With a renderer the texels live in the renderer's texture once it was
// made, and a rectangle is written by locking it; before that (and without a renderer:
// tools, tests) the texture keeps its pixel data and the rectangle is written there.

#include "engine/core/NiSourceTexture.h"

#include <cstdint>

class BoardPage {
public:
    // A transparent page; no texture for a side outside 1-4096.
    BoardPage(int iWidth, int iHeight);

    NiSourceTexture* GetTexture() const { return m_spTexture; }
    int GetWidth() const { return m_iWidth; }
    int GetHeight() const { return m_iHeight; }
    bool IsValid() const { return m_spTexture != nullptr; }

    // Writes w x h texels (rows packed, ARGB) at (x, y); false for a rectangle outside the
    // page or when neither copy of the page can be reached.
    bool WriteRect(int x, int y, int w, int h, const std::uint32_t* puiTexels);
    // The texel at (x, y) of the in-memory copy; 0 when there is none or outside.
    std::uint32_t ReadTexel(int x, int y) const;

private:
    NiSourceTexturePtr m_spTexture;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

#pragma once
// A window that shows a picture through a mask: a textured geometry from a layout whose
// base map is the picture (a portrait, say) and whose dark map is the mask (a circular
// frame). It draws with the shared mask shader; its texture matrix pans and zooms the
// picture inside the fixed mask.

#include "engine/core/NiGeometry.h"
#include "ui/RkWin.h"

#include <cstdint>

class NiTexture;

class MaskedWin : public RkWin {
public:
    MaskedWin() = default;
    ~MaskedWin() override;

    // With alpha blending (MaskShader).
    static MaskedWin* New(std::int32_t x, std::int32_t y, NiGeometry* pkGeometry, NiNode* pkParent);
    // Without (MaskShader_NoAlphaBlend).
    static MaskedWin* NewOnNode(std::int32_t x, std::int32_t y, NiGeometry* pkGeometry,
                                NiNode* pkParent);
    // The size is the geometry's vertex extent (each bound rounded half up); a geometry
    // without vertices gives 0 x 0. False without a geometry.
    bool CreateMasked(std::int32_t x, std::int32_t y, NiGeometry* pkGeometry, bool bAlphaBlend,
                      NiNode* pkParent);

    // The picture (base map); the same texture again changes nothing.
    void SetTexture(NiTexture* pkTexture);
    // The mask (dark map); nothing without a texturing property with a dark map.
    void SetMaskTexture(NiTexture* pkTexture);
    // The picture is sampled at (sx u + tx, sy v + ty).
    void SetTexMatrix(float tx, float ty, float sx, float sy);

    NiGeometry* GetGeometry() const { return m_spGeometry; }
    NiTexture* GetTexture() const { return m_pkTexture; }

protected:
    NiGeometryPtr m_spGeometry;
    NiTexture* m_pkTexture = nullptr;
};

NiSmartPointer(MaskedWin);

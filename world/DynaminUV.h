#pragma once
// The icon-atlas shader of dropped items ("ZRDynamicUV"): the renderer's default shader
// with one fixed pass that draws the geometry's base texture through a texture matrix.
// Icon atlases hold 8 x 8 cells; a geometry carrying the integer extra data "*icon" = n
// shows cell n (0 top left, along the rows) over its whole texture coordinates.

#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "platform/D3D9Structs.h"

#include <cstdint>

class NiGeometry;

class DynaminUV : public NiD3DDefaultShader {
    NiDeclareRTTI;

public:
    static constexpr const char* kName = "ZRDynamicUV";
    static constexpr const char* kIconExtraData = "*icon";
    static constexpr std::uint32_t kAtlasCells = 8; // per side

    DynaminUV();

    bool Initialize(NiDX9Renderer* renderer) override;
    // The pass takes the geometry's base texture and the matrix of its icon cell: 1 when
    // the geometry has an icon, 0 (the identity matrix) without one.
    std::uint32_t UpdatePipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                 NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                 NiDynamicEffectState* effects, const NiTransform& world,
                                 const NiBound& bound) override;

    NiD3DPass* GetIconPass() const { return m_spPass; }

    // The texture matrix that maps the coordinates 0..1 onto atlas cell `icon`.
    static D3DMATRIX IconMatrix(std::uint32_t icon);
    // The geometry's "*icon" value; false without one.
    static bool ReadIcon(const NiGeometry* geometry, std::uint32_t& icon);

private:
    void CreatePass();

    NiD3DPassPtr m_spPass;
};

using DynaminUVPtr = NiPointer<DynaminUV>;

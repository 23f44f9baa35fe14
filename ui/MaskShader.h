#pragma once
// The two shared mask shaders of the window framework: the renderer's default shader with
// one fixed pass that draws a picture (base map, through the texture matrix of the
// geometry's "*texmat" extra data: {tx, ty, sx, sy}) multiplied by a mask (dark map).
// Changing the matrix pans and zooms the picture inside the fixed mask. One draws with
// alpha blending ("ZIVerazezu"), the other without ("ZIVerazezu22"); both are made on
// first request and released at shut-down.

#include "engine/renderer_dx9/NiD3DDefaultShader.h"

#include <array>

class NiGeometry;

class MaskShader : public NiD3DDefaultShader {
    NiDeclareRTTI;

public:
    // The shared shader, made on the first call.
    static MaskShader* GetInstance();
    // Releases the shared shader.
    static void ReleaseInstance();
    static bool HasInstance() { return ms_spInstance != nullptr; }

    bool Initialize(NiDX9Renderer* renderer) override;
    // The one pass takes the geometry's base and dark maps and its texture matrix.
    std::uint32_t UpdatePipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                 NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                 NiDynamicEffectState* effects, const NiTransform& world,
                                 const NiBound& bound) override;

    bool IsAlphaBlended() const { return m_bAlphaBlend; }
    NiD3DPass* GetMaskPass() const { return m_spPass; }

    // The four floats {tx, ty, sx, sy} of a geometry's "*texmat"; false without them.
    static bool ReadTexMatrix(const NiGeometry* pkGeometry, std::array<float, 4>& kMatrix);

protected:
    explicit MaskShader(bool bAlphaBlend, const char* pcName);
    void CreatePass();

    NiD3DPassPtr m_spPass;
    bool m_bAlphaBlend = true;

private:
    static NiPointer<MaskShader> ms_spInstance;
};

class MaskShader_NoAlphaBlend : public MaskShader {
    NiDeclareRTTI;

public:
    static MaskShader_NoAlphaBlend* GetInstance();
    static void ReleaseInstance();
    static bool HasInstance() { return ms_spInstance != nullptr; }

private:
    MaskShader_NoAlphaBlend();
    static NiPointer<MaskShader_NoAlphaBlend> ms_spInstance;
};

// Drops both shared shaders.
void ReleaseMaskShaders();

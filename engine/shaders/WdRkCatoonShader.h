#pragma once
// The toon outline shader: a geometry is drawn as the default shader draws it, then once
// more, its back faces pushed outwards along the normals by a vertex program, in a flat
// line colour: an ink line around the silhouette. "RkLine.vsh" draws static geometry,
// "RkAniLine.vsh" skins on the GPU with up to 20 bone matrices. The line's width, colour
// and presence follow the "RTSEV2" settings the geometry carries, and the distance to
// the settings' camera.
//
// Vertex registers of the outline pass (four floats each):
//   c0        (1, -1, 0, 1020.01)              c1   (1/256, 256, 4, 1020.01)
//   c3        line colour                       c4   (line width, 0.5, 0.2, 1)
//   c5        directional light's ambient colour (w 1 once seen)
//   c6        ambient light's colour (w 1 once seen)
//   c10-c13   view x projection (skinned) or world x view x projection (static), transposed
//   c14-c93   bone i at c14 + 4 i: rows (s r0, tx), (s r1, ty), (s r2, tz), (0, 0, 0, 1)

#include "engine/core/NiTArray.h"
#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/renderer_dx9/NiD3DShaderProgram.h"

#include <cstdint>
#include <string>
#include <vector>

class WdRkCatoonShader : public NiD3DDefaultShader {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t MAX_BONES = 20;
    static constexpr std::uint32_t BONE_REGISTER = 14;

    // The folder gets a trailing '\' unless its last backslash already ends it.
    explicit WdRkCatoonShader(const char* folder);
    ~WdRkCatoonShader() override;

    // The default shader's set-up, then the two programs and the outline pass.
    bool Initialize(NiDX9Renderer* renderer) override;
    // Gives the outline pass the program and a new constant map for the geometry's kind.
    bool SetupGeometry(NiGeometry* geometry) override;
    // Bone matrices of a skinned geometry, then the default shader's step.
    std::uint32_t PreProcessPipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                     NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                     NiDynamicEffectState* effects, const NiTransform& world,
                                     const NiBound& bound) override;
    // The default passes, then the outline pass when the settings and distance allow.
    std::uint32_t UpdatePipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                 NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                 NiDynamicEffectState* effects, const NiTransform& world,
                                 const NiBound& bound) override;
    std::uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin,
                                       NiSkinPartition::Partition* partition,
                                       NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                       NiDynamicEffectState* effects, const NiTransform& world,
                                       const NiBound& bound) override;
    std::uint32_t SetupShaderPrograms(NiGeometry* geometry, NiSkinInstance* skin,
                                      NiSkinPartition::Partition* partition,
                                      NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                      NiDynamicEffectState* effects, const NiTransform& world,
                                      const NiBound& bound) override;
    // Both programs hear of the device loss and reset before the default shader does.
    void HandleLostDevice() override;
    void HandleResetDevice() override;

    const std::string& GetFolder() const { return m_kFolder; }
    NiD3DVertexShader* GetSkinnedProgram() const { return m_spSkinnedProgram; }
    NiD3DVertexShader* GetStaticProgram() const { return m_spStaticProgram; }
    NiD3DPass* GetOutlinePass() const { return m_spOutlinePass; }
    // The outline pass's index for the current geometry (the pass count when absent).
    std::uint32_t GetOutlinePassIndex() const { return m_uiOutlinePass; }
    bool HasOutlinePass() const { return m_bOutline; }
    const float* GetLineColor() const { return m_afLineColor; }
    const float* GetLineParameters() const { return m_afLineParameters; }
    const float* GetLightColor() const { return m_afLightColor; }
    const float* GetAmbientColor() const { return m_afAmbientColor; }
    const float* GetBoneBlock() const { return m_afBones.data(); }
    NiD3DShaderConstantMap* GetSkinnedMap() const;
    NiD3DShaderConstantMap* GetStaticMap() const;

private:
    bool IsOutlinePass() const { return m_bOutline && m_uiCurrentPass == m_uiOutlinePass; }
    void BuildOutlinePass();
    NiD3DShaderConstantMap* MakeMap(bool skinned);

    std::string m_kFolder;
    std::string m_kPath;
    float m_afLineColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afLineParameters[4] = {0.002f, 0.5f, 0.2f, 1.0f};
    float m_afLightColor[4] = {};
    float m_afAmbientColor[4] = {};
    NiD3DPassPtr m_spOutlinePass;
    NiD3DVertexShaderPtr m_spSkinnedProgram;
    NiD3DVertexShaderPtr m_spStaticProgram;
    NiPointer<NiD3DShaderConstantMap> m_spSkinnedMap;
    NiPointer<NiD3DShaderConstantMap> m_spStaticMap;
    std::uint32_t m_uiOutlinePass = 0;
    bool m_bOutline = false;
    bool m_bSkinned = false;
    std::vector<float> m_afBones; // MAX_BONES matrices of 16 floats, as the registers get them
    std::vector<float> m_kBoneMatrices; // every bone of the current skin, 16 floats each
};

using WdRkCatoonShaderPtr = NiPointer<WdRkCatoonShader>;

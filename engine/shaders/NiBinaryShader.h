#pragma once
// The renderable shader made from one implementation of a binary shader file. Beyond the
// passes it builds it creates its vertex and pixel programs at initialisation, gives the
// geometry it is attached to an alpha property and a time controller when its states and
// constants ask for them, takes each stage's texture from the geometry's texturing
// property or texture effects on every draw, and sends the bone matrices of skinned
// geometry with many bones per partition.

#include "engine/core/NiTArray.h"
#include "engine/renderer_dx9/NiD3DShader.h"
#include "engine/shaders/NSBUserDefinedDataSet.h"

#include <cstdint>

class NiTexturingProperty;

class NiBinaryShader : public NiD3DShader {
    NiDeclareRTTI;

public:
    NiBinaryShader();
    ~NiBinaryShader() override;

    bool SetupGeometry(NiGeometry* geometry) override;
    // Creates every pass's programs once; failed programs leave their pass without one.
    bool Initialize(NiDX9Renderer* renderer) override;
    std::uint32_t UpdatePipeline(NiGeometry* geometry, NiSkinInstance* skin,
                                 NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                 NiDynamicEffectState* effects, const NiTransform& world,
                                 const NiBound& bound) override;
    std::uint32_t SetupTransformations(NiGeometry* geometry, NiSkinInstance* skin,
                                       NiSkinPartition::Partition* partition,
                                       NiDX9GeometryBufferData* buffer, NiPropertyState* properties,
                                       NiDynamicEffectState* effects, const NiTransform& world,
                                       const NiBound& bound) override;

    // Stores the pass at the index (the pass count grows when the slot was empty) and
    // sizes the pass user data to the pass count.
    void InsertPass(std::uint32_t index, NiD3DPass* pass);

    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBonesPerPartition(std::uint32_t bones) { m_uiBonesPerPartition = bones; }
    std::uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneMatrixRegisters(std::uint32_t registers) { m_uiBoneMatrixRegisters = registers; }
    std::uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBoneCalcMethod(std::uint32_t method) { m_uiBoneCalcMethod = method; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentMethod(std::uint32_t method) { m_uiBinormalTangentMethod = method; }

    NSBUserDefinedDataSet* GetShaderUserDefinedDataSet() const { return m_spShaderUserData; }
    void SetShaderUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spShaderUserData = set; }
    NSBUserDefinedDataSet* GetImplementationUserDefinedDataSet() const {
        return m_spImplementationUserData;
    }
    void SetImplementationUserDefinedDataSet(NSBUserDefinedDataSet* set) {
        m_spImplementationUserData = set;
    }
    NSBUserDefinedDataSet* GetPassUserDefinedDataSet(std::uint32_t pass) const {
        return m_kPassUserData.GetAt(pass);
    }
    void SetPassUserDefinedDataSet(std::uint32_t pass, NSBUserDefinedDataSet* set);

    // Takes the stage's texture (and clamp and filter modes) from the texturing property
    // or the texture effect its flags name, and resolves its use-map-value samplers.
    void SetupObjectTexture(NiD3DTextureStage& stage, NiTexturingProperty* texturing,
                            NiDynamicEffectState* effects) const;

private:
    bool CreateVertexShader(NiD3DPass& pass);
    bool CreatePixelShader(NiD3DPass& pass);
    void AttachAlphaProperty(NiGeometry& geometry) const;
    bool UsesTime() const;
    void SendBoneMatrices(NiSkinInstance* skin, const NiTransform& world);

    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    std::uint32_t m_uiBoneCalcMethod = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    NSBUserDefinedDataSetPtr m_spShaderUserData;
    NSBUserDefinedDataSetPtr m_spImplementationUserData;
    NiTArray<NSBUserDefinedDataSetPtr> m_kPassUserData{0, 1};
};

NiSmartPointer(NiBinaryShader);

#pragma once
// One way to render a binary shader on a class of hardware: the hardware it requires,
// an optional shader class name, the packing definition it draws with, shader-wide
// render states and constant maps, and its passes in order.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiTArray.h"
#include "engine/shaders/NSBConstantMap.h"
#include "engine/shaders/NSBPass.h"
#include "engine/shaders/NSBStateGroup.h"
#include "engine/shaders/NSBUserDefinedDataSet.h"

#include <cstdint>
#include <memory>

class NiBinaryShader;
class NiBinaryStream;
class NiShaderDesc;

struct NSBHardwareRequirements {
    // Binormal-tangent methods.
    static constexpr std::uint32_t NBT_NONE = 0;
    static constexpr std::uint32_t NBT_ENGINE = 0x1000;
    static constexpr std::uint32_t NBT_ATI = 0x3000;

    // Direct3D version tokens (0xFFFF0200 is pixel shader 2.0); 0 asks for none.
    std::uint32_t m_uiPSVersion = 0;
    std::uint32_t m_uiVSVersion = 0;
    std::uint32_t m_uiUserVersion = 0;
    // Bit 2 "DX9", bit 8 "XENON"; 0 any platform.
    std::uint32_t m_uiPlatformFlags = 0;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    std::uint32_t m_uiBonesPerPartition = 0;
    // 3 or 4 rows a bone matrix takes.
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    // 1 for the "BoneMatrix" mappings (world space), 0 for the "SkinBoneMatrix" ones.
    std::uint32_t m_uiBoneCalcMethod = 0;
    std::uint32_t m_uiBinormalTangentMethod = NBT_NONE;
    bool m_bSoftwareVPAcceptable = false;
    bool m_bSoftwareVPRequired = false;

    bool SaveBinary(NiBinaryStream& stream) const;
    bool LoadBinary(NiBinaryStream& stream);
};

class NSBImplementation {
public:
    NSBImplementation();
    ~NSBImplementation();
    NSBImplementation(const NSBImplementation&) = delete;
    NSBImplementation& operator=(const NSBImplementation&) = delete;

    const char* GetName() const { return m_kName.Get(); }
    void SetName(const char* name);
    const char* GetDesc() const { return m_kDesc.Get(); }
    void SetDesc(const char* description);
    const char* GetClassName() const { return m_kClassName.Get(); }
    void SetClassName(const char* name);
    const char* GetPackingDef() const { return m_kPackingDef.Get(); }
    void SetPackingDef(const char* name);
    std::int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(std::int32_t index) { m_iIndex = index; }
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserData; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* set) { m_spUserData = set; }

    // Made on first request.
    NSBHardwareRequirements* GetRequirements();
    NSBStateGroup* GetRenderStateGroup();
    NSBConstantMap* GetPixelConstantMap();
    NSBConstantMap* GetVertexConstantMap();
    NSBHardwareRequirements* FindRequirements() const { return m_pkRequirements.get(); }
    // What the implementation requires, made nowhere: its requirements (none given: all
    // zero), software vertex processing required too when a pass read from a file runs
    // its vertex programs in software. Reading a file keeps the requirements it gives as
    // they are, so that the file saves back unchanged.
    NSBHardwareRequirements GetEffectiveRequirements() const;
    NSBStateGroup* FindRenderStateGroup() const { return m_pkRenderStates.get(); }
    NSBConstantMap* FindPixelConstantMap() const { return m_spPixelMap; }
    NSBConstantMap* FindVertexConstantMap() const { return m_spVertexMap; }

    // The pass at the index, or with `create` a new one stored there.
    NSBPass* GetPass(std::uint32_t index, bool create);
    std::uint32_t GetPassCount() const { return m_kPasses.GetSize(); }

    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool software) { m_bSoftwareVP = software; }

    bool SaveBinary(NiBinaryStream& stream);
    bool LoadBinary(NiBinaryStream& stream);

    // Fills the binary shader: flags and skinning from the requirements, shader-wide
    // constant maps and render states, then one Direct3D pass per pass (numbered without
    // gaps). False when a part fails.
    bool SetupNiBinaryShader(NiBinaryShader& shader, NiShaderDesc* description);

private:
    void DeletePasses();

    NiHeapString m_kName;
    NiHeapString m_kDesc;
    NiHeapString m_kClassName;
    std::int32_t m_iIndex = -1;
    std::unique_ptr<NSBHardwareRequirements> m_pkRequirements;
    NSBUserDefinedDataSetPtr m_spUserData;
    NiHeapString m_kPackingDef;
    std::unique_ptr<NSBStateGroup> m_pkRenderStates;
    NSBConstantMapPtr m_spPixelMap;
    NSBConstantMapPtr m_spVertexMap;
    NiTArray<NSBPass*> m_kPasses{4, 1};
    bool m_bSoftwareVP = false;
    bool m_bPassesNeedSoftwareVP = false;
};

#pragma once
// The hardware a shader (or one of its implementations) needs: pixel-shader,
// vertex-shader and user version ranges, platforms, bones per partition, the
// binormal-tangent method and whether software vertex processing is acceptable or
// required.
//
// Versions are Direct3D version tokens (0xFFFF0200 for pixel shader 2.0). A new
// description has empty ranges (minimum 0xFFFFFFFF, maximum 0), so the first version
// added sets both bounds and every later one widens them.

#include "engine/shaders/NiShaderDescBase.h"

#include <cstdint>

class NiShaderRequirementDesc : public NiShaderDescBase {
public:
    // Platform flags.
    static constexpr std::uint32_t PLATFORM_DX9 = 0x2;
    static constexpr std::uint32_t PLATFORM_XENON = 0x8;

    NiShaderRequirementDesc() = default;

    virtual std::uint32_t GetMinPixelShaderVersion() const { return m_uiMinPixelShaderVersion; }
    virtual std::uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPixelShaderVersion; }
    virtual std::uint32_t GetMinVertexShaderVersion() const { return m_uiMinVertexShaderVersion; }
    virtual std::uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVertexShaderVersion; }
    virtual std::uint32_t GetMinUserVersion() const { return m_uiMinUserVersion; }
    virtual std::uint32_t GetMaxUserVersion() const { return m_uiMaxUserVersion; }
    virtual std::uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }

    virtual bool IsDX9Supported() const { return (m_uiPlatformFlags & PLATFORM_DX9) != 0; }
    virtual bool IsXenonSupported() const { return (m_uiPlatformFlags & PLATFORM_XENON) != 0; }

    // Each widens its range to take in the version.
    virtual void AddPixelShaderVersion(std::uint32_t version);
    virtual void AddVertexShaderVersion(std::uint32_t version);
    virtual void AddUserVersion(std::uint32_t version);

    virtual void AddPlatformFlags(std::uint32_t flags) { m_uiPlatformFlags |= flags; }
    virtual void RemovePlatformFlags(std::uint32_t flags) { m_uiPlatformFlags &= ~flags; }
    virtual void SetDX9Supported(bool supported);
    virtual void SetXenonSupported(bool supported);

    virtual void SetBonesPerPartition(std::uint32_t bones) { m_uiBonesPerPartition = bones; }
    virtual void SetBinormalTangentMethod(std::uint32_t method) {
        m_uiBinormalTangentMethod = method;
    }
    virtual void SetSoftwareVertexProcessingAcceptable(bool acceptable) {
        m_bSoftwareVPAcceptable = acceptable;
    }
    virtual void SetSoftwareVertexProcessingRequired(bool required) {
        m_bSoftwareVPRequired = required;
    }

    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    bool GetSoftwareVertexProcessingAcceptable() const { return m_bSoftwareVPAcceptable; }
    bool GetSoftwareVertexProcessingRequired() const { return m_bSoftwareVPRequired; }

private:
    std::uint32_t m_uiMinPixelShaderVersion = 0xFFFFFFFFu;
    std::uint32_t m_uiMaxPixelShaderVersion = 0;
    std::uint32_t m_uiMinVertexShaderVersion = 0xFFFFFFFFu;
    std::uint32_t m_uiMaxVertexShaderVersion = 0;
    std::uint32_t m_uiMinUserVersion = 0xFFFFFFFFu;
    std::uint32_t m_uiMaxUserVersion = 0;
    std::uint32_t m_uiPlatformFlags = 0;
    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    bool m_bSoftwareVPAcceptable = false;
    bool m_bSoftwareVPRequired = false;
};

NiSmartPointer(NiShaderRequirementDesc);

/*
 * Collects version ranges and platform bits, with one helper widening the three ranges and another
 * switching single flags without touching the rest.
 */
#include "engine/shaders/NiShaderRequirementDesc.h"

namespace {
// The two tests are independent because the first version must set both bounds: from 0xFFFFFFFF
// and 0, adding 0xFFFF0200 makes both equal to it, and adding 0xFFFF0300 then raises only the
// maximum.
void Widen(std::uint32_t& low, std::uint32_t& high, std::uint32_t version) {
    if (low > version) {
        low = version;
    }
    if (high < version) {
        high = version;
    }
}

void SetFlag(std::uint32_t& flags, std::uint32_t flag, bool on) {
    flags = on ? (flags | flag) : (flags & ~flag);
}
} // namespace

void NiShaderRequirementDesc::AddPixelShaderVersion(std::uint32_t version) {
    Widen(m_uiMinPixelShaderVersion, m_uiMaxPixelShaderVersion, version);
}

void NiShaderRequirementDesc::AddVertexShaderVersion(std::uint32_t version) {
    Widen(m_uiMinVertexShaderVersion, m_uiMaxVertexShaderVersion, version);
}

void NiShaderRequirementDesc::AddUserVersion(std::uint32_t version) {
    Widen(m_uiMinUserVersion, m_uiMaxUserVersion, version);
}

void NiShaderRequirementDesc::SetDX9Supported(bool supported) {
    SetFlag(m_uiPlatformFlags, PLATFORM_DX9, supported);
}

void NiShaderRequirementDesc::SetXenonSupported(bool supported) {
    SetFlag(m_uiPlatformFlags, PLATFORM_XENON, supported);
}

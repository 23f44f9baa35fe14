/*
 * Queries the device's capabilities once, rejects devices that cannot multi-texture in a single
 * pass, and turns the rest into the limits and flags that the renderer works with. The results go
 * to renderer members, to m_kShaderCaps and to the static limits of NiD3DPass, so this must run
 * before code that relies on any of them, such as CreateBufferManagers.
 */
#include "engine/renderer_dx9/NiD3DPass.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

// Returns false, with the last error string set and a trace written, when the query fails or fewer
// than two blend stages or simultaneous textures are offered.
bool NiDX9Renderer::InitializeDeviceCaps(const D3DPRESENT_PARAMETERS& parameters) {
    if (Failed(m_pkD3DDevice9->GetDeviceCaps(&m_kD3DCaps9))) {
        SetLastErrorString("Creation failed: Could not query device caps");
        NiDX9Trace("NiDX9Renderer::Initialize> Could not query device caps - FAILING\n");
        return false;
    }
    if (m_kD3DCaps9.MaxTextureBlendStages < 2 || m_kD3DCaps9.MaxSimultaneousTextures < 2) {
        SetLastErrorString("Creation failed: Device does not support single-pass multi-texture");
        NiDX9Trace("NiDX9Renderer::Initialize> Device does not support single-pass "
                   "multi-texture - FAILING\n");
        return false;
    }

    const std::uint32_t textureCaps = m_kD3DCaps9.TextureCaps;
    // A clear POW2 bit means textures of any size, so it is tested first; the conditional bit
    // counts only when POW2 is set. Each branch assigns the flags outright, dropping older ones,
    // so the skinning flag has to be added afterwards.
    if ((textureCaps & D3DPTEXTURECAPS_POW2) == 0) {
        m_uiRendFlags = CAPS_NONPOW2_TEXT;
    } else if (textureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL) {
        m_uiRendFlags = CAPS_NONPOW2_CONDITIONAL_TEXT;
    } else {
        m_uiRendFlags = 0;
    }

    // Software processing blends four matrices whatever the hardware reports.
    m_uiMaxVertexBlendMatrices =
        (m_bSWVertexCapable && !m_bSWVertexSwitchable) ? 4 : m_kD3DCaps9.MaxVertexBlendMatrices;
    // Four matrices are the threshold: a device reporting 3 gets no skinning flag unless the
    // software case above raised the count to 4.
    if (m_uiMaxVertexBlendMatrices >= 4) {
        m_uiRendFlags |= CAPS_HARDWARESKINNING;
    }

    m_uiMaxStreams = m_kD3DCaps9.MaxStreams;
    m_uiMaxPixelShaderVersion = m_kD3DCaps9.PixelShaderVersion;
    m_uiMaxVertexShaderVersion = m_kD3DCaps9.VertexShaderVersion;
    m_bDynamicTexturesCapable = (m_kD3DCaps9.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    m_bMipmapCubeMaps = (textureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0;

    // A multisampled back buffer limits rendering to one target, whatever the device reports.
    m_uiMaxNumRenderTargets =
        parameters.MultiSampleType != D3DMULTISAMPLE_NONE ? 1 : m_kD3DCaps9.NumSimultaneousRTs;
    m_bIndependentBitDepths =
        (m_kD3DCaps9.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    m_bMRTPostPixelShaderBlending =
        (m_kD3DCaps9.PrimitiveMiscCaps & D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING) != 0;

    m_kShaderCaps.m_uiMaxPixelShaderVersion = m_kD3DCaps9.PixelShaderVersion;
    m_kShaderCaps.m_uiMinPixelShaderVersion = D3DPS_VERSION(0, 0);
    m_kShaderCaps.m_uiPixelShaderVersion = m_kD3DCaps9.PixelShaderVersion;
    m_kShaderCaps.m_uiMaxVertexShaderVersion = m_kD3DCaps9.VertexShaderVersion;
    m_kShaderCaps.m_uiMinVertexShaderVersion = D3DVS_VERSION(0, 0);
    m_kShaderCaps.m_uiVertexShaderVersion = m_kD3DCaps9.VertexShaderVersion;
    m_kShaderCaps.m_uiMaxUserVersion = D3DVS_VERSION(0, 0);
    m_kShaderCaps.m_uiMinUserVersion = D3DVS_VERSION(0, 0);
    m_kShaderCaps.m_uiUserVersion = D3DVS_VERSION(0, 0);
    m_kShaderCaps.m_uiPlatform = 2;

    // Limits of the shader passes: pixel shaders 2.0 and up sample from 16 stages.
    m_uiMaxTextureBlendStages = m_kD3DCaps9.MaxTextureBlendStages;
    // The packed version has the major number in the higher bits, so a plain comparison works. A
    // 1.4 device with 8 blend stages gets 8 samplers, a 2.0 device gets 16.
    m_uiMaxSimultaneousTextures = m_kD3DCaps9.MaxSimultaneousTextures;
    m_uiMaxSamplers = m_kD3DCaps9.PixelShaderVersion >= D3DPS_VERSION(2, 0)
                          ? 16
                          : m_kD3DCaps9.MaxTextureBlendStages;
    // The passes keep these limits statically, so they are handed over only after the members hold
    // their final values.
    NiD3DPass::SetMaxTextureStages(m_uiMaxTextureBlendStages);
    NiD3DPass::SetMaxSimultaneousTextures(m_uiMaxSimultaneousTextures);
    NiD3DPass::SetMaxSamplerStages(m_uiMaxSamplers);
    NiD3DTextureStage::InitializeTables((m_kD3DCaps9.TextureCaps & D3DPTEXTURECAPS_PROJECTED) != 0);
    return true;
}

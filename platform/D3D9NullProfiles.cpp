/*
 * Builds fixed capability descriptions for a null Direct3D 9 device and looks them up by name. The
 * modern, old and minimal builders let CommonCaps write a shared base and then assign their own
 * values over it, while the mixed-VP builder starts from a finished modern profile and changes
 * parts of it. The results go into one table that is built on the first lookup and then kept, so
 * pointers handed out remain usable while the program runs. The call log's prefix search at the
 * end shares no state with the profiles.
 */
#include "platform/D3D9NullDevice.h"

#include <array>

namespace platform {
namespace {

// A mask, not a list of values: a caller tests one interval bit against it. MakeModern uses it and
// MakeMixedVP inherits it; the other two builders name their two intervals themselves.
constexpr std::uint32_t kAllIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE |
                                        D3DPRESENT_INTERVAL_TWO | D3DPRESENT_INTERVAL_THREE |
                                        D3DPRESENT_INTERVAL_FOUR;
// Each builder starts its PrimitiveMiscCaps from these bits, so depth-write control and all three
// cull modes are present in every profile.
constexpr std::uint32_t kCullAndMask =
    D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW;

// Assigns whole fields rather than adding bits, so it has to run before a builder's own settings;
// called later it would undo them. MakeMinimal depends on this order when it replaces RasterCaps
// and TextureAddressCaps. Fields not named here are left as they were.
void CommonCaps(D3DCAPS9& caps) {
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.MaxTextureRepeat = 8192;
    caps.MaxTextureAspectRatio = 8192;
    caps.MaxVertexW = 1.0e10f;
    caps.MaxPrimitiveCount = 0xFFFFF;
    // A limit above 0xFFFF is how Direct3D 9 reports that 32-bit indices work. No builder
    // overrides it, so even the minimal profile reports them.
    caps.MaxVertexIndex = 0xFFFFFF;
    caps.MaxStreamStride = 255;
    caps.MaxPointSize = 64.0f;
    caps.MasterAdapterOrdinal = 0;
    caps.NumberOfAdaptersInGroup = 1;
    // Vertex fog with ranges; table fog in eye depth (W); every address mode.
    caps.RasterCaps = D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_FOGTABLE |
                      D3DPRASTERCAPS_WFOG;
    caps.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR |
                              D3DPTADDRESSCAPS_CLAMP | D3DPTADDRESSCAPS_BORDER;
}

// A shader-model-3 card of its time: everything the renderer can use.
D3D9NullProfile MakeModern() {
    // MakeMixedVP copies this result, so a change here also reaches that profile unless the same
    // field is overwritten there. The old and minimal profiles are not affected.
    D3D9NullProfile p;
    p.m_kName = "modern";
    p.m_kDescription = "Null Device Modern Adapter";
    D3DCAPS9& c = p.m_kCaps;
    CommonCaps(c);
    c.Caps2 = D3DCAPS2_FULLSCREENGAMMA | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANAUTOGENMIPMAP;
    c.PresentationIntervals = kAllIntervals;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    // The independent write masks and the two MRT bits only matter together with
    // NumSimultaneousRTs above 1, which is set to 4 below.
    c.PrimitiveMiscCaps = kCullAndMask | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_TSSARGTEMP |
                          D3DPMISCCAPS_BLENDOP | D3DPMISCCAPS_INDEPENDENTWRITEMASKS |
                          D3DPMISCCAPS_PERSTAGECONSTANT | D3DPMISCCAPS_SEPARATEALPHABLEND |
                          D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS |
                          D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING;
    // Neither POW2 nor NONPOW2CONDITIONAL is set, and in Direct3D 9 that absence is what allows
    // textures of any size without conditions.
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA |
                    D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP |
                    D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP |
                    D3DPTEXTURECAPS_MIPVOLUMEMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    c.MaxTextureWidth = c.MaxTextureHeight = 4096;
    // Goes with the VOLUMEMAP bit above; the old and minimal profiles set neither.
    c.MaxVolumeExtent = 512;
    c.MaxAnisotropy = 16;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.TextureOpCaps = D3DTEXOPCAPS_BASIC | D3DTEXOPCAPS_BLENDTEXTUREALPHA | D3DTEXOPCAPS_BUMPENVMAP |
                      D3DTEXOPCAPS_BUMPENVMAPLUMINANCE;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 4;
    // Zero means no indexed vertex blending, although four matrices may be blended by position.
    c.MaxVertexBlendMatrixIndex = 0;
    c.MaxStreams = 16;
    c.VertexShaderVersion = D3DVS_VERSION(3, 0);
    c.MaxVertexShaderConst = 256;
    c.VS20Caps.DynamicFlowControlDepth = 24;
    c.PS20Caps.DynamicFlowControlDepth = 24;
    c.PixelShaderVersion = D3DPS_VERSION(3, 0);
    c.PixelShader1xMaxValue = 65504.0f;
    c.NumSimultaneousRTs = 4;
    p.m_kTextureFormats = {D3DFMT_X1R5G5B5,
                           D3DFMT_R5G6B5,
                           D3DFMT_X8R8G8B8,
                           D3DFMT_A1R5G5B5,
                           D3DFMT_A4R4G4B4,
                           D3DFMT_A8R8G8B8,
                           D3DFMT_DXT1,
                           D3DFMT_DXT3,
                           D3DFMT_DXT5,
                           D3DFMT_V8U8,
                           D3DFMT_L6V5U5,
                           D3DFMT_X8L8V8U8,
                           D3DFMT_L8,
                           D3DFMT_A8,
                           D3DFMT_R16F,
                           D3DFMT_G16R16F,
                           D3DFMT_A16B16G16R16F,
                           D3DFMT_R32F,
                           D3DFMT_G32R32F,
                           D3DFMT_A32B32G32R32F,
                           D3DFMT_A8L8,
                           D3DFMT_Q8W8V8U8,
                           D3DFMT_V16U16,
                           D3DFMT_G16R16,
                           D3DFMT_A2R10G10B10,
                           D3DFMT_L16};
    // Every format here is in the texture list too, so whatever is rendered can be sampled
    // afterwards. The DXT, bump and luminance formats are textures only.
    p.m_kRenderTargetFormats = {D3DFMT_X8R8G8B8,   D3DFMT_A8R8G8B8, D3DFMT_R5G6B5,
                                D3DFMT_X1R5G5B5,   D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4,
                                D3DFMT_R16F,       D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F,
                                D3DFMT_R32F,       D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F,
                                D3DFMT_A2R10G10B10};
    p.m_kDepthFormats = {D3DFMT_D16_LOCKABLE, D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    // Non-maskable with three quality levels, 2, 4 and 8 samples.
    p.m_uiMultiSampleTypes = 0x1 | 0x2 | 0x8 | 0x80;
    // Direct3D numbers quality levels from zero, so a count of 3 stands for levels 0 to 2.
    p.m_uiNonMaskableQualityLevels = 3;
    return p;
}

// A card of the shader-model-1 generation: no pure device, conditional non-power-of-two
// textures, one render target.
D3D9NullProfile MakeOld() {
    // Built from CommonCaps and not from the modern profile, so each feature beyond the shared
    // base has to be listed here.
    D3D9NullProfile p;
    p.m_kName = "old";
    p.m_kDescription = "Null Device Old Adapter";
    D3DCAPS9& c = p.m_kCaps;
    CommonCaps(c);
    c.Caps2 = D3DCAPS2_FULLSCREENGAMMA;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    c.PrimitiveMiscCaps = kCullAndMask | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
    // POW2 together with NONPOW2CONDITIONAL means other sizes are accepted only under restrictions
    // such as clamped addressing and no mipmaps. Cube maps carry their own POW2 bit and get no
    // such exception. Volume textures are not offered.
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
                    D3DPTEXTURECAPS_NONPOW2CONDITIONAL | D3DPTEXTURECAPS_PROJECTED |
                    D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPCUBEMAP |
                    D3DPTEXTURECAPS_CUBEMAP_POW2;
    c.MaxTextureWidth = c.MaxTextureHeight = 2048;
    c.MaxAnisotropy = 2;
    c.MaxTextureBlendStages = 8;
    // Fewer than the eight blend stages above: a stage setup is limited by both numbers, so at
    // most four different textures can be bound across the stages.
    c.MaxSimultaneousTextures = 4;
    // No bump mapping of either kind.
    c.TextureOpCaps = D3DTEXOPCAPS_BASIC | D3DTEXOPCAPS_BLENDTEXTUREALPHA;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 4;
    c.MaxStreams = 16;
    c.VertexShaderVersion = D3DVS_VERSION(1, 1);
    c.MaxVertexShaderConst = 96;
    c.PixelShaderVersion = D3DPS_VERSION(1, 3);
    // Limits ps_1_x arithmetic to the range -1 to 1, where the modern profile reports 65504.
    c.PixelShader1xMaxValue = 1.0f;
    c.NumSimultaneousRTs = 1;
    p.m_uiVertexProcessing =
        D3D9NullProfile::VP_HARDWARE | D3D9NullProfile::VP_MIXED | D3D9NullProfile::VP_SOFTWARE;
    // V8U8, X8L8V8U8 and Q8W8V8U8 are listed although no bump operation is, so a format being
    // present does not show that bump mapping works; TextureOpCaps has to be checked as well.
    p.m_kTextureFormats = {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,   D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5,
                           D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_DXT1,     D3DFMT_DXT3,
                           D3DFMT_DXT5,     D3DFMT_V8U8,     D3DFMT_X8L8V8U8, D3DFMT_L8,
                           D3DFMT_A8,       D3DFMT_Q8W8V8U8, D3DFMT_A8L8};
    p.m_kRenderTargetFormats = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    p.m_kDepthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8};
    p.m_bDepthMatchesColourBits = true;
    // Bit n-1 stands for n samples: 0x8 is 1 << 3, hence four. Without 0x80 there is no
    // eight-sample mode.
    p.m_uiMultiSampleTypes = 0x1 | 0x2 | 0x8;
    p.m_uiNonMaskableQualityLevels = 2;
    return p;
}

// A card whose hardware vertex processing is not usable alone: mixed or software only.
D3D9NullProfile MakeMixedVP() {
    // Whatever is not overwritten below stays modern, for example the 4096 texture size, the four
    // render targets and the texture format list.
    D3D9NullProfile p = MakeModern();
    p.m_kName = "mixed-VP";
    p.m_kDescription = "Null Device Mixed-VP Adapter";
    D3DCAPS9& c = p.m_kCaps;
    // Plain assignment removes the pure-device bit, since a pure device needs hardware vertex
    // processing on its own. The transform bit stays because mixed processing still uses the
    // hardware.
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    // Adds to the modern bits instead of replacing them, so volume and cube maps remain while
    // sizes become restricted.
    c.TextureCaps |= D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    // Starts again from the base mask, which drops separate alpha blending, independent write
    // masks and blending after the pixel shader with several targets.
    c.PrimitiveMiscCaps = kCullAndMask | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP |
                          D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS;
    c.MaxVertexBlendMatrices = 2;
    c.VertexShaderVersion = D3DVS_VERSION(2, 0);
    c.PixelShaderVersion = D3DPS_VERSION(2, 0);
    p.m_uiVertexProcessing = D3D9NullProfile::VP_MIXED | D3D9NullProfile::VP_SOFTWARE;
    // Shader model 2.0 without dynamic flow control: no boolean registers.
    c.VS20Caps.DynamicFlowControlDepth = 0;
    c.PS20Caps.DynamicFlowControlDepth = 0;
    // Replaces the inherited list: D32 comes in and the lockable D16 goes out.
    p.m_kDepthFormats = {D3DFMT_D16, D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D24S8};
    p.m_uiMultiSampleTypes = 0x1 | 0x2 | 0x8;
    p.m_uiNonMaskableQualityLevels = 1;
    return p;
}

// The least a device may be: software vertex processing, two texture stages,
// power-of-two 16-bit textures, a 16-bit depth buffer, no multisampling.
D3D9NullProfile MakeMinimal() {
    // Caps2, DevCaps, MaxUserClipPlanes, MaxVertexShaderConst and the multisample fields are not
    // assigned, so they keep the values a new D3D9NullProfile starts with.
    D3D9NullProfile p;
    p.m_kName = "minimal";
    p.m_kDescription = "Null Device Minimal Adapter";
    D3DCAPS9& c = p.m_kCaps;
    CommonCaps(c);
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    c.PrimitiveMiscCaps = kCullAndMask;
    c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_ALPHA |
                    D3DPTEXTURECAPS_MIPMAP;
    c.MaxTextureWidth = c.MaxTextureHeight = 1024;
    c.MaxAnisotropy = 1;
    c.MaxTextureBlendStages = 2;
    c.TextureOpCaps = D3DTEXOPCAPS_BASIC | D3DTEXOPCAPS_BLENDTEXTUREALPHA | D3DTEXOPCAPS_BUMPENVMAP;
    c.MaxSimultaneousTextures = 2;
    c.MaxActiveLights = 8;
    c.MaxVertexBlendMatrices = 0;
    c.MaxStreams = 1;
    // The standard version macro puts a marker in the upper half, so version 0.0 gives 0xFFFE0000
    // and not plain zero. Code that looks for missing shaders should compare the version part.
    c.VertexShaderVersion = D3DVS_VERSION(0, 0);
    c.PixelShaderVersion = D3DPS_VERSION(0, 0);
    c.NumSimultaneousRTs = 1;
    // Vertex fog only, no border addressing.
    c.RasterCaps = D3DPRASTERCAPS_FOGVERTEX;
    // Replaces the set from CommonCaps, so mirrored addressing goes away along with border.
    c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_CLAMP;
    p.m_bReferenceCaps = false;
    p.m_uiVertexProcessing = D3D9NullProfile::VP_SOFTWARE;
    p.m_kTextureFormats = {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4};
    // X8R8G8B8 can be a target here but is not in the texture list above, so only R5G6B5 serves as
    // both.
    p.m_kRenderTargetFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
    p.m_kDepthFormats = {D3DFMT_D16};
    return p;
}

// The local static is built by the first call, and the language makes that safe when several
// threads arrive together. The array is const and fixed in size, so addresses of its elements do
// not change.
const std::array<D3D9NullProfile, 4>& Profiles() {
    static const std::array<D3D9NullProfile, 4> profiles = {MakeModern(), MakeOld(), MakeMixedVP(),
                                                            MakeMinimal()};
    return profiles;
}

} // namespace

// Compares the whole name with case, so "mixed-VP" is found and "mixed-vp" is not. The result
// points into the static table, must not be freed, and is null for an unknown name.
const D3D9NullProfile* FindD3D9NullProfile(std::string_view name) {
    for (const D3D9NullProfile& profile : Profiles()) {
        if (profile.m_kName == name) {
            return &profile;
        }
    }
    return nullptr;
}

// Returns copies in the order they were logged, so later logging does not disturb the result. An
// empty prefix matches every line.
std::vector<std::string> D3D9CallLog::Matching(std::string_view prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : m_kLines) {
        // compare shortens the count to the line's length, so a line shorter than the prefix
        // counts as different instead of throwing.
        if (line.compare(0, prefix.size(), prefix) == 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace platform

/*
 * Supplies the constant tables from which the state cache loads its starting values. The
 * render-state and texture-stage tables are lists of (state, value) pairs walked up to an end
 * marker, while the sampler table is a plain array indexed by sampler state. The loaders replace a
 * few entries as they go, so a value here isn't necessarily what the device receives. The returned
 * pointers refer to static storage, which callers read and must not free.
 */
#include "engine/renderer_dx9/NiD3DRenderState.h"

namespace {

// Must equal the 0xFFFFFFFF the loaders compare with. It lies far outside the 256 render states
// and 33 stage states, so it can't be mistaken for a real one.
constexpr std::uint32_t kEnd = 0xFFFFFFFFu;

// Direct3D takes float-valued states as the bit pattern of the float in a 32-bit integer: 1.0f has
// to arrive as 0x3F800000, not as 1. Zero has the same bits in both forms, which is why a plain 0
// serves for the depth-bias rows.
std::uint32_t Bits(float value) {
    return D3DFloatBits(value);
}

// The table is a local static, initialised once and no later than the first call, so its calls to
// Bits don't depend on start-up order. A state added here must be below 256, or SendDefault
// ignores it. A state left out isn't sent by LoadDefaultRenderStates and keeps whatever its cache
// entry held. New rows go before the end marker, because the walk stops there.
const NiD3DRenderState::StateDefault* RenderStateTable() {
    // Direct3D 9's documented defaults, in the device's numbering order (103 entries).
    // The depth-buffer entry is replaced by the device's own (see LoadDefaultRenderStates).
    static const NiD3DRenderState::StateDefault table[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_ZWRITEENABLE, 1},
        {D3DRS_ALPHATESTENABLE, 0},
        {D3DRS_LASTPIXEL, 1},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_DITHERENABLE, 0},
        {D3DRS_ALPHABLENDENABLE, 0},
        {D3DRS_FOGENABLE, 0},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_FOGCOLOR, 0},
        {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
        {D3DRS_FOGSTART, Bits(0.0f)},
        {D3DRS_FOGEND, Bits(1.0f)},
        {D3DRS_FOGDENSITY, Bits(1.0f)},
        {D3DRS_RANGEFOGENABLE, 0},
        {D3DRS_STENCILENABLE, 0},
        {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
        {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
        {D3DRS_STENCILREF, 0},
        {D3DRS_STENCILMASK, 0xFFFFFFFFu},
        {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
        {D3DRS_WRAP(0), 0},
        {D3DRS_WRAP(1), 0},
        {D3DRS_WRAP(2), 0},
        {D3DRS_WRAP(3), 0},
        {D3DRS_WRAP(4), 0},
        {D3DRS_WRAP(5), 0},
        {D3DRS_WRAP(6), 0},
        {D3DRS_WRAP(7), 0},
        {D3DRS_CLIPPING, 1},
        {D3DRS_LIGHTING, 1},
        {D3DRS_AMBIENT, 0},
        {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
        {D3DRS_COLORVERTEX, 1},
        {D3DRS_LOCALVIEWER, 1},
        {D3DRS_NORMALIZENORMALS, 0},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
        {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
        {D3DRS_CLIPPLANEENABLE, 0},
        {D3DRS_POINTSIZE, Bits(1.0f)},
        {D3DRS_POINTSIZE_MIN, Bits(1.0f)},
        {D3DRS_POINTSPRITEENABLE, 0},
        {D3DRS_POINTSCALEENABLE, 0},
        {D3DRS_POINTSCALE_A, Bits(1.0f)},
        {D3DRS_POINTSCALE_B, Bits(0.0f)},
        {D3DRS_POINTSCALE_C, Bits(0.0f)},
        {D3DRS_MULTISAMPLEANTIALIAS, 1},
        {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFFu},
        {D3DRS_PATCHEDGESTYLE, D3DPATCHEDGE_DISCRETE},
        {D3DRS_DEBUGMONITORTOKEN, 0},
        {D3DRS_POINTSIZE_MAX, Bits(64.0f)},
        {D3DRS_INDEXEDVERTEXBLENDENABLE, 0},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_TWEENFACTOR, Bits(0.0f)},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_POSITIONDEGREE, D3DDEGREE_CUBIC},
        {D3DRS_NORMALDEGREE, D3DDEGREE_LINEAR},
        {D3DRS_SCISSORTESTENABLE, 0},
        {D3DRS_SLOPESCALEDEPTHBIAS, 0},
        {D3DRS_ANTIALIASEDLINEENABLE, 0},
        {D3DRS_MINTESSELLATIONLEVEL, Bits(1.0f)},
        {D3DRS_MAXTESSELLATIONLEVEL, Bits(1.0f)},
        {D3DRS_ADAPTIVETESS_X, Bits(0.0f)},
        {D3DRS_ADAPTIVETESS_Y, Bits(0.0f)},
        {D3DRS_ADAPTIVETESS_Z, Bits(1.0f)},
        {D3DRS_ADAPTIVETESS_W, Bits(0.0f)},
        {D3DRS_ENABLEADAPTIVETESSELLATION, 0},
        {D3DRS_TWOSIDEDSTENCILMODE, 0},
        {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
        {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
        {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
        {D3DRS_COLORWRITEENABLE1, 0xF},
        {D3DRS_COLORWRITEENABLE2, 0xF},
        {D3DRS_COLORWRITEENABLE3, 0xF},
        {D3DRS_BLENDFACTOR, 0xFFFFFFFFu},
        {D3DRS_SRGBWRITEENABLE, 0},
        {D3DRS_DEPTHBIAS, 0},
        {D3DRS_WRAP(8), 0},
        {D3DRS_WRAP(9), 0},
        {D3DRS_WRAP(10), 0},
        {D3DRS_WRAP(11), 0},
        {D3DRS_WRAP(12), 0},
        {D3DRS_WRAP(13), 0},
        {D3DRS_WRAP(14), 0},
        {D3DRS_WRAP(15), 0},
        {D3DRS_SEPARATEALPHABLENDENABLE, 0},
        {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
        {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
        {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
        {kEnd, 0},
    };
    // The array becomes a bare pointer and its length is lost, so the kEnd row is the caller's
    // only way to find the end.
    return table;
}

} // namespace

const NiD3DRenderState::StateDefault* NiD3DRenderState::GetRenderStateDefaults() {
    return RenderStateTable();
}

// One table serves all the stages. LoadDefaultTextureStageStates uses the two operations as
// written for stage 0 alone and sends D3DTOP_DISABLE for the rest, and it replaces the coordinate
// index with the stage number. Stage 2 thus gets D3DTOP_DISABLE twice and index 2, with the other
// rows unchanged. Each state also indexes a cache row of 33 entries directly, without a check in
// that loader, so it must stay below 33.
const NiD3DRenderState::StateDefault* NiD3DRenderState::GetTextureStageDefaults() {
    static constexpr StateDefault kTable[] = {
        {D3DTSS_COLOROP, D3DTOP_MODULATE}, {D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {D3DTSS_COLORARG2, D3DTA_CURRENT}, {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT},
        {D3DTSS_BUMPENVMAT00, 0},          {D3DTSS_BUMPENVMAT01, 0},
        {D3DTSS_BUMPENVMAT10, 0},          {D3DTSS_BUMPENVMAT11, 0},
        {D3DTSS_TEXCOORDINDEX, 0},         {D3DTSS_BUMPENVLSCALE, 0},
        {D3DTSS_BUMPENVLOFFSET, 0},        {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
        {D3DTSS_COLORARG0, D3DTA_CURRENT}, {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
        {D3DTSS_RESULTARG, D3DTA_CURRENT}, {kEnd, 0},
    };
    return kTable;
}

// Position plus one is the Direct3D sampler state number, so the order of the values is their
// meaning: position 4 is state 5, the magnification filter, and position 9 is state 10, the
// maximum anisotropy, which starts at 1. Inserting or moving a value would shift the defaults of
// the states after it.
const std::uint32_t* NiD3DRenderState::GetSamplerDefaults() {
    static constexpr std::uint32_t kTable[SAMPLER_STATE_COUNT] = {
        D3DTADDRESS_WRAP,
        D3DTADDRESS_WRAP,
        D3DTADDRESS_WRAP,
        0,
        D3DTEXF_POINT,
        D3DTEXF_POINT,
        D3DTEXF_NONE,
        0,
        0,
        1,
        0,
        0,
        256,
    };
    // This table has no end marker; a reader must stop after SAMPLER_STATE_COUNT values.
    return kTable;
}

/*
 * Gives names to the state numbers and values used to configure the Direct3D-shaped device. State
 * numbers have enum types of their own, while the values set for them are plain 32-bit integers,
 * so the compiler does not notice a value paired with the wrong state. The groups of values
 * therefore follow the Direct3D enumeration named above each. The functions at the end compute
 * bits for a flexible vertex format and are combined with OR.
 */
#pragma once
// Direct3D 9 render-state, texture-stage-state and sampler-state numbers and their values
// that the OpenGL back end carries out (the values are Direct3D's own).

#include "platform/D3D9Enums.h"

#include <cstdint>

// The numbers have gaps because only some Direct3D states are listed; they must not be renumbered
// to close them.
constexpr D3DRENDERSTATETYPE D3DRS_ZENABLE{7};
constexpr D3DRENDERSTATETYPE D3DRS_FILLMODE{8};
constexpr D3DRENDERSTATETYPE D3DRS_ZWRITEENABLE{14};
constexpr D3DRENDERSTATETYPE D3DRS_ALPHATESTENABLE{15};
constexpr D3DRENDERSTATETYPE D3DRS_SRCBLEND{19};
constexpr D3DRENDERSTATETYPE D3DRS_DESTBLEND{20};
constexpr D3DRENDERSTATETYPE D3DRS_CULLMODE{22};
constexpr D3DRENDERSTATETYPE D3DRS_ZFUNC{23};
constexpr D3DRENDERSTATETYPE D3DRS_ALPHAREF{24};
constexpr D3DRENDERSTATETYPE D3DRS_ALPHAFUNC{25};
constexpr D3DRENDERSTATETYPE D3DRS_ALPHABLENDENABLE{27};
constexpr D3DRENDERSTATETYPE D3DRS_STENCILENABLE{52};
constexpr D3DRENDERSTATETYPE D3DRS_STENCILFAIL{53};
constexpr D3DRENDERSTATETYPE D3DRS_STENCILZFAIL{54};
constexpr D3DRENDERSTATETYPE D3DRS_STENCILPASS{55};
constexpr D3DRENDERSTATETYPE D3DRS_STENCILFUNC{56};
constexpr D3DRENDERSTATETYPE D3DRS_STENCILREF{57};
// Applied to both the reference and the stored value before they are compared. The write mask
// below only limits which bits are changed.
constexpr D3DRENDERSTATETYPE D3DRS_STENCILMASK{58};
constexpr D3DRENDERSTATETYPE D3DRS_STENCILWRITEMASK{59};
constexpr D3DRENDERSTATETYPE D3DRS_TEXTUREFACTOR{60};
constexpr D3DRENDERSTATETYPE D3DRS_LIGHTING{137};
// Takes a bit mask and not a switch: red 1, green 2, blue 4, alpha 8, so 0xF writes all channels
// and 1 only red.
constexpr D3DRENDERSTATETYPE D3DRS_COLORWRITEENABLE{168};
constexpr D3DRENDERSTATETYPE D3DRS_BLENDOP{171};

// D3DFILLMODE
constexpr std::uint32_t D3DFILL_POINT = 1;
constexpr std::uint32_t D3DFILL_WIREFRAME = 2;
constexpr std::uint32_t D3DFILL_SOLID = 3;
// D3DBLEND
constexpr std::uint32_t D3DBLEND_ZERO = 1;
constexpr std::uint32_t D3DBLEND_ONE = 2;
constexpr std::uint32_t D3DBLEND_SRCCOLOR = 3;
constexpr std::uint32_t D3DBLEND_INVSRCCOLOR = 4;
constexpr std::uint32_t D3DBLEND_SRCALPHA = 5;
constexpr std::uint32_t D3DBLEND_INVSRCALPHA = 6;
constexpr std::uint32_t D3DBLEND_DESTALPHA = 7;
constexpr std::uint32_t D3DBLEND_INVDESTALPHA = 8;
constexpr std::uint32_t D3DBLEND_DESTCOLOR = 9;
constexpr std::uint32_t D3DBLEND_INVDESTCOLOR = 10;
constexpr std::uint32_t D3DBLEND_SRCALPHASAT = 11;
// D3DBLENDOP
constexpr std::uint32_t D3DBLENDOP_ADD = 1;
// Source minus destination; REVSUBTRACT is destination minus source.
constexpr std::uint32_t D3DBLENDOP_SUBTRACT = 2;
constexpr std::uint32_t D3DBLENDOP_REVSUBTRACT = 3;
constexpr std::uint32_t D3DBLENDOP_MIN = 4;
constexpr std::uint32_t D3DBLENDOP_MAX = 5;
// D3DCULL
constexpr std::uint32_t D3DCULL_NONE = 1;
// Names the winding that is thrown away, not the one that is kept.
constexpr std::uint32_t D3DCULL_CW = 2;
constexpr std::uint32_t D3DCULL_CCW = 3;
// D3DCMPFUNC
constexpr std::uint32_t D3DCMP_NEVER = 1;
// The new value stands on the left: the test passes when it is less than the stored one. For
// stencil, the reference takes that place.
constexpr std::uint32_t D3DCMP_LESS = 2;
constexpr std::uint32_t D3DCMP_EQUAL = 3;
constexpr std::uint32_t D3DCMP_LESSEQUAL = 4;
constexpr std::uint32_t D3DCMP_GREATER = 5;
constexpr std::uint32_t D3DCMP_NOTEQUAL = 6;
constexpr std::uint32_t D3DCMP_GREATEREQUAL = 7;
constexpr std::uint32_t D3DCMP_ALWAYS = 8;
// D3DSTENCILOP
constexpr std::uint32_t D3DSTENCILOP_KEEP = 1;
constexpr std::uint32_t D3DSTENCILOP_ZERO = 2;
constexpr std::uint32_t D3DSTENCILOP_REPLACE = 3;
// The SAT forms stop at the limits, while INCR and DECR wrap: in 8 bits, 255 stays 255 with
// INCRSAT and becomes 0 with INCR.
constexpr std::uint32_t D3DSTENCILOP_INCRSAT = 4;
constexpr std::uint32_t D3DSTENCILOP_DECRSAT = 5;
constexpr std::uint32_t D3DSTENCILOP_INVERT = 6;
constexpr std::uint32_t D3DSTENCILOP_INCR = 7;
constexpr std::uint32_t D3DSTENCILOP_DECR = 8;

constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLOROP{1};
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLORARG1{2};
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_COLORARG2{3};
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAOP{4};
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAARG1{5};
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_ALPHAARG2{6};
// The low 16 bits choose the coordinate set and the high bits can ask for generated coordinates,
// so the value is not always a plain index.
constexpr D3DTEXTURESTAGESTATETYPE D3DTSS_TEXCOORDINDEX{11};
// D3DTEXTUREOP (the ones the back end carries out; others act as MODULATE)
constexpr std::uint32_t D3DTOP_DISABLE = 1;
constexpr std::uint32_t D3DTOP_SELECTARG1 = 2;
constexpr std::uint32_t D3DTOP_SELECTARG2 = 3;
constexpr std::uint32_t D3DTOP_MODULATE = 4;
constexpr std::uint32_t D3DTOP_MODULATE2X = 5;
constexpr std::uint32_t D3DTOP_MODULATE4X = 6;
constexpr std::uint32_t D3DTOP_ADD = 7;
// Adds the arguments and subtracts 0.5, so 0.5 acts as zero: 0.7 and 0.6 give 0.8.
constexpr std::uint32_t D3DTOP_ADDSIGNED = 8;
// The jump from 8 to 10 is intended: 9 is another Direct3D operation that is not listed here.
constexpr std::uint32_t D3DTOP_SUBTRACT = 10;
// D3DTA
constexpr std::uint32_t D3DTA_SELECTMASK = 0x0F;
constexpr std::uint32_t D3DTA_DIFFUSE = 0x00;
// The result of the previous stage; in stage 0 it is the diffuse colour.
constexpr std::uint32_t D3DTA_CURRENT = 0x01;
constexpr std::uint32_t D3DTA_TEXTURE = 0x02;
constexpr std::uint32_t D3DTA_TFACTOR = 0x03;
// Modifiers lie above the select mask and are combined with OR: TEXTURE with COMPLEMENT is 0x12,
// and masking with 0x0F gives back 0x02.
constexpr std::uint32_t D3DTA_COMPLEMENT = 0x10;
constexpr std::uint32_t D3DTA_ALPHAREPLICATE = 0x20;

constexpr D3DSAMPLERSTATETYPE D3DSAMP_ADDRESSU{1};
constexpr D3DSAMPLERSTATETYPE D3DSAMP_ADDRESSV{2};
constexpr D3DSAMPLERSTATETYPE D3DSAMP_ADDRESSW{3};
// Matters only where an address mode is BORDER.
constexpr D3DSAMPLERSTATETYPE D3DSAMP_BORDERCOLOR{4};
constexpr D3DSAMPLERSTATETYPE D3DSAMP_MAGFILTER{5};
constexpr D3DSAMPLERSTATETYPE D3DSAMP_MINFILTER{6};
constexpr D3DSAMPLERSTATETYPE D3DSAMP_MIPFILTER{7};
// D3DTEXTUREADDRESS
constexpr std::uint32_t D3DTADDRESS_WRAP = 1;
constexpr std::uint32_t D3DTADDRESS_MIRROR = 2;
constexpr std::uint32_t D3DTADDRESS_CLAMP = 3;
constexpr std::uint32_t D3DTADDRESS_BORDER = 4;

// Texture coordinate sizes in a flexible vertex format (2 floats when not given).
constexpr std::uint32_t D3DFVF_TEXCOORDSIZE1(std::uint32_t index) {
    // Each coordinate set has two bits, starting at bit 16, and the code 3 means one float. Index
    // 2 gives 3 << 20, or 0x300000. The index must be 0 to 7; 8 would shift by the full 32 bits.
    return 3u << (index * 2 + 16);
}
constexpr std::uint32_t D3DFVF_TEXCOORDSIZE3(std::uint32_t index) {
    // Code 1 means three floats: index 1 gives 1 << 18, or 0x40000.
    return 1u << (index * 2 + 16);
}
constexpr std::uint32_t D3DFVF_TEXCOORDSIZE4(std::uint32_t index) {
    // Code 2 means four floats: index 0 gives 0x20000. The remaining code, 0, is the two-float
    // default and needs no bits.
    return 2u << (index * 2 + 16);
}

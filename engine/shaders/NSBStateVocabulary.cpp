/*
 * Translates state names into engine numbers, and engine numbers into Direct3D 9 ones. Text goes
 * through GetRenderStateIndex first, whose result selects the value table in GetRenderStateValue;
 * the ToD3D functions do the second step when NSBStateGroup fills a device group. An engine render
 * state number is its position in kNSBRenderStateNames, and kNSBD3DRenderStates, the case labels
 * and the ranges below all rely on that order. NSBStateGroup also saves these numbers, so
 * reordering the names would change the meaning of stored data. Functions that return false leave
 * their output argument untouched.
 */
#include "engine/shaders/NSBStateVocabulary.h"

#include "engine/core/NiStringHelpers.h"
#include "platform/D3D9Enums.h"
#include "platform/D3D9States.h"

#include <array>

namespace {

// Render states by engine number.
constexpr std::array<const char*, NSBStateVocabulary::RENDER_STATE_COUNT> kNSBRenderStateNames = {
    "ZENABLE",
    "FILLMODE",
    "SHADEMODE",
    "ZWRITEENABLE",
    "ALPHATESTENABLE",
    "LASTPIXEL",
    "SRCBLEND",
    "DESTBLEND",
    "CULLMODE",
    "ZFUNC",
    "ALPHAREF",
    "ALPHAFUNC",
    "DITHERENABLE",
    "ALPHABLENDENABLE",
    "FOGENABLE",
    "SPECULARENABLE",
    "FOGCOLOR",
    "FOGTABLEMODE",
    "FOGSTART",
    "FOGEND",
    "FOGDENSITY",
    "RANGEFOGENABLE",
    "STENCILENABLE",
    "STENCILFAIL",
    "STENCILZFAIL",
    "STENCILPASS",
    "STENCILFUNC",
    "STENCILREF",
    "STENCILMASK",
    "STENCILWRITEMASK",
    "TEXTUREFACTOR",
    "WRAP0",
    "WRAP1",
    "WRAP2",
    "WRAP3",
    "WRAP4",
    "WRAP5",
    "WRAP6",
    "WRAP7",
    "CLIPPING",
    "LIGHTING",
    "AMBIENT",
    "FOGVERTEXMODE",
    "COLORVERTEX",
    "LOCALVIEWER",
    "NORMALIZENORMALS",
    "DIFFUSEMATERIALSOURCE",
    "SPECULARMATERIALSOURCE",
    "AMBIENTMATERIALSOURCE",
    "EMISSIVEMATERIALSOURCE",
    "VERTEXBLEND",
    "CLIPPLANEENABLE",
    "POINTSIZE",
    "POINTSIZE_MIN",
    "POINTSPRITEENABLE",
    "POINTSCALEENABLE",
    "POINTSCALE_A",
    "POINTSCALE_B",
    "POINTSCALE_C",
    "MULTISAMPLEANTIALIAS",
    "MULTISAMPLEMASK",
    "PATCHEDGESTYLE",
    "DEBUGMONITORTOKEN",
    "POINTSIZE_MAX",
    "INDEXEDVERTEXBLENDENABLE",
    "COLORWRITEENABLE",
    "TWEENFACTOR",
    "BLENDOP",
    "POSITIONDEGREE",
    "NORMALDEGREE",
    "SCISSORTESTENABLE",
    "SLOPESCALEDEPTHBIAS",
    "ANTIALIASEDLINEENABLE",
    "MINTESSELLATIONLEVEL",
    "MAXTESSELLATIONLEVEL",
    "ADAPTIVETESS_X",
    "ADAPTIVETESS_Y",
    "ADAPTIVETESS_Z",
    "ADAPTIVETESS_W",
    "ENABLEADAPTIVETESSELLATION",
    "TWOSIDEDSTENCILMODE",
    "CCW_STENCILFAIL",
    "CCW_STENCILZFAIL",
    "CCW_STENCILPASS",
    "CCW_STENCILFUNC",
    "COLORWRITEENABLE1",
    "COLORWRITEENABLE2",
    "COLORWRITEENABLE3",
    "BLENDFACTOR",
    "SRGBWRITEENABLE",
    "DEPTHBIAS",
    "WRAP8",
    "WRAP9",
    "WRAP10",
    "WRAP11",
    "WRAP12",
    "WRAP13",
    "WRAP14",
    "WRAP15",
    "SEPARATEALPHABLENDENABLE",
    "SRCBLENDALPHA",
    "DESTBLENDALPHA",
    "BLENDOPALPHA",
    "VIEWPORTENABLE",
    "HIGHPRECISIONBLENDENABLE",
    "HIGHPRECISIONBLENDENABLE1",
    "HIGHPRECISIONBLENDENABLE2",
    "HIGHPRECISIONBLENDENABLE3",
    "TESSELLATIONMODE",
};

// The Direct3D 9 render state of engine numbers 0..102.
constexpr std::array<std::uint16_t, 103> kNSBD3DRenderStates = {
    7,   8,   9,   14,  15,  16,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  34,  35,
    36,  37,  38,  48,  52,  53,  54,  55,  56,  57,  58,  59,  60,  128, 129, 130, 131, 132,
    133, 134, 135, 136, 137, 139, 140, 141, 142, 143, 145, 146, 147, 148, 151, 152, 154, 155,
    156, 157, 158, 159, 160, 161, 162, 163, 165, 166, 167, 168, 170, 171, 172, 173, 174, 175,
    176, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194,
    195, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209,
};

// Render states of other platforms: recognised, without meaning here.
constexpr const char* kNSBDeprecatedRenderStates[] = {
    "LINEPATTERN",
    "EDGEANTIALIAS",
    "ZBIAS",
    "SOFTWAREVERTEXPROCESSING",
    "PATCHSEGMENTS",
    "POSITIONORDER",
    "NORMALORDER",
    "BLENDCOLOR",
    "SWATHWIDTH",
    "POLYGONOFFSETZSLOPESCALE",
    "POLYGONOFFSETZOFFSET",
    "POINTOFFSETENABLE",
    "WIREFRAMEOFFSETENABLE",
    "SOLIDOFFSETENABLE",
    "DEPTHCLIPCONTROL",
    "STIPPLEENABLE",
    "BACKSPECULARMATERIALSOURCE",
    "BACKDIFFUSEMATERIALSOURCE",
    "BACKAMBIENTMATERIALSOURCE",
    "BACKEMISSIVEMATERIALSOURCE",
    "BACKAMBIENT",
    "SWAPFILTER",
    "PRESENTATIONINTERVAL",
    "BACKFILLMODE",
    "TWOSIDEDLIGHTING",
    "FRONTFACE",
    "LOGICOP",
    "MULTISAMPLEMODE",
    "MULTISAMPLERENDERTARGETMODE",
    "SHADOWFUNC",
    "LINEWIDTH",
    "SAMPLEALPHA",
    "DXT1NOISEENABLE",
    "YUVENABLE",
    "OCCLUSIONCULLENABLE",
    "STENCILCULLENABLE",
    "ROPZCMPALWAYSREAD",
    "ROPZREAD",
    "DONOTCULLUNCOMPRESSED",
    "PSTEXTUREMODES",
    "PSALPHAINPUTS0",
    "PSALPHAINPUTS1",
    "PSALPHAINPUTS2",
    "PSALPHAINPUTS3",
    "PSALPHAINPUTS4",
    "PSALPHAINPUTS5",
    "PSALPHAINPUTS6",
    "PSALPHAINPUTS7",
    "PSFINALCOMBINERINPUTSABCD",
    "PSFINALCOMBINERINPUTSEFG",
    "PSCONSTANT0_0",
    "PSCONSTANT0_1",
    "PSCONSTANT0_2",
    "PSCONSTANT0_3",
    "PSCONSTANT0_4",
    "PSCONSTANT0_5",
    "PSCONSTANT0_6",
    "PSCONSTANT0_7",
    "PSCONSTANT1_0",
    "PSCONSTANT1_1",
    "PSCONSTANT1_2",
    "PSCONSTANT1_3",
    "PSCONSTANT1_4",
    "PSCONSTANT1_5",
    "PSCONSTANT1_6",
    "PSCONSTANT1_7",
    "PSALPHAOUTPUTS0",
    "PSALPHAOUTPUTS1",
    "PSALPHAOUTPUTS2",
    "PSALPHAOUTPUTS3",
    "PSALPHAOUTPUTS4",
    "PSALPHAOUTPUTS5",
    "PSALPHAOUTPUTS6",
    "PSALPHAOUTPUTS7",
    "PSRGBINPUTS0",
    "PSRGBINPUTS1",
    "PSRGBINPUTS2",
    "PSRGBINPUTS3",
    "PSRGBINPUTS4",
    "PSRGBINPUTS5",
    "PSRGBINPUTS6",
    "PSRGBINPUTS7",
    "PSCOMPAREMODE",
    "PSFINALCOMBINERCONSTANT0",
    "PSFINALCOMBINERCONSTANT1",
    "PSRGBOUTPUTS0",
    "PSRGBOUTPUTS1",
    "PSRGBOUTPUTS2",
    "PSRGBOUTPUTS3",
    "PSRGBOUTPUTS4",
    "PSRGBOUTPUTS5",
    "PSRGBOUTPUTS6",
    "PSRGBOUTPUTS7",
    "PSCOMBINERCOUNT",
    "PSDOTMAPPING",
    "PSINPUTTEXTURE",
};

// Pairs a value's text name with the engine's number for it. These numbers are often not
// Direct3D's; ToD3DRenderStateValue makes up the difference.
struct NSBNamedValue {
    const char* m_pcName;
    std::uint32_t m_uiValue;
};

// Marks value names that are recognised but have no engine value. Looking one up still succeeds
// and yields this marker, so success alone does not mean the value can be used.
constexpr std::uint32_t kNSBDep = NSBStateVocabulary::DEPRECATED;

// Already equal to Direct3D's numbers, so they are converted with an offset of 0.
constexpr NSBNamedValue kNSBZEnableValues[] = {{"ZB_FALSE", 0}, {"ZB_TRUE", 1}, {"ZB_USEW", 2}};
// Counts from 0 where Direct3D counts from 1: SOLID is 2 here and 3 on the device. The shade,
// cull, blend, compare, stencil and blend-operation tables are shifted in the same way.
constexpr NSBNamedValue kNSBFillValues[] = {{"POINT", 0}, {"WIREFRAME", 1}, {"SOLID", 2}};
constexpr NSBNamedValue kNSBShadeValues[] = {{"FLAT", 0}, {"GOURAUD", 1}, {"PHONG", 2}};
// Two pairs of names are synonyms: CONSTANTCOLOR and BLENDFACTOR are both 13, and their inverses
// both 14. The constant-alpha values 15 and 16 can be named but are turned down by
// ToD3DRenderStateValue, which accepts up to 14.
constexpr NSBNamedValue kNSBBlendValues[] = {
    {"ZERO", 0},           {"ONE", 1},
    {"SRCCOLOR", 2},       {"INVSRCCOLOR", 3},
    {"SRCALPHA", 4},       {"INVSRCALPHA", 5},
    {"DESTALPHA", 6},      {"INVDESTALPHA", 7},
    {"DESTCOLOR", 8},      {"INVDESTCOLOR", 9},
    {"SRCALPHASAT", 10},   {"BOTHSRCALPHA", 11},
    {"BOTHINVSRCALPHA", 12}, {"CONSTANTCOLOR", 13},
    {"BLENDFACTOR", 13},   {"INVCONSTANTCOLOR", 14},
    {"INVBLENDFACTOR", 14}, {"CONSTANTALPHA", 15},
    {"INVCONSTANTALPHA", 16},
};
constexpr NSBNamedValue kNSBCullValues[] = {{"NONE", 0}, {"CW", 1}, {"CCW", 2}};
constexpr NSBNamedValue kNSBCompareValues[] = {
    {"NEVER", 0},   {"LESS", 1},     {"EQUAL", 2},        {"LESSEQUAL", 3},
    {"GREATER", 4}, {"NOTEQUAL", 5}, {"GREATEREQUAL", 6}, {"ALWAYS", 7},
};
// Same numbers as Direct3D's fog modes, so no offset is added.
constexpr NSBNamedValue kNSBFogValues[] = {{"NONE", 0}, {"EXP", 1}, {"EXP2", 2}, {"LINEAR", 3}};
// Serves the three ordinary stencil operations and their three counter-clockwise counterparts.
constexpr NSBNamedValue kNSBStencilOpValues[] = {
    {"KEEP", 0},    {"ZERO", 1},   {"REPLACE", 2}, {"INCRSAT", 3},
    {"DECRSAT", 4}, {"INVERT", 5}, {"INCR", 6},    {"DECR", 7},
};
// Ordered by number of coordinates, not as a bit mask: W is 3 and UV is 4, while Direct3D has 4
// for W and 3 for UV. ToD3DRenderStateValue reorders them.
constexpr NSBNamedValue kNSBWrapValues[] = {
    {"DISABLED", 0}, {"U", 1}, {"V", 2}, {"W", 3}, {"UV", 4}, {"UW", 5}, {"VW", 6}, {"UVW", 7},
};
constexpr NSBNamedValue kNSBMaterialSourceValues[] = {
    {"MATERIAL", 0}, {"COLOR1", 1}, {"COLOR2", 2}};
// TWEENING and 0WEIGHTS are packed in as 4 and 5 here, though Direct3D gives them 255 and 256, so
// this table cannot be converted with one offset.
constexpr NSBNamedValue kNSBVertexBlendValues[] = {
    {"DISABLE", 0},
    {"1WEIGHTS", 1},
    {"2WEIGHTS", 2},
    {"3WEIGHTS", 3},
    {"TWEENING", 4},
    {"0WEIGHTS", 5},
    {"2WEIGHTS2MATRICES", kNSBDep},
    {"3WEIGHTS3MATRICES", kNSBDep},
    {"4WEIGHTS4MATRICES", kNSBDep},
};
constexpr NSBNamedValue kNSBPatchEdgeValues[] = {{"DISCRETE", 0}, {"CONTINUOUS", 1}};
constexpr NSBNamedValue kNSBDebugMonitorValues[] = {{"ENABLE", 0}, {"DISABLE", 1}};
constexpr NSBNamedValue kNSBBlendOpValues[] = {
    {"ADD", 0},      {"SUBTRACT", 1},        {"REVSUBTRACT", 2},
    {"MIN", 3},      {"MAX", 4},             {"ADDSIGNED", kNSBDep},
    {"REVSUBTRACTSIGNED", kNSBDep},
};
// The number is the degree itself, which is why these values start at 1 and pass to Direct3D
// unchanged.
constexpr NSBNamedValue kNSBPositionDegreeValues[] = {{"LINEAR", 1}, {"CUBIC", 3}};
constexpr NSBNamedValue kNSBNormalDegreeValues[] = {{"LINEAR", 1}, {"QUADRATIC", 2}};
// These names can be looked up, but the state they belong to, number 108, has no Direct3D 9
// conversion below.
constexpr NSBNamedValue kNSBTessellationValues[] = {
    {"DISCRETE", 0}, {"CONTINUOUS", 1}, {"PEREDGE", 2}};

// Takes the table by reference so that its length is deduced, and a row can be added without
// changing a count. Letter case is ignored and the first match wins; `name` must not be null,
// which GetRenderStateValue checks beforehand.
template <std::size_t N>
bool FindNSBNamedValue(const NSBNamedValue (&table)[N], const char* name, std::uint32_t& value) {
    for (const NSBNamedValue& entry : table) {
        if (StringCompareNoCase(entry.m_pcName, name) == 0) {
            value = entry.m_uiValue;
            return true;
        }
    }
    return false;
}

// Both ends are included, so 31 to 38 covers the eight states WRAP0 to WRAP7.
bool InNSBRange(std::uint32_t state, std::uint32_t first, std::uint32_t last) {
    return state >= first && state <= last;
}

// Direct3D values that the platform's headers do not name.
constexpr std::uint32_t kNSBVertexBlendTweening = 255;
constexpr std::uint32_t kNSBVertexBlendZeroWeights = 256;
// Direct3D numbers a degree by its order and has none of order 4, hence the step from cubic 3 to
// quintic 5.
constexpr std::uint32_t kNSBDegreeQuintic = 5;
// Direct3D 9 leaves 4 and 5 unused among its filter types, so these two do not follow on from
// anisotropic, which is 3.
constexpr std::uint32_t kNSBFilterPyramidalQuad = 6;
constexpr std::uint32_t kNSBFilterGaussianQuad = 7;

} // namespace

// Searches the supported names, then one alternative spelling, then the deprecated names. The
// result has three kinds: a table position, DEPRECATED for a name to be ignored, and INVALID for a
// name that is unknown, null or empty. A caller has to rule out the last two before using it as a
// state number.
std::uint32_t NSBStateVocabulary::GetRenderStateIndex(const char* name) {
    if (!name || !*name) {
        return INVALID;
    }
    for (std::uint32_t i = 0; i < kNSBRenderStateNames.size(); ++i) {
        if (StringCompareNoCase(kNSBRenderStateNames[i], name) == 0) {
            return i;
        }
    }
    // Accepts the spelling with a single L as well. 79 is the position of
    // ENABLEADAPTIVETESSELLATION in the name table and must follow if that table changes.
    if (StringCompareNoCase(name, "ENABLEADAPTIVETESSELATION") == 0) {
        return 79;
    }
    for (const char* deprecated : kNSBDeprecatedRenderStates) {
        if (StringCompareNoCase(deprecated, name) == 0) {
            return DEPRECATED;
        }
    }
    return INVALID;
}

// Inverse of GetRenderStateIndex for table positions; DEPRECATED and INVALID are not positions
// and, like other numbers past the table, have no name. The null result has to be checked before
// printing.
const char* NSBStateVocabulary::GetRenderStateName(std::uint32_t state) {
    return state < kNSBRenderStateNames.size() ? kNSBRenderStateNames[state] : nullptr;
}

// The state picks the table, so one word can mean different numbers: ZERO is 0 for SRCBLEND (6)
// but 1 for STENCILFAIL (23). A false result means a missing name, a name not in that table, or a
// state without named values.
bool NSBStateVocabulary::GetRenderStateValue(std::uint32_t state, const char* name,
                                             std::uint32_t& value) {
    if (!name || !*name) {
        return false;
    }
    switch (state) {
    case 0:
        return FindNSBNamedValue(kNSBZEnableValues, name, value);
    case 1:
        return FindNSBNamedValue(kNSBFillValues, name, value);
    case 2:
        return FindNSBNamedValue(kNSBShadeValues, name, value);
    // Colour and alpha blend factors, source and destination, share one table.
    case 6:
    case 7:
    case 100:
    case 101:
        return FindNSBNamedValue(kNSBBlendValues, name, value);
    case 8:
        return FindNSBNamedValue(kNSBCullValues, name, value);
    // Depth, alpha and stencil tests, the last also for counter-clockwise faces, use the same
    // comparison names.
    case 9:
    case 11:
    case 26:
    case 84:
        return FindNSBNamedValue(kNSBCompareValues, name, value);
    case 17:
    case 42:
        return FindNSBNamedValue(kNSBFogValues, name, value);
    case 23:
    case 24:
    case 25:
    case 81:
    case 82:
    case 83:
        return FindNSBNamedValue(kNSBStencilOpValues, name, value);
    case 50:
        return FindNSBNamedValue(kNSBVertexBlendValues, name, value);
    case 61:
        return FindNSBNamedValue(kNSBPatchEdgeValues, name, value);
    case 62:
        return FindNSBNamedValue(kNSBDebugMonitorValues, name, value);
    case 67:
    case 102:
        return FindNSBNamedValue(kNSBBlendOpValues, name, value);
    case 68:
        return FindNSBNamedValue(kNSBPositionDegreeValues, name, value);
    case 69:
        return FindNSBNamedValue(kNSBNormalDegreeValues, name, value);
    case 108:
        return FindNSBNamedValue(kNSBTessellationValues, name, value);
    default:
        break;
    }
    // The wrap states lie in two blocks, WRAP0 to WRAP7 and WRAP8 to WRAP15, because the second
    // block comes much later in the name table.
    if (InNSBRange(state, 31, 38) || InNSBRange(state, 91, 98)) {
        return FindNSBNamedValue(kNSBWrapValues, name, value);
    }
    if (InNSBRange(state, 46, 49)) {
        return FindNSBNamedValue(kNSBMaterialSourceValues, name, value);
    }
    // Other states take numbers, not names.
    return false;
}

// The Direct3D table is shorter than the name table: it ends at 102 (BLENDOPALPHA). States 103 to
// 108, from VIEWPORTENABLE to TESSELLATIONMODE, have names but are rejected here, so NSBStateGroup
// skips them.
bool NSBStateVocabulary::ToD3DRenderState(std::uint32_t state, std::uint32_t& d3dState) {
    if (state >= kNSBD3DRenderStates.size()) {
        return false;
    }
    d3dState = kNSBD3DRenderStates[state];
    return true;
}

// Takes the engine's state number, not the converted one. Enumerated states are range checked and
// mapped; the remaining ones, such as references, masks and colours, pass through as they are.
bool NSBStateVocabulary::ToD3DRenderStateValue(std::uint32_t state, std::uint32_t value,
                                               std::uint32_t& d3dValue) {
    // value + offset for value <= last, else no conversion.
    const auto shifted = [&](std::uint32_t last, std::uint32_t offset) {
        // Values are unsigned, so this one comparison also turns away large markers and negative
        // numbers stored as unsigned.
        if (value > last) {
            return false;
        }
        d3dValue = value + offset;
        return true;
    };
    switch (state) {
    case 0:
        return shifted(2, 0);
    case 1:
    case 2:
    case 8:
        // For example, cull mode CCW is 2 here and becomes 3, Direct3D's D3DCULL_CCW.
        return shifted(2, 1);
    case 6:
    case 7:
    case 100:
    case 101:
        // 14 (INVBLENDFACTOR) becomes 15, the last factor accepted.
        return shifted(14, 1);
    case 9:
    case 11:
    case 26:
    case 84:
    case 23:
    case 24:
    case 25:
    case 81:
    case 82:
    case 83:
        // Compare functions and stencil operations both have eight values, so 0 to 7 becomes 1 to
        // 8 for either: ALWAYS 7 gives 8, KEEP 0 gives 1.
        return shifted(7, 1);
    case 17:
    case 42:
        return shifted(3, 0);
    case 50:
        // The first four values agree with Direct3D; the other two are mapped one by one, 4 to 255
        // and 5 to 256.
        if (value <= 3) {
            d3dValue = value;
        } else if (value == 4) {
            d3dValue = kNSBVertexBlendTweening;
        } else if (value == 5) {
            d3dValue = kNSBVertexBlendZeroWeights;
        } else {
            return false;
        }
        return true;
    case 61:
    case 62:
        return shifted(1, 0);
    case 67:
    case 102:
        // MAX is 4 here and 5 in Direct3D. The signed operations are outside this range.
        return shifted(4, 1);
    case 68:
    case 69:
        // Accepts degrees 1, 2, 3 and 5 for both states, which is more than the name tables offer:
        // quintic has no name there and can arrive only as a number.
        if (value == D3DDEGREE_LINEAR || value == 2 || value == D3DDEGREE_CUBIC ||
            value == kNSBDegreeQuintic) {
            d3dValue = value;
            return true;
        }
        return false;
    case 108:
        // Needs its own case, since the pass-through at the end would otherwise report success for
        // a state without a Direct3D counterpart.
        return false;
    default:
        break;
    }
    if (InNSBRange(state, 46, 49)) {
        return shifted(2, 0);
    }
    if (InNSBRange(state, 31, 38) || InNSBRange(state, 91, 98)) {
        // The coordinates named: U, V and W are bits 0, 1 and 2.
        static constexpr std::uint32_t kWrapBits[8] = {0, 1, 2, 4, 3, 5, 6, 7};
        // Guards the table index. UV, engine value 4, then gives bits 0 and 1, which is 3; W,
        // engine value 3, gives bit 2, which is 4.
        if (value > 7) {
            return false;
        }
        d3dValue = kWrapBits[value];
        return true;
    }
    // Reached by states whose value is plain data or a switch. Nothing is checked here: whatever
    // was stored goes to the device.
    d3dValue = value;
    return true;
}

// The position in the table is the engine's stage state number, and the case labels of
// ToD3DTextureStageValue follow the same order: 0 is the colour operation, 4 the alpha operation,
// 15 the coordinate index.
bool NSBStateVocabulary::ToD3DTextureStageState(std::uint32_t state, std::uint32_t& d3dState) {
    static constexpr std::uint32_t kStates[17] = {
        D3DTSS_COLOROP,       D3DTSS_COLORARG0,       D3DTSS_COLORARG1,     D3DTSS_COLORARG2,
        D3DTSS_ALPHAOP,       D3DTSS_ALPHAARG0,       D3DTSS_ALPHAARG1,     D3DTSS_ALPHAARG2,
        D3DTSS_RESULTARG,     D3DTSS_BUMPENVMAT00,    D3DTSS_BUMPENVMAT01,  D3DTSS_BUMPENVMAT10,
        D3DTSS_BUMPENVMAT11,  D3DTSS_BUMPENVLSCALE,   D3DTSS_BUMPENVLOFFSET, D3DTSS_TEXCOORDINDEX,
        D3DTSS_TEXTURETRANSFORMFLAGS,
    };
    if (state >= 17) {
        return false;
    }
    d3dState = kStates[state];
    return true;
}

bool NSBStateVocabulary::ToD3DTextureStageValue(std::uint32_t state, std::uint32_t value,
                                                std::uint32_t& d3dValue) {
    switch (state) {
    case 0:
    case 4:
        if (value > 25) {
            return false;
        }
        // D3DTOP_DISABLE is 1 and the operations follow it without gaps, so 3 becomes 4
        // (D3DTOP_MODULATE) and 25 becomes 26 (D3DTOP_LERP), the last one.
        d3dValue = value + D3DTOP_DISABLE;
        return true;
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 8: {
        static constexpr std::uint32_t kArguments[7] = {
            D3DTA_CURRENT, D3DTA_DIFFUSE, D3DTA_SELECTMASK, D3DTA_SPECULAR,
            D3DTA_TEMP,    D3DTA_TEXTURE, D3DTA_TFACTOR,
        };
        // The low 28 bits select the argument and the two highest bits are modifiers. 0x80000005
        // selects entry 5, the texture, and adds the complement flag, giving 0x12. The table is
        // needed because the engine's order differs from Direct3D's, where diffuse is 0 and
        // current is 1.
        const std::uint32_t argument = value & 0x0FFFFFFF;
        if (value == INVALID || argument >= 7) {
            return false;
        }
        d3dValue = kArguments[argument];
        if (value & 0x40000000) {
            d3dValue |= D3DTA_ALPHAREPLICATE;
        }
        if (value & 0x80000000) {
            d3dValue |= D3DTA_COMPLEMENT;
        }
        return true;
    }
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        // Bump-mapping matrix, scale and offset values. Direct3D takes them as the bit pattern of
        // a float, so the bits must not be altered.
        d3dValue = value;
        return true;
    case 15: {
        static constexpr std::uint32_t kGeneration[5] = {
            D3DTSS_TCI_PASSTHRU, D3DTSS_TCI_CAMERASPACENORMAL, D3DTSS_TCI_CAMERASPACEPOSITION,
            D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTSS_TCI_SPHEREMAP,
        };
        // The top four bits choose how coordinates are generated and the rest is the coordinate
        // set. Direct3D keeps the choice in the upper 16 bits instead, so 0x20000001 becomes
        // 0x00020001: camera-space position with set 1. An unknown kind falls back to 0, which is
        // pass-through, and keeps the set.
        const std::uint32_t kind = value >> 28;
        d3dValue = (kind < 5 ? kGeneration[kind] : 0) | (value & 0x0FFFFFFF);
        return true;
    }
    case 16: {
        // The projected flag, 256, is taken off so that the coordinate count can be checked on its
        // own, then put back. 259 is a count of 3 with projection and is accepted; 261 holds a
        // count of 5 and is rejected.
        const std::uint32_t count = value & ~D3DTTFF_PROJECTED;
        if (count > D3DTTFF_COUNT4) {
            return false;
        }
        d3dValue = count | (value & D3DTTFF_PROJECTED);
        return true;
    }
    default:
        return false;
    }
}

// Converts the value alone; the sampler state number stays the engine's, and numbers above 12 are
// refused.
bool NSBStateVocabulary::ToD3DSamplerValue(std::uint32_t state, std::uint32_t value,
                                           std::uint32_t& d3dValue) {
    if (state <= 2) {
        if (value > 4) {
            return false;
        }
        // The five address modes follow D3DTADDRESS_WRAP, which is 1, so 0 to 4 becomes 1 to 5.
        d3dValue = value + D3DTADDRESS_WRAP;
        return true;
    }
    if (state == 3 || InNSBRange(state, 7, 12)) {
        d3dValue = value;
        return true;
    }
    if (InNSBRange(state, 4, 6)) {
        // A table instead of an offset, because Direct3D's filter numbers have a gap: engine
        // values 0 to 3 stay the same, while 4 and 5 become 6 and 7.
        static constexpr std::uint32_t kFilters[6] = {
            D3DTEXF_NONE,        D3DTEXF_POINT,           D3DTEXF_LINEAR,
            D3DTEXF_ANISOTROPIC, kNSBFilterPyramidalQuad, kNSBFilterGaussianQuad,
        };
        if (value > 5) {
            return false;
        }
        d3dValue = kFilters[value];
        return true;
    }
    return false;
}

// Gives -1 both for numbers past the table and for types without a Direct3D 9 vertex format, such
// as 6 and 8. Zero could not serve as the failure value, because D3DDECLTYPE_FLOAT1 is 0.
std::int32_t NSBStateVocabulary::ToD3DDeclType(std::uint32_t dataType) {
    static constexpr std::int32_t kTypes[27] = {
        D3DDECLTYPE_FLOAT1,    D3DDECLTYPE_FLOAT2,    D3DDECLTYPE_FLOAT3,   D3DDECLTYPE_FLOAT4,
        D3DDECLTYPE_D3DCOLOR,  D3DDECLTYPE_UBYTE4,    -1,                   D3DDECLTYPE_SHORT2,
        -1,                    D3DDECLTYPE_SHORT4,    -1,                   D3DDECLTYPE_SHORT2N,
        -1,                    D3DDECLTYPE_SHORT4N,   -1,                   -1,
        -1,                    -1,                    -1,                   -1,
        D3DDECLTYPE_UBYTE4N,   D3DDECLTYPE_USHORT2N,  D3DDECLTYPE_USHORT4N, D3DDECLTYPE_UDEC3,
        D3DDECLTYPE_DEC3N,     D3DDECLTYPE_FLOAT16_2, D3DDECLTYPE_FLOAT16_4,
    };
    return dataType < 27 ? kTypes[dataType] : -1;
}

// Unlike GetRenderStateName this returns text for every input, so the result can be printed
// without a null check.
const char* NSBStateVocabulary::GetPackingDataTypeName(std::uint32_t dataType) {
    static constexpr const char* kNames[20] = {
        "Float1",     "Float2",     "Float3",     "Float4",      "UByteColor",
        "UByte4",     "Short1",     "Short2",     "Short3",      "Short4",
        "NormShort1", "NormShort2", "NormShort3", "NormShort4",  "NormPacked3",
        "PByte1",     "PByte2",     "PByte3",     "PByte4",      "Float2H",
    };
    return dataType < 20 ? kNames[dataType] : "UNKNOWN";
}

const char* NSBStateVocabulary::GetPackingInputName(std::uint32_t input) {
    static constexpr const char* kNames[15] = {
        "NiPosition",  "NiBlendWeight", "NiBlendIndices", "NiNormal",    "NiColor",
        "NiTexCoord0", "NiTexCoord1",   "NiTexCoord2",    "NiTexCoord3", "NiTexCoord4",
        "NiTexCoord5", "NiTexCoord6",   "NiTexCoord7",    "NiTangent",   "NiBinormal",
    };
    // Tested before the table because the top bit marks extra data and makes the number far larger
    // than the table. 0x80000003 gives "ExtraData"; the lower bits do not show in the text.
    if (input & 0x80000000u) {
        return "ExtraData";
    }
    return input < 15 ? kNames[input] : "UNKNOWN";
}

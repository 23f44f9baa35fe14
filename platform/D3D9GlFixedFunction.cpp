// The Direct3D fixed-function pipeline on the compatibility profile: texture-stage
// operations as texture-environment combiners, lights and material colour sources,
// fog, texture-coordinate generation and texture matrices, and the render states the
// basic draw set-up leaves out (shading, dithering, point size, depth bias, separate
// alpha blending, two-sided stencil, specular colour).
//
// What GL cannot do is approximated and listed here: bump-environment stages pass the
// current colour on; the specular and temporary stage arguments read the diffuse and the
// current colour; a stage writes its result to the current colour only; light ranges are
// not applied; fog computed by the application (both fog modes none) is off; the wrap
// flags of coordinates are ignored.

#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9States.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#ifndef GL_MODULATE_ADD_ATI
#define GL_MODULATE_ADD_ATI 0x8744
#endif
#ifndef GL_FOG_DISTANCE_MODE_NV
#define GL_FOG_DISTANCE_MODE_NV 0x855A
#define GL_EYE_RADIAL_NV 0x855B
#define GL_EYE_PLANE_ABSOLUTE_NV 0x855C
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif

namespace platform::gl_d3d9 {
namespace {

constexpr std::uint32_t D3DBLEND_BLENDFACTOR = 14;
constexpr std::uint32_t D3DBLEND_INVBLENDFACTOR = 15;

void ColourOf(D3DCOLOR colour, GLfloat out[4]) {
    out[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    out[3] = static_cast<float>(colour >> 24) / 255.0f;
}

void ColourOf(const D3DCOLORVALUE& colour, GLfloat out[4]) {
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
}

GLenum BlendFactorOf(std::uint32_t value) {
    static constexpr GLenum kFactors[] = {GL_ZERO,
                                          GL_ONE,
                                          GL_SRC_COLOR,
                                          GL_ONE_MINUS_SRC_COLOR,
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_ALPHA,
                                          GL_DST_ALPHA,
                                          GL_ONE_MINUS_DST_ALPHA,
                                          GL_DST_COLOR,
                                          GL_ONE_MINUS_DST_COLOR,
                                          GL_SRC_ALPHA_SATURATE};
    if (value == D3DBLEND_BLENDFACTOR) {
        return GL_CONSTANT_COLOR;
    }
    if (value == D3DBLEND_INVBLENDFACTOR) {
        return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    return (value >= D3DBLEND_ZERO && value <= D3DBLEND_SRCALPHASAT) ? kFactors[value - 1] : GL_ONE;
}

GLenum BlendOpOf(std::uint32_t value) {
    switch (value) {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

GLenum CompareOf(std::uint32_t value) {
    static constexpr GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                            GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return (value >= D3DCMP_NEVER && value <= D3DCMP_ALWAYS) ? kFunctions[value - 1] : GL_ALWAYS;
}

GLenum StencilOpOf(std::uint32_t value) {
    static constexpr GLenum kOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return (value >= D3DSTENCILOP_KEEP && value <= D3DSTENCILOP_DECR) ? kOps[value - 1] : GL_KEEP;
}

// One combiner input: a GL source and operand.
struct Input {
    GLint m_iSource;
    GLint m_iOperand;
};

// A stage argument as a combiner input. `alpha`: an input of the alpha combiner.
Input InputOf(std::uint32_t argument, std::uint32_t stage, bool alpha) {
    GLint source = GL_PREVIOUS;
    switch (argument & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
    case D3DTA_SPECULAR:
        source = GL_PRIMARY_COLOR;
        break;
    case D3DTA_TEXTURE:
        source = GL_TEXTURE;
        break;
    case D3DTA_TFACTOR:
    case D3DTA_CONSTANT:
        source = GL_CONSTANT;
        break;
    default: // current, temporary
        source = stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
        break;
    }
    const bool complement = (argument & D3DTA_COMPLEMENT) != 0;
    GLint operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
    if (alpha || (argument & D3DTA_ALPHAREPLICATE)) {
        operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    }
    return {source, operand};
}

// The same input read as its alpha (or its complement's alpha).
Input AlphaOf(Input input, bool complement = false) {
    const bool wasComplement =
        input.m_iOperand == GL_ONE_MINUS_SRC_COLOR || input.m_iOperand == GL_ONE_MINUS_SRC_ALPHA;
    return {input.m_iSource, (wasComplement != complement) ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA};
}

Input Complement(Input input, bool alpha) {
    switch (input.m_iOperand) {
    case GL_SRC_COLOR:
        return {input.m_iSource, GL_ONE_MINUS_SRC_COLOR};
    case GL_ONE_MINUS_SRC_COLOR:
        return {input.m_iSource, GL_SRC_COLOR};
    case GL_SRC_ALPHA:
        return {input.m_iSource, GL_ONE_MINUS_SRC_ALPHA};
    default:
        return {input.m_iSource, alpha ? GL_SRC_ALPHA : GL_SRC_ALPHA};
    }
}

// A combiner function with up to three inputs and its scale.
struct Combiner {
    GLint m_iMode = GL_MODULATE;
    Input m_akInputs[3] = {};
    float m_fScale = 1.0f;
};

// The combiner of one operation; arguments 0, 1 and 2 of the stage in `args`.
Combiner CombinerOf(std::uint32_t op, const Input args[3], std::uint32_t stage, bool alpha) {
    const Input current = {stage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS,
                           alpha ? GL_SRC_ALPHA : GL_SRC_COLOR};
    const Input& a0 = args[0];
    const Input& a1 = args[1];
    const Input& a2 = args[2];
    Combiner c;
    auto blend = [&](Input factor) {
        c.m_iMode = GL_INTERPOLATE;
        c.m_akInputs[0] = a1;
        c.m_akInputs[1] = a2;
        c.m_akInputs[2] = factor;
    };
    // src0 * src2 + src1
    auto multiplyAdd = [&](Input x, Input y, Input add) {
        c.m_iMode = GL_MODULATE_ADD_ATI;
        c.m_akInputs[0] = x;
        c.m_akInputs[2] = y;
        c.m_akInputs[1] = add;
    };
    switch (op) {
    case D3DTOP_SELECTARG1:
        c.m_iMode = GL_REPLACE;
        c.m_akInputs[0] = a1;
        break;
    case D3DTOP_SELECTARG2:
        c.m_iMode = GL_REPLACE;
        c.m_akInputs[0] = a2;
        break;
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
        c.m_iMode = GL_MODULATE;
        c.m_akInputs[0] = a1;
        c.m_akInputs[1] = a2;
        c.m_fScale = op == D3DTOP_MODULATE2X ? 2.0f : 4.0f;
        break;
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
    case D3DTOP_SUBTRACT:
        c.m_iMode = op == D3DTOP_ADD ? GL_ADD : op == D3DTOP_SUBTRACT ? GL_SUBTRACT : GL_ADD_SIGNED;
        c.m_akInputs[0] = a1;
        c.m_akInputs[1] = a2;
        c.m_fScale = op == D3DTOP_ADDSIGNED2X ? 2.0f : 1.0f;
        break;
    case D3DTOP_ADDSMOOTH: // a1 + a2 (1 - a1)
        multiplyAdd(a2, Complement(a1, alpha), a1);
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        blend({GL_PRIMARY_COLOR, GL_SRC_ALPHA});
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        blend({GL_TEXTURE, GL_SRC_ALPHA});
        break;
    case D3DTOP_BLENDFACTORALPHA:
        blend({GL_CONSTANT, GL_SRC_ALPHA});
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        blend({current.m_iSource, GL_SRC_ALPHA});
        break;
    case D3DTOP_BLENDTEXTUREALPHAPM: // a1 + a2 (1 - texture alpha)
        multiplyAdd(a2, {GL_TEXTURE, GL_ONE_MINUS_SRC_ALPHA}, a1);
        break;
    case D3DTOP_MODULATEALPHA_ADDCOLOR: // a1 + a1.alpha a2
        multiplyAdd(a2, AlphaOf(a1), a1);
        break;
    case D3DTOP_MODULATECOLOR_ADDALPHA: // a1 a2 + a1.alpha
        multiplyAdd(a1, a2, AlphaOf(a1));
        break;
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR: // (1 - a1.alpha) a2 + a1
        multiplyAdd(a2, AlphaOf(a1, true), a1);
        break;
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA: // (1 - a1) a2 + a1.alpha
        multiplyAdd(Complement(a1, alpha), a2, AlphaOf(a1));
        break;
    case D3DTOP_BUMPENVMAP:
    case D3DTOP_BUMPENVMAPLUMINANCE:
        // The perturbation belongs to the next stage's look-up, which GL cannot do.
        c.m_iMode = GL_REPLACE;
        c.m_akInputs[0] = current;
        break;
    case D3DTOP_DOTPRODUCT3:
        c.m_iMode = alpha ? GL_MODULATE : GL_DOT3_RGBA;
        c.m_akInputs[0] = a1;
        c.m_akInputs[1] = a2;
        break;
    case D3DTOP_MULTIPLYADD: // a0 + a1 a2
        multiplyAdd(a1, a2, a0);
        break;
    case D3DTOP_LERP: // a0 a1 + (1 - a0) a2
        c.m_iMode = GL_INTERPOLATE;
        c.m_akInputs[0] = a1;
        c.m_akInputs[1] = a2;
        c.m_akInputs[2] = a0;
        break;
    default: // MODULATE, PREMODULATE
        c.m_iMode = GL_MODULATE;
        c.m_akInputs[0] = a1;
        c.m_akInputs[1] = a2;
        break;
    }
    // Unused inputs still need valid values.
    for (Input& input : c.m_akInputs) {
        if (input.m_iSource == 0) {
            input = current;
        }
    }
    return c;
}

// What GL cannot do is traced once per process and kind.
enum Approximation : std::uint32_t {
    BUMP_MAPPING = 0x1,
    TEMP_OR_SPECULAR_ARGUMENT = 0x2,
    TEMP_RESULT = 0x4,
    COORDINATE_WRAP = 0x8,
    PREMODULATE = 0x10,
};

void TraceApproximation(Approximation kind, const char* what) {
    static std::atomic<std::uint32_t> traced{0};
    if ((traced.fetch_or(kind) & kind) == 0) {
        Log(LogLevel::Debug, "OpenGL device: %s is approximated", what);
    }
}

bool UsesArgument(std::uint32_t argument, std::uint32_t select) {
    return (argument & D3DTA_SELECTMASK) == select;
}

} // namespace

void GlDevice::ResetFixedFunctionStates() {
    auto& rs = m_auiRenderStates;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_FOGEND] = D3DFloatBits(1.0f);
    rs[D3DRS_FOGDENSITY] = D3DFloatBits(1.0f);
    rs[D3DRS_CLIPPING] = 1;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_LOCALVIEWER] = 1;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
    rs[D3DRS_POINTSIZE] = D3DFloatBits(1.0f);
    rs[D3DRS_POINTSIZE_MIN] = D3DFloatBits(1.0f);
    rs[D3DRS_POINTSCALE_A] = D3DFloatBits(1.0f);
    rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
    rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
    rs[D3DRS_POINTSIZE_MAX] = D3DFloatBits(64.0f);
    rs[D3DRS_POSITIONDEGREE] = D3DDEGREE_CUBIC;
    rs[D3DRS_NORMALDEGREE] = D3DDEGREE_LINEAR;
    rs[D3DRS_MINTESSELLATIONLEVEL] = D3DFloatBits(1.0f);
    rs[D3DRS_MAXTESSELLATIONLEVEL] = D3DFloatBits(1.0f);
    rs[D3DRS_ADAPTIVETESS_Z] = D3DFloatBits(1.0f);
    rs[D3DRS_CCW_STENCILFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILZFAIL] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILPASS] = D3DSTENCILOP_KEEP;
    rs[D3DRS_CCW_STENCILFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_COLORWRITEENABLE1] = rs[D3DRS_COLORWRITEENABLE2] = rs[D3DRS_COLORWRITEENABLE3] = 0xF;
    rs[D3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
    for (auto& s : m_aauiStageStates) {
        s[D3DTSS_COLORARG0] = s[D3DTSS_ALPHAARG0] = s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (auto& s : m_aauiSamplerStates) {
        s[D3DSAMP_MAXANISOTROPY] = 1;
        s[D3DSAMP_DMAPOFFSET] = 256;
    }
    m_kMaterial = D3DMATERIAL9{};
    m_kLights.clear();
    m_kEnabledLights.clear();
}

// --- stages -------------------------------------------------------------------------------------

void GlDevice::ApplyCombiner(std::uint32_t stage) {
    const gl::GlApi& gl = Api();
    const auto& s = m_aauiStageStates[stage];
    const std::uint32_t colourArgs[3] = {s[D3DTSS_COLORARG0], s[D3DTSS_COLORARG1],
                                         s[D3DTSS_COLORARG2]};
    const std::uint32_t alphaArgs[3] = {s[D3DTSS_ALPHAARG0], s[D3DTSS_ALPHAARG1],
                                        s[D3DTSS_ALPHAARG2]};
    // One constant colour per unit: the stage's own constant when an argument names it,
    // else the texture factor.
    bool stageConstant = false;
    for (std::uint32_t i = 0; i < 3; ++i) {
        stageConstant = stageConstant || UsesArgument(colourArgs[i], D3DTA_CONSTANT) ||
                        UsesArgument(alphaArgs[i], D3DTA_CONSTANT);
    }
    GLfloat constant[4];
    ColourOf(stageConstant ? s[D3DTSS_CONSTANT] : m_auiRenderStates[D3DRS_TEXTUREFACTOR], constant);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);

    for (std::uint32_t op : {s[D3DTSS_COLOROP], s[D3DTSS_ALPHAOP]}) {
        if (op == D3DTOP_BUMPENVMAP || op == D3DTOP_BUMPENVMAPLUMINANCE) {
            TraceApproximation(BUMP_MAPPING, "bump-environment mapping");
        } else if (op == D3DTOP_PREMODULATE) {
            TraceApproximation(PREMODULATE, "the premodulate operation");
        }
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        for (std::uint32_t argument : {colourArgs[i], alphaArgs[i]}) {
            if (UsesArgument(argument, D3DTA_TEMP) || UsesArgument(argument, D3DTA_SPECULAR)) {
                TraceApproximation(TEMP_OR_SPECULAR_ARGUMENT, "a temporary or specular argument");
            }
        }
    }
    if (s[D3DTSS_RESULTARG] == D3DTA_TEMP) {
        TraceApproximation(TEMP_RESULT, "a stage result in the temporary register");
    }

    Input colourInputs[3];
    Input alphaInputs[3];
    for (std::uint32_t i = 0; i < 3; ++i) {
        colourInputs[i] = InputOf(colourArgs[i], stage, false);
        alphaInputs[i] = InputOf(alphaArgs[i], stage, true);
    }
    const Combiner colour = CombinerOf(s[D3DTSS_COLOROP], colourInputs, stage, false);
    // A disabled alpha operation beside an enabled colour one passes alpha on.
    const std::uint32_t alphaOp =
        s[D3DTSS_ALPHAOP] == D3DTOP_DISABLE ? D3DTOP_SELECTARG1 : s[D3DTSS_ALPHAOP];
    if (s[D3DTSS_ALPHAOP] == D3DTOP_DISABLE) {
        alphaInputs[1] = InputOf(D3DTA_CURRENT, stage, true);
    }
    const Combiner alpha = CombinerOf(alphaOp, alphaInputs, stage, true);

    static constexpr GLenum kSourceRgb[3] = {GL_SRC0_RGB, GL_SRC1_RGB, GL_SRC2_RGB};
    static constexpr GLenum kOperandRgb[3] = {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB};
    static constexpr GLenum kSourceAlpha[3] = {GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_SRC2_ALPHA};
    static constexpr GLenum kOperandAlpha[3] = {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA,
                                                GL_OPERAND2_ALPHA};
    gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, colour.m_iMode);
    gl.TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, alpha.m_iMode);
    for (std::uint32_t i = 0; i < 3; ++i) {
        gl.TexEnvi(GL_TEXTURE_ENV, kSourceRgb[i], colour.m_akInputs[i].m_iSource);
        gl.TexEnvi(GL_TEXTURE_ENV, kOperandRgb[i], colour.m_akInputs[i].m_iOperand);
        // Alpha operands may only read alpha.
        const Input a = AlphaOf(alpha.m_akInputs[i], false);
        const bool complement = alpha.m_akInputs[i].m_iOperand == GL_ONE_MINUS_SRC_ALPHA ||
                                alpha.m_akInputs[i].m_iOperand == GL_ONE_MINUS_SRC_COLOR;
        gl.TexEnvi(GL_TEXTURE_ENV, kSourceAlpha[i], a.m_iSource);
        gl.TexEnvi(GL_TEXTURE_ENV, kOperandAlpha[i],
                   complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA);
    }
    gl.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, colour.m_fScale);
    gl.TexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, alpha.m_fScale);
}

void GlDevice::ApplyTexGen(std::uint32_t stage, std::uint32_t inputSize) {
    const gl::GlApi& gl = Api();
    const auto& s = m_aauiStageStates[stage];
    const std::uint32_t generation = s[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u;
    static constexpr GLenum kCoords[4] = {GL_S, GL_T, GL_R, GL_Q};
    static constexpr GLenum kGenerate[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                            GL_TEXTURE_GEN_Q};
    for (GLenum cap : kGenerate) {
        gl.Disable(cap);
    }
    GLint mode = 0;
    std::uint32_t generated = 3;
    switch (generation) {
    case D3DTSS_TCI_CAMERASPACENORMAL:
        mode = GL_NORMAL_MAP;
        break;
    case D3DTSS_TCI_CAMERASPACEPOSITION:
        mode = GL_EYE_LINEAR;
        break;
    case D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR:
        mode = GL_REFLECTION_MAP;
        break;
    case D3DTSS_TCI_SPHEREMAP:
        mode = GL_SPHERE_MAP;
        generated = 2;
        break;
    default:
        break;
    }
    if (mode != 0) {
        if (mode == GL_EYE_LINEAR) {
            // Eye planes are taken through the model-view matrix in force: identity
            // planes under an identity matrix give the camera-space position.
            gl.MatrixMode(GL_MODELVIEW);
            gl.PushMatrix();
            gl.LoadIdentity();
            for (std::uint32_t i = 0; i < 3; ++i) {
                GLfloat plane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                plane[i] = 1.0f;
                gl.TexGenfv(kCoords[i], GL_EYE_PLANE, plane);
            }
            gl.PopMatrix();
        }
        for (std::uint32_t i = 0; i < generated; ++i) {
            gl.TexGeni(kCoords[i], GL_TEXTURE_GEN_MODE, mode);
            gl.Enable(kGenerate[i]);
        }
        inputSize = generated;
    }

    // Direct3D reads 2-value coordinates as (u, v, 1), GL as (s, t, 0, 1): the third row
    // of the matrix moves to the fourth. The divisor (q) is 1 unless the coordinates are
    // projected, when it is the last counted value.
    gl.MatrixMode(GL_TEXTURE);
    const std::uint32_t flags = s[D3DTSS_TEXTURETRANSFORMFLAGS];
    const std::uint32_t count = flags & 0xFF;
    if (count == D3DTTFF_DISABLE || count > 4 || stage >= 8) {
        gl.LoadIdentity();
    } else {
        D3DMATRIX m{};
        GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + stage), &m);
        if (inputSize <= 2) {
            for (int j = 0; j < 4; ++j) {
                m.m[3][j] = m.m[2][j];
                m.m[2][j] = 0.0f;
            }
        }
        for (int i = 0; i < 4; ++i) {
            m.m[i][3] = (flags & D3DTTFF_PROJECTED) ? m.m[i][count - 1] : (i == 3 ? 1.0f : 0.0f);
        }
        gl.LoadMatrixf(&m._11);
    }
    gl.MatrixMode(GL_MODELVIEW);

    const auto& sampler = m_aauiSamplerStates[stage];
    const GLuint object = m_auiSamplers[stage];
    GLfloat border[4];
    ColourOf(sampler[D3DSAMP_BORDERCOLOR], border);
    gl.SamplerParameterfv(object, GL_TEXTURE_BORDER_COLOR, border);
    gl.SamplerParameterf(object, GL_TEXTURE_LOD_BIAS, D3DBitsFloat(sampler[D3DSAMP_MIPMAPLODBIAS]));
    gl.SamplerParameterf(
        object, GL_TEXTURE_MIN_LOD,
        static_cast<float>(std::min<std::uint32_t>(sampler[D3DSAMP_MAXMIPLEVEL], 1000)));
    const bool anisotropic = sampler[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                             sampler[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    gl.SamplerParameterf(object, GL_TEXTURE_MAX_ANISOTROPY,
                         anisotropic ? static_cast<float>(std::clamp<std::uint32_t>(
                                           sampler[D3DSAMP_MAXANISOTROPY], 1, 16))
                                     : 1.0f);
}

// --- lights and fog -----------------------------------------------------------------------------

void GlDevice::ApplyLights(bool lit) {
    const gl::GlApi& gl = Api();
    const auto& rs = m_auiRenderStates;
    if (!lit) {
        gl.Disable(GL_LIGHTING);
        gl.Disable(GL_COLOR_MATERIAL);
        gl.Disable(GL_NORMALIZE);
        return;
    }
    gl.Enable(GL_LIGHTING);
    GLfloat ambient[4];
    ColourOf(rs[D3DRS_AMBIENT], ambient);
    gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    gl.LightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[D3DRS_LOCALVIEWER] ? 1 : 0);
    gl.LightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    const bool specular = rs[D3DRS_SPECULARENABLE] != 0;
    gl.LightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                   specular ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    if (rs[D3DRS_NORMALIZENORMALS]) {
        gl.Enable(GL_NORMALIZE);
    } else {
        gl.Disable(GL_NORMALIZE);
    }

    // Lights are given in world space: place them under the view matrix alone.
    D3DMATRIX view{};
    GetTransform(D3DTS_VIEW, &view);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadMatrixf(&view._11);
    std::uint32_t unit = 0;
    for (std::uint32_t index : m_kEnabledLights) {
        if (unit >= kMaxLights) {
            break;
        }
        const D3DLIGHT9& light = m_kLights[index];
        const GLenum name = GL_LIGHT0 + unit++;
        gl.Enable(name);
        GLfloat colour[4];
        ColourOf(light.Ambient, colour);
        gl.Lightfv(name, GL_AMBIENT, colour);
        ColourOf(light.Diffuse, colour);
        gl.Lightfv(name, GL_DIFFUSE, colour);
        ColourOf(light.Specular, colour);
        gl.Lightfv(name, GL_SPECULAR, colour);
        if (light.Type == D3DLIGHT_DIRECTIONAL) {
            // GL wants the direction towards the light.
            const GLfloat position[4] = {-light.Direction.x, -light.Direction.y, -light.Direction.z,
                                         0.0f};
            gl.Lightfv(name, GL_POSITION, position);
            gl.Lightf(name, GL_SPOT_CUTOFF, 180.0f);
            gl.Lightf(name, GL_CONSTANT_ATTENUATION, 1.0f);
            gl.Lightf(name, GL_LINEAR_ATTENUATION, 0.0f);
            gl.Lightf(name, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        const GLfloat position[4] = {light.Position.x, light.Position.y, light.Position.z, 1.0f};
        gl.Lightfv(name, GL_POSITION, position);
        const bool noAttenuation =
            light.Attenuation0 == 0.0f && light.Attenuation1 == 0.0f && light.Attenuation2 == 0.0f;
        gl.Lightf(name, GL_CONSTANT_ATTENUATION, noAttenuation ? 1.0f : light.Attenuation0);
        gl.Lightf(name, GL_LINEAR_ATTENUATION, light.Attenuation1);
        gl.Lightf(name, GL_QUADRATIC_ATTENUATION, light.Attenuation2);
        if (light.Type == D3DLIGHT_SPOT) {
            const GLfloat direction[3] = {light.Direction.x, light.Direction.y, light.Direction.z};
            gl.Lightfv(name, GL_SPOT_DIRECTION, direction);
            // Phi is the whole outer cone in radians; GL's cut-off is the half angle.
            const float cutoff = std::clamp(light.Phi * 0.5f * 57.2957795f, 0.0f, 90.0f);
            gl.Lightf(name, GL_SPOT_CUTOFF, cutoff);
            gl.Lightf(name, GL_SPOT_EXPONENT, std::clamp(light.Falloff, 0.0f, 128.0f));
        } else {
            gl.Lightf(name, GL_SPOT_CUTOFF, 180.0f);
            gl.Lightf(name, GL_SPOT_EXPONENT, 0.0f);
        }
    }
    for (; unit < kMaxLights; ++unit) {
        gl.Disable(GL_LIGHT0 + unit);
    }
    gl.PopMatrix();
}

void GlDevice::ApplyFog(bool pretransformed) {
    const gl::GlApi& gl = Api();
    const auto& rs = m_auiRenderStates;
    const std::uint32_t table = rs[D3DRS_FOGTABLEMODE];
    const std::uint32_t vertex = rs[D3DRS_FOGVERTEXMODE];
    const std::uint32_t mode = table != D3DFOG_NONE ? table : vertex;
    if (!rs[D3DRS_FOGENABLE] || pretransformed || mode == D3DFOG_NONE || mode > D3DFOG_LINEAR) {
        gl.Disable(GL_FOG);
        return;
    }
    gl.Enable(GL_FOG);
    gl.Fogi(GL_FOG_MODE, mode == D3DFOG_LINEAR ? GL_LINEAR : mode == D3DFOG_EXP ? GL_EXP : GL_EXP2);
    gl.Fogf(GL_FOG_START, D3DBitsFloat(rs[D3DRS_FOGSTART]));
    gl.Fogf(GL_FOG_END, D3DBitsFloat(rs[D3DRS_FOGEND]));
    gl.Fogf(GL_FOG_DENSITY, D3DBitsFloat(rs[D3DRS_FOGDENSITY]));
    GLfloat colour[4];
    ColourOf(rs[D3DRS_FOGCOLOR], colour);
    gl.Fogfv(GL_FOG_COLOR, colour);
    gl.Fogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
    // Range fog measures the distance to the eye; otherwise the depth along the view.
    const bool range = table == D3DFOG_NONE && rs[D3DRS_RANGEFOGENABLE] != 0;
    gl.Fogi(GL_FOG_DISTANCE_MODE_NV, range ? GL_EYE_RADIAL_NV : GL_EYE_PLANE_ABSOLUTE_NV);
}

void GlDevice::ApplyFixedFunction(const std::vector<VertexArray>& arrays, bool pretransformed) {
    const gl::GlApi& gl = Api();
    const auto& rs = m_auiRenderStates;
    bool normals = false;
    bool colours = false;
    bool speculars = false;
    for (const VertexArray& a : arrays) {
        normals = normals || a.m_eKind == VertexArray::NORMAL;
        colours = colours || a.m_eKind == VertexArray::COLOR0;
        speculars = speculars || a.m_eKind == VertexArray::COLOR1;
    }

    gl.ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    // A flat triangle takes the colour of its first vertex, as in Direct3D.
    gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    if (rs[D3DRS_DITHERENABLE]) {
        gl.Enable(GL_DITHER);
    } else {
        gl.Disable(GL_DITHER);
    }
    gl.PointSize(std::clamp(D3DBitsFloat(rs[D3DRS_POINTSIZE]), 1.0f, 64.0f));

    const float bias = D3DBitsFloat(rs[D3DRS_DEPTHBIAS]);
    const float slope = D3DBitsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
    if (bias != 0.0f || slope != 0.0f) {
        gl.Enable(GL_POLYGON_OFFSET_FILL);
        gl.Enable(GL_POLYGON_OFFSET_LINE);
        gl.Enable(GL_POLYGON_OFFSET_POINT);
        // Direct3D's bias is in depth units, GL's in steps of a 24-bit buffer.
        gl.PolygonOffset(slope, bias * 16777215.0f);
    } else {
        gl.Disable(GL_POLYGON_OFFSET_FILL);
        gl.Disable(GL_POLYGON_OFFSET_LINE);
        gl.Disable(GL_POLYGON_OFFSET_POINT);
    }

    if (rs[D3DRS_ALPHABLENDENABLE]) {
        GLfloat factor[4];
        ColourOf(rs[D3DRS_BLENDFACTOR], factor);
        gl.BlendColor(factor[0], factor[1], factor[2], factor[3]);
        const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
        gl.BlendFuncSeparate(
            BlendFactorOf(rs[D3DRS_SRCBLEND]), BlendFactorOf(rs[D3DRS_DESTBLEND]),
            BlendFactorOf(separate ? rs[D3DRS_SRCBLENDALPHA] : rs[D3DRS_SRCBLEND]),
            BlendFactorOf(separate ? rs[D3DRS_DESTBLENDALPHA] : rs[D3DRS_DESTBLEND]));
        gl.BlendEquationSeparate(BlendOpOf(rs[D3DRS_BLENDOP]),
                                 BlendOpOf(separate ? rs[D3DRS_BLENDOPALPHA] : rs[D3DRS_BLENDOP]));
    }
    if (rs[D3DRS_STENCILENABLE] && rs[D3DRS_TWOSIDEDSTENCILMODE]) {
        // Counter-clockwise triangles are GL's back faces here.
        gl.StencilFuncSeparate(GL_BACK, CompareOf(rs[D3DRS_CCW_STENCILFUNC]),
                               static_cast<GLint>(rs[D3DRS_STENCILREF]), rs[D3DRS_STENCILMASK]);
        gl.StencilOpSeparate(GL_BACK, StencilOpOf(rs[D3DRS_CCW_STENCILFAIL]),
                             StencilOpOf(rs[D3DRS_CCW_STENCILZFAIL]),
                             StencilOpOf(rs[D3DRS_CCW_STENCILPASS]));
    }

    const bool lit = rs[D3DRS_LIGHTING] != 0 && !pretransformed;
    ApplyLights(lit);
    const bool specular = rs[D3DRS_SPECULARENABLE] != 0;
    if (lit) {
        if (!normals) {
            gl.Normal3f(0.0f, 0.0f, 0.0f);
        }
        GLfloat value[4];
        gl.Disable(GL_COLOR_MATERIAL);
        ColourOf(m_kMaterial.Ambient, value);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, value);
        ColourOf(m_kMaterial.Diffuse, value);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, value);
        ColourOf(specular ? m_kMaterial.Specular : D3DCOLORVALUE{0.0f, 0.0f, 0.0f, 0.0f}, value);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, value);
        ColourOf(m_kMaterial.Emissive, value);
        gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, value);
        gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m_kMaterial.Power, 0.0f, 128.0f));
        // The vertex colour stands in for one material colour (GL follows one only; the
        // diffuse and ambient pair counts as one).
        if (rs[D3DRS_COLORVERTEX] && colours) {
            const bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
            const bool ambient = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
            GLenum track = 0;
            if (diffuse && ambient) {
                track = GL_AMBIENT_AND_DIFFUSE;
            } else if (diffuse) {
                track = GL_DIFFUSE;
            } else if (ambient) {
                track = GL_AMBIENT;
            } else if (rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1) {
                track = GL_EMISSION;
            } else if (specular && rs[D3DRS_SPECULARMATERIALSOURCE] == D3DMCS_COLOR1) {
                track = GL_SPECULAR;
            }
            if (track != 0) {
                gl.ColorMaterial(GL_FRONT_AND_BACK, track);
                gl.Enable(GL_COLOR_MATERIAL);
            }
        }
        gl.Disable(GL_COLOR_SUM);
    } else if (specular && speculars) {
        gl.Enable(GL_COLOR_SUM);
    } else {
        gl.Disable(GL_COLOR_SUM);
    }
    if (!speculars) {
        gl.SecondaryColor3f(0.0f, 0.0f, 0.0f);
    }

    ApplyFog(pretransformed);
    for (std::uint32_t n = 0; n < 16; ++n) {
        if (rs[D3DRS_WRAP(n)] != 0) {
            TraceApproximation(COORDINATE_WRAP, "coordinate wrapping (D3DRS_WRAPn)");
            break;
        }
    }

    // Coordinate generation and texture matrices of the enabled stages.
    for (std::uint32_t stage = 0; stage < kMaxStages; ++stage) {
        if (m_aauiStageStates[stage][D3DTSS_COLOROP] == D3DTOP_DISABLE) {
            break;
        }
        const std::uint32_t set = m_aauiStageStates[stage][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        std::uint32_t size = 2;
        for (const VertexArray& a : arrays) {
            if (a.m_eKind == VertexArray::TEXCOORD && a.m_uiIndex == set) {
                size = static_cast<std::uint32_t>(std::max(a.m_iSize, 1));
            }
        }
        gl.ActiveTexture(GL_TEXTURE0 + stage);
        ApplyTexGen(stage, size);
    }
    gl.ActiveTexture(GL_TEXTURE0);
}

} // namespace platform::gl_d3d9

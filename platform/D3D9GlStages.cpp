// Direct3D's texture stages on the compatibility profile: each stage's colour and alpha
// operations and arguments as a texture-environment combiner (with the three-argument
// operations of ATI_texture_env_combine3), texture-coordinate generation, texture
// matrices, and the sampler values the basic draw set-up leaves out.
//
// What GL cannot do is approximated, traced once, and listed here: bump-environment
// stages pass the current colour on; the specular and temporary arguments read the
// diffuse and the current colour; a stage writes its result to the current colour only;
// premodulate is a plain modulate.

#include "platform/D3D9GlDeviceImpl.h"
#include "platform/D3D9GlValues.h"
#include "platform/D3D9States.h"
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#ifndef GL_MODULATE_ADD_ATI
#define GL_MODULATE_ADD_ATI 0x8744
#endif
#ifndef GL_TEXTURE_MAX_ANISOTROPY
#define GL_TEXTURE_MAX_ANISOTROPY 0x84FE
#endif

namespace platform::gl_d3d9 {
namespace {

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

void TraceStageApproximation(Approximation kind, const char* what) {
    static std::atomic<std::uint32_t> traced{0};
    if ((traced.fetch_or(kind) & kind) == 0) {
        Log(LogLevel::Debug, "OpenGL device: %s is approximated", what);
    }
}

bool UsesArgument(std::uint32_t argument, std::uint32_t select) {
    return (argument & D3DTA_SELECTMASK) == select;
}

// How many inputs a combiner function reads: the others are never looked at.
std::uint32_t InputCount(GLint mode) {
    switch (mode) {
    case GL_REPLACE:
        return 1;
    case GL_INTERPOLATE:
    case GL_MODULATE_ADD_ATI:
        return 3;
    default:
        return 2;
    }
}

} // namespace

// --- stages -------------------------------------------------------------------------------------

std::uint32_t GlDevice::ApplyCombiner(std::uint32_t stage) {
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

    for (std::uint32_t op : {s[D3DTSS_COLOROP], s[D3DTSS_ALPHAOP]}) {
        if (op == D3DTOP_BUMPENVMAP || op == D3DTOP_BUMPENVMAPLUMINANCE) {
            TraceStageApproximation(BUMP_MAPPING, "bump-environment mapping");
        } else if (op == D3DTOP_PREMODULATE) {
            TraceStageApproximation(PREMODULATE, "the premodulate operation");
        }
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        for (std::uint32_t argument : {colourArgs[i], alphaArgs[i]}) {
            if (UsesArgument(argument, D3DTA_TEMP) || UsesArgument(argument, D3DTA_SPECULAR)) {
                TraceStageApproximation(TEMP_OR_SPECULAR_ARGUMENT,
                                        "a temporary or specular argument");
            }
        }
    }
    if (s[D3DTSS_RESULTARG] == D3DTA_TEMP) {
        TraceStageApproximation(TEMP_RESULT, "a stage result in the temporary register");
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

    // The unit's texture environment: the mode, both combiners, and per argument the
    // colour's source and operand and the alpha's (alpha operands may only read alpha);
    // then the constant colour and the two scales.
    static constexpr GLenum kIntNames[15] = {
        GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,     GL_COMBINE_ALPHA,  GL_SRC0_RGB,
        GL_OPERAND0_RGB,     GL_SRC0_ALPHA,      GL_OPERAND0_ALPHA, GL_SRC1_RGB,
        GL_OPERAND1_RGB,     GL_SRC1_ALPHA,      GL_OPERAND1_ALPHA, GL_SRC2_RGB,
        GL_OPERAND2_RGB,     GL_SRC2_ALPHA,      GL_OPERAND2_ALPHA};
    std::array<GLint, 15> ints{GL_COMBINE, colour.m_iMode, alpha.m_iMode};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const Input a = AlphaOf(alpha.m_akInputs[i], false);
        const bool complement = alpha.m_akInputs[i].m_iOperand == GL_ONE_MINUS_SRC_ALPHA ||
                                alpha.m_akInputs[i].m_iOperand == GL_ONE_MINUS_SRC_COLOR;
        ints[3 + 4 * i] = colour.m_akInputs[i].m_iSource;
        ints[4 + 4 * i] = colour.m_akInputs[i].m_iOperand;
        ints[5 + 4 * i] = a.m_iSource;
        ints[6 + 4 * i] = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    }
    const std::array<GLfloat, 6> floats{constant[0], constant[1],    constant[2],
                                        constant[3], colour.m_fScale, alpha.m_fScale};
    UnitShadow& shadow = m_akUnitShadows[stage];
    if (!shadow.m_bCombinerKnown || shadow.m_aiCombiner != ints) {
        for (std::size_t i = 0; i < ints.size(); ++i) {
            if (!shadow.m_bCombinerKnown || shadow.m_aiCombiner[i] != ints[i]) {
                gl.TexEnvi(GL_TEXTURE_ENV, kIntNames[i], ints[i]);
            }
        }
    }
    if (!shadow.m_bCombinerKnown || shadow.m_afCombiner != floats) {
        gl.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, floats.data());
        gl.TexEnvf(GL_TEXTURE_ENV, GL_RGB_SCALE, floats[4]);
        gl.TexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, floats[5]);
    }
    shadow.m_aiCombiner = ints;
    shadow.m_afCombiner = floats;
    shadow.m_bCombinerKnown = true;

    std::uint32_t reads = 0;
    for (const Combiner* combiner : {&colour, &alpha}) {
        for (std::uint32_t i = 0; i < InputCount(combiner->m_iMode); ++i) {
            const GLint source = combiner->m_akInputs[i].m_iSource;
            if (source == GL_PRIMARY_COLOR) {
                reads |= ARRAY_COLOUR;
            } else if (source == GL_TEXTURE) {
                reads |= ARRAY_COORDINATES << stage;
            }
        }
    }
    return reads;
}

void GlDevice::ApplyTexGen(std::uint32_t stage, std::uint32_t inputSize) {
    const gl::GlApi& gl = Api();
    const auto& s = m_aauiStageStates[stage];
    const std::uint32_t generation = s[D3DTSS_TEXCOORDINDEX] & 0xFFFF0000u;
    static constexpr GLenum kCoords[4] = {GL_S, GL_T, GL_R, GL_Q};
    static constexpr GLenum kGenerate[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                            GL_TEXTURE_GEN_Q};
    for (GLenum cap : kGenerate) {
        State().Disable(cap);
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
            State().MatrixMode(GL_MODELVIEW);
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
            State().Enable(kGenerate[i]);
        }
        inputSize = generated;
    }

    // Direct3D reads 2-value coordinates as (u, v, 1), GL as (s, t, 0, 1): the third row
    // of the matrix moves to the fourth. The divisor (q) is 1 unless the coordinates are
    // projected, when it is the last counted value.
    const std::uint32_t flags = s[D3DTSS_TEXTURETRANSFORMFLAGS];
    const std::uint32_t count = flags & 0xFF;
    if (count == D3DTTFF_DISABLE || count > 4 || stage >= 8) {
        State().LoadMatrix(GL_TEXTURE, kGlIdentity);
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
        State().LoadMatrix(GL_TEXTURE, &m._11);
    }

    const auto& sampler = m_aauiSamplerStates[stage];
    const GLuint object = m_auiSamplers[stage];
    GLfloat border[4];
    ColourOf(sampler[D3DSAMP_BORDERCOLOR], border);
    const bool anisotropic = sampler[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC ||
                             sampler[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
    const std::array<GLfloat, 7> levels{
        border[0],
        border[1],
        border[2],
        border[3],
        D3DBitsFloat(sampler[D3DSAMP_MIPMAPLODBIAS]),
        static_cast<float>(std::min<std::uint32_t>(sampler[D3DSAMP_MAXMIPLEVEL], 1000)),
        anisotropic
            ? static_cast<float>(std::clamp<std::uint32_t>(sampler[D3DSAMP_MAXANISOTROPY], 1, 16))
            : 1.0f};
    SamplerShadow& shadow = m_akSamplerShadows[stage];
    if (shadow.m_bLevelsKnown && shadow.m_afLevels == levels) {
        return;
    }
    gl.SamplerParameterfv(object, GL_TEXTURE_BORDER_COLOR, levels.data());
    gl.SamplerParameterf(object, GL_TEXTURE_LOD_BIAS, levels[4]);
    gl.SamplerParameterf(object, GL_TEXTURE_MIN_LOD, levels[5]);
    gl.SamplerParameterf(object, GL_TEXTURE_MAX_ANISOTROPY, levels[6]);
    shadow.m_afLevels = levels;
    shadow.m_bLevelsKnown = true;
}

} // namespace platform::gl_d3d9

/*
 * Stateless conversions from Direct3D state numbers to GL enums and floats, by table where the
 * numbers run on from 1 and by switch or test elsewhere; a number outside the handled ones yields
 * a fallback, not an error.
 */
#include "platform/D3D9GlValues.h"

#include "platform/D3D9States.h"

namespace platform::gl_d3d9 {

// Each byte is divided by 255, so 0x80FF0000 gives r 1, g 0, b 0 and a 128/255, about 0.502.
void ColourOf(D3DCOLOR colour, GLfloat out[4]) {
    out[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    out[3] = static_cast<float>(colour >> 24) / 255.0f;
}

// Components are copied as they are, with no clamp to 0..1.
void ColourOf(const D3DCOLORVALUE& colour, GLfloat out[4]) {
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
}

constexpr std::uint32_t D3DBLEND_BLENDFACTOR = 14;
constexpr std::uint32_t D3DBLEND_INVBLENDFACTOR = 15;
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
    // 14 and 15 lie past the table's end, so they are tested before the range check, which would
    // turn them into GL_ONE.
    if (value == D3DBLEND_BLENDFACTOR) {
        return GL_CONSTANT_COLOR;
    }
    if (value == D3DBLEND_INVBLENDFACTOR) {
        return GL_ONE_MINUS_CONSTANT_COLOR;
    }
    // The table starts at D3DBLEND_ZERO, which is 1, hence the minus one: D3DBLEND_SRCALPHA, 5,
    // reads entry 4, GL_SRC_ALPHA.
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
    // Entries must stay in D3DSTENCILOP order: the saturating steps (4, 5) map to GL_INCR and
    // GL_DECR, which clamp, and the plain ones (7, 8) to the wrapping forms.
    static constexpr GLenum kOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return (value >= D3DSTENCILOP_KEEP && value <= D3DSTENCILOP_DECR) ? kOps[value - 1] : GL_KEEP;
}

} // namespace platform::gl_d3d9

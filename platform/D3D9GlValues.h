#pragma once
// Direct3D state values as the OpenGL back end hands them to GL: colours, blend factors
// and operations, comparisons and stencil operations. Only the back end's sources
// include this.

#include "platform/D3D9Structs.h"
#include "platform/D3D9Types.h"
#include "platform/GlApi.h"

#include <cstdint>

namespace platform::gl_d3d9 {

// The identity matrix, loaded as a matrix rather than through LoadIdentity: the driver
// notes a loaded matrix equal to the one it holds as no change, an identity load always
// as one (and redoes its transforms for the next draw).
inline constexpr GLfloat kGlIdentity[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                            0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

// A D3DCOLOR (A R G B bytes) or a colour value as four GL floats r, g, b, a.
void ColourOf(D3DCOLOR colour, GLfloat out[4]);
void ColourOf(const D3DCOLORVALUE& colour, GLfloat out[4]);
// Unknown values give GL's defaults (one, add, always, keep).
GLenum BlendFactorOf(std::uint32_t value);
GLenum BlendOpOf(std::uint32_t value);
GLenum CompareOf(std::uint32_t value);
GLenum StencilOpOf(std::uint32_t value);

} // namespace platform::gl_d3d9

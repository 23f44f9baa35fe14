#pragma once
// glslang's HLSL front end, called in the shader translator's own process
// (platform/ShaderTranslator.h says why): it reads through a null pointer on some
// malformed programs, which must fail that program's compile, not end the game.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The SPIR-V of one entry point of the HLSL source, for a vertex or a pixel program, with
// the settings the OpenGL device's translation expects; false with the compiler's
// messages.
bool CompileHlslWithGlslang(std::string_view source, const std::string& entryPoint, bool vertex,
                            std::vector<std::uint32_t>& spirv, std::string& errors);

} // namespace platform

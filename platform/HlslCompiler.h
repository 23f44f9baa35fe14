#pragma once
// HLSL programs for the OpenGL device: glslang turns HLSL into SPIR-V, SPIRV-Cross turns
// that into GLSL for the compatibility profile. The result is Direct3D-shaped byte code:
// the profile's version token, a constant table (every constant gets registers of its
// own, as Direct3D 9's compiler gives them), a comment with the GLSL and how the
// registers feed it, and the end token. The devices accept it like any byte code.
//
// What the translation fixes on the way: a vertex program's POSITION output is the
// clip-space position (SV_Position); values passed from the vertex to the pixel program
// are matched by semantic (both sides are renamed "v_<SEMANTIC>"); a pixel program's
// VPOS reads the pixel's top-left corner and VFACE is +1 for front faces, -1 for back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// "vs_1_1" ... "vs_3_0", "ps_2_0" ... "ps_3_0" (2_a, 2_b and 2_x read as 2.1); false
// for another text.
bool ParseShaderProfile(const char* profile, bool& vertex, std::uint32_t& versionToken);

// Compiles one entry point of HLSL source for the profile; false with the compiler's
// messages.
bool CompileHlsl(const char* source, std::size_t size, const char* entryPoint,
                 const char* profile, std::vector<std::uint32_t>& tokens, std::string& errors);

// The SPIR-V glslang makes for the source (the first half of CompileHlsl, run in the
// shader translator's process: platform/ShaderTranslator.h), and the GLSL SPIRV-Cross
// makes of it with no renaming; for checking the libraries against the command-line tools.
bool CompileHlslToSpirv(const char* source, std::size_t size, const char* entryPoint, bool vertex,
                        std::vector<std::uint32_t>& spirv, std::string& errors);
bool CrossCompileToGlsl(const std::vector<std::uint32_t>& spirv, std::string& glsl,
                        std::string& errors);

} // namespace platform

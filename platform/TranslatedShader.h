#pragma once
// A shader program made ready for the OpenGL device: its GLSL text, the vertex inputs it
// reads, the uniform arrays and block that carry the device's constant registers, and its
// samplers. The description travels and is kept as a comment block inside byte code (the
// HLSL compiler writes one; the shader translator and its cache use the same form).
//
// A translated program reads the device's constant registers through uniform arrays and,
// for HLSL programs, through one uniform block; the description says which register
// feeds which slot so that the device can upload them before a draw.

#include "platform/ShaderConstantTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ShaderKind : std::uint8_t { VERTEX, PIXEL };

// A vertex input: Direct3D usage and usage index, and its GLSL attribute name.
struct ShaderInput {
    std::uint8_t m_ucUsage = 0;
    std::uint8_t m_ucIndex = 0;
    std::string m_kName;
};

// A texture sampler the program reads: its sampler register (texture unit) and name.
struct ShaderSampler {
    std::uint32_t m_uiUnit = 0;
    std::string m_kName;
};

// A uniform array of four-component slots (one per register; booleans one value each),
// with the register that feeds each slot.
struct ShaderRegisterArray {
    std::string m_kName;
    std::vector<std::uint32_t> m_kRegisters;
};

// A member of an HLSL program's uniform block: `bytes` bytes at `offset` come from
// `count` consecutive registers of the set (16 bytes per register, booleans 4).
struct ShaderBlockMember {
    ShaderRegisterSet m_eSet = ShaderRegisterSet::FLOAT4;
    std::uint32_t m_uiRegister = 0;
    std::uint32_t m_uiRegisterCount = 0;
    std::uint32_t m_uiOffset = 0;
    std::uint32_t m_uiBytes = 0;
};

struct TranslatedShader {
    ShaderKind m_eKind = ShaderKind::VERTEX;
    std::uint32_t m_uiVersion = 0; // the byte code's version token
    std::string m_kGlsl;
    std::vector<ShaderInput> m_kInputs; // vertex programs only
    ShaderRegisterArray m_kFloats;
    ShaderRegisterArray m_kInts;
    ShaderRegisterArray m_kBools;
    std::string m_kBlockName; // empty: no uniform block
    std::uint32_t m_uiBlockSize = 0;
    std::vector<ShaderBlockMember> m_kBlockMembers;
    std::vector<ShaderSampler> m_kSamplers;
};

// Vertex programs get this uniform: (x, y) are added to the clip-space position as
// x += w * fixup.x and y = w * fixup.y - y, the device's y flip and half-pixel shift.
inline constexpr const char* kShaderPositionFixup = "ls_PosFixup";
// Renames a vertex program's main and adds a main that runs it and then applies the
// fix-up.
void AddShaderPositionFixup(std::string& glsl);

// The tag of the comment that carries an HLSL program's GLSL and its description.
inline constexpr std::uint32_t kShaderGlslTag = ShaderCommentTag('L', 'S', 'G', 'L');

// The comment block that carries a translated program inside byte code, and its reader
// (false for a malformed block).
std::vector<std::uint32_t> WriteTranslatedShaderComment(const TranslatedShader& shader);
bool ReadTranslatedShader(const std::uint8_t* payload, std::size_t size, TranslatedShader& out,
                          std::string& error);
// The program described by the first such comment of the tokens; false when there is
// none or it is malformed.
bool FindTranslatedShader(const std::uint32_t* tokens, std::size_t tokenCount,
                          TranslatedShader& out, std::string& error);

} // namespace platform

#pragma once
// MojoShader's assembler and byte-code translator, called in the shader translator's own
// process (platform/ShaderTranslator.h says why): the library is opened on first use,
// includes are refused, and byte code that reads its constants relatively without a
// constant table is given one that names the whole register file.

#include "platform/TranslatedShader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Assembles the text (which ends with a line end); an empty comment adds none. False
// with the assembler's messages.
bool AssembleWithMojoShader(std::string_view text, const std::string& comment,
                            std::vector<std::uint32_t>& tokens, std::string& errors);

// Translates byte code that ends with its end token into GLSL; false with the reason.
bool TranslateWithMojoShader(const std::uint32_t* tokens, std::size_t count,
                             TranslatedShader& out, std::string& error);

} // namespace platform

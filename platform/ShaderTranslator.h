#pragma once
// Shader programs for the OpenGL device: assembly is assembled into Direct3D 9 byte code
// and byte code is checked and translated into GLSL for the compatibility profile (both
// through MojoShader). Programs compiled from HLSL carry their GLSL inside the byte code
// (a comment block written by the HLSL compiler), which the translation takes as it is.
//
// Program files come from the data folder, and MojoShader fails on some of them by
// crashing (a division by zero or a failed assertion in its preprocessor, wild reads in
// its byte-code parser), as glslang's HLSL front end does on some HLSL programs
// (platform/HlslCompiler.h). Neither library runs in this process: the shader translator,
// a small program of ours (platform/translator), does the work for us over pipes, and a
// translator that dies or does not answer in time refuses that program and is started
// again for the next one. What it made is kept in the user's cache folder (as the
// compiled HLSL programs are), so a start whose programs were all made before runs no
// translator at all.

#include "platform/TranslatedShader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Assembles vs/ps assembly into byte code; false with the assembler's messages. A
// comment text, when given, goes into the code as a comment block.
bool AssembleShader(const char* source, std::size_t size, std::vector<std::uint32_t>& tokens,
                    std::string& errors, const char* comment = nullptr);

// Checks byte code (version token, instructions, end token within the count) and turns
// it into GLSL; false with the reason. Never reads past the tokens given.
bool TranslateShader(const std::uint32_t* tokens, std::size_t tokenCount, TranslatedShader& out,
                     std::string& error);

// Where assembled and translated programs are kept: the user's cache folder + "shaders/"
// until this is called; an empty folder keeps nothing (the fuzz targets, whose every
// input is new, keep nothing).
void SetShaderTranslationCacheFolder(std::string folder);

} // namespace platform

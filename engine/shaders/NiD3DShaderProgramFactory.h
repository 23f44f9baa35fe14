#pragma once
// The folder in which shader program files (vertex and pixel programs named by shader
// files) are looked up. The program factory's loading and caching of programs comes with
// the renderer's shader programs; this is the folder it reads from.

#include <string>

class NiD3DShaderProgramFactory {
public:
    static constexpr std::size_t kMaxDirectoryLength = 259;

    // Copies the folder text (at most 259 characters) and turns every '/' into '\'. An
    // empty or null text changes nothing.
    static void SetProgramDirectory(const char* directory);
    static const std::string& GetProgramDirectory();
    // Back to no folder (the engine's shut-down).
    static void ClearProgramDirectory();
};

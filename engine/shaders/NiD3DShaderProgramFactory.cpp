/*
 * Holds one process-wide folder text, which the setter stores with backslashes and the getter
 * hands out by reference.
 */
#include "engine/shaders/NiD3DShaderProgramFactory.h"

#include <cstring>

namespace {
std::string& ProgramDirectory() {
    // Built on first use, so a call made during static initialisation still finds a constructed
    // string.
    static std::string directory;
    return directory;
}
} // namespace

void NiD3DShaderProgramFactory::SetProgramDirectory(const char* directory) {
    if (!directory || !*directory) {
        return;
    }
    std::string text(directory, strnlen(directory, kMaxDirectoryLength));
    for (char& c : text) {
        if (c == '/') {
            c = '\\';
        }
    }
    ProgramDirectory() = std::move(text);
}

const std::string& NiD3DShaderProgramFactory::GetProgramDirectory() {
    return ProgramDirectory();
}

void NiD3DShaderProgramFactory::ClearProgramDirectory() {
    ProgramDirectory().clear();
}

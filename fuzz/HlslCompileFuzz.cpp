// HLSL programs come from the shader folder (program files and the programs of effect
// files): whatever the source and the entry point, compiling for a profile either fails
// with the compiler's messages or gives byte code that starts with the profile's version
// token, ends with the end token, and carries a constant table that reads back.
//
// Input: one byte choosing the profile, the entry point's name up to the first line
// break, then the source. The compiled-program cache is kept out of the way (its folder
// cannot be made), so every input is compiled.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "platform/HlslCompiler.h"
#include "platform/ShaderConstantTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace hlsl_compile_target {

namespace {

using fuzzing::Check;

const char* const kHlslProfiles[] = {"vs_1_1", "vs_2_0", "vs_3_0", "ps_2_0",
                                     "ps_2_a", "ps_3_0", "vs_2_x", "ps_1_4"};

// Points the user cache folder at a file, where no folder can be made.
void KeepCacheAway() {
    const auto blocker = fuzzing::PrivateFolder() / "no-cache";
    fuzzing::WriteFile(blocker, nullptr, 0);
    setenv("XDG_CACHE_HOME", blocker.string().c_str(), 1);
}

} // namespace

// Longest input: an effect file's programs.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        KeepCacheAway();
        return true;
    }();
    (void)started;
    if (size == 0) {
        return 0;
    }
    const char* profile = kHlslProfiles[data[0] % 8];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const auto* newline = static_cast<const char*>(std::memchr(text, '\n', size - 1));
    const std::size_t entryLength = newline ? static_cast<std::size_t>(newline - text) : 0;
    const std::string entry(text, entryLength);
    const char* source = newline ? newline + 1 : text;
    const std::size_t sourceSize = size - 1 - (newline ? entryLength + 1 : 0);

    std::vector<std::uint32_t> tokens;
    std::string errors;
    if (!platform::CompileHlsl(source, sourceSize, entry.c_str(), profile, tokens, errors)) {
        Check(tokens.empty());
        return 0;
    }
    bool vertex = false;
    std::uint32_t version = 0;
    Check(platform::ParseShaderProfile(profile, vertex, version));
    Check(tokens.size() >= 2 && tokens.front() == version &&
          tokens.back() == platform::kShaderEndToken);
    platform::ShaderConstantTable table;
    std::string reason;
    Check(platform::ReadShaderConstantTable(tokens.data(), tokens.size(), table, reason));
    return 0;
}

} // namespace hlsl_compile_target

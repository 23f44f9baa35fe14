// Binary shader files read from arbitrary bytes: no crash, no unbounded allocation, and a
// file that loads writes back bytes that load into the same shader again.

#include "engine/core/NiMemStream.h"
#include "engine/shaders/NSBShader.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nsb_shader_target {

namespace {

bool SaveNSBFuzzShader(NSBShader& shader, NiMemStream& stream) {
    return shader.SaveBinary(stream);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NiMemStream input(data, static_cast<unsigned int>(size));
    NSBShaderPtr shader = new NSBShader;
    if (!shader->LoadBinary(input)) {
        return 0;
    }
    NiMemStream first;
    fuzzing::Check(SaveNSBFuzzShader(*shader, first));
    NiMemStream reread(first.GetBuffer(), first.GetDataSize());
    NSBShaderPtr again = new NSBShader;
    fuzzing::Check(again->LoadBinary(reread));
    NiMemStream second;
    fuzzing::Check(SaveNSBFuzzShader(*again, second));
    fuzzing::Check(first.GetDataSize() == second.GetDataSize() &&
                   std::memcmp(first.GetBuffer(), second.GetBuffer(), first.GetDataSize()) == 0);
    return 0;
}

} // namespace nsb_shader_target

// Shader-library block fields read from arbitrary bytes: a fixed buffer is never
// overrun and every allocated block is sized as reported.

#include "engine/core/NiMemStream.h"
#include "engine/renderer_dx9/NiD3DShaderLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstddef>
#include <cstdint>

namespace shader_blocks_target {

// Longest input: a few blocks of a shader library file.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NiMemStream stream(data, static_cast<unsigned int>(size));
    std::uint8_t fixed[64];
    for (int i = 0; i < 8; ++i) {
        std::uint8_t* block = nullptr;
        std::uint32_t blockSize = 0;
        const bool fixedOk = ReadFixedBlock(stream, fixed, sizeof(fixed));
        const bool allocatedOk = ReadAllocatedBlock(stream, block, blockSize);
        fuzzing::Check(allocatedOk || block == nullptr);
        fuzzing::Check((block == nullptr) == (blockSize == 0));
        delete[] block;
        if (!fixedOk && !allocatedOk) {
            break;
        }
    }
    return 0;
}

} // namespace shader_blocks_target

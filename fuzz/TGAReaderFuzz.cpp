// TGA files from outside: refused, or read into pixel data that is whole and converts;
// and read straight into caller memory as a device texture takes them.

#include "engine/devices/NiTGAReader.h"
#include "fuzz/FuzzTarget.h"
#include "engine/core/NiMemStream.h"
#include "fuzz/ImageReaderFuzz.h"

#include <vector>

namespace tga_reader_target {

// Longest input: images of a few hundred pixels in any layout.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static NiTGAReader reader;
    imagefuzz::Exercise(reader, data, size);
    // Exactly the rows asked for: a write past them is caught by the address sanitizer.
    static std::vector<std::uint8_t> rows;
    NiMemStream stream(data, static_cast<unsigned int>(size));
    reader.ReadFileInto(stream, [](std::uint32_t width, std::uint32_t height,
                                   std::uint32_t& pitch) -> std::uint8_t* {
        constexpr std::uint64_t kTgaFuzzMostBytes = 4u << 20;
        const std::uint64_t bytes = std::uint64_t{width} * height * 4;
        if (bytes == 0 || bytes > kTgaFuzzMostBytes) {
            return nullptr;
        }
        rows.assign(bytes, 0);
        rows.shrink_to_fit();
        pitch = width * 4;
        return rows.data();
    });
    return 0;
}

} // namespace tga_reader_target

// PNG files from outside: refused, or read into pixel data that is whole and converts.

#include "engine/devices/NiPNGReader.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ImageReaderFuzz.h"

namespace png_reader_target {

// Longest input: images of a few hundred pixels in any layout.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static NiPNGReader reader;
    imagefuzz::Exercise(reader, data, size);
    return 0;
}

} // namespace png_reader_target

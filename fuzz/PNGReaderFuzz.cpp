// PNG files from outside: refused, or read into pixel data that is whole and converts.

#include "engine/devices/NiPNGReader.h"
#include "fuzz/ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static NiPNGReader reader;
    imagefuzz::Exercise(reader, data, size);
    return 0;
}
